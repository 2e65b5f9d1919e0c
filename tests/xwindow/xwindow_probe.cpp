// The main window under a real X server: started like the program, its
// first tick draws and fails; once the error box is closed and the window is
// active again and has ticked a while, it reports, then waits for Ctrl+C.

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "graphics/graphics.h"
#include "maths/maths.h"
#include "platform/qt/grundfenster.h"
#include "window/window.h"

namespace {

constexpr int TicksBeforeReport = 200;
int Ticks = 0;  // outside the error box
bool EndSeen = false, BoxSeen = false, Reported = false;

void Step() {
    if (EndSeen) std::printf("tick after the end\n");
    if (Grundfenster->TickDepth() > 1) {  // inside the error box
        if (!BoxSeen && qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            BoxSeen = true;
            std::printf("box open\n");
            std::fflush(stdout);
        }
        return;
    }
    ++Ticks;
    if (Ticks == 1) {
        SetFillColour(255, Gfx.Red, Gfx.Red);
        FillRect(100, 100, 50, 50);
        throw FloatError(Win1252("Prüfung: ein Fehler im ersten Schritt"));
    }
    if (!Reported && Ticks >= TicksBeforeReport && MainWindowActive()) {
        Reported = true;
        const QRect g = Grundfenster->geometry();
        std::printf("ready ticks=%d active=%d maxx=%d maxy=%d screen=%dx%d frameless=%d "
                    "geometry=%d,%d,%dx%d\n",
                    Ticks, MainWindowActive() ? 1 : 0, MaxX(), MaxY(), Gfx.ScreenWidth,
                    Gfx.ScreenHeight,
                    (Grundfenster->windowFlags() & Qt::FramelessWindowHint) ? 1 : 0, g.x(), g.y(),
                    g.width(), g.height());
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv) {
    InitApplication(argc, argv);
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    InitWindowModule(exe);
    InitKernel(exe);
    InitMaths();
    CreateMainWindow();
    SetFont("Courier", 10, 0);
    ClearScreen();
    SetStandardPalette();
    std::atexit([] {
        EndSeen = true;
        std::printf("clean-up after %d ticks\n", Ticks);
        std::fflush(stdout);
    });
    Win.StepHook = Step;
    const int status = RunMessageLoop();
    std::printf("message loop returned %d\n", status);
    return 3;
}
