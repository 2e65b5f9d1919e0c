// The plain C++ every platform draws with (src/platform/soft): the font-name
// map, the changed-tile grids and the rasteriser's clip and ellipse rows, on
// small fixtures of their own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/soft/fontnames.h"
#include "platform/soft/pixels.h"
#include "platform/soft/raster.h"
#include "platform/soft/shown.h"
#include "platform/soft/tiles.h"

namespace {

using Soft::FontFamily;

// Any letter case and blanks around a name: the page once took "courier"
// and "TIMES" for its sans serif, unlike the desktop.
TEST(FontNames, TheProgramsNamesInAnyCase) {
    const struct {
        const char* name;
        FontFamily family;
    } cases[] = {
        {"Courier", FontFamily::Monospaced},      {"courier", FontFamily::Monospaced},
        {" Courier New ", FontFamily::Monospaced}, {"COURIER NEW", FontFamily::Monospaced},
        {"System", FontFamily::SansSerif},        {"ms sans serif", FontFamily::SansSerif},
        {"Arial", FontFamily::SansSerif},         {"HELVETICA", FontFamily::SansSerif},
        {"Times", FontFamily::Serif},             {"times new roman", FontFamily::Serif},
        {"Wingdings", FontFamily::Other},         {"Courier2", FontFamily::Other},
        {"", FontFamily::Other},
    };
    for (const auto& c : cases) EXPECT_EQ(Soft::FontFamilyOf(c.name), c.family) << c.name;
    EXPECT_STREQ(Soft::LiberationName(FontFamily::Monospaced), "Liberation Mono");
    EXPECT_STREQ(Soft::LiberationName(FontFamily::Other), "");
}

// The tiles taken cover every marked pixel, lie inside the framebuffer,
// never overlap, and leave nothing marked.
TEST(DirtyTiles, TakeCoversTheMarksOnceAndClears) {
    DirtyTiles tiles;
    tiles.Reset(2100, 16);  // wider than 64 tiles of 32: larger tiles
    EXPECT_EQ(tiles.TileSize(), 64);
    tiles.Reset(1920, 1080);
    ASSERT_EQ(tiles.TileSize(), 32);
    EXPECT_TRUE(tiles.Empty());
    const int32_t marks[][4] = {{10, 10, 12, 12}, {1900, 1070, 3000, 3000}, {-50, 500, 70, 501},
                                {700, 300, 640, 200}};
    for (const auto& m : marks) tiles.Mark(m[0], m[1], m[2], m[3]);
    tiles.Mark(5000, 5000, 6000, 6000);  // outside: nothing
    EXPECT_FALSE(tiles.Empty());
    const std::vector<TileRect> rects = tiles.Take();
    EXPECT_TRUE(tiles.Empty());
    std::vector<int> cover(std::size_t(1920) * 1080, 0);
    for (const TileRect& r : rects) {
        ASSERT_GE(r.X, 0);
        ASSERT_GE(r.Y, 0);
        ASSERT_LE(r.X + r.W, 1920);
        ASSERT_LE(r.Y + r.H, 1080);
        for (int32_t y = r.Y; y < r.Y + r.H; ++y)
            for (int32_t x = r.X; x < r.X + r.W; ++x) ++cover[std::size_t(y) * 1920 + x];
    }
    for (int v : cover) ASSERT_LE(v, 1) << "tiles overlap";
    const int32_t inside[][2] = {{10, 10}, {12, 12}, {1919, 1079}, {0, 500}, {70, 501}, {640, 200},
                                 {700, 300}};
    for (const auto& p : inside) EXPECT_EQ(cover[std::size_t(p[1]) * 1920 + p[0]], 1) << p[0] << "," << p[1];
    EXPECT_EQ(cover[std::size_t(800) * 1920 + 1000], 0);
    EXPECT_TRUE(tiles.Take().empty());
}

// Every operation stays inside the clip; an empty clip draws nothing.
TEST(Raster, DrawsOnlyInsideTheClip) {
    constexpr int32_t W = 40, H = 30;
    std::vector<uint32_t> pixels(W * H, 0xFFFFFFFFu);
    Soft::Canvas canvas;
    canvas.Pixels = pixels.data();
    canvas.Width = W;
    canvas.Height = H;
    canvas.Stride = W;
    canvas.SetClip(10, 5, 19, 14);
    const DeviceColour red = 0x0000FF;
    Soft::FillRect(canvas, -100, -100, 100, 100, red);
    Soft::WideLine(canvas, 0, 0, 39, 29, 7, red);
    Soft::Ellipse(canvas, 15, 10, 30, 30, red, 3, red);
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            const bool inside = x >= 10 && x <= 19 && y >= 5 && y <= 14;
            ASSERT_EQ(pixels[std::size_t(y) * W + x], inside ? Soft::PixelOf(red) : 0xFFFFFFFFu)
                << x << "," << y;
        }
    std::vector<uint32_t> before = pixels;
    canvas.SetClip(20, 5, 19, 14);  // right < left: nowhere
    Soft::FillRect(canvas, 0, 0, W - 1, H - 1, 0);
    EXPECT_EQ(pixels, before);
    canvas.EndClip();
    Soft::FillRect(canvas, 0, 0, W - 1, H - 1, 0);
    EXPECT_EQ(pixels[0], 0xFF000000u);
}

