// BMP files in and out (src/picture): round trips, the header the desktop
// has always written, and the kinds of files other programs write.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "picture/bmp.h"

namespace {

std::vector<uint32_t> Picture(int32_t w, int32_t h, bool monochrome) {
    std::vector<uint32_t> p(std::size_t(w) * std::size_t(h));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t v = monochrome ? (((x * 7 + y * 3) % 5) < 2 ? 0xFF000000u : 0xFFFFFFFFu)
                                          : 0xFF000000u | uint32_t(x * 37 % 256) << 16 |
                                                uint32_t(y * 53 % 256) << 8 | uint32_t((x + y) % 256);
            p[std::size_t(y) * std::size_t(w) + std::size_t(x)] = v;
        }
    return p;
}

// Encoded and decoded again, a picture is the same, in widths that need row
// padding; the header says what the file holds.
TEST(Bmp, RoundTripsInBothKinds) {
    for (bool monochrome : {false, true})
        for (int32_t w : {1, 3, 8, 13, 33})
            for (int32_t h : {1, 2, 7}) {
                const std::vector<uint32_t> picture = Picture(w, h, monochrome);
                std::string bytes;
                ASSERT_TRUE(Bmp::Encode(picture, w, h, monochrome, bytes));
                ASSERT_EQ(bytes.substr(0, 2), "BM");
                EXPECT_EQ(uint8_t(bytes[28]), monochrome ? 1 : 24);
                const uint32_t rowBytes = ((uint32_t(w) * (monochrome ? 1 : 24) + 31) / 32) * 4;
                EXPECT_EQ(bytes.size(), 54 + (monochrome ? 8u : 0u) + rowBytes * uint32_t(h));
                std::vector<uint32_t> back;
                int32_t bw = 0, bh = 0;
                ASSERT_TRUE(Bmp::Decode(bytes, back, bw, bh));
                EXPECT_EQ(bw, w);
                EXPECT_EQ(bh, h);
                EXPECT_EQ(back, picture) << w << "x" << h << (monochrome ? " monochrome" : "");
            }
}

TEST(Bmp, RefusesWhatIsNoPicture) {
    std::string bytes;
    ASSERT_TRUE(Bmp::Encode(Picture(4, 4, false), 4, 4, false, bytes));
    std::vector<uint32_t> p;
    int32_t w, h;
    EXPECT_FALSE(Bmp::Decode(bytes.substr(0, bytes.size() - 1), p, w, h));  // cut off
    EXPECT_FALSE(Bmp::Decode("BM", p, w, h));
    std::string other = bytes;
    other[0] = 'X';
    EXPECT_FALSE(Bmp::Decode(other, p, w, h));
    EXPECT_FALSE(Bmp::Encode({}, 0, 4, false, bytes));
    EXPECT_FALSE(Bmp::Encode(Picture(2, 2, false), 3, 3, false, bytes));  // too few pixels
}

uint32_t Field32(const std::string& bytes, std::size_t at) {
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
           uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
}

// The header's fields as the desktop's pictures have always had them: 96
// dots per inch, and a monochrome file's two colours counted as used and as
// important.
TEST(Bmp, HeaderFields) {
    std::string bytes;
    for (bool monochrome : {false, true}) {
        ASSERT_TRUE(Bmp::Encode(Picture(5, 3, monochrome), 5, 3, monochrome, bytes));
        const uint32_t offset = monochrome ? 62 : 54;
        EXPECT_EQ(Field32(bytes, 2), bytes.size());
        EXPECT_EQ(Field32(bytes, 10), offset);
        EXPECT_EQ(Field32(bytes, 14), 40u);
        EXPECT_EQ(Field32(bytes, 30), 0u);                   // uncompressed
        EXPECT_EQ(Field32(bytes, 34), bytes.size() - offset);
        EXPECT_EQ(Field32(bytes, 38), 3780u);
        EXPECT_EQ(Field32(bytes, 42), 3780u);
        EXPECT_EQ(Field32(bytes, 46), monochrome ? 2u : 0u);  // colours used
        EXPECT_EQ(Field32(bytes, 50), monochrome ? 2u : 0u);  // colours important
        if (monochrome) {
            EXPECT_EQ(Field32(bytes, 54), 0x000000u);
            EXPECT_EQ(Field32(bytes, 58), 0xFFFFFFu);
        }
    }
}

