// The input dialog's form: its controls as the form describes them, the two
// handlers, and the buttons with their pictures.

#include "platform/qt/eingabedialog.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>

#include "platform/qt/qtplatform.h"

TEingabeDialog* EingabeDialog = nullptr;

Platform::AskTextButtons& ButtonTexts() {
    static Platform::AskTextButtons texts;
    return texts;
}

// --- Pictures ---------------------------------------------------------------

namespace {

constexpr int Size = DialogForm::PictureSize;

QPixmap EmptyPicture() {
    QPixmap picture(Size, Size);
    picture.fill(Qt::transparent);
    return picture;
}

}  // namespace

// A green tick.
QPixmap OKPicture() {
    QPixmap picture = EmptyPicture();
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tick;
    tick.moveTo(2.5, 9.5);
    tick.lineTo(7.0, 14.0);
    tick.lineTo(15.5, 3.5);
    p.setPen(QPen(QColor(0, 96, 0), 4.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    p.setPen(QPen(QColor(0, 176, 0), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    return picture;
}

// A red prohibition sign over a black exclamation mark.
QPixmap AbortPicture() {
    QPixmap picture = EmptyPicture();
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(7.5, 3.0, 3.0, 8.0), 1.2, 1.2);  // the stroke
    p.drawEllipse(QRectF(7.5, 12.5, 3.0, 3.0));               // the dot
    const QColor red(208, 0, 0);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(red, 2.0));
    p.drawEllipse(QRectF(1.5, 1.5, 15.0, 15.0));
    p.setPen(QPen(red, 2.0, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(4.2, 4.2), QPointF(13.8, 13.8));
    return picture;
}

// The disabled look: the picture's shape in grey with a white shadow one
// pixel to the lower right, as if pressed into the button.
QPixmap GreyedImage(const QPixmap& picture) {
    const QImage source = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    QImage shape(source.size(), QImage::Format_ARGB32);
    QImage shadow(source.size(), QImage::Format_ARGB32);
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            const int alpha = qAlpha(source.pixel(x, y));
            shape.setPixel(x, y, qRgba(128, 128, 128, alpha));
            shadow.setPixel(x, y, qRgba(255, 255, 255, alpha));
        }
    }
    QPixmap greyed(picture.size());
    greyed.fill(Qt::transparent);
    QPainter p(&greyed);
    p.drawImage(1, 1, shadow);
    p.drawImage(0, 0, shape);
    return greyed;
}

// --- Picture buttons --------------------------------------------------------

TGlyphButton::TGlyphButton(const QString& caption, const QPixmap& picture, QWidget* parent)
    : QPushButton(caption, parent), Picture(picture), GreyedPicture(GreyedImage(picture)) {}

int TGlyphButton::PictureLeft() const {
    if (Margin >= 0) return Margin;
    const int caption = fontMetrics().horizontalAdvance(text());
    return (width() - Picture.width() - Spacing - caption) / 2;
}

int TGlyphButton::CaptionLeft() const {
    const int caption = fontMetrics().horizontalAdvance(text());
    if (Margin >= 0) {
        const int rest = Margin + Picture.width();
        return rest + (width() - rest - caption) / 2;
    }
    return PictureLeft() + Picture.width() + Spacing;
}

void TGlyphButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    option.icon = QIcon();
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &p, this);

    int dx = 0, dy = 0;  // a pressed button's contents move a little
    if (option.state & (QStyle::State_Sunken | QStyle::State_On)) {
        dx = style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this);
        dy = style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this);
    }
    const QPixmap& picture = isEnabled() ? Picture : GreyedPicture;
    p.drawPixmap(PictureLeft() + dx, (height() - picture.height()) / 2 + dy, picture);
    const QRect captionRect(CaptionLeft() + dx, dy, width() - CaptionLeft(), height());
    style()->drawItemText(&p, captionRect, Qt::AlignLeft | Qt::AlignVCenter, palette(),
                          isEnabled(), caption, QPalette::ButtonText);

    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}

// --- The form ---------------------------------------------------------------

namespace {

QFont FormFont(int32_t characterHeight) {
    QFont font(FontFamilyFor("MS Sans Serif"));
    font.setPixelSize(characterHeight);
    font.setBold(true);
    return font;
}

}  // namespace

TEingabeDialog::TEingabeDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    using namespace DialogForm;
    setFixedSize(ClientWidth, ClientHeight);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    colours.setColor(QPalette::WindowText, Qt::black);
    colours.setColor(QPalette::Text, Qt::black);
    colours.setColor(QPalette::ButtonText, Qt::black);
    setPalette(colours);
    setAutoFillBackground(true);
    setFont(FormFont(FontHeight));

    Label1 = new QLabel(QStringLiteral("String-Eingabe"), this);
    Label1->setFont(FormFont(LabelFontHeight));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(LabelLeft, LabelTop, LabelWidth, LabelHeight);

    Note = new QLabel(this);
    QPalette noteColours = colours;
    noteColours.setColor(QPalette::WindowText, QColor(0xA0, 0, 0));
    Note->setPalette(noteColours);
    Note->setAlignment(Qt::AlignCenter);
    Note->hide();

    OKBtn = new TGlyphButton(QStringFrom1252(ButtonTexts().OK), OKPicture(),
                             this);
    OKBtn->setGeometry(OKLeft, ButtonTop, OKWidth, ButtonHeight);
    OKBtn->setDefault(true);
    OKBtn->Margin = 2;
    OKBtn->Spacing = -1;
    OKBtn->installEventFilter(this);  // it shows no hint, not even the dialog's
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

    Edit = new QLineEdit(QStringLiteral("Eingabestring"), this);
    Edit->setGeometry(EditLeft, EditTop, EditWidth, EditHeight);

    EscBtn = new TGlyphButton(QStringFrom1252(ButtonTexts().Cancel),
                              AbortPicture(), this);
    EscBtn->setGeometry(EscLeft, ButtonTop, EscWidth, ButtonHeight);
    EscBtn->setToolTip(QStringFrom1252(ButtonTexts().CancelHint));
    connect(EscBtn, &QPushButton::clicked, this, &TEingabeDialog::EscBtnClick);

    setTabOrder(Edit, OKBtn);
    setTabOrder(OKBtn, EscBtn);
    OKBtn->setFocus();
}

TEingabeDialog::~TEingabeDialog() {
    if (EingabeDialog == this) EingabeDialog = nullptr;
}

void TEingabeDialog::Naechster() {
    Edit->setFocus(Qt::ActiveWindowFocusReason);
    Edit->selectAll();
}

void TEingabeDialog::EscBtnClick() {
    Cancelled = true;
    reject();
}

// The dialog is the active window from the moment it shows: the platform's
// activation arrives only later, and a tick in between would still find the
// main window active. Qt counts a dialog that is shown again while it still
// is its active window as no new activation, so the handler runs here too.
void TEingabeDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    activateWindow();
    QApplication::setActiveWindow(this);
    if (isActiveWindow()) Naechster();
}

void TEingabeDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Naechster();
}

// Esc presses the cancel button, which ends the program; the dialog's own
// reaction to Esc (closing it) is left to the window manager's close.
void TEingabeDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        EscBtn->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TEingabeDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == OKBtn && event->type() == QEvent::ToolTip) return true;
    return QDialog::eventFilter(watched, event);
}
