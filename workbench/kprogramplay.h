#pragma once

#include "kscenenode.h"
#include "kworkbench_global.h"

#include <QObject>
#include <QPointer>

#include <utility>
#include <vector>

class QEvent;

namespace Ky {

class IFrameRender;

// How a program plays on the render service, shared by the preview window and the snapshot
// tool: the frame renderers of the ordinary program (the one shown) and of the global program
// (shown beside it during playback), their layers, the areas that have not yet played through,
// and the routing of the service's finished-picture events to the renderer of their area.
class KWORKBENCH_EXPORT KProgramPlay : public QObject
{
    Q_OBJECT
public:
    enum Scene { Ordinary, Global };
    // Render state: scenes shown and running, paused, cleared.
    enum State { Running = 0, Paused = 1, Cleared = 2 };
    // What a render-service event was about.
    enum class Event { Other, DeviceLost, DeviceRestored, Area };

    explicit KProgramPlay(QObject* parent = nullptr);
    ~KProgramPlay() override;

    // Shows node's program as that scene, replacing what the scene showed; returns the
    // program, or null. The program's own renderer lies beneath; its areas take layers from 1,
    // or after the global program's areas.
    KSceneNode* AddScene(KNode* node, Scene scene);
    // Stops and destroys every renderer of the scene.
    void RemoveScene(Scene scene);
    KSceneNode* SceneNode(Scene scene) const;
    // Switches every renderer of the scene between running and paused.
    void Pause(Scene scene);

    // A renderer for an area added to the ordinary scene; null when its kind has none.
    IFrameRender* AddFrame(KNode* area);
    // The area's renderer in the ordinary scene, made (not started) when there is none.
    IFrameRender* EnsureFrame(KNode* node);
    IFrameRender* Frame(KNode* node, Scene scene) const;
    // Stops and destroys the area's renderer of the ordinary scene.
    void DropFrame(KNode* area);
    // Gives each area of the ordinary program the layer of its row.
    void UpdateLayer();

    int GlobalLayerCount() const { return m_globalLayers; }
    void SetGlobalLayerCount(int count) { m_globalLayers = count; }
    int State() const { return m_state; }
    void SetState(int state) { m_state = state; }

    // Called at the start of each program and pass: with restart every area starts over.
    void InitUnfinishList(bool restart);
    // True once every area on the unfinished list has played through.
    bool PlayFinish() const;

    // Routes a render-service event: area events reach their renderer, "every area has
    // finished" reaches every renderer. Device loss and restore are left to the caller.
    Event HandleEvent(QEvent* event);
    void AreaPlayFinish(quint32 frameId, int pictureIndex);

    // Moves the stepped play clock on by ms in steps of at most interval, the way the service's
    // frame clock would: the engine timers first, then one composed frame, delivering the
    // service's events to window after each.
    static void StepClock(QObject* window, int ms, int interval);

Q_SIGNALS:
    // Every area of the ordinary program has played through.
    void SceneRenderFinish();

private:
    using Renderers = std::vector<std::pair<KNode*, IFrameRender*>>;

    Renderers& Map(Scene scene) { return scene == Ordinary ? m_ordinary : m_global; }
    const Renderers& Map(Scene scene) const { return scene == Ordinary ? m_ordinary : m_global; }
    void Enter(Renderers& map, KNode* node, IFrameRender* renderer);
    void Destroy(IFrameRender* renderer);

    Renderers m_ordinary; // owned; in the order they were entered
    Renderers m_global;   // owned
    std::vector<IFrameRender*> m_unfinished;
    QPointer<KSceneNode> m_scenes[2];
    int m_globalLayers = -1;
    int m_state = Cleared;
};

} // namespace Ky
