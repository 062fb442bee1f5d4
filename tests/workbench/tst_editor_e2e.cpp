// One operator session on the real main window, in order: a new screen from its dialog, a
// program, an area and two pictures, save as, close, open again, play, pause, stop, then
// moving and resizing the area with the mouse on the preview and saving that. Every step is
// driven through the widgets the operator uses; files come and go through scripted choosers.

#include "kappconfig.h"
#include "kcontrollernode.h"
#include "kframenode.h"
#include "kmodel.h"
#include "kpreviewfixture.h"
#include "kprompt.h"
#include "kscreensetting.h"
#include "kshow.h"
#include "ktestmain.h"
#include "ktreemenu.h"
#include "ktreewidget.h"
#include "kwindowdriver.h"
#include "kworkbench.h"
#include "kxmldataaccess.h"
#include "playmanager.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QDockWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include <memory>

using namespace Ky;
using namespace Ky::Test;

namespace {

QToolBar* Bar(const char* name)
{
    return KWorkbench::instance()->findChild<QToolBar*>(QLatin1String(name));
}

QAction* Act(const char* name)
{
    return KWorkbench::instance()->Action(QLatin1String(name));
}

// Clicks the tool button of the action, as the operator does.
void ClickTool(QToolBar* bar, QAction* action)
{
    QVERIFY(bar && action);
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
    QVERIFY(button);
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

// Opens the menu and clicks the entry.
void PickFromMenu(const char* menuName, const char* actionName)
{
    Ky::Test::PickFromMenu(KWorkbench::instance()->Menu(QLatin1String(menuName)), Act(actionName));
}

// Right-clicks the node in the tree and picks the entry of its context menu.
bool PickFromTree(KNode* node, const QString& entry)
{
    return PickFromTreeMenu(KTreeWidget::instance(), node, entry);
}

// The tree as the operator reads it: one "level:name" line per item, depth first.
QStringList TreeRows()
{
    KTreeWidget* tree = KTreeWidget::instance();
    QStringList rows;
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int row = 0; row < tree->model()->rowCount(parent); ++row) {
            const QModelIndex index = tree->model()->index(row, 0, parent);
            KNode* node = tree->GetModel()->NodeFromIndex(index);
            rows << QStringLiteral("%1:%2")
                        .arg(node ? int(node->Level()) : -1)
                        .arg(index.data().toString());
            walk(index);
        }
    };
    walk(QModelIndex());
    return rows;
}

bool Enabled(const char* name)
{
    return Act(name)->isEnabled();
}

// Drags on the preview window in steps, as a hand does.
void Drag(const QPoint& from, const QPoint& to)
{
    KShow* show = KShow::instance();
    const QPoint start = show->mapToGlobal(from);
    const QPoint way = to - from;
    QTest::mousePress(show, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 4; ++i)
        QTest::mouseMove(show, show->mapFromGlobal(start + way * i / 4));
    QTest::mouseRelease(show, Qt::LeftButton, {}, show->mapFromGlobal(start + way));
}

// The spin box of that name on the visible editing panel.
QSpinBox* PanelSpin(const char* panel, const char* name)
{
    for (QWidget* widget : KWorkbench::instance()->findChildren<QWidget*>(QLatin1String(panel))) {
        if (!widget->isVisible())
            continue;
        return widget->findChild<QSpinBox*>(QLatin1String(name));
    }
    return nullptr;
}

// Replaces the box's text by typing, then ends the entry with that key (Tab leaves the
// field; Return confirms it, in a dialog that also presses the default button).
void TypeInto(QSpinBox* box, const char* text, Qt::Key done = Qt::Key_Return)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QLatin1String(text));
    QTest::keyClick(box, done);
}

QString MakePicture(const QString& dir, const char* name, QRgb colour)
{
    QImage image(32, 16, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir + QLatin1Char('/') + QLatin1String(name);
    return image.save(path) ? path : QString();
}

} // namespace

class TestEditorE2e : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void newScreenFromTheDialog();
    void addProgramAreaAndPictures();
    void saveCloseAndOpenAgain();
    void playPauseStop();
    void mouseMovesAndResizesTheArea();
    void demoProjectScreenshot();

private:
    KControllerNode* Screen() const;
    KFrameNode* MyArea() const;

    QTemporaryDir m_dir;
    QString m_project;
};

