// The built program with --table: what it prints, and how it refuses bad
// command lines.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string Program = TEST_BINARY_DIR "/analemma";

struct Outcome {
    int status = -1;  // exit status, -1 when it did not exit normally
    std::string out, err;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The environment of the test without the variables that choose the
// language, and then the given ones: none, the program's own German.
std::vector<std::string> Environment(const std::vector<std::string>& locale) {
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (name != "LANGUAGE" && name != "LC_ALL" && name != "LC_MESSAGES" && name != "LANG")
            environment.push_back(entry);
    }
    environment.insert(environment.end(), locale.begin(), locale.end());
    return environment;
}

// Runs the program with the arguments and the locale variables, standard
// output and error into files.
Outcome RunProgram(const std::vector<std::string>& args,
                   const std::vector<std::string>& locale = {}) {
    char outName[] = "/tmp/analemma-cli-out-XXXXXX";
    char errName[] = "/tmp/analemma-cli-err-XXXXXX";
    const int outFd = mkstemp(outName);
    const int errFd = mkstemp(errName);
    Outcome result;
    if (outFd < 0 || errFd < 0) return result;

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(Program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> environment = Environment(locale);
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        dup2(outFd, STDOUT_FILENO);
        dup2(errFd, STDERR_FILENO);
        execve(Program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    close(outFd);
    close(errFd);
    result.out = ReadFile(outName);
    result.err = ReadFile(errName);
    unlink(outName);
    unlink(errName);
    return result;
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    return parts;
}

long double Number(const std::string& field) { return std::strtold(field.c_str(), nullptr); }

// Significant digits of a number written in decimal: the digits of its
// mantissa without the leading zeros.
int SignificantDigits(const std::string& field) {
    int digits = 0;
    bool leading = true;
    for (char c : field) {
        if (c == 'e' || c == 'E') break;
        if (c < '0' || c > '9') continue;
        if (leading && c == '0') continue;
        leading = false;
        ++digits;
    }
    return digits;
}

const char* const Header =
    "step,date,jd,alpha_deg,delta_deg,lambda_deg,eot_min,daylength_dev_s,"
    "vlambda_deg_per_day,valpha_deg_per_day,eot_eccentricity_min,eot_obliquity_min";

TEST(TableCommand, PrintsTheYearAsCsv) {
    const Outcome r = RunProgram({"--table"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = Split(r.out, '\n');
    ASSERT_EQ(lines.size(), 124u);
    EXPECT_EQ(lines[0], Header);

    for (size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> f = Split(lines[i], ',');
        ASSERT_EQ(f.size(), 12u) << lines[i];
        EXPECT_EQ(f[0], std::to_string(i - 1));
        EXPECT_EQ(f[1].size(), 10u) << f[1];
        for (size_t k = 2; k < f.size(); ++k) {
            const long double v = Number(f[k]);
            // Exact values (a day-length deviation of 0) may be short.
            if (v != 0) {
                EXPECT_GE(SignificantDigits(f[k]), 18) << f[k];
            }
        }
    }

    const std::vector<std::string> row0 = Split(lines[1], ',');
    EXPECT_EQ(row0[1], "2001-12-31");
    EXPECT_NEAR(Number(row0[2]), 2452274.958333333333L, 1e-9L);
    EXPECT_NEAR(Number(row0[3]), 280.54L, 0.005L);
    EXPECT_NEAR(Number(row0[4]), -23.15L, 0.005L);
    EXPECT_NEAR(Number(row0[5]), 279.68L, 0.005L);
    EXPECT_NEAR(Number(row0[6]), -3.01L, 0.005L);  // the mean offset taken off
    EXPECT_NEAR(Number(row0[8]), 359.7L, 0.1L);
    EXPECT_EQ(Split(lines[2], ',')[1], "2002-01-03");
    EXPECT_EQ(Split(lines[123], ',')[1], "2003-01-01");
}

TEST(TableCommand, OptionsChangeTheOrbit) {
    // No tilt of the axis: the Sun stays on the equator.
    const Outcome flat = RunProgram({"--table", "--obliquity-factor", "0"});
    ASSERT_EQ(flat.status, 0) << flat.err;
    const std::vector<std::string> lines = Split(flat.out, '\n');
    ASSERT_EQ(lines.size(), 124u);
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(Number(Split(lines[i], ',')[4]), 0);
    // Its equation of time is all eccentricity: the tilt's part is the zero line.
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> f = Split(lines[i], ',');
        EXPECT_NEAR(Number(f[10]), Number(f[6]), 1e-12L) << lines[i];
        EXPECT_NEAR(Number(f[11]), 0, 1e-12L) << lines[i];
    }

    // A decimal comma is read as a point; option values may be negative.
    const Outcome comma = RunProgram({"--table", "--eccentricity-factor", "1,5"});
    const Outcome point = RunProgram({"--table", "--eccentricity-factor=1.5"});
    ASSERT_EQ(comma.status, 0) << comma.err;
    EXPECT_EQ(comma.out, point.out);
    EXPECT_NE(comma.out, RunProgram({"--table"}).out);
    const Outcome back = RunProgram({"--table", "--perihelion-shift", "-10"});
    EXPECT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(Split(back.out, '\n').size(), 124u);

    // The orbit options given with their neutral values change nothing.
    EXPECT_EQ(RunProgram({"--table", "--obliquity-factor", "1", "--perihelion-shift", "0"}).out,
              RunProgram({"--table"}).out);
}

TEST(TableCommand, BadCommandLinesExitWithStatus2AndPrintNothing) {
    struct Case {
        std::vector<std::string> args;
        std::string named;  // what the error line must name
    };
    const std::vector<Case> cases = {
        {{"--bogus"}, "--bogus"},
        {{"--table", "--bogus"}, "--bogus"},
        {{"--table", "--obliquity-factor", "abc"}, "abc"},
        {{"--table", "--obliquity-factor", "abc"}, "--obliquity-factor"},
        {{"--table", "--eccentricity-factor", "2 "}, "--eccentricity-factor"},
        {{"--table", "--perihelion-shift", "1,5,3"}, "1,5,3"},
        {{"--table", "--perihelion-shift", "1e5000"}, "1e5000"},
        {{"--table", "--perihelion-shift", "nan"}, "nan"},
        {{"--table", "--perihelion-shift", ""}, "--perihelion-shift"},
        {{"--table", "--obliquity-factor"}, "--obliquity-factor"},
        {{"--table", "extra"}, "extra"},
        {{"--obliquity-factor", "2"}, "--table"},
        {{"--table", "--language", "fr"}, "fr"},
        {{"--language", "xx"}, "xx"},
        {{"--language", "xx"}, "de, en"},
        {{"--table", "--language"}, "--language"},
    };
    for (const Case& c : cases) {
        const Outcome r = RunProgram(c.args);
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("--help"), std::string::npos) << r.err;  // the usage hint
    }
}

TEST(TableCommand, ModelFailureExitsWithStatus1) {
    for (const char* factor : {"60", "-59.85"}) {
        const Outcome r = RunProgram({"--table", "--eccentricity-factor", factor});
        EXPECT_EQ(r.status, 1) << factor;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("kleiner als 1"), std::string::npos) << r.err;
    }
    const Outcome justBelow = RunProgram({"--table", "--eccentricity-factor", "59.8"});
    EXPECT_EQ(justBelow.status, 0) << justBelow.err;
}

// The language from the locale or --language: the messages and the help
// change, the numbers do not.
TEST(TableCommand, InEnglishByTheLocaleOrTheOption) {
    struct Case {
        std::vector<std::string> args, locale;
        const char* shown;  // in the error output or, for --help, the output
    };
    const Case cases[] = {
        {{"--table", "--eccentricity-factor", "60"}, {"LANG=en_US.UTF-8"}, "below 1 in magnitude"},
        {{"--table", "--eccentricity-factor", "60"}, {}, "kleiner als 1"},
        {{"--table", "--eccentricity-factor", "60"}, {"LANG=C.UTF-8"}, "kleiner als 1"},
        {{"--table", "--eccentricity-factor", "60", "--language", "en"}, {"LANG=de_DE.UTF-8"},
         "59.8 and 59.8"},
        {{"--table", "--eccentricity-factor", "60"}, {"LANGUAGE=en:de", "LANG=de_DE.UTF-8"},
         "the value used was 1.00"},
        {{"--table", "--bogus"}, {"LC_ALL=fr_FR.UTF-8"}, "unknown option --bogus"},
        {{"--help"}, {"LANG=en_GB.UTF-8"}, "Columns of the table: step, date, jd (Julian day)"},
        {{"--help", "--language", "de"}, {"LANG=en_GB.UTF-8"}, "Diese Hilfe anzeigen."},
        {{"--help"}, {}, "--language <SPRACHE>"},
    };
    for (const Case& c : cases) {
        const Outcome r = RunProgram(c.args, c.locale);
        SCOPED_TRACE(c.shown);
        EXPECT_NE((r.status == 0 ? r.out : r.err).find(c.shown), std::string::npos)
            << r.out << r.err;
    }
    EXPECT_EQ(RunProgram({"--table", "--language", "en"}).out, RunProgram({"--table"}).out);
    EXPECT_EQ(RunProgram({"--table"}, {"LANG=en_US.UTF-8"}).status, 0);
}

TEST(TableCommand, HelpAndVersion) {
    const Outcome help = RunProgram({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--table"), std::string::npos);
    EXPECT_NE(help.out.find("--perihelion-shift"), std::string::npos);
    const Outcome version = RunProgram({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("analemma ", 0), 0u) << version.out;
    EXPECT_NE(version.out.find_first_of("0123456789"), std::string::npos) << version.out;
}

}  // namespace
