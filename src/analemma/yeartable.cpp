#include "analemma/yeartable.h"

// <charconv> first: it is what defines __cpp_lib_to_chars where the library
// has a floating-point to_chars.
#include <charconv>
#include <clocale>
#include <cstdio>
#include <string>
#include <system_error>

#include "analemma/suntimes.h"
#include "analemma/sunmodel.h"
#include "analemma/units.h"
#include "texts/texts.h"

namespace {

constexpr const char* MachineHeader =
    "step,date,jd,alpha_deg,delta_deg,lambda_deg,eot_min,daylength_dev_s,"
    "vlambda_deg_per_day,valpha_deg_per_day,eot_eccentricity_min,eot_obliquity_min,"
    "noon_altitude_deg,sunrise_h,sunset_h\n";

constexpr TextKey SpreadsheetTitles[] = {
    TextKey::ColumnStep,           TextKey::ColumnDate,         TextKey::ColumnJulianDay,
    TextKey::ColumnRightAscension, TextKey::ColumnDeclination,  TextKey::ColumnLongitude,
    TextKey::ColumnEquationOfTime, TextKey::ColumnTrueSolarDay, TextKey::ColumnMotionLongitude,
    TextKey::ColumnMotionRightAscension, TextKey::ColumnEotEccentricity, TextKey::ColumnEotObliquity,
    TextKey::ColumnNoonAltitude,   TextKey::ColumnSunrise,      TextKey::ColumnSunset,
};

constexpr const char* ByteOrderMark = "\xEF\xBB\xBF";

// 21 significant digits: enough to give every extended value back exactly.
constexpr int TableDigits = 21;

// The value's digits with a decimal point, whatever the locale.
std::string RealDigits(Real value) {
    // + 0 turns -0 into 0: a value that is zero is written 0.
    value = value + 0.0L;
    char buffer[64];
#if defined(__cpp_lib_to_chars)
    // Free of the locale, which the desktop's application object sets from
    // the environment (a German one would write decimal commas).
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::general, TableDigits);
    return std::string(buffer, error == std::errc() ? end : buffer);
#else
    // Without a floating-point to_chars (the browser's library) the same
    // digits through printf. Its locale there is "C"; should it be another,
    // its decimal mark becomes the point again.
    const int length = std::snprintf(buffer, sizeof buffer, "%.*Lg", TableDigits, value);
    if (length <= 0 || length >= int(sizeof buffer)) return std::string();
    std::string text(buffer, std::size_t(length));
    const std::string mark = std::localeconv()->decimal_point;
    if (!mark.empty() && mark != ".") {
        const std::size_t at = text.find(mark);
        if (at != std::string::npos) text.replace(at, mark.size(), ".");
    }
    return text;
#endif
}

// A field of the spreadsheet form: in double quotes where it holds the
// separator, a quote or a line end, its quotes doubled.
std::string SpreadsheetField(const std::string& text, char separator) {
    if (text.find_first_of(std::string{separator, '"', '\n', '\r'}) == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// The daily motion from one angle to the next over one step, degrees per
// day: the difference taken the short way round, so that passing 0°/360°
// gives the Sun's motion, not nearly a whole turn.
Real StepMotion(Real from, Real to) {
    Real difference = to - from;
    if (difference > Pi) difference = difference - TwoPi;
    if (difference < -Pi) difference = difference + TwoPi;
    return difference / DegToRad / DaysPerStep;
}

// How much longer than 24 hours the true solar day was over one step,
// seconds: from the equations of time of the step before and of this one,
// minutes. The equation of time is kept within a day's minutes of 0 and
// jumps by a whole day where it passes that limit; the difference is
// taken across such a jump as it really is.
Real StepDayLength(Real before, Real now) {
    Real difference = before - now;
    if (difference > MinutesPerDay / 2) difference = difference - MinutesPerDay;
    if (difference < -MinutesPerDay / 2) difference = difference + MinutesPerDay;
    return difference * SecondsPerMinute / DaysPerStep;
}

}  // namespace

std::string YearTableText(const YearRow (&rows)[StepsPerPass], YearTableForm form,
                          Real latitude) {
    const bool spreadsheet = form == YearTableForm::Spreadsheet;
    const char separator = spreadsheet ? TextUtf8(TextKey::SpreadsheetSeparator)[0] : ',';
    const char mark = spreadsheet ? TextUtf8(TextKey::DecimalMark)[0] : '.';

    std::string text;
    if (spreadsheet) {
        text = ByteOrderMark;
        for (const TextKey title : SpreadsheetTitles) {
            if (title != SpreadsheetTitles[0]) text += separator;
            text += SpreadsheetField(TextUtf8(title), separator);
        }
        text += '\n';
    } else {
        text = MachineHeader;
    }

    const auto appendReal = [&](Real value) {
        std::string digits = RealDigits(value);
        for (char& c : digits)
            if (c == '.') c = mark;
        text += digits;
    };
    for (int i = 0; i < StepsPerPass; ++i) {
        const YearRow& row = rows[i];
        char start[48];
        std::snprintf(start, sizeof start, "%d%c%04d-%02d-%02d", int(row.StepIndex), separator,
                      int(row.Date.Year), int(row.Date.Month), int(row.Date.Day));
        text += start;
        for (const Real value : {row.JD, row.Alpha / DegToRad, row.Delta / DegToRad,
                                 row.Lambda / DegToRad, row.EquationOfTime}) {
            text += separator;
            appendReal(value);
        }
        // What needs the step before stays empty in the first step.
        const bool previous = i > 0;
        text += separator;
        if (previous) appendReal(StepDayLength(rows[i - 1].EquationOfTime, row.EquationOfTime));
        text += separator;
        if (previous) appendReal(StepMotion(rows[i - 1].Lambda, row.Lambda));
        text += separator;
        if (previous) appendReal(StepMotion(rows[i - 1].Alpha, row.Alpha));
        for (const Real value : {row.EotEccentricity, row.EotObliquity}) {
            text += separator;
            appendReal(value);
        }
        // The Sun's day at the latitude; no sunrise or sunset where it stays
        // up or down all day.
        const SunDay day = SunDayAt(latitude, row.Delta, row.EquationOfTime);
        text += separator;
        appendReal(day.NoonAltitude);
        const bool risesAndSets = day.Times.Kind == DaylightKind::RisesAndSets;
        for (const Real value : {day.Times.Rise, day.Times.Set}) {
            text += separator;
            if (risesAndSets) appendReal(value);
        }
        text += '\n';
    }
    return text;
}

std::string ComputeYearTable(bool changeOrbit, Real obliquityFactor, Real eccentricityFactor,
                             Real perihelionShiftDays, YearTableForm form, Real latitude) {
    static YearRow rows[StepsPerPass];
    ResetSunModel();
    ResetYear();
    SetOrbitElements();
    ApplyOrbitAnswers(changeOrbit, obliquityFactor, eccentricityFactor, perihelionShiftDays);
    ComputeYear(rows);
    AddYearParts(rows);
    return YearTableText(rows, form, latitude);
}