TEST(Pixels, ColoursAndBlend) {
    EXPECT_EQ(Soft::PixelOf(0x123456), 0xFF563412u);
    EXPECT_EQ(Soft::ColourOf(0xFF563412u), 0x123456u);
    EXPECT_EQ(Soft::Blend(0xFFFFFFFFu, 0xFF000000u, 0), 0xFFFFFFFFu);
    EXPECT_EQ(Soft::Blend(0xFFFFFFFFu, 0xFF000000u, 255), 0xFF000000u);
    EXPECT_EQ(Soft::Blend(0xFFFFFFFFu, 0xFF000000u, 128), 0xFF7F7F7Fu);
    EXPECT_EQ(Soft::Blend(0x00FFFFFFu, 0xFF000000u, 0) >> 24, 0xFFu);  // opaque again
}

}  // namespace

// ---- ShownTiles: the picture shown, tile by tile

// A framebuffer, the copy of what the canvas shows and the canvas itself,
// as the page keeps them: the canvas takes only the rectangles Take gives,
// from the copy, which takes the tiles Take hands over.
struct ShownFixture {
    static constexpr int32_t W = 150, H = 90;  // no whole number of tiles
    std::vector<uint32_t> pixels = std::vector<uint32_t>(W * H, 0xFFFFFFFFu);
    std::vector<uint32_t> copy = std::vector<uint32_t>(W * H, 0), canvas = std::vector<uint32_t>(W * H, 0);
    ShownTiles tiles;
    Soft::Canvas surface;
    std::vector<Soft::EllipseRow> rows;
    int32_t handed = 0, differing = 0;  // tiles handed to show by the last Present

    ShownFixture() {
        surface.Pixels = pixels.data();
        surface.Width = surface.Stride = W;
        surface.Height = H;
        tiles.Reset(W, H);
    }
    void Fill(int32_t l, int32_t t, int32_t r, int32_t b, uint32_t pixel) {
        tiles.Fill(l, t, r, b, pixel, [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
            Soft::FillRect(surface, x1, y1, x2, y2, Soft::ColourOf(pixel));
        });
    }
    void Ellipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry, uint32_t pen, int32_t penWidth, uint32_t fill) {
        Soft::Ellipse(surface, cx, cy, rx, ry, Soft::ColourOf(pen), penWidth, Soft::ColourOf(fill));
        Soft::EllipseRowsAtRatio(surface, 1, cx, cy, rx, ry, penWidth, rows);
        tiles.Shape(rows, fill);
    }
    // A line drawn straight into the framebuffer, then marked.
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t pixel) {
        const int32_t n = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
        for (int32_t i = 0; i <= n; ++i) {
            const int32_t x = x1 + (n ? (x2 - x1) * i / n : 0), y = y1 + (n ? (y2 - y1) * i / n : 0);
            if (x >= 0 && y >= 0 && x < W && y < H) pixels[std::size_t(y) * W + x] = pixel;
        }
        tiles.Mark(x1, y1, x2, y2);
    }
    void Present() {
        handed = differing = 0;
        const std::vector<TileRect> rects = tiles.Take([&](const ShownTiles::Row& row) {
            constexpr int32_t T = ShownTiles::TileSize;
            for (int32_t c = 0; c * T < W; ++c) {
                const uint32_t check = row.Check[c];
                if (check == 0) continue;
                ++handed;
                bool changed = false, one = true;
                const uint32_t first = pixels[std::size_t(row.Top) * W + c * T];
                for (int32_t y = row.Top; y < row.Top + row.Height; ++y)
                    for (int32_t x = c * T; x < std::min((c + 1) * T, W); ++x) {
                        const std::size_t i = std::size_t(y) * W + x;
                        if (check != 1) {
                            EXPECT_EQ(pixels[i], check) << "a tile said to be filled is not, at " << x << "," << y;
                        }
                        if (row.Shown[c] != 0) {
                            EXPECT_EQ(copy[i], row.Shown[c]) << "a tile said to be shown in one colour is not, at " << x << "," << y;
                        }
                        changed |= copy[i] != pixels[i];
                        one &= pixels[i] == first;
                        copy[i] = pixels[i];
                    }
                if (changed) {
                    row.Differed[c] = 1;
                    ++differing;
                }
                if (check == 1) row.Holds[c] = one ? first : 0;
            }
        });
        for (const TileRect& r : rects) {
            ASSERT_GE(r.X, 0);
            ASSERT_GE(r.Y, 0);
            ASSERT_LE(r.X + r.W, W);
            ASSERT_LE(r.Y + r.H, H);
            for (int32_t y = r.Y; y < r.Y + r.H; ++y)
                for (int32_t x = r.X; x < r.X + r.W; ++x) canvas[std::size_t(y) * W + x] = copy[std::size_t(y) * W + x];
        }
    }
};

