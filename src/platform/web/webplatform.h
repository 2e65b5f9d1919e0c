// The browser platform's own state: the framebuffer and the rows of it on
// their way to the canvas, what may differ from the canvas since the last
// Present, the event handlers, the tick loop, the modal windows and the
// current font. One instance, Web.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/soft/raster.h"
#include "platform/soft/shown.h"

// A font as the page draws it.
struct WebFont {
    int32_t Family = 0;  // 0 monospaced, 1 sans serif, 2 serif
    int32_t Pixels = 0;
    bool Bold = false;
    Platform::FontMetrics Metrics;
    int32_t Advances[256] = {};  // per Windows-1252 code; -1 not measured yet
    // Each character's coverage (0..255), drawn once: GlyphWidth x GlyphHeight
    // bytes with the character's origin GlyphMargin to the right of the left
    // edge and its baseline at Metrics.Ascent + GlyphMargin; empty until used.
    std::vector<std::vector<uint8_t>> Glyphs = std::vector<std::vector<uint8_t>>(256);
    // The columns and rows of each drawn glyph that hold any coverage:
    // Left..Right x Top..Bottom, both included (Bottom < Top: none, a space).
    struct Ink {
        int32_t Left = 0, Top = 0, Right = -1, Bottom = -1;
    };
    std::vector<Ink> Inks = std::vector<Ink>(256);
    int32_t GlyphMargin = 0, GlyphHeight = 0;
    // Drawn at Ratio framebuffer pixels to the program's pixel: the glyphs are
    // of a font DrawnPixels high, their measures (GlyphMargin, GlyphHeight,
    // DrawnAscent) in framebuffer pixels; advances and Metrics stay the
    // program's.
    double Ratio = 1;
    int32_t DrawnPixels = 0, DrawnAscent = 0;
};

struct WebState {
    Platform::EventHandlers Handlers;
    std::vector<uint32_t> Pixels;  // 0xFFRRGGBB, Width x Height
    // A few of its rows at a time as RGBA bytes, on their way to the canvas.
    std::vector<uint32_t> Staging;
    int32_t Width = 0, Height = 0;
    int32_t ClientWidth = 0, ClientHeight = 0;  // the canvas's pixels (at most Width x Height)
    // The program's screen: LogicalWidth x LogicalHeight of its pixels, each
    // Ratio framebuffer pixels across and down (>= 1).
    int32_t LogicalWidth = 0, LogicalHeight = 0;
    double Ratio = 1;
    bool FixedSize = false;  // a window of a given size (CreateMainWindow's width, height)
    ShownTiles Dirty;
    // The last FillRect's rectangle or Ellipse's box, the program's pixels,
    // until the next drawing: the MarkDirty of that rectangle (of a
    // rectangle around that box) that follows is its own.
    bool OwnMarkDue = false;
    bool OwnMarkExact = false;  // FillRect's: the same rectangle
    int32_t OwnLeft = 0, OwnTop = 0, OwnRight = 0, OwnBottom = 0;
    std::vector<Soft::EllipseRow> EllipseRows;  // Ellipse's, each time anew
    std::string Caption;
    bool Ticking = false;
    int ModalDepth = 0;  // question dialogs and error boxes open
    std::vector<WebFont> Fonts;  // every font used so far
    int32_t CurrentFont = -1;    // index into Fonts
    int32_t PageFont = -1;       // the one the page measures and draws in now (-1: none)
    int32_t SavedFont = -1;
    // Pixels as the rasteriser draws on them, with the clip in force.
    Soft::Canvas Canvas;
    Platform::AskTextButtons Buttons;  // the question dialog's button texts
    std::string Note;                   // the note under its prompt (empty: none)
    bool KeyRepeat = false;  // the key event being handled repeats a held key
    bool InputWait = false;   // in SleepTakingInput
    bool ResizeHeld = false;  // a new size came during it, taken afterwards
};
extern WebState Web;
