#include "kvlcinstance.h"

#include <QMutex>

#include <vlc/vlc.h>

namespace Ky {

namespace {
QMutex g_mutex;
libvlc_instance_t* g_instance = nullptr;
} // namespace

void* KVlcInstance::Get()
{
    QMutexLocker locker(&g_mutex);
    if (!g_instance) {
        const char* const args[] = {"-I", "dummy", "--no-video-title-show"};
        g_instance = libvlc_new(int(sizeof args / sizeof args[0]), args);
    }
    return g_instance;
}

void KVlcInstance::Release()
{
    QMutexLocker locker(&g_mutex);
    if (g_instance) {
        libvlc_release(g_instance);
        g_instance = nullptr;
    }
}

} // namespace Ky
