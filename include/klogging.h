#pragma once

#include "kcore_global.h"

#include <QLoggingCategory>

// The logging categories of corelib, one per module. Diagnostics go through these (never plain
// qDebug or printf), so the launcher's message handler can write them to "log.txt" with their
// category and the command-line tool can keep them off standard output.
KCORE_EXPORT Q_DECLARE_LOGGING_CATEGORY(lcCore)       // "kestrova.core": configuration, services
KCORE_EXPORT Q_DECLARE_LOGGING_CATEGORY(lcModel)      // "kestrova.model": nodes, project files
KCORE_EXPORT Q_DECLARE_LOGGING_CATEGORY(lcController) // "kestrova.controller": controller documents
KCORE_EXPORT Q_DECLARE_LOGGING_CATEGORY(lcPlayback)   // "kestrova.playback": picture, GIF, video
KCORE_EXPORT Q_DECLARE_LOGGING_CATEGORY(lcPlugins)    // "kestrova.plugins": loading and the kinds
