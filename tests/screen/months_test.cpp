// The months on the year's run (key "m"): the steps of the first days, the
// twelve date labels beside the figure of eight on the analemma diagram and
// on the sphere at classroom sizes in every language, the month names under
// the day axis, and the pictures with "m" off as they are without it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "analemma/months.h"
#include "analemma/program.h"
#include "analemma/screen.h"
#include "analemma/sunmodel.h"
#include "analemma/year.h"
#include "astro/astro.h"
#include "graphics/canvas.h"
#include "graphics/graphics.h"
#include "support/program_fixture.h"
#include "support/screen_fixture.h"
#include "texts/texts.h"
#include "window/window.h"

namespace {

std::vector<TextCell> Drawn;
void Record(const TextCell& cell) {
    if (cell.Colour != Gfx.White) Drawn.push_back(cell);
}

struct Orbit {
    Real Obliquity, Eccentricity, Shift;
};

// A start with the given orbit and view, every drawing on, then the steps.
void StartYear(const Orbit& orbit, bool inside, bool months) {
    program_fixture::FreshProgram();
    const bool changed = orbit.Obliquity != 1 || orbit.Eccentricity != 1 || orbit.Shift != 0;
    ApplyOrbitAnswers(changed, orbit.Obliquity, orbit.Eccentricity, orbit.Shift);
    Prog.InsideView = inside;
    SetupScreen();
    Prog.StepDelay = -1;
    Prog.DrawEquationOfTime = true;
    Prog.DrawAnalemma = true;
    Prog.DiagramPoints = true;
    Prog.ShowSunBefore = true;
    Prog.ShowMonths = months;
    Prog.SingleStep = false;
    DrawHeadline();
}

std::vector<uint32_t> Picture() {
    FlushScreen();
    const Platform::Surface s = Platform::Framebuffer();
    return {s.Pixels, s.Pixels + int64_t(s.Stride) * s.Height};
}

PixelBox BoxOf(const TextCell& c) { return {c.Left, c.Top, c.Left + c.Width - 1, c.Top + c.Height - 1}; }

std::string Describe(const TextCell& c) {
    return "\"" + Utf8From1252(c.Text) + "\" at " + std::to_string(c.Left) + "," +
           std::to_string(c.Top) + " (" + std::to_string(c.Width) + "x" + std::to_string(c.Height) +
           ")";
}

TEST(MonthSteps, EachMonthsStepIsTheNearestToItsFirstDay) {
    screen_fixture::OpenScreen(1920, 1080);
    program_fixture::FreshProgram();
    ApplyOrbitAnswers(false, 1, 1, 0);
    YearRow rows[StepsPerPass];
    ComputeYear(rows);
    int32_t steps[MonthsPerYear];
    MonthSteps(rows, steps);
    for (int m = 0; m < MonthsPerYear; ++m) {
        SCOPED_TRACE(m + 1);
        const Real first = JulianDay(DateRec{1, m + 1, 2002}, 12.0L);
        // A step is three days: the nearest is at most a day and a half away,
        // and no other step is nearer.
        EXPECT_LE(std::fabs(rows[steps[m]].JD - first), 1.5L);
        for (const YearRow& row : rows)
            EXPECT_GE(std::fabs(row.JD - first), std::fabs(rows[steps[m]].JD - first));
    }
    EXPECT_EQ(steps[0], 0);  // 31 December 2001, the pass's first step
    EXPECT_EQ(rows[steps[2]].Date.Month, 3);
    EXPECT_EQ(rows[steps[2]].Date.Day, 1);
}

TEST(MonthLabels, TextsInBothLanguages) {
    Texts.Current = Language::German;
    EXPECT_EQ(MonthDateLabel(3), "1.3.");
    EXPECT_EQ(MonthDateLabel(12), "1.12.");
    EXPECT_EQ(MonthShortName(3), Win1252("Mär"));
    Texts.Current = Language::English;
    EXPECT_EQ(MonthDateLabel(3), "1 Mar");
    EXPECT_EQ(MonthShortName(12), "Dec");
    Texts.Current = Language::German;
}

// A placed label keeps off a straight curve it would otherwise lie on, and
// off the label before it.
TEST(MonthLabels, PlacementKeepsOffTheCurveAndTheOtherLabels) {
    std::vector<ScreenPoint> line;
    for (int32_t i = 0; i < StepsPerPass; ++i) line.push_back({100 + i, 200});
    int32_t steps[MonthsPerYear], widths[MonthsPerYear];
    for (int m = 0; m < MonthsPerYear; ++m) steps[m] = 10 + m * 10, widths[m] = 30;
    LabelRoom room;
    room.Bounds = {0, 0, 399, 399};
    room.Clearance = 4;
    PixelBox cells[MonthsPerYear];
    PlaceMonthLabels(line, steps, widths, 12, room, cells);
    for (int m = 0; m < MonthsPerYear; ++m) {
        SCOPED_TRACE(m);
        ASSERT_FALSE(cells[m].Empty());
        EXPECT_TRUE(cells[m].Bottom < 200 - 3 || cells[m].Top > 200 + 3);
        for (int k = 0; k < m; ++k) EXPECT_FALSE(cells[m].Meets(cells[k])) << k;
    }
    // A point outside the room has no label.
    room.Bounds = {0, 0, 50, 50};
    PlaceMonthLabels(line, steps, widths, 12, room, cells);
    for (const PixelBox& c : cells) EXPECT_TRUE(c.Empty());
}

struct Size {
    int32_t Width, Height;
};

class MonthsOnScreen : public ::testing::TestWithParam<Size> {
protected:
    void SetUp() override { screen_fixture::OpenScreen(GetParam().Width, GetParam().Height); }
    void TearDown() override {
        Gfx.WatchText = nullptr;
        Texts.Current = Language::German;
    }
};

// A whole pass with "m" on: in the last step's drawing, twelve date labels on
// the analemma diagram and twelve on the sphere, each once, beside its
// month's point, none on another, each inside its diagram and off the curve
// (no pixel of the curve, as the same pass draws it without "m", under a
// label), and the twelve month names under the day axis, in order.
TEST_P(MonthsOnScreen, TwelveLabelsApartInsideTheirDiagrams) {
    for (int l = 0; l < LanguageCount; ++l)
        for (const bool inside : {false, true}) {
            SCOPED_TRACE(std::string(LanguageCodes[l]) + (inside ? " inside" : " outside"));
            Texts.Current = Language(l);
            StartYear({1, 1, 0}, inside, false);
            for (int i = 0; i < StepsPerPass; ++i) TimeStep();
            const std::vector<uint32_t> plain = Picture();
            const Platform::Surface surface = Platform::Framebuffer();
            const double ratio = PixelRatio();
            const uint32_t curveColour = PixelOf(PaletteColour(Gfx.LightRed));

            StartYear({1, 1, 0}, inside, true);
            for (int i = 0; i < StepsPerPass - 1; ++i) TimeStep();
            Drawn.clear();
            Gfx.WatchText = Record;
            TimeStep();
            Gfx.WatchText = nullptr;

            const SkySquare sky = SkyPlace();
            const PixelBox box{AnalemmaLeft, AnalemmaTop, AnalemmaRight - 1, AnalemmaBottom() - 1};
            const Real skyX = sky.Left + sky.Side / 2.0L, skyY = sky.Top + sky.Side / 2.0L;
            std::vector<TextCell> onDiagram[MonthsPerYear], onSky[MonthsPerYear], names;
            for (const TextCell& c : Drawn)
                for (int m = 0; m < MonthsPerYear; ++m) {
                    if (c.Text == MonthDateLabel(m + 1))
                        (c.Left < AnalemmaRight ? onDiagram : onSky)[m].push_back(c);
                    if (c.Text == MonthShortName(m + 1)) names.push_back(c);
                }
            std::vector<TextCell> labels;
            for (int m = 0; m < MonthsPerYear; ++m) {
                SCOPED_TRACE(m + 1);
                ASSERT_EQ(onDiagram[m].size(), 1u);
                ASSERT_EQ(onSky[m].size(), 1u);
                const PixelBox d = BoxOf(onDiagram[m][0]), s = BoxOf(onSky[m][0]);
                EXPECT_TRUE(d.Left >= box.Left && d.Right <= box.Right && d.Top >= box.Top &&
                            d.Bottom <= box.Bottom)
                    << Describe(onDiagram[m][0]);
                for (const int32_t x : {s.Left, s.Right + 1})
                    for (const int32_t y : {s.Top, s.Bottom + 1})
                        EXPECT_LE(std::hypot(x - skyX, y - skyY), sky.Side / 2.0L)
                            << Describe(onSky[m][0]) << " leaves the sphere";
                labels.push_back(onDiagram[m][0]);
                labels.push_back(onSky[m][0]);
            }
            // In the right month: the label stands beside the point of the
            // step nearest to the month's first day.
            const MonthMarksState& months = Prog.Months;
            for (int m = 0; m < MonthsPerYear; ++m) {
                const YearRow& row = months.Rows[months.Steps[m]];
                const Real first = JulianDay(DateRec{1, m + 1, 2002}, 12.0L);
                EXPECT_LE(std::fabs(row.JD - first), 1.5L) << m + 1;
                SetViewport(AnalemmaViewport().Left, AnalemmaViewport().Right, AnalemmaTop,
                            AnalemmaViewport().Bottom);
                SetWorldWindow(-AnalemmaZRange, AnalemmaZRange, -AnalemmaDeclinationRange,
                               AnalemmaDeclinationRange);
                const int32_t px = WorldToScreenX(row.EquationOfTime);
                const int32_t py = WorldToScreenY(row.Delta / DegToRad);
                const PixelBox d = BoxOf(onDiagram[m][0]);
                const Real dx = std::max({d.Left - px, 0, px - d.Right});
                const Real dy = std::max({d.Top - py, 0, py - d.Bottom});
                EXPECT_LE(std::hypot(dx, dy), 45) << Describe(onDiagram[m][0]) << " far from " << px
                                                  << "," << py;
            }
            for (std::size_t i = 0; i < labels.size(); ++i)
                for (std::size_t j = i + 1; j < labels.size(); ++j)
                    EXPECT_FALSE(BoxOf(labels[i]).Meets(BoxOf(labels[j])))
                        << Describe(labels[i]) << " meets " << Describe(labels[j]);
            // No curve under a label: the curve's colour, as the pass without
            // "m" drew it, nowhere in a label's cell.
            for (const TextCell& c : labels) {
                int64_t curve = 0;
                for (int32_t y = int32_t(c.Top * ratio); y < int32_t((c.Top + c.Height) * ratio); ++y)
                    for (int32_t x = int32_t(c.Left * ratio);
                         x < int32_t((c.Left + c.Width) * ratio); ++x)
                        if (x >= 0 && y >= 0 && x < surface.Width && y < surface.Height &&
                            plain[std::size_t(y) * surface.Stride + x] == curveColour)
                            ++curve;
                EXPECT_EQ(curve, 0) << Describe(c) << " covers the curve";
            }
            // The month names: twelve, left to right under the day axis,
            // apart.
            ASSERT_EQ(names.size(), std::size_t(MonthsPerYear));
            for (int m = 1; m < MonthsPerYear; ++m)
                EXPECT_GT(names[m].Left, names[m - 1].Left + names[m - 1].Width) << m;
            EXPECT_GE(names.front().Left, DiagramLeft);
            EXPECT_LE(names.back().Left + names.back().Width, DiagramRight());
        }
}

INSTANTIATE_TEST_SUITE_P(Classrooms, MonthsOnScreen,
                         ::testing::Values(Size{1024, 768}, Size{1920, 1080}, Size{3840, 2160}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.Width) + "x" +
                                    std::to_string(info.param.Height);
                         });

