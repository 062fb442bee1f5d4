#pragma once

#include "kcore_global.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>
#include <vector>

namespace Ky {

// Reads a GIF file record by record with giflib and draws its frames onto a canvas of a chosen
// output size, usually the size of the place the picture plays in. Each frame costs the decoding
// of its own rectangle and the drawing of that rectangle on the canvas, not the whole logical
// screen, so a large screen with small frames stays cheap. Screens above MaxSide per side are
// refused.
class KCORE_EXPORT KGifFrames
{
public:
    static constexpr int MaxSide = 8192;
    // Upper bound of frames read per pass, so a hostile file cannot keep a reader busy forever.
    static constexpr int MaxFrames = 100000;

    struct Info
    {
        bool ok = false;
        QString error; // why the file cannot be played, when !ok
        QSize screen;
        int frames = 0;
        qint64 loopMs = 0; // sum of the frame delays
    };

    // Screen size, frame count and delays, without decoding any pixel.
    static Info Scan(const QString& path);

    KGifFrames();
    ~KGifFrames();
    KGifFrames(const KGifFrames&) = delete;
    KGifFrames& operator=(const KGifFrames&) = delete;

    // Opens the file for a pass over its frames, drawn at output size (the screen's own size
    // when output is empty). False with error() set when the file is not a GIF that plays.
    bool Open(const QString& path, const QSize& output = QSize());
    // Draws the next frame and returns the canvas (ARGB32; transparent where nothing is drawn),
    // with its delay in ms; a null image after the last frame or on damaged data.
    QImage Next(int* delayMs = nullptr);
    // Starts the pass again from the first frame.
    bool Rewind();
    void Close();

    QSize ScreenSize() const { return m_screen; }
    QSize OutputSize() const { return m_canvas.size(); }
    QString error() const { return m_error; }

private:
    struct Gif;

    bool Fail(const QString& error);
    bool ReadExtension();
    bool DrawImage();
    QRect Target(const QRect& source) const;
    void Dispose();

    QString m_path;
    QSize m_output;
    std::unique_ptr<Gif> m_gif;
    QSize m_screen;
    QImage m_canvas;
    std::vector<quint8> m_indices;
    // From the last graphic control extension, for the next image.
    int m_transparent = -1;
    int m_delay = 0;
    int m_disposal = 0;
    // What the frame just shown asks to be done with its rectangle before the next one.
    int m_pendingDisposal = 0;
    QRect m_pendingRect;
    QImage m_saved; // the canvas under that rectangle, for "restore previous"
    int m_read = 0;
    QString m_error;
};

} // namespace Ky
