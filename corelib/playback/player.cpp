/*
 * Plays sound and video files with libvlc and shows video in a render-service picture session.
 * libvlc's threads decode each frame into m_buffer under m_frameLock and announce it by a signal
 * that reaches the player's thread, where ShowFrame copies it to a surface and on to the texture.
 * End and error events return queued with the play's generation, so those from an earlier play are
 * dropped, and Watch polls for stalls. On a stepped clock libvlc plays nothing: each tick advances
 * a moment, and ShowSteppedFrame grabs the frame for that moment.
 */
#include "player.h"

#include "klogging.h"
#include "kmediaprobe.h"
#include "kvideograb.h"
#include "kvlcinstance.h"
#include "scenerender.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <vlc/vlc.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace Ky {

namespace {

// StandardWidth rounds a place's width up to the first of these; 700, for example, becomes 960.
constexpr int kStandardWidths[] = {320, 480, 512, 640, 960, 1024, 1280, 1920, 2048, 4096};
constexpr int kMaxSide = 8192; // the render service's largest texture side
// Watch's polling interval, and how far its play clock advances per tick.
constexpr int kWatchMs = 250;
// How far the stepped clock advances per tick.
constexpr int kStepMs = 40;

// Players on the stepped clock, for ShowSteppedFrames. Touched on the GUI thread only.
std::vector<Player*>& Players()
{
    static std::vector<Player*> players;
    return players;
}

} // namespace

Player::Player(QObject* parent, int) : QObject(parent)
{
    m_instance = static_cast<libvlc_instance_t*>(KVlcInstance::Get());
    // With no instance there is no player, and later libvlc calls check m_player.
    if (m_instance)
        m_player = libvlc_media_player_new(m_instance);
    if (m_player) {
        m_events = libvlc_media_player_event_manager(m_player);
        for (libvlc_event_e type : {libvlc_MediaPlayerEndReached, libvlc_MediaPlayerStopped,
                                    libvlc_MediaPlayerEncounteredError})
            libvlc_event_attach(m_events, type, &Player::OnEvent, this);
    } else {
        qCWarning(lcPlayback) << "libvlc did not start; videos and sounds will not play";
    }
    connect(this, &Player::UpdateVideoImage, this, &Player::ONUpdateVideoImage);
    m_watch.setInterval(kWatchMs);
    connect(&m_watch, &QTimer::timeout, this, &Player::Watch);
    connect(&m_step, &KFrameTimer::timeout, this, &Player::SteppedTick);
    Players().push_back(this);
}

Player::~Player()
{
    // Stop runs first, so no libvlc callback can reach this object while it is being taken apart.
    Stop();
    if (m_player) {
        for (libvlc_event_e type : {libvlc_MediaPlayerEndReached, libvlc_MediaPlayerStopped,
                                    libvlc_MediaPlayerEncounteredError})
            libvlc_event_detach(m_events, type, &Player::OnEvent, this);
        libvlc_media_player_release(m_player);
    }
    auto& players = Players();
    players.erase(std::remove(players.begin(), players.end(), this), players.end());
}

int Player::StandardWidth(int width)
{
    for (int standard : kStandardWidths) {
        if (standard >= width)
            return standard;
    }
    return 32;
}

QSize Player::DecodingSize(const QSize& video, const QSize& place, bool keepAspect)
{
    int w = StandardWidth(place.width());
    int h = place.height();
    // Example: a 1920 x 1080 video in a 700 x 300 place gives w = 960, r = 0.5625 and s ≈ 1.371; h
    // = 540 is not below 411.4, so h becomes 411 and w becomes 730. A frame that is not too tall
    // keeps w = 960 and a smaller h.
    if (keepAspect && video.width() > 0 && video.height() > 0 && place.width() > 0) {
        const double r = double(video.height()) / video.width();
        const double s = double(w) / place.width();
        h = int(w * r);
        if (h >= s * place.height()) {
            h = int(s * place.height());
            w = int(h / r);
        }
    }
    return QSize(w, h);
}

QSize Player::TextureSize(const QSize& place, bool keepAspect)
{
    const int wa = StandardWidth(place.width());
    int t = place.height();
    // Keeps the place's shape at the standard width; 700 x 300, for example, becomes 960 x 411.
    if (keepAspect && place.width() > 0)
        t = int(double(wa) / place.width() * place.height());
    return QSize(wa, t);
}

