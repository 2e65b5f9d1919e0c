// The plain C++ every platform draws with (src/platform/soft): the font-name
// map, the changed-tile grid and the rasteriser's clip, on small fixtures
// of their own.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/soft/fontnames.h"
#include "platform/soft/pixels.h"
#include "platform/soft/raster.h"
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
