// The drawing primitives, pixel by pixel on the framebuffer.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "graphics/canvas.h"
#include "graphics/graphics.h"
#include "platform/platform.h"
#include "support/rect.h"
#include "support/glyph_cells.h"
#include "support/screen_fixture.h"
#include "support/screen_platform.h"

namespace {

// A part of the framebuffer, copied.
struct Picture {
    int32_t W = 0, H = 0;
    std::vector<uint32_t> Pixels;
    Picture copy(int32_t x, int32_t y, int32_t w, int32_t h) const {
        Picture p{w, h, {}};
        for (int32_t r = y; r < y + h; ++r)
            for (int32_t c = x; c < x + w; ++c) p.Pixels.push_back(Pixels[std::size_t(r) * W + c]);
        return p;
    }
    friend bool operator==(const Picture&, const Picture&) = default;
};
Picture Snapshot(int32_t x, int32_t y, int32_t w, int32_t h) {
    const Platform::Surface s = Platform::Framebuffer();
    Picture p{w, h, {}};
    for (int32_t r = y; r < y + h; ++r)
        for (int32_t c = x; c < x + w; ++c) p.Pixels.push_back(s.Pixels[std::size_t(r) * s.Stride + c]);
    return p;
}

constexpr DeviceColour WhitePixel = 0xFFFFFF;

class PrimitivesTest : public ScreenTest {
protected:
    static DeviceColour C(int32_t index) { return Gfx.ColourTable[index]; }

    // The smallest rectangle holding every pixel of the colour in the area.
    static Rect BoundsOf(DeviceColour colour, Rect area = Rect(0, 0, Width, Height)) {
        Rect bounds;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (GetPixel(x, y) == colour) bounds |= Rect(x, y, 1, 1);
        return bounds;
    }
    static int Count(DeviceColour colour, Rect area = Rect(0, 0, Width, Height)) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) n += GetPixel(x, y) == colour;
        return n;
    }
    static bool AllWhite() { return Count(WhitePixel) == Width * Height; }
};

TEST_F(PrimitivesTest, ClearScreenWhitensAllAndKeepsCursor) {
    SetFillColour(255, Gfx.Cyan, Gfx.Cyan);
    FillRect(0, 0, Width, Height);
    SetCursor(33, 44);
    Gfx.StatusText = "Pause";
    ClearScreen();
    EXPECT_TRUE(AllWhite());
    EXPECT_EQ(Gfx.CursorX, 33);
    EXPECT_EQ(Gfx.CursorY, 44);
    EXPECT_EQ(Gfx.StatusText, "");
    EXPECT_EQ(Gfx.FillColour, C(Gfx.Cyan));  // the brush is as it was
}

// Inside a clip area each kind of drawing keeps to it, edges included;
// ClearScreen still clears everything, and after EndClipArea the whole
// screen is drawn on again.
TEST_F(PrimitivesTest, ClipAreaConfinesEveryDrawing) {
    const Rect area(Point(100, 100), Point(199, 179));
    const struct {
        const char* what;
        std::function<void()> draw;
    } drawings[] = {
        {"thin line", [] { DrawLine(50, 140, 300, 140, Gfx.Red); }},
        {"wide line", [] { SetPenWidth(5); DrawLine(150, 20, 150, 400, Gfx.Red); SetPenWidth(1); }},
        {"disc", [] { SetFillColour(255, Gfx.Red, Gfx.Red); DrawEllipse(100, 100, 30, 30); }},
        {"rectangle", [] { SetFillColour(255, Gfx.Red, Gfx.Red); FillRect(180, 170, 60, 60); }},
        {"text", [] { SetTextBackground(Gfx.Red); OutTextAt(190, 150, "WWWW", Gfx.Red); }},
    };
    for (const auto& d : drawings) {
        ClearScreen();
        SetClipArea(area.left(), area.top(), area.right(), area.bottom());
        d.draw();
        EndClipArea();
        EXPECT_GT(Count(C(Gfx.Red)), 0) << d.what << ": nothing drawn inside";
        EXPECT_TRUE(area.contains(BoundsOf(C(Gfx.Red)))) << d.what;
        // Drawn again without the area, it reaches beyond.
        d.draw();
        EXPECT_FALSE(area.contains(BoundsOf(C(Gfx.Red)))) << d.what;
    }
    SetTextBackground(Gfx.White);
    SetClipArea(area.left(), area.top(), area.right(), area.bottom());
    SetFillColour(255, Gfx.Cyan, Gfx.Cyan);
    FillRect(0, 0, Width, Height);
    EXPECT_EQ(BoundsOf(C(Gfx.Cyan)), area);
    ClearScreen();
    EndClipArea();
    EXPECT_TRUE(AllWhite()) << "ClearScreen clears outside the area too";
    // An empty area lets nothing through.
    SetClipArea(200, 200, 100, 100);
    DrawLine(0, 150, 600, 150, Gfx.Red);
    SetPenWidth(3);
    DrawLine(0, 160, 600, 160, Gfx.Red);
    SetPenWidth(1);
    EndClipArea();
    EXPECT_TRUE(AllWhite());
}

