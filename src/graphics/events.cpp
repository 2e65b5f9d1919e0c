// The kernel's handlers of the main window's events: its creation (screen
// size, form font, caption, cursor, provisional colours), the tick with its
// error report, and the keys and mouse buttons that fill the window module's
// key queue and mouse state and take a text page off the screen.

#include <cmath>
#include <exception>
#include <string>

#include "graphics/canvas.h"
#include "graphics/graphics.h"
#include "platform/platform.h"
#include "texts/encoding.h"
#include "texts/texts.h"
#include "window/window.h"

namespace {

// The form's font: "System" at a character height of 13 pixels.
constexpr int32_t FormFontPixels = 13;
// The two image holders stacked over the client area are 2 x 2280 pixels
// high: below them a press, not a release, reaches the mouse-down handler.
constexpr int32_t HolderHeight = 2 * 2280;
// Queued in place of the character 13 (Enter, Ctrl+M).
constexpr char EnterCode = 23;
constexpr char CarriageReturn = 13;
// Key-down codes of the function keys: F1..F12 plain, and with Shift alone.
constexpr int FirstFunctionCode = 1, FirstShiftFunctionCode = 28;

// Key-down codes of the special keys, whatever the modifiers.
int CodeOfKey(uint16_t key) {
    switch (key) {
        case VK::PageUp: return 19;
        case VK::PageDown: return 20;
        case VK::End: return 18;
        case VK::Home: return 17;
        case VK::Left: return 13;
        case VK::Up: return 15;
        case VK::Right: return 14;
        case VK::Down: return 16;
        case VK::Insert: return 21;
        case VK::Delete: return 22;
        default: return 0;
    }
}

constexpr uint32_t KeyModifiers = ssShift | ssCtrl | ssAlt;

// An error's message for the box, UTF-8: the program's texts are
// Windows-1252, but a message from the run time or the standard library may
// come as UTF-8; a German Windows-1252 text with umlauts is never valid UTF-8.
std::string MessageUtf8(const std::string& message) {
    return IsValidUtf8(message) ? message : Utf8From1252(message);
}

// A key or a click takes a text page off the screen.
void EndTextPage() {
    if (Win.TextPageShown) {
        ClearScreen();
        Win.TextPageShown = false;
    }
}

// The framebuffer as the kernel draws on it: its pixels, and the screen's
// size in drawing coordinates.
void TakeFramebuffer() {
    Canvas.Screen = Platform::Framebuffer();
    Canvas.Ratio = Platform::PixelRatio();
    Gfx.ScreenWidth = int32_t(std::lround(Canvas.Screen.Width / Canvas.Ratio));
    Gfx.ScreenHeight = int32_t(std::lround(Canvas.Screen.Height / Canvas.Ratio));
}

void OnCreated() {
    TakeFramebuffer();
    SetFontPixels("System", FormFontPixels, false);
    Platform::SetCaption(Gfx.ProgramName);
    SetCursor(Gfx.CharWidth, Gfx.CharHeight);
    InitWindowColours();
}

// A new size: a new framebuffer, white; the program lays out anew.
void OnResized() {
    TakeFramebuffer();
    Gfx.TextExtent = PixelBox{};
    if (Win.HooksEnabled && Win.ResizeHook) Win.ResizeHook();
}

void OnTick() {
    std::string caption = Gfx.ProgramName;
    if (!Gfx.StatusText.empty()) caption += ": " + Gfx.StatusText;
    Platform::SetCaption(caption);
    if (!Win.HooksEnabled || !Win.StepHook) return;
    std::string error;
    bool failed = false;
    try {
        Win.StepHook();
    } catch (const std::exception& e) {
        failed = true;
        error = e.what();
    } catch (...) {
        failed = true;
        error = TextUtf8(TextKey::UnknownError);
    }
    // Ticks go on inside the box.
    if (failed) Platform::ShowError(Gfx.ProgramName, MessageUtf8(error));
}

void OnKeyDown(uint16_t key, uint32_t shift) {
    shift &= KeyModifiers;
    if (shift == ssCtrl && key == VK::KeyC) EndProgram();
    int code = CodeOfKey(key);
    if (code == 0 && key >= VK::F1 && key < VK::F1 + VK::FunctionKeys) {
        if (shift == 0) code = FirstFunctionCode + (key - VK::F1);
        else if (shift == ssShift) code = FirstShiftFunctionCode + (key - VK::F1);
    }
    if (code != 0) EnqueueKey(char(code));
}

void OnKeyChar(char key) {
    EnqueueKey(key == CarriageReturn ? EnterCode : key);
    EndTextPage();
}

// The program's listener to the left button, if any.
void TellPointer(PointerAction action, int32_t x, int32_t y) {
    if (Win.PointerHook && Win.PointerHook(action, x, y)) Win.PointerPending = true;
}

void RecordMouse(uint32_t shift, int32_t x, int32_t y) {
    Win.MouseX = x;
    Win.MouseY = y;
    const bool left = shift & ssLeft, right = shift & ssRight;
    Win.MouseButtons = left && right ? 3 : left ? 1 : right ? 2 : 0;
}

// The window's mouse-down handler: it records the position like a move.
void MouseDownHandler(uint32_t shift, int32_t x, int32_t y) {
    RecordMouse(shift, x, y);
    EndTextPage();
}

// The image holders over the client area pass on moves and releases; a press
// reaches the window's own mouse-down handler only below them. No handler is
// bound to the release itself.
void OnMouseDown(MouseButton button, uint32_t shift, int32_t x, int32_t y) {
    if (y >= HolderHeight) MouseDownHandler(shift, x, y);
    if (button == MouseButton::Left) TellPointer(PointerAction::Press, x, y);
}

void OnMouseUp(MouseButton button, uint32_t shift, int32_t x, int32_t y) {
    if (y < HolderHeight) MouseDownHandler(shift, x, y);
    if (button == MouseButton::Left) TellPointer(PointerAction::Release, x, y);
}

void OnMouseMove(uint32_t shift, int32_t x, int32_t y) {
    RecordMouse(shift, x, y);
    TellPointer(PointerAction::Move, x, y);
}

}  // namespace

void InstallEventHandlers() {
    Platform::EventHandlers handlers;
    handlers.Created = OnCreated;
    handlers.Tick = OnTick;
    handlers.Resized = OnResized;
    handlers.KeyDown = OnKeyDown;
    handlers.KeyChar = OnKeyChar;
    handlers.MouseMove = OnMouseMove;
    handlers.MouseDown = OnMouseDown;
    handlers.MouseUp = OnMouseUp;
    Platform::SetEventHandlers(handlers);
}
