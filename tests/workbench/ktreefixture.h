#pragma once

// The project tree on the real plug-ins: screens made the way the new-screen dialog makes
// them, pictures on disk, clicks on items and a look at what the operator was asked.

#include "kappconfig.h"
#include "kcontrollernode.h"
#include "kmodel.h"
#include "knode.h"
#include "kprompt.h"
#include "ktreeheadwidget.h"
#include "ktreewidget.h"

#include <QDir>
#include <QImage>
#include <QMimeData>
#include <QSettings>
#include <QTest>
#include <QUrl>

namespace Ky::Test {

inline const QString kScreenKind = QStringLiteral("KY_Screen_Plugin");

// A new screen of the model, as the new-screen dialog hands it over; returns its area.
inline KNode* NewScreen(const QSize& size = QSize(640, 480), const QString& model = "Q743")
{
    return KTreeWidget::instance()->CreateScreen(kScreenKind, model, size, QPoint(0, 0));
}

// A solid picture file.
inline QString Picture(const QString& dir, const QString& name, QRgb colour = 0xFFFF0000)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    const QString path = dir + QLatin1Char('/') + name;
    image.save(path);
    return path;
}

// The tree as "name(child,child(...))" text, so a whole shape compares at once.
inline QString Shape(const KNode* node)
{
    QStringList children;
    for (const KNode* child : node->children())
        children << Shape(child);
    const QString name = node->name();
    return children.isEmpty() ? name : name + QLatin1Char('(') + children.join(',') + ')';
}

inline QString Shape()
{
    QStringList screens;
    for (const KNode* screen : KTreeWidget::instance()->GetModel()->root()->children())
        screens << Shape(screen);
    return screens.join(QLatin1Char(';'));
}

// Clicks the item of node, as the operator would.
inline void Click(KNode* node)
{
    KTreeWidget* tree = KTreeWidget::instance();
    const QModelIndex index = tree->GetModel()->IndexFromNode(node);
    tree->scrollTo(index);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
}

// The texts of the messages shown since the last Prompt::Reset.
inline QStringList Messages()
{
    QStringList texts;
    for (const Prompt::Record& record : Prompt::Records())
        texts << record.text;
    return texts;
}

// Drops local files onto the item of node (the empty space for null), as a file manager does.
inline void DropFiles(const QStringList& files, KNode* node)
{
    KTreeWidget* tree = KTreeWidget::instance();
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& file : files)
        urls << QUrl::fromLocalFile(file);
    mime.setUrls(urls);
    const QPoint at = node ? tree->visualRect(tree->GetModel()->IndexFromNode(node)).center()
                           : QPoint(5, tree->viewport()->height() - 5);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(tree->viewport(), &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(tree->viewport(), &drop);
}

// Each test starts with an empty tree, no scripted replies and prompts that ask.
inline KTreeWidget* FreshTree()
{
    KAppConfig::instance();
    KAppConfig::s_setting->setValue(QStringLiteral("SavePrompt"), true);
    KAppConfig::s_setting->setValue(QStringLiteral("DeletePrompt"), true);
    Prompt::SetInteractive(false);
    Prompt::Reset();
    KTreeWidget* tree = KTreeWidget::instance();
    tree->resize(320, 480);
    tree->show();
    return tree;
}

inline void ClearTree()
{
    KTreeWidget::Destroy();
    Prompt::Reset();
    QDir work(KAppConfig::WorkDir());
    for (const QString& file : work.entryList({QStringLiteral("*.boo")}, QDir::Files))
        work.remove(file);
}

} // namespace Ky::Test
