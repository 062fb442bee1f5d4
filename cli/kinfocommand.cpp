/*
 * Implements info. It opens FILE.boo and walks its node tree depth first, either into nested JSON
 * through NodeJson or into indented text through PrintNode. Both forms sort list names, and both
 * mark nodes of the opaque kind, whose kind is not installed. Sorted keeps the output independent
 * of hash order. Quoted keeps each text value on one line.
 */
#include "kinfocommand.h"

#include "klist.h"
#include "knode.h"
#include "kopaquenode.h"
#include "kprojectsession.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace Ky::Cli {

namespace {

// Names in order, so the output does not depend on hashing.
QStringList Sorted(QStringList names)
{
    std::sort(names.begin(), names.end());
    return names;
}

QJsonObject NodeJson(KNode* node)
{
    QJsonObject json;
    json[QStringLiteral("type")] = node->Type();
    json[QStringLiteral("level")] = LevelName(node->Level());
    json[QStringLiteral("name")] = node->name();
    // The "opaque" key appears only on opaque nodes; other nodes omit it rather than carrying
    // false.
    if (qobject_cast<KOpaqueNode*>(node))
        json[QStringLiteral("opaque")] = true;
    QJsonObject attributes;
    // QJsonObject orders its keys itself, so the node's attribute order does not matter here.
    for (auto it = node->attributes().cbegin(); it != node->attributes().cend(); ++it)
        attributes[it.key()] = it.value();
    json[QStringLiteral("attributes")] = attributes;
    QJsonObject lists;
    for (const QString& listName : Sorted(node->lists().keys())) {
        const KList* list = node->lists().value(listName);
        QJsonArray items;
        for (const KList::Item* item : list->items()) {
            QJsonObject row;
            for (auto it = item->cbegin(); it != item->cend(); ++it)
                row[it.key()] = it.value();
            items.append(row);
        }
        // Each list becomes {index, items}, with its items in row order.
        lists[listName] =
            QJsonObject{{QStringLiteral("index"), list->index()}, {QStringLiteral("items"), items}};
    }
    json[QStringLiteral("lists")] = lists;
    QJsonArray children;
    for (KNode* child : node->children())
        children.append(NodeJson(child));
    json[QStringLiteral("children")] = children;
    return json;
}

// Values are quoted with C-style escapes so line breaks stay on one line.
QString Quoted(const QString& text)
{
    QString quoted = text;
    // Backslashes are doubled first; done later, they would double the backslashes the other
    // escapes add. A value x"y followed by a line break prints as "x\"y\n".
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('"'), QLatin1String("\\\""))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"))
        .replace(QLatin1Char('\r'), QLatin1String("\\r"))
        .replace(QLatin1Char('\t'), QLatin1String("\\t"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void PrintNode(QTextStream& out, KNode* node, int depth)
{
    // Four spaces per depth. Attributes and list headers sit two spaces further in, and list rows
    // four.
    const QString indent(depth * 4, QLatin1Char(' '));
    out << indent << LevelName(node->Level()) << ' ' << node->Type() << ' ' << Quoted(node->name());
    if (qobject_cast<KOpaqueNode*>(node))
        out << " (kind not installed, kept as read)";
    out << '\n';
    // Attributes print in the order the map iterates, unlike list names and item keys, which are
    // sorted.
    for (auto it = node->attributes().cbegin(); it != node->attributes().cend(); ++it)
        out << indent << "  " << it.key() << " = " << Quoted(it.value()) << '\n';
    for (const QString& listName : Sorted(node->lists().keys())) {
        const KList* list = node->lists().value(listName);
        out << indent << "  list " << listName << " index " << list->index() << '\n';
        // Rows are numbered from 0, as [0], [1], ...
        for (int row = 0; row < list->count(); ++row) {
            const KList::Item* item = list->items().at(row);
            out << indent << "    [" << row << ']';
            for (const QString& key : Sorted(item->keys()))
                out << ' ' << key << '=' << Quoted(item->value(key));
            out << '\n';
        }
    }
    for (KNode* child : node->children())
        PrintNode(out, child, depth + 1);
}

} // namespace

QString KInfoCommand::summary() const
{
    return QStringLiteral("print the tree of a project file");
}

QString KInfoCommand::help() const
{
    return QStringLiteral(
               "Usage: kestrova-cli info [--json] FILE.boo\n"
               "\n"
               "Prints every node of the project with its level, type and name, its attributes "
               "and\n"
               "its lists. --json prints one JSON object per node with the keys type, level, "
               "name,\n"
               "attributes, lists (name -> {index, items}) and children; nodes of kinds that are\n"
               "not installed carry \"opaque\": true.\n") +
           JsonOptionsHelp();
}

int KInfoCommand::Run(const QStringList& args, Streams& io)
{
    bool json = false;
    QStringList positional;
    const int code = ParseJsonCommand(args, {QStringLiteral("FILE.boo")}, io, &json, &positional);
    if (code != Continue)
        return code;
    const QString file = positional.first();

    KProjectSession session;
    QString error;
    KNode* node = session.Open(file, &error);
    if (!node)
        return Fail(io, error);
    // Both forms write to standard output; the JSON is one indented object rooted at the opened
    // node.
    if (json)
        io.out << QJsonDocument(NodeJson(node)).toJson(QJsonDocument::Indented);
    else
        PrintNode(io.out, node, 0);
    return ExitOk;
}

} // namespace Ky::Cli
