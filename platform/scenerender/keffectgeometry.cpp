/*
 * Computes how a transition effect shows a picture at a given progress, as a shift, an opacity or
 * a list of visible rectangles within the picture's place, and how long an effect lasts for a
 * place size and speed choice. Frame is pure geometry over place coordinates; Duration scales a
 * base time by the distance the effect covers.
 */
#include "keffectgeometry.h"

#include <QtGlobal>

#include <algorithm>

namespace Ky {

namespace {

// Only non-empty rectangles are added, so slivers of zero width or height at progress 0 or 1
// disappear.
void add(std::vector<QRect>& parts, int x, int y, int w, int h)
{
    if (w > 0 && h > 0)
        parts.emplace_back(x, y, w, h);
}

} // namespace

// Output is reset on every call and progress clamped to 0..1. For a cover-left entering a 200-wide
// place at 0.25, a is 50 and the visible part is the right strip (150, 0, 50, h); leaving gives
// (0, 0, 150, h).
void KEffectGeometry::Frame(int effect, bool entering, qreal progress, QSize place,
                            KEffectFrame& out)
{
    const int w = place.width();
    const int h = place.height();
    const qreal p = std::clamp<qreal>(progress, 0.0, 1.0);
    out.offset = QPoint();
    out.opacity = 1.0;
    out.parts.clear();

    // Moves shift the whole picture; the others reveal (entering) or hide (leaving) parts of
    // it. a and b are the revealed, or hidden, extent across and down.
    const int a = qRound(w * p);
    const int b = qRound(h * p);
    const bool in = entering;
    auto& parts = out.parts;

    switch (effect) {
    case EffectMoveLeft:
        // Entering at w=200, p=0.25 gives offset 150, which slides to 0 at the end; leaving slides
        // from 0 to -w.
        out.offset.setX(in ? w - a : -a);
        break;
    case EffectMoveRight:
        out.offset.setX(in ? a - w : a);
        break;
    case EffectMoveUp:
        out.offset.setY(in ? h - b : -b);
        break;
    case EffectMoveDown:
        out.offset.setY(in ? b - h : b);
        break;
    case EffectCoverLeft: // the edge runs from the right to the left
        in ? add(parts, w - a, 0, a, h) : add(parts, 0, 0, w - a, h);
        return;
    case EffectCoverRight:
        in ? add(parts, 0, 0, a, h) : add(parts, a, 0, w - a, h);
        return;
    case EffectCoverUp:
        in ? add(parts, 0, h - b, w, b) : add(parts, 0, 0, w, h - b);
        return;
    case EffectCoverDown:
        in ? add(parts, 0, 0, w, b) : add(parts, 0, b, w, h - b);
        return;
    // Leaving hides an a-by-b corner with two rectangles in an L. With w=100, h=80, p=0.5 they are
    // (50, 0, 50, 80) and (0, 40, 50, 40).
    case EffectTopLeftCover:
        if (in) {
            add(parts, 0, 0, a, b);
        } else {
            add(parts, a, 0, w - a, h);
            add(parts, 0, b, a, h - b);
        }
        return;
    case EffectBottomLeftCover:
        if (in) {
            add(parts, 0, h - b, a, b);
        } else {
            add(parts, a, 0, w - a, h);
            add(parts, 0, 0, a, h - b);
        }
        return;
    case EffectTopRightCover:
        if (in) {
            add(parts, w - a, 0, a, b);
        } else {
            add(parts, 0, 0, w - a, h);
            add(parts, w - a, b, a, h - b);
        }
        return;
    case EffectBottomRightCover:
        if (in) {
            add(parts, w - a, h - b, a, b);
        } else {
            add(parts, 0, 0, w - a, h);
            add(parts, w - a, 0, a, h - b);
        }
        return;
    case EffectOpenFromMiddle: {
        // With w=101 and p=0.5, a is 51 and x0 is 25, so leaving keeps (0, 0, 25, h) and (76, 0,
        // 25, h).
        const int x0 = (w - a) / 2;
        if (in) {
            add(parts, x0, 0, a, h);
        } else {
            add(parts, 0, 0, x0, h);
            add(parts, x0 + a, 0, w - x0 - a, h);
        }
        return;
    }
    case EffectUpDownOpen: {
        const int y0 = (h - b) / 2;
        if (in) {
            add(parts, 0, y0, w, b);
        } else {
            add(parts, 0, 0, w, y0);
            add(parts, 0, y0 + b, w, h - y0 - b);
        }
        return;
    }
    case EffectCloseFromMiddle: {
        // For an odd a the right side gets the extra pixel.
        const int left = a / 2;
        const int right = a - left;
        if (in) {
            add(parts, 0, 0, left, h);
            add(parts, w - right, 0, right, h);
        } else {
            add(parts, left, 0, w - a, h);
        }
        return;
    }
    case EffectUpDownClose: {
        const int top = b / 2;
        const int bottom = b - top;
        if (in) {
            add(parts, 0, 0, w, top);
            add(parts, 0, h - bottom, w, bottom);
        } else {
            add(parts, 0, top, w, h - b);
        }
        return;
    }
    case EffectGradualChange:
        // Only opacity changes; the whole picture is added after the switch.
        out.opacity = in ? p : 1.0 - p;
        break;
    case EffectHorizontalBlinds: {
        // Slats across the place, each opening from its top down.
        const int slat = std::max(1, (h + SlatCount - 1) / SlatCount);
        for (int y = 0; y < h; y += slat) {
            const int size = std::min(slat, h - y);
            const int open = qRound(size * p);
            in ? add(parts, 0, y, w, open) : add(parts, 0, y + open, w, size - open);
        }
        return;
    }
    case EffectVerticalBlinds: {
        const int slat = std::max(1, (w + SlatCount - 1) / SlatCount);
        for (int x = 0; x < w; x += slat) {
            const int size = std::min(slat, w - x);
            const int open = qRound(size * p);
            in ? add(parts, x, 0, open, h) : add(parts, x + open, 0, size - open, h);
        }
        return;
    }
    // Moves and fades break here as well and share the final full rectangle.
    default: // immediate, don't clear and unknown identifiers show the whole picture
        break;
    }
    add(parts, 0, 0, w, h);
}

// Sizes are clamped to 0..8192 and speed to index 0..8. A move left over 500 pixels takes (1000 +
// 1000) / 1 = 2000 ms at index 4, 10000 ms at index 0 and 400 ms at index 8.
int KEffectGeometry::Duration(int width, int height, int effect, int speed)
{
    // Speed items "1 / 5", "1 / 4", "1 / 3", "1 / 2", "1", "2", "3", "4", "5".
    static constexpr qreal factors[] = {0.2, 0.25, 1.0 / 3.0, 0.5, 1.0, 2.0, 3.0, 4.0, 5.0};
    const int w = std::clamp(width, 0, 8192);
    const int h = std::clamp(height, 0, 8192);

    // At speed 1 an effect takes one second plus 2 ms per pixel it travels, so a large place
    // does not rush by and a small one does not crawl.
    int travel = 0;
    switch (effect) {
    case EffectMoveLeft:
    case EffectMoveRight:
    case EffectCoverLeft:
    case EffectCoverRight:
    case EffectOpenFromMiddle:
    case EffectCloseFromMiddle:
        travel = w;
        break;
    case EffectMoveUp:
    case EffectMoveDown:
    case EffectCoverUp:
    case EffectCoverDown:
    case EffectUpDownOpen:
    case EffectUpDownClose:
        travel = h;
        break;
    case EffectTopLeftCover:
    case EffectBottomLeftCover:
    case EffectTopRightCover:
    case EffectBottomRightCover:
    // The effect picked later is not known here, so the longer side is used.
    case EffectRandom:
        travel = std::max(w, h);
        break;
    // No travel, so these take the one-second base divided by the speed factor.
    case EffectGradualChange:
    case EffectHorizontalBlinds:
    case EffectVerticalBlinds:
        break;
    default: // immediate, don't clear, unknown
        return 0;
    }
    const qreal factor = factors[std::clamp(speed, 0, 8)];
    return qRound((1000.0 + 2.0 * travel) / factor);
}

} // namespace Ky
