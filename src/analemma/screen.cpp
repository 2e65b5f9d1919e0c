// The year's run on the screen: the set-up screen with its headline, axes and
// key help; each time step's two curves, text block, sky picture and
// analemma point. The numbers come from the year's computation (year.h);
// this file only draws them.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "analemma/keys.h"
#include "analemma/months.h"
#include "analemma/observer.h"
#include "analemma/orbitpanel.h"
#include "analemma/program.h"
#include "analemma/screen.h"
#include "analemma/sunmodel.h"
#include "analemma/units.h"
#include "analemma/year.h"
#include "graphics/graphics.h"
#include "maths/maths.h"
#include "sphere/sphere.h"
#include "texts/texts.h"
#include "window/window.h"

namespace {

// The year diagram: 366 days across; the equation of time in minutes and the
// day-length deviation in seconds up the two sides.
constexpr Real DiagramDays = DaysPerPass;
constexpr Real EquationOfTimeRange = 20.0L;  // minutes
constexpr Real DayLengthRange = 30.0L;       // seconds
// Two day-length values this far apart or more are not joined (seconds).
constexpr Real DayLengthJump = 5.0L;
constexpr int32_t CurvePointRadius = 3;  // pixels
// A dot drawn with the equation of time's pen (3 wide) and a pixel more.
static_assert(CurveInkReach >= CurvePointRadius + 3 / 2 + 1);

// The analemma diagram (its box in screen.h): the equation of time in
// minutes across, the declination in degrees up.
// The speed hint's row of the key help.
constexpr int SpeedHintRow = 2;

// Text block: lines 16 pixels apart; the second group starts five lines
// below the date and 12 characters further right.
constexpr int32_t LineStep = 16;
constexpr int32_t TextBlockBelowDiagram = 50;
constexpr int32_t IndentChars = 12;

// The text block's lines gathered and not yet written, in their order, and
// the font measures, background and clip they are written with.
struct GatheredLine {
    int32_t X = 0, Y = 0, Width = 0, Colour = 0;
    bool InCells = false;  // its ink inside its characters' cells
    std::string Text;
};
struct GatheredBlock {
    std::vector<GatheredLine> Lines;
    int32_t CharWidth = 0, CharHeight = 0, Background = -1;
};
GatheredBlock Gathered;

std::string DegreesPerDay(Real value) {
    return FormatReal(value, NumberFormat(1, 3)) + Maths.DegreeSign + Text(TextKey::UnitPerDay);
}

void DrawPartsValues(int32_t x0, int32_t y0);

}  // namespace

void TextBlockLine(int32_t x, int32_t y, const std::string& text, int32_t colour) {
    GatheredBlock& block = Gathered;
    // Another font or background, or a clip, than the lines gathered so far
    // have: those are written first, this one at once.
    if (!block.Lines.empty() && (block.CharWidth != Gfx.CharWidth ||
                                 block.CharHeight != Gfx.CharHeight ||
                                 block.Background != Gfx.TextBackground))
        WriteTextBlock();
    if (Gfx.Clipping) {
        WriteTextBlock();
        OutTextAt(x, y, text, colour);
        return;
    }
    block.CharWidth = Gfx.CharWidth;
    block.CharHeight = Gfx.CharHeight;
    block.Background = Gfx.TextBackground;
    const bool inCells = InkInsideCells(text);
    const int32_t width = inCells ? int32_t(text.size()) * Gfx.CharWidth : TextWidth(text);
    if (block.Background != -1)
        std::erase_if(block.Lines, [&](const GatheredLine& earlier) {
            return earlier.X == x && earlier.Y == y && earlier.Width <= width && earlier.InCells;
        });
    block.Lines.push_back({x, y, width, colour, inCells, text});
}

void WriteTextBlock() {
    SetTextAlign(AlignLeft, AlignBottom);
    for (const GatheredLine& line : Gathered.Lines)
        OutTextAt(line.X, line.Y, line.Text, line.Colour);
    Gathered.Lines.clear();
}

void DropTextBlock() { Gathered.Lines.clear(); }

