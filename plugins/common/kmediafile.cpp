/*
 * Helpers shared by the media-file kinds: finding the send directory, copying a checked picture
 * into it under its digest, and adding up stored effect durations. Generate runs the header check
 * before attempting the copy. Either kind of failure still lists an entry, so the generation fails
 * and does not silently drop the file.
 */
#include "kmediafile.h"

#include "kdata.h"
#include "kdigestcopy.h"
#include "kimagelimits.h"
#include "klogging.h"
#include "scenerender.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace Ky::MediaFile {

QString DirectoryOf(const QString& path)
{
    // A trailing slash counts as a directory without touching the disk. A file path such as
    // "out/a.prj" gives its absolute directory plus "/".
    if (path.endsWith(QLatin1Char('/')))
        return path;
    if (QFileInfo(path).isDir())
        return path + QLatin1Char('/');
    return QFileInfo(path).absolutePath() + QLatin1Char('/');
}

KStatus Generate(KData& node, const QString& key, const QString& source, const QString& path,
                 QList<KSendFileInfo>& files)
{
    // A picture replaced by damaged bytes since it was added must not reach the controller;
    // the header (format and size) tells without decoding the whole picture.
    QString problem = ImageLimits::CheckHeader(source);
    KSendFileInfo copied;
    // The copy is only tried once the header check has passed, so a check failure keeps the
    // check's own message.
    if (problem.isEmpty() && CopyUnderDigest(source, path, &copied)) {
        node.SetFilePath(key, copied.path, copied.md5);
        files.append(copied);
        return KStatus();
    }
    if (problem.isEmpty())
        problem = QCoreApplication::translate("Ky::MediaFile", "Cannot copy %1 into %2")
                      .arg(source, DirectoryOf(path));
    qCWarning(lcPlugins).noquote() << problem;
    node.SetFilePath(key, QString(), QString());
    files.append({DirectoryOf(path) + QFileInfo(source).fileName(), QString()});
    return KStatus::failure(problem);
}

int StoredEffectsDuration(const KData& node, const QSize& size)
{
    const auto value = [&node](const char* key) {
        // A missing attribute reads as 0.
        return node.GetAttributeToInt(QString::fromLatin1(key));
    };
    return GeteffectDuration(size.width(), size.height(), value("Display Effect Type"),
                             value("Display Interval Index")) +
           GeteffectDuration(size.width(), size.height(), value("Clear Effect Type"),
                             value("Clear Interval Index"));
}

} // namespace Ky::MediaFile
