// Run control on the offscreen platform: the start through the real dialog,
// then key codes queued as the window's key handlers queue them, and the
// step procedure called as the timer calls it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "analemma/program.h"
#include "analemma/screen.h"
#include "analemma/sunmodel.h"
#include "analemma/year.h"
#include "dialog/dialog.h"
#include "dialog/responder.h"
#include "graphics/graphics.h"
#include "sphere/sphere.h"
#include "platform/qt/grundfenster.h"
#include "support/screen_fixture.h"
#include "window/window.h"

namespace fs = std::filesystem;

namespace {

// Presses Enter on the answer shown.
DialogResponder::Step Accept() {
    return [](TEingabeDialog&) { PressKey(Qt::Key_Return, QStringLiteral("\r")); };
}

// Notes the default answer shown, then types the answer.
DialogResponder::Step ExpectDefaultThenAnswer(QString expected, QString answer) {
    return [expected, answer](TEingabeDialog& d) {
        EXPECT_EQ(d.Edit->text(), expected);
        Answer(answer)(d);
    };
}

class RunTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen_fixture::OpenScreen(1024, 768);
        screen_fixture::StandardScreen();
        static bool dialogCreated = false;
        if (!dialogCreated) {
            CreateInputDialog();
            dialogCreated = true;
        }
        InitSphere();
        ResetSunModel();
        ResetYear();
        ResetProgram();
        Win.StartHook = StartProcedure;
        Win.StepHook = StepProcedure;

        folder_ = fs::temp_directory_path() / ("analemma-run-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        previous_ = fs::current_path();
        fs::current_path(folder_);

        WaitForMainWindow();

        // The first start: keep the orbit, inside view.
        DialogResponder answers({Accept(), Accept()});
        StepProcedure();
        ASSERT_TRUE(answers.Failures.empty()) << answers.Failures.front();
        ASSERT_TRUE(Win.Started);
        Prog.StepDelay = -1;  // no waiting after each step
        WaitForMainWindow();
    }