// A BMP file of another program: a 12-byte (core) or a 40-byte header, a
// colour table, masks, then the pixel bytes at pixelOffset.
struct Foreign {
    bool core = false;
    int32_t width = 0, height = 0;
    uint16_t bits = 24;
    uint32_t compression = 0;
    std::vector<uint32_t> masks;    // after the 40-byte header
    std::vector<uint32_t> palette;  // 0xRRGGBB
    std::string data;
    uint32_t offset = 0;  // of the pixels; 0: right after the header and table
};

void Put(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += char((v >> (8 * i)) & 0xFF);
}

std::string FileOf(const Foreign& f) {
    std::string header;
    if (f.core) {
        Put(header, 12, 4);
        Put(header, uint32_t(f.width), 2);
        Put(header, uint32_t(f.height), 2);
        Put(header, 1, 2);
        Put(header, f.bits, 2);
    } else {
        Put(header, 40, 4);
        Put(header, uint32_t(f.width), 4);
        Put(header, uint32_t(f.height), 4);
        Put(header, 1, 2);
        Put(header, f.bits, 2);
        Put(header, f.compression, 4);
        Put(header, uint32_t(f.data.size()), 4);
        Put(header, 2835, 4);
        Put(header, 2835, 4);
        Put(header, uint32_t(f.palette.size()), 4);
        Put(header, 0, 4);
        for (uint32_t m : f.masks) Put(header, m, 4);
    }
    for (uint32_t c : f.palette) Put(header, c, f.core ? 3 : 4);
    std::string bytes = "BM";
    Put(bytes, uint32_t(14 + header.size() + f.data.size()), 4);
    Put(bytes, 0, 4);
    Put(bytes, f.offset ? f.offset : uint32_t(14 + header.size()), 4);
    return bytes + header + f.data;
}

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += char(v);
    return s;
}

constexpr uint32_t K = 0xFF000000u;  // opaque

