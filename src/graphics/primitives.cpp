// The drawing primitives: clearing, lines, filled rectangles, ellipses,
// text at a point and the text cursor.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graphics/canvas.h"
#include "graphics/graphics.h"
#include "platform/platform.h"
#include "window/window.h"

namespace {

// Coordinates beyond this many pixels from the origin are clipped here
// before the platform's rasteriser sees them (Qt's works in 16-bit fixed
// point).
constexpr int32_t CoordinateLimit = 1 << 14;
// Glyphs may stand out of their cell by a few pixels (pixels).
constexpr int32_t GlyphOverhang = 3;
// Of a text cut to the screen, this much is kept beyond either edge (pixels).
constexpr int32_t TextCutMargin = 64;
// The window's colour, with which the screen is cleared.
constexpr DeviceColour WindowColour = 0xFFFFFF;

bool Far(int32_t v) { return v < -CoordinateLimit || v > CoordinateLimit; }

int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t s = int64_t(a) + b;
    return int32_t(std::clamp<int64_t>(s, INT32_MIN, INT32_MAX));
}

// Clips the segment to a box around the framebuffer (Liang-Barsky); false
// when nothing of it is left.
bool ClipSegment(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2, int32_t margin) {
    const long double lo = -margin - 1.0L;
    const long double hiX = Gfx.ScreenWidth + margin + 1.0L;
    const long double hiY = Gfx.ScreenHeight + margin + 1.0L;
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
// common point twice (the rule the program's curves are drawn by). At a
// whole pixel ratio k each of its pixels is k x k framebuffer pixels.
void ThinLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, DeviceColour colour, int32_t k) {
    const uint32_t pixel = PixelOf(colour);
    // The pixels it may set: the screen's, or the clip area's.
    int32_t xMin = 0, yMin = 0, xMax = Gfx.ScreenWidth - 1, yMax = Gfx.ScreenHeight - 1;
    if (Gfx.Clipping) {
        xMin = std::max(xMin, Gfx.ClipLeft);
        yMin = std::max(yMin, Gfx.ClipTop);
        xMax = std::min(xMax, Gfx.ClipRight);
        yMax = std::min(yMax, Gfx.ClipBottom);
    }
    uint32_t* const pixels = Canvas.Screen.Pixels;
    const int64_t stride = Canvas.Screen.Stride;
    const auto put = [&](int32_t x, int32_t y) {
        if (k == 1) {
            pixels[y * stride + x] = pixel;
            return;
        }
        uint32_t* row = pixels + int64_t(y) * k * stride + int64_t(x) * k;
        for (int32_t j = 0; j < k; ++j, row += stride)
            for (int32_t i = 0; i < k; ++i) row[i] = pixel;
    };
    const int64_t dx = std::llabs(int64_t(x2) - x1), dy = -std::llabs(int64_t(y2) - y1);
    const int32_t sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int64_t err = dx + dy;
    int32_t x = x1, y = y1;
    while (x != x2 || y != y2) {
        if (x >= xMin && x <= xMax && y >= yMin && y <= yMax) put(x, y);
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
        case AlignCentre: left = x - w / 2; break;
        case AlignRight: left = x - w; break;
        default: break;
    }
    switch (Gfx.VertAlign) {
        case AlignBottom: top = y - h; break;
        case AlignMiddle: top = y - h / 2; break;
        default: break;
    }
}

}  // namespace

void ClearScreen() {
    Gfx.StatusText.clear();
    Gfx.TextExtent = PixelBox{};
    Gfx.AxisLabels.clear();
    if (!CanvasReady()) return;
    // The whole display, not only the window, in the window's colour.
    Platform::EndClip();
    Platform::FillRect(0, 0, Gfx.ScreenWidth - 1, Gfx.ScreenHeight - 1, WindowColour);
    ApplyClipArea();
    MarkDirty(0, 0, Gfx.ScreenWidth - 1, Gfx.ScreenHeight - 1);
}

void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) {
    Canvas.PenColour = PaletteColour(colour);
    if (!CanvasReady()) return;
    const int32_t margin = Canvas.PenWidth / 2 + 1;
    if ((Far(x1) || Far(y1) || Far(x2) || Far(y2)) && !ClipSegment(x1, y1, x2, y2, margin)) return;
    // A whole pixel ratio draws one-wide lines pixel by pixel as well; another
    // has them drawn as wide as one of its pixels.
    const int32_t whole = int32_t(Canvas.Ratio);
    if (Canvas.PenWidth <= 1 && whole == Canvas.Ratio && whole * Gfx.ScreenWidth <= Canvas.Screen.Width &&
        whole * Gfx.ScreenHeight <= Canvas.Screen.Height) {
        ThinLine(x1, y1, x2, y2, Canvas.PenColour, whole);
    } else {
        Platform::WideLine(x1, y1, x2, y2, Canvas.PenWidth, Canvas.PenColour);
    }
    MarkDirty(std::min(x1, x2) - margin, std::min(y1, y2) - margin, std::max(x1, x2) + margin,
              std::max(y1, y2) + margin);
}

