// The sky for the observer's latitude, the text block's lines of the Sun's
// day and the year's sunrise and sunset ("u") on the screen. At the default
// latitude the picture is the one the program always drew; south of the
// equator the noon view looks north and the analemma stands the other way
// up; at the pole the equator is the horizon, at the equator it passes
// through the zenith.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "analemma/observer.h"
#include "analemma/program.h"
#include "analemma/screen.h"
#include "analemma/sunmodel.h"
#include "analemma/year.h"
#include "graphics/graphics.h"
#include "maths/maths.h"
#include "platform/platform.h"
#include "support/program_fixture.h"
#include "support/screen_fixture.h"
#include "texts/texts.h"
#include "window/window.h"

namespace {

constexpr Real Deg = DegToRad;

// A start with the orbit kept, seen from outside or inside, at the latitude.
void StartAt(Real latitude, bool inside = false) {
    program_fixture::FreshProgram();
    ApplyOrbitAnswers(false, 1, 1, 0);
    Observer.Latitude = latitude;
    Prog.InsideView = inside;
    SetupScreen();
    Prog.SingleStep = false;
    Prog.StepDelay = -1;
    Win.Started = true;
}

std::vector<uint32_t> Picture() {
    FlushScreen();
    const Platform::Surface s = Platform::Framebuffer();
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < s.Height; ++y)
        pixels.insert(pixels.end(), s.Pixels + y * s.Stride, s.Pixels + y * s.Stride + s.Width);
    return pixels;
}

// A point of the sphere (right ascension, declination, radians) in the
// picture through the view matrix alone (the sky's turn left out).
Vector Seen(const Matrix& M, Real lon, Real lat) {
    Vector v;
    SphericalToVector(Spherical{1, lon, lat}, v);
    MatrixTimesVector(M, v);
    return v;
}

// The texts drawn, for the titles and the text block.
std::vector<std::string> Drawn;
void Watch(const TextCell& cell) { Drawn.push_back(cell.Text); }
bool WasDrawn(const std::string& text) {
    for (const std::string& t : Drawn)
        if (t == text) return true;
    return false;
}
bool WasDrawnStarting(const std::string& start) {
    for (const std::string& t : Drawn)
        if (t.rfind(start, 0) == 0) return true;
    return false;
}

TEST(LatitudeSky, TheDefaultTiltIsTheSkyAlwaysDrawn) {
    // The seed's tilt of 55 degrees, one way from inside and the other from
    // outside: the same matrix to the last bit, so the same picture.
    for (const bool inside : {false, true}) {
        Matrix seed, now;
        RotationX(inside ? 0.9599310885968812673L : -0.9599310885968812673L, seed);
        SkyViewMatrix(inside, DefaultLatitude, now);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) EXPECT_EQ(now.E[r][c], seed.E[r][c]) << r << c;
    }
}

TEST(LatitudeSky, PoleAndEquatorStandWhereTheLatitudePutsThem) {
    for (const Real phi : {-90.0L, -50.0L, -35.0L, -0.5L, 0.0L, 20.0L, 35.0L, 66.5L, 90.0L})
        for (const bool inside : {false, true}) {
            SCOPED_TRACE(std::to_string(double(phi)) + (inside ? " inside" : " outside"));
            Matrix M;
            SkyViewMatrix(inside, phi, M);
            // The raised pole (the north pole in the north, the south pole in
            // the south) at the altitude |phi|, behind the view's shown half
            // (seen from outside the front half is shown, from inside the back).
            const Vector pole = Seen(M, 0, (phi >= 0 ? 90 : -90) * Deg);
            EXPECT_NEAR(pole.Z, std::sin(std::fabs(phi) * Deg), 1e-15L);
            if (std::fabs(phi) < 90) {
                EXPECT_TRUE(inside ? pole.Y < 0 : pole.Y > 0) << pole.Y;
            }
            // The equator's highest point 90 - |phi| up, on the meridian line
            // (the picture's middle), in the shown half.
            Real highest = -2;
            Vector top{};
            for (int k = 0; k < 3600; ++k) {
                const Vector v = Seen(M, k * 0.1L * Deg, 0);
                if (v.Z > highest) highest = v.Z, top = v;
            }
            EXPECT_NEAR(highest, std::cos(phi * Deg), 1e-6L);
            if (std::fabs(phi) < 90) {
                EXPECT_NEAR(top.X, 0, 2e-3L);
                EXPECT_TRUE(inside ? top.Y >= -1e-15L : top.Y <= 1e-15L) << top.Y;
            }
        }
    // At the pole the whole equator lies in the horizon.
    Matrix pole;
    SkyViewMatrix(false, 90, pole);
    for (int k = 0; k < 36; ++k) EXPECT_NEAR(Seen(pole, k * 10 * Deg, 0).Z, 0, 1e-15L);
}

