// The Sun's day at the observer's latitude on the screen: the text block's
// lines (the latitude, the noon altitude, sunrise and sunset), and with "u"
// the year's sunrise and sunset in the year diagram on a scale of hours of
// their own, each curve with its earliest and latest day marked.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "analemma/observer.h"
#include "analemma/program.h"
#include "analemma/screen.h"
#include "analemma/sunmodel.h"
#include "analemma/suntimes.h"
#include "analemma/year.h"
#include "graphics/graphics.h"
#include "maths/maths.h"
#include "texts/texts.h"
#include "window/window.h"

namespace {

// The hours' scale: the whole day, a tick every three hours, labelled every
// six (the axes label every other tick; so 8 h, which would meet the last
// day's label under the day axis, has none).
constexpr Real DayHours = 24.0L;
constexpr Real HourTickStep = 3.0L;
constexpr Real MinutesPerHour = 60.0L;
constexpr int32_t MinutesPerDay = 1440;
// Where the diagram is narrower than this (pixels), a third scale beside the
// two of the equation of time and the true solar day would crowd their
// curves: "u" then takes the true solar day's place and scale.
constexpr int32_t ThirdScaleMinWidth = 1000;
// The curves and their marks.
constexpr int32_t SunTimesPen = 2;         // pixels
constexpr int32_t SunTimesMarkRadius = 4;  // pixels
constexpr int32_t MarkLabelGap = 3;        // pixels between a mark and its date
// The day axis's labels and its title take this many text rows below it.
constexpr int DayAxisLabelRows = 3;
// Two days' times further apart than this have passed midnight between
// them (near polar day): the curve is not joined there.
constexpr Real WrapJump = 12.0L;  // hours
// The axes' tick length, as the axes draw them on a screen this wide.
constexpr int32_t WideScreen = 800;
constexpr int32_t LongTick = 10, ShortTick = 5;
// The true solar day's labels reach this many characters (of the axes'
// bold font) left of their ticks: "-25".
constexpr int SecondsLabelChars = 3;

// The text block's lines of the Sun's day: a column right of the
// declination's, on its rows.
constexpr int32_t LineStep = 16;          // pixels, as the text block's
constexpr int SunLinesColumn = 21;        // characters right of that column
constexpr int SunLinesFirstRow = 5;       // the declination's row
constexpr int SunLinesChars = 28;         // label and value, blanks after
constexpr int SunLinesRows = 4;

int32_t Tick() { return MaxX() >= WideScreen ? LongTick : ShortTick; }

std::string ClockText(Real hours) {
    int32_t minutes = int32_t(std::lround(hours * MinutesPerHour));
    if (minutes >= MinutesPerDay) minutes -= MinutesPerDay;
    char text[16];
    std::snprintf(text, sizeof text, "%2d:%02d", int(minutes / 60), int(minutes % 60));
    return text + Text(TextKey::UnitLocalMeanTime);
}

// The hours' axis of the diagram, in the diagram's world window of hours.
void SetHoursWindow() {
    SetViewport(DiagramLeft, DiagramRight(), DiagramTop, DiagramBottom());
    SetWorldWindow(0, DaysPerPass, 0, DayHours);
}

// The screen column of the third scale's axis: left of the true solar
// day's labels, a character apart.
int32_t ThirdScaleX() {
    SetFont("Courier", 10, Bold);
    const int32_t x =
        DiagramRight() - 2 * Tick() - (SecondsLabelChars + 1) * Gfx.CharWidth - Tick();
    SetFont("Courier", 10, Regular);
    return x;
}

// The left edge of the hours' labels (the scale's or the seconds' place).
int32_t HourLabelsLeft() {
    SetFont("Courier", 10, Bold);
    const int32_t axis = SunTimesScaleFits() ? ThirdScaleX() : DiagramRight();
    const int32_t left = axis - 2 * Tick() - SecondsLabelChars * Gfx.CharWidth;
    SetFont("Courier", 10, Regular);
    return left;
}

void DrawThirdScale() {
    SetHoursWindow();
    const int32_t x = ThirdScaleX();
    const Real worldX = Real(x - DiagramLeft) * DaysPerPass / Real(DiagramRight() - DiagramLeft);
    SetPenWidth(1);
    SetFont("Courier", 10, Bold);
    DrawYAxis("", SunTimesColour(), SunTimesColour(), worldX, 0, 0, DayHours, HourTickStep,
              NumberFormat(2, 0));
    // Its title at the bottom, clear of the two other scales' titles at the
    // top.
    SetTextAlign(AlignRight, AlignBottom);
    OutTextAt(x - Tick(), DiagramBottom() - 1, Text(TextKey::SunTimesScale), SunTimesColour());
    SetFont("Courier", 10, Regular);
}

// A mark on the curve at the day, its date above (a latest time) or below
// (an earliest) it, kept inside the diagram left of the hours' labels.
void DrawMark(const SunTimesYear& y, int day, Real hours, bool above) {
    if (day < 0) return;
    const int32_t x = WorldToScreenX(day), yy = WorldToScreenY(hours);
    SetFillColour(255, SunTimesColour(), SunTimesColour());
    SetPenWidth(1);
    DrawEllipse(x, yy, SunTimesMarkRadius, SunTimesMarkRadius);
    const std::string date = DateText(y.Dates[day].Day, y.Dates[day].Month);
    const int32_t width = TextWidth(date);
    const int32_t left = std::clamp(x - width / 2, DiagramLeft, HourLabelsLeft() - width);
    // Off the day axis's labels and title under the axis (at 12 h, the
    // middle of the diagram): to the mark's other side if need be.
    const int32_t axis = WorldToScreenY(DayHours / 2);
    const int32_t reach = SunTimesMarkRadius + MarkLabelGap + Gfx.CharHeight;
    auto onAxisLabels = [&](bool up) {
        const int32_t top = up ? yy - reach : yy + reach - Gfx.CharHeight;
        return top < axis + DayAxisLabelRows * Gfx.CharHeight && top + Gfx.CharHeight > axis;
    };
    // And inside the diagram, off the titles above it.
    auto outside = [&](bool up) {
        return up ? yy - reach < DiagramTop : yy + reach > DiagramBottom();
    };
    if ((onAxisLabels(above) || outside(above)) && !onAxisLabels(!above) && !outside(!above))
        above = !above;
    SetTextAlign(AlignLeft, above ? AlignBottom : AlignTop);
    OutTextAt(left, above ? yy - SunTimesMarkRadius - MarkLabelGap
                          : yy + SunTimesMarkRadius + MarkLabelGap,
              date, SunTimesColour());
}

}  // namespace

