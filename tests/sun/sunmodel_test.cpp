// The Sun model and the year's numbers, with the orbit kept and changed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analemma/sunmodel.h"
#include "analemma/year.h"

namespace {

constexpr Real Deg = DegToRad;
constexpr Real DaysPerTurn = 365.25L;  // of perihelion shift

// A fresh program start with the given answers.
void Start(bool changeOrbit, Real obliquity = 1, Real eccentricity = 1, Real shiftDays = 0) {
    ResetSunModel();
    ResetYear();
    SetOrbitElements();
    ApplyOrbitAnswers(changeOrbit, obliquity, eccentricity, shiftDays);
}

struct Pass {
    YearRow rows[StepsPerPass];
    Real minZ() const {
        return std::min_element(std::begin(rows), std::end(rows), ByZ)->EquationOfTime;
    }
    Real maxZ() const {
        return std::max_element(std::begin(rows), std::end(rows), ByZ)->EquationOfTime;
    }
    const YearRow& argminZ() const { return *std::min_element(std::begin(rows), std::end(rows), ByZ); }
    const YearRow& argmaxZ() const { return *std::max_element(std::begin(rows), std::end(rows), ByZ); }
    static bool ByZ(const YearRow& a, const YearRow& b) { return a.EquationOfTime < b.EquationOfTime; }
};

Pass Year1(bool changeOrbit, Real obliquity = 1, Real eccentricity = 1, Real shiftDays = 0) {
    Start(changeOrbit, obliquity, eccentricity, shiftDays);
    Pass p;
    ComputeYear(p.rows);
    return p;
}

// The row of the first step on or after the given day of 2002.
const YearRow& RowOf(const Pass& p, int month, int day) {
    for (const YearRow& r : p.rows)
        if (r.Date.Year == 2002 && (r.Date.Month > month || (r.Date.Month == month && r.Date.Day >= day)))
            return r;
    return p.rows[StepsPerPass - 1];
}

TEST(OrbitElements, TheProgramsValues) {
    Start(false);
    const TOrbitElements& o = Sun.OrbitElements;
    EXPECT_EQ(o.Epoch, 2447892.0L);
    EXPECT_EQ(o.Inclination, 0);
    EXPECT_EQ(o.NodeLongitude, 0);
    // The radian constants are the stated degrees to the last digit or so.
    EXPECT_NEAR(o.PerihelionLongitude, 102.76844L * Deg, 1e-18L);
    EXPECT_NEAR(o.MeanAnomalyAtEpoch, 357.12769L * Deg, 1e-18L);
    EXPECT_NEAR(o.MeanMotion, 0.98561L * Deg, 1e-20L);
    EXPECT_NEAR(BaseObliquity, 23.5L * Deg, 1e-18L);
    EXPECT_EQ(o.Eccentricity, 0.01671L);
    EXPECT_EQ(o.SemiMajorAxis, 1);
    EXPECT_EQ(o.SemiLatusRectum, 1 - 0.01671L * 0.01671L);
    EXPECT_EQ(UsedEccentricity(), 0.01671L);
    EXPECT_EQ(UsedObliquity(), BaseObliquity);
}

TEST(OrbitAnswers, ChangedAndKeptOrbit) {
    Start(true, 0, -0.0L, DaysPerTurn);
    EXPECT_FALSE(Sun.WithObliquity);
    EXPECT_FALSE(Sun.WithEccentricity);  // a negative zero is zero too
    EXPECT_NEAR(Sun.PerihelionShift, TwoPi, 1e-18L);

    Start(true, 2, -3, -10);
    EXPECT_TRUE(Sun.WithObliquity);
    EXPECT_TRUE(Sun.WithEccentricity);
    EXPECT_EQ(UsedObliquity(), 2 * BaseObliquity);
    EXPECT_EQ(UsedEccentricity(), -3 * 0.01671L);
    EXPECT_NEAR(Sun.PerihelionShift, -10 * TwoPi / DaysPerTurn, 1e-18L);

    // Keeping the orbit forgets the factors, whatever was typed before;
    // the typed texts stay for the next asking.
    Sun.ObliquityFactorText = "2,5";
    ApplyOrbitAnswers(false, 7, 7, 7);
    EXPECT_EQ(Sun.ObliquityFactor, 1);
    EXPECT_EQ(Sun.EccentricityFactor, 1);
    EXPECT_EQ(Sun.PerihelionShift, 0);
    EXPECT_TRUE(Sun.WithObliquity && Sun.WithEccentricity);
    EXPECT_EQ(Sun.ObliquityFactorText, "2,5");

    EXPECT_THROW(ApplyOrbitAnswers(true, 1, 1, 1e4932L), FloatError);
}

TEST(SunModel, StartOfTheYearWithTheOrbitKept) {
    Start(false);
    YearStart();
    EXPECT_NEAR(Year.StartJD, 2452275.0L - 1.0L / 24, 1e-9L);
    EXPECT_NEAR(Year.StartAlpha / Deg, 280.54L, 0.005L);
    EXPECT_EQ(Year.StartAlpha, Sun.SunRightAscension);
    EXPECT_NEAR(Sun.SunDeclination / Deg, -23.15L, 0.005L);
    EXPECT_NEAR(Sun.SunLongitude / Deg, 279.68L, 0.005L);
    YearStartOffset();
    EXPECT_NEAR(Sun.TimeOffset, 3.01L, 0.005L);
}

TEST(SunModel, MeanTimeOffsetSamplesOneYearInThreeDaySteps) {
    // After the offset the model holds the Sun of 366 days after the start:
    // 122 samples, no more and no fewer.
    Start(false);
    YearStart();
    YearStartOffset();
    const Real longitude = Sun.SunLongitude, rightAscension = Sun.SunRightAscension;
    const Real startJD = Year.StartJD;
    Start(false);
    const Real alpha = SunPosition(startJD + 366, UsedEccentricity(), UsedObliquity());
    EXPECT_NEAR(rightAscension, alpha, 1e-12L);
    EXPECT_NEAR(longitude, Sun.SunLongitude, 1e-12L);
}

TEST(Year, FiguresWithTheOrbitKept) {
    const Pass p = Year1(false);
    const YearRow& first = p.rows[0];
    EXPECT_EQ(first.StepIndex, 0);
    EXPECT_EQ(first.Date.Day, 31);
    EXPECT_EQ(first.Date.Month, 12);
    EXPECT_EQ(first.Date.Year, 2001);
    // True and mean Sun start together (up to the Newton tolerance).
    EXPECT_NEAR(first.EquationOfTime, -Sun.TimeOffset, 1e-9L);
    EXPECT_EQ(p.rows[1].Date.Day, 3);
    EXPECT_EQ(p.rows[1].Date.Month, 1);
    EXPECT_EQ(p.rows[StepsPerPass - 1].StepIndex, 122);
    EXPECT_NEAR(p.rows[StepsPerPass - 1].JD, Year.StartJD + 366, 1e-9L);

    // Equation of time: lowest in mid-February, highest in early November.
    EXPECT_NEAR(p.minZ(), -14.3L, 0.05L);
    EXPECT_EQ(p.argminZ().Date.Month, 2);
    EXPECT_NEAR(p.maxZ(), 16.5L, 0.1L);
    EXPECT_EQ(p.argmaxZ().Date.Month, 11);
    EXPECT_LE(p.argmaxZ().Date.Day, 10);

    // Day length against 24 h, seconds.
    EXPECT_NEAR(p.rows[1].DayLength, 28, 0.5L);
    EXPECT_NEAR(RowOf(p, 12, 22).DayLength, 30, 0.2L);
    EXPECT_NEAR(RowOf(p, 9, 15).DayLength, -21.4L, 0.2L);
    Real lowestT = 0;
    for (const YearRow& r : p.rows) lowestT = std::min(lowestT, r.DayLength);
    EXPECT_NEAR(lowestT, -21.5L, 0.05L);

    // Daily motion in longitude, degrees per day.
    EXPECT_NEAR(p.rows[1].VLambda, 1.019L, 0.0005L);
    EXPECT_NEAR(RowOf(p, 7, 1).VLambda, 0.954L, 0.001L);
    EXPECT_NEAR(first.VLambda, 359.7L, 0.1L);  // right after the year of the offset
    // Only the step in which the longitude passes 0 (about 20 March) shows
    // the jump over 360 degrees, about 241.
    int crossings = 0;
    for (int i = 1; i < StepsPerPass; ++i) {
        if (p.rows[i].VLambda < 180) continue;
        ++crossings;
        EXPECT_NEAR(p.rows[i].VLambda, 241, 0.1L);
        EXPECT_EQ(p.rows[i].Date.Month, 3);
        EXPECT_LT(p.rows[i].Lambda / Deg, 3);
        EXPECT_GT(p.rows[i - 1].Lambda / Deg, 357);
    }
    EXPECT_EQ(crossings, 1);
}

TEST(Year, FactorsSwitchEffectsOff) {
    struct Case {
        Real obliquity, eccentricity;
        Real zLimit;  // |Z| stays within this, and comes close to it
        Real zReach;
    };
    const std::vector<Case> cases = {
        {1, 0, 9.95L, 9.85L},
        {0, 1, 7.7L, 7.6L},
        {0, 0, 1e-12L, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(double(c.obliquity)) + " " + std::to_string(double(c.eccentricity)));
        const Pass p = Year1(true, c.obliquity, c.eccentricity, 0);
        const Real reach = std::max(-p.minZ(), p.maxZ());
        EXPECT_LE(reach, c.zLimit);
        EXPECT_GE(reach, c.zReach);
        if (c.obliquity == 0) {
            for (const YearRow& r : p.rows) EXPECT_EQ(r.Delta, 0);
        }
        if (c.obliquity == 0 && c.eccentricity == 0) {
            for (const YearRow& r : p.rows) {
                EXPECT_NEAR(r.Alpha, r.Lambda, 1e-17L);
                EXPECT_NEAR(r.DayLength, 0, 1e-10L);
            }
        }
    }
    Year1(true, 1, 0, 0);
    EXPECT_NEAR(Sun.TimeOffset, 3.45L, 0.005L);
}

TEST(SunModel, CircularOrbitHasNoAnomalyDifferences) {
    // e' = 0: eccentric and true anomaly equal the mean anomaly.
    Start(true, 1, 0, 0);
    SunPosition(2452300.5L, UsedEccentricity(), UsedObliquity());
    EXPECT_EQ(Sun.EccentricityUsed, 0);
    EXPECT_EQ(Sun.EccentricAnomaly, Sun.MeanAnomaly);
    Real expected = std::fmod(Sun.MeanAnomaly + Sun.OrbitElements.PerihelionLongitude + Pi, TwoPi);
    EXPECT_NEAR(Sun.SunLongitude, expected, 1e-15L);
}

TEST(SunModel, EccentricityOfOneOrMoreRaises) {
    for (Real factor : {60.0L, -60.0L, 59.85L, -59.85L, 1e6L}) {
        Start(true, 1, factor, 0);
        try {
            YearStart();
            ADD_FAILURE() << "no error for factor " << double(factor);
        } catch (const FloatError& e) {
            EXPECT_NE(std::string(e.what()).find("kleiner als 1"), std::string::npos) << e.what();
        }
    }
    Start(true, 1, 60, 0);
    try {
        YearStart();
    } catch (const FloatError& e) {
        EXPECT_NE(std::string(e.what()).find("1,0026"), std::string::npos) << e.what();
    }
    // Just below 1 the orbit is a very long ellipse, and the year runs.
    Pass p = Year1(true, 1, 59.84L, 0);
    for (const YearRow& r : p.rows) EXPECT_TRUE(std::isfinite(r.EquationOfTime));
}

TEST(SunModel, PerihelionShiftMovesOnlyTheMeanAnomaly) {
    const Real jd = 2452400.5L;
    Start(false);
    SunPosition(jd, UsedEccentricity(), UsedObliquity());
    const Real m0 = Sun.MeanAnomaly;
    Start(true, 1, 1, 10);
    SunPosition(jd, UsedEccentricity(), UsedObliquity());
    EXPECT_NEAR(Sun.MeanAnomaly - m0, 10 * TwoPi / DaysPerTurn, 1e-15L);

    // A whole turn of shift gives the same year as none.
    const Pass none = Year1(false);
    const Pass turn = Year1(true, 1, 1, DaysPerTurn);
    for (int i = 0; i < StepsPerPass; ++i) {
        EXPECT_NEAR(turn.rows[i].EquationOfTime, none.rows[i].EquationOfTime, 1e-9L) << i;
        EXPECT_NEAR(turn.rows[i].Delta, none.rows[i].Delta, 1e-12L) << i;
    }
}

TEST(SunModel, ReductionByWholeTurns) {
    // Below the limit, exactly what taking off one turn at a time gives.
    for (Real a : {0.0L, -1.0L, -100.0L, TwoPi, 7.0L, 81.6L, 1000.5L, 400000.25L}) {
        Real stepwise = a;
        while (stepwise > TwoPi) stepwise = stepwise - TwoPi;
        EXPECT_EQ(ReduceTurns(a), stepwise) << double(a);
    }
    // Far beyond it, where one turn is below the angle's precision, it ends.
    for (Real a : {1e7L, 1e25L, 1e300L, 1e4000L}) {
        const Real r = ReduceTurns(a);
        EXPECT_GE(r, 0);
        EXPECT_LE(r, TwoPi);
    }
}

TEST(SunModel, HugePerihelionShiftsEndAndStaySensible) {
    const Pass none = Year1(false);
    // Whole numbers of turns on either side of the turn-by-turn limit give
    // the year without shift, up to the rounding of the shift.
    for (Real turns : {60000.0L, 70000.0L, 1e7L}) {
        const Pass p = Year1(true, 1, 1, turns * DaysPerTurn);
        for (int i = 0; i < StepsPerPass; ++i)
            EXPECT_NEAR(p.rows[i].EquationOfTime, none.rows[i].EquationOfTime, 1e-4L)
                << double(turns) << " turns, step " << i;
    }
    // Shifts far beyond any calendar still give a moving Sun and an
    // equation of time of the usual size, not a frozen Sun.
    for (Real days : {1e25L, -1e25L, 1e4000L, -1e4000L}) {
        const Pass p = Year1(true, 1, 1, days);
        for (const YearRow& r : p.rows) {
            ASSERT_TRUE(std::isfinite(r.EquationOfTime)) << double(days);
            EXPECT_LT(std::fabs(r.EquationOfTime), 30) << double(days);
        }
        EXPECT_GT(p.maxZ() - p.minZ(), 5) << double(days);
        EXPECT_NEAR(p.rows[1].VLambda, 1, 0.05L) << double(days);
    }
}

TEST(Year, TheEarlierSunLeavesTheDailyMotionsAlone) {
    const Pass plain = Year1(false);

    Start(false);
    YearStart();
    YearStartOffset();
    for (int i = 0; i < StepsPerPass; ++i) {
        const Real previousDelta = Sun.SunDeclination;
        StepCompute(i % 2 == 0);
        if (i % 2 == 0) {
            // The Sun 30 days earlier, as an extra call of the model.
            const Real alphaBefore = Year.AlphaBefore, deltaBefore = Year.DeltaBefore;
            SunModelState saved = Sun;
            const Real alpha = SunPosition(Year.CurrentJD - 30, UsedEccentricity(), UsedObliquity());
            EXPECT_NEAR(alphaBefore, alpha, 1e-12L);
            EXPECT_NEAR(deltaBefore, Sun.SunDeclination, 1e-12L);
            Sun = saved;
        } else {
            EXPECT_EQ(Year.DeltaBefore, previousDelta);
        }
        EXPECT_NEAR(Sun.VLambda, plain.rows[i].VLambda, 1e-9L) << i;
        EXPECT_NEAR(Sun.VAlpha, plain.rows[i].VAlpha, 1e-9L) << i;
        EXPECT_NEAR(Year.EquationOfTime, plain.rows[i].EquationOfTime, 1e-9L) << i;
        StepCommit();
    }
}

TEST(Year, TheSecondPassStartsFromTheEndOfTheFirst) {
    const Pass first = Year1(false);
    EXPECT_EQ(Year.StepIndex, 0);
    StepCompute(false);
    EXPECT_EQ(Year.CurrentJD, Year.StartJD);
    // Z of the step 366 days before stands in for the previous step.
    const Real zEnd = first.rows[StepsPerPass - 1].EquationOfTime;
    EXPECT_NEAR(Year.EquationOfTime, first.rows[0].EquationOfTime, 1e-9L);
    EXPECT_NEAR(Year.DayLength, (zEnd - Year.EquationOfTime) * 60 / 3, 1e-9L);
    EXPECT_NE(Year.DayLength, 0);
    EXPECT_NEAR(Sun.VLambda, 359.7L, 0.1L);
}

}  // namespace
