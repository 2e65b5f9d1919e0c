// Vectors, matrices, the angle helpers, Newton's method and the handling of
// floating-point faults.

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <string>
#include <vector>

#include "maths/maths.h"

namespace {

// This bound is absolute, so it suits results of about size 1. Tests with larger results scale it
// or pass their own tolerance.
constexpr Real Tiny = 1e-18L;  // rounding of a few operations near 1
constexpr Real HalfPi = Pi / 2;

// The stored length R is checked on its own, because it can differ from the length of X, Y and Z.
// A tolerance of 0 demands exact equality.
void ExpectVector(const Vector& v, Real r, Real x, Real y, Real z, Real tol = Tiny) {
    EXPECT_NEAR(v.R, r, tol);
    EXPECT_NEAR(v.X, x, tol);
    EXPECT_NEAR(v.Y, y, tol);
    EXPECT_NEAR(v.Z, z, tol);
}

void ExpectMatrixNear(const Matrix& a, const Matrix& b, Real tol = Tiny) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(a.E[i][j], b.E[i][j], tol) << i << "," << j;
}

// At 1e-8 from a pole the true tangent is about 1e8 in size, yet 1e7 is expected, with the sign
// the true tangent has on that side. At 1e-6 the plain quotient of about 1e6 must still come
// through, so the clamp has to begin between these two distances.
TEST(Tan, ClampsNearThePolesAndDividesElsewhere) {
    struct Case {
        Real x, expected;
    };
    const std::vector<Case> clamped = {
        {HalfPi - 1e-8L, 1e7L},
        {HalfPi + 1e-8L, -1e7L},
        {-HalfPi + 1e-8L, -1e7L},
        {-HalfPi - 1e-8L, 1e7L},
    };
    for (const Case& c : clamped) EXPECT_EQ(Tan(c.x), c.expected) << double(c.x);

    for (Real x : {0.5L, HalfPi - 1e-6L, -2.0L, 3.0L}) {
        const Real expected = std::sin(x) / std::cos(x);
        // The tolerance scales with the result, since the values run from below 1 up to about a
        // million.
        EXPECT_NEAR(Tan(x), expected, std::fabs(expected) * 1e-17L) << double(x);
    }
    EXPECT_NEAR(Tan(HalfPi - 1e-6L), 1e6L, 1e-3L);
}

TEST(SinCos, AgreesWithTheLibrary) {
    // 0.78 and 0.79 lie on either side of Pi / 4, and the last entries are far larger than one
    // turn.
    std::vector<Real> angles = {0, -0.5L, 0.78L, 0.79L, 1.234L, -2.5L, Pi, -Pi, 6.2L,
                                81.6L, -1000.25L, 123456.789L, 1e9L, 1e10L, 1e30L};
    // A step of 7 is odd, so k runs through all four quadrants: 1, 8, 15 and 22 leave the
    // remainders 1, 0, 3 and 2 when divided by 4.
    for (int k = 1; k <= 400; k += 7) {
        // Close to whole quarter turns, where the reduction loses most digits.
        angles.push_back(k * HalfPi);
        angles.push_back(-k * HalfPi + 1e-12L);
    }
    for (Real x : angles) {
        // No sine or cosine can be 2, so an output that SinCos left unset would fail the
        // comparison.
        Real s = 2, c = 2;
        SinCos(x, s, c);
        EXPECT_NEAR(s, std::sin(x), 2e-19L) << double(x);
        EXPECT_NEAR(c, std::cos(x), 2e-19L) << double(x);
    }
    // Negative zero must keep its sign. Comparing with 0 accepts both zeros, so signbit has to
    // tell them apart.
    Real s = 1, c = 0;
    SinCos(-0.0L, s, c);
    EXPECT_TRUE(s == 0 && std::signbit(s));
    EXPECT_EQ(c, 1);
}

