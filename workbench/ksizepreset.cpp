#include "ksizepreset.h"

namespace Ky {

namespace {

// Left edge (or top) of a part of size part of the extent, kept inside the region.
int PartStart(int start, int part, int extent, int border)
{
    return start + part > extent ? extent + border - part : start;
}

} // namespace

QRect KSizePreset::Apply(Preset preset, const QRect& area, const QSize& content, int border)
{
    const int W = content.width();
    const int H = content.height();
    const int B = border;
    const int w = area.width();
    const int h = area.height();
    QRect r = area;
    // C++ division truncates toward zero, as the centring needs for areas wider than the region.
    switch (preset) {
    case Middle:
        r.moveTo((W - w + 2 * B) / 2, (H - h + 2 * B) / 2);
        break;
    case HorizontallyMiddle:
        r.moveLeft((W - w + 2 * B) / 2);
        break;
    case VerticallyMiddle:
        r.moveTop((H - h + 2 * B) / 2);
        break;
    case ToLeft:
        r.moveLeft(B);
        break;
    case ToRight:
        r.moveRight(W + B - 1);
        break;
    case ToTop:
        r.moveTop(B);
        break;
    case ToBottom:
        r.moveBottom(H + B - 1);
        break;
    case FullScreen:
        r = QRect(B, B, W, H);
        break;
    case HorizontallyFull:
        r.setLeft(B);
        r.setRight(W + B - 1);
        break;
    case VerticallyFull:
        r.setTop(B);
        r.setBottom(H + B - 1);
        break;
    case HorizontallyHalf:
    case HorizontallyThird:
    case HorizontallyQuarter: {
        const int n = W / (2 + int(preset - HorizontallyHalf));
        r = QRect(PartStart(area.left(), n, W, B), area.top(), n, h);
        break;
    }
    case VerticallyHalf:
    case VerticallyThird:
    case VerticallyQuarter: {
        const int n = H / (2 + int(preset - VerticallyHalf));
        r = QRect(area.left(), PartStart(area.top(), n, H, B), w, n);
        break;
    }
    case PresetCount:
        break;
    }
    return r;
}

} // namespace Ky
