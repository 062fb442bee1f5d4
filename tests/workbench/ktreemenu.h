#pragma once

// Picks an entry of the project tree's context menu the way the operator does: a right click on
// the item, then a click on the entry.

#include "kmodel.h"
#include "knode.h"
#include "ktreewidget.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

namespace Ky::Test {

// False when no visible menu offers the entry enabled; any menu shown is closed then.
inline bool PickFromTreeMenu(KTreeWidget* tree, KNode* node, const QString& entry)
{
    const QModelIndex index = tree->GetModel()->IndexFromNode(node);
    tree->scrollTo(index);
    const QPoint at = tree->visualRect(index).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree->viewport(), &event);
    for (QMenu* menu : tree->findChildren<QMenu*>()) {
        if (!menu->isVisible())
            continue;
        for (QAction* action : menu->actions()) {
            if (action->text() == entry && action->isEnabled()) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return true;
            }
        }
        menu->hide();
    }
    return false;
}

} // namespace Ky::Test
