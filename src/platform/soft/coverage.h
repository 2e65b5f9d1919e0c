// A glyph's coverage blended into a framebuffer in a colour, inside the
// clip: the text of every platform whose font engine hands out grey levels
// (FreeType, GDI's glyph outlines). Plain C++.
#pragma once

#include <cstdint>

#include "platform/soft/raster.h"

namespace Soft {

// Rows of coverage levels 0..maxLevel, height rows of width levels, row r
// at Levels + r * Pitch.
struct Coverage {
    const uint8_t* Levels = nullptr;
    int32_t Width = 0, Height = 0, Pitch = 0;
    uint32_t MaxLevel = 255;
};

// Lays the coverage over the canvas with its top left at (left, top), in
// the colour (a framebuffer pixel), only inside the canvas's draw area.
void BlendCoverage(const Canvas& canvas, int32_t left, int32_t top, const Coverage& coverage,
                   uint32_t colour);

}  // namespace Soft