namespace {

// Lines of the text block under the year diagram. A line that is not due is
// not written at all, so its last text stays in place. The lines the same at
// every step of a pass (the orbit's factors, the mean motion) are left out
// when sameLines is false: in a replay's steps before its last, which
// writes them in the same place. Those steps' lines are gathered for the
// last one, which writes the block.
void DrawTextBlock(bool sameLines) {
    SetTextAlign(AlignLeft, AlignBottom);
    const int32_t black = Gfx.Black;
    const int32_t x0 = WorldToScreenX(0) - Gfx.CharWidth;
    const int32_t y0 = WorldToScreenY(-DayLengthRange) + TextBlockBelowDiagram;
    const int32_t x1 = x0 + IndentChars * Gfx.CharWidth;

    TextBlockLine(x0, y0, Text(TextKey::LabelDate) + DateText(Year.Date.Day, Year.Date.Month),
                  black);
    if (sameLines && Sun.ObliquityFactor != 1)
        TextBlockLine(x0, y0 + LineStep,
                      Text(TextKey::LabelObliquityFactor) + Sun.ObliquityFactorText, black);
    if (sameLines && Sun.EccentricityFactor != 1)
        TextBlockLine(x0, y0 + 2 * LineStep,
                      Text(TextKey::LabelEccentricityFactor) + Sun.EccentricityFactorText, black);
    if (sameLines && Sun.PerihelionShift != 0)
        TextBlockLine(x0, y0 + 3 * LineStep,
                      Text(TextKey::LabelPerihelionShift) + Sun.PerihelionShiftText +
                          Text(TextKey::UnitDays),
                      black);

    const Real deltaDegrees = Sun.SunDeclination / DegToRad;
    TextBlockLine(x1, y0 + 5 * LineStep,
                  Text(TextKey::LabelDelta) + FormatReal(deltaDegrees, NumberFormat(2, 1)) +
                      Maths.DegreeSign,
                  black);
    // The daily motions after a jump in time or across 0 degrees are not
    // motions of the Sun; they stay unshown.
    constexpr Real ShownMotionLimit = 180.0L;  // degrees per day
    const bool motions = !SunLinesReplaceMotions(x1, y0);
    if (motions && Sun.VLambda < ShownMotionLimit)
        TextBlockLine(x1, y0 + 6 * LineStep,
                      Text(TextKey::LabelVLambda) + DegreesPerDay(Sun.VLambda), black);
    if (motions && Sun.VAlpha < ShownMotionLimit)
        TextBlockLine(x1, y0 + 7 * LineStep,
                      Text(TextKey::LabelVAlpha) + DegreesPerDay(Sun.VAlpha), black);
    if (motions && sameLines)
        TextBlockLine(x1, y0 + 8 * LineStep,
                      Text(TextKey::LabelVAlphaMean) +
                          DegreesPerDay(Sun.OrbitElements.MeanMotion / DegToRad),
                      black);
    DrawPartsValues(x0, y0);
    DrawSunLines(x1, y0);
    if (sameLines) WriteTextBlock();
}

// Keeps the drawing inside the current viewport, widened by the given
// margin, until End or the end of its scope: a curve whose values leave its
// world window is cut there.
class ClipToViewport {
public:
    explicit ClipToViewport(int32_t margin = 0) {
        SetClipArea(Gfx.ViewLeft - margin, Gfx.ViewTop - margin, Gfx.ViewRight + margin,
                    Gfx.ViewBottom + margin);
    }
    ~ClipToViewport() { End(); }
    ClipToViewport(const ClipToViewport&) = delete;
    ClipToViewport& operator=(const ClipToViewport&) = delete;
    void End() {
        if (active_) EndClipArea();
        active_ = false;
    }

private:
    bool active_ = true;
};

void SetDiagram(Real range) {
    SetViewport(DiagramLeft, DiagramRight(), DiagramTop, DiagramBottom());
    SetWorldWindow(0, DiagramDays, -range, range);
}

// --- The equation of time's two parts ("k") ------------------------------

// Their curves are thinner than the whole one, their dots smaller.
constexpr int32_t PartPen = 2;          // pixels
constexpr int32_t PartPointRadius = 2;  // pixels
// The legends stand at the diagram's top from this day on, one text line
// apart, each with a piece of its curve in front: for two months and more
// from there every curve of the orbit kept stays below +12 minutes (the
// day length below +18 seconds), under the two lines.
constexpr Real LegendDay = 40.0L;
constexpr int32_t LegendGap = 4;     // pixels below the diagram's top
constexpr int32_t LegendSample = 24;  // pixels
// The text block's lines of the parts, below its last line.
constexpr int PartsFirstLine = 9;
constexpr int PartsLineCount = 3;
constexpr int PartsLineChars = 35;  // label and value

struct PartCurve {
    const YearCurve& Curve;
    int32_t Colour;
};

// The legends' lower edge and left edge, in the equation of time's diagram.
int32_t LegendBottom() {
    return WorldToScreenY(EquationOfTimeRange) + LegendGap + 2 * Gfx.CharHeight;
}
int32_t LegendLeft() { return WorldToScreenX(LegendDay); }

void DrawPartsLegends() {
    SetFont("Courier", 10, Regular);
    SetTextAlign(AlignLeft, AlignBottom);
    const int32_t x = LegendLeft();
    int32_t y = LegendBottom();
    for (const TextKey key : {TextKey::PartObliquity, TextKey::PartEccentricity}) {
        const int32_t colour =
            key == TextKey::PartEccentricity ? EccentricityPartColour() : ObliquityPartColour();
        SetPenWidth(PartPen);
        const int32_t middle = y - Gfx.CharHeight / 2;
        DrawLine(x, middle, x + LegendSample, middle, colour);
        OutTextAt(x + LegendSample + Gfx.CharWidth, y, Text(key), colour);
        y -= Gfx.CharHeight;
    }
}

// The parts' pieces of this step in the equation of time's diagram (set);
// with "k" off, what an earlier pass left of them there is taken away. The
// legends over them are left to a later step when one follows in a replay.
void DrawPartsStep(int32_t step, Real xPrev, Real xNow, bool legends) {
    if (PartsDrawingLeftOut) return;
    uint8_t& there = Prog.PartsOnDiagram[step];
    if (step == 0 || (!Prog.DrawParts && there == 0)) return;
    const YearParts& parts = PartsOfYear();
    const ClipToViewport clip;
    SetPenWidth(PartPen);
    for (const PartCurve& p : {PartCurve{parts.Eccentricity, EccentricityPartColour()},
                               PartCurve{parts.Obliquity, ObliquityPartColour()}}) {
        const int32_t c = Prog.DrawParts ? p.Colour : Gfx.White;
        const int32_t x = WorldToScreenX(xNow), y = WorldToScreenY(p.Curve.Z[step]);
        if (Prog.DrawParts || (there & PartsLine))
            DrawLine(WorldToScreenX(xPrev), WorldToScreenY(p.Curve.Z[step - 1]), x, y, c);
        if (Prog.DrawParts ? Prog.DiagramPoints : (there & PartsDot) != 0) {
            SetFillColour(255, c, c);
            DrawEllipse(x, y, PartPointRadius, PartPointRadius);
        }
    }
    if (Prog.DrawParts) {
        there = uint8_t(PartsLine | (there & PartsDot) | (Prog.DiagramPoints ? PartsDot : 0));
        if (legends) DrawPartsLegends();
    } else {
        there = 0;
    }
}

// The whole equation of time and its parts at this step, in the text block
// whose first line is at (x0, y0).
void DrawPartsValues(int32_t x0, int32_t y0) {
    if (PartsDrawingLeftOut || !Prog.DrawParts) return;
    const YearParts& parts = PartsOfYear();
    const int32_t step = ComputedStep();
    struct Line {
        TextKey Label;
        Real Value;
        int32_t Colour;
    };
    const Line lines[PartsLineCount] = {
        {TextKey::LabelPartsTotal, Year.EquationOfTime, Gfx.LightRed},
        {TextKey::LabelPartEccentricity, parts.Eccentricity.Z[step], EccentricityPartColour()},
        {TextKey::LabelPartObliquity, parts.Obliquity.Z[step], ObliquityPartColour()},
    };
    for (int k = 0; k < PartsLineCount; ++k) {
        std::string text = Text(lines[k].Label) + FormatReal(lines[k].Value, NumberFormat(2, 2)) +
                           Text(TextKey::UnitMinutes);
        // Blanks up to the line's width cover a longer value of an earlier step.
        if (text.size() < std::size_t(PartsLineChars)) text.resize(PartsLineChars, ' ');
        TextBlockLine(x0, y0 + (PartsFirstLine + k) * LineStep, text, lines[k].Colour);
    }
}

}  // namespace