TEST_F(PrimitivesTest, LinePaintsStartNotEndAndKeepsPenColour) {
    DrawLine(10, 10, 20, 10, Gfx.Green);
    EXPECT_EQ(GetPixel(10, 10), C(Gfx.Green));
    EXPECT_EQ(GetPixel(19, 10), C(Gfx.Green));
    EXPECT_EQ(GetPixel(20, 10), WhitePixel);
    EXPECT_EQ(BoundsOf(C(Gfx.Green)), Rect(10, 10, 10, 1));
    EXPECT_EQ(Canvas.PenColour, C(Gfx.Green));
    // Drawn in the colour the table holds at the moment of the call.
    SetPaletteEntry(Gfx.Green, 1, 1, 2, 3);
    DrawLine(10, 30, 10, 40, Gfx.Green);
    EXPECT_EQ(GetPixel(10, 35), (DeviceColour(1) | 2u << 8 | 3u << 16));
}

TEST_F(PrimitivesTest, WidePenHasRoundCaps) {
    SetPenWidth(5);
    DrawLine(100, 100, 140, 100, Gfx.Black);
    // Two pixels beyond each end on the axis, but not in the corners a
    // square cap would fill.
    EXPECT_EQ(GetPixel(98, 100), C(Gfx.Black));
    EXPECT_EQ(GetPixel(142, 100), C(Gfx.Black));
    EXPECT_EQ(GetPixel(98, 98), WhitePixel);
    EXPECT_EQ(GetPixel(142, 102), WhitePixel);
    EXPECT_EQ(GetPixel(120, 98), C(Gfx.Black));
    EXPECT_EQ(GetPixel(120, 102), C(Gfx.Black));
    SetPenWidth(1);
}

// The program erases curves by drawing them again in White: without
// antialiasing nothing may be left, whatever the pen and the slope.
TEST_F(PrimitivesTest, RedrawingInWhiteLeavesNoTrace) {
    struct Shape { int32_t x1, y1, x2, y2, pen; };
    const std::vector<Shape> shapes = {
        {10, 10, 300, 37, 1}, {15, 200, 40, 20, 1}, {300, 300, 301, 100, 2},
        {50, 400, 600, 390, 3}, {320, 240, 330, 470, 4}, {600, 20, 20, 460, 7}};
    for (const Shape& s : shapes) {
        SetPenWidth(s.pen);
        DrawLine(s.x1, s.y1, s.x2, s.y2, Gfx.LightRed);
        SetFillColour(255, Gfx.Magenta, Gfx.Magenta);
        DrawEllipse(s.x1, s.y2, s.pen * 7, -s.pen * 5);
    }
    ASSERT_FALSE(AllWhite());
    for (const Shape& s : shapes) {
        SetPenWidth(s.pen);
        DrawLine(s.x1, s.y1, s.x2, s.y2, Gfx.White);
        SetFillColour(255, Gfx.White, Gfx.White);
        DrawEllipse(s.x1, s.y2, s.pen * 7, -s.pen * 5);
    }
    EXPECT_TRUE(AllWhite());
    SetPenWidth(1);
}