int32_t SunTimesColour() { return Gfx.Brown; }

bool SunTimesScaleFits() { return DiagramRight() - DiagramLeft >= ThirdScaleMinWidth; }

bool SunTimesReplaceDayLength() { return Prog.ShowSunTimes && !SunTimesScaleFits(); }

void DrawSunTimesAxis() {
    SetHoursWindow();
    DrawYAxis(Text(TextKey::SunTimesScale), SunTimesColour(), SunTimesColour(), DaysPerPass, 0, 0,
              DayHours, HourTickStep, NumberFormat(2, 0));
}

void DrawSunTimesDiagram() {
    const SunTimesYear& y = SunTimesOfYear();
    SetHoursWindow();
    SetFont("Courier", 10, Regular);
    {
        // Inside the diagram's frame, as far as the other curves' ink.
        SetClipArea(Gfx.ViewLeft - CurveInkReach, Gfx.ViewTop - CurveInkReach,
                    Gfx.ViewRight + CurveInkReach, Gfx.ViewBottom + CurveInkReach);
        SetPenWidth(SunTimesPen);
        for (Real SunTimes::*field : {&SunTimes::Rise, &SunTimes::Set}) {
            for (int d = 1; d < SunTimesDays; ++d) {
                const SunTimes &a = y.Days[d - 1].Times, &b = y.Days[d].Times;
                if (a.Kind != DaylightKind::RisesAndSets || b.Kind != DaylightKind::RisesAndSets)
                    continue;
                if (std::fabs(a.*field - b.*field) > WrapJump) continue;
                DrawLine(WorldToScreenX(d - 1), WorldToScreenY(a.*field), WorldToScreenX(d),
                         WorldToScreenY(b.*field), SunTimesColour());
            }
        }
        DrawMark(y, y.EarliestRise, y.EarliestRise < 0 ? 0 : y.Days[y.EarliestRise].Times.Rise, false);
        DrawMark(y, y.LatestRise, y.LatestRise < 0 ? 0 : y.Days[y.LatestRise].Times.Rise, true);
        DrawMark(y, y.EarliestSet, y.EarliestSet < 0 ? 0 : y.Days[y.EarliestSet].Times.Set, false);
        DrawMark(y, y.LatestSet, y.LatestSet < 0 ? 0 : y.Days[y.LatestSet].Times.Set, true);
        EndClipArea();
    }
    // The scale's labels over the curves that pass under them.
    if (SunTimesScaleFits()) DrawThirdScale();
    SetFillColour(255, Gfx.White, Gfx.White);
    SetTextAlign(AlignLeft, AlignBottom);
}

