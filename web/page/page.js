// The page around the WebAssembly program: the canvas that shows its
// framebuffer, the events it is given, the fonts and the scratch canvas its
// texts are drawn on, the question dialog and the error box, the downloads,
// the touch buttons and the closing screen. The program calls in through
// AnalemmaPage (src/platform/web/library.js).
"use strict";

// ---------------------------------------------------------------------------
// The page's own texts (the buttons of its dialogs, the touch buttons, the
// closing screen, the table's link) come from the program's one table, in
// the program's language, as soon as the program is loaded
// (AnalemmaPageTexts). Elements name theirs with data-text (and data-hint
// for the tooltip).

// Until then only the crash message can be needed: the loader's texts,
// from the same table in the browser's language (load.js).
var PageTexts = typeof AnalemmaLoad === "object" ? AnalemmaLoad.texts : {};

function applyPageTexts(texts) {
  PageTexts = texts;
  if (texts.language) document.documentElement.lang = texts.language;
  Array.prototype.forEach.call(document.querySelectorAll("[data-text]"), function (element) {
    if (element.dataset.text in texts) element.textContent = texts[element.dataset.text];
  });
  Array.prototype.forEach.call(document.querySelectorAll("[data-hint]"), function (element) {
    if (element.dataset.hint in texts) element.title = texts[element.dataset.hint];
  });
}
applyPageTexts(PageTexts);

// ---------------------------------------------------------------------------
// Windows-1252, the program's encoding, for the characters typed.

var Cp1252High = [0x20AC, 0x81, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
                  0x0160, 0x2039, 0x0152, 0x8D, 0x017D, 0x8F, 0x90, 0x2018, 0x2019, 0x201C,
                  0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,
                  0x017E, 0x0178];

function representableIn1252(codePoint) {
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return true;
  return Cp1252High.indexOf(codePoint) >= 0;
}

// ---------------------------------------------------------------------------
// Keys as the desktop's window maps them: virtual key, modifiers, character.

var VK = {
  Backspace: 0x08, Tab: 0x09, Enter: 0x0D, Shift: 0x10, Control: 0x11, Alt: 0x12,
  Pause: 0x13, CapsLock: 0x14, Escape: 0x1B, " ": 0x20, PageUp: 0x21, PageDown: 0x22,
  End: 0x23, Home: 0x24, ArrowLeft: 0x25, ArrowUp: 0x26, ArrowRight: 0x27, ArrowDown: 0x28,
  Insert: 0x2D, Delete: 0x2E,
};
var VK_F1 = 0x70, VK_A = 0x41, VK_0 = 0x30;
var ssShift = 1, ssCtrl = 2, ssAlt = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32;

// The keys that type no character.
function isSpecialKey(vk) {
  return (vk >= 0x21 && vk <= 0x28) || vk === 0x2D || vk === 0x2E || (vk >= VK_F1 && vk < VK_F1 + 12);
}

function virtualKey(event) {
  if (event.key in VK) return VK[event.key];
  var f = /^F([1-9]|1[0-2])$/.exec(event.key);
  if (f) return VK_F1 + Number(f[1]) - 1;
  if (event.key.length === 1) {
    var upper = event.key.toUpperCase();
    if (upper >= "A" && upper <= "Z") return upper.charCodeAt(0);
    if (upper >= "0" && upper <= "9") return upper.charCodeAt(0);
  }
  var code = /^Key([A-Z])$/.exec(event.code);
  if (code) return code[1].charCodeAt(0);
  var digit = /^Digit([0-9])$/.exec(event.code);
  if (digit) return VK_0 + Number(digit[1]);
  return 0;
}

function modifiers(event) {
  return (event.shiftKey ? ssShift : 0) | (event.ctrlKey ? ssCtrl : 0) | (event.altKey ? ssAlt : 0);
}

// The characters a key types: Ctrl with a letter its control character, the
// keys Enter, Esc, Backspace and Tab theirs, others their text.
function typedCharacters(event, vk, shift) {
  if (isSpecialKey(vk)) return [];
  if ((shift & (ssCtrl | ssAlt)) === ssCtrl && vk >= VK_A && vk <= VK_A + 25) return [1 + vk - VK_A];
  switch (event.key) {
    case "Enter": return [13];
    case "Escape": return [27];
    case "Backspace": return [8];
    case "Tab": return [9];
    default: break;
  }
  var chars = Array.from(event.key);
  if (chars.length !== 1) return [];
  return [chars[0].codePointAt(0)];
}

// Keys the browser keeps during the run: every key with Ctrl, Alt or Meta
// (finding, zooming, the address bar, printing, bookmarks, going back,
// copying: the program is ended in the page by Esc or "Abbruch" in a
// question instead), the function keys (reloading, full screen, the
// developer tools) and Tab (the way through the page). Plain keys and
// Shift are the program's, and so is AltGr, which types characters.
function browserKeepsKey(event, vk, shift) {
  var altGraph = event.getModifierState ? event.getModifierState("AltGraph") : false;
  if (event.metaKey || ((shift & (ssCtrl | ssAlt)) && !altGraph)) return true;
  if ((vk >= VK_F1 && vk < VK_F1 + 12) || /^F[0-9]+$/.test(event.key)) return true;
  return event.key === "Tab";
}

// A held "s" saves one picture: its repeats would each offer another
// download of megabytes.
var VK_S = 0x53;
function repeatDropped(event, vk, shift) {
  return event.repeat && vk === VK_S && !(shift & (ssCtrl | ssAlt));
}

