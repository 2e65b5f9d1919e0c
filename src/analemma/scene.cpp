// The celestial sphere at noon, looking south, seen from inside or outside:
// grid, equator, ecliptic, ground, the meridian line, the Sun (and the Sun
// 30 days earlier), and the Sun's places so far, which trace the analemma.

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "analemma/months.h"
#include "analemma/observer.h"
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

// The sphere's turn per day of the run, 360 degrees in 364.25 days (not the
// year's 365.25): the small drift that keeps the analemma on the sphere from
// quite closing after a year.
constexpr Real SkyDaysPerTurn = 364.25L;
constexpr Real RightAngleDegrees = 90.0L;
// The ground ellipse's half height, in parts of the sphere's radius: sin 15 deg.
constexpr Real GroundHeight = 0.2588190451025207623L;

constexpr int32_t SunRadius = 5;       // pixels
constexpr int32_t AnalemmaDot = 2;     // pixels
constexpr int32_t MeridianPen = 3;     // pixels
constexpr int32_t TitleGap = 5;        // pixels between the titles and the sphere
// How far a Sun's disc reaches from its centre with the sky's widest pen
// (the meridian's): a Sun on the sphere's rim reaches this far above the
// square.
constexpr int32_t SunInkReach = SunRadius + MeridianPen / 2 + 1;  // pixels
constexpr Real MonthLeaderFrom = 10;   // pixels from its dot a label gets a line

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

bool SkyLooksNorth(Real latitude) { return latitude < 0; }

void SkyViewMatrix(bool inside, Real latitude, Matrix& M) {
    // The tilt takes the pole from the picture's vertical to the altitude
    // of the latitude, on the far side of the looking-south view (below the
    // horizon for a southern place, on the near side). Seen from inside the
    // far half is shown, from outside the near one: the tilt goes the other
    // way.
    const Real tilt = inside ? RightAngleDegrees - latitude : latitude - RightAngleDegrees;
    if (std::fabs(tilt) == RightAngleDegrees) {
        // A quarter turn (the equator's place) exactly: the equator through
        // the zenith lies on the outline, at the depth 0 that every view
        // draws, not on one side of it by a rounding of cos 90 degrees.
        const Real s = tilt > 0 ? 1 : -1;
        RotationX(0, M);
        M.E[1][1] = 0;
        M.E[1][2] = -s;
        M.E[2][1] = s;
        M.E[2][2] = 0;
    } else {
        RotationX(tilt * DegToRad, M);
    }
    if (SkyLooksNorth(latitude)) {
        // Half a turn about the picture's vertical, so that the raised south
        // pole lies behind the view as the north pole does in the north:
        // across and depth change sign (exactly, which a rotation by a
        // rounded pi would not do).
        for (int column = 0; column < 3; ++column) {
            M.E[0][column] = -M.E[0][column];
            M.E[1][column] = -M.E[1][column];
        }
    }
}

