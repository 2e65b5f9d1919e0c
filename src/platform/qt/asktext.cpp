// Asking for a text through the input dialog: each showing fits the dialog to
// its prompt and default answer and centres it over the main window, or
// moves it below the screen's texts where centred it would hide some.

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMargins>
#include <QPoint>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>

#include "platform/platform.h"
#include "platform/qt/eingabedialog.h"
#include "platform/qt/grundfenster.h"
#include "platform/qt/qtplatform.h"

namespace {

constexpr int32_t MinDialogWidth = 344;    // pixels, frame included
constexpr int32_t DialogMargin = 70;       // pixels left beside prompt and edit field
constexpr int32_t AnswerCharWidth = 15;    // pixels allowed per character of the answer
constexpr int32_t MinEditWidth = 150;      // pixels
// Between the screen's texts and a dialog moved out of their way (pixels).
constexpr int32_t DialogTextGap = 8;

// What the dialogs keep clear of, drawing coordinates (empty: nothing).
QRect KeepClear;

// The note under the prompt, as the program last set it.
QString NoteText;

// The dialog's outer size, frame included, as far as the platform knows the
// frame (a window manager's frame may only be known after the first
// showing; without a window manager there is none).
QSize OuterSize(QWidget& dialog) {
    dialog.winId();  // the platform window, which knows its frame
    QMargins frame;
    if (const QWindow* window = dialog.windowHandle()) frame = window->frameMargins();
    return dialog.size().grownBy(frame);
}

// The main window's client area in screen coordinates; the screen when there
// is no main window.
QRect ClientArea() {
    if (Grundfenster) return QRect(Grundfenster->mapToGlobal(QPoint(0, 0)), Grundfenster->size());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) return screen->geometry();
    return QRect(0, 0, DialogForm::ClientWidth, DialogForm::ClientHeight);
}

// Width of the screen that shows the main window, pixels.
int32_t ScreenWidth() {
    const QScreen* screen = Grundfenster ? Grundfenster->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : DialogForm::ClientWidth;
}

// After the dialog the main window is the active window again. A window
// manager would hand the focus back by itself; without one nobody does. The
// activation waits for the next pass of the event loop and is dropped when
// by then the next question's dialog (or any other modal window) is open: a
// main window activated between two questions could let a nested tick take
// it for the end of the questions.
void ReactivateMainWindow() {
    QTimer::singleShot(0, qApp, [] {
        if (Grundfenster && Grundfenster->isVisible() && !QApplication::activeModalWidget())
            Grundfenster->activateWindow();
    });
}

// The rectangle to keep clear of in screen coordinates; empty when none.
QRect KeepClearOnScreen(const QRect& client) {
    if (KeepClear.isEmpty() || !Grundfenster) return {};
    const qreal toWidget = Grundfenster->Ratio() / Grundfenster->devicePixelRatioF();
    const QRectF area(QPointF(KeepClear.left(), KeepClear.top()) * toWidget,
                      QPointF(KeepClear.right() + 1, KeepClear.bottom() + 1) * toWidget);
    return area.toAlignedRect().translated(client.topLeft());
}

void PlaceDialog(QWidget& dialog) {
    const QRect client = ClientArea();
    dialog.move(DialogPlace(client, OuterSize(dialog), KeepClearOnScreen(client)));
}

}  // namespace

QPoint DialogPlace(const QRect& client, const QSize& outer, const QRect& texts) {
    const int x = client.x() + (client.width() - outer.width()) / 2;
    const QRect centred(QPoint(x, client.y() + (client.height() - outer.height()) / 2), outer);
    if (texts.isEmpty() || !centred.intersects(texts)) return centred.topLeft();
    // Below the texts, in the middle of the room left there; without room
    // enough, as low as the screen allows.
    const int top = texts.bottom() + 1 + DialogTextGap;
    const int room = client.bottom() + 1 - top;
    if (room >= outer.height()) return QPoint(x, top + (room - outer.height()) / 2);
    return QPoint(x, std::max(client.y(), client.bottom() + 1 - outer.height()));
}

