// The colour table, the colour variables, fill and frame settings, fonts and
// the kernel's start-up defaults.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/canvas.h"
#include "graphics/graphics.h"
#include "support/screen_fixture.h"

namespace {

// Checks the graphics settings held in Gfx by calling a setter and comparing the stored result.
// The tests fall into groups by starting state. FreshWindowTest opens a screen and applies only
// the start-up defaults, so it sees the table before SetStandardPalette has run. PaletteTest
// expects the standard colours to be loaded already. The plain tests at the end need no screen
// set-up, as they compare the results of pure conversions. Expected colours are built by Rgb,
// which puts red in the lowest byte, so Rgb(20, 40, 60) is 20 + 256 * 40 + 65536 * 60.
constexpr DeviceColour Rgb(uint32_t r, uint32_t g, uint32_t b) { return r + 256 * g + 65536 * b; }

class FreshWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen_fixture::OpenScreen(640, 480);
        screen_fixture::FreshStart();
    }
};

// The colour variables are indices into the table, and before the standard palette they are still
// 0. That is why White and Yellow are expected to be equal here.
TEST_F(FreshWindowTest, StartUpDefaults) {
    EXPECT_EQ(Gfx.HorizAlign, 0);
    EXPECT_EQ(Gfx.VertAlign, 0);
    EXPECT_EQ(Gfx.ColourMode, 1);
    EXPECT_EQ(Gfx.Language, 1);
    EXPECT_EQ(Gfx.FillColour, Rgb(255, 255, 255));
    EXPECT_TRUE(Gfx.FrameSolid);
    EXPECT_EQ(Gfx.FrameColour, 0);
    EXPECT_EQ(Gfx.TextBackground, 0);
    EXPECT_EQ(Gfx.White, 0);
    EXPECT_EQ(Gfx.Yellow, 0);
    EXPECT_TRUE(Gfx.StatusText.empty());
    EXPECT_TRUE(Gfx.DialogHint.empty());
    // Colour mode before the standard palette: all sixteen assignments land
    // in entry 0, the last one stays.
    EXPECT_EQ(Gfx.ColourTable[0], Rgb(0, 128, 128));
    for (int i = 1; i < 256; ++i) EXPECT_EQ(Gfx.ColourTable[i], 0u) << i;
}

// With ColourMode 0, InitWindowColours must leave entry 15 as the one white among the first
// sixteen. The mode has to be set before the call.
TEST_F(FreshWindowTest, MonochromeProvisionalTable) {
    Gfx.ColourMode = 0;
    InitWindowColours();
    for (int i = 0; i <= 14; ++i) EXPECT_EQ(Gfx.ColourTable[i], 0u) << i;
    EXPECT_EQ(Gfx.ColourTable[15], Rgb(255, 255, 255));
}

TEST_F(FreshWindowTest, StandardPaletteFillsTheTable) {
    // The standard colours after the factor 4, row by row.
    const DeviceColour standard[16] = {
        Rgb(0, 0, 0),       Rgb(0, 0, 160),     Rgb(0, 160, 0),     Rgb(0, 160, 160),
        Rgb(160, 28, 28),   Rgb(160, 0, 160),   Rgb(160, 120, 0),   Rgb(196, 196, 196),
        Rgb(104, 104, 104), Rgb(0, 0, 252),     Rgb(36, 252, 36),   Rgb(0, 252, 252),
        Rgb(252, 40, 40),   Rgb(176, 0, 252),   Rgb(252, 252, 72),  Rgb(252, 252, 252)};
    SetStandardPalette();
    for (int i = 0; i < 256; ++i) {
        // The sixteen colours repeat through the table, but pure white belongs to entry 15 alone:
        // entry 31 gives 31 % 16 = 15 and so holds Rgb(252, 252, 252).
        const DeviceColour expected = i == 15 ? Rgb(255, 255, 255) : standard[i % 16];
        EXPECT_EQ(Gfx.ColourTable[i], expected) << i;
    }
    // The order of this list is the check: each variable must equal its position, so Red, fifth in
    // the list, must be 4.
    const std::vector<int32_t> variables = {
        Gfx.Black, Gfx.Blue, Gfx.Green, Gfx.Cyan, Gfx.Red, Gfx.Magenta, Gfx.Brown,
        Gfx.LightGray, Gfx.DarkGray, Gfx.LightBlue, Gfx.LightGreen, Gfx.LightCyan,
        Gfx.LightRed, Gfx.LightMagenta, Gfx.Yellow, Gfx.White};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(variables[std::size_t(i)], i);
    EXPECT_EQ(Gfx.TextBackground, 15);
    // The round trip leaves pixel (0, 0) in the last colour set.
    EXPECT_EQ(GetPixel(0, 0), Rgb(255, 255, 255));
    // A second call gives the same table.
    DeviceColour before[256];
    std::copy(std::begin(Gfx.ColourTable), std::end(Gfx.ColourTable), before);
    SetStandardPalette();
    EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(Gfx.ColourTable)));
}

