// The set-up screen and the year's run, drawn on the offscreen framebuffer
// and checked as a viewer would check them: where the Sun, the curves and
// the dots are, in which colour, and which texts stand where. A text is
// recognised by drawing the expected text at a clean spot of the screen in
// the same font and comparing the pixels, so no picture of a font is kept.

#include <gtest/gtest.h>


#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "analemma/program.h"
#include "analemma/screen.h"
#include "analemma/sunmodel.h"
#include "analemma/year.h"
#include "graphics/graphics.h"
#include "maths/maths.h"
#include "sphere/sphere.h"
#include "support/locale_scope.h"
#include "support/program_fixture.h"
#include "support/screen_fixture.h"
#include "texts/texts.h"
#include "window/window.h"

// A box of pixels, both corners included.
struct Box {
    int32_t Left, Top, Right, Bottom;
    bool contains(int32_t x, int32_t y) const {
        return x >= Left && x <= Right && y >= Top && y <= Bottom;
    }
    Box adjusted(int32_t dl, int32_t dt, int32_t dr, int32_t db) const {
        return Box{Left + dl, Top + dt, Right + dr, Bottom + db};
    }
};

namespace {

constexpr Real Deg = DegToRad;

DeviceColour Rgb(int32_t colour) { return Gfx.ColourTable[colour]; }

// Some pixel of the square of the given half side around (x, y) has the colour.
bool ColourNear(int32_t x, int32_t y, int32_t half, int32_t colour) {
    const DeviceColour c = Rgb(colour);
    for (int32_t dy = -half; dy <= half; ++dy)
        for (int32_t dx = -half; dx <= half; ++dx)
            if (GetPixel(x + dx, y + dy) == c) return true;
    return false;
}

std::vector<DeviceColour> Grab(int32_t x, int32_t y, int32_t w, int32_t h) {
    std::vector<DeviceColour> pixels;
    for (int32_t j = 0; j < h; ++j)
        for (int32_t i = 0; i < w; ++i) pixels.push_back(GetPixel(x + i, y + j));
    return pixels;
}

bool AllWhite(int32_t x, int32_t y, int32_t w, int32_t h) {
    for (DeviceColour p : Grab(x, y, w, h))
        if (p != Rgb(Gfx.White)) return false;
    return true;
}

// Whether the text stands with its left edge at x and its lower edge at y,
// in the current font and the given colour, on the white text background:
// drawing it there once more must change no pixel, and the place right of
// it is white (no longer text stands there).
bool TextAt(int32_t x, int32_t y, const std::string& text, int32_t colour) {
    const int32_t w = TextWidth(text), h = Gfx.CharHeight;
    const int32_t gx = x - 3, gy = y - 2 * h, gw = w + 6, gh = 2 * h + 4;
    const auto before = Grab(gx, gy, gw, gh);
    const uint8_t ha = Gfx.HorizAlign, va = Gfx.VertAlign;
    SetTextAlign(0, 0);
    OutTextAt(x, y, text, colour);
    SetTextAlign(ha, va);
    return Grab(gx, gy, gw, gh) == before && AllWhite(x + w, y - h + 2, Gfx.CharWidth, h - 2);
}

// The year diagram of 1920 x 1080: viewport 250 .. 1869 across, 50 .. 489
// down; 366 days, +-20 minutes, +-30 seconds.
int32_t DayX(Real day) { return int32_t(std::nearbyint(day * 1619.0L / 366 + 250)); }
int32_t MinuteY(Real z) { return int32_t(std::nearbyint((20 - z) * 439.0L / 40 + 50)); }
int32_t SecondY(Real t) { return int32_t(std::nearbyint((30 - t) * 439.0L / 60 + 50)); }

// The sphere of 1920 x 1080: the square 740 .. 1819 across, 539 .. 1618
// down, for the world -1 .. 1 both ways.
int32_t SkyX(Real x) { return int32_t(std::nearbyint((x + 1) * 539.5L + 740)); }
int32_t SkyY(Real y) { return int32_t(std::nearbyint((1 - y) * 539.5L + 539)); }

struct Point {
    int32_t x, y;
};

// Where the Sun must stand on the sphere, from the plotted equation of time
// Z (minutes), the declination and the days since the start: Z moves it off
// the meridian by Z/4 degrees of the sphere's turn, the sphere turning
// 360/364.25 degrees a day while the mean Sun moves MeanMotion.
// A point dAlpha further east in right ascension turns with the Sun.
Point ExpectedSun(Real Z, Real delta, Real days, bool inside, Real dAlpha = 0) {
    const Real drift = (Sun.OrbitElements.MeanMotion - 360 / 364.25L * Deg) * days;
    Real L = Pi / 2 - Z / 4 * Deg + drift + dAlpha;
    if (!inside) L += Pi;
    const Real x = std::cos(delta) * std::cos(L), y = std::cos(delta) * std::sin(L),
               z = std::sin(delta);
    const Real tilt = (inside ? 55 : -55) * Deg;
    const Real up = std::sin(tilt) * y + std::cos(tilt) * z;
    return {SkyX(x), SkyY(up)};
}

// The Sun's disc: light red all round the centre (apart from the black
// meridian line drawn over it), and no light red a little further out.
void ExpectSunAt(Point c) {
    const DeviceColour red = Rgb(Gfx.LightRed), black = Rgb(Gfx.Black);
    int inner = 0, outer = 0;
    for (int dy = -10; dy <= 10; ++dy)
        for (int dx = -10; dx <= 10; ++dx) {
            const Real r = std::hypot(Real(dx), Real(dy));
            const DeviceColour p = GetPixel(c.x + dx, c.y + dy);
            if (r <= 3 && p != red && p != black) ++inner;
            if (r >= 8.5 && p == red) ++outer;
        }
    EXPECT_EQ(inner, 0) << "Sun expected at " << c.x << ", " << c.y;
    EXPECT_EQ(outer, 0) << "Sun expected at " << c.x << ", " << c.y;
}

struct Orbit {
    bool changed = false;
    std::string obliquity = "1.0", eccentricity = "1.0", shift = "0.0";
};

// In every locale, as the dialog reads the answers.
Real Parse(const std::string& s) {
    Real value = 0;
    std::from_chars(s.data(), s.data() + s.size(), value);
    return value;
}

int32_t SetupDelay = 0;  // the step delay as the set-up left it

// The screen as the start procedure leaves it, then no waiting in the steps.
void StartRun(const Orbit& orbit = {}, bool inside = false) {
    program_fixture::FreshProgram();
    Sun.ObliquityFactorText = orbit.obliquity;
    Sun.EccentricityFactorText = orbit.eccentricity;
    Sun.PerihelionShiftText = orbit.shift;
    ApplyOrbitAnswers(orbit.changed, Parse(orbit.obliquity), Parse(orbit.eccentricity),
                      Parse(orbit.shift));
    Prog.InsideView = inside;
    SetupScreen();
    SetupDelay = Prog.StepDelay;
    Prog.StepDelay = -1;
}

// The text block's places: first line at (250 - CharWidth, MaxY/2), lines
// 16 pixels apart, the second group 12 characters further right.
int32_t BlockX() { return 250 - Gfx.CharWidth; }
int32_t BlockX1() { return BlockX() + 12 * Gfx.CharWidth; }
int32_t BlockY(int line) { return MaxY() / 2 + 16 * line; }

std::string Degrees() { return std::string(1, char(176)); }

class YearScreen : public ::testing::Test {
protected:
    void SetUp() override { screen_fixture::OpenScreen(1920, 1080); }
};

TEST(Headline, TextForEachChoiceOfCurvesAndOrbit) {
    struct Case {
        bool eot, day, ecc, obl;
        const char* text;
    };
    const Case cases[] = {
        {true, true, true, true, "Tageslänge und Zeitgleichung mit Exzentrizität und mit Achsneigung"},
        {true, true, true, false, "Tageslänge und Zeitgleichung mit Exzentrizität und ohne Achsneigung"},
        {true, true, false, true, "Tageslänge und Zeitgleichung ohne Exzentrizität und mit Achsneigung"},
        {true, true, false, false, "Tageslänge und Zeitgleichung ohne Exzentrizität und ohne Achsneigung"},
        {true, false, true, true, "Zeitgleichung mit Exzentrizität und mit Achsneigung"},
        {true, false, true, false, "Zeitgleichung mit Exzentrizität und ohne Achsneigung"},
        {true, false, false, true, "Zeitgleichung ohne Exzentrizität und mit Achsneigung"},
        {true, false, false, false, "Zeitgleichung ohne Exzentrizität und ohne Achsneigung"},
        {false, true, true, true, "Tageslänge mit Exzentrizität und mit Achsneigung"},
        {false, true, true, false, "Tageslänge mit Exzentrizität und ohne Achsneigung"},
        {false, true, false, true, "Tageslänge ohne Exzentrizität und mit Achsneigung"},
        {false, true, false, false, "Tageslänge ohne Exzentrizität und ohne Achsneigung"},
        // The day length switched off changes nothing without the equation of time.
        {false, false, true, true, "Tageslänge mit Exzentrizität und mit Achsneigung"},
        {false, false, false, false, "Tageslänge ohne Exzentrizität und ohne Achsneigung"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HeadlineText(c.eot, c.day, c.ecc, c.obl), Win1252(c.text))
            << c.eot << c.day << c.ecc << c.obl;
    EXPECT_EQ(LongestHeadline(),
              Win1252("Tageslänge und Zeitgleichung ohne Exzentrizität und ohne Achsneigung"));
}

TEST(KeyHelp, TextsWithTheirBlanks) {
    const char* const rows[KeyHelpRows] = {
        "     sonst: ein Zeitschritt weiter",
        "     \"Esc\": neue Eingabe, \"Strg-C\": Abbruch des Programms",
        "",  // left free for the speed hint
        "       \"s\": Bild speichern, \"o\": Bahn",
        "       \"m\": Monate an/aus, \"u\": Auf-/Untergang an/aus",
        "       \"v\": Sonne 30 Tage vorher an/aus,",
        "       \"k\": Komponenten an/aus",
        "       \"z\": Zeichnung der Zeitgleichung an/aus",
        "       \"t\": Zeichnung der Tageslänge an/aus",
        "       \"h\": Zeichnung des Himmels an/aus",
        "       \"d\": Diagrammpunkte an/aus",
        "       \"a\": Zeichnung des Analemmas an/aus",
        "       \"e\": Einzelschritt an/aus,",
        "  weiter mit Tastendruck:",
    };
    for (int k = 0; k < KeyHelpRows; ++k) EXPECT_EQ(KeyHelpRow(k), Win1252(rows[k])) << k;
    EXPECT_EQ(SpeedHintText(), " \"<-\"/\"->\": langsamer/schneller");
    EXPECT_EQ(DateText(31, 12), "31.12.");
    EXPECT_EQ(DateText(3, 1), " 3. 1.");
}

TEST_F(YearScreen, SetupScreenDrawsHeadlineKeyHelpAndSetsTheToggles) {
    StartRun();
    EXPECT_EQ(SkyPlace().Left, 740);  // the whole height fits beside the text block
    EXPECT_EQ(SkyPlace().Top, 539);
    EXPECT_EQ(SkyPlace().Bottom, 1618);

    SetFont("Courier", 16, 1);
    const std::string head = HeadlineText(false, true, true, true);
    EXPECT_TRUE(TextAt(MaxX() / 2 - TextWidth(head) / 2, 2 * Gfx.CharHeight, head, Gfx.Black));
    SetFont("Courier", 10, 0);
    for (int k = 0; k < KeyHelpRows; ++k) {
        if (k == 2) continue;
        EXPECT_TRUE(TextAt(0, MaxY() - 5 - k * Gfx.CharHeight, KeyHelpRow(k), Gfx.LightRed))
            << "key help row " << k;
    }
    EXPECT_TRUE(Prog.SingleStep);
    EXPECT_FALSE(Prog.DrawEquationOfTime);
    EXPECT_FALSE(Prog.DrawAnalemma);
    EXPECT_TRUE(Prog.DrawDayLength);
    EXPECT_FALSE(Prog.DiagramPoints);
    EXPECT_TRUE(Prog.DrawSky);
    EXPECT_FALSE(Prog.ShowSunBefore);
    EXPECT_EQ(SetupDelay, 256);
    EXPECT_EQ(Prog.AnalemmaCount, 0);
    EXPECT_FALSE(Sph.DrawBack);
    EXPECT_TRUE(Sph.DrawFront);
    // The first sky picture shows the Sun of the start date.
    // (TimeOffset is still 0 when it is drawn.)
    ExpectSunAt(ExpectedSun(0, Sun.SunDeclination, 0, false));
}

// A restart sets the curves back to the day length alone; the headline says
// so, whatever the run before showed.
TEST_F(YearScreen, AfterARestartTheHeadlineNamesTheCurvesDrawn) {
    StartRun();
    Prog.DrawEquationOfTime = true;  // "z"
    DrawHeadline();
    for (int i = 0; i < 5; ++i) TimeStep();
    SetupScreen();  // the restart's set-up, after the questions
    EXPECT_FALSE(Prog.DrawEquationOfTime);
    EXPECT_TRUE(Prog.DrawDayLength);
    SetFont("Courier", 16, 1);
    const std::string head = HeadlineText(false, true, true, true);
    EXPECT_TRUE(TextAt(MaxX() / 2 - TextWidth(head) / 2, 2 * Gfx.CharHeight, head, Gfx.Black));
}

TEST_F(YearScreen, AYearOfStepsPutsSunAndCurvesWhereTheNumbersAre) {
    for (bool inside : {false, true}) {
        SCOPED_TRACE(inside ? "inside view" : "outside view");
        StartRun({}, inside);
        EXPECT_EQ(Sph.DrawBack, inside);
        EXPECT_EQ(Sph.DrawFront, !inside);
        Prog.DrawEquationOfTime = true;
        int dayLengthPoints = 0;
        for (int i = 0; i < StepsPerPass; ++i) {
            const Real prevT = Year.PrevDayLength;
            TimeStep();
            const Real Z = Year.EquationOfTime, T = Year.DayLength;
            ExpectSunAt(ExpectedSun(Z, Sun.SunDeclination, 3.0L * i, inside));
            if (i >= 1) {
                EXPECT_TRUE(ColourNear(DayX(3 * i), MinuteY(Z), 2, Gfx.LightRed))
                    << "equation of time at step " << i;
            }
            if (i >= 2 && i < 122 && std::fabs(T - prevT) < 5) {
                EXPECT_TRUE(ColourNear(DayX(3 * i), SecondY(T), 1, Gfx.Blue))
                    << "day length at step " << i;
                ++dayLengthPoints;
            }
        }
        EXPECT_GE(dayLengthPoints, 110);
    }
}

TEST_F(YearScreen, CurvesSwitchedOffAreDrawnWhite) {
    StartRun();
    Prog.DrawDayLength = false;  // the equation of time is off from the set-up
    for (int i = 0; i < 40; ++i) {
        TimeStep();
        if (i >= 1) {
            EXPECT_FALSE(ColourNear(DayX(3 * i), MinuteY(Year.EquationOfTime), 2, Gfx.LightRed))
                << i;
        }
        if (i >= 2) {
            EXPECT_FALSE(ColourNear(DayX(3 * i), SecondY(Year.DayLength), 2, Gfx.Blue)) << i;
            EXPECT_EQ(GetPixel(DayX(3 * i), SecondY(Year.DayLength)), Rgb(Gfx.White)) << i;
        }
    }
}

// Without the axis's tilt the declination is 0 (or -0 as computed): the text
// block writes 0.0, with no sign.
TEST_F(YearScreen, TextBlockWritesADeclinationOfZeroWithoutSign) {
    StartRun({true, "0", "1", "0"});
    SetFont("Courier", 10, 0);
    for (int step = 0; step < 3; ++step) {
        TimeStep();
        EXPECT_EQ(std::fabs(Sun.SunDeclination), 0) << step;
        EXPECT_TRUE(TextAt(BlockX1(), BlockY(5), "   delta =   0.0" + Degrees(), Gfx.Black)) << step;
    }
}

TEST_F(YearScreen, TextBlockDateAndMotionsAndTheSpeedHint) {
    StartRun();
    SetFont("Courier", 10, 0);
    const std::string dateLabel = "               Datum = ";
    const int32_t vlambdaY = BlockY(6), valphaY = BlockY(7);
    const int32_t lineW = 30 * Gfx.CharWidth, lineH = Gfx.CharHeight;

    TimeStep();  // step 0: 31 December, motions after the jump in time
    EXPECT_TRUE(TextAt(BlockX(), BlockY(0), dateLabel + "31.12.", Gfx.Black));
    EXPECT_GT(Sun.VLambda, 180);
    EXPECT_TRUE(AllWhite(BlockX1(), vlambdaY - lineH, lineW, lineH));
    EXPECT_TRUE(AllWhite(BlockX1(), valphaY - lineH, lineW, lineH));
    // The factor lines of an unchanged orbit are never written.
    for (int line = 1; line <= 3; ++line)
        EXPECT_TRUE(AllWhite(BlockX(), BlockY(line) - lineH, lineW, lineH)) << line;
    const std::string delta = "   delta = " + FormatReal(Sun.SunDeclination / Deg, 2.1L) + Degrees();
    EXPECT_TRUE(TextAt(BlockX1(), BlockY(5), delta, Gfx.Black));
    EXPECT_TRUE(TextAt(BlockX1(), BlockY(8), " valpham =  0.986" + Degrees() + "/d", Gfx.Black));
    // Single steps: the speed hint is not to be seen.
    EXPECT_TRUE(AllWhite(0, MaxY() - 5 - 3 * lineH, TextWidth(SpeedHintText()), lineH));

    TimeStep();  // step 1: 3 January
    EXPECT_TRUE(TextAt(BlockX(), BlockY(0), dateLabel + " 3. 1.", Gfx.Black));
    EXPECT_TRUE(TextAt(BlockX1(), vlambdaY, " vlambda = " + FormatReal(Sun.VLambda, 1.3L) +
                                              Degrees() + "/d",
                       Gfx.Black));
    EXPECT_TRUE(TextAt(BlockX1(), valphaY, "  valpha = " + FormatReal(Sun.VAlpha, 1.3L) +
                                             Degrees() + "/d",
                       Gfx.Black));

    // Through March: at the step in which the Sun's longitude (and then its
    // right ascension) passes 0 degrees, the previous line stays.
    bool lambdaKept = false, alphaKept = false;
    for (int i = 2; i < 40; ++i) {
        const auto lambdaBefore = Grab(BlockX1(), vlambdaY - lineH, lineW, lineH);
        const auto alphaBefore = Grab(BlockX1(), valphaY - lineH, lineW, lineH);
        TimeStep();
        if (Sun.VLambda > 180) {
            EXPECT_EQ(Grab(BlockX1(), vlambdaY - lineH, lineW, lineH), lambdaBefore) << i;
            lambdaKept = true;
        }
        if (Sun.VAlpha > 180) {
            EXPECT_EQ(Grab(BlockX1(), valphaY - lineH, lineW, lineH), alphaBefore) << i;
            alphaKept = true;
        }
        if (i == 20) {
            EXPECT_TRUE(TextAt(BlockX(), BlockY(0), dateLabel + " 1. 3.", Gfx.Black));
        }
    }
    EXPECT_TRUE(lambdaKept);
    EXPECT_TRUE(alphaKept);

    // Running on its own, the step shows the speed hint.
    Prog.SingleStep = false;
    TimeStep();
    EXPECT_TRUE(TextAt(0, MaxY() - 5 - 2 * lineH, SpeedHintText(), Gfx.LightRed));
    Prog.SingleStep = true;
    TimeStep();
    EXPECT_TRUE(AllWhite(0, MaxY() - 5 - 3 * lineH, TextWidth(SpeedHintText()), lineH));
}

// The date in each language's own way: German day and month as numbers,
// English the day and the month's short name. All dates of a language are
// of one width, so that each step's date covers the whole of the one before
// it, and no two months read alike.
TEST(TextBlock, DateInEachLanguage) {
    struct Case {
        ::Language language;
        int32_t day, month;
        const char* text;
    };
    const Case cases[] = {
        {::Language::German, 31, 12, "31.12."}, {::Language::German, 3, 1, " 3. 1."},
        {::Language::German, 29, 10, "29.10."}, {::Language::English, 29, 12, "29 Dec"},
        {::Language::English, 3, 1, " 3 Jan"},  {::Language::English, 1, 3, " 1 Mar"},
        {::Language::English, 14, 5, "14 May"}, {::Language::English, 30, 9, "30 Sep"},
    };
    for (const Case& c : cases) {
        Texts.Current = c.language;
        EXPECT_EQ(DateText(c.day, c.month), c.text) << LanguageCodes[int(c.language)];
    }
    for (int l = 0; l < LanguageCount; ++l) {
        Texts.Current = ::Language(l);
        std::vector<std::string> months;
        const std::size_t width = DateText(1, 1).size();
        for (int32_t month = 1; month <= 12; ++month) {
            for (const int32_t day : {1, 9, 10, 31})
                EXPECT_EQ(DateText(day, month).size(), width)
                    << LanguageCodes[l] << " " << day << "." << month << ".";
            months.push_back(DateText(1, month));
        }
        std::sort(months.begin(), months.end());
        EXPECT_EQ(std::unique(months.begin(), months.end()), months.end())
            << LanguageCodes[l] << ": two months alike";
    }
    ResetTexts();
}

// The text block's lines gathered and then written leave the picture of the
// same lines written one by one: a line that a later one in its place covers
// (as wide or wider) is left out, the end of one wider than the later one
// stays, and lines that overlap keep their order.
TEST_F(YearScreen, GatheredTextBlockLinesLeaveThePictureOfTheLinesWrittenInTurn) {
    struct Line {
        int32_t X, Y;
        const char* Text;
        int32_t Colour;  // palette index
    };
    struct Case {
        const char* Name;
        std::vector<Line> Lines;
        std::size_t Written;  // how many of them are drawn
    };
    const Case cases[] = {
        {"a shorter line after a longer one", {{300, 300, "Sonnenaufgang = 12:00", 0}, {300, 300, "Polartag", 1}}, 2},
        {"a line as long after another", {{300, 300, "delta = 23.4", 1}, {300, 300, "delta = -5.1", 0}}, 1},
        {"a longer line after a shorter one", {{300, 300, "0.986", 1}, {300, 300, "vlambda = 0.986", 0}}, 1},
        {"another place in between, overlapping",
         {{300, 300, "Zeitgleichung = -9.89", 1}, {340, 306, "valpha = 0.947", 0},
          {300, 300, "Zeitgleichung = 14.10", 0}},
         2},
        {"a line in another place is no cover",
         {{300, 300, "Datum = 10. 8.", 0}, {301, 300, "Datum = 11. 8.", 1}}, 2},
    };
    StartRun();
    SetFont("Courier", 10, Regular);
    static std::size_t written = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const int32_t colours[] = {Gfx.Black, Gfx.LightRed};
        ClearScreen();
        for (const Line& line : c.Lines) {
            SetTextAlign(AlignLeft, AlignBottom);
            OutTextAt(line.X, line.Y, line.Text, colours[line.Colour]);
        }
        const Platform::Surface s = Platform::Framebuffer();
        const std::vector<uint32_t> inTurn(s.Pixels, s.Pixels + int64_t(s.Stride) * s.Height);

        ClearScreen();
        written = 0;
        Gfx.WatchText = [](const TextCell&) { ++written; };
        for (const Line& line : c.Lines) TextBlockLine(line.X, line.Y, line.Text, colours[line.Colour]);
        EXPECT_EQ(written, 0u) << "written before the block is complete";
        WriteTextBlock();
        Gfx.WatchText = nullptr;
        EXPECT_EQ(written, c.Written);
        const std::vector<uint32_t> gathered(s.Pixels, s.Pixels + int64_t(s.Stride) * s.Height);
        int64_t differ = 0;
        for (std::size_t i = 0; i < gathered.size(); ++i) differ += gathered[i] != inTurn[i];
        EXPECT_EQ(differ, 0) << "pixels unlike the lines written in turn";
    }
}

TEST_F(YearScreen, TheEnglishTextBlockNamesTheMonth) {
    Texts.Current = ::Language::English;
    StartRun();
    SetFont("Courier", 10, 0);
    const std::string dateLabel = "                Date = ";
    TimeStep();  // 31 December 2001
    EXPECT_TRUE(TextAt(BlockX(), BlockY(0), dateLabel + "31 Dec", Gfx.Black));
    TimeStep();  // 3 January 2002
    EXPECT_TRUE(TextAt(BlockX(), BlockY(0), dateLabel + " 3 Jan", Gfx.Black));
    ResetTexts();
}

TEST_F(YearScreen, FactorLinesAppearOnlyForAChangedOrbit) {
    struct Case {
        Orbit orbit;
        bool obliquity, eccentricity, shift;
    };
    const Case cases[] = {
        {{true, "0.5", "1.0", "0.0"}, true, false, false},
        {{true, "1", "2,0", "0"}, false, true, false},
        {{true, "1.0", "1.0", "-10"}, false, false, true},
        {{true, "2", "3", "5.5"}, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orbit.obliquity + " " + c.orbit.eccentricity + " " + c.orbit.shift);
        Orbit orbit = c.orbit;
        // The factor texts stay as typed; the numbers are what the dialog read.
        if (orbit.eccentricity == "2,0") {
            StartRun({true, "1", "2", "0"});
            Sun.EccentricityFactorText = "2,0";
        } else {
            StartRun(orbit);
        }
        TimeStep();
        SetFont("Courier", 10, 0);
        const int32_t lineW = 30 * Gfx.CharWidth, h = Gfx.CharHeight;
        if (c.obliquity)
            EXPECT_TRUE(TextAt(BlockX(), BlockY(1), "     Ekliptik-Faktor = " + orbit.obliquity,
                               Gfx.Black));
        else
            EXPECT_TRUE(AllWhite(BlockX(), BlockY(1) - h, lineW, h));
        if (c.eccentricity)
            EXPECT_TRUE(TextAt(BlockX(), BlockY(2),
                               Win1252("Exzentrizität-Faktor = ") + orbit.eccentricity,
                               Gfx.Black));
        else
            EXPECT_TRUE(AllWhite(BlockX(), BlockY(2) - h, lineW, h));
        if (c.shift)
            EXPECT_TRUE(TextAt(BlockX(), BlockY(3),
                               "       delta Perihel = " + orbit.shift + " Tage", Gfx.Black));
        else
            EXPECT_TRUE(AllWhite(BlockX(), BlockY(3) - h, lineW, h));
    }
}

// The screen, and so the saved pictures, are the same in every locale: a
// German one must not turn the text block's decimal points into commas.
TEST_F(YearScreen, TextBlockIsTheSameInEveryLocale) {
    const auto draw = [](const char* locale) {
        const LocaleScope scope(locale);
        EXPECT_TRUE(scope.Set()) << locale << " is not installed (./dev generates it)";
        StartRun({true, "0.5", "2", "-10"});
        Prog.DrawEquationOfTime = true;
        Prog.DrawAnalemma = true;
        for (int i = 0; i < 10; ++i) TimeStep();
        return Grab(0, 0, MaxX() + 1, MaxY() + 1);
    };
    const auto c = draw("C");
    const auto german = draw(GermanLocale);
    // The text block, then the whole screen.
    const int32_t width = MaxX() + 1;
    const int32_t top = BlockY(0) - 2 * Gfx.CharHeight, bottom = BlockY(8) + 4;
    int differing = 0;
    for (int32_t y = top; y <= bottom; ++y)
        for (int32_t x = 0; x < SkyPlace().Left; ++x)
            differing += c[std::size_t(y) * width + x] != german[std::size_t(y) * width + x];
    EXPECT_EQ(differing, 0) << "pixels of the text block";
    EXPECT_TRUE(c == german) << "the whole screen";
}

// Large factors drive the curves out of their world windows: they are cut
// at the edges of their diagrams (the year diagram's with the margin its dots
// and pens reach beyond a value on the frame). Outside the year diagram and
// the analemma box (and the sky, which has its own red Sun) a year of steps
// adds no pixel of the curves' colours to the set-up screen.
TEST_F(YearScreen, CurvesAndDotsStayInsideTheirDiagrams) {
    const Orbit orbits[] = {{true, "1", "2", "0"}, {true, "2", "2", "0"}};
    for (const Orbit& orbit : orbits) {
        SCOPED_TRACE(orbit.obliquity + " " + orbit.eccentricity);
        StartRun(orbit);
        const auto setup = Grab(0, 0, MaxX() + 1, MaxY() + 1);
        Prog.DrawEquationOfTime = true;
        Prog.DrawAnalemma = true;
        Prog.DiagramPoints = true;
        Prog.AnalemmaCount = 0;
        Real highest = 0;
        for (int i = 0; i < StepsPerPass; ++i) {
            TimeStep();
            highest = std::max({highest, Year.EquationOfTime / 20, Year.DayLength / 30});
        }
        ASSERT_GT(highest, 1.2L) << "a curve must leave its window for the test to mean much";

        const Box year = Box{250, 50, DiagramRight(), DiagramBottom()}
                               .adjusted(-CurveInkReach, -CurveInkReach, CurveInkReach,
                                         CurveInkReach);
        const Box analemma{0, 200, 200, MaxY() - 200};
        const SkySquare sky = SkyPlace();
        const Box skyArea{sky.Left - 2, sky.Top - 50, sky.Right + 2, MaxY()};
        int astray = 0;
        for (int32_t y = 0; y <= MaxY(); ++y)
            for (int32_t x = 0; x <= MaxX(); ++x) {
                if (year.contains(x, y) || analemma.contains(x, y) || skyArea.contains(x, y)) continue;
                const DeviceColour now = GetPixel(x, y);
                const bool curveColour = now == Rgb(Gfx.LightRed) || now == Rgb(Gfx.Blue);
                astray += curveColour && now != setup[std::size_t(y) * (MaxX() + 1) + x];
            }
        EXPECT_EQ(astray, 0) << "curve pixels outside the diagrams";
    }
}

// With the orbit unchanged the day-length curve reaches +30 s, the year
// diagram's top edge, and the equation of time's last dot and its first
// line stand on the left and right edges: each dot and line end is whole.
// Right after its step every pixel that the same dot or line drawn on a
// clear screen sets has its colour.
TEST_F(YearScreen, DotsAndLineEndsOnTheYearDiagramsEdgesStayWhole) {
    struct Case {
        const char* what;
        bool equationOfTime;
        int32_t pen;
    };
    const Case cases[] = {{"day length", false, 2}, {"equation of time", true, 3}};
    constexpr int32_t Radius = 3, Half = 6;  // the dot's; half the side of the box looked at
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartRun();
        Prog.DrawEquationOfTime = c.equationOfTime;
        Prog.DrawDayLength = !c.equationOfTime;
        Prog.DiagramPoints = true;
        DrawHeadline();
        const int32_t colour = c.equationOfTime ? Gfx.LightRed : Gfx.Blue;
        struct Drawn {
            int32_t x0, y0, x, y;  // the line's start (the dot's centre without a line), the dot
            bool dot;
            std::vector<DeviceColour> box;  // around (x0, y0)
        };
        std::vector<Drawn> drawn;
        int32_t lastX = 0, lastY = 0;
        for (int step = 0; step < StepsPerPass; ++step) {
            TimeStep();
            SetViewport(DiagramLeft, DiagramRight(), DiagramTop, DiagramBottom());
            const Real range = c.equationOfTime ? 20 : 30;
            SetWorldWindow(0, DaysPerPass, -range, range);
            const int32_t x = WorldToScreenX(DaysPerStep * step);
            const int32_t y =
                WorldToScreenY(c.equationOfTime ? Year.EquationOfTime : Year.DayLength);
            const bool hasDot = c.equationOfTime ? step > 0 : step > 1 && step < StepsPerPass - 1;
            const bool nearEdge = y - Radius < DiagramTop || y + Radius > DiagramBottom() ||
                                  x + Radius > DiagramRight();
            if (hasDot && nearEdge)
                drawn.push_back(
                    {x, y, x, y, true, Grab(x - Half, y - Half, 2 * Half + 1, 2 * Half + 1)});
            // The first line of the equation of time starts on the left edge.
            if (c.equationOfTime && step == 1)
                drawn.push_back({lastX, lastY, x, y, false,
                                 Grab(lastX - Half, lastY - Half, 2 * Half + 1, 2 * Half + 1)});
            lastX = x;
            lastY = y;
        }
        ASSERT_FALSE(drawn.empty()) << "no dot on an edge: the test would see nothing";
        int32_t cut = 0, looked = 0;
        for (const Drawn& d : drawn) {
            ClearScreen();
            SetPenWidth(c.pen);
            if (d.dot) {
                SetFillColour(255, colour, colour);
                DrawEllipse(d.x, d.y, Radius, Radius);
            } else {
                DrawLine(d.x0, d.y0, d.x, d.y, colour);
            }
            const auto alone = Grab(d.x0 - Half, d.y0 - Half, 2 * Half + 1, 2 * Half + 1);
            for (std::size_t i = 0; i < alone.size(); ++i) {
                if (alone[i] != Rgb(colour)) continue;
                ++looked;
                cut += d.box[i] != Rgb(colour);
            }
        }
        EXPECT_GT(looked, 0);
        EXPECT_EQ(cut, 0) << "pixels of " << drawn.size() << " dots and line ends missing";
    }
}

