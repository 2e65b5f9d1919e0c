// Circles on the celestial sphere: every point is turned by the view matrix
// and projected in parallel onto the picture (world x = X, world y = Z); its
// depth Y decides whether the segment ending there is drawn, and how thick.

#include "sphere/sphere.h"

#include <cmath>

#include "graphics/graphics.h"

SphereState Sph;

void InitSphere() { Sph = SphereState{}; }

namespace {

// The most points one circle, arc or grid may draw. A step so small that a
// drawing would need more is refused: it would take seconds and show nothing
// that a coarser step does not.
constexpr Real MaxPoints = 1000000.0L;

// A running angle this close to the end (in parts of a step) counts as the
// end, so that rounding does not add a zero-length last segment.
constexpr Real EndTolerance = 1.0e-9L;

constexpr int32_t ThinPen = 1;   // pixels
constexpr int32_t ThickPen = 3;  // pixels

// How many points after the first a loop from start to end in steps of step
// takes, or -1 when the step is not usable (not positive, not a number) or
// the loop would be too long.
Real PointCount(Real span, Real step) {
    if (!(step > 0)) return -1;
    const Real n = std::ceil(std::fabs(span) / step - EndTolerance);
    if (!(n <= MaxPoints)) return -1;  // also catches an infinite or NaN span
    return n < 0 ? 0 : n;
}

// A point of a drawing loop, turned into the picture's frame.
struct TracePoint {
    TraceReal X = 0, Y = 0, Z = 0;
};

// The view matrix in the loops' type, and a point turned by it (as
// MatrixTimesVector turns it).
struct TraceMatrix {
    TraceReal E[3][3];
};

TraceMatrix TraceMatrixOf(const Matrix& M) {
    TraceMatrix T;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) T.E[i][j] = TraceReal(M.E[i][j]);
    return T;
}

TracePoint Turned(const TraceMatrix& M, TraceReal x, TraceReal y, TraceReal z) {
    TraceReal s[3];
    for (int i = 0; i < 3; ++i) {
        TraceReal sum = 0;
        sum = sum + M.E[i][0] * x;
        sum = sum + M.E[i][1] * y;
        sum = sum + M.E[i][2] * z;
        s[i] = sum;
    }
    return {s[0], s[1], s[2]};
}

void TraceMoveTo(const TracePoint& P) { MoveTo(TraceToScreenX(P.X), TraceToScreenY(P.Z)); }

void TraceLineTo(int32_t colour, const TracePoint& P) {
    LineTo(TraceToScreenX(P.X), TraceToScreenY(P.Z), colour);
}

void SetPointPen(const TracePoint& P) {
    const bool thick = (P.Y < 0 && Sph.ThickFront) || (P.Y > 0 && Sph.ThickBack);
    SetPenWidth(thick ? ThickPen : ThinPen);
}

// Every point after the first: the segment to it is drawn when the point
// itself lies in a half that is shown (or on the outline).
void NextPoint(const TracePoint& P, int32_t colour) {
    SetPointPen(P);
    if ((P.Y > 0 && !Sph.DrawBack) || (P.Y < 0 && !Sph.DrawFront))
        TraceMoveTo(P);
    else
        TraceLineTo(colour, P);
}

// The common loop of meridians and parallels. All angles in degrees; the
// running coordinate goes from start to end, the last step cut to the end.
// Each point is computed from its index, not by summing steps, so that a
// full circle ends exactly on its first point.
void DrawCircle(const Matrix& M, int32_t colour, Real radius, Real fixed, Real start,
                Real end, Real step, bool runLatitude) {
    const Real n = PointCount(end - start, step);
    if (n < 0) return;
    const Real sigma = end >= start ? 1.0L : -1.0L;
    // The point as SphericalToVector forms it, with the sine and cosine of
    // the fixed angle taken once for the whole circle.
    Real sinFixed, cosFixed;
    SinCos(fixed * DegToRad, sinFixed, cosFixed);
    // The running angle's sine and cosine go from point to point by the
    // turn of one step; the end point, where the last step may be cut, is
    // taken exactly.
    Real sinStart, cosStart, sinStepExact, cosStepExact;
    SinCos(start * DegToRad, sinStart, cosStart);
    SinCos(sigma * step * DegToRad, sinStepExact, cosStepExact);
    const TraceMatrix T = TraceMatrixOf(M);
    const TraceReal r = radius, sinStep = sinStepExact, cosStep = cosStepExact;
    const TraceReal sinF = sinFixed, cosF = cosFixed;
    TraceReal sinRun = sinStart, cosRun = cosStart;
    const TraceReal from = start, to = end, by = step, sign = sigma, count = n;
    const TraceReal last = sign * to - TraceReal(EndTolerance) * by;  // degrees
    for (TraceReal k = 0; k <= count; k += 1) {
        TraceReal a = from + sign * k * by;  // degrees
        if (sign * a > last) {
            a = to;
            Real sinEnd, cosEnd;
            SinCos(end * DegToRad, sinEnd, cosEnd);
            sinRun = sinEnd;
            cosRun = cosEnd;
        } else if (k > 0) {
            const TraceReal s = sinRun * cosStep + cosRun * sinStep;
            cosRun = cosRun * cosStep - sinRun * sinStep;
            sinRun = s;
        }
        const TraceReal sinLon = runLatitude ? sinF : sinRun, cosLon = runLatitude ? cosF : cosRun;
        const TraceReal sinLat = runLatitude ? sinRun : sinF, cosLat = runLatitude ? cosRun : cosF;
        const TraceReal t = r * cosLat;
        const TracePoint P = Turned(T, cosLon * t, sinLon * t, r * sinLat);
        if (k == 0) {
            SetPointPen(P);
            TraceMoveTo(P);
        } else {
            NextPoint(P, colour);
        }
        if (a == to) break;
    }
}

}  // namespace

