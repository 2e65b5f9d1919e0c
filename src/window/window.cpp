// The window module's state and its free operations: the derived file
// names, Delay, the key queue, the application and the message loop, each
// over the platform's own.

#include "window/window.h"

#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"

WindowState Win;

namespace {

void DoNothing() {}

}  // namespace

std::string PathWithoutExtension(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    // A dot that starts the file name (".hidden") begins no extension.
    if (dot == std::string::npos || dot <= nameStart) return path;
    return path.substr(0, dot);
}

void InitWindowModule(const std::string& executablePath) {
    Win = WindowState{};
    Win.StartHook = DoNothing;
    Win.StepHook = DoNothing;
    Win.HooksEnabled = true;
    Win.Started = false;
    Win.TextPageShown = false;
    const std::string base = PathWithoutExtension(executablePath);
    Win.TextFileName = base + ".txt";
    Win.PictureFileName = base + ".bmp";
}

int32_t MaxX() { return Platform::ClientWidth() - 1; }
int32_t MaxY() { return Platform::ClientHeight() - 1; }

void Delay(int32_t ms) {
    // What was drawn must be seen during the wait, which handles no events.
    FlushScreen();
    Platform::Sleep(ms);
}

int ReadKeyCode() {
    if (Win.KeyBuffer.empty()) return 0;
    const int code = static_cast<unsigned char>(Win.KeyBuffer.front());
    Win.KeyBuffer.erase(0, 1);
    return code;
}

bool KeyWaiting() { return !Win.KeyBuffer.empty(); }

void EnqueueKey(char code) {
    if (Win.KeyBuffer.size() < KeyBufferLimit) Win.KeyBuffer.push_back(code);
}

bool MainWindowActive() { return Platform::MainWindowActive(); }

void InitApplication(int& argc, char** argv) { Platform::InitApplication(argc, argv); }

void CreateMainWindow() { Platform::CreateMainWindow(0, 0); }

void CreateMainWindowSized(int32_t width, int32_t height) {
    Platform::CreateMainWindow(width, height);
}

int RunMessageLoop() { return Platform::RunMessageLoop(); }

void FlushScreen() { Platform::Present(); }

void EndProgram() {
    Platform::StopTicks();
    std::fflush(nullptr);
    // Module clean-up only releases memory; the exit handlers do the rest.
    std::exit(0);
}
