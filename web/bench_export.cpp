// The page's benchmark of one time step, beside the desktop's
// bench/timestep.cpp: the same screen with every drawing on, then steps
// without their wait. The running program's screen and state are overwritten: the page's speed
// test calls it on a page of its own.

#include <chrono>

#include "analemma/orbitpanel.h"
#include "analemma/program.h"
#include "analemma/year.h"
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

// Milliseconds per change of the orbit's eccentricity slider (between 1 and
// 1.1, a drag's step) to the new picture of the whole pass, over the given
// number of changes, as the desktop's bench/orbitpanel.cpp measures it: the
// year run to its last step with every drawing on (with the parts and the
// months where withPartsAndMonths is not 0), the panel shown.
double AnalemmaBenchSliderChange(int changes, int withPartsAndMonths) {
    StartYearAllOn(true);
    Prog.DrawParts = withPartsAndMonths != 0;
    Prog.ShowMonths = withPartsAndMonths != 0;
    for (int i = 0; i < StepsPerPass - 1; ++i) TimeStep();
    ToggleOrbitPanel();
    bool up = true;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < changes; ++i) {
        if (!SetSlider(Slider::Eccentricity, up ? 1.1L : 1)) return -1;
        up = !up;
    }
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    return changes > 0 ? spent.count() / changes : 0;
}

}  // extern "C"
