#pragma once

#include "ksceneclock.h"
#include "kscenepainter.h"
#include "kscenetables.h"

#include <QElapsedTimer>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <vector>

class QTimer;

namespace Ky {

// The render-service calls behind one lock: the handle tables (textures, surfaces, picture
// sessions, areas), the play clock that moves the areas on, the painter that composes the
// frame, and the timer and window around them. One instance per process, living as long as
// the process (the frame views stay connected to it across DestroyRenderer).
class KCompositor : public QObject
{
    Q_OBJECT
public:
    static constexpr int MaxSide = 8192;

    static KCompositor& instance();

    bool Create();
    bool Init(QObject* window, int width, int height, int interval);
    bool Start();
    bool Device(quint32* first, quint32* second) const;
    bool SetDevice(quint32 device);
    bool Resize(int width, int height);
    bool SetPlayStatus(int status);
    void SwitchAlpha(bool on);
    bool SetFocus(quint32 areaId);
    void CancelFocus();

    quint32 CreateArea(const QRect& rect, int alpha, int layer,
                       const std::array<quint32, 6>& values);
    quint32 RegisterArea(quint32 handle);
    bool UnregisterArea(quint32 areaId);
    bool FreeArea(quint32 handle);
    bool SetAreaLayer(quint32 areaId, int layer);

    quint32 CreateImage(int width, int height, bool surface);
    bool UpdateImage(quint32 handle, bool surface, const void* pixels, int width, int height);
    bool SurfaceToTexture(quint32 texture, quint32 surface);
    bool FreeImage(quint32 handle, bool surface);

    quint32 CreateSession(quint32 texture, const quint32* effect, const QRect& place,
                          const QRect& source, quint32 key);
    bool UpdateEffect(quint32 areaId, quint32 picture, int phase, int effect, int duration);
    bool UpdateFillType(quint32 areaId, quint32 picture, quint32 fillType);
    bool AddSession(quint32 areaId, quint32 picture);
    bool RemoveSession(quint32 areaId, quint32 picture);
    bool FreeSession(quint32 picture);
    bool NotifyPlayFinish(quint32 areaId);
    bool SessionState(quint32 areaId, quint32 picture, int* phase, int* effect) const;

    QImage Capture() const;
    bool Step(int ms);
    void Destroy();

Q_SIGNALS:
    // A new frame is ready (on the thread that composed it).
    void FrameComposed();

private:
    KCompositor();

    void ResetLocked();
    void Flush();
    void Tick();

    mutable QMutex m_mutex;
    bool m_created = false;
    bool m_initialised = false;
    QPointer<QObject> m_window;
    QImage m_frame;
    int m_interval = 40;
    QTimer* m_timer = nullptr;
    QElapsedTimer m_clock;
    qint64 m_lastTick = 0;
    quint32 m_rendererHandle = 0;
    quint32 m_deviceHandle = 0;
    bool m_deviceAttached = true;
    int m_status = 0;
    quint32 m_focus = 0;
    std::vector<KScenePending> m_pending;
    KSceneTables m_tables;
    KSceneClock m_play;
    KScenePainter m_painter;
};

} // namespace Ky