TEST_F(PrimitivesTest, LinesFarOutsideAreClipped) {
    DrawLine(-2000000000, 240, 2147483647, 240, Gfx.Blue);
    EXPECT_EQ(BoundsOf(C(Gfx.Blue)), Rect(0, 240, Width, 1));
    DrawLine(2147483647, 2147483647, 2147483647, -2147483647, Gfx.Red);
    EXPECT_EQ(Count(C(Gfx.Red)), 0);
    SetPenWidth(3);
    DrawLine(320, -100000, 320, 100000, Gfx.Green);
    EXPECT_EQ(BoundsOf(C(Gfx.Green)), Rect(319, 0, 3, Height));
    SetPenWidth(1);
}

TEST_F(PrimitivesTest, FillRectWithFrame) {
    SetFillColour(255, Gfx.Yellow, Gfx.Black);
    ClearScreen();
    FillRect(10, 10, 5, 5);
    // Filled: columns and rows 10..14; the frame: rows 10 and 15, columns 10
    // and 15, so its right and bottom sides lie outside the fill.
    for (int y = 8; y <= 17; ++y) {
        for (int x = 8; x <= 17; ++x) {
            const bool frame = (x >= 10 && x <= 15 && (y == 10 || y == 15)) ||
                               (y >= 10 && y <= 15 && (x == 10 || x == 15));
            const bool fill = x >= 10 && x <= 14 && y >= 10 && y <= 14;
            const DeviceColour expected = frame ? C(Gfx.Black) : fill ? C(Gfx.Yellow) : WhitePixel;
            EXPECT_EQ(GetPixel(x, y), expected) << x << "," << y;
        }
    }
    EXPECT_EQ(Canvas.PenColour, C(Gfx.Black));
}

TEST_F(PrimitivesTest, FillRectWithoutFrameAndEmpty) {
    SetFillColour(255, Gfx.White, Gfx.White);
    SetFillColour(255, Gfx.Yellow, Gfx.Yellow);
    FillRect(10, 10, 5, 5);
    EXPECT_EQ(BoundsOf(C(Gfx.Yellow)), Rect(10, 10, 5, 5));
    EXPECT_EQ(Count(C(Gfx.Yellow)), 25);
    FillRect(100, 100, 0, 5);
    FillRect(100, 100, -5, 5);
    EXPECT_EQ(Count(C(Gfx.Yellow)), 25);
}

TEST_F(PrimitivesTest, EllipseNegativeRadiusFillAndPen) {
    DrawLine(0, 0, 1, 0, Gfx.Blue);  // the pen colour to keep
    SetFillColour(255, Gfx.Yellow, Gfx.Red);
    DrawEllipse(100, 100, 5, -5);
    const Picture negative = Snapshot(80, 80, 40, 40);
    ClearScreen();
    DrawEllipse(100, 100, 5, 5);
    EXPECT_EQ(Snapshot(80, 80, 40, 40), negative);
    ClearScreen();
    DrawEllipse(100, 100, -5, 5);
    EXPECT_EQ(Snapshot(80, 80, 40, 40), negative);
    // Outline in the frame colour through the four extreme points, filled
    // inside with the fill colour; the pen colour is restored.
    EXPECT_EQ(BoundsOf(C(Gfx.Red), Rect(80, 80, 40, 40)), Rect(95, 95, 11, 11));
    EXPECT_EQ(GetPixel(100, 100), C(Gfx.Yellow));
    EXPECT_EQ(GetPixel(95, 100), C(Gfx.Red));
    EXPECT_EQ(GetPixel(105, 100), C(Gfx.Red));
    EXPECT_EQ(Canvas.PenColour, C(Gfx.Blue));
    // Later ellipses keep the brush.
    FillRect(200, 200, 3, 3);
    DrawEllipse(300, 300, 4, 4);
    EXPECT_EQ(GetPixel(300, 300), C(Gfx.Yellow));
}

