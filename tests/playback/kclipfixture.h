#pragma once

// Test media made with ffmpeg's generated sources: a colour-bar test pattern (testsrc) and a
// tone (sine). Tests that need them skip when ffmpeg is missing; scripts/install-deps installs
// it, so they run wherever the project is built as documented.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace Ky::Test {

inline bool HaveFfmpeg()
{
    return !QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty();
}

// Runs ffmpeg with the given arguments, writing path. Empty when it failed.
inline QString Ffmpeg(const QStringList& args, const QString& path)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 QStringList{"-nostdin", "-loglevel", "error", "-y"} + args + QStringList{path});
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0) {
        qWarning("ffmpeg failed: %s", ffmpeg.readAllStandardError().constData());
        return QString();
    }
    return path;
}

// The test pattern for seconds at size and rate, H.264 in MP4 (index at the front with
// faststart, so a cut-off copy still announces its full length).
inline QString TestPattern(const QString& path, double seconds = 2, const QString& size = "320x240",
                           int rate = 25, bool faststart = false)
{
    QStringList args{
        "-f",
        "lavfi",
        "-i",
        QStringLiteral("testsrc=duration=%1:size=%2:rate=%3").arg(seconds).arg(size).arg(rate),
        "-pix_fmt",
        "yuv420p"};
    if (faststart && path.endsWith(QLatin1String(".mp4")))
        args << "-movflags"
             << "+faststart";
    return Ffmpeg(args, path);
}

// A tone of seconds; the suffix of path chooses the format (.wav, .mp3, ...).
inline QString Tone(const QString& path, double seconds = 1)
{
    return Ffmpeg({"-f", "lavfi", "-i", QStringLiteral("sine=duration=%1").arg(seconds)}, path);
}

// One frame of a video as ffmpeg decodes it (frame counts from 0).
inline QString FrameOf(const QString& video, int frame, const QString& png)
{
    return Ffmpeg(
        {"-i", video, "-vf", QStringLiteral("select=eq(n\\,%1)").arg(frame), "-frames:v", "1"},
        png);
}

inline QString WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    file.write(bytes);
    return path;
}

inline QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace Ky::Test

#define KESTROVA_NEED_FFMPEG()                                                                     \
    do {                                                                                           \
        if (!Ky::Test::HaveFfmpeg())                                                               \
            QSKIP("ffmpeg is not installed (scripts/install-deps installs it)");                   \
    } while (false)
