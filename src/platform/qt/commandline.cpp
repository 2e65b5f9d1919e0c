// The Qt platform's command line: the options parsed by Qt's parser, with
// its own help and version texts.

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <list>

#include "platform/platform.h"

namespace {

QStringList Names(const std::vector<std::string>& names) {
    QStringList list;
    for (const std::string& n : names) list << QString::fromStdString(n);
    return list;
}

}  // namespace

namespace Platform {

ParsedOptions ParseCommandLine(int argc, char** argv, const std::string& programName,
                               const std::string& version, const std::string& description,
                               const std::vector<OptionSpec>& options) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QString::fromStdString(programName));
    QCoreApplication::setApplicationVersion(QString::fromStdString(version));

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromStdString(description));
    std::list<QCommandLineOption> qtOptions;  // stays where it is while the parser uses it
    for (const OptionSpec& o : options)
        qtOptions.emplace_back(Names(o.Names), QString::fromStdString(o.Description),
                               QString::fromStdString(o.ValueName));
    for (const QCommandLineOption& o : qtOptions) parser.addOption(o);

    ParsedOptions parsed;
    if (!parser.parse(QCoreApplication::arguments())) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            parsed.Result = ParsedOptions::UnknownOption;
            parsed.Problem = unknown.first().toStdString();
            return parsed;
        }
        // The only other failure: an option given without its value. The
        // parser names it between single quotes.
        const QRegularExpressionMatch quoted =
            QRegularExpression(QStringLiteral("'([^']*)'")).match(parser.errorText());
        if (quoted.hasMatch()) {
            parsed.Result = ParsedOptions::MissingValue;
            parsed.Problem = quoted.captured(1).toStdString();
            return parsed;
        }
        parsed.Result = ParsedOptions::OtherError;
        parsed.Problem = parser.errorText().toStdString();
        return parsed;
    }
    std::size_t i = 0;
    for (const QCommandLineOption& o : qtOptions) {
        if (options[i].Type == OptionSpec::Version && parser.isSet(o)) parser.showVersion();  // exits
        ++i;
    }
    i = 0;
    for (const QCommandLineOption& o : qtOptions) {
        if (options[i].Type == OptionSpec::Help && parser.isSet(o)) parser.showHelp(0);  // exits
        ++i;
    }
    for (const QCommandLineOption& o : qtOptions) {
        parsed.Set.push_back(parser.isSet(o));
        parsed.Values.push_back(parser.isSet(o) ? parser.value(o).toStdString() : std::string());
    }
    for (const QString& p : parser.positionalArguments()) parsed.Positional.push_back(p.toStdString());
    return parsed;
}

}  // namespace Platform
