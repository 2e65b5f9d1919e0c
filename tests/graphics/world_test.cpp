// World coordinates, number labels and the axes, read back from the
// framebuffer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "graphics/canvas.h"
#include "graphics/graphics.h"
#include "support/locale_scope.h"
#include "support/rect.h"
#include "support/screen_fixture.h"
#include "support/screen_platform.h"

namespace {

TEST(Mapping, ViewportExample) {
    SetViewport(250, 590, 50, 190);
    SetWorldWindow(0, 366, -20, 20);
    EXPECT_EQ(WorldToScreenX(0), 250);
    EXPECT_EQ(WorldToScreenX(366), 590);
    EXPECT_EQ(WorldToScreenY(20), 50);
    EXPECT_EQ(WorldToScreenY(-20), 190);
    EXPECT_EQ(WorldToScreenY(0), 120);
    // A reversed range mirrors.
    SetWorldWindow(366, 0, 20, -20);
    EXPECT_EQ(WorldToScreenX(0), 590);
    EXPECT_EQ(WorldToScreenY(20), 190);
    // Only SetWorldWindow takes the viewport into the scales.
    SetViewport(0, 100, 0, 100);
    EXPECT_EQ(WorldToScreenX(0), 340);
}

TEST(Mapping, HalvesToEvenAndOutOfRange) {
    SetViewport(0, 1, 0, 1);
    SetWorldWindow(0, 1, 0, 1);  // one pixel per unit
    EXPECT_EQ(WorldToScreenX(120.5L), 120);
    EXPECT_EQ(WorldToScreenX(121.5L), 122);
    EXPECT_EQ(WorldToScreenX(-2.5L), -2);
    EXPECT_EQ(WorldToScreenY(1 - 120.5L), 120);
    EXPECT_EQ(WorldToScreenX(2147483646.0L), 2147483646);
    EXPECT_EQ(WorldToScreenX(2147483647.0L), 2147483647);
    EXPECT_EQ(WorldToScreenX(-2147483646.0L), -2147483646);
    EXPECT_EQ(WorldToScreenX(-2147483647.0L), 2147483647);
    EXPECT_EQ(WorldToScreenX(-1e30L), 2147483647);
    EXPECT_EQ(WorldToScreenY(1e30L), 2147483647);
}

TEST(Mapping, EqualBoundsRaiseFloatError) {
    SetViewport(0, 100, 0, 100);
    EXPECT_THROW(SetWorldWindow(5, 5, 0, 1), FloatError);
    EXPECT_THROW(SetWorldWindow(0, 1, -3, -3), FloatError);
    try {
        SetWorldWindow(0, 0, 0, 0);
        ADD_FAILURE() << "no error";
    } catch (const FloatError& e) {
        EXPECT_FALSE(std::string(e.what()).empty());
    }
    EXPECT_NO_THROW(SetWorldWindow(0, 1, 0, 1));
}

// A window that fails leaves the previous one and its scales in force.
TEST(Mapping, FailedWorldWindowKeepsThePreviousOne) {
    SetViewport(250, 590, 50, 190);
    SetWorldWindow(0, 366, -20, 20);
    const Real bounds[] = {Gfx.WorldX1, Gfx.WorldX2, Gfx.WorldY1, Gfx.WorldY2};
    const Real scales[] = {Gfx.ScaleX, Gfx.ScaleY};
    const struct {
        Real x1, x2, y1, y2;
    } failing[] = {{5, 5, 0, 1}, {0, 1, -3, -3}, {0, 0, 0, 0}};
    for (const auto& f : failing) {
        EXPECT_THROW(SetWorldWindow(f.x1, f.x2, f.y1, f.y2), FloatError) << double(f.x1);
        EXPECT_EQ(Gfx.WorldX1, bounds[0]);
        EXPECT_EQ(Gfx.WorldX2, bounds[1]);
        EXPECT_EQ(Gfx.WorldY1, bounds[2]);
        EXPECT_EQ(Gfx.WorldY2, bounds[3]);
        EXPECT_EQ(Gfx.ScaleX, scales[0]);
        EXPECT_EQ(Gfx.ScaleY, scales[1]);
        EXPECT_EQ(WorldToScreenX(366), 590);
        EXPECT_EQ(WorldToScreenY(0), 120);
    }
}

TEST(Mapping, MoveToLineTo) {
    MoveTo(3, 4);
    EXPECT_EQ(Gfx.PenX, 3);
    EXPECT_EQ(Gfx.PenY, 4);
    LineTo(7, 9, 0);
    EXPECT_EQ(Gfx.PenX, 7);
    EXPECT_EQ(Gfx.PenY, 9);
}

struct FormatCase {
    Real value, code;
    const char* text;
};

TEST(FormatRealTest, WidthDecimalsCodes) {
    const std::vector<FormatCase> cases = {
        {30, 3.0L, " 30"},   {-15, 1.0L, "-15"},    {23.456L, 2.1L, " 23.5"},
        {0.25L, 1.3L, " 0.250"}, {2.5L, 1.0L, "2"},  {3.5L, 1.0L, "4"},
        {-0.3L, 2.0L, " 0"}, {360, 3.0L, "360"},    {-17.5L, 2.1L, "-17.5"},
        {5, 0, "5"},          {1234.5L, 2.1L, "1234.5"},
        // What rounds to zero has no sign, what rounds away from it keeps it.
        {-0.04L, 2.1L, "  0.0"}, {-0.0L, 2.1L, "  0.0"}, {-0.0004L, 1.3L, " 0.000"},
        {-1e-30L, 1.3L, " 0.000"}, {-0.05001L, 2.1L, " -0.1"}, {-0.0006L, 1.3L, "-0.001"}};
    // The same texts whatever the user's locale: a German one would write a
    // decimal comma.
    for (const char* locale : {"C", GermanLocale}) {
        const LocaleScope scope(locale);
        ASSERT_TRUE(scope.Set()) << locale << " is not installed (./dev generates it)";
        for (const FormatCase& c : cases)
            EXPECT_EQ(FormatReal(c.value, c.code), c.text)
                << locale << " " << double(c.value) << " " << double(c.code);
    }
}

// A long text comes whole: every digit of a large number and its decimal,
// as the C library prints it in the C locale.
TEST(FormatRealTest, LongTextsAreNotCut) {
    const LocaleScope scope("C");
    for (const Real value : {1e600L, -1e4000L, LDBL_MAX}) {
        const int length = std::snprintf(nullptr, 0, "%.1Lf", value);
        std::string printed(std::size_t(length) + 1, '\0');
        std::snprintf(printed.data(), printed.size(), "%.1Lf", value);
        printed.pop_back();
        EXPECT_GT(printed.size(), 600u);
        EXPECT_EQ(FormatReal(value, 2.1L), printed) << double(value);
    }
    EXPECT_EQ(FormatReal(1, 300), std::string(199, ' ') + "1");   // the widest field
}

// Axes on a 640 x 480 screen (MaxX 639: ticks of 5 pixels). The axis is
// drawn in Blue, the labels in Red on a transparent background.
class AxisTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        SetTextBackground(-1);
    }
    void TearDown() override { screen_platform::ResizeTo(Width, Height); }

    static DeviceColour C(int32_t index) { return Gfx.ColourTable[index]; }
    // Text ink: the label colour and its antialiased shades, neither the
    // white ground nor the axis colour.
    static bool Ink(Rect area) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const DeviceColour p = GetPixel(x, y);
                if (p != 0xFFFFFFu && p != C(Gfx.Blue) && p != 0xFFFFFFFFu) return true;
            }
        return false;
    }
    // Columns of the row, or rows of the column, in the colour.
    static std::vector<int> RunAlongRow(int y, DeviceColour colour) {
        std::vector<int> xs;
        for (int x = 0; x < Width; ++x)
            if (GetPixel(x, y) == colour) xs.push_back(x);
        return xs;
    }
    static std::size_t RunRowCount(int y) { return RunAlongRow(y, C(Gfx.Blue)).size(); }
    static int Count(DeviceColour colour, Rect area) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) n += GetPixel(x, y) == colour;
        return n;
    }
    static std::vector<int> RunAlongColumn(int x, DeviceColour colour) {
        std::vector<int> ys;
        for (int y = 0; y < Height; ++y)
            if (GetPixel(x, y) == colour) ys.push_back(y);
        return ys;
    }
};

