/*
 * Plays a text node on a scene area. Static pages each get their own picture session with entry
 * effect and hold, the last one with its clear effect; a scrolling text keeps one session and on
 * every tick uploads a frame cut from a strip rendered once in Start. Start must come first and
 * gives the area; node signals then schedule a restart through a zero-interval single-shot timer,
 * so several changes in one event-loop turn restart once. Stop and FreeSession halt the tick and
 * release the session.
 */
#include "ktextrender.h"

#include "ktextnode.h"
#include "ktextpainter.h"
#include "scenerender.h"

namespace Ky::KTextPlugin {

namespace {
// Tenths of a second to milliseconds, clamped below SceneHoldForever so a long hold never reads as
// forever and a negative one becomes 0; e.g. 50 gives 5000.
quint32 HoldMs(int tenths)
{
    return quint32(qBound<qint64>(0, qint64(tenths) * 100, SceneHoldForever - 1));
}
} // namespace

KTextRender::KTextRender(KTextNode* node) : m_node(node)
{
    connect(&m_tick, &KFrameTimer::timeout, this, &KTextRender::OnTick);
    m_restart.setSingleShot(true);
    m_restart.setInterval(0);
    connect(&m_restart, &QTimer::timeout, this, [this] {
        if (m_area)
            Start(m_area);
    });
    if (!node)
        return;
    for (auto signal : {&KTextEffectNode::HtmlChanged, &KTextEffectNode::PageChanged,
                        &KTextEffectNode::ReStartPlay, &KTextEffectNode::ReDrawImage,
                        &KTextEffectNode::HollowAndStrokeChanged})
        connect(node, signal, this, &KTextRender::RestartLater);
    connect(node, &KTextEffectNode::NodeSizeChange, this, &KTextRender::RestartLater);
}

KTextRender::~KTextRender()
{
    Stop();
}

void KTextRender::RestartLater()
{
    // Only a renderer playing an area restarts.
    if (m_area)
        m_restart.start();
}

void KTextRender::Start(quint32 area)
{
    Stop();
    m_area = area;
    if (!m_node)
        return;
    const KTextPainter painter(*m_node);
    m_scrolling = m_node->GetDirection() != KTextNode::Pages;
    m_elapsed = 0;
    m_reported = false;
    if (m_scrolling) {
        m_strip = painter.Strip();
        const qint64 pass = qint64(painter.ScrollPeriod()) * 1000 / m_node->ScrollSpeed();
        m_end = m_node->PlayMode() == KTextNode::ByTime() ? qint64(m_node->PlaySeconds()) * 1000
                                                          : pass * m_node->Passes();
        m_state = RENDER_BY_ENGINE;
        ShowPage(0);
    } else {
        m_pageCount = painter.PageCount();
        m_state = RENDER_BY_SESSION;
        ShowPage(0);
    }
    // ShowPage has started the tick, so a renderer started while paused stops it again.
    if (m_paused)
        m_tick.stop();
}

void KTextRender::ShowPage(int index)
{
    FreeSession();
    m_page = index;
    m_elapsed = 0;
    const QSize size = m_node->Size();
    const int border = m_node->FrameHeight();
    // No effects and an endless hold: a scrolling session stays until replaced, and so does every
    // page but the last.
    quint32 effect[SceneEffectFieldCount] = {0, 0, 0, 0, 0, SceneHoldForever};
    if (!m_scrolling) {
        const bool last = index + 1 >= m_pageCount;
        const int display = m_node->GetDispEffect();
        const int clear = m_node->GetClearEffect();
        effect[SceneDisplayEffect] = quint32(display);
        effect[SceneDisplayDuration] =
            quint32(GeteffectDuration(size.width(), size.height(), display, m_node->GetDispTime()));
        effect[SceneClearEffect] = quint32(clear);
        effect[SceneClearDuration] =
            quint32(GeteffectDuration(size.width(), size.height(), clear, m_node->GetClearTime()));
        const quint32 hold = HoldMs(m_node->GetHoldTime());
        // Ticks move to the next page once the entry effect and hold have passed, e.g. 500 ms plus
        // hold 50 gives 5500 ms; only the last page hands its hold to the scene, followed by its
        // clear effect.
        m_pageLength = qint64(effect[SceneDisplayDuration]) + hold;
        if (last)
            effect[SceneHold] = hold;
    }
    // The content starts where the area's border ends.
    const QRect place(border, border, size.width(), size.height());
    // When no session can be made, nothing is uploaded and no tick runs.
    if (!m_picture.Create(m_area, size, size, effect, place, SceneKeyNone, SceneFillStretch))
        return;
    const KTextPainter painter(*m_node);
    m_picture.Upload(m_scrolling ? painter.Frame(m_strip, 0) : painter.Page(index));
    // The last static page needs no tick.
    if (m_scrolling || index + 1 < m_pageCount)
        m_tick.start(TickMs);
}

int KTextRender::Offset() const
{
    if (!m_node)
        return 0;
    // Pixels moved so far, e.g. 2500 ms at 30 px/s gives 75.
    return int(m_elapsed * m_node->ScrollSpeed() / 1000);
}

void KTextRender::OnTick()
{
    if (!m_node || !m_picture.session())
        return;
    m_elapsed += TickMs;
    if (!m_scrolling) {
        if (m_elapsed >= m_pageLength)
            ShowPage(m_page + 1);
        else
            m_tick.start(TickMs);
        return;
    }
    m_picture.Upload(KTextPainter(*m_node).Frame(m_strip, Offset()));
    // The finish is reported only once per start.
    if (!m_reported && m_elapsed >= m_end) {
        // The text goes on moving until the area plays its next content.
        m_reported = true;
        NotifyPlayManagerPlayFinish(m_area);
    }
    m_tick.start(TickMs);
}

void KTextRender::Pause()
{
    // Resuming restarts the tick only where ShowPage would have run it.
    m_paused = !m_paused;
    if (m_paused)
        m_tick.stop();
    else if (m_picture.session() && (m_scrolling || m_page + 1 < m_pageCount))
        m_tick.start(TickMs);
}

void KTextRender::FreeSession()
{
    m_tick.stop();
    m_picture.Release();
}

void KTextRender::Stop()
{
    m_restart.stop();
    FreeSession();
    // -1 marks that no page is shown.
    m_page = -1;
}

} // namespace Ky::KTextPlugin
