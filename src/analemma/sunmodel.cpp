// The Kepler model of the Earth's orbit and the equation of time.

#include "analemma/sunmodel.h"

#include <cmath>

#include "analemma/units.h"
#include "analemma/year.h"
#include "astro/astro.h"
#include "texts/texts.h"

SunModelState Sun;

namespace {

// The orbit elements of the program (epoch 1989 December 31, 12 h).
constexpr Real ElementsEpoch = 2447892.0L;                      // Julian day
constexpr Real ElementsPerihelionLongitude = 1.793647645138241395L;  // 102.76844 deg
constexpr Real ElementsMeanAnomalyAtEpoch = 6.233054040541628149L;   // 357.12769 deg
constexpr Real ElementsEccentricity = 0.01671L;
constexpr Real ElementsMeanMotion = 0.01720213964058131174L;  // 0.98561 deg per day
constexpr Real ElementsSemiMajorAxis = 1.0L;                  // astronomical units

// Kepler's equation is solved to 0.001 degrees (pi/180000 rad), starting
// from the previous solution, with at most this many Newton steps.
constexpr Real KeplerTolerance = 1.745329251994329577e-5L;
constexpr int KeplerStepLimit = 1000;

// VLambda and VAlpha are the mean daily motions over one time step of the
// year (DaysPerStep); the mean offset samples one pass (DaysPerPass) from the
// start, a step at a time.

// Up to this many whole turns an angle is brought down one turn at a time,
// exactly as the formulas of the model do it; beyond it (perihelion shifts
// of tens of thousands of years and more, where the turn-by-turn loop would
// take very long or, once a turn is below the angle's precision, never end)
// all whole turns are removed at once.
constexpr Real TurnByTurnLimit = 65536.0L * TwoPi;

// Sine and cosine of the angles that rarely change between calls: the node
// and the inclination (fixed orbit elements) and the obliquity (fixed for a
// whole start). Recomputed only when the angle differs from the cached one.
struct CachedAngle {
    bool valid = false;
    Real angle = 0, sine = 0, cosine = 1;
    void Use(Real a) {
        if (valid && a == angle) return;
        angle = a;
        SinCos(a, sine, cosine);
        valid = true;
    }
};
struct AngleCache {
    CachedAngle node, inclination, obliquity;
    // Newton's method asks for the function and its derivative at the same
    // eccentric anomaly: one sine and cosine serve both.
    CachedAngle kepler;
};
AngleCache Cache;

// The longitude of a point in the ecliptic, 0..2 pi, as the conversion to
// spherical coordinates gives it.
Real Longitude(Real x, Real y) {
    Real lon = ArcTan2(y, x);
    if (lon < 0) lon = lon + TwoPi;
    return lon;
}

}  // namespace

Real ReduceTurns(Real angle) {
    if (angle > TurnByTurnLimit) angle = std::fmod(angle, TwoPi);
    while (angle > TwoPi) angle = angle - TwoPi;
    return angle;
}

void ResetSunModel() {
    Sun = SunModelState{};
    Cache = AngleCache{};
}

const TOrbitElements& ProgramOrbitElements() {
    static const TOrbitElements elements = [] {
        TOrbitElements o;
        o.Epoch = ElementsEpoch;
        o.Inclination = 0;
        o.NodeLongitude = 0;
        o.PerihelionLongitude = ElementsPerihelionLongitude;
        o.MeanAnomalyAtEpoch = ElementsMeanAnomalyAtEpoch;
        o.Eccentricity = ElementsEccentricity;
        o.MeanMotion = ElementsMeanMotion;
        o.SemiMajorAxis = ElementsSemiMajorAxis;
        o.SemiLatusRectum = (1 - o.Eccentricity * o.Eccentricity) * o.SemiMajorAxis;
        return o;
    }();
    return elements;
}

void SetOrbitElements() { Sun.OrbitElements = ProgramOrbitElements(); }

Real PerihelionShiftRadians(Real days) {
    // Days of shift to radians of mean anomaly: 365.25 days are one turn.
    const Real shift = days * TwoPi / ShiftDaysPerTurn;
    if (!std::isfinite(shift))
        throw FloatError(
            FillIn(TextUtf8(TextKey::PerihelionShiftTooLarge), {FormatForMessage(days)}));
    return shift;
}

bool EccentricityFactorUsable(Real factor) {
    // As the core tests the eccentricity it is given.
    return std::fabs(factor * ElementsEccentricity) < 1;
}

SunOrbit OrbitOfAnswers(const TOrbitElements& elements, bool changeOrbit, Real obliquityFactor,
                        Real eccentricityFactor, Real perihelionShiftDays) {
    // As ApplyOrbitAnswers and ModelOrbit: an effect whose factor is 0 is
    // switched off (a factor of -0 too).
    if (!changeOrbit) {
        obliquityFactor = 1;
        eccentricityFactor = 1;
        perihelionShiftDays = 0;
    }
    const Real shift = changeOrbit ? PerihelionShiftRadians(perihelionShiftDays) : 0;
    return SunOrbit{elements,
                    eccentricityFactor != 0 ? eccentricityFactor * elements.Eccentricity : 0,
                    obliquityFactor != 0 ? obliquityFactor * BaseObliquity : 0, shift};
}