TEST_F(YearScreen, AnalemmaFromTheStartFormsAFigureOfEightAboutTheMeridian) {
    StartRun();
    Prog.DrawAnalemma = true;  // the key "a" before the first step
    Prog.AnalemmaCount = 0;
    // The first point of a pass starts a new line in the analemma diagram:
    // nothing joins it to the last point of before (here the corner 0, 0).
    const Point last{Prog.AnalemmaLastX, Prog.AnalemmaLastY};
    TimeStep();
    const Point first{Prog.AnalemmaLastX, Prog.AnalemmaLastY};
    EXPECT_FALSE(ColourNear((last.x + first.x) / 2, (last.y + first.y) / 2, 2, Gfx.LightRed));
    for (int i = 1; i < 122; ++i) TimeStep();
    EXPECT_TRUE(ColourNear(first.x, first.y, 1, Gfx.LightRed));  // the next step's line
    ASSERT_EQ(Prog.AnalemmaCount, 122);
    TimeStep();  // the 123rd point lands in the last place, not drawn as a dot
    EXPECT_EQ(Prog.AnalemmaCount, 122);

    const int32_t meridian = SkyX(0);
    int32_t top = 1 << 30, bottom = -1, left = 0, right = 0;
    for (int i = 0; i < 122; ++i) {
        const int32_t x = Prog.AnalemmaX[i], y = Prog.AnalemmaY[i];
        // A dot on the meridian lies under the line drawn over it.
        const bool underLine = std::abs(x - meridian) <= 2 && ColourNear(x, y, 1, Gfx.Black);
        EXPECT_TRUE(ColourNear(x, y, 1, Gfx.LightRed) || underLine) << "dot " << i;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        left = std::min(left, x - meridian);
        right = std::max(right, x - meridian);
    }
    // About 47 degrees of declination: from sin 55 deg * cos 23.4 deg
    // +- cos 55 deg * sin 23.4 deg of the radius, about 246 pixels.
    EXPECT_NEAR(bottom - top, 246, 12);
    // Off the meridian line by up to about 16 minutes, 4 degrees, either way.
    EXPECT_LT(left, -20);
    EXPECT_GT(right, 20);
    EXPECT_LT(-left, 60);
    EXPECT_LT(right, 60);

    // The figure of eight: the track of the dots crosses itself once.
    auto side = [](Point a, Point b, Point p) {
        const long long v = (long long)(b.x - a.x) * (p.y - a.y) - (long long)(b.y - a.y) * (p.x - a.x);
        return (v > 0) - (v < 0);
    };
    std::vector<Point> track;
    for (int i = 0; i < 122; ++i) track.push_back({Prog.AnalemmaX[i], Prog.AnalemmaY[i]});
    int crossings = 0;
    for (size_t i = 0; i + 1 < track.size(); ++i)
        for (size_t j = i + 2; j + 1 < track.size(); ++j) {
            const Point a = track[i], b = track[i + 1], c = track[j], d = track[j + 1];
            if (side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0) ++crossings;
        }
    EXPECT_EQ(crossings, 1);
}

