/*
 * Turns 32-bit pixels, blue in the low byte and the top row first, into the bytes of a BMP file
 * and back. Encoding writes 1 or 24 bits a pixel, bottom row first; decoding also takes colour
 * tables, 32 bits and top-down rows, and makes every pixel opaque. Both check sizes before they
 * touch their results, so a false return leaves the caller's output as it was.
 */
#include "platform/soft/bmp.h"

#include <algorithm>

namespace Soft {
namespace {

// Little-endian fields of a BMP file.
void Put16(std::string& out, uint32_t v) {
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}
void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
uint32_t Get16(const std::string& in, std::size_t at) {
    // Through uint8_t first: where char is signed, a byte of 0x80 or more would otherwise spread
    // its sign into the higher bits.
    return uint32_t(uint8_t(in[at])) | (uint32_t(uint8_t(in[at + 1])) << 8);
}
uint32_t Get32(const std::string& in, std::size_t at) { return Get16(in, at) | (Get16(in, at + 2) << 16); }

constexpr uint32_t FileHeaderSize = 14, InfoHeaderSize = 40;
constexpr int32_t PixelsPerMetre = 3780;  // 96 dots per inch

}  // namespace

bool EncodeBmp(const std::vector<uint32_t>& pixels, int32_t width, int32_t height,
               bool monochrome, std::string& bytes) {
    if (width <= 0 || height <= 0 || pixels.size() < std::size_t(width) * std::size_t(height))
        return false;
    const uint32_t bits = monochrome ? 1 : 24;
    // Rows are padded to whole 4-byte units: 3 pixels of 24 bits are 72 bits, which take 12 bytes.
    const uint32_t rowBytes = ((uint32_t(width) * bits + 31) / 32) * 4;
    const uint32_t paletteBytes = monochrome ? 8 : 0;
    const uint64_t imageBytes = uint64_t(rowBytes) * uint64_t(height);
    const uint64_t offset = FileHeaderSize + InfoHeaderSize + paletteBytes;
    // The file's size fields hold 32 bits, so a larger picture is refused before anything is
    // written.
    if (offset + imageBytes > UINT32_MAX) return false;

    bytes.clear();
    bytes.reserve(std::size_t(offset + imageBytes));
    bytes += "BM";
    Put32(bytes, uint32_t(offset + imageBytes));
    Put32(bytes, 0);
    Put32(bytes, uint32_t(offset));
    Put32(bytes, InfoHeaderSize);
    Put32(bytes, uint32_t(width));
    Put32(bytes, uint32_t(height));  // positive: the bottom row first
    Put16(bytes, 1);
    Put16(bytes, bits);
    Put32(bytes, 0);  // no compression
    Put32(bytes, uint32_t(imageBytes));
    Put32(bytes, PixelsPerMetre);
    Put32(bytes, PixelsPerMetre);
    Put32(bytes, monochrome ? 2 : 0);
    Put32(bytes, 0);
    if (monochrome) {
        Put32(bytes, 0x00000000);  // black
        Put32(bytes, 0x00FFFFFF);  // white
    }
    std::string row(rowBytes, '\0');
    for (int32_t y = height - 1; y >= 0; --y) {
        const uint32_t* source = pixels.data() + std::size_t(y) * std::size_t(width);
        // Cleared for each row, since the monochrome branch only sets bits and would keep those of
        // the row before.
        std::fill(row.begin(), row.end(), '\0');
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t p = source[x];
            if (monochrome) {
                // Any colour but black becomes white, the top byte ignored. The leftmost pixel is
                // the highest bit: x = 10 sets 0x20 in byte 1.
                if ((p & 0xFFFFFF) != 0) row[std::size_t(x / 8)] |= char(0x80 >> (x % 8));
            } else {
                row[std::size_t(3 * x)] = char(p & 0xFF);             // blue
                row[std::size_t(3 * x + 1)] = char((p >> 8) & 0xFF);  // green
                row[std::size_t(3 * x + 2)] = char((p >> 16) & 0xFF); // red
            }
        }
        bytes += row;
    }
    return true;
}

