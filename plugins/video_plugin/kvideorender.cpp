#include "kvideorender.h"

#include "klogging.h"
#include "kvideonode.h"
#include "player.h"
#include "scenerender.h"

#include <QFileInfo>

namespace Ky::KVideoPlugin {

KVideoRender::KVideoRender(KVideoNode* node) : m_node(node)
{
    m_restart.setSingleShot(true);
    m_restart.setInterval(0);
    connect(&m_restart, &QTimer::timeout, this, [this] {
        if (m_area)
            Start(m_area);
    });
    if (!node)
        return;
    const auto later = [this] {
        if (m_area)
            m_restart.start();
    };
    connect(node, &KVideoNode::VideoChanged, this, later);
    connect(node, &KVideoNode::KeepRatioChanged, this, later);
    connect(node, &KVideoNode::VolumeChanged, this, [this](int volume) {
        if (m_player)
            m_player->SetPlayVolume(volume);
    });
}

KVideoRender::~KVideoRender()
{
    Stop();
}

void KVideoRender::Start(quint32 area)
{
    Stop();
    m_area = area;
    m_reported = false;
    if (!m_node)
        return;
    const QString file = m_node->GetVideo();
    if (!QFileInfo(file).isFile()) {
        m_state = RENDER_FILE_MISSING;
        return;
    }
    const KMediaInfo& info = m_node->LoadInfo();
    if (!info.ok()) {
        // Replaced by something libvlc cannot play since it was added: the area passes over
        // it as over a missing file, instead of trying it again and again.
        qCWarning(lcPlugins).noquote() << info.error;
        m_state = RENDER_FILE_MISSING;
        return;
    }
    m_state = RENDER_BY_ENGINE;
    m_player = std::make_unique<Player>();
    connect(m_player.get(), &Player::PlayFinish, this, &KVideoRender::OnFinish);
    if (info.hasVideo) {
        // The content starts where the area's border ends.
        const int border = m_node->FrameHeight();
        m_player->Init(file, m_node->GetVolume(), area, info.videoSize, m_node->Size(),
                       QPoint(border, border), m_node->IsKeepRatio() ? 1 : 0);
    } else {
        m_player->Init(file, m_node->GetVolume());
    }
    m_player->Start();
    if (m_paused)
        m_player->Pause(1);
}

void KVideoRender::OnFinish()
{
    // The picture stays up until the area moves on to its next content.
    if (m_reported || !m_area)
        return;
    m_reported = true;
    NotifyPlayManagerPlayFinish(m_area);
}

void KVideoRender::Pause()
{
    m_paused = !m_paused;
    if (m_player)
        m_player->Pause(m_paused ? 1 : 0);
}

void KVideoRender::Stop()
{
    m_restart.stop();
    if (m_player) {
        m_player->disconnect(this);
        m_player->Stop();
        m_player.reset();
    }
}

} // namespace Ky::KVideoPlugin