struct AlignCase {
    int h, v;
    int x, y;  // expected top left of the cell for a text w x h at (100, 100)
};

TEST_F(PrimitivesTest, OutTextAtPlacesTheCellByAlignment) {
    const std::string text = "Tag 3";
    const int32_t w = TextWidth(text), h = Gfx.CharHeight;
    ASSERT_EQ(w, 40);
    ASSERT_EQ(h, 15);
    const std::vector<AlignCase> cases = {
        {0, 0, 100, 100 - h}, {1, 0, 100 - w / 2, 100 - h}, {2, 0, 100 - w, 100 - h},
        {0, 1, 100, 100 - h / 2}, {1, 1, 80, 93}, {2, 1, 100 - w, 93},
        {0, 2, 100, 100}, {1, 2, 80, 100}, {2, 2, 60, 100}};
    SetTextBackground(Gfx.Yellow);
    for (const AlignCase& c : cases) {
        ClearScreen();
        SetTextAlign(c.h, c.v);
        OutTextAt(100, 100, text, Gfx.Blue);
        // The cell is painted in the background colour, the glyphs inside it.
        EXPECT_EQ(BoundsOf(C(Gfx.Yellow)), Rect(c.x, c.y, w, h)) << c.h << c.v;
        const Rect ink = BoundsOf(C(Gfx.Blue));
        EXPECT_FALSE(ink.isEmpty());
        EXPECT_TRUE(Rect(c.x, c.y, w, h).contains(ink)) << c.h << c.v;
    }
    EXPECT_EQ(Canvas.FontColour, C(Gfx.Blue));
}

TEST_F(PrimitivesTest, OddWidthCentredRoundsDown) {
    // A monospaced font of 8 pixels gives only even widths.
    SetFont("MS Sans Serif", 10, 0);
    std::string text = "I";
    while (TextWidth(text) % 2 == 0) text += "l";
    const int32_t w = TextWidth(text), h = Gfx.CharHeight;
    SetTextBackground(Gfx.Yellow);
    SetTextAlign(1, 1);
    OutTextAt(100, 100, text, Gfx.Black);
    EXPECT_EQ(BoundsOf(C(Gfx.Yellow)).topLeft(), Point(100 - w / 2, 100 - h / 2));
    EXPECT_EQ(w % 2, 1);
}

TEST_F(PrimitivesTest, TextWidthsFollowTheFontWhateverFontsCameBetween) {
    const std::string texts[] = {"20", " -10", "Analemma", "Tage "};
    struct FontCase {
        const char* name;
        int32_t size, bold;
    };
    const FontCase fonts[] = {{"Courier", 10, Regular}, {"Courier", 24, Bold},
                              {"MS Sans Serif", 12, Regular}};
    auto widths = [&] {
        std::vector<int32_t> w;
        for (const std::string& text : texts) w.push_back(TextWidth(text));
        return w;
    };
    std::vector<std::vector<int32_t>> first;
    for (const FontCase& f : fonts) {
        SetFont(f.name, f.size, f.bold);
        first.push_back(widths());
    }
    ASSERT_NE(first[0], first[1]);  // the fonts measure differently
    for (int i = 2; i >= 0; --i) {
        SetFont(fonts[i].name, fonts[i].size, fonts[i].bold);
        EXPECT_EQ(widths(), first[i]) << fonts[i].name << " " << fonts[i].size;
    }
    // A font restored after another measures as it did.
    Platform::SaveFont();
    SetFont(fonts[1].name, fonts[1].size, fonts[1].bold);
    EXPECT_EQ(widths(), first[1]);
    Platform::RestoreFont();
    EXPECT_EQ(widths(), first[0]);
}

