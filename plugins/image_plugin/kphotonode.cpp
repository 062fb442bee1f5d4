/*
 * The photo node keeps a picture path and a keep-ratio flag as attributes, plus info about the
 * picture such as its size, whether it is a GIF and its loop length. New nodes get default effect
 * timings from this info. Before sending, it may write a resized duplicate of the picture under
 * the app's output path and record its path in the FileDuplicate attribute. Generator then sends
 * the duplicate instead of the picture, and the duplicate file is removed when it is replaced,
 * reset or the node is deleted.
 */
#include "kphotonode.h"

#include "kappconfig.h"
#include "kcontrollernode.h"
#include "kdigestcopy.h"
#include "kgifscaler.h"
#include "klogging.h"
#include "kmediafile.h"
#include "scenerender.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace Ky::KImagePlugin {

namespace {
const QString kPhoto = QStringLiteral("Photo");
const QString kKeepRatio = QStringLiteral("KeepRatio");
const QString kDuplicate = QStringLiteral("FileDuplicate");
// Loop lengths are in milliseconds and hold times in 100 ms units, as Duration multiplies by 100.
// A 7000 ms loop gives a hold of 70.
constexpr int kLongLoopMs = 5000;
constexpr int kDefaultHold = 50;
constexpr int kRandomEffect = 25;
constexpr int kDefaultSpeed = 4;
// GIFs up to this size on both sides are sent as they are.
const QSize kLargestGif(1280, 720);

bool ScreenScalesNothing(KNode* node)
{
    KControllerNode* screen = node->GetScreenNode();
    const QString model = screen ? screen->GetDeviceModel() : QString();
    // For these models DuplicateTarget returns the node's own size.
    return model == QLatin1String("V7") || model == QLatin1String("N5");
}
} // namespace

QString KPhotoNode::GetPhoto() const
{
    return GetFirstFile(kPhoto);
}

void KPhotoNode::SetPhoto(const QString& path)
{
    SetFilePath(kPhoto, path, QString());
    // Marks the info as stale so it is read again from the new path.
    m_info.loaded = false;
    Q_EMIT ImageChanged();
}

void KPhotoNode::SetKeepRatio(bool keep)
{
    SetAttribute(kKeepRatio, keep ? 1 : 0);
    Q_EMIT KeepRatioChanged(keep);
}

bool KPhotoNode::IsKeepRatio() const
{
    return GetAttributeToInt(kKeepRatio) != 0;
}

QString KPhotoNode::FileDuplicate() const
{
    return GetAttribute(kDuplicate);
}

void KPhotoNode::LoadInfo()
{
    m_info.Load(GetPhoto());
}

void KPhotoNode::InitNewNode()
{
    LoadInfo();
    if (m_info.isGif) {
        SetDispEffect(0);
        SetClearEffect(0);
        // GIFs get no display or clear effect. A loop of at least 5000 ms sets the hold to the
        // loop length, and a shorter one gets the default.
        SetHoldTime(m_info.loop >= kLongLoopMs ? m_info.loop / 100 : kDefaultHold);
    } else {
        SetDispEffect(kRandomEffect);
        SetClearEffect(kRandomEffect);
        SetHoldTime(kDefaultHold);
    }
    SetDispTime(kDefaultSpeed);
    SetClearTime(kDefaultSpeed);
    SetKeepRatio(false);
}

void KPhotoNode::DropDuplicate()
{
    const QString duplicate = FileDuplicate();
    // Only an existing file is removed. A failure is logged, and the attribute is left for the
    // caller to clear.
    if (!duplicate.isEmpty() && QFileInfo::exists(duplicate) && !QFile::remove(duplicate))
        qCDebug(lcPlugins).noquote() << QStringLiteral("remove file: %1 failed!").arg(duplicate);
}

void KPhotoNode::ResetPhoto()
{
    m_info.loaded = false;
    LoadInfo();
    // The attribute is cleared only when its file existed.
    if (!FileDuplicate().isEmpty() && QFileInfo::exists(FileDuplicate())) {
        DropDuplicate();
        SetAttribute(kDuplicate, QString());
    }
    SetHoldTime(m_info.loop >= kLongLoopMs ? m_info.loop / 100 : kDefaultHold);
}

void KPhotoNode::Copy()
{
    if (HaveAttribute(kDuplicate))
        SetAttribute(kDuplicate, QString());
    KEffectNode::Copy();
}

void KPhotoNode::Delete()
{
    if (HaveAttribute(kDuplicate) && !FileDuplicate().isEmpty())
        QFile::remove(FileDuplicate());
    KEffectNode::Delete();
}

