#pragma once

#include "kcore_global.h"

namespace Ky {

// The one libvlc instance of the process, shared by every player.
class KCORE_EXPORT KVlcInstance
{
public:
    // A libvlc_instance_t*, created on the first call (no interface, no windows);
    // null when libvlc cannot start.
    static void* Get();
    // A second instance whose video output never drops a late frame, for the frame grabber,
    // which counts frames and so must see every one however busy the machine is.
    static void* GetEveryFrame();
    // Releases the instances; the next call creates a new one.
    static void Release();
};

} // namespace Ky
