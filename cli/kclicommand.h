#pragma once

#include "klevel.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

class QCommandLineParser;

namespace Ky {
class KPluginManager;
}

namespace Ky::Cli {

// Exit codes of the tool.
enum ExitCode {
    ExitOk = 0,
    ExitFailure = 1, // the command ran and failed (unreadable file, refused value, ...)
    ExitUsage = 2,   // the command line itself is wrong
};

// Where a command writes: results on standard output, messages on standard error.
struct Streams
{
    QTextStream& out;
    QTextStream& err;
};

// The plug-ins for a command that opens no project: loaded on construction, released with it.
class KPluginScope
{
public:
    KPluginScope();
    ~KPluginScope();
    KPluginScope(const KPluginScope&) = delete;
    KPluginScope& operator=(const KPluginScope&) = delete;
    KPluginManager* operator->() const { return m_manager; }

private:
    KPluginManager* m_manager;
};

// "screen", "program", ... as the tool prints levels.
QString LevelName(KLevel level);

// A whole decimal number from low to high: true and value set, or false (value untouched).
bool ParseNumber(const QString& text, int low, int high, int* value);

// One sub-command group ("hw", later "new", "info", ...). The dispatcher hands it the
// arguments after the group name.
class KCliCommand
{
public:
    virtual ~KCliCommand() = default;

    virtual QString name() const = 0;
    // One line for the tool's overview.
    virtual QString summary() const = 0;
    // The group's own help text, listing its sub-commands.
    virtual QString help() const = 0;
    virtual int Run(const QStringList& args, Streams& io) = 0;

protected:
    // "kestrova-cli <group>: <message>" on standard error; returns code.
    int Fail(Streams& io, const QString& message, int code = ExitFailure) const;
    // A wrong command line: the message, then the help text, on standard error; returns
    // ExitUsage.
    int Usage(Streams& io, const QString& message) const;
    static bool IsHelp(const QString& arg);

    // Returned by the parsing helpers when the command goes on.
    static constexpr int Continue = -1;

    // Parses args (without the group name) with parser, which gets -h/--help added. Options
    // take "--name value", "--name=value" and short forms; "--" ends the options. Returns
    // Continue, or the exit code to return at once (help was printed, or a usage error such
    // as an unknown option or an option without its value was reported).
    int Parse(QCommandLineParser& parser, const QStringList& args, Streams& io) const;
    // Checks the positional arguments of a parsed command line against names (e.g. "FILE.boo",
    // "DIR"; a last name ending in "..." takes one or more). missingOptions are required
    // options the caller found absent; the usage error names every missing argument.
    int Positionals(const QCommandLineParser& parser, const QStringList& names, Streams& io,
                    QStringList* values, const QStringList& missingOptions = {}) const;
    // Parse and Positionals for a command whose one option is --json.
    int ParseJsonCommand(const QStringList& args, const QStringList& names, Streams& io, bool* json,
                         QStringList* values) const;
    // The options part of the help of such a command.
    static QString JsonOptionsHelp();
};

} // namespace Ky::Cli
