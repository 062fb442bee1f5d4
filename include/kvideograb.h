#pragma once

#include "kcore_global.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace Ky {

// The picture a video shows at a moment of its play, the same on every run: the file is
// decoded from its start at normal speed, frame by frame (a frame libvlc shows twice counts
// once), and the frame numbered moment x frame rate is kept. libvlc's seeking is not used,
// because where it lands varies from run to run by a frame or more. A moment past the end
// gives the last frame.
class KCORE_EXPORT KVideoGrab
{
public:
    // The frame at ms after the start, decoded at size (32-bit RGB). The first frame is waited
    // for the moment plus timeoutMs, each later one timeoutMs; a null image, with the cause in
    // *error, when a frame did not come in that time.
    static QImage FrameAt(const QString& path, int ms, const QSize& size, QString* error = nullptr,
                          int timeoutMs = 10000);
};

} // namespace Ky
