// The program's command-line options in plain C++: what they are, how the
// arguments are parsed, the help's text. The arguments themselves come from
// the platform (Platform::CommandLineArguments).
#pragma once

#include <string>
#include <vector>

namespace CommandLine {

struct OptionSpec {
    // OptionalValue: a flag that may carry a value after "=" ("--table" or
    // "--table=FORM"; "--table FORM" is the flag and an argument). Help and
    // Version options end the parse with their text.
    enum Kind { Flag, Value, OptionalValue, Help, Version } Type = Flag;
    std::vector<std::string> Names;  // UTF-8, without dashes: {"h", "help"}
    std::string Description;         // UTF-8
    std::string ValueName;           // for Value options, UTF-8
};

struct ParsedOptions {
    enum Outcome {
        Parsed,
        UnknownOption,  // Problem: the first unknown option's name, without dashes
        MissingValue,   // Problem: the option without its value (or with a value it
                        // takes none of), with its dashes
        OtherError,     // Problem: the error's text
        HelpAsked,      // Output: the help
        VersionAsked,   // Output: the program's name and version, a line
    } Result = Parsed;
    std::string Problem;
    std::string Output;              // UTF-8, for HelpAsked and VersionAsked
    std::vector<bool> Set;           // per OptionSpec
    std::vector<std::string> Values; // per OptionSpec (Value and OptionalValue options), UTF-8
    std::vector<bool> ValueGiven;    // per OptionSpec: an OptionalValue with its "="
    std::vector<std::string> Positional;
};

// The help's own words, in the reader's language (UTF-8): "Usage: %1" (%1:
// the program and the options placeholder), "[options]", "Options:".
struct HelpHeadings {
    std::string Usage, OptionsPlaceholder, Options;
};

// The arguments (args[0] the program as started, the name the help's usage
// line shows) against the options. An unknown option is reported before a
// missing value, a version asked for before the help; the help lists the
// options in the order given.
ParsedOptions Parse(const std::vector<std::string>& args, const std::string& programName,
                    const std::string& version, const std::string& description,
                    const HelpHeadings& headings, const std::vector<OptionSpec>& options);

}  // namespace CommandLine
