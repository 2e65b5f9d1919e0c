// The Qt side of the graphics kernel: the painter on the window's
// framebuffer, the screen's pen, brush and font as the kernel's operations
// leave them, the text conversions and the marking of changed pixels. For
// the kernel's own files only; the program draws through graphics.h.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/graphics.h"
#include "platform/qt/grundfenster.h"

// The screen's drawing tools. The pen, brush and font fields are the state
// the program sees (a DrawLine leaves the pen in its colour, and so on); the
// painter is kept open on the framebuffer for the whole run, and the
// Painter* fields say what it holds at the moment, so that a pen or font that
// did not change is not set again.
//
// The framebuffer is never copied by value (a shallow QImage copy would part
// it from the painter at the next pixel write): read it with pixel() or take
// parts with copy().
struct CanvasState {
    QImage* Image = nullptr;      // the window's framebuffer; null before the window exists
    QPainter* Painter = nullptr;  // open on *Image while Image is set

    DeviceColour PenColour = 0;           // lines, frames and outlines
    int32_t PenWidth = 1;                 // pixels
    DeviceColour BrushColour = 0xFFFFFF;  // ellipse interiors
    DeviceColour FontColour = 0;          // text

    std::string FontName = "System";  // as the program named it
    int32_t FontSize = 10;            // points, taken at 96 dots per inch
    bool FontBold = false;
    QFont* Font = nullptr;             // the font really drawn with; set once the window exists
    QFontMetrics* Metrics = nullptr;   // its metrics

    // What the painter holds right now.
    DeviceColour PainterPenColour = 0;
    int32_t PainterPenWidth = -1;  // -1: unknown, set the pen before the next use
    bool PainterFontSet = false;
    DeviceColour PainterBrushColour = 0;
    bool PainterBrushSet = false;

    // The framebuffer's pixels, for the one-pixel lines the kernel sets
    // itself: 32-bit words, Stride words a row.
    uint32_t* Pixels = nullptr;
    int32_t Stride = 0;
};
extern CanvasState Canvas;

// Opens the painter on the framebuffer and sets the current font; called by
// the window's creation handler. DetachCanvas closes it again (the window's
// destruction).
void AttachCanvas(QImage& image);
void DetachCanvas();
inline bool CanvasReady() { return Canvas.Painter != nullptr; }

// Tells the kernel that code outside it changed the painter's pen, brush or
// font directly: the next drawing call sets its own again.
inline void InvalidatePainterState() {
    Canvas.PainterPenWidth = -1;
    Canvas.PainterFontSet = false;
    Canvas.PainterBrushSet = false;
}

// Device colour (red + 256 green + 65536 blue) to Qt and back.
inline QColor ToQColor(DeviceColour c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}
inline DeviceColour FromQRgb(QRgb rgb) {
    return DeviceColour(qRed(rgb)) | (DeviceColour(qGreen(rgb)) << 8) |
           (DeviceColour(qBlue(rgb)) << 16);
}
// The device colour of a palette index. Indices outside 0..255 wrap around
// the table (-1 reads entry 255), so no index reaches past it.
inline DeviceColour PaletteColour(int32_t index) {
    return Gfx.ColourTable[uint32_t(index) & 0xFFu];
}

// Sets the painter's pen to the screen pen (colour, width, round caps and
// joins when wider than one pixel), only when it holds another.
void SetPainterPen();
inline void ApplyScreenPen() {
    if (Canvas.PainterPenColour != Canvas.PenColour || Canvas.PainterPenWidth != Canvas.PenWidth)
        SetPainterPen();
}
// Sets the painter's pen to the font colour, and the current font, for text.
void ApplyTextPen();
// Sets the painter's brush to the screen brush (ellipse interiors).
void ApplyScreenBrush();

// Fonts. The program's names map onto the fonts installed here: "Courier"
// onto Liberation Mono, "MS Sans Serif" and "System" onto Liberation Sans.
QString FontFamilyFor(const std::string& name);
// Points at 96 dots per inch, rounded to the nearest pixel: 10 points are 13.
int32_t PointsToPixels(int32_t points);
// Sets the screen font by its em height in pixels, then measures CharWidth
// and CharHeight on "T". SetFont and SetFontSize end here.
void SetFontPixels(const std::string& name, int32_t pixels, bool bold);

// Windows-1252 text to Qt and back. Characters that Windows-1252 cannot hold
// come back as '?'; ToWin1252Char tells whether there was one.
QString QStringFrom1252(std::string_view text);
std::string Win1252FromQString(const QString& text);
bool ToWin1252Char(char32_t unicode, char& code);

// Marks the framebuffer's pixels x1..x2, y1..y2 (corners included) as
// changed, so that the next flush shows them.
inline void MarkDirty(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (Grundfenster) Grundfenster->Dirty.Mark(x1, y1, x2, y2);
}
inline void MarkDirty(const QRect& r) {
    if (!r.isEmpty()) MarkDirty(r.left(), r.top(), r.right(), r.bottom());
}