// The marks appear as the run reaches their steps, on the diagram and on the
// sphere alike, and start again with the analemma: after "a" off and on, only
// the months its new curve has passed.
TEST(MonthMarks, AMonthsMarkAppearsWhenTheRunReachesIt) {
    screen_fixture::OpenScreen(1920, 1080);
    StartYear({1, 1, 0}, false, true);
    auto labelsInNextStep = [](int& onDiagram, int& onSky) {
        Drawn.clear();
        Gfx.WatchText = Record;
        TimeStep();
        Gfx.WatchText = nullptr;
        onDiagram = onSky = 0;
        for (const TextCell& c : Drawn)
            for (int m = 1; m <= MonthsPerYear; ++m)
                if (c.Text == MonthDateLabel(m)) ++(c.Left < AnalemmaRight ? onDiagram : onSky);
    };
    int diagram = 0, sky = 0;
    labelsInNextStep(diagram, sky);  // step 0: 31 December, the first of January's step
    EXPECT_EQ(diagram, 1);
    EXPECT_EQ(sky, 1);
    for (int i = 1; i < 30; ++i) TimeStep();
    labelsInNextStep(diagram, sky);  // step 30: 1 April
    int reached = 0;
    for (const int32_t step : Prog.Months.Steps) reached += step <= 30;
    EXPECT_EQ(reached, 4);
    EXPECT_EQ(diagram, reached);
    EXPECT_EQ(sky, reached);

    Win.Started = true;
    Win.KeyBuffer += 'a';
    StepProcedure();  // step 31, the analemma off: no marks
    Drawn.clear();
    Gfx.WatchText = Record;
    Win.KeyBuffer += 'a';
    StepProcedure();  // step 32, on again from here
    Gfx.WatchText = nullptr;
    for (const TextCell& c : Drawn)
        for (int m = 1; m <= MonthsPerYear; ++m) EXPECT_NE(c.Text, MonthDateLabel(m)) << Describe(c);
    for (int i = 33; i < 40; ++i) TimeStep();
    labelsInNextStep(diagram, sky);  // step 40: 1 May, the new curve's first month
    EXPECT_EQ(diagram, 1);
    EXPECT_EQ(sky, 1);
}

