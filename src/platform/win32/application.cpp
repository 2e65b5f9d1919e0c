// The Windows platform's application and window side: the borderless main
// window over the whole screen with its DIB section, the message loop and
// the millisecond ticks, keys and mouse, Sleep, the error box, and the
// rasteriser's operations on the framebuffer.

#include "platform/win32/win32platform.h"

#include <mmsystem.h>
#include <float.h>
#include <io.h>
#include <fcntl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"
#include "platform/soft/pixels.h"
#include "texts/encoding.h"

static_assert(LDBL_MANT_DIG == 64, "the program's long double is the 80-bit extended type");

Win32State W;

namespace {

const wchar_t WindowClass[] = L"AnalemmaMainWindow";

// The fewest bits per pixel of a screen the windows can be drawn on.
constexpr int MinColourDepth = 15;

// The part of a wait that Sleep spins through instead of sleeping.
constexpr double SpinMarginMs = 0.5;

// ---------------------------------------------------------------- the DPI

// The window's pixels are the screen's own: the process is DPI aware (its
// manifest says so; the calls are the fallbacks for a manifest not read).
void BecomeDpiAware() {
    HMODULE user = GetModuleHandleW(L"user32.dll");
    if (user) {
        using Context = BOOL(WINAPI*)(HANDLE);
        if (auto set = reinterpret_cast<Context>(
                reinterpret_cast<void*>(GetProcAddress(user, "SetProcessDpiAwarenessContext")))) {
            // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
            if (set(reinterpret_cast<HANDLE>(intptr_t(-4)))) return;
        }
        using Aware = BOOL(WINAPI*)();
        if (auto set = reinterpret_cast<Aware>(
                reinterpret_cast<void*>(GetProcAddress(user, "SetProcessDPIAware"))))
            set();
    }
}

// The monitor's whole area (pixels) that shows the window, or the primary
// one's.
RECT MonitorArea() {
    HMONITOR monitor = W.Window ? MonitorFromWindow(W.Window, MONITOR_DEFAULTTOPRIMARY)
                                : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (monitor && GetMonitorInfoW(monitor, &info)) return info.rcMonitor;
    return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

// ---------------------------------------------------------------- the framebuffer

void FreeFramebuffer() {
    if (W.Memory) {
        if (W.OldBitmap) SelectObject(W.Memory, W.OldBitmap);
        DeleteDC(W.Memory);
    }
    if (W.Bitmap) DeleteObject(W.Bitmap);
    W.Memory = nullptr;
    W.Bitmap = nullptr;
    W.OldBitmap = nullptr;
    W.Canvas.Pixels = nullptr;
    W.Canvas.Width = W.Canvas.Height = W.Canvas.Stride = 0;
}

// A white framebuffer of width x height pixels, all of it marked changed.
bool MakeFramebuffer(int32_t width, int32_t height) {
    FreeFramebuffer();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    W.Bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    W.Memory = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    if (!W.Bitmap || !W.Memory || !bits) {
        FreeFramebuffer();
        return false;
    }
    W.OldBitmap = SelectObject(W.Memory, W.Bitmap);
    SetBkMode(W.Memory, TRANSPARENT);
    SetTextAlign(W.Memory, TA_LEFT | TA_BASELINE | TA_NOUPDATECP);
    W.Canvas.Pixels = static_cast<uint32_t*>(bits);
    W.Canvas.Width = width;
    W.Canvas.Height = height;
    W.Canvas.Stride = width;
    std::fill(W.Canvas.Pixels, W.Canvas.Pixels + std::size_t(width) * std::size_t(height),
              0xFFFFFFFFu);
    W.Ratio = Platform::PixelRatioFor(width, height);
    W.Dirty.Reset(width, height);
    W.Dirty.MarkAll();
    ApplyTextClip();
    return true;
}

// The framebuffer the window needs now: the whole monitor's, or the fixed
// window's own; never smaller than the client area.
void WantedSize(int32_t& width, int32_t& height) {
    if (W.Sized) {
        width = W.ClientPixelsW;
        height = W.ClientPixelsH;
        return;
    }
    const RECT area = MonitorArea();
    width = std::max<int32_t>(area.right - area.left, W.ClientPixelsW);
    height = std::max<int32_t>(area.bottom - area.top, W.ClientPixelsH);
}

void TakeClientSize() {
    RECT client{};
    if (W.Window && GetClientRect(W.Window, &client)) {
        W.ClientPixelsW = client.right - client.left;
        W.ClientPixelsH = client.bottom - client.top;
    }
}

// The window's size changed, or the screen's: a framebuffer of the new size
// (or the old one, cleared), and the program lays out its picture anew.
void SizeChanged() {
    if (!W.Canvas.Pixels) return;
    if (W.Holding) {
        W.SizeHeld = true;
        return;
    }
    const int32_t oldW = W.ClientPixelsW, oldH = W.ClientPixelsH;
    TakeClientSize();
    int32_t width, height;
    WantedSize(width, height);
    const bool remade = width != W.Canvas.Width || height != W.Canvas.Height;
    if (!remade && oldW == W.ClientPixelsW && oldH == W.ClientPixelsH) return;
    if (remade) {
        if (!MakeFramebuffer(width, height)) return;
    } else {
        std::fill(W.Canvas.Pixels, W.Canvas.Pixels + std::size_t(width) * std::size_t(height),
                  0xFFFFFFFFu);
        W.Dirty.MarkAll();
    }
    if (W.Handlers.Resized) W.Handlers.Resized();
    PresentTiles();
}

// The window on the whole monitor again (the display's size changed).
void FollowScreen() {
    if (W.Sized || !W.Window) return;
    const RECT area = MonitorArea();
    W.ScreenArea = area;
    SetWindowPos(W.Window, HWND_TOP, area.left, area.top, area.right - area.left,
                 area.bottom - area.top, SWP_NOACTIVATE);
    SizeChanged();
}

// How often the ticks look at the monitor's area, ms.
constexpr DWORD ScreenLookMs = 250;

// A change of the display's size made outside the program comes to its
// windows as WM_DISPLAYCHANGE on Windows, but not under Wine (its X11 driver
// only updates the metrics when the X server's screen changes size): the
// ticks look at the monitor's area now and then as well.
void LookAtScreen() {
    if (W.Sized || !W.Window) return;
    const DWORD now = GetTickCount();
    if (now - W.ScreenLookedAt < ScreenLookMs) return;
    W.ScreenLookedAt = now;
    const RECT area = MonitorArea();
    if (!EqualRect(&area, &W.ScreenArea)) FollowScreen();
}

// ---------------------------------------------------------------- keys and mouse

uint32_t ModifierState() {
    uint32_t s = 0;
    if (GetKeyState(VK_SHIFT) < 0) s |= ssShift;
    if (GetKeyState(VK_CONTROL) < 0) s |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
    return s;
}

uint32_t MouseState(WPARAM w) {
    uint32_t s = 0;
    if (w & MK_SHIFT) s |= ssShift;
    if (w & MK_CONTROL) s |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
    if (w & MK_LBUTTON) s |= ssLeft;
    if (w & MK_RBUTTON) s |= ssRight;
    if (w & MK_MBUTTON) s |= ssMiddle;
    return s;
}

// The program's virtual key of a Windows one (0 for keys without one). The
// program's codes are Windows' own; the number pad's digits are digits.
uint16_t VirtualKey(WPARAM key) {
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return uint16_t(VK::Digit0 + (key - VK_NUMPAD0));
    if (key >= 'A' && key <= 'Z') return uint16_t(key);
    if (key >= '0' && key <= '9') return uint16_t(key);
    if (key >= VK_F1 && key <= VK_F12) return uint16_t(key);
    switch (key) {
        case VK_BACK: case VK_TAB: case VK_RETURN: case VK_SHIFT: case VK_CONTROL:
        case VK_MENU: case VK_PAUSE: case VK_CAPITAL: case VK_ESCAPE: case VK_SPACE:
        case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME: case VK_LEFT: case VK_UP:
        case VK_RIGHT: case VK_DOWN: case VK_INSERT: case VK_DELETE:
            return uint16_t(key);
        case VK_LSHIFT: case VK_RSHIFT: return VK::Shift;
        case VK_LCONTROL: case VK_RCONTROL: return VK::Control;
        case VK_LMENU: case VK_RMENU: return VK::Alt;
        default: return 0;
    }
}

void KeyDown(WPARAM key, LPARAM info) {
    W.KeyRepeat = (info & (LPARAM(1) << 30)) != 0;  // the key was down before
    if (W.Handlers.KeyDown) W.Handlers.KeyDown(VirtualKey(key), ModifierState());
    W.KeyRepeat = false;
}

// A character from the keyboard (a UTF-16 unit; the halves of a pair come
// one after the other).
void KeyChar(WPARAM unit, LPARAM info) {
    static wchar_t high = 0;
    char32_t code = char32_t(unit);
    if (unit >= 0xD800 && unit < 0xDC00) {
        high = wchar_t(unit);
        return;
    }
    if (unit >= 0xDC00 && unit < 0xE000) {
        if (!high) return;
        code = 0x10000 + ((char32_t(high) - 0xD800) << 10) + (char32_t(unit) - 0xDC00);
    }
    high = 0;
    char c;
    if (!W.Handlers.KeyChar || !ToWin1252Char(code, c)) return;
    W.KeyRepeat = (info & (LPARAM(1) << 30)) != 0;
    W.Handlers.KeyChar(c);
    W.KeyRepeat = false;
}

// A mouse position in drawing coordinates.
void MousePoint(LPARAM l, int32_t& x, int32_t& y) {
    const int32_t px = int16_t(LOWORD(l)), py = int16_t(HIWORD(l));
    x = int32_t(std::floor(px / W.Ratio));
    y = int32_t(std::floor(py / W.Ratio));
}

void Mouse(UINT message, WPARAM w, LPARAM l) {
    int32_t x, y;
    MousePoint(l, x, y);
    const uint32_t shift = MouseState(w);
    MouseButton button = MouseButton::Left;
    switch (message) {
        case WM_MOUSEMOVE:
            if (W.Handlers.MouseMove) W.Handlers.MouseMove(shift, x, y);
            return;
        case WM_RBUTTONDOWN: case WM_RBUTTONUP: button = MouseButton::Right; break;
        case WM_MBUTTONDOWN: case WM_MBUTTONUP: button = MouseButton::Middle; break;
        default: break;
    }
    const bool down = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN ||
                      message == WM_MBUTTONDOWN;
    if (down) {
        SetCapture(W.Window);
        if (W.Handlers.MouseDown) W.Handlers.MouseDown(button, shift, x, y);
    } else {
        if (!(w & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON))) ReleaseCapture();
        if (W.Handlers.MouseUp) W.Handlers.MouseUp(button, shift, x, y);
    }
}

// ---------------------------------------------------------------- ticks

// Input that waits for the program: a tick lets it go first.
bool InputWaiting() { return HIWORD(GetQueueStatus(QS_INPUT)) != 0; }

// An idle tick's successor comes at the latest this long after it, ms.
constexpr DWORD IdleTickMs = 500;

void OnTick() {
    W.TickPosted = false;
    if (!W.Ticking || W.Holding) return;
    LookAtScreen();
    // The next tick comes a millisecond later: the waiting keys and clicks
    // are taken first, so that no run of ticks can starve them.
    if (InputWaiting()) return;
    W.Idle = false;
    EnsureExtendedPrecision();
    const uint64_t presents = W.Presents;
    W.Woken = false;
    W.IdleHinted = false;
    if (W.Handlers.Tick) W.Handlers.Tick();
    PresentTiles();
    // Idle, nothing drawn, nothing come: the next tick would find the same.
    const bool idle = W.IdleHinted && W.Presents == presents && !W.Woken;
    W.IdleHinted = false;
    if (idle) {
        W.IdleSince = GetTickCount();
        W.Idle = true;
    }
}

void CALLBACK TimerFired(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
    if (W.Idle && GetTickCount() - W.IdleSince.load() < IdleTickMs) return;
    // One tick waits in the queue at most.
    if (W.Window && !W.TickPosted.exchange(true)) PostMessageW(W.Window, TickMessage, 0, 0);
}

void StartTimer() {
    if (W.TimerId) return;
    timeBeginPeriod(1);
    W.TimerId = timeSetEvent(1, 0, TimerFired, 0, TIME_PERIODIC | TIME_KILL_SYNCHRONOUS);
}

void StopTimer() {
    if (!W.TimerId) return;
    timeKillEvent(W.TimerId);
    timeEndPeriod(1);
    W.TimerId = 0;
}

// ---------------------------------------------------------------- the window

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message != TickMessage && message != WM_PAINT) WakeTicks();
    switch (message) {
        case TickMessage:
            OnTick();
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            const RECT& r = paint.rcPaint;
            if (W.Memory)
                BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, W.Memory, r.left,
                       r.top, SRCCOPY);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            KeyDown(w, l);
            // Alt+F4 closes the window as the system's key.
            if (message == WM_SYSKEYDOWN && w == VK_F4) break;
            return 0;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            return 0;
        case WM_CHAR:
        case WM_SYSCHAR:
            KeyChar(w, l);
            return 0;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN: case WM_LBUTTONUP:
        case WM_RBUTTONDOWN: case WM_RBUTTONUP:
        case WM_MBUTTONDOWN: case WM_MBUTTONUP:
            Mouse(message, w, l);
            return 0;
        case WM_SIZE:
            SizeChanged();
            return 0;
        case WM_DISPLAYCHANGE:
        case WM_DPICHANGED:
            FollowScreen();
            return 0;
        case WM_SETCURSOR:
            if (LOWORD(l) == HTCLIENT) {
                SetCursor(LoadCursorW(nullptr, IDC_CROSS));
                return TRUE;
            }
            break;
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            if (window != W.Window) return 0;  // the start's probe
            StopTimer();
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window, message, w, l);
}