    // The main window is active again once the questions have handed the
    // focus back (a pass of the event loop after the dialog closed).
    static void WaitForMainWindow() {
        for (int i = 0; i < 1000 && !MainWindowActive(); ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        ASSERT_TRUE(MainWindowActive());
    }

    void TearDown() override {
        fs::current_path(previous_);
        fs::remove_all(folder_);
    }

    // Queues key codes as the key handlers do.
    static void Queue(const std::string& codes) { Win.KeyBuffer += codes; }

    // One tick; the number of time steps it made.
    static int Tick() {
        const Real before = Year.CurrentJD;
        const int32_t index = Year.StepIndex;
        StepProcedure();
        return (Year.StepIndex != index || Year.CurrentJD != before) ? 1 : 0;
    }

    fs::path folder_, previous_;
};

TEST_F(RunTest, SingleStepsWaitForAKeyAndEachKeyMakesOneStep) {
    EXPECT_EQ(Tick(), 0) << "no key, no step";
    EXPECT_EQ(Year.StepIndex, 0);
    Queue("x");
    EXPECT_EQ(Tick(), 1);
    EXPECT_EQ(Tick(), 0);
    Queue("xA1");
    EXPECT_EQ(Tick() + Tick() + Tick(), 3);
    EXPECT_EQ(Year.StepIndex, 4);
    EXPECT_FALSE(KeyWaiting());
    // Upper case has no command: nothing was switched.
    EXPECT_FALSE(Prog.DrawAnalemma);
}

struct Toggle {
    char key;
    bool ProgramState::*flag;
};

TEST_F(RunTest, EachToggleKeySwitchesItsDrawingAndMakesOneStep) {
    const std::vector<Toggle> toggles = {
        {'a', &ProgramState::DrawAnalemma},  {'d', &ProgramState::DiagramPoints},
        {'h', &ProgramState::DrawSky},       {'t', &ProgramState::DrawDayLength},
        {'v', &ProgramState::ShowSunBefore}, {'z', &ProgramState::DrawEquationOfTime},
        {'e', &ProgramState::SingleStep},
    };
    for (const Toggle& t : toggles) {
        const bool before = Prog.*t.flag;
        const int32_t index = Year.StepIndex;
        Queue(std::string(1, t.key));
        StepProcedure();
        EXPECT_NE(Prog.*t.flag, before) << t.key;
        EXPECT_EQ(Year.StepIndex, index + 1) << t.key;
    }
    // "e" switched to continuous running: steps without keys.
    EXPECT_EQ(Tick() + Tick(), 2);
}

TEST_F(RunTest, AnalemmaStartsAgainFromNoPointsWhenSwitchedOn) {
    Queue("xxx");
    Tick(), Tick(), Tick();
    EXPECT_EQ(Prog.AnalemmaCount, 3);
    Queue("a");
    Tick();
    EXPECT_TRUE(Prog.DrawAnalemma);
    EXPECT_EQ(Prog.AnalemmaCount, 1) << "reset by the key, then the step's Sun counted";
    // Switched off, the analemma's area is cleared to white.
    Queue("aa");
    Tick();
    for (int y = 200; y < AnalemmaFreeBottom(); y += 7)
        for (int x = 0; x < 200; x += 7) ASSERT_EQ(GetPixel(x, y), 0xFFFFFFu) << x << "," << y;
    // The key help's top row, where it reaches into the box, stays.
    bool keyHelpInk = false;
    for (int y = KeyHelpTop(); y < KeyHelpTop() + Gfx.CharHeight; ++y)
        for (int x = 0; x < 200; ++x) keyHelpInk = keyHelpInk || GetPixel(x, y) != 0xFFFFFFu;
    EXPECT_TRUE(keyHelpInk) << "the key help's top row was cleared with the analemma";
}

// "h" clears all the sky drew: its wide lines and the ground reach past the
// sphere's square at its left and right edges.
TEST_F(RunTest, SkySwitchedOffLeavesNothingOfIt) {
    for (const bool inside : {true, false}) {
        Prog.InsideView = inside;
        SetupScreen();
        Prog.StepDelay = -1;
        Queue("xxxh");
        Tick(), Tick(), Tick(), Tick();
        ASSERT_FALSE(Prog.DrawSky);
        const SkySquare sky = SkyPlace();
        constexpr int32_t Around = 20;      // pixels searched beyond the square
        constexpr int32_t TitleRoom = 50;   // the titles above it
        int left = 0;
        for (int32_t y = sky.Top - TitleRoom; y <= MaxY(); ++y)
            for (int32_t x = sky.Left - Around; x <= sky.Right + Around; ++x)
                left += GetPixel(x, y) != 0xFFFFFFu;
        EXPECT_EQ(left, 0) << (inside ? "inside" : "outside") << " view: pixels of the sky left";
    }
}

TEST_F(RunTest, PauseIsEndedOnlyByTheNextKeyWhichIsNotCarriedOut) {
    Queue("p");
    EXPECT_EQ(Tick(), 1) << "the pausing key's step still follows";
    EXPECT_TRUE(Prog.Paused);
    EXPECT_NE(Gfx.StatusText.find("Pausenanfang"), std::string::npos) << "shown in the caption";
    EXPECT_EQ(Tick(), 0);

    Queue(std::string(1, char(27)));  // Esc during a pause
    EXPECT_EQ(Tick(), 0);
    EXPECT_FALSE(Prog.Paused);
    EXPECT_FALSE(Prog.Aborted) << "Esc only ended the pause";
    EXPECT_TRUE(Gfx.StatusText.empty());

    Queue("pp");
    EXPECT_EQ(Tick(), 1);
    EXPECT_EQ(Tick(), 0) << "the second p only ends the pause";
    EXPECT_FALSE(Prog.Paused);
}

TEST_F(RunTest, PauseIsShownOnTheScreenAndErasedAfterwards) {
    auto lightRedAtPausePlace = [] {
        int n = 0;
        for (int y = MaxY() - 20; y <= MaxY(); ++y)
            for (int x = 36 * Gfx.CharWidth; x < 48 * Gfx.CharWidth; ++x)
                n += GetPixel(x, y) == Gfx.ColourTable[Gfx.LightRed];
        return n;
    };
    EXPECT_EQ(lightRedAtPausePlace(), 0);
    Queue("p");
    Tick();
    EXPECT_GT(lightRedAtPausePlace(), 20);
    Queue("x");
    Tick();
    EXPECT_EQ(lightRedAtPausePlace(), 0);
}

TEST(StepDelay, ArrowsHalveAndDoubleWithinTheLimits) {
    struct Case {
        int32_t before, slower, faster;
    };
    const Case cases[] = {
        {256, 512, 128}, {1, 2, 1}, {3, 6, 1}, {2, 4, 1},
        {4096, 8192, 2048}, {5000, MaxStepDelay, 2500}, {MaxStepDelay, MaxStepDelay, 4096},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SlowerStepDelay(c.before), c.slower) << c.before;
        EXPECT_EQ(FasterStepDelay(c.before), c.faster) << c.before;
    }
}