// Uncompressed BMP of 1, 4, 8 (with colour table), 24 or 32 bits a pixel,
// stored bottom-up or top-down.
bool DecodeBmp(const std::string& bytes, std::vector<uint32_t>& pixels, int32_t& width,
               int32_t& height) {
    if (bytes.size() < FileHeaderSize + InfoHeaderSize || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    const uint32_t offset = Get32(bytes, 10);
    const uint32_t headerSize = Get32(bytes, 14);
    if (headerSize < InfoHeaderSize) return false;
    const int32_t w = int32_t(Get32(bytes, 18));
    const int32_t rawHeight = int32_t(Get32(bytes, 22));
    const uint32_t bits = Get16(bytes, 28);
    const uint32_t compression = Get32(bytes, 30);
    uint32_t colours = Get32(bytes, 46);
    // INT32_MIN is refused because its negation, needed for a top-down height, does not fit in
    // int32_t.
    if (w <= 0 || rawHeight == 0 || rawHeight == INT32_MIN || compression != 0) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
    const bool topDown = rawHeight < 0;
    const int32_t h = topDown ? -rawHeight : rawHeight;
    const uint64_t rowBytes = ((uint64_t(w) * bits + 31) / 32) * 4;
    // Reckoned in 64 bits so that the sum cannot wrap; the pixel loops below rely on it and read
    // without further checks.
    if (uint64_t(offset) + rowBytes * uint64_t(h) > bytes.size()) return false;
    // At most 2^28 pixels: at 1 bit each, a modest file would otherwise ask for 32 times its size
    // in memory.
    if (uint64_t(w) * uint64_t(h) > (uint64_t(1) << 28)) return false;

    std::vector<uint32_t> palette;
    if (bits <= 8) {
        // A count of 0 means the full table, such as 16 entries for 4 bits; one too large is cut
        // to that.
        if (colours == 0 || colours > (1u << bits)) colours = 1u << bits;
        const std::size_t at = FileHeaderSize + headerSize;
        // The table must end before the pixels start, which also keeps it inside the file.
        if (at + 4 * std::size_t(colours) > offset) return false;
        for (uint32_t i = 0; i < colours; ++i) palette.push_back(0xFF000000u | (Get32(bytes, at + 4 * i) & 0xFFFFFF));
    }
    pixels.assign(std::size_t(w) * std::size_t(h), 0xFF000000u);
    for (int32_t row = 0; row < h; ++row) {
        const std::size_t start = std::size_t(offset + uint64_t(row) * rowBytes);
        // In a bottom-up file of 3 rows, stored row 0 goes to y = 2.
        const int32_t y = topDown ? row : h - 1 - row;
        uint32_t* target = pixels.data() + std::size_t(y) * std::size_t(w);
        for (int32_t x = 0; x < w; ++x) {
            if (bits >= 24) {
                const std::size_t at = start + std::size_t(x) * (bits / 8);
                target[x] = 0xFF000000u | (uint32_t(uint8_t(bytes[at + 2])) << 16) |
                            (uint32_t(uint8_t(bytes[at + 1])) << 8) | uint8_t(bytes[at]);
            } else {
                const uint64_t bit = uint64_t(x) * bits;
                const uint8_t byte = uint8_t(bytes[start + std::size_t(bit / 8)]);
                // Leftmost pixel in the high bits: with 4 bits, x = 2 shifts byte 1 by 4, and x =
                // 3 by 0.
                const uint32_t index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                // A table may be shorter than the indices allow; an index past its end gives
                // opaque black.
                target[x] = index < palette.size() ? palette[index] : 0xFF000000u;
            }
        }
    }
    width = w;
    height = h;
    return true;
}

}  // namespace Soft
