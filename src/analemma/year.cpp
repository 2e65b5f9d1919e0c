// The numbers of the year's run: the start of a year and each time step.

#include "analemma/year.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "analemma/sunmodel.h"
#include "analemma/units.h"

YearState Year;

namespace {
constexpr Real DaysBefore = 30.0L;  // the earlier Sun on the sky picture

// The parts of the running start's year, once asked for.
struct PartsStore {
    bool Ready = false;
    YearParts Parts;
};
PartsStore Parts;

// The same number, its sign too (0 and -0 are two inputs).
bool SameBits(Real a, Real b) { return a == b && std::signbit(a) == std::signbit(b); }

bool SameBits(std::initializer_list<std::pair<Real, Real>> pairs) {
    for (const auto& [x, y] : pairs)
        if (!SameBits(x, y)) return false;
    return true;
}

// Every field of two places, to the bit.
bool SamePlaceBits(const SunPlace& s, const SunPlace& t) {
    return SameBits({{s.MeanAnomaly, t.MeanAnomaly}, {s.EccentricAnomaly, t.EccentricAnomaly},
                     {s.SemiLatusRectum, t.SemiLatusRectum}, {s.Longitude, t.Longitude},
                     {s.RightAscension, t.RightAscension}, {s.Declination, t.Declination},
                     {s.VLambda, t.VLambda}, {s.VAlpha, t.VAlpha}});
}

// What the model computes a place of an orbit from: of the elements those
// it reads (the running model keeps the a (1 - e^2) of the eccentricity
// used in the elements' SemiLatusRectum, and the orbit's own eccentricity
// stands for the elements' one), the orbit's three values.
struct OrbitKey {
    TOrbitElements Elements;
    Real Eccentricity = 0, Obliquity = 0, PerihelionShift = 0;
};

OrbitKey KeyOf(const SunOrbit& orbit) {
    return OrbitKey{orbit.Elements, orbit.Eccentricity, orbit.Obliquity, orbit.PerihelionShift};
}

bool SameOrbit(const OrbitKey& a, const OrbitKey& b) {
    const TOrbitElements &p = a.Elements, &q = b.Elements;
    return SameBits({{p.Epoch, q.Epoch}, {p.Inclination, q.Inclination},
                     {p.NodeLongitude, q.NodeLongitude},
                     {p.PerihelionLongitude, q.PerihelionLongitude},
                     {p.MeanAnomalyAtEpoch, q.MeanAnomalyAtEpoch}, {p.MeanMotion, q.MeanMotion},
                     {p.SemiMajorAxis, q.SemiMajorAxis}, {a.Eccentricity, b.Eccentricity},
                     {a.Obliquity, b.Obliquity}, {a.PerihelionShift, b.PerihelionShift}});
}

// The year ComputeYearAhead computed last, with what it was computed from.
struct YearAhead {
    bool Known = false;
    OrbitKey Orbit;
    Real StartJD = 0;
    SunPlace Seed;
    YearRow Rows[StepsPerPass];
    YearParts Parts;
};
YearAhead Ahead;

bool AheadOrbit(const SunOrbit& orbit, Real startJD) {
    return Ahead.Known && SameOrbit(Ahead.Orbit, KeyOf(orbit)) && SameBits(Ahead.StartJD, startJD);
}

}  // namespace

void ResetYear() {
    Year = YearState{};
    Parts.Ready = false;
    Ahead.Known = false;
}

void YearStart() {
    Year.StepIndex = 0;
    Year.TimeOfDay = 12.0L;
    Year.StartJD = JulianDay(Year.StartDate, Year.TimeOfDay);
    Year.StartSeed = ModelPlace();
    Parts.Ready = false;
    // This also leaves the Sun's declination at the start in the model.
    Year.StartAlpha = SunPosition(Year.StartJD, UsedEccentricity(), UsedObliquity());
    Year.PrevEquationOfTime = 0;
}

void YearStartOffset() {
    Sun.TimeOffset = MeanTimeOffset(Year.StartJD, Year.StartAlpha);
    Year.PrevDayLength = 0;
}

