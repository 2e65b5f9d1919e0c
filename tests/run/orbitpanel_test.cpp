// The orbit's panel ("o") in the run: the start through the real dialog,
// keys queued as the window queues them, the mouse as the window tells the
// program of it, and the step procedure called as the timer calls it.

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdint>
#include <string>
#include <vector>

#include "analemma/keys.h"
#include "analemma/observer.h"
#include "analemma/orbitpanel.h"
#include "analemma/program.h"
#include "analemma/screen.h"
#include "analemma/sunmodel.h"
#include "analemma/year.h"
#include "dialog/dialog.h"
#include "dialog/responder.h"
#include "graphics/graphics.h"
#include "platform/platform.h"
#include "sphere/sphere.h"
#include "support/screen_fixture.h"
#include "window/window.h"

namespace {

DialogResponder::Step Accept() {
    return [](TEingabeDialog&) { PressKey(Qt::Key_Return, QStringLiteral("\r")); };
}

DialogResponder::Step ExpectDefaultThenAnswer(QString expected, QString answer) {
    return [expected, answer](TEingabeDialog& d) {
        EXPECT_EQ(d.Edit->text(), expected);
        Answer(answer)(d);
    };
}

using Picture = std::vector<uint32_t>;

Picture Screen() {
    const Platform::Surface s = Platform::Framebuffer();
    Picture p;
    p.reserve(std::size_t(s.Width) * s.Height);
    for (int32_t y = 0; y < s.Height; ++y)
        p.insert(p.end(), s.Pixels + std::size_t(y) * s.Stride,
                 s.Pixels + std::size_t(y) * s.Stride + s.Width);
    return p;
}

// The number of pixels that differ, and how many of them lie outside the
// given rows (y from top to bottom, both included).
struct Difference {
    int64_t All = 0, OutsideRows = 0;
};
Difference Compare(const Picture& a, const Picture& b, int32_t top = -1, int32_t bottom = -1) {
    Difference d;
    const int32_t width = Platform::Framebuffer().Width;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] == b[i]) continue;
        ++d.All;
        const int32_t y = int32_t(i / std::size_t(width));
        if (y < top || y > bottom) ++d.OutsideRows;
    }
    if (a.size() != b.size()) d.All = d.OutsideRows = -1;
    return d;
}

class OrbitPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen_fixture::OpenScreen(1024, 768);
        static bool dialogCreated = false;
        if (!dialogCreated) {
            CreateInputDialog();
            dialogCreated = true;
        }
        // The first start: keep the orbit, the sphere from inside.
        Start({Accept(), Accept()});
    }

    // A start of a program just begun, with these answers.
    static void Start(std::vector<DialogResponder::Step> steps) {
        screen_fixture::StandardScreen();
        InitSphere();
        ResetSunModel();
        ResetYear();
        ResetObserver();
        ResetProgram();
        ResetOrbitPanel();
        Win.StartHook = StartProcedure;
        Win.StepHook = StepProcedure;
        Win.PointerHook = OrbitPanelPointer;
        WaitForMainWindow();
        DialogResponder answers(std::move(steps));
        StepProcedure();
        ASSERT_TRUE(answers.Failures.empty()) << answers.Failures.front();
        ASSERT_TRUE(Win.Started);
        Prog.StepDelay = -1;
        WaitForMainWindow();
    }

    static void WaitForMainWindow() {
        for (int i = 0; i < 1000 && !MainWindowActive(); ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        ASSERT_TRUE(MainWindowActive());
    }

    // Keys queued as the key handlers queue them, each taken by one tick.
    static void Keys(const std::string& codes) {
        for (const char c : codes) {
            Win.KeyBuffer += c;
            StepProcedure();
        }
    }

    // The left button pressed on a slider at a value's place and let go
    // there, each told as the window tells it, then the next tick.
    static void Click(Slider slider, Real value) {
        const int32_t x = TrackX(slider, value), y = TrackY(slider);
        Win.PointerHook(PointerAction::Press, x, y);
        Win.PointerHook(PointerAction::Release, x, y);
        StepProcedure();
    }
};

constexpr char Up = 15, Down = 16, Left = 13, Right = 14;

