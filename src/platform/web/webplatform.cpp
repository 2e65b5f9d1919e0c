// The browser platform: the main window is the page's canvas, the framebuffer
// lives in the program's memory and goes to the canvas in changed tiles
// (those drawn on, or filled with another colour than the canvas has
// there); the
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
#include "platform/soft/pixels.h"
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

// The window's white, as a framebuffer pixel.
constexpr uint32_t WhitePixel = 0xFFFFFFFFu;
// The pixels converted for the canvas at a time (128 KiB).
constexpr std::size_t StagingPixels = 32768;

// ---- the program's screen in the window

// The smallest screen the program's layout is made for (the smallest the
// desktop is used on: 1024 x 768, 1280 x 720): a window with less room (a
// phone) gets this screen, scaled down to fit it.
constexpr int32_t SmallestLayoutWidth = 1024, SmallestLayoutHeight = 720;

// The program's screen for the window's room, as the desktop chooses it for
// its screen, in CSS pixels: the logical screen is the room itself, but at
// least the reference screen (PixelRatioFor: a large window shows that
// picture in larger pixels) and never less than the smallest layout, as
// long as that leaves a device pixel at least to each of the program's;
// each of its pixels is then the device's pixels per CSS pixel times as
// many device pixels, so that texts and lines are as sharp as the screen
// allows.
struct WebScreen {
    int32_t LogicalWidth = 0, LogicalHeight = 0;  // the program's pixels
    double Ratio = 1;                             // device pixels per program pixel, >= 1
    int32_t PixelWidth = 0, PixelHeight = 0;      // the canvas's device pixels
    double CssWidth = 0, CssHeight = 0;           // the canvas in the window
};

WebScreen ScreenFor(double cssWidth, double cssHeight, double deviceRatio, double zoom) {
    cssWidth = std::max(cssWidth, 1.0);
    cssHeight = std::max(cssHeight, 1.0);
    if (!(deviceRatio > 0)) deviceRatio = 1;
    if (!(zoom >= 1)) zoom = 1;
    // CSS pixels per program pixel.
    double scale = zoom * Platform::PixelRatioFor(int32_t(std::lround(cssWidth / zoom)),
                                                   int32_t(std::lround(cssHeight / zoom)));
    double width = cssWidth / scale, height = cssHeight / scale;
    if (width < SmallestLayoutWidth - 0.5 || height < SmallestLayoutHeight - 0.5) {
        scale = std::min(cssWidth / SmallestLayoutWidth, cssHeight / SmallestLayoutHeight);
        width = SmallestLayoutWidth;
        height = SmallestLayoutHeight;
    }
    if (deviceRatio * scale < 1) {
        // Fewer device pixels than program pixels (a small window of a plain
        // screen, a page zoomed out): the program's screen is the device's
        // pixels themselves, as the desktop's is for a window of that many.
        scale = 1 / deviceRatio;
        width = cssWidth * deviceRatio;
        height = cssHeight * deviceRatio;
    }
    WebScreen screen;
    screen.LogicalWidth = std::max(1, int32_t(std::lround(width)));
    screen.LogicalHeight = std::max(1, int32_t(std::lround(height)));
    screen.Ratio = std::max(1.0, deviceRatio * scale);
    // Every device pixel a program pixel touches.
    screen.PixelWidth = int32_t(std::ceil(screen.LogicalWidth * screen.Ratio - 1e-6));
    screen.PixelHeight = int32_t(std::ceil(screen.LogicalHeight * screen.Ratio - 1e-6));
    screen.CssWidth = screen.LogicalWidth * scale;
    screen.CssHeight = screen.LogicalHeight * scale;
    return screen;
}

WebScreen CurrentScreen() {
    double sizes[4] = {};
    web_screen_size(sizes);
    return ScreenFor(sizes[0], sizes[1], sizes[2], sizes[3]);
}

// The framebuffer at least width x height pixels, white: a new one when the
// old is too small (its pixels move).
void FitFramebuffer(int32_t width, int32_t height) {
    if (width > Web.Width || height > Web.Height || Web.Pixels.empty()) {
        Web.Width = std::max(Web.Width, std::max(width, 1));
        Web.Height = std::max(Web.Height, std::max(height, 1));
        const std::size_t size = std::size_t(Web.Width) * std::size_t(Web.Height);
        std::vector<uint32_t>().swap(Web.Pixels);
        Web.Pixels.assign(size, WhitePixel);
        Web.Canvas.Pixels = Web.Pixels.data();
        Web.Canvas.Width = Web.Width;
        Web.Canvas.Height = Web.Height;
        Web.Canvas.Stride = Web.Width;
        Web.Dirty.Reset(Web.Width, Web.Height);
        web_framebuffer(Web.Pixels.data(), Web.Width, Web.Height);
    } else {
        std::fill(Web.Pixels.begin(), Web.Pixels.end(), WhitePixel);
    }
}

