// `analemma --table`: what a program start with the given answers computes,
// and the 123 steps of one pass of the year, as CSV on standard output.

#include "analemma/table.h"

#include <cstdio>
#include <string>
#include <vector>

#include "analemma/lesson.h"
#include "analemma/observer.h"
#include "analemma/program.h"
#include "analemma/yeartable.h"
#include "maths/maths.h"
#include "platform/platform.h"
#include "text/commandline.h"
#include "text/parsereal.h"
#include "texts/language.h"
#include "texts/texts.h"

namespace {

// The value of --table that asks for the spreadsheet form.
constexpr const char* SpreadsheetFormName = "spreadsheet";

// Messages go to standard error, which keeps them out of a CSV redirected from standard output.
// The status is returned so that a caller can report and leave in one statement.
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
    // One character replaces one character, so an error position found in the copy also fits the
    // text as typed. "23,5" is read as 23.5.
    std::string copy = text;
    for (char& c : copy)
        if (c == ',') c = '.';
    ParseReal(copy, value, errorPos);
    return errorPos == 0;
}

}  // namespace

// Settles first what holds for every call: help and version, parse errors, the language code,
// stray arguments. Then --table decides the path: without it the answers are prepared for the
// window program, with it they are read here and the year is printed as CSV. Each refusal returns
// at once, before a window is started or a table computed.
int RunCommandLine(int argc, char** argv) {
    using CommandLine::OptionSpec;
    using CommandLine::ParsedOptions;
    // Each value is the index of its option in the list below and in the parsed Set, Values and
    // ValueGiven, so a new option must take the same place in both the enum and the list.
    enum Option {
        Help, Version, Table, Obliquity, Eccentricity, Shift, Latitude, Inside, Keys, LanguageOption
    };
    const std::vector<OptionSpec> options = {
        {OptionSpec::Help, {"h", "help"}, TextUtf8(TextKey::OptionHelp), ""},
        {OptionSpec::Version, {"v", "version"}, TextUtf8(TextKey::OptionVersion), ""},
        {OptionSpec::OptionalValue, {"table"}, TextUtf8(TextKey::OptionTable), ""},
        {OptionSpec::Value, {"obliquity-factor"}, TextUtf8(TextKey::OptionObliquity), "F"},
        {OptionSpec::Value, {"eccentricity-factor"}, TextUtf8(TextKey::OptionEccentricity), "F"},
        {OptionSpec::Value, {"perihelion-shift"}, TextUtf8(TextKey::OptionShift),
         TextUtf8(TextKey::ValueNameDays)},
        {OptionSpec::Value, {"latitude"}, TextUtf8(TextKey::OptionLatitude),
         TextUtf8(TextKey::ValueNameDegrees)},
        {OptionSpec::Flag, {"inside"}, TextUtf8(TextKey::OptionInside), ""},
        {OptionSpec::Value, {"keys"},
         FillIn(TextUtf8(TextKey::OptionKeys), {PreparedKeyCharacters()}),
         TextUtf8(TextKey::ValueNameKeys)},
        // The language was chosen before (main); here it is only checked.
        {OptionSpec::Value, {"language"}, TextUtf8(TextKey::OptionLanguage),
         TextUtf8(TextKey::ValueNameLanguage)},
    };
    const ParsedOptions parsed =
        CommandLine::Parse(Platform::CommandLineArguments(argc, argv), "analemma", ANALEMMA_VERSION,
                           TextUtf8(TextKey::CommandDescription),
                           {TextUtf8(TextKey::HelpUsage), TextUtf8(TextKey::HelpOptionsPlaceholder),
                            TextUtf8(TextKey::HelpOptions)},
                           options);

    switch (parsed.Result) {
    case ParsedOptions::HelpAsked:
    case ParsedOptions::VersionAsked:
        std::fwrite(parsed.Output.data(), 1, parsed.Output.size(), stdout);
        std::fflush(stdout);
        return 0;
    case ParsedOptions::UnknownOption:
        // The dashes are put back by length: "x" is reported as "-x", "tabel" as "--tabel".
        return BadCommandLine(
            FillIn(TextUtf8(TextKey::CommandUnknownOption),
                   {std::string(parsed.Problem.size() == 1 ? "-" : "--") + parsed.Problem}));
    case ParsedOptions::MissingValue:
        return BadCommandLine(FillIn(TextUtf8(TextKey::CommandMissingValue), {parsed.Problem}));
    case ParsedOptions::OtherError:
        return BadCommandLine(parsed.Problem);
    case ParsedOptions::Parsed:
        break;
    }
    if (parsed.Set[LanguageOption] && !LanguageOfCode(parsed.Values[LanguageOption]))
        return BadCommandLine(FillIn(TextUtf8(TextKey::CommandUnknownLanguage),
                                     {Quoted(parsed.Values[LanguageOption]), KnownLanguageCodes()}));
    if (!parsed.Positional.empty())
        return BadCommandLine(FillIn(TextUtf8(TextKey::CommandUnexpectedArgument),
                                     {Quoted(parsed.Positional.front())}));

    // Bundles an option's long name with its dashes, whether it was given, and its raw text, so
    // that the number is still unread when it is handed on.
    const auto valueOf = [&](Option option) {
        return LessonValue{"--" + options[option].Names.front(), bool(parsed.Set[option]),
                           parsed.Values[option]};
    };
    const bool anyOrbitOption = parsed.Set[Obliquity] || parsed.Set[Eccentricity] || parsed.Set[Shift];
    const bool windowOption = parsed.Set[Inside] || parsed.Set[Keys];
    if (!parsed.Set[Table]) {
        // The language alone is not enough to start a lesson: a command line with nothing but
        // --language ends here with the usage.
        if (!anyOrbitOption && !parsed.Set[Latitude] && !windowOption)
            return BadCommandLine(TextUtf8(TextKey::CommandOnlyTable));
        // A prepared lesson: the window program, its questions showing these
        // answers; the view from inside only with --inside.
        LessonRequest request;
        request.Obliquity = valueOf(Obliquity);
        request.Eccentricity = valueOf(Eccentricity);
        request.Shift = valueOf(Shift);
        request.Latitude = valueOf(Latitude);
        request.Keys = valueOf(Keys);
        request.ViewGiven = true;
        request.Inside = parsed.Set[Inside];
        // An empty string means the answers were accepted; otherwise it is the message to show,
        // and the window program is not started.
        const std::string refusal = PrepareLesson(request);
        if (!refusal.empty()) return BadCommandLine(refusal);
        // The window's platform is given the program's name alone: the
        // options are this program's.
        return ProgramStart(1, argv);
    }
    // --inside and --keys concern the window, so together with --table they are refused rather
    // than ignored.
    if (windowOption) return BadCommandLine(TextUtf8(TextKey::CommandLessonWithTable));
    Real latitude = DefaultLatitude;
    if (parsed.Set[Latitude]) {
        const std::string refusal = ReadLatitude(valueOf(Latitude), latitude);
        if (!refusal.empty()) return BadCommandLine(refusal);
    }

    // --table=spreadsheet: the form for a spreadsheet in the language.
    YearTableForm form = YearTableForm::Machine;
    // --table may stand without a value, so whether it was set and whether it has a value are two
    // questions. Plain --table keeps the machine form.
    if (parsed.ValueGiven[Table]) {
        if (parsed.Values[Table] != SpreadsheetFormName)
            return BadCommandLine(FillIn(TextUtf8(TextKey::CommandUnknownTableForm),
                                         {Quoted(parsed.Values[Table])}));
        form = YearTableForm::Spreadsheet;
    }

    // The answers of a program start: factors 1 and 1, shift 0 when the orbit
    // is kept; any orbit option means the orbit is changed.
    Real obliquityFactor = 1, eccentricityFactor = 1, shiftDays = 0;
    // The reference lets the loop below write each number straight into its factor or shift
    // variable.
    struct NumberOption {
        Option option;
        Real& value;
    };
    for (const NumberOption& o : {NumberOption{Obliquity, obliquityFactor},
                                  NumberOption{Eccentricity, eccentricityFactor},
                                  NumberOption{Shift, shiftDays}}) {
        // An option not given keeps its neutral value: with only --perihelion-shift 10 the factors
        // stay 1 and 1 and the shift becomes 10.
        if (!parsed.Set[o.option]) continue;
        const std::string& text = parsed.Values[o.option];
        int32_t errorPos = 0;
        // The refusal quotes the text as typed, with its comma, and gives the position where
        // reading stopped.
        if (!ReadNumber(text, o.value, errorPos))
            return BadCommandLine(FillIn(TextUtf8(TextKey::CommandNotANumber),
                                         {"--" + options[o.option].Names.front(), Quoted(text),
                                          std::to_string(errorPos)}));
    }

    std::string text;
    // The whole table is built as one string before any of it is written, so when the Sun model
    // raises FloatError no partial CSV has gone out. Status 1 sets this apart from a bad command
    // line, which gives 2.
    try {
        YearInputs inputs;
        // True as soon as one orbit option is given, even with a neutral value such as a factor of
        // 1.
        inputs.ChangeOrbit = anyOrbitOption;
        inputs.ObliquityFactor = obliquityFactor;
        inputs.EccentricityFactor = eccentricityFactor;
        inputs.PerihelionShiftDays = shiftDays;
        inputs.Latitude = latitude;
        text = ComputeYearTable(inputs, form);
    } catch (const FloatError& error) {
        std::fprintf(stderr, "analemma: %s\n", error.what());
        return 1;
    }
    // The output is buffered, so a full disk may show only when the buffer is flushed. Both
    // results are checked, or a cut-off table could end with status 0.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        std::fprintf(stderr, "analemma: %s\n", TextUtf8(TextKey::CommandTableNotWritten).c_str());
        return 1;
    }
    return 0;
}