// A TrueType or OpenType font's ascent and descent in ems (its 'hhea'
// table's, over the 'head' table's units per em), or null.
function fontFileExtent(bytes) {
  try {
    var data = bytes instanceof ArrayBuffer ? new DataView(bytes)
                                            : new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    var tables = {};
    for (var i = 0, n = data.getUint16(4); i < n; ++i) {
      var entry = 12 + 16 * i;
      var tag = String.fromCharCode(data.getUint8(entry), data.getUint8(entry + 1), data.getUint8(entry + 2),
                                    data.getUint8(entry + 3));
      tables[tag] = data.getUint32(entry + 8);
    }
    if (!("head" in tables) || !("hhea" in tables)) return null;
    var unitsPerEm = data.getUint16(tables.head + 18);
    var ascender = data.getInt16(tables.hhea + 4), descender = data.getInt16(tables.hhea + 6);
    if (unitsPerEm <= 0 || ascender <= 0) return null;
    return [ascender / unitsPerEm, -descender / unitsPerEm];
  } catch (e) {
    return null;  // not a font file we can read: the browser's measures
  }
}

// ---------------------------------------------------------------------------

var AnalemmaPage = (function () {
  var canvas = document.getElementById("screen");
  var context = canvas.getContext("2d", { alpha: false });
  var scratch = document.createElement("canvas");
  var scratchContext = scratch.getContext("2d", { willReadFrequently: true });
  var events = [];
  var image = null, imageBuffer = null, imagePointer = 0;
  var fontsReady = false;
  var families = ["AnalemmaMono", "AnalemmaSans", "AnalemmaSerif"];
  var ended = false;
  var ask = { state: 0, answer: "" };
  var askShown = false;
  var errorOpen = false;
  var audio = null;
  var page = {
    beeps: 0,            // bells rung, for the page's tests
    answers: 0,          // questions closed, for the page's tests
    downloads: [],       // names offered, for the page's tests
    started: 0,          // performance.now() when the first question opened
  };

  // ---- the canvas: the program lays its picture out for the window's room
  // in CSS pixels and draws it in the device's own pixels, by the desktop's
  // rule for its screen (webplatform.cpp's ScreenFor); the browser's zoom
  // and a screen of another density change the device pixels per CSS pixel,
  // and the picture follows. With ?zoom=N it is N times larger still.
  var zoom = Math.max(1, Math.min(8, Math.floor(Number(new URLSearchParams(location.search).get("zoom"))) || 1));
  // The canvas as the program made it last.
  var shown = { width: 0, height: 0, logicalWidth: 0, logicalHeight: 0, ratio: 1 };
  function resized() { events.push([6, 0, 0, 0, 0, 0]); }
  window.addEventListener("resize", resized);
  // A window moved to a screen of another density, or the browser's zoom
  // changed without a new size: the device pixels per CSS pixel differ.
  (function watchDensity() {
    if (!window.matchMedia) return;
    var query = window.matchMedia("(resolution: " + (window.devicePixelRatio || 1) + "dppx)");
    var changed = function () {
      if (query.removeEventListener) query.removeEventListener("change", changed);
      resized();
      watchDensity();
    };
    if (query.addEventListener) query.addEventListener("change", changed);
  })();

  // The window's room for the picture: all of it but the touch buttons' band.
  function roomWidth() { return Math.max(1, window.innerWidth - touchBandWidth()); }
  page.screenSize = function () {
    return [roomWidth(), Math.max(1, window.innerHeight - touchBandHeight()), window.devicePixelRatio || 1, zoom];
  };

  page.showCanvas = function (width, height, logicalWidth, logicalHeight, cssWidth, cssHeight, ratio) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      context.fillStyle = "#fff";
      context.fillRect(0, 0, width, height);
    }
    // Whole device pixels to a CSS pixel where the program's pixels are
    // whole device pixels: the canvas one to one on the screen, sharp.
    var device = window.devicePixelRatio || 1;
    if (Math.abs(cssWidth * device - width) < 1.5 && Math.abs(cssHeight * device - height) < 1.5) {
      cssWidth = width / device;
      cssHeight = height / device;
    }
    canvas.style.width = cssWidth + "px";
    canvas.style.height = cssHeight + "px";
    // Centred across the room, at its top.
    canvas.style.left = Math.max(0, Math.round((roomWidth() - cssWidth) / 2 * device) / device) + "px";
    shown = { width: width, height: height, logicalWidth: logicalWidth, logicalHeight: logicalHeight,
              ratio: ratio };
    page.canvasShown = shown;  // for the page's tests
    placeAsk();
  };

  // The program's width x height RGBA pixels at pointer onto the canvas at
  // x, y (the same few rows' buffer each time: its picture is kept).
  page.present = function (buffer, pointer, width, height, x, y) {
    if (image === null || imageBuffer !== buffer || imagePointer !== pointer || image.width !== width ||
        image.height !== height) {
      image = new ImageData(new Uint8ClampedArray(buffer, pointer, width * height * 4), width, height);
      imageBuffer = buffer;
      imagePointer = pointer;
    }
    context.putImageData(image, x, y);
    page.describeSoon();
  };

  // The framebuffer: its pixels (a function: the program's memory may
  // move), width and height, for the page's tests.
  page.framebuffer = null;
  page.takeFramebuffer = function (pixels, width, height) {
    page.framebuffer = { pixels: pixels, width: width, height: height };
  };

  page.setCaption = function (text) { if (!ended) document.title = text || "Analemma"; };

  page.beep = function () {
    page.beeps += 1;
    try {
      if (!audio) audio = new (window.AudioContext || window.webkitAudioContext)();
      var oscillator = audio.createOscillator();
      var gain = audio.createGain();
      oscillator.frequency.value = 880;
      gain.gain.value = 0.1;
      oscillator.connect(gain).connect(audio.destination);
      oscillator.start();
      oscillator.stop(audio.currentTime + 0.12);
    } catch (e) {
      // no sound to be had: the bell stays silent
    }
  };

  // ---- waiting: every return to the program comes from a message, so that
  // the browser's clamping of nested timers never stretches a wait.
  var channel = new MessageChannel();
  var resumes = [];
  channel.port1.onmessage = function () {
    var resume = resumes.shift();
    if (!resume) return;
    try {
      resume();
    } catch (e) {
      if (!(e && e.name === "ExitStatus")) page.crashed(e);
    }
  };
  function resumeSoon(resume) {
    resumes.push(resume);
    channel.port2.postMessage(0);
  }
  page.wait = function (ms, resume) {
    if (ms <= 0) resumeSoon(resume);
    else setTimeout(function () { resumeSoon(resume); }, ms);
  };

  // ---- idle waits: while nothing is drawn the program waits for the next
  // event (or the next change of its dialogs) or its deadline, whichever
  // comes first, instead of looking every millisecond. Anything that comes
  // meanwhile ends the wait: a queued event, a dialog closed.
  var idleWait = null;     // { resume, timer } of the wait under way
  var idleWoken = false;   // something came while no idle wait was under way
  page.waitForEvent = function (ms, resume) {
    if (idleWoken || events.length) {
      idleWoken = false;
      resumeSoon(resume);
      return;
    }
    idleWait = { resume: resume, timer: setTimeout(wakeIdle, Math.max(ms, 0)) };
  };
  function wakeIdle() {
    if (!idleWait) {
      idleWoken = true;
      return;
    }
    var waiting = idleWait;
    idleWait = null;
    clearTimeout(waiting.timer);
    resumeSoon(waiting.resume);
  }

  // ---- events for the program
  page.nextEvent = function () { return events.shift() || null; };
  // Every event queued for the program ends its idle wait.
  events.push = function () {
    var length = Array.prototype.push.apply(events, arguments);
    wakeIdle();
    return length;
  };
  function modalOpen() { return askShown || errorOpen || ended; }

  // repeat: the browser repeats a held key (the program takes such a key
  // only while none is waiting).
  function queueKey(vk, shift, chars, repeat) {
    var again = repeat ? 1 : 0;
    events.push([1, vk, shift, again, 0, 0]);
    chars.forEach(function (c) { if (representableIn1252(c)) events.push([2, c, again, 0, 0, 0]); });
  }
  page.queueKey = queueKey;

  window.addEventListener("keydown", function (event) {
    if (modalOpen()) return;
    var vk = virtualKey(event), shift = modifiers(event);
    if (browserKeepsKey(event, vk, shift)) return;
    event.preventDefault();
    if (repeatDropped(event, vk, shift)) return;
    queueKey(vk, shift, typedCharacters(event, vk, shift), event.repeat);
  });

  // The program's pixel under the pointer: the canvas's device pixel, as
  // many of them to one of the program's as the ratio says.
  function canvasPoint(event) {
    var box = canvas.getBoundingClientRect();
    var across = box.width > 0 ? canvas.width / box.width : 1, down = box.height > 0 ? canvas.height / box.height : 1;
    return [Math.floor(Math.floor((event.clientX - box.left) * across) / shown.ratio),
            Math.floor(Math.floor((event.clientY - box.top) * down) / shown.ratio)];
  }
  function buttonsOf(event) {
    return (event.buttons & 1 ? ssLeft : 0) | (event.buttons & 2 ? ssRight : 0) |
           (event.buttons & 4 ? ssMiddle : 0) | modifiers(event);
  }
  var buttonCode = { 0: 0, 2: 1, 1: 2 };  // left, right, middle
  // A finger (or pen) put down on a slider of the orbit's panel drags it as
  // the mouse does, instead of tapping a step: the program says where its
  // sliders are (AnalemmaSliderAt).
  var panelDrag = null;
  function onSlider(p) {
    return typeof Module === "object" && typeof Module._AnalemmaSliderAt === "function" &&
           Module._AnalemmaSliderAt(p[0], p[1]) >= 0;
  }
  function panelDragEnded(event) {
    if (panelDrag === null || panelDrag !== event.pointerId) return false;
    panelDrag = null;
    var p = canvasPoint(event);
    events.push([5, 0, modifiers(event), p[0], p[1], 0]);
    return true;
  }
  canvas.addEventListener("pointermove", function (event) {
    if (panelDrag !== null && panelDrag === event.pointerId && !modalOpen()) {
      var q = canvasPoint(event);
      events.push([3, ssLeft | modifiers(event), q[0], q[1], 0, 0]);
      return;
    }
    if (modalOpen() || event.pointerType === "touch") return;
    var p = canvasPoint(event);
    events.push([3, buttonsOf(event), p[0], p[1], 0, 0]);
  });
  canvas.addEventListener("pointerdown", function (event) {
    if (modalOpen()) return;
    if (event.pointerType === "touch" || event.pointerType === "pen") {
      var q = canvasPoint(event);
      if (panelDrag === null && tap === null && onSlider(q)) {
        event.preventDefault();
        touched();
        panelDrag = event.pointerId;
        events.push([4, 0, ssLeft | modifiers(event), q[0], q[1], 0]);
        return;
      }
      tapStarted(event);
      return;
    }
    if (!(event.button in buttonCode)) return;
    var p = canvasPoint(event);
    events.push([4, buttonCode[event.button], buttonsOf(event), p[0], p[1], 0]);
  });
  canvas.addEventListener("pointerup", function (event) {
    if (panelDragEnded(event)) return;
    if (!modalOpen() && (event.pointerType === "touch" || event.pointerType === "pen")) tapEnded(event);
    if (modalOpen() || event.pointerType === "touch" || !(event.button in buttonCode)) return;
    var p = canvasPoint(event);
    events.push([5, buttonCode[event.button], buttonsOf(event), p[0], p[1], 0]);
  });
  canvas.addEventListener("contextmenu", function (event) { event.preventDefault(); });

  // ---- touch: a band of buttons for the keys, below the picture (or at the
  // right, where a wide window leaves room beside the picture at its full
  // height), which is laid out in the rest of the window while they are
  // shown. They are shown
  // once the screen has been touched, during the run only (a question or a
  // box has the window to itself), until hidden by their own button; a
  // button at the window's lower right, in the sky's margin, brings them
  // back.
  var touchBar = document.getElementById("touch");
  var touchShow = document.getElementById("touch-show");
  var touch = { used: false, hidden: false, running: false, band: 0, side: 0 };
  var runTimer = 0;
  function touchBandHeight() { return touch.band; }
  function touchBandWidth() { return touch.side; }
  // The band's place and size: at the right when the room beside the
  // picture of the window's full height (the smallest layout's shape) holds
  // every button, else across the foot.
  function placeTouchBand() {
    var band = 0, side = 0;
    if (!touchBar.hidden) {
      var free = Math.floor(window.innerWidth - window.innerHeight * 1024 / 720);
      touchBar.classList.add("side");
      touchBar.style.width = free + "px";
      if (free >= 150 && touchBar.scrollHeight <= window.innerHeight) {
        side = free;
      } else {
        touchBar.classList.remove("side");
        touchBar.style.width = "";
        band = touchBar.offsetHeight;
      }
    }
    if (band !== touch.band || side !== touch.side) {
      touch.band = band;
      touch.side = side;
      resized();
    }
  }
  function updateTouchButtons() {
    var inRun = touch.used && touch.running && !modalOpen();
    touchBar.hidden = !(inRun && !touch.hidden);
    touchShow.hidden = !(inRun && touch.hidden);
    placeTouchBand();
  }
  // The run: no question nor box for a moment (between two questions there
  // is none for a few milliseconds only).
  function modalChanged() {
    clearTimeout(runTimer);
    touch.running = false;
    updateTouchButtons();
    if (!modalOpen()) runTimer = setTimeout(function () { touch.running = !modalOpen(); updateTouchButtons(); }, 250);
  }
  function touched() {
    if (touch.used) return;
    touch.used = true;
    updateTouchButtons();
  }
  window.addEventListener("touchstart", touched, { passive: true });
  // The band's place at the new size.
  window.addEventListener("resize", placeTouchBand);
  // A tap on the picture is one step; a finger that moves (a pinch, a
  // scroll of the zoomed page) is none.
  var tap = null;
  function tapStarted(event) {
    event.preventDefault();
    touched();
    tap = tap ? { id: -1 } : { id: event.pointerId, x: event.clientX, y: event.clientY };
  }
  function tapEnded(event) {
    var started = tap;
    tap = null;
    if (!started || started.id !== event.pointerId) return;
    if (Math.abs(event.clientX - started.x) > 12 || Math.abs(event.clientY - started.y) > 12) return;
    queueKey(VK[" "], 0, [32]);
  }
  canvas.addEventListener("pointercancel", function (event) {
    tap = null;
    panelDragEnded(event);
  });
  // The buttons come from the program's key table (AnalemmaPageTexts'
  // touchButtons: each key's page name and its button's text), in its order,
  // before the band's own button that hides it.
  function touchButtonClicked(button, event) {
    event.preventDefault();
    if (modalOpen()) return;
    var key = button.dataset.key;
    if (key in VK) queueKey(VK[key], 0, isSpecialKey(VK[key]) ? [] :
                            key === "Escape" ? [27] : key === " " ? [32] : []);
    else queueKey(key.toUpperCase().charCodeAt(0), 0, [key.charCodeAt(0)]);
  }
  page.touchButtons = function (buttons) {
    Array.prototype.forEach.call(touchBar.querySelectorAll("button[data-key]"), function (old) {
      old.remove();
    });
    var hide = document.getElementById("touch-hide");
    buttons.forEach(function (entry) {
      var button = document.createElement("button");
      button.dataset.key = entry.key;
      button.textContent = entry.text;
      button.addEventListener("pointerdown", function (event) { event.preventDefault(); });
      button.addEventListener("click", function (event) { touchButtonClicked(button, event); });
      touchBar.insertBefore(button, hide);
    });
    placeTouchBand();
  };
  document.getElementById("touch-hide").addEventListener("click", function () {
    touch.hidden = true;
    updateTouchButtons();
  });
  touchShow.addEventListener("click", function () {
    touch.hidden = false;
    updateTouchButtons();
  });

  // ---- fonts and text
  page.fontsLoaded = function () { fontsReady = true; };
  // Each face's ascent and descent in ems, from its font file ("AnalemmaMono
  // 700": [ascent, descent]). The browsers round their own to whole pixels
  // each its own way (Firefox up, chromium to the nearest); the page rounds
  // the file's to the nearest, as the desktop does.
  var faceExtents = {};
  page.fontFile = function (family, weight, bytes) {
    var extent = fontFileExtent(bytes);
    if (extent) faceExtents[family + " " + weight] = extent;
  };
  // Advances are measured at a large size and scaled: Firefox gives them
  // in sixtieths of a pixel, which at the font's own size can round a width
  // the other way.
  var ReferenceSize = 1000;
  var measure = document.createElement("canvas").getContext("2d");
  var fontPixels = 0;
  function advance(text) { return Math.round(measure.measureText(text).width * fontPixels / ReferenceSize); }
  page.setFont = function (family, pixels, bold) {
    if (!fontsReady) return null;
    var face = (bold ? "bold " : "") + "%1px " + families[family];
    scratchContext.font = face.replace("%1", pixels);
    measure.font = face.replace("%1", ReferenceSize);
    fontPixels = pixels;
    var extent = faceExtents[families[family] + " " + (bold ? "700" : "400")];
    var m = extent ? null : scratchContext.measureText("T");
    var ascent = Math.round(extent ? extent[0] * pixels : m.fontBoundingBoxAscent);
    var descent = Math.round(extent ? extent[1] * pixels : m.fontBoundingBoxDescent);
    return [advance("T"), ascent + descent, ascent];
  };
  page.charAdvance = function (codePoint) { return advance(String.fromCodePoint(codePoint)); };
  page.renderText = function (text, advances, width, height, ascent) {
    if (scratch.width < width || scratch.height < height) {
      var font = scratchContext.font;
      scratch.width = Math.max(scratch.width, width);
      scratch.height = Math.max(scratch.height, height);
      scratchContext.font = font;  // a new size resets the context
    }
    scratchContext.clearRect(0, 0, width, height);
    scratchContext.fillStyle = "#000";
    scratchContext.textBaseline = "alphabetic";
    var total = 0;
    for (var i = 0; i < advances.length; ++i) total += advances[i];
    var x = (width - total) / 2, k = 0;
    for (var ch of text) {
      scratchContext.fillText(ch, x, ascent);
      x += advances[k++];
    }
    var rgba = scratchContext.getImageData(0, 0, width, height).data;
    var alpha = new Uint8Array(width * height);
    for (var p = 0, q = 3; p < alpha.length; ++p, q += 4) alpha[p] = rgba[q];
    return alpha;
  };

  // ---- the question dialog
  var askBox = document.getElementById("ask");
  var askTitle = document.getElementById("ask-title");
  var askPrompt = document.getElementById("ask-prompt");
  var askInput = document.getElementById("ask-input");
  function closeAsk(state) {
    if (!askShown) return;
    ask.answer = askInput.value;
    ask.state = state;
    askShown = false;
    wakeIdle();
    page.answers += 1;
    askBox.hidden = true;
    canvas.focus();
    modalChanged();
  }
  var askOk = document.getElementById("ask-ok");
  var askCancel = document.getElementById("ask-cancel");
  askOk.addEventListener("click", function () { closeAsk(1); });
  askCancel.addEventListener("click", function () { closeAsk(2); });
  // The dialog's keys stay the dialog's: none of them reaches the program.
  askBox.addEventListener("keydown", function (event) {
    event.stopPropagation();
    if (event.key === "Enter") { event.preventDefault(); closeAsk(1); }
    else if (event.key === "Escape") { event.preventDefault(); closeAsk(2); }
  });
  var askNote = document.getElementById("ask-note");
  page.askOpen = function (prompt, hint, title, answer, ok, cancel, cancelHint, note) {
    // The buttons speak the dialog's language, as the program sets them.
    askOk.textContent = ok;
    askCancel.textContent = cancel;
    askCancel.title = cancelHint;
    askTitle.textContent = title;
    askPrompt.textContent = prompt;
    // Why the question comes again, if it does.
    askNote.textContent = note || "";
    askNote.hidden = !note;
    askBox.title = hint;
    askInput.value = answer;
    hideLessonLink();
    // As wide as the prompt and the answer need, as far as the window allows.
    askInput.size = Math.max(12, Math.min(answer.length + 2, 60));
    ask.state = 0;
    askShown = true;
    askBox.hidden = false;
    modalChanged();
    placeAsk();
    askInput.focus();
    askInput.select();
    if (!page.started) page.started = performance.now();
  };
  page.askState = function () { return ask.state; };

  // The dialog's place, as the desktop's: centred on the picture, unless it
  // would cover the texts the program keeps clear (the title page's): then
  // below them, in the middle of the room left there, or as low as the
  // window allows.
  var keepClear = null;  // the program's pixels: [left, top, right, bottom]
  var DialogTextGap = 8;  // CSS pixels between the texts and the dialog
  page.keepDialogsClearOf = function (left, top, right, bottom) {
    keepClear = right < left || bottom < top ? null : [left, top, right, bottom];
    placeAsk();
  };
  function placeAsk() {
    if (askBox.hidden) return;
    var box = askBox.querySelector(".box");
    var client = canvas.getBoundingClientRect();
    var w = box.offsetWidth, h = box.offsetHeight;
    var x = client.left + (client.width - w) / 2, y = client.top + (client.height - h) / 2;
    if (keepClear && shown.logicalWidth > 0) {
      var across = client.width / shown.logicalWidth, down = client.height / shown.logicalHeight;
      var texts = [client.left + keepClear[0] * across, client.top + keepClear[1] * down,
                   client.left + (keepClear[2] + 1) * across, client.top + (keepClear[3] + 1) * down];
      var covers = x < texts[2] && x + w > texts[0] && y < texts[3] && y + h > texts[1];
      if (covers) {
        // The room reaches down to the window's foot (on a phone in
        // portrait, below the picture).
        var bottom = Math.max(client.bottom, window.innerHeight);
        var top = texts[3] + DialogTextGap, room = bottom - top;
        y = room >= h ? top + (room - h) / 2 : Math.max(client.top, bottom - h);
      }
    }
    // Never beyond the window.
    x = Math.max(0, Math.min(x, window.innerWidth - w));
    y = Math.max(0, Math.min(y, window.innerHeight - h));
    box.style.left = Math.round(x) + "px";
    box.style.top = Math.round(y) + "px";
  }
  window.addEventListener("resize", placeAsk);
  page.askAnswer = function () { return ask.answer; };

  // ---- the error box
  var errorBox = document.getElementById("error");
  var errorOk = document.getElementById("error-ok");
  function closeError() {
    errorOpen = false;
    wakeIdle();
    errorBox.hidden = true;
    modalChanged();
  }
  errorOk.addEventListener("click", closeError);
  errorBox.addEventListener("keydown", function (event) {
    event.stopPropagation();
    if (event.key === "Enter" || event.key === "Escape" || event.key === " ") {
      event.preventDefault();
      closeError();
    }
  });
  page.errorOpen = function (title, message) {
    document.getElementById("error-title").textContent = title;
    document.getElementById("error-message").textContent = message;
    errorOpen = true;
    errorBox.hidden = false;
    modalChanged();
    errorOk.focus();
  };
  page.errorOpenNow = function () { return errorOpen; };

  // ---- downloads
  page.download = function (name, bytes) {
    var type = /\.bmp$/i.test(name) ? "image/bmp" : /\.csv$/i.test(name) ? "text/csv" : "application/octet-stream";
    var link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type: type }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
    page.downloads.push(name);
    page.notePictureSaved(name);
  };

  // The year's table as the desktop's `analemma --table` prints it, for
  // the given answers (none: the orbit kept); with form "spreadsheet" as
  // `analemma --table=spreadsheet` prints it in the page's language.
  // Called straight, not through ccall: the program is waiting in the
  // middle of its run (Asyncify), and ccall would take this call for part
  // of that wait. The table's code itself never waits.
  page.yearTable = function (obliquity, eccentricity, shift, form) {
    var texts = [obliquity, eccentricity, shift].map(function (text) {
      if (text === null || text === undefined) return 0;
      var size = lengthBytesUTF8(text) + 1;
      var pointer = Module._malloc(size);
      stringToUTF8(text, pointer, size);
      return pointer;
    });
    var result = Module._AnalemmaYearTable(texts[0], texts[1], texts[2], form === "spreadsheet" ? 1 : 0);
    texts.forEach(function (pointer) { if (pointer) Module._free(pointer); });
    // Decoded here, not by UTF8ToString: its decoder drops the spreadsheet
    // form's byte-order mark.
    var heap = Module.HEAPU8, end = result;
    while (heap[end]) ++end;
    var table = new TextDecoder("utf-8", { ignoreBOM: true }).decode(heap.subarray(result, end));
    Module._free(result);
    return table;
  };
  // The page's benchmark: milliseconds per time step with every drawing on
  // (overwrites the running program's screen).
  page.benchTimeStep = function (steps) { return Module._AnalemmaBenchTimeStep(steps); };
  page.benchSliderChange = function (changes, withPartsAndMonths) {
    return Module._AnalemmaBenchSliderChange(changes, withPartsAndMonths ? 1 : 0);
  };
  Array.prototype.forEach.call(document.querySelectorAll(".table-link"), function (link) {
    link.addEventListener("click", function (event) {
      event.preventDefault();
      if (!document.body.dataset.ready) return;
      // Each link names its form (data-form) and its file (data-file).
      page.download(link.dataset.file,
                    new TextEncoder().encode(page.yearTable(null, null, null, link.dataset.form)));
      if (askShown) askInput.focus();  // Enter answers the question again
    });
  });

  // ---- a prepared lesson: ?obliquity=F&eccentricity=F&shift=DAYS&lat=DEG
  // &view=inside|outside&keys=KEYS gives the first start's questions their
  // defaults and the keys carried out after its set-up, checked as the
  // desktop checks its options; a value refused is named in the error box,
  // and the program starts without the lesson.
  var LessonNames = ["obliquity", "eccentricity", "shift", "lat", "view", "keys"];
  page.prepareLesson = function (params) {
    if (!LessonNames.some(function (name) { return params.has(name); })) return "";
    var texts = LessonNames.map(function (name) {
      var text = params.get(name);
      if (text === null) return 0;
      var size = lengthBytesUTF8(text) + 1;
      var pointer = Module._malloc(size);
      stringToUTF8(text, pointer, size);
      return pointer;
    });
    var result = Module._AnalemmaPrepareLesson(texts[0], texts[1], texts[2], texts[3], texts[4], texts[5]);
    texts.forEach(function (pointer) { if (pointer) Module._free(pointer); });
    var refusal = UTF8ToString(result);
    Module._free(result);
    if (refusal) page.errorOpen(PageTexts.lessonRefusedCaption, refusal);
    return refusal;
  };

  // The address of the settings the next start would begin with: this
  // page's, its other values kept (the language, ?parts=1, ...), the
  // lesson's keys as the address gave them. Called straight, as the table.
  page.lessonAddress = function () {
    var result = Module._AnalemmaLessonSettings();
    var settings = new URLSearchParams(UTF8ToString(result));
    Module._free(result);
    var params = new URLSearchParams(location.search);
    var keys = params.get("keys");
    LessonNames.forEach(function (name) { params.delete(name); });
    settings.forEach(function (value, name) { params.append(name, value); });
    if (keys !== null) params.append("keys", keys);
    return location.href.replace(/[?#].*$/, "") + "?" + params.toString();
  };
  // "Link zu diesen Einstellungen": the address to the clipboard; where the
  // browser refuses it, the address selected in a field for copying by hand.
  var lessonLink = document.getElementById("lesson-link");
  var lessonNote = document.getElementById("lesson-note");
  var lessonAddress = document.getElementById("lesson-address");
  function hideLessonLink() {
    lessonNote.hidden = true;
    lessonAddress.hidden = true;
  }
  lessonLink.addEventListener("click", function (event) {
    event.preventDefault();
    if (!document.body.dataset.ready) return;
    var address = page.lessonAddress();
    page.lessonLinkGiven = address;
    function note(text) {
      lessonNote.textContent = text;
      lessonNote.hidden = false;
    }
    function byHand() {
      note(PageTexts.lessonLinkShown);
      lessonAddress.value = address;
      lessonAddress.hidden = false;
      placeAsk();
      lessonAddress.focus();
      lessonAddress.select();
    }
    var clipboard = navigator.clipboard;
    if (!clipboard || !clipboard.writeText) { byHand(); return; }
    clipboard.writeText(address).then(function () {
      lessonAddress.hidden = true;
      note(PageTexts.lessonLinkCopied);
      placeAsk();
      if (askShown) askInput.focus();  // Enter answers the question again
    }, byHand);
  });

  // ---- the end of the program
  page.programEnded = function (status) {
    if (ended) return;
    ended = true;
    closeAsk(2);
    closeError();
    document.getElementById("ended").hidden = false;
    modalChanged();
    document.getElementById("restart").focus();
    document.title = PageTexts.endedCaption + ": " + PageTexts.ended;
    document.body.dataset.ended = String(status);
  };
  document.getElementById("restart").addEventListener("click", function () { location.reload(); });

  page.crashed = function (error) {
    console.error(error);
    page.errorOpen(PageTexts.crashCaption,
                   PageTexts.crash.replace("%1", String(error && error.message || error)));
    ended = true;
    document.title = PageTexts.crashCaption;
  };

  // ---- the keys stay with the open dialog (the error box, the question,
  // the closing screen), wherever the user clicked: a click beside it keeps
  // the focus where it was, a key that comes to anything else goes to the
  // dialog's own field or button, and Tab goes round inside the dialog.
  var endedBox = document.getElementById("ended");
  var restartButton = document.getElementById("restart");
  function openDialog() {
    if (errorOpen) return errorBox;
    if (askShown) return askBox;
    if (ended && !endedBox.hidden) return endedBox;
    return null;
  }
  function dialogHome(dialog) {
    return dialog === askBox ? askInput : dialog === errorBox ? errorOk : restartButton;
  }
  // What Enter, Esc (and Space on a button) do in the dialog.
  function dialogAction(dialog, key) {
    if (dialog === askBox) {
      if (key === "Enter") return function () { closeAsk(1); };
      if (key === "Escape") return function () { closeAsk(2); };
    } else if (dialog === errorBox) {
      if (key === "Enter" || key === "Escape" || key === " ") return closeError;
    } else if (key === "Enter" || key === " ") {
      return function () { restartButton.click(); };
    }
    return null;
  }
  function focusablesIn(box) {
    return Array.prototype.filter.call(box.querySelectorAll("input, button, a[href]"), function (element) {
      return !element.disabled && element.getClientRects().length > 0;
    });
  }
  document.addEventListener("mousedown", function (event) {
    var dialog = openDialog();
    if (dialog && !dialog.querySelector(".box").contains(event.target)) event.preventDefault();
  }, true);
  window.addEventListener("keydown", function (event) {
    var dialog = openDialog();
    if (!dialog) return;
    var box = dialog.querySelector(".box");
    if (event.key === "Tab") {
      event.preventDefault();
      event.stopPropagation();
      var list = focusablesIn(box);
      if (list.length === 0) return;
      var at = list.indexOf(document.activeElement);
      var next = at < 0 ? 0 : (at + (event.shiftKey ? list.length - 1 : 1)) % list.length;
      list[next].focus();
      return;
    }
    if (box.contains(document.activeElement)) return;  // the dialog's own handlers take it
    // The key goes to the dialog: a character into its field.
    dialogHome(dialog).focus();
    var action = dialogAction(dialog, event.key);
    if (action) {
      event.preventDefault();
      event.stopPropagation();
      action();
    }
  }, true);

  // ---- what the picture shows, for screen readers: the canvas's name and
  // its description (the title page, or the step's date, declination and
  // equation of time), taken from the program a little after the canvas
  // changed, at most ten times a second.
  var screenText = document.getElementById("screen-text");
  var describeTimer = 0;
  function describeScreen() {
    describeTimer = 0;
    if (ended || !document.body.dataset.ready) return;
    // Called straight, as the year's table is: nothing in it waits.
    var pointer = Module._AnalemmaScreenText();
    var text = UTF8ToString(pointer);
    Module._free(pointer);
    var cut = text.indexOf("\n");
    canvas.setAttribute("aria-label", text.slice(0, cut));
    if (screenText.textContent !== text.slice(cut + 1)) screenText.textContent = text.slice(cut + 1);
  }
  page.describeSoon = function () {
    if (!describeTimer) describeTimer = setTimeout(describeScreen, 100);
  };

  // ---- picture numbers go on from the last one saved in this browser,
  // across reloads: the program takes the next free name, so the names up
  // to that number are taken in its file system before it starts.
  var PictureNumberKey = "analemma.lastPicture";
  page.lastPictureNumber = function () {
    try {
      var n = parseInt(localStorage.getItem(PictureNumberKey), 10);
      return n > 0 ? n : 0;
    } catch (e) {
      return 0;  // no storage (a private window, a file opened from disk)
    }
  };
  page.notePictureSaved = function (name) {
    var match = /^analemma(\d+)\.bmp$/.exec(name);
    if (!match || Number(match[1]) <= page.lastPictureNumber()) return;
    try {
      localStorage.setItem(PictureNumberKey, String(Number(match[1])));
    } catch (e) {
      // not kept: the next visit starts at 01 again
    }
  };
  // Read as the page opens, while the program's files are still on their
  // way: a page's first use of its storage opens it (some milliseconds in
  // Firefox), which would otherwise hold up the program's start.
  var lastPictureAtStart = page.lastPictureNumber();
  page.takePictureNames = function (writeFile) {
    for (var n = 1; n <= lastPictureAtStart; ++n)
      writeFile("/analemma" + (n < 10 ? "0" : "") + n + ".bmp");
  };

  return page;
})();