// Dragging the eccentricity factor from 1 to 3 and back gives, after each
// move, the screen of a run started with that answer, at the same day, with
// the panel open: the year so far computed and drawn anew for the value.
TEST_F(OrbitPanelTest, EccentricityMovedGivesThePictureOfAStartWithThatAnswer) {
    const std::string steps(40, 'x');
    Keys(steps + "dao");  // dots and analemma on, the panel open
    ASSERT_TRUE(Prog.ShowOrbitPanel);
    const int32_t day = Year.StepIndex;

    // Pressed at 1, dragged to 3, let go.
    const int32_t y = TrackY(Slider::Eccentricity);
    Win.PointerHook(PointerAction::Press, TrackX(Slider::Eccentricity, 1), y);
    Win.PointerHook(PointerAction::Move, TrackX(Slider::Eccentricity, 2), y);
    Win.PointerHook(PointerAction::Move, TrackX(Slider::Eccentricity, 3), y);
    StepProcedure();
    EXPECT_EQ(Sun.EccentricityFactor, 3);
    EXPECT_EQ(Year.StepIndex, day) << "the same day";
    EXPECT_TRUE(Prog.DrawAnalemma && Prog.DiagramPoints) << "the same switches";
    const Picture movedTo3 = Screen();
    Win.PointerHook(PointerAction::Move, TrackX(Slider::Eccentricity, 1), y);
    Win.PointerHook(PointerAction::Release, TrackX(Slider::Eccentricity, 1), y);
    StepProcedure();
    EXPECT_EQ(Sun.EccentricityFactor, 1);
    EXPECT_EQ(Year.StepIndex, day);
    const Picture movedTo1 = Screen();

    // The same slider chosen, by its key.
    const std::string down(1, Down);
    Start({ExpectDefaultThenAnswer("n", "j"), Answer("1"), Answer("3"), Answer("0"), Accept()});
    Keys(steps + "dao" + down);
    ASSERT_EQ(Year.StepIndex, day);
    const Difference at3 = Compare(movedTo3, Screen());
    EXPECT_EQ(at3.All, 0) << "pixels unlike a start with the factor 3";

    Start({Accept(), Accept()});
    Keys(steps + "dao" + down);
    const Difference at1 = Compare(movedTo1, Screen());
    EXPECT_EQ(at1.All, 0) << "pixels unlike a start with the factor 1";
    EXPECT_GT(Compare(movedTo3, movedTo1).All, 1000) << "the two orbits look alike";
}

// The end of the eccentricity's track is where the orbit stops being an
// ellipse: the model refuses it, the factor stays, the picture stays but
// for the slider's message.
TEST_F(OrbitPanelTest, ARefusedValueLeavesThePictureAndTheSliderSaysSo) {
    Keys(std::string(20, 'x') + "o");
    Click(Slider::Eccentricity, 2);
    ASSERT_EQ(Sun.EccentricityFactor, 2);
    const Picture before = Screen();
    const int32_t index = Year.StepIndex;

    const Real limit = RangeOf(Slider::Eccentricity).Max;
    Click(Slider::Eccentricity, limit);
    EXPECT_EQ(Sun.EccentricityFactor, 2) << "the refused value was taken";
    EXPECT_EQ(Sun.EccentricityFactorText, "2");
    EXPECT_EQ(Year.StepIndex, index);
    EXPECT_EQ(Panel.RefusedSlider, int(Slider::Eccentricity));
    // Only the slider's text row changed: its message in place of its range.
    SetFont("Courier", 10, Regular);
    const int32_t rowBottom = TrackY(Slider::Eccentricity) - Gfx.CharHeight / 2;
    const Difference d = Compare(before, Screen(), rowBottom - Gfx.CharHeight, rowBottom);
    EXPECT_GT(d.All, 0) << "the slider says nothing";
    EXPECT_EQ(d.OutsideRows, 0) << "the picture changed";

    // The next value taken clears the message; the year goes on as before.
    Keys("-");
    EXPECT_EQ(Sun.EccentricityFactor, 1.9L);
    EXPECT_EQ(Panel.RefusedSlider, -1);
    Keys("o ");
    EXPECT_EQ(Year.StepIndex, index + 1);
}

