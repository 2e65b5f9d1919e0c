// The Qt platform's rasteriser: the painter kept open on the framebuffer,
// the pen, brush and font it holds, and the drawing and text operations
// that need it.

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>

#include "platform/platform.h"
#include "platform/qt/qtplatform.h"
#include "platform/soft/fontnames.h"

namespace {

// What the painter holds right now, so that a pen, brush or font that did not
// change is not set again. The framebuffer is never copied by value (a
// shallow QImage copy would part it from the painter at the next pixel
// write): its pixels are taken once, when the painter opens.
struct PainterState {
    QPainter* Painter = nullptr;     // open on the framebuffer while it exists
    Platform::Surface Pixels;        // the framebuffer's pixels
    DeviceColour PenColour = 0;
    int32_t PenWidth = -1;           // -1: unknown, set the pen before the next use
    bool FontSet = false;
    DeviceColour BrushColour = 0;
    bool BrushSet = false;
    Platform::Font* Font = nullptr;  // the current font; set by the first SetFont
    QFontMetrics* Metrics = nullptr; // its metrics
    Platform::FontMetrics Measures;  // the program's measures of it, taken once
    QFont Saved;                     // SaveFont's font
    // The text converted last: a text is measured, then drawn.
    std::string LastText;
    QString LastConverted;
    // The widths of the texts measured, for each font set: the program
    // measures a text more than once (an axis label for its cell, then again
    // where it is drawn) and again at every time step, between a few fonts,
    // and Qt shapes it anew each time. Advances: the current font's. With
    // them each font's measures, taken when it is first set.
    struct Remembered {
        std::unordered_map<std::string, int32_t> Advances;
        bool Measured = false;
        Platform::FontMetrics Measures;
    };
    std::map<QFont, Remembered> AdvancesByFont;
    Remembered* Advances = nullptr;
    // The clip: while Clipping, drawing stays inside ClipArea (empty: nothing).
    bool Clipping = false;
    QRect ClipArea;
};
PainterState P;

// Where Qt puts a pixel's centre, from its top left corner (pixels).
constexpr qreal PixelCentre = 0.5;

// More texts than this measured with one font are forgotten and measured
// anew: the remembered widths stay few.
constexpr std::size_t MaxRememberedAdvances = 1024;

// The text as Qt's string; the last one is kept, since a text is usually
// measured and then drawn.
const QString& Converted(const std::string& text) {
    if (text != P.LastText) {
        P.LastText = text;
        P.LastConverted = QStringFrom1252(text);
    }
    return P.LastConverted;
}

// Takes the program's measures of the current font.
// (once for each font: they are remembered with its advances).
void Measure() {
    if (P.Advances->Measured) {
        P.Measures = P.Advances->Measures;
        return;
    }
    Platform::FontMetrics& m = P.Measures;
    m.CharWidth = P.Metrics->horizontalAdvance(QStringLiteral("T"));
    m.Height = P.Metrics->height();
    m.Ascent = P.Metrics->ascent();
    P.Advances->Measures = m;
    P.Advances->Measured = true;
}

void Invalidate() {
    P.PenWidth = -1;
    P.FontSet = false;
    P.BrushSet = false;
}

// The pen of the given colour and width: round ends and corners when wider
// than one pixel.
void ApplyPen(DeviceColour colour, int32_t width) {
    if (P.PenColour == colour && P.PenWidth == width) return;
    QPen pen(ToQColor(colour));
    pen.setWidth(width > 1 ? width : 1);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    P.Painter->setPen(pen);
    P.PenColour = colour;
    P.PenWidth = width;
}

void ApplyClip() {
    if (!P.Painter) return;
    if (P.Clipping) P.Painter->setClipRect(P.ClipArea);
    else P.Painter->setClipping(false);
}

void ApplyBrush(DeviceColour colour) {
    if (P.BrushSet && P.BrushColour == colour) return;
    P.Painter->setBrush(ToQColor(colour));
    P.BrushColour = colour;
    P.BrushSet = true;
}

}  // namespace

QString FontFamilyFor(const std::string& name) {
    const Soft::FontFamily family = Soft::FontFamilyOf(name);
    if (family == Soft::FontFamily::Other) return QStringFrom1252(name);
    return QString::fromLatin1(Soft::LiberationName(family));
}

void AttachPainter(QImage& image) {
    if (P.Painter && P.Painter->device() == &image) return;
    DetachPainter();
    P.Pixels.Pixels = reinterpret_cast<uint32_t*>(image.bits());
    P.Pixels.Width = image.width();
    P.Pixels.Height = image.height();
    P.Pixels.Stride = int32_t(image.bytesPerLine() / 4);
    P.Painter = new QPainter(&image);
    // Curves are erased by drawing them again in white: no antialiasing,
    // so that no trace is left. Text may be smooth.
    P.Painter->setRenderHint(QPainter::Antialiasing, false);
    P.Painter->setRenderHint(QPainter::TextAntialiasing, true);
    Invalidate();
    ApplyClip();
}

