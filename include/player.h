#pragma once

#include "kcore_global.h"
#include "kframetimer.h"

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QWaitCondition>

#include <atomic>
#include <vector>

struct libvlc_event_t;
struct libvlc_event_manager_t;
struct libvlc_instance_t;
struct libvlc_media_player_t;

namespace Ky {

// Plays one video or audio file with the shared libvlc instance. Video frames are decoded
// into one buffer of a standard width and copied into a picture session of the render
// service, in the place given to Init.
//
// libvlc decodes on its own threads; its callbacks only copy (libvlc writes the buffer under
// a lock, after the player has taken the frame before, waiting HandOverMs at most) and
// signal. Everything else, the render service included, runs on the player's thread. Every play
// ends with exactly one PlayFinish: at the end of the media, and also when the file cannot be
// played (then PlayError with the cause comes first). Waits are bounded: a play that does not start
// or stops moving fails after StallTimeoutMs.
//
// On the stepped clock (snapshots) the player does not play in real time: it counts play time
// on that clock, finishes when the time passes the media's duration, and ShowSteppedFrames
// puts up the frame at the current moment (see KVideoGrab).
class KCORE_EXPORT Player : public QObject
{
    Q_OBJECT
public:
    enum Mode { ModeAudio = 0, ModeVideo = 1, ModeNone = 99 };
    static constexpr int StallTimeoutMs = 10000;
    // Longest time libvlc waits for the player to take a frame before writing the next.
    static constexpr int HandOverMs = 200;

    explicit Player(QObject* parent = nullptr, int unused = 0);
    // Stops the media player and gives back every render-service object still held.
    ~Player() override;

    // Sound only (a video file plays without its pictures).
    void Init(const QString& file, int volume);
    // Video in area at placePos (area coordinates) over placeSize; keepAspect 1 keeps the
    // video's aspect ratio inside the place (the rest is transparent).
    void Init(const QString& file, int volume, quint32 area, const QSize& videoSize,
              const QSize& placeSize, const QPoint& placePos, int keepAspect);
    void Start();
    void ReStart() { Start(); }
    // 1 pauses, 0 resumes.
    void Pause(int pause);
    // Stops playing and gives back the frame buffer and every render-service object.
    void Stop();
    bool IsPlaying() const;
    void SetPlayVolume(int volume);
    void SetPosition(float position);

    // The decoding width for a place width: the smallest of 320, 480, 512, 640, 960, 1024,
    // 1280, 1920, 2048, 4096 not below it; 32 above 4096.
    static int StandardWidth(int width);
    // Size libvlc decodes to for that video in that place.
    static QSize DecodingSize(const QSize& video, const QSize& place, bool keepAspect);
    // Size of the texture (and surface) for that place.
    static QSize TextureSize(const QSize& place, bool keepAspect);

    // On the stepped clock: puts up the frame at the current play moment of every video
    // player that plays on it. Call before composing a frame.
    static void ShowSteppedFrames();

    Mode mode() const { return m_mode; }
    QSize decodingSize() const { return QSize(m_width, m_height); }
    quint32 texture() const { return m_texture; }
    quint32 surface() const { return m_surface; }
    quint32 session() const { return m_picture; }
    // The cause of the last failed play, empty when it played.
    QString ErrorString() const { return m_error; }
    // Frames libvlc completed, and frames that went to the render service, since Start.
    int FramesDecoded() const { return m_decoded.load(); }
    int FramesShown() const { return m_shown; }
    // Play time reached on the stepped clock, in ms.
    qint64 SteppedTime() const { return m_steppedMs; }

Q_SIGNALS:
    void PlayFinish();
    void PlayError(const QString& message);
    // The position (0 to 1) after a shown frame.
    void PlayPosition(const QString& position);
    // From libvlc's thread: a frame is complete in the buffer.
    void UpdateVideoImage();

private Q_SLOTS:
    void ONUpdateVideoImage();

private:
    static void* Lock(void* opaque, void** planes);
    static void Unlock(void* opaque, void* picture, void* const* planes);
    static void Display(void* opaque, void* picture);
    static void OnEvent(const libvlc_event_t* event, void* opaque);

    void InitVideoVlcData();
    void InitRenderParameters();
    void ReleaseRender();
    void HaltMedia();
    void PlayMedia();
    void ShowFrame();
    void OnMediaEvent(int generation, int type);
    void Watch();
    void SteppedTick();
    void ShowSteppedFrame();
    void Finish(const QString& error);

    libvlc_instance_t* m_instance = nullptr;
    libvlc_media_player_t* m_player = nullptr;
    libvlc_event_manager_t* m_events = nullptr;

    // The frame buffer libvlc writes (under m_frameLock) and the image over it.
    QMutex m_frameLock;
    std::vector<uchar> m_buffer;
    QImage m_image;
    QImage m_composite;
    int m_width = 0;
    int m_height = 0;
    QWaitCondition m_taken; // the player took the frame in the buffer
    bool m_unshown = false; // a complete frame waits in the buffer (under m_frameLock)
    bool m_halting = false; // stopping: libvlc waits for nothing (under m_frameLock)
    std::atomic<bool> m_inProgress{true};
    std::atomic<int> m_decoded{0};
    int m_lastShown = 0;
    int m_shown = 0;

    QString m_file;
    int m_volume = 100;
    quint32 m_area = 0;
    QSize m_videoSize;
    QSize m_placeSize;
    QPoint m_placePos;
    int m_keepAspect = 0;

    quint32 m_texture = 0;
    quint32 m_surface = 0;
    quint32 m_picture = 0;
    const quint32 m_context = 0;
    Mode m_mode = ModeNone;

    // One play from Start to Stop; events of an earlier play are dropped.
    std::atomic<int> m_generation{0};
    bool m_playing = false;
    bool m_finished = false;
    bool m_paused = false;
    QString m_error;
    QTimer m_watch;
    qint64 m_maxTime = 0;
    qint64 m_lastMoveMs = 0;
    qint64 m_clockMs = 0; // wall-clock play time counted by the watch, pauses excluded

    bool m_stepped = false;
    qint64 m_steppedMs = 0;
    qint64 m_steppedShownMs = -1;
    qint64 m_durationMs = 0;
    KFrameTimer m_step;
};

} // namespace Ky