void Player::Init(const QString& file, int volume)
{
    Stop();
    m_file = file;
    // Only the file and volume are kept here; nothing is opened until Start.
    m_volume = qBound(0, volume, 100);
    m_mode = ModeAudio;
}

void Player::Init(const QString& file, int volume, quint32 area, const QSize& videoSize,
                  const QSize& placeSize, const QPoint& placePos, int keepAspect)
{
    Stop();
    m_file = file;
    m_volume = qBound(0, volume, 100);
    m_area = area;
    m_videoSize = videoSize;
    m_placeSize = placeSize;
    m_placePos = placePos;
    m_keepAspect = keepAspect;
    m_mode = ModeVideo;
    // The decode buffer and the render picture are built now, so Start only has to play.
    InitVideoVlcData();
    InitRenderParameters();
}

void Player::InitVideoVlcData()
{
    {
        QMutexLocker lock(&m_frameLock);
        m_image = QImage();
        m_composite = QImage();
        std::vector<uchar>().swap(m_buffer);
        m_width = m_height = 0;
        const QSize size = DecodingSize(m_videoSize, m_placeSize, m_keepAspect == 1);
        const QSize texture = TextureSize(m_placeSize, m_keepAspect == 1);
        // Out-of-range sizes leave m_buffer empty; Start reports that as a problem, and
        // InitRenderParameters creates nothing.
        if (size.width() < 1 || size.height() < 1 || size.width() > kMaxSide ||
            size.height() > kMaxSide || texture.height() < 1 || texture.height() > kMaxSide)
            return;
        m_width = size.width();
        m_height = size.height();
        // m_image wraps this memory without copying it, so the two are always cleared and rebuilt
        // together.
        m_buffer.assign(size_t(m_width) * size_t(m_height) * 4, 0);
        // Read as opaque pixels: what libvlc leaves in the fourth byte is no alpha.
        m_image = QImage(m_buffer.data(), m_width, m_height, m_width * 4, QImage::Format_RGB32);
        if (m_keepAspect == 1) {
            // ShowFrame paints only the frame's rectangle, so the margins around the centred frame
            // stay transparent.
            m_composite = QImage(texture, QImage::Format_ARGB32);
            m_composite.fill(Qt::transparent);
        }
    }
    // UpdateVideoImage signals are ignored until libvlc's first Display clears this.
    m_inProgress = true;
}

void Player::InitRenderParameters()
{
    ReleaseRender();
    if (m_buffer.empty())
        return;
    const quint32 effect[SceneEffectFieldCount] = {0, 0, 0, 0, 0, SceneHoldForever};
    const QSize texture = TextureSize(m_placeSize, m_keepAspect == 1);
    // The whole texture is drawn into the place: with keep-aspect the texture has the place's
    // shape and holds the frame centred, otherwise the frame is stretched to the place.
    const qint32 rects[8] = {
        m_placePos.x(),  m_placePos.y(),  m_placeSize.width(), m_placeSize.height(), 0, 0,
        texture.width(), texture.height()};
    m_texture = CreateTexture(texture.width(), texture.height());
    // Frames go to this surface first and from there into the texture.
    m_surface = GetD3dSurface(m_context, texture.width(), texture.height());
    if (m_texture)
        m_picture = CreatePictureSession(ScenePictureFromTexture, &m_texture, ScenePixelBytes,
                                         effect, rects, SceneKeyNone);
    // If any one of the three is missing, all of them are released.
    if (!m_texture || !m_surface || !m_picture) {
        qCWarning(lcPlayback) << "the render service refused a video picture of" << texture;
        ReleaseRender();
        return;
    }
    AddPictureSession(m_area, m_picture, 0);
}

void Player::ReleaseRender()
{
    if (m_picture) {
        RemovePictureSession(m_area, m_picture);
        FreePictureSession(m_picture);
    }
    if (m_texture)
        FreeTexture(m_texture);
    if (m_surface)
        FreeSurface(m_surface);
    m_picture = m_texture = m_surface = 0;
}