bool PartsDrawingLeftOut = false;

int32_t EccentricityPartColour() { return Gfx.Green; }
int32_t ObliquityPartColour() { return Gfx.Magenta; }

void ErasePartsTexts() {
    if (PartsDrawingLeftOut) return;
    SetDiagram(EquationOfTimeRange);
    SetFont("Courier", 10, Regular);
    SetFillColour(255, Gfx.White, Gfx.White);
    const int32_t legendWidth =
        LegendSample + Gfx.CharWidth +
        std::max(TextWidth(Text(TextKey::PartEccentricity)), TextWidth(Text(TextKey::PartObliquity)));
    // The sample lines' round ends reach a pen's width beyond their ends.
    FillRect(LegendLeft() - PartPen, LegendBottom() - 2 * Gfx.CharHeight, legendWidth + 2 * PartPen + 1,
             2 * Gfx.CharHeight + 1);
    // The text block's lines, as DrawTextBlock places them.
    const int32_t x0 = WorldToScreenX(0) - Gfx.CharWidth;
    const int32_t y0 = DiagramBottom() + TextBlockBelowDiagram;
    const int32_t top = y0 + PartsFirstLine * LineStep - Gfx.CharHeight;
    FillRect(x0, top, PartsLineChars * Gfx.CharWidth + 1,
             y0 + (PartsFirstLine + PartsLineCount - 1) * LineStep + 2 - top);
}

