/*
 * Turns marks gathered as one bit mask per tile row into rectangles to redraw, scaling drawing
 * coordinates to pixels first where needed. Marks are dropped until Reset gives a size, and Take
 * hands each one out once.
 */
#include "platform/soft/tiles.h"

#include <algorithm>
#include <cmath>

void DirtyTiles::Reset(int32_t width, int32_t height) {
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    // Doubles until every column index fits a 64-bit mask: width 2048 gives 2048 >> 5 = 64, so
    // tiles become 64 pixels.
    shift_ = 5;  // 32-pixel tiles
    while ((width_ >> shift_) >= 64) ++shift_;
    rows_.assign(std::size_t((height_ >> shift_) + 1), 0);
    firstRow_ = int(rows_.size());
    lastRow_ = -1;
}

std::vector<TileRect> DirtyTiles::Take() {
    std::vector<TileRect> rects;
    if (Empty()) return rects;
    const int tile = 1 << shift_;
    int r = firstRow_;
    while (r <= lastRow_) {
        const uint64_t mask = rows_[std::size_t(r)];
        int end = r + 1;  // rows with the same tiles form one band
        while (end <= lastRow_ && rows_[std::size_t(end)] == mask) ++end;
        // Unmarked rows can lie between two separate marks.
        if (mask != 0) {
            const int top = r * tile;
            const int bottom = std::min(end * tile, height_);
            uint64_t m = mask;
            int c = 0;
            while (m != 0) {
                while (!(m & 1)) { m >>= 1; ++c; }
                int c1 = c;
                while (m & 1) { m >>= 1; ++c1; }
                const int left = c * tile;
                const int right = std::min(c1 * tile, width_);
                rects.push_back(TileRect{left, top, right - left, bottom - top});
                c = c1;
            }
        }
        r = end;
    }
    std::fill(rows_.begin() + firstRow_, rows_.begin() + lastRow_ + 1, 0);
    firstRow_ = int(rows_.size());
    lastRow_ = -1;
    return rects;
}

void CoverAtRatio(double ratio, int32_t& a, int32_t& b) {
    if (a > b) std::swap(a, b);
    // Clamped while still double, since converting an out-of-range value to int32_t is undefined.
    a = int32_t(std::clamp(std::floor(a * ratio), -2147483648.0, 2147483647.0));
    // Scales the far edge of pixel b: at ratio 1.5, 1..1 becomes floor(1.5) = 1 to ceil(3.0) - 1 =
    // 2.
    b = int32_t(std::clamp(std::ceil((b + 1.0) * ratio) - 1, -2147483648.0, 2147483647.0));
}

void DirtyTiles::MarkAtRatio(double ratio, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (ratio != 1) {
        CoverAtRatio(ratio, x1, x2);
        CoverAtRatio(ratio, y1, y2);
    }
    Mark(x1, y1, x2, y2);
}
