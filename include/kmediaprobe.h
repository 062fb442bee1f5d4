#pragma once

#include "kcore_global.h"

#include <QSize>
#include <QString>

namespace Ky {

// What a media file holds, as libvlc reads it from the file's headers.
struct KMediaInfo
{
    QString error;         // why the file cannot be played, empty when it can
    qint64 durationMs = 0; // 0 when unknown
    QSize videoSize;       // of the first video track; empty for sound only
    double fps = 0;        // of the first video track, 0 when unknown
    bool hasVideo = false;
    bool hasAudio = false;

    bool ok() const { return error.isEmpty(); }
};

// Reads a media file's tracks and duration without playing it.
class KCORE_EXPORT KMediaProbe
{
public:
    // Longest wait for libvlc's answer; a file it does not answer about in time is refused.
    static constexpr int DefaultTimeoutMs = 5000;

    // A file without any video or audio track, an empty or missing file, gives an error that
    // names the file.
    static KMediaInfo Probe(const QString& path, int timeoutMs = DefaultTimeoutMs);
};

} // namespace Ky
