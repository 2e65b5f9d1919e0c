/*
 * Converts between pixel vectors and the bytes of a BMP file held in a string, keeping no state
 * between calls. Encode computes the sizes first, then writes the headers, an optional two-colour
 * table and the padded rows from the bottom up. Decode checks the header fields and works out
 * where the table and pixels lie, then reads the palette or the channel masks. Run-length data
 * goes through DecodeRuns, while other formats are unpacked pixel by pixel in Decode's own loop.
 * Decode touches its output arguments only after its checks have passed, so a false return leaves
 * them as they were.
 */
#include "picture/bmp.h"

#include <algorithm>

namespace Bmp {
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
// Does no bounds check, so the caller must know that at + 1 lies inside the string. The cast to
// uint8_t keeps a byte of 0x80 or more from being sign-extended into the upper bits.
uint32_t Get16(const std::string& in, std::size_t at) {
    return uint32_t(uint8_t(in[at])) | (uint32_t(uint8_t(in[at + 1])) << 8);
}
uint32_t Get32(const std::string& in, std::size_t at) { return Get16(in, at) | (Get16(in, at + 2) << 16); }

constexpr uint32_t FileHeaderSize = 14, InfoHeaderSize = 40;
constexpr int32_t PixelsPerMetre = 3780;  // 96 dots per inch

}  // namespace

