// Extended-precision geometry: vectors, spherical points, 3x3 matrices, the
// angle helpers and Newton's method. Angles are radians throughout.
#pragma once

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "texts/texts.h"

// The program's real type: extended precision with at least a 64-bit
// significand (the 80-bit type on the desktop, the 128-bit one in
// WebAssembly).
using Real = long double;
static_assert(std::numeric_limits<Real>::digits >= 64,
              "long double must carry at least a 64-bit significand");

// The type of the drawing loops over many points whose results are only
// rounded to pixels: Real where long double is the processor's own
// extended type, double where long double is computed in software (the
// 128-bit type of WebAssembly, some thirty times slower than double there).
using TraceReal = std::conditional_t<std::numeric_limits<long double>::digits <= 64, Real, double>;

constexpr Real Pi = 3.141592653589793238462643383279502884L;
constexpr Real TwoPi = 6.283185307179586477L;
// Degrees to radians, pi/180.
constexpr Real DegToRad = 0.017453292519943295769L;

// A floating-point fault (invalid operation, division by zero, overflow).
// Raised where it arises; it travels up to the timer's error box. The
// message is in the program's language, in UTF-8.
class FloatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A number for an error message: up to 12 significant digits, with the
// language's decimal mark ("1,0026" in German).
std::string FormatForMessage(Real value);

// Clears the floating-point status flags; call before a computation that
// CheckFloat inspects afterwards.
void ClearFloatFlags();
// Raises FloatError (naming `what`, UTF-8, in the program's language) when invalid
// operation, division by zero or overflow has been flagged since the last
// ClearFloatFlags. Underflow and inexact results are silent.
void CheckFloat(TextKey what);

// R is a stored length: only MakeVector, CrossProduct and MatrixTimesVector
// recompute it.
struct Vector {
    Real R = 0, X = 0, Y = 0, Z = 0;
};

struct Spherical {
    Real R = 0, Lon = 0, Lat = 0;
};

// Row by row: element (i, j), 1-based in the formulas, is E[i-1][j-1].
struct Matrix {
    Real E[3][3] = {};
};

struct MathsState {
    char DegreeSign = char(176);  // the degree sign in Windows-1252
};
extern MathsState Maths;
void InitMaths();

// Sine and cosine of x together, in extended precision (within two units of
// the last place of the library's sinl and cosl). Much faster than those for
// angles beyond pi/4: the reduction to the first octant is done here.
void SinCos(Real x, Real& s, Real& c);

Real Tan(Real x);
Real ArcCos(Real x);            // raises FloatError for |x| > 1
Real ArcTan2(Real y, Real x);   // (-pi, pi], 0 for (0, 0)

Vector MakeVector(Real x, Real y, Real z);
void Normalize(Vector& V);
void ScaleVector(Vector& V, Real k);
void CrossProduct(const Vector& A, const Vector& B, Vector& C);
Real DotProduct(const Vector& A, const Vector& B);
void SphericalToVector(const Spherical& S, Vector& V);
void MatrixTimesVector(const Matrix& M, Vector& V);
void RotationX(Real a, Matrix& M);
void RotationZ(Real a, Matrix& M);
void MatrixProduct(const Matrix& A, const Matrix& B, Matrix& C);

using RealFunction = Real (*)(Real);
// Raises FloatError when the derivative is zero at an iterate.
Real NewtonSolve(RealFunction f, RealFunction df, int n, Real x0, Real eps);