void TestEditorE2e::initTestCase()
{
    qRegisterMetaType<KNode*>();
    Prompt::SetInteractive(false);
    KFrameTimer::SetStepped(true);
    QVERIFY(m_dir.isValid());
    m_project = m_dir.filePath(QStringLiteral("Shop.boo"));
}

void TestEditorE2e::cleanupTestCase()
{
    KWorkbench::Destroy();
}

KControllerNode* TestEditorE2e::Screen() const
{
    const QList<KControllerNode*> screens = KTreeWidget::instance()->Screens();
    return screens.size() == 1 ? screens.first() : nullptr;
}

// The area added by the test: the first one of the first program.
KFrameNode* TestEditorE2e::MyArea() const
{
    KControllerNode* screen = Screen();
    if (!screen || screen->children().size() != 2)
        return nullptr;
    KNode* program = screen->children().at(0);
    return program->children().size() == 2 ? qobject_cast<KFrameNode*>(program->children().at(0))
                                           : nullptr;
}

void TestEditorE2e::newScreenFromTheDialog()
{
    KWorkbench* window = KWorkbench::instance();
    QTRY_VERIFY(window->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(Shown<KScreenSetting>(), 5000);
    QPointer<KScreenSetting> dialog = Shown<KScreenSetting>();
    auto* width = dialog->findChild<QSpinBox*>(QStringLiteral("Width"));
    auto* height = dialog->findChild<QSpinBox*>(QStringLiteral("Height"));
    QVERIFY(width && height);
    TypeInto(width, "160", Qt::Key_Tab);
    TypeInto(height, "96", Qt::Key_Tab);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("OK")), Qt::LeftButton);
    QTRY_VERIFY(dialog.isNull());

    KControllerNode* screen = Screen();
    QVERIFY(screen);
    QCOMPARE(screen->size(), QSize(160, 96));
    // A new screen comes with one program holding one area, and the area is current.
    QCOMPARE(TreeRows().size(), 3);
    QCOMPARE(TreeRows().first(), QStringLiteral("1:Screen"));
    QCOMPARE(KTreeWidget::instance()->CurrentNode()->Level(), LEVEL_AREA);
    QVERIFY(Enabled("play"));
    QVERIFY(!Enabled("pause"));
    QVERIFY(!Enabled("stop"));
    QVERIFY(Enabled("save"));
    QVERIFY(Bar("Content")->isEnabled());
}

void TestEditorE2e::addProgramAreaAndPictures()
{
    KControllerNode* screen = Screen();
    QVERIFY(screen);
    ClickNode(screen);
    QVERIFY(Bar("Scene")->isEnabled());
    QVERIFY(!Bar("Frame")->isEnabled());
    KNode* old = screen->children().first();
    ClickTool(Bar("Scene"), Bar("Scene")->actions().first());
    QCOMPARE(screen->children().size(), 2);
    // With the screen selected, the new program goes first.
    KNode* program = screen->children().at(0);
    QCOMPARE(screen->children().at(1), old);
    // A new program comes with one full-size area, which becomes current.
    QCOMPARE(program->children().size(), 1);
    QCOMPARE(KTreeWidget::instance()->CurrentNode(), program->children().first());

    ClickNode(program);
    // The program's passes, from its panel.
    QSpinBox* passes = PanelSpin("ScenePanel", "PlayTimes");
    QVERIFY(passes);
    TypeInto(passes, "2");
    QCOMPARE(qobject_cast<KSceneNode*>(program)->GetPlayTimes(), 2);

    QVERIFY(Bar("Frame")->isEnabled());
    ClickTool(Bar("Frame"), Bar("Frame")->actions().first());
    QCOMPARE(program->children().size(), 2);
    // With the program selected, the new area goes first as well.
    auto* area = qobject_cast<KFrameNode*>(program->children().at(0));
    QVERIFY(area);
    QCOMPARE(KTreeWidget::instance()->CurrentNode(), area);
    QCOMPARE(area->Rect(), QRect(QPoint(0, 0), area->MaxSize()));
    // Its place and size, from its panel.
    for (auto [name, text] : {std::pair{"Width", "60"}, std::pair{"Height", "40"},
                              std::pair{"X", "20"}, std::pair{"Y", "10"}}) {
        QSpinBox* box = PanelSpin("FramePanel", name);
        QVERIFY2(box, name);
        TypeInto(box, text);
    }
    QCOMPARE(area->Rect(), QRect(20, 10, 60, 40));

    const QString red = MakePicture(m_dir.path(), "red.png", Red);
    const QString blue = MakePicture(m_dir.path(), "blue.png", Blue);
    QVERIFY(!red.isEmpty() && !blue.isEmpty());
    Prompt::Script(QStringList{red, blue});
    QVERIFY(Bar("Content")->isEnabled());
    // The source-file button leads the Content bar.
    auto* addFiles = qobject_cast<QToolButton*>(
        Bar("Content")->widgetForAction(Bar("Content")->actions().first()));
    QVERIFY(addFiles);
    QCOMPARE(addFiles->defaultAction(), KTreeWidget::instance()->AddSourceFileAction());
    QTest::mouseClick(addFiles, Qt::LeftButton);
    QCOMPARE(Prompt::PendingReplies(), 0);
    QCOMPARE(area->children().size(), 2);
    for (KNode* picture : area->children())
        QCOMPARE(picture->Level(), LEVEL_CONTENT);

    const QStringList rows = TreeRows();
    QCOMPARE(rows.size(), 8);
    QStringList levels;
    for (const QString& row : rows)
        levels << row.left(1);
    QCOMPARE(levels, QStringList({"1", "2", "3", "4", "4", "3", "2", "3"}));
    QCOMPARE(rows.mid(3, 2), QStringList({"4:red", "4:blue"}));
    QVERIFY(screen->DataHasChang());
}