bool RegisterWindowClass() {
    static bool done = false;
    if (done) return true;
    WNDCLASSEXW c{};
    c.cbSize = sizeof c;
    c.style = CS_OWNDC;
    c.lpfnWndProc = WindowProc;
    c.hInstance = W.Instance;
    c.hCursor = LoadCursorW(nullptr, IDC_CROSS);
    c.hIcon = LoadIconW(W.Instance, MAKEINTRESOURCEW(1));
    c.lpszClassName = WindowClass;
    done = RegisterClassExW(&c) != 0;
    return done;
}

// Where the interactive start reports a display it cannot use.
Platform::DisplayCheck ScreenProblem() {
    HDC screen = GetDC(nullptr);
    if (!screen) return {Platform::DisplayProblem::NoScreen, "Win32"};
    const int depth = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
    ReleaseDC(nullptr, screen);
    if (GetSystemMetrics(SM_CXSCREEN) <= 0 || GetSystemMetrics(SM_CYSCREEN) <= 0)
        return {Platform::DisplayProblem::NoScreen, "Win32"};
    if (depth < MinColourDepth) return {Platform::DisplayProblem::ColourDepth, {}, depth, MinColourDepth};
    if (!RegisterWindowClass()) return {Platform::DisplayProblem::CannotStart, "Win32"};
    // A window that cannot be made (no display driver) is a platform that
    // does not start.
    HWND probe = CreateWindowExW(0, WindowClass, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                 W.Instance, nullptr);
    if (!probe) return {Platform::DisplayProblem::CannotStart, "Win32"};
    DestroyWindow(probe);
    return {};
}

}  // namespace

