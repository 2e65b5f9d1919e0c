// What the screen fixture needs of the platform beyond platform.h: the
// window shown, another client size, the creation handler once more. Each
// test executable links the one of the platform it runs on
// (screen_memory.cpp: the headless one; screen_qt.cpp: the desktop's).
#pragma once

#include <cstdint>

namespace screen_platform {

// The main window shown and active, its pending events handled.
void Show();
// The client area (and the framebuffer with it) width x height of the
// screen's own pixels.
void ResizeTo(int32_t width, int32_t height);
// The window's creation handler once more, as on a recreated window.
void CreatedAgain();

}  // namespace screen_platform
