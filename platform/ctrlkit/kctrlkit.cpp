// The small widgets of ctrlkit: a list that reports its row, a tab widget without its tab bar,
// an IPv4 address edit.
#include "keidtipwight.h"
#include "klistwidget.h"
#include "ktabwidgethidetabbar.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTabBar>

namespace Ky {

namespace {

const QString kOctet = QStringLiteral("(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])");

} // namespace

KListWidget::KListWidget(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::currentRowChanged, this, &KListWidget::CurrentRowChanged);
}

KTabWidgetHideTabBar::KTabWidgetHideTabBar(QWidget* parent) : QTabWidget(parent)
{
    tabBar()->hide();
    setDocumentMode(true);
}

KEidtIpWight::KEidtIpWight(QWidget* parent) : QLineEdit(parent)
{
    // While typing, a partial address is fine; hasAcceptableInput() wants all four parts.
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("(%1\\.){0,3}%1?").arg(kOctet)), this));
    setPlaceholderText(QStringLiteral("0.0.0.0"));
}

bool KEidtIpWight::IsAddress(const QString& text)
{
    static const QRegularExpression whole(
        QRegularExpression::anchoredPattern(QStringLiteral("(%1\\.){3}%1").arg(kOctet)));
    return whole.match(text).hasMatch();
}

void KEidtIpWight::setText(const QString& text)
{
    QLineEdit::setText(IsAddress(text) ? text : QString());
}

} // namespace Ky