TEST_F(YearScreen, WithoutObliquityAndEccentricityTheCurvesLieOnTheirZeroLines) {
    StartRun({true, "0", "0", "0"});
    SetFont("Courier", 16, 1);
    const std::string head = HeadlineText(false, true, false, false);
    EXPECT_TRUE(TextAt(MaxX() / 2 - TextWidth(head) / 2, 2 * Gfx.CharHeight, head, Gfx.Black));

    Prog.DrawEquationOfTime = true;
    Prog.DrawAnalemma = true;
    Prog.DiagramPoints = true;
    Prog.AnalemmaCount = 0;
    // The analemma diagram: 200 .. MaxY - 200 for -30 .. 30 degrees.
    const int32_t analemmaZeroX = 100,
                  analemmaZeroY = int32_t(std::nearbyint(30 * (MaxY() - 400) / 60.0L + 200));
    for (int i = 0; i < 60; ++i) {
        TimeStep();
        // The analemma diagram's point stays at its origin.
        EXPECT_EQ(GetPixel(analemmaZeroX, analemmaZeroY), Rgb(Gfx.LightRed)) << i;
    }
    // Inside the diagram (between its two axes) every pixel of either curve
    // lies on the zero line, up to the discs at the points; both are seen.
    const int32_t zero = MinuteY(0);
    ASSERT_EQ(SecondY(0), zero);
    int red = 0, blue = 0, astray = 0;
    for (int32_t y = 50; y <= 489; ++y)
        for (int32_t x = 255; x <= DayX(3 * 59); ++x) {
            const DeviceColour p = GetPixel(x, y);
            const bool onCurve = p == Rgb(Gfx.LightRed) || p == Rgb(Gfx.Blue);
            if (!onCurve) continue;
            if (std::abs(y - zero) > 5) ++astray;  // discs: radius 3, pen up to 3
            red += p == Rgb(Gfx.LightRed);
            blue += p == Rgb(Gfx.Blue);
        }
    EXPECT_EQ(astray, 0);
    EXPECT_GT(red, 100);
    EXPECT_GT(blue, 100);
}

