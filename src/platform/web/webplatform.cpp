// The browser platform: the main window is the page's canvas, the framebuffer
// lives in the program's memory and goes to the canvas in changed tiles; the
// ticks, Sleep and the modal windows wait by handing control back to the
// browser (Asyncify), so that the program's own blocking structure stays as
// it is on the desktop.

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/web/webpage.h"
#include "platform/web/webplatform.h"
#include "texts/encoding.h"

WebState Web;

namespace {

// The events the page queues (web_next_event's type).
enum EventType : int32_t {
    NoEvent = 0, KeyDownEvent = 1, KeyCharEvent = 2, MouseMoveEvent = 3, MouseDownEvent = 4,
    MouseUpEvent = 5, ResizeEvent = 6,
};

// The answer of the question dialog (web_ask_state).
enum AskState : int32_t { AskOpen = 0, AskAccepted = 1, AskCancelled = 2 };

// Longest answer taken back from the question dialog, bytes of UTF-8.
constexpr int32_t AnswerBufferSize = 1 << 16;

// The tick interval, milliseconds.
constexpr int32_t TickInterval = 1;
// The longest wait of a pass that had nothing to do, milliseconds: the page
// ends it at the next event or closed dialog, and nothing else is due.
constexpr int32_t IdleWaitMs = 500;
// Presents that put something on the canvas so far.
uint64_t PresentCount = 0;
// The tick under way said it idles (Platform::IdleUntilInput).
bool IdleHinted = false;

MouseButton ButtonOf(int32_t code) {
    switch (code) {
        case 1: return MouseButton::Right;
        case 2: return MouseButton::Middle;
        default: return MouseButton::Left;
    }
}

// The client area as the page has it now, at most the framebuffer.
// The window's white, as a framebuffer pixel.
constexpr uint32_t WhitePixel = 0xFFFFFFFFu;

void TakeClientSize() {
    int32_t sizes[4] = {};
    web_screen_size(sizes);
    Web.ClientWidth = std::clamp(sizes[0], 0, Web.Width);
    Web.ClientHeight = std::clamp(sizes[1], 0, Web.Height);
}

// The page's new size: its canvas shows all of it again, and a window of
// another size gets a white picture, which the program lays out and draws
// anew for the new size, as the desktop's does.
void TakeResize() {
    const int32_t width = Web.ClientWidth, height = Web.ClientHeight;
    TakeClientSize();
    Web.Dirty.MarkAll();
    if (Web.ClientWidth == width && Web.ClientHeight == height) return;
    std::fill(Web.Pixels.begin(), Web.Pixels.end(), WhitePixel);
    if (Web.Handlers.Resized) Web.Handlers.Resized();
}

void Dispatch(const int32_t* e) {
    const Platform::EventHandlers& h = Web.Handlers;
    switch (e[0]) {
        case KeyDownEvent:
            Web.KeyRepeat = e[3] != 0;
            if (h.KeyDown) h.KeyDown(uint16_t(e[1]), uint32_t(e[2]));
            Web.KeyRepeat = false;
            break;
        case KeyCharEvent: {
            char code;
            Web.KeyRepeat = e[2] != 0;
            if (h.KeyChar && ToWin1252Char(char32_t(e[1]), code)) h.KeyChar(code);
            Web.KeyRepeat = false;
            break;
        }
        case MouseMoveEvent:
            if (h.MouseMove) h.MouseMove(uint32_t(e[1]), e[2], e[3]);
            break;
        case MouseDownEvent:
            if (h.MouseDown) h.MouseDown(ButtonOf(e[1]), uint32_t(e[2]), e[3], e[4]);
            break;
        case MouseUpEvent:
            if (h.MouseUp) h.MouseUp(ButtonOf(e[1]), uint32_t(e[2]), e[3], e[4]);
            break;
        case ResizeEvent:
            // The canvas was cleared by its new size. During
            // SleepTakingInput the size is taken after the wait.
            if (Web.InputWait)
                Web.ResizeHeld = true;
            else
                TakeResize();
            break;
        default:
            break;
    }
}

// 0xFFRRGGBB words to 0xFFBBGGRR, two at a time (the rows' start is any
// pixel, so the pairs are read and written with memcpy).
void SwapRedAndBlue(const uint32_t* from, uint32_t* to, int32_t count) {
    constexpr uint64_t Kept = 0xFF00FF00FF00FF00ull, Low = 0x000000FF000000FFull;
    int32_t x = 0;
    for (; x + 1 < count; x += 2) {
        uint64_t p;
        std::memcpy(&p, from + x, sizeof p);
        p = (p & Kept) | ((p >> 16) & Low) | ((p & Low) << 16);
        std::memcpy(to + x, &p, sizeof p);
    }
    for (; x < count; ++x) {
        const uint32_t p = from[x];
        to[x] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
    }
}

// True when any event came.
bool DispatchEvents() {
    int32_t event[6];
    bool any = false;
    while (web_next_event(event) != NoEvent) {
        Dispatch(event);
        any = true;
    }
    return any;
}

// One pass of the message loop: the events that came, one tick (one level
// deeper than the tick that waits here, if any), what changed to the canvas,
// and the browser's turn until the next tick is due. A pass whose tick said
// it idles (a question open, a key awaited, a pause), that took no event
// and drew nothing waits for the next event instead: the next tick would
// find the same.
void Pump() {
    const bool events = DispatchEvents();
    const uint64_t presented = PresentCount;
    IdleHinted = false;
    if (Web.Ticking && Web.Handlers.Tick) Web.Handlers.Tick();
    Platform::Present();
    const bool idle = (IdleHinted || !Web.Ticking) && !events && PresentCount == presented;
    IdleHinted = false;
    if (idle)
        web_wait_event(IdleWaitMs);
    else
        web_wait(TickInterval);
}

}  // namespace

