// The input dialog on Qt's offscreen platform, answered through key events
// to its focused widget.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFontInfo>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <string>
#include <vector>

#include "dialog/dialog.h"
#include "platform/qt/eingabedialog.h"
#include "dialog/responder.h"
#include "graphics/canvas.h"
#include "platform/qt/qtplatform.h"
#include "platform/qt/grundfenster.h"
#include "support/screen_fixture.h"

namespace {

// Every test starts with a newly created dialog and an active main window. A failed ASSERT in
// SetUp keeps the test body from running, so the tests use EingabeDialog without checking it for
// null. The wait for activation matters because tests compare MainWindowActive() before, during
// and after a showing.
class DialogTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        CreateInputDialog();
        ASSERT_NE(EingabeDialog, nullptr);
        ASSERT_TRUE(WaitFor([] { return MainWindowActive(); }));
    }
    // Gfx is shared by all tests, and some of them switch Language to 2. Setting it back to 1
    // keeps the German captions and notes for the next test.
    void TearDown() override { Gfx.Language = 1; }

    // Measures with the label's own font, so the result is the prompt width the label really
    // needs. The 1252 bytes are converted to a QString first, because the font measures
    // characters, not code page bytes.
    static int32_t PromptWidth(const std::string& prompt) {
        return QFontMetrics(EingabeDialog->Label1->font()).horizontalAdvance(QStringFrom1252(prompt));
    }
};

// A fully transparent pixel counts as grey whatever its colour channels hold, since nothing of it
// is seen.
bool IsGrey(QRgb c) { return qAlpha(c) == 0 || (qRed(c) == qGreen(c) && qGreen(c) == qBlue(c)); }

}  // namespace

// The sizing of the dialog for a prompt width, an answer length and the
// edit width the previous showing left.
TEST(DialogLayoutTest, SizingSteps) {
    // Inputs are the prompt width in pixels, the answer length in characters and the previous edit
    // width; the rest are expected results. The edit field takes 15 pixels a character but at
    // least 150: 3 characters would need 45 and get 150, 20 get 300. The minimum 344 is 274 + 70,
    // which is why a prompt of 275 is the first to widen the dialog.
    const struct {
        const char* what;
        int32_t prompt, answer, editBefore;
        int32_t dialog, edit, editLeft, okLeft, escLeft;
    } cases[] = {
        {"short prompt, empty answer: the minimum", 100, 0, 121, 344, 150, 97, 58, 197},
        {"prompt of 274 still fits", 274, 1, 121, 344, 150, 97, 58, 197},
        {"prompt wider than 274: 70 more than the prompt", 275, 1, 121, 345, 150, 97, 58, 197},
        {"prompt of 300", 300, 1, 150, 370, 150, 110, 66, 213},
        {"3 characters", 100, 3, 121, 344, 150, 97, 58, 197},
        {"3 characters after a short answer", 100, 3, 150, 344, 150, 97, 58, 197},
        {"20 characters: edit 300, room for 370", 100, 20, 121, 440, 300, 70, 90, 261},
        {"40 characters", 100, 40, 121, 740, 600, 70, 190, 461},
        {"10 characters after 40: three times the answer", 100, 10, 600, 520, 150, 185, 116, 313},
        {"13 characters after 40", 100, 13, 600, 655, 195, 230, 161, 403},
        {"14 characters after 40: the width stays", 100, 14, 600, 670, 210, 230, 166, 413},
    };
    // After a wide showing the old edit width still counts. With 600 before, 13 characters give an
    // edit of 195 and a dialog of 3 * 195 + 70 = 655; for 14 characters 3 * 210 = 630 would exceed
    // 600, so the dialog gets 600 + 70 = 670.
    for (const auto& c : cases) {
        const DialogLayout layout = ComputeDialogLayout(c.prompt, c.answer, c.editBefore);
        EXPECT_EQ(layout.DialogWidth, c.dialog) << c.what;
        EXPECT_EQ(layout.EditWidth, c.edit) << c.what;
        EXPECT_EQ(layout.EditLeft, c.editLeft) << c.what;
        EXPECT_EQ(layout.OKLeft, c.okLeft) << c.what;
        EXPECT_EQ(layout.EscLeft, c.escLeft) << c.what;
        EXPECT_EQ(layout.LabelWidth, c.prompt) << c.what;
        // The label is centred with integer division: a prompt of 275 in a dialog of 345 starts at
        // 35.
        EXPECT_EQ(layout.LabelLeft, (c.dialog - c.prompt) / 2) << c.what;
    }
}

