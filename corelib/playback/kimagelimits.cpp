/*
 * Sets the process-wide allocation limit for reading pictures and turns a failed or oversized read
 * into a readable reason. TooLarge weighs a size at four bytes per pixel against that limit.
 * ReadError picks the likeliest cause of a failure, and CheckHeader applies both to a file's
 * header before any decoding, with a further scan for GIFs.
 */
#include "kimagelimits.h"

#include "kgifframes.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>

namespace Ky::ImageLimits {

namespace {

QString Text(const char* text)
{
    return QCoreApplication::translate("Ky::ImageLimits", text);
}

// Every process that links corelib reads pictures under the same limit.
const bool applied = (Apply(), true);

} // namespace

void Apply()
{
    // QImageReader takes this limit in megabytes and refuses any picture whose decoded size would
    // exceed it.
    QImageReader::setAllocationLimit(AllocationLimitMb);
}

bool TooLarge(const QSize& size)
{
    if (!size.isValid())
        return false;
    // For example, 10000 x 10000 pixels need 400,000,000 bytes, which are compared with
    // AllocationLimitMb mebibytes.
    const qint64 bytes = qint64(size.width()) * size.height() * 4;
    return bytes > qint64(AllocationLimitMb) * 1024 * 1024;
}

QString ReadError(const QString& path, const QImageReader& reader)
{
    const QSize size = reader.size();
    if (TooLarge(size)) {
        return Text("%1 is too large: %2 x %3 pixels, more than the %4 megapixels a picture may "
                    "have")
            .arg(path)
            .arg(size.width())
            .arg(size.height())
            .arg(MaxMegapixels);
    }
    // Size is judged first, so an oversized picture is reported as too large, not as damaged.
    if (!QFileInfo(path).isFile())
        return Text("%1 does not exist").arg(path);
    const QString reason = reader.errorString();
    return Text("%1 is damaged or not a picture (%2)").arg(path, reason);
}

QString CheckHeader(const QString& path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid() || size.isEmpty() || TooLarge(size))
        return ReadError(path, reader);
    // The toolkit reports a GIF's first frame, not the screen the GIF declares.
    if (reader.format() == "gif") {
        const KGifFrames::Info gif = KGifFrames::Scan(path);
        if (!gif.ok)
            return gif.error;
    }
    return QString();
}

} // namespace Ky::ImageLimits