TEST_F(AxisTest, DayAxisTicksAndLabels) {
    SetViewport(100, 466, 100, 400);  // one pixel a day
    SetWorldWindow(0, 366, -20, 20);
    SetTextAlign(2, 1);
    DrawXAxis("Tage     ", Gfx.Blue, Gfx.Red, 0, 0, 0, 366, 15, 3.0L);
    EXPECT_EQ(Gfx.HorizAlign, 2);  // restored
    EXPECT_EQ(Gfx.VertAlign, 1);
    const int axisY = WorldToScreenY(0);
    ASSERT_EQ(axisY, 250);
    // The axis line from X(0) to X(366), the end pixel left out.
    EXPECT_EQ(RunAlongRow(axisY, C(Gfx.Blue)).front(), 100);
    EXPECT_EQ(RunAlongRow(axisY, C(Gfx.Blue)).back(), 465);
    // 25 ticks at 0, 15, ..., 360, five pixels down from the axis.
    std::vector<int> ticks;
    for (int t = 0; t <= 360; t += 15) ticks.push_back(100 + t);
    EXPECT_EQ(RunAlongRow(axisY + 4, C(Gfx.Blue)), ticks);
    EXPECT_TRUE(RunAlongRow(axisY + 5, C(Gfx.Blue)).empty());
    // Labels on every second tick from the origin, not on the origin.
    const int labelTop = axisY + 5 + Gfx.CharHeight;
    for (int t = 0; t <= 360; t += 15) {
        const bool labelled = t % 30 == 0 && t != 0;
        EXPECT_EQ(Ink(Rect(100 + t - 2, labelTop, 5, Gfx.CharHeight)), labelled) << t;
    }
    EXPECT_FALSE(Ink(Rect(0, axisY - 20, Width, 20 + 5 + Gfx.CharHeight)));
    // The title: right edge at the axis end, below the labels.
    const int titleTop = axisY + 10 + 2 * Gfx.CharHeight;
    EXPECT_TRUE(Ink(Rect(466 - 9 * 8, titleTop, 9 * 8, Gfx.CharHeight)));
    EXPECT_FALSE(Ink(Rect(466, titleTop, Width - 466, Gfx.CharHeight)));
}

