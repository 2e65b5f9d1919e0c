// The desktop platform's fonts and strings: the family and boldness Qt
// chooses for the program's font names, and its conversions of
// Windows-1252 texts.

#include <QFontInfo>
#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/canvas.h"
#include "graphics/graphics.h"
#include "platform/qt/qtplatform.h"
#include "support/glyph_cells.h"
#include "support/screen_fixture.h"
#include "texts/encoding.h"

namespace {

class QtFontTest : public ScreenTest {};

TEST_F(QtFontTest, FamilyAndBoldnessOfTheProgramsFontNames) {
    const struct {
        const char* name;
        int32_t size, bold;
        const char* family;
        bool isBold;
    } cases[] = {
        {"Courier", 10, 0, "Liberation Mono", false}, {"Courier", 12, 0, "Liberation Mono", false},
        {"Courier", 16, 1, "Liberation Mono", true},  {"Courier", 10, 2, "Liberation Mono", false},
        {"MS Sans Serif", 10, 0, "Liberation Sans", false}, {"System", 10, 1, "Liberation Sans", true},
    };
    for (const auto& c : cases) {
        SetFont(c.name, c.size, c.bold);
        const QFontInfo info(*Canvas.Font);
        EXPECT_EQ(info.family().toStdString(), c.family) << c.name << " " << c.size;
        EXPECT_EQ(info.bold(), c.isBold) << c.name << " " << c.size << " " << c.bold;
    }
    // SetFontSize keeps name and style.
    SetFont("Courier", 16, 1);
    SetFontSize(10);
    EXPECT_TRUE(QFontInfo(*Canvas.Font).bold());
    EXPECT_EQ(QFontInfo(*Canvas.Font).family(), "Liberation Mono");
}

// A text of the characters InkInsideCells knows, written over in its place
// with one as wide, leaves none of its ink.
TEST_F(QtFontTest, TheGlyphsKnownToStayInsideTheirCellsDo) {
    EXPECT_EQ(glyph_cells::GlyphsOutsideTheirCells(), "");
}

TEST(QtText1252, ConversionsBothWays) {
    const std::string text = Win1252("Größe: 23° Änderung – 5 €");
    EXPECT_EQ(QStringFrom1252(text), QString::fromUtf8("Größe: 23° Änderung – 5 €"));
    EXPECT_EQ(Win1252FromQString(QString::fromUtf8("Größe: 23° Änderung – 5 €")), text);
    // Every byte survives the round trip through Qt.
    std::string all;
    for (int i = 0; i < 256; ++i) all.push_back(char(i));
    EXPECT_EQ(Win1252FromQString(QStringFrom1252(all)), all);
}

}  // namespace
