#pragma once

#include "kcore_global.h"

#include <cstdio>

// The process log ("log.txt"). Only the launcher opens it; everything may write to it.
// Writing while no log is open does nothing.
KCORE_EXPORT FILE* OpenLog(const char* path);
KCORE_EXPORT void LOGDEBUG(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
KCORE_EXPORT void CloseLog();

namespace Ky {

// Makes the log the one destination of the logging categories: every message (of any category,
// plain qDebug and the toolkit's own included) is written to the open log as
// "yyyy-MM-dd hh:mm:ss.zzz level category: text" and then passed on as before (standard
// error). Trace lines ("kestrova.trace") keep their own form on standard output instead.
// Messages from before OpenLog are kept, up to a few hundred, and written when it opens.
// The launcher installs it; a process that never opens the log writes nothing.
KCORE_EXPORT void InstallLogHandler();
KCORE_EXPORT bool LogHandlerInstalled();

} // namespace Ky