void Player::Start()
{
    // Start does nothing unless an Init chose sound or video; Stop keeps the mode, so a stopped
    // player can start again.
    if (m_mode != ModeAudio && m_mode != ModeVideo)
        return;
    HaltMedia();
    // A new generation makes queued events and reports from any earlier play drop themselves.
    const int generation = ++m_generation;
    m_playing = true;
    m_finished = false;
    m_paused = false;
    m_error.clear();
    m_decoded = 0;
    m_lastShown = 0;
    m_shown = 0;
    m_maxTime = 0;
    m_lastMoveMs = m_clockMs = 0;
    m_steppedMs = 0;
    m_steppedShownMs = -1;
    m_stepped = KFrameTimer::IsStepped();
    // A stopped video player gets its buffer and picture again.
    if (m_mode == ModeVideo && (m_buffer.empty() || !m_picture)) {
        InitVideoVlcData();
        InitRenderParameters();
    }

    QString problem;
    const QFileInfo info(m_file);
    if (!m_player)
        problem = tr("Cannot play %1: libvlc did not start").arg(m_file);
    else if (!info.isFile())
        problem = tr("Cannot play %1: no such file").arg(m_file);
    else if (info.size() == 0)
        problem = tr("Cannot play %1: the file is empty").arg(m_file);
    else if (m_mode == ModeVideo && m_buffer.empty())
        problem = tr("Cannot show %1 in a place of %2 x %3 pixels")
                      .arg(m_file)
                      .arg(m_placeSize.width())
                      .arg(m_placeSize.height());
    // On the stepped clock, the probe also supplies the length at which SteppedTick ends the play.
    if (problem.isEmpty() && m_stepped) {
        const KMediaInfo media = KMediaProbe::Probe(m_file);
        problem = media.error;
        m_durationMs = media.durationMs;
    }
    if (!problem.isEmpty()) {
        // Reported from the event loop, as the end of a play always is.
        QMetaObject::invokeMethod(
            this,
            [this, generation, problem] {
                // Dropped if Stop or another Start came first, or if the play already ended.
                if (generation == m_generation && m_playing && !m_finished)
                    Finish(problem);
            },
            Qt::QueuedConnection);
        return;
    }
    // Stepped plays never start libvlc; their frames come from ShowSteppedFrame.
    if (m_stepped) {
        m_step.start(kStepMs);
        return;
    }
    PlayMedia();
    m_watch.start();
}

void Player::PlayMedia()
{
    if (m_mode == ModeVideo) {
        libvlc_video_set_callbacks(m_player, &Player::Lock, &Player::Unlock, &Player::Display,
                                   this);
        // RV32 at a pitch of four bytes per pixel, matching m_buffer's layout.
        libvlc_video_set_format(m_player, "RV32", unsigned(m_width), unsigned(m_height),
                                unsigned(m_width * 4));
    }
    // The path goes to libvlc as the system spells it.
    libvlc_media_t* media =
        libvlc_media_new_path(m_instance, QFile::encodeName(m_file).constData());
    if (!media) {
        Finish(tr("Cannot play %1: libvlc cannot open it").arg(m_file));
        return;
    }
    // Sound only: without this a video file would open a window of libvlc's own.
    if (m_mode == ModeAudio)
        libvlc_media_add_option(media, ":no-video");
    libvlc_media_player_set_media(m_player, media);
    // The player keeps its own reference to the media, so this one can go.
    libvlc_media_release(media);
    libvlc_media_player_play(m_player);
    libvlc_audio_set_volume(m_player, m_volume);
}

void Player::HaltMedia()
{
    // The timers stop first, so no Watch or SteppedTick acts on a play that is half stopped.
    m_watch.stop();
    m_step.stop();
    {
        // A decoder waiting for its last frame to be taken stops waiting.
        QMutexLocker lock(&m_frameLock);
        m_halting = true;
        m_taken.wakeAll();
    }
    // Returns once libvlc's threads are gone: no callback runs after it.
    if (m_player)
        libvlc_media_player_stop(m_player);
    // Reset once libvlc has stopped: an unshown frame is dropped, and stale UpdateVideoImage
    // signals are ignored until the next Display.
    QMutexLocker lock(&m_frameLock);
    m_halting = false;
    m_unshown = false;
    m_inProgress = true;
}

