// The equation of time's two parts: each is the model's own equation of time
// with one effect switched off, so they follow the user's factors, and they
// add up to the whole curve nearly but not exactly.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analemma/sunmodel.h"
#include "analemma/year.h"

namespace {

// The largest gap between the sum of the parts and the whole equation of
// time over the year of the orbit kept, minutes (the README gives it).
constexpr Real SumGap = 0.63L;

struct Year1 {
    YearRow rows[StepsPerPass];
    YearParts parts;
};

// A fresh start with the given answers: its rows, and its parts as the
// running start keeps them.
const Year1& StartRun(bool changeOrbit, Real obliquity = 1, Real eccentricity = 1, Real shiftDays = 0) {
    static Year1 y;
    ResetSunModel();
    ResetYear();
    SetOrbitElements();
    ApplyOrbitAnswers(changeOrbit, obliquity, eccentricity, shiftDays);
    ComputeYear(y.rows);
    y.parts = PartsOfYear();
    return y;
}

Real MaxAbs(const Real (&z)[StepsPerPass]) {
    Real m = 0;
    for (Real v : z) m = std::max(m, std::fabs(v));
    return m;
}

TEST(EquationOfTimeParts, APartWhoseEffectIsOffIsZeroTheOtherIsTheWhole) {
    struct Case {
        Real obliquity, eccentricity, shiftDays;
    };
    // Each effect off at the real size of the other, at other sizes, and
    // with the perihelion moved.
    const std::vector<Case> cases = {
        {0, 1, 0}, {1, 0, 0}, {0, 3, 0}, {2, 0, 0}, {0, 1, 90}, {1, 0, -40}, {0, 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(double(c.obliquity)) + " " +
                     std::to_string(double(c.eccentricity)) + " " + std::to_string(double(c.shiftDays)));
        const Year1& y = StartRun(true, c.obliquity, c.eccentricity, c.shiftDays);
        const YearCurve& whole = c.obliquity == 0 ? y.parts.Eccentricity : y.parts.Obliquity;
        const YearCurve& zero = c.obliquity == 0 ? y.parts.Obliquity : y.parts.Eccentricity;
        for (int i = 0; i < StepsPerPass; ++i) {
            EXPECT_NEAR(zero.Z[i], 0, 1e-12L) << "step " << i;
            EXPECT_NEAR(whole.Z[i], y.rows[i].EquationOfTime, 1e-12L) << "step " << i;
        }
        EXPECT_GT(MaxAbs(whole.Z), 5);
    }
}

TEST(EquationOfTimeParts, BothEffectsOffLeaveBothPartsZero) {
    const Year1& y = StartRun(true, 0, 0, 0);
    EXPECT_LE(MaxAbs(y.parts.Eccentricity.Z), 1e-12L);
    EXPECT_LE(MaxAbs(y.parts.Obliquity.Z), 1e-12L);
}

TEST(EquationOfTimeParts, SizesAtTheOrbitKept) {
    const Year1& y = StartRun(false);
    const Real* ecc = y.parts.Eccentricity.Z;
    const Real* obl = y.parts.Obliquity.Z;
    EXPECT_NEAR(*std::max_element(ecc, ecc + StepsPerPass), 7.7L, 0.2L);
    EXPECT_NEAR(*std::min_element(ecc, ecc + StepsPerPass), -7.7L, 0.2L);
    EXPECT_NEAR(*std::max_element(obl, obl + StepsPerPass), 9.9L, 0.2L);
    EXPECT_NEAR(*std::min_element(obl, obl + StepsPerPass), -9.9L, 0.2L);

    // The sum is near the whole curve, but not on it: the tilt's turn of
    // the Sun's place is taken of an unevenly moving Sun in the whole model.
    Real gap = 0;
    for (int i = 0; i < StepsPerPass; ++i)
        gap = std::max(gap, std::fabs(y.rows[i].EquationOfTime - (ecc[i] + obl[i])));
    EXPECT_LE(gap, SumGap);
    EXPECT_GT(gap, SumGap / 2);
}

TEST(EquationOfTimeParts, TheOrbitsOwnCurveIsTheYearsRun) {
    // For the model's own orbit and seed the curve is the year's run itself
    // (to the last bits, which only the order of the model's sums may move),
    // also after a start that left the model's state elsewhere.
    for (const Real factor : {1.0L, 0.5L, 30.0L}) {
        SCOPED_TRACE(std::to_string(double(factor)));
        StartRun(true, factor, factor, 17);
        StartRun(true, 1, factor, 0);  // the model now goes on from the last start
        const SunPlace seed = ModelPlace();
        YearRow rows[StepsPerPass];
        ComputeYear(rows);
        YearCurve curve;
        ComputeYearCurve(ModelOrbit(UsedEccentricity(), UsedObliquity()), Year.StartJD, seed, curve);
        for (int i = 0; i < StepsPerPass; ++i) {
            EXPECT_NEAR(curve.Z[i], rows[i].EquationOfTime, 1e-12L) << "step " << i;
            EXPECT_NEAR(curve.Alpha[i], rows[i].Alpha, 1e-15L) << "step " << i;
            EXPECT_NEAR(curve.Delta[i], rows[i].Delta, 1e-15L) << "step " << i;
            EXPECT_NEAR(curve.Lambda[i], rows[i].Lambda, 1e-15L) << "step " << i;
        }
    }
}

TEST(EquationOfTimeParts, PartsFollowTheFactors) {
    // Twice the eccentricity about doubles its part and leaves the tilt's
    // part nearly alone; twice the tilt the other way.
    const Year1 base = StartRun(false);
    const Year1 moreE = StartRun(true, 1, 2, 0);
    const Year1 moreTilt = StartRun(true, 2, 1, 0);
    EXPECT_NEAR(MaxAbs(moreE.parts.Eccentricity.Z) / MaxAbs(base.parts.Eccentricity.Z), 2, 0.05L);
    EXPECT_NEAR(MaxAbs(moreE.parts.Obliquity.Z), MaxAbs(base.parts.Obliquity.Z), 0.01L);
    EXPECT_GT(MaxAbs(moreTilt.parts.Obliquity.Z), 3 * MaxAbs(base.parts.Obliquity.Z));
    EXPECT_NEAR(MaxAbs(moreTilt.parts.Eccentricity.Z), MaxAbs(base.parts.Eccentricity.Z), 0.01L);
}

TEST(EquationOfTimeParts, TheEclipticMeanSunMovesEvenlyAlongTheEcliptic) {
    const Year1& y = StartRun(false);
    const YearCurve& mean = y.parts.Obliquity;
    constexpr Real stepTurn = DaysPerStep * 0.98560911L * DegToRad;  // radians per step
    for (int i = 1; i < StepsPerPass; ++i) {
        Real d = mean.Lambda[i] - mean.Lambda[i - 1];
        if (d < 0) d += TwoPi;
        EXPECT_NEAR(d, stepTurn, 1e-6L) << "step " << i;
    }
    // On the tilted ecliptic: the declination of its longitude.
    for (int i = 0; i < StepsPerPass; ++i)
        EXPECT_NEAR(std::sin(mean.Delta[i]),
                    std::sin(mean.Lambda[i]) * std::sin(UsedObliquity()), 1e-15L);
}

}  // namespace
