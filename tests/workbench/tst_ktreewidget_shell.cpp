// The project tree with the real plug-ins: new screens, the context menu by level, copy and
// paste, moving, deleting, opening, dropping media files and closing.

#include "kappconfig.h"
#include "kcontrollernode.h"
#include "kframenode.h"
#include "kmodel.h"
#include "kprompt.h"
#include "ktestmain.h"
#include "ktreeheadwidget.h"
#include "ktreemenu.h"
#include "ktreewidget.h"

#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QSignalSpy>
#include <QToolButton>
#include <QUrl>

using Ky::KAppConfig;
using Ky::KControllerNode;
using Ky::KNode;
using Ky::KTreeWidget;
using Ky::Prompt;
using Ky::ScreenSettingInfo;

namespace {

// Drives the project tree with the real plug-ins, the way an operator would, through a right click
// on an item, the head row's buttons, keys, drops and scripted prompt answers. Each test gets a
// fresh work directory and the singleton tree, reparented into a small window beside a
// KTreeHeadWidget. ContextMenu and Pick reach the tree's menu through a real context-menu event.
// Prompt runs non-interactively: ScriptButton and Script queue the answers to upcoming prompts,
// and Records lists the prompts that were shown, so the tests read what the operator would have
// been asked.
ScreenSettingInfo NewScreen(int width = 640, int height = 480)
{
    ScreenSettingInfo info;
    info.model = QStringLiteral("Q741");
    info.plugin_type = QStringLiteral("KY_Screen_Plugin");
    info.width = width;
    info.height = height;
    return info;
}

// The entries of the context menu shown for a right click on the node's item (or on the
// empty tree for null), as the operator sees them.
QStringList ContextMenu(KTreeWidget* tree, KNode* node)
{
    // Starts near the bottom-left corner of the viewport, below the items; only the null case
    // keeps this point, so that the click lands on empty tree.
    QPoint at(5, tree->viewport()->height() - 5);
    if (node) {
        const QModelIndex index = tree->GetModel()->IndexFromNode(node);
        tree->setCurrentIndex(index);
        at = tree->visualRect(index).center();
    } else {
        tree->setCurrentIndex(QModelIndex());
    }
    // sendEvent delivers synchronously, so any menu the tree pops up is already visible when the
    // loop below looks for it.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree->viewport(), &event);
    QStringList entries;
    for (QMenu* menu : tree->findChildren<QMenu*>()) {
        if (!menu->isVisible())
            continue;
        for (QAction* action : menu->actions())
            entries << action->text();
        // Hiding each menu once it has been read keeps it out of the next call's results.
        menu->hide();
    }
    return entries;
}

// Right-clicks the node and picks the entry.
bool Pick(KTreeWidget* tree, KNode* node, const QString& entry)
{
    // Makes the node current first, as ContextMenu does, so that the enabled state of the tree's
    // actions matches this node before the entry is picked.
    tree->setCurrentIndex(tree->GetModel()->IndexFromNode(node));
    return Ky::Test::PickFromTreeMenu(tree, node, entry);
}

} // namespace

class TestKTreeWidget : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void newScreenHasProgramAreaAndNumberedFile();
    void contextMenuFollowsTheLevel_data();
    void contextMenuFollowsTheLevel();
    void copiedAreaPastesAfterAreaOrFirstUnderProgram();
    void pasteRefusedOnASmallerScreen();
    void moveButtonsFollowTheRow();
    void deletingAScreenDeletesItsFile();
    void openingTheSameFileTwiceOpensItOnce();
    void droppedFilesBecomeContents();
    void deviceCommandsNeedAScreen();
    void canCloseAsksForChangedScreensAndRemembersFiles();

private:
    // The tree is the KTreeWidget singleton; init reparents it into m_window, which the test owns.
    KTreeWidget* m_tree = nullptr;
    Ky::KTreeHeadWidget* m_head = nullptr;
    QWidget* m_window = nullptr;
};

void TestKTreeWidget::initTestCase()
{
    // QSignalSpy can store a KNode* argument, and value<KNode*>() can read it back, only once the
    // type is registered with the meta-type system.
    qRegisterMetaType<KNode*>();
    Prompt::SetInteractive(false);
}

void TestKTreeWidget::init()
{
    Prompt::Reset();
    // Emptying the work directory makes the file numbering start from "Screen.boo" in every test.
    QDir(KAppConfig::WorkDir()).removeRecursively();
    QDir().mkpath(KAppConfig::WorkDir());
    m_window = new QWidget;
    m_tree = KTreeWidget::instance();
    m_head = new Ky::KTreeHeadWidget(m_tree, m_window);
    m_tree->setParent(m_window);
    // The tree starts 30 pixels down, leaving room above it for the head row.
    m_tree->setGeometry(0, 30, 300, 500);
    m_window->resize(300, 530);
    m_window->show();
}

