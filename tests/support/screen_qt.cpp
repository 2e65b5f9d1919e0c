// The screen fixture on the desktop's platform (Qt's offscreen one unless
// QT_QPA_PLATFORM names another).

#include <QApplication>
#include <QSize>

#include <cmath>

#include "platform/qt/grundfenster.h"
#include "support/screen_platform.h"

namespace screen_platform {

void Show() {
    Grundfenster->show();
    Grundfenster->activateWindow();
    QApplication::processEvents();
}

void ResizeTo(int32_t width, int32_t height) {
    // The size is the screen's own pixels, the widget's measures are the
    // desktop's (smaller under a desktop scale factor).
    if (Grundfenster->DeviceSize() == QSize(width, height)) return;
    const qreal scale = Grundfenster->devicePixelRatioF();
    Grundfenster->resize(int(std::lround(width / scale)), int(std::lround(height / scale)));
}

void CreatedAgain() { Grundfenster->OnCreate(); }

}  // namespace screen_platform
