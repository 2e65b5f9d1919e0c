// The graphics kernel: numbered colours, drawing state, drawing primitives
// and text output, world coordinates and labelled axes, the title screen,
// text pages and picture files. Everything is drawn into the window's
// framebuffer. This header is free of Qt: the program proper draws only
// through these functions.
//
// Texts are 8-bit Windows-1252 strings throughout; Win1252() turns a UTF-8
// literal of the source code into one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "maths/maths.h"
#include "platform/platform.h"
#include "texts/encoding.h"

// DeviceColour (red + 256 green + 65536 blue) comes from the platform.

// SetTextAlign's values: where the point given to OutTextAt lies on the
// text's cell.
enum HorizontalAlign : int { AlignLeft = 0, AlignCentre = 1, AlignRight = 2 };
enum VerticalAlign : int { AlignBottom = 0, AlignMiddle = 1, AlignTop = 2 };
// SetFont's and InitScreen's weight.
enum FontWeight : int32_t { Regular = 0, Bold = 1 };

// A rectangle of screen pixels, edges included.
struct PixelBox {
    int32_t Left = 0, Top = 0, Right = -1, Bottom = -1;
    bool Empty() const { return Right < Left || Bottom < Top; }
    bool Meets(const PixelBox& o) const {
        return !Empty() && !o.Empty() && Left <= o.Right && o.Left <= Right &&
               Top <= o.Bottom && o.Top <= Bottom;
    }
    bool operator==(const PixelBox&) const = default;
};
// A text as it is drawn: its cell on the screen (pixels; it may reach beyond
// the screen), its palette colour and the text itself.
struct TextCell {
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    int32_t Colour = 0;
    std::string Text;
};
// Sees every text drawn with OutTextAt, when set: the tests and the picture
// tool check with it where the texts stand.
using TextWatcher = void (*)(const TextCell& cell);

struct KernelState {
    DeviceColour ColourTable[256] = {};

    // The sixteen colour variables: palette indices, 0 until the standard
    // palette is installed.
    int32_t Black = 0, Blue = 0, Green = 0, Cyan = 0, Red = 0, Magenta = 0,
            Brown = 0, LightGray = 0, DarkGray = 0, LightBlue = 0,
            LightGreen = 0, LightCyan = 0, LightRed = 0, LightMagenta = 0,
            Yellow = 0, White = 0;

    uint8_t HorizAlign = AlignLeft;    // a HorizontalAlign
    uint8_t VertAlign = AlignBottom;   // a VerticalAlign
    int32_t TextBackground = 0;  // palette index, -1 transparent
    DeviceColour FillColour = 0xFFFFFF;
    int32_t FrameColour = 0;
    bool FrameSolid = true;  // FrameStyle: solid (true) or clear (false)
    int32_t CharWidth = 0, CharHeight = 0;
    int32_t ScreenWidth = 0, ScreenHeight = 0;
    uint8_t ColourMode = 1;  // 1 colour, 0 monochrome
    uint8_t Language = 1;    // 1 German captions
    std::string ProgramName;
    std::string StatusText;
    std::string DialogHint;
    int32_t CursorX = 0, CursorY = 0;
    TextWatcher WatchText = nullptr;

    // The clip area: while Clipping is set, lines, ellipses, filled
    // rectangles and texts draw only inside it (edges included).
    bool Clipping = false;
    int32_t ClipLeft = 0, ClipTop = 0, ClipRight = 0, ClipBottom = 0;

    // The ink of the labels and titles the axes wrote since the last
    // SetViewport (or ClearScreen): the labels of one diagram never overlap.
    std::vector<PixelBox> AxisLabels;

    // The cells of all texts drawn since the screen was last cleared, as one
    // rectangle (a dialog placed over the screen keeps clear of it).
    PixelBox TextExtent;

    // World coordinates.
    int32_t PenX = 0, PenY = 0;
    int32_t ViewLeft = 0, ViewRight = 0, ViewTop = 0, ViewBottom = 0;
    Real WorldX1 = 0, WorldX2 = 0, WorldY1 = 0, WorldY2 = 0;
    Real ScaleX = 0, ScaleY = 0;
};
extern KernelState Gfx;

// Module initialisation: the start-up defaults, ProgramName from the
// executable's path.
void InitKernel(const std::string& executablePath);


// Colour palette and drawing state.
void InitWindowColours();
void SetPaletteEntry(int32_t index, int32_t multiplier, int32_t red, int32_t green, int32_t blue);
void SetStandardPalette();
void SetFillColour(int32_t brightness, int32_t colour, int32_t frame);
void SetTextAlign(int horizontal, int vertical);  // HorizontalAlign, VerticalAlign
void SetTextBackground(int32_t colour);
void SetFont(const std::string& name, int32_t size, int32_t bold);  // bold: a FontWeight
void SetFontSize(int32_t size);
void SetPenWidth(int32_t width);
void SetCursor(int32_t x, int32_t y);