void TestKTreeWidget::cleanup()
{
    // Destroy runs before the window is deleted, so the next init starts from a fresh
    // KTreeWidget::instance().
    KTreeWidget::Destroy();
    delete m_window;
}

void TestKTreeWidget::newScreenHasProgramAreaAndNumberedFile()
{
    QSignalSpy selected(m_tree, &KTreeWidget::SelectedNodeChanged);
    m_tree->SetScreenInfo(NewScreen());
    KNode* area = m_tree->CurrentNode();
    QVERIFY(area);
    QCOMPARE(area->Level(), Ky::LEVEL_AREA);
    // last().first() is the first argument of the most recent emission, so the newly selected node
    // has to be the area.
    QCOMPARE(selected.last().first().value<KNode*>(), area);
    KControllerNode* first = area->GetScreenNode();
    QCOMPARE(first->children().size(), 1);
    QCOMPARE(first->children().first()->children().size(), 1);
    QCOMPARE(first->filePath(), KAppConfig::WorkDir() + QStringLiteral("Screen.boo"));
    QCOMPARE(first->GetDeviceModel(), QStringLiteral("Q741"));

    // The second one must not take a path that an open screen or a file already has.
    QFile taken(KAppConfig::WorkDir() + QStringLiteral("Screen1.boo"));
    QVERIFY(taken.open(QIODevice::WriteOnly));
    taken.close();
    m_tree->SetScreenInfo(NewScreen());
    KControllerNode* second = m_tree->CurrentNode()->GetScreenNode();
    QVERIFY(second != first);
    QCOMPARE(second->filePath(), KAppConfig::WorkDir() + QStringLiteral("Screen2.boo"));
    QCOMPARE(second->name(), QStringLiteral("Screen2"));
}

void TestKTreeWidget::contextMenuFollowsTheLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QStringList>("entries");
    // The level column runs 0 for the empty tree, then 1, 2 and 3 for screen, program and area;
    // the test climbs from the area through parent() until Level() equals that number.
    QTest::newRow("empty tree") << 0 << QStringList{"New Screen"};
    QTest::newRow("screen") << 1 << QStringList{"Rename",      "Delete", "New Screen",
                                                "Add Program", "Send",   "Close"};
    QTest::newRow("program") << 2
                             << QStringList{"Rename", "Delete", "Add Program", "Add Area", "Copy"};
    QTest::newRow("area") << 3 << QStringList{"Rename",  "Delete",   "Add Area",
                                              "Add Gif", "Add Text", "Copy"};
}

void TestKTreeWidget::contextMenuFollowsTheLevel()
{
    QFETCH(int, level);
    KNode* node = nullptr;
    if (level > 0) {
        m_tree->SetScreenInfo(NewScreen());
        node = m_tree->CurrentNode();
        // For the "area" row the loop stops at once, because the current node is already the area.
        while (node->Level() != level)
            node = node->parent();
    }
    QTEST(ContextMenu(m_tree, node), "entries");
}

void TestKTreeWidget::copiedAreaPastesAfterAreaOrFirstUnderProgram()
{
    m_tree->SetScreenInfo(NewScreen());
    KNode* area = m_tree->CurrentNode();
    KNode* program = area->parent();
    area->set_name(QStringLiteral("Original"));
    // Nothing has been copied yet, so Paste starts out disabled.
    QVERIFY(!m_tree->PasteAction()->isEnabled());
    QVERIFY(Pick(m_tree, area, QStringLiteral("Add Area")));
    QCOMPARE(program->children().size(), 2);
    KNode* second = program->children().at(1);

    QVERIFY(Pick(m_tree, area, QStringLiteral("Copy")));
    // Pasting onto an area puts the copy right after it: [Original, second] becomes [Original,
    // second, copy].
    QVERIFY(Pick(m_tree, second, QStringLiteral("Paste")));
    QCOMPARE(program->children().size(), 3);
    QCOMPARE(program->children().at(1), second);
    QCOMPARE(program->children().at(2)->name(), QStringLiteral("Original")); // after the target
    QVERIFY(program->children().at(2) != area);                              // a copy

    // Pasting onto a program puts the copy first: [Original, second, copy] becomes [copy,
    // Original, second, copy].
    QVERIFY(Pick(m_tree, program, QStringLiteral("Paste")));
    QCOMPARE(program->children().size(), 4);
    QCOMPARE(program->children().at(0)->name(), QStringLiteral("Original")); // first child
    QVERIFY(program->children().at(0) != area);
}

