// The equation of time's two parts on the screen ("k"): with "k" off the
// program draws what it drew before it had them; with "k" on their legends
// stand apart from every curve, and the sky shows the mean Sun and the
// ecliptic mean Sun where the model puts them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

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

struct Orbit {
    bool changed;
    Real obliquity, eccentricity, shiftDays;
};

// A start with the orbit and the view given, every drawing on (the analemma
// as asked) and the parts as asked, at the screen's size.
void StartYear(const Orbit& o, bool inside, bool parts, bool analemma = true) {
    program_fixture::FreshProgram();
    ApplyOrbitAnswers(o.changed, o.obliquity, o.eccentricity, o.shiftDays);
    Prog.InsideView = inside;
    SetupScreen();
    Prog.DrawEquationOfTime = true;
    Prog.DrawAnalemma = analemma;
    Prog.DiagramPoints = true;
    Prog.ShowSunBefore = true;
    Prog.DrawParts = parts;
    Prog.SingleStep = false;
    Prog.StepDelay = -1;
    DrawHeadline();
}

std::vector<uint32_t> Picture() {
    FlushScreen();
    const Platform::Surface s = Platform::Framebuffer();
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < s.Height; ++y)
        pixels.insert(pixels.end(), s.Pixels + y * s.Stride, s.Pixels + y * s.Stride + s.Width);
    return pixels;
}

// One pass and a half, so that the second pass draws over the first.
constexpr int StepsOfTheRun = StepsPerPass + 60;

struct LeftOut {
    LeftOut() { PartsDrawingLeftOut = true; }
    ~LeftOut() { PartsDrawingLeftOut = false; }
};

TEST(PartsOnTheScreen, KOffDrawsWhatTheProgramWithoutThePartsDraws) {
    screen_fixture::OpenScreen(1024, 768);
    const std::vector<Orbit> orbits = {{false, 1, 1, 0}, {true, 0.5L, 3, 20}, {true, 0, 0, 0}};
    for (const Orbit& o : orbits)
        for (const bool inside : {false, true}) {
            SCOPED_TRACE(std::to_string(double(o.obliquity)) + " " +
                         std::to_string(double(o.eccentricity)) + (inside ? " inside" : ""));
            std::vector<uint32_t> without, off, on;
            {
                // The parts' drawing left out, even with "k" on.
                const LeftOut leftOut;
                StartYear(o, inside, true);
                for (int i = 0; i < StepsOfTheRun; ++i) TimeStep();
                without = Picture();
            }
            StartYear(o, inside, false);
            for (int i = 0; i < StepsOfTheRun; ++i) TimeStep();
            off = Picture();
            EXPECT_TRUE(off == without) << "\"k\" off draws something of the parts";

            StartYear(o, inside, true);
            for (int i = 0; i < StepsOfTheRun; ++i) TimeStep();
            on = Picture();
            EXPECT_FALSE(on == without) << "\"k\" on draws nothing";
        }
}

// The centre of the filled disc of the colour in the box (pixels whose
// neighbours all have it: thin lines of the colour do not count), and how
// many such pixels there are.
struct Disc {
    Real X = 0, Y = 0;
    int Count = 0;
};
Disc FindDisc(int32_t colour, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const DeviceColour c = Gfx.ColourTable[colour];
    Disc d;
    Real sx = 0, sy = 0;
    for (int32_t y = top + 1; y < bottom; ++y)
        for (int32_t x = left + 1; x < right; ++x) {
            bool inside = true;
            for (int32_t dy = -1; dy <= 1 && inside; ++dy)
                for (int32_t dx = -1; dx <= 1 && inside; ++dx)
                    inside = GetPixel(x + dx, y + dy) == c;
            if (!inside) continue;
            sx += x;
            sy += y;
            ++d.Count;
        }
    if (d.Count > 0) {
        d.X = sx / d.Count;
        d.Y = sy / d.Count;
    }
    return d;
}

// The true Sun's place on the last sky picture, as the sky keeps it.
struct Place {
    Real X, Y;
};
Place TrueSun() {
    const int32_t n = std::max(0, Prog.AnalemmaCount - 1);
    return {Real(Prog.AnalemmaX[n]), Real(Prog.AnalemmaY[n])};
}

Disc SkyDisc(int32_t colour) {
    const SkySquare sky = SkyPlace();
    return FindDisc(colour, sky.Left, sky.Top, sky.Right, std::min(sky.Bottom, MaxY()));
}

