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

// The start procedure's handling of the answers: with the orbit changed, the
// factors and the shift in days (turned into radians here); otherwise the
// unchanged orbit. The texts are not touched. Raises FloatError when the
// shift is too large to be turned into radians.
void ApplyOrbitAnswers(bool changeOrbit, Real obliquityFactor,
                       Real eccentricityFactor, Real perihelionShiftDays);

// e = EccentricityFactor * Eccentricity, eps = ObliquityFactor * BaseObliquity.
// Raises FloatError when the eccentricity used is 1 or more in magnitude.
// Clears the floating-point status flags on entry and checks them on return.
Real SunPosition(Real JD, Real e, Real eps);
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
