// World coordinates: the world window and its viewport, number labels and
// labelled axes.

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <system_error>

#include "graphics/graphics.h"
#include "window/window.h"

namespace {

// Tick marks: long on screens 800 pixels wide or more (pixels).
constexpr int32_t WideScreen = 800;
constexpr int32_t LongTick = 10, ShortTick = 5;

// The most ticks an axis draws and the most steps it backs off: a step
// that is tiny against the axis would otherwise take for ever.
constexpr int MaxAxisSteps = 100000;

// The width.decimals code: w digits before the point, d decimals.
void SplitFormat(Real code, int& w, int& d) {
    const Real whole = std::trunc(code);
    const Real decimals = std::nearbyint((code - whole) * 10.0L);
    w = int(std::clamp<Real>(whole, -1000.0L, 1000.0L));
    d = int(std::clamp<Real>(decimals, -1000.0L, 1000.0L));
}

// Keeps the axis state that an axis operation borrows.
struct AlignmentKeeper {
    uint8_t h = Gfx.HorizAlign, v = Gfx.VertAlign;
    ~AlignmentKeeper() {
        Gfx.HorizAlign = h;
        Gfx.VertAlign = v;
    }
};

// Calls tick(t, n) for the ticks of an axis from start to end (dir is +1 or
// -1): t at whole steps from the origin, n the number of steps away from it.
// The first tick lies beyond the start by more than zero and at most one
// step, or at the origin when that lies less than a step beyond the start;
// a tick exactly on the end is not drawn. t is accumulated by repeated
// addition; a step too small to change t ends the loop.
template <class Tick>
void ForEachTick(Real origin, Real start, Real end, Real step, Real dir, Tick tick) {
    Real t = origin;
    int n = 0;
    for (int k = 0; k < MaxAxisSteps && (t - step * dir) * dir > start * dir; ++k) {
        const Real back = t - step * dir;
        if (back == t) break;
        t = back;
        --n;
    }
    for (int k = 0; k < MaxAxisSteps && t * dir < end * dir; ++k) {
        tick(t, n);
        const Real next = t + step * dir;
        if (next == t) break;
        t = next;
        ++n;
    }
}

// Every second tick counted from the origin carries a label, the origin none.
bool Labelled(Real format, int n) { return format != 0 && n % 2 == 0 && n != 0; }

// The part of a label's cell that shows ink: its cell without the blanks
// at either end. Empty for a text of blanks.
PixelBox InkOf(const PixelBox& cell, const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return PixelBox{};
    PixelBox ink = cell;
    ink.Left += TextWidth(text.substr(0, first));
    ink.Right -= TextWidth(text.substr(text.find_last_not_of(' ') + 1));
    return ink;
}

// Notes the ink of a label for the labels after it. Only ink on the screen
// is kept (the rest is not seen), each once.
void NoteLabel(const PixelBox& ink) {
    const PixelBox screen{0, 0, Gfx.ScreenWidth - 1, Gfx.ScreenHeight - 1};
    if (!ink.Meets(screen)) return;
    if (std::find(Gfx.AxisLabels.begin(), Gfx.AxisLabels.end(), ink) == Gfx.AxisLabels.end())
        Gfx.AxisLabels.push_back(ink);
}

// Writes a tick label unless what it paints (its cell on an opaque text
// background, else its ink) would meet the ink of a label or title of the
// diagram's axes written before: the day axis's last label ran into the
// first label below zero of the axis at its end. The same label written
// again at its place is no overlap.
void WriteLabel(int32_t x, int32_t y, const std::string& text, int32_t colour) {
    const PixelBox cell = TextCellAt(x, y, text);
    const PixelBox ink = InkOf(cell, text);
    const PixelBox& painted = Gfx.TextBackground != -1 ? cell : ink;
    for (const PixelBox& other : Gfx.AxisLabels)
        if (other != ink && other.Meets(painted)) return;
    NoteLabel(ink);
    OutTextAt(x, y, text, colour);
}

// Writes an axis title, which is always written; later labels keep clear of it.
void WriteTitle(int32_t x, int32_t y, const std::string& title, int32_t colour) {
    NoteLabel(InkOf(TextCellAt(x, y, title), title));
    OutTextAt(x, y, title, colour);
}

}  // namespace

void SetViewport(int32_t left, int32_t right, int32_t top, int32_t bottom) {
    Gfx.AxisLabels.clear();  // a new diagram
    Gfx.ViewLeft = left;
    Gfx.ViewRight = right;
    Gfx.ViewTop = top;
    Gfx.ViewBottom = bottom;
}