TEST_F(DialogTest, Form) {
    TEingabeDialog& d = *EingabeDialog;
    // QFontInfo reports the font Qt really uses, while QFont only holds the one asked for. A
    // missing font that was silently replaced is therefore noticed here.
    const QFontInfo font(d.font()), labelFont(d.Label1->font());
    EXPECT_EQ(font.family(), "Liberation Sans");
    EXPECT_EQ(font.pixelSize(), 11);
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(labelFont.family(), "Liberation Sans");
    EXPECT_EQ(labelFont.pixelSize(), 15);
    EXPECT_TRUE(labelFont.bold());
    EXPECT_EQ(d.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(d.OKBtn->text(), "OK");
    EXPECT_EQ(d.EscBtn->text(), "Abbruch");
    EXPECT_TRUE(d.OKBtn->isDefault());
    EXPECT_EQ(d.EscBtn->toolTip(), "Abbruch des Programmes");
    // The event carries the same point twice, in the button's coordinates and in those of the
    // screen, as Qt's own tooltip events do.
    QHelpEvent hint(QEvent::ToolTip, QPoint(5, 5), d.OKBtn->mapToGlobal(QPoint(5, 5)));
    EXPECT_TRUE(QApplication::sendEvent(d.OKBtn, &hint)) << "OKBtn shows no hint";
    // The focus chain also contains widgets that take no focus, so these two checks demand direct
    // neighbours: edit field, OK, Abbruch.
    EXPECT_EQ(d.Edit->nextInFocusChain(), d.OKBtn);
    EXPECT_EQ(d.OKBtn->nextInFocusChain(), d.EscBtn);
    EXPECT_EQ(d.windowFlags() & Qt::WindowCloseButtonHint, 0);
    EXPECT_EQ(d.OKBtn->PictureLeft(), 2);  // the OK picture 2 pixels from the edge
    // Picture and caption of Abbruch centred together.
    const int caption = d.EscBtn->fontMetrics().horizontalAdvance("Abbruch");
    // The caption starts 4 pixels after the right edge of the picture.
    EXPECT_EQ(d.EscBtn->CaptionLeft(), d.EscBtn->PictureLeft() + DialogForm::PictureSize + 4);
    // Compares the free space left of the picture with that right of the caption. One pixel of
    // difference is allowed, because an odd remainder cannot be halved evenly.
    EXPECT_LE(std::abs(d.EscBtn->PictureLeft() - (d.EscBtn->width() - d.EscBtn->CaptionLeft() - caption)), 1);
}

// A green tick; a red sign over a black mark; the greyed images have the
// same shape and no colour.
TEST_F(DialogTest, ButtonPictures) {
    // Counts the pixels for which test holds; the bool it returns is added as 0 or 1.
    const auto count = [](const QImage& image, auto test) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += test(image.pixel(x, y));
        return n;
    };
    // The main channel must exceed twice each other one by more than 40, so grey never passes and
    // no pixel is both green and red. For example (100, 200, 100) fails, as 200 is not above 240,
    // while (20, 150, 20) passes with 150 above 80.
    const auto green = [](QRgb c) { return qAlpha(c) > 128 && qGreen(c) > 2 * qRed(c) + 40 && qGreen(c) > 2 * qBlue(c) + 40; };
    const auto red = [](QRgb c) { return qAlpha(c) > 128 && qRed(c) > 2 * qGreen(c) + 40 && qRed(c) > 2 * qBlue(c) + 40; };
    const auto black = [](QRgb c) { return qAlpha(c) > 200 && qRed(c) < 60 && qGreen(c) < 60 && qBlue(c) < 60; };
    const QImage ok = OKPicture().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage abort = AbortPicture().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_GT(count(ok, green), 20);
    EXPECT_EQ(count(ok, red), 0);
    EXPECT_GT(count(abort, red), 30);
    EXPECT_GT(count(abort, black), 8);
    EXPECT_EQ(count(abort, green), 0);
    for (const QPixmap& picture : {OKPicture(), AbortPicture()}) {
        // Both images are brought to the same format with an alpha channel, so that shape and
        // colour can be compared pixel by pixel.
        const QImage greyed = GreyedImage(picture).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage source = picture.toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(count(greyed, [](QRgb c) { return !IsGrey(c); }), 0);
        // An entirely transparent image would pass the check for colour above, so some visible
        // pixels are required too.
        EXPECT_EQ(count(greyed, [](QRgb c) { return qAlpha(c) > 0; }) > 0, true);
        // Only pixels with alpha above 128 count as shape; the soft edges of the picture may
        // vanish in the greyed image.
        int missing = 0;  // a shape pixel of the picture that the greyed image lacks
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x)
                missing += qAlpha(source.pixel(x, y)) > 128 && qAlpha(greyed.pixel(x, y)) == 0;
        EXPECT_EQ(missing, 0);
    }
    // A button shows the greyed picture when disabled.
    TGlyphButton button("OK", OKPicture(), nullptr);
    button.resize(81, 29);
    // grab() renders the button into a pixmap without showing it, so the test sees what the button
    // paints and not just the picture it was given.
    EXPECT_GT(count(button.grab().toImage(), green), 10);
    button.setEnabled(false);
    EXPECT_EQ(count(button.grab().toImage(), green), 0);
}

