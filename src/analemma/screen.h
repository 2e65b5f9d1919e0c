// The places of the screen's parts, computed from MaxX() and MaxY() at each
// call, and the texts of the headline, the key help and the speed hint.
#pragma once

#include <cstdint>
#include <string>

#include "analemma/keys.h"
#include "maths/maths.h"

// The square of the celestial sphere: its centre lies on the bottom row, so
// only the upper half is seen. The side is the screen's height, unless the
// screen is too narrow for that next to the text block: then it shrinks so
// that the sphere stays right of the text block.
struct SkySquare {
    int32_t Left = 0, Right = 0, Top = 0, Bottom = 0;  // the viewport
    int32_t Side = 0;                                  // pixels
};
SkySquare SkyPlace();
// The sky's tilt for an observer at the latitude (degrees, north positive):
// the sphere turned about the east-west axis by 90 - latitude, so that
// the celestial pole stands |latitude| above the horizon and the equator's
// highest point 90 - |latitude|. On and north of the equator the picture is
// the noon view looking south (seen from inside, or from the south outside);
// south of it the view looking north, which is the same turned half round
// about the vertical: east and west change sides, and the Sun culminates
// higher in December than in June.
bool SkyLooksNorth(Real latitude);
void SkyViewMatrix(bool inside, Real latitude, Matrix& M);
// Paints the sky's area white from the row top down to the bottom row, as
// wide as the sky draws: its widest lines (three pixels, with round ends)
// reach SkyInkReach pixels beyond its square on either side.
void ClearSky(int32_t top);
constexpr int32_t SkyInkReach = 2;
// Height above the sky's square that holds its two title lines, in pixels.
constexpr int32_t SkyTitleRoom = 50;

// The sphere's square keeps this far from the screen's right edge, and never
// reaches left of SkyLeftLimit (where the text block ends), in pixels.
constexpr int32_t SkyRightMargin = 100;
constexpr int32_t SkyLeftLimit = 540;
// The smallest side the sphere shrinks to on a narrow screen, in pixels.
constexpr int32_t SkyMinimumSide = 200;

// The analemma diagram's box: from AnalemmaTop down to AnalemmaBottom(), at
// the left edge, in pixels.
constexpr int32_t AnalemmaLeft = 0, AnalemmaRight = 200, AnalemmaTop = 200;
constexpr int32_t AnalemmaBottomMargin = 200;
constexpr int32_t AnalemmaCentreX = (AnalemmaLeft + AnalemmaRight) / 2;
int32_t AnalemmaBottom();  // MaxY() - 200
// The box's lowest row free of the key help, which may reach into the box
// from below: what clears or labels the box stops above it.
int32_t AnalemmaFreeBottom();  // min(AnalemmaBottom(), KeyHelpTop())
// The diagram's viewport inside that box: the box itself as high as on the
// reference screen; on a lower screen as much narrower as it is lower,
// centred across, so that the figure of eight keeps its shape; never higher
// than on the reference screen.
struct AnalemmaFrame {
    int32_t Left = 0, Right = 0, Top = 0, Bottom = 0;
};
AnalemmaFrame AnalemmaViewport();
// Its world window: the equation of time in minutes across, the declination
// in degrees up, each from -range to range.
constexpr Real AnalemmaZRange = 23.5L, AnalemmaDeclinationRange = 30.0L;

// The key help, the speed hint and the pause text stand on rows counted up
// from BottomGap pixels above the bottom edge.
constexpr int32_t BottomGap = 5;

// The colours of the equation of time's two parts: their curves, legends and
// values, and the mean Suns on the sky they are measured from.
int32_t EccentricityPartColour();
int32_t ObliquityPartColour();

// The year diagram's viewport (the same for both curves).
constexpr int32_t DiagramLeft = 250, DiagramTop = 50, DiagramRightMargin = 50;
int32_t DiagramRight();   // MaxX() - 50
int32_t DiagramBottom();  // MaxY()/2 - 50
// How far the curves' ink reaches beyond the point a value is drawn at: a
// dot's radius (3) and half the widest pen (3), rounded up. The curves are
// clipped this far outside the diagram's frame, so that a value on the edge
// keeps its whole dot and pen.
constexpr int32_t CurveInkReach = 5;

// The headline for the shown curves and the orbit, in Windows-1252; with
// sunTimes, for sunrise and sunset shown in the true solar day's place.
std::string HeadlineText(bool equationOfTime, bool dayLength, bool withEccentricity,
                         bool withObliquity, bool sunTimes = false);
// The longest headline: its box is painted white before a new one is drawn.
std::string LongestHeadline();
// The headline's size in points, and the least it shrinks to on a narrow
// screen.
constexpr int32_t HeadlinePoints = 16, MinHeadlinePoints = 8;

// The key help: the text of row k (0 at the bottom, 13 at the top; row 2 is
// left free for the speed hint, its text is empty), Windows-1252. Where the
// latitude is not the default, the row of "m" names "u" as well.
std::string KeyHelpRow(int k);
constexpr int KeyHelpRows = 14;
static_assert(KeyHelpRows == KeyHelpHeadingRow + 1);
// The top pixel row of the key help's top row, in the current font.
int32_t KeyHelpTop();
// The hint for the arrow keys, shown while the run goes on by itself.
std::string SpeedHintText();

// A line of the text block under the year diagram, its left end at x and
// its bottom at y, in the current font with its background. The block's
// lines are gathered and written in their order when it is complete
// (WriteTextBlock); a replay of the year (RedrawYear) gathers those of all
// its steps and writes them at its last. A line that a later one at the
// same place covers, as wide or wider and with an opaque background, leaves
// no pixel of its own there when its glyphs' ink stays inside their cells
// (InkInsideCells), and is left out.
void TextBlockLine(int32_t x, int32_t y, const std::string& text, int32_t colour);
void WriteTextBlock();
// Forgets the lines gathered and not yet written (a new screen).
void DropTextBlock();

// The Sun's day at the observer's latitude (sunscreen.cpp). Its lines in
// the text block (the latitude, the noon altitude, sunrise and sunset), in
// a column right of the declination's from its row on: shown where the
// latitude is not the default one or "u" is on (the default screen stays as
// it was).
bool SunLinesShown();
// Where the Sun's column right of the text block would meet the sky (or its
// titles), its lines take the rows of the daily motions instead, under the
// latitude's line in the free row above the declination.
bool SunLinesReplaceMotions(int32_t x1, int32_t y0);
void DrawSunLines(int32_t x1, int32_t y0);
// "u": the year's sunrise and sunset in the year diagram, on a third scale
// of hours inside its right edge where the diagram is wide enough, or else
// in the true solar day's place (its curve left out, its scale replaced by
// the hours', the headline saying so).
bool SunTimesScaleFits();
bool SunTimesReplaceDayLength();  // "u" on, and no room for a third scale
void DrawSunTimesAxis();          // the hours' scale in the seconds' place
void DrawSunTimesDiagram();       // the curves, their marks, the third scale
int32_t SunTimesColour();

// The date of the text block in the current language, six characters wide:
// "29.12.", " 3. 1."; in English "29 Dec", " 3 Jan".
std::string DateText(int32_t day, int32_t month);
