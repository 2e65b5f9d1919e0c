// The Qt implementation's own shared parts: the text and colour conversions
// between the program's types and Qt's, the font as drawn, and the painter
// kept open on the main window's framebuffer. For src/platform/qt and the
// tests of the Qt platform only.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"

// The font the text is drawn with; to the program an opaque handle.
struct Platform::Font : QFont {
    explicit Font(const QFont& font) : QFont(font) {}
    Font& operator=(const QFont& font) {
        QFont::operator=(font);
        return *this;
    }
};

// Windows-1252 text to Qt and back. Characters that Windows-1252 cannot hold
// come back as '?'.
QString QStringFrom1252(std::string_view text);
std::string Win1252FromQString(const QString& text);

// Device colour (red + 256 green + 65536 blue) to Qt and back.
inline QColor ToQColor(DeviceColour c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}
inline DeviceColour FromQRgb(QRgb rgb) {
    return DeviceColour(qRed(rgb)) | (DeviceColour(qGreen(rgb)) << 8) |
           (DeviceColour(qBlue(rgb)) << 16);
}

// The installed font for one of the program's font names: "Courier" is
// Liberation Mono, "MS Sans Serif" and "System" are Liberation Sans.
QString FontFamilyFor(const std::string& name);

// The painter on the framebuffer: opened when the window's framebuffer is
// made (AttachPainter), closed with the window (DetachPainter).
void AttachPainter(QImage& image);
void DetachPainter();

// The program's event handlers as last given to Platform::SetEventHandlers.
const Platform::EventHandlers& Handlers();
