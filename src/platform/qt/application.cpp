// The Qt platform's application and window side: the application object,
// the main window and its framebuffer, the message loop and ticks, Sleep,
// the error box.

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include <chrono>
#include <thread>

#include "platform/platform.h"
#include "platform/qt/grundfenster.h"
#include "platform/qt/qtplatform.h"

namespace {

Platform::EventHandlers CurrentHandlers;

// The part of a wait that Sleep spins through instead of sleeping, so that
// the sleep's wake-up latency does not lengthen the wait (milliseconds).
constexpr long double SpinMarginMs = 0.5L;

}  // namespace

const Platform::EventHandlers& Handlers() { return CurrentHandlers; }

namespace Platform {

void SetEventHandlers(const EventHandlers& handlers) { CurrentHandlers = handlers; }

void InitApplication(int& argc, char** argv) {
    if (QCoreApplication::instance()) return;
    // The framebuffer's pixels are the screen's pixels, whatever scale the
    // desktop asks for.
    if (qEnvironmentVariableIsEmpty("QT_ENABLE_HIGHDPI_SCALING"))
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) qputenv("QT_SCALE_FACTOR", "1");
    // Lives until the process ends; the program's end leaves without unwinding.
    new QApplication(argc, argv);
    QApplication::setQuitOnLastWindowClosed(true);
    // Lets the desktop match the window to the installed desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.analemma.Analemma"));
}

void CreateMainWindow(int32_t width, int32_t height) {
    if (Grundfenster) return;
    if (width > 0 && height > 0) Grundfenster = new TGrundfenster(width, height);
    else Grundfenster = new TGrundfenster();
}

bool MainWindowExists() { return Grundfenster != nullptr; }

int32_t ClientWidth() { return Grundfenster ? Grundfenster->width() : 0; }
int32_t ClientHeight() { return Grundfenster ? Grundfenster->height() : 0; }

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

void Beep() { QApplication::beep(); }

void MarkDirty(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (Grundfenster) Grundfenster->Dirty.Mark(x1, y1, x2, y2);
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
