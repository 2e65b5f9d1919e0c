// The page's benchmark of one time step, beside the desktop's
// bench/timestep.cpp: the same screen with every drawing on, then steps
// without their wait. The running program's screen and state are overwritten: the page's speed
// test calls it on a page of its own.

#include <chrono>

#include "analemma/program.h"
#include "yearstart.h"

extern "C" {

// Milliseconds per time step over the given number of steps.
double AnalemmaBenchTimeStep(int steps) {
    StartYearAllOn(true);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) TimeStep();
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    return steps > 0 ? spent.count() / steps : 0;
}

}  // extern "C"