// Steps of the first pass with the sky drawn at each; calls check(step)
// after each.
template <class Check>
void RunSteps(int steps, Check check) {
    for (int i = 0; i < steps; ++i) {
        const int32_t step = Year.StepIndex;
        TimeStep();
        check(step);
    }
}

class ThreeSuns : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { screen_fixture::OpenScreen(1920, 1080); }
};

TEST_P(ThreeSuns, TheEclipticMeanSunMeetsTheTrueSunAtPerihelion) {
    for (const Real shiftDays : {0.0L, 100.0L, -150.0L}) {
        SCOPED_TRACE(std::to_string(double(shiftDays)));
        const Orbit o{shiftDays != 0, 1, 1, shiftDays};
        // The step nearest to the perihelion passage: the mean anomaly
        // nearest to a whole turn.
        StartYear(o, GetParam(), false, false);
        int32_t perihelion = -1;
        Real nearest = 10;
        RunSteps(StepsPerPass - 1, [&](int32_t step) {
            const Real m = std::min(Sun.MeanAnomaly, TwoPi - Sun.MeanAnomaly);
            if (m < nearest) {
                nearest = m;
                perihelion = step;
            }
        });
        ASSERT_LT(nearest, 2 * DegToRad);

        StartYear(o, GetParam(), true, false);
        RunSteps(perihelion + 1, [](int32_t) {});
        const Disc ecliptic = SkyDisc(EccentricityPartColour());
        ASSERT_GT(ecliptic.Count, 5) << "no ecliptic mean Sun at step " << perihelion;
        const Place sun = TrueSun();
        EXPECT_LE(std::hypot(ecliptic.X - sun.X, ecliptic.Y - sun.Y), 2)
            << "step " << perihelion << ": " << ecliptic.X << "," << ecliptic.Y << " against "
            << sun.X << "," << sun.Y;
        // Three months later the two stand apart.
        RunSteps(30, [](int32_t) {});
        const Disc later = SkyDisc(EccentricityPartColour());
        const Place sunLater = TrueSun();
        EXPECT_GT(std::hypot(later.X - sunLater.X, later.Y - sunLater.Y), 10);
    }
}

TEST_P(ThreeSuns, AtZeroTheMeanSunHasTheTrueSunsRightAscension) {
    // The picture's x is the sphere's X: the turn about the pole and the
    // tilt about the east-west axis keep a point's hour circle at
    // x = cos(delta) * (x of its foot on the equator), from the centre.
    StartYear({false, 1, 1, 0}, GetParam(), true, false);
    const SkySquare sky = SkyPlace();
    const Real cx = sky.Left + (sky.Right - sky.Left) / 2.0L;
    struct Sample {
        Real Z, Miss;  // minutes; pixels off the true Sun's hour circle
    };
    std::vector<Sample> samples;
    RunSteps(StepsPerPass - 1, [&](int32_t) {
        const Disc mean = SkyDisc(ObliquityPartColour());
        ASSERT_GT(mean.Count, 5);
        const Place sun = TrueSun();
        // The mean Sun on the equator, the true Sun on its own hour circle.
        const Real miss = (sun.X - cx) - std::cos(Sun.SunDeclination) * (mean.X - cx);
        samples.push_back({Year.EquationOfTime, miss});
    });
    int crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const Sample& a = samples[i - 1];
        const Sample& b = samples[i];
        if ((a.Z < 0) == (b.Z < 0)) continue;
        ++crossings;
        const Real missAtZero = a.Miss + (b.Miss - a.Miss) * (0 - a.Z) / (b.Z - a.Z);
        EXPECT_LE(std::fabs(missAtZero), 1.0L) << "crossing after sample " << i;
        // Away from 0 the two are apart.
    }
    EXPECT_EQ(crossings, 4);
    const auto widest = std::max_element(samples.begin(), samples.end(), [](const Sample& a, const Sample& b) {
        return std::fabs(a.Z) < std::fabs(b.Z);
    });
    EXPECT_GT(std::fabs(widest->Miss), 20);
}

