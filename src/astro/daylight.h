// The Sun's height at noon and the times of sunrise and sunset for an
// observer at a latitude, from the Sun's declination and the equation of
// time of the day. Degrees, minutes and hours in, hours out; no state.
#pragma once

#include "maths/maths.h"

// The Sun's centre at sunrise and sunset: 50 arc minutes below the horizon,
// 34' of refraction at the horizon and the Sun's radius of 16'.
constexpr Real SunriseAltitude = -0.833L;  // degrees

// The Sun's altitude as it crosses the meridian, in degrees (negative: it
// stays below the horizon at noon): 90 - |latitude - declination|, both in
// degrees.
Real NoonAltitude(Real latitude, Real declination);

// What the Sun does on a day at a latitude.
enum class DaylightKind {
    RisesAndSets,
    MidnightSun,  // above the horizon all day (polar day)
    PolarNight,   // below the horizon all day
};
struct SunTimes {
    DaylightKind Kind = DaylightKind::RisesAndSets;
    // Local mean time of the place, hours 0 <= t < 24; only when the Sun
    // rises and sets.
    Real Rise = 0, Set = 0;
};

// Sunrise and sunset at the latitude (degrees, north positive) for the
// Sun's declination (degrees) and the equation of time (minutes, true minus
// mean solar time: positive when the true Sun crosses the meridian before
// 12 h mean time). The Sun's centre stands at SunriseAltitude at the hour
// angle H0 from cos H0 = (sin h0 - sin phi sin delta) / (cos phi cos delta)
// before and after its transit at 12 h minus the equation of time.
SunTimes SunriseSunset(Real latitude, Real declination, Real equationOfTime);

// A time of day brought into 0 <= t < 24 hours.
Real HourOfDay(Real hours);
