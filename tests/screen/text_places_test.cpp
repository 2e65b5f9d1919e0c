// Where the texts of the set-up screen and of a year with every drawing on
// stand, in every language and on the small and the large screen: none
// leaves the screen or stands on the sky, the headline is centred, and a
// translation makes no text cover part of another that the German screen
// does not. (The German screen has such places of its own: at the right end
// of the year diagram the labels of the day-length axis meet the last day
// label and the axis title.) The texts' cells come from the kernel as they
// are drawn; a text drawn over the whole of an earlier one replaces it, as
// on the screen.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "analemma/observer.h"
#include "analemma/program.h"
#include "analemma/screen.h"
#include "analemma/sunmodel.h"
#include "analemma/year.h"
#include "graphics/graphics.h"
#include "sphere/sphere.h"
#include "support/program_fixture.h"
#include "support/screen_fixture.h"
#include "texts/texts.h"
#include "window/window.h"

namespace {

// A text that covers part of an earlier one.
struct Overlap {
    TextCell Later, Earlier;
};
bool SamePlaces(const Overlap& a, const Overlap& b) {
    auto same = [](const TextCell& p, const TextCell& q) {
        return p.Left == q.Left && p.Top == q.Top && p.Width == q.Width && p.Height == q.Height;
    };
    return same(a.Later, b.Later) && same(a.Earlier, b.Earlier);
}

// The texts that stand on the screen, and the overlaps found on the way.
struct Screen {
    std::vector<TextCell> shown;
    std::vector<Overlap> overlaps;
};
Screen Seen;

bool Inside(const TextCell& a, const TextCell& b) {  // a lies within b
    return a.Left >= b.Left && a.Top >= b.Top && a.Left + a.Width <= b.Left + b.Width &&
           a.Top + a.Height <= b.Top + b.Height;
}

bool Meet(const TextCell& a, const TextCell& b) {
    return a.Left < b.Left + b.Width && b.Left < a.Left + a.Width && a.Top < b.Top + b.Height &&
           b.Top < a.Top + a.Height;
}

std::string Named(const TextCell& c) {
    return "\"" + Utf8From1252(c.Text) + "\" at " + std::to_string(c.Left) + "," +
           std::to_string(c.Top) + " (" + std::to_string(c.Width) + "x" +
           std::to_string(c.Height) + ")";
}

// A text is drawn on its white cell: it wipes out the texts wholly under it
// (a white one only wipes); one that covers part of another spoils both.
void Watch(const TextCell& cell) {
    if (cell.Text.empty() || cell.Width == 0) return;
    std::vector<TextCell> kept;
    for (const TextCell& old : Seen.shown) {
        if (Inside(old, cell)) continue;
        if (Meet(old, cell)) Seen.overlaps.push_back({cell, old});
        kept.push_back(old);
    }
    if (cell.Colour != Gfx.White) kept.push_back(cell);
    Seen.shown = kept;
}

Real Parse(const std::string& s) {
    std::string copy = s;
    for (char& c : copy)
        if (c == ',') c = '.';
    return std::strtold(copy.c_str(), nullptr);
}

// The set-up screen as the start procedure leaves it after the given answers,
// with the kernel's texts watched from the cleared screen on.
void SetUp(bool inside) {
    program_fixture::FreshProgram();
    // The longest answers of a lesson: every line of the text block shows.
    Sun.ObliquityFactorText = "1,5";
    Sun.EccentricityFactorText = "-2.25";
    Sun.PerihelionShiftText = "-100";
    ApplyOrbitAnswers(true, Parse(Sun.ObliquityFactorText), Parse(Sun.EccentricityFactorText),
                      Parse(Sun.PerihelionShiftText));
    Prog.InsideView = inside;
    Seen = {};
    Gfx.WatchText = Watch;
    SetupScreen();
    Prog.StepDelay = -1;
}

// A whole pass of the year and a few steps more with every drawing on, the
// year running on by itself (the speed hint shows), then a pause.
void RunYearWithEverything() {
    Prog.DrawEquationOfTime = true;
    Prog.DrawAnalemma = true;
    Prog.DiagramPoints = true;
    Prog.ShowSunBefore = true;
    Prog.SingleStep = false;
    DrawHeadline();
    for (int i = 0; i < StepsPerPass + 5; ++i) TimeStep();
    PauseOn();
}

void ExpectAllPlaced() {
    ASSERT_FALSE(Seen.shown.empty());
    const SkySquare sky = SkyPlace();
    for (const TextCell& c : Seen.shown) {
        EXPECT_GE(c.Left, 0) << Named(c);
        EXPECT_GE(c.Top, 0) << Named(c);
        EXPECT_LE(c.Left + c.Width, MaxX() + 1) << Named(c);
        EXPECT_LE(c.Top + c.Height, MaxY() + 1) << Named(c);
        // The sphere's visible half: from its top down to the bottom row.
        const TextCell skyArea{sky.Left, sky.Top, sky.Side, MaxY() + 1 - sky.Top, 0, ""};
        EXPECT_FALSE(Meet(c, skyArea)) << Named(c) << " stands on the sky";
    }
}

// The headline: the black text in the headline font at the top, centred.
void ExpectHeadlineCentred() {
    const std::string headline = HeadlineText(Prog.DrawEquationOfTime, Prog.DrawDayLength,
                                              Sun.WithEccentricity, Sun.WithObliquity);
    int found = 0;
    for (const TextCell& c : Seen.shown) {
        if (c.Text != headline) continue;
        ++found;
        EXPECT_LE(std::abs(c.Left + c.Width / 2 - MaxX() / 2), 1) << Named(c);
    }
    EXPECT_EQ(found, 1) << Utf8From1252(headline);
}

// The places of one screen in each language: the texts are checked, and
// every language's overlaps are compared with the German ones.
class TextPlaces : public ::testing::TestWithParam<std::pair<int32_t, int32_t>> {
protected:
    void SetUp() override { screen_fixture::OpenScreen(GetParam().first, GetParam().second); }
    void TearDown() override {
        Gfx.WatchText = nullptr;
        ResetTexts();
    }

