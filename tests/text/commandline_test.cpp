// The command line's parser (text/commandline): the outcomes the program
// tells apart, each option's value, the help's layout.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "text/commandline.h"

namespace {

using CommandLine::OptionSpec;
using CommandLine::ParsedOptions;

// The place of a row is its identity: the parser's results are read back by index into this table,
// so a new row needs a name at the same place in the enum below. The rows cover each kind of
// option, with one short name, one long name or both. The last string names the value in the help:
// "F" comes out as "--factor <F>", an empty one as nothing.
const std::vector<OptionSpec> Options = {
    {OptionSpec::Help, {"h", "help"}, "show this help", ""},
    {OptionSpec::Version, {"v", "version"}, "show the version", ""},
    {OptionSpec::OptionalValue, {"table"}, "the year as a table", ""},
    {OptionSpec::Value, {"factor"}, "a factor", "F"},
    {OptionSpec::Flag, {"q"}, "quiet", ""},
};
// Indexes into Set, ValueGiven and Values, in the order of the rows of Options.
enum { Help, Version, Table, Factor, Quiet };

// Takes the arguments without the program's name and puts "./prog" in front of its own copy. The
// help's %1 becomes this "./prog", while the version line shows the "prog" passed separately.
ParsedOptions ParseArgs(std::vector<std::string> args) {
    args.insert(args.begin(), "./prog");
    return CommandLine::Parse(args, "prog", "1.2", "Does things.", {"Usage: %1", "[options]", "Options:"},
                              Options);
}

// Problem names an unknown option without its dashes and without "=bar", but an option with a
// wrong or missing value with them ("--factor"). It stays empty for the other outcomes, help and
// version included.
TEST(CommandLineParse, OutcomesAndTheirProblems) {
    const struct {
        std::vector<std::string> args;
        ParsedOptions::Outcome outcome;
        std::string problem;
    } cases[] = {
        {{}, ParsedOptions::Parsed, ""},
        {{"--table", "--factor", "2"}, ParsedOptions::Parsed, ""},
        {{"--foo"}, ParsedOptions::UnknownOption, "foo"},
        {{"--foo=bar"}, ParsedOptions::UnknownOption, "foo"},
        {{"-table"}, ParsedOptions::UnknownOption, "t"},  // short options run together
        {{"--factor"}, ParsedOptions::MissingValue, "--factor"},
        {{"--help=3"}, ParsedOptions::MissingValue, "--help"},  // a value the option takes none of
        {{"--factor", "--x"}, ParsedOptions::Parsed, ""},     // the next argument is the value
        {{"--factor", "--foo"}, ParsedOptions::Parsed, ""},
        {{"--foo", "--factor"}, ParsedOptions::UnknownOption, "foo"},  // unknown before missing
        {{"--help", "--version"}, ParsedOptions::VersionAsked, ""},    // version before help
        {{"-hq"}, ParsedOptions::HelpAsked, ""},
        {{"--foo", "--help"}, ParsedOptions::UnknownOption, "foo"},
        {{"--", "--help"}, ParsedOptions::Parsed, ""},
        {{"--Help"}, ParsedOptions::UnknownOption, "Help"},
    };
    for (const auto& c : cases) {
        std::ostringstream what;
        for (const auto& a : c.args) what << a << ' ';
        // The rows have no names, so a failure shows the arguments it came from.
        SCOPED_TRACE(what.str());
        const ParsedOptions p = ParseArgs(c.args);
        EXPECT_EQ(p.Result, c.outcome);
        EXPECT_EQ(p.Problem, c.problem);
    }
}

TEST(CommandLineParse, ValuesFlagsAndArguments) {
    // Values stay the text that was typed: "1,5" is not read as a number here. A lone "-" is an
    // argument, not an option.
    ParsedOptions p = ParseArgs({"--table=spreadsheet", "--factor=1,5", "-q", "rest", "-"});
    ASSERT_EQ(p.Result, ParsedOptions::Parsed);
    EXPECT_TRUE(p.Set[Table]);
    EXPECT_TRUE(p.ValueGiven[Table]);
    EXPECT_EQ(p.Values[Table], "spreadsheet");
    EXPECT_EQ(p.Values[Factor], "1,5");
    EXPECT_TRUE(p.Set[Quiet]);
    EXPECT_FALSE(p.Set[Help]);
    EXPECT_EQ(p.Positional, (std::vector<std::string>{"rest", "-"}));
    // "--table FORM": the flag without its value, and an argument.
    p = ParseArgs({"--table", "odd", "--", "-q"});
    EXPECT_TRUE(p.Set[Table]);
    EXPECT_FALSE(p.ValueGiven[Table]);
    // After "--" even a declared option such as "-q" is an argument.
    EXPECT_FALSE(p.Set[Quiet]);
    EXPECT_EQ(p.Positional, (std::vector<std::string>{"odd", "-q"}));
    // "--table=" gives an empty value.
    p = ParseArgs({"--table="});
    // ValueGiven is what tells "--table=" from a bare "--table"; the value alone is empty here.
    EXPECT_TRUE(p.ValueGiven[Table]);
    EXPECT_EQ(p.Values[Table], "");
}

TEST(CommandLineParse, TheHelpAndTheVersion) {
    EXPECT_EQ(ParseArgs({"-v"}).Output, "prog 1.2\n");
    const std::string help = ParseArgs({"--help"}).Output;
    // The descriptions start in column 17, counted from 0: two blanks, the 13 characters of "-v,
    // --version" and two more blanks.
    EXPECT_EQ(help,
              "Usage: ./prog [options]\n"
              "Does things.\n"
              "\n"
              "Options:\n"
              "  -h, --help     show this help\n"
              "  -v, --version  show the version\n"
              "  --table        the year as a table\n"
              "  --factor <F>   a factor\n"
              "  -q             quiet\n");
    // A long description goes on in its column, broken between words, no
    // line over 79 characters.
    std::vector<OptionSpec> wordy = {
        {OptionSpec::Help, {"help"}, "", ""},
        {OptionSpec::Flag, {"x"},
         "Draws the year's curve of the equation of time with the two parts that make it, "
         "their legends and their values beside the diagram, for every step.", ""}};
    const std::string text =
        CommandLine::Parse({"p", "--help"}, "p", "1", "", {"Usage: %1", "[options]", "Options:"}, wordy)
            .Output;
    std::istringstream lines(text);
    std::string line, joined;
    int wrapped = 0;
    // The descriptions' column: after the longest names ("--help") and a
    // blank.
    const std::string column(2 + 7 + 1, ' ');
    while (std::getline(lines, line)) {
        EXPECT_LE(line.size(), 79u) << line;
        // Lines that begin with blanks count only once the "-x" line has been seen, as its
        // continuations.
        if (line.rfind("  -x ", 0) == 0 || (wrapped > 0 && line.rfind(column, 0) == 0)) {
            ++wrapped;
            // Cutting ten characters drops "  -x" with its padding from the first line and the
            // indent from the others; the blank put back is the one the line break replaced.
            joined += (joined.empty() ? "" : " ") + line.substr(column.size());
        }
    }
    // Beside a column of ten, 79 characters leave 69 for the text, too few for this description.
    EXPECT_GE(wrapped, 2);
    EXPECT_EQ(joined, wordy[1].Description);
}

}  // namespace
