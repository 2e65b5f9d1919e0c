// The Sun's noon altitude and the times of sunrise and sunset against a
// second way of computing them: the altitude from the spherical triangle of
// pole, zenith and Sun, and the hour angle of the rise found by bisection on
// that altitude.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "astro/daylight.h"

namespace {

constexpr long double Deg = 0.017453292519943295769L;
constexpr long double OneMinute = 1.0L / 60;  // hours

// The Sun's altitude (degrees) at hour angle H (degrees).
long double Altitude(long double phi, long double delta, long double H) {
    return std::asin(std::sin(phi * Deg) * std::sin(delta * Deg) +
                     std::cos(phi * Deg) * std::cos(delta * Deg) * std::cos(H * Deg)) /
           Deg;
}

// The hour angle (degrees, 0..180) where the altitude falls through h0; the
// altitude falls from the meridian (H 0) to the lower meridian (H 180).
long double RiseHourAngle(long double phi, long double delta, long double h0) {
    long double low = 0, high = 180;
    for (int i = 0; i < 200; ++i) {
        const long double mid = (low + high) / 2;
        (Altitude(phi, delta, mid) > h0 ? low : high) = mid;
    }
    return (low + high) / 2;
}

// Hours apart on the clock, across midnight the short way.
long double ClockDistance(long double a, long double b) {
    long double d = std::fabs(a - b);
    return std::fmin(d, 24 - d);
}

TEST(NoonAltitude, IsTheAltitudeAtTheMeridian) {
    for (const long double phi : {-90.0L, -70.0L, -35.0L, 0.0L, 23.5L, 35.0L, 50.0L, 89.0L, 90.0L})
        for (const long double delta : {-23.5L, -10.0L, 0.0L, 12.3L, 23.5L}) {
            // Above the horizon the meridian's higher Sun is the one at H 0.
            const long double expected = Altitude(phi, delta, 0);
            EXPECT_NEAR(NoonAltitude(phi, delta), expected, 1e-9L) << phi << " " << delta;
        }
}

TEST(SunriseSunset, AgreesWithTheAltitudeByBisection) {
    struct Case {
        long double phi, delta, eot;  // degrees, degrees, minutes
    };
    const std::vector<Case> cases = {
        {50, -23.44L, 5.0L}, {50, 23.44L, -2.0L}, {50, 0, 0},     {-35, -23.5L, 1.5L},
        {-35, 20, -14.0L},  {0, 10, 16.4L},      {35, 0.5L, -3}, {65, 22, 0},
        {-65, -22, 7},      {66, 0, -12},        {89.5L, -0.5L, 0},
    };
    for (const Case& c : cases) {
        const SunTimes t = SunriseSunset(c.phi, c.delta, c.eot);
        ASSERT_EQ(t.Kind, DaylightKind::RisesAndSets) << c.phi << " " << c.delta;
        const long double H = RiseHourAngle(c.phi, c.delta, SunriseAltitude) / 15;  // hours
        const long double noon = 12 - c.eot / 60;
        EXPECT_LE(ClockDistance(t.Rise, noon - H), OneMinute) << c.phi << " " << c.delta;
        EXPECT_LE(ClockDistance(t.Set, noon + H), OneMinute) << c.phi << " " << c.delta;
        EXPECT_GE(t.Rise, 0);
        EXPECT_LT(t.Set, 24);
    }
}

TEST(SunriseSunset, TheEquationOfTimeShiftsBothTimesAlike) {
    // True noon 10 minutes before mean noon: the whole day 10 minutes earlier.
    const SunTimes plain = SunriseSunset(50, -20, 0), early = SunriseSunset(50, -20, 10);
    EXPECT_NEAR(plain.Rise - early.Rise, 10 * OneMinute, 1e-12L);
    EXPECT_NEAR(plain.Set - early.Set, 10 * OneMinute, 1e-12L);
    EXPECT_NEAR(plain.Rise + plain.Set, 24, 1e-12L);  // symmetric about 12 h
}

TEST(SunriseSunset, PolarDayAndNightAt70DegreesNorthAndSouth) {
    struct Case {
        long double phi, delta;
        DaylightKind kind;
    };
    for (const Case& c : std::vector<Case>{
             {70, 23.5L, DaylightKind::MidnightSun},   {70, -23.5L, DaylightKind::PolarNight},
             {-70, -23.5L, DaylightKind::MidnightSun}, {-70, 23.5L, DaylightKind::PolarNight},
             {90, 0.5L, DaylightKind::MidnightSun},    {-90, 1, DaylightKind::PolarNight},
             {70, 0, DaylightKind::RisesAndSets},      {-70, 10, DaylightKind::RisesAndSets}}) {
        EXPECT_EQ(SunriseSunset(c.phi, c.delta, 0).Kind, c.kind) << c.phi << " " << c.delta;
        // By the altitude: at midnight above h0 (polar day), at noon below (night).
        if (c.kind == DaylightKind::MidnightSun) {
            EXPECT_GT(Altitude(c.phi, c.delta, 180), SunriseAltitude);
        }
        if (c.kind == DaylightKind::PolarNight) {
            EXPECT_LT(Altitude(c.phi, c.delta, 0), SunriseAltitude);
        }
    }
}

TEST(HourOfDay, WrapsIntoOneDay) {
    EXPECT_NEAR(HourOfDay(-0.25L), 23.75L, 1e-15L);
    EXPECT_NEAR(HourOfDay(24.5L), 0.5L, 1e-15L);
    EXPECT_EQ(HourOfDay(-1e-30L), 0);
    EXPECT_EQ(HourOfDay(6), 6);
}

}  // namespace
