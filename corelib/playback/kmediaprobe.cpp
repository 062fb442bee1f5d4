/*
 * Asks libvlc, synchronously and within a time limit, what a media file holds: its length, whether
 * it has sound, and the size and frame rate of its first video track. Cheap file checks run first.
 * Then the media is parsed locally while the caller's thread blocks on a semaphore that the
 * parse-changed callback releases, and a parse that gives no answer in time is stopped. Each
 * failure leaves a translated reason in info.error and is logged at debug level.
 */
#include "kmediaprobe.h"

#include "klogging.h"
#include "kvlcinstance.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>

#include <vlc/vlc.h>

namespace Ky {

namespace {

// libvlc's thread only signals; the waiting happens on the caller's.
void OnParsed(const libvlc_event_t*, void* data)
{
    static_cast<QSemaphore*>(data)->release();
}

} // namespace

KMediaInfo KMediaProbe::Probe(const QString& path, int timeoutMs)
{
    KMediaInfo info;
    const QFileInfo file(path);
    if (!file.isFile()) {
        info.error = QCoreApplication::translate("Ky::KMediaProbe", "Cannot play %1: no such file")
                         .arg(path);
        return info;
    }
    if (file.size() == 0) {
        info.error =
            QCoreApplication::translate("Ky::KMediaProbe", "Cannot play %1: the file is empty")
                .arg(path);
        return info;
    }
    auto* instance = static_cast<libvlc_instance_t*>(KVlcInstance::Get());
    if (!instance) {
        info.error =
            QCoreApplication::translate("Ky::KMediaProbe", "Cannot play %1: libvlc did not start")
                .arg(path);
        return info;
    }
    // The path reaches libvlc in the system's 8-bit file-name encoding.
    libvlc_media_t* media = libvlc_media_new_path(instance, QFile::encodeName(path).constData());
    if (!media) {
        info.error =
            QCoreApplication::translate("Ky::KMediaProbe", "Cannot play %1: libvlc cannot open it")
                .arg(path);
        return info;
    }
    QSemaphore parsed;
    libvlc_event_manager_t* events = libvlc_media_event_manager(media);
    libvlc_event_attach(events, libvlc_MediaParsedChanged, OnParsed, &parsed);
    bool answered = false;
    // Waiting 500 ms past libvlc's own timeout leaves room for its timed-out status change to
    // arrive before the wait here gives up.
    if (libvlc_media_parse_with_options(media, libvlc_media_parse_local, timeoutMs) == 0)
        answered = parsed.tryAcquire(1, timeoutMs + 500);
    if (!answered)
        libvlc_media_parse_stop(media);
    // Detached before the stack semaphore goes out of scope, so later status changes no longer
    // reach it.
    libvlc_event_detach(events, libvlc_MediaParsedChanged, OnParsed, &parsed);

    // Only a parse that finished with status done is read; a failed or timed-out parse falls to
    // the else branch.
    if (answered && libvlc_media_get_parsed_status(media) == libvlc_media_parsed_status_done) {
        // libvlc gives -1 for an unknown length, and that becomes 0 here.
        info.durationMs = qMax<libvlc_time_t>(0, libvlc_media_get_duration(media));
        libvlc_media_track_t** tracks = nullptr;
        const unsigned count = libvlc_media_tracks_get(media, &tracks);
        for (unsigned i = 0; i < count; ++i) {
            const libvlc_media_track_t* track = tracks[i];
            if (track->i_type == libvlc_track_audio) {
                info.hasAudio = true;
            } else if (track->i_type == libvlc_track_video && !info.hasVideo) {
                info.hasVideo = true;
                info.videoSize = QSize(int(track->video->i_width), int(track->video->i_height));
                // A zero denominator leaves fps unset; 30000 / 1001, for example, gives about
                // 29.97.
                if (track->video->i_frame_rate_den)
                    info.fps =
                        double(track->video->i_frame_rate_num) / track->video->i_frame_rate_den;
            }
        }
        // Tracks are released only when libvlc handed some back.
        if (count)
            libvlc_media_tracks_release(tracks, count);
        // Parsing succeeded, but with no decodable track this still counts as a failure.
        if (!info.hasVideo && !info.hasAudio)
            info.error = QCoreApplication::translate(
                             "Ky::KMediaProbe",
                             "Cannot play %1: it holds no picture or sound libvlc can decode")
                             .arg(path);
    } else {
        info.error =
            answered ? QCoreApplication::translate("Ky::KMediaProbe",
                                                   "Cannot play %1: libvlc cannot read it")
                           .arg(path)
                     : QCoreApplication::translate("Ky::KMediaProbe",
                                                   "Cannot play %1: libvlc gave no answer in time")
                           .arg(path);
    }
    libvlc_media_release(media);
    if (!info.ok())
        qCDebug(lcPlayback).noquote() << info.error;
    return info;
}

} // namespace Ky