TEST_F(RunTest, ArrowKeysChangeTheDelayOfTheFollowingSteps) {
    Prog.StepDelay = 1;
    Queue(std::string(1, char(14)));  // Right arrow at the fastest speed
    EXPECT_EQ(Tick(), 1);
    EXPECT_EQ(Prog.StepDelay, 1);
    Prog.StepDelay = 32;
    Queue(std::string(1, char(13)));  // Left arrow
    EXPECT_EQ(Tick(), 1);
    EXPECT_EQ(Prog.StepDelay, 64);
}

// At the slowest speed a step waits 8 s. Esc, "p" and the arrows, typed
// during that wait, end it at once; any other key waits for the step.
TEST_F(RunTest, KeysThatChangeTheRunEndASlowStepsWaitAtOnce) {
    using Clock = std::chrono::steady_clock;
    const struct {
        Qt::Key key;
        const char* text;
        int code;
    } keys[] = {{Qt::Key_Escape, "\x1b", 27}, {Qt::Key_P, "p", 'p'},
                {Qt::Key_Left, "", 13},       {Qt::Key_Right, "", 14}};
    for (const auto& k : keys) {
        Prog.StepDelay = MaxStepDelay;
        QTimer::singleShot(50, [&k] {
            QApplication::postEvent(Grundfenster,
                                    new QKeyEvent(QEvent::KeyPress, k.key, Qt::NoModifier, k.text));
        });
        const Clock::time_point start = Clock::now();
        TimeStep();
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(MaxStepDelay / 2))
            << "the step waited on after key " << k.code;
        EXPECT_EQ(Win.KeyBuffer, std::string(1, char(k.code)));
        Win.KeyBuffer.clear();
    }
    Prog.StepDelay = 300;
    QTimer::singleShot(20, [] {
        QApplication::postEvent(Grundfenster,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x"));
    });
    const Clock::time_point start = Clock::now();
    TimeStep();
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_EQ(Win.KeyBuffer, "x") << "taken during the wait, in its turn";
    Win.KeyBuffer.clear();
    Prog.StepDelay = -1;
}

TEST_F(RunTest, PicturesAreNumberedAndNeverReplaceAnExistingFile) {
    EXPECT_EQ(PictureName("analemma", 1), "analemma01.bmp");
    EXPECT_EQ(PictureName("analemma", 5), "analemma05.bmp");
    EXPECT_EQ(PictureName("analemma", 99), "analemma99.bmp");
    EXPECT_EQ(PictureName("analemma", 100), "analemma100.bmp");

    const std::string base = Prog.PictureBaseName;
    { std::ofstream(PictureName(base, 2)) << "an older picture"; }
    fs::create_directory(PictureName(base, 3));
    Queue("ss");
    EXPECT_EQ(Tick() + Tick(), 2) << "each save is followed by its step";
    EXPECT_TRUE(fs::is_regular_file(PictureName(base, 1)));
    EXPECT_TRUE(fs::is_regular_file(PictureName(base, 4)));
    EXPECT_EQ(Prog.PictureCount, 4);
    std::ifstream older(PictureName(base, 2));
    std::string text;
    std::getline(older, text);
    EXPECT_EQ(text, "an older picture");
    EXPECT_TRUE(fs::is_directory(PictureName(base, 3)));
}

TEST_F(RunTest, AFailedSaveRaisesMakesNoStepAndTheNextSaveTakesTheNextNumber) {
    Prog.PictureBaseName = (folder_ / "missing-folder" / "bild").string();
    Queue("s");
    const int32_t index = Year.StepIndex;
    EXPECT_THROW(StepProcedure(), FileError);
    EXPECT_EQ(Year.StepIndex, index);
    EXPECT_EQ(Prog.PictureCount, 1);
    Prog.PictureBaseName = "bild";
    Queue("s");
    Tick();
    EXPECT_TRUE(fs::exists("bild02.bmp"));
}

