#include "kvideograb.h"

#include "klogging.h"
#include "kmediaprobe.h"
#include "kvlcinstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMutex>
#include <QWaitCondition>

#include <vlc/vlc.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <vector>

namespace Ky {

namespace {

// Frames handed over by libvlc's threads: its callbacks copy and signal, nothing more.
struct GrabState
{
    QMutex decodeLock; // held while libvlc writes into decoded
    std::vector<uchar> decoded;
    QMutex queueLock;
    QWaitCondition arrived;
    std::deque<std::vector<uchar>> frames;
    bool ended = false;
};

// Frames waiting for the caller; beyond this libvlc waits in Display.
constexpr size_t kQueued = 8;

void* Lock(void* data, void** planes)
{
    auto* state = static_cast<GrabState*>(data);
    state->decodeLock.lock();
    planes[0] = state->decoded.data();
    return nullptr;
}

void Unlock(void* data, void*, void* const*)
{
    static_cast<GrabState*>(data)->decodeLock.unlock();
}

void Display(void* data, void*)
{
    auto* state = static_cast<GrabState*>(data);
    QMutexLocker decode(&state->decodeLock);
    QMutexLocker queue(&state->queueLock);
    // The caller takes frames as fast as they come; a bounded wait keeps a stuck caller from
    // holding libvlc for ever.
    QDeadlineTimer patience(2000);
    while (state->frames.size() >= kQueued && !state->ended && !patience.hasExpired())
        state->arrived.wait(&state->queueLock, patience);
    if (state->ended)
        return;
    state->frames.push_back(state->decoded);
    state->arrived.wakeAll();
}

void OnEnd(const libvlc_event_t*, void* data)
{
    auto* state = static_cast<GrabState*>(data);
    QMutexLocker queue(&state->queueLock);
    state->ended = true;
    state->arrived.wakeAll();
}

} // namespace

QImage KVideoGrab::FrameAt(const QString& path, int ms, const QSize& size, QString* error,
                           int timeoutMs)
{
    const auto fail = [error](const QString& why) {
        qCWarning(lcPlayback).noquote() << why;
        if (error)
            *error = why;
        return QImage();
    };
    if (size.width() < 1 || size.height() < 1 || size.width() > 8192 || size.height() > 8192)
        return fail(
            QCoreApplication::translate("Ky::KVideoGrab", "Cannot show %1 at %2 x %3 pixels")
                .arg(path)
                .arg(size.width())
                .arg(size.height()));
    const KMediaInfo info = KMediaProbe::Probe(path);
    if (!info.ok())
        return fail(info.error);
    if (!info.hasVideo)
        return fail(
            QCoreApplication::translate("Ky::KVideoGrab", "Cannot show %1: it holds no picture")
                .arg(path));
    const double fps = info.fps > 0 ? info.fps : 25.0;
    const qint64 wanted = qint64(std::floor(qMax(0, ms) * fps / 1000.0));

    auto* instance = static_cast<libvlc_instance_t*>(KVlcInstance::GetEveryFrame());
    libvlc_media_player_t* player = instance ? libvlc_media_player_new(instance) : nullptr;
    if (!player)
        return fail(
            QCoreApplication::translate("Ky::KVideoGrab", "Cannot play %1: libvlc did not start")
                .arg(path));
    GrabState state;
    const int pitch = size.width() * 4;
    state.decoded.assign(size_t(pitch) * size_t(size.height()), 0);
    libvlc_video_set_callbacks(player, Lock, Unlock, Display, &state);
    libvlc_video_set_format(player, "RV32", unsigned(size.width()), unsigned(size.height()),
                            unsigned(pitch));
    libvlc_event_manager_t* events = libvlc_media_player_event_manager(player);
    libvlc_event_attach(events, libvlc_MediaPlayerEndReached, OnEnd, &state);
    libvlc_event_attach(events, libvlc_MediaPlayerEncounteredError, OnEnd, &state);
    if (libvlc_media_t* media =
            libvlc_media_new_path(instance, QFile::encodeName(path).constData())) {
        libvlc_media_add_option(media, ":no-audio");
        // Every frame counts: the decoder may skip none for being late, however busy the
        // machine is (the instance's video output drops none either).
        libvlc_media_add_option(media, ":no-skip-frames");
        libvlc_media_add_option(media, ":no-avcodec-hurry-up");
        libvlc_media_player_set_media(player, media);
        libvlc_media_release(media);
        libvlc_media_player_play(player);
    } else {
        state.ended = true;
    }

    std::vector<uchar> last;
    qint64 distinct = 0;
    // Decoding runs at normal speed: the first frame may take the moment's length to come
    // on top of the patience, each later one the patience.
    QDeadlineTimer deadline(qint64(qMax(0, ms)) + timeoutMs);
    {
        QMutexLocker queue(&state.queueLock);
        while (distinct <= wanted) {
            if (state.frames.empty()) {
                if (state.ended || deadline.hasExpired())
                    break;
                state.arrived.wait(&state.queueLock, deadline);
                continue;
            }
            deadline = QDeadlineTimer(timeoutMs);
            std::vector<uchar> frame = std::move(state.frames.front());
            state.frames.pop_front();
            state.arrived.wakeAll();
            // libvlc shows a picture again when no new one is due; that is not a new frame.
            if (!last.empty() && frame == last)
                continue;
            last = std::move(frame);
            ++distinct;
        }
        state.ended = true;
        state.arrived.wakeAll();
    }
    libvlc_media_player_stop(player);
    libvlc_event_detach(events, libvlc_MediaPlayerEndReached, OnEnd, &state);
    libvlc_event_detach(events, libvlc_MediaPlayerEncounteredError, OnEnd, &state);
    libvlc_media_player_release(player);
    if (last.empty())
        return fail(QCoreApplication::translate("Ky::KVideoGrab",
                                                "Cannot show %1: libvlc decoded no frame of it")
                        .arg(path));
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        std::memcpy(image.scanLine(y), last.data() + size_t(y) * size_t(pitch), size_t(pitch));
    return image;
}

} // namespace Ky
