// The program as it starts, under a real X server, telling on stdout what the
// screen tests under X look at:
//   dialog X Y W H texts L T R B   a question's dialog is shown (its frame)
//                                  over the title page, whose texts lie in
//                                  L..R x T..B (both in X screen pixels)
//   step N START END               time step N of the pass was made: the
//                                  monotonic clock in milliseconds when its
//                                  tick began and when it ended
//   screen W H RATIO FW FH         the program's screen at the first tick: W x
//                                  H at RATIO, the framebuffer FW x FH
//   resized W H RATIO FILE         the screen changed; the program's screen
//                                  is W x H at RATIO, FILE its framebuffer
// The framebuffer is saved (PNG) into the folder PROBE_DIR at every dialog
// and every change of size, for comparison with the X server's screen.

#include <QApplication>
#include <QImage>
#include <QString>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "analemma/program.h"
#include "analemma/year.h"
#include "dialog/dialog.h"
#include "graphics/graphics.h"
#include "platform/platform.h"
#include "platform/qt/eingabedialog.h"
#include "platform/qt/grundfenster.h"
#include "window/window.h"

namespace {

int Pictures = 0;
QRect LastDialog;

long long NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

std::string SavePictureFile() {
    const char* folder = std::getenv("PROBE_DIR");
    if (!folder) return "-";
    const std::string name = std::string(folder) + "/fb" + std::to_string(++Pictures) + ".png";
    QImage picture = Grundfenster->Framebuffer.copy();
    picture.setDevicePixelRatio(1);
    picture.save(QString::fromStdString(name), "PNG");
    return name;
}

void ReportDialog() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal != EingabeDialog || !modal->isVisible()) return;
    const QRect frame = modal->frameGeometry();
    if (frame == LastDialog) return;
    LastDialog = frame;
    const PixelBox& t = Gfx.TextExtent;
    const double scale = Grundfenster->Ratio() / Grundfenster->devicePixelRatioF();
    const QPoint origin = Grundfenster->mapToGlobal(QPoint(0, 0));
    const std::string file = SavePictureFile();
    std::printf("dialog %d %d %d %d texts %d %d %d %d %s\n", frame.x(), frame.y(), frame.width(),
                frame.height(), origin.x() + int(std::floor(t.Left * scale)),
                origin.y() + int(std::floor(t.Top * scale)),
                origin.x() + int(std::ceil((t.Right + 1) * scale)) - 1,
                origin.y() + int(std::ceil((t.Bottom + 1) * scale)) - 1, file.c_str());
    std::fflush(stdout);
}

void Step() {
    static bool told = false;
    if (!told) {
        told = true;
        const Platform::Surface screen = Platform::Framebuffer();
        std::printf("screen %d %d %.4f %d %d\n", int(MaxX() + 1), int(MaxY() + 1), PixelRatio(),
                    int(screen.Width), int(screen.Height));
        std::fflush(stdout);
    }
    if (Grundfenster->TickDepth() > 1) {  // inside a question's dialog
        ReportDialog();
        return;
    }
    LastDialog = QRect();
    const bool running = Win.Started && !Prog.Aborted;
    const int32_t before = Year.StepIndex;
    const long long start = NowMs();
    StepProcedure();
    if (running && Year.StepIndex != before) {
        std::printf("step %d %lld %lld\n", int(Year.StepIndex), start, NowMs());
        std::fflush(stdout);
    }
}

void Resized() {
    ScreenResized();
    FlushScreen();
    const std::string file = SavePictureFile();
    std::printf("resized %d %d %.4f %s\n", int(MaxX() + 1), int(MaxY() + 1), PixelRatio(),
                file.c_str());
    std::fflush(stdout);
    LastDialog = QRect();  // a dialog moved by the change is told again
}

}  // namespace

int main(int argc, char** argv) {
    InitApplication(argc, argv);
    InitModules(std::filesystem::read_symlink("/proc/self/exe").string());
    Prog.DefaultsSet = false;
    CreateMainWindow();
    CreateInputDialog();
    InitScreen(false, false, "Courier", 10, 0);
    Win.StartHook = StartProcedure;
    Win.StepHook = Step;
    Win.ResizeHook = Resized;
    return RunMessageLoop();
}
