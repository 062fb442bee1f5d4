/*
 * Rescales a GIF file, animation included, to a target size by nearest-neighbour sampling and
 * writes the result as a new GIF. KGifScaler::Scale opens both files. ScaleOpened writes the
 * output screen at the target size with the source's global map, then Run::Copy walks the source
 * records in order. Extensions are copied block by block, and any graphic control extension sets
 * the transparent index for the images after it. Each image is decoded onto one screen-sized index
 * canvas that keeps earlier images' pixels, sampled to its target rectangle as ARGB, and encoded
 * against the global map or a new local map. On any failure the destination file is removed.
 */
#include "kgifscaler.h"

#include "klogging.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QRect>

#include <gif_lib.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace Ky::KImagePlugin {

namespace {

// -1 matches no palette index from 0 to 255, so while it is set no colour is treated as
// transparent.
constexpr int kNoTransparency = -1;

// Closes the giflib decoder when it goes out of scope on every return path of Scale; a close error
// is ignored.
struct Decoder
{
    GifFileType* gif = nullptr;
    ~Decoder()
    {
        int error = 0;
        if (gif)
            DGifCloseFile(gif, &error);
    }
};

// Close is called explicitly by Scale so the result of the encoder's final write can be checked.
// It then nulls the handle so the destructor does not close it a second time.
struct Encoder
{
    GifFileType* gif = nullptr;
    bool Close()
    {
        int error = 0;
        // A handle that never opened counts as a successful close.
        const bool ok = !gif || EGifCloseFile(gif, &error) != GIF_ERROR;
        gif = nullptr;
        return ok;
    }
    ~Encoder() { Close(); }
};

// Frees a map from GifMakeMapObject when its Map goes out of scope, including on WriteLocal's
// early returns.
struct MapDeleter
{
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using Map = std::unique_ptr<ColorMapObject, MapDeleter>;

// The product is taken in qint64, so 65535 x 65535 does not overflow int. A zero or negative side
// is refused.
bool Fits(qint64 width, qint64 height)
{
    return width > 0 && height > 0 && width * height <= KGifScaler::MaxPixels;
}

// One run from one source file to one destination file.
class Run
{
public:
    Run(GifFileType* in, GifFileType* out, const QSize& target)
        : m_in(in), m_out(out), m_target(target), m_screen(in->SWidth, in->SHeight)
    {
    }

    // Expects the screen descriptor to be written already (ScaleOpened does this) and reads the
    // source from its first record to the terminator.
    bool Copy();

private:
    bool CopyExtension();
    bool CopyImage();
    bool ReadRows(const GifImageDesc& d);
    QRect TargetRect(const QRect& source) const;
    QImage Sample(const QRect& box, const ColorMapObject* map) const;
    bool WriteImage(const QImage& part, const QPoint& at, bool global);
    bool WriteGlobal(const QImage& part);
    bool WriteLocal(const QImage& part, const QPoint& at);