TEST_P(ThreeSuns, WithBothEffectsOffAllThreeCoincide) {
    StartYear({true, 0, 0, 0}, GetParam(), true, false);
    RunSteps(StepsPerPass - 1, [](int32_t step) {
        if (step % 10 != 0) return;
        const Place sun = TrueSun();
        const Disc mean = SkyDisc(ObliquityPartColour());
        ASSERT_GT(mean.Count, 5) << "step " << step;
        // Within the rounding of the picture's pixels (a place on the
        // meridian line lies halfway between two columns).
        EXPECT_LE(std::hypot(mean.X - sun.X, mean.Y - sun.Y), 1.5L) << "step " << step;
        // The ecliptic mean Sun lies under the mean Sun: what shows of its
        // colour is its rim at most, round the true Sun's place.
        const SkySquare sky = SkyPlace();
        const DeviceColour green = Gfx.ColourTable[EccentricityPartColour()];
        int shown = 0, apart = 0;
        for (int32_t y = sky.Top; y <= std::min(sky.Bottom, MaxY()); ++y)
            for (int32_t x = sky.Left; x <= sky.Right; ++x) {
                if (GetPixel(x, y) != green) continue;
                ++shown;
                apart += std::hypot(x - sun.X, y - sun.Y) > 6;
            }
        EXPECT_EQ(apart, 0) << "step " << step;
        EXPECT_LE(shown, 12) << "step " << step;
    });
}

INSTANTIATE_TEST_SUITE_P(Views, ThreeSuns, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "Inside" : "Outside");
                         });

// The legends' box: its pixels are white or of the parts' colours (their
// blends with white where the texts are smoothed) only, all year, on the
// classrooms' screens and in both languages.
struct Size {
    int32_t Width, Height;
};
class PartsLegends : public ::testing::TestWithParam<Size> {
protected:
    void SetUp() override { screen_fixture::OpenScreen(GetParam().Width, GetParam().Height); }
    void TearDown() override { Texts.Current = Language::German; }
};

// Green and magenta, and white, mixed with white: red and blue alike, green
// above them, below them or, in white, equal to them.
bool LegendInk(DeviceColour p) {
    const uint32_t r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF;
    return r == b && (g != r || r == 0xFF);
}

