// The drawing primitives: clearing, lines, filled rectangles, ellipses,
// text at a point and the text cursor.

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graphics/canvas.h"
#include "graphics/graphics.h"
#include "window/window.h"

namespace {

// Coordinates beyond this many pixels from the origin are clipped here
// before Qt sees them (its rasteriser works in 16-bit fixed point).
constexpr int32_t CoordinateLimit = 1 << 14;
// Where Qt puts a pixel's centre, from its top left corner (pixels).
constexpr qreal PixelCentre = 0.5;
// Glyphs may stand out of their cell by a few pixels (pixels).
constexpr int32_t GlyphOverhang = 3;
// Of a text cut to the screen, this much is kept beyond either edge (pixels).
constexpr int32_t TextCutMargin = 64;

bool Far(int32_t v) { return v < -CoordinateLimit || v > CoordinateLimit; }

int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t s = int64_t(a) + b;
    return int32_t(std::clamp<int64_t>(s, INT32_MIN, INT32_MAX));
}

// Clips the segment to a box around the framebuffer (Liang-Barsky); false
// when nothing of it is left.
bool ClipSegment(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2, int32_t margin) {
    const long double lo = -margin - 1.0L;
    const long double hiX = Canvas.Image->width() + margin + 1.0L;
    const long double hiY = Canvas.Image->height() + margin + 1.0L;
    const long double dx = (long double)x2 - x1, dy = (long double)y2 - y1;
    long double t0 = 0, t1 = 1;
    auto edge = [&](long double p, long double q) {
        if (p == 0) return q >= 0;
        const long double r = q / p;
        if (p < 0) {
            if (r > t1) return false;
            if (r > t0) t0 = r;
        } else {
            if (r < t0) return false;
            if (r < t1) t1 = r;
        }
        return true;
    };
    if (!edge(-dx, x1 - lo) || !edge(dx, hiX - x1) || !edge(-dy, y1 - lo) || !edge(dy, hiY - y1))
        return false;
    const long double ax = x1 + t0 * dx, ay = y1 + t0 * dy;
    const long double bx = x1 + t1 * dx, by = y1 + t1 * dy;
    x1 = int32_t(std::lround(ax));
    y1 = int32_t(std::lround(ay));
    x2 = int32_t(std::lround(bx));
    y2 = int32_t(std::lround(by));
    return true;
}

