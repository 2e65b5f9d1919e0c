// The year's run on the screen: the set-up screen with its headline, axes and
// key help; each time step's two curves, text block, sky picture and
// analemma point. The numbers come from the year's computation (year.h);
// this file only draws them.

#include <cmath>
#include <cstdio>
#include <string>

#include "analemma/program.h"
#include "analemma/screen.h"
#include "analemma/sunmodel.h"
#include "analemma/units.h"
#include "analemma/year.h"
#include "graphics/graphics.h"
#include "maths/maths.h"
#include "sphere/sphere.h"
#include "window/window.h"

namespace {

// The sphere's tilt: 55 degrees about the east-west axis, one way seen from
// inside, the other from outside.
constexpr Real ViewTilt = 0.9599310885968812673L;  // radians

// The year diagram: 366 days across; the equation of time in minutes and the
// day-length deviation in seconds up the two sides.
constexpr Real DiagramDays = DaysPerPass;
constexpr Real EquationOfTimeRange = 20.0L;  // minutes
constexpr Real DayLengthRange = 30.0L;       // seconds
// Two day-length values this far apart or more are not joined (seconds).
constexpr Real DayLengthJump = 5.0L;
constexpr int32_t CurvePointRadius = 3;  // pixels

// The analemma diagram (its box in screen.h): the equation of time in
// minutes across, the declination in degrees up.
// The speed hint's row of the key help.
constexpr int SpeedHintRow = 2;

// Text block: lines 16 pixels apart; the second group starts five lines
// below the date and 12 characters further right.
constexpr int32_t LineStep = 16;
constexpr int32_t TextBlockBelowDiagram = 50;
constexpr int32_t IndentChars = 12;

std::string DegreesPerDay(Real value) {
    return FormatReal(value, NumberFormat(1, 3)) + Maths.DegreeSign + "/d";
}

// Lines of the text block under the year diagram. A line that is not due is
// not written at all, so its last text stays in place.
void DrawTextBlock() {
    static const std::string dateLabel = "               Datum = ";
    static const std::string obliquityLabel = "     Ekliptik-Faktor = ";
    static const std::string eccentricityLabel = Win1252("Exzentrizität-Faktor = ");
    static const std::string perihelionLabel = "       delta Perihel = ";
    static const std::string deltaLabel = "   delta = ";
    static const std::string vlambdaLabel = " vlambda = ";
    static const std::string valphaLabel = "  valpha = ";
    static const std::string valphamLabel = " valpham = ";

    SetTextAlign(AlignLeft, AlignBottom);
    const int32_t black = Gfx.Black;
    const int32_t x0 = WorldToScreenX(0) - Gfx.CharWidth;
    const int32_t y0 = WorldToScreenY(-DayLengthRange) + TextBlockBelowDiagram;
    const int32_t x1 = x0 + IndentChars * Gfx.CharWidth;

    OutTextAt(x0, y0, dateLabel + DateText(Year.Date.Day, Year.Date.Month), black);
    if (Sun.ObliquityFactor != 1)
        OutTextAt(x0, y0 + LineStep, obliquityLabel + Sun.ObliquityFactorText, black);
    if (Sun.EccentricityFactor != 1)
        OutTextAt(x0, y0 + 2 * LineStep, eccentricityLabel + Sun.EccentricityFactorText, black);
    if (Sun.PerihelionShift != 0)
        OutTextAt(x0, y0 + 3 * LineStep, perihelionLabel + Sun.PerihelionShiftText + " Tage",
                  black);

    const Real deltaDegrees = Sun.SunDeclination / DegToRad;
    OutTextAt(x1, y0 + 5 * LineStep, deltaLabel + FormatReal(deltaDegrees, NumberFormat(2, 1)) + Maths.DegreeSign,
              black);
    // The daily motions after a jump in time or across 0 degrees are not
    // motions of the Sun; they stay unshown.
    constexpr Real ShownMotionLimit = 180.0L;  // degrees per day
    if (Sun.VLambda < ShownMotionLimit)
        OutTextAt(x1, y0 + 6 * LineStep, vlambdaLabel + DegreesPerDay(Sun.VLambda), black);
    if (Sun.VAlpha < ShownMotionLimit)
        OutTextAt(x1, y0 + 7 * LineStep, valphaLabel + DegreesPerDay(Sun.VAlpha), black);
    OutTextAt(x1, y0 + 8 * LineStep,
              valphamLabel + DegreesPerDay(Sun.OrbitElements.MeanMotion / DegToRad), black);
}

void SetDiagram(Real range) {
    SetViewport(DiagramLeft, DiagramRight(), DiagramTop, DiagramBottom());
    SetWorldWindow(0, DiagramDays, -range, range);
}

}  // namespace