TEST_F(YearScreen, InsideTheGroundCoversTheGridOutsideItLiesUnder) {
    for (bool inside : {false, true}) {
        StartRun({}, inside);
        TimeStep();
        int black = 0, green = 0;
        for (int32_t y = 1000; y < 1070; ++y)
            for (int32_t x = 1280 - 300; x < 1280 + 300; ++x) {
                black += GetPixel(x, y) == Rgb(Gfx.Black);
                green += GetPixel(x, y) == Rgb(Gfx.LightGreen);
            }
        EXPECT_GT(green, 10000) << inside;
        if (inside)
            EXPECT_EQ(black, 0);
        else
            EXPECT_GT(black, 100);
    }
}

TEST_F(YearScreen, SunThirtyDaysEarlierIsARedDisc) {
    StartRun();
    Prog.ShowSunBefore = true;
    for (int i = 0; i < 20; ++i) TimeStep();
    const Real days = 3.0L * 19;
    ExpectSunAt(ExpectedSun(Year.EquationOfTime, Sun.SunDeclination, days, false));
    const Point before = ExpectedSun(Year.EquationOfTime, Year.DeltaBefore, days, false,
                                     Year.AlphaBefore - Year.Alpha);
    int notRed = 0;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
            if (dx * dx + dy * dy <= 9 && GetPixel(before.x + dx, before.y + dy) != Rgb(Gfx.Red))
                ++notRed;
    EXPECT_EQ(notRed, 0) << "earlier Sun expected at " << before.x << ", " << before.y;
    // About 30 days back along the ecliptic: far from the Sun of today.
    const Point now = ExpectedSun(Year.EquationOfTime, Sun.SunDeclination, days, false);
    EXPECT_GT(std::hypot(Real(before.x - now.x), Real(before.y - now.y)), 100);
}

