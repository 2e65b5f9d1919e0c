// The memory platform's text: the Liberation fonts rendered by FreeType,
// hinted, in 256 grey levels, blended into the framebuffer by soft/ at
// whole-pixel advances, inside the clip. The measures are the desktop's
// (the fonts' own ascent and descent, each rounded to whole pixels; the
// hinted advances), so that every layout is the desktop's.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/memory/memoryplatform.h"
#include "platform/platform.h"
#include "platform/soft/coverage.h"
#include "platform/soft/fontnames.h"
#include "platform/soft/pixels.h"
#include "texts/encoding.h"

#ifndef ANALEMMA_FONT_DIR
#define ANALEMMA_FONT_DIR "/usr/share/fonts/truetype/liberation"
#endif

namespace {

// One font file at one pixel size: its measures, advances and glyphs, each
// taken at first use.
struct SizedFace {
    SizedFace() = default;
    SizedFace(const SizedFace&) = delete;
    SizedFace& operator=(const SizedFace&) = delete;
    ~SizedFace() {
        if (Face) FT_Done_Face(Face);
    }
    FT_Face Face = nullptr;
    int32_t Ascent = 0, Descent = 0;
    int32_t Advances[256];
    struct Glyph {
        bool Made = false;
        int32_t Left = 0, Top = 0, Width = 0, Height = 0, Pitch = 0;
        std::vector<uint8_t> Levels;
    };
    Glyph Glyphs[256];
};

// FreeType and the faces made so far, kept for the process's life and
// given back at its end (faces before the library).
struct FaceStore {
    FT_Library Library = nullptr;
    bool LibraryFailed = false;
    std::map<std::pair<std::string, int32_t>, std::unique_ptr<SizedFace>> Faces;
    ~FaceStore() {
        Faces.clear();
        if (Library) FT_Done_FreeType(Library);
    }
};
FaceStore Store;

// The folder of the font files: ANALEMMA_FONTDIR, or Debian's.
std::string FontFolder() {
    const char* dir = std::getenv("ANALEMMA_FONTDIR");
    return dir && *dir ? std::string(dir) : std::string(ANALEMMA_FONT_DIR);
}

std::string FileOf(const std::string& name, bool bold) {
    Soft::FontFamily family = Soft::FontFamilyOf(name);
    // Only the Liberation fonts are there: any other name is the sans serif.
    if (family == Soft::FontFamily::Other) family = Soft::FontFamily::SansSerif;
    std::string file = Soft::LiberationName(family);  // "Liberation Mono"
    file.erase(file.find(' '), 1);
    return FontFolder() + "/" + file + (bold ? "-Bold.ttf" : "-Regular.ttf");
}

SizedFace* FaceFor(const std::string& file, int32_t pixels) {
    const auto key = std::make_pair(file, pixels);
    if (auto it = Store.Faces.find(key); it != Store.Faces.end()) return it->second.get();
    if (!Store.Library && !Store.LibraryFailed && FT_Init_FreeType(&Store.Library) != 0)
        Store.LibraryFailed = true;
    if (!Store.Library) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(Store.Library, file.c_str(), 0, &face) != 0) return nullptr;
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels)) != 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    auto sized = std::make_unique<SizedFace>();
    sized->Face = face;
    const double scale = double(pixels) / face->units_per_EM;
    sized->Ascent = int32_t(std::lround(face->ascender * scale));
    sized->Descent = int32_t(std::lround(-face->descender * scale));
    for (int32_t& a : sized->Advances) a = -1;
    SizedFace* made = sized.get();
    Store.Faces[key] = std::move(sized);
    return made;
}

FT_UInt GlyphIndex(SizedFace& f, unsigned char code) {
    return FT_Get_Char_Index(f.Face, FT_ULong(UnicodeOf1252(code)));
}

int32_t AdvanceOf(SizedFace& f, unsigned char code) {
    int32_t& advance = f.Advances[code];
    if (advance >= 0) return advance;
    advance = 0;
    if (FT_Load_Glyph(f.Face, GlyphIndex(f, code), FT_LOAD_DEFAULT) == 0)
        advance = int32_t((f.Face->glyph->advance.x + 32) >> 6);
    return advance;
}