void ApplyOrbitAnswers(bool changeOrbit, Real obliquityFactor,
                       Real eccentricityFactor, Real perihelionShiftDays) {
    if (!changeOrbit) {
        Sun.ObliquityFactor = 1;
        Sun.EccentricityFactor = 1;
        Sun.PerihelionShift = 0;
        Sun.WithObliquity = true;
        Sun.WithEccentricity = true;
        return;
    }
    const Real shift = PerihelionShiftRadians(perihelionShiftDays);
    Sun.ObliquityFactor = obliquityFactor;
    Sun.WithObliquity = obliquityFactor != 0;
    Sun.EccentricityFactor = eccentricityFactor;
    Sun.WithEccentricity = eccentricityFactor != 0;
    Sun.PerihelionShift = shift;
}

Real UsedEccentricity() {
    return Sun.EccentricityFactor * Sun.OrbitElements.Eccentricity;
}

Real UsedObliquity() { return Sun.ObliquityFactor * BaseObliquity; }

namespace {

// A Kepler equation E - e sin E = M: its e and M.
struct KeplerProblem {
    Real e = 0, M = 0;
};

// Kepler's function e sin E + M - E and its derivative. The problem is
// passed by reference and read after the sine: so e and M come from memory
// where they are used, not held across the sine's call (extended values are
// slow to put aside and take back).
Real KeplerValue(const KeplerProblem& k, Real E) {
    Cache.kepler.Use(E);
    return k.e * Cache.kepler.sine + k.M - E;
}

Real KeplerSlope(const KeplerProblem& k, Real E) {
    Cache.kepler.Use(E);
    return k.e * Cache.kepler.cosine - 1;
}

// The Kepler equation the core is solving right now: Newton's method takes
// plain functions.
KeplerProblem Kepler;

Real CoreKeplerFunction(Real E) { return KeplerValue(Kepler, E); }
Real CoreKeplerDerivative(Real E) { return KeplerSlope(Kepler, E); }

// A daily motion over one time step from one angle to the next, degrees per
// day, 0..360.
Real DailyMotion(Real from, Real to) {
    Real v = (to - from) / DegToRad / DaysPerStep;
    if (v < 0) v = v + FullTurnDegrees;
    return v;
}


// The core's computation, from previous's place to out's: a SunPlace, or the
// model's state itself for both, so that SunPosition moves no extended
// values through copies (their loads and stores are slow). Each result is
// stored as soon as it is known, and each of previous's values is read
// before out's is stored: previous and out may be the same place. Inlined
// into its two callers, where out's and previous's fields are known places.
template <class Place>
[[gnu::always_inline]] inline void ComputeSunPlaceInto(Real JD, const SunOrbit& orbit,
                                                       const Place& previous, Place& out) {
    ClearFloatFlags();
    const TOrbitElements& o = orbit.Elements;

    // Mean anomaly, radians. A shift of tens of thousands of turns and more
    // gives up its whole turns first: added as it is, it would swallow the
    // Sun's motion of the day in rounding, and the Sun would stand still.
    Real shift = orbit.PerihelionShift;
    if (std::fabs(shift) > TurnByTurnLimit) shift = std::fmod(shift, TwoPi);
    const Real M = (JD - o.Epoch) * o.MeanMotion + o.MeanAnomalyAtEpoch + shift;
    const Real ec = orbit.Eccentricity;
    // An orbit with eccentricity 1 or more is no longer an ellipse: Kepler's
    // equation has no solution the model could use.
    if (!(std::fabs(ec) < 1))
        throw FloatError(FillIn(TextUtf8(TextKey::EccentricityTooLarge), {FormatForMessage(ec)}));
    if (!std::isfinite(M))
        throw FloatError(TextUtf8(TextKey::MeanAnomalyTooLarge));
    out.SemiLatusRectum = (1 - ec * ec) * o.SemiMajorAxis;
    out.MeanAnomaly = ReduceTurns(M);

    // Kepler's equation E - e sin E = M, from the previous solution on.
    Kepler = KeplerProblem{ec, out.MeanAnomaly};
    out.EccentricAnomaly = NewtonSolve(CoreKeplerFunction, CoreKeplerDerivative,
                                       KeplerStepLimit, previous.EccentricAnomaly,
                                       KeplerTolerance);

    // True anomaly, radians, between -pi and pi, and the radius, AU.
    const Real t = Tan(out.EccentricAnomaly * 0.5L);
    const Real nu = 2 * std::atan(t * std::sqrt((1 + ec) / (1 - ec)));
    Real sinNu, cosNu;
    SinCos(nu, sinNu, cosNu);
    const Real r = out.SemiLatusRectum / (cosNu * ec + 1);

    // Heliocentric ecliptic coordinates of the Earth.
    const Real u = nu + o.PerihelionLongitude - o.NodeLongitude;
    Cache.node.Use(o.NodeLongitude);
    Cache.inclination.Use(o.Inclination);
    const Real sinO = Cache.node.sine, cosO = Cache.node.cosine;
    const Real sinI = Cache.inclination.sine, cosI = Cache.inclination.cosine;
    Real sinU, cosU;
    SinCos(u, sinU, cosU);
    const Real x = r * (cosO * cosU - sinO * sinU * cosI);
    Real y = r * (sinO * cosU + cosO * sinU * cosI);
    Real z = r * sinU * sinI;

    // The Sun, seen from the Earth, stands opposite: its ecliptic longitude.
    // Of the Earth's spherical coordinates only the longitude is needed.
    const Real L = Longitude(x, y);
    Real lambda = L + Pi;
    if (lambda > TwoPi) lambda = lambda - TwoPi;
    out.VLambda = DailyMotion(previous.Longitude, lambda);
    out.Longitude = lambda;

    // Ecliptic to equatorial coordinates: turn about the equinox direction.
    Cache.obliquity.Use(orbit.Obliquity);
    RotatePlane(y, z, Cache.obliquity.sine, Cache.obliquity.cosine);
    Real distance, Lq, Bq;
    VectorToSpherical(x, y, z, distance, Lq, Bq);
    Real alpha = Lq + Pi;
    if (alpha > TwoPi) alpha = alpha - TwoPi;
    out.VAlpha = DailyMotion(previous.RightAscension, alpha);
    out.RightAscension = alpha;
    out.Declination = -Bq;

    CheckFloat(TextKey::WhatSunPosition);
}

// The model's state as a place to read from and write into.
struct ModelPlaceFields {
    Real& MeanAnomaly;
    Real& EccentricAnomaly;
    Real& SemiLatusRectum;
    Real& Longitude;
    Real& RightAscension;
    Real& Declination;
    Real& VLambda;
    Real& VAlpha;
};

}  // namespace