// ---------------------------------------------------------------- application

namespace Platform {

void SetEventHandlers(const EventHandlers& handlers) { Web.Handlers = handlers; }

void InitApplication(int&, char**) {}

// A page that runs at all has a screen it can draw on.
bool InitApplicationOnScreen(int&, char**, void (*)(const DisplayCheck&)) { return true; }

// The page's program has no file of its own: its name made absolute.
std::string ExecutablePath(const char* argv0) {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::absolute(argv0 ? argv0 : "analemma", error);
    return error ? std::string(argv0 ? argv0 : "analemma") : exe.string();
}

void CreateMainWindow(int32_t width, int32_t height) {
    if (!Web.Pixels.empty()) return;
    int32_t sizes[4] = {};
    web_screen_size(sizes);
    if (width > 0 && height > 0) {
        Web.Width = width;
        Web.Height = height;
    } else {
        // As large as the screen may make the page: a larger window later
        // shows more of it, as the desktop's screen-sized framebuffer does.
        Web.Width = std::max(sizes[2], 1);
        Web.Height = std::max(sizes[3], 1);
    }
    Web.Pixels.assign(std::size_t(Web.Width) * std::size_t(Web.Height), 0xFFFFFFFFu);
    Web.Mirror.assign(Web.Pixels.size(), 0xFFFFFFFFu);
    Web.Canvas.Pixels = Web.Pixels.data();
    Web.Canvas.Width = Web.Width;
    Web.Canvas.Height = Web.Height;
    Web.Canvas.Stride = Web.Width;
    Web.Dirty.Reset(Web.Width, Web.Height);
    TakeClientSize();
    if (width > 0 && height > 0) {
        Web.ClientWidth = width;
        Web.ClientHeight = height;
    }
    Web.Dirty.MarkAll();
    if (Web.Handlers.Created) Web.Handlers.Created();
}

bool MainWindowExists() { return !Web.Pixels.empty(); }

// The page's canvas has the screen's own pixels and draws at one drawing
// coordinate a pixel.
double PixelRatio() { return 1.0; }

bool KeyRepeats() { return Web.KeyRepeat; }

// The page's question box keeps its own place below the canvas's middle.
void KeepDialogsClearOf(int32_t, int32_t, int32_t, int32_t) {}

int32_t ClientWidth() { return MainWindowExists() ? Web.ClientWidth : 0; }
int32_t ClientHeight() { return MainWindowExists() ? Web.ClientHeight : 0; }

bool MainWindowActive() { return MainWindowExists() && Web.ModalDepth == 0; }

void SetCaption(const std::string& caption) {
    if (caption == Web.Caption) return;
    Web.Caption = caption;
    web_set_caption(Utf8From1252(caption).c_str());
}

int RunMessageLoop() {
    Web.Ticking = true;
    Present();
    while (Web.Ticking) Pump();
    // The ticks stopped without the program ending: the page's events are
    // still handled, without ticks.
    for (;;) Pump();
}

void StopTicks() { Web.Ticking = false; }

void IdleUntilInput() { IdleHinted = true; }

void Sleep(int32_t ms) {
    if (ms < 0) return;
    web_wait(ms);
}

bool SleepTakingInput(int32_t ms, bool (*done)()) {
    if (ms < 0) return false;
    const double end = emscripten_get_now() + ms;
    Web.InputWait = true;
    bool ended = false;
    for (;;) {
        // The page's keys and mouse to the handlers; no tick meanwhile.
        DispatchEvents();
        if (done()) {
            ended = true;
            break;
        }
        const double rest = end - emscripten_get_now();  // ms
        if (rest <= 0) break;
        // Only an event can make done() true: none, no look.
        web_wait_event(int32_t(std::ceil(rest)));
    }
    Web.InputWait = false;
    if (Web.ResizeHeld) {
        Web.ResizeHeld = false;
        TakeResize();
    }
    return ended;
}

void Beep() { web_beep(); }

// ---------------------------------------------------------------- rasteriser

void SetClip(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Web.Canvas.SetClip(left, top, right, bottom);
}

void EndClip() { Web.Canvas.EndClip(); }

void FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, DeviceColour colour) {
    Soft::FillRect(Web.Canvas, left, top, right, bottom, colour);
}

void WideLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, DeviceColour colour) {
    Soft::WideLine(Web.Canvas, x1, y1, x2, y2, width, colour);
}

void Ellipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry, DeviceColour pen, int32_t penWidth,
             DeviceColour fill) {
    Soft::Ellipse(Web.Canvas, cx, cy, rx, ry, pen, penWidth, fill);
}

// ---------------------------------------------------------------- framebuffer

Surface Framebuffer() {
    Surface s;
    if (!MainWindowExists()) return s;
    s.Pixels = Web.Pixels.data();
    s.Width = Web.Width;
    s.Height = Web.Height;
    s.Stride = Web.Width;
    return s;
}

void MarkDirty(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { Web.Dirty.Mark(x1, y1, x2, y2); }

void Present() {
    if (!MainWindowExists() || Web.Dirty.Empty()) return;
    ++PresentCount;
    for (TileRect r : Web.Dirty.Take()) {
        // Only what the canvas shows.
        r.W = std::min(r.W, Web.ClientWidth - r.X);
        r.H = std::min(r.H, Web.ClientHeight - r.Y);
        if (r.W <= 0 || r.H <= 0) continue;
        // 0xFFRRGGBB to the bytes R, G, B, A: in the little-endian words of
        // WebAssembly, red and blue change places.
        for (int32_t y = r.Y; y < r.Y + r.H; ++y) {
            const std::size_t at = std::size_t(y) * std::size_t(Web.Width) + std::size_t(r.X);
            SwapRedAndBlue(&Web.Pixels[at], &Web.Mirror[at], r.W);
        }
        web_present(reinterpret_cast<const uint8_t*>(Web.Mirror.data()), Web.Width, Web.Height, r.X,
                    r.Y, r.W, r.H);
    }
}

// ---------------------------------------------------------------- modal windows

bool AskText(const std::string& prompt, const std::string& hint, const std::string& title,
             std::string& answer) {
    Present();
    ++Web.ModalDepth;
    web_ask_open(Utf8From1252(prompt).c_str(), Utf8From1252(hint).c_str(),
                 Utf8From1252(title).c_str(), Utf8From1252(answer).c_str(),
                 Utf8From1252(Web.Buttons.OK).c_str(), Utf8From1252(Web.Buttons.Cancel).c_str(),
                 Utf8From1252(Web.Buttons.CancelHint).c_str(), Utf8From1252(Web.Note).c_str());
    int32_t state;
    while ((state = web_ask_state()) == AskOpen) Pump();
    --Web.ModalDepth;
    if (state != AskAccepted) return false;
    std::vector<char> buffer(AnswerBufferSize);
    const int32_t length = web_ask_answer(buffer.data(), AnswerBufferSize);
    answer = Win1252(std::string_view(buffer.data(), std::size_t(std::max(length, 0))));
    return true;
}

void PrepareAskText() {}

void SetAskTextNote(const std::string& note) { Web.Note = note; }

void SetAskTextButtons(const AskTextButtons& buttons) { Web.Buttons = buttons; }

void ShowError(const std::string& title, const std::string& messageUtf8) {
    Present();
    ++Web.ModalDepth;
    web_error_open(Utf8From1252(title).c_str(), messageUtf8.c_str());
    while (web_error_open_now()) Pump();
    --Web.ModalDepth;
}

}  // namespace Platform