bool SunLinesShown() { return Observer.Latitude != DefaultLatitude || Prog.ShowSunTimes; }

bool SunLinesReplaceMotions(int32_t x1, int32_t y0) {
    if (!SunLinesShown()) return false;
    const SkySquare sky = SkyPlace();
    const int32_t right = x1 + (SunLinesColumn + SunLinesChars) * Gfx.CharWidth;
    // The column's last row's bottom, its descenders included.
    const int32_t bottom = y0 + (SunLinesFirstRow + SunLinesRows - 1) * LineStep + Gfx.CharHeight;
    const bool besideSky = right <= sky.Left - SkyInkReach;
    const bool aboveSky = bottom < sky.Top - SkyTitleRoom;
    return !(besideSky || aboveSky);
}

void DrawSunLines(int32_t x1, int32_t y0) {
    if (!SunLinesShown()) return;
    SetTextAlign(AlignLeft, AlignBottom);
    // Beside the declination's column, on its rows; or in the daily motions'
    // rows, the " = " under the declination's, the latitude in the free row
    // above it.
    const bool inMotionRows = SunLinesReplaceMotions(x1, y0);
    const int32_t x =
        inMotionRows ? x1 + (int32_t(Text(TextKey::LabelDelta).size()) -
                             int32_t(Text(TextKey::LabelSunrise).size())) * Gfx.CharWidth
                     : x1 + SunLinesColumn * Gfx.CharWidth;
    auto line = [&](int row, std::string text) {
        // Blanks up to the line's width cover a longer text of an earlier step
        // (or the daily motions a redraw left).
        if (text.size() < std::size_t(SunLinesChars)) text.resize(SunLinesChars, ' ');
        const int shown = inMotionRows ? SunLinesFirstRow + (row == 0 ? -1 : row) : SunLinesFirstRow + row;
        TextBlockLine(x, y0 + shown * LineStep, text, Gfx.Black);
    };
    const Real latitude = Observer.Latitude;
    if (latitude != DefaultLatitude) {
        std::string place = FormatReal(std::fabs(latitude), NumberFormat(2, 1)) + Maths.DegreeSign;
        if (latitude != 0)
            place += Text(latitude > 0 ? TextKey::LatitudeNorth : TextKey::LatitudeSouth);
        line(0, Text(TextKey::LabelLatitude) + place);
    }
    const SunDay day = SunDayAt(latitude, Sun.SunDeclination, Year.EquationOfTime);
    line(1, Text(TextKey::LabelNoonAltitude) + FormatReal(day.NoonAltitude, NumberFormat(2, 1)) +
                Maths.DegreeSign);
    std::string rise, set;
    switch (day.Times.Kind) {
    case DaylightKind::RisesAndSets:
        rise = ClockText(day.Times.Rise);
        set = ClockText(day.Times.Set);
        break;
    case DaylightKind::MidnightSun:
        rise = set = Text(TextKey::MidnightSun);
        break;
    case DaylightKind::PolarNight:
        rise = set = Text(TextKey::PolarNight);
        break;
    }
    line(2, Text(TextKey::LabelSunrise) + rise);
    line(3, Text(TextKey::LabelSunset) + set);
}