// The size the controller needs the picture in; invalid when the picture can go as it is.
QSize KPhotoNode::DuplicateTarget()
{
    if (ScreenScalesNothing(this))
        return Size();
    // Only a GIF wider than 1280 or taller than 720 needs a duplicate. Everything else gets (-1,
    // -1), which NodeAlready reads as "send the picture".
    const bool tooLarge = m_info.isGif && (m_info.width > kLargestGif.width() ||
                                           m_info.height > kLargestGif.height());
    const QSize target = tooLarge ? kLargestGif : QSize(-1, -1);
    // A duplicate made for another model or size goes, file and all, so none piles up in the
    // output directory; one of the needed size stays.
    const QString existing = FileDuplicate();
    // The existing duplicate is kept only for an oversized GIF whose duplicate is already 1280 x
    // 720.
    if (HaveAttribute(kDuplicate) &&
        !(tooLarge && !existing.isEmpty() && QImageReader(existing).size() == target)) {
        DropDuplicate();
        SetAttribute(kDuplicate, QString());
    }
    return target;
}

bool KPhotoNode::NodeAlready()
{
    // Only the header is read when the info is not loaded yet.
    if (!m_info.loaded)
        m_info.LoadHeader(GetPhoto());
    if (!GetScreenNode())
        return false;
    const QSize target = DuplicateTarget();
    // (-1, -1) makes no duplicate. A zero size still reaches MakeDuplicate, which drops the old
    // duplicate and stops.
    if (target.width() >= 0 && target.height() >= 0)
        MakeDuplicate(target);
    return KEffectNode::NodeAlready();
}

void KPhotoNode::MakeDuplicate(const QSize& target)
{
    const QString existing = FileDuplicate();
    if (!existing.isEmpty()) {
        // An existing duplicate of the target size is reused; with keep-ratio on it is always made
        // again.
        if (QFileInfo::exists(existing) && QImageReader(existing).size() == target &&
            !IsKeepRatio())
            return;
        // The old duplicate goes with its name: should no new one be made, the picture itself
        // is sent instead of a file that is no longer there.
        DropDuplicate();
        SetAttribute(kDuplicate, QString());
    }
    if (target.isEmpty())
        return; // an area without room takes no picture
    const QString dir = KAppConfig::AppDir() + QStringLiteral("outputpath/Photo");
    if (!QDir().mkpath(dir)) {
        qCDebug(lcPlugins) << "Creates Directory Failed!";
        return;
    }
    // A unique name in the output directory, based on the picture's file name.
    const QString destination = KAppConfig::GetUniqueName(dir, QFileInfo(GetPhoto()).fileName(), 0);
    bool written = false;
    if (m_info.isGif) {
        // GIFs go through KGifScaler so every frame is kept; it ignores keep-ratio.
        written = KGifScaler::Scale(GetPhoto(), destination, target);
    } else {
        QImageReader reader(GetPhoto());
        const QImage image = reader.read();
        // Still pictures are scaled by Qt without smoothing. With keep-ratio they fit inside the
        // target.
        const Qt::AspectRatioMode mode =
            IsKeepRatio() ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio;
        written =
            !image.isNull() && image.scaled(target, mode, Qt::FastTransformation).save(destination);
    }
    // The attribute is set only when the file was written; otherwise the picture itself is sent.
    if (written)
        SetAttribute(kDuplicate, destination);
}

void KPhotoNode::Generator(const QString& path, QList<KSendFileInfo>& files)
{
    const QString duplicate = FileDuplicate();
    MediaFile::Generate(*this, kPhoto, duplicate.isEmpty() ? GetPhoto() : duplicate, path, files);
}

void KPhotoNode::Export(const QString& path)
{
    KSendFileInfo copied;
    // The picture is copied into the export directory, and the node then keeps only its file name.
    if (CopyUnderDigest(GetPhoto(), MediaFile::DirectoryOf(path), &copied))
        SetPhoto(QFileInfo(copied.path).fileName());
}

void KPhotoNode::Import(const QString& path)
{
    // path is joined directly to the stored name, so it is expected to end with a separator.
    SetPhoto(path + QFileInfo(GetPhoto()).fileName());
}

int KPhotoNode::Duration()
{
    LoadInfo();
    const qint64 effects = MediaFile::StoredEffectsDuration(*this, Size());
    const qint64 hold = qint64(GetHoldTime()) * 100;
    // The result is the effects plus the longer of the hold and the loop, capped at INT_MAX. A
    // hold of 50 and a loop of 3000 ms give the effects plus 5000.
    return int(qMin<qint64>(INT_MAX, effects + qMax<qint64>(hold, m_info.loop)));
}

} // namespace Ky::KImagePlugin
