#include "ktreeheadwidget.h"

#include "ktreewidget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace Ky {

KTreeHeadWidget::KTreeHeadWidget(KTreeWidget* tree, QWidget* parent) : QWidget(parent)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Active, QPalette::Window, Qt::white);
    colours.setColor(QPalette::Inactive, QPalette::Window, Qt::white);
    setPalette(colours);
    setAutoFillBackground(true);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addStretch(1);
    for (QAction* action : {tree->CopyAction(), tree->PasteAction(), tree->MoveUpAction(),
                            tree->MoveDownAction(), tree->DeleteAction()}) {
        auto* button = new QToolButton(this);
        button->setAutoRaise(true);
        button->setDefaultAction(action);
        row->addWidget(button);
    }

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Raised);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(row);
    layout->addWidget(line);
}

} // namespace Ky
