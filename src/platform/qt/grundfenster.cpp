// The main window: creation, the tick pump with its error report, painting
// from the framebuffer, and the translation of Qt's key and mouse events
// onto the window's handlers.

#include "platform/qt/grundfenster.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QStringDecoder>
#include <QTimer>

#include <exception>

#include "graphics/canvas.h"
#include "graphics/graphics.h"

TGrundfenster* Grundfenster = nullptr;

namespace {

// The form's font: "System" at a character height of 13 pixels.
constexpr int32_t FormFontPixels = 13;
// The two image holders stacked over the client area are 2 x 2280 pixels
// high: below them a press, not a release, reaches the mouse-down handler.
constexpr int32_t HolderHeight = 2 * 2280;
// The tick interval (milliseconds).
constexpr int TickIntervalMs = 1;
// The most key codes waiting in the queue.
constexpr std::size_t KeyBufferLimit = 255;
// Queued in place of the character 13 (Enter, Ctrl+M).
constexpr char EnterCode = 23;

// Key-down codes of the special keys, whatever the modifiers.
int CodeOfKey(uint16_t key) {
    switch (key) {
        case VK::PageUp: return 19;
        case VK::PageDown: return 20;
        case VK::End: return 18;
        case VK::Home: return 17;
        case VK::Left: return 13;
        case VK::Up: return 15;
        case VK::Right: return 14;
        case VK::Down: return 16;
        case VK::Insert: return 21;
        case VK::Delete: return 22;
        default: return 0;
    }
}

constexpr uint32_t KeyModifiers = ssShift | ssCtrl | ssAlt;

// The virtual key of a Qt key.
uint16_t VirtualKey(int key) {
    switch (key) {
        case Qt::Key_PageUp: return VK::PageUp;
        case Qt::Key_PageDown: return VK::PageDown;
        case Qt::Key_End: return VK::End;
        case Qt::Key_Home: return VK::Home;
        case Qt::Key_Left: return VK::Left;
        case Qt::Key_Up: return VK::Up;
        case Qt::Key_Right: return VK::Right;
        case Qt::Key_Down: return VK::Down;
        case Qt::Key_Insert: return VK::Insert;
        case Qt::Key_Delete: return VK::Delete;
        case Qt::Key_Backspace: return 0x08;
        case Qt::Key_Tab: case Qt::Key_Backtab: return 0x09;
        case Qt::Key_Return: case Qt::Key_Enter: return 0x0D;
        case Qt::Key_Shift: return 0x10;
        case Qt::Key_Control: return 0x11;
        case Qt::Key_Alt: return 0x12;
        case Qt::Key_Pause: return 0x13;
        case Qt::Key_CapsLock: return 0x14;
        case Qt::Key_Escape: return 0x1B;
        case Qt::Key_Space: return 0x20;
        default: break;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return uint16_t(VK::F1 + (key - Qt::Key_F1));
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return uint16_t(0x41 + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return uint16_t(0x30 + (key - Qt::Key_0));
    return 0;
}

// The keys of the key-down table: they produce no character.
bool IsSpecialKey(uint16_t vk) {
    return CodeOfKey(vk) != 0 || (vk >= VK::F1 && vk <= VK::F1 + 11);
}

uint32_t ShiftOf(Qt::KeyboardModifiers m) {
    uint32_t s = 0;
    if (m & Qt::ShiftModifier) s |= ssShift;
    if (m & Qt::ControlModifier) s |= ssCtrl;
    if (m & Qt::AltModifier) s |= ssAlt;
    return s;
}

uint32_t ShiftOf(const QMouseEvent& e) {
    uint32_t s = ShiftOf(e.modifiers());
    if (e.buttons() & Qt::LeftButton) s |= ssLeft;
    if (e.buttons() & Qt::RightButton) s |= ssRight;
    if (e.buttons() & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

bool ButtonOf(Qt::MouseButton b, MouseButton& button) {
    switch (b) {
        case Qt::LeftButton: button = MouseButton::Left; return true;
        case Qt::RightButton: button = MouseButton::Right; return true;
        case Qt::MiddleButton: button = MouseButton::Middle; return true;
        default: return false;
    }
}

// An error's message: the program's texts are Windows-1252, but a message
// from the run time or the standard library may come as UTF-8; a German
// Windows-1252 text with umlauts is never valid UTF-8.
QString MessageText(const std::string& message) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8(QByteArrayView(message.data(), qsizetype(message.size())));
    return utf8.hasError() ? QStringFrom1252(message) : decoded;
}

void Enqueue(char code) {
    if (Win.KeyBuffer.size() < KeyBufferLimit) Win.KeyBuffer.push_back(code);
}

}  // namespace

// ---------------------------------------------------------------- dirty tiles

void DirtyTiles::Reset(int32_t width, int32_t height) {
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    shift_ = 5;  // 32-pixel tiles
    while ((width_ >> shift_) >= 64) ++shift_;
    rows_.assign(std::size_t((height_ >> shift_) + 1), 0);
    firstRow_ = 0;
    lastRow_ = -1;
}

QRegion DirtyTiles::Take() {
    QRegion region;
    if (Empty()) return region;
    QList<QRect> rects;
    const int tile = 1 << shift_;
    int r = firstRow_;
    while (r <= lastRow_) {
        const uint64_t mask = rows_[std::size_t(r)];
        int end = r + 1;  // rows with the same tiles form one band
        while (end <= lastRow_ && rows_[std::size_t(end)] == mask) ++end;
        if (mask != 0) {
            const int top = r * tile;
            const int bottom = std::min(end * tile, height_);
            uint64_t m = mask;
            int c = 0;
            while (m != 0) {
                while (!(m & 1)) { m >>= 1; ++c; }
                int c1 = c;
                while (m & 1) { m >>= 1; ++c1; }
                const int left = c * tile;
                const int right = std::min(c1 * tile, width_);
                rects.append(QRect(left, top, right - left, bottom - top));
                c = c1;
            }
        }
        r = end;
    }
    std::fill(rows_.begin(), rows_.end(), 0);
    firstRow_ = 0;
    lastRow_ = -1;
    region.setRects(rects.constData(), int(rects.size()));
    return region;
}

// ---------------------------------------------------------------- the window

TGrundfenster::TGrundfenster(int32_t width, int32_t height) : QWidget(nullptr) {
    sized_ = width > 0 && height > 0;
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // The framebuffer covers every pixel painted: nothing is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setCursor(Qt::CrossCursor);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    if (sized_) {
        setGeometry(0, 0, width, height);
    } else {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (screen) setGeometry(screen->availableGeometry());
        setWindowState(Qt::WindowMaximized);
    }
    OnCreate();
}

TGrundfenster::~TGrundfenster() {
    StopTicks();
    OnDestroy();
    if (Grundfenster == this) Grundfenster = nullptr;
}

void TGrundfenster::OnCreate() {
    // The whole screen's size; a fixed-size window is a screen of its own.
    QSize screenSize(width(), height());
    if (!sized_) {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (screen) screenSize = screen->geometry().size();
    }
    Gfx.ScreenWidth = screenSize.width();
    Gfx.ScreenHeight = screenSize.height();
    if (Framebuffer.size() != screenSize) {
        DetachCanvas();
        Framebuffer = QImage(screenSize, QImage::Format_RGB32);
        Framebuffer.fill(Qt::white);
        Dirty.Reset(screenSize.width(), screenSize.height());
        Dirty.MarkAll();
    }
    if (Canvas.Image != &Framebuffer) AttachCanvas(Framebuffer);
    SetFontPixels("System", FormFontPixels, false);
    caption_ = Gfx.ProgramName;
    setWindowTitle(QStringFrom1252(caption_));
    SetCursor(Gfx.CharWidth, Gfx.CharHeight);
    InitWindowColours();
}

void TGrundfenster::OnDestroy() {
    if (Canvas.Image == &Framebuffer) DetachCanvas();
}

void TGrundfenster::OnTimer() {
    std::string caption = Gfx.ProgramName;
    if (!Gfx.StatusText.empty()) caption += ": " + Gfx.StatusText;
    if (caption != caption_) {
        caption_ = caption;
        setWindowTitle(QStringFrom1252(caption_));
    }
    if (Win.HooksEnabled && Win.StepHook) {
        std::string error;
        bool failed = false;
        try {
            Win.StepHook();
        } catch (const std::exception& e) {
            failed = true;
            error = e.what();
        } catch (...) {
            failed = true;
            error = "Unbekannter Fehler";
        }
        if (failed) {
            FlushScreen();
            // Ticks go on inside the box's own event loop.
            QMessageBox::critical(this, QStringFrom1252(Gfx.ProgramName), MessageText(error));
            // Without a window manager nobody gives the focus back when the
            // box closes: hand it to the dialog still open, or to the window.
            QWidget* next = QApplication::activeModalWidget();
            (next ? next : static_cast<QWidget*>(this))->activateWindow();
        }
    }
    FlushScreen();
}

void TGrundfenster::OnPaint(const QRegion& area) {
    QPainter painter(this);
    const QRect image = Framebuffer.rect();
    for (const QRect& r : area) {
        const QRect shown = r & image;
        if (!shown.isEmpty()) painter.drawImage(shown.topLeft(), Framebuffer, shown);
        // Beyond the framebuffer (a window larger than the screen) lies the
        // window colour.
        for (const QRect& rest : QRegion(r).subtracted(QRegion(shown)))
            painter.fillRect(rest, Qt::white);
    }
}

void TGrundfenster::paintEvent(QPaintEvent* event) { OnPaint(event->region()); }

void TGrundfenster::Flush() {
    if (Dirty.Empty()) return;
    const QRegion region = Dirty.Take();
    if (!isVisible()) return;
    repaint(region);
}

// ---------------------------------------------------------------- the ticks

void TGrundfenster::StartTicks() {
    pumping_ = true;
    if (tickTimers_.empty()) {
        auto* timer = new QTimer(this);
        timer->setTimerType(Qt::PreciseTimer);
        timer->setInterval(TickIntervalMs);
        connect(timer, &QTimer::timeout, this, [this] { TickAt(0); });
        tickTimers_.push_back(timer);
    }
    tickTimers_[0]->start();
}

void TGrundfenster::StopTicks() {
    pumping_ = false;
    for (QTimer* timer : tickTimers_) timer->stop();
}

// Qt delivers no timeout of a timer while that timer's own slot runs, so a
// tick that opens a modal dialog would get no further ticks from it. Each
// depth has a timer of its own: timer k ticks only while k ticks are running,
// and runs only while a tick at depth k - 1 does.
void TGrundfenster::TickAt(int level) {
    if (!pumping_ || level != tickDepth_) return;
    const std::size_t next = std::size_t(level) + 1;
    if (tickTimers_.size() <= next) {
        auto* timer = new QTimer(this);
        timer->setTimerType(Qt::PreciseTimer);
        timer->setInterval(TickIntervalMs);
        connect(timer, &QTimer::timeout, this, [this, next] { TickAt(int(next)); });
        tickTimers_.push_back(timer);
    }
    struct Level {
        TGrundfenster& w;
        std::size_t next;
        Level(TGrundfenster& window, std::size_t n) : w(window), next(n) {
            ++w.tickDepth_;
            w.tickTimers_[next]->start();
        }
        ~Level() {
            w.tickTimers_[next]->stop();
            --w.tickDepth_;
        }
    } running(*this, next);
    OnTimer();
}

// ---------------------------------------------------------------- keys

void TGrundfenster::OnKeyDown(uint16_t key, uint32_t shift) {
    shift &= KeyModifiers;
    if (shift == ssCtrl && key == VK::KeyC) EndProgram();
    int code = CodeOfKey(key);
    if (code == 0 && key >= VK::F1 && key <= VK::F1 + 11) {
        if (shift == 0) code = 1 + (key - VK::F1);
        else if (shift == ssShift) code = 28 + (key - VK::F1);
    }
    if (code != 0) Enqueue(char(code));
}

void TGrundfenster::OnKeyPressed(char& key) {
    if (key == 13) key = EnterCode;
    Enqueue(key);
    if (Win.TextPageShown) {
        ClearScreen();
        Win.TextPageShown = false;
    }
}

void TGrundfenster::keyPressEvent(QKeyEvent* event) {
    const uint32_t shift = ShiftOf(event->modifiers());
    const uint16_t vk = VirtualKey(event->key());
    OnKeyDown(vk, shift);
    if (IsSpecialKey(vk)) return;
    // Ctrl with a letter types its control character (Ctrl+A is 1), as on
    // the keyboards the program was made for; Ctrl with Alt is a key of its
    // own (AltGr) and types what the platform says.
    if ((shift & (ssCtrl | ssAlt)) == ssCtrl && event->key() >= Qt::Key_A &&
        event->key() <= Qt::Key_Z) {
        char c = char(1 + (event->key() - Qt::Key_A));
        OnKeyPressed(c);
        return;
    }
    const QString text = event->text();
    for (const char32_t u : text.toUcs4()) {
        char c;
        if (ToWin1252Char(u, c)) OnKeyPressed(c);
    }
}

bool TGrundfenster::focusNextPrevChild(bool) { return false; }

// ---------------------------------------------------------------- mouse

void TGrundfenster::OnMouseMove(uint32_t shift, int32_t x, int32_t y) {
    Win.MouseX = x;
    Win.MouseY = y;
    const bool left = shift & ssLeft, right = shift & ssRight;
    Win.MouseButtons = left && right ? 3 : left ? 1 : right ? 2 : 0;
}

void TGrundfenster::OnMouseDown(MouseButton, uint32_t shift, int32_t x, int32_t y) {
    OnMouseMove(shift, x, y);
    if (Win.TextPageShown) {
        ClearScreen();
        Win.TextPageShown = false;
    }
}

// No event is bound to it; it records the position like a move.
void TGrundfenster::OnMouseUp(MouseButton, uint32_t shift, int32_t x, int32_t y) {
    OnMouseMove(shift, x, y);
}

void TGrundfenster::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    OnMouseMove(ShiftOf(*event), p.x(), p.y());
}

// The image holders over the client area pass on moves and releases; a
// press reaches the window's own mouse-down handler only below them.
void TGrundfenster::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    MouseButton button;
    if (p.y() >= HolderHeight && ButtonOf(event->button(), button))
        OnMouseDown(button, ShiftOf(*event), p.x(), p.y());
}

void TGrundfenster::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    MouseButton button;
    if (p.y() < HolderHeight && ButtonOf(event->button(), button))
        OnMouseDown(button, ShiftOf(*event), p.x(), p.y());
}
