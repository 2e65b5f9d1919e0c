// The browser platform's text: the Liberation fonts shipped with the page,
// each character drawn once by the page on a scratch canvas, its coverage
// kept, and blended from there into the framebuffer at whole-pixel advances,
// so that what is drawn is in the framebuffer like every other pixel.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/web/webpage.h"
#include "platform/web/webplatform.h"
#include "platform/soft/fontnames.h"
#include "platform/soft/pixels.h"
#include "platform/soft/raster.h"
#include "texts/encoding.h"

struct Platform::Font {
    const WebFont* font;
};

namespace {

enum Family : int32_t { Monospaced = 0, SansSerif = 1, Serif = 2 };

// The program's font names onto the shipped families; the page has no
// others, any other name is drawn in the sans serif.
int32_t FamilyOf(const std::string& name) {
    switch (Soft::FontFamilyOf(name)) {
        case Soft::FontFamily::Monospaced: return Monospaced;
        case Soft::FontFamily::Serif: return Serif;
        default: return SansSerif;
    }
}

bool Select(int32_t family, int32_t pixels, bool bold);

// The current font, for the framebuffer's pixel ratio now (a new screen may
// have another: the same font is then taken at that one).
WebFont* Current() {
    if (Web.CurrentFont < 0) return nullptr;
    const WebFont& font = Web.Fonts[std::size_t(Web.CurrentFont)];
    if (font.Ratio != Web.Ratio && !Select(font.Family, font.Pixels, font.Bold)) return nullptr;
    return &Web.Fonts[std::size_t(Web.CurrentFont)];
}

// The font made the page's current one, at the program's size, for its
// measures: the page is told only when it has another (a font is chosen far
// more often than a character is measured or drawn).
void OnPage(const WebFont& font) {
    const int32_t index = int32_t(&font - Web.Fonts.data());
    if (Web.PageFont == index) return;
    int32_t metrics[3];
    web_set_font(font.Family, font.Pixels, font.Bold ? 1 : 0, metrics);
    Web.PageFont = index;
}

// A character's advance in the font, measured once.
int32_t AdvanceOf(WebFont& font, unsigned char code) {
    int32_t& advance = font.Advances[code];
    if (advance < 0) {
        OnPage(font);
        advance = std::max(0, web_char_advance(int32_t(UnicodeOf1252(code))));
    }
    return advance;
}

// A place or length of the program's pixels in framebuffer pixels.
int32_t DrawnAdvance(const WebFont& font, int64_t v) {
    return font.Ratio == 1 ? int32_t(v) : int32_t(std::lround(double(v) * font.Ratio));
}

// A drawn glyph kept: its cell's columns left..left + width - 1 of a
// picture of stride columns and the font's GlyphHeight rows, and the box of
// its ink.
void KeepGlyph(WebFont& font, unsigned char code, const uint8_t* picture, int32_t stride, int32_t left,
               int32_t width) {
    std::vector<uint8_t>& glyph = font.Glyphs[code];
    glyph.assign(std::size_t(width) * std::size_t(font.GlyphHeight), 0);
    WebFont::Ink ink;
    ink.Left = width;
    ink.Top = font.GlyphHeight;
    for (int32_t row = 0; row < font.GlyphHeight; ++row) {
        const uint8_t* from = picture + std::size_t(row) * std::size_t(stride) + std::size_t(left);
        std::copy(from, from + width, glyph.begin() + std::ptrdiff_t(row) * width);
        for (int32_t col = 0; col < width; ++col)
            if (from[col] != 0) {
                ink.Left = std::min(ink.Left, col);
                ink.Right = std::max(ink.Right, col);
                ink.Top = std::min(ink.Top, row);
                ink.Bottom = std::max(ink.Bottom, row);
            }
    }
    font.Inks[code] = ink;
}

// The widest picture of glyphs the page draws at once, framebuffer pixels.
constexpr int32_t GlyphBatchWidth = 4096;

// The glyphs of these characters, drawn by the page in as few pictures as
// it takes: side by side, each in its cell (its advance and a margin either
// side, as when drawn alone) and two margins apart, so that no character's
// ink reaches into another's cell; each at a whole pixel, as alone.
void DrawGlyphs(WebFont& font, const std::vector<unsigned char>& codes) {
    const int32_t margin = font.GlyphMargin, gap = 2 * margin;
    int32_t metrics[3];
    // The advances in the program's font first.
    for (const unsigned char code : codes) AdvanceOf(font, code);
    OnPage(font);
    // At another ratio the glyphs come from the font of their drawn size;
    // the measures stay the program's font's.
    if (font.Ratio != 1) web_set_font(font.Family, font.DrawnPixels, font.Bold ? 1 : 0, metrics);
    std::vector<int32_t> steps;
    std::vector<uint8_t> picture;
    for (std::size_t first = 0; first < codes.size();) {
        steps.clear();
        int32_t total = 0;
        std::size_t next = first;
        for (; next < codes.size(); ++next) {
            const int32_t step = DrawnAdvance(font, AdvanceOf(font, codes[next])) + 2 * margin + gap;
            if (next > first && total + step + 2 * margin > GlyphBatchWidth) break;
            steps.push_back(step);
            total += step;
        }
        // The characters start a margin in: the first cell's origin.
        const int32_t width = total + 2 * margin;
        picture.assign(std::size_t(width) * std::size_t(font.GlyphHeight), 0);
        const std::string chars(codes.begin() + std::ptrdiff_t(first), codes.begin() + std::ptrdiff_t(next));
        web_render_text(Utf8From1252(chars).c_str(), steps.data(), int32_t(steps.size()), width,
                        font.GlyphHeight, font.DrawnAscent + margin, picture.data());
        int32_t left = 0;
        for (std::size_t k = 0; k < steps.size(); ++k) {
            KeepGlyph(font, codes[first + k], picture.data(), width, left, steps[k] - gap);
            left += steps[k];
        }
        first = next;
    }
    if (font.Ratio != 1) web_set_font(font.Family, font.Pixels, font.Bold ? 1 : 0, metrics);
}

// The glyphs of the text that are not drawn yet, drawn now, all at once.
void DrawGlyphsOf(WebFont& font, const std::string& text) {
    bool wanted[256] = {};
    std::vector<unsigned char> codes;
    for (const char c : text) {
        const unsigned char code = static_cast<unsigned char>(c);
        // A NUL would end the page's text: it is left to GlyphOf.
        if (code == 0 || wanted[code] || !font.Glyphs[code].empty()) continue;
        wanted[code] = true;
        codes.push_back(code);
    }
    if (!codes.empty()) DrawGlyphs(font, codes);
}

// A character's coverage in the current font, drawn by the page the first
// time it is needed.
const std::vector<uint8_t>& GlyphOf(WebFont& font, unsigned char code) {
    std::vector<uint8_t>& glyph = font.Glyphs[code];
    if (!glyph.empty()) return glyph;
    const int32_t advance = DrawnAdvance(font, AdvanceOf(font, code));
    const int32_t width = advance + 2 * font.GlyphMargin;
    std::vector<uint8_t> picture(std::size_t(width) * std::size_t(font.GlyphHeight), 0);
    const char text[2] = {char(code), '\0'};
    const std::string utf8 = Utf8From1252(std::string_view(text, 1));
    int32_t metrics[3];
    OnPage(font);
    if (font.Ratio != 1) web_set_font(font.Family, font.DrawnPixels, font.Bold ? 1 : 0, metrics);
    web_render_text(utf8.c_str(), &advance, 1, width, font.GlyphHeight,
                    font.DrawnAscent + font.GlyphMargin, picture.data());
    if (font.Ratio != 1) web_set_font(font.Family, font.Pixels, font.Bold ? 1 : 0, metrics);
    KeepGlyph(font, code, picture.data(), width, 0, width);
    return glyph;
}

// The font of that family, size and weight at the framebuffer's ratio made
// current; false while no fonts can be had.
bool Select(int32_t family, int32_t pixels, bool bold) {
    for (std::size_t i = 0; i < Web.Fonts.size(); ++i) {
        const WebFont& f = Web.Fonts[i];
        if (f.Family == family && f.Pixels == pixels && f.Bold == bold && f.Ratio == Web.Ratio) {
            Web.CurrentFont = int32_t(i);
            return true;
        }
    }
    int32_t metrics[3] = {};
    Web.PageFont = -1;
    if (!web_set_font(family, pixels, bold ? 1 : 0, metrics)) return false;
    WebFont font;
    font.Family = family;
    font.Pixels = pixels;
    font.Bold = bold;
    font.Metrics.CharWidth = metrics[0];
    font.Metrics.Height = metrics[1];
    font.Metrics.Ascent = metrics[2];
    std::fill(std::begin(font.Advances), std::end(font.Advances), -1);
    font.Ratio = Web.Ratio;
    font.DrawnPixels = pixels;
    font.DrawnAscent = font.Metrics.Ascent;
    int32_t drawnHeight = font.Metrics.Height;
    if (font.Ratio != 1) {
        int32_t drawn[3] = {};
        font.DrawnPixels = std::max(1, int32_t(std::lround(pixels * font.Ratio)));
        web_set_font(family, font.DrawnPixels, bold ? 1 : 0, drawn);
        font.DrawnAscent = drawn[2];
        drawnHeight = drawn[1];
        web_set_font(family, pixels, bold ? 1 : 0, drawn);
    }
    // Glyphs reach a little beyond their advances and the line's height
    // (overhangs, accents): a margin round each one takes them in.
    font.GlyphMargin = font.DrawnPixels / 3 + 2;
    font.GlyphHeight = drawnHeight + 2 * font.GlyphMargin;
    Web.Fonts.push_back(font);
    Web.CurrentFont = int32_t(Web.Fonts.size() - 1);
    Web.PageFont = Web.CurrentFont;
    return true;
}

}  // namespace

