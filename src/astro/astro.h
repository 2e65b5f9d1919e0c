// Calendar dates with clock times and Julian days, the plane rotation and the
// Cartesian-to-spherical conversion.
#pragma once

#include <cmath>

#include "maths/maths.h"

// Day 0 is the last day of the previous month; years are astronomical.
struct DateRec {
    int32_t Day = 0, Month = 0, Year = 0;
};

// Decimal hours to h.mm notation (1.5 -> 1.3).
Real HoursToHMM(Real h);
// Turns (a, b) counter-clockwise by the angle with sine s and cosine c.
// This and the next are inline: the Sun's place calls them thousands of
// times a second, and an extended value passed to a function goes through
// the stack in two halves that the callee reads back as one (a slow load).
inline void RotatePlane(Real& a, Real& b, Real s, Real c) {
    const Real a0 = a, b0 = b;
    a = c * a0 - s * b0;
    b = s * a0 + c * b0;
}
// Distance, longitude in [0, 2pi) and latitude in [-pi/2, pi/2].
inline void VectorToSpherical(Real x, Real y, Real z, Real& r, Real& lon, Real& lat) {
    const Real rho2 = x * x + y * y;
    r = std::sqrt(rho2 + z * z);
    lat = ArcTan2(z, std::sqrt(rho2));
    lon = ArcTan2(y, x);
    if (lon < 0) lon = lon + TwoPi;
}
// Clock time t in h.mm, one hour ahead of the Julian day's time scale.
Real JulianDay(const DateRec& D, Real t);
void CalendarDate(Real JD, DateRec& D, Real& t);
