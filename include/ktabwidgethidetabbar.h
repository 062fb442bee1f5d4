#pragma once

#include "ctrlkit_global.h"

#include <QTabWidget>

namespace Ky {

// A tab widget whose tab bar is never shown: its pages are switched by code only (usually by
// a KListWidget beside it).
class KCTRLKIT_EXPORT KTabWidgetHideTabBar : public QTabWidget
{
    Q_OBJECT

public:
    explicit KTabWidgetHideTabBar(QWidget* parent = nullptr);
};

} // namespace Ky