void TestKTreeWidget::pasteRefusedOnASmallerScreen()
{
    // Both screens are 480 high; only the width differs, 640 against 320.
    m_tree->SetScreenInfo(NewScreen(640, 480));
    KNode* bigArea = m_tree->CurrentNode();
    m_tree->SetScreenInfo(NewScreen(320, 480));
    KNode* smallArea = m_tree->CurrentNode();
    QVERIFY(Pick(m_tree, bigArea, QStringLiteral("Copy")));
    // An area copied from a 640-wide screen cannot be pasted on a 320-wide one: Paste is left out
    // of the menu and its action is disabled. On the screen it came from, it is offered again.
    QVERIFY(!ContextMenu(m_tree, smallArea).contains(QStringLiteral("Paste")));
    QVERIFY(!m_tree->PasteAction()->isEnabled());
    QVERIFY(ContextMenu(m_tree, bigArea).contains(QStringLiteral("Paste")));
    QVERIFY(m_tree->PasteAction()->isEnabled());
}

void TestKTreeWidget::moveButtonsFollowTheRow()
{
    m_tree->SetScreenInfo(NewScreen());
    KNode* first = m_tree->CurrentNode();
    KNode* program = first->parent();
    QVERIFY(Pick(m_tree, first, QStringLiteral("Add Area")));
    m_tree->setCurrentIndex(m_tree->GetModel()->IndexFromNode(first));
    // With two areas, the first sits in row 0 of 2, so it can move down but not up.
    QVERIFY(!m_tree->MoveUpAction()->isEnabled());
    QVERIFY(m_tree->MoveDownAction()->isEnabled());
    QVERIFY(m_tree->CopyAction()->isEnabled());
    QVERIFY(m_tree->DeleteAction()->isEnabled());

    // The head row's buttons carry the tree's actions.
    const QList<QToolButton*> buttons = m_head->findChildren<QToolButton*>();
    // The index of the move-down button follows the order in which the head row builds its five
    // buttons.
    QCOMPARE(buttons.size(), 5);
    QCOMPARE(buttons.at(3)->defaultAction(), m_tree->MoveDownAction());
    QTest::mouseClick(buttons.at(3), Qt::LeftButton);
    // After moving down, the area is in row 1 of 2 and stays current, so the enabled states of the
    // two move actions swap.
    QCOMPARE(program->children().at(1), first);
    QCOMPARE(m_tree->CurrentNode(), first);
    QVERIFY(m_tree->MoveUpAction()->isEnabled());
    QVERIFY(!m_tree->MoveDownAction()->isEnabled());

    // A screen can be deleted but not copied or moved.
    m_tree->setCurrentIndex(m_tree->GetModel()->IndexFromNode(program->parent()));
    QVERIFY(m_tree->DeleteAction()->isEnabled());
    QVERIFY(!m_tree->CopyAction()->isEnabled());
    QVERIFY(!m_tree->MoveUpAction()->isEnabled());
}

void TestKTreeWidget::deletingAScreenDeletesItsFile()
{
    m_tree->SetScreenInfo(NewScreen());
    KControllerNode* screen = m_tree->CurrentNode()->GetScreenNode();
    m_tree->Save();
    const QString file = screen->filePath();
    QVERIFY(QFile::exists(file));

    QSignalSpy removed(m_tree, &KTreeWidget::RemoveNode);
    QSignalSpy none(m_tree, &KTreeWidget::RemoveAll);
    m_tree->setCurrentIndex(m_tree->GetModel()->IndexFromNode(screen));
    Prompt::ScriptButton(QMessageBox::Cancel);
    // Both Delete and Backspace trigger deletion; the Cancel answer queued just before refuses it,
    // so the screen and its file stay.
    QTest::keyClick(m_tree, Qt::Key_Delete);
    QCOMPARE(m_tree->Screens().size(), 1); // refused
    QVERIFY(QFile::exists(file));

    Prompt::ScriptButton(QMessageBox::Ok);
    QTest::keyClick(m_tree, Qt::Key_Backspace);
    QCOMPARE(Prompt::Records().last().text, QStringLiteral("Delete Screen ?"));
    QVERIFY(m_tree->Screens().isEmpty());
    QVERIFY(!QFile::exists(file));
    QCOMPARE(removed.count(), 1);
    // Deleting the last screen emits RemoveNode once for the screen and RemoveAll once for the now
    // empty tree.
    QCOMPARE(none.count(), 1);
}

