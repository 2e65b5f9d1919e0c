// Speed of the Sun model: one SunPosition call as the year's run makes it,
// and one whole start's computation as `--table` does it, without and with
// the equation of time's two parts.

#include <benchmark/benchmark.h>

#include "analemma/sunmodel.h"
#include "analemma/year.h"

namespace {

void StartWithOrbitKept() {
    ResetSunModel();
    ResetYear();
    SetOrbitElements();
    ApplyOrbitAnswers(false, 1, 1, 0);
}

// Calls three days apart, as in the run, so that each Newton solution starts
// from the previous one; the year begins again after 366 days.
void BM_SunPosition(benchmark::State& state) {
    StartWithOrbitKept();
    YearStart();
    const Real e = UsedEccentricity(), eps = UsedObliquity();
    int step = 0;
    for (auto _ : state) {
        const Real jd = Year.StartJD + 3 * step;
        benchmark::DoNotOptimize(SunPosition(jd, e, eps));
        step = step < 122 ? step + 1 : 0;
    }
}
BENCHMARK(BM_SunPosition)->Repetitions(15)->ReportAggregatesOnly(true);

// StartAlpha, MeanTimeOffset and the 123 steps of one pass, no printing.
void BM_WholeStart(benchmark::State& state) {
    static YearRow rows[StepsPerPass];
    for (auto _ : state) {
        StartWithOrbitKept();
        ComputeYear(rows);
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_WholeStart)->Unit(benchmark::kMicrosecond)->Repetitions(15)->ReportAggregatesOnly(true);

// The same with the equation of time's two parts, as `--table` prints them.
void BM_WholeStartWithParts(benchmark::State& state) {
    static YearRow rows[StepsPerPass];
    for (auto _ : state) {
        StartWithOrbitKept();
        ComputeYear(rows);
        AddYearParts(rows);
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_WholeStartWithParts)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
