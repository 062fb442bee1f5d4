#include "kvlcinstance.h"

#include <QMutex>
#include <QVector>

#include <vlc/vlc.h>

namespace Ky {

namespace {
QMutex g_mutex;
libvlc_instance_t* g_instance = nullptr;
libvlc_instance_t* g_everyFrame = nullptr;

libvlc_instance_t* Create(bool everyFrame)
{
    // Pictures only ever go to the players' buffers: no windows, no X, no on-screen texts.
    // One decoding thread per stream: frame threads delay and sometimes drop the first
    // frame, and the sign must show every frame of a clip.
    QVector<const char*> args = {
        "-I",       "dummy",   "--no-video-title-show", "--no-xlib", "--no-osd",
        "--no-spu", "--quiet", "--avcodec-threads=1"};
    // Runs without an operator (tests, the command-line tool) have no business with the
    // sound card, and may have none.
    if (qEnvironmentVariable("KESTROVA_NONINTERACTIVE") == QLatin1String("1"))
        args.append("--aout=adummy");
    // The video output takes this from the instance, not from the media's options.
    if (everyFrame)
        args.append("--no-drop-late-frames");
    return libvlc_new(int(args.size()), args.constData());
}

} // namespace

void* KVlcInstance::Get()
{
    QMutexLocker locker(&g_mutex);
    if (!g_instance)
        g_instance = Create(false);
    return g_instance;
}

void* KVlcInstance::GetEveryFrame()
{
    QMutexLocker locker(&g_mutex);
    if (!g_everyFrame)
        g_everyFrame = Create(true);
    return g_everyFrame;
}

void KVlcInstance::Release()
{
    QMutexLocker locker(&g_mutex);
    for (libvlc_instance_t** instance : {&g_instance, &g_everyFrame}) {
        if (*instance) {
            libvlc_release(*instance);
            *instance = nullptr;
        }
    }
}

} // namespace Ky
