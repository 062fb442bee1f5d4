/*
 * Holds one render-service area with at most one still picture, and always releases the picture
 * before the area.
 */
#include "kstillarea.h"

#include "scenerender.h"

namespace Ky {

bool KStillArea::Create(const QRect& rect, int alpha, int layer, quint32 background)
{
    Free();
    return m_area.Create(rect, alpha, layer, background);
}

bool KStillArea::AddPicture(const QSize& textureSize, const QRect& place)
{
    // The check refuses when there is no area or a picture already exists, keeping at most one.
    // Empty sizes are refused too.
    if (!m_area.id() || m_picture.session() || textureSize.isEmpty() || place.isEmpty())
        return false;
    // Every effect slot is 0 except the hold, so the picture appears at once and stays until it is
    // freed.
    const quint32 effect[SceneEffectFieldCount] = {0, 0, 0, 0, 0, SceneHoldForever};
    return m_picture.Create(m_area.id(), textureSize, textureSize, effect, place, SceneKeyNone,
                            SceneFillStretch);
}

void KStillArea::Upload(const QImage& image)
{
    m_picture.Upload(image);
}

void KStillArea::SetLayer(int layer)
{
    m_area.SetLayer(layer);
}

void KStillArea::Free()
{
    m_picture.Release();
    m_area.Release();
}

} // namespace Ky
