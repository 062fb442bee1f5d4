/*
 * Moves each registered area through its pictures' display, hold and clear phases against elapsed
 * milliseconds. It queues a notification each time a picture finishes clearing, and another once
 * every area with pictures has finished a round. Phase lengths come from each session's effect
 * array, and the effect in use is resolved when a phase begins. A picture that is not cleared is
 * prepared by the painter and kept as the area's residual image.
 */
#include "ksceneclock.h"

#include "keffectgeometry.h"
#include "krenderevent.h"
#include "kscenepainter.h"

#include <algorithm>

namespace Ky {

KSceneClock::KSceneClock(KSceneTables& tables, KScenePainter& painter)
    : m_tables(tables), m_painter(painter)
{
}

// Rewinds to the first picture; keepResidual leaves a kept picture showing under the new one.
void KSceneClock::RestartArea(KSceneArea& area, bool keepResidual)
{
    area.current = 0;
    area.roundDone = false;
    if (!keepResidual)
        area.residual = QImage();
    area.phase = ScenePhaseDisplay;
    area.elapsed = 0;
    area.effectInUse = 0;
    if (!area.pictures.empty())
        BeginPhase(area, ScenePhaseDisplay);
}

void KSceneClock::BeginPhase(KSceneArea& area, ScenePhase phase)
{
    area.phase = phase;
    area.elapsed = 0;
    area.effectInUse = 0;
    KSceneSession* session = m_tables.Session(area.pictures[size_t(area.current)]);
    if (!session)
        return;
    if (phase == ScenePhaseDisplay)
        area.effectInUse = ResolveEffect(*session, int(session->effect[SceneDisplayEffect]));
    else if (phase == ScenePhaseClear)
        area.effectInUse = ResolveEffect(*session, int(session->effect[SceneClearEffect]));
}

// m_random is one state shared by all sessions, while lastRandom is kept per session, so only a
// session's own consecutive picks differ.
int KSceneClock::ResolveEffect(KSceneSession& session, int effect)
{
    if (effect == EffectRandom) {
        // xorshift: reproducible runs, and never the same effect twice in a row.
        constexpr int count = KEffectGeometry::LastDrawn - KEffectGeometry::FirstDrawn + 1;
        int pick = 0;
        do {
            m_random ^= m_random << 13;
            m_random ^= m_random >> 17;
            m_random ^= m_random << 5;
            pick = KEffectGeometry::FirstDrawn + int(m_random % count);
        } while (pick == session.lastRandom);
        session.lastRandom = pick;
        return pick;
    }
    if (effect >= KEffectGeometry::FirstDrawn && effect <= KEffectGeometry::LastDrawn)
        return effect;
    return EffectImmediate; // immediate, don't clear and unknown identifiers
}

// A hold at or above SceneHoldForever returns -1, which makes AdvanceArea wait; immediate effects
// make display and clear take 0.
qint64 KSceneClock::PhaseDuration(const KSceneArea& area, const KSceneSession& session)
{
    switch (area.phase) {
    case ScenePhaseDisplay:
        return area.effectInUse == EffectImmediate ? 0 : session.effect[SceneDisplayDuration];
    case ScenePhaseHold:
        return session.effect[SceneHold] >= SceneHoldForever ? -1
                                                             : qint64(session.effect[SceneHold]);
    case ScenePhaseClear:
        return area.effectInUse == EffectImmediate ? 0 : session.effect[SceneClearDuration];
    case ScenePhaseWaiting:
        break;
    }
    return 0;
}

void KSceneClock::Advance(qint64 ms, std::vector<KScenePending>& pending)
{
    for (KSceneArea* area : m_tables.drawOrder)
        AdvanceArea(*area, ms, pending);
    CheckAllFinished(pending);
}

// With display 300, elapsed 100 and ms 500, the step passes 300 so 300 ms remain and hold begins;
// with a hold of 1000, 0 + 300 is short of it, so elapsed becomes 300.
void KSceneClock::AdvanceArea(KSceneArea& area, qint64 ms, std::vector<KScenePending>& pending)
{
    // Each picture may finish at most once per step, so pictures without any duration cannot
    // spin the clock.
    size_t budget = area.pictures.size();
    while (!area.pictures.empty()) {
        KSceneSession* session = m_tables.Session(area.pictures[size_t(area.current)]);
        if (!session)
            return;
        const qint64 duration = PhaseDuration(area, *session);
        if (duration < 0)
            return;
        if (area.elapsed + ms < duration) {
            area.elapsed += ms;
            return;
        }
        // The max guards an elapsed time already past the duration, such as one shortened by
        // UpdateEffect while running.
        ms -= std::max<qint64>(0, duration - area.elapsed);
        switch (area.phase) {
        case ScenePhaseDisplay:
            area.residual = QImage(); // the new picture has covered the one that stayed
            BeginPhase(area, ScenePhaseHold);
            break;
        case ScenePhaseHold:
            if (session->effect[SceneClearEffect] == EffectDontClear)
                Keep(area, *session);
            BeginPhase(area, ScenePhaseClear);
            break;
        case ScenePhaseClear:
            pending.push_back({area.id, area.current});
            if (area.current == int(area.pictures.size()) - 1)
                area.roundDone = true;
            area.current = (area.current + 1) % int(area.pictures.size());
            BeginPhase(area, ScenePhaseDisplay);
            if (--budget == 0)
                return;
            break;
        case ScenePhaseWaiting:
            return;
        }
    }
}

void KSceneClock::KeepIfNotCleared(KSceneArea& area, KSceneSession& session, int index)
{
    if (index == area.current && area.phase != ScenePhaseDisplay &&
        session.effect[SceneClearEffect] == EffectDontClear)
        Keep(area, session);
}

void KSceneClock::Keep(KSceneArea& area, KSceneSession& session)
{
    if (m_painter.Prepare(session)) {
        area.residual = session.prepared;
        area.residualPlace = session.place;
    }
}

// Returns as soon as any area with pictures has not finished its round; areas without pictures are
// ignored, and nothing is queued when none has any. When all have finished, their flags are
// cleared and one AllAreasFinished event is queued.
void KSceneClock::CheckAllFinished(std::vector<KScenePending>& pending)
{
    bool any = false;
    for (const KSceneArea* area : m_tables.drawOrder) {
        if (area->pictures.empty())
            continue;
        if (!area->roundDone)
            return;
        any = true;
    }
    if (!any)
        return;
    for (KSceneArea* area : m_tables.drawOrder)
        area->roundDone = false;
    pending.push_back({0, KRenderEvent::AllAreasFinished});
}

} // namespace Ky
