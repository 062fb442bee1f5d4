#include "playmanager.h"

#include "kcontrollernode.h"
#include "kframetimer.h"
#include "klogging.h"
#include "kscenenode.h"
#include "kshow.h"
#include "scenerender.h"

namespace Ky {

PlayManager* PlayManager::instance_ = nullptr;

namespace {

constexpr int kTickMs = 1000;

// The "Enter:" and "Exit:" trace lines of the play manager.
void Trace(const char* word, const char* function, int line)
{
    qCDebug(lcPlayback).noquote() << word << "playmanager.cpp"
                                  << ":" << function << ":" << line;
}

} // namespace

PlayManager* PlayManager::instance()
{
    if (!instance_)
        instance_ = new PlayManager;
    return instance_;
}

void PlayManager::Destroy()
{
    delete instance_;
    instance_ = nullptr;
}

PlayManager::PlayManager()
{
    m_timer = new KFrameTimer;
    m_timer->setParent(this);
    connect(m_timer, &KFrameTimer::timeout, this, &PlayManager::PlayTimerTick);
    connect(KShow::instance(), &KShow::SceneRenderFinish, this, &PlayManager::ScenePlayFinish);
    m_source = [] { return KShow::instance()->SelectedNode(); };
}

PlayManager::~PlayManager()
{
    m_timer->stop();
}

void PlayManager::SetCurrentNodeSource(std::function<KNode*()> source)
{
    if (source)
        m_source = std::move(source);
}

void PlayManager::SetStatus(int status)
{
    m_status = status;
    SetPlayStatus(status);
    Q_EMIT PlayStatusChanged();
}

bool PlayManager::Play(int index)
{
    if (!m_screen || index < 0 || index >= m_screen->children().size())
        return false;
    auto* program = qobject_cast<KSceneNode*>(m_screen->children().at(index));
    if (!program || program == m_current)
        return false;
    const int mode = program->PlayMode();
    const int limit =
        mode == KSceneNode::PLAY_LOOP ? program->GetPlayTimes() : program->PlayeTime();
    if (limit <= 0) {
        // Checked before the stage is cleared, so the program that plays keeps playing.
        Trace("Exit:", "Ky::PlayManager::Play", __LINE__);
        return false;
    }
    KShow* show = KShow::instance();
    m_current = program;
    show->RemoveOrdinaryScene();
    m_mode = mode;
    m_counter = 0;
    m_limit = limit;
    show->AddOrdinaryScene(program);
    show->InitUnfinishList(false);
    if (show->PlayFinish()) {
        // Nothing in it plays: the program is passed over like one of no length.
        show->RemoveOrdinaryScene();
        m_current = nullptr;
        return false;
    }
    return true;
}

void PlayManager::Resume()
{
    KShow* show = KShow::instance();
    if (show->GetPlayStatus() == KProgramPlay::Paused)
        show->PauseRender(); // the second call lets the renderers run again
    SetStatus(Playing);
    show->SetPlayStatus(KProgramPlay::Running);
    m_timer->start(kTickMs);
}

void PlayManager::Play()
{
    KShow* show = KShow::instance();
    if (show->GetPlayStatus() == KProgramPlay::Paused && m_status == Paused) {
        Resume();
        return;
    }
    show->RemoveOrdinaryScene();
    show->RemoveGlobalScene();
    m_current = nullptr;
    m_selected = m_source ? m_source() : nullptr;
    if (!m_selected)
        return;
    m_screen = m_selected->GetScreenNode();
    if (!m_screen) {
        Trace("Enter:", "Ky::PlayManager::Play", __LINE__);
        return;
    }
    const int n = int(m_screen->children().size());
    if (n > 0) {
        auto* first = qobject_cast<KSceneNode*>(m_screen->children().at(0));
        m_hasGlobal = first && first->GlobalScene();
        m_index = m_hasGlobal ? 1 : 0;
        if (m_hasGlobal)
            show->AddGlobalScene(first);
        for (; m_index < n; ++m_index) {
            if (Play(m_index))
                break;
        }
        m_index = qMin(m_index, n - 1);
        m_counter = 0;
    }
    if (!m_current && !show->GlobalScene()) {
        // No program of the screen has anything to play.
        m_timer->stop();
        StopSteps();
        return;
    }
    Resume();
}

void PlayManager::PlayNext()
{
    if (!m_screen) {
        Trace("Enter:", "Ky::PlayManager::PlayNext", __LINE__);
        return;
    }
    Step(+1);
}

void PlayManager::PlayPrevious()
{
    if (!m_screen) {
        Trace("Enter:", "Ky::PlayManager::PlayPrevious", __LINE__);
        return;
    }
    Step(-1);
    m_counter = 0;
}

void PlayManager::Step(int direction)
{
    // Next and previous belong to playback; while stopped the preview is the editor's.
    if (m_status == Stopped)
        return;
    if (m_status == Paused)
        Resume();
    const int n = int(m_screen->children().size());
    const int first = m_hasGlobal ? 1 : 0;
    KSceneNode* before = m_current;
    const int beforeIndex = m_index;
    for (int attempt = 0; attempt < n; ++attempt) {
        m_index += direction;
        if (m_index >= n)
            m_index = first;
        else if (m_index < first)
            m_index = n - 1;
        if (Play(m_index))
            return;
    }
    // A candidate with nothing to play took the stage and left it empty: the program that
    // played comes back.
    if (before && !m_current) {
        m_index = beforeIndex;
        Play(m_index);
    }
    if (!m_current && !KShow::instance()->GlobalScene()) {
        m_timer->stop();
        StopSteps();
    }
}

void PlayManager::Pause()
{
    // A second pause would switch the renderers back to running.
    if (m_status != Playing)
        return;
    SetStatus(Paused);
    KShow::instance()->PauseRender();
    m_timer->stop();
}

void PlayManager::Stop()
{
    m_timer->stop();
    StopSteps();
}

void PlayManager::StopSteps()
{
    KShow* show = KShow::instance();
    SetStatus(Stopped);
    show->RemoveOrdinaryScene();
    show->RemoveGlobalScene();
    show->SelectNodeChang(m_selected);
    m_current = nullptr;
}

void PlayManager::PlayTimerTick()
{
    if (m_status == Playing)
        m_timer->start(kTickMs);
    KShow* show = KShow::instance();
    if (m_mode != KSceneNode::PLAY_FIXED_TIME || show->GetPlayStatus() != KProgramPlay::Running)
        return;
    if (++m_counter < m_limit)
        return;
    // The global program stays shown: it plays beside every program, not in turns.
    show->RemoveOrdinaryScene();
    m_current = nullptr;
    ScenePlayFinish();
}

void PlayManager::ScenePlayFinish()
{
    if (m_status != Playing || !m_screen)
        return;
    KShow* show = KShow::instance();
    if (m_mode == KSceneNode::PLAY_FIXED_TIME) {
        if (m_counter < m_limit)
            return; // the areas go on by themselves until the time is up
        show->RemoveOrdinaryScene();
        m_current = nullptr;
        PlayNext();
        return;
    }
    if (m_counter + 1 < m_limit) {
        ++m_counter;
        show->InitUnfinishList(true);
        return;
    }
    KSceneNode* before = m_current;
    PlayNext();
    // The only program with something to play starts over after its passes.
    if (m_status == Playing && before && m_current == before) {
        m_counter = 0;
        show->InitUnfinishList(true);
    }
}

} // namespace Ky
