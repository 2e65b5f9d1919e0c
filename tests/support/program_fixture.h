// The program's own modules as a start finds them, on the standard screen:
// for the tests that draw the program's screens.
#pragma once

#include "analemma/observer.h"
#include "analemma/program.h"
#include "analemma/sunmodel.h"
#include "analemma/year.h"
#include "sphere/sphere.h"
#include "support/screen_fixture.h"

namespace program_fixture {

// The standard screen, the sphere, the Sun model, the year and the program
// state anew, and the defaults the start procedure sets first.
inline void FreshProgram() {
    screen_fixture::StandardScreen();
    InitSphere();
    ResetSunModel();
    ResetYear();
    ResetObserver();
    ResetProgram();
    SetDefaults();
}

}  // namespace program_fixture
