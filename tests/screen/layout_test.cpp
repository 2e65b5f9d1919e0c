// The screen's layout on the screens of classrooms, from a 1024 x 768
// projector to a 3840 x 2160 monitor and a desktop scaled to 200 %: after the
// set-up and a whole year with every drawing on, the texts that stand on the
// screen (taken from the kernel's text calls) overlap nowhere, stay on the
// screen and off the sphere, and the analemma keeps its shape. A change of
// size redraws exactly the picture a start at the new size draws.

#include <gtest/gtest.h>

#include <cstdlib>


#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "analemma/program.h"
#include "analemma/screen.h"
#include "analemma/sunmodel.h"
#include "analemma/year.h"
#include "graphics/graphics.h"
#include "maths/maths.h"
#include "sphere/sphere.h"
#include "texts/texts.h"
#include "graphics/canvas.h"
#include "support/program_fixture.h"
#include "support/screen_fixture.h"
#include "window/window.h"

namespace {

struct ShownText {
    PixelBox Cell;  // without leading and trailing blanks
    std::string Text;
    int32_t Colour;
};

// The texts standing on the screen: a text drawn in the window's colour
// erases those inside its cell, one drawn where another began replaces it.
std::vector<ShownText> Shown;

void Record(const TextCell& drawn) {
    const PixelBox cell{drawn.Left, drawn.Top, drawn.Left + drawn.Width - 1,
                        drawn.Top + drawn.Height - 1};
    const std::string& text = drawn.Text;
    const int32_t colour = drawn.Colour;
    if (drawn.Width <= 0) return;
    if (colour == Gfx.White) {
        std::erase_if(Shown, [&](const ShownText& t) {
            return t.Cell.Left >= cell.Left && t.Cell.Right <= cell.Right &&
                   t.Cell.Top >= cell.Top && t.Cell.Bottom <= cell.Bottom;
        });
        return;
    }
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return;
    const std::size_t last = text.find_last_not_of(' ');
    PixelBox visible = cell;
    visible.Left += TextWidth(text.substr(0, first));
    visible.Right -= TextWidth(text.substr(last + 1));
    std::erase_if(Shown, [&](const ShownText& t) {
        return t.Cell.Left == visible.Left && t.Cell.Top == visible.Top;
    });
    Shown.push_back({visible, text.substr(first, last - first + 1), colour});
}

bool Overlap(const PixelBox& a, const PixelBox& b) { return a.Meets(b); }

std::string Describe(const ShownText& t) {
    std::ostringstream s;
    s << '"' << t.Text << "\" at " << t.Cell.Left << ".." << t.Cell.Right << " x " << t.Cell.Top
      << ".." << t.Cell.Bottom;
    return s.str();
}

// The texts shown are many, and each lies whole on the screen.
void ExpectAllOnTheScreen() {
    ASSERT_GT(Shown.size(), 40u);
    for (const ShownText& t : Shown) {
        EXPECT_GE(t.Cell.Left, 0) << Describe(t);
        EXPECT_GE(t.Cell.Top, 0) << Describe(t);
        EXPECT_LE(t.Cell.Right, MaxX()) << Describe(t);
        EXPECT_LE(t.Cell.Bottom, MaxY()) << Describe(t);
    }
}

// The screen as the start procedure leaves it, every drawing switched on,
// then the given steps without waiting.
void RunYear(int steps) {
    program_fixture::FreshProgram();
    Shown.clear();
    Gfx.WatchText = Record;
    ApplyOrbitAnswers(false, 1, 1, 0);
    Prog.InsideView = false;
    SetupScreen();
    Prog.StepDelay = -1;
    Prog.DrawEquationOfTime = true;
    Prog.DrawAnalemma = true;
    Prog.DiagramPoints = true;
    Prog.ShowSunBefore = true;
    Prog.SingleStep = false;
    DrawHeadline();
    for (int i = 0; i < steps; ++i) TimeStep();
}

// The analemma diagram's scales as the last step left the world window:
// pixels per degree of declination over pixels per minute of time.
Real AnalemmaAspect() { return Gfx.ScaleY / Gfx.ScaleX; }

struct Size {
    int32_t Width, Height;  // the screen's own pixels
    double DesktopScale;    // QT_SCALE_FACTOR of the test process
};

std::string Name(const ::testing::TestParamInfo<Size>& info) {
    const Size& s = info.param;
    return std::to_string(s.Width) + "x" + std::to_string(s.Height) +
           (s.DesktopScale != 1 ? "_desktop_scale_" + std::to_string(int(s.DesktopScale)) : "");
}

// The desktop's scale factor this process runs under (the memory platform
// has none: 1).
double DesktopScale() {
    const char* scale = std::getenv("QT_SCALE_FACTOR");
    const double s = scale ? std::strtod(scale, nullptr) : 1.0;
    return s > 0 ? s : 1.0;
}

class ScreenSizes : public ::testing::TestWithParam<Size> {
protected:
    void SetUp() override {
        screen_fixture::OpenScreen(GetParam().Width, GetParam().Height);
        if (DesktopScale() != GetParam().DesktopScale)
            GTEST_SKIP() << "runs in the test process of desktop scale " << GetParam().DesktopScale;
    }
    void TearDown() override {
        Gfx.WatchText = nullptr;
        Texts.Current = Language::German;
    }
};

TEST_P(ScreenSizes, AYearWithEveryDrawingLeavesEveryTextWholeAndApart) {
    const Size s = GetParam();
    // The logical screen: at least the reference screen where the screen has
    // its pixels, the screen itself where it is smaller.
    const double ratio = std::max(1.0, std::min(s.Width / 1920.0, s.Height / 1080.0));
    EXPECT_DOUBLE_EQ(PixelRatio(), ratio);
    EXPECT_EQ(MaxX() + 1, int32_t(std::lround(s.Width / ratio)));
    EXPECT_EQ(MaxY() + 1, int32_t(std::lround(s.Height / ratio)));

    // In every language the program speaks.
    for (int l = 0; l < LanguageCount; ++l) {
        SCOPED_TRACE(LanguageCodes[l]);
        Texts.Current = Language(l);
        RunYear(StepsPerPass);
        ExpectAllOnTheScreen();
        EXPECT_TRUE(std::any_of(Shown.begin(), Shown.end(), [](const ShownText& t) {
            return t.Text.starts_with(Text(TextKey::HeadlineBoth));
        })) << "no headline in this language";
        for (std::size_t i = 0; i < Shown.size(); ++i)
            for (std::size_t j = i + 1; j < Shown.size(); ++j)
                EXPECT_FALSE(Overlap(Shown[i].Cell, Shown[j].Cell))
                    << Describe(Shown[i]) << " meets " << Describe(Shown[j]);

        // No text on the sphere's disc (the upper half of a circle on the bottom
        // row); the key help with it.
        const SkySquare sky = SkyPlace();
        const Real cx = sky.Left + sky.Side / 2.0L, cy = sky.Top + sky.Side / 2.0L;
        const Real radius = sky.Side / 2.0L;
        int keyHelp = 0;
        for (const ShownText& t : Shown) {
            const Real nx = std::clamp<Real>(cx, t.Cell.Left, t.Cell.Right);
            const Real ny = std::clamp<Real>(cy, t.Cell.Top, t.Cell.Bottom);
            EXPECT_GT(std::hypot(nx - cx, ny - cy), radius) << Describe(t) << " on the sphere";
            if (t.Colour == Gfx.LightRed && t.Cell.Left < sky.Left && t.Cell.Top > MaxY() / 2)
                ++keyHelp;
        }
        EXPECT_GE(keyHelp, KeyHelpRows - 1) << "the key help is not all there";
    }
    Texts.Current = Language::German;

    // The figure of eight keeps the proportions it has on the reference screen.
    const Real aspect = AnalemmaAspect();
    screen_fixture::OpenScreen(1920 * DesktopScale(), 1080 * DesktopScale());
    RunYear(1);
    EXPECT_NEAR(aspect / AnalemmaAspect(), 1.0, 0.02);
}

INSTANTIATE_TEST_SUITE_P(Classrooms, ScreenSizes,
                         ::testing::Values(Size{1024, 768, 1}, Size{1280, 800, 1},
                                           Size{1366, 768, 1}, Size{1920, 1080, 1},
                                           Size{2560, 1440, 1}, Size{3840, 2160, 1},
                                           Size{1920, 1080, 2}),
                         Name);

// The smallest screens: nothing is cut off at the screen's edges.
TEST(SmallScreen, At800x600NoTextIsCutOff) {
    if (DesktopScale() != 1) GTEST_SKIP();
    screen_fixture::OpenScreen(800, 600);
    RunYear(StepsPerPass);
    ExpectAllOnTheScreen();
    Gfx.WatchText = nullptr;
}

// Above the sky's square only the Sun of the step stands: the clearing
// before each sky picture takes the whole disc of the last step's Sun on the
// sphere's rim, at every size (the smaller the sphere, the closer the Sun
// comes to the rim).
TEST(SkyPicture, NoEarlierSunStaysAboveTheSquare) {
    if (DesktopScale() != 1) GTEST_SKIP();
    int nearRim = 0;  // sizes where a Sun reaches above the square
    for (const Size& s : {Size{800, 600, 1}, Size{1024, 768, 1}, Size{1280, 800, 1},
                          Size{1366, 768, 1}, Size{1920, 1080, 1}}) {
        SCOPED_TRACE(std::to_string(s.Width) + "x" + std::to_string(s.Height));
        screen_fixture::OpenScreen(s.Width, s.Height);
        RunYear(0);
        Gfx.WatchText = nullptr;
        Prog.ShowSunBefore = false;
        const SkySquare sky = SkyPlace();
        const DeviceColour sunColour = Gfx.ColourTable[Gfx.LightRed];
        constexpr int32_t Rows = 12, SunReach = 7;  // rows looked at; a Sun's ink from its centre
        int32_t highest = sky.Bottom, astray = 0;
        for (int step = 0; step < StepsPerPass; ++step) {
            TimeStep();
            const int32_t sunX = Prog.AnalemmaX[Prog.AnalemmaCount - 1];
            const int32_t sunY = Prog.AnalemmaY[Prog.AnalemmaCount - 1];
            highest = std::min(highest, sunY);
            for (int32_t y = sky.Top - Rows; y < sky.Top; ++y)
                for (int32_t x = sky.Left - SkyInkReach; x <= sky.Right + SkyInkReach; ++x)
                    astray += GetPixel(x, y) == sunColour &&
                              (std::abs(x - sunX) > SunReach || std::abs(y - sunY) > SunReach);
        }
        nearRim += highest - sky.Top < SunReach;
        EXPECT_EQ(astray, 0) << "pixels of earlier Suns above the sky's square";
    }
    EXPECT_GT(nearRim, 0) << "no Sun reached above the square: the test would see nothing";
}

// The picture after a change of size is the one a start at the new size
// draws after as many steps: nothing of the old picture is left.
TEST(ScreenChange, RedrawsTheYearSoFarForTheNewSize) {
    if (DesktopScale() != 1) GTEST_SKIP();
    struct Change {
        Size From, To;
    };
    for (const Change& c : {Change{{1920, 1080, 1}, {1024, 768, 1}},
                            Change{{1024, 768, 1}, {3840, 2160, 1}},
                            Change{{1366, 768, 1}, {1920, 1080, 1}}}) {
        SCOPED_TRACE(std::to_string(c.To.Width) + "x" + std::to_string(c.To.Height));
        constexpr int Steps = 60;
        screen_fixture::OpenScreen(c.To.Width, c.To.Height);
        RunYear(Steps);
        FlushScreen();
        const Platform::Surface fresh = Platform::Framebuffer();
        const std::vector<uint32_t> expected(fresh.Pixels,
                                             fresh.Pixels + int64_t(fresh.Stride) * fresh.Height);

        screen_fixture::OpenScreen(c.From.Width, c.From.Height);
        RunYear(Steps);
        Win.ResizeHook = RedrawYear;
        Win.Started = true;
        screen_fixture::OpenScreen(c.To.Width, c.To.Height);  // the program redraws
        Win.ResizeHook = [] {};
        FlushScreen();
        const Platform::Surface now = Platform::Framebuffer();
        ASSERT_EQ(now.Width, fresh.Width);
        ASSERT_EQ(now.Height, fresh.Height);
        const std::vector<uint32_t> got(now.Pixels, now.Pixels + int64_t(now.Stride) * now.Height);
        int64_t differ = 0;
        int64_t x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;
        for (std::size_t i = 0; i < got.size(); ++i)
            if (got[i] != expected[i]) {
                const int64_t x = int64_t(i) % now.Stride, y = int64_t(i) / now.Stride;
                ++differ;
                x1 = std::min(x1, x), x2 = std::max(x2, x), y1 = std::min(y1, y), y2 = std::max(y2, y);
            }
        EXPECT_EQ(differ, 0) << "pixels unlike a fresh start's, in " << x1 << ".." << x2 << " x "
                             << y1 << ".." << y2;
        EXPECT_EQ(Year.StepIndex, Steps);
        EXPECT_TRUE(Prog.DrawAnalemma && Prog.DrawEquationOfTime && Prog.DiagramPoints &&
                    Prog.ShowSunBefore && !Prog.SingleStep);
    }
}

}  // namespace
