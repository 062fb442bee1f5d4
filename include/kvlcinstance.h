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
    // Releases the instance; the next Get() creates a new one.
    static void Release();
};

} // namespace Ky