TEST(ArcCos, SpecialValuesAndRange) {
    EXPECT_EQ(ArcCos(0), HalfPi);
    EXPECT_EQ(ArcCos(1), 0);
    EXPECT_NEAR(ArcCos(-1), Pi, Tiny);
    EXPECT_NEAR(ArcCos(0.5L), Pi / 3, Tiny);
    EXPECT_NEAR(ArcCos(-0.5L), 2 * Pi / 3, Tiny);
}

TEST(ArcCos, OutsideMinusOneToOneRaisesWithTheValue) {
    // nextafter gives the smallest value above 1, so even an excess of one rounding unit has to
    // raise.
    for (Real x : {1.0000001L, -1.0000001L, std::nextafter(1.0L, 2.0L), 5.0L}) {
        try {
            ArcCos(x);
            ADD_FAILURE() << "no error for " << double(x);
        } catch (const FloatError& e) {
            EXPECT_NE(std::string(e.what()).find("-1 bis 1"), std::string::npos) << e.what();
        }
    }
    // The loop above already shows that this value raises; here only the text matters, which must
    // quote the value with a decimal comma.
    try {
        ArcCos(1.0000001L);
    } catch (const FloatError& e) {
        EXPECT_NE(std::string(e.what()).find("1,0000001"), std::string::npos) << e.what();
    }
}

TEST(ArcTan2, Quadrants) {
    struct Case {
        Real y, x, expected;
    };
    // The arguments come as y, then x. The origin gives 0, and a y of negative zero with a
    // negative x gives +Pi, where std::atan2 would return -Pi.
    const std::vector<Case> cases = {
        {0, 0, 0},           {0, -1, Pi},         {-1, 0, -HalfPi},
        {1, 1, Pi / 4},      {-1, -1, -3 * Pi / 4}, {1, 0, HalfPi},
        {0, 1, 0},           {-0.0L, -1, Pi},     {1, -1, 3 * Pi / 4},
        {std::sqrt(3.0L), 1, Pi / 3},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ArcTan2(c.y, c.x), c.expected, Tiny) << double(c.y) << "," << double(c.x);
}

TEST(VectorOps, LengthsNormalizeScale) {
    EXPECT_EQ(MakeVector(3, 4, 12).R, 13);

    // A zero vector has no direction: its components stay 0, but its length is still set to 1.
    Vector zero;
    Normalize(zero);
    ExpectVector(zero, 1, 0, 0, 0, 0);

    Vector stored = MakeVector(0, 1, 0);
    stored.R = 2;  // a stored length that is not the components' length
    // Normalize divides by the stored R without recomputing it, so 1 / 2 gives 0.5 and R becomes 1
    // although the components' length is 0.5.
    Normalize(stored);
    ExpectVector(stored, 1, 0, 0.5L, 0, 0);

    Vector negative = MakeVector(0, 0, 3);
    negative.R = -3;  // not divided by a length of 0 or less
    Normalize(negative);
    ExpectVector(negative, 1, 0, 0, 3, 0);

    Vector v = MakeVector(1, 0, 0);
    // The components take the sign of the factor while the length takes its absolute value, so R
    // stays positive.
    ScaleVector(v, -2);
    ExpectVector(v, 2, -2, 0, 0, 0);
}

TEST(VectorOps, CrossAndDotProduct) {
    Vector c;
    CrossProduct(MakeVector(1, 0, 0), MakeVector(0, 1, 0), c);
    ExpectVector(c, 1, 0, 0, 1, 0);

    Vector a = MakeVector(1, 2, 3), b = MakeVector(4, 5, 6), third;
    a.R = 99;  // the stored lengths play no part
    CrossProduct(a, b, third);
    ExpectVector(third, std::sqrt(54.0L), -3, 6, -3);
    // The result may be the same object as either factor. Writing a component before all inputs
    // are read would spoil the later ones, hence the exact comparison with the separate result.
    Vector intoA = a, intoB = b;
    CrossProduct(intoA, b, intoA);
    CrossProduct(a, intoB, intoB);
    ExpectVector(intoA, third.R, third.X, third.Y, third.Z, 0);
    ExpectVector(intoB, third.R, third.X, third.Y, third.Z, 0);

    EXPECT_EQ(DotProduct(a, b), 32);
}