void Player::Pause(int pause)
{
    // Any non-zero value pauses, and libvlc receives the same int.
    m_paused = pause != 0;
    if (m_stepped) {
        if (m_paused)
            m_step.stop();
        else if (m_playing && !m_finished)
            m_step.start(kStepMs);
        return;
    }
    if (m_player)
        libvlc_media_player_set_pause(m_player, pause);
}

void Player::Stop()
{
    HaltMedia();
    // Events from the halted play become stale.
    ++m_generation;
    m_playing = false;
    // libvlc stops pointing at this object's buffer, which is freed next.
    if (m_player)
        libvlc_video_set_callbacks(m_player, nullptr, nullptr, nullptr, nullptr);
    {
        QMutexLocker lock(&m_frameLock);
        m_image = QImage();
        m_composite = QImage();
        // Swapping with an empty vector returns the memory, not just the size.
        std::vector<uchar>().swap(m_buffer);
    }
    ReleaseRender();
}

bool Player::IsPlaying() const
{
    // The stepped clock has no libvlc play to ask, so the flags decide.
    if (m_stepped)
        return m_playing && !m_finished && !m_paused;
    return m_player && libvlc_media_player_is_playing(m_player);
}

void Player::SetPlayVolume(int volume)
{
    m_volume = qBound(0, volume, 100);
    if (m_player)
        libvlc_audio_set_volume(m_player, m_volume);
}

void Player::SetPosition(float position)
{
    if (m_player)
        libvlc_media_player_set_position(m_player, qBound(0.0f, position, 1.0f));
}

// ---- libvlc's threads: copy and signal only -------------------------------------------------

void* Player::Lock(void* opaque, void** planes)
{
    auto* self = static_cast<Player*>(opaque);
    // Held until Unlock, so the player's thread never reads m_buffer while libvlc is writing into
    // it.
    self->m_frameLock.lock();
    // One buffer: the next frame waits, briefly, until the player has taken the last one, so
    // a busy moment of the player's thread costs no frame. A player that does not come in
    // time loses that frame rather than holding libvlc up.
    QDeadlineTimer patience(HandOverMs);
    // The wait releases m_frameLock, which lets ShowFrame take the frame and signal m_taken;
    // HaltMedia's m_halting ends the wait at once.
    while (self->m_unshown && !self->m_halting && !patience.hasExpired())
        self->m_taken.wait(&self->m_frameLock, patience);
    // After a timeout, the unshown frame is overwritten and lost.
    self->m_unshown = false;
    self->m_inProgress = true;
    planes[0] = self->m_buffer.data();
    return nullptr;
}

void Player::Unlock(void* opaque, void*, void* const*)
{
    static_cast<Player*>(opaque)->m_frameLock.unlock();
}

void Player::Display(void* opaque, void*)
{
    auto* self = static_cast<Player*>(opaque);
    {
        QMutexLocker lock(&self->m_frameLock);
        self->m_unshown = true;
    }
    // Clears the mark that Lock set, so ONUpdateVideoImage will show this frame.
    self->m_inProgress = false;
    ++self->m_decoded;
    Q_EMIT self->UpdateVideoImage(); // queued: the player lives on another thread
}

void Player::OnEvent(const libvlc_event_t* event, void* opaque)
{
    // A stop is not the end of a play; only end and error events are passed on.
    if (event->type == libvlc_MediaPlayerStopped)
        return;
    auto* self = static_cast<Player*>(opaque);
    // Read now, on libvlc's thread, so that if the play is stopped meanwhile the event carries a
    // stale number.
    const int generation = self->m_generation.load();
    const int type = event->type;
    QMetaObject::invokeMethod(
        self, [self, generation, type] { self->OnMediaEvent(generation, type); },
        Qt::QueuedConnection);
}

// ---- the player's thread --------------------------------------------------------------------

void Player::ONUpdateVideoImage()
{
    // libvlc is between Lock and Display, so the frame in m_buffer is not complete yet.
    if (m_inProgress)
        return;
    ShowFrame();
}