TEST(LatitudeSky, SouthOfTheEquatorTheNoonSkyLooksNorthAndDecemberStandsHigher) {
    screen_fixture::OpenScreen(1024, 768);
    for (const bool inside : {false, true}) {
        SCOPED_TRACE(inside ? "inside" : "outside");
        for (const Real phi : {-35.0L, 35.0L}) {
            StartAt(phi, inside);
            Drawn.clear();
            Gfx.WatchText = Watch;
            // Step 59 is 26 June, step 119 is 23 December.
            int32_t june = 0, december = 0;
            for (int i = 0; i <= 119; ++i) {
                TimeStep();
                if (i == 59) june = Prog.AnalemmaY[Prog.AnalemmaCount - 1];
                if (i == 119) december = Prog.AnalemmaY[Prog.AnalemmaCount - 1];
            }
            Gfx.WatchText = nullptr;
            const bool south = phi < 0;
            // Screen rows grow downwards: higher on the picture is smaller.
            if (south) {
                EXPECT_LT(december, june);
            } else {
                EXPECT_LT(june, december);
            }
            const TextKey north = inside ? TextKey::ViewInsideNorth : TextKey::ViewOutsideNorth;
            const TextKey southward = inside ? TextKey::ViewInside : TextKey::ViewOutside;
            EXPECT_EQ(WasDrawn(Text(north)), south);
            EXPECT_EQ(WasDrawn(Text(southward)), !south);
        }
    }
}

TEST(LatitudeSky, AtThePoleTheSunStandsSinDeltaOfTheRadiusUp) {
    screen_fixture::OpenScreen(1920, 1080);
    StartAt(90);
    const SkySquare sky = SkyPlace();
    const Real radius = sky.Side / 2.0L;
    const int32_t horizon = sky.Top + sky.Side / 2;  // the square's middle row
    int checked = 0;
    for (int i = 0; i < StepsPerPass - 1; ++i) {
        TimeStep();
        if (Prog.AnalemmaCount >= MaxAnalemmaCount) break;
        const Real up = horizon - Prog.AnalemmaY[Prog.AnalemmaCount - 1];  // pixels
        EXPECT_NEAR(up, std::sin(Sun.SunDeclination) * radius, 1.5L) << i;
        ++checked;
    }
    EXPECT_GT(checked, 100);
}

TEST(LatitudeSky, AtTheEquatorTheEquatorPassesThroughTheTopOfTheSphere) {
    screen_fixture::OpenScreen(1024, 768);
    StartAt(0);
    // The equator's points through the view: the highest one is the top.
    Real highest = -2;
    for (int k = 0; k < 3600; ++k) highest = std::max(highest, Seen(Prog.ViewMatrix, k * 0.1L * Deg, 0).Z);
    EXPECT_NEAR(highest, 1, 1e-12L);
    // And on the screen: the equator's light blue at the sphere's top, on
    // the meridian line's column just beside it.
    const SkySquare sky = SkyPlace();
    const int32_t top = sky.Top + 1, middle = (sky.Left + sky.Right) / 2;
    bool blue = false;
    for (int32_t dx = -40; dx <= 40; ++dx)
        for (int32_t dy = 0; dy <= 3; ++dy)
            blue = blue || GetPixel(middle + dx, top + dy) == Gfx.ColourTable[Gfx.LightBlue];
    EXPECT_TRUE(blue);
}

