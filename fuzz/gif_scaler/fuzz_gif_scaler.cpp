// Feeds arbitrary bytes to the GIF rescaler as a source file, and to the preview's frame reader.
// Beyond "no crash, no leak, no hang": a run of the rescaler that succeeds must leave a GIF that
// giflib decodes at the target size; the frame reader must hand out canvases of the size asked
// for; and no input may take longer than kInputBudgetMs (the preview draws a frame per timer
// tick, so a few bytes that cost seconds would freeze the editor).

#include "kgifframes.h"
#include "kgifscaler.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <gif_lib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
QTemporaryDir* dir = nullptr;

// Generous for sanitised code; a quadratic path or a full-screen pass per frame exceeds it.
constexpr qint64 kInputBudgetMs = 3000;

void CheckFrames(const QString& path, const QSize& output)
{
    Ky::KGifFrames frames;
    if (!frames.Open(path, output))
        return;
    const QSize expected = output.boundedTo(frames.ScreenSize());
    for (int i = 0; i < Ky::KGifFrames::MaxFrames; ++i) {
        const QImage canvas = frames.Next();
        if (canvas.isNull())
            break;
        if (canvas.size() != expected) {
            std::fprintf(stderr, "a frame came out at another size than asked for\n");
            std::abort();
        }
    }
}

void CheckCopy(const QString& path, int width, int height)
{
    int error = 0;
    GifFileType* gif = DGifOpenFileName(QFile::encodeName(path).constData(), &error);
    if (!gif || DGifSlurp(gif) != GIF_OK || gif->SWidth != width || gif->SHeight != height) {
        std::fprintf(stderr, "a successful run wrote a GIF that does not decode\n");
        std::abort();
    }
    DGifCloseFile(gif, &error);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    dir = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString source = dir->filePath(QStringLiteral("in.gif"));
    const QString copy = dir->filePath(QStringLiteral("out.gif"));
    {
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    QElapsedTimer clock;
    clock.start();
    Ky::KGifFrames::Scan(source);
    CheckFrames(source, QSize(33, 17));
    // Down and up, and an odd size.
    const int sizes[][2] = {{7, 5}, {33, 17}};
    for (const auto& target : sizes) {
        QFile::remove(copy);
        if (Ky::KImagePlugin::KGifScaler::Scale(source, copy, QSize(target[0], target[1])))
            CheckCopy(copy, target[0], target[1]);
        else if (QFile::exists(copy))
            std::abort(); // a failed run must not leave a copy
    }
    if (clock.elapsed() > kInputBudgetMs) {
        std::fprintf(stderr, "one input took %lld ms\n", static_cast<long long>(clock.elapsed()));
        std::abort();
    }
    return 0;
}