// Within one viewport a label that would overlap one written before is left
// out; the same label written again is no overlap, and a new viewport is a
// new diagram.
TEST_F(AxisTest, LabelsOfOneViewportDoNotOverlap) {
    SetViewport(100, 466, 100, 400);
    SetWorldWindow(0, 366, -20, 20);
    const Rect dayLabels(0, 250, Width, 5 + 2 * Gfx.CharHeight);
    const auto drawDays = [] { DrawXAxis("", Gfx.Blue, Gfx.Red, 0, 0, 0, 366, 15, 3.0L); };
    drawDays();
    ASSERT_TRUE(Ink(dayLabels));
    SetFillColour(255, Gfx.White, Gfx.White);
    FillRect(0, 0, Width, Height);
    drawDays();  // again in its place: all its labels
    for (int t = 30; t <= 360; t += 30)
        EXPECT_TRUE(Ink(Rect(100 + t - 2, 255 + Gfx.CharHeight, 5, Gfx.CharHeight))) << t;
    // A y axis at x 480 whose label "-2", 2.5 units down, would run into
    // "360"; its labels in green.
    const auto drawRight = [] { DrawYAxis("", Gfx.Blue, Gfx.Green, 380, 0, -20, 20, 1.25L, 1.0L); };
    const Rect label(Point(450, WorldToScreenY(-2.5L) - 4), Point(470, WorldToScreenY(-2.5L) + 4));
    const Rect other(Point(450, WorldToScreenY(10) - 4), Point(470, WorldToScreenY(10) + 4));
    drawRight();
    EXPECT_EQ(Count(C(Gfx.Green), label), 0) << "left out";
    EXPECT_GT(Count(C(Gfx.Green), other), 0) << "the label 10 is clear of the day axis";
    SetViewport(100, 466, 100, 400);
    drawRight();
    EXPECT_GT(Count(C(Gfx.Green), label), 0) << "written in a new diagram";
}

TEST_F(AxisTest, YAxisFromBelowTheOrigin) {
    SetViewport(300, 600, 100, 400);  // 7.5 pixels a unit upwards
    SetWorldWindow(0, 40, -20, 20);
    DrawYAxis("Z", Gfx.Blue, Gfx.Red, 0, 0, -20, 20, 2.5L, 1.0L);
    const int axisX = WorldToScreenX(0);
    ASSERT_EQ(axisX, 300);
    std::vector<int> ticks;
    std::set<int> labelled;
    for (int k = -7; k <= 7; ++k) {
        ticks.push_back(WorldToScreenY(2.5L * k));
        if (k % 2 == 0 && k != 0) labelled.insert(WorldToScreenY(2.5L * k));
    }
    std::sort(ticks.begin(), ticks.end());
    EXPECT_EQ(RunAlongColumn(axisX - 5, C(Gfx.Blue)), ticks);  // 15 ticks, none at +-20
    for (int y : ticks) {
        EXPECT_EQ(Ink(Rect(axisX - 10 - 3 * 8, y - 2, 3 * 8, 5)), labelled.count(y) > 0)
            << y;
        EXPECT_FALSE(Ink(Rect(axisX - 9, y - 7, 9, 15)));  // right of the labels
    }
}

