// The main window: derived names, caption, client size, Delay, what reaches
// the window when, and the tick pump with its nesting and error report.

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "graphics/canvas.h"
#include "platform/qt/qtplatform.h"
#include "graphics/graphics.h"
#include "support/screen_fixture.h"
#include "platform/qt/grundfenster.h"
#include "window/window.h"

namespace {

struct NameCase {
    const char* path;
    const char* program;
    const char* text;
    const char* picture;
};

TEST(Names, FromTheExecutablePath) {
    const std::vector<NameCase> cases = {
        {"/home/ute/.local/bin/analemma", "analemma", "/home/ute/.local/bin/analemma.txt",
         "/home/ute/.local/bin/analemma.bmp"},
        {"/work/build/analemma", "analemma", "/work/build/analemma.txt", "/work/build/analemma.bmp"},
        {"/opt/a.b/demo.exe", "demo", "/opt/a.b/demo.txt", "/opt/a.b/demo.bmp"},
        {"/opt/werkzeug/alpha.beta.exe", "alpha.beta", "/opt/werkzeug/alpha.beta.txt",
         "/opt/werkzeug/alpha.beta.bmp"},
        {"/opt/a.b/demo", "demo", "/opt/a.b/demo.txt", "/opt/a.b/demo.bmp"},
        {"/usr/bin/.hidden", ".hidden", "/usr/bin/.hidden.txt", "/usr/bin/.hidden.bmp"},
        {"demo", "demo", "demo.txt", "demo.bmp"},
    };
    for (const NameCase& c : cases) {
        InitWindowModule(c.path);
        InitKernel(c.path);
        EXPECT_EQ(Gfx.ProgramName, c.program) << c.path;
        EXPECT_EQ(Win.TextFileName, c.text) << c.path;
        EXPECT_EQ(Win.PictureFileName, c.picture) << c.path;
    }
}

TEST(ModuleInit, HooksFlagsAndQueue) {
    Win.KeyBuffer = "abc";
    Win.Started = true;
    Win.HooksEnabled = false;
    Win.StepHook = nullptr;
    InitWindowModule("/x/y");
    EXPECT_TRUE(Win.KeyBuffer.empty());
    EXPECT_FALSE(Win.Started);
    EXPECT_TRUE(Win.HooksEnabled);
    EXPECT_FALSE(Win.TextPageShown);
    ASSERT_NE(Win.StepHook, nullptr);
    ASSERT_NE(Win.StartHook, nullptr);
    Win.StepHook();  // do nothing
    Win.StartHook();
}

TEST(DelayTest, WaitsStrictlyLongerAndNegativeReturnsAtOnce) {
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    Delay(-5);
    Delay(0);
    const auto t1 = Clock::now();
    EXPECT_GT(t1 - t0, Clock::duration::zero());  // Delay(0) waits for a later reading
    Delay(15);
    EXPECT_GT(Clock::now() - t1, std::chrono::milliseconds(15));
}

class WindowTest : public ScreenTest {
protected:
    void TearDown() override {
        Grundfenster->StopTicks();
        Grundfenster->resize(Width, Height);
    }

    // The window's picture as the platform has it (the offscreen platform
    // keeps what the window last flushed).
    static QImage OnScreen() {
        return Grundfenster->screen()->grabWindow(Grundfenster->winId()).toImage();
    }
    static DeviceColour ScreenPixel(const QImage& shot, int x, int y) {
        return FromQRgb(shot.pixel(x, y));
    }

    // Runs the tick pump until done() holds (or a generous time passes).
    template <class Done>
    static bool RunTicksUntil(Done done, int timeoutMs = 5000) {
        Grundfenster->StartTicks();
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!done() && std::chrono::steady_clock::now() < end)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        Grundfenster->StopTicks();
        return done();
    }
};

