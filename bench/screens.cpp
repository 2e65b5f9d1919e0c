// The picture on screens of other sizes, on Qt's offscreen platform:
//   RedrawWholeYear: the whole year drawn anew after a change of the screen's
//     size (the set-up and 122 steps, every drawing on), as the program does
//     it, with the flush of the picture.
//   TimeStepAtRatio: one time step with every drawing on, at a pixel ratio
//     of 1 (1440 x 900, the page's screen of twice the density has that
//     picture; 1920 x 1080), 4/3 (2560 x 1440) and 2 (3840 x 2160: the same
//     picture, four times the pixels).

#include <benchmark/benchmark.h>

#include <string>

#include "analemma/program.h"
#include "qtscreen.h"
#include "yearstart.h"
#include "analemma/sunmodel.h"
#include "analemma/year.h"
#include "graphics/graphics.h"
#include "maths/maths.h"
#include "platform/platform.h"
#include "platform/qt/grundfenster.h"
#include "sphere/sphere.h"
#include "window/window.h"

namespace {


void RedrawWholeYear(benchmark::State& state) {
    OpenQtScreen("bench_screens", int32_t(state.range(0)), int32_t(state.range(1)));
    StartYearAllOn(true);
    for (int i = 0; i < StepsPerPass - 1; ++i) TimeStep();
    for (auto _ : state) {
        ::RedrawYear();
        FlushScreen();
    }
    state.counters["steps"] = double(Year.StepIndex);
    state.counters["ratio"] = PixelRatio();
}
BENCHMARK(RedrawWholeYear)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void TimeStepAtRatio(benchmark::State& state) {
    OpenQtScreen("bench_screens", int32_t(state.range(0)), int32_t(state.range(1)));
    StartYearAllOn(true);
    for (auto _ : state) {
        TimeStep();
        FlushScreen();
    }
    state.counters["ratio"] = PixelRatio();
}
BENCHMARK(TimeStepAtRatio)
    ->Args({1440, 900})
    ->Args({1920, 1080})
    ->Args({2560, 1440})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