    GifFileType* m_in;
    GifFileType* m_out;
    QSize m_target;
    QSize m_screen;
    // One palette index per source screen pixel, row-major, with a row length of m_screen.width().
    std::vector<GifByteType> m_canvas;
    // Set by the latest graphic control extension and kept for every later image until the next
    // such extension resets it.
    int m_transparent = kNoTransparency;
    // Counts image descriptors read; used in log messages and to refuse a file with no image.
    int m_imageNumber = 0;
    // Nearest-neighbour scaling: the source column and row each target pixel samples.
    std::vector<int> m_columns;
    std::vector<int> m_rows;
};

// Target pixel t samples the source pixel under its centre.
std::vector<int> SampleMap(int target, int source)
{
    // Because t grows, the map never decreases, which Span's binary search needs. With target 2
    // and source 5 it gives {1, 3}. With target 4 and source 2 it gives {0, 0, 1, 1}. The largest
    // centre is (2T-1)S/2T, below S, and qMin keeps it there.
    std::vector<int> map(static_cast<size_t>(target));
    for (int t = 0; t < target; ++t) {
        const qint64 centre = (2 * qint64(t) + 1) * source / (2 * qint64(target));
        map[size_t(t)] = int(qMin<qint64>(source - 1, centre));
    }
    return map;
}

// The target pixels whose samples fall into [from, to), at least one.
void Span(const std::vector<int>& map, int from, int to, int& first, int& count)
{
    // lower_bound on from finds the first target pixel whose sample is at or after from; on to it
    // finds the first one past the range. With map {1, 3} and source columns [0, 2), first is 0
    // and count is 1.
    first = int(std::lower_bound(map.begin(), map.end(), from) - map.begin());
    count = int(std::lower_bound(map.begin(), map.end(), to) - map.begin()) - first;
    if (count <= 0) {
        // Shrunk below a pixel: keep one where it would be, so every frame stays a frame.
        first = qMin(first, int(map.size()) - 1);
        count = 1;
    }
}

bool Run::Copy()
{
    m_columns = SampleMap(m_target.width(), m_screen.width());
    m_rows = SampleMap(m_target.height(), m_screen.height());
    // The canvas starts as the background index, so screen areas no image has covered sample as
    // the background colour.
    m_canvas.assign(size_t(m_screen.width()) * size_t(m_screen.height()),
                    GifByteType(m_in->SBackGroundColor));
    // Runs until the terminator. A giflib error, a failing record or an unknown record type ends
    // the run with false.
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(m_in, &type) == GIF_ERROR)
            return false;
        switch (type) {
        case EXTENSION_RECORD_TYPE:
            if (!CopyExtension())
                return false;
            break;
        case IMAGE_DESC_RECORD_TYPE:
            if (!CopyImage())
                return false;
            break;
        case TERMINATE_RECORD_TYPE:
            // A GIF without a single image is no picture; decoders refuse it.
            if (m_imageNumber == 0)
                qCDebug(lcPlugins) << "GIF without images";
            return m_imageNumber > 0;
        default:
            return false;
        }
    }
}

// Copies an extension block by block. A graphic control extension sets the transparency of the
// next image; others leave it.
bool Run::CopyExtension()
{
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(m_in, &code, &block) == GIF_ERROR)
        return false;
    const bool control = code == GRAPHICS_EXT_FUNC_CODE;
    // Every control extension first clears the transparency, so one without the transparent flag
    // cancels an earlier index.
    if (control)
        m_transparent = kNoTransparency;
    // An extension without data carries nothing, and giflib's own whole-file reader loses its
    // place after one: leave it out.
    if (!block)
        return true;
    if (EGifPutExtensionLeader(m_out, code) == GIF_ERROR)
        return false;
    while (block) {
        // block[0] is the sub-block length. In a graphic control block, byte 1 holds the packed
        // flags, with bit 0 set when a transparent index is given, and byte 4 holds that index.
        if (control && block[0] >= 4 && (block[1] & 1))
            m_transparent = block[4];
        // Each sub-block is written unchanged, so delays and disposal methods pass through to the
        // output.
        if (EGifPutExtensionBlock(m_out, block[0], block + 1) == GIF_ERROR)
            return false;
        // After the last sub-block giflib sets block to null, which ends the loop.
        if (DGifGetExtensionNext(m_in, &block) == GIF_ERROR)
            return false;
    }
    return EGifPutExtensionTrailer(m_out) != GIF_ERROR;
}

bool Run::ReadRows(const GifImageDesc& d)
{
    // Points at image row y within the canvas, offset by the image's Left and Top. CopyImage has
    // already checked that the rectangle lies on the screen.
    const auto row = [&](int y) {
        return m_canvas.data() + size_t(d.Top + y) * size_t(m_screen.width()) + size_t(d.Left);
    };
    if (d.Interlace) {
        // Interlaced rows arrive in four passes: every 8th row from 0, every 8th from 4, every 4th
        // from 2, then every 2nd from 1. For height 5 the order is 0, 4, 2, 1, 3.
        const int start[] = {0, 4, 2, 1};
        const int step[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = start[pass]; y < d.Height; y += step[pass])
                if (DGifGetLine(m_in, row(y), d.Width) == GIF_ERROR)
                    return false;
        return true;
    }
    for (int y = 0; y < d.Height; ++y)
        if (DGifGetLine(m_in, row(y), d.Width) == GIF_ERROR)
            return false;
    return true;
}