void DetachPainter() {
    if (P.Painter) {
        P.Painter->end();
        delete P.Painter;
    }
    P.Painter = nullptr;
    P.Pixels = Platform::Surface{};
    Invalidate();
}

namespace Platform {

Surface Framebuffer() { return P.Pixels; }

void SetClip(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    P.Clipping = true;
    // Qt's rectangles are 32-bit wide: the corners are kept near the
    // framebuffer, which changes nothing of what can be drawn.
    const auto near = [](int32_t v, int32_t size) { return std::clamp(v, -1, size); };
    P.ClipArea = right < left || bottom < top
        ? QRect()
        : QRect(QPoint(near(left, P.Pixels.Width), near(top, P.Pixels.Height)),
                QPoint(near(right, P.Pixels.Width), near(bottom, P.Pixels.Height)));
    ApplyClip();
}

void EndClip() {
    P.Clipping = false;
    ApplyClip();
}

void FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, DeviceColour colour) {
    if (!P.Painter) return;
    P.Painter->fillRect(QRect(QPoint(left, top), QPoint(right, bottom)), ToQColor(colour));
}

void WideLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, DeviceColour colour) {
    if (!P.Painter) return;
    // A pixel's centre is half a pixel in: so the pen's width lies evenly on
    // both sides of the pixels the line passes through.
    ApplyPen(colour, width);
    const QPointF a(x1 + PixelCentre, y1 + PixelCentre), b(x2 + PixelCentre, y2 + PixelCentre);
    if (a == b) P.Painter->drawPoint(a);  // a round dot
    else P.Painter->drawLine(a, b);
}

void Ellipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry, DeviceColour pen, int32_t penWidth,
             DeviceColour fill) {
    if (!P.Painter) return;
    ApplyPen(pen, penWidth);
    ApplyBrush(fill);
    const QRectF box(cx - rx + PixelCentre, cy - ry + PixelCentre, 2.0 * rx, 2.0 * ry);
    P.Painter->drawEllipse(box);
}

bool SetFont(const std::string& name, int32_t pixels, bool bold) {
    if (!QGuiApplication::instance()) return false;  // no fonts before the application
    QFont font(FontFamilyFor(name));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(false);
    // Whole-pixel advances and no kerning: a text is as wide as the sum of
    // its characters, as the program's layouts assume.
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferMatch);
    if (font.family() == QLatin1String("Liberation Mono")) font.setStyleHint(QFont::TypeWriter);
    else font.setStyleHint(QFont::SansSerif);
    // The font in use already (a step sets its few fonts again and again):
    // its metrics and measures stand.
    if (P.Font && P.Metrics && font == *P.Font) return true;
    P.Advances = &P.AdvancesByFont[font];
    if (!P.Font) P.Font = new Font(font);
    else *P.Font = font;
    delete P.Metrics;
    P.Metrics = new QFontMetrics(*P.Font);
    Measure();
    P.FontSet = false;
    return true;
}

FontMetrics CurrentFontMetrics() { return P.Measures; }

void SaveFont() { P.Saved = P.Font ? QFont(*P.Font) : QFont(); }

void RestoreFont() {
    P.Advances = &P.AdvancesByFont[P.Saved];
    if (P.Font) *P.Font = P.Saved;
    if (P.Metrics) {
        *P.Metrics = QFontMetrics(P.Saved);
        Measure();
    }
    Invalidate();
}

int32_t TextAdvance(const std::string& text) {
    if (!P.Metrics) return 0;
    auto& advances = P.Advances->Advances;
    if (advances.size() >= MaxRememberedAdvances) advances.clear();
    const auto [entry, added] = advances.try_emplace(text, 0);
    if (added) entry->second = P.Metrics->horizontalAdvance(Converted(text));
    return entry->second;
}

int32_t CharAdvance(char code) {
    if (!P.Metrics) return 0;
    return P.Metrics->horizontalAdvance(QStringFrom1252(std::string_view(&code, 1))[0]);
}

void DrawText(int32_t x, int32_t baseline, const std::string& text, DeviceColour colour) {
    if (!P.Painter || !P.Font) return;
    // The text pen is a pen of its own: the next line sets its pen again.
    P.Painter->setPen(ToQColor(colour));
    P.PenWidth = -1;
    if (!P.FontSet) {
        P.Painter->setFont(*P.Font);
        P.FontSet = true;
    }
    P.Painter->drawText(x, baseline, Converted(text));
}

const Font* CurrentFont() { return P.Font; }

}  // namespace Platform

