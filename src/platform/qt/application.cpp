// The Qt platform's application and window side: the application object,
// the main window and its framebuffer, the message loop and ticks, Sleep,
// the error box.

#include <QApplication>
#include <QByteArray>
#include <QEventLoop>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/qt/grundfenster.h"
#include "platform/qt/qtplatform.h"

namespace {

Platform::EventHandlers CurrentHandlers;

// The part of a wait that Sleep spins through instead of sleeping, so that
// the sleep's wake-up latency does not lengthen the wait (milliseconds).
constexpr long double SpinMarginMs = 0.5L;
// How often SleepTakingInput looks for input, milliseconds.
constexpr long double InputPollMs = 5.0L;

// The fewest bits per pixel of a screen the windows can be drawn on.
constexpr int MinColourDepth = 15;

// Where the interactive start reports a display it cannot use.
void (*ReportDisplayProblem)(const Platform::DisplayCheck&) = nullptr;

// Why the platform could not be started.
Platform::DisplayCheck PlatformFailure() {
    const std::string platform = qgetenv("QT_QPA_PLATFORM").toStdString();
    if (platform.empty() || platform.starts_with("xcb")) {
        const std::string display = qgetenv("DISPLAY").toStdString();
        if (display.empty()) return {Platform::DisplayProblem::DisplayUnset, {}};
        return {Platform::DisplayProblem::NoServer, display};
    }
    return {Platform::DisplayProblem::CannotStart, platform};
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
        if (ReportDisplayProblem) ReportDisplayProblem(PlatformFailure());
        std::_Exit(1);
    }
    HeldMessages.push_back({type, context.category ? context.category : "", text});
}

// The application object, with Qt's messages held back while the platform
// starts.
void StartApplication(int& argc, char** argv) {
    // The platform's own scaling is not used: the framebuffer has the
    // screen's pixels and PixelRatio scales the drawing. A scale factor the
    // user sets still sizes the dialogs; the picture keeps its layout.
    if (qEnvironmentVariableIsEmpty("QT_ENABLE_HIGHDPI_SCALING"))
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) qputenv("QT_SCALE_FACTOR", "1");
    const QtMessageHandler qtHandler = qInstallMessageHandler(HoldPlatformMessage);
    // Lives until the process ends; the program's end leaves without unwinding.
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

// Whether the windows can be seen and drawn on the platform started.
Platform::DisplayCheck ScreenProblem() {
    const std::string platform = QGuiApplication::platformName().toStdString();
    if (platform == "offscreen" || platform == "minimal")
        return {Platform::DisplayProblem::WithoutScreen, platform};
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {Platform::DisplayProblem::NoScreen, platform};
    if (screen->depth() < MinColourDepth)
        return {Platform::DisplayProblem::ColourDepth, {}, screen->depth(), MinColourDepth};
    return {};
}

}  // namespace

const Platform::EventHandlers& Handlers() { return CurrentHandlers; }

namespace Platform {

void SetEventHandlers(const EventHandlers& handlers) { CurrentHandlers = handlers; }

void InitApplication(int& argc, char** argv) {
    if (QCoreApplication::instance()) return;
    StartApplication(argc, argv);
    PassOnHeldMessages();
}

bool InitApplicationOnScreen(int& argc, char** argv, void (*report)(const DisplayCheck&)) {
    ReportDisplayProblem = report;
    if (!QCoreApplication::instance()) StartApplication(argc, argv);
    const DisplayCheck check = ScreenProblem();
    if (check.Problem != DisplayProblem::None) {
        // What Qt said about a platform the program does not use is left out.
        HeldMessages.clear();
        if (report) report(check);
        return false;
    }
    PassOnHeldMessages();
    return true;
}

std::string ExecutablePath(const char* argv0) {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && !exe.empty()) return exe.string();
    exe = std::filesystem::absolute(argv0 ? argv0 : "analemma", error);
    return error ? std::string(argv0 ? argv0 : "analemma") : exe.string();
}

// The arguments as the process got them: the file system's bytes, UTF-8 on
// the desktops the program runs on.
std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) args.push_back(argv[i] ? argv[i] : "");
    return args;
}

void CreateMainWindow(int32_t width, int32_t height) {
    if (Grundfenster) return;
    if (width > 0 && height > 0) Grundfenster = new TGrundfenster(width, height);
    else Grundfenster = new TGrundfenster();
}

bool MainWindowExists() { return Grundfenster != nullptr; }

int32_t ClientWidth() { return Grundfenster ? Grundfenster->LogicalSize().width() : 0; }
int32_t ClientHeight() { return Grundfenster ? Grundfenster->LogicalSize().height() : 0; }

double PixelRatio() { return Grundfenster ? Grundfenster->Ratio() : 1.0; }

bool MainWindowActive() { return Grundfenster && Grundfenster->isActiveWindow(); }

void SetCaption(const std::string& caption) {
    if (!Grundfenster || caption == Grundfenster->Caption) return;
    Grundfenster->Caption = caption;
    Grundfenster->setWindowTitle(QStringFrom1252(caption));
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

void StopTicks() {
    if (Grundfenster) Grundfenster->StopTicks();
}

void IdleUntilInput() {
    if (Grundfenster) Grundfenster->HintIdle();
}

void Sleep(int32_t ms) {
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

bool SleepTakingInput(int32_t ms, bool (*done)()) {
    if (ms < 0) return false;
    if (done()) return true;
    using Clock = std::chrono::steady_clock;
    using Millis = std::chrono::duration<long double, std::milli>;
    const Clock::time_point start = Clock::now();
    const long double wait = ms;  // ms
    if (Grundfenster) Grundfenster->HoldTicksAndSizes(true);
    bool ended = false;
    for (;;) {
        // The window's events that came meanwhile: its keys and mouse go to
        // the handlers; ticks and sizes are held.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (done()) {
            ended = true;
            break;
        }
        const long double elapsed = Millis(Clock::now() - start).count();  // ms
        if (elapsed > wait) break;
        const long double rest = wait - elapsed;  // ms
        if (rest > SpinMarginMs)
            std::this_thread::sleep_for(Millis(std::min(rest - SpinMarginMs, InputPollMs)));
    }
    if (Grundfenster) Grundfenster->HoldTicksAndSizes(false);
    return ended;
}

void Beep() { QApplication::beep(); }

void MarkDirty(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (!Grundfenster) return;
    Grundfenster->Dirty.MarkAtRatio(Grundfenster->Ratio(), x1, y1, x2, y2);
}

void Present() {
    if (Grundfenster) Grundfenster->Flush();
}

void ShowError(const std::string& title, const std::string& messageUtf8) {
    Present();
    // Ticks go on inside the box's own event loop.
    QMessageBox::critical(Grundfenster, QStringFrom1252(title), QString::fromStdString(messageUtf8));
    // Without a window manager nobody gives the focus back when the box
    // closes: hand it to the dialog still open, or to the window.
    QWidget* next = QApplication::activeModalWidget();
    if (!next) next = Grundfenster;
    if (next) next->activateWindow();
}

}  // namespace Platform
