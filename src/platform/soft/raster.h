// The software rasteriser: filled rectangles, wide lines with round caps and
// ellipses, drawn straight into a framebuffer without antialiasing (as the
// desktop's painter draws them there), inside the clip. Plain C++, for every
// platform that draws into memory itself.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace Soft {

// The framebuffer drawn on and the clip in force.
struct Canvas {
    uint32_t* Pixels = nullptr;  // 0xFFRRGGBB, row y at Pixels + y * Stride
    int32_t Width = 0, Height = 0, Stride = 0;
    // While Clipping, drawing stays inside ClipLeft..ClipRight x
    // ClipTop..ClipBottom (both included; right < left or bottom < top:
    // nowhere).
    bool Clipping = false;
    int32_t ClipLeft = 0, ClipTop = 0, ClipRight = -1, ClipBottom = -1;

    void SetClip(int32_t left, int32_t top, int32_t right, int32_t bottom) {
        Clipping = true;
        ClipLeft = left;
        ClipTop = top;
        ClipRight = right;
        ClipBottom = bottom;
    }
    void EndClip() { Clipping = false; }
    uint32_t* Row(int32_t y) const { return Pixels + int64_t(y) * Stride; }
};

// The first and last columns and rows drawing may reach: the framebuffer's,
// within the clip while one is set (Right < Left or Bottom < Top: none).
struct DrawArea {
    int32_t Left, Top, Right, Bottom;
};
DrawArea AreaOf(const Canvas& canvas);

// The operations of platform.h's rasteriser, on the canvas.
void FillRect(const Canvas& canvas, int32_t left, int32_t top, int32_t right, int32_t bottom,
              DeviceColour colour);
void WideLine(const Canvas& canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width,
              DeviceColour colour);
void Ellipse(const Canvas& canvas, int32_t cx, int32_t cy, int32_t rx, int32_t ry, DeviceColour pen,
             int32_t penWidth, DeviceColour fill);

// The same in the program's pixels on a framebuffer of ratio framebuffer
// pixels to each of them across and down (>= 1): a program pixel covers a
// block of ratio pixels, its centre goes to the centre of that block, pens
// and radii grow with the ratio. At a ratio of 1 everything goes through as
// it is.
void SetClipAtRatio(Canvas& canvas, double ratio, int32_t left, int32_t top, int32_t right,
                    int32_t bottom);
void FillRectAtRatio(const Canvas& canvas, double ratio, int32_t left, int32_t top, int32_t right,
                     int32_t bottom, DeviceColour colour);
void WideLineAtRatio(const Canvas& canvas, double ratio, int32_t x1, int32_t y1, int32_t x2,
                     int32_t y2, int32_t width, DeviceColour colour);
// The framebuffer pixels FillRectAtRatio sets (Right < Left or Bottom < Top:
// none).
DrawArea FillRectAreaAtRatio(const Canvas& canvas, double ratio, int32_t left, int32_t top,
                             int32_t right, int32_t bottom);
void EllipseAtRatio(const Canvas& canvas, double ratio, int32_t cx, int32_t cy, int32_t rx,
                    int32_t ry, DeviceColour pen, int32_t penWidth, DeviceColour fill);

// A row of an ellipse as EllipseAtRatio draws it: the framebuffer pixels
// Lo..Hi of row Y get the outline's colour, and of those InLo..InHi the
// interior's (Hi < Lo, InHi < InLo: none).
struct EllipseRow {
    int32_t Y, Lo, Hi, InLo, InHi;
};
// Those rows, top to bottom, inside the clip, into rows.
void EllipseRowsAtRatio(const Canvas& canvas, double ratio, int32_t cx, int32_t cy, int32_t rx,
                        int32_t ry, int32_t penWidth, std::vector<EllipseRow>& rows);

}  // namespace Soft