TEST_F(AxisTest, OriginInsideLabelsOnlyEverySecond) {
    SetViewport(100, 500, 100, 400);  // 10 pixels a unit
    SetWorldWindow(-20, 20, -20, 20);
    DrawXAxis("", Gfx.Blue, Gfx.Red, 0, 0, -20, 20, 5, 2.0L);
    const int axisY = WorldToScreenY(0);
    const std::vector<int> ticks = {150, 200, 250, 300, 350, 400, 450};  // -15 .. 15
    EXPECT_EQ(RunAlongRow(axisY + 4, C(Gfx.Blue)), ticks);
    const int labelTop = axisY + 5 + Gfx.CharHeight;
    for (int x : ticks)
        EXPECT_EQ(Ink(Rect(x - 2, labelTop, 5, Gfx.CharHeight)), x == 200 || x == 400)
            << x;

    // From the end back to the start: the same ticks and labels.
    ClearScreen();
    DrawXAxis("", Gfx.Blue, Gfx.Red, 0, 0, 20, -20, 5, 2.0L);
    EXPECT_EQ(RunAlongRow(axisY + 4, C(Gfx.Blue)), ticks);
    for (int x : ticks)
        EXPECT_EQ(Ink(Rect(x - 2, labelTop, 5, Gfx.CharHeight)), x == 200 || x == 400)
            << x;
}

TEST_F(AxisTest, FormatZeroDrawsNoLabelsAndPlacesTitle) {
    SetViewport(300, 600, 100, 400);
    SetWorldWindow(0, 40, -20, 20);
    SetTextBackground(Gfx.Yellow);
    DrawYAxis("Sek", Gfx.Blue, Gfx.Red, 0, 0, -20, 20, 5, 0);
    // Only the title is written: right edge 2 * CharWidth plus the tick
    // left of the axis, upper edge at the axis end.
    Rect title;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            if (GetPixel(x, y) == C(Gfx.Yellow)) title |= Rect(x, y, 1, 1);
    EXPECT_EQ(title, Rect(300 - 5 - 2 * 8 - TextWidth("Sek"), 100, TextWidth("Sek"), Gfx.CharHeight));
}

TEST_F(AxisTest, TickLengthFollowsMaxX) {
    SetViewport(100, 500, 100, 400);
    SetWorldWindow(0, 40, -20, 20);
    screen_platform::ResizeTo(800, Height);  // MaxX 799
    DrawXAxis("", Gfx.Blue, Gfx.Red, 0, 0, 0, 40, 10, 0);
    EXPECT_EQ(RunRowCount(254), 4u);
    EXPECT_EQ(RunRowCount(255), 0u);
    ClearScreen();
    screen_platform::ResizeTo(801, Height);  // MaxX 800
    DrawXAxis("", Gfx.Blue, Gfx.Red, 0, 0, 0, 40, 10, 0);
    EXPECT_EQ(RunRowCount(259), 4u);
    EXPECT_EQ(RunRowCount(260), 0u);
}

TEST_F(AxisTest, StepZeroNegativeOrTinyReturns) {
    SetViewport(100, 500, 100, 400);
    SetWorldWindow(0, 40, -20, 20);
    SetTextAlign(1, 2);
    for (Real step : {Real(0), Real(-5)}) {
        DrawXAxis("x", Gfx.Blue, Gfx.Red, 0, 0, 0, 40, step, 2.0L);
        DrawYAxis("y", Gfx.Blue, Gfx.Red, 0, 0, -20, 20, step, 2.0L);
    }
    EXPECT_EQ(RunRowCount(250), 0u);
    EXPECT_EQ(Gfx.HorizAlign, 1);
    EXPECT_EQ(Gfx.VertAlign, 2);
    // A step too small to make headway ends as well.
    DrawXAxis("x", Gfx.Blue, Gfx.Red, 0, 0, 0, 40, 1e-30L, 0);
    DrawYAxis("y", Gfx.Blue, Gfx.Red, 1e30L, 0, -20, 20, 1e-30L, 0);
    SUCCEED();
}

}  // namespace
