// The window module's state and its free operations: the derived file
// names, Delay, the key queue, the application and the message loop.

#include "window/window.h"

#include <QApplication>
#include <QByteArray>
#include <QScreen>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "texts/texts.h"
#include "window/grundfenster.h"

WindowState Win;

namespace {

void DoNothing() {}

// The part of a wait that Delay spins through instead of sleeping, so that
// the sleep's wake-up latency does not lengthen the wait (milliseconds).
constexpr long double SpinMarginMs = 0.5L;

// The fewest bits per pixel of a screen the windows can be drawn on.
constexpr int MinColourDepth = 15;

// Why the program cannot go on, in one line on stderr.
void SayWhy(const std::string& problem) {
    std::fprintf(stderr, "analemma: %s\n", problem.c_str());
    std::fflush(stderr);
}

// Why the platform could not be started.
std::string PlatformFailure() {
    const std::string platform = qgetenv("QT_QPA_PLATFORM").toStdString();
    if (platform.empty() || platform.starts_with("xcb")) {
        const std::string display = qgetenv("DISPLAY").toStdString();
        if (display.empty()) return TextUtf8(TextKey::DisplayUnset);
        return FillIn(TextUtf8(TextKey::DisplayNoServer), {display});
    }
    return FillIn(TextUtf8(TextKey::PlatformCannotStart), {platform});
}

// Qt's own messages while the platform starts are held back: a platform
// that cannot start ends the program with one line of its own instead of
// Qt's abort, and one that starts has them passed on afterwards.
struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};
std::vector<HeldMessage> HeldMessages;

void HoldPlatformMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        SayWhy(PlatformFailure());
        std::_Exit(1);
    }
    HeldMessages.push_back({type, context.category ? context.category : "", text});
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

namespace {

// The application object, with Qt's messages held back while the platform
// starts.
void StartApplication(int& argc, char** argv) {
    // The framebuffer's pixels are the screen's pixels, whatever scale the
    // desktop asks for.
    if (qEnvironmentVariableIsEmpty("QT_ENABLE_HIGHDPI_SCALING"))
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) qputenv("QT_SCALE_FACTOR", "1");
    const QtMessageHandler qtHandler = qInstallMessageHandler(HoldPlatformMessage);
    // Lives until the process ends; EndProgram leaves without unwinding.
    new QApplication(argc, argv);
    qInstallMessageHandler(qtHandler);
    QApplication::setQuitOnLastWindowClosed(true);
    // Lets the desktop match the window to the installed desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.analemma.Analemma"));
}

// Qt's messages held back while the platform started, passed on.
void PassOnHeldMessages() {
    const QtMessageHandler qtHandler = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(qtHandler);
    for (const HeldMessage& m : HeldMessages)
        qtHandler(m.type, QMessageLogContext(nullptr, 0, nullptr, m.category.c_str()), m.text);
    HeldMessages.clear();
}

// Whether the windows can be seen and drawn on the platform started; where
// not, why.
std::string ScreenProblem() {
    const std::string platform = QGuiApplication::platformName().toStdString();
    if (platform == "offscreen" || platform == "minimal")
        return FillIn(TextUtf8(TextKey::PlatformWithoutScreen), {platform});
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return FillIn(TextUtf8(TextKey::PlatformReportsNoScreen), {platform});
    if (screen->depth() < MinColourDepth)
        return FillIn(TextUtf8(TextKey::ColourDepthTooLow),
                      {std::to_string(screen->depth()), std::to_string(MinColourDepth)});
    return {};
}

}  // namespace

void InitApplication(int& argc, char** argv) {
    if (QCoreApplication::instance()) return;
    StartApplication(argc, argv);
    PassOnHeldMessages();
}

bool InitApplicationOnScreen(int& argc, char** argv) {
    if (!QCoreApplication::instance()) StartApplication(argc, argv);
    const std::string problem = ScreenProblem();
    if (!problem.empty()) {
        // What Qt said about a platform the program does not use is left out.
        HeldMessages.clear();
        SayWhy(problem);
        return false;
    }
    PassOnHeldMessages();
    return true;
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