int32_t AnalemmaBottom() { return MaxY() - AnalemmaBottomMargin; }

int32_t KeyHelpTop() { return MaxY() - BottomGap - KeyHelpRows * Gfx.CharHeight; }

int32_t AnalemmaFreeBottom() { return std::min(AnalemmaBottom(), KeyHelpTop()); }

AnalemmaFrame AnalemmaViewport() {
    constexpr int32_t referenceHeight =
        Platform::ReferenceHeight - 1 - AnalemmaBottomMargin - AnalemmaTop;
    const int32_t height = std::min(AnalemmaBottom() - AnalemmaTop, referenceHeight);
    if (height == referenceHeight)
        return {AnalemmaLeft, AnalemmaRight, AnalemmaTop, AnalemmaTop + height};
    const int32_t half = (AnalemmaRight - AnalemmaLeft) * height / referenceHeight / 2;
    return {AnalemmaCentreX - half, AnalemmaCentreX + half, AnalemmaTop, AnalemmaTop + height};
}
int32_t DiagramRight() { return MaxX() - DiagramRightMargin; }
int32_t DiagramBottom() { return MaxY() / 2 - DiagramTop; }

std::string HeadlineText(bool equationOfTime, bool dayLength, bool withEccentricity,
                         bool withObliquity, bool sunTimes) {
    std::string text =
        sunTimes ? Text(equationOfTime ? TextKey::HeadlineSunTimesBoth : TextKey::HeadlineSunTimes)
                 : Text(!equationOfTime ? TextKey::HeadlineDayLength
                        : dayLength     ? TextKey::HeadlineBoth
                                        : TextKey::HeadlineEquationOfTime);
    text += Text(withEccentricity ? TextKey::HeadlineWithEccentricity
                                  : TextKey::HeadlineWithoutEccentricity);
    text += Text(withObliquity ? TextKey::HeadlineWithTilt : TextKey::HeadlineWithoutTilt);
    return text;
}

// The headline font is monospaced: the longest text has the most characters.
std::string LongestHeadline() {
    std::string longest;
    for (const bool eot : {false, true})
        for (const bool ecc : {false, true})
            for (const bool obl : {false, true}) {
                const std::string text = HeadlineText(eot, true, ecc, obl);
                if (text.size() > longest.size()) longest = text;
            }
    return longest;
}

std::string KeyHelpRow(int k) {
    if (k == SpeedHintRow) return "";
    return KeyHelpFromTable(k, StartWith.InPage);
}

std::string SpeedHintText() {
    return FillIn(Text(TextKey::SpeedHint), {QuotedKeyName(KeyFor(KeyCommand::Slower)),
                                             QuotedKeyName(KeyFor(KeyCommand::Faster))});
}

