/*
 * Keeps the frame renderers of two scenes, the ordinary program and the global program, each as an
 * ordered list of node and renderer pairs that this object owns and deletes. AddScene fills a
 * scene's list from the program's areas and gives them layers, with ordinary areas stacked after
 * as many layers as the global program has areas at that moment. InitUnfinishList records which
 * ordinary area renderers still have to play through. HandleEvent and AreaPlayFinish then strike
 * renderers off that list as the render service reports them finished, and SceneRenderFinish is
 * emitted when the list empties. StepClock drives the same engine timers and events by hand for
 * stepped playback.
 */
#include "kprogramplay.h"

#include "iframerender.h"
#include "kframetimer.h"
#include "klevel.h"
#include "knode.h"
#include "kpluginmanager.h"
#include "krenderevent.h"
#include "kscenenode.h"
#include "scenerender.h"

#include <QCoreApplication>

#include <algorithm>

namespace Ky {

namespace {

bool IsArea(KNode* node)
{
    return node && node->Level() == LEVEL_AREA;
}

// Sends the window's posted events first, then runs the other pending events without user input,
// so clicks and keys cannot act while the clock is stepped.
void Deliver(QObject* window)
{
    if (window)
        QCoreApplication::sendPostedEvents(window);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

KProgramPlay::KProgramPlay(QObject* parent) : QObject(parent)
{
}

KProgramPlay::~KProgramPlay()
{
    // Both scenes are removed, so every owned renderer is stopped and deleted.
    RemoveScene(Ordinary);
    RemoveScene(Global);
}

void KProgramPlay::Destroy(IFrameRender* renderer)
{
    // The renderer leaves the unfinished list before it is deleted, so PlayFinish and
    // AreaPlayFinish never touch a deleted pointer.
    m_unfinished.erase(std::remove(m_unfinished.begin(), m_unfinished.end(), renderer),
                       m_unfinished.end());
    renderer->Stop();
    delete renderer;
}

void KProgramPlay::Enter(Renderers& map, KNode* node, IFrameRender* renderer)
{
    for (auto& entry : map) {
        if (entry.first == node) {
            // Entering the same renderer twice keeps it; a different one replaces and destroys the
            // old one, so each node keeps at most one renderer.
            if (entry.second != renderer)
                Destroy(entry.second);
            entry.second = renderer;
            return;
        }
    }
    map.emplace_back(node, renderer);
}

KSceneNode* KProgramPlay::AddScene(KNode* node, Scene scene)
{
    // A new global scene starts with no global layer count, so its own areas take layers from 1,
    // and the count is set again from its areas after the loop.
    if (scene == Global)
        m_globalLayers = -1;
    RemoveScene(scene);
    if (!node)
        return nullptr;
    KSceneNode* program = node->GetSceneNode();
    // A node without a program leaves the scene empty but still marks the state as running.
    if (!program) {
        m_state = Running;
        return nullptr;
    }
    KPluginManager* plugins = KPluginManager::instance();
    Renderers& map = Map(scene);
    if (IFrameRender* own = plugins->GetFrameRender(program)) {
        own->Start();
        Enter(map, program, own);
    }
    // Each area has the layer of its place among the areas, as UpdateLayer gives them.
    const int first = m_globalLayers > 0 ? m_globalLayers + 1 : 1;
    int areas = 0;
    for (KNode* area : program->children()) {
        if (!IsArea(area))
            continue;
        const int layer = first + areas++;
        IFrameRender* renderer = plugins->GetFrameRender(area);
        if (!renderer)
            continue;
        renderer->Start();
        renderer->SetLayer(layer);
        Enter(map, area, renderer);
    }
    m_scenes[scene] = program;
    if (scene == Global)
        m_globalLayers = areas;
    m_state = Running;
    return program;
}

void KProgramPlay::RemoveScene(Scene scene)
{
    Renderers map;
    // The scene's list is swapped out and emptied before its renderers stop, so nothing reached
    // while stopping them finds the renderers that are being deleted.
    map.swap(Map(scene));
    if (scene == Ordinary)
        m_unfinished.clear();
    for (auto& entry : map) {
        entry.second->Stop();
        delete entry.second;
    }
    m_scenes[scene] = nullptr;
    // Set even when the other scene is still showing.
    m_state = Cleared;
}

KSceneNode* KProgramPlay::SceneNode(Scene scene) const
{
    return m_scenes[scene];
}

void KProgramPlay::Pause(Scene scene)
{
    // TogglePause switches each renderer, so a second call resumes the scene; the stored state is
    // left unchanged.
    for (auto& entry : Map(scene))
        entry.second->TogglePause();
}

IFrameRender* KProgramPlay::AddFrame(KNode* area)
{
    IFrameRender* renderer = area ? KPluginManager::instance()->GetFrameRender(area) : nullptr;
    if (!renderer)
        return nullptr;
    renderer->Start();
    Enter(m_ordinary, area, renderer);
    return renderer;
}

IFrameRender* KProgramPlay::EnsureFrame(KNode* node)
{
    if (IFrameRender* renderer = Frame(node, Ordinary))
        return renderer;
    if (!node)
        return nullptr;
    IFrameRender* renderer = KPluginManager::instance()->GetFrameRender(node);
    if (renderer)
        Enter(m_ordinary, node, renderer);
    return renderer;
}

IFrameRender* KProgramPlay::Frame(KNode* node, Scene scene) const
{
    for (const auto& entry : Map(scene)) {
        if (entry.first == node)
            return entry.second;
    }
    return nullptr;
}

void KProgramPlay::DropFrame(KNode* area)
{
    const auto found = std::find_if(m_ordinary.begin(), m_ordinary.end(),
                                    [area](const auto& entry) { return entry.first == area; });
    if (found == m_ordinary.end())
        return;
    IFrameRender* renderer = found->second;
    // The entry is erased before the renderer is destroyed, so the list never holds a deleted
    // pointer.
    m_ordinary.erase(found);
    Destroy(renderer);
}

void KProgramPlay::UpdateLayer()
{
    KSceneNode* program = m_scenes[Ordinary];
    if (!program)
        return;
    // The same layers as when the program was added: above the program's own renderer (layer
    // 0) and above the global program's areas.
    int layer = m_globalLayers > 0 ? m_globalLayers + 1 : 1;
    for (KNode* area : program->children()) {
        if (!IsArea(area))
            continue;
        if (IFrameRender* renderer = Frame(area, Ordinary))
            renderer->SetLayer(layer);
        ++layer;
    }
}

void KProgramPlay::InitUnfinishList(bool restart)
{
    m_unfinished.clear();
    KSceneNode* program = m_scenes[Ordinary];
    for (auto& entry : m_ordinary) {
        // The program's own renderer is not an area and never counts towards the pass.
        if (entry.first == program)
            continue;
        if (restart)
            entry.second->Replay();
        // Renderers already finished are not listed; if none are left, AreaPlayFinish never emits
        // SceneRenderFinish, while PlayFinish answers true for the empty list.
        if (!entry.second->IsPlayFinish())
            m_unfinished.push_back(entry.second);
    }
}

bool KProgramPlay::PlayFinish() const
{
    return std::all_of(m_unfinished.begin(), m_unfinished.end(),
                       [](IFrameRender* renderer) { return renderer->IsPlayFinish(); });
}

KProgramPlay::Event KProgramPlay::HandleEvent(QEvent* event)
{
    if (!event || event->type() != KRenderEvent::eventType())
        return Event::Other;
    const auto* render = static_cast<KRenderEvent*>(event);
    // Only frame id 0 carries the device messages; any other event with frame id 0 goes on to
    // AreaPlayFinish as "every area has finished".
    if (render->wParam() == 0 && render->lParam() == KRenderEvent::DeviceLost)
        return Event::DeviceLost;
    if (render->wParam() == 0 && render->lParam() == KRenderEvent::DeviceRestored)
        return Event::DeviceRestored;
    AreaPlayFinish(render->wParam(), render->lParam());
    return Event::Area;
}

void KProgramPlay::AreaPlayFinish(quint32 frameId, int pictureIndex)
{
    if (frameId == 0) {
        // Copies: a renderer may change the scenes from inside.
        const Renderers ordinary = m_ordinary;
        const Renderers global = m_global;
        for (const auto& entry : ordinary)
            entry.second->AllFinish();
        for (const auto& entry : global)
            entry.second->AllFinish();
        return;
    }
    // The first ordinary renderer whose session matches takes the report, and the global renderers
    // are searched only when none matches; global reports never touch the unfinished list.
    for (const auto& entry : m_ordinary) {
        IFrameRender* renderer = entry.second;
        if (renderer->GetSession() != frameId)
            continue;
        renderer->PictureFinish(pictureIndex);
        if (!renderer->IsPlayFinish())
            return;
        const auto found = std::find(m_unfinished.begin(), m_unfinished.end(), renderer);
        // Only the area that empties the list ends the pass, not every later report.
        if (found != m_unfinished.end()) {
            m_unfinished.erase(found);
            if (m_unfinished.empty())
                Q_EMIT SceneRenderFinish();
        }
        return;
    }
    for (const auto& entry : m_global) {
        if (entry.second->GetSession() == frameId) {
            entry.second->PictureFinish(pictureIndex);
            return;
        }
    }
}

void KProgramPlay::StepClock(QObject* window, int ms, int interval)
{
    // An interval of at least 1 keeps the loop moving: ms 50 with interval 20 runs steps of 20, 20
    // and 10, and ms 0 or less runs no step.
    interval = std::max(1, interval);
    for (int done = 0; done < ms;) {
        const int step = std::min(interval, ms - done);
        // The engines put the frames due by then into their textures before it is composed.
        KFrameTimer::Advance(step);
        // Events raised by the timer advance are delivered before the frame is composed, and those
        // raised by composing are delivered after it.
        Deliver(window);
        StepRenderer(step);
        done += step;
        Deliver(window);
    }
}

} // namespace Ky