TEST_F(FreshWindowTest, PaletteEntryRoundTripAndIndexOutsideTable) {
    // The second argument multiplies each channel: 10, 20, 30 times 2 is stored as 20, 40, 60.
    SetPaletteEntry(200, 2, 10, 20, 30);
    EXPECT_EQ(Gfx.ColourTable[200], Rgb(20, 40, 60));
    EXPECT_EQ(GetPixel(0, 0), Rgb(20, 40, 60));
    DeviceColour before[256];
    std::copy(std::begin(Gfx.ColourTable), std::end(Gfx.ColourTable), before);
    // Writes outside 0..255 must be ignored, not wrapped. Wrapped to eight bits, 256 and 1 << 30
    // would overwrite entry 0, and -1 entry 255.
    SetPaletteEntry(256, 1, 1, 2, 3);
    SetPaletteEntry(-1, 1, 1, 2, 3);
    SetPaletteEntry(1 << 30, 1, 1, 2, 3);
    EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(Gfx.ColourTable)));
    // Reads do wrap, unlike writes: -1 gives entry 255 and 456 gives entry 200.
    EXPECT_EQ(PaletteColour(-1), Gfx.ColourTable[255]);
    EXPECT_EQ(PaletteColour(256 + 200), Gfx.ColourTable[200]);
}

class PaletteTest : public ScreenTest {};

struct FillCase {
    int32_t brightness, colour, frame;
    DeviceColour fill;
    // True when the frame index differs from the fill index; the indices are compared, not the
    // colours they hold.
    bool solid;
};

TEST_F(PaletteTest, FillColourLevels) {
    // The level is brightness * 1.15, at most 255, and each channel is scaled by level / 255 and
    // rounded. Brightness 100 gives 115, so red 252 becomes 113.6, stored as 114, and 40 becomes
    // 18.
    const std::vector<FillCase> cases = {
        {255, 4, 4, Rgb(160, 28, 28), false},     // level 293 clamped to 255
        {200, 15, 0, Rgb(230, 230, 230), true},   // level 230
        {221, 15, 15, Rgb(254, 254, 254), false}, // 254.15 -> 254
        {222, 15, 15, Rgb(255, 255, 255), false}, // 255.3 -> 255
        {255, 4, 20, Rgb(160, 28, 28), true},     // same colour, other index: framed
        {100, 12, 0, Rgb(114, 18, 18), true},     // level 115: 252/255*115, 40/255*115
        {0, 15, 0, Rgb(0, 0, 0), true},
    };
    for (const FillCase& c : cases) {
        SetFillColour(c.brightness, c.colour, c.frame);
        EXPECT_EQ(Gfx.FillColour, c.fill) << c.brightness << " " << c.colour;
        // SetFillColour must update the canvas brush at once, together with the stored colour.
        EXPECT_EQ(Canvas.BrushColour, c.fill);
        EXPECT_EQ(Gfx.FrameSolid, c.solid);
        EXPECT_EQ(Gfx.FrameColour, c.frame);
    }
}