// The other screens the program must look right on: the texts stay whole
// after the sky is drawn, and everything stays on the screen.
class OtherScreens : public ::testing::TestWithParam<std::pair<int32_t, int32_t>> {};

TEST_P(OtherScreens, TextsStayWholeBesideTheSky) {
    const auto [w, h] = GetParam();
    screen_fixture::OpenScreen(w, h);
    ASSERT_EQ(MaxX(), w - 1);
    ASSERT_EQ(MaxY(), h - 1);
    StartRun();
    Prog.DrawEquationOfTime = true;
    Prog.DrawAnalemma = true;
    Prog.ShowSunBefore = true;
    Prog.DiagramPoints = true;
    DrawHeadline();
    for (int i = 0; i < 5; ++i) TimeStep();

    const SkySquare sky = SkyPlace();
    EXPECT_GE(sky.Left, 0);
    EXPECT_GE(sky.Side, 200);
    EXPECT_EQ(sky.Right, MaxX() - 100);

    SetFont("Courier", 16, 1);
    EXPECT_LE(TextWidth(LongestHeadline()), MaxX() + 1);
    SetFont("Courier", 10, 0);
    const std::string date = "               Datum = " + DateText(Year.Date.Day, Year.Date.Month);
    EXPECT_TRUE(TextAt(BlockX(), BlockY(0), date, Gfx.Black));
    EXPECT_TRUE(TextAt(BlockX1(), BlockY(8), " valpham =  0.986" + Degrees() + "/d", Gfx.Black));
    EXPECT_TRUE(TextAt(BlockX1(), BlockY(6),
                       " vlambda = " + FormatReal(Sun.VLambda, 1.3L) + Degrees() + "/d",
                       Gfx.Black));
    for (int k : {0, 1, 11})
        EXPECT_TRUE(TextAt(0, MaxY() - 5 - k * Gfx.CharHeight, KeyHelpRow(k), Gfx.LightRed)) << k;

    // The sphere's titles, centred over it.
    SetFont("Courier", 12, 1);
    const int32_t centre = int32_t(std::nearbyint(sky.Side / 2.0L + sky.Left));
    const std::string title = Win1252("Himmelskugel von außen");
    const std::string view = "(Mittagsblick von Sueden)";
    EXPECT_TRUE(TextAt(centre - TextWidth(title) / 2, sky.Top - 5 - Gfx.CharHeight, title,
                       Gfx.Black));
    EXPECT_TRUE(TextAt(centre - TextWidth(view) / 2, sky.Top - 5, view, Gfx.Black));
    // The Sun is on the screen.
    EXPECT_TRUE(ColourNear(Prog.AnalemmaX[Prog.AnalemmaCount - 1],
                           Prog.AnalemmaY[Prog.AnalemmaCount - 1], 1, Gfx.LightRed));
    EXPECT_GT(Prog.AnalemmaY[Prog.AnalemmaCount - 1], sky.Top);
    EXPECT_LT(Prog.AnalemmaX[Prog.AnalemmaCount - 1], MaxX());
}