const SizedFace::Glyph& GlyphOf(SizedFace& f, unsigned char code) {
    SizedFace::Glyph& g = f.Glyphs[code];
    if (g.Made) return g;
    g.Made = true;
    if (FT_Load_Glyph(f.Face, GlyphIndex(f, code), FT_LOAD_DEFAULT) != 0) return g;
    if (FT_Render_Glyph(f.Face->glyph, FT_RENDER_MODE_NORMAL) != 0) return g;
    const FT_Bitmap& b = f.Face->glyph->bitmap;
    if (b.pixel_mode != FT_PIXEL_MODE_GRAY || b.rows == 0 || b.width == 0) return g;
    g.Width = int32_t(b.width);
    g.Height = int32_t(b.rows);
    g.Pitch = g.Width;
    g.Left = f.Face->glyph->bitmap_left;
    g.Top = f.Face->glyph->bitmap_top;
    g.Levels.resize(std::size_t(g.Width) * std::size_t(g.Height));
    for (int32_t row = 0; row < g.Height; ++row) {
        const unsigned char* from = b.buffer + std::ptrdiff_t(row) * b.pitch;
        std::copy(from, from + g.Width, g.Levels.begin() + std::ptrdiff_t(row) * g.Pitch);
    }
    return g;
}

}  // namespace

struct Platform::Font {
    std::string Name;
    int32_t Pixels = 0;
    bool Bold = false;
    double Ratio = 1;
    SizedFace* Measured = nullptr;  // at Pixels: the advances, in drawing coordinates
    SizedFace* Drawn = nullptr;     // at Pixels x Ratio: what goes into the framebuffer
    Platform::FontMetrics Metrics;
};

namespace {
std::vector<std::unique_ptr<Platform::Font>> Fonts;  // every font made so far
Platform::Font* Current = nullptr;
Platform::Font* Saved = nullptr;
}  // namespace

namespace Platform {

bool SetFont(const std::string& name, int32_t pixels, bool bold) {
    if (pixels < 1) pixels = 1;
    const double ratio = Mem.Ratio;
    for (const std::unique_ptr<Font>& f : Fonts)
        if (f->Name == name && f->Pixels == pixels && f->Bold == bold && f->Ratio == ratio) {
            Current = f.get();
            return true;
        }
    const std::string file = FileOf(name, bold);
    SizedFace* measured = FaceFor(file, pixels);
    SizedFace* drawn = ratio == 1 ? measured : FaceFor(file, int32_t(std::lround(pixels * ratio)));
    if (!measured || !drawn) return false;
    auto font = std::make_unique<Font>();
    font->Name = name;
    font->Pixels = pixels;
    font->Bold = bold;
    font->Ratio = ratio;
    font->Measured = measured;
    font->Drawn = drawn;
    font->Metrics.Ascent = measured->Ascent;
    font->Metrics.Height = measured->Ascent + measured->Descent;
    font->Metrics.CharWidth = AdvanceOf(*measured, 'T');
    Current = font.get();
    Fonts.push_back(std::move(font));
    return true;
}

FontMetrics CurrentFontMetrics() { return Current ? Current->Metrics : FontMetrics{}; }

void SaveFont() { Saved = Current; }

void RestoreFont() {
    if (Saved) Current = Saved;
}

int32_t CharAdvance(char code) {
    return Current ? AdvanceOf(*Current->Measured, static_cast<unsigned char>(code)) : 0;
}

int32_t TextAdvance(const std::string& text) {
    if (!Current) return 0;
    int64_t sum = 0;
    for (const char c : text) sum += AdvanceOf(*Current->Measured, static_cast<unsigned char>(c));
    return int32_t(std::min<int64_t>(sum, INT32_MAX));
}

void DrawText(int32_t x, int32_t baseline, const std::string& text, DeviceColour colour) {
    if (!Current || text.empty() || !Mem.Canvas.Pixels) return;
    Font& font = *Current;
    const double r = Mem.Ratio;
    const uint32_t solid = Soft::PixelOf(colour);
    const Soft::DrawArea area = Soft::AreaOf(Mem.Canvas);
    // The baseline where the desktop's painter puts it at the ratio.
    const int32_t py = int32_t(std::lround(baseline * r));
    // Each character at its own advance (where the ratio is not 1, the
    // pen's place rounded from drawing coordinates).
    int64_t pen = 0;
    for (const char c : text) {
        const unsigned char code = static_cast<unsigned char>(c);
        const int32_t px = int32_t(std::floor((x + double(pen)) * r));
        pen += AdvanceOf(*font.Measured, code);
        const SizedFace::Glyph& g = GlyphOf(*font.Drawn, code);
        if (g.Width <= 0 || g.Height <= 0) continue;
        const int32_t left = px + g.Left;
        if (left > area.Right) break;
        Soft::Coverage coverage;
        coverage.Levels = g.Levels.data();
        coverage.Width = g.Width;
        coverage.Height = g.Height;
        coverage.Pitch = g.Pitch;
        coverage.MaxLevel = 255;
        Soft::BlendCoverage(Mem.Canvas, left, py - g.Top, coverage, solid);
    }
}

const Font* CurrentFont() { return Current; }

}  // namespace Platform
