/*
 * Computes the Sun's noon altitude, sunrise and sunset at a latitude, for one day or for every day
 * of a pass, and finds the days with the earliest and latest times. The pass goes day by day
 * because each place of the Sun is solved from the one before, beginning with the seed. The
 * extremes need a second loop, since the calendar year they are limited to is read from the pass's
 * middle day. One stored year is handed out by reference and computed anew when a value it is
 * compared by has changed.
 */
#include "analemma/suntimes.h"

#include <cmath>

#include "analemma/observer.h"
#include "analemma/units.h"

SunDay SunDayAt(Real latitude, Real declination, Real equationOfTime) {
    SunDay day;
    day.NoonAltitude = NoonAltitude(latitude, declination / DegToRad);
    day.Times = SunriseSunset(latitude, declination / DegToRad, equationOfTime);
    return day;
}

void ComputeSunTimesYear(const SunOrbit& orbit, Real startJD, Real startAlpha, Real meanMotion,
                         Real timeOffset, const SunPlace& seed, Real latitude,
                         SunTimesYear& out) {
    out.Latitude = latitude;
    out.EarliestRise = out.LatestRise = out.EarliestSet = out.LatestSet = -1;
    SunPlace place = seed;
    for (int d = 0; d < SunTimesDays; ++d) {
        const Real jd = startJD + d;
        place = ComputeSunPlace(jd, orbit, place);
        Real clockTime;
        CalendarDate(jd, out.Dates[d], clockTime);
        // The equation of time as the year's run takes it (minutes).
        const Real meanAlpha = ReduceTurns(d * meanMotion + startAlpha);
        // One degree of right ascension is 4 minutes. With the Sun at 359 degrees, the mean Sun at
        // 1 degree and no offset this gives -1432, which the wrap below turns into 8 minutes.
        Real Z = -(place.RightAscension - meanAlpha) / DegToRad * MinutesPerDegree - timeOffset;
        if (Z > MinuteLimit) Z = Z - MinutesPerDay;
        if (Z < -MinuteLimit) Z = Z + MinutesPerDay;
        out.Days[d] = SunDayAt(latitude, place.Declination, Z);
    }
    // The calendar year is that of the pass's middle day.
    const int32_t year = out.Dates[SunTimesDays / 2].Year;
    for (int d = 0; d < SunTimesDays; ++d) {
        const SunTimes& t = out.Days[d].Times;
        // Days of midnight sun or polar night have no times to compare, so they can't become an
        // extreme.
        if (out.Dates[d].Year != year || t.Kind != DaylightKind::RisesAndSets) continue;
        // The first day that counts replaces the -1; after that the comparison is strict, so of
        // two equal times the earlier day stays.
        auto better = [&](int& best, Real value, Real SunTimes::*field, bool earlier) {
            if (best < 0) {
                best = d;
                return;
            }
            const Real other = out.Days[best].Times.*field;
            if (earlier ? value < other : value > other) best = d;
        };
        better(out.EarliestRise, t.Rise, &SunTimes::Rise, true);
        better(out.LatestRise, t.Rise, &SunTimes::Rise, false);
        better(out.EarliestSet, t.Set, &SunTimes::Set, true);
        better(out.LatestSet, t.Set, &SunTimes::Set, false);
    }
}

namespace {
struct SunTimesStore {
    bool Ready = false;
    Real StartJD = 0, TimeOffset = 0, Latitude = 0;
    Real Eccentricity = 0, Obliquity = 0, Shift = 0;  // the orbit computed for
    SunTimesYear Year;
};
SunTimesStore Store;
}  // namespace

const SunTimesYear& SunTimesOfYear() {
    // Another start (its orbit, day and offset) or another place: computed
    // anew.
    const SunOrbit orbit = ModelOrbit(UsedEccentricity(), UsedObliquity());
    // The comparisons are exact, so the smallest change of a value brings a new computation. It
    // overwrites the same object, and references returned earlier then show the new year.
    if (!Store.Ready || Store.StartJD != Year.StartJD || Store.TimeOffset != Sun.TimeOffset ||
        Store.Latitude != Observer.Latitude || Store.Eccentricity != orbit.Eccentricity ||
        Store.Obliquity != orbit.Obliquity || Store.Shift != orbit.PerihelionShift) {
        ComputeSunTimesYear(orbit, Year.StartJD,
                            Year.StartAlpha, Sun.OrbitElements.MeanMotion, Sun.TimeOffset,
                            Year.StartSeed, Observer.Latitude, Store.Year);
        Store.Ready = true;
        Store.StartJD = Year.StartJD;
        Store.TimeOffset = Sun.TimeOffset;
        Store.Latitude = Observer.Latitude;
        Store.Eccentricity = orbit.Eccentricity;
        Store.Obliquity = orbit.Obliquity;
        Store.Shift = orbit.PerihelionShift;
    }
    return Store.Year;
}
