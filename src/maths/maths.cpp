// Extended-precision geometry, the angle helpers and Newton's method.

#include "maths/maths.h"

#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "texts/texts.h"

MathsState Maths;

void InitMaths() { Maths.DegreeSign = char(176); }

// ---------------------------------------------------------------------------
// Floating-point faults

std::string FormatForMessage(Real value) {
    char buffer[64];
#if defined(__cpp_lib_to_chars)
    // Free of the locale, which the desktop's application object sets.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::general, 12);
    if (error != std::errc()) return "?";
    std::string text(buffer, end);
#else
    // Without a floating-point to_chars (the browser's library) the same
    // digits through printf, whose locale there is always "C".
    const int length = std::snprintf(buffer, sizeof buffer, "%.12Lg", value);
    if (length <= 0 || length >= int(sizeof buffer)) return "?";
    std::string text(buffer, std::size_t(length));
#endif
    // In the decimal mark of the reader's language (German: a comma).
    const char mark = Text(TextKey::DecimalMark)[0];
    for (char& c : text)
        if (c == '.') c = mark;
    return text;
}

#if defined(FE_INVALID)
namespace {
constexpr int FaultFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
}

// Testing the flags is cheap, clearing them is not: clear only when a fault
// is flagged (inexact results are flagged nearly always and do not matter).
void ClearFloatFlags() {
    if (std::fetestexcept(FaultFlags) != 0) std::feclearexcept(FE_ALL_EXCEPT);
}

void CheckFloat(TextKey what) {
    const int raised = std::fetestexcept(FaultFlags);
    if (raised == 0) return;
    std::feclearexcept(FE_ALL_EXCEPT);
    const TextKey fault = (raised & FE_INVALID)     ? TextKey::FloatInvalid
                          : (raised & FE_DIVBYZERO) ? TextKey::FloatDivisionByZero
                                                    : TextKey::FloatOverflow;
    throw FloatError(FillIn(TextUtf8(fault), {TextUtf8(what)}));
}
#else
// WebAssembly keeps no floating-point status flags: there only the model's
// own checks (eccentricity, anomaly, equal world bounds) raise.
void ClearFloatFlags() {}
void CheckFloat(TextKey) {}
#endif

// ---------------------------------------------------------------------------
// Sine and cosine

namespace {
// pi/2 in three parts: the first two have 32 significant bits, so that their
// products with a whole number of quarter turns below 2^30 are exact; the
// third carries the next 64 bits.
constexpr Real HalfPi1 = 0x6487ed51p-30L;
constexpr Real HalfPi2 = 0x85a308d3p-65L;
constexpr Real HalfPi3 = 0x98cc51701b839a25p-132L;
constexpr Real TwoOverPi = 0.6366197723675813430755350534900574L;
constexpr Real QuarterPi = 0.7853981633974483096156608458198757L;
// Angles from here on are left to the library's own reduction.
constexpr Real OwnReductionLimit = 0x1p30L;
}  // namespace

void SinCos(Real x, Real& s, Real& c) {
    const Real ax = std::fabs(x);
    if (ax <= QuarterPi || !(ax < OwnReductionLimit)) {
        sincosl(x, &s, &c);
        return;
    }
    // x = k quarter turns + r with |r| about pi/4 at most.
    const Real k = std::rint(x * TwoOverPi);
    const Real r = ((x - k * HalfPi1) - k * HalfPi2) - k * HalfPi3;
    Real sr, cr;
    sincosl(r, &sr, &cr);
    switch (static_cast<long long>(k) & 3) {
        case 0: s = sr; c = cr; break;
        case 1: s = cr; c = -sr; break;
        case 2: s = -sr; c = -cr; break;
        default: s = -cr; c = sr; break;
    }
}

// ---------------------------------------------------------------------------
// Angle helpers

namespace {
// Beyond this the tangent is reported as +-1e7 instead of dividing by a
// cosine close to zero.
constexpr Real TanLimit = 1e7L;
constexpr Real CosineLimit = 1e-7L;
constexpr Real HalfPi = Pi / 2;
}  // namespace

Real Tan(Real x) {
    Real s, c;
    SinCos(x, s, c);
    if (std::fabs(c) < CosineLimit) {
        // A cosine of zero counts as positive.
        const bool sameSign = (s < 0) == (c < 0);
        return sameSign ? TanLimit : -TanLimit;
    }
    return s / c;
}

Real ArcCos(Real x) {
    // Outside -1..1 the formula below would take the root of a negative
    // number; a value just above 1 by rounding is rejected the same way.
    if (!(x >= -1 && x <= 1))
        throw FloatError(FillIn(TextUtf8(TextKey::ArcCosOutOfRange), {FormatForMessage(x)}));
    if (x > 0) return std::atan(std::sqrt(1 / (x * x) - 1));
    if (x == 0) return HalfPi;
    return Pi - std::atan(std::sqrt(1 / (x * x) - 1));
}

