/*
 * Chooses whether KWORKBENCH_EXPORT exports or imports the workbench's classes.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(KESTROVA_WORKBENCH_BUILD)
#define KWORKBENCH_EXPORT Q_DECL_EXPORT
#else
#define KWORKBENCH_EXPORT Q_DECL_IMPORT
#endif
