// The screen for tests: once per process, the platform set up (the memory
// platform, or Qt's offscreen one for the tests of the desktop's platform)
// and the main window of a given client size, whose framebuffer is that size too, with the window,
// kernel and maths modules initialised. Tests draw with the kernel and read
// the framebuffer back with GetPixel.
//
//   TEST_F(ScreenTest, ...) { ... }           // 640 x 480, standard palette
//   screen_fixture::OpenScreen(1024, 768);    // or by hand
//
// The sphere and program modules have initialisations of their own
// (InitSphere, ResetProgram, ...); tests that need them call them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "graphics/graphics.h"
#include "maths/maths.h"
#include "platform/platform.h"
#include "support/screen_platform.h"
#include "window/window.h"

namespace screen_fixture {

inline std::string ExecutablePath() { return Platform::ExecutablePath("/tmp/analemma-test"); }

// Creates the application and the main window on the first call; later
// calls resize the client area, and the framebuffer follows (a fixed-size
// window is a screen of its own). Sizes are the screen's own pixels. Leaves the state of a freshly started program whose
// window was just created (see FreshStart).
inline void OpenScreen(int32_t width = 640, int32_t height = 480) {
    static bool open = false;
    if (open) {
        screen_platform::ResizeTo(width, height);
        return;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "analemma-test";
    static char* argv[] = {name, nullptr};
    InitApplication(argc, argv);
    const std::string exe = ExecutablePath();
    InitWindowModule(exe);
    InitKernel(exe);
    InitMaths();
    CreateMainWindowSized(width, height);
    screen_platform::Show();
    open = true;
}

// Back to the state right after the window's creation: window module and
// kernel initialised anew (hooks do nothing, empty key queue, start-up
// drawing defaults), then the creation handler again (screen and font
// measured, cursor at (CharWidth, CharHeight), provisional colours). The
// framebuffer is cleared to white; no tick runs.
inline void FreshStart() {
    Platform::StopTicks();
    const std::string exe = ExecutablePath();
    InitWindowModule(exe);
    InitKernel(exe);
    InitMaths();
    screen_platform::CreatedAgain();
    ClearScreen();
    FlushScreen();
}

// The state in which the program draws its screens: as FreshStart, then the
// start-up screen (10-point "Courier", cleared) and the standard palette;
// the window shows it (nothing waits to be flushed).
inline void StandardScreen() {
    FreshStart();
    SetFont("Courier", 10, 0);
    ClearScreen();
    SetStandardPalette();
    FlushScreen();
}

}  // namespace screen_fixture

// A test on the standard screen of the given size (640 x 480 unless a
// derived fixture says otherwise).
class ScreenTest : public ::testing::Test {
protected:
    static constexpr int32_t Width = 640, Height = 480;
    void SetUp() override {
        screen_fixture::OpenScreen(Width, Height);
        screen_fixture::StandardScreen();
    }
};