// A change of the screen's size with the months on redraws the picture a
// start at the new size draws: the labels placed anew for the new layout,
// nothing of the old one's left.
TEST(MonthMarks, ANewScreenSizePlacesThemAnew) {
    constexpr int Steps = 70;
    screen_fixture::OpenScreen(1024, 768);
    StartYear({1, 1, 0}, false, true);
    for (int i = 0; i < Steps; ++i) TimeStep();
    const std::vector<uint32_t> fresh = Picture();

    screen_fixture::OpenScreen(1920, 1080);
    StartYear({1, 1, 0}, false, true);
    for (int i = 0; i < Steps; ++i) TimeStep();
    Win.ResizeHook = RedrawYear;
    Win.Started = true;
    screen_fixture::OpenScreen(1024, 768);  // the program redraws
    Win.ResizeHook = [] {};
    const std::vector<uint32_t> redrawn = Picture();
    ASSERT_EQ(redrawn.size(), fresh.size());
    int64_t differ = 0;
    for (std::size_t i = 0; i < fresh.size(); ++i) differ += redrawn[i] != fresh[i];
    EXPECT_EQ(differ, 0);
    EXPECT_TRUE(Prog.ShowMonths);
}

// With "m" switched off again, the picture is the one the run draws without
// it, pixel for pixel: at the default and at a changed orbit, from outside
// and from inside, and with the analemma switched off on the way.
TEST(MonthsOff, ThePictureIsTheOneWithoutThem) {
    screen_fixture::OpenScreen(1920, 1080);
    constexpr int Steps = 80;
    for (const Orbit& orbit : {Orbit{1, 1, 0}, Orbit{1.5L, -2.25L, -100}, Orbit{0, 1, 0}})
        for (const bool inside : {false, true}) {
            SCOPED_TRACE(std::to_string(double(orbit.Obliquity)) + (inside ? " inside" : ""));
            StartYear(orbit, inside, false);
            for (int i = 0; i <= Steps; ++i) TimeStep();
            const std::vector<uint32_t> without = Picture();

            StartYear(orbit, inside, true);
            for (int i = 0; i < Steps; ++i) TimeStep();
            EXPECT_NE(Picture(), without) << "the months were not drawn";
            Win.Started = true;
            Win.KeyBuffer += 'm';
            StepProcedure();
            EXPECT_FALSE(Prog.ShowMonths);
            const std::vector<uint32_t> after = Picture();
            int64_t differ = 0;
            for (std::size_t i = 0; i < after.size(); ++i) differ += after[i] != without[i];
            EXPECT_EQ(differ, 0);
        }
}

}  // namespace