SunPlace ComputeSunPlace(Real JD, const SunOrbit& orbit, const SunPlace& previous) {
    SunPlace place;
    ComputeSunPlaceInto(JD, orbit, previous, place);
    return place;
}

Real KeplerFunction(Real E) {
    return KeplerValue(KeplerProblem{Sun.EccentricityUsed, Sun.MeanAnomaly}, E);
}
Real KeplerDerivative(Real E) {
    return KeplerSlope(KeplerProblem{Sun.EccentricityUsed, Sun.MeanAnomaly}, E);
}

SunOrbit ModelOrbit(Real e, Real eps) {
    return SunOrbit{Sun.OrbitElements, Sun.WithEccentricity ? e : 0,
                    Sun.WithObliquity ? eps : 0, Sun.PerihelionShift};
}

SunPlace ModelPlace() {
    SunPlace place;
    place.MeanAnomaly = Sun.MeanAnomaly;
    place.EccentricAnomaly = Sun.EccentricAnomaly;
    place.SemiLatusRectum = Sun.OrbitElements.SemiLatusRectum;
    place.Longitude = Sun.SunLongitude;
    place.RightAscension = Sun.SunRightAscension;
    place.Declination = Sun.SunDeclination;
    place.VLambda = Sun.VLambda;
    place.VAlpha = Sun.VAlpha;
    return place;
}

Real SunPosition(Real JD, Real e, Real eps) {
    const SunOrbit orbit = ModelOrbit(e, eps);
    Sun.EccentricityUsed = orbit.Eccentricity;
    ModelPlaceFields model{Sun.MeanAnomaly,       Sun.EccentricAnomaly,
                           Sun.OrbitElements.SemiLatusRectum,
                           Sun.SunLongitude,      Sun.SunRightAscension,
                           Sun.SunDeclination,    Sun.VLambda,
                           Sun.VAlpha};
    ComputeSunPlaceInto(JD, orbit, model, model);
    return Sun.SunRightAscension;
}

Real MeanTimeOffset(Real J0, Real alpha0) {
    const TOrbitElements& o = Sun.OrbitElements;
    Real sum = 0;
    int count = 0;
    Real J = J0;
    while (J < J0 + DaysPerPass) {
        J = J + DaysPerStep;
        count = count + 1;
        const Real alpha = SunPosition(J, UsedEccentricity(), UsedObliquity());
        // The mean Sun moves on uniformly from the true Sun's place at J0.
        const Real meanAlpha = ReduceTurns(alpha0 + (J - J0) * o.MeanMotion);
        // Time difference, minutes; a whole turn (1440 min) comes in when
        // only one of the two has passed 2 pi.
        Real d = -(alpha - meanAlpha) / DegToRad * MinutesPerDegree;
        while (d > MinuteLimit) d = d - MinutesPerDay;
        while (d < -MinuteLimit) d = d + MinutesPerDay;
        sum = sum + d;
    }
    return sum / count;
}
