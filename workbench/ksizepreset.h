#pragma once

#include "kworkbench_global.h"

#include <QRect>
#include <QSize>

namespace Ky {

// The fixed positions and sizes an area can be given from the preview's context menu and the
// "Stretch" buttons. The region an area may occupy is the program's content (W x H) inside its
// border B: x from B to W + B - 1, y from B to H + B - 1.
class KWORKBENCH_EXPORT KSizePreset
{
public:
    enum Preset {
        Middle,
        HorizontallyMiddle,
        VerticallyMiddle,
        ToLeft,
        ToRight,
        ToTop,
        ToBottom,
        FullScreen,
        HorizontallyFull,
        HorizontallyHalf,
        HorizontallyThird,
        HorizontallyQuarter,
        VerticallyFull,
        VerticallyHalf,
        VerticallyThird,
        VerticallyQuarter,
        PresetCount
    };

    // The area's new rectangle; content is the program's content size, border its border.
    static QRect Apply(Preset preset, const QRect& area, const QSize& content, int border);
};

} // namespace Ky