namespace Platform {

bool SetFont(const std::string& name, int32_t pixels, bool bold) {
    return Select(FamilyOf(name), std::max(pixels, 1), bold);
}

FontMetrics CurrentFontMetrics() {
    const WebFont* font = Current();
    return font ? font->Metrics : FontMetrics{};
}

void SaveFont() { Web.SavedFont = Web.CurrentFont; }

void RestoreFont() {
    if (Web.SavedFont < 0) return;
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
    Web.OwnMarkDue = false;
    WebFont* font = Current();
    if (!font || text.empty() || Web.Pixels.empty()) return;
    const int32_t margin = font->GlyphMargin, height = font->GlyphHeight;
    const int32_t top = DrawnAdvance(*font, baseline) - font->DrawnAscent - margin;
    const Soft::DrawArea area = Soft::AreaOf(Web.Canvas);
    if (top > area.Bottom || top + height <= area.Top) return;
    const uint32_t solid = Soft::PixelOf(colour);
    const int32_t rowFrom = std::max(0, area.Top - top),
                  rowTo = std::min(height, area.Bottom + 1 - top);

    DrawGlyphsOf(*font, text);
    int64_t pen = x;  // the program's pixels
    for (char c : text) {
        const unsigned char code = static_cast<unsigned char>(c);
        const int32_t advance = DrawnAdvance(*font, AdvanceOf(*font, code));
        const int64_t left = DrawnAdvance(*font, pen) - margin;
        pen += AdvanceOf(*font, code);
        if (left + advance + 2 * margin <= area.Left) continue;  // left of the drawing area
        if (left > area.Right) break;                             // and right of it: the rest too
        const std::vector<uint8_t>& glyph = GlyphOf(*font, code);
        const WebFont::Ink& ink = font->Inks[code];
        const int32_t width = advance + 2 * margin;
        // Only the glyph's inked part: the rest would blend nothing.
        const int32_t colFrom = int32_t(std::max<int64_t>(ink.Left, area.Left - left));
        const int32_t colTo = int32_t(std::min<int64_t>(ink.Right + 1, int64_t(area.Right) + 1 - left));
        const int32_t inkFrom = std::max(rowFrom, ink.Top), inkTo = std::min(rowTo, ink.Bottom + 1);
        // Each character blended on its own, as a canvas lays one glyph over
        // the other.
        for (int32_t row = inkFrom; row < inkTo; ++row) {
            uint32_t* line = &Web.Pixels[std::size_t(top + row) * std::size_t(Web.Width) + std::size_t(left)];
            const uint8_t* cov = &glyph[std::size_t(row) * std::size_t(width)];
            for (int32_t col = colFrom; col < colTo; ++col) {
                const uint32_t a = cov[col];
                if (a != 0) line[col] = Soft::Blend(line[col], solid, a);
            }
        }
    }
}

const Font* CurrentFont() {
    static Font handle;
    handle.font = Current();
    return handle.font ? &handle : nullptr;
}

}  // namespace Platform