// ---------------------------------------------------------------- shared helpers

bool EnsureExtendedPrecision() {
    unsigned int control = 0;
    _controlfp_s(&control, 0, 0);
    if ((control & _MCW_PC) == _PC_64) return true;
    _controlfp_s(&control, _PC_64, _MCW_PC);
    return (control & _MCW_PC) == _PC_64;
}

void AttachStartingConsole() {
    static bool done = false;
    if (done) return;
    done = true;
    // Output that leads somewhere already (a file, a pipe, Wine's terminal)
    // stays there.
    const auto leads = [](DWORD which) {
        HANDLE h = GetStdHandle(which);
        return h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
    };
    if (!(leads(STD_OUTPUT_HANDLE) && leads(STD_ERROR_HANDLE)) &&
        AttachConsole(ATTACH_PARENT_PROCESS)) {
        SetConsoleOutputCP(CP_UTF8);
        if (!leads(STD_OUTPUT_HANDLE) || _fileno(stdout) < 0) std::freopen("CONOUT$", "w", stdout);
        if (!leads(STD_ERROR_HANDLE) || _fileno(stderr) < 0) std::freopen("CONOUT$", "w", stderr);
    }
    // The same bytes as on Linux: no CR before each LF.
    if (_fileno(stdout) >= 0) _setmode(_fileno(stdout), _O_BINARY);
    if (_fileno(stderr) >= 0) _setmode(_fileno(stderr), _O_BINARY);
}