// Each kind read to the pixels it holds (top row first).
TEST(Bmp, ReadsTheKindsOtherProgramsWrite) {
    const std::vector<uint32_t> grey = {0x000000, 0x808080, 0xFF0000, 0x00FF00, 0x0000FF};
    const struct {
        const char* kind;
        Foreign file;
        std::vector<uint32_t> pixels;
    } cases[] = {
        {"core header, 24 bits", {true, 2, 2, 24, 0, {}, {}, Bytes({1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0})},
         {K | 0x090807, K | 0x0C0B0A, K | 0x030201, K | 0x060504}},
        {"core header, 8 bits, a table of three-byte colours", {true, 3, 1, 8, 0, {}, grey, Bytes({4, 2, 1, 0})},
         {K | 0x0000FF, K | 0xFF0000, K | 0x808080}},
        {"16 bits 5-5-5", {false, 4, 1, 16, 0, {}, {}, Bytes({0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0xFF, 0x7F})},
         {K | 0xF80000, K | 0x00F800, K | 0x0000F8, K | 0xF8F8F8}},
        {"16 bits 5-6-5 by masks", {false, 2, 1, 16, 3, {0xF800, 0x07E0, 0x001F}, {}, Bytes({0x00, 0xF8, 0xE0, 0x07})},
         {K | 0xF80000, K | 0x00FC00}},
        {"32 bits by masks, alpha ignored", {false, 2, 1, 32, 6, {0x0000FF00, 0x00FF0000, 0xFF000000, 0xFF}, {},
                                             Bytes({0x00, 0x11, 0x22, 0x33, 0x7F, 0xAA, 0xBB, 0xCC})},
         {K | 0x112233, K | 0xAABBCC}},
        {"an offset into the header: the pixels follow it", {false, 1, 1, 24, 0, {}, {}, Bytes({1, 2, 3, 0}), 53},
         {K | 0x030201}},
        {"32 bits, the fourth byte ignored", {false, 2, 1, 32, 0, {}, {}, Bytes({1, 2, 3, 0, 4, 5, 6, 0x80})},
         {K | 0x030201, K | 0x060504}},
        {"4 bits, top down", {false, 3, -2, 4, 0, {}, grey, Bytes({0x12, 0x30, 0, 0, 0x44, 0x10, 0, 0})},
         {K | 0x808080, K | 0xFF0000, K | 0x00FF00, K | 0x0000FF, K | 0x0000FF, K | 0x808080}},
        // Bottom row: a run of two 1s, three indices as they are (padded);
        // then the end of the row; top row: one step right, a 2, the end.
        {"8 bits, run-length coded", {false, 5, 2, 8, 1, {}, grey,
                                      Bytes({2, 1, 0, 3, 4, 3, 2, 0, 0, 0, 0, 2, 1, 0, 1, 2, 0, 1})},
         {K | 0x000000, K | 0xFF0000, K | 0x000000, K | 0x000000, K | 0x000000,
          K | 0x808080, K | 0x808080, K | 0x0000FF, K | 0x00FF00, K | 0xFF0000}},
        // A run of five alternating 1 and 2; three indices 3, 4, 1 padded;
        // the stream ends without its end mark.
        {"4 bits, run-length coded", {false, 8, 1, 4, 2, {}, grey, Bytes({5, 0x12, 0, 3, 0x34, 0x10})},
         {K | 0x808080, K | 0xFF0000, K | 0x808080, K | 0xFF0000, K | 0x808080,
          K | 0x00FF00, K | 0x0000FF, K | 0x808080}},
    };
    for (const auto& c : cases) {
        std::vector<uint32_t> pixels;
        int32_t w = 0, h = 0;
        ASSERT_TRUE(Bmp::Decode(FileOf(c.file), pixels, w, h)) << c.kind;
        EXPECT_EQ(w, c.file.width) << c.kind;
        EXPECT_EQ(h, c.file.height < 0 ? -c.file.height : c.file.height) << c.kind;
        EXPECT_EQ(pixels, c.pixels) << c.kind;
    }
}

// What no kind of BMP file is, or is not all there.
TEST(Bmp, RefusesWhatNoKindIs) {
    const std::vector<uint32_t> grey = {0x000000, 0x808080};
    const struct {
        const char* what;
        Foreign file;
    } cases[] = {
        {"2 bits a pixel", {false, 4, 1, 2, 0, {}, grey, Bytes({0, 0, 0, 0})}},
        {"8-bit runs in a 4-bit file", {false, 2, 1, 4, 1, {}, grey, Bytes({2, 1, 0, 1})}},
        {"runs stored top down", {false, 2, -1, 8, 1, {}, grey, Bytes({2, 1, 0, 1})}},
        {"masks for 24 bits", {false, 1, 1, 24, 3, {0xFF0000, 0xFF00, 0xFF}, {}, Bytes({1, 2, 3, 0})}},
        {"a JPEG inside", {false, 1, 1, 24, 4, {}, {}, Bytes({1, 2, 3, 0})}},
        {"rows cut off", {false, 2, 2, 24, 0, {}, {}, Bytes({1, 2, 3, 4, 5, 6, 0, 0, 7})}},
        {"no width", {false, 0, 1, 24, 0, {}, {}, Bytes({1, 2, 3, 0})}},
        {"core header cut off", {true, 1, 1, 24, 0, {}, {}, ""}},
    };
    for (const auto& c : cases) {
        std::vector<uint32_t> pixels;
        int32_t w = 0, h = 0;
        std::string bytes = FileOf(c.file);
        if (std::string(c.what) == "core header cut off") bytes.resize(20);
        EXPECT_FALSE(Bmp::Decode(bytes, pixels, w, h)) << c.what;
    }
}

}  // namespace
