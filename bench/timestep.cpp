// One time step of the year's run on a 1920 x 1080 screen, without its wait:
// every drawing switched on, the same with the parts ("k") on too, the
// same with the months ("m"), and the same with the sky switched off.
// bench_timestep draws on the desktop's platform (Qt's painter, its text),
// bench_timestep_memory on the memory platform (soft/'s rasteriser and
// FreeType's text, as the page and the Windows program draw).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "analemma/program.h"
#include "analemma/sunmodel.h"
#include "analemma/year.h"
#include "graphics/graphics.h"
#include "maths/maths.h"
#include "platform/platform.h"
#include "sphere/sphere.h"
#include "window/window.h"
#include "yearstart.h"

namespace {

void OpenScreen() {
    static bool open = false;
    if (open) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "bench_timestep";
    static char* argv[] = {name, nullptr};
    InitApplication(argc, argv);
    const std::string exe = Platform::ExecutablePath(argv[0]);
    InitWindowModule(exe);
    InitKernel(exe);
    InitMaths();
    CreateMainWindowSized(1920, 1080);
    open = true;
}

void StartYear(bool sky) {
    OpenScreen();
    StartYearAllOn(sky);
}

void TimeStepAllOn(benchmark::State& state) {
    StartYear(true);
    for (auto _ : state) TimeStep();
}
BENCHMARK(TimeStepAllOn)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same with the equation of time's parts on ("k"): two more curves,
// their legends and values, and the two mean Suns on the sky.
void TimeStepAllOnWithParts(benchmark::State& state) {
    StartYear(true);
    Prog.DrawParts = true;
    for (auto _ : state) TimeStep();
}
BENCHMARK(TimeStepAllOnWithParts)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Every drawing on and the months ("m") as well.
void TimeStepAllOnMonths(benchmark::State& state) {
    StartYear(true);
    Prog.ShowMonths = true;
    for (auto _ : state) TimeStep();
}
BENCHMARK(TimeStepAllOnMonths)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void TimeStepSkyOff(benchmark::State& state) {
    StartYear(false);
    for (auto _ : state) TimeStep();
}
BENCHMARK(TimeStepSkyOff)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
