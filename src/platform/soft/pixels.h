// Framebuffer pixels (0xFFRRGGBB) and the program's device colours (red +
// 256 green + 65536 blue), and the blend of a text colour over a pixel.
// Plain C++, for every platform that draws into memory itself.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace Soft {

// A framebuffer pixel from a device colour.
constexpr uint32_t PixelOf(DeviceColour c) {
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

// The device colour of a framebuffer pixel (its alpha byte ignored).
constexpr DeviceColour ColourOf(uint32_t pixel) {
    return ((pixel >> 16) & 0xFFu) | (pixel & 0xFF00u) | ((pixel & 0xFFu) << 16);
}

// The colour (a framebuffer pixel) laid over the pixel with coverage a
// (0..255), rounded to the nearest; the result is opaque.
constexpr uint32_t Blend(uint32_t under, uint32_t colour, uint32_t a) {
    if (a == 0) return under | 0xFF000000u;
    if (a >= 255) return colour | 0xFF000000u;
    const uint32_t pr = (under >> 16) & 0xFF, pg = (under >> 8) & 0xFF, pb = under & 0xFF;
    const uint32_t r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
    const uint32_t nr = (pr * (255 - a) + r * a + 127) / 255;
    const uint32_t ng = (pg * (255 - a) + g * a + 127) / 255;
    const uint32_t nb = (pb * (255 - a) + b * a + 127) / 255;
    return 0xFF000000u | (nr << 16) | (ng << 8) | nb;
}

}  // namespace Soft
