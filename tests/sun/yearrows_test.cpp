// The year of given answers computed from them alone: the same rows as a
// program start with those answers computes, and no module state read or
// changed on the way.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "analemma/sunmodel.h"
#include "analemma/year.h"
#include "analemma/yeartable.h"

namespace {

struct Answers {
    bool change;
    Real obliquity, eccentricity, shiftDays;
};

// Orbits kept and changed: both effects off, one reversed, a large
// eccentricity, shifts of a few days and of more than a year.
const Answers Orbits[] = {
    {false, 1, 1, 0},     {true, 1, 1, 0},       {true, 0.5L, 3, 20},
    {true, 0, 0, 0},      {true, -1, 2.5L, -40}, {true, 2, 59, 400},
    {true, 0, 1, 182.5L}, {true, 1.5L, 0, 1e6L},
};

// A program start's numbers the way the running program computes them: the
// modules' state reset (as at a program's first start), the answers applied,
// the year run step by step.
void RunStart(const Answers& a, YearRow (&rows)[StepsPerPass]) {
    ResetSunModel();
    ResetYear();
    SetOrbitElements();
    ApplyOrbitAnswers(a.change, a.obliquity, a.eccentricity, a.shiftDays);
    ComputeYear(rows);
    AddYearParts(rows);
}

YearInputs InputsOf(const Answers& a) {
    YearInputs in;
    in.ChangeOrbit = a.change;
    in.ObliquityFactor = a.obliquity;
    in.EccentricityFactor = a.eccentricity;
    in.PerihelionShiftDays = a.shiftDays;
    return in;
}

// Bit for bit: the table prints 21 digits, every bit counts.
bool Same(Real a, Real b) { return std::memcmp(&a, &b, 10) == 0; }

void ExpectSameRows(const YearRow (&want)[StepsPerPass], const YearRow (&got)[StepsPerPass]) {
    for (int i = 0; i < StepsPerPass; ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        const YearRow& w = want[i];
        const YearRow& g = got[i];
        EXPECT_EQ(w.StepIndex, g.StepIndex);
        EXPECT_EQ(w.Date.Day, g.Date.Day);
        EXPECT_EQ(w.Date.Month, g.Date.Month);
        EXPECT_EQ(w.Date.Year, g.Date.Year);
        for (const auto field : {&YearRow::JD, &YearRow::Alpha, &YearRow::Delta, &YearRow::Lambda,
                                 &YearRow::EquationOfTime, &YearRow::DayLength, &YearRow::VLambda,
                                 &YearRow::VAlpha, &YearRow::EotEccentricity,
                                 &YearRow::EotObliquity})
            EXPECT_TRUE(Same(w.*field, g.*field))
                << double(w.*field) << " against " << double(g.*field);
    }
}

TEST(YearRows, AFreshStartsRowsBitForBit) {
    for (const Answers& a : Orbits) {
        SCOPED_TRACE(std::to_string(double(a.obliquity)) + " " +
                     std::to_string(double(a.eccentricity)) + " " +
                     std::to_string(double(a.shiftDays)));
        YearRow run[StepsPerPass], pure[StepsPerPass];
        RunStart(a, run);
        // The modules now hold another start's state, which must not count.
        ApplyOrbitAnswers(true, 3, 7, 11);
        ComputeYearRows(InputsOf(a), pure);
        ExpectSameRows(run, pure);
        EXPECT_EQ(ComputeYearTable(InputsOf(a)), YearTableText(run));
    }
}

TEST(YearRows, ARestartGoesOnFromTheSeedGiven) {
    // After a restart the model's Sun goes on from where the last start left
    // it: given as the seed, the rows are that restart's.
    const Answers first{true, 2, 30, 17}, second{true, 1, 3, 0};
    YearRow earlier[StepsPerPass], run[StepsPerPass], pure[StepsPerPass];
    RunStart(first, earlier);
    const SunPlace seed = ModelPlace();
    ApplyOrbitAnswers(second.change, second.obliquity, second.eccentricity, second.shiftDays);
    ComputeYear(run);
    AddYearParts(run);

    YearInputs in = InputsOf(second);
    in.Seed = seed;
    ComputeYearRows(in, pure);
    ExpectSameRows(run, pure);
}

TEST(YearRows, AYearComputedAheadIsTakenOnlyByItsOwnStart) {
    // The year of a start computed ahead (as the orbit panel tries a value),
    // then starts run: the one with exactly its inputs, and others that
    // differ in the orbit or only in the seed. Each must get its own rows
    // and parts, whether they come from the year ahead or are computed.
    ResetSunModel();
    ResetYear();
    SetOrbitElements();
    const Answers ahead{true, 0.5L, 3, 20};
    ComputeYearAhead(InputsOf(ahead));
    const YearRow* kept = RowsAhead(
        OrbitOfAnswers(ProgramOrbitElements(), true, 0.5L, 3, 20), JulianDay({0, 1, 2002}, 12.0L),
        SunPlace{});
    ASSERT_NE(kept, nullptr);
    // Another orbit, another start day, or a seed that differs in one bit
    // (a sign too) is another year: the Sun's last bits may differ.
    const SunOrbit orbit = OrbitOfAnswers(ProgramOrbitElements(), true, 0.5L, 3, 20);
    EXPECT_EQ(RowsAhead(OrbitOfAnswers(ProgramOrbitElements(), true, 0.5L, 3, 21),
                        JulianDay({0, 1, 2002}, 12.0L), SunPlace{}),
              nullptr);
    EXPECT_EQ(RowsAhead(orbit, JulianDay({1, 1, 2002}, 12.0L), SunPlace{}), nullptr);
    SunPlace other;
    other.EccentricAnomaly = std::nextafter(Real(0), Real(1));
    EXPECT_EQ(RowsAhead(orbit, JulianDay({0, 1, 2002}, 12.0L), other), nullptr);
    other = SunPlace{};
    other.Longitude = -Real(0);
    EXPECT_EQ(RowsAhead(orbit, JulianDay({0, 1, 2002}, 12.0L), other), nullptr);

    struct Start {
        Answers answers;
        // The model reset before (the seed of the year ahead); else the Sun
        // at the start of a start with these answers is the seed, as the
        // months' marks computed their year, which differs in its last bits.
        bool freshSeed;
    };
    for (const Start& start : {Start{{true, 1, 1, 0}, true}, Start{ahead, true},
                               Start{{true, 0.5L, 3, -20}, true}, Start{ahead, false}}) {
        const Answers& a = start.answers;
        SCOPED_TRACE(std::to_string(double(a.shiftDays)) + (start.freshSeed ? " fresh" : " from the start's Sun"));
        ResetSunModel();
        SetOrbitElements();
        if (!start.freshSeed) {
            ApplyOrbitAnswers(a.change, a.obliquity, a.eccentricity, a.shiftDays);
            YearStart();
        }
        YearInputs in = InputsOf(a);
        in.Seed = ModelPlace();
        ApplyOrbitAnswers(a.change, a.obliquity, a.eccentricity, a.shiftDays);
        YearRow run[StepsPerPass], pure[StepsPerPass];
        ComputeYear(run);
        AddYearParts(run);
        ComputeYearRows(in, pure);
        ExpectSameRows(pure, run);
        // The kept rows, where this start may take them, are its own.
        const YearRow* rows =
            RowsAhead(OrbitOfAnswers(ProgramOrbitElements(), a.change, a.obliquity, a.eccentricity,
                                     a.shiftDays),
                      JulianDay({0, 1, 2002}, 12.0L), in.Seed);
        if (rows) {
            YearRow taken[StepsPerPass];
            std::copy(rows, rows + StepsPerPass, taken);
            ExpectSameRows(run, taken);
        }
        ComputeYearAhead(InputsOf(ahead));  // again the year ahead for the next
    }
}

TEST(YearRows, TheRunningStartIsLeftAsItWas) {
    // A start under way, some steps in.
    ResetSunModel();
    ResetYear();
    SetOrbitElements();
    ApplyOrbitAnswers(true, 0.5L, 2, 10);
    YearStart();
    YearStartOffset();
    for (int i = 0; i < 40; ++i) {
        StepCompute(false);
        StepCommit();
    }
    const SunModelState sun = Sun;
    const YearState year = Year;

    // Another orbit's table, and one the model refuses.
    ComputeYearTable(InputsOf({true, 3, 10, -100}));
    EXPECT_THROW(ComputeYearTable(InputsOf({true, 1, 60, 0})), FloatError);

    for (const auto field :
         {&SunModelState::ObliquityFactor, &SunModelState::EccentricityFactor,
          &SunModelState::PerihelionShift, &SunModelState::MeanAnomaly,
          &SunModelState::EccentricityUsed, &SunModelState::EccentricAnomaly,
          &SunModelState::SunLongitude, &SunModelState::VLambda, &SunModelState::SunRightAscension,
          &SunModelState::VAlpha, &SunModelState::SunDeclination, &SunModelState::TimeOffset})
        EXPECT_TRUE(Same(sun.*field, Sun.*field));
    EXPECT_TRUE(Same(sun.OrbitElements.SemiLatusRectum, Sun.OrbitElements.SemiLatusRectum));
    EXPECT_EQ(sun.WithObliquity, Sun.WithObliquity);
    EXPECT_EQ(sun.WithEccentricity, Sun.WithEccentricity);
    for (const auto field : {&YearState::StartJD, &YearState::CurrentJD, &YearState::StartAlpha,
                             &YearState::PrevEquationOfTime, &YearState::PrevDayLength,
                             &YearState::Alpha, &YearState::MeanAlpha, &YearState::EquationOfTime,
                             &YearState::DayLength})
        EXPECT_TRUE(Same(year.*field, Year.*field));
    EXPECT_EQ(year.StepIndex, Year.StepIndex);

}

}  // namespace
