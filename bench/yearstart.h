// The screen of the time-step benchmarks, on the desktop (timestep.cpp) and
// in the page (web/bench_export.cpp): as the start procedure leaves it with
// the orbit unchanged and the sphere seen from outside, then the toggles as
// the keys set them, every drawing on (the sky as asked), no wait.
#pragma once

#include "analemma/program.h"
#include "analemma/sunmodel.h"
#include "analemma/year.h"
#include "graphics/graphics.h"
#include "sphere/sphere.h"

inline void StartYearAllOn(bool sky) {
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
    Prog.DrawSky = sky;
    Prog.SingleStep = false;
    Prog.StepDelay = -1;  // Delay returns at once
    DrawHeadline();
}
