// BMP files in and out, in plain C++ for every platform. Pixels are
// 0xFFRRGGBB words, row by row, top row first, no gaps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Bmp {

// A BMP file of 24 bits a pixel, bottom row first, 96 dots per inch; or,
// monochrome (every pixel 0xFF000000 or 0xFFFFFFFF), of one bit a pixel
// with the colour table black, white. False for an empty picture, too few
// pixels or a file beyond 4 GiB.
bool Encode(const std::vector<uint32_t>& pixels, int32_t width, int32_t height, bool monochrome,
            std::string& bytes);

// The kinds of BMP files in use: the old 12-byte header and the 40-byte one
// with its longer successors; 1, 4 and 8 bits a pixel with a colour table,
// 16 (5-5-5), 24 and 32 bits; uncompressed, stored bottom-up or top-down,
// with bit-field masks (16 and 32 bits), or run-length coded (4 and 8 bits,
// bottom-up; pixels the runs skip take the table's first colour, a stream
// that ends without its end mark ends the picture there). An alpha channel
// is ignored. False when the bytes are none of these, or their rows are not
// all there.
bool Decode(const std::string& bytes, std::vector<uint32_t>& pixels, int32_t& width,
            int32_t& height);

}  // namespace Bmp