TEST_F(DialogTest, ShowingIsSizedCentredAndSelectsTheDefault) {
    const std::string prompt = Win1252("Sollen die Parameter der Erdbahn verändert werden (j/n) ?");
    const std::string answerBefore = "n";
    // Computed before the showing, because the current edit width is one of the inputs and the
    // showing itself changes it. The 1 is the length of the default answer "n".
    const DialogLayout layout =
        ComputeDialogLayout(PromptWidth(prompt), 1, EingabeDialog->Edit->width());
    // Leaves a changed area behind, so that the check for an empty Dirty inside the step has
    // something to prove.
    DrawLine(0, 0, 100, 100, Gfx.Red);  // not yet on the window
    // The step runs inside InputString while the dialog is open. It only collects what is wrong;
    // the failures are reported after the dialog has closed.
    std::vector<std::string> problems;
    const auto check = [&](bool ok, const char* what) {
        if (!ok) problems.push_back(what);
    };
    DialogResponder responder({[&](TEingabeDialog& d) {
        check(d.windowTitle() == "Eingabe", "caption");
        // DialogWidth includes the window frame, whereas width() is the client area alone, hence
        // the subtraction.
        check(d.width() == layout.DialogWidth - DialogForm::FrameWidth, "client width");
        check(d.height() == 167, "client height");
        check(d.Edit->geometry() == QRect(layout.EditLeft, 65, layout.EditWidth, 21), "edit field");
        check(d.OKBtn->geometry() == QRect(layout.OKLeft, 108, 81, 29), "OK button");
        check(d.EscBtn->geometry() == QRect(layout.EscLeft, 108, 89, 29), "Abbruch button");
        check(d.Label1->text() == QStringFrom1252(prompt), "prompt");
        check(d.Label1->x() == layout.LabelLeft && d.Label1->y() == 24 &&
                  d.Label1->width() == layout.LabelWidth, "label");
        check(d.Edit->text() == "n" && d.Edit->selectedText() == "n", "default selected");
        check(QApplication::focusWidget() == d.Edit, "focus in the edit field");
        check(!MainWindowActive(), "main window not active");
        check(Grundfenster->Dirty.Empty(), "screen flushed before the dialog opened");
        // The outer frame of the dialog is compared with the client area of the main window.
        // Integer centres can be off by one, so one pixel of deviation passes.
        const QPoint centre = d.frameGeometry().center();
        const QPoint client = Grundfenster->geometry().center();
        if (std::abs(centre.x() - client.x()) > 1 || std::abs(centre.y() - client.y()) > 1)
            problems.push_back("not centred over the main window: dialog centre " +
                               std::to_string(centre.x()) + "," + std::to_string(centre.y()) +
                               ", client centre " + std::to_string(client.x()) + "," +
                               std::to_string(client.y()));
        // Ends the showing; the text is left as it was, so InputString must hand back the default.
        PressKey(Qt::Key_Return, "\r");
    }});
    std::string answer = answerBefore;
    InputString(prompt, answer);
    EXPECT_EQ(answer, "n");
    EXPECT_EQ(responder.StepsRun(), 1);
    // The streamed message is evaluated only when the expectation fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(responder.Failures.empty()) << responder.Failures.front();
    for (const auto& p : problems) ADD_FAILURE() << p;
    // Activation may arrive only after the dialog has closed, so the test waits for it and does
    // not ask just once.
    EXPECT_TRUE(WaitFor([] { return MainWindowActive(); })) << "main window active again";
}

