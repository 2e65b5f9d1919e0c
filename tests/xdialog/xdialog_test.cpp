// The input dialog in a real X window, on an X server without a window
// manager (see run_xvfb.sh): keys and clicks come from xdotool through the
// server, so they reach whichever window really has the keyboard focus.
//
//   test_xdialog                  the tests
//   test_xdialog --child escape   asks, then presses Esc in the dialog
//   test_xdialog --child click    asks, then clicks "Abbruch"
// A child prints RETURNED and exits with status 3 if its question returns.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>

#include <cstdio>
#include <cstring>
#include <string>

#include "dialog/dialog.h"
#include "platform/qt/eingabedialog.h"
#include "dialog/responder.h"
#include "platform/qt/grundfenster.h"
#include "support/screen_fixture.h"

namespace {

constexpr int MainWidth = 800, MainHeight = 600;  // a main window smaller than the screen

// Runs xdotool with the arguments and returns what it printed.
std::string Xdotool(const QStringList& arguments) {
    QProcess process;
    process.start("xdotool", arguments);
    process.waitForFinished(10000);
    return process.readAllStandardOutput().trimmed().toStdString();
}

// The X window that has the keyboard focus.
unsigned long FocusedWindow() { return std::stoul("0" + Xdotool({"getwindowfocus"})); }

// Key strokes from the server go to the window with the X focus, which
// follows the dialog's activation a moment later.
bool WaitForXFocus(const QWidget& window) {
    return WaitFor([&] { return FocusedWindow() == window.winId(); });
}

void OpenScreen() {
    screen_fixture::OpenScreen(MainWidth, MainHeight);
    screen_fixture::StandardScreen();
    CreateInputDialog();
}

int Child(const std::string& what) {
    OpenScreen();
    if (!WaitFor([] { return MainWindowActive(); })) return 4;
    DialogResponder responder({[&](TEingabeDialog& d) {
        if (what == "escape") {
            if (!WaitForXFocus(d)) std::exit(5);
            Xdotool({"key", "Escape"});
        } else {
            const QPoint button = d.EscBtn->mapToGlobal(d.EscBtn->rect().center());
            Xdotool({"mousemove", QString::number(button.x()), QString::number(button.y()),
                     "click", "1"});
        }
    }});
    std::string answer = "n";
    InputString("Weiter?", answer);
    std::printf("RETURNED\n");
    return 3;
}

class XDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        OpenScreen();
        ASSERT_TRUE(WaitFor([] { return MainWindowActive(); }));
    }
};

}  // namespace

TEST_F(XDialogTest, OpensOverTheMainWindowAndEnterAcceptsTheDefault) {
    QRect dialogFrame;
    unsigned long focusInDialog = 0, dialogWindow = 0;
    bool mainActive = true;
    DialogResponder responder({[&](TEingabeDialog& d) {
        dialogFrame = d.frameGeometry();
        dialogWindow = d.winId();
        mainActive = MainWindowActive();
        WaitForXFocus(d);
        focusInDialog = FocusedWindow();
        Xdotool({"key", "Return"});
    }});
    std::string answer = "1.0";
    InputString(Win1252("Um welchen Faktor soll die Ekliptikschiefe verändert werden?"), answer);
    EXPECT_EQ(answer, "1.0");
    EXPECT_TRUE(responder.Failures.empty()) << responder.Failures.front();
    EXPECT_EQ(focusInDialog, dialogWindow) << "the dialog has the keyboard focus";
    EXPECT_FALSE(mainActive);
    // Centred over the main window's client area, which is not the screen's middle.
    const QPoint client = Grundfenster->geometry().center();
    EXPECT_LE(std::abs(dialogFrame.center().x() - client.x()), 1) << dialogFrame.center().x();
    EXPECT_LE(std::abs(dialogFrame.center().y() - client.y()), 1) << dialogFrame.center().y();
    // Afterwards the main window is the active one again, for Qt and for X.
    EXPECT_TRUE(WaitFor([] { return MainWindowActive(); }));
    EXPECT_TRUE(WaitFor([] { return FocusedWindow() == Grundfenster->winId(); }));
}

// Ticks that found the main window active while the dialog was open.
int ActiveTicksWhileOpen = 0, TicksWhileOpen = 0;
void WatchActivation() {
    if (EingabeDialog && EingabeDialog->isVisible()) {
        ++TicksWhileOpen;
        if (MainWindowActive()) ++ActiveTicksWhileOpen;
    }
}

// Two questions one right after the other, the window's ticks running:
// typing replaces the default, and no tick finds the main window active
// while a question is open (only after the last one).
TEST_F(XDialogTest, TypingReplacesAndTheMainWindowWaitsForTheLastQuestion) {
    ActiveTicksWhileOpen = TicksWhileOpen = 0;
    Win.StepHook = WatchActivation;
    Grundfenster->StartTicks();
    bool activeDuringSecond = true;
    DialogResponder responder({[](TEingabeDialog& d) {
                                   WaitForXFocus(d);
                                   Xdotool({"type", "--delay", "20", "2,5"});
                                   Xdotool({"key", "Return"});
                               },
                               [&](TEingabeDialog& d) {
                                   WaitForXFocus(d);
                                   QTimer::singleShot(300, [&] {
                                       activeDuringSecond = MainWindowActive();
                                       Xdotool({"key", "Return"});
                                   });
                               }});
    std::string first = "1.0", second = "j";
    InputString("Faktor?", first);
    InputString("Innenseite?", second);
    Grundfenster->StopTicks();
    Win.StepHook = nullptr;
    EXPECT_GT(TicksWhileOpen, 10);
    EXPECT_EQ(ActiveTicksWhileOpen, 0);
    EXPECT_EQ(first, "2,5");
    EXPECT_EQ(second, "j");
    EXPECT_FALSE(activeDuringSecond);
    EXPECT_TRUE(responder.Failures.empty()) << responder.Failures.front();
    EXPECT_TRUE(WaitFor([] { return MainWindowActive(); }));
}

// Esc in the dialog and a click on "Abbruch" end the program at once with
// exit status 0.
TEST(XDialogEndTest, EscAndAbbruchEndTheProgram) {
    OpenScreen();
    const std::string self = screen_fixture::ExecutablePath();
    for (const char* what : {"escape", "click"}) {
        QProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QString::fromStdString(self), {"--child", what});
        ASSERT_TRUE(child.waitForFinished(60000)) << what;
        const std::string output = child.readAll().toStdString();
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << what;
        EXPECT_EQ(child.exitCode(), 0) << what << "\n" << output;
        EXPECT_EQ(output.find("RETURNED"), std::string::npos) << what;
    }
}

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0) return Child(argv[2]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