TEST(SunLines, OnlyAwayFromTheDefaultLatitudeOrWithU) {
    screen_fixture::OpenScreen(1024, 768);
    const std::string noon = Text(TextKey::LabelNoonAltitude);
    const std::string place = Text(TextKey::LabelLatitude);
    struct Case {
        Real phi;
        bool u, lines, latitudeLine;
    };
    for (const Case& c : {Case{35, false, false, false}, Case{35, true, true, false},
                          Case{50, false, true, true}, Case{-70, false, true, true}}) {
        SCOPED_TRACE(std::to_string(double(c.phi)) + (c.u ? " u" : ""));
        StartAt(c.phi);
        Prog.ShowSunTimes = c.u;
        Drawn.clear();
        Gfx.WatchText = Watch;
        for (int i = 0; i < 60; ++i) TimeStep();
        Gfx.WatchText = nullptr;
        EXPECT_EQ(WasDrawnStarting(noon), c.lines);
        EXPECT_EQ(WasDrawnStarting(place), c.latitudeLine);
        // The key help names "u" in the row of "m", at every latitude.
        for (int k = 0; k < KeyHelpRows; ++k) {
            const bool u = KeyHelpRow(k).find("\"u\"") != std::string::npos;
            EXPECT_EQ(u, k == 4) << k;
        }
    }
    // At 70 south in late June the Sun does not rise: polar night.
    StartAt(-70);
    Drawn.clear();
    Gfx.WatchText = Watch;
    for (int i = 0; i <= 59; ++i) TimeStep();
    Gfx.WatchText = nullptr;
    EXPECT_TRUE(WasDrawnStarting(Text(TextKey::LabelSunrise) + Text(TextKey::PolarNight)));
}

// The pixels of the year diagram in a colour.
int CountInDiagram(uint32_t colour) {
    FlushScreen();
    int n = 0;
    for (int32_t y = DiagramTop; y <= DiagramBottom(); ++y)
        for (int32_t x = DiagramLeft; x <= DiagramRight(); ++x) n += GetPixel(x, y) == colour;
    return n;
}

void Key(char key) {
    Win.KeyBuffer += key;
    StepProcedure();
}

TEST(SunTimesKey, ThirdScaleOnAWideScreenTheTrueSolarDaysPlaceOnANarrowOne) {
    struct Case {
        int32_t width, height;
        bool fits;
    };
    for (const Case& c : {Case{1920, 1080, true}, Case{1024, 768, false}}) {
        SCOPED_TRACE(std::to_string(c.width));
        screen_fixture::OpenScreen(c.width, c.height);
        StartAt(50);
        EXPECT_EQ(SunTimesScaleFits(), c.fits);
        for (int i = 0; i < 40; ++i) TimeStep();
        const uint32_t blue = Gfx.ColourTable[Gfx.Blue], brown = Gfx.ColourTable[SunTimesColour()];
        const int blueBefore = CountInDiagram(blue);
        EXPECT_EQ(CountInDiagram(brown), 0);
        Key('u');
        EXPECT_TRUE(Prog.ShowSunTimes);
        EXPECT_GT(CountInDiagram(brown), 1000);
        // The true solar day's curve stays beside a third scale, and goes
        // where the hours take its place.
        if (c.fits) {
            EXPECT_GT(CountInDiagram(blue), blueBefore / 2);
        } else {
            EXPECT_LT(CountInDiagram(blue), blueBefore / 10);
        }
        Drawn.clear();
        Gfx.WatchText = Watch;
        DrawHeadline();
        Gfx.WatchText = nullptr;
        EXPECT_EQ(WasDrawn(HeadlineText(false, true, true, true, true)), !c.fits);
        EXPECT_EQ(WasDrawn(HeadlineText(false, true, true, true, false)), c.fits);
        Key('u');
        EXPECT_FALSE(Prog.ShowSunTimes);
        EXPECT_EQ(CountInDiagram(brown), 0);
        EXPECT_GT(CountInDiagram(blue), blueBefore / 2);
    }
}

TEST(SunTimesKey, OnAndOffAgainLeavesThePictureOfARedraw) {
    // "u" twice: the year drawn anew as it was, the headline as before.
    screen_fixture::OpenScreen(1024, 768);
    StartAt(DefaultLatitude);
    for (int i = 0; i < 50; ++i) TimeStep();
    Key('u');
    Key('u');
    const std::vector<uint32_t> twice = Picture();
    StartAt(DefaultLatitude);
    for (int i = 0; i < 51; ++i) TimeStep();
    RedrawYear();
    TimeStep();
    EXPECT_TRUE(Picture() == twice);
}

TEST(SunTimesKey, EveryStartBeginsWithoutIt) {
    screen_fixture::OpenScreen(1024, 768);
    StartAt(50);
    Key('u');
    ASSERT_TRUE(Prog.ShowSunTimes);
    SetupScreen();
    EXPECT_FALSE(Prog.ShowSunTimes);
}

}  // namespace
