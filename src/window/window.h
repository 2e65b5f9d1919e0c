// The window module: the main window, the 1 ms timer pump, the two program
// hooks, the key queue and the mouse state, over the platform's window
// (platform/platform.h). The kernel's handlers of the window's events fill
// the key queue and the mouse state (graphics/events.cpp).
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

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
void InitApplication(int& argc, char** argv);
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

// The virtual keys (VK), the ShiftState set and the mouse buttons are the
// platform's (platform/platform.h).

// The most key codes waiting in the queue.
constexpr std::size_t KeyBufferLimit = 255;
// Puts a key code at the end of the queue, unless the queue is full.
void EnqueueKey(char code);
