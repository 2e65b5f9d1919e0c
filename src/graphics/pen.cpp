// The pen: its width, its position for connected lines, and where a world
// point lands on the screen.

#include <cmath>

#include "graphics/canvas.h"
#include "graphics/graphics.h"

namespace {

// The largest screen coordinate; also what a mapping out of range gives.
constexpr Real CoordinateLimit = 2147483647.0L;
constexpr int32_t OutOfRange = 2147483647;

// Rounded to the nearest whole pixel (half-way to even, in the rounding mode
// the program keeps) by std::rint: the same as std::nearbyint, which saves
// and restores the floating-point state at each call and costs many times
// as much; the flag of an inexact result that rint may raise goes unread.
template <typename R>
int32_t ScreenCoordinate(R v) {
    if (std::fabs(v) < R(CoordinateLimit)) return int32_t(std::rint(v));
    return OutOfRange;  // also for v at or below -2147483647, and for NaN
}

}  // namespace

void SetPenWidth(int32_t width) { Canvas.PenWidth = width > 1 ? width : 1; }

void MoveTo(int32_t x, int32_t y) {
    Gfx.PenX = x;
    Gfx.PenY = y;
}

void LineTo(int32_t x, int32_t y, int32_t colour) {
    DrawLine(Gfx.PenX, Gfx.PenY, x, y, colour);
    Gfx.PenX = x;
    Gfx.PenY = y;
}

int32_t WorldToScreenX(Real x) {
    return ScreenCoordinate((x - Gfx.WorldX1) * Gfx.ScaleX + Gfx.ViewLeft);
}

int32_t WorldToScreenY(Real y) {
    return ScreenCoordinate((Gfx.WorldY2 - y) * Gfx.ScaleY + Gfx.ViewTop);
}

int32_t TraceToScreenX(TraceReal x) {
    return ScreenCoordinate((x - TraceReal(Gfx.WorldX1)) * TraceReal(Gfx.ScaleX) + TraceReal(Gfx.ViewLeft));
}

int32_t TraceToScreenY(TraceReal y) {
    return ScreenCoordinate((TraceReal(Gfx.WorldY2) - y) * TraceReal(Gfx.ScaleY) + TraceReal(Gfx.ViewTop));
}