// Primitives, in screen pixels.
void ClearScreen();
void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);
void OutTextAt(int32_t x, int32_t y, const std::string& text, int32_t colour);
// The cell OutTextAt paints for the text at (x, y), in the current font
// and alignment.
PixelBox TextCellAt(int32_t x, int32_t y, const std::string& text);
void FillRect(int32_t x, int32_t y, int32_t width, int32_t height);
void DrawEllipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry);
void WriteText(const std::string& text);
void WriteLine(const std::string& text);
int32_t TextWidth(const std::string& text);  // in the current font
// Whether the text is of characters CharWidth wide each in the current
// font, whose glyphs stay inside their cells: the text is then size()
// times CharWidth wide, and written over in its place by one as wide (with
// a background) it leaves none of its ink. Known of the Courier fonts of
// 8, 10, 12 and 16 points at a pixel ratio of 1, for the printable ASCII
// characters but "_", the degree sign and the small umlauts and sharp s.
// False for every other text, font and ratio.
bool InkInsideCells(const std::string& text);
// Confines the drawing to the rectangle from (left, top) to (right,
// bottom), edges included, until EndClipArea. ClearScreen still clears the
// whole display.
void SetClipArea(int32_t left, int32_t top, int32_t right, int32_t bottom);
void EndClipArea();

// World coordinates and axes.
void MoveTo(int32_t x, int32_t y);
void LineTo(int32_t x, int32_t y, int32_t colour);
void SetViewport(int32_t left, int32_t right, int32_t top, int32_t bottom);
void SetWorldWindow(Real x1, Real x2, Real y1, Real y2);  // equal bounds: FloatError
int32_t WorldToScreenX(Real x);
int32_t WorldToScreenY(Real y);
// The same for the points of a drawing loop (TraceReal).
int32_t TraceToScreenX(TraceReal x);
int32_t TraceToScreenY(TraceReal y);
// A number as text: code is width.decimals (NumberFormat), width digits
// before the point, decimals after it (none: rounded to a whole number).
std::string FormatReal(Real value, Real code);
constexpr Real NumberFormat(int width, int decimals) { return Real(width) + Real(decimals) / 10; }
void DrawXAxis(const std::string& title, int32_t axisColour, int32_t labelColour,
               Real x0, Real y0, Real start, Real end, Real step, Real format);
void DrawYAxis(const std::string& title, int32_t axisColour, int32_t labelColour,
               Real x0, Real y0, Real start, Real end, Real step, Real format);

// Title screen, text pages, picture files. File errors raise FileError.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
bool FileExists(const std::string& name);
// The lines of a text file as the title screen and text pages read them: a
// line ends at CR LF or LF, a lone CR is dropped, Ctrl-Z ends the file.
// A file that cannot be opened or read raises FileError.
std::vector<std::string> ReadTextLines(const std::string& fileName);
void ShowTitle(const std::string& fileName, const std::string& fontName,
               const std::string& version, int32_t colour);
void ShowTextPage(const std::string& fileName, int32_t size);
// Saves the screen's rectangle x1..x2, y1..y2 as a BMP file (SavePicture) or
// in the given format; every picture file goes this one way: made whole in
// memory, then written atomically. Failures raise FileError.
void SavePicture(const std::string& fileName, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Whether a picture may be saved under that name without replacing anything:
// false when anything stands there (a file, a folder, a link, also one that
// leads nowhere). A lookup that fails for another reason than a missing file
// (a name too long, a folder that may not be searched) raises the FileError
// of a failed save.
bool PictureNameFree(const std::string& fileName);
// Raises the FileError of a picture that cannot be saved under that name.
[[noreturn]] void SaveFailed(const std::string& fileName, const std::string& reason);
// The kind of picture file SavePictureAs writes: BMP everywhere, PNG where
// the platform has a compressor for it (Platform::EncodePng).
enum class PictureFormat { Bmp, Png };
void SavePictureAs(const std::string& fileName, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                   PictureFormat format);
void DrawPicture(const std::string& fileName, int32_t x, int32_t y);
void InitScreen(bool showPage, bool showPicture, const std::string& fontName,
                int32_t fontSize, int32_t bold);

// The pixel on the framebuffer (tests and pictures read it back).
DeviceColour GetPixel(int32_t x, int32_t y);

// A piece of the framebuffer kept for later: the pixels under a rectangle
// of drawing coordinates (edges included; cut to the screen). A drawing laid
// over the picture for a while keeps what lies under it and puts it back
// before the picture goes on, so that taking it off leaves the picture as it
// would be without it.
struct ScreenPatch {
    PixelBox Box;                  // drawing coordinates, as asked
    int32_t Left = 0, Top = 0;     // framebuffer pixels
    int32_t Width = 0, Height = 0; // framebuffer pixels
    std::vector<uint32_t> Pixels;
};
ScreenPatch KeepScreenPatch(const PixelBox& box);
// Puts the kept pixels back (nothing when the framebuffer has since become
// smaller than the piece).
void PutBackScreenPatch(const ScreenPatch& patch);