// Where the image's rectangle lands on the target.
QRect Run::TargetRect(const QRect& source) const
{
    // The rectangle is in target coordinates. Columns and rows are mapped separately through the
    // same sample maps that Sample reads.
    int x = 0, width = 0, y = 0, height = 0;
    Span(m_columns, source.left(), source.left() + source.width(), x, width);
    Span(m_rows, source.top(), source.top() + source.height(), y, height);
    return QRect(x, y, width, height);
}

// That part of the scaled screen as 32-bit ARGB: the transparent index transparent black, every
// other index its colour from the map, opaque.
QImage Run::Sample(const QRect& box, const ColorMapObject* map) const
{
    // A null image means allocation failed; WriteImage then reports failure.
    QImage part(box.size(), QImage::Format_ARGB32);
    if (part.isNull())
        return part;
    // The table covers every byte value, so an index beyond the map's ColorCount becomes opaque
    // black instead of reading past the map.
    QRgb colours[256];
    for (int i = 0; i < 256; ++i) {
        const GifColorType c = i < map->ColorCount ? map->Colors[i] : GifColorType{0, 0, 0};
        colours[i] = i == m_transparent ? 0 : qRgb(c.Red, c.Green, c.Blue);
    }
    for (int y = 0; y < box.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(part.scanLine(y));
        // Each target row reads the canvas row it samples, and each target column reads the canvas
        // column it samples.
        const GifByteType* in =
            m_canvas.data() + size_t(m_rows[size_t(box.top() + y)]) * size_t(m_screen.width());
        for (int x = 0; x < box.width(); ++x)
            line[x] = colours[in[m_columns[size_t(box.left() + x)]]];
    }
    return part;
}

bool Run::CopyImage()
{
    if (DGifGetImageDesc(m_in) == GIF_ERROR)
        return false;
    // Counted before the bounds check, so the log message names the offending image.
    ++m_imageNumber;
    const GifImageDesc d = m_in->Image;
    const QRect rect(d.Left, d.Top, d.Width, d.Height);
    // Bounds are summed in qint64 so a large Left plus Width cannot overflow.
    if (d.Width <= 0 || d.Height <= 0 || d.Left < 0 || d.Top < 0 ||
        qint64(d.Left) + d.Width > m_screen.width() ||
        qint64(d.Top) + d.Height > m_screen.height()) {
        qCDebug(lcPlugins).noquote()
            << QStringLiteral("Image %1 is not confined to screen dimension! ").arg(m_imageNumber);
        return false;
    }
    // The image data is read before sampling; the next record cannot be read until it has been.
    if (!ReadRows(d))
        return false;
    // A local map takes precedence over the global one. With neither, the indices have no colours
    // and the run fails.
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : m_in->SColorMap;
    if (!map) {
        qCDebug(lcPlugins) << "ColorMap is NULL";
        return false;
    }
    const QRect box = TargetRect(rect);
    // An image that used the global map is written against the output's global map, which is the
    // source's map written in ScaleOpened. An image with its own map gets a new local map.
    return WriteImage(Sample(box, map), box.topLeft(), d.ColorMap == nullptr);
}

bool Run::WriteImage(const QImage& part, const QPoint& at, bool global)
{
    if (part.isNull())
        return false;
    if (global) {
        // giflib forgets, without freeing, the copy it keeps of an earlier image's own map.
        GifFreeMapObject(m_out->Image.ColorMap);
        m_out->Image.ColorMap = nullptr;
        // With a null map the image refers to the output's global map, which is why WriteGlobal
        // indexes straight into m_in->SColorMap.
        if (EGifPutImageDesc(m_out, at.x(), at.y(), part.width(), part.height(), false, nullptr) ==
            GIF_ERROR) {
            qCDebug(lcPlugins) << "SaveGif Failed";
            return false;
        }
        return WriteGlobal(part);
    }
    return WriteLocal(part, at);
}

