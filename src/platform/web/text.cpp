// The browser platform's text: the Liberation fonts shipped with the page,
// drawn by the page on a scratch canvas character by character at whole-pixel
// advances, and blended from there into the framebuffer by their coverage, so
// that what is drawn is in the framebuffer like every other pixel.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/web/webpage.h"
#include "platform/web/webplatform.h"
#include "text/text1252.h"

struct Platform::Font {
    const WebFont* font;
};

namespace {

enum Family : int32_t { Monospaced = 0, SansSerif = 1, Serif = 2 };

// The program's font names onto the shipped families.
int32_t FamilyOf(const std::string& name) {
    if (name == "Courier" || name == "Courier New") return Monospaced;
    if (name == "Times" || name == "Times New Roman") return Serif;
    return SansSerif;  // "System", "MS Sans Serif", "Arial", "Helvetica", and any other
}

WebFont* Current() { return Web.CurrentFont < 0 ? nullptr : &Web.Fonts[std::size_t(Web.CurrentFont)]; }

// A character's advance in the current font, measured once.
int32_t AdvanceOf(WebFont& font, unsigned char code) {
    int32_t& advance = font.Advances[code];
    if (advance < 0) advance = std::max(0, web_char_advance(int32_t(UnicodeOf1252(code))));
    return advance;
}

}  // namespace

namespace Platform {

bool SetFont(const std::string& name, int32_t pixels, bool bold) {
    if (pixels < 1) pixels = 1;
    const int32_t family = FamilyOf(name);
    int32_t metrics[3] = {};
    if (!web_set_font(family, pixels, bold ? 1 : 0, metrics)) return false;
    for (std::size_t i = 0; i < Web.Fonts.size(); ++i) {
        const WebFont& f = Web.Fonts[i];
        if (f.Family == family && f.Pixels == pixels && f.Bold == bold) {
            Web.CurrentFont = int32_t(i);
            return true;
        }
    }
    WebFont font;
    font.Family = family;
    font.Pixels = pixels;
    font.Bold = bold;
    font.Metrics.CharWidth = metrics[0];
    font.Metrics.Height = metrics[1];
    font.Metrics.Ascent = metrics[2];
    std::fill(std::begin(font.Advances), std::end(font.Advances), -1);
    Web.Fonts.push_back(font);
    Web.CurrentFont = int32_t(Web.Fonts.size() - 1);
    return true;
}

FontMetrics CurrentFontMetrics() {
    const WebFont* font = Current();
    return font ? font->Metrics : FontMetrics{};
}

void SaveFont() { Web.SavedFont = Web.CurrentFont; }

void RestoreFont() {
    if (Web.SavedFont < 0) return;
    const WebFont& f = Web.Fonts[std::size_t(Web.SavedFont)];
    int32_t metrics[3];
    web_set_font(f.Family, f.Pixels, f.Bold ? 1 : 0, metrics);
    Web.CurrentFont = Web.SavedFont;
}

int32_t CharAdvance(char code) {
    WebFont* font = Current();
    return font ? AdvanceOf(*font, static_cast<unsigned char>(code)) : 0;
}

int32_t TextAdvance(const std::string& text) {
    WebFont* font = Current();
    if (!font) return 0;
    int64_t sum = 0;
    for (char c : text) sum += AdvanceOf(*font, static_cast<unsigned char>(c));
    return int32_t(std::min<int64_t>(sum, INT32_MAX));
}

void DrawText(int32_t x, int32_t baseline, const std::string& text, DeviceColour colour) {
    WebFont* font = Current();
    if (!font || text.empty() || Web.Pixels.empty()) return;
    const FontMetrics& m = font->Metrics;
    // Glyphs reach a little beyond their advances and the line's height
    // (italic overhangs, accents): a margin round the box takes them in.
    const int32_t margin = font->Pixels / 3 + 2;
    const int32_t top = baseline - m.Ascent - margin;
    const int32_t height = m.Height + 2 * margin;
    if (top >= Web.Height || top + height <= 0) return;

    // Only the characters that can reach the framebuffer: a text far beyond
    // its edges is cut to them.
    std::vector<int32_t> advances;
    std::string visible;
    int32_t left = x, pen = x;
    for (char c : text) {
        const int32_t a = AdvanceOf(*font, static_cast<unsigned char>(c));
        if (pen + a + margin < 0) {
            pen += a;
            left = pen;
            continue;
        }
        if (pen - margin >= Web.Width) break;
        visible += c;
        advances.push_back(a);
        pen += a;
    }
    if (visible.empty()) return;
    const int32_t boxLeft = left - margin;
    const int32_t width = (pen - left) + 2 * margin;

    std::vector<uint8_t> coverage(std::size_t(width) * std::size_t(height));
    const std::string utf8 = Utf8From1252(visible);
    web_render_text(utf8.c_str(), advances.data(), int32_t(advances.size()), width, height,
                    m.Ascent + margin, coverage.data());

    const uint32_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    for (int32_t row = 0; row < height; ++row) {
        const int32_t y = top + row;
        if (y < 0 || y >= Web.Height) continue;
        uint32_t* line = &Web.Pixels[std::size_t(y) * std::size_t(Web.Width)];
        const uint8_t* cov = &coverage[std::size_t(row) * std::size_t(width)];
        const int32_t from = std::max(0, -boxLeft), to = std::min(width, Web.Width - boxLeft);
        for (int32_t col = from; col < to; ++col) {
            const uint32_t a = cov[col];
            if (a == 0) continue;
            uint32_t& p = line[boxLeft + col];
            if (a == 255) {
                p = 0xFF000000u | (r << 16) | (g << 8) | b;
                continue;
            }
            const uint32_t pr = (p >> 16) & 0xFF, pg = (p >> 8) & 0xFF, pb = p & 0xFF;
            const uint32_t nr = (pr * (255 - a) + r * a + 127) / 255;
            const uint32_t ng = (pg * (255 - a) + g * a + 127) / 255;
            const uint32_t nb = (pb * (255 - a) + b * a + 127) / 255;
            p = 0xFF000000u | (nr << 16) | (ng << 8) | nb;
        }
    }
}

const Font* CurrentFont() {
    static Font handle;
    handle.font = Current();
    return handle.font ? &handle : nullptr;
}

}  // namespace Platform
