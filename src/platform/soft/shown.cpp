/*
 * Records what happened to each tile of a framebuffer and turns the tiles that differ into
 * rectangles to show. Marks, fills and ellipses write tile states into now_ and widen the range
 * firstRow_..lastRow_; Take compares those rows with shown_, has its caller flag differences in
 * differed_, and ends in Runs, which builds the rectangles and empties the range. Reset has to
 * come first, as it sizes the vectors the others index.
 */
#include "platform/soft/shown.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

void ShownTiles::Reset(int32_t width, int32_t height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    columns_ = (width_ + TileSize - 1) >> Shift;
    rows_ = (height_ + TileSize - 1) >> Shift;
    const std::size_t tiles = std::size_t(columns_) * std::size_t(rows_);
    now_.assign(tiles, Untouched);
    shown_.assign(tiles, Unknown);
    differed_.assign(tiles, 0);
    // The range is emptied before Forget, because marking can only widen it and old bounds could
    // lie outside the new grid.
    firstRow_ = rows_;
    lastRow_ = -1;
    Forget();
}

void ShownTiles::Forget() {
    std::fill(shown_.begin(), shown_.end(), Unknown);
    // Clearing shown_ alone would not be enough: Take skips untouched tiles, so each one is also
    // marked as drawn on.
    if (columns_ > 0 && rows_ > 0) MarkTiles(0, 0, columns_ - 1, rows_ - 1, Drawn);
}

void ShownTiles::MarkTiles(int32_t c0, int32_t r0, int32_t c1, int32_t r1, uint32_t state) {
    for (int32_t r = r0; r <= r1; ++r) {
        uint32_t* row = &now_[std::size_t(r) * std::size_t(columns_)];
        std::fill(row + c0, row + c1 + 1, state);
    }
    firstRow_ = std::min(firstRow_, r0);
    lastRow_ = std::max(lastRow_, r1);
}

void ShownTiles::Mark(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // Tested before clamping, which could turn a rectangle wholly outside into a reversed one and
    // hand std::fill a bad range.
    if (x2 < 0 || y2 < 0 || x1 >= width_ || y1 >= height_) return;
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, width_ - 1);
    y2 = std::min(y2, height_ - 1);
    MarkTiles(x1 >> Shift, y1 >> Shift, x2 >> Shift, y2 >> Shift, Drawn);
}

void ShownTiles::MarkAtRatio(double ratio, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (ratio != 1) {
        CoverAtRatio(ratio, x1, x2);
        CoverAtRatio(ratio, y1, y2);
    }
    Mark(x1, y1, x2, y2);
}

void ShownTiles::Shape(const std::vector<Soft::EllipseRow>& rows, uint32_t interior) {
    for (std::size_t i = 0; i < rows.size();) {
        // The rows in one row of tiles: the columns any of them touches,
        // and those that all of them fill with the interior (every row of
        // the tiles among them).
        const int32_t r = rows[i].Y >> Shift;
        const int32_t tileRows = std::min((r + 1) * TileSize, height_) - r * TileSize;
        int32_t lo = INT32_MAX, hi = INT32_MIN, inLo = INT32_MIN, inHi = INT32_MAX, count = 0;
        for (; i < rows.size() && (rows[i].Y >> Shift) == r; ++i) {
            const Soft::EllipseRow& e = rows[i];
            if (e.Lo <= e.Hi) {
                lo = std::min(lo, e.Lo);
                hi = std::max(hi, e.Hi);
            }
            if (e.InLo <= e.InHi) {
                inLo = std::max(inLo, e.InLo);
                inHi = std::min(inHi, e.InHi);
            } else {
                // One row without interior rules out whole tiles for this band: later rows can
                // only lower inHi, so inLo <= inHi stays false.
                inHi = INT32_MIN;
            }
            ++count;
        }
        if (lo > hi || r < 0 || r >= rows_) continue;
        const bool rowsFilled = count == tileRows && inLo <= inHi;
        lo = std::max(lo, 0);
        hi = std::min(hi, width_ - 1);
        uint32_t* row = &now_[std::size_t(r) * std::size_t(columns_)];
        for (int32_t c = lo >> Shift; c <= hi >> Shift; ++c) {
            // With inLo 10 and inHi 50, the tiles at 16..31 and 32..47 are whole; the one at 48 is
            // too only if the framebuffer ends by column 50.
            const bool whole = rowsFilled && inLo <= c * TileSize && inHi >= std::min((c + 1) * TileSize, width_) - 1;
            row[c] = whole ? interior : Drawn;
        }
        Touched(r, r);
    }
}

TileRect ShownTiles::RectOf(int32_t column, int32_t row, int32_t columns) const {
    const int32_t x = column * TileSize, y = row * TileSize;
    return TileRect{x, y, std::min((column + columns) * TileSize, width_) - x,
                    std::min(y + TileSize, height_) - y};
}

std::vector<TileRect> ShownTiles::Runs() {
    std::vector<TileRect> rects;
    // Rectangles that reach down to the row of tiles before: a run of this
    // row may make one of them larger.
    std::vector<std::size_t> open, stillOpen;
    const int64_t tileArea = int64_t(TileSize) * TileSize;
    auto area = [](const TileRect& r) { return int64_t(r.W) * r.H; };
    for (int32_t r = firstRow_; r <= lastRow_; ++r) {
        uint8_t* row = &differed_[std::size_t(r) * std::size_t(columns_)];
        stillOpen.clear();
        for (int32_t c = 0; c < columns_;) {
            if (!row[c]) {
                ++c;
                continue;
            }
            // The run, with the tiles that did not differ in it where they
            // cost less than a rectangle more.
            int32_t end = c + 1, next = end;  // one past its last tile
            // Up to four unchanged tiles are bridged, as 4 * 256 = 1024 does not exceed
            // RectPixels: differing columns 2 and 7 make one run, 2 and 8 make two. Only a
            // differing tile moves end, so a trailing gap is left out.
            while (next < columns_) {
                if (row[next]) {
                    end = ++next;
                } else if ((next + 1 - end) * tileArea > RectPixels) {
                    break;
                } else {
                    ++next;
                }
            }
            // Flags are cleared as they are used, so the next Take starts from zeros.
            std::fill(row + c, row + end, 0);
            const TileRect run = RectOf(c, r, end - c);
            c = end;
            // Joined to a rectangle above where that costs less too.
            bool joined = false;
            for (std::size_t k : open) {
                TileRect& above = rects[k];
                const int32_t left = std::min(above.X, run.X);
                const int32_t right = std::max(above.X + above.W, run.X + run.W);
                const TileRect both{left, above.Y, right - left, run.Y + run.H - above.Y};
                // The cost is the area neither rectangle had: 16 x 16 tiles at (0, 0) and (32, 16)
                // join into 48 x 32, adding 1536 - 512 = 1024 pixels, just within the limit.
                if (area(both) - area(above) - area(run) <= RectPixels) {
                    above = both;
                    // Several runs of this row can join the same rectangle, which must stay listed
                    // once.
                    if (std::find(stillOpen.begin(), stillOpen.end(), k) == stillOpen.end())
                        stillOpen.push_back(k);
                    joined = true;
                    break;
                }
            }
            if (!joined) {
                // Indices are kept rather than pointers, since push_back may move the rectangles.
                stillOpen.push_back(rects.size());
                rects.push_back(run);
            }
        }
        open.swap(stillOpen);
    }
    firstRow_ = rows_;
    lastRow_ = -1;
    return rects;
}
