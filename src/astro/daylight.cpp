#include "astro/daylight.h"

#include <cmath>

namespace {
constexpr Real RightAngle = 90.0L;       // degrees
constexpr Real HoursPerDay = 24.0L;
constexpr Real NoonHour = 12.0L;         // h, mean time of the mean Sun's transit
constexpr Real DegreesPerHour = 15.0L;   // of hour angle
constexpr Real MinutesPerHour = 60.0L;
}  // namespace

Real NoonAltitude(Real latitude, Real declination) {
    return RightAngle - std::fabs(latitude - declination);
}

Real HourOfDay(Real hours) {
    Real t = std::fmod(hours, HoursPerDay);
    if (t < 0) t += HoursPerDay;
    // fmod of a tiny negative value plus a day can round to a whole day.
    if (t >= HoursPerDay) t = 0;
    return t;
}

SunTimes SunriseSunset(Real latitude, Real declination, Real equationOfTime) {
    const Real phi = latitude * DegToRad, delta = declination * DegToRad;
    // cos H0 = numerator / denominator; the denominator is 0 or more (both
    // angles within +-90 degrees), 0 at a pole or for a Sun at a pole.
    const Real numerator = std::sin(SunriseAltitude * DegToRad) - std::sin(phi) * std::sin(delta);
    const Real denominator = std::cos(phi) * std::cos(delta);
    SunTimes times;
    if (numerator >= denominator) {
        times.Kind = DaylightKind::PolarNight;  // even at noon below h0
        return times;
    }
    if (numerator <= -denominator) {
        times.Kind = DaylightKind::MidnightSun;  // even at midnight above h0
        return times;
    }
    const Real hourAngle = std::acos(numerator / denominator) / DegToRad / DegreesPerHour;  // h
    const Real transit = NoonHour - equationOfTime / MinutesPerHour;                       // h
    times.Rise = HourOfDay(transit - hourAngle);
    times.Set = HourOfDay(transit + hourAngle);
    return times;
}
