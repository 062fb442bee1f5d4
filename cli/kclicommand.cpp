/*
 * Shared plumbing of the sub-commands. KCliCommand::Parse runs a QCommandLineParser with -h/--help
 * added and turns help requests and parse errors into exit codes. Positionals then checks the
 * leftover arguments against the names a command expects, and ParseJsonCommand chains both for
 * commands whose one option is --json. Each helper returns Continue while the command should go
 * on, otherwise the code Run must return at once. Errors go through Fail, which prefixes the group
 * name, or Usage, which also appends the help text. KPluginScope pairs KPluginManager::instance()
 * in its constructor with KPluginManager::Destroy() in its destructor.
 */
#include "kclicommand.h"

#include "kpluginmanager.h"

#include <QCommandLineParser>

namespace Ky::Cli {

namespace {

// "a", "a and b", "a, b and c".
QString Enumerate(const QStringList& names)
{
    // Zero names give an empty string and one name gives itself. With two or more, all but the
    // last are joined by commas: {x, y, z} gives "x, y and z".
    if (names.size() < 2)
        return names.join(QString());
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           names.last();
}

QString OptionSpelling(const QString& name)
{
    // A one-letter name is a short option: "f" becomes "-f" and "force" becomes "--force".
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

} // namespace

KPluginScope::KPluginScope() : m_manager(KPluginManager::instance())
{
}

KPluginScope::~KPluginScope()
{
    // Destroy is called on every scope end, paired with the instance() call of the constructor.
    KPluginManager::Destroy();
}

QString LevelName(KLevel level)
{
    switch (level) {
    case LEVEL_ROOT:
        return QStringLiteral("root");
    case LEVEL_SCREEN:
        return QStringLiteral("screen");
    case LEVEL_PROGRAM:
        return QStringLiteral("program");
    case LEVEL_AREA:
        return QStringLiteral("area");
    case LEVEL_CONTENT:
        return QStringLiteral("content");
    case LEVEL_NONE:
        break;
    }
    // LEVEL_NONE and any value outside the listed cases both print as "none".
    return QStringLiteral("none");
}

bool ParseNumber(const QString& text, int low, int high, int* value)
{
    bool ok = false;
    const int parsed = text.toInt(&ok);
    // toInt fails on text that is no whole decimal number or does not fit an int. low and high are
    // inclusive. On any failure *value keeps its old content, so a caller's default survives.
    if (!ok || parsed < low || parsed > high)
        return false;
    *value = parsed;
    return true;
}

int KCliCommand::Fail(Streams& io, const QString& message, int code) const
{
    io.err << "kestrova-cli " << name() << ": " << message << Qt::endl;
    return code;
}

int KCliCommand::Usage(Streams& io, const QString& message) const
{
    return Fail(io, message + QStringLiteral("\n\n") + help(), ExitUsage);
}

bool KCliCommand::IsHelp(const QString& arg)
{
    return arg == QLatin1String("--help") || arg == QLatin1String("-h") ||
           arg == QLatin1String("help");
}

int KCliCommand::Parse(QCommandLineParser& parser, const QStringList& args, Streams& io) const
{
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOption(helpOption);
    // The first entry stands for the program; the parser skips it.
    if (!parser.parse(QStringList{QStringLiteral("kestrova-cli ") + name()} + args)) {
        // Help wins over a mistake elsewhere on the line, as one asks for it to fix that.
        if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
            io.out << help();
            return ExitOk;
        }
        const QStringList unknown = parser.unknownOptionNames();
        // Only the first unknown option is named, spelled with its dashes: "x" shows as -x.
        if (!unknown.isEmpty())
            return Usage(io, QStringLiteral("unknown option '%1'").arg(OptionSpelling(unknown[0])));
        // Other failures, such as an option given without its value, report the parser's own text.
        return Usage(io, parser.errorText());
    }
    if (parser.isSet(helpOption)) {
        io.out << help();
        return ExitOk;
    }
    return Continue;
}

int KCliCommand::Positionals(const QCommandLineParser& parser, const QStringList& names,
                             Streams& io, QStringList* values,
                             const QStringList& missingOptions) const
{
    *values = parser.positionalArguments();
    const bool variadic = !names.isEmpty() && names.last().endsWith(QLatin1String("..."));
    QStringList missing = missingOptions;
    // Every expected name beyond the values given counts as missing, after the caller's missing
    // options, so one message names them all. With no FILE.boo and missingOptions {--size WxH} it
    // reads "missing --size WxH and FILE.boo". A last name "FILE..." reads "at least one FILE",
    // since zero values leave it unfilled.
    for (qsizetype i = values->size(); i < names.size(); ++i) {
        QString name = names.at(i);
        if (name.endsWith(QLatin1String("...")))
            name = QStringLiteral("at least one ") + name.chopped(3);
        missing << name;
    }
    if (!missing.isEmpty())
        return Usage(io, QStringLiteral("missing ") + Enumerate(missing));
    // Surplus values are refused unless the last name is variadic, and the first surplus value is
    // named. With names empty, any positional argument is unexpected.
    if (!variadic && values->size() > names.size())
        return Usage(io, QStringLiteral("unexpected argument '%1'").arg(values->at(names.size())));
    return Continue;
}

int KCliCommand::ParseJsonCommand(const QStringList& args, const QStringList& names, Streams& io,
                                  bool* json, QStringList* values) const
{
    QCommandLineParser parser;
    const QCommandLineOption jsonOption(QStringLiteral("json"));
    parser.addOption(jsonOption);
    const int code = Parse(parser, args, io);
    if (code != Continue)
        return code;
    *json = parser.isSet(jsonOption);
    return Positionals(parser, names, io, values);
}

QString KCliCommand::JsonOptionsHelp()
{
    return QStringLiteral("\n"
                          "Options:\n"
                          "  --json       print JSON\n"
                          "  -h, --help   this text\n");
}

} // namespace Ky::Cli