Real ArcTan2(Real y, Real x) {
    if (y == 0 && x == 0) return 0;
    const Real ay = std::fabs(y), ax = std::fabs(x);
    Real f;
    if (ay < ax)
        f = std::atan(ay / ax);
    else
        f = HalfPi - std::atan(ax / ay);
    if (x < 0) f = Pi - f;
    if (y < 0) f = -f;
    return f;
}

// ---------------------------------------------------------------------------
// Vectors and matrices

Vector MakeVector(Real x, Real y, Real z) {
    Vector v;
    v.X = x;
    v.Y = y;
    v.Z = z;
    v.R = std::sqrt((x * x + y * y) + z * z);
    return v;
}

void Normalize(Vector& V) {
    if (V.R > 0) {
        V.X = V.X / V.R;
        V.Y = V.Y / V.R;
        V.Z = V.Z / V.R;
    }
    V.R = 1;
}

void ScaleVector(Vector& V, Real k) {
    V.R = V.R * k;
    V.X = V.X * k;
    V.Y = V.Y * k;
    V.Z = V.Z * k;
    V.R = std::fabs(V.R);
}

void CrossProduct(const Vector& A, const Vector& B, Vector& C) {
    const Real x = A.Y * B.Z - A.Z * B.Y;
    const Real y = A.Z * B.X - A.X * B.Z;
    const Real z = A.X * B.Y - A.Y * B.X;
    C.X = x;
    C.Y = y;
    C.Z = z;
    C.R = std::sqrt((x * x + y * y) + z * z);
}

Real DotProduct(const Vector& A, const Vector& B) {
    return (A.X * B.X + A.Y * B.Y) + A.Z * B.Z;
}

void SphericalToVector(const Spherical& S, Vector& V) {
    const Real r = S.R;
    Real sinLon, cosLon, sinLat, cosLat;
    SinCos(S.Lon, sinLon, cosLon);
    SinCos(S.Lat, sinLat, cosLat);
    const Real t = r * cosLat;
    V.X = cosLon * t;
    V.Y = sinLon * t;
    V.Z = r * sinLat;
    V.R = r;
}

void MatrixTimesVector(const Matrix& M, Vector& V) {
    const Real x = V.X, y = V.Y, z = V.Z;
    Real s[3];
    for (int i = 0; i < 3; ++i) {
        Real sum = 0;
        sum = sum + M.E[i][0] * x;
        sum = sum + M.E[i][1] * y;
        sum = sum + M.E[i][2] * z;
        s[i] = sum;
    }
    V = MakeVector(s[0], s[1], s[2]);
}

void RotationX(Real a, Matrix& M) {
    Real s, c;
    SinCos(a, s, c);
    M.E[0][0] = 1; M.E[0][1] = 0; M.E[0][2] = 0;
    M.E[1][0] = 0; M.E[1][1] = c; M.E[1][2] = -s;
    M.E[2][0] = 0; M.E[2][1] = s; M.E[2][2] = c;
}

void RotationZ(Real a, Matrix& M) {
    Real s, c;
    SinCos(a, s, c);
    M.E[0][0] = c; M.E[0][1] = -s; M.E[0][2] = 0;
    M.E[1][0] = s; M.E[1][1] = c;  M.E[1][2] = 0;
    M.E[2][0] = 0; M.E[2][1] = 0;  M.E[2][2] = 1;
}

void MatrixProduct(const Matrix& A, const Matrix& B, Matrix& C) {
    Matrix T;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            Real sum = 0;
            sum = sum + A.E[i][0] * B.E[0][j];
            sum = sum + A.E[i][1] * B.E[1][j];
            sum = sum + A.E[i][2] * B.E[2][j];
            T.E[i][j] = sum;
        }
    C = T;
}

// ---------------------------------------------------------------------------
// Newton's method

namespace {
// One Newton step from x; f is evaluated before its derivative.
Real NewtonStep(RealFunction f, RealFunction df, Real x) {
    const Real fx = f(x);
    const Real dfx = df(x);
    if (dfx == 0)
        throw FloatError(FillIn(TextUtf8(TextKey::NewtonZeroDerivative), {FormatForMessage(x)}));
    return x - fx / dfx;
}
}  // namespace

Real NewtonSolve(RealFunction f, RealFunction df, int n, Real x0, Real eps) {
    Real x = x0;
    Real next = NewtonStep(f, df, x);
    int count = 0;
    while (!(std::fabs(x - next) <= eps) && count < n) {
        ++count;
        x = next;
        next = NewtonStep(f, df, x);
    }
    return next;
}