TEST_P(PartsLegends, MeetNoCurveAndNoTextAllYear) {
    for (const Language language : {Language::German, Language::English}) {
        SCOPED_TRACE(int(language));
        Texts.Current = language;
        StartYear({false, 1, 1, 0}, false, true);
        RunSteps(StepsPerPass + 10, [](int32_t) {});
        SetFont("Courier", 10, Regular);
        const int32_t textWidth = std::max(TextWidth(Text(TextKey::PartEccentricity)),
                                           TextWidth(Text(TextKey::PartObliquity)));
        // The legends: the pixels of the parts' own colours in the
        // diagram's top band, above every curve point.
        const DeviceColour ecc = Gfx.ColourTable[EccentricityPartColour()];
        const DeviceColour obl = Gfx.ColourTable[ObliquityPartColour()];
        int32_t left = MaxX(), top = MaxY(), right = 0, bottom = 0;
        for (int32_t y = DiagramTop; y <= DiagramTop + 3 * Gfx.CharHeight; ++y)
            for (int32_t x = DiagramLeft; x <= DiagramRight(); ++x) {
                const DeviceColour p = GetPixel(x, y);
                if (p != ecc && p != obl) continue;
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
        ASSERT_LT(left, right) << "no legends";
        EXPECT_GE(right - left, textWidth);
        EXPECT_GE(bottom - top, Gfx.CharHeight);
        for (int32_t y = top - 2; y <= bottom + 2; ++y)
            for (int32_t x = left - 2; x <= right + 2; ++x) {
                ASSERT_TRUE(LegendInk(GetPixel(x, y)))
                    << x << "," << y << ": " << std::hex << GetPixel(x, y);
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Classrooms, PartsLegends,
                         ::testing::Values(Size{1024, 768}, Size{1920, 1080}, Size{3840, 2160}),
                         [](const ::testing::TestParamInfo<Size>& i) {
                             return std::to_string(i.param.Width) + "x" + std::to_string(i.param.Height);
                         });

// The texts on the screen after a year with "k" on: the last one drawn at
// each place, without its blanks, white ones left out.
struct ShownText {
    PixelBox Cell;
    std::string Text;
};
std::vector<ShownText> Shown;
void Record(const TextCell& drawn) {
    if (drawn.Width <= 0) return;
    const PixelBox whole{drawn.Left, drawn.Top, drawn.Left + drawn.Width - 1,
                         drawn.Top + drawn.Height - 1};
    // A white text erases the texts inside its cell.
    if (drawn.Colour == Gfx.White) {
        std::erase_if(Shown, [&](const ShownText& t) {
            return t.Cell.Left >= whole.Left && t.Cell.Right <= whole.Right &&
                   t.Cell.Top >= whole.Top && t.Cell.Bottom <= whole.Bottom;
        });
        return;
    }
    const std::size_t first = drawn.Text.find_first_not_of(' ');
    if (first == std::string::npos) return;
    const std::size_t last = drawn.Text.find_last_not_of(' ');
    PixelBox cell = whole;
    cell.Left += TextWidth(drawn.Text.substr(0, first));
    cell.Right -= TextWidth(drawn.Text.substr(last + 1));
    // One drawn where another began replaces it.
    std::erase_if(Shown, [&](const ShownText& t) {
        return t.Cell.Left == cell.Left && t.Cell.Top == cell.Top;
    });
    Shown.push_back({cell, drawn.Text.substr(first, last - first + 1)});
}

TEST_P(PartsLegends, TheValuesInTheTextBlockMeetNoOtherText) {
    for (const Language language : {Language::German, Language::English}) {
        SCOPED_TRACE(int(language));
        Texts.Current = language;
        // A changed orbit: the text block shows its factors too.
        StartYear({true, 2, 3, 10}, false, true);
        Shown.clear();
        Gfx.WatchText = Record;
        RunSteps(StepsPerPass, [](int32_t) {});
        Gfx.WatchText = nullptr;
        std::vector<const ShownText*> values;
        for (const ShownText& t : Shown) {
            for (const TextKey key : {TextKey::LabelPartsTotal, TextKey::LabelPartEccentricity,
                                      TextKey::LabelPartObliquity}) {
                std::string label = Text(key);
                label = label.substr(label.find_first_not_of(' '));
                if (t.Text.starts_with(label)) values.push_back(&t);
            }
            for (const TextKey key : {TextKey::PartEccentricity, TextKey::PartObliquity})
                if (t.Text == Text(key)) values.push_back(&t);
        }
        EXPECT_EQ(values.size(), 5u);
        for (const ShownText* v : values) {
            EXPECT_GE(v->Cell.Left, 0) << v->Text;
            EXPECT_LE(v->Cell.Right, MaxX()) << v->Text;
            EXPECT_LE(v->Cell.Bottom, MaxY()) << v->Text;
            for (const ShownText& t : Shown) {
                if (&t == v) continue;
                EXPECT_FALSE(t.Cell.Meets(v->Cell)) << '"' << v->Text << "\" meets \"" << t.Text << '"';
            }
        }
        // Off the sphere's disc.
        const SkySquare sky = SkyPlace();
        const Real cx = sky.Left + sky.Side / 2.0L, cy = sky.Top + sky.Side / 2.0L;
        for (const ShownText* v : values) {
            const Real nx = std::clamp<Real>(cx, v->Cell.Left, v->Cell.Right);
            const Real ny = std::clamp<Real>(cy, v->Cell.Top, v->Cell.Bottom);
            EXPECT_GT(std::hypot(nx - cx, ny - cy), sky.Side / 2.0L) << v->Text << " on the sphere";
        }
    }
}

TEST(PartsOnTheScreen, TheKeyTurnsThemOnAndOffAndOffTakesTheirTextsAway) {
    screen_fixture::OpenScreen(1024, 768);
    StartYear({false, 1, 1, 0}, false, false);
    Win.Started = true;
    for (int i = 0; i < 20; ++i) TimeStep();
    const DeviceColour green = Gfx.ColourTable[EccentricityPartColour()];
    auto greenPixels = [&] {
        int n = 0;
        for (int32_t y = 0; y <= MaxY(); ++y)
            for (int32_t x = 0; x <= MaxX(); ++x) n += GetPixel(x, y) == green;
        return n;
    };
    EXPECT_EQ(greenPixels(), 0);
    Win.KeyBuffer += 'k';
    StepProcedure();
    EXPECT_TRUE(Prog.DrawParts);
    EXPECT_GT(greenPixels(), 0);
    for (int i = 0; i < 5; ++i) TimeStep();
    const int onDiagram = greenPixels();
    Win.KeyBuffer += 'k';
    StepProcedure();
    EXPECT_FALSE(Prog.DrawParts);
    // The legends, the text block's lines and the Sun on the sky are gone;
    // the curves' pieces stay until the next pass comes by.
    const int afterOff = greenPixels();
    EXPECT_LT(afterOff, onDiagram);
    EXPECT_GT(afterOff, 0);
    for (int i = 0; i < StepsPerPass; ++i) TimeStep();
    EXPECT_EQ(greenPixels(), 0);
}

}  // namespace
