// `analemma --table`: what a program start with the given answers computes,
// and the 123 steps of one pass of the year, as CSV on standard output.

#include "analemma/table.h"

#include <cstdio>
#include <string>
#include <vector>

#include "analemma/yeartable.h"
#include "maths/maths.h"
#include "platform/platform.h"
#include "text/parsereal.h"

namespace {

constexpr const char* Usage =
    "Aufruf: analemma --table [--obliquity-factor F] [--eccentricity-factor F] "
    "[--perihelion-shift TAGE]   (mehr mit --help)\n";

int BadCommandLine(const std::string& message) {
    std::fprintf(stderr, "analemma: %s\n", message.c_str());
    std::fputs(Usage, stderr);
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

}  // namespace

int RunCommandLine(int argc, char** argv) {
    using Platform::OptionSpec;
    enum Option { Help, Version, Table, Obliquity, Eccentricity, Shift };
    const std::vector<OptionSpec> options = {
        {OptionSpec::Help, {"h", "help"}, "Diese Hilfe anzeigen.", ""},
        {OptionSpec::Version, {"v", "version"}, "Die Versionsnummer anzeigen.", ""},
        {OptionSpec::Flag, {"table"}, "Die Jahrestabelle ausgeben.", ""},
        {OptionSpec::Value, {"obliquity-factor"},
         "Faktor für die Ekliptikschiefe (Vorgabe 1, 0: ohne Achsneigung).", "F"},
        {OptionSpec::Value, {"eccentricity-factor"},
         "Faktor für die Exzentrizität (Vorgabe 1, 0: Kreisbahn).", "F"},
        {OptionSpec::Value, {"perihelion-shift"},
         "Verschiebung des Periheldurchgangs in Tagen (Vorgabe 0).", "TAGE"},
    };
    const Platform::ParsedOptions parsed = Platform::ParseCommandLine(
        argc, argv, "analemma", ANALEMMA_VERSION,
        "Zeitgleichung und Analemma. Ohne Optionen startet das Programm im Fenster; "
        "mit --table gibt es die Zahlen eines Jahres (31.12.2001 bis 1.1.2003 in "
        "Schritten von 3 Tagen) als CSV-Tabelle aus, ohne Fenster.",
        options);

    switch (parsed.Result) {
    case Platform::ParsedOptions::UnknownOption:
        return BadCommandLine("unbekannte Option " +
                              std::string(parsed.Problem.size() == 1 ? "-" : "--") +
                              parsed.Problem);
    case Platform::ParsedOptions::MissingValue:
        return BadCommandLine("zur Option " + parsed.Problem + " fehlt der Wert");
    case Platform::ParsedOptions::OtherError:
        return BadCommandLine(parsed.Problem);
    case Platform::ParsedOptions::Parsed:
        break;
    }
    if (!parsed.Positional.empty())
        return BadCommandLine("unerwartetes Argument " + Quoted(parsed.Positional.front()));

    const bool anyOrbitOption = parsed.Set[Obliquity] || parsed.Set[Eccentricity] || parsed.Set[Shift];
    if (!parsed.Set[Table])
        return BadCommandLine(anyOrbitOption
                                  ? "die Optionen zur Erdbahn gelten nur zusammen mit --table"
                                  : "ohne Fenster gibt es nur --table, --help und --version");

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
            return BadCommandLine("--" + options[o.option].Names.front() + ": " + Quoted(text) +
                                  " ist keine Zahl (Fehler an Stelle " +
                                  std::to_string(errorPos) + ")");
    }

    std::string text;
    try {
        text = ComputeYearTable(anyOrbitOption, obliquityFactor, eccentricityFactor, shiftDays);
    } catch (const FloatError& error) {
        std::fprintf(stderr, "analemma: %s\n", error.what());
        return 1;
    }
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        std::fputs("analemma: Die Tabelle konnte nicht geschrieben werden.\n", stderr);
        return 1;
    }
    return 0;
}
