// Which parts of a framebuffer changed since they were last shown, kept as
// a grid of square tiles: marking costs a few bit operations, so every
// drawing call can afford it, and the platform shows only the changed tiles.
// Plain C++.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// A rectangle of framebuffer pixels: X, Y its top left, W x H its size.
struct TileRect {
    int32_t X = 0, Y = 0, W = 0, H = 0;
};

// The framebuffer pixels a..b that the drawing coordinates a..b (both ends
// included, in any order) cover on a framebuffer of ratio pixels to each.
void CoverAtRatio(double ratio, int32_t& a, int32_t& b);

class DirtyTiles {
public:
    // A grid for a framebuffer of width x height pixels, nothing marked.
    void Reset(int32_t width, int32_t height);

    // Marks the pixels x1..x2, y1..y2 (both corners included, in any order);
    // parts outside the framebuffer are ignored.
    void Mark(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        if (x1 > x2) std::swap(x1, x2);
        if (y1 > y2) std::swap(y1, y2);
        if (width_ <= 0 || height_ <= 0) return;  // no framebuffer yet
        if (x2 < 0 || y2 < 0 || x1 >= width_ || y1 >= height_) return;
        if (x1 < 0) x1 = 0;
        if (y1 < 0) y1 = 0;
        if (x2 >= width_) x2 = width_ - 1;
        if (y2 >= height_) y2 = height_ - 1;
        const int c0 = x1 >> shift_, c1 = x2 >> shift_;
        const uint64_t mask = (~uint64_t(0) >> (63 - c1)) & (~uint64_t(0) << c0);
        const int r0 = y1 >> shift_, r1 = y2 >> shift_;
        for (int r = r0; r <= r1; ++r) rows_[std::size_t(r)] |= mask;
        if (r0 < firstRow_) firstRow_ = r0;
        if (r1 > lastRow_) lastRow_ = r1;
    }
    // The same for a rectangle of drawing coordinates on a framebuffer of
    // ratio pixels to each of them across and down: the pixels it covers.
    void MarkAtRatio(double ratio, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void MarkAll() { Mark(0, 0, width_ - 1, height_ - 1); }
    bool Empty() const { return firstRow_ > lastRow_; }
    // The marked tiles as rectangles inside the framebuffer, none
    // overlapping (each row's runs of tiles, the rows with the same tiles
    // joined into one band); clears the marks.
    std::vector<TileRect> Take();
    int32_t TileSize() const { return int32_t(1) << shift_; }

private:
    int shift_ = 5;  // tile edge 2^shift pixels, at most 64 tiles a row
    int32_t width_ = 0, height_ = 0;
    std::vector<uint64_t> rows_;  // one bit per tile, bit i = column i
    int firstRow_ = 0, lastRow_ = -1;
};