void WakeTicks() {
    W.Woken = true;
    W.Idle = false;
}

void PresentTiles() {
    if (!W.Window || W.Dirty.Empty()) return;
    const std::vector<TileRect> tiles = W.Dirty.Take();
    ++W.Presents;
    if (!IsWindowVisible(W.Window)) return;
    GdiFlush();
    HDC dc = GetDC(W.Window);
    for (const TileRect& r : tiles) {
        const int32_t w = std::min(r.W, W.ClientPixelsW - r.X);
        const int32_t h = std::min(r.H, W.ClientPixelsH - r.Y);
        if (w > 0 && h > 0) BitBlt(dc, r.X, r.Y, w, h, W.Memory, r.X, r.Y, SRCCOPY);
    }
    GdiFlush();
    ReleaseDC(W.Window, dc);
}

// ---------------------------------------------------------------- platform.h

namespace Platform {

void SetEventHandlers(const EventHandlers& handlers) { W.Handlers = handlers; }

bool KeyRepeats() { return W.KeyRepeat; }

void IdleUntilInput() { W.IdleHinted = true; }

void InitApplication(int&, char**) {
    static bool done = false;
    if (done) return;
    done = true;
    AttachStartingConsole();
    EnsureExtendedPrecision();
    W.Instance = GetModuleHandleW(nullptr);
    BecomeDpiAware();
}

bool InitApplicationOnScreen(int& argc, char** argv, void (*report)(const DisplayCheck&)) {
    InitApplication(argc, argv);
    if (!EnsureExtendedPrecision()) {
        DisplayCheck check{DisplayProblem::CannotStart, "x87"};
        if (report) report(check);
        std::exit(1);
    }
    const DisplayCheck check = ScreenProblem();
    if (check.Problem != DisplayProblem::None) {
        if (report) report(check);
        return false;
    }
    return true;
}

std::string ExecutablePath(const char* argv0) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
        if (n == 0) break;
        if (n < buffer.size()) {
            buffer.resize(n);
            std::string path = Utf8FromWide(buffer);
            std::replace(path.begin(), path.end(), '\\', '/');
            return path;
        }
        buffer.resize(buffer.size() * 2);
    }
    std::string path = argv0 ? argv0 : "analemma";
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

