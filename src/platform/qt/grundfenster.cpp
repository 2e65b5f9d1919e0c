// The main window: creation, the tick pump, painting from the framebuffer,
// and the translation of Qt's key and mouse events onto the window's
// handlers, which pass them on to the program's.

#include "platform/qt/grundfenster.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>

#include "platform/qt/qtplatform.h"
#include "texts/encoding.h"

#include <cmath>

TGrundfenster* Grundfenster = nullptr;

namespace {

// The tick interval (milliseconds).
constexpr int TickIntervalMs = 1;
// The longest wait for the next event after a tick with nothing to do
// (milliseconds): no deadline is due meanwhile, the wait only bounds what a
// change without an event could cost.
constexpr int IdleTickMs = 500;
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
        case Qt::Key_Backspace: return VK::Backspace;
        case Qt::Key_Tab: case Qt::Key_Backtab: return VK::Tab;
        case Qt::Key_Return: case Qt::Key_Enter: return VK::Return;
        case Qt::Key_Shift: return VK::Shift;
        case Qt::Key_Control: return VK::Control;
        case Qt::Key_Alt: return VK::Alt;
        case Qt::Key_Pause: return VK::Pause;
        case Qt::Key_CapsLock: return VK::CapsLock;
        case Qt::Key_Escape: return VK::Escape;
        case Qt::Key_Space: return VK::Space;
        default: break;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return uint16_t(VK::F1 + (key - Qt::Key_F1));
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return uint16_t(VK::KeyA + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return uint16_t(VK::Digit0 + (key - Qt::Key_0));
    return 0;
}

// The keys that produce no character.
bool IsSpecialKey(uint16_t vk) {
    return (vk >= VK::PageUp && vk <= VK::Down) || vk == VK::Insert || vk == VK::Delete ||
           (vk >= VK::F1 && vk < VK::F1 + VK::FunctionKeys);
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

}  // namespace

// The changed tiles as Qt's region.
static QRegion RegionOf(const std::vector<TileRect>& tiles) {
    QList<QRect> rects;
    rects.reserve(qsizetype(tiles.size()));
    for (const TileRect& t : tiles) rects.append(QRect(t.X, t.Y, t.W, t.H));
    QRegion region;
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
    QScreen* screen = QGuiApplication::primaryScreen();
    if (sized_) {
        // The size is the screen's own pixels; the desktop's scale factor
        // makes the widget's measures smaller.
        const qreal scale = screen ? screen->devicePixelRatio() : 1.0;
        setGeometry(0, 0, int(std::lround(width / scale)), int(std::lround(height / scale)));
    } else {
        if (screen) setGeometry(screen->availableGeometry());
        setWindowState(Qt::WindowMaximized);
        // A projector plugged in or a new screen mode: the window follows.
        if (screen)
            connect(screen, &QScreen::geometryChanged, this, [this] { FollowScreen(); });
    }
    // The platform's answers (PixelRatio, ClientWidth) are this window's
    // from the creation handler on.
    Grundfenster = this;
    OnCreate();
}

TGrundfenster::~TGrundfenster() {
    StopTicks();
    OnDestroy();
    if (Grundfenster == this) Grundfenster = nullptr;
}

QSize TGrundfenster::DeviceSize() const {
    const qreal scale = devicePixelRatioF();
    return QSize(int(std::lround(width() * scale)), int(std::lround(height() * scale)));
}

QSize TGrundfenster::LogicalSize() const {
    const QSize device = DeviceSize();
    return QSize(int(std::lround(device.width() / ratio_)),
                 int(std::lround(device.height() / ratio_)));
}

QSize TGrundfenster::WantedFramebufferSize() const {
    if (sized_) return DeviceSize();
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shown) return DeviceSize();
    const qreal scale = shown->devicePixelRatio();
    const QSize whole(int(std::lround(shown->geometry().width() * scale)),
                      int(std::lround(shown->geometry().height() * scale)));
    return whole.expandedTo(DeviceSize());
}