// Each pixel takes the first global index of exactly its colour; transparent pixels and
// colours the map lacks take the transparent index.
bool Run::WriteGlobal(const QImage& part)
{
    // This path is taken only when the image had no local map, and CopyImage has already refused a
    // null global map in that case, so map is not null here.
    const ColorMapObject* map = m_in->SColorMap;
    QHash<QRgb, int> index;
    // Walking from the last index down lets lower indices overwrite higher ones: if red sits at 3
    // and 7, red ends up as 3.
    for (int i = map->ColorCount - 1; i >= 0; --i) {
        const GifColorType c = map->Colors[i];
        index.insert(qRgb(c.Red, c.Green, c.Blue), i);
    }
    // Without a transparent index, colours missing from the map fall back to index 0.
    const int fallback = m_transparent == kNoTransparency ? 0 : m_transparent;
    std::vector<GifByteType> line(size_t(part.width()));
    for (int y = 0; y < part.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(part.constScanLine(y));
        for (int x = 0; x < part.width(); ++x)
            line[size_t(x)] =
                GifByteType(qAlpha(in[x]) == 0 ? fallback : index.value(in[x], fallback));
        if (EGifPutLine(m_out, line.data(), part.width()) == GIF_ERROR) {
            qCDebug(lcPlugins) << "SaveGif Failed";
            return false;
        }
    }
    return true;
}

// The colours of a part in order of appearance, when there are at most limit of them.
bool ExactColours(const QImage& part, int limit, QList<QRgb>& colours)
{
    // Transparent pixels are skipped and take no place among the colours.
    QHash<QRgb, int> seen;
    for (int y = 0; y < part.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(part.constScanLine(y));
        for (int x = 0; x < part.width(); ++x) {
            if (qAlpha(in[x]) == 0 || seen.contains(in[x]))
                continue;
            // The function stops as soon as a (limit+1)th colour appears, leaving limit entries,
            // and the caller then uses the quantiser.
            if (colours.size() == limit)
                return false;
            seen.insert(in[x], int(colours.size()));
            colours.append(in[x]);
        }
    }
    return true;
}

// A new local map. Nearest scaling brings no new colours, so the part's colours fit a map as
// they are; giflib's quantiser (which keeps 5 bits per primary) is the fallback. When the image
// has a transparent index, that index stays reserved for the transparent pixels.
bool Run::WriteLocal(const QImage& part, const QPoint& at)
{
    const bool reserve = m_transparent != kNoTransparency;
    const int t = m_transparent;
    // With a transparent index, one of the 256 entries stays free for it, so 255 are left for
    // colours.
    const int limit = reserve ? 255 : 256;
    // Shifts palette positions at or above t up by one to keep t free. For t = 2, q = 0 and 1
    // stay, q = 2 becomes 3, and q = 254 becomes 255.
    const auto slot = [&](int q) { return reserve && q >= t ? q + 1 : q; };
    const size_t count = size_t(part.width()) * size_t(part.height());
    std::vector<GifByteType> indexes(count);
    GifColorType colours[256] = {};
    int size = 0;
    QList<QRgb> exact;
    if (ExactColours(part, limit, exact)) {
        QHash<QRgb, int> index;
        for (int q = 0; q < exact.size(); ++q) {
            index.insert(exact[q], q);
            colours[q] = {GifByteType(qRed(exact[q])), GifByteType(qGreen(exact[q])),
                          GifByteType(qBlue(exact[q]))};
        }
        size = int(exact.size());
        for (int y = 0; y < part.height(); ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(part.constScanLine(y));
            for (int x = 0; x < part.width(); ++x)
                indexes[size_t(y) * size_t(part.width()) + size_t(x)] =
                    GifByteType(index.value(in[x], 0));
        }
    } else {
        std::vector<GifByteType> red(count), green(count), blue(count);
        for (int y = 0; y < part.height(); ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(part.constScanLine(y));
            for (int x = 0; x < part.width(); ++x) {
                const size_t i = size_t(y) * size_t(part.width()) + size_t(x);
                red[i] = GifByteType(qRed(in[x]));
                green[i] = GifByteType(qGreen(in[x]));
                blue[i] = GifByteType(qBlue(in[x]));
            }
        }
        // size starts as the largest palette the quantiser may produce. The copy loop below reads
        // size entries of colours.
        size = limit;
        if (GifQuantizeBuffer(unsigned(part.width()), unsigned(part.height()), &size, red.data(),
                              green.data(), blue.data(), indexes.data(), colours) == GIF_ERROR) {
            qCDebug(lcPlugins) << "GifQuantizeBuffer Failed";
            return false;
        }
    }
    // The map always has 256 entries, so every shifted slot up to 255 fits. Entries not filled
    // stay black.
    Map map(GifMakeMapObject(256, nullptr));
    if (!map) {
        qCDebug(lcPlugins) << "GifMakeMapObject Failed! ";
        return false;
    }
    for (int q = 0; q < 256; ++q)
        map->Colors[q] = GifColorType{0, 0, 0};
    // Stops once a shifted slot would pass 255.
    for (int q = 0; q < size && slot(q) < 256; ++q)
        map->Colors[slot(q)] = colours[q];
    if (EGifPutImageDesc(m_out, at.x(), at.y(), part.width(), part.height(), false, map.get()) ==
        GIF_ERROR) {
        qCDebug(lcPlugins) << "SaveGif Failed";
        return false;
    }
    std::vector<GifByteType> line(size_t(part.width()));
    for (int y = 0; y < part.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(part.constScanLine(y));
        for (int x = 0; x < part.width(); ++x) {
            const size_t i = size_t(y) * size_t(part.width()) + size_t(x);
            line[size_t(x)] =
                GifByteType(reserve && qAlpha(in[x]) == 0 ? t : qMin(255, slot(indexes[i])));
        }
        if (EGifPutLine(m_out, line.data(), part.width()) == GIF_ERROR) {
            qCDebug(lcPlugins) << "SaveGif Failed";
            return false;
        }
    }
    return true;
}

