// What the browser platform asks of its page (the functions of library.js,
// which hand over to the page script page.js). C linkage, plain numbers and
// pointers into the program's memory. Only src/platform/web includes this.
#pragma once

#include <cstdint>

extern "C" {

// ---- waiting (these return to the browser and come back: Asyncify)
// Returns after ms milliseconds (0: as soon as the browser has handled what
// is waiting), the page's events meanwhile queued.
void web_wait(int32_t ms);
// Returns as soon as an event is queued or a dialog closed, at the latest
// after ms milliseconds: the wait of a program with nothing to draw.
void web_wait_event(int32_t ms);

// ---- the screen
// The window's room for the picture in CSS pixels (the window less the band
// of touch buttons, if shown), the device pixels per CSS pixel (the browser's
// zoom included) and the page's own enlargement (?zoom=N):
// [width, height, devicePixelRatio, zoom].
void web_screen_size(double* sizes);
// The canvas from now on: width x height device pixels, shown as cssWidth x
// cssHeight CSS pixels, for the program's screen of logicalWidth x
// logicalHeight pixels, each ratio device pixels across and down.
void web_show_canvas(int32_t width, int32_t height, int32_t logicalWidth, int32_t logicalHeight,
                     double cssWidth, double cssHeight, double ratio);
// The question dialog keeps clear of left..right x top..bottom, the
// program's pixels (both corners included; right < left: of nothing).
void web_keep_dialogs_clear_of(int32_t left, int32_t top, int32_t right, int32_t bottom);
// Puts the picture of width x height RGBA pixels (4 bytes each, row by row)
// on the canvas with its top left at x, y.
void web_present(const uint8_t* rgba, int32_t width, int32_t height, int32_t x, int32_t y);
// The framebuffer from now on: width x height pixels 0xFFRRGGBB at pixels
// (for the page's tests, which compare the canvas with it).
void web_framebuffer(const uint32_t* pixels, int32_t width, int32_t height);
void web_set_caption(const char* utf8);
void web_beep();

// ---- events: one at a time into event[0..5] (type, then its numbers);
// type 0 when none is waiting.
int32_t web_next_event(int32_t* event);

// ---- text, through the page's scratch canvas
// Makes the font current: family 0 monospaced, 1 sans serif, 2 serif;
// returns 0 while the fonts are not loaded. metrics: char width, height,
// ascent.
int32_t web_set_font(int32_t family, int32_t pixels, int32_t bold, int32_t* metrics);
// Advance of one Unicode character in the current font, whole pixels.
int32_t web_char_advance(int32_t codePoint);
// Draws the UTF-8 text in the current font, character after character at
// the given whole-pixel advances, into a scratch area of width x height
// pixels with the baseline at ascent, and writes its coverage (0..255, one
// byte a pixel, row by row) into coverage.
void web_render_text(const char* utf8, const int32_t* advances, int32_t count, int32_t width,
                     int32_t height, int32_t ascent, uint8_t* coverage);

// ---- modal windows (the page's own, drawn in HTML)
// Opens the question dialog with its buttons' texts (and the cancel
// button's hint) and the note under the prompt (empty: none); web_ask_state
// then says 0 while it is open, 1 after OK, 2 after cancel; web_ask_answer
// copies the answer (UTF-8).
void web_ask_open(const char* promptUtf8, const char* hintUtf8, const char* titleUtf8,
                  const char* answerUtf8, const char* okUtf8, const char* cancelUtf8,
                  const char* cancelHintUtf8, const char* noteUtf8);
int32_t web_ask_state();
int32_t web_ask_answer(char* buffer, int32_t size);
// Opens the error box; web_error_open_now says whether it is still open.
void web_error_open(const char* titleUtf8, const char* messageUtf8);
int32_t web_error_open_now();

// ---- files
// Offers the bytes as a download under the file name.
void web_download(const char* nameUtf8, const uint8_t* bytes, int32_t size);

}  // extern "C"
