// The Qt side of the input dialog: the form TEingabeDialog with its label,
// edit field and two picture buttons, and the sizing rules with which each
// showing fits the dialog to its prompt and default answer. For
// src/platform/qt and the tests of the Qt platform only.
#pragma once

#include "platform/platform.h"

#include <QDialog>
#include <QPixmap>
#include <QPushButton>

#include <cstdint>

class QEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPaintEvent;
class QShowEvent;

// The form's measures, in pixels.
namespace DialogForm {
constexpr int32_t ClientWidth = 336, ClientHeight = 167;
// The dialog frame adds 4 pixels at each side: a dialog 344 wide (frame
// included) has the client width of the form.
constexpr int32_t FrameWidth = 8;
constexpr int32_t FontHeight = 11;       // character height of the dialog's font
constexpr int32_t LabelFontHeight = 15;  // character height of Label1's font
constexpr int32_t LabelLeft = 0, LabelTop = 24, LabelWidth = 104, LabelHeight = 16;
constexpr int32_t NoteGap = 2;  // between the prompt and the note below it
constexpr int32_t EditLeft = 108, EditTop = 65, EditWidth = 121, EditHeight = 21;
constexpr int32_t OKLeft = 56, ButtonTop = 108, OKWidth = 81, ButtonHeight = 29;
constexpr int32_t EscLeft = 208, EscWidth = 89;
constexpr int32_t PictureSize = 18;  // the buttons' pictures are square
}  // namespace DialogForm

// Where the controls go for one showing.
struct DialogLayout {
    int32_t DialogWidth = 0;  // frame included
    int32_t EditWidth = 0;    // the edit field's width, carried to the next showing
    int32_t EditLeft = 0;
    int32_t OKLeft = 0, EscLeft = 0;
    int32_t LabelLeft = 0, LabelWidth = 0;
};

// The sizing of a showing: promptWidth is the prompt's width in the label's
// font, answerLength the number of characters of the default answer,
// editWidth the edit field's width as the previous showing left it (121
// before the first).
DialogLayout ComputeDialogLayout(int32_t promptWidth, int32_t answerLength, int32_t editWidth);

// Where a dialog of the outer size goes over the client area (screen
// coordinates) whose texts lie in texts (empty: none): centred, unless that
// covers texts; then centred across, below the texts in the middle of the
// room left there, or, without room enough, at the bottom edge (never above
// the client area's top).
QPoint DialogPlace(const QRect& client, const QSize& outer, const QRect& texts);

// A push button with a picture left of its caption: with Margin -1 the
// picture and the caption are centred together, Spacing pixels apart; with
// Margin 0 or more the picture stands Margin pixels from the left edge and
// the caption is centred in the rest. A disabled button shows the greyed
// picture.
class TGlyphButton : public QPushButton {
    Q_OBJECT
public:
    TGlyphButton(const QString& caption, const QPixmap& picture, QWidget* parent);

    QPixmap Picture, GreyedPicture;
    int Margin = -1;
    int Spacing = 4;

    // Left edges of the picture and the caption inside the button.
    int PictureLeft() const;
    int CaptionLeft() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The pictures of the two buttons, drawn here, and the greyed image of a
// picture for the disabled state.
QPixmap OKPicture();
QPixmap AbortPicture();
QPixmap GreyedImage(const QPixmap& picture);

// The texts of the dialog's buttons, as the program last set them.
Platform::AskTextButtons& ButtonTexts();

class TEingabeDialog : public QDialog {
    Q_OBJECT
public:
    explicit TEingabeDialog(QWidget* parent = nullptr);
    ~TEingabeDialog() override;

    QLabel* Label1 = nullptr;
    QLabel* Note = nullptr;  // under the prompt; hidden while it has no text
    QLineEdit* Edit = nullptr;
    TGlyphButton* OKBtn = nullptr;
    TGlyphButton* EscBtn = nullptr;

    // Handlers: the dialog became the active window; EscBtn was clicked
    // (closes the dialog as cancelled: the program ends).
    void Naechster();
    void EscBtnClick();
    bool Cancelled = false;  // the showing was ended by EscBtn

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The one input dialog; null until Platform::PrepareAskText (CreateInputDialog).
extern TEingabeDialog* EingabeDialog;
