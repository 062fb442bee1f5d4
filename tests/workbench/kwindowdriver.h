#pragma once

// What the operator does with the main window, done with the mouse (pick a menu entry, select
// a node in the tree), and what the window shows in answer.

#include "kmodel.h"
#include "ktreewidget.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

namespace Ky::Test {

// The shown top-level window of that class (a dialog, a message box), or null.
template <typename Window> Window* Shown()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<Window*>(widget);
        if (window && window->isVisible())
            return window;
    }
    return nullptr;
}

// Opens the menu and clicks the entry, which must be there and enabled.
inline void PickFromMenu(QMenu* menu, QAction* action)
{
    QVERIFY(menu && action);
    QVERIFY(menu->actions().contains(action));
    QVERIFY(action->isEnabled());
    menu->popup(QPoint(0, 0));
    QTRY_VERIFY(menu->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
}

// Clicks the item of the node in the tree, as the operator selects it.
inline void ClickNode(KNode* node)
{
    KTreeWidget* tree = KTreeWidget::instance();
    const QModelIndex index = tree->GetModel()->IndexFromNode(node);
    QVERIFY(index.isValid());
    tree->scrollTo(index);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
    QCOMPARE(tree->CurrentNode(), node);
}

} // namespace Ky::Test
