// The kernel's cost per call: DrawLine against a bare QPainter line on an
// image of the same size, and the flush of the changed part of a 1920 x 1080
// framebuffer to the window (under an X server when DISPLAY names one).

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "graphics/graphics.h"
#include "maths/maths.h"
#include "platform/qt/grundfenster.h"
#include "window/window.h"

namespace {

constexpr int32_t ScreenW = 1920, ScreenH = 1080;

// 25-pixel segments (20 across, 15 down) spread over the screen, so that
// neither side gains from drawing the same pixels again.
struct Segment {
    int32_t x1, y1, x2, y2;
};
std::array<Segment, 256> Segments() {
    std::array<Segment, 256> s{};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const int32_t x = int32_t((i * 97) % 1800) + 40, y = int32_t((i * 61) % 1000) + 30;
        s[i] = {x, y, x + 20, y + 15};
    }
    return s;
}
const std::array<Segment, 256> Lines = Segments();

// Waits until the window system shows the window.
void WaitExposed() {
    for (int i = 0; i < 2000; ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (Grundfenster->windowHandle() && Grundfenster->windowHandle()->isExposed()) break;
    }
    QApplication::processEvents();
}

// A round trip to the X server, so that a flush is timed until the server
// has taken it (nothing on other platforms).
struct XRoundTrip {
    using Connection = void;
    struct Cookie {
        unsigned int sequence;
    };
    void* connection = nullptr;
    Cookie (*request)(void*) = nullptr;
    void* (*reply)(void*, Cookie, void**) = nullptr;

    void Init() {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11) return;
        void* lib = dlopen("libxcb.so.1", RTLD_NOW | RTLD_NOLOAD);
        if (!lib) return;
        request = reinterpret_cast<Cookie (*)(void*)>(dlsym(lib, "xcb_get_input_focus"));
        reply = reinterpret_cast<void* (*)(void*, Cookie, void**)>(
            dlsym(lib, "xcb_get_input_focus_reply"));
        connection = x11->connection();
    }
    void operator()() const {
        if (!connection || !request || !reply) return;
        std::free(reply(connection, request(connection), nullptr));
    }
} RoundTrip;

void BM_BareQPainterLine(benchmark::State& state) {
    QImage image(ScreenW, ScreenH, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QPen pen(QColor(160, 28, 28));
    pen.setWidth(int(state.range(0)));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    std::size_t i = 0;
    for (auto _ : state) {
        const Segment& s = Lines[i++ & 255];
        painter.drawLine(s.x1, s.y1, s.x2, s.y2);
    }
    benchmark::DoNotOptimize(image.constBits());
}
BENCHMARK(BM_BareQPainterLine)->Arg(1)->Arg(3);

void BM_DrawLine(benchmark::State& state) {
    ClearScreen();
    SetPenWidth(int32_t(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        const Segment& s = Lines[i++ & 255];
        DrawLine(s.x1, s.y1, s.x2, s.y2, Gfx.Red);
    }
    SetPenWidth(1);
    FlushScreen();
}
BENCHMARK(BM_DrawLine)->Arg(1)->Arg(3);

// The same with the colour changing at every call (a new pen each time).
void BM_DrawLineChangingColour(benchmark::State& state) {
    ClearScreen();
    SetPenWidth(int32_t(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        const Segment& s = Lines[i & 255];
        DrawLine(s.x1, s.y1, s.x2, s.y2, (i & 1) ? Gfx.Red : Gfx.Blue);
        ++i;
    }
    SetPenWidth(1);
    FlushScreen();
}
BENCHMARK(BM_DrawLineChangingColour)->Arg(1)->Arg(3);

// One step's typical change: the text block, the new points and segments of
// the two diagrams and the analemma, and the redrawn celestial sphere.
void MarkTypicalStep() {
    DirtyTiles& d = Grundfenster->Dirty;
    d.Mark(8, 8, 8 + 480, 8 + 16 * 15);        // text block, 16 lines
    d.Mark(250, 50, 280, 80);                   // equation-of-time diagram
    d.Mark(250, 320, 280, 350);                 // day-length diagram
    d.Mark(1400, 300, 1410, 310);               // analemma point
    d.Mark(900, 420, 900 + 620, 420 + 620);     // the sphere
}

void BM_FlushTypicalStep(benchmark::State& state) {
    const bool untilServer = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        MarkTypicalStep();
        state.ResumeTiming();
        FlushScreen();
        if (untilServer) RoundTrip();
    }
}
BENCHMARK(BM_FlushTypicalStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_FlushWholeScreen(benchmark::State& state) {
    const bool untilServer = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        Grundfenster->Dirty.MarkAll();
        state.ResumeTiming();
        FlushScreen();
        if (untilServer) RoundTrip();
    }
}
BENCHMARK(BM_FlushWholeScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Marking a line's change alone (the share of DrawLine spent on it).
void BM_MarkDirty(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        const Segment& s = Lines[i++ & 255];
        Grundfenster->Dirty.Mark(s.x1 - 1, s.y1 - 1, s.x2 + 1, s.y2 + 1);
    }
    Grundfenster->Dirty.Take();
}
BENCHMARK(BM_MarkDirty);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    InitApplication(argc, argv);
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    InitWindowModule(exe);
    InitKernel(exe);
    InitMaths();
    CreateMainWindowSized(ScreenW, ScreenH);
    SetFont("Courier", 10, 0);
    ClearScreen();
    SetStandardPalette();
    Grundfenster->show();
    WaitExposed();
    FlushScreen();
    RoundTrip.Init();
    benchmark::AddCustomContext("platform", QGuiApplication::platformName().toStdString());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