void CreateMainWindow(int32_t width, int32_t height) {
    if (W.Window) return;
    if (!W.Instance) W.Instance = GetModuleHandleW(nullptr);
    if (!RegisterWindowClass()) return;
    W.Sized = width > 0 && height > 0;
    RECT area = MonitorArea();
    W.ScreenArea = area;
    if (W.Sized) area = RECT{0, 0, width, height};
    W.Window = CreateWindowExW(W.Sized ? WS_EX_TOOLWINDOW : WS_EX_APPWINDOW, WindowClass,
                               WideFrom1252(W.Caption).c_str(), WS_POPUP | WS_CLIPCHILDREN,
                               area.left, area.top, area.right - area.left, area.bottom - area.top,
                               nullptr, nullptr, W.Instance, nullptr);
    if (!W.Window) return;
    TakeClientSize();
    if (W.Sized) {
        W.ClientPixelsW = width;
        W.ClientPixelsH = height;
    }
    int32_t fw, fh;
    WantedSize(fw, fh);
    if (!MakeFramebuffer(fw, fh)) return;
    if (W.Handlers.Created) W.Handlers.Created();
}

bool MainWindowExists() { return W.Window != nullptr && W.Canvas.Pixels != nullptr; }

int32_t ClientWidth() {
    return MainWindowExists() ? int32_t(std::lround(W.ClientPixelsW / W.Ratio)) : 0;
}
int32_t ClientHeight() {
    return MainWindowExists() ? int32_t(std::lround(W.ClientPixelsH / W.Ratio)) : 0;
}

double PixelRatio() { return W.Ratio; }

bool MainWindowActive() { return W.Window && GetActiveWindow() == W.Window && W.ModalDepth == 0; }

void SetCaption(const std::string& caption) {
    if (caption == W.Caption) return;
    W.Caption = caption;
    if (W.Window) SetWindowTextW(W.Window, WideFrom1252(caption).c_str());
}