TEST_F(DialogTest, TypingReplacesCloseReturnsTextCaptionInEnglish) {
    Gfx.Language = 2;
    QString caption;
    // One step for each showing, in order. The second showing starts with "abc" as its default,
    // and typing without deleting first must replace it, because the default is selected.
    DialogResponder responder({Answer("abc"),
                               [&](TEingabeDialog& d) {
                                   caption = d.windowTitle();
                                   TypeText(QString::fromUtf8("Grüße"));
                                   // No Return is pressed here: closing the window must give back
                                   // the text typed so far.
                                   d.close();  // as the window manager's close
                               }});
    std::string answer = "Eingabestring";
    InputString("Text?", answer);
    EXPECT_EQ(answer, "abc");
    InputString("Text?", answer);
    EXPECT_EQ(answer, Win1252("Grüße"));
    EXPECT_EQ(caption, "Input");
    EXPECT_TRUE(responder.Failures.empty()) << responder.Failures.front();
}

// The edit width of one showing decides the next one's size.
TEST_F(DialogTest, EditWidthCarriedToTheNextShowing) {
    std::vector<int> widths, editWidths;
    // Reads the sizes while the dialog is open, then accepts the default unchanged, so the length
    // of the default alone decides the size.
    const auto record = [&](TEingabeDialog& d) {
        widths.push_back(d.width());
        editWidths.push_back(d.Edit->width());
        PressKey(Qt::Key_Return, "\r");
    };
    DialogResponder responder({record, record, record});
    std::string forty(40, 'x'), ten(10, 'y');
    InputString("?", forty);
    InputString("?", ten);
    InputString("?", ten);
    const int frame = DialogForm::FrameWidth;
    // 40 characters: edit 40 * 15 = 600, dialog 600 + 140 = 740. Then 10 characters after 600:
    // edit 150, dialog 3 * 150 + 70 = 520. The same answer again, now after 150, falls back to the
    // minimum of 344. Without the carried width the last two would be equal.
    EXPECT_EQ(widths, (std::vector<int>{740 - frame, 520 - frame, 344 - frame}));
    EXPECT_EQ(editWidths, (std::vector<int>{600, 150, 150}));
    EXPECT_TRUE(responder.Failures.empty()) << responder.Failures.front();
}

TEST_F(DialogTest, InputCharTakesTheLastCharacter) {
    QString shown;
    // Answer("ja") builds a step, which is run at once after the default has been noted.
    DialogResponder responder({[&](TEingabeDialog& d) {
                                   shown = d.Edit->text();
                                   Answer("ja")(d);
                               },
                               Answer("")});
    char ch = 'n';
    InputChar("(j/n) ?", ch);
    EXPECT_EQ(shown, "n");
    // Of "ja" the last character counts, not the first.
    EXPECT_EQ(ch, 'a');
    InputChar("(j/n) ?", ch);
    EXPECT_EQ(ch, 'a') << "an empty answer keeps the character";
    EXPECT_TRUE(responder.Failures.empty()) << responder.Failures.front();
}