void Player::ShowFrame()
{
    if (m_image.isNull() || !m_texture || !m_surface)
        return;
    // libvlc holds the lock only while it copies a frame in.
    m_frameLock.lock();
    // Read under the lock, so the count belongs to the frame taken here.
    const int sequence = m_decoded.load();
    if (!m_unshown || m_buffer.empty()) {
        m_frameLock.unlock();
        return;
    }
    m_unshown = false;
    // A Lock waiting to write the next frame can go on once m_frameLock is released.
    m_taken.wakeAll();
    const QSize texture = TextureSize(m_placeSize, m_keepAspect == 1);
    // With keep-aspect, the frame is painted centred into m_composite; a 730 x 411 frame in a 960
    // x 411 texture, for example, lands at x = 115, y = 0.
    if (m_keepAspect == 1 && !m_composite.isNull()) {
        QPainter painter(&m_composite);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage((texture.width() - m_width) / 2, int((texture.height() - m_height) * 0.5),
                          m_image);
        painter.end();
        // m_composite is touched only on this thread, so the lock can be released before the
        // upload.
        m_frameLock.unlock();
        UpdateSurface(m_context, m_surface, m_composite.constBits(), m_composite.width(),
                      m_composite.height());
    } else {
        // When stretching, the buffer itself is uploaded with each pixel's top byte made opaque;
        // the lock stays held so that libvlc cannot write into it during the upload.
        auto* pixel = reinterpret_cast<quint32*>(m_buffer.data());
        for (size_t i = 0, n = m_buffer.size() / 4; i < n; ++i)
            pixel[i] |= 0xFF000000u;
        UpdateSurface(m_context, m_surface, m_buffer.data(), m_width, m_height);
        m_frameLock.unlock();
    }
    UpdateSurfaceToTexture(m_context, m_texture, m_surface);
    m_lastShown = sequence;
    ++m_shown;
    // Stepped plays have no libvlc time, so m_maxTime and positions come only from a real play.
    if (!m_player || m_stepped)
        return;
    const qint64 time = libvlc_media_player_get_time(m_player);
    if (time > m_maxTime)
        m_maxTime = time;
    const float position = libvlc_media_player_get_position(m_player);
    // Sent with six significant digits; a position of zero is not reported.
    if (position != 0)
        Q_EMIT PlayPosition(QString::number(double(position), 'g', 6));
}

void Player::OnMediaEvent(int generation, int type)
{
    // Stale events, and events after Finish or Stop, are dropped.
    if (generation != m_generation || !m_playing || m_finished)
        return;
    if (type == libvlc_MediaPlayerEncounteredError) {
        Finish(tr("Cannot play %1: libvlc cannot open or decode it").arg(m_file));
        return;
    }
    // The end of the media; say so when nothing, or much too little, of it played.
    libvlc_media_stats_t stats = {};
    qint64 duration = -1;
    bool soundTrack = false;
    if (libvlc_media_t* media = libvlc_media_player_get_media(m_player)) {
        libvlc_media_get_stats(media, &stats);
        duration = libvlc_media_get_duration(media);
        libvlc_media_track_t** tracks = nullptr;
        const unsigned count = libvlc_media_tracks_get(media, &tracks);
        for (unsigned i = 0; i < count; ++i)
            soundTrack = soundTrack || tracks[i]->i_type == libvlc_track_audio;
        if (count)
            libvlc_media_tracks_release(tracks, count);
        libvlc_media_release(media);
    }
    qCDebug(lcPlayback) << "end of" << m_file << "sound blocks" << stats.i_decoded_audio << "frames"
                        << m_decoded.load() << "reached" << m_maxTime << "of" << duration;
    // The statistics can lag behind a short play: a sound track of known length that was read
    // counts as sound too. A damaged file can make libvlc take a stray block or two, or an
    // announced track of no length, for sound: that is not sound.
    const bool sound =
        stats.i_decoded_audio > 2 || (soundTrack && duration > 0 && stats.i_demux_read_bytes > 0);
    const bool pictures = m_decoded > 0;
    QString problem;
    // The checks run in order, and the first match wins. For the cut-short check, a 60 s video
    // must reach 54 s (allowance max(1.5 s, 6 s)), and an 8 s video must reach 6.5 s.
    if (m_mode == ModeAudio && !sound)
        problem = tr("Cannot play %1: libvlc found no sound in it (damaged, or not a media "
                     "file)")
                      .arg(m_file);
    else if (m_mode == ModeVideo && !sound && !pictures)
        problem = tr("Cannot play %1: libvlc found no picture or sound in it (damaged, or not a "
                     "media file)")
                      .arg(m_file);
    else if (m_mode == ModeVideo && pictures && duration > 0 &&
             m_maxTime + qMax<qint64>(1500, duration / 10) < duration)
        problem = tr("Cannot play %1 to its end: it stops after %2 s of its %3 s (damaged or "
                     "cut short)")
                      .arg(m_file)
                      .arg(m_maxTime / 1000.0, 0, 'f', 1)
                      .arg(duration / 1000.0, 0, 'f', 1);
    // An empty problem is a normal end.
    Finish(problem);
}