std::string DateText(int32_t day, int32_t month) {
    static constexpr TextKey MonthDates[] = {
        TextKey::DateJanuary, TextKey::DateFebruary, TextKey::DateMarch,
        TextKey::DateApril,   TextKey::DateMay,      TextKey::DateJune,
        TextKey::DateJuly,    TextKey::DateAugust,   TextKey::DateSeptember,
        TextKey::DateOctober, TextKey::DateNovember, TextKey::DateDecember};
    if (month < 1 || month > 12) return "";
    char dayText[16];
    std::snprintf(dayText, sizeof dayText, "%2d", static_cast<int>(day));
    return FillIn(Text(MonthDates[month - 1]), {dayText});
}

namespace {
// The headline last drawn, in its size: one of "u" may be longer than the
// longest of the others, and is painted white before another is drawn.
struct ShownHeadline {
    std::string Text;
    int32_t Points = 0, X = 0, Y = 0;
};
ShownHeadline LastHeadline;
}  // namespace

void DrawHeadline() {
    SetTextAlign(AlignCentre, AlignBottom);
    const std::string longest = LongestHeadline();
    const std::string text =
        HeadlineText(Prog.DrawEquationOfTime, Prog.DrawDayLength, Sun.WithEccentricity,
                     Sun.WithObliquity, SunTimesReplaceDayLength());
    if (LastHeadline.Text.size() > longest.size()) {
        SetFont("Courier", LastHeadline.Points, Bold);
        OutTextAt(LastHeadline.X, LastHeadline.Y, LastHeadline.Text, Gfx.White);
    }
    const std::string& widest = text.size() > longest.size() ? text : longest;
    int32_t points = HeadlinePoints;
    SetFont("Courier", points, Bold);
    const int32_t x = MaxX() / 2, y = 2 * Gfx.CharHeight;
    // A screen too narrow for the longest headline (800 pixels) gets it in a
    // smaller size, on the same line.
    while (points > MinHeadlinePoints && TextWidth(widest) > MaxX() + 1)
        SetFont("Courier", --points, Bold);
    OutTextAt(x, y, longest, Gfx.White);
    OutTextAt(x, y, text, Gfx.Black);
    LastHeadline = {text, points, x, y};
    SetFont("Courier", 10, Regular);
}

namespace {
// While the year is drawn anew, "u" stays as the keys left it; a start
// begins without it.
bool Redrawing = false;
// While the year is drawn anew, whether its last step draws the sky: that
// picture covers the set-up's, which is left out.
bool SkyDrawnLater = false;
}  // namespace

void SetupScreen() {
    if (!Redrawing) Prog.ShowSunTimes = false;
    DropTextBlock();
    YearStart();
    // The start's sky shows the true Sun alone: the year has no step yet.
    Prog.DrawParts = false;
    ClearScreen();
    SetPenWidth(1);

    SkyViewMatrix(Prog.InsideView, Observer.Latitude, Prog.ViewMatrix);
    Sph.DrawBack = Prog.InsideView;
    Sph.DrawFront = !Sph.DrawBack;
    Prog.EquinoxPoint = Spherical{1, 0, 0};
    Prog.SolsticePoint = Spherical{1, Pi / 2, Sun.WithObliquity ? UsedObliquity() : 0};

    if (Redrawing && SkyDrawnLater)
        LeaveSkyUndrawn();
    else
        DrawSphereScene(Year.StartJD, Year.StartJD, Year.StartAlpha, Year.StartAlpha,
                        Sun.SunDeclination);

    SetDiagram(EquationOfTimeRange);
    SetPenWidth(1);
    DrawXAxis(Text(TextKey::AxisDays), Gfx.Black, Gfx.Black, 0, 0, 0, DiagramDays, 15,
              NumberFormat(3, 0));
    SetPenWidth(2);
    SetFont("Courier", 10, Bold);
    DrawYAxis(Text(TextKey::AxisEquationOfTime), Gfx.LightRed, Gfx.LightRed, 0, 0,
              -EquationOfTimeRange, EquationOfTimeRange, 2.5L, NumberFormat(1, 0));
    if (SunTimesReplaceDayLength()) {
        DrawSunTimesAxis();
    } else {
        SetWorldWindow(0, DiagramDays, -DayLengthRange, DayLengthRange);
        DrawYAxis(Text(TextKey::AxisDayLength), Gfx.Blue, Gfx.Blue, DiagramDays, 0,
                  -DayLengthRange, DayLengthRange, 2.5L, NumberFormat(1, 0));
    }
    SetFont("Courier", 10, Regular);

    YearStartOffset();

    SetTextAlign(AlignLeft, AlignBottom);
    for (int k = 0; k < KeyHelpRows; ++k) {
        if (k == SpeedHintRow) continue;
        OutTextAt(0, MaxY() - BottomGap - k * Gfx.CharHeight, KeyHelpRow(k), Gfx.LightRed);
    }

    ResetRunSwitches();
    Prog.AnalemmaCount = 0;
    std::fill(std::begin(Prog.PartsOnDiagram), std::end(Prog.PartsOnDiagram), uint8_t(0));
    Prog.Months = MonthMarksState{};
    // Named after the toggles are set: after a restart the previous run's
    // curves are no longer drawn.
    DrawHeadline();
}