TEST(VectorOps, SphericalToVector) {
    struct Case {
        Spherical s;
        Real r, x, y, z;
    };
    // A Spherical is listed as radius, longitude and latitude, with angles in radians: longitude
    // Pi / 2 points along y, latitude Pi / 2 along z.
    const std::vector<Case> cases = {
        {{2, 0, 0}, 2, 2, 0, 0},
        {{1, HalfPi, 0}, 1, 0, 1, 0},
        {{1, 0, HalfPi}, 1, 0, 0, 1},
        {{-1, 0, 0}, -1, -1, 0, 0},  // the radius is copied, sign and all
    };
    for (const Case& c : cases) {
        Vector v;
        SphericalToVector(c.s, v);
        ExpectVector(v, c.r, c.x, c.y, c.z);
    }
}

TEST(Matrices, RotationsTurnTheAxes) {
    Matrix m;
    Vector v = MakeVector(1, 0, 0);
    RotationZ(HalfPi, m);
    MatrixTimesVector(m, v);
    ExpectVector(v, 1, 0, 1, 0);

    v = MakeVector(0, 1, 0);
    RotationX(HalfPi, m);
    MatrixTimesVector(m, v);
    ExpectVector(v, 1, 0, 0, 1);

    // The length is recomputed from the new components.
    v = MakeVector(0, 3, 4);
    v.R = 7;
    RotationX(0.3L, m);
    MatrixTimesVector(m, v);
    EXPECT_NEAR(v.R, 5, 1e-17L);

    // Only the diagonal is set, so the exact comparison relies on a new Matrix holding zeros.
    Matrix identity;
    identity.E[0][0] = identity.E[1][1] = identity.E[2][2] = 1;
    RotationX(0, m);
    ExpectMatrixNear(m, identity, 0);
}

TEST(Matrices, ProductOrderAndAliasing) {
    Matrix a, b, sum, c;
    RotationZ(0.4L, a);
    RotationZ(1.1L, b);
    // Turns about the same axis add up: 0.4 + 1.1 = 1.5.
    RotationZ(1.5L, sum);
    MatrixProduct(a, b, c);
    ExpectMatrixNear(c, sum);

    // A·B acts as B first, then A.
    Matrix x, z;
    // The order shows in the result: z takes (1, 0, 0) to (0, 1, 0), then x takes that to (0, 0,
    // 1). The other way round, the vector would end at (0, 1, 0).
    RotationX(HalfPi, x);
    RotationZ(HalfPi, z);
    MatrixProduct(x, z, c);
    Vector v = MakeVector(1, 0, 0);
    MatrixTimesVector(c, v);
    ExpectVector(v, 1, 0, 0, 1);

    // The result may be one of the factors.
    Matrix intoRight = z, intoLeft = x;
    MatrixProduct(x, intoRight, intoRight);
    MatrixProduct(intoLeft, z, intoLeft);
    ExpectMatrixNear(intoRight, c, 0);
    ExpectMatrixNear(intoLeft, c, 0);
}

// Newton's method on test functions that record their calls.
std::vector<char> Calls;
Real Square2(Real x) { Calls.push_back('f'); return x * x - 2; }
Real Square2Derivative(Real x) { Calls.push_back('d'); return 2 * x; }
Real One(Real) { Calls.push_back('f'); return 1; }
Real OneDerivative(Real) { Calls.push_back('d'); return 1; }
Real NoRoot(Real x) { return x * x + 1; }
Real NoRootDerivative(Real x) { return 2 * x; }

