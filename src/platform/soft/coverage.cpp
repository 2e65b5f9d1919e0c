/*
 * Lays a glyph's grey levels over the framebuffer. The draw area is first turned into ranges of
 * the glyph's own rows and columns, so the loops need no bounds test per pixel; a glyph wholly
 * outside gives empty ranges.
 */
#include "platform/soft/coverage.h"

#include <algorithm>
#include <cstddef>

#include "platform/soft/pixels.h"

namespace Soft {

void BlendCoverage(const Canvas& canvas, int32_t left, int32_t top, const Coverage& coverage,
                   uint32_t colour) {
    if (!canvas.Pixels || !coverage.Levels || coverage.Width <= 0 || coverage.Height <= 0 ||
        coverage.MaxLevel == 0)
        return;
    const DrawArea area = AreaOf(canvas);
    const int32_t col0 = std::max(0, area.Left - left);
    const int32_t col1 = std::min(coverage.Width, area.Right + 1 - left);
    const int32_t row0 = std::max(0, area.Top - top);
    const int32_t row1 = std::min(coverage.Height, area.Bottom + 1 - top);
    const uint32_t max = coverage.MaxLevel;
    for (int32_t row = row0; row < row1; ++row) {
        uint32_t* line = canvas.Row(top + row) + left;
        const uint8_t* levels = coverage.Levels + std::size_t(row) * std::size_t(coverage.Pitch);
        for (int32_t col = col0; col < col1; ++col) {
            const uint32_t a = levels[col];
            if (a == 0) continue;
            // Levels are rescaled to Blend's 0..255, rounded: 32 of 64 gives (8160 + 32) / 64 =
            // 128. A level above the maximum counts as full.
            line[col] = Blend(line[col], colour, a >= max ? 255 : (a * 255 + max / 2) / max);
        }
    }
}

}  // namespace Soft
