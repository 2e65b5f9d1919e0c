// The celestial sphere at noon, looking south, seen from inside or outside:
// grid, equator, ecliptic, ground, the meridian line, the Sun (and the Sun
// 30 days earlier), and the Sun's places so far, which trace the analemma.

#include <algorithm>
#include <cmath>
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

// The sphere's turn per day of the run, 360 degrees in 364.25 days (not the
// year's 365.25): the small drift that keeps the analemma on the sphere from
// quite closing after a year.
constexpr Real SkyDaysPerTurn = 364.25L;
// The ground ellipse's half height, in parts of the sphere's radius: sin 15 deg.
constexpr Real GroundHeight = 0.2588190451025207623L;

constexpr int32_t SunRadius = 5;       // pixels
constexpr int32_t AnalemmaDot = 2;     // pixels
constexpr int32_t MeridianPen = 3;     // pixels
constexpr int32_t TitleGap = 5;        // pixels between the titles and the sphere

// Grid, equator and ecliptic: unit sphere, lines every 10 degrees, traced in
// steps of 5 degrees.
constexpr Real GridSpacing = 10.0L;  // degrees
constexpr Real TraceStep = 5.0L;     // degrees

}  // namespace

SkySquare SkyPlace() {
    const int32_t maxX = MaxX(), maxY = MaxY();
    SkySquare s;
    s.Side = maxY;
    // A screen with too little width for the whole height next to the text
    // block gets a smaller sphere, still centred on the bottom row.
    const int32_t room = maxX - SkyRightMargin - SkyLeftLimit;
    if (s.Side > room) s.Side = std::max(room, std::min(SkyMinimumSide, maxY));
    s.Right = maxX - SkyRightMargin;
    s.Left = s.Right - s.Side;
    s.Top = maxY - s.Side + s.Side / 2;
    s.Bottom = s.Top + s.Side;
    return s;
}

void DrawSphereScene(Real J0, Real J, Real alpha0, Real alpha, Real delta) {
    static const std::string titleInside = Win1252("Himmelskugel von innen");
    static const std::string titleOutside = Win1252("Himmelskugel von außen");
    static const std::string viewInside = Win1252("(Mittagsblick nach Sueden)");
    static const std::string viewOutside = Win1252("(Mittagsblick von Sueden)");
    const bool inside = Prog.InsideView;

    // Only the upper half of the square is on the screen; clear it down to
    // the bottom row.
    const SkySquare sky = SkyPlace();
    SetFillColour(255, Gfx.White, Gfx.White);
    FillRect(sky.Left, sky.Top, sky.Side, MaxY() + 1 - sky.Top);

    SetViewport(sky.Left, sky.Right, sky.Top, sky.Bottom);
    SetWorldWindow(-1, 1, -1, 1);
    auto WX = [](Real x) { return WorldToScreenX(x); };
    auto WY = [](Real y) { return WorldToScreenY(y); };

    SetTextAlign(AlignCentre, AlignBottom);
    SetFont("Courier", 12, Bold);
    OutTextAt(WX(0), WY(1) - TitleGap - Gfx.CharHeight, inside ? titleInside : titleOutside,
              Gfx.Black);
    OutTextAt(WX(0), WY(1) - TitleGap, inside ? viewInside : viewOutside, Gfx.Black);

    SetFont("Courier", 12, Regular);
    Sph.ThickFront = false;
    Sph.ThickBack = false;

    // The sphere turns about its pole with the mean Sun, so that the Sun
    // stands on the meridian line when the plotted equation of time is 0.
    Real theta = Pi / 2 - alpha0 - (J - J0) * FullTurnDegrees / SkyDaysPerTurn * DegToRad +
                 Sun.TimeOffset / MinutesPerHour * DegreesPerHour * DegToRad;  // radians
    if (!inside) theta += Pi;
    Matrix turn, S;
    RotationZ(theta, turn);
    MatrixProduct(Prog.ViewMatrix, turn, S);

    // The ground: under everything seen from outside, over everything seen
    // from inside.
    auto drawGround = [&] {
        DrawEllipse(WX(0), WY(0), WX(1) - WX(0), WY(GroundHeight) - WY(0));
    };
    SetFillColour(255, Gfx.LightGreen, Gfx.LightGreen);
    if (!inside) drawGround();

    DrawSphereGrid(S, Gfx.Black, 1, GridSpacing, GridSpacing, TraceStep);

    // Equator and ecliptic thick in the half that is shown.
    Sph.ThickFront = !inside;
    Sph.ThickBack = inside;
    DrawParallel(S, Gfx.LightBlue, 1, 0, 0, 360, TraceStep);
    DrawGreatArc(S, Prog.EquinoxPoint, Prog.SolsticePoint, 1, TraceStep, Gfx.Red, true);

    Vector before, sun;
    SphericalToVector(Spherical{1, Year.AlphaBefore, Year.DeltaBefore}, before);
    MatrixTimesVector(S, before);
    SphericalToVector(Spherical{1, alpha, delta}, sun);
    MatrixTimesVector(S, sun);

    // The Sun, whatever its depth; its place is kept for the analemma.
    SetFillColour(255, Gfx.LightRed, Gfx.LightRed);
    const int32_t n = Prog.AnalemmaCount;
    Prog.AnalemmaX[n] = WX(sun.X);
    Prog.AnalemmaY[n] = WY(sun.Z);
    DrawEllipse(Prog.AnalemmaX[n], Prog.AnalemmaY[n], SunRadius, SunRadius);

    if (Prog.ShowSunBefore) {
        SetFillColour(255, Gfx.Red, Gfx.Red);
        DrawEllipse(WX(before.X), WY(before.Z), SunRadius, SunRadius);
        SetFillColour(255, Gfx.LightRed, Gfx.LightRed);
    }

    if (Prog.AnalemmaCount < MaxAnalemmaCount) ++Prog.AnalemmaCount;

    SetPenWidth(1);
    if (Prog.DrawAnalemma)
        for (int32_t i = 0; i < Prog.AnalemmaCount; ++i)
            DrawEllipse(Prog.AnalemmaX[i], Prog.AnalemmaY[i], AnalemmaDot, AnalemmaDot);

    // The meridian line, from the centre straight up.
    SetPenWidth(MeridianPen);
    DrawLine(WX(0), WY(0), WX(0), WY(1), Gfx.Black);

    SetFillColour(255, Gfx.LightGreen, Gfx.LightGreen);
    if (inside) drawGround();
    SetFillColour(255, Gfx.White, Gfx.White);
}