    // Draws the scene in every language, checks it, and compares the overlaps.
    template <typename Scene, typename Check>
    void InEveryLanguage(Scene scene, Check check) {
        for (const bool inside : {false, true}) {
            std::vector<Overlap> german;
            for (int l = 0; l < LanguageCount; ++l) {
                SCOPED_TRACE(std::string(LanguageCodes[l]) + (inside ? ", inside" : ", outside"));
                Texts.Current = Language(l);
                ::SetUp(inside);
                scene();
                ExpectAllPlaced();
                ExpectHeadlineCentred();
                check();
                if (l == 0) german = Seen.overlaps;
                for (const Overlap& o : Seen.overlaps) {
                    bool known = false;
                    for (const Overlap& g : german) known = known || SamePlaces(o, g);
                    EXPECT_TRUE(known) << Named(o.Later) << " covers part of " << Named(o.Earlier);
                }
            }
        }
    }
};

TEST_P(TextPlaces, SetupScreen) {
    InEveryLanguage([] {}, [] {
        // Every row of the key help is there, whole.
        for (int k = 0; k < KeyHelpRows; ++k) {
            if (KeyHelpRow(k).empty()) continue;
            bool there = false;
            for (const TextCell& c : Seen.shown) there = there || c.Text == KeyHelpRow(k);
            EXPECT_TRUE(there) << Utf8From1252(KeyHelpRow(k));
        }
    });
}

TEST_P(TextPlaces, YearWithEveryDrawingOn) {
    InEveryLanguage(RunYearWithEverything, [] {
        bool paused = false, hint = false;
        for (const TextCell& c : Seen.shown) {
            paused = paused || c.Text == Text(TextKey::PauseText);
            hint = hint || c.Text == SpeedHintText();
        }
        EXPECT_TRUE(paused);
        EXPECT_TRUE(hint);
    });
}

// What the latitude and "u" add: the text block's lines of the Sun's day,
// and in the year diagram the dates of the earliest and latest sunrise and
// sunset and the hours' scale.
bool OfTheSunsDay(const TextCell& c) {
    for (const TextKey label : {TextKey::LabelLatitude, TextKey::LabelNoonAltitude,
                                TextKey::LabelSunrise, TextKey::LabelSunset})
        if (c.Text.rfind(Text(label), 0) == 0) return true;
    return c.Colour == SunTimesColour();
}

// Away from the default latitude, north and south, with "u" on: those texts
// stand whole, off the sky and off every other text.
TEST_P(TextPlaces, YearWithSunriseAndSunsetAwayFromTheDefaultLatitude) {
    for (const Real latitude : {50.0L, -70.0L}) {
        for (int l = 0; l < LanguageCount; ++l) {
            SCOPED_TRACE(std::string(LanguageCodes[l]) + " " + std::to_string(double(latitude)));
            Texts.Current = Language(l);
            ::SetUp(false);
            Observer.Latitude = latitude;
            Prog.ShowSunTimes = true;
            RedrawYear();  // as "u" draws it, from a cleared screen
            Seen = {};
            RunYearWithEverything();
            ExpectAllPlaced();
            int ours = 0;
            for (const TextCell& c : Seen.shown) ours += OfTheSunsDay(c);
            EXPECT_GE(ours, 4 + 4);  // four lines, four dates
            for (const Overlap& o : Seen.overlaps) {
                // A text of the Sun's day drawn anew over itself is no overlap.
                if (o.Later.Text == o.Earlier.Text && o.Later.Left == o.Earlier.Left) continue;
                EXPECT_FALSE(OfTheSunsDay(o.Later) || OfTheSunsDay(o.Earlier))
                    << Named(o.Later) << " covers part of " << Named(o.Earlier);
            }
        }
    }
}

std::string Name(const ::testing::TestParamInfo<TextPlaces::ParamType>& info) {
    return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
}

INSTANTIATE_TEST_SUITE_P(Screens, TextPlaces,
                         ::testing::Values(std::make_pair(1024, 768), std::make_pair(1920, 1080),
                                           std::make_pair(1280, 1024), std::make_pair(1366, 768),
                                           std::make_pair(1440, 900)),
                         Name);

// The project's version, as CMakeLists.txt gives it: project(analemma VERSION x.y.z ...).
std::string ProjectVersion() {
    std::ifstream cmake(std::string(TEST_SOURCE_DIR) + "/CMakeLists.txt");
    const std::string start = "project(analemma VERSION ";
    for (std::string line; std::getline(cmake, line);)
        if (line.rfind(start, 0) == 0) {
            const std::string rest = line.substr(start.size());
            return rest.substr(0, rest.find(' '));
        }
    return "";
}

// The title page of each language, as the start shows it behind the
// questions: every line of the title file whole on the screen, apart from
// the others, and the version line with the project's version, the one
// that --version prints.
class TitlePage : public ::testing::TestWithParam<std::pair<int32_t, int32_t>> {
protected:
    void SetUp() override { screen_fixture::OpenScreen(GetParam().first, GetParam().second); }
    void TearDown() override {
        Gfx.WatchText = nullptr;
        ResetTexts();
    }
};

TEST_P(TitlePage, EveryLineWholeAndTheProjectsVersion) {
    const std::string version = ProjectVersion();
    ASSERT_FALSE(version.empty());
    for (int l = 0; l < LanguageCount; ++l) {
        SCOPED_TRACE(LanguageCodes[l]);
        Texts.Current = Language(l);
        program_fixture::FreshProgram();
        Prog.TitleFileName = std::string(TEST_SOURCE_DIR) + "/data/analemma" +
                             Text(TextKey::TitleFileEnding);
        ASSERT_TRUE(FileExists(Prog.TitleFileName)) << Prog.TitleFileName;
        const std::vector<std::string> lines = ReadTextLines(Prog.TitleFileName);
        ClearScreen();
        Seen = {};
        Gfx.WatchText = Watch;
        ShowTitlePage();
        Gfx.WatchText = nullptr;

        int versionLines = 0;
        for (const TextCell& c : Seen.shown) {
            EXPECT_GE(c.Left, 0) << Named(c);
            EXPECT_GE(c.Top, 0) << Named(c);
            EXPECT_LE(c.Left + c.Width, MaxX() + 1) << Named(c);
            EXPECT_LE(c.Top + c.Height, MaxY() + 1) << Named(c);
            versionLines += c.Text == "(Version: " + version + ")";
        }
        EXPECT_EQ(versionLines, 1) << "the version line (Version: " << version << ")";
        for (const Overlap& o : Seen.overlaps)
            ADD_FAILURE() << Named(o.Later) << " covers part of " << Named(o.Earlier);
        // Each line that is not empty, and the version line.
        std::size_t written = 1;
        for (const std::string& line : lines) written += !line.empty();
        EXPECT_EQ(Seen.shown.size(), written);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, TitlePage,
                         ::testing::Values(std::make_pair(800, 600), std::make_pair(1024, 768),
                                           std::make_pair(1920, 1080)),
                         Name);

}  // namespace
