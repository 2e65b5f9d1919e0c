#include "analemma/yeartable.h"

#include <cstdio>
#include <string>
#if defined(__cpp_lib_to_chars)
#include <charconv>
#endif

#include "analemma/sunmodel.h"

namespace {

constexpr const char* Header =
    "step,date,jd,alpha_deg,delta_deg,lambda_deg,eot_min,daylength_dev_s,"
    "vlambda_deg_per_day,valpha_deg_per_day,eot_eccentricity_min,eot_obliquity_min\n";

// 21 significant digits: enough to give every extended value back exactly.
constexpr int TableDigits = 21;

void AppendReal(std::string& line, Real value) {
    char buffer[64];
#if defined(__cpp_lib_to_chars)
    // Free of the locale, which the desktop's application object sets from
    // the environment (a German one would write decimal commas).
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::general, TableDigits);
    line.append(buffer, error == std::errc() ? end : buffer);
#else
    // Without a floating-point to_chars (the browser's library) the same
    // digits through printf, whose locale there is always "C".
    const int length = std::snprintf(buffer, sizeof buffer, "%.*Lg", TableDigits, value);
    if (length > 0 && length < int(sizeof buffer)) line.append(buffer, std::size_t(length));
#endif
}

}  // namespace

std::string YearTableText(const YearRow (&rows)[StepsPerPass]) {
    std::string text = Header;
    for (const YearRow& row : rows) {
        char start[48];
        std::snprintf(start, sizeof start, "%d,%04d-%02d-%02d,", int(row.StepIndex),
                      int(row.Date.Year), int(row.Date.Month), int(row.Date.Day));
        text += start;
        const Real values[] = {row.JD, row.Alpha / DegToRad, row.Delta / DegToRad,
                               row.Lambda / DegToRad, row.EquationOfTime, row.DayLength,
                               row.VLambda, row.VAlpha, row.EotEccentricity, row.EotObliquity};
        for (const Real& value : values) {
            if (&value != values) text += ',';
            AppendReal(text, value);
        }
        text += '\n';
    }
    return text;
}

std::string ComputeYearTable(bool changeOrbit, Real obliquityFactor, Real eccentricityFactor,
                             Real perihelionShiftDays) {
    static YearRow rows[StepsPerPass];
    ResetSunModel();
    ResetYear();
    SetOrbitElements();
    ApplyOrbitAnswers(changeOrbit, obliquityFactor, eccentricityFactor, perihelionShiftDays);
    ComputeYear(rows);
    AddYearParts(rows);
    return YearTableText(rows);
}
