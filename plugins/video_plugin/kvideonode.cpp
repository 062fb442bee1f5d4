/*
 * Keeps a video content's file, volume and ratio flag in the node's attributes and prepares the
 * file for sending and exporting. Getters apply defaults when an attribute is missing; setters
 * clamp where needed and emit a change signal. LoadInfo caches the media probe under a stamp made
 * of path, size and modification time. Generator and Export copy the file under its digest into
 * the target's folder and point the node at the copy.
 */
#include "kvideonode.h"

#include "kdigestcopy.h"
#include "klogging.h"
#include "kmediafile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

#include <climits>

namespace Ky::KVideoPlugin {

namespace {
const QString kVideo = QStringLiteral("Video");
const QString kVolume = QStringLiteral("Volume");
const QString kKeepRatio = QStringLiteral("KeepRatio");
constexpr qint64 k4GiB = qint64(4) * 1024 * 1024 * 1024;
} // namespace

QString KVideoNode::GetVideo() const
{
    return GetFirstFile(kVideo);
}

void KVideoNode::SetVideo(const QString& path)
{
    SetFilePath(kVideo, path, QString());
    Q_EMIT VideoChanged();
}

int KVideoNode::GetVolume() const
{
    // A missing attribute means full volume; a stored value outside 0..100, such as 150, reads as
    // 100.
    return HaveAttribute(kVolume) ? qBound(0, GetAttributeToInt(kVolume), 100) : 100;
}

void KVideoNode::SetVolume(int volume)
{
    volume = qBound(0, volume, 100);
    SetAttribute(kVolume, volume);
    Q_EMIT VolumeChanged(volume);
}

bool KVideoNode::IsKeepRatio() const
{
    // A missing attribute reads as keeping the ratio, and any stored non-zero value counts as
    // true.
    return !HaveAttribute(kKeepRatio) || GetAttributeToInt(kKeepRatio) != 0;
}

void KVideoNode::SetKeepRatio(bool keep)
{
    SetAttribute(kKeepRatio, keep ? 1 : 0);
    Q_EMIT KeepRatioChanged(keep);
}

const KMediaInfo& KVideoNode::LoadInfo()
{
    // Read again when the file is another one or has changed since.
    const QString file = GetVideo();
    const QFileInfo stat(file);
    const QString stamp = QStringLiteral("%1|%2|%3")
                              .arg(file)
                              .arg(stat.size())
                              .arg(stat.lastModified().toMSecsSinceEpoch());
    // A failed probe is never trusted as cached, so an unreadable file is probed again on every
    // call even when it has not changed.
    if (stamp != m_infoStamp || !m_info.ok()) {
        m_info = KMediaProbe::Probe(file);
        m_infoStamp = stamp;
    }
    return m_info;
}

void KVideoNode::InitNewNode()
{
    // Writes the defaults so the node's attributes hold them, and probes the file once so its info
    // is ready for the panel.
    SetVolume(100);
    SetKeepRatio(true);
    LoadInfo();
}

void KVideoNode::Generator(const QString& path, QList<KSendFileInfo>& files)
{
    const QString source = GetVideo();
    // A file replaced by something that is not media since it was added must not reach the
    // controller.
    const KMediaInfo info = KMediaProbe::Probe(source);
    KSendFileInfo copied;
    // Only a file that probes fine is copied; on success the node points at the copy with its
    // digest, and the copy is listed for sending.
    if (info.ok() && CopyUnderDigest(source, MediaFile::DirectoryOf(path), &copied)) {
        SetFilePath(kVideo, copied.path, copied.md5);
        files.append(copied);
        return;
    }
    qCWarning(lcPlugins).noquote()
        << (info.ok() ? QCoreApplication::translate("Ky::MediaFile", "Cannot copy %1 into %2")
                            .arg(source, MediaFile::DirectoryOf(path))
                      : info.error);
    // Listed without a digest and not there, so the set fails instead of going out without it.
    SetFilePath(kVideo, QString(), QString());
    // The listed path joins the target folder with the source's bare file name and carries an
    // empty digest.
    files.append({MediaFile::DirectoryOf(path) + QFileInfo(source).fileName(), QString()});
}

void KVideoNode::Export(const QString& path)
{
    KSendFileInfo copied;
    // After a successful copy the node keeps only the bare file name, which Import later joins to
    // its own folder; a failed copy leaves the path unchanged.
    if (CopyUnderDigest(GetVideo(), MediaFile::DirectoryOf(path), &copied))
        SetVideo(QFileInfo(copied.path).fileName());
}

void KVideoNode::Import(const QString& path)
{
    // path must end with a separator, because it is joined to the file name by plain
    // concatenation.
    SetVideo(path + QFileInfo(GetVideo()).fileName());
}

bool KVideoNode::NodeAlready()
{
    const QFileInfo file(GetVideo());
    // The comparison is strict, so a file of exactly 4 GiB is not flagged; a missing file has size
    // 0 and is not a file.
    SetFilesLargerThan4G(file.size() > k4GiB ? 1 : 0);
    SetVFileReady(file.isFile());
    return KContentNode::NodeAlready();
}

int KVideoNode::Duration()
{
    // Clamps to INT_MAX, so a length above about 24.8 days of milliseconds does not wrap into a
    // negative int.
    return int(qMin<qint64>(INT_MAX, LoadInfo().durationMs));
}

} // namespace Ky::KVideoPlugin