// A one-pixel line from (x1, y1) to (x2, y2): every pixel of the straight
// line but the last, so that connected lines meet without painting their
// common point twice (the rule the program's curves are drawn by).
void ThinLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, DeviceColour colour) {
    const uint32_t pixel = 0xFF000000u | (colour & 0xFF) << 16 | (colour & 0xFF00) |
                           ((colour >> 16) & 0xFF);
    // The pixels it may set: the framebuffer's, or the clip area's.
    int32_t xMin = 0, yMin = 0, xMax = Canvas.Image->width() - 1, yMax = Canvas.Image->height() - 1;
    if (Gfx.Clipping) {
        xMin = std::max(xMin, Gfx.ClipLeft);
        yMin = std::max(yMin, Gfx.ClipTop);
        xMax = std::min(xMax, Gfx.ClipRight);
        yMax = std::min(yMax, Gfx.ClipBottom);
    }
    uint32_t* const pixels = Canvas.Pixels;
    const int64_t stride = Canvas.Stride;
    const int64_t dx = std::llabs(int64_t(x2) - x1), dy = -std::llabs(int64_t(y2) - y1);
    const int32_t sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int64_t err = dx + dy;
    int32_t x = x1, y = y1;
    while (x != x2 || y != y2) {
        if (x >= xMin && x <= xMax && y >= yMin && y <= yMax) pixels[y * stride + x] = pixel;
        const int64_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// The top left corner of a text cell w wide and h high placed at (x, y)
// by the current alignment.
void AlignCell(int32_t x, int32_t y, int32_t w, int32_t h, int32_t& left, int32_t& top) {
    left = x;
    top = y;
    switch (Gfx.HorizAlign) {
        case 1: left = x - w / 2; break;
        case 2: left = x - w; break;
        default: break;
    }
    switch (Gfx.VertAlign) {
        case 0: top = y - h; break;
        case 1: top = y - h / 2; break;
        default: break;
    }
}

}  // namespace

void ClearScreen() {
    Gfx.StatusText.clear();
    Gfx.AxisLabels.clear();
    if (!CanvasReady()) return;
    // The whole display, not only the window, in the window's colour.
    Canvas.Painter->setClipping(false);
    Canvas.Painter->fillRect(QRect(0, 0, Gfx.ScreenWidth, Gfx.ScreenHeight), Qt::white);
    ApplyClipArea();
    MarkDirty(0, 0, Gfx.ScreenWidth - 1, Gfx.ScreenHeight - 1);
}

void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) {
    Canvas.PenColour = PaletteColour(colour);
    if (!CanvasReady()) return;
    const int32_t margin = Canvas.PenWidth / 2 + 1;
    if ((Far(x1) || Far(y1) || Far(x2) || Far(y2)) && !ClipSegment(x1, y1, x2, y2, margin)) return;
    if (Canvas.PenWidth <= 1) {
        ThinLine(x1, y1, x2, y2, Canvas.PenColour);
    } else {
        // A pixel's centre is half a pixel in: so the pen's width lies
        // evenly on both sides of the pixels the line passes through.
        ApplyScreenPen();
        const QPointF a(x1 + PixelCentre, y1 + PixelCentre), b(x2 + PixelCentre, y2 + PixelCentre);
        if (a == b) Canvas.Painter->drawPoint(a);  // a round dot
        else Canvas.Painter->drawLine(a, b);
    }
    MarkDirty(std::min(x1, x2) - margin, std::min(y1, y2) - margin, std::max(x1, x2) + margin,
              std::max(y1, y2) + margin);
}

void OutTextAt(int32_t x, int32_t y, const std::string& text, int32_t colour) {
    Canvas.FontColour = PaletteColour(colour);
    if (!CanvasReady()) return;
    const QString s = QStringFrom1252(text);
    const int32_t w = Canvas.Metrics->horizontalAdvance(s);
    const int32_t h = Canvas.Metrics->height();
    int32_t left = x, top = y;
    AlignCell(x, y, w, h, left, top);
    if (Gfx.WatchText) Gfx.WatchText(TextCell{left, top, w, h, colour, text});
    const int64_t right = int64_t(left) + w;
    if (Far(top) || right < -CoordinateLimit || left > CoordinateLimit) return;  // off the screen
    // A text that reaches far beyond the screen (a title line of a million
    // characters, centred) is cut to the characters that can be seen, with a
    // margin on both sides, so that Qt is given coordinates it can work with.
    QString shown = s;
    int32_t shownLeft = left, shownWidth = w;
    if (Far(left) || right > CoordinateLimit) {
        qsizetype first = 0;
        while (first < s.size() && shownLeft < -TextCutMargin) {
            const int32_t advance = Canvas.Metrics->horizontalAdvance(s[first]);
            if (shownLeft + advance > -TextCutMargin) break;
            shownLeft += advance;
            ++first;
        }
        qsizetype last = first;
        int32_t end = shownLeft;
        while (last < s.size() && end < Gfx.ScreenWidth + TextCutMargin)
            end += Canvas.Metrics->horizontalAdvance(s[last++]);
        shown = s.mid(first, last - first);
        shownWidth = end - shownLeft;
    }
    const QRect cell(shownLeft, top, shownWidth, h);
    if (Gfx.TextBackground != -1)
        Canvas.Painter->fillRect(cell, ToQColor(PaletteColour(Gfx.TextBackground)));
    ApplyTextPen();
    Canvas.Painter->drawText(shownLeft, top + Canvas.Metrics->ascent(), shown);
    MarkDirty(shownLeft - GlyphOverhang, top - GlyphOverhang, shownLeft + shownWidth + GlyphOverhang,
              top + h + GlyphOverhang);
}

void FillRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    const int32_t right = SaturatingAdd(x, width), bottom = SaturatingAdd(y, height);
    if (CanvasReady() && width > 0 && height > 0) {
        // Right and bottom edge excluded; clipped to the framebuffer.
        const QRect area = QRect(QPoint(std::max(x, -1), std::max(y, -1)),
                                 QPoint(std::min(right, Gfx.ScreenWidth + 1) - 1,
                                        std::min(bottom, Gfx.ScreenHeight + 1) - 1));
        Canvas.Painter->fillRect(area, ToQColor(Gfx.FillColour));
        MarkDirty(area);
    }
    if (Gfx.FrameSolid) {
        DrawLine(x, y, right, y, Gfx.FrameColour);
        DrawLine(right, y, right, bottom, Gfx.FrameColour);
        DrawLine(right, bottom, x, bottom, Gfx.FrameColour);
        DrawLine(x, bottom, x, y, Gfx.FrameColour);
    }
}

void DrawEllipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry) {
    if (!CanvasReady()) return;
    // A negative radius gives the same ellipse as its absolute value.
    const int64_t ax = std::llabs(int64_t(rx)), ay = std::llabs(int64_t(ry));
    if (ax > CoordinateLimit || ay > CoordinateLimit || Far(cx) || Far(cy)) return;
    const DeviceColour pen = Canvas.PenColour;
    Canvas.PenColour = PaletteColour(Gfx.FrameColour);
    ApplyScreenPen();
    ApplyScreenBrush();
    const QRectF box(cx - ax + PixelCentre, cy - ay + PixelCentre, 2.0 * ax, 2.0 * ay);
    Canvas.Painter->drawEllipse(box);
    Canvas.PenColour = pen;
    const int32_t margin = Canvas.PenWidth / 2 + 1;
    MarkDirty(int32_t(cx - ax - margin), int32_t(cy - ay - margin), int32_t(cx + ax + margin),
              int32_t(cy + ay + margin));
}

void SetClipArea(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Gfx.Clipping = true;
    Gfx.ClipLeft = left;
    Gfx.ClipTop = top;
    Gfx.ClipRight = right;
    Gfx.ClipBottom = bottom;
    if (CanvasReady()) ApplyClipArea();
}

void EndClipArea() {
    Gfx.Clipping = false;
    if (CanvasReady()) ApplyClipArea();
}

PixelBox TextCellAt(int32_t x, int32_t y, const std::string& text) {
    const int32_t w = TextWidth(text), h = Canvas.Metrics ? Canvas.Metrics->height() : 0;
    PixelBox cell;
    AlignCell(x, y, w, h, cell.Left, cell.Top);
    cell.Right = int32_t(std::clamp<int64_t>(int64_t(cell.Left) + w - 1, INT32_MIN, INT32_MAX));
    cell.Bottom = int32_t(std::clamp<int64_t>(int64_t(cell.Top) + h - 1, INT32_MIN, INT32_MAX));
    return cell;
}

int32_t TextWidth(const std::string& text) {
    if (!Canvas.Metrics) return 0;
    return Canvas.Metrics->horizontalAdvance(QStringFrom1252(text));
}

void WriteText(const std::string& text) {
    const int32_t w = TextWidth(text);
    if (int64_t(Gfx.CursorX) + w > MaxX()) {
        // A new line starts one character width from the left edge.
        Gfx.CursorX = Gfx.CharWidth;
        Gfx.CursorY = SaturatingAdd(Gfx.CursorY, Gfx.CharHeight);
    }
    OutTextAt(Gfx.CursorX, SaturatingAdd(Gfx.CursorY, Gfx.CharHeight), text, Gfx.Black);
    Gfx.CursorX = SaturatingAdd(Gfx.CursorX, w);
}

void WriteLine(const std::string& text) {
    OutTextAt(Gfx.CursorX, Gfx.CursorY, text, Gfx.Black);
    Gfx.CursorX = Gfx.CharWidth;
    if (Gfx.CursorY < Gfx.ScreenHeight) Gfx.CursorY += Gfx.CharHeight;
}
