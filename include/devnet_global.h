/*
 * Picks export linkage when KESTROVA_DEVNET_BUILD is defined, import otherwise, and declares the
 * logging category.
 */
#pragma once

#include <QLoggingCategory>
#include <QtCore/qglobal.h>

#if defined(KESTROVA_DEVNET_BUILD)
#define KDEVNET_EXPORT Q_DECL_EXPORT
#else
#define KDEVNET_EXPORT Q_DECL_IMPORT
#endif

// "kestrova.devnet": device search and requests.
KDEVNET_EXPORT Q_DECLARE_LOGGING_CATEGORY(lcDevnet)