namespace {

// The sphere's turn for day J of a run that started on day J0 with the mean
// Sun at alpha0, seen as the view matrix has it: the matrix S that takes the
// sphere's points to the picture's.
void SkyTurn(Real J0, Real J, Real alpha0, Matrix& S) {
    // The sphere turns about its pole with the mean Sun, so that the Sun
    // stands on the meridian line when the plotted equation of time is 0.
    Real theta = Pi / 2 - alpha0 - (J - J0) * FullTurnDegrees / SkyDaysPerTurn * DegToRad +
                 Sun.TimeOffset / MinutesPerHour * DegreesPerHour * DegToRad;  // radians
    if (!Prog.InsideView) theta += Pi;
    Matrix turn;
    RotationZ(theta, turn);
    MatrixProduct(Prog.ViewMatrix, turn, S);
}

// The viewport and world window of the sky's square.
void SetSkyWindow(const SkySquare& sky) {
    SetViewport(sky.Left, sky.Right, sky.Top, sky.Bottom);
    SetWorldWindow(-1, 1, -1, 1);
}

// The two Suns the parts of the equation of time are measured from, for the
// step the year computed last, turned by S as the true Sun at (alpha,
// delta): the mean Sun on the equator (from it the whole equation of time is
// measured, it stands where the plotted equation of time is 0) and the
// ecliptic mean Sun on the ecliptic (the Sun of the orbit without
// eccentricity: together with the true Sun at perihelion), each with a thin
// arc to the true Sun's place. Leaves the pen as the meridian line had it.
constexpr int32_t MeanSunRadius = 4;  // pixels
constexpr Real MeanSunArcStep = 1.0L;  // degrees

void DrawMeanSuns(const Matrix& S, Real alpha, Real delta) {
    if (PartsDrawingLeftOut || !Prog.DrawParts) return;
    const YearParts& parts = PartsOfYear();
    const int32_t step = ComputedStep();
    const Real meanAlpha = Year.MeanAlpha - Sun.TimeOffset / MinutesPerDegree * DegToRad;
    const Spherical mean{1, meanAlpha, 0};
    const Spherical ecliptic{1, parts.Obliquity.Alpha[step], parts.Obliquity.Delta[step]};
    const Spherical sun{1, alpha, delta};

    const SphereState shown = Sph;
    Sph.ThickFront = false;
    Sph.ThickBack = false;
    // Along the equator to the true Sun's hour circle, the short way round.
    const Real span = std::remainder((alpha - meanAlpha) / DegToRad, FullTurnDegrees);
    DrawParallel(S, ObliquityPartColour(), 1, 0, meanAlpha / DegToRad,
                 meanAlpha / DegToRad + span, MeanSunArcStep);
    // Along the ecliptic to the true Sun: the great circle through both.
    Vector a, b;
    SphericalToVector(ecliptic, a);
    SphericalToVector(sun, b);
    if (std::fabs(a.X - b.X) + std::fabs(a.Y - b.Y) + std::fabs(a.Z - b.Z) > 1e-9L)
        DrawGreatArc(S, ecliptic, sun, 1, MeanSunArcStep, EccentricityPartColour(), false);
    Sph = shown;

    SetPenWidth(1);
    for (const auto& [place, colour] : {std::pair{ecliptic, EccentricityPartColour()},
                                        std::pair{mean, ObliquityPartColour()}}) {
        Vector v;
        SphericalToVector(place, v);
        MatrixTimesVector(S, v);
        SetFillColour(255, colour, colour);
        DrawEllipse(WorldToScreenX(v.X), WorldToScreenY(v.Z), MeanSunRadius, MeanSunRadius);
    }
    SetPenWidth(MeridianPen);
}

// Keeps the Sun's place on the picture for the analemma on the sky.
void KeepSunPlace(const Vector& sun) {
    const int32_t n = Prog.AnalemmaCount;
    Prog.AnalemmaX[n] = WorldToScreenX(sun.X);
    Prog.AnalemmaY[n] = WorldToScreenY(sun.Z);
    Prog.AnalemmaStep[n] = CurrentStep();
    if (Prog.AnalemmaCount < MaxAnalemmaCount) ++Prog.AnalemmaCount;
}

// The sky's month marks: the first days' places among the analemma's dots,
// each with its date beside the figure, away from its other loop, inside the
// sphere above the ground and off the meridian line. The places are those of
// the whole pass, computed ahead, so that a label keeps clear of the part of
// the figure still to come.
void DrawSkyMonths(Real J0, Real alpha0, const SkySquare& sky) {
    if (!MonthYearKnown()) return;
    MonthMarksState& months = Prog.Months;
    SetFont("Courier", MonthLabelPoints, Regular);
    SetTextAlign(AlignLeft, AlignTop);
    if (!months.SkyPlaced) {
        months.SkyPlaced = true;
        std::vector<ScreenPoint> curve;
        for (const YearRow& row : months.Rows) {
            Matrix S;
            SkyTurn(J0, row.JD, alpha0, S);
            Vector sun;
            SphericalToVector(Spherical{1, row.Alpha, row.Delta}, sun);
            MatrixTimesVector(S, sun);
            curve.push_back({WorldToScreenX(sun.X), WorldToScreenY(sun.Z)});
        }
        int32_t widths[MonthsPerYear], height = 0;
        for (int m = 0; m < MonthsPerYear; ++m) {
            const PixelBox cell = TextCellAt(0, 0, MonthDateLabel(m + 1));
            widths[m] = cell.Right - cell.Left + 1;
            height = cell.Bottom - cell.Top + 1;
        }
        LabelRoom room;
        room.Bounds = {sky.Left, sky.Top, sky.Right, std::min(MaxY(), WorldToScreenY(GroundHeight))};
        room.DiscX = WorldToScreenX(0);
        room.DiscY = WorldToScreenY(0);
        room.DiscRadius = WorldToScreenX(1) - WorldToScreenX(0);
        const int32_t meridian = WorldToScreenX(0);
        room.Obstacles.push_back(
            {meridian - MeridianPen, WorldToScreenY(1), meridian + MeridianPen, WorldToScreenY(0)});
        room.Clearance = SunRadius + 1;
        PlaceMonthLabels(curve, months.Steps, widths, height, room, months.SkyCells);
        for (int m = 0; m < MonthsPerYear; ++m) months.SkyPoints[m] = curve[months.Steps[m]];
    }
    SetFillColour(255, Gfx.Black, Gfx.Black);
    const int32_t shown = std::min(Prog.AnalemmaCount, MaxAnalemmaCount);
    for (int m = 0; m < MonthsPerYear; ++m) {
        const PixelBox& cell = months.SkyCells[m];
        if (cell.Empty()) continue;
        for (int32_t i = 0; i < shown; ++i) {
            if (Prog.AnalemmaStep[i] != months.Steps[m]) continue;
            // At the dot itself; the label as far from it as placed.
            const int32_t dx = Prog.AnalemmaX[i] - months.SkyPoints[m].X;
            const int32_t dy = Prog.AnalemmaY[i] - months.SkyPoints[m].Y;
            const int32_t x = Prog.AnalemmaX[i], y = Prog.AnalemmaY[i];
            // A label pushed away from its dot is joined to it by a thin line.
            const int32_t nx = std::clamp(x, cell.Left + dx, cell.Right + dx);
            const int32_t ny = std::clamp(y, cell.Top + dy, cell.Bottom + dy);
            if (std::hypot(Real(nx - x), Real(ny - y)) > MonthLeaderFrom) {
                SetPenWidth(1);
                DrawLine(x, y, nx, ny, Gfx.DarkGray);
            }
            DrawEllipse(x, y, MonthMarkRadius, MonthMarkRadius);
            OutTextAt(cell.Left + dx, cell.Top + dy, MonthDateLabel(m + 1), Gfx.Black);
            break;
        }
    }
    SetFillColour(255, Gfx.LightRed, Gfx.LightRed);
    SetTextAlign(AlignCentre, AlignBottom);
    SetFont("Courier", 12, Regular);
}

}  // namespace