// A label or title of the year diagram as the set-up screen writes it.
struct AxisText {
    std::string text;
    int32_t x, y;
    int h, v;  // alignment
    int32_t size;  // points of Courier; the day axis in the sky's 12 regular,
    bool bold;     // the others in 10 bold
    int32_t colour;
};

// Every label and title of the year diagram's three axes, where each would
// stand: the day axis below the zero line, the equation of time at the
// left edge, the day length at the right one.
std::vector<AxisText> YearDiagramTexts() {
    const int32_t tick = MaxX() >= 800 ? 10 : 5;
    std::vector<AxisText> texts;
    SetFont("Courier", 12, 0);
    SetWorldWindow(0, 366, -20, 20);
    const int32_t axisY = WorldToScreenY(0), left = WorldToScreenX(0), right = WorldToScreenX(366);
    for (int t = 30; t <= 360; t += 30)
        texts.push_back({FormatReal(t, 3), WorldToScreenX(t), axisY + tick + Gfx.CharHeight, 1, 2,
                         12, false, Gfx.Black});
    texts.push_back({"Tage     ", right, axisY + 2 * tick + 2 * Gfx.CharHeight, 2, 2, 12,
                     false, Gfx.Black});
    SetFont("Courier", 10, 1);
    for (int t : {-15, -10, -5, 5, 10, 15})
        texts.push_back({FormatReal(t, 1), left - 2 * tick, WorldToScreenY(t), 2, 1, 10, true,
                         Gfx.LightRed});
    texts.push_back({"Zeitgleichung in min", left - tick - 3 * Gfx.CharWidth, WorldToScreenY(20),
                     2, 2, 10, true, Gfx.LightRed});
    SetWorldWindow(0, 366, -30, 30);
    for (int t : {-25, -20, -15, -10, -5, 5, 10, 15, 20, 25})
        texts.push_back({FormatReal(t, 1), right - 2 * tick, WorldToScreenY(t), 2, 1, 10, true,
                         Gfx.Blue});
    texts.push_back({Win1252("(Tageslänge-24h) in s"), right - tick - 3 * Gfx.CharWidth,
                     WorldToScreenY(30), 2, 2, 10, true, Gfx.Blue});
    return texts;
}

