// The numbers of the year's run: the start of a year and each time step.

#include "analemma/year.h"

#include "analemma/sunmodel.h"
#include "analemma/units.h"

YearState Year;

namespace {
constexpr Real DaysBefore = 30.0L;  // the earlier Sun on the sky picture
}  // namespace

void ResetYear() { Year = YearState{}; }

void YearStart() {
    Year.StepIndex = 0;
    Year.TimeOfDay = 12.0L;
    Year.StartJD = JulianDay(Year.StartDate, Year.TimeOfDay);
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