void Player::Watch()
{
    // A paused play's clock does not advance, so a pause is never taken for a stall.
    if (!m_playing || m_finished || !m_player || m_paused)
        return;
    m_clockMs += kWatchMs;
    // The state is polled as well as reported by events; the guards in OnMediaEvent keep a play
    // from finishing twice.
    switch (libvlc_media_player_get_state(m_player)) {
    case libvlc_Error:
        OnMediaEvent(m_generation, libvlc_MediaPlayerEncounteredError);
        return;
    case libvlc_Ended:
        OnMediaEvent(m_generation, libvlc_MediaPlayerEndReached);
        return;
    default:
        break;
    }
    const qint64 time = libvlc_media_player_get_time(m_player);
    // The first tick always counts as progress, which gives the start one interval's grace; after
    // that, only a later time counts.
    if (time > m_maxTime || m_clockMs <= kWatchMs) {
        m_maxTime = qMax(m_maxTime, time);
        m_lastMoveMs = m_clockMs;
    } else if (m_clockMs - m_lastMoveMs > StallTimeoutMs) {
        // The stall is measured on the watch clock since the last time advance.
        Finish(tr("Cannot play %1: libvlc made no progress for %2 s")
                   .arg(m_file)
                   .arg(StallTimeoutMs / 1000));
    }
}

void Player::SteppedTick()
{
    if (!m_playing || m_finished)
        return;
    m_steppedMs += kStepMs;
    // With an unknown length (0), the play runs until it is stopped; otherwise the moment is
    // capped at the length and the play ends without an error.
    if (m_durationMs > 0 && m_steppedMs >= m_durationMs) {
        m_steppedMs = m_durationMs;
        Finish(QString());
        return;
    }
    m_step.start(kStepMs);
}

void Player::ShowSteppedFrames()
{
    // A copy: showing a frame runs no code that adds or removes players, but be safe.
    const std::vector<Player*> players = Players();
    for (Player* player : players)
        player->ShowSteppedFrame();
}

void Player::ShowSteppedFrame()
{
    // Each moment is shown only once; later calls at the same m_steppedMs do nothing.
    if (!m_stepped || !m_playing || m_mode != ModeVideo || !m_texture ||
        m_steppedShownMs == m_steppedMs)
        return;
    QString error;
    // KVideoGrab decodes the file from its start up to this moment, at the decoding size, so the
    // frame matches m_buffer.
    const QImage frame = KVideoGrab::FrameAt(m_file, int(qMin<qint64>(m_steppedMs, INT_MAX)),
                                             QSize(m_width, m_height), &error);
    // A failed grab leaves m_steppedShownMs unchanged, so the next call tries the same moment
    // again.
    if (frame.isNull())
        return;
    m_steppedShownMs = m_steppedMs;
    {
        QMutexLocker lock(&m_frameLock);
        for (int y = 0; y < m_height; ++y)
            std::memcpy(m_buffer.data() + size_t(y) * size_t(m_width) * 4, frame.constScanLine(y),
                        size_t(m_width) * 4);
        ++m_decoded;
        // Marked like a frame from Display, so ShowFrame takes it.
        m_unshown = true;
    }
    m_inProgress = false;
    ShowFrame();
}

void Player::Finish(const QString& error)
{
    // Set first, so the guards in queued events, Watch and SteppedTick ignore anything that
    // follows.
    m_finished = true;
    m_watch.stop();
    m_step.stop();
    if (!error.isEmpty()) {
        m_error = error;
        qCWarning(lcPlayback).noquote() << error;
        // PlayError, when sent, always comes before PlayFinish.
        Q_EMIT PlayError(error);
    }
    Q_EMIT PlayFinish();
}

} // namespace Ky