// The year diagram's axis lines and ticks, which may cross a label.
std::vector<Box> YearDiagramTicks() {
    const int32_t tick = MaxX() >= 800 ? 10 : 5;
    std::vector<Box> lines;
    SetWorldWindow(0, 366, -20, 20);
    const int32_t axisY = WorldToScreenY(0), left = WorldToScreenX(0), right = WorldToScreenX(366);
    lines.push_back(Box{0, axisY - 1, MaxX(), axisY + 1});
    for (int t = 0; t <= 360; t += 15) {
        const int32_t x = WorldToScreenX(t);
        lines.push_back(Box{x - 1, axisY - 1, x + 1, axisY + tick + 1});
    }
    for (const auto& [axisX, range] : {std::pair{left, 20}, std::pair{right, 30}}) {
        SetWorldWindow(0, 366, -range, range);
        lines.push_back(Box{axisX - 1, 0, axisX + 1, MaxY()});
        for (Real t = -range; t <= range; t += 2.5L) {
            const int32_t y = WorldToScreenY(t);
            lines.push_back(Box{axisX - tick - 1, y - 1, axisX + 1, y + 1});
        }
    }
    return lines;
}

// No two labels of the diagram overlap. A label stands whole (written once
// more in its place it changes no pixel of its ink, apart from the axis
// lines and ticks that cross it), or it was left out because it would
// have overlapped a label written before it that stands whole. The titles
// all stand whole.
class DiagramLabels : public ::testing::TestWithParam<std::pair<int32_t, int32_t>> {};

