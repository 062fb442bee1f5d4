#pragma once

#include "kworkbench_global.h"

#include <QWidget>

class QToolButton;

namespace Ky {

class KTreeWidget;

// The bar of icon buttons above the project tree: copy, paste, move up, move down and delete,
// each showing and following the tree's action of the same name.
class KWORKBENCH_EXPORT KTreeHeadWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KTreeHeadWidget(KTreeWidget* tree, QWidget* parent = nullptr);

    // The buttons in their order: copy, paste, move up, move down, delete.
    QList<QToolButton*> Buttons() const { return m_buttons; }

private:
    QList<QToolButton*> m_buttons;
};

} // namespace Ky
