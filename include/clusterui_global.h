#pragma once

#include <QLoggingCategory>
#include <QtCore/qglobal.h>

#if defined(KESTROVA_CLUSTERUI_BUILD)
#define KCLUSTERUI_EXPORT Q_DECL_EXPORT
#else
#define KCLUSTERUI_EXPORT Q_DECL_IMPORT
#endif

// "kestrova.clusterui": the send and device association dialogs.
KCLUSTERUI_EXPORT Q_DECLARE_LOGGING_CATEGORY(lcClusterUi)
