/*
 * Reads GIF files through giflib in two ways. Scan walks the records once, skipping pixel data, to
 * count frames up to MaxFrames and sum their delays. Open makes a canvas no larger than the GIF
 * screen and precomputes nearest-neighbour row and column samples. Each Next first applies the
 * previous frame's disposal, then reads extensions until an image, decodes that image into the
 * canvas, and returns the canvas with the delay that applied to it. Graphic control values wait in
 * members between ReadExtension and DrawImage, and any read error drops the file, so later Next
 * calls return null images.
 */
#include "kgifframes.h"

#include <QCoreApplication>
#include <QFile>

#include <gif_lib.h>

#include <algorithm>

namespace Ky {

namespace {

// Interlaced rows arrive in four passes: every 8th row from 0, every 8th from 4, every 4th from 2,
// then every 2nd from 1.
constexpr int kInterlaceStart[] = {0, 4, 2, 1};
constexpr int kInterlaceStep[] = {8, 8, 4, 2};

QString Text(const char* text)
{
    return QCoreApplication::translate("Ky::KGifFrames", text);
}

GifFileType* OpenGif(const QString& path, QString* error)
{
    int code = 0;
    GifFileType* gif = DGifOpenFileName(QFile::encodeName(path).constData(), &code);
    if (!gif) {
        *error = Text("%1 is not a readable GIF file").arg(path);
        return nullptr;
    }
    const int width = gif->SWidth;
    const int height = gif->SHeight;
    // Each side must be between 1 and MaxSide; a zero side would give an empty canvas and empty
    // sample tables.
    if (width <= 0 || height <= 0 || width > KGifFrames::MaxSide || height > KGifFrames::MaxSide) {
        *error = Text("%1: a GIF screen of %2 x %3 pixels is larger than the %4 x %4 that can be "
                      "shown")
                     .arg(path)
                     .arg(width)
                     .arg(height)
                     .arg(KGifFrames::MaxSide);
        // The file is closed before returning, so a refused screen leaves no open handle.
        DGifCloseFile(gif, &code);
        return nullptr;
    }
    return gif;
}

// giflib keeps a record of every image descriptor it reads; a pass over many frames must not
// pile them up.
void DropSavedImages(GifFileType* gif)
{
    GifFreeSavedImages(gif);
    // Pointer and count are reset here, so the struct never refers to freed records whatever the
    // free call leaves behind.
    gif->SavedImages = nullptr;
    gif->ImageCount = 0;
}

struct Control
{
    int delayMs = 0;
    // -1 means no transparent index, and a disposal of 0 asks for nothing to be undone.
    int transparent = -1;
    int disposal = 0;
};

// Reads one extension; a graphic control extension sets control.
bool ReadControl(GifFileType* gif, Control* control)
{
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
        return false;
    // block[0] is the data length; four bytes are needed for the packed flags, the delay and the
    // index.
    if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
        control->disposal = (block[1] >> 2) & 7;
        // The delay is little-endian in hundredths of a second: bytes 10 and 0 give 10 * 10 = 100
        // ms.
        control->delayMs = (block[2] | (block[3] << 8)) * 10;
        control->transparent = (block[1] & 1) ? block[4] : -1;
    }
    // The remaining sub-blocks are read off for every extension, known or not, or the next record
    // type would be read from inside this one.
    while (block) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
            return false;
    }
    return true;
}

// The source rows (or columns) that each output row samples, nearest neighbour.
std::vector<int> Samples(int output, int source)
{
    std::vector<int> samples(size_t(std::max(0, output)));
    for (int i = 0; i < output; ++i)
        samples[size_t(i)] = int(((2 * qint64(i) + 1) * source) / (2 * qint64(output)));
    return samples;
}

// The output range [first, last) whose samples fall in [from, to).
std::pair<int, int> Range(const std::vector<int>& samples, int from, int to)
{
    // lower_bound relies on the samples being sorted. With samples {1, 3}, from 1 to 3 gives [0,
    // 1): only output 0.
    const auto first = std::lower_bound(samples.begin(), samples.end(), from);
    const auto last = std::lower_bound(first, samples.end(), to);
    return {int(first - samples.begin()), int(last - samples.begin())};
}

} // namespace

struct KGifFrames::Gif
{
    // Owned by this struct; the destructor closes it on every path.
    GifFileType* file = nullptr;
    std::vector<int> rows;    // output row -> screen row
    std::vector<int> columns; // output column -> screen column
    ~Gif()
    {
        int code = 0;
        if (file)
            DGifCloseFile(file, &code);
    }
};

KGifFrames::KGifFrames() = default;

KGifFrames::~KGifFrames() = default;

