// Sunrise and sunset over the year for the observer's latitude: every day of
// the year's pass, from the orbit's Sun and the equation of time of the
// year's run, and the days of the earliest and latest sunrise and sunset.
// Pure computation, no Qt.
#pragma once

#include "analemma/sunmodel.h"
#include "analemma/year.h"
#include "astro/astro.h"
#include "astro/daylight.h"
#include "maths/maths.h"

// The Sun's day at the latitude (degrees) for its declination (radians) and
// the equation of time (minutes) of the day.
struct SunDay {
    Real NoonAltitude = 0;  // degrees
    SunTimes Times;         // local mean time, hours
};
SunDay SunDayAt(Real latitude, Real declination, Real equationOfTime);

// The days 0 .. DaysPerPass of the pass, one a day from the start day.
constexpr int SunTimesDays = DaysPerPass + 1;

struct SunTimesYear {
    Real Latitude = 0;  // degrees
    DateRec Dates[SunTimesDays];
    SunDay Days[SunTimesDays];
    // The days of the calendar year (the pass's year, without the pass's
    // first and last day) with the earliest and the latest sunrise and
    // sunset; -1 where the Sun rises or sets on none of its days.
    int EarliestRise = -1, LatestRise = -1, EarliestSet = -1, LatestSet = -1;
};

// The year of the orbit from the start day on, the Sun's place computed
// from seed on (the model's place before the start, as the year's run has
// it), the equation of time against the mean Sun that starts at startAlpha
// and moves meanMotion radians a day, less timeOffset minutes: the year's
// run's equation of time for every day. Raises FloatError as the Sun's core
// does.
void ComputeSunTimesYear(const SunOrbit& orbit, Real startJD, Real startAlpha, Real meanMotion,
                         Real timeOffset, const SunPlace& seed, Real latitude,
                         SunTimesYear& out);

// The running start's year at the observer's latitude, computed on the
// first call after the start or a change of the latitude, and kept.
const SunTimesYear& SunTimesOfYear();
