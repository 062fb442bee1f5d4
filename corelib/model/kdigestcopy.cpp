/*
 * Copies a source file into a directory under a name made of the lowercase hex MD5 of its bytes
 * plus the source suffix, hashing and writing in one pass over 1 MiB chunks. The bytes go to a
 * hidden temporary file in the target directory. That file is renamed to the digest name only
 * after every chunk is written and flushed. If the digest name already exists, the existing file
 * is kept and the temporary one is removed with its object. Failures come back as a KResult with a
 * translated message; the bool overload only reports success and can fill an out struct.
 */
#include "kdigestcopy.h"

#include "klogging.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace Ky {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("Ky::KDigestCopy", text);
}

} // namespace

KResult<KSendFileInfo> CopyUnderDigest(const QString& source, const QString& dir)
{
    using Result = KResult<KSendFileInfo>;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        qCDebug(lcModel) << "open [" + source + "]error" << in.errorString();
        return Result::failure(
            tr("Cannot read the media file %1: %2").arg(source, in.errorString()));
    }
    // A slash is added only when missing, so "out" and "out/" both become "out/" before names are
    // appended.
    const QString folder = dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
    // Written under a temporary name first, so a failed copy never leaves a file that a
    // digest name would vouch for.
    QTemporaryFile part(folder + QStringLiteral(".digest-XXXXXX.part"));
    if (!part.open()) {
        qCDebug(lcModel) << "copy error" << part.errorString();
        return Result::failure(
            tr("Cannot copy %1 into %2: %3").arg(source, folder, part.errorString()));
    }
    const auto failed = [&](const QFileDevice& device) {
        qCDebug(lcModel) << "copy error" << device.errorString();
        return Result::failure(
            tr("Cannot copy %1 into %2: %3").arg(source, folder, device.errorString()));
    };
    QCryptographicHash md5(QCryptographicHash::Md5);
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 got = in.read(chunk.data(), chunk.size());
        if (got < 0)
            return failed(in);
        if (got == 0)
            break;
        md5.addData(QByteArrayView(chunk.constData(), got));
        if (part.write(chunk.constData(), got) != got)
            return failed(part);
    }
    if (!part.flush())
        return failed(part);
    const QString digest = QString::fromLatin1(md5.result().toHex());
    const QString suffix = QFileInfo(source).suffix();
    // A source "clip.mp4" becomes folder + digest + ".mp4"; a source with no suffix becomes folder
    // + digest alone.
    const QString target =
        folder + (suffix.isEmpty() ? digest : digest + QLatin1Char('.') + suffix);
    if (QFileInfo::exists(target)) {
        // The same name means the same content: keep what is there.
        qCDebug(lcModel) << "copy error: the file" << target << "exists";
    } else {
        // Closed before the rename. Auto-remove is turned off after a successful rename, because
        // the object now names the target and its destructor would otherwise delete the finished
        // copy.
        part.close();
        if (!part.rename(target))
            return failed(part);
        part.setAutoRemove(false);
        // Permissions are copied from the source; the result of this call is not checked.
        QFile::setPermissions(target, in.permissions());
    }
    KSendFileInfo copied;
    copied.path = target;
    copied.md5 = digest;
    return copied;
}

bool CopyUnderDigest(const QString& source, const QString& dir, KSendFileInfo* out)
{
    const KResult<KSendFileInfo> copied = CopyUnderDigest(source, dir);
    if (!copied)
        return false;
    // out may be null when the caller only needs to know whether the copy succeeded.
    if (out)
        *out = copied.value();
    return true;
}

} // namespace Ky
