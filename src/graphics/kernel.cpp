// The kernel's state: start-up defaults, the colour table and the sixteen
// colour variables, fill, frame and text settings, the screen font and pen.

#include <algorithm>
#include <cmath>
#include <utility>
#include <cstdio>
#include <string>

#include "graphics/canvas.h"
#include "graphics/graphics.h"
#include "platform/platform.h"
#include "window/window.h"

KernelState Gfx;
CanvasState Canvas;

namespace {

// The standard colours, six significant bits a channel (red, green, blue).
constexpr int StandardColours[16][3] = {
    {0, 0, 0},    {0, 0, 40},   {0, 40, 0},   {0, 40, 40},
    {40, 7, 7},   {40, 0, 40},  {40, 30, 0},  {49, 49, 49},
    {26, 26, 26}, {0, 0, 63},   {9, 63, 9},   {0, 63, 63},
    {63, 10, 10}, {44, 0, 63},  {63, 63, 18}, {63, 63, 63}};
// Scales the six-bit channels to 0..252.
constexpr int StandardMultiplier = 4;

// SetFillColour's brightness to level: the level is the brightness times
// this factor, at most FullLevel.
constexpr Real BrightnessGain = 1.15L;
constexpr Real FullLevel = 255.0L;
constexpr Real ChannelMax = 255.0L;

// Point sizes are taken at this many dots per inch; a point is 1/72 inch.
constexpr int32_t FontDpi = 96;
constexpr int32_t PointsPerInch = 72;

DeviceColour Rgb(uint32_t red, uint32_t green, uint32_t blue) {
    return red + 256u * green + 65536u * blue;
}

void StoreColour(int32_t index, DeviceColour c) {
    if (index >= 0 && index <= 255) Gfx.ColourTable[index] = c;
}

// The logical screen tools as a freshly created window has them: a black
// one-pixel pen, a white brush, black text in the form's font.
void ResetCanvasTools() {
    Canvas.PenColour = 0;
    Canvas.PenWidth = 1;
    Canvas.BrushColour = 0xFFFFFF;
    Canvas.FontColour = 0;
    Canvas.FontName = "System";
    Canvas.FontSize = 10;
    Canvas.FontBold = false;
}

}  // namespace

void InitKernel(const std::string& executablePath) {
    Gfx = KernelState{};
    Gfx.HorizAlign = 0;
    Gfx.VertAlign = 0;
    Gfx.ColourMode = 1;
    Gfx.FillColour = Rgb(255, 255, 255);
    Gfx.FrameSolid = true;
    Gfx.FrameColour = Gfx.White;
    Gfx.TextBackground = Gfx.White;
    // The executable's file name without its last extension.
    const std::string base = PathWithoutExtension(executablePath);
    const std::size_t slash = base.rfind('/');
    Gfx.ProgramName = slash == std::string::npos ? base : base.substr(slash + 1);
    Gfx.StatusText.clear();
    Gfx.DialogHint.clear();
    Gfx.Language = 1;
    ResetCanvasTools();
    ApplyClipArea();  // no clip area any more
    InstallEventHandlers();
}

// The platform's clip follows the kernel's clip area.
void ApplyClipArea() {
    if (Gfx.Clipping) Platform::SetClip(Gfx.ClipLeft, Gfx.ClipTop, Gfx.ClipRight, Gfx.ClipBottom);
    else Platform::EndClip();
}


// ---------------------------------------------------------------- fonts

int32_t PointsToPixels(int32_t points) {
    // Rounded to the nearest pixel, halves away from zero.
    const int64_t scaled = int64_t(points) * FontDpi;
    const int64_t half = PointsPerInch / 2;
    return int32_t(scaled >= 0 ? (scaled + half) / PointsPerInch : -((-scaled + half) / PointsPerInch));
}

void SetFontPixels(const std::string& name, int32_t pixels, bool bold) {
    if (pixels < 0) pixels = -pixels;
    if (pixels < 1) pixels = 1;
    if (!Platform::SetFont(name, pixels, bold)) return;  // no fonts before the application
    Canvas.Font = Platform::CurrentFont();
    const Platform::FontMetrics metrics = Platform::CurrentFontMetrics();
    Gfx.CharWidth = metrics.CharWidth;
    Gfx.CharHeight = metrics.Height;
}

void SetFont(const std::string& name, int32_t size, int32_t bold) {
    Canvas.FontName = name;
    Canvas.FontSize = size;
    Canvas.FontBold = bold == Bold;
    SetFontPixels(name, PointsToPixels(size), Canvas.FontBold);
}

void SetFontSize(int32_t size) {
    Canvas.FontSize = size;
    SetFontPixels(Canvas.FontName, PointsToPixels(size), Canvas.FontBold);
}

// ---------------------------------------------------------------- colours

