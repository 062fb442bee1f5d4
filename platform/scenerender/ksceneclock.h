#pragma once

#include "kscenetables.h"

#include <vector>

namespace Ky {

class KScenePainter;

// The play clock of the areas: each picture's display effect, hold and clear effect in turn,
// the finished-picture events they give, and what random effects become.
class KSceneClock
{
public:
    KSceneClock(KSceneTables& tables, KScenePainter& painter);

    // Back to the area's first picture; keepResidual keeps a picture left by "don't clear".
    void RestartArea(KSceneArea& area, bool keepResidual = false);
    void BeginPhase(KSceneArea& area, ScenePhase phase);
    // The effect to draw for an effect identifier: random picks one, never the same twice in
    // a row for a picture; immediate, "don't clear" and unknown identifiers draw at once.
    int ResolveEffect(KSceneSession& session, int effect);
    // Milliseconds the area's running phase lasts; -1 for a hold without end.
    static qint64 PhaseDuration(const KSceneArea& area, const KSceneSession& session);
    // Moves every registered area on by ms, collecting the events to post.
    void Advance(qint64 ms, std::vector<KScenePending>& pending);
    // A picture taken out of its area: one that keeps its place when it ends ("don't clear")
    // and had fully appeared stays until the next one covers it.
    void KeepIfNotCleared(KSceneArea& area, KSceneSession& session, int index);

private:
    void AdvanceArea(KSceneArea& area, qint64 ms, std::vector<KScenePending>& pending);
    void CheckAllFinished(std::vector<KScenePending>& pending);
    void Keep(KSceneArea& area, KSceneSession& session);

    KSceneTables& m_tables;
    KScenePainter& m_painter;
    quint32 m_random = 0x2545F491u;
};

} // namespace Ky