void TestEditorE2e::saveCloseAndOpenAgain()
{
    const QStringList before = TreeRows();
    QVERIFY(Screen());
    ClickNode(Screen());
    Prompt::Script(m_project);
    PickFromMenu("file", "save_as");
    QCOMPARE(Prompt::PendingReplies(), 0);
    QVERIFY(QFile::exists(m_project));
    QCOMPARE(Screen()->filePath(), m_project);
    QVERIFY(!Screen()->DataHasChang());
    {
        KXmlDataAccess io;
        std::unique_ptr<KNode> read(io.Read(m_project, nullptr).valueOr(nullptr));
        QVERIFY(read);
        QCOMPARE(read->children().size(), 2);
        QCOMPARE(read->children().at(0)->children().size(), 2);
        QCOMPARE(read->children().at(0)->children().at(0)->children().size(), 2);
    }

    // Closing a saved screen asks nothing and empties the tree.
    Prompt::Reset();
    QVERIFY(PickFromTree(Screen(), QStringLiteral("Close")));
    QTRY_VERIFY(KTreeWidget::instance()->Screens().isEmpty());
    QVERIFY(Prompt::Records().isEmpty());
    QVERIFY(TreeRows().isEmpty());
    QVERIFY(!Enabled("play"));

    Prompt::Script(QStringList{m_project});
    PickFromMenu("file", "open");
    QCOMPARE(Prompt::PendingReplies(), 0);
    QTRY_VERIFY(Screen());
    QCOMPARE(TreeRows(), before);
    QCOMPARE(Screen()->filePath(), m_project);
    QCOMPARE(KTreeWidget::instance()->CurrentNode(), Screen());
    QVERIFY(Enabled("play"));
    QVERIFY(!Enabled("stop"));
}

void TestEditorE2e::playPauseStop()
{
    KFrameNode* area = MyArea();
    QVERIFY(area);
    const QRect rect = area->Rect();
    QCOMPARE(rect, QRect(20, 10, 60, 40)); // as typed into the panel, through the file
    ClickNode(area->parent());
    KWorkbench* window = KWorkbench::instance();
    auto* tree = window->findChild<QDockWidget*>(QStringLiteral("TreeDock"));

    ClickTool(Bar("PlayManager"), Act("play"));
    QVERIFY(window->IsPlaying());
    QVERIFY(!Enabled("play") && Enabled("pause") && Enabled("stop"));
    QVERIFY(!Enabled("save") && !Enabled("open"));
    QVERIFY(!tree->isEnabled());
    // The first picture shows in the area's rectangle, then the second.
    const QPoint middle = rect.center();
    QVERIFY(StepUntil([&] { return Pixel(middle.x(), middle.y()) == Red; }));
    QVERIFY(StepUntil([&] { return Pixel(middle.x(), middle.y()) == Blue; }));

    ClickTool(Bar("PlayManager"), Act("pause"));
    QCOMPARE(window->Player()->GetPlayStatus(), 1);
    QVERIFY(Enabled("play") && !Enabled("pause") && Enabled("stop"));
    QVERIFY(!Enabled("save"));
    // Paused, the picture stays.
    const QRgb shown = Pixel(middle.x(), middle.y());
    for (int i = 0; i < 20; ++i)
        Step(kInterval);
    QCOMPARE(Pixel(middle.x(), middle.y()), shown);

    ClickTool(Bar("PlayManager"), Act("stop"));
    QCOMPARE(window->Player()->GetPlayStatus(), 2);
    QVERIFY(!window->IsPlaying());
    QVERIFY(Enabled("play") && !Enabled("pause") && !Enabled("stop"));
    QVERIFY(Enabled("save") && Enabled("open"));
    QVERIFY(tree->isEnabled());
}