bool TGrundfenster::FitFramebuffer() {
    const QSize size = WantedFramebufferSize();
    const double ratio = Platform::PixelRatioFor(size.width(), size.height());
    if (Framebuffer.size() == size && ratio == ratio_ && !Framebuffer.isNull()) return false;
    DetachPainter();
    ratio_ = ratio;
    Framebuffer = QImage(size, QImage::Format_RGB32);
    Framebuffer.fill(Qt::white);
    // A painter on the framebuffer draws in drawing coordinates.
    Framebuffer.setDevicePixelRatio(ratio_);
    Dirty.Reset(size.width(), size.height());
    Dirty.MarkAll();
    AttachPainter(Framebuffer);
    return true;
}

void TGrundfenster::OnCreate() {
    // The whole screen's size; a fixed-size window is a screen of its own.
    FitFramebuffer();
    AttachPainter(Framebuffer);
    shownSize_ = LogicalSize();
    if (Handlers().Created) Handlers().Created();
}

void TGrundfenster::HoldTicksAndSizes(bool held) {
    held_ = held;
    if (held || !sizeChangedHeld_) return;
    sizeChangedHeld_ = false;
    SizeChanged();
}

void TGrundfenster::SizeChanged() {
    if (held_) {
        sizeChangedHeld_ = true;
        return;
    }
    const bool remade = FitFramebuffer();
    const QSize logical = LogicalSize();
    if (!remade && logical == shownSize_) return;
    shownSize_ = logical;
    // Whatever was drawn belongs to the old layout.
    if (!remade) {
        Framebuffer.fill(Qt::white);
        Dirty.MarkAll();
    }
    if (Handlers().Resized) Handlers().Resized();
    Flush();
}

void TGrundfenster::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    SizeChanged();
}

void TGrundfenster::FollowScreen() {
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shown) return;
    if (geometry() != shown->availableGeometry()) setGeometry(shown->availableGeometry());
    SizeChanged();  // the screen may have changed while the window did not
}

void TGrundfenster::OnDestroy() { DetachPainter(); }

void TGrundfenster::OnTimer() {
    if (Handlers().Tick) Handlers().Tick();
    Flush();
}

void TGrundfenster::OnPaint(const QRegion& area) {
    QPainter painter(this);
    // The framebuffer's pixels as they are, one to one onto the screen's:
    // a view of them without the drawing coordinates' ratio.
    const QImage pixels(Framebuffer.constBits(), Framebuffer.width(), Framebuffer.height(),
                        Framebuffer.bytesPerLine(), Framebuffer.format());
    const qreal scale = devicePixelRatioF();
    const QRectF image(0, 0, Framebuffer.width() / scale, Framebuffer.height() / scale);
    for (const QRect& r : area) {
        const QRectF shown = QRectF(r) & image;
        if (!shown.isEmpty())
            painter.drawImage(shown, pixels,
                              QRectF(shown.topLeft() * scale, shown.size() * scale));
        // Beyond the framebuffer (a window larger than the screen) lies the
        // window colour.
        for (const QRect& rest : QRegion(r).subtracted(QRegion(shown.toAlignedRect())))
            painter.fillRect(rest, Qt::white);
    }
}

void TGrundfenster::paintEvent(QPaintEvent* event) { OnPaint(event->region()); }

