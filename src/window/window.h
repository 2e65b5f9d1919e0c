// The window module: the main window Grundfenster, the 1 ms timer pump, the
// two program hooks, the key queue and the mouse state. This header is free
// of Qt so that the program proper can use it; the Qt side is in
// grundfenster.h.
#pragma once

#include <cstdint>
#include <string>

using Hook = void (*)();

struct WindowState {
    Hook StartHook = nullptr;  // never null after InitWindowModule
    Hook StepHook = nullptr;
    bool HooksEnabled = true;
    bool Started = false;
    std::string TextFileName;     // full path beside the executable, ".txt"
    std::string PictureFileName;  // full path beside the executable, ".bmp"
    std::string KeyBuffer;        // pending 8-bit key codes, at most 255
    int32_t MouseX = 0, MouseY = 0;
    int32_t MouseButtons = 0;  // 0 none, 1 left, 2 right, 3 both
    bool TextPageShown = false;
};
extern WindowState Win;

// Module initialisation: hooks to a do-nothing procedure, flags, empty queue,
// the derived file names from the executable's full path.
void InitWindowModule(const std::string& executablePath);

// The path without the file name's last extension, if it has one (a dot
// that begins the file name starts none): /opt/a.b/demo.x -> /opt/a.b/demo.
std::string PathWithoutExtension(const std::string& path);

// Last column and row of the main window's client area, at each call.
int32_t MaxX();
int32_t MaxY();

// Waits ms milliseconds without handling any event (negative: at once).
// What was drawn is on the screen before the wait begins.
void Delay(int32_t ms);

int ReadKeyCode();  // 0..255; 0 when the queue is empty
bool KeyWaiting();

// True while Grundfenster is the active window (not while a dialog is open).
bool MainWindowActive();

// The platform: the application object, the main window, the message loop.
// A platform that cannot be started (no display reachable) ends the program
// with one line on stderr saying why, and exit status 1.
void InitApplication(int& argc, char** argv);
// The same for the program shown to its user: false, with one line on
// stderr saying why, where its windows could not be seen or drawn (a
// platform that draws into memory only, a screen of too few colours).
bool InitApplicationOnScreen(int& argc, char** argv);
// Creates Grundfenster filling the screen (OnCreate runs inside).
void CreateMainWindow();
// The same at a fixed client size, shown without a window manager's help:
// for tests and for rendering pictures headlessly.
void CreateMainWindowSized(int32_t width, int32_t height);
// Shows the window, starts the 1 ms timer, runs until the program ends.
int RunMessageLoop();
// Puts the changed part of the framebuffer on the screen now (before a
// Delay, at the end of a tick, before a modal window opens).
void FlushScreen();

// Ends the program at once with exit status 0 (clean-up runs, no more ticks).
[[noreturn]] void EndProgram();

// The virtual keys of the key-down handler (the platform's codes).
namespace VK {
constexpr uint16_t PageUp = 0x21, PageDown = 0x22, End = 0x23, Home = 0x24;
constexpr uint16_t Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28;
constexpr uint16_t Insert = 0x2D, Delete = 0x2E;
constexpr uint16_t KeyC = 0x43;
constexpr uint16_t F1 = 0x70;  // F1..F12 are 0x70..0x7B
}  // namespace VK

// The Shift/Ctrl/Alt set of a key or mouse event, and the held buttons.
enum ShiftState : uint32_t {
    ssShift = 1, ssCtrl = 2, ssAlt = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32
};
