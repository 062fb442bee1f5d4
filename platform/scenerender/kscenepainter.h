#pragma once

#include "keffectgeometry.h"
#include "kscenetables.h"

class QPainter;

namespace Ky {

// Composes the frame: each area's background, the picture a "don't clear" left, and the
// running picture at the point its effect has reached, areas bottom first, with the focus
// outline on top.
class KScenePainter
{
public:
    static constexpr QRgb Background = 0xFF000000; // an unlit sign

    explicit KScenePainter(KSceneTables& tables);

    // true: areas and pictures are blended by their alpha; false: drawn opaque.
    void SetAlpha(bool on);
    bool Alpha() const { return m_alpha; }
    void Reset();

    // Makes the session's picture at the size of its place, by its fill type, unless it is up
    // to date. False when there is nothing to draw.
    bool Prepare(KSceneSession& session);
    void Compose(QImage& frame, quint32 focus);

private:
    void DrawArea(QPainter& painter, KSceneArea& area, const QPoint& origin, const QRect& clip);
    void DrawImage(QPainter& painter, const QImage& image, const QRect& place,
                   const KEffectFrame& frame, const QPoint& origin, const QRect& clip);

    KSceneTables& m_tables;
    bool m_alpha = true;
    quint64 m_alphaEpoch = 1;
    KEffectFrame m_effectFrame;
};

} // namespace Ky
