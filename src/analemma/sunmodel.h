// The Kepler model of the Earth's orbit: the Sun's longitude, right
// ascension, declination and daily motions, and the mean offset of the
// equation of time over one year. No Qt, no drawing.
#pragma once

#include <string>

#include "maths/maths.h"

struct TOrbitElements {
    Real Epoch = 0;                // Julian day of the elements
    Real Inclination = 0;          // radians
    Real NodeLongitude = 0;        // radians
    Real PerihelionLongitude = 0;  // radians
    Real MeanAnomalyAtEpoch = 0;   // radians
    Real Eccentricity = 0;
    Real MeanMotion = 0;           // radians per day
    Real SemiMajorAxis = 0;        // astronomical units
    Real SemiLatusRectum = 0;      // a (1 - e^2)
};

// Obliquity of the ecliptic before the user's factor: 23.5 degrees.
constexpr Real BaseObliquity = 0.4101523742186674506L;

struct SunModelState {
    TOrbitElements OrbitElements;

    // The user's changes to the orbit (set by the start procedure).
    Real ObliquityFactor = 1;
    Real EccentricityFactor = 1;
    Real PerihelionShift = 0;  // radians of mean anomaly
    bool WithObliquity = true;
    bool WithEccentricity = true;
    std::string ObliquityFactorText = "1.0";     // as typed, Windows-1252
    std::string EccentricityFactorText = "1.0";
    std::string PerihelionShiftText = "0.0";

    // Model state, carried from call to call and across restarts.
    Real MeanAnomaly = 0;
    Real EccentricityUsed = 0;
    Real EccentricAnomaly = 0;

    // Results of the last SunPosition call.
    Real SunLongitude = 0;       // radians, 0..2pi
    Real VLambda = 0;            // degrees per day
    Real SunRightAscension = 0;  // radians, 0..2pi
    Real VAlpha = 0;             // degrees per day
    Real SunDeclination = 0;     // radians

    Real TimeOffset = 0;  // minutes: mean of the equation of time this start
};
extern SunModelState Sun;

// Everything back to the program's start values (all zeros, default texts).
void ResetSunModel();

// The orbit elements of the program's defaults.
void SetOrbitElements();
// The same elements, apart from the model's state.
const TOrbitElements& ProgramOrbitElements();

// A perihelion shift in days as radians of mean anomaly (365.25 days are one
// turn). Raises FloatError when the shift is too large to be turned into
// radians.
Real PerihelionShiftRadians(Real days);
// Whether the model can use an eccentricity factor: the orbit stays an
// ellipse (the eccentricity used below 1 in magnitude).
bool EccentricityFactorUsable(Real factor);

// Days of the perihelion's shift in one turn of the mean anomaly.
constexpr Real ShiftDaysPerTurn = 365.25L;

// The start procedure's handling of the answers: with the orbit changed, the
// factors and the shift in days (turned into radians here); otherwise the
// unchanged orbit. The texts are not touched. Raises FloatError when the
// shift is too large to be turned into radians.
void ApplyOrbitAnswers(bool changeOrbit, Real obliquityFactor,
                       Real eccentricityFactor, Real perihelionShiftDays);

// --- The pure core: time and orbit in, the Sun's place out ---------------

// The orbit as the Sun's place is computed from it: the elements (referred
// to, not copied: the core runs thousands of times a second) and the
// changes made to them.
struct SunOrbit {
    const TOrbitElements& Elements;
    Real Eccentricity = 0;     // the eccentricity used (0: a circle)
    Real Obliquity = 0;        // radians (0: no tilt)
    Real PerihelionShift = 0;  // radians of mean anomaly
};

// The Sun's place at one time, and what the next computation goes on from.
struct SunPlace {
    Real MeanAnomaly = 0;       // radians, 0..2pi
    Real EccentricAnomaly = 0;  // radians: Kepler's equation solved
    Real SemiLatusRectum = 0;   // a (1 - e^2) of the eccentricity used
    Real Longitude = 0;         // ecliptic longitude, radians, 0..2pi
    Real RightAscension = 0;    // radians, 0..2pi
    Real Declination = 0;       // radians
    // Mean daily motions since `previous` (one time step earlier), degrees
    // per day, 0..360.
    Real VLambda = 0, VAlpha = 0;
};

// The Sun's place at Julian day JD on the orbit. Kepler's equation is solved
// from previous's eccentric anomaly on, the daily motions are measured from
// previous's longitude and right ascension over one time step. Depends on
// nothing else. Raises FloatError when the eccentricity is 1 or more in
// magnitude, when the mean anomaly is no longer finite, or when the
// computation raised a floating-point fault (the status flags are cleared on
// entry and checked on return).
SunPlace ComputeSunPlace(Real JD, const SunOrbit& orbit, const SunPlace& previous);

// The orbit of a start with these answers (as ApplyOrbitAnswers sets them
// and ModelOrbit gives them), without the model's state. Raises FloatError
// as PerihelionShiftRadians does.
SunOrbit OrbitOfAnswers(const TOrbitElements& elements, bool changeOrbit, Real obliquityFactor,
                        Real eccentricityFactor, Real perihelionShiftDays);

// --- The model's interface, over the core ---------------------------------

// The orbit of the model's state for the given e and eps (each 0 where its
// effect is switched off).
SunOrbit ModelOrbit(Real e, Real eps);
// The place the model's state holds (the last SunPosition's).
SunPlace ModelPlace();

// e = EccentricityFactor * Eccentricity, eps = ObliquityFactor * BaseObliquity.
// The core's place at JD, from the model's last place on, stored in the
// model's state (Sun); returns the right ascension. Raises as the core does.
Real SunPosition(Real JD, Real e, Real eps);
// Kepler's function e sin E + M - E and its derivative, for the model's
// state's e and M.
Real KeplerFunction(Real E);
Real KeplerDerivative(Real E);
Real MeanTimeOffset(Real J0, Real alpha0);

// An angle above 2 pi brought down by whole turns (radians); exactly 2 pi and
// negative angles stay. Turn by turn as the model's formulas do it, except
// for angles of tens of thousands of turns and more, which lose all whole
// turns at once so that the reduction always ends.
Real ReduceTurns(Real angle);

// The two arguments every caller passes to SunPosition.
Real UsedEccentricity();  // EccentricityFactor * Eccentricity
Real UsedObliquity();     // ObliquityFactor * BaseObliquity
