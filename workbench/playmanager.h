#pragma once

#include "kcontrollernode.h"
#include "kscenenode.h"
#include "kworkbench_global.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace Ky {

class KFrameTimer;

// Plays the programs of one screen in the preview one after another, in a loop, as the
// controller would: each program for a number of passes through its areas or for a fixed
// number of seconds. A global program (the screen's first, when it declares itself so) is
// shown beside every other program instead of taking a turn.
class KWORKBENCH_EXPORT PlayManager : public QObject
{
    Q_OBJECT
public:
    enum Status { Playing = 0, Paused = 1, Stopped = 2 };

    static PlayManager* instance();
    static void Destroy();

    // 0 playing, 1 paused, 2 stopped.
    int GetPlayStatus() const { return m_status; }

    // Where Play() starts: the project tree's current node. Until the main window sets it, the
    // node the preview shows (its last selection) is used.
    void SetCurrentNodeSource(std::function<KNode*()> source);

    // For the main window and tests: what plays and how far it has got.
    KSceneNode* CurrentProgram() const { return m_current; }
    int CurrentIndex() const { return m_index; }
    int Counter() const { return m_counter; }
    int Limit() const { return m_limit; }

Q_SIGNALS:
    void PlayStatusChanged();

public Q_SLOTS:
    void Play();
    void Pause();
    void Stop();
    void PlayNext();
    void PlayPrevious();
    void PlayTimerTick();
    void ScenePlayFinish();

private:
    PlayManager();
    ~PlayManager() override;

    bool Play(int index);
    void Step(int direction);
    void Resume();
    void StopSteps();
    void SetStatus(int status);

    QPointer<KNode> m_selected;
    QPointer<KControllerNode> m_screen;
    int m_index = 0;
    bool m_hasGlobal = false;
    QPointer<KSceneNode> m_current;
    KFrameTimer* m_timer = nullptr; // 1000 ms, restarted at each tick while playing
    int m_limit = 0;
    int m_counter = 0;
    int m_mode = 0;
    int m_status = Stopped;
    std::function<KNode*()> m_source;

    static PlayManager* instance_;
};

} // namespace Ky