// ---------------------------------------------------------------------------
// The WebAssembly program: its fonts and title file first, then main().

var Module = {
  thisProgram: "/analemma",
  // Esc or "Abbruch" in a question ends the program: the closing screen.
  // main() itself returns as soon as the program first waits (its stack is
  // kept for later): that return ends nothing.
  quit: function (status, toThrow) {
    if (typeof Asyncify !== "undefined" && Asyncify.currData) return;
    AnalemmaPage.programEnded(status);
    throw toThrow;
  },
  // The page's texts in the program's language (called straight: nothing
  // of the program waits yet).
  onRuntimeInitialized: function () {
    // ?months=1: every start begins with the months shown (key "m").
    if (new URLSearchParams(location.search).get("months") === "1") Module._AnalemmaStartWithMonths(1);
    var texts = Module._AnalemmaPageTexts();
    var pageTexts = JSON.parse(UTF8ToString(texts));
    applyPageTexts(pageTexts);
    Module._free(texts);
    if (pageTexts.touchButtons) AnalemmaPage.touchButtons(pageTexts.touchButtons);
    // ?parts=1: every start with the equation of time's parts on ("k").
    if (new URLSearchParams(location.search).get("parts") === "1") Module._AnalemmaStartWithParts(1);
    // The key help names Esc in a question as the way to end.
    Module._AnalemmaStartInPage(1);
    // ?obliquity=...&keys=...: a prepared lesson (after the texts: a value
    // refused is named in the page's language).
    AnalemmaPage.prepareLesson(new URLSearchParams(location.search));
    document.body.dataset.ready = "1";
    AnalemmaLoad.finish();
  },
  preRun: [function () {
    // The program's language: ?lang=de or ?lang=en, then the browser's
    // languages in their order, handed to the program as the desktop's
    // LANGUAGE list ("en:de_AT:en"), whose first entry the program speaks
    // counts: a ?lang= it does not know leaves the choice to the browser's.
    var asked = new URLSearchParams(location.search).get("lang");
    var languages = (asked ? [asked] : []).concat(navigator.languages || [navigator.language || ""]);
    ENV.LANGUAGE = languages.map(function (tag) { return String(tag).replace(/-/g, "_"); }).join(":");
    // The fonts and the title files, as the loader fetched them (a
    // failure is the loader's to show).
    addRunDependency("analemma-files");
    AnalemmaPage.takePictureNames(function (path) { FS.writeFile(path, ""); });
    AnalemmaLoad.files.then(function (files) {
      // Each font's own measures, from its file's bytes.
      files.fonts.forEach(function (font) { AnalemmaPage.fontFile(font[0], font[1], font[2]); });
      files.titles.forEach(function (title) { if (title[1]) FS.writeFile("/" + title[0], title[1]); });
      AnalemmaPage.fontsLoaded();
      removeRunDependency("analemma-files");
    });
  }],
  // The program as the loader fetched and compiled it.
  instantiateWasm: function (imports, done) { return AnalemmaLoad.instantiate(imports, done); },
};
