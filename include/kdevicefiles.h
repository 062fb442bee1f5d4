#pragma once

#include "kcore_global.h"

#include <QSize>
#include <QString>

namespace Ky {

// Files a controller keeps for itself. On a desktop machine they exist only below
// KESTROVA_CONTROLLER_ROOT (set by the controller emulator), which stands for "/root/Box/"
// and "/root/".
class KCORE_EXPORT KDeviceFiles
{
public:
    static QString ControllerPath(const QString& devicePath);
    // The panel size from "config/dev_info.xml"; 640 x 480 when it cannot be read.
    static QSize GetScreenSize();
    // Whether the controller's USB directory holds a video file.
    static bool UsbDirHasVideoFile();
};

} // namespace Ky
