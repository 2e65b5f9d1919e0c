#include "analemma/yeartable.h"

// <charconv> first: it is what defines __cpp_lib_to_chars where the library
// has a floating-point to_chars.
#include <charconv>
#include <clocale>
#include <cstdio>
#include <optional>
#include <string>
#include <system_error>

#include "analemma/suntimes.h"
#include "analemma/sunmodel.h"
#include "analemma/units.h"
#include "texts/texts.h"

namespace {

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

// The table's columns after the step and the date, in their order: the
// machine form's name, the spreadsheet's title, and the cell of row i (none:
// the cell stays empty). A further column is one more entry.
using Rows = YearRow[StepsPerPass];
struct YearColumn {
    const char* Name;
    TextKey Title;
    std::optional<Real> (*Cell)(const Rows& rows, int i, Real latitude);
};

using CellValue = std::optional<Real>;
constexpr YearColumn Columns[] = {
    {"jd", TextKey::ColumnJulianDay, [](const Rows& rows, int i, Real) -> CellValue { return rows[i].JD; }},
    {"alpha_deg", TextKey::ColumnRightAscension,
     [](const Rows& rows, int i, Real) -> CellValue { return rows[i].Alpha / DegToRad; }},
    {"delta_deg", TextKey::ColumnDeclination,
     [](const Rows& rows, int i, Real) -> CellValue { return rows[i].Delta / DegToRad; }},
    {"lambda_deg", TextKey::ColumnLongitude,
     [](const Rows& rows, int i, Real) -> CellValue { return rows[i].Lambda / DegToRad; }},
    {"eot_min", TextKey::ColumnEquationOfTime,
     [](const Rows& rows, int i, Real) -> CellValue { return rows[i].EquationOfTime; }},
    // What needs the step before stays empty in the first step.
    {"daylength_dev_s", TextKey::ColumnTrueSolarDay,
     [](const Rows& rows, int i, Real) -> CellValue {
         if (i == 0) return std::nullopt;
         return StepDayLength(rows[i - 1].EquationOfTime, rows[i].EquationOfTime);
     }},
    {"vlambda_deg_per_day", TextKey::ColumnMotionLongitude,
     [](const Rows& rows, int i, Real) -> CellValue {
         if (i == 0) return std::nullopt;
         return StepMotion(rows[i - 1].Lambda, rows[i].Lambda);
     }},
    {"valpha_deg_per_day", TextKey::ColumnMotionRightAscension,
     [](const Rows& rows, int i, Real) -> CellValue {
         if (i == 0) return std::nullopt;
         return StepMotion(rows[i - 1].Alpha, rows[i].Alpha);
     }},
    {"eot_eccentricity_min", TextKey::ColumnEotEccentricity,
     [](const Rows& rows, int i, Real) -> CellValue { return rows[i].EotEccentricity; }},
    {"eot_obliquity_min", TextKey::ColumnEotObliquity,
     [](const Rows& rows, int i, Real) -> CellValue { return rows[i].EotObliquity; }},
    // The Sun's day at the latitude (degrees); no sunrise or sunset where it
    // stays up or down all day.
    {"noon_altitude_deg", TextKey::ColumnNoonAltitude,
     [](const Rows& rows, int i, Real latitude) -> CellValue {
         return SunDayAt(latitude, rows[i].Delta, rows[i].EquationOfTime).NoonAltitude;
     }},
    {"sunrise_h", TextKey::ColumnSunrise,
     [](const Rows& rows, int i, Real latitude) -> CellValue {
         const SunDay day = SunDayAt(latitude, rows[i].Delta, rows[i].EquationOfTime);
         if (day.Times.Kind != DaylightKind::RisesAndSets) return std::nullopt;
         return day.Times.Rise;
     }},
    {"sunset_h", TextKey::ColumnSunset,
     [](const Rows& rows, int i, Real latitude) -> CellValue {
         const SunDay day = SunDayAt(latitude, rows[i].Delta, rows[i].EquationOfTime);
         if (day.Times.Kind != DaylightKind::RisesAndSets) return std::nullopt;
         return day.Times.Set;
     }},
};

}  // namespace

std::string YearTableText(const YearRow (&rows)[StepsPerPass], YearTableForm form,
                          Real latitude) {
    const bool spreadsheet = form == YearTableForm::Spreadsheet;
    const char separator = spreadsheet ? TextUtf8(TextKey::SpreadsheetSeparator)[0] : ',';
    const char mark = spreadsheet ? TextUtf8(TextKey::DecimalMark)[0] : '.';

    std::string text;
    if (spreadsheet) {
        text = ByteOrderMark;
        text += SpreadsheetField(TextUtf8(TextKey::ColumnStep), separator);
        text += separator;
        text += SpreadsheetField(TextUtf8(TextKey::ColumnDate), separator);
    } else {
        text = "step,date";
    }
    for (const YearColumn& column : Columns) {
        text += separator;
        text += spreadsheet ? SpreadsheetField(TextUtf8(column.Title), separator) : column.Name;
    }
    text += '\n';

    for (int i = 0; i < StepsPerPass; ++i) {
        const YearRow& row = rows[i];
        char start[48];
        std::snprintf(start, sizeof start, "%d%c%04d-%02d-%02d", int(row.StepIndex), separator,
                      int(row.Date.Year), int(row.Date.Month), int(row.Date.Day));
        text += start;
        for (const YearColumn& column : Columns) {
            text += separator;
            const CellValue value = column.Cell(rows, i, latitude);
            if (!value) continue;
            std::string digits = RealDigits(*value);
            for (char& c : digits)
                if (c == '.') c = mark;
            text += digits;
        }
        text += '\n';
    }
    return text;
}

std::string ComputeYearTable(const YearInputs& inputs, YearTableForm form) {
    // Kept out of the stack, which is small in the page.
    static YearRow rows[StepsPerPass];
    ComputeYearRows(inputs, rows);
    return YearTableText(rows, form, inputs.Latitude);
}