void StepCompute(bool showSunBefore) {
    const Real e0 = UsedEccentricity();
    const Real eps0 = UsedObliquity();

    Year.CurrentJD = Year.StepIndex * DaysPerStep + Year.StartJD;
    Real clockTime;
    CalendarDate(Year.CurrentJD, Year.Date, clockTime);

    if (showSunBefore) {
        // The Sun 30 days earlier, out of turn: straight from the core, so
        // that the model's state, from which the regular steps go on and
        // their daily motions are measured, stays as it is.
        const SunPlace before =
            ComputeSunPlace(Year.CurrentJD - DaysBefore, ModelOrbit(e0, eps0), ModelPlace());
        Year.AlphaBefore = before.RightAscension;
        Year.DeltaBefore = before.Declination;
    } else {
        Year.DeltaBefore = Sun.SunDeclination;
    }

    Year.Alpha = SunPosition(Year.CurrentJD, e0, eps0);
    // The mean Sun: from the true Sun's place at the start, uniformly on.
    Year.MeanAlpha = ReduceTurns((Year.CurrentJD - Year.StartJD) *
                                     Sun.OrbitElements.MeanMotion +
                                 Year.StartAlpha);

    // Equation of time, minutes: positive while the true Sun is behind.
    Real Z = -(Year.Alpha - Year.MeanAlpha) / DegToRad * MinutesPerDegree - Sun.TimeOffset;
    if (Z > MinuteLimit) Z = Z - MinutesPerDay;
    if (Z < -MinuteLimit) Z = Z + MinutesPerDay;
    Year.EquationOfTime = Z;
    if (Year.PrevEquationOfTime == 0) Year.PrevEquationOfTime = Z;

    // How much longer than 24 h the true solar day was, seconds, on average
    // over the last step.
    const Real T = (Year.PrevEquationOfTime - Z) * SecondsPerMinute / DaysPerStep;
    Year.DayLength = T;
    if (Year.PrevDayLength == 0) Year.PrevDayLength = T;
}

void StepCommit() {
    Year.PrevDayLength = Year.DayLength;
    Year.PrevEquationOfTime = Year.EquationOfTime;
    if (DaysPerStep * Year.StepIndex < DaysPerPass)
        Year.StepIndex = Year.StepIndex + 1;
    else
        Year.StepIndex = 0;
}

void ComputeYear(YearRow (&rows)[StepsPerPass]) {
    YearStart();
    YearStartOffset();
    for (YearRow& row : rows) {
        StepCompute(false);
        row.StepIndex = Year.StepIndex;
        row.Date = Year.Date;
        row.JD = Year.CurrentJD;
        row.Alpha = Year.Alpha;
        row.Delta = Sun.SunDeclination;
        row.Lambda = Sun.SunLongitude;
        row.EquationOfTime = Year.EquationOfTime;
        row.DayLength = Year.DayLength;
        row.VLambda = Sun.VLambda;
        row.VAlpha = Sun.VAlpha;
        StepCommit();
    }
}

namespace {

// The equation of time, minutes, of a Sun at alpha against a mean Sun at
// meanAlpha, before the mean offset is taken off; a whole day comes in when
// only one of the two has passed 2 pi.
Real TimeDifference(Real alpha, Real meanAlpha) {
    Real d = -(alpha - meanAlpha) / DegToRad * MinutesPerDegree;
    while (d > MinuteLimit) d = d - MinutesPerDay;
    while (d < -MinuteLimit) d = d + MinutesPerDay;
    return d;
}

bool SamePlace(const SunPlace& a, const SunPlace& b) {
    return a.EccentricAnomaly == b.EccentricAnomaly && a.RightAscension == b.RightAscension &&
           a.Declination == b.Declination && a.Longitude == b.Longitude;
}

}  // namespace

namespace {

// ComputeYearRows, with the parts it fills the rows' columns from and, for
// a year ahead, what they are computed from.
void ComputeRowsAndParts(const YearInputs& in, YearRow (&rows)[StepsPerPass], YearParts& parts,
                         YearAhead* ahead = nullptr) {
    const TOrbitElements& elements = ProgramOrbitElements();
    const SunOrbit orbit = OrbitOfAnswers(elements, in.ChangeOrbit, in.ObliquityFactor,
                                          in.EccentricityFactor, in.PerihelionShiftDays);
    const Real n = elements.MeanMotion;
    const Real startJD = JulianDay(in.StartDate, in.TimeOfDay);

    // The set-up (YearStart, YearStartOffset): the Sun at the start, and the
    // pass of the mean offset, each place solved from the one before.
    SunPlace place = ComputeSunPlace(startJD, orbit, in.Seed);
    if (ahead) {
        ahead->Orbit = KeyOf(orbit);
        ahead->StartJD = startJD;
        ahead->Seed = in.Seed;
    }
    const Real alpha0 = place.RightAscension;
    Real sum = 0;
    int count = 0;
    Real J = startJD;
    while (J < startJD + DaysPerPass) {
        J = J + DaysPerStep;
        count = count + 1;
        place = ComputeSunPlace(J, orbit, place);
        sum = sum + TimeDifference(place.RightAscension, ReduceTurns(alpha0 + (J - startJD) * n));
    }
    const Real offset = sum / count;

    // The steps (StepCompute, StepCommit), going on from the end of that pass.
    Real previousZ = 0;  // 0: not yet set
    for (int32_t i = 0; i < StepsPerPass; ++i) {
        YearRow& row = rows[i];
        row.StepIndex = i;
        row.JD = i * DaysPerStep + startJD;
        Real clockTime;
        CalendarDate(row.JD, row.Date, clockTime);
        place = ComputeSunPlace(row.JD, orbit, place);
        const Real meanAlpha = ReduceTurns((row.JD - startJD) * n + alpha0);
        Real Z = -(place.RightAscension - meanAlpha) / DegToRad * MinutesPerDegree - offset;
        if (Z > MinuteLimit) Z = Z - MinutesPerDay;
        if (Z < -MinuteLimit) Z = Z + MinutesPerDay;
        if (previousZ == 0) previousZ = Z;
        row.Alpha = place.RightAscension;
        row.Delta = place.Declination;
        row.Lambda = place.Longitude;
        row.EquationOfTime = Z;
        row.DayLength = (previousZ - Z) * SecondsPerMinute / DaysPerStep;
        row.VLambda = place.VLambda;
        row.VAlpha = place.VAlpha;
        previousZ = Z;
    }

    ComputeYearParts(orbit, startJD, in.Seed, parts);
    for (int i = 0; i < StepsPerPass; ++i) {
        rows[i].EotEccentricity = parts.Eccentricity.Z[i];
        rows[i].EotObliquity = parts.Obliquity.Z[i];
    }
}

}  // namespace

