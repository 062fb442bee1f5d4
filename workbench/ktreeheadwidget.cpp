/*
 * Builds the button bar above the project tree: a white row of auto-raised tool buttons, pushed
 * right by a leading stretch, over a raised horizontal line. Each button takes one of the tree's
 * actions as its default action, so its icon, text, enabled state and click follow that action.
 */
#include "ktreeheadwidget.h"

#include "ktreewidget.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace Ky {

KTreeHeadWidget::KTreeHeadWidget(KTreeWidget* tree, QWidget* parent) : QWidget(parent)
{
    // Active and inactive window colours are both white, so the bar keeps its shade when the
    // window loses focus.
    QPalette white = palette();
    white.setColor(QPalette::Active, QPalette::Window, Qt::white);
    white.setColor(QPalette::Inactive, QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // The stretch comes before the buttons, so they sit at the right end of the row.
    row->addStretch();
    column->addLayout(row);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Raised);
    column->addWidget(line);

    for (QAction* action : {tree->CopyAction(), tree->PasteAction(), tree->MoveUpAction(),
                            tree->MoveDownAction(), tree->DeleteAction()}) {
        auto* button = new QToolButton(this);
        button->setAutoRaise(true);
        button->setDefaultAction(action);
        // Without the icon resources the command still shows, by its name.
        if (action->icon().isNull())
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        row->addWidget(button);
        m_buttons << button;
    }
}

} // namespace Ky
