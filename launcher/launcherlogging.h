#pragma once

#include <QLoggingCategory>

// The launcher's diagnostics: the single-instance guard and start-up ("kestrova.launcher").
Q_DECLARE_LOGGING_CATEGORY(lcLauncher)