void SphereMoveTo(Real x, Real y) { MoveTo(WorldToScreenX(x), WorldToScreenY(y)); }

void SphereLineTo(int32_t colour, Real x, Real y) {
    LineTo(WorldToScreenX(x), WorldToScreenY(y), colour);
}

void DrawMeridian(const Matrix& M, int32_t colour, Real radius, Real longitude,
                  Real startLat, Real endLat, Real step) {
    DrawCircle(M, colour, radius, longitude, startLat, endLat, step, true);
}

void DrawParallel(const Matrix& M, int32_t colour, Real radius, Real latitude,
                  Real startLon, Real endLon, Real step) {
    DrawCircle(M, colour, radius, latitude, startLon, endLon, step, false);
}

void DrawGreatArc(const Matrix& M, const Spherical& A, const Spherical& B, Real radius,
                  Real step, int32_t colour, bool wholeCircle) {
    const Real stepRad = step * DegToRad;
    if (!(stepRad > 0)) return;

    Spherical SA = A, SB = B;
    SA.R = radius;
    SB.R = radius;
    Vector VA, VB, N, U;
    SphericalToVector(SA, VA);
    SphericalToVector(SB, VB);
    CrossProduct(VA, VB, N);
    Normalize(N);
    Normalize(VA);
    Normalize(VB);

    // Rounding can push the cosine of nearly equal or opposite directions
    // just past 1 in magnitude.
    Real cosTheta = DotProduct(VA, VB);
    if (cosTheta > 1) cosTheta = 1;
    if (cosTheta < -1) cosTheta = -1;
    const Real theta = wholeCircle ? TwoPi : ArcCos(cosTheta);  // radians
    const Real n = PointCount(theta, stepRad);
    if (n < 0) return;

    CrossProduct(N, VA, U);  // in the circle's plane, towards B
    ScaleVector(VA, radius);
    ScaleVector(U, radius);

    const TraceMatrix T = TraceMatrixOf(M);
    const TraceReal ax = VA.X, ay = VA.Y, az = VA.Z, ux = U.X, uy = U.Y, uz = U.Z;
    auto pointAt = [&](TraceReal c, TraceReal s) {
        return Turned(T, c * ax + s * ux, c * ay + s * uy, c * az + s * uz);
    };
    TraceMoveTo(pointAt(1, 0));
    // As for the circles: step by step by the turn of one step, the end exact.
    Real sinStepExact, cosStepExact;
    SinCos(stepRad, sinStepExact, cosStepExact);
    const TraceReal sinStep = sinStepExact, cosStep = cosStepExact;
    TraceReal sinT = 0, cosT = 1;
    for (Real k = 1; k <= n; k += 1) {
        Real t = k * stepRad;
        if (t > theta - EndTolerance * stepRad) {
            t = theta;
            Real sinEnd, cosEnd;
            SinCos(t, sinEnd, cosEnd);
            sinT = sinEnd;
            cosT = cosEnd;
        } else {
            const TraceReal s = sinT * cosStep + cosT * sinStep;
            cosT = cosT * cosStep - sinT * sinStep;
            sinT = s;
        }
        NextPoint(pointAt(cosT, sinT), colour);
        if (t == theta) break;
    }
}

void DrawSphereGrid(const Matrix& M, int32_t colour, Real radius, Real parallelSpacing,
                    Real meridianSpacing, Real step) {
    if (!(parallelSpacing > 0) || !(meridianSpacing > 0) || !(step > 0)) return;
    // The parallels start at the first multiple of the spacing not above -90
    // and end at the last one not above 90; the meridians run 0 .. 360.
    const Real below = std::ceil(90.0L / parallelSpacing - EndTolerance);
    const Real parallels = below + std::floor(90.0L / parallelSpacing) + 1;
    const Real meridians = std::floor(360.0L / meridianSpacing) + 1;
    const Real perCircle = std::ceil(360.0L / step);
    if (!((parallels + meridians + 1) * perCircle <= MaxPoints)) return;

    // The outline: a meridian seen through the identity, every point of it
    // at depth 0, so it is drawn thin whatever the flags and the view.
    Matrix identity;
    RotationX(0, identity);
    DrawMeridian(identity, colour, radius, 0, 0, 360, step);

    Real phi = 0;  // degrees
    while (phi > -90) phi -= parallelSpacing;
    do {
        DrawParallel(M, colour, radius, phi, 0, 360, step);
        phi += parallelSpacing;
    } while (!(phi > 90));

    Real lambda = 0;  // degrees
    do {
        DrawMeridian(M, colour, radius, lambda, -85, 85, step);
        lambda += meridianSpacing;
    } while (!(lambda > 360));
}