KGifFrames::Info KGifFrames::Scan(const QString& path)
{
    Info info;
    // Local, so the file is closed on every return from Scan.
    Gif gif;
    gif.file = OpenGif(path, &info.error);
    if (!gif.file)
        return info;
    info.screen = QSize(gif.file->SWidth, gif.file->SHeight);
    Control control;
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    while (info.frames < MaxFrames) {
        if (DGifGetRecordType(gif.file, &type) == GIF_ERROR || type == TERMINATE_RECORD_TYPE)
            break;
        if (type == EXTENSION_RECORD_TYPE) {
            if (!ReadControl(gif.file, &control))
                break;
        } else if (type == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif.file) == GIF_ERROR)
                break;
            DropSavedImages(gif.file);
            // Skip the pixel data without decoding it.
            int codeSize = 0;
            GifByteType* block = nullptr;
            // The loop ends when giflib leaves block null after the last sub-block, or on an
            // error.
            if (DGifGetCode(gif.file, &codeSize, &block) == GIF_ERROR)
                break;
            bool whole = true;
            while (block && whole)
                whole = DGifGetCodeNext(gif.file, &block) != GIF_ERROR;
            if (!whole)
                break;
            ++info.frames;
            // The delay comes from the control extension read before this image; resetting control
            // makes a frame without one add 0.
            info.loopMs += control.delayMs;
            control = Control();
        } else {
            break;
        }
    }
    // A read error after some frames still counts as success with the frames already seen.
    info.ok = info.frames > 0;
    if (!info.ok)
        info.error = Text("%1 holds no GIF frame").arg(path);
    return info;
}

bool KGifFrames::Fail(const QString& error)
{
    m_error = error;
    // Dropping the file makes each later Next return a null image.
    m_gif.reset();
    return false;
}

bool KGifFrames::Open(const QString& path, const QSize& output)
{
    Close();
    m_path = path;
    m_output = output;
    m_error.clear();
    auto gif = std::make_unique<Gif>();
    gif->file = OpenGif(path, &m_error);
    if (!gif->file)
        return false;
    m_screen = QSize(gif->file->SWidth, gif->file->SHeight);
    // An empty output means the screen size; otherwise each side is capped at the screen, so the
    // canvas is never larger: 800 x 100 on a 400 x 300 screen gives 400 x 100.
    const QSize size = output.isEmpty() ? m_screen : output.boundedTo(m_screen);
    m_canvas = QImage(size, QImage::Format_ARGB32);
    if (m_canvas.isNull())
        return Fail(Text("%1: no memory for a canvas of %2 x %3 pixels")
                        .arg(path)
                        .arg(size.width())
                        .arg(size.height()));
    // The canvas starts fully transparent, as the area outside any frame stays.
    m_canvas.fill(0);
    gif->rows = Samples(size.height(), m_screen.height());
    gif->columns = Samples(size.width(), m_screen.width());
    m_gif = std::move(gif);
    return true;
}

bool KGifFrames::Rewind()
{
    // Open calls Close first, so the canvas, the disposal state and the frame count all start
    // again from nothing.
    return Open(m_path, m_output);
}

void KGifFrames::Close()
{
    m_gif.reset();
    m_screen = QSize();
    m_canvas = QImage();
    m_saved = QImage();
    m_indices.clear();
    m_transparent = -1;
    m_delay = 0;
    m_disposal = 0;
    m_pendingDisposal = 0;
    m_pendingRect = QRect();
    m_read = 0;
}

QImage KGifFrames::Next(int* delayMs)
{
    if (delayMs)
        *delayMs = 0;
    if (!m_gif || m_read >= MaxFrames)
        return QImage();
    // Disposal is deferred to here, so the caller got the previous frame whole before it is
    // undone.
    Dispose();
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    while (true) {
        if (DGifGetRecordType(m_gif->file, &type) == GIF_ERROR || type == TERMINATE_RECORD_TYPE) {
            m_gif.reset();
            return QImage();
        }
        if (type == EXTENSION_RECORD_TYPE) {
            if (!ReadExtension()) {
                m_gif.reset();
                return QImage();
            }
        } else if (type == IMAGE_DESC_RECORD_TYPE) {
            // The delay is taken now because DrawImage clears the control values for the next
            // image.
            const int delay = m_delay;
            if (!DrawImage()) {
                m_gif.reset();
                return QImage();
            }
            ++m_read;
            if (delayMs)
                *delayMs = delay;
            // The caller shares the canvas data; Qt's copy-on-write detaches it when the next
            // frame writes a scan line.
            return m_canvas;
        } else {
            m_gif.reset();
            return QImage();
        }
    }
}

bool KGifFrames::ReadExtension()
{
    // Starting from the current values means an extension that is not a graphic control leaves
    // them unchanged.
    Control control{m_delay, m_transparent, m_disposal};
    if (!ReadControl(m_gif->file, &control))
        return false;
    m_delay = control.delayMs;
    m_transparent = control.transparent;
    m_disposal = control.disposal;
    return true;
}

