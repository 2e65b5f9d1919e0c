// Sunrise and sunset over the year's pass at a latitude: where the earliest
// sunset, the latest sunrise and the shortest day fall at 50 degrees north
// (not on one day: the equation of time shifts the day about noon), and the
// days without sunrise or sunset at 70 degrees north and south.

#include <gtest/gtest.h>

#include <string>

#include "analemma/observer.h"
#include "analemma/sunmodel.h"
#include "analemma/suntimes.h"
#include "analemma/year.h"

namespace {

// A start with the orbit kept, as far as the year's run has it after its
// set-up, at the latitude.
const SunTimesYear& YearAt(Real latitude) {
    ResetSunModel();
    ResetYear();
    ResetObserver();
    SetOrbitElements();
    ApplyOrbitAnswers(false, 1, 1, 0);
    YearStart();
    YearStartOffset();
    Observer.Latitude = latitude;
    return SunTimesOfYear();
}

// The day of the month and the month, as 1231 for 31 December.
int MonthDay(const DateRec& d) { return d.Month * 100 + d.Day; }

TEST(SunTimesOfTheYear, At50NorthTheEarliestSunsetAndLatestSunriseMissTheShortestDay) {
    const SunTimesYear& y = YearAt(50);
    ASSERT_GE(y.EarliestSet, 0);
    ASSERT_GE(y.LatestRise, 0);
    const int earliestSet = MonthDay(y.Dates[y.EarliestSet]);
    EXPECT_GE(earliestSet, 1211);
    EXPECT_LE(earliestSet, 1214);
    const int latestRise = MonthDay(y.Dates[y.LatestRise]);
    EXPECT_TRUE(latestRise >= 1229 || latestRise <= 103) << latestRise;

    // The shortest day, from the day's own sunrise and sunset.
    int shortest = -1;
    for (int d = 1; d < SunTimesDays - 1; ++d) {
        const SunTimes& t = y.Days[d].Times;
        ASSERT_EQ(t.Kind, DaylightKind::RisesAndSets) << d;
        if (shortest < 0 || t.Set - t.Rise < y.Days[shortest].Times.Set -
                                                   y.Days[shortest].Times.Rise)
            shortest = d;
    }
    const int shortestDay = MonthDay(y.Dates[shortest]);
    EXPECT_GE(shortestDay, 1221);
    EXPECT_LE(shortestDay, 1222);

    // The earliest sunrise and the latest sunset in June, near the longest day.
    EXPECT_EQ(y.Dates[y.EarliestRise].Month, 6);
    EXPECT_EQ(y.Dates[y.LatestSet].Month, 6);
}

TEST(SunTimesOfTheYear, AgreesWithTheYearsRunAtItsSteps) {
    // The daily Sun is the year's run's Sun at each of its steps (the
    // declination and the equation of time as the table prints them).
    YearRow rows[StepsPerPass];
    const SunTimesYear y = YearAt(50);
    ResetSunModel();
    ResetYear();
    SetOrbitElements();
    ApplyOrbitAnswers(false, 1, 1, 0);
    ComputeYear(rows);
    for (const YearRow& row : rows) {
        const SunDay step = SunDayAt(50, row.Delta, row.EquationOfTime);
        const SunDay& day = y.Days[row.StepIndex * DaysPerStep];
        EXPECT_NEAR(day.Times.Rise, step.Times.Rise, 1e-4L) << row.StepIndex;
        EXPECT_NEAR(day.Times.Set, step.Times.Set, 1e-4L) << row.StepIndex;
        EXPECT_NEAR(day.NoonAltitude, step.NoonAltitude, 1e-3L) << row.StepIndex;
    }
}

TEST(SunTimesOfTheYear, PolarDayAndNightAt70NorthAndSouth) {
    struct Case {
        Real latitude;
        DaylightKind june, december;
    };
    for (const Case& c : {Case{70, DaylightKind::MidnightSun, DaylightKind::PolarNight},
                          Case{-70, DaylightKind::PolarNight, DaylightKind::MidnightSun}}) {
        const SunTimesYear& y = YearAt(c.latitude);
        SCOPED_TRACE(std::to_string(double(c.latitude)));
        int juneDays = 0, decemberDays = 0;
        for (int d = 0; d < SunTimesDays; ++d) {
            const int md = MonthDay(y.Dates[d]);
            const DaylightKind kind = y.Days[d].Times.Kind;
            // Some weeks either side of the solstices.
            if (md >= 601 && md <= 715) {
                EXPECT_EQ(kind, c.june) << md;
                ++juneDays;
            }
            if (md >= 1201 && md <= 1231 && y.Dates[d].Year == 2002) {
                EXPECT_EQ(kind, c.december) << md;
                ++decemberDays;
            }
            // At the equinoxes the Sun rises and sets everywhere but at the poles.
            if (md >= 315 && md <= 325) {
                EXPECT_EQ(kind, DaylightKind::RisesAndSets) << md;
            }
        }
        EXPECT_EQ(juneDays, 45);
        EXPECT_EQ(decemberDays, 31);
        // The earliest and latest times come from the days it rises and sets.
        ASSERT_GE(y.EarliestRise, 0);
        EXPECT_EQ(y.Days[y.EarliestRise].Times.Kind, DaylightKind::RisesAndSets);
    }
}

}  // namespace
