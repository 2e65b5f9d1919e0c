// BMP files in and out, in plain C++. Pixels are 0xFFRRGGBB words, row by
// row, top row first, no gaps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Soft {

// A BMP file of 24 bits a pixel, bottom row first, 96 dots per inch; or,
// monochrome (every pixel 0xFF000000 or 0xFFFFFFFF), of one bit a pixel
// with the colour table black, white. False for an empty picture, too few
// pixels or a file beyond 4 GiB.
bool EncodeBmp(const std::vector<uint32_t>& pixels, int32_t width, int32_t height,
               bool monochrome, std::string& bytes);

// An uncompressed BMP of 1, 4, 8 (with colour table), 24 or 32 bits a
// pixel, stored bottom-up or top-down; false when the bytes are none.
bool DecodeBmp(const std::string& bytes, std::vector<uint32_t>& pixels, int32_t& width,
               int32_t& height);

}  // namespace Soft
