// The browser platform's calls into its page (declared in webpage.h): each
// hands over to the page script's AnalemmaPage with plain values. web_wait
// returns to the browser and comes back later (Asyncify).
mergeInto(LibraryManager.library, {
  web_wait__deps: ["$Asyncify"],
  web_wait: function (ms) {
    return Asyncify.handleSleep(function (wakeUp) {
      AnalemmaPage.wait(ms, wakeUp);
    });
  },

  web_wait_event__deps: ["$Asyncify"],
  web_wait_event: function (ms) {
    return Asyncify.handleSleep(function (wakeUp) {
      AnalemmaPage.waitForEvent(ms, wakeUp);
    });
  },

  web_screen_size: function (sizes) {
    var s = AnalemmaPage.screenSize();
    for (var i = 0; i < 4; ++i) HEAPF64[(sizes >> 3) + i] = s[i];
  },

  web_show_canvas: function (width, height, logicalWidth, logicalHeight, cssWidth, cssHeight, ratio) {
    AnalemmaPage.showCanvas(width, height, logicalWidth, logicalHeight, cssWidth, cssHeight, ratio);
  },

  web_keep_dialogs_clear_of: function (left, top, right, bottom) {
    AnalemmaPage.keepDialogsClearOf(left, top, right, bottom);
  },

  web_present: function (rgba, width, height, x, y) {
    AnalemmaPage.present(HEAPU8.buffer, rgba, width, height, x, y);
  },

  web_framebuffer: function (pixels, width, height) {
    AnalemmaPage.takeFramebuffer(function () { return new Uint32Array(HEAPU8.buffer, pixels, width * height); },
                                 width, height);
  },

  web_set_caption: function (utf8) { AnalemmaPage.setCaption(UTF8ToString(utf8)); },

  web_beep: function () { AnalemmaPage.beep(); },

  web_next_event: function (event) {
    var e = AnalemmaPage.nextEvent();
    if (!e) return 0;
    for (var i = 0; i < 6; ++i) HEAP32[(event >> 2) + i] = e[i] | 0;
    return e[0];
  },

  web_set_font: function (family, pixels, bold, metrics) {
    var m = AnalemmaPage.setFont(family, pixels, bold);
    if (!m) return 0;
    HEAP32[(metrics >> 2) + 0] = m[0];
    HEAP32[(metrics >> 2) + 1] = m[1];
    HEAP32[(metrics >> 2) + 2] = m[2];
    return 1;
  },

  web_char_advance: function (codePoint) { return AnalemmaPage.charAdvance(codePoint); },

  web_render_text: function (utf8, advances, count, width, height, ascent, coverage) {
    var steps = HEAP32.subarray(advances >> 2, (advances >> 2) + count);
    var alpha = AnalemmaPage.renderText(UTF8ToString(utf8), steps, width, height, ascent);
    HEAPU8.set(alpha, coverage);
  },

  web_ask_open: function (prompt, hint, title, answer, ok, cancel, cancelHint, note) {
    AnalemmaPage.askOpen(UTF8ToString(prompt), UTF8ToString(hint), UTF8ToString(title),
                         UTF8ToString(answer), UTF8ToString(ok), UTF8ToString(cancel),
                         UTF8ToString(cancelHint), UTF8ToString(note));
  },
  web_ask_state: function () { return AnalemmaPage.askState(); },
  web_ask_answer: function (buffer, size) {
    var text = AnalemmaPage.askAnswer();
    stringToUTF8(text, buffer, size);
    return lengthBytesUTF8(text) < size ? lengthBytesUTF8(text) : size - 1;
  },

  web_error_open: function (title, message) {
    AnalemmaPage.errorOpen(UTF8ToString(title), UTF8ToString(message));
  },
  web_error_open_now: function () { return AnalemmaPage.errorOpenNow() ? 1 : 0; },

  web_download: function (name, bytes, size) {
    AnalemmaPage.download(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size));
  },
});