// A name that cannot be looked up ends the search for a free one: the save
// fails as any failed save does, and the run goes on.
TEST_F(RunTest, ANameThatCannotBeLookedUpFailsTheSaveAtOnce) {
    // 250 characters and "01.bmp" exceed the file system's 255 bytes.
    Prog.PictureBaseName = std::string(250, 'a');
    Queue("s");
    const int32_t index = Year.StepIndex;
    try {
        StepProcedure();
        ADD_FAILURE() << "the save went through";
    } catch (const FileError& error) {
        const std::string text = error.what();
        EXPECT_NE(text.find(PictureName(Prog.PictureBaseName, 1)), std::string::npos) << text;
        EXPECT_NE(text.find("zu lang"), std::string::npos) << text;
    }
    EXPECT_EQ(Year.StepIndex, index);
    EXPECT_EQ(Prog.PictureCount, 1) << "one number per save, not a search through them";
    Prog.PictureBaseName = "bild";
    Queue("s");
    EXPECT_EQ(Tick(), 1);
    EXPECT_TRUE(fs::exists("bild02.bmp"));
}

TEST_F(RunTest, ThePictureNumberStopsAtItsHighestValue) {
    const int32_t highest = std::numeric_limits<int32_t>::max();
    Prog.PictureBaseName = "bild";
    Prog.PictureCount = highest - 1;
    { std::ofstream(PictureName("bild", highest)) << "the last one"; }
    for (int press = 0; press < 2; ++press) {
        Queue("s");
        try {
            StepProcedure();
            ADD_FAILURE() << "a picture was saved";
        } catch (const FileError& error) {
            EXPECT_NE(std::string(error.what()).find("keine Bildnummer mehr frei"),
                      std::string::npos) << error.what();
        }
        EXPECT_EQ(Prog.PictureCount, highest);
    }
    std::ifstream last(PictureName("bild", highest));
    std::string text;
    std::getline(last, text);
    EXPECT_EQ(text, "the last one");
}

TEST_F(RunTest, EscRestartsWithTheLastAnswersAndStepsAtOnce) {
    Queue("xx");
    Tick(), Tick();
    Prog.PictureCount = 4;
    Prog.DrawAnalemma = true;
    Queue(std::string(1, char(27)));
    {
        DialogResponder answers({ExpectDefaultThenAnswer("n", "j"),
                                 ExpectDefaultThenAnswer("1.0", "1,5"),
                                 ExpectDefaultThenAnswer("1.0", "0"),
                                 ExpectDefaultThenAnswer("0.0", "0"),
                                 ExpectDefaultThenAnswer("j", "n")});
        StepProcedure();
        ASSERT_TRUE(answers.Failures.empty()) << answers.Failures.front();
        EXPECT_EQ(answers.StepsRun(), 5);
    }
    EXPECT_TRUE(Win.Started);
    EXPECT_FALSE(Prog.Aborted);
    EXPECT_EQ(Sun.ObliquityFactor, 1.5L);
    EXPECT_EQ(Sun.ObliquityFactorText, "1,5");
    EXPECT_FALSE(Sun.WithEccentricity);
    EXPECT_FALSE(Prog.InsideView);
    EXPECT_FALSE(Prog.DrawAnalemma) << "toggles back to their start values";
    EXPECT_EQ(Year.StepIndex, 1) << "one step drawn at once after the restart";
    EXPECT_EQ(Prog.PictureCount, 4) << "the numbering goes on";
}

// A yes/no answer counts by its first letter that is not a blank, in
// either language; a letter that is neither yes nor no counts as no.
TEST_F(RunTest, YesOrNoIsTheFirstLetterOfTheAnswer) {
    const struct {
        QString answer;
        bool yes;
    } cases[] = {
        {"ja", true},   {"Ja", true},     {"yes", true},   {" y ", true},   {"Y", true},
        {"j", true},    {"nein", false},  {"no", false},   {" N ", false},  {"x", false},
        {"ok", false},  {"jein", true},   {"n j", false},  {"   ", false},
    };
    // A restart puts the step delay back to its start value (256 ms) before
    // the step it makes at once; the answers are what counts here, so the
    // restarts' steps do not wait.
    Win.StartHook = [] {
        StartProcedure();
        Prog.StepDelay = -1;
    };
    for (const auto& c : cases) {
        for (int question = 0; question < 2; ++question) {
            Queue(std::string(1, char(27)));
            // The orbit's question, then its three numbers when the answer is
            // yes, then the view's question.
            std::vector<DialogResponder::Step> steps;
            steps.push_back(question == 0 ? Answer(c.answer) : Answer("n"));
            if (question == 0 && c.yes)
                for (int k = 0; k < 3; ++k) steps.push_back(Accept());
            steps.push_back(question == 1 ? Answer(c.answer) : Answer("n"));
            DialogResponder answers(steps);
            StepProcedure();
            ASSERT_TRUE(answers.Failures.empty()) << answers.Failures.front();
            EXPECT_EQ(answers.StepsRun(), int(steps.size())) << c.answer.toStdString();
            EXPECT_EQ(question == 0 ? Prog.ChangeOrbit : Prog.InsideView, c.yes)
                << '"' << c.answer.toStdString() << "\" question " << question;
            WaitForMainWindow();
        }
    }
}