// Nothing is known of what the canvas shows (a new size clears it): every
// tile is shown anew.
void ForgetCanvas() {
    Web.Dirty.Forget();
    Web.OwnMarkDue = false;
}

// The screen the program has now.
bool SameScreen(const WebScreen& screen) {
    return screen.LogicalWidth == Web.LogicalWidth && screen.LogicalHeight == Web.LogicalHeight &&
           screen.Ratio == Web.Ratio && screen.PixelWidth == Web.ClientWidth &&
           screen.PixelHeight == Web.ClientHeight;
}

// The screen taken: the canvas of its size.
void TakeScreen(const WebScreen& screen) {
    Web.LogicalWidth = screen.LogicalWidth;
    Web.LogicalHeight = screen.LogicalHeight;
    Web.Ratio = screen.Ratio;
    Web.ClientWidth = std::min(screen.PixelWidth, Web.Width);
    Web.ClientHeight = std::min(screen.PixelHeight, Web.Height);
    web_show_canvas(Web.ClientWidth, Web.ClientHeight, Web.LogicalWidth, Web.LogicalHeight,
                    screen.CssWidth, screen.CssHeight, Web.Ratio);
}

// The page's new size: its canvas shows all of it again, and a window of
// another size (or pixel ratio) gets a white picture, on a framebuffer large
// enough for it, which the program lays out and draws anew, as the
// desktop's does.
void TakeResize() {
    if (Web.FixedSize) {
        ForgetCanvas();
        return;
    }
    const WebScreen screen = CurrentScreen();
    const bool changed = !SameScreen(screen);
    if (changed) FitFramebuffer(screen.PixelWidth, screen.PixelHeight);
    TakeScreen(screen);
    ForgetCanvas();
    if (changed && Web.Handlers.Resized) Web.Handlers.Resized();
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

// 0xFFRRGGBB words to 0xFFBBGGRR, four at a time as two 64-bit words (the
// rows' start is any pixel, so they are read and written with memcpy).
void SwapRedAndBlue(const uint32_t* from, uint32_t* to, int32_t count) {
    constexpr uint64_t Kept = 0xFF00FF00FF00FF00ull, Low = 0x000000FF000000FFull;
    int32_t x = 0;
    for (; x + 3 < count; x += 4) {
        uint64_t p, q;
        std::memcpy(&p, from + x, sizeof p);
        std::memcpy(&q, from + x + 2, sizeof q);
        p = (p & Kept) | ((p >> 16) & Low) | ((p & Low) << 16);
        q = (q & Kept) | ((q >> 16) & Low) | ((q & Low) << 16);
        std::memcpy(to + x, &p, sizeof p);
        std::memcpy(to + x + 2, &q, sizeof q);
    }
    for (; x < count; ++x) {
        const uint32_t p = from[x];
        to[x] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
    }
}

// Every tile that may differ from the canvas is shown again, unread:
// comparing the framebuffer with a copy of the canvas costs about as much
// as converting and showing it (the drawing code's marks, boxes around
// each short line, cover several times the pixels that change).
void ShowTiles(const ShownTiles::Row& tiles) {
    const int32_t columns = (Web.Width + ShownTiles::TileSize - 1) / ShownTiles::TileSize;
    for (int32_t c = 0; c < columns; ++c) {
        if (tiles.Check[c] == 0) continue;
        tiles.Differed[c] = 1;
        tiles.Holds[c] = 0;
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
    WebScreen screen;
    if (width > 0 && height > 0) {
        // A window of its own size: one pixel a program pixel, the canvas
        // as large in CSS pixels.
        Web.FixedSize = true;
        screen.LogicalWidth = screen.PixelWidth = width;
        screen.LogicalHeight = screen.PixelHeight = height;
        screen.CssWidth = width;
        screen.CssHeight = height;
    } else {
        // The framebuffer as large as the window needs; a larger window
        // later gets a larger one.
        screen = CurrentScreen();
    }
    FitFramebuffer(screen.PixelWidth, screen.PixelHeight);
    TakeScreen(screen);
    ForgetCanvas();
    if (Web.Handlers.Created) Web.Handlers.Created();
}

bool MainWindowExists() { return !Web.Pixels.empty(); }

// Device pixels per program pixel: the window's room in CSS pixels is the
// program's screen (see ScreenFor), drawn in the device's own pixels.
double PixelRatio() { return MainWindowExists() ? Web.Ratio : 1.0; }

bool KeyRepeats() { return Web.KeyRepeat; }

// The page places its question dialog as the desktop does: centred on the
// picture, or below the texts when centred it would cover them.
void KeepDialogsClearOf(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    web_keep_dialogs_clear_of(left, top, right, bottom);
}

int32_t ClientWidth() { return MainWindowExists() ? Web.LogicalWidth : 0; }
int32_t ClientHeight() { return MainWindowExists() ? Web.LogicalHeight : 0; }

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

// Every drawing on the framebuffer is followed by its MarkDirty before any
// other drawing: FillRect's of the same rectangle, Ellipse's of one around
// its box. Those two mark their own pixels exactly, knowing the tiles they
// fill whole with one colour; their MarkDirty would take that knowledge,
// and is left out.
void MarkDirty(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (Web.OwnMarkDue) {
        Web.OwnMarkDue = false;
        if (Web.OwnMarkExact ? x1 == Web.OwnLeft && y1 == Web.OwnTop && x2 == Web.OwnRight && y2 == Web.OwnBottom
                             : std::min(x1, x2) <= Web.OwnLeft && std::min(y1, y2) <= Web.OwnTop &&
                                   std::max(x1, x2) >= Web.OwnRight && std::max(y1, y2) >= Web.OwnBottom)
            return;
    }
    Web.Dirty.MarkAtRatio(Web.Ratio, x1, y1, x2, y2);
}

namespace {
// The drawing's own mark is due: of exactly that rectangle, or of one
// around that box.
void OwnMarkDue(bool exact, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Web.OwnMarkDue = true;
    Web.OwnMarkExact = exact;
    Web.OwnLeft = left;
    Web.OwnTop = top;
    Web.OwnRight = right;
    Web.OwnBottom = bottom;
}
}  // namespace

// ---------------------------------------------------------------- rasteriser
// The program's pixels onto framebuffer pixels at the page's ratio.

void SetClip(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Soft::SetClipAtRatio(Web.Canvas, Web.Ratio, left, top, right, bottom);
}

void EndClip() { Web.Canvas.EndClip(); }

// Only the tiles that do not hold the colour all over already (a part of
// the screen cleared each step is mostly clear).
void FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, DeviceColour colour) {
    const Soft::DrawArea a = Soft::FillRectAreaAtRatio(Web.Canvas, Web.Ratio, left, top, right, bottom);
    Web.Dirty.Fill(a.Left, a.Top, a.Right, a.Bottom, Soft::PixelOf(colour),
                   [colour](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
                       Soft::FillRect(Web.Canvas, x1, y1, x2, y2, colour);
                   });
    OwnMarkDue(true, left, top, right, bottom);
}

void WideLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, DeviceColour colour) {
    Web.OwnMarkDue = false;
    Soft::WideLineAtRatio(Web.Canvas, Web.Ratio, x1, y1, x2, y2, width, colour);
}

void Ellipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry, DeviceColour pen, int32_t penWidth,
             DeviceColour fill) {
    Soft::EllipseAtRatio(Web.Canvas, Web.Ratio, cx, cy, rx, ry, pen, penWidth, fill);
    Soft::EllipseRowsAtRatio(Web.Canvas, Web.Ratio, cx, cy, rx, ry, penWidth, Web.EllipseRows);
    Web.Dirty.Shape(Web.EllipseRows, Soft::PixelOf(fill));
    OwnMarkDue(false, cx - rx, cy - ry, cx + rx, cy + ry);
}

void Present() {
    if (!MainWindowExists() || Web.Dirty.Empty()) return;
    ++PresentCount;
    Web.OwnMarkDue = false;
    if (Web.Staging.empty()) Web.Staging.resize(StagingPixels);
    for (TileRect r : Web.Dirty.Take(ShowTiles)) {
        // Only what the canvas shows.
        r.W = std::min(r.W, Web.ClientWidth - r.X);
        r.H = std::min(r.H, Web.ClientHeight - r.Y);
        if (r.W <= 0 || r.H <= 0) continue;
        if (Web.Staging.size() < std::size_t(r.W)) Web.Staging.resize(std::size_t(r.W));
        // A few rows at a time, through the small staging buffer: they stay
        // in the processor's cache between their conversion and the canvas,
        // where a mirror of the whole framebuffer would not.
        const int32_t rows = std::max<int32_t>(1, int32_t(Web.Staging.size() / std::size_t(r.W)));
        for (int32_t top = r.Y; top < r.Y + r.H; top += rows) {
            const int32_t n = std::min(rows, r.Y + r.H - top);
            // 0xFFRRGGBB to the bytes R, G, B, A: in the little-endian words
            // of WebAssembly, red and blue change places.
            for (int32_t y = top; y < top + n; ++y)
                SwapRedAndBlue(&Web.Pixels[std::size_t(y) * std::size_t(Web.Width) + std::size_t(r.X)],
                               &Web.Staging[std::size_t(y - top) * std::size_t(r.W)], r.W);
            web_present(reinterpret_cast<const uint8_t*>(Web.Staging.data()), r.W, n, r.X, top);
        }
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
