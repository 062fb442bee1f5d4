#pragma once

#include "kworkbench_global.h"

#include <QWidget>

namespace Ky {

class KTreeWidget;

// The row of small buttons above the project tree: copy, paste, move up, move down, delete.
// Each button follows its tree action, so icons and enabled states match.
class KWORKBENCH_EXPORT KTreeHeadWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KTreeHeadWidget(KTreeWidget* tree, QWidget* parent = nullptr);
};

} // namespace Ky
