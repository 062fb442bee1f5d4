#include "startmessage.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Ky::StartMessage {

namespace {
const QString kOpen = QStringLiteral("open");
}

QString Encode(const QStringList& files)
{
    if (files.isEmpty())
        return QString();
    QJsonArray paths;
    for (const QString& file : files)
        paths.append(QFileInfo(file).absoluteFilePath());
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{kOpen, paths}}).toJson(QJsonDocument::Compact));
}

QStringList Files(const QString& message)
{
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
