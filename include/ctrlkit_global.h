/*
 * Marks symbols exported when KESTROVA_CTRLKIT_BUILD is defined, imported otherwise.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(KESTROVA_CTRLKIT_BUILD)
#define KCTRLKIT_EXPORT Q_DECL_EXPORT
#else
#define KCTRLKIT_EXPORT Q_DECL_IMPORT
#endif