TEST_F(WindowTest, WindowSettings) {
    EXPECT_TRUE(Grundfenster->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(Grundfenster->cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(Grundfenster->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(Gfx.ScreenWidth, Width);
    EXPECT_EQ(Gfx.ScreenHeight, Height);
    EXPECT_EQ(Grundfenster->Framebuffer.format(), QImage::Format_RGB32);
    EXPECT_EQ(Grundfenster->Framebuffer.size(), QSize(Width, Height));
}

TEST_F(WindowTest, MaxXAndMaxYFollowTheClientSize) {
    EXPECT_EQ(MaxX(), Width - 1);
    EXPECT_EQ(MaxY(), Height - 1);
    Grundfenster->resize(500, 300);
    EXPECT_EQ(MaxX(), 499);
    EXPECT_EQ(MaxY(), 299);
}

TEST_F(WindowTest, CreationPlacesCursorAndMeasuresFormFont) {
    screen_fixture::FreshStart();
    // The form's font, "System" at 13 pixels: Liberation Sans.
    EXPECT_EQ(Canvas.Font->family(), "Liberation Sans");
    EXPECT_GT(Gfx.CharWidth, 0);
    EXPECT_GT(Gfx.CharHeight, 0);
    EXPECT_EQ(Gfx.CursorX, Gfx.CharWidth);
    EXPECT_EQ(Gfx.CursorY, Gfx.CharHeight);
    EXPECT_EQ(Grundfenster->windowTitle().toStdString(), Gfx.ProgramName);
}

TEST_F(WindowTest, CaptionFollowsStatusText) {
    Gfx.ProgramName = "analemma";
    Gfx.StatusText = "";
    Grundfenster->OnTimer();
    EXPECT_EQ(Grundfenster->windowTitle(), "analemma");
    Gfx.StatusText = Win1252("  Eingabe der Parameter für die Bahn");
    Grundfenster->OnTimer();
    EXPECT_EQ(Grundfenster->windowTitle(),
              QString::fromUtf8("analemma:   Eingabe der Parameter für die Bahn"));
    ClearScreen();
    Grundfenster->OnTimer();
    EXPECT_EQ(Grundfenster->windowTitle(), "analemma");
}

TEST_F(WindowTest, FlushShowsOnlyWhatChanged) {
    FlushScreen();
    SetFillColour(255, Gfx.Red, Gfx.Red);
    FillRect(10, 10, 20, 20);
    // Drawn, not yet flushed: the window still shows white.
    EXPECT_EQ(ScreenPixel(OnScreen(), 15, 15), 0xFFFFFFu);

    // A pixel changed behind the kernel's back is not part of the change.
    Grundfenster->Framebuffer.setPixel(400, 300, qRgb(0, 0, 255));
    FlushScreen();
    const QImage shot = OnScreen();
    EXPECT_EQ(ScreenPixel(shot, 15, 15), Gfx.ColourTable[Gfx.Red]);
    EXPECT_EQ(ScreenPixel(shot, 400, 300), 0xFFFFFFu);
}

TEST_F(WindowTest, DelayFlushesFirstAndHandlesNoEvents) {
    SetFillColour(255, Gfx.Green, Gfx.Green);
    FillRect(50, 50, 10, 10);
    QKeyEvent* key = new QKeyEvent(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, "q");
    QApplication::postEvent(Grundfenster, key);
    Delay(5);
    EXPECT_EQ(ScreenPixel(OnScreen(), 55, 55), Gfx.ColourTable[Gfx.Green]);
    EXPECT_FALSE(KeyWaiting());  // the key waits in the platform's queue
    QApplication::processEvents();
    EXPECT_EQ(ReadKeyCode(), 'q');
}

// DelayUntilKey takes in the keys as they come: one that ends the wait ends
// it at once, the others are queued in their order while the wait goes on.
// No tick runs meanwhile, and a new size is taken after the wait.
TEST_F(WindowTest, DelayUntilKeyEndsAtAnEndingKeyAndQueuesTheOthers) {
    using Clock = std::chrono::steady_clock;
    static int ticks = 0, resizes = 0, resizesInWait = 0;
    ticks = resizes = resizesInWait = 0;
    Win.StepHook = [] { ++ticks; };
    // Before the "e" that ends the wait, the wait was still on.
    Win.ResizeHook = [] { ++resizes, resizesInWait += Win.KeyBuffer.find('e') == std::string::npos; };
    const auto post = [](Qt::Key key, const char* text) {
        QApplication::postEvent(Grundfenster,
                                new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    };
    const auto endsOnE = [](int code) { return code == 'e'; };
    Grundfenster->StartTicks();

    // "x" at once, a new size after 30 ms, "e" after 100 ms: the wait of
    // 20 s ends with the "e".
    post(Qt::Key_X, "x");
    QTimer::singleShot(30, [] { Grundfenster->resize(Width - 40, Height - 30); });
    QTimer::singleShot(100, [post] { post(Qt::Key_E, "e"); });
    Clock::time_point start = Clock::now();
    DelayUntilKey(20000, endsOnE);
    const auto ended = Clock::now() - start;
    EXPECT_LT(ended, std::chrono::seconds(5)) << "the wait ran on after the key";
    EXPECT_GE(ended, std::chrono::milliseconds(100));
    EXPECT_EQ(Win.KeyBuffer, "xe");
    EXPECT_EQ(ticks, 0) << "ticks ran during the wait";
    EXPECT_EQ(resizesInWait, 0);
    EXPECT_EQ(resizes, 1) << "the new size was not taken after the wait";

    // A key that is waiting already ends the wait before it begins; other
    // keys let it run its time.
    start = Clock::now();
    DelayUntilKey(20000, endsOnE);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    Win.KeyBuffer.clear();
    post(Qt::Key_Y, "y");
    start = Clock::now();
    DelayUntilKey(300, endsOnE);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_EQ(Win.KeyBuffer, "y");
    Grundfenster->StopTicks();
    Win.KeyBuffer.clear();
}

TEST_F(WindowTest, PaintingShowsTheFramebuffer) {
    SetFillColour(255, Gfx.Blue, Gfx.Blue);
    FillRect(100, 100, 30, 30);
    FlushScreen();
    // Covered and uncovered again: the window repaints from the framebuffer.
    Grundfenster->hide();
    Grundfenster->show();
    Grundfenster->repaint();
    EXPECT_EQ(ScreenPixel(OnScreen(), 110, 110), Gfx.ColourTable[Gfx.Blue]);
}

TEST_F(WindowTest, TicksKeepCaptionAndCallStepHookOnlyWhenEnabled) {
    static int calls = 0;
    calls = 0;
    Win.StepHook = [] { ++calls; };
    Gfx.StatusText = "Lauf";
    EXPECT_TRUE(RunTicksUntil([] { return calls >= 5; }));
    EXPECT_EQ(Grundfenster->windowTitle(), QString::fromStdString(Gfx.ProgramName + ": Lauf"));

    Win.HooksEnabled = false;
    calls = 0;
    Gfx.StatusText = "";
    RunTicksUntil([] { return Grundfenster->windowTitle() == QString::fromStdString(Gfx.ProgramName); });
    EXPECT_EQ(Grundfenster->windowTitle(), QString::fromStdString(Gfx.ProgramName));
    EXPECT_EQ(calls, 0);
}

// Ticks go on inside modal dialogs opened by a tick, one level deeper each
// time, and each level's dialog ends before its tick does.
TEST_F(WindowTest, TicksNestInModalDialogsToAnyDepth) {
    constexpr int Depth = 4;  // dialogs open at once, at the deepest
    struct Record {
        std::vector<int> ticksAtDepth = std::vector<int>(Depth + 2, 0);
        std::vector<bool> opened = std::vector<bool>(Depth + 2, false);
        std::vector<QDialog*> open;  // innermost last
        bool done = false;
        int afterDone = 0;
    };
    static Record rec;
    rec = Record{};
    Win.StepHook = [] {
        const std::size_t depth = std::size_t(Grundfenster->TickDepth());
        if (rec.done) {
            ++rec.afterDone;
            return;
        }
        ++rec.ticksAtDepth[depth];
        if (depth <= Depth && !rec.opened[depth]) {
            // Open a dialog from this tick; further ticks arrive inside it.
            rec.opened[depth] = true;
            QDialog dialog(Grundfenster);
            rec.open.push_back(&dialog);
            FlushScreen();
            dialog.exec();
            rec.open.pop_back();
            if (depth == 1) rec.done = true;
        } else if (depth == Depth + 1 ? rec.ticksAtDepth[depth] >= 3 : rec.opened[depth]) {
            // The deepest level has ticked, or the dialog one level deeper
            // has closed: close the dialog this tick runs in.
            rec.open.back()->accept();
        }
    };
    // Should no tick arrive inside the dialogs, close them from outside.
    QTimer rescue;
    rescue.setInterval(3000);
    QObject::connect(&rescue, &QTimer::timeout, [] {
        for (QDialog* d : rec.open) d->reject();
    });
    rescue.start();
    EXPECT_TRUE(RunTicksUntil([] { return rec.done && rec.afterDone >= 2; }));
    for (int d = 1; d <= Depth + 1; ++d) EXPECT_GT(rec.ticksAtDepth[std::size_t(d)], 0) << d;
    EXPECT_GE(rec.ticksAtDepth[Depth + 1], 3);
    EXPECT_EQ(Grundfenster->TickDepth(), 0);
}

// An error out of the step hook: the standard error box with the message
// (the program's Windows-1252, or UTF-8 from elsewhere), ticks go on inside
// it, and after it the hook is called again.
void ExpectErrorBoxFor(const std::string& message) {
    struct Record {
        std::string thrown;
        int calls = 0;
        int insideBox = 0;
        QString boxText;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int callsAfterBox = 0;
        bool boxClosed = false;
    };
    static Record rec;
    rec = Record{};
    rec.thrown = message;
    Win.StepHook = [] {
        ++rec.calls;
        if (rec.calls == 1) throw FloatError(rec.thrown);
        if (rec.boxClosed) {
            ++rec.callsAfterBox;
            return;
        }
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        ++rec.insideBox;
        EXPECT_EQ(Grundfenster->TickDepth(), 2);
        if (rec.insideBox == 3) {
            rec.boxText = box->text();
            rec.icon = box->icon();
            rec.boxClosed = true;
            box->done(QMessageBox::Ok);
        }
    };
    // Should no tick arrive inside the box, close it from outside.
    QTimer rescue;
    rescue.setInterval(3000);
    QObject::connect(&rescue, &QTimer::timeout, [] {
        rec.boxClosed = true;
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    rescue.start();
    Grundfenster->StartTicks();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (rec.callsAfterBox < 2 && std::chrono::steady_clock::now() < end)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    Grundfenster->StopTicks();
    EXPECT_GE(rec.callsAfterBox, 2);
    EXPECT_EQ(rec.insideBox, 3);
    EXPECT_EQ(rec.boxText, QString::fromUtf8("Gleitkommaüberlauf in der Sonnenbahn"));
    EXPECT_EQ(rec.icon, QMessageBox::Critical);
}

TEST_F(WindowTest, ErrorBoxShowsMessageAndTicksGoOn) {
    ExpectErrorBoxFor(Win1252("Gleitkommaüberlauf in der Sonnenbahn"));
    ExpectErrorBoxFor("Gleitkomma\xC3\xBC" "berlauf in der Sonnenbahn");
}

TEST_F(WindowTest, MainWindowIsNotActiveWhileADialogIsOpen) {
    Grundfenster->activateWindow();
    QApplication::processEvents();
    EXPECT_TRUE(MainWindowActive());
    static bool activeInside = true;
    activeInside = true;
    QDialog dialog(Grundfenster);
    QTimer::singleShot(50, &dialog, [&dialog] {
        activeInside = MainWindowActive();
        dialog.accept();
    });
    dialog.exec();
    EXPECT_FALSE(activeInside);
}

}  // namespace
