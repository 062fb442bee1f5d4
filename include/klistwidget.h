#pragma once

#include "ctrlkit_global.h"

#include <QListWidget>

namespace Ky {

// A list of choices, one selected at a time, that reports the chosen row (the mode lists of
// the device dialogs).
class KCTRLKIT_EXPORT KListWidget : public QListWidget
{
    Q_OBJECT

public:
    explicit KListWidget(QWidget* parent = nullptr);

Q_SIGNALS:
    void CurrentRowChanged(int row);
};

} // namespace Ky