// Answers typed one after the other; each rejected one comes back as the
// next default.
TEST_F(DialogTest, InputRealAsksAgainUntilTheNumberParses) {
    // The last answer of each list is the one that must be taken; those before it must be refused.
    // Decimal commas, signs and exponents are accepted: "-1,5e2" is -1.5 * 100 = -150. Refused are
    // a second comma, trailing text, blank input, "nan", "inf", hexadecimal notation and a number
    // beyond the range of Real.
    const struct {
        std::vector<QString> answers;
        Real value;
    } cases[] = {
        {{"1,5"}, 1.5L},
        {{"1,5,3", "1,5"}, 1.5L},
        {{" 2"}, 2.0L},
        {{"2 x", "", "   ", "-1,5e2"}, -150.0L},
        {{"nan", "inf", "0x10", "1e99999", "+3E2"}, 300.0L},
    };
    for (const auto& c : cases) {
        std::vector<QString> defaults;
        std::vector<DialogResponder::Step> steps;
        // Each step notes the default it finds before answering. It refers to defaults, which
        // therefore has to outlive the responder, and holds its own copy of the answer.
        for (const QString& a : c.answers)
            steps.push_back([&defaults, a](TEingabeDialog& d) {
                defaults.push_back(d.Edit->text());
                Answer(a)(d);
            });
        DialogResponder responder(steps);
        std::string text = "1.0";
        Real value = 0;
        InputReal("Faktor?", text, value);
        const QString last = c.answers.back();
        // Exact comparison works here, since 1.5, 2, -150 and 300 have exact binary
        // representations.
        EXPECT_EQ(value, c.value) << last.toStdString();
        EXPECT_EQ(QString::fromStdString(text), last) << "the text as typed";
        // The first showing offers "1.0", each later one the answer just refused. For "2 x", "", "
        // ", "-1,5e2" the defaults are "1.0", "2 x", "" and "   ", so even an empty answer comes
        // back instead of the original text.
        std::vector<QString> expected{"1.0"};
        for (size_t i = 0; i + 1 < c.answers.size(); ++i) expected.push_back(c.answers[i]);
        EXPECT_EQ(defaults, expected) << last.toStdString();
        EXPECT_TRUE(responder.Failures.empty()) << responder.Failures.front();
    }
}

// Blanks around a number do not count: the first answer is taken, the
// second one (a number too) is never asked for.
TEST_F(DialogTest, InputRealIgnoresBlanksAroundTheNumber) {
    const struct {
        QString answer;
        Real value;
    } cases[] = {{"1,5 ", 1.5L}, {" 1,5", 1.5L}, {"  -2e1  ", -20.0L}, {"3.  ", 3.0L}};
    for (const auto& c : cases) {
        // The "9" is there in case the first answer is refused: the question would then end with 9
        // and two steps run, and the checks below would tell.
        DialogResponder responder({Answer(c.answer), Answer("9")});
        std::string text = "1.0";
        Real value = 0;
        InputReal("Faktor?", text, value);
        EXPECT_EQ(value, c.value) << '"' << c.answer.toStdString() << '"';
        EXPECT_EQ(responder.StepsRun(), 1) << '"' << c.answer.toStdString() << '"';
        // The blanks are ignored for the value only; the text keeps them.
        EXPECT_EQ(QString::fromStdString(text), c.answer) << "the text as typed";
    }
}

