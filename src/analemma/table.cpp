// `analemma --table`: what a program start with the given answers computes,
// and the 123 steps of one pass of the year, as CSV on standard output.

#include "analemma/table.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "analemma/sunmodel.h"
#include "analemma/year.h"
#include "maths/maths.h"
#include "platform/platform.h"
#include "text/parsereal.h"
#include "texts/language.h"
#include "texts/texts.h"

namespace {

constexpr const char* Header =
    "step,date,jd,alpha_deg,delta_deg,lambda_deg,eot_min,daylength_dev_s,"
    "vlambda_deg_per_day,valpha_deg_per_day\n";

// 21 significant digits: enough to give every extended value back exactly.
constexpr int TableDigits = 21;

int BadCommandLine(const std::string& message) {
    std::fprintf(stderr, "analemma: %s\n", message.c_str());
    std::fprintf(stderr, "%s\n", TextUtf8(TextKey::CommandUsage).c_str());
    return 2;
}

std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    quoted += text;
    quoted += '"';
    return quoted;
}

// An option's value read as the dialog reads a number: a decimal comma
// counts as a point.
bool ReadNumber(const std::string& text, Real& value, int32_t& errorPos) {
    std::string copy = text;
    for (char& c : copy)
        if (c == ',') c = '.';
    ParseReal(copy, value, errorPos);
    return errorPos == 0;
}

void AppendReal(std::string& line, Real value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::general, TableDigits);
    line.append(buffer, error == std::errc() ? end : buffer);
}

std::string TableText(const YearRow (&rows)[StepsPerPass]) {
    std::string text = Header;
    for (const YearRow& row : rows) {
        char start[48];
        std::snprintf(start, sizeof start, "%d,%04d-%02d-%02d,", int(row.StepIndex),
                      int(row.Date.Year), int(row.Date.Month), int(row.Date.Day));
        text += start;
        AppendReal(text, row.JD);
        text += ',';
        AppendReal(text, row.Alpha / DegToRad);
        text += ',';
        AppendReal(text, row.Delta / DegToRad);
        text += ',';
        AppendReal(text, row.Lambda / DegToRad);
        text += ',';
        AppendReal(text, row.EquationOfTime);
        text += ',';
        AppendReal(text, row.DayLength);
        text += ',';
        AppendReal(text, row.VLambda);
        text += ',';
        AppendReal(text, row.VAlpha);
        text += '\n';
    }
    return text;
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
    using Platform::OptionSpec;
    enum Option { Help, Version, Table, Obliquity, Eccentricity, Shift, LanguageOption };
    const std::vector<OptionSpec> options = {
        {OptionSpec::Help, {"h", "help"}, TextUtf8(TextKey::OptionHelp), ""},
        {OptionSpec::Version, {"v", "version"}, TextUtf8(TextKey::OptionVersion), ""},
        {OptionSpec::Flag, {"table"}, TextUtf8(TextKey::OptionTable), ""},
        {OptionSpec::Value, {"obliquity-factor"}, TextUtf8(TextKey::OptionObliquity), "F"},
        {OptionSpec::Value, {"eccentricity-factor"}, TextUtf8(TextKey::OptionEccentricity), "F"},
        {OptionSpec::Value, {"perihelion-shift"}, TextUtf8(TextKey::OptionShift),
         TextUtf8(TextKey::ValueNameDays)},
        // The language was chosen before (main); here it is only checked.
        {OptionSpec::Value, {"language"}, TextUtf8(TextKey::OptionLanguage),
         TextUtf8(TextKey::ValueNameLanguage)},
    };
    const Platform::ParsedOptions parsed =
        Platform::ParseCommandLine(argc, argv, "analemma", ANALEMMA_VERSION,
                                   TextUtf8(TextKey::CommandDescription), options);

    switch (parsed.Result) {
    case Platform::ParsedOptions::UnknownOption:
        return BadCommandLine(
            FillIn(TextUtf8(TextKey::CommandUnknownOption),
                   {std::string(parsed.Problem.size() == 1 ? "-" : "--") + parsed.Problem}));
    case Platform::ParsedOptions::MissingValue:
        return BadCommandLine(FillIn(TextUtf8(TextKey::CommandMissingValue), {parsed.Problem}));
    case Platform::ParsedOptions::OtherError:
        return BadCommandLine(parsed.Problem);
    case Platform::ParsedOptions::Parsed:
        break;
    }
    if (parsed.Set[LanguageOption] && !LanguageOfCode(parsed.Values[LanguageOption]))
        return BadCommandLine(FillIn(TextUtf8(TextKey::CommandUnknownLanguage),
                                     {Quoted(parsed.Values[LanguageOption]), KnownLanguageCodes()}));
    if (!parsed.Positional.empty())
        return BadCommandLine(FillIn(TextUtf8(TextKey::CommandUnexpectedArgument),
                                     {Quoted(parsed.Positional.front())}));

    const bool anyOrbitOption = parsed.Set[Obliquity] || parsed.Set[Eccentricity] || parsed.Set[Shift];
    if (!parsed.Set[Table])
        return BadCommandLine(TextUtf8(anyOrbitOption ? TextKey::CommandOrbitOnlyWithTable
                                                      : TextKey::CommandOnlyTable));

    // The answers of a program start: factors 1 and 1, shift 0 when the orbit
    // is kept; any orbit option means the orbit is changed.
    Real obliquityFactor = 1, eccentricityFactor = 1, shiftDays = 0;
    struct NumberOption {
        Option option;
        Real& value;
    };
    for (const NumberOption& o : {NumberOption{Obliquity, obliquityFactor},
                                  NumberOption{Eccentricity, eccentricityFactor},
                                  NumberOption{Shift, shiftDays}}) {
        if (!parsed.Set[o.option]) continue;
        const std::string& text = parsed.Values[o.option];
        int32_t errorPos = 0;
        if (!ReadNumber(text, o.value, errorPos))
            return BadCommandLine(FillIn(TextUtf8(TextKey::CommandNotANumber),
                                         {"--" + options[o.option].Names.front(), Quoted(text),
                                          std::to_string(errorPos)}));
    }

    static YearRow rows[StepsPerPass];
    try {
        ResetSunModel();
        ResetYear();
        SetOrbitElements();
        ApplyOrbitAnswers(anyOrbitOption, obliquityFactor, eccentricityFactor, shiftDays);
        ComputeYear(rows);
    } catch (const FloatError& error) {
        std::fprintf(stderr, "analemma: %s\n", error.what());
        return 1;
    }

    const std::string text = TableText(rows);
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        std::fprintf(stderr, "analemma: %s\n", TextUtf8(TextKey::CommandTableNotWritten).c_str());
        return 1;
    }
    return 0;
}
