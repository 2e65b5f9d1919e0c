// Which parts of a framebuffer may differ from the picture of it last shown,
// for a platform that copies its changes to the screen itself and whose
// copy is dear (the page: every pixel converted and handed to the canvas).
// Kept in small tiles, and knowing fills: a tile that a fill (or an
// ellipse's interior) covered whole holds that one colour, and where the
// picture shown has that colour there too, nothing of it is shown again. A part of the screen cleared and drawn
// anew each step (the sky) so costs only the tiles that were drawn on, now
// or at the last showing. Plain C++.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/soft/raster.h"
#include "platform/soft/tiles.h"

class ShownTiles {
public:
    // Tiles of TileSize x TileSize pixels.
    static constexpr int Shift = 4;
    static constexpr int32_t TileSize = int32_t(1) << Shift;

    // A grid for a framebuffer of width x height pixels; nothing is known
    // of the picture shown, so that every tile is to be shown.
    void Reset(int32_t width, int32_t height);
    // The picture shown is unknown again (a new canvas): every tile is to
    // be shown.
    void Forget();

    // The pixels x1..x2, y1..y2 (both corners included, in any order) were
    // drawn on; parts outside the framebuffer are ignored.
    void Mark(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // The same for a rectangle of drawing coordinates on a framebuffer of
    // ratio pixels to each of them across and down: the pixels it covers.
    void MarkAtRatio(double ratio, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // The pixels left..right x top..bottom (both included) are to be set
    // to pixel, which is neither 0 nor 1 (framebuffer pixels are opaque:
    // their top byte is 0xFF): set(left, top, right, bottom) is called for
    // the parts of it that do not hold that colour all over already (the
    // tiles drawn on since the last showing, or shown in another colour),
    // which it sets.
    template <class Set>
    void Fill(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t pixel, Set&& set);
    // An ellipse was drawn, given by its rows (top to bottom, inside the
    // framebuffer): the tiles its interior covers whole hold the interior's
    // pixel, the others it touches were drawn on.
    void Shape(const std::vector<Soft::EllipseRow>& rows, uint32_t interior);
    bool Empty() const { return firstRow_ > lastRow_; }

    // A row of tiles that may differ from the picture shown, as Take hands
    // it over: the framebuffer's rows Top..Top + Height - 1, and per column
    // c what to do with its tile: Check[c] 0 nothing, 1 it was drawn on,
    // otherwise all its pixels are that pixel; Shown[c] the pixel all of the
    // shown tile has (0: not known).
    struct Row {
        int32_t Top, Height;
        const uint32_t* Check;
        const uint32_t* Shown;
        uint8_t* Differed;  // set to 1 for each tile that differed
        uint32_t* Holds;    // set for each tile drawn on: the pixel all of it has now, 0 if none
    };
    // show(row) for each such row of tiles: it makes the picture shown of
    // its tiles the framebuffer's, and says which differed and what the
    // tiles drawn on hold.
    // Returns rectangles to show that cover every tile that differed: the
    // runs of such tiles in each row of tiles, joined to each other and to
    // the rectangles of the rows above where the tiles between cost less
    // than one more rectangle (they may overlap where a rectangle grew
    // sideways). Clears the marks.
    template <class Show>
    std::vector<TileRect> Take(Show&& show);

private:
    // Per tile since the last Take: 0 untouched, 1 drawn on, otherwise the
    // pixel a fill left all over it.
    static constexpr uint32_t Untouched = 0, Drawn = 1;
    // Per tile: the pixel all of the shown tile has, 0 when not known.
    static constexpr uint32_t Unknown = 0;
    // One more rectangle costs about as much as showing this many pixels
    // more (the page: a call of the canvas's putImageData, about 0.6 us,
    // against converting and putting a pixel, about 0.6 ns).
    static constexpr int64_t RectPixels = 1024;

    void MarkTiles(int32_t c0, int32_t r0, int32_t c1, int32_t r1, uint32_t state);
    // The colour all over the tile now, where known (0 or 1: not known).
    uint32_t Holds(std::size_t tile) const { return now_[tile] == Untouched ? shown_[tile] : now_[tile]; }
    // The rows of tiles first..last of a row band were touched.
    void Touched(int32_t first, int32_t last) {
        if (first < firstRow_) firstRow_ = first;
        if (last > lastRow_) lastRow_ = last;
    }
    TileRect RectOf(int32_t column, int32_t row, int32_t columns) const;
    std::vector<TileRect> Runs();

    int32_t width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
    std::vector<uint32_t> now_, shown_;
    std::vector<uint8_t> differed_;  // per tile, during Take
    std::vector<uint32_t> check_, holds_;  // per column, during Take
    int32_t firstRow_ = 0, lastRow_ = -1;
};

template <class Show>
std::vector<TileRect> ShownTiles::Take(Show&& show) {
    if (Empty()) return {};
    check_.resize(std::size_t(columns_));
    holds_.resize(std::size_t(columns_));
    for (int32_t r = firstRow_; r <= lastRow_; ++r) {
        const std::size_t row = std::size_t(r) * std::size_t(columns_);
        bool any = false;
        for (int32_t c = 0; c < columns_; ++c) {
            const std::size_t t = row + std::size_t(c);
            const uint32_t now = now_[t];
            now_[t] = Untouched;
            // Filled with the colour the shown tile has all over: the same.
            const bool same = now == Untouched || (now != Drawn && now == shown_[t]);
            check_[std::size_t(c)] = same ? 0 : now;
            any = any || !same;
        }
        if (!any) continue;
        const int32_t top = r * TileSize;
        show(Row{top, std::min(top + TileSize, height_) - top, check_.data(), &shown_[row], &differed_[row],
                 holds_.data()});
        for (int32_t c = 0; c < columns_; ++c) {
            const uint32_t check = check_[std::size_t(c)];
            if (check != 0) shown_[row + std::size_t(c)] = check == Drawn ? holds_[std::size_t(c)] : check;
        }
    }
    return Runs();
}

template <class Set>
void ShownTiles::Fill(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t pixel, Set&& set) {
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    if (right > width_ - 1) right = width_ - 1;
    if (bottom > height_ - 1) bottom = height_ - 1;
    if (left > right || top > bottom) return;
    const int32_t c0 = left >> Shift, c1 = right >> Shift, r0 = top >> Shift, r1 = bottom >> Shift;
    for (int32_t r = r0; r <= r1; ++r) {
        const int32_t rowTop = std::max(top, r * TileSize);
        const int32_t rowBottom = std::min(bottom, (r + 1) * TileSize - 1);
        // A row of tiles the fill covers from top to bottom (the
        // framebuffer's last row of tiles may be shorter).
        const bool wholeRow = top <= r * TileSize && bottom >= std::min((r + 1) * TileSize, height_) - 1;
        const std::size_t row = std::size_t(r) * std::size_t(columns_);
        int32_t runFrom = -1;  // the first column of a run of tiles to set
        for (int32_t c = c0; c <= c1 + 1; ++c) {
            const bool holds = c <= c1 && Holds(row + std::size_t(c)) == pixel;
            if (c <= c1 && !holds && runFrom < 0) runFrom = c;
            if ((c > c1 || holds) && runFrom >= 0) {
                set(std::max(left, runFrom * TileSize), rowTop, std::min(right, c * TileSize - 1), rowBottom);
                runFrom = -1;
            }
            if (c > c1) break;
            const bool whole = wholeRow && left <= c * TileSize &&
                               right >= std::min((c + 1) * TileSize, width_) - 1;
            // A tile that held the colour all over before holds it still.
            now_[row + std::size_t(c)] = whole || holds ? pixel : Drawn;
        }
    }
    Touched(r0, r1);
}

