// The window module's state and its free operations: the derived file
// names, Delay, the key queue, the application and the message loop, each
// over the platform's own.

#include "window/window.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "texts/texts.h"

WindowState Win;

namespace {

void DoNothing() {}

// Why the program cannot show its windows here, in one line on stderr.
void SayWhy(const Platform::DisplayCheck& check) {
    using Platform::DisplayProblem;
    std::string problem;
    switch (check.Problem) {
        case DisplayProblem::None: return;
        case DisplayProblem::DisplayUnset: problem = TextUtf8(TextKey::DisplayUnset); break;
        case DisplayProblem::NoServer:
            problem = FillIn(TextUtf8(TextKey::DisplayNoServer), {check.Detail});
            break;
        case DisplayProblem::CannotStart:
            problem = FillIn(TextUtf8(TextKey::PlatformCannotStart), {check.Detail});
            break;
        case DisplayProblem::WithoutScreen:
            problem = FillIn(TextUtf8(TextKey::PlatformWithoutScreen), {check.Detail});
            break;
        case DisplayProblem::NoScreen:
            problem = FillIn(TextUtf8(TextKey::PlatformReportsNoScreen), {check.Detail});
            break;
        case DisplayProblem::ColourDepth:
            problem = FillIn(TextUtf8(TextKey::ColourDepthTooLow),
                             {std::to_string(check.Depth), std::to_string(check.NeededDepth)});
            break;
    }
    std::fprintf(stderr, "analemma: %s\n", problem.c_str());
    std::fflush(stderr);
}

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
    Win.ResizeHook = DoNothing;
    Win.HooksEnabled = true;
    Win.Started = false;
    Win.TextPageShown = false;
    const std::string base = PathWithoutExtension(executablePath);
    Win.TextFileName = base + ".txt";
    Win.PictureFileName = base + ".bmp";
}

int32_t MaxX() { return Platform::ClientWidth() - 1; }
int32_t MaxY() { return Platform::ClientHeight() - 1; }

double PixelRatio() { return Platform::PixelRatio(); }

void Delay(int32_t ms) {
    // What was drawn must be seen during the wait, which handles no events.
    FlushScreen();
    Platform::Sleep(ms);
}

namespace {
bool (*WaitEndingKey)(int code) = nullptr;  // DelayUntilKey's, while it waits
// DelayUntilKey's waits up to this long (ms) are Delay's.
constexpr int32_t ShortestKeyWait = 50;

bool WaitEndingKeyQueued() {
    if (Win.PointerPending) return true;
    for (const char c : Win.KeyBuffer)
        if (WaitEndingKey(static_cast<unsigned char>(c))) return true;
    return false;
}
}  // namespace

void DelayUntilKey(int32_t ms, bool (*endsWait)(int code)) {
    // A short wait ends soon enough by itself, and Delay's is cheaper: the
    // keys follow after it, as after Delay.
    if (ms <= ShortestKeyWait) {
        Delay(ms);
        return;
    }
    FlushScreen();
    WaitEndingKey = endsWait;
    Platform::SleepTakingInput(ms, WaitEndingKeyQueued);
    WaitEndingKey = nullptr;
}

int ReadKeyCode() {
    if (Win.KeyBuffer.empty()) return 0;
    const int code = static_cast<unsigned char>(Win.KeyBuffer.front());
    Win.KeyBuffer.erase(0, 1);
    return code;
}

bool KeyWaiting() { return !Win.KeyBuffer.empty(); }

void EnqueueKey(char code) {
    if (Platform::KeyRepeats() && !Win.KeyBuffer.empty()) return;
    if (Win.KeyBuffer.size() < KeyBufferLimit) Win.KeyBuffer.push_back(code);
}

bool MainWindowActive() { return Platform::MainWindowActive(); }

void InitApplication(int& argc, char** argv) { Platform::InitApplication(argc, argv); }

bool InitApplicationOnScreen(int& argc, char** argv) {
    return Platform::InitApplicationOnScreen(argc, argv, SayWhy);
}

void CreateMainWindow() { Platform::CreateMainWindow(0, 0); }

void CreateMainWindowSized(int32_t width, int32_t height) {
    Platform::CreateMainWindow(width, height);
}

int RunMessageLoop() { return Platform::RunMessageLoop(); }

void FlushScreen() { Platform::Present(); }

void IdleUntilInput() { Platform::IdleUntilInput(); }

void EndProgram() {
    Platform::StopTicks();
    std::fflush(nullptr);
    // Module clean-up only releases memory; the exit handlers do the rest.
    std::exit(0);
}
