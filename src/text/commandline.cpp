// The program's command line, parsed in plain C++ as every platform's
// program parses it: long options with "--", values after "=" or as the
// next argument, short ones after "-" and run together, "--" ending the
// options; the help laid out in columns, its descriptions wrapped at 79.

#include "text/commandline.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The characters of a UTF-8 text.
std::size_t Length(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

bool IsSpace(const std::string& text, std::size_t at) {
    const char c = text[at];
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string Trimmed(const std::string& text) {
    std::size_t from = 0, to = text.size();
    while (from < to && IsSpace(text, from)) ++from;
    while (to > from && IsSpace(text, to - 1)) --to;
    return text.substr(from, to - from);
}

std::string Padded(const std::string& text, std::size_t width) {
    std::string out = text;
    for (std::size_t n = Length(text); n < width; ++n) out += ' ';
    return out;
}

// One option's lines of the help: its names in a column of nameWidth
// characters, its description wrapped to the rest of 79 columns.
std::string OptionLines(const std::string& names, std::size_t nameWidth,
                        const std::string& description) {
    // Counted in characters: the description's code points, one index each.
    std::vector<std::string> chars;
    for (std::size_t i = 0; i < description.size();) {
        std::size_t j = i + 1;
        while (j < description.size() && (static_cast<unsigned char>(description[j]) & 0xC0) == 0x80)
            ++j;
        chars.push_back(description.substr(i, j - i));
        i = j;
    }
    const auto space = [&](std::size_t i) { return chars[i].size() == 1 && IsSpace(chars[i], 0); };
    const auto part = [&](std::size_t from, std::size_t count) {
        std::string s;
        for (std::size_t i = from; i < from + count && i < chars.size(); ++i) s += chars[i];
        return s;
    };
    std::string text;
    bool first = true;
    const auto line = [&](const std::string& content) {
        text += "  " + Padded(first ? names : std::string(), nameWidth) + ' ' + Trimmed(content) + '\n';
        first = false;
    };
    const long max = 79 - long(2 + nameWidth + 1);
    const long len = long(chars.size());
    long lineStart = 0, lastBreakable = -1, x = 0;
    for (long i = 0; i < len; ++i) {
        ++x;
        if (space(std::size_t(i))) lastBreakable = i;
        long breakAt = -1, nextLineStart = -1;
        if (x > max && lastBreakable != -1) {
            breakAt = lastBreakable;
            nextLineStart = lastBreakable + 1;
        } else if ((x > max - 1 && lastBreakable == -1) || i == len - 1) {
            breakAt = i + 1;
            nextLineStart = breakAt;
        } else if (chars[std::size_t(i)] == "\n") {
            breakAt = i;
            nextLineStart = i + 1;
        }
        if (breakAt != -1) {
            line(part(std::size_t(lineStart), std::size_t(breakAt - lineStart)));
            x = 0;
            lastBreakable = -1;
            lineStart = nextLineStart;
            if (lineStart < len && space(std::size_t(lineStart))) ++lineStart;
            i = lineStart;
        }
    }
    if (first) line(std::string());
    return text;
}

std::string OptionNames(const CommandLine::OptionSpec& o) {
    std::string s;
    for (const std::string& n : o.Names) {
        if (!s.empty()) s += ", ";
        s += (n.size() == 1 ? "-" : "--") + n;
    }
    if (o.Type == CommandLine::OptionSpec::Value) s += " <" + o.ValueName + ">";
    return s;
}

std::string Replaced(std::string text, const std::string& mark, const std::string& by) {
    const std::size_t at = text.find(mark);
    if (at != std::string::npos) text.replace(at, mark.size(), by);
    return text;
}

std::string HelpText(const std::string& program, const std::string& description,
                     const CommandLine::HelpHeadings& headings,
                     const std::vector<CommandLine::OptionSpec>& options) {
    std::string usage = program;
    if (!options.empty()) usage += " " + headings.OptionsPlaceholder;
    std::string text = Replaced(headings.Usage, "%1", usage) + "\n";
    if (!description.empty()) text += description + "\n";
    text += "\n";
    if (!options.empty()) text += headings.Options + "\n";
    std::size_t width = 0;
    for (const CommandLine::OptionSpec& o : options) width = std::max(width, Length(OptionNames(o)));
    ++width;  // a space at least
    width = std::min<std::size_t>(width, 50);
    for (const CommandLine::OptionSpec& o : options) text += OptionLines(OptionNames(o), width, o.Description);
    return text;
}

}  // namespace

namespace CommandLine {

ParsedOptions Parse(const std::vector<std::string>& args, const std::string& programName,
                    const std::string& version, const std::string& description,
                    const HelpHeadings& headings, const std::vector<OptionSpec>& options) {
    ParsedOptions parsed;
    parsed.Set.assign(options.size(), false);
    parsed.Values.assign(options.size(), std::string());
    parsed.ValueGiven.assign(options.size(), false);
    const auto find = [&](const std::string& name) -> long {
        for (std::size_t i = 0; i < options.size(); ++i)
            for (const std::string& n : options[i].Names)
                if (n == name) return long(i);
        return -1;
    };
    bool failed = false;
    const auto fail = [&](ParsedOptions::Outcome outcome, const std::string& problem) {
        if (failed) return;
        failed = true;
        parsed.Result = outcome;
        parsed.Problem = problem;
    };
    std::vector<std::string> unknown;
    bool optionsEnded = false;
    for (std::size_t a = 1; a < args.size(); ++a) {
        const std::string& arg = args[a];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            parsed.Positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg[1] == '-') {
            const std::size_t eq = arg.find('=');
            const std::string name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
            const long i = find(name);
            if (i < 0) {
                unknown.push_back(name);
                continue;
            }
            const OptionSpec& o = options[std::size_t(i)];
            parsed.Set[std::size_t(i)] = true;
            if (o.Type == OptionSpec::Value) {
                if (eq != std::string::npos) parsed.Values[std::size_t(i)] = arg.substr(eq + 1);
                else if (a + 1 < args.size()) parsed.Values[std::size_t(i)] = args[++a];
                else fail(ParsedOptions::MissingValue, "--" + name);
            } else if (o.Type == OptionSpec::OptionalValue) {
                if (eq != std::string::npos) {
                    parsed.ValueGiven[std::size_t(i)] = true;
                    parsed.Values[std::size_t(i)] = arg.substr(eq + 1);
                }
            } else if (eq != std::string::npos) {
                // A flag with a value: the desktop's parser names it as an
                // option whose value is amiss.
                fail(ParsedOptions::MissingValue, "--" + name);
            }
            continue;
        }
        // Short options, run together: "-hv" is -h -v.
        for (std::size_t k = 1; k < arg.size(); ++k) {
            const std::string name(1, arg[k]);
            const long i = find(name);
            if (i < 0) {
                unknown.push_back(name);
                continue;
            }
            parsed.Set[std::size_t(i)] = true;
            if (options[std::size_t(i)].Type == OptionSpec::Value) {
                if (k + 1 < arg.size()) parsed.Values[std::size_t(i)] = arg.substr(k + 1);
                else if (a + 1 < args.size()) parsed.Values[std::size_t(i)] = args[++a];
                else fail(ParsedOptions::MissingValue, "-" + name);
                break;
            }
        }
    }
    if (!unknown.empty()) {
        parsed.Result = ParsedOptions::UnknownOption;
        parsed.Problem = unknown.front();
        return parsed;
    }
    if (failed) return parsed;
    for (std::size_t i = 0; i < options.size(); ++i)
        if (options[i].Type == OptionSpec::Version && parsed.Set[i]) {
            parsed.Result = ParsedOptions::VersionAsked;
            parsed.Output = programName + " " + version + "\n";
            return parsed;
        }
    for (std::size_t i = 0; i < options.size(); ++i)
        if (options[i].Type == OptionSpec::Help && parsed.Set[i]) {
            parsed.Result = ParsedOptions::HelpAsked;
            parsed.Output = HelpText(args.empty() ? programName : args[0], description, headings, options);
            return parsed;
        }
    return parsed;
}

}  // namespace CommandLine