void OutTextAt(int32_t x, int32_t y, const std::string& text, int32_t colour) {
    Canvas.FontColour = PaletteColour(colour);
    if (!CanvasReady()) return;
    const int32_t w = Platform::TextAdvance(text);
    const Platform::FontMetrics metrics = Platform::CurrentFontMetrics();
    const int32_t h = metrics.Height;
    int32_t left = x, top = y;
    AlignCell(x, y, w, h, left, top);
    if (Gfx.WatchText) Gfx.WatchText(TextCell{left, top, w, h, colour, text});
    const int64_t right = int64_t(left) + w;
    if (Far(top) || right < -CoordinateLimit || left > CoordinateLimit) return;  // off the screen
    if (w > 0) {
        const PixelBox drawn{left, top, int32_t(right - 1), top + h - 1};
        PixelBox& all = Gfx.TextExtent;
        if (all.Empty()) {
            all = drawn;
        } else {
            all.Left = std::min(all.Left, drawn.Left);
            all.Top = std::min(all.Top, drawn.Top);
            all.Right = std::max(all.Right, drawn.Right);
            all.Bottom = std::max(all.Bottom, drawn.Bottom);
        }
    }
    // A text that reaches far beyond the screen (a title line of a million
    // characters, centred) is cut to the characters that can be seen, with a
    // margin on both sides, so that Qt is given coordinates it can work with.
    std::string cut;
    const std::string* shown = &text;
    int32_t shownLeft = left, shownWidth = w;
    if (Far(left) || right > CoordinateLimit) {
        std::size_t first = 0;
        while (first < text.size() && shownLeft < -TextCutMargin) {
            const int32_t advance = Platform::CharAdvance(text[first]);
            if (shownLeft + advance > -TextCutMargin) break;
            shownLeft += advance;
            ++first;
        }
        std::size_t last = first;
        int32_t end = shownLeft;
        while (last < text.size() && end < Gfx.ScreenWidth + TextCutMargin)
            end += Platform::CharAdvance(text[last++]);
        cut = text.substr(first, last - first);
        shown = &cut;
        shownWidth = end - shownLeft;
    }
    if (Gfx.TextBackground != -1 && shownWidth > 0 && h > 0)
        Platform::FillRect(shownLeft, top, shownLeft + shownWidth - 1, top + h - 1,
                           PaletteColour(Gfx.TextBackground));
    Platform::DrawText(shownLeft, top + metrics.Ascent, *shown, Canvas.FontColour);
    MarkDirty(shownLeft - GlyphOverhang, top - GlyphOverhang, shownLeft + shownWidth + GlyphOverhang,
              top + h + GlyphOverhang);
}

void FillRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    const int32_t right = SaturatingAdd(x, width), bottom = SaturatingAdd(y, height);
    if (CanvasReady() && width > 0 && height > 0) {
        // Right and bottom edge excluded; clipped to the framebuffer.
        const int32_t left = std::max(x, -1), top = std::max(y, -1);
        const int32_t last = std::min(right, Gfx.ScreenWidth + 1) - 1;
        const int32_t lowest = std::min(bottom, Gfx.ScreenHeight + 1) - 1;
        if (left <= last && top <= lowest) {
            Platform::FillRect(left, top, last, lowest, Gfx.FillColour);
            MarkDirty(left, top, last, lowest);
        }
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
    Platform::Ellipse(cx, cy, int32_t(ax), int32_t(ay), PaletteColour(Gfx.FrameColour),
                      Canvas.PenWidth, Canvas.BrushColour);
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
    const int32_t w = TextWidth(text), h = CanvasReady() ? Platform::CurrentFontMetrics().Height : 0;
    PixelBox cell;
    AlignCell(x, y, w, h, cell.Left, cell.Top);
    cell.Right = int32_t(std::clamp<int64_t>(int64_t(cell.Left) + w - 1, INT32_MIN, INT32_MAX));
    cell.Bottom = int32_t(std::clamp<int64_t>(int64_t(cell.Top) + h - 1, INT32_MIN, INT32_MAX));
    return cell;
}

int32_t TextWidth(const std::string& text) {
    return Platform::TextAdvance(text);
}

bool InkInsideCells(const std::string& text) {
    // Other glyphs reach out of their cells: the underscore below, accents
    // on capitals above, dashes to the sides; and at the sizes between these
    // a "W" or "%" by a pixel to the side.
    const int32_t points = Canvas.FontSize;
    if (Canvas.FontName != "Courier" || Canvas.Ratio != 1 ||
        (points != 8 && points != 10 && points != 12 && points != 16))
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto code = static_cast<unsigned char>(c);
        const bool ascii = code >= 0x20 && code <= 0x7E && code != '_';
        return ascii || code == 0xB0 || code == 0xDF || code == 0xE4 || code == 0xF6 || code == 0xFC;
    });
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