int32_t AnalemmaBottom() { return MaxY() - AnalemmaBottomMargin; }
int32_t DiagramRight() { return MaxX() - DiagramRightMargin; }
int32_t DiagramBottom() { return MaxY() / 2 - DiagramTop; }

std::string HeadlineText(bool equationOfTime, bool dayLength, bool withEccentricity,
                         bool withObliquity) {
    std::string text = !equationOfTime ? "Tageslänge"
                       : dayLength     ? "Tageslänge und Zeitgleichung"
                                       : "Zeitgleichung";
    text += withEccentricity ? " mit Exzentrizität" : " ohne Exzentrizität";
    text += withObliquity ? " und mit Achsneigung" : " und ohne Achsneigung";
    return Win1252(text);
}

std::string LongestHeadline() { return HeadlineText(true, true, false, false); }

std::string KeyHelpRow(int k) {
    switch (k) {
        case 11: return "  weiter mit Tastendruck:";
        case 10: return "       \"e\": Einzelschritt an/aus,";
        case 9: return "       \"a\": Zeichnung des Analemmas an/aus";
        case 8: return "       \"d\": Diagrammpunkte an/aus";
        case 7: return "       \"h\": Zeichnung des Himmels an/aus";
        case 6: return Win1252("       \"t\": Zeichnung der Tageslänge an/aus");
        case 5: return "       \"z\": Zeichnung der Zeitgleichung an/aus";
        case 4: return "       \"v\": Sonne 30 Tage vorher an/aus,";
        case 3: return "       \"s\": Bild speichern,";
        case 1: return "     \"Esc\": neue Eingabe, \"Strg-C\": Abbruch des Programms";
        case 0: return "     sonst: ein Zeitschritt weiter";
        default: return "";
    }
}

std::string SpeedHintText() { return " \"<-\"/\"->\": langsamer/schneller"; }

std::string DateText(int32_t day, int32_t month) {
    char text[32];
    std::snprintf(text, sizeof text, "%2d.%2d.", static_cast<int>(day), static_cast<int>(month));
    return text;
}

void DrawHeadline() {
    SetFont("Courier", 16, Bold);
    SetTextAlign(AlignCentre, AlignBottom);
    static const std::string longest = LongestHeadline();
    const int32_t x = MaxX() / 2, y = 2 * Gfx.CharHeight;
    OutTextAt(x, y, longest, Gfx.White);
    OutTextAt(x, y,
              HeadlineText(Prog.DrawEquationOfTime, Prog.DrawDayLength, Sun.WithEccentricity,
                           Sun.WithObliquity),
              Gfx.Black);
    SetFont("Courier", 10, Regular);
}

void SetupScreen() {
    YearStart();
    ClearScreen();
    DrawHeadline();
    SetPenWidth(1);

    if (Prog.InsideView) {
        RotationX(ViewTilt, Prog.ViewMatrix);
        Sph.DrawBack = true;
    } else {
        RotationX(-ViewTilt, Prog.ViewMatrix);
        Sph.DrawBack = false;
    }
    Sph.DrawFront = !Sph.DrawBack;
    Prog.EquinoxPoint = Spherical{1, 0, 0};
    Prog.SolsticePoint = Spherical{1, Pi / 2, Sun.WithObliquity ? UsedObliquity() : 0};

    DrawSphereScene(Year.StartJD, Year.StartJD, Year.StartAlpha, Year.StartAlpha,
                    Sun.SunDeclination);

    SetDiagram(EquationOfTimeRange);
    SetPenWidth(1);
    DrawXAxis("Tage     ", Gfx.Black, Gfx.Black, 0, 0, 0, DiagramDays, 15, NumberFormat(3, 0));
    SetPenWidth(2);
    SetFont("Courier", 10, Bold);
    DrawYAxis("Zeitgleichung in min", Gfx.LightRed, Gfx.LightRed, 0, 0, -EquationOfTimeRange,
              EquationOfTimeRange, 2.5L, NumberFormat(1, 0));
    SetWorldWindow(0, DiagramDays, -DayLengthRange, DayLengthRange);
    DrawYAxis(Win1252("(Tageslänge-24h) in s"), Gfx.Blue, Gfx.Blue, DiagramDays, 0,
              -DayLengthRange, DayLengthRange, 2.5L, NumberFormat(1, 0));
    SetFont("Courier", 10, Regular);

    YearStartOffset();

    SetTextAlign(AlignLeft, AlignBottom);
    for (int k = 0; k < KeyHelpRows; ++k) {
        if (k == SpeedHintRow) continue;
        OutTextAt(0, MaxY() - BottomGap - k * Gfx.CharHeight, KeyHelpRow(k), Gfx.LightRed);
    }

    Prog.SingleStep = true;
    Prog.DrawEquationOfTime = false;
    Prog.DrawAnalemma = false;
    Prog.DrawDayLength = true;
    Prog.DrawSky = true;
    Prog.DiagramPoints = false;
    Prog.StepDelay = 256;
    Prog.AnalemmaCount = 0;
    Prog.ShowSunBefore = false;
}