// A refused number brings the question back with a note in the dialog's
// language, in a line of its own between the prompt and the edit field,
// inside the dialog; the next answer takes it away again.
TEST_F(DialogTest, RefusedNumberShowsANoteUntilTheNextAnswer) {
    const struct {
        uint8_t language;
        const char* note;
    } languages[] = {{1, "Bitte eine Zahl eingeben, zum Beispiel 1,5"},
                     {2, "Please type a number, for example 1.5"}};
    for (const auto& l : languages) {
        Gfx.Language = l.language;
        // A snapshot of one showing. It has to be taken while the dialog is open, because
        // isVisible() is false for a child of a hidden window.
        struct Showing {
            bool visible;
            QString text;
            QRect note, prompt, edit, dialog;
        };
        std::vector<Showing> seen;
        const auto look = [&](TEingabeDialog& d) {
            seen.push_back({d.Note->isVisible(), d.Note->text(), d.Note->geometry(),
                            d.Label1->geometry(), d.Edit->geometry(), d.rect()});
        };
        // The comma operator runs look before the answer, so the snapshot shows the dialog as it
        // came up. The first three steps belong to the first question, with "zwei" and "x"
        // refused; the fourth belongs to the second question.
        DialogResponder responder({[&](TEingabeDialog& d) { look(d), Answer("zwei")(d); },
                                   [&](TEingabeDialog& d) { look(d), Answer("x")(d); },
                                   [&](TEingabeDialog& d) { look(d), Answer("2")(d); },
                                   [&](TEingabeDialog& d) { look(d), Answer("3")(d); }});
        std::string text = "1.0";
        Real value = 0;
        InputReal("Faktor?", text, value);
        EXPECT_EQ(value, 2.0L);
        InputReal("Faktor?", text, value);  // the next question
        EXPECT_EQ(value, 3.0L);
        // An ASSERT, because the lines below index the list up to 3.
        ASSERT_EQ(seen.size(), 4u);
        EXPECT_FALSE(seen[0].visible) << "a note before any refusal";
        EXPECT_FALSE(seen[3].visible) << "the note stayed after a number was taken";
        // Showings 1 and 2 are those that follow a refusal.
        for (int k : {1, 2}) {
            const Showing& s = seen[size_t(k)];
            EXPECT_TRUE(s.visible) << k;
            EXPECT_EQ(s.text, QString::fromUtf8(l.note)) << k;
            EXPECT_GE(s.note.top(), s.prompt.bottom()) << "over the prompt";
            EXPECT_LT(s.note.bottom(), s.edit.top()) << "over the edit field";
            // d.rect() starts at (0, 0), the origin for the geometry of the dialog's children too,
            // so the two rectangles can be compared directly.
            EXPECT_TRUE(s.dialog.contains(s.note)) << "beyond the dialog";
            // The width the text needs in the note's own font; a narrower label would cut it off.
            const int32_t width =
                QFontMetrics(EingabeDialog->Note->font()).horizontalAdvance(s.text);
            EXPECT_GE(s.note.width(), width) << "the note is cut";
        }
        EXPECT_TRUE(responder.Failures.empty()) << responder.Failures.front();
    }
}

// A rejected answer is only heard: nothing is drawn at the text cursor,
// nothing stays on the screen.
TEST_F(DialogTest, RejectedAnswerLeavesNothingOnTheScreen) {
    const int32_t x = 0, y = 100;  // at the left edge, below a title page's lines
    SetCursor(x, y);
    // Copies every pixel of the drawing area; MaxX() and MaxY() are the last valid coordinates,
    // hence <=.
    const auto screen = [] {
        std::vector<DeviceColour> pixels;
        for (int32_t j = 0; j <= MaxY(); ++j)
            for (int32_t i = 0; i <= MaxX(); ++i) pixels.push_back(GetPixel(i, j));
        return pixels;
    };
    const auto before = screen();
    // Two refusals, then a number that ends the question.
    DialogResponder responder({Answer("abc"), Answer("x"), Answer("1")});
    std::string text = "1.0";
    Real value = 0;
    InputReal("?", text, value);
    EXPECT_EQ(value, 1.0L);
    EXPECT_EQ(Gfx.CursorX, x);
    EXPECT_EQ(Gfx.CursorY, y);
    // Compared inside EXPECT_TRUE, so a failure prints the message and not the contents of two
    // pixel lists.
    EXPECT_TRUE(screen() == before) << "the refusals left a mark";
    EXPECT_TRUE(responder.Failures.empty()) << responder.Failures.front();
}