bool Encode(const std::vector<uint32_t>& pixels, int32_t width, int32_t height, bool monochrome,
            std::string& bytes) {
    if (width <= 0 || height <= 0 || pixels.size() < std::size_t(width) * std::size_t(height))
        return false;
    const uint32_t bits = monochrome ? 1 : 24;
    // Rows are padded to whole 32-bit words. For 3 pixels of 24 bits: (72 + 31) / 32 = 3 words, so
    // 12 bytes, of which 9 hold pixels.
    const uint32_t rowBytes = ((uint32_t(width) * bits + 31) / 32) * 4;
    const uint32_t paletteBytes = monochrome ? 8 : 0;
    const uint64_t imageBytes = uint64_t(rowBytes) * uint64_t(height);
    // The pixels start at 14 + 40 = 54, or at 62 with the two 4-byte table entries.
    const uint64_t offset = FileHeaderSize + InfoHeaderSize + paletteBytes;
    // The file size is stored in a 32-bit field, so a larger sum could not be written. The test
    // comes before the clear, which leaves the caller's bytes alone on failure.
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
    Put32(bytes, monochrome ? 2 : 0);  // colours in the table
    Put32(bytes, monochrome ? 2 : 0);  // and how many of them matter
    if (monochrome) {
        // A table entry is stored as blue, green, red, zero, which is what a 0x00RRGGBB word
        // becomes when written little-endian.
        Put32(bytes, 0x00000000);  // black
        Put32(bytes, 0x00FFFFFF);  // white
    }
    std::string row(rowBytes, '\0');
    for (int32_t y = height - 1; y >= 0; --y) {
        const uint32_t* source = pixels.data() + std::size_t(y) * std::size_t(width);
        // The one-bit pixels are ORed in, so bits left from the previous row would show through
        // without this.
        std::fill(row.begin(), row.end(), '\0');
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t p = source[x];
            if (monochrome) {
                // The leftmost pixel takes the highest bit: x = 10 goes to byte 1 with 0x80 >> 2 =
                // 0x20. Any colour other than black counts as white, whatever its alpha.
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

// ---- decoding

namespace {

// A bit-field mask: where its lowest bit is and how many bits it has.
struct Field {
    uint32_t Mask = 0, Shift = 0, Bits = 0;
};
// Counts the zeros below the lowest set bit, then the ones that follow: 0x03E0 gives Shift 5 and
// Bits 5. A zero mask has to return early, as the first loop would never end on it.
Field FieldOf(uint32_t mask) {
    Field f;
    f.Mask = mask;
    if (mask == 0) return f;
    while (!(mask & 1)) {
        mask >>= 1;
        ++f.Shift;
    }
    while (mask & 1) {
        mask >>= 1;
        ++f.Bits;
    }
    return f;
}
// The field's value as 8 bits: a narrower one shifted up, a wider one cut
// to its top 8 bits.
uint32_t Channel(uint32_t pixel, const Field& f) {
    if (f.Bits == 0) return 0;
    const uint32_t v = (pixel & f.Mask) >> f.Shift;
    // A full 5-bit value of 31 becomes 31 << 3 = 248, not 255; a 10-bit 1023 becomes 1023 >> 2 =
    // 255.
    return f.Bits <= 8 ? (v << (8 - f.Bits)) & 0xFF : (v >> (f.Bits - 8)) & 0xFF;
}

constexpr uint32_t CoreHeaderSize = 12;
constexpr uint32_t Uncompressed = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, AlphaBitFields = 6;
// This is 268,435,456 pixels, or 1 GiB at four bytes each. It matters most for run-length files,
// where a few bytes can declare a huge picture.
constexpr uint64_t MaxPixels = uint64_t(1) << 28;

// The run-length coded rows (bottom row first) into the picture, whose
// pixels are the table's first colour at first.
void DecodeRuns(const std::string& bytes, std::size_t at, uint32_t bits,
                const std::vector<uint32_t>& palette, int32_t w, int32_t h,
                std::vector<uint32_t>& pixels) {
    const auto colour = [&](uint32_t index) {
        return index < palette.size() ? palette[index] : 0xFF000000u;
    };
    int64_t x = 0, row = 0;  // row counts from the bottom
    // Pixels beyond the right edge or above the top row are dropped, but x still advances. A run
    // that is too long therefore never wraps into the next row.
    const auto put = [&](uint32_t index) {
        if (x < w && row < h)
            pixels[std::size_t(h - 1 - row) * std::size_t(w) + std::size_t(x)] = colour(index);
        ++x;
    };
    const std::size_t end = bytes.size();
    while (at + 1 < end && row < h) {
        const uint32_t count = uint8_t(bytes[at]), value = uint8_t(bytes[at + 1]);
        at += 2;
        if (count > 0) {  // a run of one value (RLE4: two alternating indices)
            for (uint32_t i = 0; i < count; ++i)
                put(bits == 8 ? value : (i % 2 == 0 ? value >> 4 : value & 0xF));
        } else if (value == 0) {  // end of the row
            x = 0;
            ++row;
        } else if (value == 1) {  // end of the picture
            break;
        } else if (value == 2) {  // move right and up
            if (at + 1 >= end) break;
            x += uint8_t(bytes[at]);
            row += uint8_t(bytes[at + 1]);
            at += 2;
        } else {  // value indices as they are, padded to whole 16-bit words
            // Two RLE4 indices share a byte, so 5 indices take 3 bytes, and the step below moves
            // on by 4 to stay on a 16-bit boundary.
            const std::size_t length = bits == 8 ? value : (value + 1) / 2;
            // A block cut short by the end of the data is skipped whole; what was drawn before it
            // stays.
            if (at + length > end) break;
            for (uint32_t i = 0; i < value; ++i) {
                const uint8_t b = uint8_t(bytes[at + (bits == 8 ? i : i / 2)]);
                put(bits == 8 ? b : (i % 2 == 0 ? b >> 4 : b & 0xF));
            }
            at += (length + 1) & ~std::size_t(1);
        }
    }
}

}  // namespace

bool Decode(const std::string& bytes, std::vector<uint32_t>& pixels, int32_t& width,
            int32_t& height) {
    if (bytes.size() < FileHeaderSize + CoreHeaderSize || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    const uint32_t offset = Get32(bytes, 10);
    const uint32_t headerSize = Get32(bytes, 14);
    const bool core = headerSize == CoreHeaderSize;
    if (!core && headerSize < InfoHeaderSize) return false;
    // The header size comes from the file, so the sum is made in 64 bits: near the top of the
    // 32-bit range it would wrap and pass the test.
    if (bytes.size() < uint64_t(FileHeaderSize) + headerSize) return false;
    int64_t w, rawHeight;
    uint32_t bits, compression = Uncompressed, colours = 0;
    if (core) {
        w = Get16(bytes, 18);
        rawHeight = Get16(bytes, 20);
        bits = Get16(bytes, 24);
    } else {
        w = int32_t(Get32(bytes, 18));
        rawHeight = int32_t(Get32(bytes, 22));
        bits = Get16(bytes, 28);
        compression = Get32(bytes, 30);
        colours = Get32(bytes, 46);
    }
    if (w <= 0 || rawHeight == 0 || rawHeight == INT32_MIN) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    const bool runs = compression == Rle8 || compression == Rle4;
    const bool masks = compression == BitFields || compression == AlphaBitFields;
    if (compression != Uncompressed && !runs && !masks) return false;
    if ((compression == Rle8 && bits != 8) || (compression == Rle4 && bits != 4)) return false;
    if (masks && bits != 16 && bits != 32) return false;
    const bool topDown = rawHeight < 0;
    if (topDown && runs) return false;
    const int64_t h = topDown ? -rawHeight : rawHeight;
    // Both factors are at most 2^31, so the product fits in 64 bits. This must precede the
    // allocations below.
    if (uint64_t(w) * uint64_t(h) > MaxPixels) return false;
    const uint64_t rowBytes = ((uint64_t(w) * bits + 31) / 32) * 4;
    // The masks follow a 40-byte header (the longer ones hold them).
    const std::size_t maskBytes =
        masks && headerSize == InfoHeaderSize ? (compression == AlphaBitFields ? 16 : 12) : 0;
    const std::size_t tableAt = FileHeaderSize + headerSize + maskBytes;
    if (tableAt > bytes.size()) return false;

    std::vector<uint32_t> palette;
    const uint32_t entry = core ? 3 : 4;
    if (bits <= 8) {
        // Without a count, the table holds what fits before the pixels, at
        // most one colour an index.
        if (colours == 0)
            colours = offset > tableAt
                          ? uint32_t(std::min<std::size_t>(1u << bits, (offset - tableAt) / entry))
                          : 1u << bits;
        colours = std::min(colours, 1u << bits);
        // The count can still be zero here when the gap before the pixels is smaller than one
        // entry. Refusing that ensures palette[0] exists for the run-length fill.
        if (colours == 0 || tableAt + entry * std::size_t(colours) > bytes.size()) return false;
        for (uint32_t i = 0; i < colours; ++i) {
            const std::size_t e = tableAt + entry * i;
            palette.push_back(0xFF000000u | uint32_t(uint8_t(bytes[e + 2])) << 16 |
                              uint32_t(uint8_t(bytes[e + 1])) << 8 | uint8_t(bytes[e]));
        }
    }
    // The pixels begin where the file says, but never inside its header or
    // colour table: an offset that points back there is taken as none.
    const std::size_t start =
        std::max<std::size_t>(offset, tableAt + (bits <= 8 ? entry * std::size_t(colours) : 0));
    // Must come before the next test, whose unsigned subtraction would wrap if start lay past the
    // end.
    if (start > bytes.size()) return false;
    // Run-length data has no size known beforehand, so DecodeRuns does its own bounds checks. For
    // the rest, even the last row needs its padding.
    if (!runs && rowBytes * uint64_t(h) > bytes.size() - start) return false;

    Field red, green, blue;
    if (masks) {
        red = FieldOf(Get32(bytes, 54));
        green = FieldOf(Get32(bytes, 58));
        blue = FieldOf(Get32(bytes, 62));
    } else if (bits == 16) {
        // Without masks, 16-bit pixels are 5-5-5: 0x7FFF decodes to 0xFFF8F8F8.
        red = FieldOf(0x7C00);
        green = FieldOf(0x03E0);
        blue = FieldOf(0x001F);
    }

    const int32_t pw = int32_t(w), ph = int32_t(h);
    if (runs) {
        pixels.assign(std::size_t(w) * std::size_t(h), palette[0]);
        DecodeRuns(bytes, start, bits, palette, pw, ph, pixels);
        width = pw;
        height = ph;
        return true;
    }
    pixels.assign(std::size_t(w) * std::size_t(h), 0xFF000000u);
    for (int32_t row = 0; row < ph; ++row) {
        const std::size_t first = std::size_t(start + uint64_t(row) * rowBytes);
        const int32_t y = topDown ? row : ph - 1 - row;
        uint32_t* target = pixels.data() + std::size_t(y) * std::size_t(w);
        for (int32_t x = 0; x < pw; ++x) {
            if (bits == 16 || (bits == 32 && masks)) {
                const std::size_t at = first + std::size_t(x) * (bits / 8);
                const uint32_t p = bits == 16 ? Get16(bytes, at) : Get32(bytes, at);
                target[x] = 0xFF000000u | Channel(p, red) << 16 | Channel(p, green) << 8 |
                            Channel(p, blue);
            } else if (bits >= 24) {
                const std::size_t at = first + std::size_t(x) * (bits / 8);
                target[x] = 0xFF000000u | (uint32_t(uint8_t(bytes[at + 2])) << 16) |
                            (uint32_t(uint8_t(bytes[at + 1])) << 8) | uint8_t(bytes[at]);
            } else {
                const uint64_t bit = uint64_t(x) * bits;
                const uint8_t byte = uint8_t(bytes[first + std::size_t(bit / 8)]);
                // The leftmost pixel sits in the high bits. With 4 bits a pixel, x = 0 shifts by 8
                // - 4 - 0 = 4 and x = 1 by 8 - 4 - 4 = 0.
                const uint32_t index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                target[x] = index < palette.size() ? palette[index] : 0xFF000000u;
            }
        }
    }
    width = pw;
    height = ph;
    return true;
}

}  // namespace Bmp