void TimeStep() {
    // The step's numbers; the previous values are still those of the last
    // step, so the curves can be drawn from them.
    StepCompute(Prog.ShowSunBefore);
    const int32_t step = Year.StepIndex;
    const Real Z = Year.EquationOfTime, T = Year.DayLength;
    const Real xPrev = DaysPerStep * (step - 1), xNow = DaysPerStep * step;

    SetDiagram(EquationOfTimeRange);
    SetPenWidth(3);
    const int32_t cz = Prog.DrawEquationOfTime ? Gfx.LightRed : Gfx.White;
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
    const int32_t ct = Prog.DrawDayLength ? Gfx.Blue : Gfx.White;
    // The day length at step 0 and 1 rests on a Z from another pass or none.
    if (xNow < DiagramDays && step > 1) {
        if (std::fabs(T - Year.PrevDayLength) < DayLengthJump)
            DrawLine(WorldToScreenX(xPrev), WorldToScreenY(Year.PrevDayLength),
                     WorldToScreenX(xNow), WorldToScreenY(T), ct);
        if (Prog.DiagramPoints && Prog.DrawDayLength) {
            SetFillColour(255, ct, ct);
            DrawEllipse(WorldToScreenX(xNow), WorldToScreenY(T), CurvePointRadius,
                        CurvePointRadius);
        }
    }

    StepCommit();

    DrawTextBlock();
    if (Prog.DrawSky)
        DrawSphereScene(Year.StartJD, Year.CurrentJD, Year.StartAlpha, Year.Alpha,
                        Sun.SunDeclination);
    DrawAnalemmaPoint(Gfx.LightRed, Sun.SunDeclination, Z);

    SetFont("Courier", 10, Regular);
    SetTextAlign(AlignLeft, AlignBottom);
    OutTextAt(0, MaxY() - BottomGap - SpeedHintRow * Gfx.CharHeight, SpeedHintText(),
              Prog.SingleStep ? Gfx.White : Gfx.LightRed);

    Delay(Prog.StepDelay);
}

void DrawAnalemmaPoint(int32_t colour, Real delta, Real Z) {
    SetViewport(AnalemmaLeft, AnalemmaRight, AnalemmaTop, AnalemmaBottom());
    SetTextAlign(AlignCentre, AlignBottom);
    SetFont("Courier", 12, Bold);
    const int32_t title = Prog.DrawAnalemma ? Gfx.Black : Gfx.White;
    OutTextAt(AnalemmaCentreX, AnalemmaTop, "Analemma", title);
    OutTextAt(AnalemmaCentreX, AnalemmaTop + Gfx.CharHeight, "deltaS(deltat)", title);

    SetFont("Courier", 12, Regular);
    constexpr Real ZRange = 23.5L;           // minutes
    constexpr Real DeclinationRange = 30.0L; // degrees
    SetWorldWindow(-ZRange, ZRange, -DeclinationRange, DeclinationRange);
    if (Prog.DrawAnalemma) {
        SetPenWidth(1);
        SetFont("Courier", 8, Regular);
        DrawXAxis("deltat", Gfx.LightGray, Gfx.LightGray, 0, 0, -20, 20, 5, NumberFormat(2, 0));
        DrawYAxis("deltaS", Gfx.LightGray, Gfx.LightGray, 0, 0, -25, 25, 5, NumberFormat(2, 0));
    }

    const int32_t x = WorldToScreenX(Z);
    const int32_t y = WorldToScreenY(delta / DegToRad);
    SetPenWidth(2);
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