bool ScaleOpened(GifFileType* in, GifFileType* out, const QSize& target)
{
    // The source screen is checked before Run allocates a canvas of SWidth x SHeight bytes.
    if (!Fits(in->SWidth, in->SHeight)) {
        qCDebug(lcPlugins) << "GIF screen" << in->SWidth << "x" << in->SHeight << "is too large";
        return false;
    }
    // Selects the GIF89 version, which the copied extension blocks require.
    EGifSetGifVersion(out, true);
    // The screen takes the target size but keeps the source's colour resolution, background index
    // and global map.
    if (EGifPutScreenDesc(out, target.width(), target.height(), in->SColorResolution,
                          in->SBackGroundColor, in->SColorMap) == GIF_ERROR) {
        qCDebug(lcPlugins) << "SaveGif Failed";
        return false;
    }
    return Run(in, out, target).Copy();
}

} // namespace

bool KGifScaler::Scale(const QString& source, const QString& destination, const QSize& target)
{
    // Both names must be non-empty, the source an existing regular file, and the target within
    // MaxPixels with each side at most 65535, since GIF stores sizes in 16 bits.
    if (source.isEmpty() || destination.isEmpty() || !QFileInfo(source).isFile() ||
        !Fits(target.width(), target.height()) || target.width() > 65535 || target.height() > 65535)
        return false;
    int error = 0;
    Decoder in;
    in.gif = DGifOpenFileName(QFile::encodeName(source).constData(), &error);
    Encoder out;
    // The destination is created only after the source opens, so an unreadable source leaves no
    // new file behind.
    if (in.gif)
        out.gif = EGifOpenFileName(QFile::encodeName(destination).constData(), false, &error);
    if (!in.gif || !out.gif) {
        qCDebug(lcPlugins) << "Open File Error";
        return false;
    }
    bool ok = ScaleOpened(in.gif, out.gif, target);
    // Close runs even after a failure, and its result counts because the encoder's final write can
    // fail.
    ok = out.Close() && ok;
    if (!ok)
        QFile::remove(destination);
    return ok;
}

} // namespace Ky::KImagePlugin
