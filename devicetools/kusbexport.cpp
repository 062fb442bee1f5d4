/*
 * Writes the fixed folder layout that a U-disk export puts beside the program files, and holds the
 * space and file-system checks and the operator texts for them. WriteLayout checks every source
 * first, rebuilds the export folder from empty, then writes the flag, setting, time, brightness
 * and firmware files in a fixed order, stopping at the first failure. The tip pictures come from
 * TipsImage through DrawTipsImage. HasLargeVideo and the file-size loop feed CheckFileSystem, and
 * Size2String formats the byte counts in the shortage text.
 */
#include "kusbexport.h"

#include "kcontentnode.h"
#include "kfileutil.h"
#include "kkeys.h"
#include "kmodel.h"
#include "knode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QSaveFile>
#include <QTimeZone>

namespace Ky {

namespace {

const char* const kFolder = "KestrovaUsbExport";

// A small picture of a device with a red cross: "this message is about the device".
QImage MismatchIcon()
{
    // Filled transparent first, so only the drawn monitor, stand and cross show over the tip
    // picture's white.
    QImage icon(24, 24, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(1, 4, 21, 14);
    p.drawRect(8, 19, 7, 3);
    p.setPen(QPen(QColor(220, 0, 0), 3));
    p.drawLine(7, 7, 16, 15);
    p.drawLine(16, 7, 7, 15);
    return icon;
}

KStatus CopyInto(const QString& source, const QString& target)
{
    if (QFileInfo::exists(target))
        return KStatus(); // the export folder is new: only a repeated name lands here
    if (!QFile::copy(source, target))
        return KStatus::failure(
            KUsbExport::tr("Cannot copy %1 to %2.")
                .arg(QDir::toNativeSeparators(source), QDir::toNativeSeparators(target)));
    return KStatus();
}

KStatus WriteBytes(const QString& path, const QByteArray& bytes)
{
    // QSaveFile replaces the target only on commit, and a short write counts as a failure, so a
    // half-written file never takes the path; empty bytes give an empty file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return KStatus::failure(KUsbExport::tr("Cannot write %1: %2")
                                    .arg(QDir::toNativeSeparators(path), file.errorString()));
    return KStatus();
}

} // namespace

QString KUsbExport::ExportFolder(const QString& root)
{
    QString r = root;
    // Strips trailing slashes so they are not doubled, e.g. "/media/u//" gives "/media/u/" plus
    // the folder name and a slash; the size check keeps a lone "/".
    while (r.size() > 1 && r.endsWith(QLatin1Char('/')))
        r.chop(1);
    return r + QLatin1Char('/') + QLatin1String(kFolder) + QLatin1Char('/');
}

KStatus KUsbExport::WriteLayout(const QString& root, const KUsbExportOptions& o)
{
    if (!QFileInfo(root).isDir())
        return KStatus::failure(
            tr("The U-disk %1 is not there.").arg(QDir::toNativeSeparators(root)));
    // Sources are checked before the old folder goes, so a wrong choice destroys nothing.
    if (!o.brightness.isEmpty() && !QFileInfo(o.brightness).isFile())
        return KStatus::failure(tr("Brightness configuration file does not exist!"));
    for (const QString& source : {o.port1, o.port2, o.firmware}) {
        if (!source.isEmpty() && !QFileInfo(source).isFile())
            return KStatus::failure(tr("Cannot read %1: the file does not exist.")
                                        .arg(QDir::toNativeSeparators(source)));
    }
    const QString e = ExportFolder(root);
    const QString t = TipsFolder(root);
    // The old folder goes as a whole, so files from an earlier export, such as a firmware file no
    // longer chosen, do not stay behind.
    if (QFileInfo::exists(e) && !removeDirectory(e))
        return KStatus::failure(
            tr("Cannot remove the old folder %1.").arg(QDir::toNativeSeparators(e)));
    // The tips folder lies inside the export folder, so the second mkpath builds on the first.
    if (!QDir().mkpath(e) || !QDir().mkpath(t))
        return KStatus::failure(
            tr("Cannot create the folder %1.").arg(QDir::toNativeSeparators(t)));

    const QString flag = e + QStringLiteral("OfflinePlay.flag");
    if (o.copy) {
        // An empty file whose presence alone carries the copy choice.
        if (const KStatus s = WriteBytes(flag, {}); !s)
            return s;
        if (const KStatus s =
                DrawTipsImage(t + QStringLiteral("CopyFinish.png"), tr("Copy complete!"));
            !s)
            return s;
    } else {
        // Without copy, any flag file at this path is removed rather than left in place.
        QFile::remove(flag);
    }
    if (!o.port1.isEmpty())
        if (const KStatus s = CopyInto(o.port1, e + QStringLiteral("panelsetup1.xml")); !s)
            return s;
    if (!o.port2.isEmpty())
        if (const KStatus s = CopyInto(o.port2, e + QStringLiteral("panelsetup2.xml")); !s)
            return s;
    // An invalid time writes no file; a valid one is written in UTC, e.g. "2000-01-02 03:04:05".
    if (o.time.isValid()) {
        const QByteArray text =
            o.time.toUTC().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toUtf8();
        if (const KStatus s = WriteBytes(e + QStringLiteral("ExportTime"), text); !s)
            return s;
    }
    if (!o.brightness.isEmpty())
        if (const KStatus s = CopyInto(o.brightness, e + QStringLiteral("luminance_file")); !s)
            return s;
    // A firmware file adds two more tip pictures, one for success and one for failure.
    if (!o.firmware.isEmpty()) {
        if (const KStatus s = CopyInto(o.firmware, e + QStringLiteral("ZezAderur.bin")); !s)
            return s;
        if (const KStatus s = DrawTipsImage(t + QStringLiteral("UpgradeSuccessful.png"),
                                            tr("Upgrade Successful!"));
            !s)
            return s;
        if (const KStatus s =
                DrawTipsImage(t + QStringLiteral("UpgradeFails.png"), tr("Upgrade Fails!"));
            !s)
            return s;
    }
    // Written on every successful run, whatever the options.
    return DrawTipsImage(t + QStringLiteral("DevNotMatch.png"), tr("Device Not Match!"));
}

bool KUsbExport::HasLargeVideo(KNode* screen)
{
    if (!screen)
        return false;
    // Looks exactly three levels of children below the screen; content at any other depth is not
    // seen.
    for (KNode* program : screen->children())
        for (KNode* area : program->children())
            for (KNode* content : area->children()) {
                auto* c = qobject_cast<KContentNode*>(content);
                // Only a FilesLargerThan4G() result of exactly 1 counts.
                if (c && c->Type() == Kinds::Video && c->FilesLargerThan4G() == 1)
                    return true;
            }
    return false;
}

bool KUsbExport::IsNtfs(const QString& fileSystem)
{
    // Linux reports NTFS as "ntfs", "ntfs3" or through FUSE as "fuseblk".
    const QString fs = fileSystem.toLower();
    return fs == QLatin1String("ntfs") || fs == QLatin1String("ntfs3") ||
           fs == QLatin1String("ntfs-3g");
}

QString KUsbExport::LargeFileText()
{
    return tr(
        "There exists a single files larger than 4G, please U disk into NTFS and then try again!");
}

KStatus KUsbExport::CheckFileSystem(const QString& fileSystem, KNode* screen,
                                    const KSendFileList& files)
{
    // NTFS passes at once, before any file is measured.
    if (IsNtfs(fileSystem))
        return KStatus();
    if (HasLargeVideo(screen))
        return KStatus::failure(LargeFileText());
    // The flag is only as good as the kind that sets it; the set itself is what gets copied.
    for (const KSendFileInfo& f : files)
        if (QFileInfo(f.path).size() > kFatFileLimit)
            return KStatus::failure(LargeFileText());
    return KStatus();
}

QString KUsbExport::ShortageText(qint64 need, qint64 free)
{
    // The shortfall is need minus free, e.g. 3 GiB needed and 1 GiB free gives "2.00 GB".
    return tr("Insufficient Disk Space!Lack") + Size2String(need - free) + tr(" .");
}

QString KUsbExport::Size2String(qint64 bytes)
{
    static const char* const kUnits[] = {" B", " KB", " MB", " GB", " TB"};
    double value = double(bytes);
    int index = 0;
    // Divides by 1024 per unit step, e.g. 1536 bytes gives 1.5 and "1.50 KB"; from 1024 TB on the
    // index reaches 5, past the last unit, and the result is empty.
    while (value >= 1024 && index < 5) {
        value /= 1024;
        ++index;
    }
    if (index == 5)
        return QString();
    return QString::number(value, 'f', 2) + QLatin1String(kUnits[index]);
}

QImage KUsbExport::TipsImage(const QString& text)
{
    const QImage icon = MismatchIcon();
    QFont font;
    font.setPixelSize(16);
    font.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics metrics(font);
    // Five pixels of margin above and below the taller of icon and text.
    const int height = qMax(icon.height(), metrics.height()) + 10;
    // Five pixels left of the icon, ten between icon and text and none after it; e.g. text 100 px
    // wide gives 139.
    const int width = metrics.horizontalAdvance(text) + icon.width() + 15;
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor(255, 255, 255, 255));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    // With both kinds of antialiasing off, the picture holds only the drawn colours and no blended
    // edge pixels.
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.drawImage(5, 5, icon);
    p.setFont(font);
    p.setPen(QColor(255, 0, 0, 255));
    // Starts ten pixels after the icon's width, e.g. x 34 for the 24-pixel icon, and runs to the
    // right edge.
    const QRect area(icon.width() + 10, 0, width - icon.width() - 10, height);
    p.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, text);
    p.end();
    return image;
}

KStatus KUsbExport::DrawTipsImage(const QString& path, const QString& text)
{
    QSaveFile file(path);
    // The format comes from the path's suffix, e.g. ".png" saves as PNG; the file replaces the
    // target only when encoding and commit both succeed.
    if (!file.open(QIODevice::WriteOnly) ||
        !TipsImage(text).save(&file, QFileInfo(path).suffix().toLatin1().constData()) ||
        !file.commit())
        return KStatus::failure(
            tr("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    return KStatus();
}

} // namespace Ky