void InitWindowColours() {
    if (Gfx.ColourMode != 0) {
        // Each to the entry its variable names now: before the standard
        // palette all sixteen are 0, and entry 0 keeps the last.
        StoreColour(Gfx.White, Rgb(255, 255, 255));
        StoreColour(Gfx.Black, Rgb(0, 0, 0));
        StoreColour(Gfx.Blue, Rgb(0, 0, 255));
        StoreColour(Gfx.Green, Rgb(0, 128, 0));
        StoreColour(Gfx.Red, Rgb(255, 0, 0));
        StoreColour(Gfx.Brown, Rgb(128, 0, 0));
        StoreColour(Gfx.LightBlue, Rgb(0, 255, 255));
        StoreColour(Gfx.LightGreen, Rgb(0, 255, 0));
        StoreColour(Gfx.DarkGray, Rgb(128, 128, 128));
        StoreColour(Gfx.Yellow, Rgb(255, 255, 0));
        StoreColour(Gfx.LightMagenta, Rgb(255, 0, 255));
        StoreColour(Gfx.Magenta, Rgb(128, 0, 128));
        StoreColour(Gfx.LightGray, Rgb(192, 192, 192));
        StoreColour(Gfx.Cyan, Rgb(0, 0, 128));
        StoreColour(Gfx.LightCyan, Rgb(128, 128, 0));
        StoreColour(Gfx.LightRed, Rgb(0, 128, 128));
    } else {
        for (int i = 0; i <= 14; ++i) Gfx.ColourTable[i] = Rgb(0, 0, 0);
        Gfx.ColourTable[15] = Rgb(255, 255, 255);
    }
}

void SetPaletteEntry(int32_t index, int32_t multiplier, int32_t red, int32_t green, int32_t blue) {
    if (index < 0 || index > 255) return;  // no entry there
    // 32-bit arithmetic without clamping; callers keep each product in 0..255.
    const uint32_t m = uint32_t(multiplier);
    const DeviceColour requested = Rgb(uint32_t(red) * m, uint32_t(green) * m, uint32_t(blue) * m);
    if (!CanvasReady()) {
        Gfx.ColourTable[index] = requested & 0xFFFFFFu;
        return;
    }
    // What the screen shows for the colour: set pixel (0, 0), read it back.
    Canvas.Screen.Pixels[0] = PixelOf(requested);
    MarkDirty(0, 0, 0, 0);
    Gfx.ColourTable[index] = ColourOfPixel(Canvas.Screen.Pixels[0]);
}

void SetStandardPalette() {
    for (int i = 0; i <= 255; ++i) {
        const int* c = StandardColours[i % 16];
        SetPaletteEntry(i, StandardMultiplier, c[0], c[1], c[2]);
    }
    Gfx.White = 15;
    Gfx.Black = 0;
    Gfx.Blue = 1;
    Gfx.Green = 2;
    Gfx.Cyan = 3;
    Gfx.Red = 4;
    Gfx.Magenta = 5;
    Gfx.Brown = 6;
    Gfx.LightGray = 7;
    Gfx.DarkGray = 8;
    Gfx.LightBlue = 9;
    Gfx.LightGreen = 10;
    Gfx.LightCyan = 11;
    Gfx.LightRed = 12;
    Gfx.LightMagenta = 13;
    Gfx.Yellow = 14;
    SetPaletteEntry(15, 1, 255, 255, 255);
    SetTextBackground(Gfx.White);
}

void SetFillColour(int32_t brightness, int32_t colour, int32_t frame) {
    // std::rint rounds as std::nearbyint does, without its cost (pen.cpp).
    Real level = std::rint(Real(brightness) * BrightnessGain);
    if (level > FullLevel) level = FullLevel;
    const DeviceColour c = PaletteColour(colour);
    auto channel = [level](DeviceColour v) {
        const Real scaled = std::rint((Real(v & 0xFF) / ChannelMax) * level);
        // A brightness below 0 would borrow from the next channel.
        return scaled < 0 ? 0u : uint32_t(scaled);
    };
    Gfx.FillColour = Rgb(channel(c), channel(c >> 8), channel(c >> 16));
    Canvas.BrushColour = Gfx.FillColour;
    Gfx.FrameSolid = frame != colour;
    Gfx.FrameColour = frame;
}

void SetTextAlign(int horizontal, int vertical) {
    Gfx.HorizAlign = uint8_t(horizontal);
    Gfx.VertAlign = uint8_t(vertical);
}

void SetTextBackground(int32_t colour) { Gfx.TextBackground = colour; }

void SetCursor(int32_t x, int32_t y) {
    Gfx.CursorX = x;
    Gfx.CursorY = y;
}

void FramebufferSpan(int32_t& a, int32_t& b) {
    if (a > b) std::swap(a, b);
    const double r = Canvas.Ratio;
    a = int32_t(std::clamp(std::floor(a * r), -2147483648.0, 2147483647.0));
    b = int32_t(std::clamp(std::ceil((b + 1.0) * r) - 1, -2147483648.0, 2147483647.0));
}

DeviceColour GetPixel(int32_t x, int32_t y) {
    const Platform::Surface& screen = Canvas.Screen;
    if (Canvas.Ratio != 1) {
        // The framebuffer pixel under the drawing coordinate's centre.
        x = int32_t(std::clamp(std::floor((x + 0.5) * Canvas.Ratio), -1.0, 2147483647.0));
        y = int32_t(std::clamp(std::floor((y + 0.5) * Canvas.Ratio), -1.0, 2147483647.0));
    }
    if (!screen.Pixels || x < 0 || y < 0 || x >= screen.Width || y >= screen.Height)
        return 0xFFFFFFFFu;  // no such pixel
    return ColourOfPixel(screen.Pixels[int64_t(y) * screen.Stride + x]);
}
