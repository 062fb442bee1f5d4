#include "ksnapshotplayer.h"

#include "kframetimer.h"
#include "knode.h"
#include "player.h"
#include "scenerender.h"

#include <QCoreApplication>

#include <algorithm>

namespace Ky::Cli {

KSnapshotPlayer::KSnapshotPlayer(const QSize& screenSize, int interval)
    : m_interval(std::max(1, interval))
{
    // Animations follow the stepped play time, not the wall clock.
    KFrameTimer::SetStepped(true);
    m_ready =
        CreateRenderer() && InitRenderer(this, screenSize.width(), screenSize.height(), m_interval);
}

KSnapshotPlayer::~KSnapshotPlayer()
{
    m_play.RemoveScene(KProgramPlay::Ordinary);
    DestroyRenderer();
    KFrameTimer::SetStepped(false);
}

int KSnapshotPlayer::Play(KNode* program)
{
    if (!m_ready || !program)
        return 0;
    m_play.AddScene(program, KProgramPlay::Ordinary);
    QCoreApplication::sendPostedEvents(this);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return int(
        std::count_if(program->children().cbegin(), program->children().cend(),
                      [this](KNode* area) { return m_play.Frame(area, KProgramPlay::Ordinary); }));
}

QImage KSnapshotPlayer::FrameAt(int ms)
{
    if (!m_ready)
        return QImage();
    // Step at the frame period, as the clock of the preview would, so that every
    // event reaches its renderer before the next frame is composed.
    if (ms > m_now) {
        KProgramPlay::StepClock(this, ms - m_now, m_interval);
        m_now = ms;
    }
    // Videos put up the frame of this moment (decoded from their start), then the frame is
    // composed again with it.
    Player::ShowSteppedFrames();
    StepRenderer(0);
    return CaptureRenderFrame();
}

bool KSnapshotPlayer::event(QEvent* event)
{
    if (m_play.HandleEvent(event) != KProgramPlay::Event::Other)
        return true;
    return QObject::event(event);
}

} // namespace Ky::Cli