void TimeStep() {
    DrawStep();
    // The keys that change the run end a slow step's wait; the others are
    // taken after it, in their order.
    DelayUntilKey(Prog.StepDelay, KeyEndsStepWait);
}

void RedrawYear() {
    // The switches as the keys left them: the set-up sets its own.
    const RunSwitches keys = Prog;
    const int32_t steps = Year.StepIndex;
    // The set-up's sky picture as at a start: no Sun's places of the old
    // layout, no earlier Sun.
    Prog.AnalemmaCount = 0;
    Prog.DrawAnalemma = false;
    Prog.ShowSunBefore = false;
    {
        // Back to false however the set-up ends.
        struct RedrawingScope {
            RedrawingScope() { Redrawing = true; }
            ~RedrawingScope() { Redrawing = false; }
        } scope;
        SkyDrawnLater = keys.DrawSky && steps > 0;
        SetupScreen();
    }
    static_cast<RunSwitches&>(Prog) = keys;
    DrawHeadline();
    if (Prog.ShowOrbitPanel) DrawOrbitPanel();
    // Each step's sky picture covers the last one's: only the last is drawn.
    for (int32_t i = 0; i < steps; ++i) DrawStep(i == steps - 1);
}

void DrawStep(bool skyPicture) {
    TakeOffMonthMarks();
    // The step's numbers; the previous values are still those of the last
    // step, so the curves can be drawn from them.
    StepCompute(Prog.ShowSunBefore);
    const int32_t step = Year.StepIndex;
    const Real Z = Year.EquationOfTime, T = Year.DayLength;
    const Real xPrev = DaysPerStep * (step - 1), xNow = DaysPerStep * step;

    SetDiagram(EquationOfTimeRange);
    // In a replay of the year (RedrawYear) the drawings that each step
    // draws in the same place on top of the last are left to the replay's
    // last step: drawn once at the end, they leave the pixels a step-by-step
    // run leaves (their texts have an opaque background).
    const bool replayed = !skyPicture;
    DrawPartsStep(step, xPrev, xNow, !replayed);
    SetPenWidth(3);
    const int32_t cz = Prog.DrawEquationOfTime ? Gfx.LightRed : Gfx.White;
    // Until the curves are drawn. A value on the frame keeps its whole dot
    // and pen: the margin around the frame is the diagram's own, free of
    // texts.
    ClipToViewport clip(CurveInkReach);
    if (step > 0) {
        DrawLine(WorldToScreenX(xPrev), WorldToScreenY(Year.PrevEquationOfTime),
                 WorldToScreenX(xNow), WorldToScreenY(Z), cz);
        if (Prog.DiagramPoints && Prog.DrawEquationOfTime) {
            SetFillColour(255, cz, cz);
            DrawEllipse(WorldToScreenX(xNow), WorldToScreenY(Z), CurvePointRadius,
                        CurvePointRadius);
        }
    }

    SetPenWidth(2);
    SetWorldWindow(0, DiagramDays, -DayLengthRange, DayLengthRange);
    // Sunrise and sunset in the true solar day's place leave out its curve.
    const int32_t ct =
        Prog.DrawDayLength && !SunTimesReplaceDayLength() ? Gfx.Blue : Gfx.White;
    // The day length at step 0 and 1 rests on a Z from another pass or none.
    if (xNow < DiagramDays && step > 1) {
        if (std::fabs(T - Year.PrevDayLength) < DayLengthJump)
            DrawLine(WorldToScreenX(xPrev), WorldToScreenY(Year.PrevDayLength),
                     WorldToScreenX(xNow), WorldToScreenY(T), ct);
        if (Prog.DiagramPoints && Prog.DrawDayLength && !SunTimesReplaceDayLength()) {
            SetFillColour(255, ct, ct);
            DrawEllipse(WorldToScreenX(xNow), WorldToScreenY(T), CurvePointRadius,
                        CurvePointRadius);
        }
    }
    clip.End();
    // Over the curves of the step: the year's sunrise and sunset whole, as
    // a redraw's last step leaves them.
    if (Prog.ShowSunTimes && skyPicture) {
        DrawSunTimesDiagram();
        // The text block stands where the true solar day's window puts it.
        SetDiagram(DayLengthRange);
    }

    StepCommit();

    DrawTextBlock(!replayed);
    if (Prog.DrawSky && skyPicture)
        DrawSphereScene(Year.StartJD, Year.CurrentJD, Year.StartAlpha, Year.Alpha,
                        Sun.SunDeclination);
    else if (Prog.DrawSky)
        KeepSunOnSky(Year.StartJD, Year.CurrentJD, Year.StartAlpha, Year.Alpha,
                     Sun.SunDeclination);
    // The months' marks, and the analemma's axes their labels are placed
    // around, are left to the replay's last step as well.
    DrawAnalemmaPoint(Gfx.LightRed, Sun.SunDeclination, Z, !replayed);
    PutOnMonthMarks(step, !replayed);

    SetFont("Courier", 10, Regular);
    SetTextAlign(AlignLeft, AlignBottom);
    if (!replayed)
        OutTextAt(0, MaxY() - BottomGap - SpeedHintRow * Gfx.CharHeight, SpeedHintText(),
                  Prog.SingleStep ? Gfx.White : Gfx.LightRed);
}

