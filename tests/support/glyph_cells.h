// Whether the characters that InkInsideCells knows are as wide as it says
// and stay inside their cells: written over in their place with blanks as
// wide, they leave no ink.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/graphics.h"

namespace glyph_cells {

// The characters (Windows-1252) of the Courier fonts from 8 to 16 points
// that InkInsideCells knows and that are not CharWidth wide or leave ink
// outside their cells, one a line ("Courier 10 bold: 87"); empty when
// there is none. Also a letter or digit that draws nothing there, which would leave
// the test blind. Draws at (100, 100) on a screen of 200 x 200 pixels and
// more; the text background is white afterwards.
inline std::string GlyphsOutsideTheirCells() {
    constexpr int32_t X = 100, Y = 100, Reach = 40;  // pixels around the cell looked at
    const DeviceColour white = Gfx.ColourTable[Gfx.White];
    auto inked = [&] {
        for (int32_t y = Y - Reach; y <= Y + Reach; ++y)
            for (int32_t x = X - Reach; x <= X + Reach; ++x)
                if (GetPixel(x, y) != white) return true;
        return false;
    };
    std::string found;
    SetTextAlign(AlignLeft, AlignTop);
    SetTextBackground(Gfx.White);
    for (int32_t points = 8; points <= 16; ++points) {
        for (const int32_t weight : {Regular, Bold}) {
            SetFont("Courier", points, weight);
            const std::string font =
                "Courier " + std::to_string(points) + (weight == Bold ? " bold" : "") + ": ";
            std::string all;  // every character known, in one text
            for (int code = 0x20; code <= 0xFF; ++code) {
                const std::string glyph(1, char(code));
                if (!InkInsideCells(glyph)) continue;
                all += glyph;
                if (TextWidth(glyph) != Gfx.CharWidth || Platform::CharAdvance(char(code)) != Gfx.CharWidth)
                    found += font + std::to_string(code) + " is not CharWidth wide\n";
                std::string blanks = " ";
                while (TextWidth(blanks) < TextWidth(glyph)) blanks += ' ';
                ClearScreen();
                OutTextAt(X, Y, glyph, Gfx.Black);
                const bool drawn = inked();
                OutTextAt(X, Y, blanks, Gfx.Black);
                if (inked()) found += font + std::to_string(code) + "\n";
                const bool visible = (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z');
                if (visible && !drawn) found += font + std::to_string(code) + " draws nothing\n";
            }
            if (TextWidth(all) != int32_t(all.size()) * Gfx.CharWidth)
                found += font + "the characters together are not as wide as their cells\n";
        }
    }
    return found;
}

}  // namespace glyph_cells