namespace {
// Shared by CountTick and IdleTick; each test sets it to 0 before it starts the ticks.
int TicksSeen = 0;
void CountTick() { ++TicksSeen; }
}  // namespace

// The window's ticks go on while the dialog waits for its answer.
TEST_F(DialogTest, TicksGoOnWhileTheDialogIsOpen) {
    TicksSeen = 0;
    Win.StepHook = CountTick;
    Grundfenster->StartTicks();
    // The start values make the test fail if the timer below never fires: -1 cannot exceed
    // ticksAtOpen + 10, and mainActive would stay true.
    int ticksAtOpen = -1, ticksLater = -1;
    bool mainActive = true;
    DialogResponder responder({[&](TEingabeDialog&) {
        ticksAtOpen = TicksSeen;
        // The step returns at once and leaves the dialog open; the answer comes only 200 ms later
        // from the timer. The locals captured by reference are still alive then, as InputString is
        // waiting for that Return.
        QTimer::singleShot(200, [&] {
            ticksLater = TicksSeen;
            mainActive = MainWindowActive();
            PressKey(Qt::Key_Return, "\r");
        });
    }});
    std::string answer = "j";
    InputString("?", answer);
    // Ticks and hook are taken back, so that the counting does not go on into later tests.
    Grundfenster->StopTicks();
    Win.StepHook = nullptr;
    EXPECT_GT(ticksLater, ticksAtOpen + 10);
    EXPECT_FALSE(mainActive);
    EXPECT_TRUE(responder.Failures.empty()) << responder.Failures.front();
}

namespace {
// Counts first and then rests, so a tick that is still waiting has already been counted.
void IdleTick() {
    ++TicksSeen;
    IdleUntilInput();
}
}  // namespace

// Ticks that have nothing to do rest until the next event: over 300 ms a
// few come, not one a millisecond; a key to the main window brings the next
// one at once (long before the resting tick's wait is over).
TEST_F(DialogTest, IdleTicksRestUntilTheNextEvent) {
    TicksSeen = 0;
    Win.StepHook = IdleTick;
    Grundfenster->StartTicks();
    int rested = -1, afterKey = -1;
    // No dialog is open in this test, so it needs an event loop of its own to deliver the ticks
    // and timers.
    QEventLoop loop;
    QTimer::singleShot(300, [&] {
        rested = TicksSeen;
        // Sent straight to the main window, so the result does not depend on which widget has the
        // focus.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
        QCoreApplication::sendEvent(Grundfenster, &press);
        // The 50 ms give the next tick time to come after the key; then the loop ends.
        QTimer::singleShot(50, [&] {
            afterKey = TicksSeen;
            loop.quit();
        });
    });
    loop.exec();
    Grundfenster->StopTicks();
    Win.StepHook = nullptr;
    EXPECT_GE(rested, 1);
    // A tick each millisecond would give about 300 here; the lower bound above makes sure that
    // ticks ran at all.
    EXPECT_LE(rested, 5) << "idle ticks every millisecond";
    EXPECT_GT(afterKey, rested) << "no tick after the key";
}

// "Abbruch" and Esc end the whole program at once, with status 0.
TEST(DialogDeathTest, AbbruchAndEscEndTheProgram) {
    // In this style googletest starts the test program anew for each death test, so the child
    // process does not inherit a Qt application that is already running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Runs entirely in the child process. It opens the screen and creates the dialog itself, since
    // this test has no fixture.
    const auto ask = [](DialogResponder::Step step) {
        screen_fixture::OpenScreen();
        screen_fixture::StandardScreen();
        CreateInputDialog();
        DialogResponder responder({step});
        std::string answer = "n";
        InputString("?", answer);
        // If InputString did return, status 3 would differ from the expected 0 and the test would
        // fail.
        std::exit(3);  // not reached
    };
    // The empty pattern matches any error output; only the exit status decides.
    EXPECT_EXIT(ask([](TEingabeDialog&) { PressKey(Qt::Key_Escape); }),
                ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(ask([](TEingabeDialog& d) { d.EscBtn->click(); }), ::testing::ExitedWithCode(0), "");
}
