// The window module's state and its free operations: the derived file
// names, Delay, the key queue, the application and the message loop.

#include "window/window.h"

#include <QApplication>
#include <QByteArray>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/qt/grundfenster.h"

WindowState Win;

namespace {

void DoNothing() {}

// The part of a wait that Delay spins through instead of sleeping, so that
// the sleep's wake-up latency does not lengthen the wait (milliseconds).
constexpr long double SpinMarginMs = 0.5L;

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

int32_t MaxX() { return Grundfenster ? Grundfenster->width() - 1 : -1; }
int32_t MaxY() { return Grundfenster ? Grundfenster->height() - 1 : -1; }

void Delay(int32_t ms) {
    // What was drawn must be seen during the wait, which handles no events.
    FlushScreen();
    if (ms < 0) return;
    using Clock = std::chrono::steady_clock;
    using Millis = std::chrono::duration<long double, std::milli>;
    const Clock::time_point start = Clock::now();
    const long double wait = ms;  // ms
    for (;;) {
        const long double elapsed = Millis(Clock::now() - start).count();  // ms
        if (elapsed > wait) return;
        const long double rest = wait - elapsed;  // ms
        if (rest > SpinMarginMs) std::this_thread::sleep_for(Millis(rest - SpinMarginMs));
    }
}

int ReadKeyCode() {
    if (Win.KeyBuffer.empty()) return 0;
    const int code = static_cast<unsigned char>(Win.KeyBuffer.front());
    Win.KeyBuffer.erase(0, 1);
    return code;
}

bool KeyWaiting() { return !Win.KeyBuffer.empty(); }

bool MainWindowActive() { return Grundfenster && Grundfenster->isActiveWindow(); }

void InitApplication(int& argc, char** argv) {
    if (QCoreApplication::instance()) return;
    // The framebuffer's pixels are the screen's pixels, whatever scale the
    // desktop asks for.
    if (qEnvironmentVariableIsEmpty("QT_ENABLE_HIGHDPI_SCALING"))
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) qputenv("QT_SCALE_FACTOR", "1");
    // Lives until the process ends; EndProgram leaves without unwinding.
    new QApplication(argc, argv);
    QApplication::setQuitOnLastWindowClosed(true);
    // Lets the desktop match the window to the installed desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.analemma.Analemma"));
}

void CreateMainWindow() {
    if (!Grundfenster) Grundfenster = new TGrundfenster();
}

void CreateMainWindowSized(int32_t width, int32_t height) {
    if (!Grundfenster) Grundfenster = new TGrundfenster(width, height);
}

int RunMessageLoop() {
    if (!Grundfenster) return 1;
    Grundfenster->show();
    Grundfenster->raise();
    Grundfenster->activateWindow();
    Grundfenster->StartTicks();
    const int status = QApplication::exec();
    Grundfenster->StopTicks();
    return status;
}

void FlushScreen() {
    if (Grundfenster) Grundfenster->Flush();
}

void EndProgram() {
    if (Grundfenster) Grundfenster->StopTicks();
    std::fflush(nullptr);
    // Module clean-up only releases memory; the exit handlers do the rest.
    std::exit(0);
}