// Whatever is drawn, after each Present the canvas is the framebuffer: the
// tiles known to be filled are, no changed tile is left out, and the fills
// leave out only what holds their colour already. Steps of a small screen
// that clears a part and draws on it anew, partly the same, partly moved.
TEST(ShownTiles, TheCanvasIsTheFramebufferAfterEveryStep) {
    ShownFixture f;
    f.Present();
    EXPECT_EQ(f.canvas, f.pixels) << "the first picture";
    const uint32_t white = 0xFFFFFFFFu, green = 0xFF90EE90u, black = 0xFF000000u, red = 0xFFFF0000u;
    for (int32_t step = 0; step < 40; ++step) {
        f.Fill(20, 10, 149, 89, white);                        // the sky cleared, to the edges
        f.Ellipse(85, 89, 60, 30, black, 1 + step % 3, green);  // the ground, cut by the bottom edge
        for (int32_t k = 0; k < 5; ++k)                        // a turning grid
            f.Line(30 + 20 * k + step % 7, 12, 40 + 20 * k - step % 5, 88, black);
        f.Ellipse(40 + 2 * step, 30 + step % 11, 3, 3, red, 1, red);  // the Sun on its way
        f.Fill(0, 0, 19, 8 + step % 4, step % 2 ? red : white);       // a text's background
        if (step % 9 == 4) f.Fill(-5, -5, 500, 500, white);            // the whole screen
        f.Present();
        ASSERT_EQ(f.canvas, f.pixels) << "step " << step;
    }
}

// A part cleared and drawn anew just as it was costs only the tiles drawn
// on, and none of them is shown again; a fill of what holds its colour
// already sets nothing.
TEST(ShownTiles, TheSamePictureAgainShowsNothing) {
    ShownFixture f;
    const uint32_t white = 0xFFFFFFFFu, black = 0xFF000000u;
    auto draw = [&f, white, black] {
        f.Fill(0, 0, ShownFixture::W - 1, ShownFixture::H - 1, white);
        f.Line(3, 3, 3, 12, black);  // one tile
    };
    draw();
    f.Present();
    ASSERT_EQ(f.canvas, f.pixels);
    int32_t sets = 0;
    f.tiles.Fill(0, 0, ShownFixture::W - 1, ShownFixture::H - 1, white,
                 [&sets](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
                     ++sets;
                     EXPECT_TRUE(x1 == 0 && y1 == 0 && x2 == 15 && y2 == 15) << x1 << "," << y1 << " " << x2 << "," << y2;
                 });
    EXPECT_EQ(sets, 1) << "only the tile with the line is set";
    Soft::FillRect(f.surface, 0, 0, 15, 15, 0xFFFFFF);
    f.Line(3, 3, 3, 12, black);
    f.Present();
    EXPECT_EQ(f.handed, 1);
    EXPECT_EQ(f.differing, 0);
    EXPECT_EQ(f.canvas, f.pixels);
    // Nothing drawn: nothing handed over.
    f.Present();
    EXPECT_EQ(f.handed, 0);
}

// The rows an ellipse is reported in are the pixels it draws: the outline's
// colour on each row's run, the interior's on its inner run, nothing else;
// clipped, at a ratio, with thin and thick pens.
TEST(Raster, EllipseRowsAreThePixelsDrawn) {
    constexpr int32_t W = 64, H = 48;
    const struct {
        double ratio;
        int32_t cx, cy, rx, ry, pen;
        bool clip;
    } cases[] = {
        {1, 30, 20, 12, 8, 1, false}, {1, 30, 20, 12, 8, 4, true}, {2, 15, 10, 9, 5, 1, false},
        {1.5, 20, 14, 3, 3, 2, true}, {1, 60, 45, 20, 20, 3, false}, {1, 10, 10, 0, 0, 1, false},
    };
    const DeviceColour pen = 0x0000FF, fill = 0x00FF00;
    for (const auto& c : cases) {
        std::vector<uint32_t> drawn(W * H, 0xFFFFFFFFu), fromRows(W * H, 0xFFFFFFFFu);
        Soft::Canvas canvas;
        canvas.Pixels = drawn.data();
        canvas.Width = canvas.Stride = W;
        canvas.Height = H;
        if (c.clip) canvas.SetClip(16, 8, 40, 30);
        Soft::EllipseAtRatio(canvas, c.ratio, c.cx, c.cy, c.rx, c.ry, pen, c.pen, fill);
        std::vector<Soft::EllipseRow> rows;
        Soft::EllipseRowsAtRatio(canvas, c.ratio, c.cx, c.cy, c.rx, c.ry, c.pen, rows);
        ASSERT_FALSE(rows.empty());
        for (const Soft::EllipseRow& r : rows) {
            for (int32_t x = r.Lo; x <= r.Hi; ++x) fromRows[std::size_t(r.Y) * W + x] = Soft::PixelOf(pen);
            for (int32_t x = r.InLo; x <= r.InHi; ++x) fromRows[std::size_t(r.Y) * W + x] = Soft::PixelOf(fill);
        }
        EXPECT_EQ(drawn, fromRows) << "ratio " << c.ratio << ", centre " << c.cx << "," << c.cy;
    }
}
