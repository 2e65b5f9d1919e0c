// The platform's window alone, telling on stdout each mouse event and each
// size its handlers get, one line each:
//   created W H | resized W H           (ClientWidth, ClientHeight)
//   move SHIFT X Y | down BUTTON SHIFT X Y | up BUTTON SHIFT X Y
// SHIFT is the ShiftState set as a number, BUTTON left, right or middle.
// The same source is built for the Linux desktop and for Windows:
// windows_test.py drives both by xdotool and compares what they tell. "q"
// ends it with status 0.

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"

namespace {

void Tell(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::fflush(stdout);
}

const char* NameOf(MouseButton button) {
    switch (button) {
        case MouseButton::Left: return "left";
        case MouseButton::Right: return "right";
        case MouseButton::Middle: return "middle";
    }
    return "?";
}

void Created() { Tell("created %d %d\n", int(Platform::ClientWidth()), int(Platform::ClientHeight())); }

void Resized() { Tell("resized %d %d\n", int(Platform::ClientWidth()), int(Platform::ClientHeight())); }

void Move(uint32_t shift, int32_t x, int32_t y) { Tell("move %u %d %d\n", unsigned(shift), int(x), int(y)); }

void Down(MouseButton button, uint32_t shift, int32_t x, int32_t y) {
    Tell("down %s %u %d %d\n", NameOf(button), unsigned(shift), int(x), int(y));
}

void Up(MouseButton button, uint32_t shift, int32_t x, int32_t y) {
    Tell("up %s %u %d %d\n", NameOf(button), unsigned(shift), int(x), int(y));
}

void KeyDown(uint16_t key, uint32_t) {
    if (key == VK::KeyA + ('Q' - 'A')) {
        Tell("end\n");
        Platform::StopTicks();
        std::exit(0);
    }
}

void Tick() { Platform::IdleUntilInput(); }

}  // namespace

int main(int argc, char** argv) {
    if (!Platform::InitApplicationOnScreen(argc, argv, nullptr)) return 1;
    Platform::EventHandlers handlers;
    handlers.Created = Created;
    handlers.Resized = Resized;
    handlers.MouseMove = Move;
    handlers.MouseDown = Down;
    handlers.MouseUp = Up;
    handlers.KeyDown = KeyDown;
    handlers.Tick = Tick;
    Platform::SetEventHandlers(handlers);
    Platform::CreateMainWindow(0, 0);
    return Platform::RunMessageLoop();
}
