// The Windows platform's own state: the main window and the DIB section
// that is its framebuffer, the changed tiles, the ticks, the modal windows
// and the fonts. For src/platform/win32 only.
#pragma once

#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// platform.h has a DrawText of its own.
#undef DrawText

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/soft/raster.h"
#include "platform/soft/tiles.h"

// The message the tick timer posts to the main window.
constexpr UINT TickMessage = WM_APP + 1;

struct Win32State {
    Platform::EventHandlers Handlers;
    HINSTANCE Instance = nullptr;
    HWND Window = nullptr;
    bool Sized = false;        // a window of a given size (tests), not the screen
    // The framebuffer: a top-down 32-bit DIB section selected into Memory.
    HDC Memory = nullptr;
    HBITMAP Bitmap = nullptr;
    HGDIOBJ OldBitmap = nullptr;
    Soft::Canvas Canvas;       // its pixels, with the clip in force
    DirtyTiles Dirty;
    double Ratio = 1;          // framebuffer pixels per drawing coordinate
    int32_t ClientPixelsW = 0, ClientPixelsH = 0;  // the client area, pixels
    // The monitor's area the window was last put on, and when the ticks
    // last looked whether it is still the same (GetTickCount).
    RECT ScreenArea{};
    DWORD ScreenLookedAt = 0;
    std::string Caption;
    // Ticks: the timer posts TickMessage while none is waiting.
    bool Ticking = false;
    std::atomic<bool> TickPosted{false};
    UINT TimerId = 0;
    // Idle: a tick said so (Platform::IdleUntilInput), drew nothing and no
    // message came to the main window meanwhile; the timer then posts no tick
    // until a message wakes the ticks, or IdleTickMs after IdleSince.
    bool IdleHinted = false;   // the tick under way said it idles
    bool Woken = false;        // a message came to the main window during the tick
    uint64_t Presents = 0;     // presents that put something on the window
    std::atomic<bool> Idle{false};
    std::atomic<DWORD> IdleSince{0};  // GetTickCount when Idle began
    int ModalDepth = 0;        // dialogs and error boxes open
    // While SleepTakingInput waits: no ticks, a new size taken afterwards.
    bool Holding = false, SizeHeld = false;
    bool KeyRepeat = false;    // the key event being handled repeats a held key
    Platform::AskTextButtons Buttons;
    std::string Note;          // the question dialog's note line (empty: none)
    // What AskText's dialog keeps clear of, drawing coordinates.
    int32_t ClearLeft = 0, ClearTop = 0, ClearRight = -1, ClearBottom = -1;
    HWND Dialog = nullptr;     // the question dialog while it is open
};
extern Win32State W;

// Windows-1252 and UTF-8 to the wide strings of Windows, and back.
std::wstring WideFrom1252(std::string_view text);
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);
// A path of the program (UTF-8, or Windows-1252 where it is no UTF-8) as
// Windows names it.
std::wstring WidePath(const std::string& path);

// The standard handles to the console the program was started from, when
// they lead nowhere (a program of the GUI subsystem gets none); binary
// output, so that the bytes are those of Linux.
void AttachStartingConsole();

// A message came (or a dialog closed): ticks come every millisecond again.
void WakeTicks();

// Puts the framebuffer's changed tiles on the window now.
void PresentTiles();

// GDI's text is drawn into the framebuffer through Memory: the clip it keeps
// follows the canvas's.
void ApplyTextClip();

// The x87 unit at 64-bit precision, as the program's long double needs it;
// false if it could not be set.
bool EnsureExtendedPrecision();
