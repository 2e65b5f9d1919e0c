// The time-step benchmarks of bench/timestep.cpp for the Windows program
// (run under Wine by bench/windows/compare.py): the same screens, the same
// loop of TimeStep calls without their wait. Google Benchmark has no
// mingw-w64 build here, so this times the loop as it does: each run sets
// the screen up afresh, then steps; the iterations grow until a run takes
// at least 0.5 s, and five runs of that many are reported (mean, median,
// standard deviation of the wall-clock time per step).
//   bench_timestep.exe [NAME...]   (default: every benchmark)

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "analemma/program.h"
#include "graphics/graphics.h"
#include "maths/maths.h"
#include "platform/platform.h"
#include "window/window.h"
#include "yearstart.h"

namespace {

constexpr double MinSeconds = 0.5;
constexpr int Repetitions = 5;

void OpenScreen(int& argc, char** argv) {
    InitApplication(argc, argv);
    const std::string exe = Platform::ExecutablePath(argc > 0 ? argv[0] : nullptr);
    InitWindowModule(exe);
    InitKernel(exe);
    InitMaths();
    CreateMainWindowSized(1920, 1080);
}

struct Benchmark {
    const char* Name;
    void (*SetUp)();
};

const Benchmark Benchmarks[] = {
    {"TimeStepAllOn", [] { StartYearAllOn(true); }},
    {"TimeStepAllOnWithParts", [] { StartYearAllOn(true); Prog.DrawParts = true; }},
    {"TimeStepAllOnMonths", [] { StartYearAllOn(true); Prog.ShowMonths = true; }},
    {"TimeStepSkyOff", [] { StartYearAllOn(false); }},
};

// Seconds for a run of the given number of steps, the set-up not counted.
double Run(const Benchmark& b, long iterations) {
    b.SetUp();
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < iterations; ++i) TimeStep();
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    return spent.count();
}

void Measure(const Benchmark& b) {
    // The iterations grow as Google Benchmark grows them: by the factor that
    // would reach 1.4 x the minimum time, at most ten times.
    long iterations = 1;
    double seconds = Run(b, iterations);
    while (seconds < MinSeconds) {
        double factor = MinSeconds * 1.4 / std::max(seconds, 1e-9);
        if (seconds / MinSeconds <= 0.1) factor = std::min(factor, 10.0);
        iterations = std::max(long(std::lround(factor * double(iterations))), iterations + 1);
        seconds = Run(b, iterations);
    }
    std::vector<double> ms{1000.0 * seconds / double(iterations)};
    while (int(ms.size()) < Repetitions) ms.push_back(1000.0 * Run(b, iterations) / double(iterations));
    double mean = 0;
    for (double v : ms) mean += v;
    mean /= double(ms.size());
    double squares = 0;
    for (double v : ms) squares += (v - mean) * (v - mean);
    const double stddev = std::sqrt(squares / double(ms.size() - 1));
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    std::printf("%-32s %10.3f ms %10ld iterations\n", (std::string(b.Name) + "_mean").c_str(), mean,
                iterations);
    std::printf("%-32s %10.3f ms %10ld iterations\n", (std::string(b.Name) + "_median").c_str(),
                median, iterations);
    std::printf("%-32s %10.3f ms %10ld iterations\n", (std::string(b.Name) + "_stddev").c_str(),
                stddev, iterations);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> wanted(argv + 1, argv + argc);
    for (const std::string& name : wanted) {
        if (std::none_of(std::begin(Benchmarks), std::end(Benchmarks),
                         [&](const Benchmark& b) { return name == b.Name; })) {
            std::fprintf(stderr, "bench_timestep: no benchmark %s\n", name.c_str());
            return 2;
        }
    }
    OpenScreen(argc, argv);
    for (const Benchmark& b : Benchmarks)
        if (wanted.empty() || std::find(wanted.begin(), wanted.end(), b.Name) != wanted.end())
            Measure(b);
    return 0;
}
