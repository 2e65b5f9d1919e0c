// The built program with --table: what it prints, and how it refuses bad
// command lines.

#include <gtest/gtest.h>

#include <locale.h>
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
// language or the locale, and then the given ones: none, the program's own
// German.
std::vector<std::string> Environment(const std::vector<std::string>& locale) {
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (name != "LANGUAGE" && name != "LANG" && name.rfind("LC_", 0) != 0)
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

// The parts between the separators, empty ones too ("a,," is three parts);
// split into lines, the last line end ends the last line.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    if (separator == '\n' && parts.back().empty()) parts.pop_back();
    return parts;
}

// The text with each run of blanks and line ends as one blank: Qt's help
// wraps its lines.
std::string OneLine(const std::string& text) {
    std::string line;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\n';
        if (!blank || line.empty() || line.back() != ' ') line += blank ? ' ' : c;
    }
    return line;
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
    "vlambda_deg_per_day,valpha_deg_per_day,eot_eccentricity_min,eot_obliquity_min,"
    "noon_altitude_deg,sunrise_h,sunset_h";

TEST(TableCommand, PrintsTheYearAsCsv) {
    const Outcome r = RunProgram({"--table"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = Split(r.out, '\n');
    ASSERT_EQ(lines.size(), 124u);
    EXPECT_EQ(lines[0], Header);

    for (size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> f = Split(lines[i], ',');
        ASSERT_EQ(f.size(), 15u) << lines[i];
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
    // Without a step before, the true solar day and the daily motions have
    // no value in step 0: their cells are empty.
    EXPECT_EQ(row0[7], "");
    EXPECT_EQ(row0[8], "");
    EXPECT_EQ(row0[9], "");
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

// The Sun's day at the latitude: the noon altitude from the row's own
// declination, sunrise and sunset placed about true noon (12 h less the
// row's equation of time); empty cells on the days of polar day and night.
TEST(TableCommand, LatitudeGivesNoonAltitudeSunriseAndSunset) {
    EXPECT_EQ(RunProgram({"--table", "--latitude", "35"}).out, RunProgram({"--table"}).out);
    struct Case {
        const char* latitude;
        long double phi;
        // Rows of June and of December (31 December 2001 one of them) with
        // empty cells.
        int emptyInJune, emptyInDecember;
    };
    for (const Case& c : {Case{"50", 50, 0, 0}, Case{"70", 70, 10, 11}, Case{"-70", -70, 10, 11},
                          Case{"0", 0, 0, 0}, Case{"-35,5", -35.5L, 0, 0}}) {
        SCOPED_TRACE(c.latitude);
        const Outcome r = RunProgram({"--table", "--latitude", c.latitude});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> lines = Split(r.out, '\n');
        ASSERT_EQ(lines.size(), 124u);
        int emptyJune = 0, emptyDecember = 0;
        for (size_t i = 1; i < lines.size(); ++i) {
            const std::vector<std::string> f = Split(lines[i], ',');
            ASSERT_EQ(f.size(), 15u);
            const long double delta = Number(f[4]), eot = Number(f[6]);
            EXPECT_NEAR(Number(f[12]), 90 - std::fabs(c.phi - delta), 1e-12L) << lines[i];
            const bool empty = f[13].empty();
            EXPECT_EQ(empty, f[14].empty()) << lines[i];
            const std::string month = f[1].substr(5, 2);
            if (empty && month == "06") ++emptyJune;
            if (empty && month == "12") ++emptyDecember;
            if (empty) {
                // Polar day in the hemisphere's summer, night in its winter.
                EXPECT_GT(std::fabs(c.phi), 60) << lines[i];
                continue;
            }
            const long double rise = Number(f[13]), set = Number(f[14]);
            EXPECT_NEAR((rise + set) / 2, 12 - eot / 60, 1e-9L) << lines[i];
            EXPECT_LT(rise, set) << lines[i];
        }
        EXPECT_EQ(emptyJune, c.emptyInJune);
        EXPECT_EQ(emptyDecember, c.emptyInDecember);
    }
    for (const char* bad : {"90.5", "-91", "x"}) {
        const Outcome r = RunProgram({"--table", "--latitude", bad});
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_EQ(r.out, "") << bad;
    }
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
        {{"--inside", "--table"}, "--table"},
        {{"--table", "--keys", "a"}, "--keys"},
        {{"--table", "--language", "fr"}, "fr"},
        {{"--language", "xx"}, "xx"},
        {{"--language", "xx"}, "de, en"},
        {{"--table", "--language"}, "--language"},
        {{"--table=tabelle"}, "tabelle"},
        {{"--table=Spreadsheet"}, "Spreadsheet"},
        {{"--table="}, "--table"},
        {{"--table", "spreadsheet"}, "spreadsheet"},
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

// The machine table is the same bytes whatever the locale (a German one
// has a decimal comma) and whatever the language.
TEST(TableCommand, SameBytesInEveryLocaleAndLanguage) {
    // Without the German locale on the machine this test would see nothing.
    const locale_t german = newlocale(LC_ALL_MASK, "de_DE.UTF-8", locale_t(0));
    ASSERT_NE(german, locale_t(0)) << "the locale de_DE.UTF-8 is missing (./dev sets it up)";
    freelocale(german);

    const Outcome reference = RunProgram({"--table"}, {"LC_ALL=C"});
    ASSERT_EQ(reference.status, 0) << reference.err;
    for (const std::string& line : Split(reference.out, '\n'))
        ASSERT_EQ(Split(line, ',').size(), 15u) << line;
    const std::vector<std::vector<std::string>> locales = {
        {},
        {"LC_ALL=C"},
        {"LC_ALL=C.UTF-8"},
        {"LC_ALL=de_DE.UTF-8"},
        {"LANG=de_DE.UTF-8"},
        {"LC_NUMERIC=de_DE.UTF-8"},
        {"LANG=en_US.UTF-8", "LC_NUMERIC=de_DE.UTF-8"},
    };
    for (const auto& locale : locales) {
        for (const char* language : {"de", "en"}) {
            const Outcome r = RunProgram({"--table", "--language", language}, locale);
            SCOPED_TRACE(std::string(language) + " " + (locale.empty() ? "" : locale.back()));
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_TRUE(r.out == reference.out) << r.out.substr(0, 400);
        }
    }
}

// The daily motions are the Sun's, also where its longitude and right
// ascension pass 0°/360° (22 March 2002), and no value is written "-0".
TEST(TableCommand, DailyMotionsAcrossTheEquinoxAndNoNegativeZero) {
    const Outcome r = RunProgram({"--table"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = Split(r.out, '\n');
    ASSERT_EQ(lines.size(), 124u);
    bool passedZero = false;
    for (size_t i = 2; i < lines.size(); ++i) {
        const std::vector<std::string> now = Split(lines[i], ','), before = Split(lines[i - 1], ',');
        ASSERT_EQ(now.size(), 15u) << lines[i];
        SCOPED_TRACE(now[1]);
        // The Sun moves a little under or over a degree a day in longitude,
        // between 0.89 and 1.11 in right ascension.
        EXPECT_GT(Number(now[8]), 0.95L);
        EXPECT_LT(Number(now[8]), 1.03L);
        EXPECT_GT(Number(now[9]), 0.88L);
        EXPECT_LT(Number(now[9]), 1.12L);
        // Three days of it bring the Sun from the row before to this one.
        for (int k : {5, 3}) {
            long double moved = Number(now[k]) - Number(before[k]);
            if (moved < 0) {
                moved += 360;
                passedZero = true;
            }
            EXPECT_NEAR(moved / 3, Number(now[k == 5 ? 8 : 9]), 1e-12L) << k;
        }
    }
    EXPECT_TRUE(passedZero);
    EXPECT_EQ(Split(lines[28], ',')[1], "2002-03-22");
    EXPECT_NEAR(Number(Split(lines[28], ',')[8]), 0.9933L, 0.0001L);
    EXPECT_NEAR(Number(Split(lines[28], ',')[9]), 0.9110L, 0.0001L);

    // A value that is zero is written 0: the declination without a tilted
    // axis, the equation of time and its motions of an orbit without either.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--table"},
          {"--table", "--obliquity-factor", "0"},
          {"--table", "--obliquity-factor", "0", "--eccentricity-factor", "0"},
          {"--table=spreadsheet", "--obliquity-factor", "0"}}) {
        const Outcome o = RunProgram(args);
        ASSERT_EQ(o.status, 0) << o.err;
        const char separator = args.front() == "--table" ? ',' : ';';
        for (const std::string& line : Split(o.out, '\n'))
            for (const std::string& field : Split(line, separator))
                EXPECT_NE(field, "-0") << line;
    }
    const std::vector<std::string> flat =
        Split(Split(RunProgram({"--table", "--obliquity-factor", "0"}).out, '\n')[5], ',');
    EXPECT_EQ(flat[4], "0");
}

// The true solar day is longer than 24 hours by as much as the Sun moves
// faster in right ascension than the mean Sun (0.985609 degrees a day), at
// 4 minutes of time per degree: the two columns agree for every orbit, also
// where the equation of time jumps by a whole day (an axis tilted by about
// 94°, where the right ascension runs backwards, and an orbit nearly no
// ellipse any more).
TEST(TableCommand, TrueSolarDayAgreesWithTheMotionInRightAscension) {
    const long double meanMotion = 0.01720213964058131174L * 180 / 3.141592653589793238L;
    for (const std::vector<std::string>& orbit :
         {std::vector<std::string>{}, {"--obliquity-factor", "4"},
          {"--eccentricity-factor", "59"},
          {"--obliquity-factor", "0,5", "--eccentricity-factor", "3", "--perihelion-shift", "20"}}) {
        std::vector<std::string> args = {"--table"};
        args.insert(args.end(), orbit.begin(), orbit.end());
        const Outcome r = RunProgram(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> lines = Split(r.out, '\n');
        ASSERT_EQ(lines.size(), 124u);
        for (size_t i = 2; i < lines.size(); ++i) {
            const std::vector<std::string> f = Split(lines[i], ',');
            ASSERT_EQ(f.size(), 15u);
            EXPECT_NEAR(Number(f[7]), (Number(f[9]) - meanMotion) * 240, 1e-6L)
                << (orbit.empty() ? "" : orbit.back()) << " " << lines[i];
        }
    }
}

// --help in the language: Qt's headings too, the spreadsheet form, what an
// empty cell means, the defaults not read as "1,0".
TEST(TableCommand, HelpInTheLanguage) {
    struct Case {
        const char* language;
        std::vector<std::string> shown, notShown;
    };
    const Case cases[] = {
        {"de",
         {"Aufruf: ", " [Optionen]\n", "\nOptionen:\n", "--table=spreadsheet", "Semikolons",
          "leer", "(Vorgabe 1; 0: ohne Achsneigung)", "(Vorgabe 1; 0: Kreisbahn)"},
         {"Usage:", "Options:", "[options]", "Vorgabe 1,"}},
        {"en",
         {"Usage: ", " [options]\n", "\nOptions:\n", "--table=spreadsheet", "comma-separated",
          "empty", "(default 1; 0: no axial tilt)", "(default 1; 0: a circular orbit)"},
         {"Aufruf:", "Optionen:", "default 1,"}},
    };
    for (const Case& c : cases) {
        const Outcome r = RunProgram({"--help", "--language", c.language});
        SCOPED_TRACE(c.language);
        EXPECT_EQ(r.status, 0);
        const std::string oneLine = OneLine(r.out);
        for (const std::string& s : c.shown)
            EXPECT_TRUE(r.out.find(s) != std::string::npos || oneLine.find(s) != std::string::npos)
                << s << "\n" << r.out;
        for (const std::string& s : c.notShown) EXPECT_EQ(r.out.find(s), std::string::npos) << s;
    }
}

}  // namespace

// The options of a prepared lesson without --table: checked as the start's
// questions and the model check their answers, before any window. A value
// refused ends the program with status 2 and says why; one taken goes on to
// the window, which the tests' platform without a screen refuses with
// status 1 and its own message.
TEST(PreparedLesson, ValuesAreCheckedBeforeTheWindow) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string said;  // part of the message (German: the program's own)
    };
    const std::string possible = "(möglich: < > * + - 0 _ a d e h k m o p t u v z \" \")";
    const std::vector<Case> cases = {
        // Taken: at the limits, with a comma, the keys a lesson may press.
        {{"--latitude", "-90"}, 1, "keinen Bildschirm"},
        {{"--latitude", "90"}, 1, "keinen Bildschirm"},
        {{"--latitude", "-33,9", "--inside"}, 1, "keinen Bildschirm"},
        {{"--eccentricity-factor", "59.8"}, 1, "keinen Bildschirm"},
        {{"--eccentricity-factor", "-59,84"}, 1, "keinen Bildschirm"},
        {{"--obliquity-factor", "0", "--perihelion-shift", "-400"}, 1, "keinen Bildschirm"},
        {{"--keys", "adehkmptvz<> "}, 1, "keinen Bildschirm"},
        {{"--keys", ""}, 1, "keinen Bildschirm"},
        {{"--keys", std::string(255, 'e')}, 1, "keinen Bildschirm"},
        // Refused.
        {{"--latitude", "90.001"}, 2, "--latitude: \"90.001\" liegt nicht zwischen -90 und 90 Grad"},
        {{"--latitude", "-91"}, 2, "--latitude: \"-91\" liegt nicht zwischen -90 und 90 Grad"},
        {{"--latitude", "Nord"}, 2, "--latitude: \"Nord\" ist keine Zahl (Fehler an Stelle 1)"},
        {{"--eccentricity-factor", "60"}, 2, "--eccentricity-factor: Die Exzentrizität der Erdbahn"},
        {{"--eccentricity-factor", "-59.85"}, 2, "verwendet wurde -1,0000935"},
        {{"--obliquity-factor", "1,5,3"}, 2, "--obliquity-factor: \"1,5,3\" ist keine Zahl"},
        {{"--perihelion-shift", "1e5000"}, 2, "--perihelion-shift: \"1e5000\" ist keine Zahl"},
        {{"--keys", "as"}, 2, "--keys: das Zeichen \"s\" an Stelle 2 ist keine Taste"},
        {{"--keys", "s"}, 2, possible},
        {{"--keys", "a\x1b"}, 2, "an Stelle 2"},
        {{"--keys", "\x03"}, 2, "an Stelle 1"},
        {{"--keys", "aA"}, 2, "das Zeichen \"A\" an Stelle 2"},
        {{"--keys", "zxa"}, 2, "das Zeichen \"x\" an Stelle 2"},
        {{"--keys", "a\xc3\xa4z"}, 2, "das Zeichen \"\xc3\xa4\" an Stelle 2"},
        {{"--keys", "\n"}, 2, "an Stelle 1"},
        {{"--keys", std::string(256, 'e')}, 2, "--keys: höchstens 255 Tasten"},
        {{"--keys"}, 2, "--keys"},
        {{"--inside", "extra"}, 2, "extra"},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const std::string& a : c.args) trace += a.substr(0, 20) + " ";
        SCOPED_TRACE(trace);
        const Outcome r = RunProgram(c.args, {"QT_QPA_PLATFORM=offscreen"});
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        // A refusal names the usage; a value taken does not.
        EXPECT_EQ(r.err.find("--help") != std::string::npos, c.status == 2) << r.err;
    }
}

TEST(PreparedLesson, RefusalsInEnglish) {
    const struct {
        std::vector<std::string> args;
        std::string said;
    } cases[] = {
        {{"--latitude", "-95"}, "--latitude: \"-95\" is not between -90 and 90 degrees"},
        {{"--keys", "e s"}, "--keys: the character \"s\" at position 3 is no key that can be "
                            "prepared (possible: < > * + - 0 _ a d e h k m o p t u v z \" \")"},
        {{"--keys", std::string(300, 'a')}, "--keys: at most 255 keys"},
        {{"--eccentricity-factor", "70"}, "--eccentricity-factor: The eccentricity of the "
                                          "Earth's orbit must stay below 1"},
        {{"--table", "--inside"}, "--inside and --keys work only without --table"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        std::vector<std::string> args = {"--language", "en"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome r = RunProgram(args, {"QT_QPA_PLATFORM=offscreen"});
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    }
}

TEST(PreparedLesson, TheTableTakesTheLatitudeAndChecksIt) {
    // The latitude is checked as for the window.
    const Outcome south = RunProgram({"--table", "--latitude", "-35"});
    EXPECT_EQ(south.status, 0) << south.err;
    EXPECT_EQ(Split(south.out, '\n').size(), 124u);
    const Outcome bad = RunProgram({"--table", "--latitude", "100"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--latitude: \"100\" liegt nicht zwischen"), std::string::npos) << bad.err;
}
