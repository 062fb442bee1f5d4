/*
 * Reads a picture's format, size, frame count and loop length once per KPictureInfo. For GIFs the
 * timing comes from a record scan; for other formats it comes from decoding the frames.
 */
#include "kpictureinfo.h"

#include "kgifframes.h"

#include <QImageReader>

#include <climits>

namespace Ky {

void KPictureInfo::LoadHeader(const QString& path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    isGif = reader.format().compare("gif", Qt::CaseInsensitive) == 0;
    const QSize size = reader.size();
    width = size.isValid() ? size.width() : 0;
    height = size.isValid() ? size.height() : 0;
    // A negative (unknown) imageCount becomes 0, and MaxFrames caps the count, which also bounds
    // the decode loop.
    frames = qBound(0, reader.imageCount(), MaxFrames);
}

void KPictureInfo::Load(const QString& path)
{
    // The loaded flag makes repeated calls free. Reset runs only on the first load.
    if (loaded)
        return;
    Reset();
    LoadHeader(path);
    if (isGif) {
        // The delays come from the records; no frame is decoded, whatever the GIF's screen.
        const KGifFrames::Info gif = KGifFrames::Scan(path);
        loop = int(qMin<qint64>(gif.loopMs, INT_MAX));
        loaded = true;
        return;
    }
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    qint64 sum = 0;
    for (int i = 0; i < frames; ++i) {
        if (reader.read().isNull())
            break;
        // Negative delays count as 0. The sum is clamped to INT_MAX when stored.
        sum += qMax(0, reader.nextImageDelay());
    }
    loop = int(qMin<qint64>(sum, INT_MAX));
    loaded = true;
}

} // namespace Ky