void SetWorldWindow(Real x1, Real x2, Real y1, Real y2) {
    // A window that fails leaves the one before in force, scales and all.
    const Real previous[] = {Gfx.WorldX1, Gfx.WorldX2, Gfx.WorldY1, Gfx.WorldY2,
                             Gfx.ScaleX,  Gfx.ScaleY};
    try {
        Gfx.WorldX1 = x1;
        Gfx.WorldX2 = x2;
        Gfx.WorldY1 = y1;
        Gfx.WorldY2 = y2;
        const Real width = x2 - x1, height = y2 - y1;  // world units
        // Equal bounds divide by zero: the floating-point error.
        ClearFloatFlags();
        Gfx.ScaleX = Real(int64_t(Gfx.ViewRight) - Gfx.ViewLeft) / width;
        Gfx.ScaleY = Real(int64_t(Gfx.ViewBottom) - Gfx.ViewTop) / height;
        CheckFloat(TextKey::WhatWorldWindow);
        if (!(width != 0) || !(height != 0))
            throw FloatError(FillIn(TextUtf8(TextKey::FloatDivisionByZero),
                                    {TextUtf8(TextKey::WhatWorldWindow)}));
    } catch (...) {
        Gfx.WorldX1 = previous[0];
        Gfx.WorldX2 = previous[1];
        Gfx.WorldY1 = previous[2];
        Gfx.WorldY2 = previous[3];
        Gfx.ScaleX = previous[4];
        Gfx.ScaleY = previous[5];
        throw;
    }
}

std::string FormatReal(Real value, Real code) {
    int w = 0, d = 0;
    SplitFormat(code, w, d);
    // Fields and decimals beyond these say nothing more on a screen.
    constexpr int MaxField = 200, MaxDecimals = 30;
    int field = 0, decimals = 0;
    if (d > 0) {
        decimals = std::min(d, MaxDecimals);
        field = std::clamp(w + d + 2, 0, MaxField);
    } else {
        field = std::clamp(w, 0, MaxField);
        // + 0 turns a rounded -0 into 0.
        value = std::nearbyint(value) + 0.0L;
    }
    // std::to_chars writes a decimal point whatever the user's locale. Room
    // for every digit of the largest extended real, the decimals, the sign
    // and the point.
    char digits[LDBL_MAX_10_EXP + 1 + MaxDecimals + 2];
#if defined(__cpp_lib_to_chars)
    const std::to_chars_result written = std::to_chars(
        digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
    std::string text(digits, written.ec == std::errc() ? written.ptr : digits);
#else
    // Without a floating-point to_chars (the browser's library) the same
    // digits through printf, whose locale there is always "C".
    const int length = std::snprintf(digits, sizeof digits, "%.*Lf", decimals, value);
    std::string text(digits, length > 0 && length < int(sizeof digits) ? std::size_t(length) : 0);
#endif
    // A small negative value that rounds to zero is written as 0, not -0.0.
    if (text.size() > 1 && text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos)
        text.erase(0, 1);
    if (int(text.size()) < field) text.insert(0, std::size_t(field) - text.size(), ' ');
    return text;
}

void DrawXAxis(const std::string& title, int32_t axisColour, int32_t labelColour,
               Real x0, Real y0, Real start, Real end, Real step, Real format) {
    if (!(step > 0)) return;  // the tick loop would not end
    AlignmentKeeper keep;
    const int32_t tick = MaxX() >= WideScreen ? LongTick : ShortTick;
    const Real dir = end > start ? 1 : -1;
    const int32_t axisY = WorldToScreenY(y0);
    DrawLine(WorldToScreenX(start), axisY, WorldToScreenX(end), axisY, axisColour);
    SetTextAlign(AlignCentre, AlignTop);
    ForEachTick(x0, start, end, step, dir, [&](Real t, int n) {
        const int32_t x = WorldToScreenX(t);
        DrawLine(x, axisY, x, axisY + tick, axisColour);
        if (Labelled(format, n))
            WriteLabel(x, axisY + tick + Gfx.CharHeight, FormatReal(t, format), labelColour);
    });
    SetTextAlign(AlignRight, AlignTop);
    WriteTitle(WorldToScreenX(end), axisY + 2 * tick + 2 * Gfx.CharHeight, title, labelColour);
}

void DrawYAxis(const std::string& title, int32_t axisColour, int32_t labelColour,
               Real x0, Real y0, Real start, Real end, Real step, Real format) {
    if (!(step > 0)) return;  // the tick loop would not end
    AlignmentKeeper keep;
    const int32_t tick = MaxX() >= WideScreen ? LongTick : ShortTick;
    const Real dir = end > start ? 1 : -1;
    int w = 0, d = 0;
    SplitFormat(format, w, d);
    const int32_t axisX = WorldToScreenX(x0);
    DrawLine(axisX, WorldToScreenY(start), axisX, WorldToScreenY(end), axisColour);
    SetTextAlign(AlignRight, AlignMiddle);
    ForEachTick(y0, start, end, step, dir, [&](Real t, int n) {
        const int32_t y = WorldToScreenY(t);
        DrawLine(axisX - tick, y, axisX, y, axisColour);
        if (Labelled(format, n)) WriteLabel(axisX - 2 * tick, y, FormatReal(t, format), labelColour);
    });
    SetTextAlign(AlignRight, AlignTop);
    WriteTitle(axisX - tick - (w + d + 2) * Gfx.CharWidth, WorldToScreenY(end), title, labelColour);
}
