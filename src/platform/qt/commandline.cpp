// The Qt platform's command line: the options parsed by Qt's parser, with
// its own help and version texts.

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTranslator>

#include <list>

#include "platform/platform.h"

namespace {

QStringList Names(const std::vector<std::string>& names) {
    QStringList list;
    for (const std::string& n : names) list << QString::fromStdString(n);
    return list;
}

// Qt's parser writes its help's headings through the translation of its own
// context: this gives them in the program's language.
class HelpTranslator : public QTranslator {
public:
    explicit HelpTranslator(const Platform::HelpHeadings& headings)
        : usage(QString::fromStdString(headings.Usage)),
          placeholder(QString::fromStdString(headings.OptionsPlaceholder)),
          options(QString::fromStdString(headings.Options)) {}
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* = nullptr,
                      int = -1) const override {
        if (qstrcmp(context, "QCommandLineParser") != 0) return QString();
        if (qstrcmp(sourceText, "Usage: %1") == 0) return usage;
        if (qstrcmp(sourceText, "[options]") == 0) return placeholder;
        if (qstrcmp(sourceText, "Options:") == 0) return options;
        return QString();
    }

private:
    QString usage, placeholder, options;
};

// The arguments with the values of the options that take one only after
// "=" split off: Qt's parser knows no optional values, so it sees the plain
// flag, and the value comes back in values (per option, empty where none).
QStringList SplitOptionalValues(const QStringList& arguments,
                                const std::vector<Platform::OptionSpec>& options,
                                std::vector<bool>& given, std::vector<std::string>& values) {
    QStringList kept;
    bool optionsEnded = false;
    for (qsizetype a = 0; a < arguments.size(); ++a) {
        const QString& argument = arguments[a];
        if (a == 0 || optionsEnded) {
            kept << argument;
            continue;
        }
        if (argument == QStringLiteral("--")) optionsEnded = true;
        bool split = false;
        for (std::size_t i = 0; i < options.size() && !split; ++i) {
            if (options[i].Type != Platform::OptionSpec::OptionalValue) continue;
            for (const std::string& name : options[i].Names) {
                const QString prefix = QStringLiteral("--") + QString::fromStdString(name) + u'=';
                if (!argument.startsWith(prefix)) continue;
                kept << prefix.chopped(1);
                given[i] = true;
                values[i] = argument.mid(prefix.size()).toStdString();
                split = true;
                break;
            }
        }
        if (!split) kept << argument;
    }
    return kept;
}

}  // namespace

namespace Platform {

ParsedOptions ParseCommandLine(int argc, char** argv, const std::string& programName,
                               const std::string& version, const std::string& description,
                               const HelpHeadings& headings,
                               const std::vector<OptionSpec>& options) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QString::fromStdString(programName));
    QCoreApplication::setApplicationVersion(QString::fromStdString(version));
    HelpTranslator translator(headings);
    QCoreApplication::installTranslator(&translator);

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromStdString(description));
    std::list<QCommandLineOption> qtOptions;  // stays where it is while the parser uses it
    for (const OptionSpec& o : options)  // the parser sees an optional value's plain flag
        qtOptions.emplace_back(Names(o.Names), QString::fromStdString(o.Description),
                               o.Type == OptionSpec::Value ? QString::fromStdString(o.ValueName)
                                                           : QString());
    for (const QCommandLineOption& o : qtOptions) parser.addOption(o);

    ParsedOptions parsed;
    parsed.ValueGiven.assign(options.size(), false);
    std::vector<std::string> optionalValues(options.size());
    const QStringList arguments = SplitOptionalValues(QCoreApplication::arguments(), options,
                                                      parsed.ValueGiven, optionalValues);
    if (!parser.parse(arguments)) {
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
    i = 0;
    for (const QCommandLineOption& o : qtOptions) {
        parsed.Set.push_back(parser.isSet(o));
        if (options[i].Type == OptionSpec::OptionalValue)
            parsed.Values.push_back(optionalValues[i]);
        else
            parsed.Values.push_back(parser.isSet(o) ? parser.value(o).toStdString() : std::string());
        ++i;
    }
    for (const QString& p : parser.positionalArguments()) parsed.Positional.push_back(p.toStdString());
    return parsed;
}

}  // namespace Platform