// The part of the canvas that a rectangle of the screen covers.
QRect KGifFrames::Target(const QRect& source) const
{
    const auto [left, right] = Range(m_gif->columns, source.left(), source.right() + 1);
    const auto [top, bottom] = Range(m_gif->rows, source.top(), source.bottom() + 1);
    // An empty range gives a rectangle of width or height 0, which Dispose and DrawImage treat as
    // nothing to touch.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void KGifFrames::Dispose()
{
    if (m_pendingRect.isEmpty()) {
        m_pendingDisposal = 0;
        return;
    }
    if (m_pendingDisposal == DISPOSE_BACKGROUND) {
        for (int y = m_pendingRect.top(); y <= m_pendingRect.bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(m_canvas.scanLine(y));
            std::fill(line + m_pendingRect.left(), line + m_pendingRect.right() + 1, QRgb(0));
        }
    } else if (m_pendingDisposal == DISPOSE_PREVIOUS && m_saved.size() == m_pendingRect.size()) {
        for (int y = 0; y < m_saved.height(); ++y) {
            const auto* from = reinterpret_cast<const QRgb*>(m_saved.constScanLine(y));
            auto* to = reinterpret_cast<QRgb*>(m_canvas.scanLine(m_pendingRect.top() + y));
            std::copy(from, from + m_saved.width(), to + m_pendingRect.left());
        }
    }
    m_pendingDisposal = 0;
    m_pendingRect = QRect();
    m_saved = QImage();
}

bool KGifFrames::DrawImage()
{
    GifFileType* gif = m_gif->file;
    if (DGifGetImageDesc(gif) == GIF_ERROR)
        return false;
    DropSavedImages(gif);
    const GifImageDesc& d = gif->Image;
    // Rows are decoded whole, so a frame wider or higher than any screen is refused.
    if (d.Width <= 0 || d.Height <= 0 || d.Width > MaxSide || d.Height > MaxSide)
        return false;
    // A local colour map overrides the global one.
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    if (!map || !map->Colors)
        return false;
    QRgb colours[256];
    // All 256 entries are filled, so any byte index is in range; entries past ColorCount are
    // black, and the transparent index becomes fully transparent.
    for (int i = 0; i < 256; ++i) {
        const GifColorType c = i < map->ColorCount ? map->Colors[i] : GifColorType{0, 0, 0};
        colours[i] = i == m_transparent ? 0 : qRgb(c.Red, c.Green, c.Blue);
    }

    // Frames reaching past the screen are cut at its edge.
    const QRect frame(d.Left, d.Top, d.Width, d.Height);
    const QRect target = Target(frame & QRect(QPoint(0, 0), m_screen));
    // The pixels under the frame are saved before any drawing, so the next Dispose can restore
    // them.
    if (m_disposal == DISPOSE_PREVIOUS)
        m_saved = target.isEmpty() ? QImage() : m_canvas.copy(target);

    m_indices.resize(size_t(d.Width));
    // Samples only cover screen columns, so this range already leaves out the part of the frame
    // past the screen.
    const std::pair<int, int> columns = Range(m_gif->columns, frame.left(), frame.right() + 1);
    const int firstColumn = columns.first;
    const int endColumn = columns.second;
    const auto drawRow = [&](int row) {
        // One screen row may feed no canvas row, when shrinking, or one or more.
        const auto [first, end] = Range(m_gif->rows, frame.top() + row, frame.top() + row + 1);
        for (int y = first; y < end; ++y) {
            auto* line = reinterpret_cast<QRgb*>(m_canvas.scanLine(y));
            for (int x = firstColumn; x < endColumn; ++x) {
                // Range keeps columns[x] inside the frame, so the offset lies in 0 to Width - 1.
                const int index = m_indices[size_t(m_gif->columns[size_t(x)] - frame.left())];
                if (index != m_transparent)
                    line[x] = colours[index];
            }
        }
    };
    bool ok = true;
    if (d.Interlace) {
        for (int pass = 0; pass < 4 && ok; ++pass) {
            // row is the true row of the frame, so interlaced data lands where it belongs.
            for (int row = kInterlaceStart[pass]; row < d.Height && ok;
                 row += kInterlaceStep[pass]) {
                ok = DGifGetLine(gif, m_indices.data(), d.Width) != GIF_ERROR;
                if (ok)
                    drawRow(row);
            }
        }
    } else {
        for (int row = 0; row < d.Height && ok; ++row) {
            ok = DGifGetLine(gif, m_indices.data(), d.Width) != GIF_ERROR;
            if (ok)
                drawRow(row);
        }
    }
    // The disposal runs at the start of the next Next.
    m_pendingDisposal = m_disposal;
    m_pendingRect = target;
    // A graphic control extension speaks for the one image that follows it.
    m_transparent = -1;
    m_delay = 0;
    m_disposal = 0;
    // Rows decoded before an error stay on the canvas; on false Next drops the file.
    return ok;
}

} // namespace Ky
