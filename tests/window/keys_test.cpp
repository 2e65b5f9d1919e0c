// Keys and mouse through the window's real Qt event handling: key events sent
// to Grundfenster, and what reaches the key queue and the mouse state.

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "support/screen_fixture.h"
#include "platform/qt/grundfenster.h"
#include "window/window.h"

namespace {

// Builds Qt key and mouse events by hand, delivers them with sendEvent, and compares what the
// window leaves in the global Win and Gfx with the expected values. Press puts a key in and Drain
// takes its codes out through KeyWaiting and ReadKeyCode, the calls a program would use.
// Win.KeyBuffer, the text page flag and the mouse fields are shared state, so the order of events
// within a test matters. The Ctrl+C test needs a child process because the key ends the program.
class KeyTest : public ScreenTest {};

// A row of the key table. Empty text means the event carries none, and empty codes mean the key
// must queue nothing.
struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;         // what the platform types for it
    std::vector<int> codes;  // queued, in order
};

// sendEvent runs the handlers before it returns, so the events can live on the stack and a test
// can check the queue straight away. The release carries the same text as the press, so a release
// that queued anything would show up as a second code.
void Press(int key, Qt::KeyboardModifiers modifiers, const QString& text, bool repeat = false) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text, repeat);
    QApplication::sendEvent(Grundfenster, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text, repeat);
    QApplication::sendEvent(Grundfenster, &release);
}

// Asks KeyWaiting instead of reading until 0, because 0 is a valid code as well as what an empty
// queue returns.
std::vector<int> Drain() {
    std::vector<int> codes;
    while (KeyWaiting()) codes.push_back(ReadKeyCode());
    return codes;
}

const Qt::KeyboardModifiers None = Qt::NoModifier;
const Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
const Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
const Qt::KeyboardModifiers Alt = Qt::AltModifier;

// Ch(0) is a text of length one holding the character 0, which is different from the empty text
// {}.
QString Ch(int code) { return QString(QChar(char16_t(code))); }

}  // namespace

// Codes are not unique to a key: F1 and Ctrl+A both give 1, Right and Ctrl+N both give 14.
// Carriage return is queued as 23, since its own value 13 is the code of Left. Characters take
// their Windows-1252 byte, so the euro sign gives 128, and one without such a byte gives nothing.
TEST_F(KeyTest, EveryKeyQueuesItsCode) {
    const std::vector<KeyCase> cases = {
        // Function keys: plain 1..12, with Shift alone 28..39, else nothing.
        {"F1", Qt::Key_F1, None, {}, {1}},
        {"F12", Qt::Key_F12, None, {}, {12}},
        {"Shift+F1", Qt::Key_F1, Shift, {}, {28}},
        {"Shift+F12", Qt::Key_F12, Shift, {}, {39}},
        {"Ctrl+F1", Qt::Key_F1, Ctrl, {}, {}},
        {"Alt+F1", Qt::Key_F1, Alt, {}, {}},
        {"Ctrl+Shift+F1", Qt::Key_F1, Ctrl | Shift, {}, {}},
        // Cursor block, whatever the modifiers; Delete types no DEL.
        {"Left", Qt::Key_Left, None, {}, {13}},
        {"Ctrl+Left", Qt::Key_Left, Ctrl, {}, {13}},
        {"Shift+Left", Qt::Key_Left, Shift, {}, {13}},
        {"Right", Qt::Key_Right, None, {}, {14}},
        {"Up", Qt::Key_Up, Alt, {}, {15}},
        {"Down", Qt::Key_Down, None, {}, {16}},
        {"Home", Qt::Key_Home, None, {}, {17}},
        {"End", Qt::Key_End, None, {}, {18}},
        {"PageUp", Qt::Key_PageUp, None, {}, {19}},
        {"PageDown", Qt::Key_PageDown, Ctrl | Shift, {}, {20}},
        {"Insert", Qt::Key_Insert, None, {}, {21}},
        {"Delete", Qt::Key_Delete, None, Ch(127), {22}},
        {"keypad Left", Qt::Key_Left, Qt::KeypadModifier, {}, {13}},
        // Characters, as typed.
        {"a", Qt::Key_A, None, "a", {97}},
        {"Shift+A", Qt::Key_A, Shift, "A", {65}},
        {"space", Qt::Key_Space, None, " ", {32}},
        {"Enter", Qt::Key_Return, None, "\r", {23}},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", {23}},
        {"Ctrl+M", Qt::Key_M, Ctrl, "\r", {23}},
        {"Esc", Qt::Key_Escape, None, Ch(27), {27}},
        {"Backspace", Qt::Key_Backspace, None, Ch(8), {8}},
        {"Tab", Qt::Key_Tab, None, "\t", {9}},
        {"Ctrl+A", Qt::Key_A, Ctrl, Ch(1), {1}},
        {"Ctrl+A without text", Qt::Key_A, Ctrl, {}, {1}},
        {"Ctrl+N", Qt::Key_N, Ctrl, Ch(14), {14}},
        {"Ctrl+Z", Qt::Key_Z, Ctrl, Ch(26), {26}},
        {"Ctrl+Shift+C", Qt::Key_C, Ctrl | Shift, Ch(3), {3}},
        {"Ctrl+Alt+C", Qt::Key_C, Ctrl | Alt, Ch(3), {3}},
        {"AltGr+Q", Qt::Key_At, Ctrl | Alt, "@", {64}},
        {"character 0", Qt::Key_At, Ctrl, Ch(0), {0}},
        {"a-umlaut", Qt::Key_Adiaeresis, None, QString::fromUtf8("ä"), {228}},
        {"sharp s", Qt::Key_ssharp, None, QString::fromUtf8("ß"), {223}},
        {"degree", Qt::Key_degree, Shift, QString::fromUtf8("°"), {176}},
        {"AltGr+E euro", Qt::Key_E, Ctrl | Alt, QString::fromUtf8("€"), {128}},
        {"not in Windows-1252", Qt::Key_unknown, None, QString::fromUtf8("Ω"), {}},
        // Keys that type nothing.
        {"Shift alone", Qt::Key_Shift, Shift, {}, {}},
        {"Ctrl alone", Qt::Key_Control, Ctrl, {}, {}},
        {"Pause", Qt::Key_Pause, None, {}, {}},
    };
    for (const KeyCase& c : cases) {
        // Starts with an empty queue, so that the codes compared can only come from this row.
        Win.KeyBuffer.clear();
        Press(c.key, c.modifiers, c.text);
        EXPECT_EQ(Drain(), c.codes) << c.name;
    }
}