void TestKTreeWidget::openingTheSameFileTwiceOpensItOnce()
{
    m_tree->SetScreenInfo(NewScreen());
    m_tree->Save();
    const QString file = m_tree->Screens().first()->filePath();
    const QString copy = KAppConfig::WorkDir() + QStringLiteral("Copy.boo");
    QVERIFY(QFile::copy(file, copy));
    // The list holds the copy twice plus the file the open screen already uses, yet only the first
    // copy opens, which brings the count from 1 to 2.
    m_tree->Open(QStringList{copy, copy, file});
    QCOMPARE(m_tree->Screens().size(), 2);
    QCOMPARE(m_tree->CurrentNode(), m_tree->Screens().last());
    // The scripted answer stands in for the file chooser's choice, so Open() with no arguments
    // also skips a file that is already open.
    Prompt::Script(QStringList{copy}); // through the file chooser as well
    m_tree->Open();
    QCOMPARE(m_tree->Screens().size(), 2);
}

void TestKTreeWidget::droppedFilesBecomeContents()
{
    m_tree->SetScreenInfo(NewScreen());
    KNode* area = m_tree->CurrentNode();
    const QString picture = KAppConfig::WorkDir() + QStringLiteral("dropped.png");
    QImage image(32, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(picture));

    QMimeData mime;
    // The second URL names a file that is never written; only the existing picture becomes
    // content.
    mime.setUrls({QUrl::fromLocalFile(picture),
                  QUrl::fromLocalFile(KAppConfig::WorkDir() + QStringLiteral("missing.png"))});
    const QPoint at = m_tree->visualRect(m_tree->GetModel()->IndexFromNode(area)).center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(m_tree->viewport(), &enter);
    // The tree has to accept the drag enter, otherwise a real drag would never deliver the drop.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(m_tree->viewport(), &drop);
    QCOMPARE(area->children().size(), 1);
    // The content takes its name from the file's base name: "dropped.png" gives "dropped".
    QCOMPARE(area->children().first()->name(), QStringLiteral("dropped"));
    QCOMPARE(m_tree->CurrentNode(), area->children().first());
}

void TestKTreeWidget::deviceCommandsNeedAScreen()
{
    // With no screen, both commands just record the same warning, two records in all.
    m_tree->Send();
    m_tree->DeviceAssociate();
    QList<Prompt::Record> records = Prompt::Records();
    QCOMPARE(records.size(), 2);
    for (const Prompt::Record& record : records) {
        QCOMPARE(record.title, QStringLiteral("Warning"));
        QCOMPARE(record.text, QStringLiteral("Please Create A Screen First!"));
    }
    Prompt::Reset();
    m_tree->SetScreenInfo(NewScreen());
    // With a screen, the send and association entries open their dialogs without a word.
    QVERIFY(Pick(m_tree, m_tree->CurrentNode()->GetScreenNode(), QStringLiteral("Send")));
    // The variable is set to an empty value, which the test uses to mean no removable disk, so
    // ExportUsb records its prompt. The variable is removed right after, so that it does not reach
    // later tests.
    qputenv("KESTROVA_REMOVABLE_ROOTS", ""); // no disk plugged in
    m_tree->ExportUsb();
    qunsetenv("KESTROVA_REMOVABLE_ROOTS");
    m_tree->DeviceAssociate();
    records = Prompt::Records();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().text, QStringLiteral("No U-disk detected!"));
    QCOMPARE(Ky::Test::VisibleDialogs(m_tree), QStringList({"Ky::KClusterSend", "Ky::KRelevance"}));
    // The send and association dialogs are children of the tree; deleting them here keeps them out
    // of later tests.
    qDeleteAll(m_tree->findChildren<QDialog*>());
}

void TestKTreeWidget::canCloseAsksForChangedScreensAndRemembersFiles()
{
    m_tree->SetScreenInfo(NewScreen());
    // Saving clears the first screen's changed state, so only the second, Screen1, should bring up
    // a prompt.
    m_tree->Save(); // unchanged from here on
    m_tree->SetScreenInfo(NewScreen());
    const QList<KControllerNode*> screens = m_tree->Screens();
    QCOMPARE(screens.size(), 2);

    Prompt::ScriptButton(QMessageBox::Cancel);
    // Cancel on the only prompt stops the close, and no other screen is asked about.
    QVERIFY(!m_tree->CanClose());
    QCOMPARE(Prompt::Records().size(), 1);
    QCOMPARE(Prompt::Records().first().text, QStringLiteral("Screen1 is changed save it?"));

    Prompt::Reset();
    Prompt::ScriptButton(QMessageBox::No);
    QVERIFY(m_tree->CanClose());
    QCOMPARE(Prompt::Records().size(), 1);
    // Once closing is allowed, the paths of both open screens are stored as the last project, in
    // tree order.
    QCOMPARE(KAppConfig::instance()->GetLastProjectFile(),
             QStringList({screens.at(0)->filePath(), screens.at(1)->filePath()}));
}

KESTROVA_TEST_MAIN(TestKTreeWidget)

#include "tst_ktreewidget_shell.moc"