TEST_F(PrimitivesTest, TransparentTextLeavesBackground) {
    SetFillColour(255, Gfx.LightGreen, Gfx.LightGreen);
    FillRect(0, 0, 200, 100);
    SetTextBackground(-1);
    SetTextAlign(0, 2);
    OutTextAt(10, 10, "T T", Gfx.Black);
    // Between and around the glyphs the green stays.
    const Rect cell(10, 10, TextWidth("T T"), Gfx.CharHeight);
    EXPECT_EQ(GetPixel(cell.left(), cell.top()), C(Gfx.LightGreen));
    EXPECT_EQ(GetPixel(cell.right(), cell.bottom()), C(Gfx.LightGreen));
    EXPECT_GT(Count(C(Gfx.LightGreen), cell), cell.width() * cell.height() / 2);
    EXPECT_GT(Count(C(Gfx.Black), cell), 0);
    // Next text with a background paints its cell again.
    SetTextBackground(Gfx.White);
    OutTextAt(10, 50, "T T", Gfx.Black);
    EXPECT_EQ(GetPixel(10, 50), WhitePixel);
}

// A text of the characters InkInsideCells knows, written over in its place
// with one as wide, leaves none of its ink.
TEST_F(PrimitivesTest, TheGlyphsKnownToStayInsideTheirCellsDo) {
    EXPECT_EQ(glyph_cells::GlyphsOutsideTheirCells(), "");
}

TEST_F(PrimitivesTest, UmlautsAreDrawnAsTheirOwnGlyphs) {
    SetTextAlign(0, 2);
    auto glyph = [](const std::string& text) {
        ClearScreen();
        OutTextAt(10, 10, text, Gfx.Black);
        return Snapshot(10, 10, 8, 15);
    };
    const Picture a = glyph("a"), ae = glyph(Win1252("ä")), q = glyph("?");
    const Picture sz = glyph(Win1252("ß")), deg = glyph(std::string(1, char(176)));
    EXPECT_NE(ae, a);
    EXPECT_NE(ae, q);
    EXPECT_NE(sz, q);
    EXPECT_NE(deg, q);
    EXPECT_NE(deg, glyph(" "));
    // The a-umlaut is the a with two dots above it: the lower part agrees.
    EXPECT_EQ(ae.copy(0, 8, 8, 7), a.copy(0, 8, 8, 7));
}

TEST_F(PrimitivesTest, WriteTextWrapsAtMaxX) {
    // Courier 10: 8 pixels a character; MaxX is 639.
    SetCursor(600, 100);
    WriteText("12345");  // 600 + 40 > 639: a new line
    EXPECT_EQ(Gfx.CursorX, Gfx.CharWidth + 40);
    EXPECT_EQ(Gfx.CursorY, 100 + Gfx.CharHeight);
    SetCursor(599, 100);
    WriteText("12345");  // 599 + 40 = 639: no wrap
    EXPECT_EQ(Gfx.CursorX, 639);
    EXPECT_EQ(Gfx.CursorY, 100);
}

TEST_F(PrimitivesTest, WriteTextAndWriteLinePlacement) {
    SetTextBackground(Gfx.Yellow);
    SetCursor(50, 100);
    WriteLine("abc");  // lower edge at CursorY
    EXPECT_EQ(BoundsOf(C(Gfx.Yellow)), Rect(50, 100 - 15, 24, 15));
    EXPECT_EQ(Gfx.CursorX, Gfx.CharWidth);
    EXPECT_EQ(Gfx.CursorY, 115);
    ClearScreen();
    SetCursor(50, 100);
    WriteText("abc");  // one line lower
    EXPECT_EQ(BoundsOf(C(Gfx.Yellow)), Rect(50, 100, 24, 15));
    EXPECT_EQ(Gfx.CursorX, 74);
    EXPECT_EQ(Gfx.CursorY, 100);
}

TEST_F(PrimitivesTest, WriteLineStopsAdvancingAtScreenHeight) {
    SetCursor(10, Gfx.ScreenHeight - 1);
    WriteLine("x");
    EXPECT_EQ(Gfx.CursorY, Gfx.ScreenHeight - 1 + Gfx.CharHeight);
    SetCursor(10, Gfx.ScreenHeight);
    WriteLine("x");
    WriteLine("y");
    EXPECT_EQ(Gfx.CursorY, Gfx.ScreenHeight);
}