DialogLayout ComputeDialogLayout(int32_t promptWidth, int32_t answerLength, int32_t editWidth) {
    using namespace DialogForm;
    DialogLayout layout;
    int32_t dialogWidth = MinDialogWidth;
    const int32_t p = promptWidth;
    const int32_t a = AnswerCharWidth * answerLength;
    if (dialogWidth - DialogMargin < p) dialogWidth = p + DialogMargin;
    if (a + DialogMargin > editWidth)
        editWidth = a + DialogMargin;
    else if (3 * a < editWidth)
        editWidth = 3 * a;
    if (editWidth + DialogMargin > dialogWidth) dialogWidth = editWidth + DialogMargin;
    layout.OKLeft = (dialogWidth - OKWidth - EscWidth) / 3;
    layout.EscLeft = 2 * layout.OKLeft + OKWidth;
    editWidth = std::max(a, MinEditWidth);
    layout.EditWidth = editWidth;
    layout.EditLeft = (dialogWidth - editWidth) / 2;
    layout.LabelWidth = p;
    layout.LabelLeft = (dialogWidth - p) / 2;
    layout.DialogWidth = dialogWidth;
    return layout;
}

namespace Platform {

void KeepDialogsClearOf(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    KeepClear = QRect(QPoint(left, top), QPoint(right, bottom));
    if (EingabeDialog && EingabeDialog->isVisible()) PlaceDialog(*EingabeDialog);
}

void SetAskTextButtons(const AskTextButtons& buttons) {
    ButtonTexts() = buttons;
    if (!EingabeDialog) return;
    EingabeDialog->OKBtn->setText(QStringFrom1252(buttons.OK));
    EingabeDialog->EscBtn->setText(QStringFrom1252(buttons.Cancel));
    EingabeDialog->EscBtn->setToolTip(QStringFrom1252(buttons.CancelHint));
}

void SetAskTextNote(const std::string& note) { NoteText = QStringFrom1252(note); }

void PrepareAskText() {
    if (EingabeDialog) return;
    EingabeDialog = new TEingabeDialog(Grundfenster);
}

bool AskText(const std::string& prompt, const std::string& hint, const std::string& title,
             std::string& answer) {
    using namespace DialogForm;
    PrepareAskText();
    TEingabeDialog& dialog = *EingabeDialog;

    dialog.setToolTip(QStringFrom1252(hint));
    const QString promptText = QStringFrom1252(prompt);
    // The prompt's line and the note's are as wide as the wider of them.
    const int32_t promptWidth =
        std::max(QFontMetrics(dialog.Label1->font()).horizontalAdvance(promptText),
                 QFontMetrics(dialog.Note->font()).horizontalAdvance(NoteText));
    // A default answer too long for the screen (a rejected answer of
    // thousands of characters comes back as the default) widens the dialog
    // only as far as the screen is wide; the edit field scrolls through the
    // rest. Wider, the dialog would stand off the screen.
    const int32_t fittingChars =
        std::max(0, (ScreenWidth() - 2 * DialogMargin) / AnswerCharWidth);
    const int32_t answerChars = int32_t(std::min(answer.size(), std::size_t(fittingChars)));
    const DialogLayout layout =
        ComputeDialogLayout(promptWidth, answerChars, dialog.Edit->width());

    const int32_t clientWidth = layout.DialogWidth - FrameWidth;
    dialog.setFixedSize(clientWidth, DialogForm::ClientHeight);
    dialog.OKBtn->move(layout.OKLeft, ButtonTop);
    dialog.EscBtn->move(layout.EscLeft, ButtonTop);
    dialog.Edit->setGeometry(layout.EditLeft, EditTop, layout.EditWidth, EditHeight);
    dialog.Edit->setText(QStringFrom1252(answer));
    dialog.Label1->setText(promptText);
    // The label is as high as its font needs, so that no descender is cut.
    const int32_t labelHeight =
        std::max(LabelHeight, int32_t(QFontMetrics(dialog.Label1->font()).height()));
    dialog.Label1->setGeometry(layout.LabelLeft, LabelTop, layout.LabelWidth, labelHeight);
    // The note in the room between the prompt and the edit field.
    dialog.Note->setText(NoteText);
    dialog.Note->setGeometry(layout.LabelLeft, LabelTop + labelHeight + NoteGap, layout.LabelWidth,
                             int32_t(QFontMetrics(dialog.Note->font()).height()));
    dialog.Note->setVisible(!NoteText.isEmpty());

    PlaceDialog(dialog);
    dialog.setWindowTitle(QStringFrom1252(title));

    Present();
    dialog.Cancelled = false;
    dialog.exec();
    if (dialog.Cancelled) return false;
    answer = Win1252FromQString(dialog.Edit->text());
    ReactivateMainWindow();
    return true;
}

}  // namespace Platform