void DrawAnalemmaPoint(int32_t colour, Real delta, Real Z, bool frame) {
    const AnalemmaFrame box = AnalemmaViewport();
    SetViewport(box.Left, box.Right, box.Top, box.Bottom);
    SetTextAlign(AlignCentre, AlignBottom);
    SetFont("Courier", 12, Bold);
    const int32_t title = Prog.DrawAnalemma ? Gfx.Black : Gfx.White;
    if (frame) {
        OutTextAt(AnalemmaCentreX, AnalemmaTop, Text(TextKey::AnalemmaTitle), title);
        OutTextAt(AnalemmaCentreX, AnalemmaTop + Gfx.CharHeight, Text(TextKey::AnalemmaSubtitle),
                  title);
    }

    SetFont("Courier", 12, Regular);
    SetWorldWindow(-AnalemmaZRange, AnalemmaZRange, -AnalemmaDeclinationRange,
                   AnalemmaDeclinationRange);
    if (Prog.DrawAnalemma && frame) {
        SetPenWidth(1);
        SetFont("Courier", 8, Regular);
        DrawXAxis(Text(TextKey::AnalemmaAxisX), Gfx.LightGray, Gfx.LightGray, 0, 0, -20, 20, 5,
                  NumberFormat(2, 0));
        DrawYAxis(Text(TextKey::AnalemmaAxisY), Gfx.LightGray, Gfx.LightGray, 0, 0, -25, 25, 5,
                  NumberFormat(2, 0));
    } else if (Prog.DrawAnalemma) {
        SetFont("Courier", 8, Regular);  // as the axes leave it
    }

    const int32_t x = WorldToScreenX(Z);
    const int32_t y = WorldToScreenY(delta / DegToRad);
    SetPenWidth(2);
    // Right at the box: its title stands above it, the key help below. A
    // value within the axes stays far from the box's edges.
    const ClipToViewport clip;
    // A new pass starts a new line.
    if (Year.CurrentJD == Year.StartJD) {
        Prog.AnalemmaLastX = x;
        Prog.AnalemmaLastY = y;
    } else if (Prog.DrawAnalemma) {
        DrawLine(Prog.AnalemmaLastX, Prog.AnalemmaLastY, x, y, colour);
    }
    if (Prog.DiagramPoints && Prog.DrawAnalemma) {
        SetFillColour(255, colour, colour);
        DrawEllipse(x, y, 3, 3);
    }
    Prog.AnalemmaLastX = x;
    Prog.AnalemmaLastY = y;
}