// ReadKeyCode returns 0 both times here, first for the queued character and then for the empty
// queue; only KeyWaiting tells the two apart.
TEST_F(KeyTest, QueuedZeroIsWaiting) {
    Press(Qt::Key_At, Ctrl, Ch(0));
    EXPECT_TRUE(KeyWaiting());
    EXPECT_EQ(ReadKeyCode(), 0);
    EXPECT_FALSE(KeyWaiting());
    EXPECT_EQ(ReadKeyCode(), 0);  // empty queue
}

TEST_F(KeyTest, QueueKeepsOrderAndStopsAt255) {
    Press(Qt::Key_B, None, "b");
    Press(Qt::Key_F2, None, {});
    Press(Qt::Key_C, None, "c");
    EXPECT_EQ(Drain(), (std::vector<int>{98, 2, 99}));

    // Holding a key: one code per auto-repeat, until 255 are waiting.
    for (int i = 0; i < 300; ++i) Press(Qt::Key_X, None, "x", i > 0);
    // Of the 300 presses the first 255 fill the queue and the other 45 add nothing.
    EXPECT_EQ(Win.KeyBuffer.size(), 255u);
    Press(Qt::Key_F1, None, {});  // a special key is dropped as well
    EXPECT_EQ(Win.KeyBuffer.size(), 255u);
    // The size would also stay at 255 if a new code pushed out an old one; the search shows that
    // the F1 itself did not get in.
    EXPECT_EQ(Win.KeyBuffer.find(char(1)), std::string::npos);
    // Reading one code makes room for one, so the next F1 is queued at the end.
    ReadKeyCode();
    Press(Qt::Key_F1, None, {});
    EXPECT_EQ(static_cast<unsigned char>(Win.KeyBuffer.back()), 1);
}

// QWidget tries Tab and Backtab as focus moves before it calls keyPressEvent, so these two could
// be lost on the way. Shift+Tab arrives as Key_Backtab and gives the same 9.
TEST_F(KeyTest, TabIsAKeyNotFocusTravel) {
    Press(Qt::Key_Tab, None, "\t");
    Press(Qt::Key_Backtab, Shift, "\t");
    EXPECT_EQ(Drain(), (std::vector<int>{9, 9}));
}

TEST_F(KeyTest, CharacterDismissesTextPageSpecialKeyDoesNot) {
    // The red square is a marker: pixel (120, 120) lies inside it, stays red while the page is up
    // and turns white once the screen is cleared.
    SetFillColour(255, Gfx.Red, Gfx.Red);
    FillRect(100, 100, 50, 50);
    Gfx.StatusText = "Seite";
    Win.TextPageShown = true;

    Press(Qt::Key_F1, None, {});
    EXPECT_TRUE(Win.TextPageShown);
    EXPECT_EQ(GetPixel(120, 120), Gfx.ColourTable[Gfx.Red]);

    Press(Qt::Key_X, None, "x");
    EXPECT_FALSE(Win.TextPageShown);
    EXPECT_EQ(GetPixel(120, 120), 0xFFFFFFu);
    EXPECT_EQ(Gfx.StatusText, "");
    EXPECT_EQ(Drain(), (std::vector<int>{1, 120}));  // the key is not swallowed
}