TEST(NewtonSolve, ConvergesAndCountsItsSteps) {
    EXPECT_NEAR(NewtonSolve(Square2, Square2Derivative, 100, 1, 1e-15L), std::sqrt(2.0L),
                Tiny);
    // Even a limit of 0 or less allows one step: from 1, 1 - (-1) / 2 = 1.5. Calls is shared by
    // the tests' functions, so it is emptied before each run that inspects it.
    for (int limit : {0, -5}) {
        Calls.clear();
        EXPECT_EQ(NewtonSolve(Square2, Square2Derivative, limit, 1, 1e-15L), 1.5L);
        EXPECT_EQ(Calls, (std::vector<char>{'f', 'd'}));
    }
    // A step that never meets the tolerance: exactly n + 1 steps, f first.
    Calls.clear();
    // Each step is 1 / 1 = 1, above the tolerance of 0.5, so a limit of 3 gives four steps from 10
    // down to 6.
    EXPECT_EQ(NewtonSolve(One, OneDerivative, 3, 10, 0.5L), 6);
    EXPECT_EQ(Calls, (std::vector<char>{'f', 'd', 'f', 'd', 'f', 'd', 'f', 'd'}));
}

TEST(NewtonSolve, ZeroDerivativeRaises) {
    // The start at 0 makes the derivative 0 in the very first step, while the function is 1 there.
    EXPECT_THROW(NewtonSolve(NoRoot, NoRootDerivative, 10, 0, 1e-10L), FloatError);
}

enum class Fault { Division, Invalid, Overflow, Underflow, Inexact };

// Carries out one operation with the given outcome; volatile so that the
// compiler cannot work it out beforehand.
void Provoke(Fault fault) {
    // The squares, near 1e9800 and 1e-9800, leave the range of Real although the factors fit; a
    // double could not hold even the factors.
    volatile Real zero = 0, one = 1, huge = 1e4900L, small = 1e-4900L;
    volatile Real r = 0;
    switch (fault) {
        case Fault::Division: r = one / zero; break;
        case Fault::Invalid: r = zero / zero; break;
        case Fault::Overflow: r = huge * huge; break;
        case Fault::Underflow: r = small * small; break;
        case Fault::Inexact: r = one / 3; break;
    }
    (void)r;
}

TEST(FloatFlags, FaultsRaiseUnderflowAndInexactDoNot) {
    struct Case {
        Fault fault;
        bool raises;
    };
    const std::vector<Case> cases = {
        {Fault::Division, true}, {Fault::Invalid, true}, {Fault::Overflow, true},
        {Fault::Underflow, false}, {Fault::Inexact, false},
    };
    for (const Case& c : cases) {
        // Flags stay set until cleared, so each case must start without those of the one before.
        ClearFloatFlags();
        Provoke(c.fault);
        if (c.raises) {
            try {
                CheckFloat(TextKey::WhatSunPosition);
                ADD_FAILURE() << int(c.fault) << " not raised";
            } catch (const FloatError& e) {
                // The key passed to CheckFloat names what was being computed, and its text must
                // appear in the message.
                EXPECT_NE(std::string(e.what()).find(TextUtf8(TextKey::WhatSunPosition)),
                          std::string::npos);
            }
        }
        // Raising clears the flags: the next check is quiet.
        EXPECT_NO_THROW(CheckFloat(TextKey::WhatSunPosition)) << int(c.fault);
    }
    // A fault before the clearing does not count.
    Provoke(Fault::Division);
    ClearFloatFlags();
    EXPECT_NO_THROW(CheckFloat(TextKey::WhatSunPosition));
}

TEST(Maths, DegreeSignIsWindows1252Degree) {
    InitMaths();
    // A plain char may be signed, which would make this byte negative and unequal to 176 without
    // the cast.
    EXPECT_EQ(static_cast<unsigned char>(Maths.DegreeSign), 176);
}

TEST(Maths, MessageNumbersUseADecimalComma) {
    EXPECT_EQ(FormatForMessage(1.0026L), "1,0026");
    EXPECT_EQ(FormatForMessage(-2), "-2");
}

}  // namespace
