// `analemma --table`: what a program start with the given answers computes,
// and the 123 steps of one pass of the year, as CSV on standard output.

#include "analemma/table.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <string>

#include "analemma/yeartable.h"
#include "text/parsereal.h"
#include "maths/maths.h"

namespace {

constexpr const char* Usage =
    "Aufruf: analemma --table [--obliquity-factor F] [--eccentricity-factor F] "
    "[--perihelion-shift TAGE]   (mehr mit --help)\n";

int BadCommandLine(const std::string& message) {
    std::fprintf(stderr, "analemma: %s\n", message.c_str());
    std::fputs(Usage, stderr);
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

}  // namespace

int RunCommandLine(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("analemma"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ANALEMMA_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(
        "Zeitgleichung und Analemma. Ohne Optionen startet das Programm im Fenster; "
        "mit --table gibt es die Zahlen eines Jahres (31.12.2001 bis 1.1.2003 in "
        "Schritten von 3 Tagen) als CSV-Tabelle aus, ohne Fenster."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QString::fromUtf8("Diese Hilfe anzeigen."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QString::fromUtf8("Die Versionsnummer anzeigen."));
    const QCommandLineOption table(QStringLiteral("table"),
                                   QString::fromUtf8("Die Jahrestabelle ausgeben."));
    const QCommandLineOption obliquity(
        QStringLiteral("obliquity-factor"),
        QString::fromUtf8("Faktor für die Ekliptikschiefe (Vorgabe 1, 0: ohne Achsneigung)."),
        QStringLiteral("F"));
    const QCommandLineOption eccentricity(
        QStringLiteral("eccentricity-factor"),
        QString::fromUtf8("Faktor für die Exzentrizität (Vorgabe 1, 0: Kreisbahn)."),
        QStringLiteral("F"));
    const QCommandLineOption shift(
        QStringLiteral("perihelion-shift"),
        QString::fromUtf8("Verschiebung des Periheldurchgangs in Tagen (Vorgabe 0)."),
        QStringLiteral("TAGE"));
    parser.addOptions({help, version, table, obliquity, eccentricity, shift});

    if (!parser.parse(QCoreApplication::arguments())) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            const QString name = unknown.first();
            return BadCommandLine("unbekannte Option " +
                                  std::string(name.size() == 1 ? "-" : "--") +
                                  name.toStdString());
        }
        // The only other failure: an option given without its value. The
        // parser names it between single quotes.
        const QRegularExpressionMatch quoted =
            QRegularExpression(QStringLiteral("'([^']*)'")).match(parser.errorText());
        if (quoted.hasMatch())
            return BadCommandLine("zur Option " + quoted.captured(1).toStdString() +
                                  " fehlt der Wert");
        return BadCommandLine(parser.errorText().toStdString());
    }
    if (parser.isSet(version)) parser.showVersion();  // exits
    if (parser.isSet(help)) parser.showHelp(0);       // exits
    if (!parser.positionalArguments().isEmpty())
        return BadCommandLine("unerwartetes Argument " +
                              Quoted(parser.positionalArguments().first()));

    const bool anyOrbitOption =
        parser.isSet(obliquity) || parser.isSet(eccentricity) || parser.isSet(shift);
    if (!parser.isSet(table))
        return BadCommandLine(anyOrbitOption
                                  ? "die Optionen zur Erdbahn gelten nur zusammen mit --table"
                                  : "ohne Fenster gibt es nur --table, --help und --version");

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
            return BadCommandLine("--" + o.option.names().first().toStdString() + ": " +
                                  Quoted(text) + " ist keine Zahl (Fehler an Stelle " +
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