TEST_P(DiagramLabels, NoTwoOverlap) {
    const auto [w, h] = GetParam();
    screen_fixture::OpenScreen(w, h);
    StartRun();
    const std::vector<Box> ticks = YearDiagramTicks();
    const auto onTick = [&](int32_t x, int32_t y) {
        for (const Box& r : ticks)
            if (r.contains(x, y)) return true;
        return false;
    };
    struct Seen {
        PixelBox cell, ink;
        bool whole;
    };
    std::vector<Seen> seen;
    std::vector<std::string> leftOut;
    for (const AxisText& t : YearDiagramTexts()) {
        SetFont("Courier", t.size, t.bold);
        SetTextAlign(t.h, t.v);
        const PixelBox cell = TextCellAt(t.x, t.y, t.text);
        const std::size_t first = t.text.find_first_not_of(' ');
        const std::size_t last = t.text.find_last_not_of(' ');
        PixelBox ink = cell;
        ink.Left += TextWidth(t.text.substr(0, first));
        ink.Right -= TextWidth(t.text.substr(last + 1));
        const auto inkPixels = [&] {
            std::vector<DeviceColour> pixels;
            for (int32_t y = ink.Top; y <= ink.Bottom; ++y)
                for (int32_t x = ink.Left; x <= ink.Right; ++x)
                    if (!onTick(x, y)) pixels.push_back(GetPixel(x, y));
            return pixels;
        };
        const auto before = inkPixels();
        const auto around = Grab(cell.Left - 3, cell.Top - 3, cell.Right - cell.Left + 7,
                                 cell.Bottom - cell.Top + 7);
        OutTextAt(t.x, t.y, t.text, t.colour);
        const bool whole = inkPixels() == before;
        if (Grab(cell.Left - 3, cell.Top - 3, cell.Right - cell.Left + 7,
                 cell.Bottom - cell.Top + 7) != around)
            StartRun();  // the screen as it was
        if (!whole) {
            bool givesWay = false;
            for (const Seen& earlier : seen) givesWay |= earlier.whole && earlier.ink.Meets(cell);
            EXPECT_TRUE(givesWay) << "\"" << t.text << "\" at " << t.x << "," << t.y
                                  << " is damaged by a label written after it";
            EXPECT_LE(t.text.size(), 3u) << "the title \"" << t.text << "\" is not whole";
            leftOut.push_back(t.text);
        }
        seen.push_back({cell, ink, whole});
    }
    // At full size only the day length's "-5" gives way, to the day axis's "360".
    if (w == 1920 && h == 1080) {
        EXPECT_EQ(leftOut, std::vector<std::string>{"-5"});
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, OtherScreens,
                         ::testing::Values(std::make_pair(1280, 1024), std::make_pair(1024, 768),
                                           std::make_pair(1920, 1080)));

INSTANTIATE_TEST_SUITE_P(Sizes, DiagramLabels,
                         ::testing::Values(std::make_pair(1920, 1080), std::make_pair(1280, 1024),
                                           std::make_pair(1024, 768), std::make_pair(800, 600),
                                           std::make_pair(640, 480)));

}  // namespace
