/*
 * Implements the plugins command, which reports what became of each plug-in record. After the
 * shared JSON option parsing, Run checks that the plug-ins directory exists. It then writes every
 * record, either as one indented JSON array built by RecordJson or as one text line per record
 * built by RecordLine. Both formatters branch on the record's state: a loaded record carries its
 * kind's details, and any other state carries only its reason.
 */
#include "kpluginscommand.h"

#include "kpluginmanager.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Ky::Cli {

namespace {

// Only the text output uses this label; the JSON keeps the raw path, which is empty for a
// linked-in plug-in.
QString Where(const KPluginRecord& record)
{
    return record.path.isEmpty() ? QStringLiteral("(linked in)") : record.path;
}

QJsonObject RecordJson(const KPluginRecord& record)
{
    QJsonObject json{{QStringLiteral("path"), record.path},
                     {QStringLiteral("state"), KPluginRecord::StateName(record.state)}};
    // The set of keys depends on the state: loaded records get the kind fields, and every other
    // state gets only "reason".
    if (record.state == KPluginRecord::Loaded) {
        json[QStringLiteral("type")] = record.type;
        json[QStringLiteral("name")] = record.name;
        json[QStringLiteral("level")] = LevelName(record.level);
        json[QStringLiteral("controller")] = record.controller;
        json[QStringLiteral("priority")] = record.priority;
        json[QStringLiteral("index")] = record.index;
        json[QStringLiteral("default")] = record.defaultFlag;
    } else {
        json[QStringLiteral("reason")] = record.reason;
    }
    return json;
}

QString RecordLine(const KPluginRecord& record)
{
    // Pads the state name to eight characters so the path column lines up; a six-letter name gets
    // two trailing spaces, and a longer one is not cut.
    const QString state = KPluginRecord::StateName(record.state).leftJustified(8);
    if (record.state != KPluginRecord::Loaded)
        return state + Where(record) + QStringLiteral(": ") + record.reason;
    // The %3 part is ", controller" only for controller kinds; otherwise it is empty, so the
    // parentheses hold just the level.
    return state + Where(record) +
           QStringLiteral(": %1 (%2%3), priority %4, index %5, default %6")
               .arg(record.type, LevelName(record.level),
                    record.controller ? QStringLiteral(", controller") : QString())
               .arg(record.priority)
               .arg(record.index)
               .arg(record.defaultFlag);
}

} // namespace

QString KPluginsCommand::summary() const
{
    return QStringLiteral("list the plug-in files: loaded, or refused and why");
}

QString KPluginsCommand::help() const
{
    return QStringLiteral(
               "Usage: kestrova-cli plugins [--json]\n"
               "\n"
               "Lists every plug-in file of the plug-ins directory beside the executable, in name\n"
               "order, then the plug-ins linked into the tool, one per line: \"loaded\" with the\n"
               "kind's type, level, priority, index and default flag (from PluginConfig.xml), or\n"
               "\"refused\" with the reason. --json prints an array of objects with the keys "
               "path,\n"
               "state and either reason or type, name, level, controller, priority, index and\n"
               "default. Fails when the plug-ins directory is missing.\n") +
           JsonOptionsHelp();
}

int KPluginsCommand::Run(const QStringList& args, Streams& io)
{
    bool json = false;
    QStringList none;
    // The command takes only the JSON options, and any result other than Continue ends it with
    // that code.
    const int code = ParseJsonCommand(args, {}, io, &json, &none);
    if (code != Continue)
        return code;

    const QString dir = KPluginManager::Directory();
    // A missing directory fails the command before any plug-in scope is created.
    if (!QFileInfo(dir).isDir())
        return Fail(io, QStringLiteral("%1: no such directory; no plug-in is loaded").arg(dir));
    // The scope stays alive until the output loop that reads Records through it has finished.
    KPluginScope plugins;
    if (json) {
        QJsonArray array;
        for (const KPluginRecord& record : plugins->Records())
            array.append(RecordJson(record));
        io.out << QJsonDocument(array).toJson(QJsonDocument::Indented);
    } else {
        for (const KPluginRecord& record : plugins->Records())
            io.out << RecordLine(record) << '\n';
    }
    return ExitOk;
}

} // namespace Ky::Cli
