/*
 * Copies a set of files into a removable disk's folder under names made from their digests,
 * skipping files already there, and then ejects the disk. Each file is written in pieces to a
 * ".part" file and renamed only when complete. After each piece the folder's presence is checked,
 * so a pulled disk is reported as a removal rather than as a read or write error.
 */
#include "kdiskcopy.h"

#include "kremovabledisks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Ky {

namespace {

// The folder is gone when the disk was pulled (or its stand-in directory removed).
bool Present(const QString& folder)
{
    return QFileInfo(folder).isDir();
}

} // namespace

QString KDiskCopy::TargetName(const KSendFileInfo& file)
{
    const QString suffix = QFileInfo(file.path).suffix();
    // A path "pkg.bin" gives "<md5>.bin"; a path without a suffix gives the digest alone.
    return suffix.isEmpty() ? file.md5 : file.md5 + QLatin1Char('.') + suffix;
}

qint64 KDiskCopy::SetSize(const KSendFileList& files)
{
    qint64 total = 0;
    for (const KSendFileInfo& f : files)
        total += QFileInfo(f.path).size();
    return total;
}

KStatus KDiskCopy::CopySet(const KSendFileList& files, const QString& folder,
                           const Progress& progress)
{
    QString dir = folder;
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    auto removed = [&] {
        return KStatus::failure(
            tr("The U-disk was removed while copying to %1; the export is incomplete.")
                .arg(QDir::toNativeSeparators(folder)));
    };
    QByteArray piece;
    for (const KSendFileInfo& entry : files) {
        if (!Present(dir))
            return removed();
        const QString target = dir + TargetName(entry);
        if (QFileInfo::exists(target))
            continue; // the same digest is the same content
        QFile in(entry.path);
        if (!in.open(QIODevice::ReadOnly))
            return KStatus::failure(tr("Cannot read %1: %2").arg(entry.path, in.errorString()));
        // Writing under ".part" keeps a half-written file from matching the skip check on a later
        // run.
        const QString part = target + QStringLiteral(".part");
        QFile out(part);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            if (!Present(dir))
                return removed();
            return KStatus::failure(tr("Cannot write %1: %2").arg(target, out.errorString()));
        }
        while (!in.atEnd()) {
            piece = in.read(kPiece);
            // An empty read with no error is a plain end of file, and the loop ends there.
            if (piece.isEmpty() && in.error() != QFileDevice::NoError) {
                out.remove();
                return KStatus::failure(tr("Cannot read %1: %2").arg(entry.path, in.errorString()));
            }
            // Flushing each piece makes a write error show up now, not at close.
            const bool written = out.write(piece) == piece.size() && out.flush();
            // Presence is checked before the write result, so a pull mid-piece is reported as a
            // removal.
            if (!Present(dir))
                return removed();
            if (!written) {
                const QString reason = out.errorString();
                out.remove();
                return KStatus::failure(tr("Cannot write %1: %2").arg(target, reason));
            }
            // Progress is reported in bytes, once per piece.
            if (progress)
                progress(piece.size());
        }
        out.close();
        if (out.error() != QFileDevice::NoError || !QFile::rename(part, target)) {
            if (!Present(dir))
                return removed();
            QFile::remove(part);
            return KStatus::failure(tr("Cannot write %1: %2").arg(target, out.errorString()));
        }
    }
    return KStatus();
}

KStatus KDiskCopy::CopyAndEject(const KSendFileList& files, const QString& folder,
                                const Progress& progress)
{
    const KStatus copied = CopySet(files, folder, progress);
    // The eject runs even after a failed copy so the disk is not left mounted; a copy failure
    // takes precedence over an eject failure.
    const KStatus ejected = KRemovableDisks::Eject(folder);
    if (!copied)
        return copied;
    return ejected;
}

} // namespace Ky
