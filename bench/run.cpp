// Steps per second of the whole program in continuous running at the
// smallest step delay, every drawing on, in a real window of 1920 x 1080:
// the timer pump, the step procedure, the time step with its wait, and the
// flush of each step's change to the X server. Needs an X display (./dev
// bench runs it under Xvfb).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTimer>
#include <QtGlobal>

#include <chrono>
#include <filesystem>
#include <string>

#include "analemma/program.h"
#include "analemma/sunmodel.h"
#include "analemma/year.h"
#include "graphics/graphics.h"
#include "maths/maths.h"
#include "sphere/sphere.h"
#include "window/window.h"

namespace {

long Steps = 0;

void CountedStep() {
    StepProcedure();
    ++Steps;
}

void ContinuousRunning(benchmark::State& state) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        state.SkipWithError("needs an X display");
        return;
    }
    static int argc = 1;
    static char name[] = "bench_run";
    static char* argv[] = {name, nullptr};
    InitApplication(argc, argv);
    std::error_code error;
    InitModules(std::filesystem::read_symlink("/proc/self/exe", error).string());
    CreateMainWindowSized(1920, 1080);
    InitScreen(false, false, "Courier", 10, 0);

    // The screen as a start with the orbit kept and the inside view leaves
    // it, then every drawing switched on and the fastest speed.
    SetDefaults();
    ApplyOrbitAnswers(false, 1, 1, 0);
    Prog.InsideView = true;
    SetupScreen();
    Win.Started = true;
    Prog.SingleStep = false;
    Prog.DrawEquationOfTime = true;
    Prog.DrawAnalemma = true;
    Prog.DiagramPoints = true;
    Prog.ShowSunBefore = true;
    Prog.StepDelay = 1;
    DrawHeadline();
    Win.StepHook = CountedStep;

    constexpr int RunMilliseconds = 5000;
    for (auto _ : state) {
        Steps = 0;
        const auto start = std::chrono::steady_clock::now();
        QTimer::singleShot(RunMilliseconds, [] { QCoreApplication::exit(0); });
        RunMessageLoop();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        state.counters["steps"] = double(Steps);
        state.counters["steps_per_s"] = double(Steps) / elapsed.count();
    }
}
BENCHMARK(ContinuousRunning)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