void KeepSunOnSky(Real J0, Real J, Real alpha0, Real alpha, Real delta) {
    SetSkyWindow(SkyPlace());
    Matrix S;
    SkyTurn(J0, J, alpha0, S);
    Vector sun;
    SphericalToVector(Spherical{1, alpha, delta}, sun);
    MatrixTimesVector(S, sun);
    KeepSunPlace(sun);
}

void LeaveSkyUndrawn() {
    // As DrawSphereScene ends, for a picture without the mean Suns.
    SetSkyWindow(SkyPlace());
    SetTextAlign(AlignCentre, AlignBottom);
    SetFont("Courier", 12, Regular);
    Sph.ThickFront = !Prog.InsideView;
    Sph.ThickBack = Prog.InsideView;
    SetPenWidth(MeridianPen);
    SetFillColour(255, Gfx.White, Gfx.White);
}

void ClearSky(int32_t top) {
    const SkySquare sky = SkyPlace();
    // The square's right edge is a column of its own, and FillRect leaves
    // out the right edge it is given.
    SetFillColour(255, Gfx.White, Gfx.White);
    FillRect(sky.Left - SkyInkReach, top, sky.Side + 2 * SkyInkReach + 1, MaxY() + 1 - top);
}

void DrawSphereScene(Real J0, Real J, Real alpha0, Real alpha, Real delta) {
    const bool inside = Prog.InsideView;

    // Only the upper half of the square is on the screen; clear it down to
    // the bottom row, with what the last picture's Sun on the rim left
    // above it (the titles are drawn anew).
    const SkySquare sky = SkyPlace();
    ClearSky(sky.Top - std::max(SkyInkReach, SunInkReach));

    SetSkyWindow(sky);
    auto WX = [](Real x) { return WorldToScreenX(x); };
    auto WY = [](Real y) { return WorldToScreenY(y); };

    SetTextAlign(AlignCentre, AlignBottom);
    SetFont("Courier", 12, Bold);
    OutTextAt(WX(0), WY(1) - TitleGap - Gfx.CharHeight,
              Text(inside ? TextKey::SkyInside : TextKey::SkyOutside), Gfx.Black);
    const bool north = SkyLooksNorth(Observer.Latitude);
    const TextKey view = inside ? (north ? TextKey::ViewInsideNorth : TextKey::ViewInside)
                                : (north ? TextKey::ViewOutsideNorth : TextKey::ViewOutside);
    OutTextAt(WX(0), WY(1) - TitleGap, Text(view), Gfx.Black);

    SetFont("Courier", 12, Regular);
    Sph.ThickFront = false;
    Sph.ThickBack = false;

    Matrix S;
    SkyTurn(J0, J, alpha0, S);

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
    DrawEllipse(WX(sun.X), WY(sun.Z), SunRadius, SunRadius);

    if (Prog.ShowSunBefore) {
        SetFillColour(255, Gfx.Red, Gfx.Red);
        DrawEllipse(WX(before.X), WY(before.Z), SunRadius, SunRadius);
        SetFillColour(255, Gfx.LightRed, Gfx.LightRed);
    }

    KeepSunPlace(sun);

    SetPenWidth(1);
    if (Prog.DrawAnalemma)
        for (int32_t i = 0; i < Prog.AnalemmaCount; ++i)
            DrawEllipse(Prog.AnalemmaX[i], Prog.AnalemmaY[i], AnalemmaDot, AnalemmaDot);
    if (Prog.DrawAnalemma && Prog.ShowMonths) DrawSkyMonths(J0, alpha0, sky);

    // The meridian line, from the centre straight up.
    SetPenWidth(MeridianPen);
    DrawLine(WX(0), WY(0), WX(0), WY(1), Gfx.Black);
    DrawMeanSuns(S, alpha, delta);

    SetFillColour(255, Gfx.LightGreen, Gfx.LightGreen);
    if (inside) drawGround();
    SetFillColour(255, Gfx.White, Gfx.White);
}
