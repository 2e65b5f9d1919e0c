// Calendar dates and Julian days, the plane rotation, the conversion to
// spherical coordinates.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "astro/astro.h"

namespace {

constexpr Real OneHour = 1.0L / 24;
// Julian days near 2.45e6 carry about 1e-13 days of rounding.
constexpr Real JDTolerance = 1e-9L;

DateRec Date(int d, int m, int y) { return DateRec{d, m, y}; }

void ExpectDate(const DateRec& got, int d, int m, int y) {
    EXPECT_EQ(got.Day, d);
    EXPECT_EQ(got.Month, m);
    EXPECT_EQ(got.Year, y);
}

TEST(HoursToHMM, DecimalHoursToHoursAndMinutes) {
    struct Case {
        Real h, hmm;
    };
    for (const Case& c : std::vector<Case>{{1.5L, 1.3L}, {-1.5L, -1.3L}, {23.999L, 23.5994L},
                                           {0, 0}, {12.25L, 12.15L}})
        EXPECT_NEAR(HoursToHMM(c.h), c.hmm, 1e-15L) << double(c.h);
}

TEST(JulianDay, CalendarsAndTheHourOfTheClock) {
    struct Case {
        DateRec date;
        Real time;
        Real jd;
    };
    const std::vector<Case> cases = {
        {Date(1, 1, 2000), 12.0L, 2451545.0L - OneHour},
        {Date(4, 10, 1582), 12.0L, 2299160.0L - OneHour},   // Julian calendar
        {Date(15, 10, 1582), 12.0L, 2299161.0L - OneHour},  // Gregorian calendar
        {Date(0, 1, 2002), 12.0L, 2452275.0L - OneHour},    // the program's start
        {Date(31, 12, 2001), 12.0L, 2452275.0L - OneHour},
        {Date(1, 1, 2000), 12.30L, 2451545.0L + 0.5L / 24 - OneHour},  // 12 h 30 min
        {Date(1, 1, 2000), 12.75L, 2451545.0L + 1.25L / 24 - OneHour},  // 75 min
    };
    for (const Case& c : cases)
        EXPECT_NEAR(JulianDay(c.date, c.time), c.jd, JDTolerance)
            << c.date.Day << "." << c.date.Month << "." << c.date.Year;
}

TEST(JulianDay, DayZeroIsTheLastDayOfThePreviousMonth) {
    EXPECT_EQ(JulianDay(Date(0, 1, 2002), 12), JulianDay(Date(31, 12, 2001), 12));
    EXPECT_EQ(JulianDay(Date(0, 3, 2000), 8), JulianDay(Date(29, 2, 2000), 8));
    EXPECT_EQ(JulianDay(Date(0, 3, 2001), 8), JulianDay(Date(28, 2, 2001), 8));
}

TEST(JulianDay, TheGapOf1582) {
    // 14 October 1582 does not exist in the Gregorian calendar; before the
    // switch value it is read as a Julian date, ten days later.
    const Real jd = JulianDay(Date(14, 10, 1582), 23.30L);
    EXPECT_NEAR(jd, JulianDay(Date(24, 10, 1582), 23.30L), JDTolerance);
    DateRec back;
    Real t;
    CalendarDate(jd, back, t);
    ExpectDate(back, 24, 10, 1582);
}

TEST(CalendarDate, DatesAndClockTimes) {
    DateRec d;
    Real t;
    const Real noon2000 = JulianDay(Date(1, 1, 2000), 12);
    CalendarDate(noon2000, d, t);
    ExpectDate(d, 1, 1, 2000);
    // 12.00, or a hair below it written as 11.59999...
    EXPECT_TRUE(std::fabs(t - 12) < 1e-7L || std::fabs(t - 11.6L) < 1e-7L) << double(t);
    EXPECT_NEAR(JulianDay(d, t), noon2000, JDTolerance);

    // 23 h 30 min on the Julian day's scale is 0 h 30 min of the next day
    // on the clock.
    CalendarDate(2451545.0L + 11.5L / 24, d, t);
    ExpectDate(d, 2, 1, 2000);
    EXPECT_NEAR(t, 0.30L, 1e-7L);

    CalendarDate(JulianDay(Date(0, 1, 2002), 12), d, t);
    ExpectDate(d, 31, 12, 2001);
    CalendarDate(JulianDay(Date(0, 3, 2000), 12), d, t);
    ExpectDate(d, 29, 2, 2000);
    CalendarDate(JulianDay(Date(4, 10, 1582), 12), d, t);
    ExpectDate(d, 4, 10, 1582);
}

TEST(CalendarDate, RoundTripsThroughJulianDay) {
    // From 1 March of the year -4712 on (JD 60), where the truncations hold.
    for (Real jd : {60.25L, 1000000.7L, 2299159.9L, 2299160.5L, 2299161.2L, 2451544.958333L,
                    2452274.958333L, 2452640.958333L, 2460000.123456L, 2500000.99L}) {
        DateRec d;
        Real t;
        CalendarDate(jd, d, t);
        EXPECT_NEAR(JulianDay(d, t), jd, JDTolerance) << double(jd);
    }
}

TEST(VectorToSpherical, AxesAndOrigin) {
    struct Case {
        Real x, y, z, r, lon, lat;
    };
    const std::vector<Case> cases = {
        {0, 0, 0, 0, 0, 0},
        {0, -1, 0, 1, 3 * Pi / 2, 0},
        {-1, 0, 0, 1, Pi, 0},
        {0, 0, -2, 2, 0, -Pi / 2},
        {1, 1, std::sqrt(2.0L), 2, Pi / 4, Pi / 4},
    };
    for (const Case& c : cases) {
        Real r, lon, lat;
        VectorToSpherical(c.x, c.y, c.z, r, lon, lat);
        EXPECT_NEAR(r, c.r, 1e-18L);
        EXPECT_NEAR(lon, c.lon, 1e-18L);
        EXPECT_NEAR(lat, c.lat, 1e-18L);
    }
}

TEST(RotatePlane, TurnsCounterClockwise) {
    Real a = 1, b = 0;
    RotatePlane(a, b, 1, 0);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    a = 2;
    b = 1;
    RotatePlane(a, b, std::sin(0.3L), std::cos(0.3L));
    EXPECT_NEAR(a, 2 * std::cos(0.3L) - std::sin(0.3L), 1e-18L);
    EXPECT_NEAR(b, 2 * std::sin(0.3L) + std::cos(0.3L), 1e-18L);
}

}  // namespace
