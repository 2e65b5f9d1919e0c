// The kernel's own drawing state: the screen's pen, brush and font as the
// kernel's operations leave them, and the framebuffer's pixels. For the
// kernel's own files only; the program draws through graphics.h.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/graphics.h"
#include "platform/platform.h"

// The screen's drawing tools, as the program sees them (a DrawLine leaves the
// pen in its colour, and so on).
struct CanvasState {
    DeviceColour PenColour = 0;           // lines, frames and outlines
    int32_t PenWidth = 1;                 // pixels
    DeviceColour BrushColour = 0xFFFFFF;  // ellipse interiors
    DeviceColour FontColour = 0;          // text

    std::string FontName = "System";  // as the program named it
    int32_t FontSize = 10;            // points, taken at 96 dots per inch
    bool FontBold = false;
    const Platform::Font* Font = nullptr;  // the font really drawn with; once the window exists

    // The framebuffer's pixels, for the one-pixel lines the kernel sets
    // itself and for pictures; Pixels null before the window exists.
    Platform::Surface Screen;
};
extern CanvasState Canvas;

inline bool CanvasReady() { return Canvas.Screen.Pixels != nullptr; }

// The device colour of a palette index. Indices outside 0..255 wrap around
// the table (-1 reads entry 255), so no index reaches past it.
inline DeviceColour PaletteColour(int32_t index) {
    return Gfx.ColourTable[uint32_t(index) & 0xFFu];
}

// A device colour as a framebuffer pixel (0xFFRRGGBB) and back.
inline uint32_t PixelOf(DeviceColour c) {
    return 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline DeviceColour ColourOfPixel(uint32_t p) {
    return ((p >> 16) & 0xFF) | (p & 0xFF00) | (p & 0xFF) << 16;
}

// Points at 96 dots per inch, rounded to the nearest pixel: 10 points are 13.
int32_t PointsToPixels(int32_t points);
// Sets the screen font by its em height in pixels, then measures CharWidth
// and CharHeight on "T". SetFont and SetFontSize end here.
void SetFontPixels(const std::string& name, int32_t pixels, bool bold);

// Marks the framebuffer's pixels x1..x2, y1..y2 (corners included) as
// changed, so that the next flush shows them.
inline void MarkDirty(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    Platform::MarkDirty(x1, y1, x2, y2);
}

// The kernel's answers to the main window's events, given to the platform
// by InitKernel.
void InstallEventHandlers();
