// The year drawn anew (RedrawYear, after a new screen size, and after every
// change of the orbit's panel) is the picture a run that stepped there draws,
// with the drawings that the replay leaves to its last step among them: the
// parts' legends, the speed hint, the analemma diagram's titles and axes, the
// months' marks.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "analemma/program.h"
#include "analemma/sunmodel.h"
#include "analemma/year.h"
#include "graphics/graphics.h"
#include "platform/platform.h"
#include "sphere/sphere.h"
#include "support/screen_fixture.h"
#include "support/program_fixture.h"
#include "window/window.h"

namespace {

struct Switches {
    const char* Name;
    bool Parts, Analemma, Points, Running, EquationOfTime, Months;
    bool Outside = false;  // the sphere seen from outside
};

void RunYear(const Switches& s, int steps) {
    program_fixture::FreshProgram();
    ApplyOrbitAnswers(true, 1.5L, 2, 20);
    Prog.InsideView = !s.Outside;
    SetupScreen();
    Prog.StepDelay = -1;
    Prog.DrawParts = s.Parts;
    Prog.DrawAnalemma = s.Analemma;
    Prog.DiagramPoints = s.Points;
    Prog.SingleStep = !s.Running;
    Prog.DrawEquationOfTime = s.EquationOfTime;
    Prog.ShowMonths = s.Months;
    DrawHeadline();
    for (int i = 0; i < steps; ++i) TimeStep();
    FlushScreen();
}

std::vector<uint32_t> Picture() {
    const Platform::Surface s = Platform::Framebuffer();
    return std::vector<uint32_t>(s.Pixels, s.Pixels + int64_t(s.Stride) * s.Height);
}

TEST(Replay, TheYearDrawnAnewIsTheSteppedOne) {
    const Switches cases[] = {
        {"parts", true, false, false, false, false, false},
        {"parts, dots, equation of time", true, false, true, false, true, false},
        {"analemma with dots, running", false, true, true, true, false, false},
        {"everything but the months", true, true, true, true, true, false},
        {"everything", true, true, true, true, true, true},
        {"the months without the analemma", false, false, false, true, true, true},
        {"everything, seen from outside", true, true, true, true, true, true, true},
    };
    constexpr int Steps = 75;
    for (const Switches& c : cases) {
        SCOPED_TRACE(c.Name);
        screen_fixture::OpenScreen(1024, 768);
        RunYear(c, Steps);
        const std::vector<uint32_t> stepped = Picture();

        screen_fixture::OpenScreen(1280, 800);
        RunYear(c, Steps);
        Win.ResizeHook = RedrawYear;
        Win.Started = true;
        screen_fixture::OpenScreen(1024, 768);  // the program redraws
        Win.ResizeHook = [] {};
        FlushScreen();
        const std::vector<uint32_t> redrawn = Picture();
        ASSERT_EQ(redrawn.size(), stepped.size());
        int64_t differ = 0;
        for (std::size_t i = 0; i < redrawn.size(); ++i) differ += redrawn[i] != stepped[i];
        EXPECT_EQ(differ, 0) << "pixels unlike the stepped run's";
        EXPECT_EQ(Year.StepIndex, Steps);
    }
}

}  // namespace
