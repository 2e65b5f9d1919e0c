// The Qt platform's main window TGrundfenster with its framebuffer, the
// record of what changed on it since it was last shown, and the tick pump.
// For src/platform/qt and the tests of the Qt platform only.
#pragma once

#include <QImage>
#include <QRegion>
#include <QWidget>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/soft/tiles.h"

class QTimer;

// The main window. It shows the framebuffer, on which the graphics kernel
// draws; its handlers carry the names of the program's framework and pass
// each event on to the handler the program gave (Platform::SetEventHandlers).
class TGrundfenster : public QWidget {
    Q_OBJECT
public:
    // width, height > 0: a window of that client size, placed at (0, 0),
    // whose framebuffer is that size (a screen of its own, for tests and
    // headless pictures). Otherwise: frameless, filling the screen's
    // available area, framebuffer the size of the whole screen.
    explicit TGrundfenster(int32_t width = 0, int32_t height = 0);
    ~TGrundfenster() override;

    // Handlers. OnCreate runs at the end of the constructor, OnDestroy in the
    // destructor.
    void OnCreate();
    void OnTimer();
    void OnPaint(const QRegion& area);
    void OnDestroy();
    void OnKeyDown(uint16_t key, uint32_t shift);  // virtual key, ShiftState set
    void OnKeyPressed(char& key);                  // 8-bit Windows-1252 code
    void OnMouseMove(uint32_t shift, int32_t x, int32_t y);
    void OnMouseDown(MouseButton button, uint32_t shift, int32_t x, int32_t y);
    void OnMouseUp(MouseButton button, uint32_t shift, int32_t x, int32_t y);

    // The whole screen's picture (32-bit RGB) in the screen's own pixels,
    // its device pixel ratio the program's PixelRatio, so that a painter on
    // it draws in the program's pixels; and which of its pixels changed.
    QImage Framebuffer;
    DirtyTiles Dirty;

    // The client area in the screen's own pixels, and in the program's.
    QSize DeviceSize() const;
    QSize LogicalSize() const;
    // The framebuffer's pixels per program pixel.
    double Ratio() const { return ratio_; }

    // Puts the changed tiles on the window now (synchronously; nothing when
    // nothing changed or the window is not shown).
    void Flush();

    // The 1 ms tick pump. Ticks nest: while a tick is running (for example
    // inside a modal dialog's event loop), further ticks are delivered one
    // level deeper, to any depth. A tick that said it idles (HintIdle: a
    // question open, a key awaited, a pause), drew nothing and met no event
    // of the window makes the next one wait for the window's next event, or
    // IdleTickMs at most.
    void StartTicks();
    void StopTicks();
    int TickDepth() const { return tickDepth_; }  // ticks running right now
    void HintIdle() { idleHinted_ = true; }      // Platform::IdleUntilInput
    // While held, no tick runs and a change of size waits: the window takes
    // in keys and the mouse only (Platform::SleepTakingInput). Let go, a size
    // that changed meanwhile is taken.
    void HoldTicksAndSizes(bool held);

protected:
    bool event(QEvent* event) override;  // any event but painting wakes the ticks
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool next) override;  // Tab is a key like any other

private:
    void TickAt(int level);
    // An event came: the ticks at 1 ms again.
    void WakeTicks();
    // The framebuffer for the present screen: made anew (white, all of it
    // changed) when its size or the ratio changed; true then.
    bool FitFramebuffer();
    // The framebuffer's size wanted now, the screen's own pixels: the whole
    // screen's, or the client area's for a fixed-size window.
    QSize WantedFramebufferSize() const;
    // After a change of the window's or the screen's size: the framebuffer
    // fitted, and the program told when its screen is another now.
    void SizeChanged();
    // A full-screen window follows its screen's new geometry by itself (no
    // window manager may be there to do it).
    void FollowScreen();

    double ratio_ = 1;   // see Ratio
    QSize shownSize_;    // LogicalSize when the program last laid out

    std::vector<QTimer*> tickTimers_;  // timer k delivers ticks at depth k
    int tickDepth_ = 0;
    uint64_t flushes_ = 0;  // Flushes that put something on the window
    bool woken_ = false;    // an event came during the tick under way
    bool idleHinted_ = false;  // the tick under way said it idles
    bool pumping_ = false;  // between StartTicks and StopTicks
    bool sized_ = false;    // a window of a fixed size (tests, pictures)
    bool held_ = false;         // see HoldTicksAndSizes
    bool sizeChangedHeld_ = false;  // a change of size came while held
public:
    std::string Caption;  // the caption last set, in Windows-1252
};

// The one main window; null until CreateMainWindow or CreateMainWindowSized.
extern TGrundfenster* Grundfenster;
