#pragma once

#include <QWidget>

namespace Ky {

class KTreeWidget;

// The row of small buttons above the project tree: copy, paste, move up, move down, delete.
// Each button follows its tree action, so icons and enabled states match.
class KTreeHeadWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KTreeHeadWidget(KTreeWidget* tree, QWidget* parent = nullptr);
};

} // namespace Ky