TEST_F(PrimitivesTest, ColourIndexOutsideTableStaysInside) {
    DrawLine(10, 10, 20, 10, 256 + Gfx.Red);
    EXPECT_EQ(GetPixel(10, 10), C(Gfx.Red));
    DrawLine(10, 20, 20, 20, -1);
    EXPECT_EQ(GetPixel(10, 20), C(255));
    SetTextBackground(Gfx.White);
    OutTextAt(100, 100, "x", 1 << 30);
    SetFillColour(255, -7, 1000);
    FillRect(50, 50, 4, 4);
    EXPECT_EQ(GetPixel(0, 480), 0xFFFFFFFFu);  // no such pixel
}

}  // namespace

// On screens larger than the reference screen the same drawing, each program
// pixel a block of the screen's pixels: a one-wide line is as wide as the
// ratio, a curve drawn again in white leaves no trace among the screen's own
// pixels, and lines far outside are still cut at the screen.
TEST(LargeScreenPrimitives, RatioWideLinesErasedWithoutTraceAndClipped) {
    struct Screen {
        int32_t width, height;
        double ratio;
    };
    for (const Screen s : {Screen{3840, 2160, 2.0}, Screen{2560, 1440, 4.0 / 3}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        screen_fixture::OpenScreen(s.width, s.height);
        screen_fixture::StandardScreen();
        ASSERT_DOUBLE_EQ(PixelRatio(), s.ratio);
        const Platform::Surface fb = Platform::Framebuffer();
        auto count = [&](DeviceColour colour) {
            int64_t n = 0;
            for (int32_t y = 0; y < fb.Height; ++y)
                for (int32_t x = 0; x < fb.Width; ++x)
                    n += ColourOfPixel(fb.Pixels[int64_t(y) * fb.Stride + x]) == colour;
            return n;
        };
        const DeviceColour red = Gfx.ColourTable[Gfx.LightRed];
        // A level line of 100 program pixels (its last one left out).
        DrawLine(100, 300, 200, 300, Gfx.LightRed);
        const int64_t block = int64_t(std::lround(s.ratio)) * int64_t(std::lround(s.ratio));
        if (s.ratio == 2.0) EXPECT_EQ(count(red), 100 * block);
        else EXPECT_GT(count(red), 100);
        struct Shape { int32_t x1, y1, x2, y2, pen; };
        const std::vector<Shape> shapes = {{10, 10, 300, 37, 1}, {15, 200, 40, 20, 1},
                                           {300, 300, 301, 100, 2}, {600, 20, 20, 460, 3}};
        for (const Shape& sh : shapes) {
            SetPenWidth(sh.pen);
            DrawLine(sh.x1, sh.y1, sh.x2, sh.y2, Gfx.LightRed);
            SetFillColour(255, Gfx.Magenta, Gfx.Magenta);
            DrawEllipse(sh.x1, sh.y2, sh.pen * 7, -sh.pen * 5);
        }
        DrawLine(100, 300, 200, 300, Gfx.White);
        for (const Shape& sh : shapes) {
            SetPenWidth(sh.pen);
            DrawLine(sh.x1, sh.y1, sh.x2, sh.y2, Gfx.White);
            SetFillColour(255, Gfx.White, Gfx.White);
            DrawEllipse(sh.x1, sh.y2, sh.pen * 7, -sh.pen * 5);
        }
        EXPECT_EQ(count(WhitePixel), int64_t(fb.Width) * fb.Height);
        SetPenWidth(3);
        DrawLine(320, -100000, 320, 100000, Gfx.Green);
        DrawLine(-2000000000, 240, 2147483647, 240, Gfx.Blue);
        SetPenWidth(1);
        EXPECT_GE(count(Gfx.ColourTable[Gfx.Green]), int64_t(fb.Height));
        EXPECT_GE(count(Gfx.ColourTable[Gfx.Blue]), int64_t(fb.Width) - 3 * 2);
        EXPECT_EQ(GetPixel(320, 0), Gfx.ColourTable[Gfx.Green]);
        EXPECT_EQ(GetPixel(320, MaxY()), Gfx.ColourTable[Gfx.Green]);
    }
    screen_fixture::OpenScreen(640, 480);
}