void TestEditorE2e::mouseMovesAndResizesTheArea()
{
    KFrameNode* area = MyArea();
    QVERIFY(area);
    ClickNode(area);
    Deliver();
    Deliver();
    KShow* show = KShow::instance();
    QVERIFY(show->isVisible());
    QCOMPARE(show->FocusFrame(), area);
    const QRect start = area->Rect();
    QVERIFY(StepUntil([&] { return Pixel(start.center().x(), start.center().y()) == Red; }));

    // Drag the inside of the area by (10, 6).
    Drag(start.center(), start.center() + QPoint(10, 6));
    QCOMPARE(area->Rect(), start.translated(10, 6));
    const QRect afterMove = area->Rect();

    // Drag the right edge 12 pixels to the left: the area narrows, its left edge stays, and
    // the right edge ends one pixel left of the pointer.
    const QPoint edge(afterMove.right() - 1, afterMove.center().y());
    Drag(edge, edge - QPoint(12, 0));
    const QRect afterResize = area->Rect();
    QCOMPARE(afterResize.left(), afterMove.left());
    QCOMPARE(afterResize.top(), afterMove.top());
    QCOMPARE(afterResize.height(), afterMove.height());
    QCOMPARE(afterResize.right(), edge.x() - 12 - 1);
    QCOMPARE(afterResize, QRect(30, 16, 46, 40));
    // The preview shows the picture in the new rectangle only: the strip it left is empty.
    QVERIFY(StepUntil([&] {
        return Pixel(afterResize.left() + 3, afterResize.center().y()) == Red &&
               Pixel(afterMove.right() - 2, afterResize.center().y()) == Black;
    }));

    QVERIFY(Screen()->DataHasChang());
    ClickNode(Screen());
    PickFromMenu("file", "save");
    QVERIFY(!Screen()->DataHasChang());
    KXmlDataAccess io;
    std::unique_ptr<KNode> read(io.Read(m_project, nullptr).valueOr(nullptr));
    QVERIFY(read);
    auto* saved = qobject_cast<KFrameNode*>(read->children().at(0)->children().at(0));
    QVERIFY(saved);
    QCOMPARE(saved->Rect(), afterResize);
}

// Follows the walk above (it closes the walk's screen first).
void TestEditorE2e::demoProjectScreenshot()
{
    const QString demo = KAppConfig::BinDir() + QStringLiteral("demo/Demo.boo");
    if (!QFile::exists(demo))
        QSKIP("the demo project is not built");
    KWorkbench* window = KWorkbench::instance();
    QVERIFY(Screen());
    Prompt::Reset();
    QVERIFY(PickFromTree(Screen(), QStringLiteral("Close")));
    QTRY_VERIFY(KTreeWidget::instance()->Screens().isEmpty());
    Prompt::Script(QStringList{demo});
    PickFromMenu("file", "open");
    QTRY_VERIFY(Screen());
    KNode* first = Screen()->children().value(0);
    QVERIFY(first);
    ClickNode(first);
    window->resize(1100, 640);
    KTreeWidget::instance()->expandAll();
    ClickTool(Bar("PlayManager"), Act("play"));
    for (int i = 0; i < 40; ++i)
        Step(kInterval);
    Deliver();
    // The preview while it plays; the window once stopped, with its panels enabled again.
    const QImage preview = KShow::instance()->grab().toImage();
    ClickTool(Bar("PlayManager"), Act("stop"));
    const QImage main = window->grab().toImage();
    QImage both(main.width() + preview.width() + 12, qMax(main.height(), preview.height()),
                QImage::Format_RGB32);
    both.fill(QColor(0x30, 0x30, 0x30));
    QPainter painter(&both);
    painter.drawImage(0, 0, main);
    painter.drawImage(main.width() + 12, 0, preview);
    painter.end();
    SaveScreenshot(both, QStringLiteral("main-window"));
}

KESTROVA_TEST_MAIN(TestEditorE2e)

#include "tst_editor_e2e.moc"
