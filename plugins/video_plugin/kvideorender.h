#pragma once

#include "icontentrender.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace Ky {
class Player;
} // namespace Ky

namespace Ky::KVideoPlugin {

class KVideoNode;

// Plays a video or sound content through a Player: pictures in the area's content place
// (inside its border), sound only for files without pictures. The picture holds until the
// media ends; then the renderer tells the play manager, once per play.
class KVideoRender : public QObject, public IContentRender
{
    Q_OBJECT
public:
    explicit KVideoRender(KVideoNode* node);
    ~KVideoRender() override;

    void Start(quint32 area) override;
    void Pause() override;
    void Stop() override;
    void Close() override { Stop(); }
    RenderState GetRenderState() override { return m_state; }

    Player* player() const { return m_player.get(); }

private:
    void OnFinish();

    QPointer<KVideoNode> m_node;
    quint32 m_area = 0;
    std::unique_ptr<Player> m_player;
    RenderState m_state = RENDER_BY_ENGINE;
    bool m_paused = false;
    bool m_reported = false;
    QTimer m_restart; // gathers the node's changes into one restart
};

} // namespace Ky::KVideoPlugin
