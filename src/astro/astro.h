// Calendar dates with clock times and Julian days, the plane rotation and the
// Cartesian-to-spherical conversion.
#pragma once

#include "maths/maths.h"

// Day 0 is the last day of the previous month; years are astronomical.
struct DateRec {
    int32_t Day = 0, Month = 0, Year = 0;
};

// Decimal hours to h.mm notation (1.5 -> 1.3).
Real HoursToHMM(Real h);
// Turns (a, b) counter-clockwise by the angle with sine s and cosine c.
void RotatePlane(Real& a, Real& b, Real s, Real c);
// Distance, longitude in [0, 2pi) and latitude in [-pi/2, pi/2].
void VectorToSpherical(Real x, Real y, Real z, Real& r, Real& lon, Real& lat);
// Clock time t in h.mm, one hour ahead of the Julian day's time scale.
Real JulianDay(const DateRec& D, Real t);
void CalendarDate(Real JD, DateRec& D, Real& t);
