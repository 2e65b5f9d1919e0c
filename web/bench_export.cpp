// The page's benchmark of one time step, beside the desktop's
// bench/timestep.cpp: the screen as the start procedure leaves it with the
// orbit unchanged, every drawing switched on, then steps without their wait.
// The running program's screen and state are overwritten: the page's speed
// test calls it on a page of its own.

#include <chrono>

#include "analemma/program.h"
#include "analemma/sunmodel.h"
#include "analemma/year.h"
#include "graphics/graphics.h"
#include "sphere/sphere.h"

extern "C" {

// Milliseconds per time step over the given number of steps.
double AnalemmaBenchTimeStep(int steps) {
    InitSphere();
    ResetSunModel();
    ResetYear();
    ResetProgram();
    InitScreen(false, false, "Courier", 10, 0);
    SetDefaults();
    ApplyOrbitAnswers(false, 1, 1, 0);
    SetupScreen();
    Prog.DrawEquationOfTime = true;
    Prog.DrawAnalemma = true;
    Prog.DrawDayLength = true;
    Prog.DiagramPoints = true;
    Prog.ShowSunBefore = true;
    Prog.DrawSky = true;
    Prog.SingleStep = false;
    Prog.StepDelay = -1;  // Delay returns at once
    DrawHeadline();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) TimeStep();
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    return steps > 0 ? spent.count() / steps : 0;
}

}  // extern "C"
