/*
 * Lookups and upkeep for the render tables. Handles come from a counter that skips 0, area ids map
 * to area handles, sessions are found by picture handle, and the draw order is re-sorted only when
 * marked dirty.
 */
#include "kscenetables.h"

#include <algorithm>
#include <climits>

namespace Ky {

quint32 KSceneTables::NextHandle()
{
    // 0 means no handle, so the counter skips it when it wraps around.
    if (++m_nextHandle == 0)
        ++m_nextHandle;
    return m_nextHandle;
}

KSceneArea* KSceneTables::AreaById(quint32 areaId)
{
    const auto id = areaIds.constFind(areaId);
    // Id 0 never resolves, and neither does an id whose handle no longer has an area.
    if (areaId == 0 || id == areaIds.constEnd())
        return nullptr;
    const auto area = areas.find(id.value());
    return area == areas.end() ? nullptr : &area->second;
}

const KSceneArea* KSceneTables::AreaById(quint32 areaId) const
{
    return const_cast<KSceneTables*>(this)->AreaById(areaId);
}

KSceneSession* KSceneTables::SessionIn(quint32 areaId, quint32 picture, KSceneArea** area)
{
    KSceneArea* a = AreaById(areaId);
    KSceneSession* session = Session(picture);
    if (!a || !session || session->area != areaId)
        return nullptr;
    if (area)
        *area = a;
    return session;
}

KSceneSession* KSceneTables::Session(quint32 picture)
{
    const auto session = sessions.find(picture);
    return picture == 0 || session == sessions.end() ? nullptr : &session->second;
}

void KSceneTables::SortAreas()
{
    if (!orderDirty)
        return;
    std::stable_sort(drawOrder.begin(), drawOrder.end(),
                     [](const KSceneArea* a, const KSceneArea* b) {
                         // Negative layers count as the highest and so sort last, drawn on top;
                         // equal layers keep creation order.
                         const int la = a->layer < 0 ? INT_MAX : a->layer;
                         const int lb = b->layer < 0 ? INT_MAX : b->layer;
                         return la != lb ? la < lb : a->order < b->order;
                     });
    orderDirty = false;
}

void KSceneTables::Clear()
{
    textures.clear();
    surfaces.clear();
    drawOrder.clear();
    areaIds.clear();
    areas.clear();
    sessions.clear();
    // nextOrder is not reset here, so areas created after a Clear still sort after earlier ones.
    orderDirty = false;
}

} // namespace Ky
