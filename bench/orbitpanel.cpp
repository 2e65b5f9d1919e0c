// One change of a slider of the orbit's panel ("o") to the new picture of
// the whole pass, on Qt's offscreen platform at 1920 x 1080: the model
// checked for the new eccentricity factor over the pass, the set-up and the
// 122 steps of the year computed and drawn anew, every drawing on (the
// equation of time with its parts, the analemma with its months, the dots,
// the Sun 30 days earlier, the sky), and the picture flushed; and the same
// without the parts and the months (the drawings of RedrawWholeYear in
// bench_screens). The factor goes between 1 and 1.1, a drag's step.

#include <benchmark/benchmark.h>


#include "analemma/orbitpanel.h"
#include "analemma/program.h"
#include "analemma/year.h"
#include "graphics/graphics.h"
#include "platform/qt/grundfenster.h"
#include "window/window.h"
#include "qtscreen.h"
#include "yearstart.h"

namespace {

void SliderChangeWholePass(benchmark::State& state) {
    OpenQtScreen("bench_orbitpanel", int32_t(state.range(0)), int32_t(state.range(1)));
    StartYearAllOn(true);
    Prog.DrawParts = state.range(2) != 0;
    Prog.ShowMonths = state.range(2) != 0;
    for (int i = 0; i < StepsPerPass - 1; ++i) TimeStep();
    ToggleOrbitPanel();
    FlushScreen();
    bool up = true;
    for (auto _ : state) {
        const bool taken = SetSlider(Slider::Eccentricity, up ? 1.1L : 1);
        FlushScreen();
        if (!taken) state.SkipWithError("the model refused the factor");
        up = !up;
    }
    state.counters["steps"] = double(Year.StepIndex);
}
BENCHMARK(SliderChangeWholePass)
    ->Args({1920, 1080, 1})
    ->Args({1920, 1080, 0})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