TEST_F(PaletteTest, AlignmentBackgroundCursor) {
    SetTextAlign(2, 1);
    EXPECT_EQ(Gfx.HorizAlign, 2);
    EXPECT_EQ(Gfx.VertAlign, 1);
    // -1 is a real setting, text without a background, so it must be stored unchanged and not
    // wrapped into the table.
    SetTextBackground(-1);
    EXPECT_EQ(Gfx.TextBackground, -1);
    SetCursor(17, -4);
    EXPECT_EQ(Gfx.CursorX, 17);
    EXPECT_EQ(Gfx.CursorY, -4);
}

struct FontCase {
    const char* name;
    int32_t size, bold;
    const char* family;
    bool isBold;
    int32_t charWidth, charHeight;  // 0: not checked
};

TEST_F(PaletteTest, FontsByNameAndPointSize) {
    const std::vector<FontCase> cases = {
        {"Courier", 10, 0, "Liberation Mono", false, 8, 15},
        {"Courier", 12, 0, "Liberation Mono", false, 10, 18},
        {"Courier", 16, 1, "Liberation Mono", true, 0, 0},
        {"Courier", 10, 2, "Liberation Mono", false, 8, 15},  // only 1 is bold
        {"MS Sans Serif", 10, 0, "Liberation Sans", false, 0, 15},
        {"System", 10, 1, "Liberation Sans", true, 0, 0},
    };
    for (const FontCase& c : cases) {
        // The family and boldness Qt chose: tests/window/qtfonts_test.cpp.
        SetFont(c.name, c.size, c.bold);
        EXPECT_EQ(Gfx.CharWidth, TextWidth("T"));
        if (c.charWidth) {
            EXPECT_EQ(Gfx.CharWidth, c.charWidth) << c.name << " " << c.size;
        }
        if (c.charHeight) {
            EXPECT_EQ(Gfx.CharHeight, c.charHeight) << c.name << " " << c.size;
        }
    }
    // Whole-pixel advances: a monospaced text is its length times "T".
    SetFont("Courier", 10, 0);
    // The text has 13 characters, so at 8 pixels each it must measure 104.
    EXPECT_EQ(TextWidth("Analemma 2015"), 13 * 8);
    // SetFontSize keeps name and style.
    SetFont("Courier", 16, 1);
    SetFontSize(10);
    EXPECT_EQ(Gfx.CharHeight, 15);
}

// Pixels are points * 96 / 72, rounded to the nearest: 10 points give 13.33, so 13, and 8 points
// give 10.67, so 11.
TEST(PointSizes, At96DotsPerInch) {
    EXPECT_EQ(PointsToPixels(10), 13);
    EXPECT_EQ(PointsToPixels(12), 16);
    EXPECT_EQ(PointsToPixels(16), 21);
    EXPECT_EQ(PointsToPixels(8), 11);
    EXPECT_EQ(PointsToPixels(9), 12);
}

TEST(Text1252, ConversionsBothWays) {
    const std::string text = Win1252("Größe: 23° Änderung – 5 €");
    // The literal is split after \xDF because a hex escape takes in every hex digit that follows,
    // and the "e" would become part of it.
    EXPECT_EQ(text, std::string("Gr\xF6\xDF" "e: 23\xB0 \xC4nderung \x96 5 \x80"));
    EXPECT_EQ(Utf8From1252(text), "Größe: 23° Änderung – 5 €");
    // A byte that is not UTF-8 is taken as Windows-1252 already; a character
    // Windows-1252 lacks becomes '?'.
    EXPECT_EQ(Win1252("a\xE4z"), "a\xE4z");
    EXPECT_EQ(Win1252("Ω"), "?");
    // Every byte survives the round trip (through Qt's strings:
    // tests/window/qtfonts_test.cpp).
    std::string all;
    // Byte 0 is included, so the conversions must go by the string's length and not stop at a NUL.
    for (int i = 0; i < 256; ++i) all.push_back(char(i));
    EXPECT_EQ(Win1252(Utf8From1252(all)), all);
}

}  // namespace