TEST_F(RunTest, ARestartThatMakesTheModelFailAsksAgainWithTheAnswersGiven) {
    Queue(std::string(1, char(27)));
    {
        DialogResponder answers({Answer("j"), Accept(), Answer("60"), Accept(), Accept()});
        EXPECT_THROW(StepProcedure(), FloatError);
        ASSERT_TRUE(answers.Failures.empty()) << answers.Failures.front();
    }
    EXPECT_TRUE(Prog.Aborted);
    WaitForMainWindow();
    {
        // The next tick asks again, the failing factor as its default.
        DialogResponder answers({ExpectDefaultThenAnswer("j", "j"), Accept(),
                                 ExpectDefaultThenAnswer("60", "2"), Accept(), Accept()});
        StepProcedure();
        ASSERT_TRUE(answers.Failures.empty()) << answers.Failures.front();
    }
    EXPECT_TRUE(Win.Started);
    EXPECT_FALSE(Prog.Aborted);
    EXPECT_EQ(Sun.EccentricityFactor, 2.0L);
}

}  // namespace

namespace {

TEST_F(RunTest, EscTypedAheadWhileAnotherWindowIsActiveRestartsOnceTheWindowIsBack) {
    QWidget other;
    other.show();
    other.activateWindow();
    QApplication::setActiveWindow(&other);
    for (int i = 0; i < 1000 && MainWindowActive(); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_FALSE(MainWindowActive());

    Queue(std::string(1, char(27)));
    {
        DialogResponder none({});
        StepProcedure();
        StepProcedure();
        EXPECT_TRUE(none.Failures.empty()) << "no question while another window is active";
    }
    EXPECT_TRUE(Prog.Aborted);

    other.close();
    Grundfenster->activateWindow();
    QApplication::setActiveWindow(Grundfenster);
    WaitForMainWindow();
    DialogResponder answers({Accept(), Accept()});
    StepProcedure();
    ASSERT_TRUE(answers.Failures.empty()) << answers.Failures.front();
    EXPECT_EQ(answers.StepsRun(), 2);
    EXPECT_TRUE(Win.Started);
    EXPECT_FALSE(Prog.Aborted);
}

// The title file is looked for in the current folder, then beside the
// executable, then in the installed share folder; with none of them the
// name in the current folder stays (and the title page stays empty).
TEST(TitleFile, CurrentFolderThenBesideTheProgramThenInstalled) {
    const fs::path root =
        fs::temp_directory_path() / ("analemma-title-" + std::to_string(::getpid()));
    const fs::path current = root / "lesson", bin = root / "prefix" / "bin",
                   share = root / "prefix" / "share" / "analemma";
    const fs::path previous = fs::current_path();
    struct Case {
        bool inCurrent, beside, installed;
        std::string expected;  // "current", "beside", "installed"
    };
    for (const Case& c : std::vector<Case>{{true, true, true, "current"},
                                           {false, true, true, "beside"},
                                           {false, false, true, "installed"},
                                           {false, false, false, "current"}}) {
        fs::remove_all(root);
        for (const fs::path& folder : {current, bin, share}) fs::create_directories(folder);
        if (c.inCurrent) std::ofstream(current / "analemma.txt") << "Titel";
        if (c.beside) std::ofstream(bin / "analemma.txt") << "Titel";
        if (c.installed) std::ofstream(share / "analemma.txt") << "Titel";
        fs::current_path(current);
        ResetProgram();
        Prog.ExecutablePath = (bin / "analemma").string();
        Prog.TitleFileName = "analemma.txt";
        const std::string shown = TitleFileToShow();
        const std::string expected =
            c.expected == "current" ? "analemma.txt"
            : c.expected == "beside" ? (bin / "analemma.txt").string()
                                     : (bin / ".." / "share" / "analemma" / "analemma.txt").string();
        EXPECT_EQ(shown, expected) << "expected the one " << c.expected;
    }
    fs::current_path(previous);
    fs::remove_all(root);
}

}  // namespace
