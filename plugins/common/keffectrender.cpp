/*
 * Plays one effect node's picture in a render-service area through a KGifPlay session and keeps
 * that session in step with later edits to the node. The constructor creates the player and
 * connects the node's five change signals to the ON_ slots. Start records the area, fills a
 * SessionParameter from the node and starts the player. The slots then push new effects, durations
 * or hold times using the area Start recorded and the player's session number. Without a node no
 * player exists, and the render state reads as a missing file.
 */
#include "keffectrender.h"

#include "keffectnode.h"
#include "scenerender.h"

namespace Ky {

namespace {
// Hold times count tenths of a second; very long ones hold until the picture is removed.
quint32 HoldMs(int tenths)
{
    // The tenths are widened to 64 bits before multiplying, so a huge count cannot overflow. For
    // example, 25 tenths gives 2500 ms, a negative count gives 0, and anything above
    // SceneHoldForever is clamped to it.
    return quint32(qBound<qint64>(0, qint64(tenths) * 100, SceneHoldForever));
}
} // namespace

KEffectRender::KEffectRender(KEffectNode* node) : m_node(node)
{
    // With a null node no player is made, so Start, Pause, Stop and the hold slot do nothing later
    // on.
    if (!node)
        return;
    m_play = std::make_unique<KGifPlay>();
    connect(node, &KEffectNode::DispEffectChanged, this, &KEffectRender::ON_DispEffectChanged);
    connect(node, &KEffectNode::DispTimeChanged, this, &KEffectRender::ON_DispTimeChanged);
    connect(node, &KEffectNode::ClearEffectChanged, this, &KEffectRender::ON_ClearEffectChanged);
    connect(node, &KEffectNode::ClearTimeChanged, this, &KEffectRender::ON_ClearTimeChanged);
    connect(node, &KEffectNode::HoldTimeChanged, this, &KEffectRender::ON_HoldTimeChanged);
}

KEffectRender::~KEffectRender() = default;

void KEffectRender::Start(quint32 area)
{
    // The area is kept before the checks, so effect updates address it even when nothing could
    // start.
    m_area = area;
    if (!m_play || !m_node)
        return;
    const QSize size = m_node->Size();
    SessionParameter p;
    p.file = File();
    p.area = area;
    // The place is inside the area, whose border the render service does not know of: the
    // content starts where the border ends.
    const int border = m_node->FrameHeight();
    p.x = border;
    p.y = border;
    p.width = size.width();
    p.height = size.height();
    p.spare = border;
    const int display = m_node->GetDispEffect();
    const int clear = m_node->GetClearEffect();
    // Slots 0 to 3 hold the display effect, its duration, the clear effect and its duration. Each
    // duration is derived from the picture size and the stored speed index.
    p.effect[0] = quint32(display);
    p.effect[1] =
        quint32(GeteffectDuration(size.width(), size.height(), display, m_node->GetDispTime()));
    p.effect[2] = quint32(clear);
    p.effect[3] =
        quint32(GeteffectDuration(size.width(), size.height(), clear, m_node->GetClearTime()));
    p.effect[4] = 0;
    // Slot 5 is the hold in milliseconds, clamped by HoldMs.
    p.effect[5] = HoldMs(m_node->GetHoldTime());
    p.fillType = FillType();
    p.spareFlag = 1;
    p.alphaBlend = AlphaBlend();
    m_play->Init(&p);
    m_play->Start();
}

void KEffectRender::Pause()
{
    if (m_play)
        m_play->Pause();
}

void KEffectRender::Stop()
{
    if (m_play)
        m_play->Stop();
}

RenderState KEffectRender::GetRenderState()
{
    // No player means no node, so this content reports a missing file.
    return m_play ? m_play->GetRenderState() : RENDER_FILE_MISSING;
}

quint32 KEffectRender::Session() const
{
    return m_play ? m_play->GetSession() : 0;
}

void KEffectRender::ON_DispEffectChanged(int effect)
{
    if (!m_node)
        return;
    const QSize s = m_node->Size();
    // The duration is recomputed from the node's stored effect and speed index at the picture's
    // current size.
    UpdatePictureSessionEffect(
        m_area, Session(), ScenePhaseDisplay, effect,
        GeteffectDuration(s.width(), s.height(), m_node->GetDispEffect(), m_node->GetDispTime()));
}

void KEffectRender::ON_DispTimeChanged(int time)
{
    if (!m_node)
        return;
    const QSize s = m_node->Size();
    const int effect = m_node->GetDispEffect();
    // A speed change keeps the stored effect and only recomputes its duration from the new index.
    UpdatePictureSessionEffect(m_area, Session(), ScenePhaseDisplay, effect,
                               GeteffectDuration(s.width(), s.height(), effect, time));
}

void KEffectRender::ON_ClearEffectChanged(int effect)
{
    if (!m_node)
        return;
    const QSize s = m_node->Size();
    UpdatePictureSessionEffect(
        m_area, Session(), ScenePhaseClear, effect,
        GeteffectDuration(s.width(), s.height(), m_node->GetClearEffect(), m_node->GetClearTime()));
}

void KEffectRender::ON_ClearTimeChanged(int time)
{
    if (!m_node)
        return;
    const QSize s = m_node->Size();
    const int effect = m_node->GetClearEffect();
    UpdatePictureSessionEffect(m_area, Session(), ScenePhaseClear, effect,
                               GeteffectDuration(s.width(), s.height(), effect, time));
}

void KEffectRender::ON_HoldTimeChanged(int time)
{
    if (m_play)
        m_play->UpdateHold(int(HoldMs(time)));
}

} // namespace Ky
