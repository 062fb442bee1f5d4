#pragma once

#include "kworkbench_global.h"

#include <QPoint>
#include <QRect>
#include <QSize>

namespace Ky {

// The mouse side of editing an area in the preview: where a press lands on the area, and how
// dragging its interior moves it and dragging an edge or corner resizes it, always inside the
// program's region (content W x H within border B). Rectangles are inclusive pixel rectangles
// in window coordinates. Holds the state of one press-move-release sequence.
class KWORKBENCH_EXPORT KAreaEditor
{
public:
    // Hit zones: the edges add up for corners (5, 6, 9, 10).
    enum Zone { Interior = 0, Left = 1, Right = 2, Top = 4, Bottom = 8, NoDrag = 11 };

    // Grab band: 7 pixels on the left and top side, 6 on the right and bottom.
    static constexpr int Band = 6;

    // The zone of point on area; points outside the area count as the interior.
    static int HitZone(const QRect& area, const QPoint& point);
    static Qt::CursorShape ZoneCursor(int zone);

    // The region of the program being edited; refreshed at every drag step.
    void SetRegion(const QSize& content, int border);
    QSize content() const { return m_content; }
    int border() const { return m_border; }

    // One step of dragging the interior to point: moves by the pointer's travel since the
    // last step, kept inside the region.
    QRect Move(const QRect& area, const QPoint& point);
    // One step of dragging the edges of zone to point.
    QRect Resize(const QRect& area, int zone, const QPoint& point, const QSize& minimum);

    QRect LeftEdge(QRect r, const QPoint& point, int minimum);
    QRect RightEdge(QRect r, const QPoint& point, int minimum);
    QRect TopEdge(QRect r, const QPoint& point, int minimum);
    QRect BottomEdge(QRect r, const QPoint& point, int minimum);

    // State of the press in progress.
    bool pressed = false;
    QPoint dragOffset;   // global cursor position minus the window frame's top-left
    QPoint lastPosition; // pointer position of the last move or edge step
    int zone = NoDrag;
    bool control = false; // Ctrl is down

private:
    QSize m_content;
    int m_border = 0;
};

} // namespace Ky
