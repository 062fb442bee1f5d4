/*
 * Builds and reads the message a later start sends to the running instance. Encode measures each
 * absolute path's JSON-escaped length against a character budget and packs only the paths that fit
 * into {"open":[...]}. Files accepts only such an object back and keeps its absolute string
 * entries.
 */
#include "startmessage.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Ky::StartMessage {

namespace {
const QString kOpen = QStringLiteral("open");
}

QString Encode(const QStringList& files, int maxLength, int* taken)
{
    if (taken)
        *taken = 0;
    if (files.isEmpty())
        return QString();
    // {"open":[...]} with the paths as JSON strings, separated by commas.
    qsizetype length = qsizetype(kOpen.size()) + 7;
    // The starting length of 11, which is 4 for "open" plus 7, is the size of the empty frame
    // {"open":[]}.
    QJsonArray paths;
    for (const QString& file : files) {
        const QString path = QFileInfo(file).absoluteFilePath();
        const QString item =
            QString::fromUtf8(QJsonDocument(QJsonArray{path}).toJson(QJsonDocument::Compact));
        // Serializing [path] and dropping the two brackets leaves the quoted, escaped string. For
        // example, "/a" gives ["/a"] of 6 characters, so 4 are added, plus 1 for the comma before
        // every path but the first.
        const qsizetype added = item.size() - 2 + (paths.isEmpty() ? 0 : 1);
        // The first path that does not fit ends the loop, so shorter paths after it are not tried
        // and the order of the list is kept.
        if (length + added > maxLength)
            break;
        length += added;
        paths.append(path);
    }
    if (taken)
        *taken = int(paths.size());
    if (paths.isEmpty())
        return QString();
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{kOpen, paths}}).toJson(QJsonDocument::Compact));
}

QStringList Files(const QString& message)
{
    // Text not starting with '{', the empty text included, is rejected without parsing. Invalid
    // JSON gives an empty object and therefore no files.
    if (!message.startsWith(QLatin1Char('{')))
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(message.toUtf8());
    QStringList files;
    for (const QJsonValue& value : document.object().value(kOpen).toArray()) {
        const QString path = value.toString();
        // Only absolute paths: a relative one would resolve against this process's directory.
        if (!path.isEmpty() && QFileInfo(path).isAbsolute())
            files << path;
    }
    return files;
}

} // namespace Ky::StartMessage
