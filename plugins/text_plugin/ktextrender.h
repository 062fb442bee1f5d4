#pragma once

#include "icontentrender.h"
#include "kframetimer.h"
#include "kpicturesession.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QTimer>

namespace Ky::KTextPlugin {

class KTextNode;

// Plays a text content in an area of the render service.
// Pages: one picture session per page with the node's entry effect; every page but the last
// holds until this renderer swaps in the next one after its entry and hold time, and the last
// one plays its hold and exit effect, so the service ends the content once, after the last page.
// Scrolling: one session held for ever whose picture is redrawn on every tick of the play clock;
// after the passes (or the time) the renderer tells the play manager itself.
class KTextRender : public QObject, public IContentRender
{
    Q_OBJECT
public:
    // Ticks of the play clock, in ms.
    static constexpr int TickMs = 20;

    explicit KTextRender(KTextNode* node);
    ~KTextRender() override;

    void Start(quint32 area) override;
    void Pause() override;
    void Stop() override;
    void Close() override { Stop(); }
    RenderState GetRenderState() override { return m_state; }

    int CurrentPage() const { return m_page; }
    int PageCount() const { return m_pageCount; }
    // Pixels the scrolling text has moved so far.
    int Offset() const;

private:
    void ShowPage(int index);
    void OnTick();
    void FreeSession();
    void RestartLater();

    QPointer<KTextNode> m_node;
    quint32 m_area = 0;
    KPictureSession m_picture;
    int m_pageCount = 0; // pages are drawn when they are shown, so long texts cost no memory
    QImage m_strip;
    int m_page = -1;
    qint64 m_elapsed = 0; // ms played of the running page, or of the scrolling
    qint64 m_pageLength = 0;
    qint64 m_end = 0; // ms after which the scrolling text has played through
    bool m_scrolling = false;
    bool m_reported = false;
    bool m_paused = false;
    RenderState m_state = RENDER_BY_SESSION;
    KFrameTimer m_tick;
    QTimer m_restart; // gathers the node's changes into one restart
};

} // namespace Ky::KTextPlugin
