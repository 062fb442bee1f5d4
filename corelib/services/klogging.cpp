/*
 * Defines the program's logging categories, one per subsystem, under the kestrova prefix.
 */
#include "klogging.h"

Q_LOGGING_CATEGORY(lcCore, "kestrova.core")
Q_LOGGING_CATEGORY(lcModel, "kestrova.model")
Q_LOGGING_CATEGORY(lcController, "kestrova.controller")
Q_LOGGING_CATEGORY(lcPlayback, "kestrova.playback")
Q_LOGGING_CATEGORY(lcPlugins, "kestrova.plugins")
