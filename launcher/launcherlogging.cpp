/*
 * Provides the lcLauncher category under which the single-instance guard logs its warnings and
 * critical messages.
 */
#include "launcherlogging.h"

Q_LOGGING_CATEGORY(lcLauncher, "kestrova.launcher")