void TGrundfenster::Flush() {
    if (Dirty.Empty()) return;
    ++flushes_;
    const QRegion region = RegionOf(Dirty.Take());
    if (!isVisible()) return;
    const qreal scale = devicePixelRatioF();
    if (scale == 1) {
        repaint(region);
        return;
    }
    // The marks are the screen's own pixels; the widget counts in larger ones.
    QRegion shown;
    for (const QRect& r : region)
        shown += QRectF(r.x() / scale, r.y() / scale, r.width() / scale, r.height() / scale)
                     .toAlignedRect();
    repaint(shown);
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
    tickTimers_[0]->start(TickIntervalMs);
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
    if (!pumping_ || held_ || level != tickDepth_) return;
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
            w.tickTimers_[next]->start(TickIntervalMs);
        }
        ~Level() {
            w.tickTimers_[next]->stop();
            --w.tickDepth_;
        }
    };
    const uint64_t flushes = flushes_;
    woken_ = false;
    idleHinted_ = false;
    {
        Level running(*this, next);
        OnTimer();
    }
    // Idle, nothing drawn, nothing come: the next tick would find the same.
    const bool idle = idleHinted_ && flushes_ == flushes && !woken_;
    idleHinted_ = false;
    QTimer* timer = tickTimers_[std::size_t(level)];
    const int interval = idle ? IdleTickMs : TickIntervalMs;
    if (timer->isActive() && timer->interval() != interval) timer->setInterval(interval);
}

void TGrundfenster::WakeTicks() {
    woken_ = true;
    if (!pumping_ || std::size_t(tickDepth_) >= tickTimers_.size()) return;
    QTimer* timer = tickTimers_[std::size_t(tickDepth_)];
    if (timer->isActive() && timer->interval() != TickIntervalMs) timer->start(TickIntervalMs);
}

bool TGrundfenster::event(QEvent* event) {
    if (event->type() != QEvent::Paint && event->type() != QEvent::UpdateRequest) WakeTicks();
    return QWidget::event(event);
}

// ---------------------------------------------------------------- keys

void TGrundfenster::OnKeyDown(uint16_t key, uint32_t shift) {
    if (Handlers().KeyDown) Handlers().KeyDown(key, shift);
}

void TGrundfenster::OnKeyPressed(char& key) {
    if (Handlers().KeyChar) Handlers().KeyChar(key);
}

namespace {
// The key event being handled is an auto-repeat of a held key.
bool KeyRepeating = false;
}  // namespace

bool Platform::KeyRepeats() { return KeyRepeating; }

void TGrundfenster::keyPressEvent(QKeyEvent* event) {
    KeyRepeating = event->isAutoRepeat();
    struct Done {
        ~Done() { KeyRepeating = false; }
    } done;
    const uint32_t shift = ShiftOf(event->modifiers());
    const uint16_t vk = VirtualKey(event->key());
    OnKeyDown(vk, shift & (ssShift | ssCtrl | ssAlt));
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
    if (Handlers().MouseMove) Handlers().MouseMove(shift, x, y);
}

void TGrundfenster::OnMouseDown(MouseButton button, uint32_t shift, int32_t x, int32_t y) {
    if (Handlers().MouseDown) Handlers().MouseDown(button, shift, x, y);
}

void TGrundfenster::OnMouseUp(MouseButton button, uint32_t shift, int32_t x, int32_t y) {
    if (Handlers().MouseUp) Handlers().MouseUp(button, shift, x, y);
}

namespace {
// A mouse position in drawing coordinates.
QPoint DrawingPoint(const TGrundfenster& window, const QMouseEvent& event) {
    // The pixel the pointer is on: device pixels, then the drawing
    // coordinate that holds it.
    const qreal scale = window.devicePixelRatioF(), ratio = window.Ratio();
    const QPointF device = event.position() * scale;
    return QPoint(int(std::floor(std::floor(device.x()) / ratio)),
                  int(std::floor(std::floor(device.y()) / ratio)));
}
}  // namespace

void TGrundfenster::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = DrawingPoint(*this, *event);
    OnMouseMove(ShiftOf(*event), p.x(), p.y());
}

void TGrundfenster::mousePressEvent(QMouseEvent* event) {
    const QPoint p = DrawingPoint(*this, *event);
    MouseButton button;
    if (ButtonOf(event->button(), button)) OnMouseDown(button, ShiftOf(*event), p.x(), p.y());
}

void TGrundfenster::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = DrawingPoint(*this, *event);
    MouseButton button;
    if (ButtonOf(event->button(), button)) OnMouseUp(button, ShiftOf(*event), p.x(), p.y());
}