void ComputeYearRows(const YearInputs& in, YearRow (&rows)[StepsPerPass]) {
    YearParts parts;
    ComputeRowsAndParts(in, rows, parts);
}

void ComputeYearAhead(const YearInputs& in) {
    Ahead.Known = false;
    ComputeRowsAndParts(in, Ahead.Rows, Ahead.Parts, &Ahead);
    Ahead.Known = true;
}

const YearRow* RowsAhead(const SunOrbit& orbit, Real startJD, const SunPlace& seed) {
    if (!AheadOrbit(orbit, startJD)) return nullptr;
    return SamePlaceBits(seed, Ahead.Seed) ? Ahead.Rows : nullptr;
}

void ComputeYearCurve(const SunOrbit& orbit, Real startJD, const SunPlace& seed, YearCurve& out) {
    const Real n = orbit.Elements.MeanMotion;
    // The Sun at the start, and the pass of the mean offset: the days of the
    // steps 1 .. 122, each solved from the one before.
    const SunPlace start = ComputeSunPlace(startJD, orbit, seed);
    const Real alpha0 = start.RightAscension;
    SunPlace pass[StepsPerPass];
    pass[0] = start;
    Real sum = 0;
    int count = 0;
    Real J = startJD;
    while (J < startJD + DaysPerPass) {
        J = J + DaysPerStep;
        count = count + 1;
        pass[count] = ComputeSunPlace(J, orbit, pass[count - 1]);
        sum = sum + TimeDifference(pass[count].RightAscension,
                                   ReduceTurns(alpha0 + (J - startJD) * n));
    }
    const Real offset = sum / count;

    // The steps, from the end of that pass on: the same days again, so once
    // a step's solution is the pass's own, the rest of the pass is taken.
    SunPlace place = pass[count];
    bool joined = false;
    for (int i = 0; i < StepsPerPass; ++i) {
        const Real JD = i * DaysPerStep + startJD;
        if (!joined) {
            place = ComputeSunPlace(JD, orbit, place);
            joined = i <= count && SamePlace(place, pass[i]);
        } else {
            place = pass[i];
        }
        Real Z = -(place.RightAscension - ReduceTurns((JD - startJD) * n + alpha0)) / DegToRad *
                     MinutesPerDegree -
                 offset;
        if (Z > MinuteLimit) Z = Z - MinutesPerDay;
        if (Z < -MinuteLimit) Z = Z + MinutesPerDay;
        out.Z[i] = Z;
        out.Alpha[i] = place.RightAscension;
        out.Delta[i] = place.Declination;
        out.Lambda[i] = place.Longitude;
    }
}

void ComputeYearParts(const SunOrbit& orbit, Real startJD, const SunPlace& seed, YearParts& out) {
    const SunOrbit flat{orbit.Elements, orbit.Eccentricity, 0, orbit.PerihelionShift};
    const SunOrbit circle{orbit.Elements, 0, orbit.Obliquity, orbit.PerihelionShift};
    ComputeYearCurve(flat, startJD, seed, out.Eccentricity);
    ComputeYearCurve(circle, startJD, seed, out.Obliquity);
}

const YearParts& PartsOfYear() {
    if (!Parts.Ready) {
        const SunOrbit orbit = ModelOrbit(UsedEccentricity(), UsedObliquity());
        if (AheadOrbit(orbit, Year.StartJD) && SamePlaceBits(Year.StartSeed, Ahead.Seed))
            Parts.Parts = Ahead.Parts;
        else
            ComputeYearParts(orbit, Year.StartJD, Year.StartSeed, Parts.Parts);
        Parts.Ready = true;
    }
    return Parts.Parts;
}

int32_t ComputedStep() {
    // Before the first step of a start: its step 0.
    const long step = std::lround((Year.CurrentJD - Year.StartJD) / DaysPerStep);
    return int32_t(std::clamp<long>(step, 0, StepsPerPass - 1));
}

void AddYearParts(YearRow (&rows)[StepsPerPass]) {
    const YearParts& parts = PartsOfYear();
    for (int i = 0; i < StepsPerPass; ++i) {
        rows[i].EotEccentricity = parts.Eccentricity.Z[i];
        rows[i].EotObliquity = parts.Obliquity.Z[i];
    }
}
