// The Windows platform's text: GDI fonts of the Liberation families shipped
// beside the exe. Each character's antialiased coverage is taken from GDI
// once (GetGlyphOutlineW, 65 levels of grey) and blended into the
// framebuffer by soft/ at whole-pixel advances, inside the clip, as every
// other pixel: ExtTextOutW would draw small sizes without antialiasing (the fonts'
// own table of sizes says so), and it clears the alpha byte of what it
// draws.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/soft/coverage.h"
#include "platform/soft/fontnames.h"
#include "platform/soft/pixels.h"
#include "platform/win32/win32platform.h"
#include "texts/encoding.h"

struct Platform::Font {
    std::string Name;
    int32_t Pixels = 0;
    bool Bold = false;
    HFONT Drawn = nullptr;     // at Pixels x Ratio: what goes into the framebuffer
    HFONT Measured = nullptr;  // at Pixels: the advances, in drawing coordinates
    double Ratio = 1;
    Platform::FontMetrics Metrics;
    int32_t Advances[256] = {};  // -1: not measured yet
    // Each character's coverage (0..64) as GDI gives it: rows of Pitch
    // bytes, Width x Height, its top left at (Left, -Top) from the pen on
    // the baseline; made at first use.
    struct Glyph {
        bool Made = false;
        int32_t Left = 0, Top = 0, Width = 0, Height = 0, Pitch = 0;
        std::vector<uint8_t> Coverage;
    };
    Glyph Glyphs[256];
};

