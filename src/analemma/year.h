// The numbers of the year's run, apart from any drawing: what the set-up
// screen and each time step compute. The screen code and `--table` both call
// these, in this order, so that what is drawn and what is printed agree:
//
//   set-up:    YearStart(); ...first sky picture...; YearStartOffset();
//   each step: StepCompute(showSunBefore); ...curves...; StepCommit();
//              ...text block, sky, analemma point...
#pragma once

#include "analemma/observer.h"
#include "analemma/sunmodel.h"
#include "astro/astro.h"
#include "maths/maths.h"

struct YearState {
    DateRec StartDate{0, 1, 2002};  // 31 December 2001
    Real TimeOfDay = 12.0L;         // h.mm
    Real StartJD = 0;
    Real CurrentJD = 0;
    Real StartAlpha = 0;       // radians: the mean Sun starts here
    int32_t StepIndex = 0;     // 0..122
    Real PrevEquationOfTime = 0;  // minutes; 0 means not yet set
    Real PrevDayLength = 0;       // seconds; 0 means not yet set

    // Results of the last StepCompute.
    DateRec Date;              // the step's date (clock time not used)
    Real Alpha = 0;            // the Sun's right ascension, radians
    Real MeanAlpha = 0;        // the mean Sun, radians
    Real EquationOfTime = 0;   // Z, minutes
    Real DayLength = 0;        // T, seconds
    Real AlphaBefore = 0;      // the Sun 30 days earlier, radians
    Real DeltaBefore = 0;

    // Where the model stood before the start's Sun was computed: the two
    // parts of the equation of time go on from there (YearParts).
    SunPlace StartSeed;
};
extern YearState Year;

void ResetYear();

// Set-up, up to the first sky picture: StepIndex 0, the start's Julian day,
// the Sun there (StartAlpha, SunDeclination), PrevEquationOfTime 0.
void YearStart();
// Set-up, after the first sky picture: TimeOffset and PrevDayLength 0.
void YearStartOffset();

// A step's numbers: CurrentJD and Date; the Sun 30 days earlier when asked;
// the Sun now, the mean Sun, Z and T. PrevEquationOfTime and PrevDayLength
// are only filled in where they were unset, so the curves can still be drawn
// from them to the new values.
void StepCompute(bool showSunBefore);
// Ends a step's numbers: the previous values become this step's, and
// StepIndex moves on (back to 0 after 366 days).
void StepCommit();

// The year's run: a pass of DaysPerPass days from the start date, in time
// steps of DaysPerStep days, numbered 0 .. StepsPerPass - 1 (0 .. 122).
constexpr int32_t DaysPerStep = 3;
constexpr int32_t DaysPerPass = 366;
constexpr int StepsPerPass = DaysPerPass / DaysPerStep + 1;

// One step's numbers as the year's run leaves them.
struct YearRow {
    int32_t StepIndex = 0;
    DateRec Date;
    Real JD = 0;             // CurrentJD
    Real Alpha = 0;          // right ascension, radians
    Real Delta = 0;          // declination, radians
    Real Lambda = 0;         // ecliptic longitude, radians
    Real EquationOfTime = 0; // Z, minutes
    Real DayLength = 0;      // T, seconds
    Real VLambda = 0;        // degrees per day
    Real VAlpha = 0;         // degrees per day
    Real EotEccentricity = 0;  // minutes: the parts (AddYearParts)
    Real EotObliquity = 0;
};

// A start's numbers without any drawing: the set-up (YearStart,
// YearStartOffset) and the steps 0 .. 122 of the first pass, each step as
// the time step computes it (the earlier Sun not shown). The orbit
// parameters must be set before. Raises FloatError where the model fails.
void ComputeYear(YearRow (&rows)[StepsPerPass]);

// --- The year of given answers, from them alone ---------------------------

// What a year's numbers depend on: the start's answers, the start's day and
// time, where the model's Sun stood before the start (the seed: all zeros at
// a program's first start), and the observer's place.
struct YearInputs {
    bool ChangeOrbit = false;  // false: the orbit as it is, the three below unused
    Real ObliquityFactor = 1;
    Real EccentricityFactor = 1;
    Real PerihelionShiftDays = 0;
    DateRec StartDate{0, 1, 2002};  // 31 December 2001
    Real TimeOfDay = 12.0L;         // h.mm
    SunPlace Seed;
    Real Latitude = DefaultLatitude;  // degrees, north positive
};
// The rows ComputeYear and AddYearParts give for a start with these inputs,
// to the last bit, computed from the inputs alone: no module state is read
// or changed. Raises FloatError where the model fails (the shift too large
// to turn into radians, an eccentricity of 1 or more).
void ComputeYearRows(const YearInputs& in, YearRow (&rows)[StepsPerPass]);

// --- The equation of time's two parts -----------------------------------

// The equation of time of one orbit over the first pass of the year, from
// the model's core alone, as the year's run computes it for the model's
// orbit: the Sun at the start, the mean offset over the pass, then the
// steps; and that orbit's Sun at every step.
struct YearCurve {
    Real Z[StepsPerPass] = {};       // minutes
    Real Alpha[StepsPerPass] = {};   // right ascension, radians
    Real Delta[StepsPerPass] = {};   // declination, radians
    Real Lambda[StepsPerPass] = {};  // ecliptic longitude, radians
};
// The curve of the orbit for a year that starts on day startJD, Kepler's
// equation solved from seed's eccentric anomaly on, as the model's state
// holds it before YearStart. For the model's own orbit and seed it is the
// year's run itself, step for step. Raises FloatError as the core does.
void ComputeYearCurve(const SunOrbit& orbit, Real startJD, const SunPlace& seed, YearCurve& out);

// The two parts of the equation of time of an orbit: the orbit with its
// tilt taken away (the Sun moving unevenly along an ecliptic that lies in
// the equator) and with its eccentricity taken away (the Sun moving evenly
// along the tilted ecliptic: the ecliptic mean Sun). A part whose effect the
// orbit already lacks is the zero line.
struct YearParts {
    YearCurve Eccentricity;
    YearCurve Obliquity;
};
void ComputeYearParts(const SunOrbit& orbit, Real startJD, const SunPlace& seed, YearParts& out);

// The parts of the running start's year (its orbit, start day and seed),
// computed on the first call after YearStart and kept until the next.
const YearParts& PartsOfYear();
// The step of the pass whose numbers StepCompute left (Year.CurrentJD); 0
// before the start's first step.
int32_t ComputedStep();
// The two parts in the columns of rows that ComputeYear filled.
void AddYearParts(YearRow (&rows)[StepsPerPass]);

// --- A year computed ahead of its start --------------------------------

// The orbit panel tries a value by computing the year of a start with it;
// the start that follows needs the same numbers again, for the parts and
// the months. ComputeYearAhead computes them (ComputeYearRows and the parts)
// and keeps them with what they were computed from: the orbit, the start's
// Julian day and the seed. They are taken only where these are the same to
// the bit; any other year is computed anew. Raises
// FloatError as ComputeYearRows does, and keeps nothing then.
void ComputeYearAhead(const YearInputs& in);
// The rows kept for the year of this orbit and start day from this seed,
// or null.
const YearRow* RowsAhead(const SunOrbit& orbit, Real startJD, const SunPlace& seed);
