#pragma once

#include "scenerender.h"

#include <QHash>
#include <QImage>
#include <QRect>

#include <array>
#include <unordered_map>
#include <vector>

namespace Ky {

// A texture or surface: 32-bit pixels and a count of their changes.
struct KSceneImage
{
    QImage pixels; // Format_ARGB32
    quint64 version = 0;
};

// A picture session: which texture it shows, where, with which effects.
struct KSceneSession
{
    quint32 texture = 0;
    std::array<quint32, SceneEffectFieldCount> effect{};
    QRect place;
    QRect source;
    quint32 key = 0;
    quint32 fill = 0;
    quint32 area = 0;   // area id it plays in, 0 when none
    int lastRandom = 0; // the last effect random picked, never picked twice in a row
    // The picture scaled to its place, made again only when one of the inputs changes.
    QImage prepared;
    bool preparedValid = false;
    quint64 preparedVersion = 0;
    quint32 preparedFill = 0;
    quint64 preparedAlphaEpoch = 0;
};

// An area of the frame with its play order of pictures and where it stands in it.
struct KSceneArea
{
    quint32 handle = 0;
    quint32 id = 0; // 0 until registered
    QRect rect;
    int alpha = 255;
    int layer = -1;
    quint64 order = 0; // creation order, breaks ties between layers
    std::array<quint32, 6> values{};
    std::vector<quint32> pictures;
    int current = 0;
    ScenePhase phase = ScenePhaseDisplay;
    qint64 elapsed = 0;
    int effectInUse = 0;
    bool roundDone = false;
    // A picture that ended with "don't clear" stays under the next one until that one has
    // entered.
    QImage residual;
    QRect residualPlace;
    QImage scratch; // for areas drawn with their own opacity
};

// An event for the window, posted once the lock is released.
struct KScenePending
{
    quint32 wParam;
    int lParam;
};

// Every object of the render service by its handle, and the areas in drawing order. Handles
// come from one counter that keeps counting across Clear, so a stale handle never names a new
// object. Not locked: the compositor holds its lock around every use.
class KSceneTables
{
public:
    quint32 NextHandle();
    KSceneArea* AreaById(quint32 areaId);
    const KSceneArea* AreaById(quint32 areaId) const;
    // The session picture when it plays in the area areaId (and that area in *area).
    KSceneSession* SessionIn(quint32 areaId, quint32 picture, KSceneArea** area);
    KSceneSession* Session(quint32 picture);
    // Sorts the registered areas by layer (bottom first) when a layer or the set changed.
    void SortAreas();
    void Clear();

    QHash<quint32, KSceneImage> textures;
    QHash<quint32, KSceneImage> surfaces;
    // Node-based maps: areas and sessions are held by pointer while other entries come and go.
    std::unordered_map<quint32, KSceneSession> sessions;
    std::unordered_map<quint32, KSceneArea> areas; // by handle
    QHash<quint32, quint32> areaIds;               // area id -> handle
    std::vector<KSceneArea*> drawOrder;            // registered areas, bottom first
    bool orderDirty = false;
    quint64 nextOrder = 0;

private:
    quint32 m_nextHandle = 0;
};

} // namespace Ky