int RunMessageLoop() {
    if (!W.Window) return 1;
    ShowWindow(W.Window, W.Sized ? SW_SHOWNOACTIVATE : SW_SHOW);
    SetForegroundWindow(W.Window);
    SetActiveWindow(W.Window);
    SetFocus(W.Window);
    UpdateWindow(W.Window);
    W.Dirty.MarkAll();
    PresentTiles();
    W.Ticking = true;
    StartTimer();
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    StopTimer();
    return int(message.wParam);
}

void StopTicks() {
    W.Ticking = false;
    StopTimer();
}

void Sleep(int32_t ms) {
    if (ms < 0) return;
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    const double wait = ms;
    timeBeginPeriod(1);
    for (;;) {
        QueryPerformanceCounter(&now);
        const double elapsed = double(now.QuadPart - start.QuadPart) * 1000.0 / double(frequency.QuadPart);
        if (elapsed > wait) break;
        const double rest = wait - elapsed;
        if (rest > SpinMarginMs + 1) ::Sleep(DWORD(rest - SpinMarginMs - 1));
        else if (rest > SpinMarginMs) ::Sleep(0);
    }
    timeEndPeriod(1);
}

bool SleepTakingInput(int32_t ms, bool (*done)()) {
    if (ms < 0) return false;
    if (done()) return true;
    constexpr double InputPollMs = 5;
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    const double wait = ms;
    W.Holding = true;
    timeBeginPeriod(1);
    bool ended = false, quit = false;
    int quitStatus = 0;
    for (;;) {
        // The keys and the mouse that came meanwhile go to their handlers;
        // ticks are dropped and sizes held.
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quit = true;
                quitStatus = int(message.wParam);
                break;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (quit) break;
        if (done()) {
            ended = true;
            break;
        }
        QueryPerformanceCounter(&now);
        const double elapsed = double(now.QuadPart - start.QuadPart) * 1000.0 / double(frequency.QuadPart);
        if (elapsed > wait) break;
        const double rest = wait - elapsed;
        if (rest > SpinMarginMs)
            MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(std::min(rest - SpinMarginMs, InputPollMs)),
                                      QS_ALLINPUT);
    }
    timeEndPeriod(1);
    W.Holding = false;
    if (quit) PostQuitMessage(quitStatus);
    if (W.SizeHeld) {
        W.SizeHeld = false;
        SizeChanged();
    }
    return ended;
}

void Beep() { MessageBeep(MB_OK); }

// ---------------------------------------------------------------- framebuffer

Surface Framebuffer() {
    Surface s;
    if (!W.Canvas.Pixels) return s;
    s.Pixels = W.Canvas.Pixels;
    s.Width = W.Canvas.Width;
    s.Height = W.Canvas.Height;
    s.Stride = W.Canvas.Stride;
    return s;
}

void MarkDirty(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    W.Dirty.MarkAtRatio(W.Ratio, x1, y1, x2, y2);
}

void Present() { PresentTiles(); }

// ---------------------------------------------------------------- rasteriser
// Drawing coordinates onto framebuffer pixels at the window's ratio.

void SetClip(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Soft::SetClipAtRatio(W.Canvas, W.Ratio, left, top, right, bottom);
    ApplyTextClip();
}

void EndClip() {
    W.Canvas.EndClip();
    ApplyTextClip();
}

void FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, DeviceColour colour) {
    Soft::FillRectAtRatio(W.Canvas, W.Ratio, left, top, right, bottom, colour);
}

void WideLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, DeviceColour colour) {
    Soft::WideLineAtRatio(W.Canvas, W.Ratio, x1, y1, x2, y2, width, colour);
}

void Ellipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry, DeviceColour pen, int32_t penWidth,
             DeviceColour fill) {
    Soft::EllipseAtRatio(W.Canvas, W.Ratio, cx, cy, rx, ry, pen, penWidth, fill);
}

// ---------------------------------------------------------------- the error box

void ShowError(const std::string& title, const std::string& messageUtf8) {
    Present();
    ++W.ModalDepth;
    // Ticks go on: the box's own loop hands them to the main window.
    MessageBoxW(W.Window, WideFromUtf8(messageUtf8).c_str(), WideFrom1252(title).c_str(),
                MB_OK | MB_ICONERROR);
    --W.ModalDepth;
    WakeTicks();
    HWND next = W.Dialog ? W.Dialog : W.Window;
    if (next) {
        SetForegroundWindow(next);
        SetActiveWindow(next);
    }
}

}  // namespace Platform