namespace {

std::vector<Platform::Font*> Fonts;  // every font made so far
Platform::Font* Current = nullptr;
Platform::Font* Saved = nullptr;
HDC Measure = nullptr;  // a screen DC for measuring
bool FontsAdded = false;

const wchar_t* const FontFiles[] = {
    L"LiberationMono-Regular.ttf", L"LiberationMono-Bold.ttf",  L"LiberationSans-Regular.ttf",
    L"LiberationSans-Bold.ttf",    L"LiberationSerif-Regular.ttf", L"LiberationSerif-Bold.ttf",
};

// The exe's folder, with a backslash at its end.
std::wstring ExeFolder() {
    std::wstring path(MAX_PATH * 4, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    path.resize(n);
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

// The Liberation fonts from the exe's folder, for this process only. A font
// not found there may be installed; GDI falls back to its own otherwise.
void AddFonts() {
    if (FontsAdded) return;
    FontsAdded = true;
    const std::wstring folder = ExeFolder();
    for (const wchar_t* file : FontFiles) {
        const std::wstring path = folder + file;
        if (AddFontResourceExW(path.c_str(), FR_PRIVATE, nullptr) == 0)
            AddFontResourceExW((std::wstring(L"fonts\\") + file).c_str(), FR_PRIVATE, nullptr);
    }
}

std::wstring FaceOf(const std::string& name) {
    const Soft::FontFamily family = Soft::FontFamilyOf(name);
    if (family == Soft::FontFamily::Other) return WideFrom1252(name);
    return WideFrom1252(Soft::LiberationName(family));
}

HFONT MakeFont(const std::wstring& face, int32_t pixels, bool bold, bool monospaced) {
    LOGFONTW f{};
    f.lfHeight = -pixels;  // the em height
    f.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    f.lfCharSet = DEFAULT_CHARSET;
    f.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    f.lfQuality = ANTIALIASED_QUALITY;
    f.lfPitchAndFamily = BYTE((monospaced ? FIXED_PITCH | FF_MODERN : VARIABLE_PITCH | FF_SWISS));
    wcsncpy(f.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    return CreateFontIndirectW(&f);
}

int32_t AdvanceOf(Platform::Font& font, unsigned char code) {
    int32_t& advance = font.Advances[code];
    if (advance >= 0) return advance;
    const wchar_t unit = wchar_t(UnicodeOf1252(code));
    HGDIOBJ old = SelectObject(Measure, font.Measured);
    SIZE size{};
    GetTextExtentPoint32W(Measure, &unit, 1, &size);
    SelectObject(Measure, old);
    advance = std::max<int32_t>(0, size.cx);
    return advance;
}

const Platform::Font::Glyph& GlyphOf(Platform::Font& font, unsigned char code) {
    Platform::Font::Glyph& g = font.Glyphs[code];
    if (g.Made) return g;
    g.Made = true;
    const wchar_t unit = wchar_t(UnicodeOf1252(code));
    HGDIOBJ old = SelectObject(Measure, font.Drawn);
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS m{};
    const DWORD size = GetGlyphOutlineW(Measure, unit, GGO_GRAY8_BITMAP, &m, 0, nullptr, &identity);
    if (size != GDI_ERROR && size > 0) {
        g.Coverage.assign(size, 0);
        if (GetGlyphOutlineW(Measure, unit, GGO_GRAY8_BITMAP, &m, size, g.Coverage.data(),
                             &identity) != GDI_ERROR) {
            g.Width = int32_t(m.gmBlackBoxX);
            g.Height = int32_t(m.gmBlackBoxY);
            g.Pitch = (g.Width + 3) & ~3;
            g.Left = m.gmptGlyphOrigin.x;
            g.Top = m.gmptGlyphOrigin.y;
            if (std::size_t(g.Pitch) * std::size_t(g.Height) > g.Coverage.size()) g.Height = 0;
        } else {
            g.Coverage.clear();
        }
    }
    SelectObject(Measure, old);
    return g;
}

}  // namespace

void ApplyTextClip() {
    if (!W.Memory) return;
    if (!W.Canvas.Clipping) {
        SelectClipRgn(W.Memory, nullptr);
        return;
    }
    const Soft::DrawArea a = Soft::AreaOf(W.Canvas);
    HRGN region = a.Right < a.Left || a.Bottom < a.Top
                      ? CreateRectRgn(0, 0, 0, 0)
                      : CreateRectRgn(a.Left, a.Top, a.Right + 1, a.Bottom + 1);
    SelectClipRgn(W.Memory, region);
    DeleteObject(region);
}

namespace Platform {

bool SetFont(const std::string& name, int32_t pixels, bool bold) {
    if (pixels < 1) pixels = 1;
    AddFonts();
    if (!Measure) Measure = CreateCompatibleDC(nullptr);
    if (!Measure) return false;
    const double ratio = W.Ratio;
    for (Font* f : Fonts)
        if (f->Name == name && f->Pixels == pixels && f->Bold == bold && f->Ratio == ratio) {
            Current = f;
            return true;
        }
    const std::wstring face = FaceOf(name);
    const bool monospaced = Soft::FontFamilyOf(name) == Soft::FontFamily::Monospaced;
    auto* font = new Font;
    font->Name = name;
    font->Pixels = pixels;
    font->Bold = bold;
    font->Ratio = ratio;
    font->Measured = MakeFont(face, pixels, bold, monospaced);
    font->Drawn = ratio == 1 ? font->Measured
                             : MakeFont(face, int32_t(std::lround(pixels * ratio)), bold, monospaced);
    if (!font->Measured || !font->Drawn) {
        delete font;
        return false;
    }
    std::fill(std::begin(font->Advances), std::end(font->Advances), -1);
    HGDIOBJ old = SelectObject(Measure, font->Measured);
    TEXTMETRICW tm{};
    GetTextMetricsW(Measure, &tm);
    SelectObject(Measure, old);
    font->Metrics.Height = tm.tmAscent + tm.tmDescent;
    font->Metrics.Ascent = tm.tmAscent;
    font->Metrics.CharWidth = AdvanceOf(*font, 'T');
    Fonts.push_back(font);
    Current = font;
    return true;
}

FontMetrics CurrentFontMetrics() { return Current ? Current->Metrics : FontMetrics{}; }

void SaveFont() { Saved = Current; }

void RestoreFont() {
    if (Saved) Current = Saved;
}

int32_t CharAdvance(char code) {
    return Current ? AdvanceOf(*Current, static_cast<unsigned char>(code)) : 0;
}

int32_t TextAdvance(const std::string& text) {
    if (!Current) return 0;
    int64_t sum = 0;
    for (char c : text) sum += AdvanceOf(*Current, static_cast<unsigned char>(c));
    return int32_t(std::min<int64_t>(sum, INT32_MAX));
}

void DrawText(int32_t x, int32_t baseline, const std::string& text, DeviceColour colour) {
    if (!Current || text.empty() || !W.Canvas.Pixels) return;
    Font& font = *Current;
    const double r = W.Ratio;
    const uint32_t solid = Soft::PixelOf(colour);
    const Soft::DrawArea area = Soft::AreaOf(W.Canvas);
    const int32_t py = int32_t(std::floor((baseline + 0.5) * r));
    // Each character at its own advance (where the ratio is not 1, the
    // pen's place rounded from drawing coordinates).
    int64_t pen = 0;
    for (char c : text) {
        const unsigned char code = static_cast<unsigned char>(c);
        const int32_t px = int32_t(std::floor((x + double(pen)) * r));
        pen += AdvanceOf(font, code);
        const Font::Glyph& g = GlyphOf(font, code);
        if (g.Width <= 0 || g.Height <= 0) continue;
        const int32_t left = px + g.Left;
        if (left > area.Right) break;
        Soft::Coverage coverage;
        coverage.Levels = g.Coverage.data();
        coverage.Width = g.Width;
        coverage.Height = g.Height;
        coverage.Pitch = g.Pitch;
        coverage.MaxLevel = 64;  // GDI's 65 levels of grey
        Soft::BlendCoverage(W.Canvas, left, py - g.Top, coverage, solid);
    }
}

const Font* CurrentFont() { return Current; }

}  // namespace Platform
