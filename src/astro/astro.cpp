// Calendar dates and Julian days, the plane rotation and the conversion of
// Cartesian coordinates to distance, longitude and latitude.

#include "astro/astro.h"

#include <cmath>
#include <limits>

namespace {
constexpr Real HoursPerDay = 24.0L;
constexpr Real OneHour = 1.0L / 24.0L;  // days
// Minutes as a fraction of an hour in h.mm notation: 60 min = 0.60.
constexpr Real MinutesScale = 0.6L;
constexpr Real DaysPerJulianYear = 365.25L;
constexpr Real DaysPerMonthFactor = 30.6001L;
// 15 October 1582 as year*10000 + month*100 + day: the first Gregorian date.
constexpr Real GregorianSwitch = 15821015.0L;
// The first Julian day number of the Gregorian calendar (15 October 1582).
constexpr Real GregorianSwitchJD = 2299161.0L;
// The calendar is counted from the year -4712 with March as its first month.
constexpr int32_t YearOrigin = 4712;
constexpr Real JulianCalendarShift = -63.5L;  // days
constexpr Real GregorianYearShift = 88.0L;    // years, to the century count
constexpr Real GregorianCenturyShift = 38.0L; // days

// 2^n, for the shift below.
constexpr Real PowerOfTwo(int n) { return n == 0 ? Real(1) : 2 * PowerOfTwo(n - 1); }

// Truncation toward zero. The library's truncl switches the rounding mode of
// the floating-point unit twice per call, which made the calendar conversion
// the slowest part of a time step; adding and taking off 2^(significand
// bits - 1), 2^63 for the 80-bit type, rounds to a whole number with plain
// arithmetic instead.
Real Trunc(Real x) {
    constexpr int SignificandBits = std::numeric_limits<Real>::digits;
    // From here on the spacing of the type is 1.
    constexpr Real WholeShift = PowerOfTwo(SignificandBits - 1);
    constexpr Real PlainLimit = WholeShift / 2;
    const Real a = std::fabs(x);
    if (!(a < PlainLimit)) return std::trunc(x);  // whole already, or not a number
    Real whole = (a + WholeShift) - WholeShift;   // a to the nearest whole number
    if (whole > a) whole = whole - 1;
    return std::copysign(whole, x);
}
}  // namespace

Real HoursToHMM(Real h) {
    const Real sign = h < 0 ? -1 : 1;
    const Real a = std::fabs(h);
    const Real H = Trunc(a);
    return sign * (H + MinutesScale * (a - H));
}

Real JulianDay(const DateRec& D, Real t) {
    // Clock time to decimal hours, then the day with its fraction.
    const Real H = Trunc(t);
    const Real hours = H + (t - H) / MinutesScale;
    const Real DD = D.Day + hours / HoursPerDay;
    // Which calendar: from the date as given, before the shift of the year.
    const Real S = Real(D.Year) * 10000 + Real(D.Month) * 100 + DD;

    Real Y = Real(D.Year) + YearOrigin;
    Real M = Real(D.Month) + 1;
    if (M <= 3) {  // January and February count as months 13 and 14
        Y = Y - 1;
        M = M + 12;
    }
    Real B = JulianCalendarShift;
    if (S >= GregorianSwitch) {
        const Real A = Trunc((Y + GregorianYearShift) / 100);
        B = JulianCalendarShift + GregorianCenturyShift - A + Trunc(A / 4);
    }
    // Both truncations are whole numbers, so their sum is exact.
    const Real days = Trunc(DaysPerJulianYear * Y) + Trunc(DaysPerMonthFactor * M);
    return days + DD + B - OneHour;
}

void CalendarDate(Real JD, DateRec& D, Real& t) {
    const Real J = JD + 0.5L;
    const Real Z = Trunc(J);
    const Real F = J - Z;
    Real A = Z;
    if (Z >= GregorianSwitchJD) {
        const Real alpha = Trunc((Z - 1867216.25L) / 36524.25L);
        A = Z + 1 + alpha - Trunc(alpha / 4);
    }
    const Real B = A + 1524;
    const Real C = Trunc((B - 122.1L) / DaysPerJulianYear);
    const Real Dd = Trunc(DaysPerJulianYear * C);
    const Real E = Trunc((B - Dd) / DaysPerMonthFactor);
    const Real q = (B - Dd - Trunc(DaysPerMonthFactor * E)) + F;
    D.Day = int32_t(Trunc(q));
    if (E <= 13) {
        D.Month = int32_t(E) - 1;
        D.Year = int32_t(C) - 4716;
    } else {
        D.Month = int32_t(E) - 13;
        D.Year = int32_t(C) - 4715;
    }
    // The clock runs one hour ahead of the Julian day's time scale.
    t = HoursToHMM((q - Trunc(q)) * HoursPerDay) + 1;
    if (t > HoursPerDay) {
        // Past midnight on the clock: the date of the next day.
        CalendarDate(JD + OneHour, D, t);
        t = t - 1;
    }
}
