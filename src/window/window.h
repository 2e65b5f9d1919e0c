// The window module: the main window, the 1 ms timer pump, the two program
// hooks, the key queue and the mouse state, over the platform's window
// (platform/platform.h). The kernel's handlers of the window's events fill
// the key queue and the mouse state (graphics/events.cpp).
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

using Hook = void (*)();

// What the left mouse button did: went down, moved (held or not), came up.
enum class PointerAction { Press, Move, Release };

struct WindowState {
    Hook StartHook = nullptr;  // never null after InitWindowModule
    Hook StepHook = nullptr;
    bool HooksEnabled = true;
    bool Started = false;
    std::string TextFileName;     // full path beside the executable, ".txt"
    std::string PictureFileName;  // full path beside the executable, ".bmp"
    std::string KeyBuffer;        // pending 8-bit key codes, at most 255
    // Called after the main window's size changed (the screen's size did, or
    // the window manager gave it another): the framebuffer is new and white,
    // MaxX, MaxY and PixelRatio give the new screen. Never null after
    // InitWindowModule.
    Hook ResizeHook = nullptr;
    int32_t MouseX = 0, MouseY = 0;
    int32_t MouseButtons = 0;  // 0 none, 1 left, 2 right, 3 both
    // Told of every press, move and release of the left mouse button over
    // the client area, in client pixels, as the platform delivers them (a
    // move with the button held or not); null: nobody listens. Returns true
    // when the program has something to do about it at the next tick: then
    // PointerPending is set, and a step's wait (DelayUntilKey) ends at once.
    bool (*PointerHook)(PointerAction action, int32_t x, int32_t y) = nullptr;
    bool PointerPending = false;
    bool TextPageShown = false;
};
extern WindowState Win;

// Module initialisation: hooks to a do-nothing procedure, flags, empty queue,
// the derived file names from the executable's full path.
void InitWindowModule(const std::string& executablePath);

// The path without the file name's last extension, if it has one (a dot
// that begins the file name starts none): /opt/a.b/demo.x -> /opt/a.b/demo.
std::string PathWithoutExtension(const std::string& path);

// Last column and row of the main window's client area, at each call, in
// the program's pixels (see PixelRatio).
int32_t MaxX();
int32_t MaxY();

// The program draws for a logical screen: its pixels are PixelRatio() of the
// screen's own pixels across and down, so that a large screen shows the
// picture of the reference screen (Platform::ReferenceWidth x
// ReferenceHeight), every text and line as much larger and as sharp. 1 for a
// screen no larger than the reference one.
double PixelRatio();

// Waits ms milliseconds without handling any event (negative: at once).
// What was drawn is on the screen before the wait begins.
void Delay(int32_t ms);

// Waits like Delay, but ends the wait at once when a key code for which
// endsWait is true arrives in the key queue, or is waiting there already.
// The keys typed meanwhile go into the queue as they come, in their order,
// and the mouse's state follows; ticks and a new window size come after the
// wait, as after Delay's. A wait of 50 ms or less is Delay's, the keys
// taken after it.
void DelayUntilKey(int32_t ms, bool (*endsWait)(int code));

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
// The step hook has nothing to do until a key, a click or a closed dialog
// comes (paused, waiting for a key, a question open): the ticks may rest.
void IdleUntilInput();

// Ends the program at once with exit status 0 (clean-up runs, no more ticks).
[[noreturn]] void EndProgram();

// The virtual keys (VK), the ShiftState set and the mouse buttons are the
// platform's (platform/platform.h).

// The most key codes waiting in the queue.
constexpr std::size_t KeyBufferLimit = 255;
// Puts a key code at the end of the queue, unless the queue is full. A held
// key's repeats (Platform::KeyRepeats) are taken only while no key is
// waiting, so that the run stops with the key and a key pressed meanwhile is
// not kept behind a queue of repeats; keys pressed one by one all wait their
// turn.
void EnqueueKey(char code);
