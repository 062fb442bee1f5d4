#include "kareaeditor.h"

#include <algorithm>

namespace Ky {

namespace {

// The left (or top) edge follows the pointer, stops at the border and keeps the minimum size;
// an area already smaller than the minimum at the border does not leave the region.
int LowEdge(int pointer, int border, int high, int minimum)
{
    return pointer < border ? border : std::max(border, std::min(pointer, high - minimum + 1));
}

// The right (or bottom) edge stays one pixel before the pointer, keeps the minimum size and
// stops at the region's side.
int HighEdge(int pointer, int low, int limit, int minimum)
{
    return std::min(std::max(pointer - 1, low + minimum - 1), limit);
}

} // namespace

int KAreaEditor::HitZone(const QRect& area, const QPoint& point)
{
    const int dx = point.x() - area.left();
    const int dy = point.y() - area.top();
    const int w = area.width();
    const int h = area.height();
    if (dx < 0 || dy < 0 || dx > w - 1 || dy > h - 1)
        return Interior;
    if (dx > Band && dx < w - Band && dy > Band && dy < h - Band)
        return Interior;
    // Left wins over right and top over bottom on areas too small for both bands.
    const int horizontal = dx <= Band ? Left : (dx >= w - Band ? Right : 0);
    const int vertical = dy <= Band ? Top : (dy >= h - Band ? Bottom : 0);
    return horizontal + vertical;
}

Qt::CursorShape KAreaEditor::ZoneCursor(int zone)
{
    switch (zone) {
    case Left:
    case Right:
        return Qt::SizeHorCursor;
    case Top:
    case Bottom:
        return Qt::SizeVerCursor;
    case Left + Top:
    case Right + Bottom:
        return Qt::SizeFDiagCursor;
    case Right + Top:
    case Left + Bottom:
        return Qt::SizeBDiagCursor;
    default:
        return Qt::ArrowCursor;
    }
}

void KAreaEditor::SetRegion(const QSize& content, int border)
{
    m_content = content;
    m_border = border;
}

QRect KAreaEditor::Move(const QRect& area, const QPoint& point)
{
    const int W = m_content.width();
    const int H = m_content.height();
    const int B = m_border;
    const QPoint clamped(std::clamp(point.x(), 0, std::max(0, W)),
                         std::clamp(point.y(), 0, std::max(0, H)));
    QRect r = area.translated(clamped - lastPosition);
    lastPosition = clamped;
    const auto keepLeftTop = [&] {
        if (r.left() < B)
            r.moveLeft(B);
        if (r.top() < B)
            r.moveTop(B);
    };
    keepLeftTop();
    if (r.right() > W + B - 1)
        r.moveRight(W + B - 1);
    if (r.bottom() > H + B - 1)
        r.moveBottom(H + B - 1);
    // An area larger than the region ends at its left and top.
    keepLeftTop();
    return r;
}

QRect KAreaEditor::Resize(const QRect& area, int zone, const QPoint& point, const QSize& minimum)
{
    QRect r = area;
    if (zone & Left)
        r = LeftEdge(r, point, minimum.width());
    else if (zone & Right)
        r = RightEdge(r, point, minimum.width());
    if (zone & Top)
        r = TopEdge(r, point, minimum.height());
    else if (zone & Bottom)
        r = BottomEdge(r, point, minimum.height());
    return r;
}

QRect KAreaEditor::LeftEdge(QRect r, const QPoint& point, int minimum)
{
    r.setLeft(LowEdge(point.x(), m_border, r.right(), minimum));
    lastPosition.setX(r.left());
    return r;
}

QRect KAreaEditor::RightEdge(QRect r, const QPoint& point, int minimum)
{
    r.setRight(HighEdge(point.x(), r.left(), m_content.width() + m_border - 1, minimum));
    lastPosition.setX(r.right());
    return r;
}

QRect KAreaEditor::TopEdge(QRect r, const QPoint& point, int minimum)
{
    r.setTop(LowEdge(point.y(), m_border, r.bottom(), minimum));
    lastPosition.setY(r.top());
    return r;
}

QRect KAreaEditor::BottomEdge(QRect r, const QPoint& point, int minimum)
{
    r.setBottom(HighEdge(point.y(), r.top(), m_content.height() + m_border - 1, minimum));
    lastPosition.setY(r.bottom());
    return r;
}

} // namespace Ky
