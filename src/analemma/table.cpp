// `analemma --table`: what a program start with the given answers computes,
// and the 123 steps of one pass of the year, as CSV on standard output.

#include "analemma/table.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <charconv>
#include <cstdio>
#include <string>

#include "analemma/sunmodel.h"
#include "analemma/year.h"
#include "dialog/parsereal.h"
#include "maths/maths.h"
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

std::string Quoted(const QString& text) {
    std::string quoted = "\"";
    quoted += text.toStdString();
    quoted += '"';
    return quoted;
}

// An option's value read as the dialog reads a number: a decimal comma
// counts as a point.
bool ReadNumber(const QString& text, Real& value, int32_t& errorPos) {
    std::string copy = text.toStdString();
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
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("analemma"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ANALEMMA_VERSION));

    QCommandLineParser parser;
    auto utf8 = [](TextKey key) { return QString::fromStdString(TextUtf8(key)); };
    parser.setApplicationDescription(utf8(TextKey::CommandDescription));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  utf8(TextKey::OptionHelp));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     utf8(TextKey::OptionVersion));
    const QCommandLineOption table(QStringLiteral("table"), utf8(TextKey::OptionTable));
    const QCommandLineOption obliquity(QStringLiteral("obliquity-factor"),
                                       utf8(TextKey::OptionObliquity), QStringLiteral("F"));
    const QCommandLineOption eccentricity(QStringLiteral("eccentricity-factor"),
                                          utf8(TextKey::OptionEccentricity), QStringLiteral("F"));
    const QCommandLineOption shift(QStringLiteral("perihelion-shift"), utf8(TextKey::OptionShift),
                                   utf8(TextKey::ValueNameDays));
    // The language was chosen before (main); here it is only checked.
    const QCommandLineOption language(QStringLiteral("language"), utf8(TextKey::OptionLanguage),
                                      utf8(TextKey::ValueNameLanguage));
    parser.addOptions({help, version, table, obliquity, eccentricity, shift, language});

    if (!parser.parse(QCoreApplication::arguments())) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            const QString name = unknown.first();
            return BadCommandLine(
                FillIn(TextUtf8(TextKey::CommandUnknownOption),
                       {std::string(name.size() == 1 ? "-" : "--") + name.toStdString()}));
        }
        // The only other failure: an option given without its value. The
        // parser names it between single quotes.
        const QRegularExpressionMatch quoted =
            QRegularExpression(QStringLiteral("'([^']*)'")).match(parser.errorText());
        if (quoted.hasMatch())
            return BadCommandLine(FillIn(TextUtf8(TextKey::CommandMissingValue),
                                         {quoted.captured(1).toStdString()}));
        return BadCommandLine(parser.errorText().toStdString());
    }
    if (parser.isSet(language) && !LanguageOfCode(parser.value(language).toStdString()))
        return BadCommandLine(FillIn(TextUtf8(TextKey::CommandUnknownLanguage),
                                     {Quoted(parser.value(language)), KnownLanguageCodes()}));
    if (parser.isSet(version)) parser.showVersion();  // exits
    if (parser.isSet(help)) parser.showHelp(0);       // exits
    if (!parser.positionalArguments().isEmpty())
        return BadCommandLine(FillIn(TextUtf8(TextKey::CommandUnexpectedArgument),
                                     {Quoted(parser.positionalArguments().first())}));

    const bool anyOrbitOption =
        parser.isSet(obliquity) || parser.isSet(eccentricity) || parser.isSet(shift);
    if (!parser.isSet(table))
        return BadCommandLine(TextUtf8(anyOrbitOption ? TextKey::CommandOrbitOnlyWithTable
                                                      : TextKey::CommandOnlyTable));

    // The answers of a program start: factors 1 and 1, shift 0 when the orbit
    // is kept; any orbit option means the orbit is changed.
    Real obliquityFactor = 1, eccentricityFactor = 1, shiftDays = 0;
    struct NumberOption {
        const QCommandLineOption& option;
        Real& value;
    };
    for (const NumberOption& o : {NumberOption{obliquity, obliquityFactor},
                                  NumberOption{eccentricity, eccentricityFactor},
                                  NumberOption{shift, shiftDays}}) {
        if (!parser.isSet(o.option)) continue;
        const QString text = parser.value(o.option);
        int32_t errorPos = 0;
        if (!ReadNumber(text, o.value, errorPos))
            return BadCommandLine(FillIn(TextUtf8(TextKey::CommandNotANumber),
                                         {"--" + o.option.names().first().toStdString(),
                                          Quoted(text), std::to_string(errorPos)}));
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