// Ctrl+C ends the program in a child process: at once (nothing after it in
// the tick runs), with status 0, and the exit handlers run.
TEST(CtrlCDeathTest, EndsAtOnceWithStatusZero) {
    // This style starts the test binary afresh for the child, where a plain fork would copy the
    // parent's state with only the forking thread alive.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // If the event loop returned, the child would leave through _Exit(3), which gives the wrong
    // status and skips the exit handlers, so the missing clean-up text would fail the match too.
    EXPECT_EXIT(
        {
            screen_fixture::OpenScreen(640, 480);
            screen_fixture::StandardScreen();
            std::atexit([] { std::fputs("clean-up ran\n", stderr); });
            static int ticks = 0;
            Win.StepHook = [] {
                // Sends the key from inside a tick, with the event loop running.
                if (++ticks == 3) {
                    QKeyEvent ctrlC(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, Ch(3));
                    QApplication::sendEvent(Grundfenster, &ctrlC);
                    // Reached only if sendEvent returns, that is, if the key did not end the
                    // program on the spot.
                    std::fputs("still running\n", stderr);
                }
                // Would show an ending that was merely requested, with the loop ticking on.
                if (ticks > 3) std::fputs("another tick\n", stderr);
            };
            Grundfenster->StartTicks();
            QApplication::exec();
            std::fputs("loop returned\n", stderr);
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(0),
        ::testing::AllOf(::testing::HasSubstr("clean-up ran"),
                         ::testing::Not(::testing::HasSubstr("still running")),
                         ::testing::Not(::testing::HasSubstr("another tick"))));
}

// The first key queues the 3 of its text; the second has no text and queues nothing, unlike Ctrl+A
// without text in the table. Reaching the comparison shows that neither ended the process.
TEST_F(KeyTest, CtrlShiftCAndCtrlAltCDoNotEnd) {
    Press(Qt::Key_C, Ctrl | Shift, Ch(3));
    Press(Qt::Key_C, Ctrl | Alt, {});
    EXPECT_EQ(Drain(), (std::vector<int>{3}));
}

// The mouse: moves and releases reach the handlers, presses over the client
// area do not.
class MouseTest : public ScreenTest {};

namespace {
// The point is in client coordinates. button is the one that caused the event, NoButton for a
// move, and held is the set down after it, so a release leaves its own button out.
void Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(p), QPointF(Grundfenster->mapToGlobal(p)), button, held,
                  Qt::NoModifier);
    QApplication::sendEvent(Grundfenster, &e);
}
}  // namespace

// MouseButtons adds 1 for the left and 2 for the right button, taken from the held set of the
// event. All three held give 1 + 2 = 3.
TEST_F(MouseTest, PositionAndButtons) {
    Mouse(QEvent::MouseMove, {10, 20}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(Win.MouseX, 10);
    EXPECT_EQ(Win.MouseY, 20);
    EXPECT_EQ(Win.MouseButtons, 0);
    Mouse(QEvent::MouseMove, {11, 21}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(Win.MouseButtons, 1);
    Mouse(QEvent::MouseMove, {12, 22}, Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(Win.MouseButtons, 2);
    Mouse(QEvent::MouseMove, {13, 23}, Qt::NoButton,
          Qt::LeftButton | Qt::RightButton | Qt::MiddleButton);
    EXPECT_EQ(Win.MouseButtons, 3);
    Mouse(QEvent::MouseMove, {14, 24}, Qt::NoButton, Qt::MiddleButton);
    EXPECT_EQ(Win.MouseButtons, 0);  // the middle button is ignored

    // A press reaches no handler; releasing the left while the right is
    // still held leaves 2.
    Mouse(QEvent::MouseButtonPress, {30, 40}, Qt::LeftButton, Qt::LeftButton | Qt::RightButton);
    // Still the 14 of the last move, although the press was at 30.
    EXPECT_EQ(Win.MouseX, 14);
    Mouse(QEvent::MouseButtonRelease, {31, 41}, Qt::LeftButton, Qt::RightButton);
    EXPECT_EQ(Win.MouseX, 31);
    EXPECT_EQ(Win.MouseY, 41);
    EXPECT_EQ(Win.MouseButtons, 2);
}

// The press must leave the page up, and the release clears it to white, seen at (10, 10) inside
// the blue square.
TEST_F(MouseTest, ReleaseDismissesTextPage) {
    SetFillColour(255, Gfx.Blue, Gfx.Blue);
    FillRect(0, 0, 50, 50);
    Win.TextPageShown = true;
    Mouse(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(Win.TextPageShown);
    Mouse(QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(Win.TextPageShown);
    EXPECT_EQ(GetPixel(10, 10), 0xFFFFFFu);
    // Dismissing by mouse leaves no code behind, whereas a character key that dismisses the page
    // is also queued.
    EXPECT_FALSE(KeyWaiting());
}