// The panel's keys: Up and Down choose a slider, "+" and "-" move it by a
// small step, "*" and "_" (Shift with them) by a large one, "0" back to its
// default; none of them makes a step. Left and Right keep their speed.
TEST_F(OrbitPanelTest, ThePanelsKeysChooseChangeAndResetWithoutAStep) {
    Keys("xxxo");
    const int32_t index = Year.StepIndex;
    const struct {
        std::string keys;
        Slider selected;
        Real value;
    } cases[] = {
        {"+", Slider::Obliquity, 1.1L},
        {"++-", Slider::Obliquity, 1.2L},
        {"*", Slider::Obliquity, 1.7L},
        {"**_", Slider::Obliquity, 2.2L},
        {"****", Slider::Obliquity, 3},  // the range's end
        {"0", Slider::Obliquity, 1},
        {std::string(1, Down) + "+", Slider::Eccentricity, 1.1L},
        {"_", Slider::Eccentricity, 0.1L},
        {"-", Slider::Eccentricity, 0},
        {"-", Slider::Eccentricity, 0},
        {"0", Slider::Eccentricity, 1},
        {std::string(1, Down) + "+*", Slider::Shift, 11},
        {"__", Slider::Shift, -9},
        {std::string(1, Down) + "-", Slider::Latitude, 34},
        {"*", Slider::Latitude, 44},
        {std::string(1, Down), Slider::Obliquity, 1},  // around
        {std::string(1, Up), Slider::Latitude, 44},
        {"0", Slider::Latitude, DefaultLatitude},
    };
    for (const auto& c : cases) {
        Keys(c.keys);
        EXPECT_EQ(Panel.Selected, c.selected) << c.keys;
        EXPECT_EQ(SliderValue(c.selected), c.value) << c.keys;
        EXPECT_EQ(Year.StepIndex, index) << c.keys << ": a step";
    }
    EXPECT_EQ(Observer.Latitude, DefaultLatitude);
    EXPECT_EQ(Sun.PerihelionShift, -9 * TwoPi / ShiftDaysPerTurn);
    Prog.StepDelay = 256;
    Keys(std::string(1, Left));
    EXPECT_EQ(Prog.StepDelay, 512);
    EXPECT_EQ(Year.StepIndex, index + 1) << "the arrows still make their step";
    Keys(std::string(1, Right));
    EXPECT_EQ(Prog.StepDelay, 256);
    Prog.StepDelay = -1;

    // Closed, the panel's keys are keys without a command again.
    Keys("o");
    EXPECT_FALSE(Prog.ShowOrbitPanel);
    const int32_t closed = Year.StepIndex;
    Keys("+0*");
    EXPECT_EQ(Year.StepIndex, closed + 3);
    EXPECT_EQ(Sun.PerihelionShift, -9 * TwoPi / ShiftDaysPerTurn);
}

// Esc's questions offer what the panel set, so that Enter keeps it.
TEST_F(OrbitPanelTest, TheNextQuestionsOfferThePanelsValues) {
    Keys("xo" + std::string(1, Down) + "++*");
    ASSERT_EQ(Sun.EccentricityFactor, 2.2L);
    Keys(std::string(1, Down) + "_");
    Win.KeyBuffer += char(27);
    {
        DialogResponder answers({ExpectDefaultThenAnswer("j", "j"),
                                 ExpectDefaultThenAnswer("1.0", "1.0"),
                                 ExpectDefaultThenAnswer("2,2", "2,2"),
                                 ExpectDefaultThenAnswer("-10", "-10"),
                                 ExpectDefaultThenAnswer("j", "j")});
        StepProcedure();
        ASSERT_TRUE(answers.Failures.empty()) << answers.Failures.front();
    }
    EXPECT_EQ(Sun.EccentricityFactor, 2.2L);
    EXPECT_EQ(Sun.PerihelionShift, -10 * TwoPi / ShiftDaysPerTurn);
    EXPECT_FALSE(Prog.ShowOrbitPanel) << "a start shows the key help";
}

}  // namespace
