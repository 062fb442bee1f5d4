/*
 * Tests the singleton tree widget through its actions, head buttons, context menu, slots invoked
 * by name and synthetic view events, then checks the node tree through the fixture's Shape
 * strings. init builds a fresh tree before each test function and each data row, and cleanup
 * clears it. So every test shares the one widget but starts with no screens. Dialogs are answered
 * ahead of time with Prompt::ScriptButton, and Messages reads back the texts that were shown.
 * Data-driven tests pick a node by a dotted path of child rows, starting from the screen.
 */
#include "kframenode.h"
#include "kpluginmanager.h"
#include "kscenenode.h"
#include "ktestmain.h"
#include "ktreefixture.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Ky;
using namespace Ky::Test;

namespace {

// The enabled states of copy, paste, move up, move down and delete, as "CPUDX" with "-" for
// a disabled command.
QString Enabled()
{
    KTreeWidget* tree = KTreeWidget::instance();
    QString states;
    const char* letters = "CPUDX";
    int i = 0;
    // i indexes both this list and letters, so their orders must match. For example, with only
    // move up and delete enabled, the result is "--U-X".
    for (QAction* action : {tree->CopyAction(), tree->PasteAction(), tree->MoveUpAction(),
                            tree->MoveDownAction(), tree->DeleteAction()}) {
        states += action->isEnabled() ? QLatin1Char(letters[i]) : QLatin1Char('-');
        ++i;
    }
    return states;
}

// Keeps the menu's own order, so tests can compare the start and the end of a menu.
QStringList MenuTexts(QMenu* menu)
{
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << action->text();
    return texts;
}

// Returns the first action whose text matches exactly, or nullptr when there is none, so callers
// can check whether an entry is present.
QAction* MenuAction(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

} // namespace

// QtTest runs each function that has a _data partner once per row, and calls init and cleanup
// around every row.
class TestKTreeWidget : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void cleanupTestCase();

    void newScreenHasProgramAndArea();
    void newScreenTakesTheNextFreeFileName();
    void newScreenKeepsOnlyADeviceOfItsModel_data();
    void newScreenKeepsOnlyADeviceOfItsModel();
    void enabledCommandsFollowTheSelection_data();
    void enabledCommandsFollowTheSelection();
    void pasteRules_data();
    void pasteRules();
    void pastedCopiesAreIndependent();
    void contextMenuByLevel_data();
    void contextMenuByLevel();
    void contextMenuAddsAProgram();
    void moveButtonsReorderAndKeepTheSelection();
    void deleteKeyAsksAndRemoves();
    void deletingAScreenDeletesItsFile();
    void renameByEditing();
    void droppedFilesBecomeContents();
    void droppedFilesNoKindTakesAreRefused();
    void droppedItemsStillMoveThroughTheModel();
    void previewActivationSelects();
    void deviceCommandsNeedAScreen_data();
    void deviceCommandsNeedAScreen();
    void editScreenChangesSizeAndDropsForeignDevices();
    void widthComesFromTheSettings_data();
    void widthComesFromTheSettings();
    void screenshot();

private:
    // One temporary directory holds the pictures generated by all tests; by default QTemporaryDir
    // removes it when the test object is destroyed.
    QTemporaryDir m_media;
};

void TestKTreeWidget::init()
{
    FreshTree();
}

void TestKTreeWidget::cleanup()
{
    ClearTree();
}

void TestKTreeWidget::cleanupTestCase()
{
    // Runs once, after the last test function, so the plugins the tree loads stay available for
    // every test.
    KPluginManager::Destroy();
}

void TestKTreeWidget::newScreenHasProgramAndArea()
{
    KTreeWidget* tree = KTreeWidget::instance();
    // Both spies exist before CreateScreen, so the signals emitted while the screen is built are
    // recorded.
    QSignalSpy selected(tree, &KTreeWidget::SelectedNodeChanged);
    QSignalSpy placed(tree, &KTreeWidget::ScreenPlaced);
    KNode* area = tree->CreateScreen(kScreenKind, "Q741", QSize(320, 160), QPoint(30, 40));
    QVERIFY(area);
    QCOMPARE(area->Level(), LEVEL_AREA);
    KControllerNode* screen = area->GetScreenNode();
    // The new screen holds one program, and that program's only child is the returned area.
    QCOMPARE(screen->children().size(), 1);
    QCOMPARE(screen->children().first()->children(), QList<KNode*>{area});
    QCOMPARE(tree->CurrentNode(), area);
    QCOMPARE(selected.last().first().value<KNode*>(), area);
    QCOMPARE(screen->size(), QSize(320, 160));
    QCOMPARE(screen->GetPos(), QPoint(30, 40));
    QCOMPARE(screen->GetDeviceModel(), QStringLiteral("Q741"));
    QCOMPARE(placed.size(), 1);
    QCOMPARE(placed.first().first().toPoint(), QPoint(30, 40));
    // Not a screen kind: nothing is made.
    QVERIFY(!tree->CreateScreen("KY_No_Such_Plugin", "Q741", QSize(320, 160), QPoint()));
    // Still one screen: the refused kind left the tree unchanged.
    QCOMPARE(tree->Screens().size(), 1);
}

void TestKTreeWidget::newScreenTakesTheNextFreeFileName()
{
    const QString work = KAppConfig::WorkDir();
    QDir().mkpath(work);
    // An empty Screen1.boo exists on disk while no open screen uses that name, so the naming has
    // to check the disk and not only the open screens.
    QFile taken(work + "/Screen1.boo");
    QVERIFY(taken.open(QIODevice::WriteOnly));
    taken.close();
    const QString first = NewScreen()->GetScreenNode()->filePath();
    const QString second = NewScreen()->GetScreenNode()->filePath();
    QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("Screen.boo"));
    // Screen1.boo is on disk, so the second screen skips it.
    QCOMPARE(QFileInfo(second).fileName(), QStringLiteral("Screen2.boo"));
    QCOMPARE(KTreeWidget::instance()->Screens().at(1)->name(), QStringLiteral("Screen2"));
    // Removed so that later tests, which share the work directory, do not skip this name.
    QFile::remove(work + "/Screen1.boo");
}

void TestKTreeWidget::newScreenKeepsOnlyADeviceOfItsModel_data()
{
    // The screen's model is "Q743". Per these rows, only an id made of that model, a dash and a
    // suffix is kept as an association; a different model, no dash, or an empty id keeps none.
    QTest::addColumn<QString>("deviceId");
    QTest::addColumn<int>("kept");
    QTest::newRow("same model") << "Q743-0001" << 1;
    QTest::newRow("other model") << "Q741-0001" << 0;
    QTest::newRow("model without dash") << "Q7430001" << 0;
    QTest::newRow("no device") << "" << 0;
}

void TestKTreeWidget::newScreenKeepsOnlyADeviceOfItsModel()
{
    QFETCH(QString, deviceId);
    QFETCH(int, kept);
    // The last two arguments are the device id and the name stored with the association, which is
    // checked as "lobby" when kept.
    KNode* area = KTreeWidget::instance()->CreateScreen(kScreenKind, "Q743", QSize(64, 32),
                                                        QPoint(), deviceId, "lobby");
    QList<DevInfo> devices;
    area->GetScreenNode()->GetDevAssociation(devices);
    QCOMPARE(devices.size(), kept);
    if (kept)
        QCOMPARE(devices.first().name, QStringLiteral("lobby"));
}

// One screen: program P0 with areas A0, A1 (A1 holds contents C0, C1, C2), program P1.
void TestKTreeWidget::enabledCommandsFollowTheSelection_data()
{
    QTest::addColumn<QString>("path"); // child rows from the screen; empty: the screen
    QTest::addColumn<bool>("copyFirst");
    QTest::addColumn<QString>("enabled");
    QTest::newRow("screen") << "" << false << "----X";
    QTest::newRow("first program") << "0" << false << "C--DX";
    // The last program cannot move down because nothing follows it; it can still move up.
    QTest::newRow("last program") << "1" << false << "C-U-X";
    QTest::newRow("first area") << "0.0" << false << "C--DX";
    QTest::newRow("middle content") << "0.1.1" << false << "C-UDX";
    QTest::newRow("last content") << "0.1.2" << false << "C-U-X";
    // Paste becomes enabled only after a node of the same level has been copied; the move states
    // still follow the node's position.
    QTest::newRow("area after copying it") << "0.0" << true << "CP-DX";
    QTest::newRow("program after copying it") << "1" << true << "CPU-X";
    QTest::newRow("content after copying it") << "0.1.0" << true << "CP-DX";
}

void TestKTreeWidget::enabledCommandsFollowTheSelection()
{
    QFETCH(QString, path);
    QFETCH(bool, copyFirst);
    QFETCH(QString, enabled);
    KTreeWidget* tree = KTreeWidget::instance();
    KNode* area0 = NewScreen();
    KControllerNode* screen = area0->GetScreenNode();
    // With A0 current, the new frame becomes A1 after it and is current, so the three pictures go
    // into A1. Clicking P0 and then inserting a scene adds P1, with its default area, after P0.
    tree->InsertNode("KY_Frame_Plugin");
    tree->AddSourceFiles({Picture(m_media.path(), "c0.png"), Picture(m_media.path(), "c1.png"),
                          Picture(m_media.path(), "c2.png")});
    Click(screen->children().first());
    tree->InsertNode("KY_OrdinaryScene_Plugin");
    // Four opening brackets, for the screen, P0, A1 and P1 (which holds its default area);
    // childless nodes are written without brackets.
    QCOMPARE(Shape(screen).count('('), 4);

    KNode* node = screen;
    // Each number is a child row, so "0.1.2" means program 0, its area 1, then that area's content
    // 2.
    for (const QString& row : path.split('.', Qt::SkipEmptyParts))
        node = node->children().at(row.toInt());
    Click(node);
    QCOMPARE(tree->CurrentNode(), node);
    if (copyFirst)
        tree->CopyAction()->trigger();
    QCOMPARE(Enabled(), enabled);
    // The head buttons show the same commands with the same states.
    KTreeHeadWidget head(tree);
    QString shown;
    for (QToolButton* button : head.Buttons())
        shown += button->isEnabled() ? 'x' : '-';
    QString expected = enabled;
    for (QChar& c : expected)
        c = c == '-' ? '-' : 'x';
    QCOMPARE(shown, expected);
}

void TestKTreeWidget::pasteRules_data()
{
    // The first screen (640 x 480) holds P(A(C),A1); the second screen is otherSize.
    QTest::addColumn<QString>("copied"); // "A1" or "P"
    QTest::addColumn<QString>("target"); // where paste is tried
    QTest::addColumn<QSize>("otherSize");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<QString>("shape"); // the first screen afterwards

    const QSize big(800, 600), small(320, 240);
    QTest::newRow("area on an area: right after it") << "A1"
                                                     << "A" << big << true << "P(A(C),A1,A1)";
    QTest::newRow("area on a program: its first area") << "A1"
                                                       << "P" << big << true << "P(A1,A(C),A1)";
    QTest::newRow("area on a content: refused") << "A1"
                                                << "C" << big << false << "P(A(C),A1)";
    QTest::newRow("area on a screen: refused") << "A1"
                                               << "screen" << big << false << "P(A(C),A1)";
    QTest::newRow("area on a larger screen's program") << "A1"
                                                       << "other" << big << true << "P(A(C),A1)";
    QTest::newRow("area on a smaller screen's program: refused")
        << "A1"
        << "other" << small << false << "P(A(C),A1)";
    QTest::newRow("area on a same-size screen's program")
        << "A1"
        << "other" << QSize(640, 480) << true << "P(A(C),A1)";
    QTest::newRow("program on its screen: first program")
        << "P"
        << "screen" << big << true << "P(A(C),A1),P(A(C),A1)";
    QTest::newRow("program on a program: right after it")
        << "P"
        << "P" << big << true << "P(A(C),A1),P(A(C),A1)";
    QTest::newRow("program on an area: refused") << "P"
                                                 << "A" << big << false << "P(A(C),A1)";
}

void TestKTreeWidget::pasteRules()
{
    QFETCH(QString, copied);
    QFETCH(QString, target);
    QFETCH(QSize, otherSize);
    QFETCH(bool, allowed);
    QFETCH(QString, shape);
    KTreeWidget* tree = KTreeWidget::instance();
    // other is the program of a screen created first; the screen under test is created last, so
    // its area starts out current.
    KNode* other = NewScreen(otherSize)->GetSceneNode();
    KNode* area = NewScreen(QSize(640, 480));
    KNode* program = area->GetSceneNode();
    KControllerNode* screen = area->GetScreenNode();
    program->set_name("P");
    area->set_name("A");
    // With A current, the picture becomes its only content; A1 is then inserted after A.
    tree->AddSourceFiles({Picture(m_media.path(), "c.png")});
    KNode* content = area->children().first();
    content->set_name("C");
    Click(area);
    KNode* a1 = tree->InsertNode("KY_Frame_Plugin");
    a1->set_name("A1");

    Click(copied == "A1" ? a1 : program);
    tree->CopyAction()->trigger();
    const QHash<QString, KNode*> targets{
        {"A", area}, {"P", program}, {"C", content}, {"screen", screen}, {"other", other}};
    Click(targets.value(target));
    QCOMPARE(tree->PasteAction()->isEnabled(), allowed);
    // Paste appears in the context menu exactly when the action is enabled.
    QCOMPARE(tree->ContextMenu()->actions().contains(tree->PasteAction()), allowed);
    // Counted before the paste, so a paste into the other screen's program shows up as one more
    // area there.
    const qsizetype otherAreas = other->children().size();
    KTreeHeadWidget head(tree);
    if (allowed)
        QTest::mouseClick(head.Buttons().at(1), Qt::LeftButton);
    else // the command itself refuses too, not only its button
        QVERIFY(QMetaObject::invokeMethod(tree, "Paste"));
    // Named only now, so the expected string can begin with "S(".
    screen->set_name("S");
    QCOMPARE(Shape(screen), "S(" + shape + ")");
    // Only an allowed paste onto the other screen's program changes that program's child count.
    QCOMPARE(other->children().size(), otherAreas + (target == "other" && allowed ? 1 : 0));
    if (allowed)
        QCOMPARE(tree->CurrentNode()->name(), copied);
}

void TestKTreeWidget::pastedCopiesAreIndependent()
{
    KTreeWidget* tree = KTreeWidget::instance();
    KNode* area = NewScreen();
    area->set_name("A");
    // NewScreen leaves the area current, so the area is what gets copied.
    tree->CopyAction()->trigger();
    tree->PasteAction()->trigger();
    KNode* pasted = tree->CurrentNode();
    QVERIFY(pasted != area);
    QCOMPARE(pasted->parent(), area->parent());
    // Pasting onto an area places the copy right after it, at row 1.
    QCOMPARE(area->parent()->children().indexOf(pasted), 1);
    pasted->set_name("B");
    // B is current, so the second paste lands after it. It is still named A, which shows that
    // renaming the first copy did not touch what was copied.
    tree->PasteAction()->trigger();
    QCOMPARE(Shape(area->parent()), QStringLiteral("%1(A,B,A)").arg(area->parent()->name()));
}

void TestKTreeWidget::contextMenuByLevel_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("first"); // the menu starts with these
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    // "none" creates no screen at all, so the menu is asked for on an empty tree.
    QTest::newRow("nothing") << "none" << QStringList{"New Screen"} << QStringList{}
                             << QStringList{"Rename", "Delete"};
    QTest::newRow("screen") << "" << QStringList{"Rename", "Delete", "New Screen"}
                            << QStringList{"Send", "Close"}
                            << QStringList{"Copy", "Move Up", "Move Down", "Paste"};
    QTest::newRow("first of two programs")
        << "0" << QStringList{"Rename", "Delete"} << QStringList{"Move Down", "Copy"}
        << QStringList{"Move Up", "Send", "Close", "New Screen", "Paste"};
    QTest::newRow("only area") << "0.0" << QStringList{"Rename", "Delete"} << QStringList{"Copy"}
                               << QStringList{"Move Up", "Move Down", "Send"};
    QTest::newRow("last program") << "1" << QStringList{"Rename", "Delete"}
                                  << QStringList{"Move Up", "Copy"} << QStringList{"Move Down"};
}

void TestKTreeWidget::contextMenuByLevel()
{
    QFETCH(QString, path);
    QFETCH(QStringList, first);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    KTreeWidget* tree = KTreeWidget::instance();
    KNode* node = nullptr;
    if (path != "none") {
        KControllerNode* screen = NewScreen()->GetScreenNode();
        Click(screen->children().first());
        // With program 0 current, the new program goes after it, giving two programs; program 0
        // keeps only its default area.
        tree->InsertNode("KY_OrdinaryScene_Plugin");
        node = screen;
        for (const QString& row : path.split('.', Qt::SkipEmptyParts))
            node = node->children().at(row.toInt());
        Click(node);
    }
    // A right click on the item makes it current and shows its menu.
    const QPoint at =
        node ? tree->visualRect(tree->GetModel()->IndexFromNode(node)).center() : QPoint(5, 470);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(tree->viewport(), &event);
    QMenu* menu = tree->ContextMenu();
    // The event shows the menu; it is hidden so it stays closed for later checks, and its actions
    // can still be read.
    menu->hide();
    const QStringList texts = MenuTexts(menu);
    QCOMPARE(texts.mid(0, first.size()), first);
    for (const QString& text : present)
        QVERIFY2(texts.contains(text), qPrintable(texts.join('|')));
    for (const QString& text : absent)
        QVERIFY2(!texts.contains(text), qPrintable(texts.join('|')));
    if (node && node->Level() == LEVEL_SCREEN) {
        // Send and Close end the screen's menu.
        QCOMPARE(texts.mid(texts.size() - 2), (QStringList{"Send", "Close"}));
    }
}

void TestKTreeWidget::contextMenuAddsAProgram()
{
    KTreeWidget* tree = KTreeWidget::instance();
    KControllerNode* screen = NewScreen()->GetScreenNode();
    Click(screen);
    QMenu* menu = tree->ContextMenu();
    QAction* add = nullptr;
    // The add entry is found by its data, the plugin type; its text is checked only by its prefix.
    for (QAction* action : menu->actions()) {
        if (action->data().toString() == "KY_OrdinaryScene_Plugin")
            add = action;
    }
    QVERIFY2(add, qPrintable(MenuTexts(menu).join('|')));
    QVERIFY(add->text().startsWith("Add "));
    add->trigger();
    // The new program comes first, with its default area, which becomes current.
    QCOMPARE(screen->children().size(), 2);
    QCOMPARE(tree->CurrentNode(), screen->children().first()->children().first());
    // The current node is now an area, so Copy is offered.
    QVERIFY(MenuAction(tree->ContextMenu(), "Copy"));
}

void TestKTreeWidget::moveButtonsReorderAndKeepTheSelection()
{
    KTreeWidget* tree = KTreeWidget::instance();
    KNode* a = NewScreen();
    KNode* program = a->parent();
    KNode* b = tree->InsertNode("KY_Frame_Plugin");
    KNode* c = tree->InsertNode("KY_Frame_Plugin");
    QCOMPARE(program->children(), (QList<KNode*>{a, b, c}));
    KTreeHeadWidget head(tree);
    // Indices 2 and 3 are move up and move down, per the CPUDX order.
    QToolButton* up = head.Buttons().at(2);
    QToolButton* down = head.Buttons().at(3);
    Click(a);
    QVERIFY(!up->isEnabled());
    QTest::mouseClick(down, Qt::LeftButton);
    QCOMPARE(program->children(), (QList<KNode*>{b, a, c}));
    // The moved node stays current after each move, so repeated clicks keep moving the same node.
    QCOMPARE(tree->CurrentNode(), a);
    QTest::mouseClick(down, Qt::LeftButton);
    QCOMPARE(program->children(), (QList<KNode*>{b, c, a}));
    QVERIFY(!down->isEnabled());
    // A stale command at the end moves nothing.
    QMetaObject::invokeMethod(tree, "MoveDown");
    QCOMPARE(program->children(), (QList<KNode*>{b, c, a}));
    QTest::mouseClick(up, Qt::LeftButton);
    QCOMPARE(program->children(), (QList<KNode*>{b, a, c}));
    QCOMPARE(tree->CurrentNode(), a);
}

void TestKTreeWidget::deleteKeyAsksAndRemoves()
{
    KTreeWidget* tree = KTreeWidget::instance();
    KNode* a = NewScreen();
    KNode* program = a->parent();
    KNode* b = tree->InsertNode("KY_Frame_Plugin");
    QSignalSpy removed(tree, &KTreeWidget::RemoveNode);
    Click(b);
    // The scripted Cancel answers the confirmation, so the Delete key leaves both areas and emits
    // no RemoveNode.
    Prompt::ScriptButton(QMessageBox::Cancel);
    QTest::keyClick(tree, Qt::Key_Delete);
    QCOMPARE(program->children().size(), 2);
    QCOMPARE(removed.size(), 0);
    QVERIFY(Messages().last().startsWith("Delete "));
    Prompt::ScriptButton(QMessageBox::Ok);
    // Backspace acts as a delete key too, and Ok lets the removal through.
    QTest::keyClick(tree, Qt::Key_Backspace);
    QCOMPARE(program->children(), QList<KNode*>{a});
    QCOMPARE(removed.size(), 1);
    // After the removal some node is current, not none.
    QVERIFY(tree->CurrentNode());
}

void TestKTreeWidget::deletingAScreenDeletesItsFile()
{
    KTreeWidget* tree = KTreeWidget::instance();
    KControllerNode* screen = NewScreen()->GetScreenNode();
    // Saved first so the screen's file exists on disk before the delete.
    tree->Save();
    const QString file = screen->filePath();
    QVERIFY(QFileInfo::exists(file));
    // RemoveAll is expected once, when the last screen goes.
    QSignalSpy none(tree, &KTreeWidget::RemoveAll);
    Click(screen);
    Prompt::ScriptButton(QMessageBox::Ok);
    tree->DeleteAction()->trigger();
    QVERIFY(!QFileInfo::exists(file));
    QCOMPARE(tree->Screens().size(), 0);
    QCOMPARE(none.size(), 1);
    // The question names the file's base name, without directory or extension.
    QCOMPARE(Messages().last(), QStringLiteral("Delete %1 ?").arg(QFileInfo(file).baseName()));
}

void TestKTreeWidget::renameByEditing()
{
    KTreeWidget* tree = KTreeWidget::instance();
    KNode* area = NewScreen();
    QSignalSpy selected(tree, &KTreeWidget::SelectedNodeChanged);
    tree->RenameAction()->trigger();
    // The rename action opens an inline QLineEdit inside the viewport.
    auto* editor = tree->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, "Lobby");
    QTest::keyClick(editor, Qt::Key_Return);
    // QTRY_ allows the edit to be committed after the key press has been processed.
    QTRY_COMPARE(area->name(), QStringLiteral("Lobby"));
    QVERIFY(selected.size() >= 1);
    // An empty name keeps the old one.
    tree->RenameAction()->trigger();
    editor = tree->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->clear();
    QTest::keyClick(editor, Qt::Key_Return);
    // After an empty commit the editor is either gone or hidden.
    QTRY_VERIFY(!tree->viewport()->findChild<QLineEdit*>() ||
                !tree->viewport()->findChild<QLineEdit*>()->isVisible());
    QCOMPARE(area->name(), QStringLiteral("Lobby"));
}

void TestKTreeWidget::droppedFilesBecomeContents()
{
    KTreeWidget* tree = KTreeWidget::instance();
    KNode* area = NewScreen();
    KNode* second = tree->InsertNode("KY_Frame_Plugin");
    const QString red = Picture(m_media.path(), "red.png");
    // The extra colour argument makes the second picture differ from the first.
    const QString blue = Picture(m_media.path(), "blue.png", 0xFF0000FF);
    QSignalSpy layers(tree, &KTreeWidget::LayersChanged);
    DropFiles({red, blue}, area);
    area->set_name("A");
    // In the order they were dropped, the last one current.
    QCOMPARE(Shape(area), QStringLiteral("A(red,blue)"));
    QCOMPARE(tree->CurrentNode(), area->children().last());
    // The second area was current at the drop and gets nothing: the drop target decides where
    // files go.
    QCOMPARE(second->children().size(), 0);
    QCOMPARE(tree->CurrentNode()->parent(), area);
    QVERIFY(layers.size() >= 1);
    // Dropped on a program, they go into its first area.
    Click(area->children().first());
    DropFiles({blue}, area->parent());
    // The new blue lands at row 0 of the first area, ahead of the current red.
    QCOMPARE(Shape(area), QStringLiteral("A(blue,red,blue)"));
    // Dropped on a content, right after it.
    DropFiles({red}, area->children().at(1));
    // Dropped on row 1 (red), the new red goes to row 2.
    QCOMPARE(Shape(area), QStringLiteral("A(blue,red,red,blue)"));
    // Accepted files raise no prompt.
    QVERIFY(Prompt::Records().isEmpty());
}

void TestKTreeWidget::droppedFilesNoKindTakesAreRefused()
{
    KNode* area = NewScreen();
    // A text file and a .png holding non-image bytes are refused; only good.png becomes content.
    const QString text = m_media.path() + "/notes.txt";
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("hello");
    file.close();
    QFile fake(m_media.path() + "/fake.png");
    QVERIFY(fake.open(QIODevice::WriteOnly));
    fake.write("not a picture");
    fake.close();
    const QString good = Picture(m_media.path(), "good.png");
    DropFiles({text, fake.fileName(), good}, area);
    QCOMPARE(area->children().size(), 1);
    QCOMPARE(Prompt::Records().size(), 1);
    // One message names both refused files and leaves out the accepted one.
    QVERIFY(Messages().first().contains("notes.txt"));
    QVERIFY(Messages().first().contains("fake.png"));
    QVERIFY(!Messages().first().contains("good.png"));

    // Without a screen there is nowhere to put them.
    ClearTree();
    FreshTree();
    // A drop with no target on an empty tree shows a warning and creates no screen.
    DropFiles({good}, nullptr);
    QCOMPARE(KTreeWidget::instance()->Screens().size(), 0);
    QCOMPARE(Messages(), QStringList{"Please Create A Screen First!"});
}

void TestKTreeWidget::droppedItemsStillMoveThroughTheModel()
{
    KTreeWidget* tree = KTreeWidget::instance();
    KNode* area = NewScreen();
    area->set_name("moving");
    KNode* first = area->parent();
    // InsertNode returns the new program's default area, so its parent is the second program,
    // holding one child.
    KNode* second = tree->InsertNode("KY_OrdinaryScene_Plugin")->parent();
    KModel* model = tree->GetModel();
    // What the view's drag carries: the model's own document of the item.
    std::unique_ptr<QMimeData> mime(model->mimeData({model->IndexFromNode(area)}));
    QVERIFY(mime);
    const QPoint at = tree->visualRect(model->IndexFromNode(second)).center();
    // The enter event comes before the drop so the viewport accepts the drag.
    QDragEnterEvent enter(at, Qt::MoveAction, mime.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(tree->viewport(), &enter);
    QDropEvent drop(QPointF(at), Qt::MoveAction, mime.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(tree->viewport(), &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(second->children().size(), 2);
    QVERIFY(second->children().first()->name() == "moving" ||
            second->children().last()->name() == "moving");
    // The original leaves when the view's drag ends, which this synthetic drop does not run.
    QCOMPARE(first->children(), QList<KNode*>{area});
    // Created after the drop, so only an emission that comes later, once the event loop runs, can
    // satisfy it.
    QSignalSpy layers(tree, &KTreeWidget::LayersChanged);
    QTRY_VERIFY(!layers.isEmpty());
}

void TestKTreeWidget::previewActivationSelects()
{
    KTreeWidget* tree = KTreeWidget::instance();
    KNode* area = NewScreen();
    KNode* other = tree->InsertNode("KY_Frame_Plugin");
    QCOMPARE(tree->CurrentNode(), other);
    QSignalSpy selected(tree, &KTreeWidget::SelectedNodeChanged);
    // Activating from the preview makes the node current and emits exactly one selection signal.
    tree->OnNodeActivate(area);
    QCOMPARE(tree->CurrentNode(), area);
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().first().value<KNode*>(), area);
    // The area is the first of two areas: copy, move down and delete.
    QCOMPARE(Enabled(), QStringLiteral("C--DX"));
}

void TestKTreeWidget::deviceCommandsNeedAScreen_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QStringList>("messages"); // with a screen
    QTest::addColumn<QString>("dialog");       // the class of the dialog it opens
    QTest::newRow("send") << "Send" << QStringList() << "Ky::KClusterSend";
    QTest::newRow("U-disk") << "ExportUsb" << QStringList{"No U-disk detected!"} << QString();
    QTest::newRow("device association") << "DeviceAssociate" << QStringList() << "Ky::KRelevance";
}

void TestKTreeWidget::deviceCommandsNeedAScreen()
{
    QFETCH(QString, slot);
    qputenv("KESTROVA_REMOVABLE_ROOTS", ""); // no disk plugged in
    KTreeWidget* tree = KTreeWidget::instance();
    // Invoked with no screen, every one of these slots shows the same warning.
    QVERIFY(QMetaObject::invokeMethod(tree, qPrintable(slot)));
    QCOMPARE(Messages(), QStringList{"Please Create A Screen First!"});
    QCOMPARE(Prompt::Records().first().title, QStringLiteral("Warning"));
    // Cleared so the second call's messages are counted on their own.
    Prompt::Reset();
    NewScreen();
    QVERIFY(QMetaObject::invokeMethod(tree, qPrintable(slot)));
    QTEST(Messages(), "messages");
    QFETCH(QString, dialog);
    QCOMPARE(Ky::Test::VisibleDialogs(tree),
             dialog.isEmpty() ? QStringList() : QStringList{dialog});
    // Deletes the dialogs the slot opened so none carries over into the next row.
    qDeleteAll(tree->findChildren<QDialog*>());
    qunsetenv("KESTROVA_REMOVABLE_ROOTS");
}

void TestKTreeWidget::editScreenChangesSizeAndDropsForeignDevices()
{
    KTreeWidget* tree = KTreeWidget::instance();
    KNode* area =
        tree->CreateScreen(kScreenKind, "Q743", QSize(640, 480), QPoint(), "Q743-7", "door");
    KControllerNode* screen = area->GetScreenNode();
    QSignalSpy sized(tree, &KTreeWidget::ScreenSizeChange);
    // The model stays the same, so the device association is kept; the size change emits one
    // signal.
    tree->EditScreen("Q743", QSize(320, 160), QPoint(5, 6));
    QCOMPARE(screen->size(), QSize(320, 160));
    QCOMPARE(sized.size(), 1);
    QList<DevInfo> devices;
    screen->GetDevAssociation(devices);
    QCOMPARE(devices.size(), 1);
    // Same size, so no new size signal; the model changes, so the Q743 device is dropped and the
    // position is still applied.
    tree->EditScreen("Q741", QSize(320, 160), QPoint(5, 6));
    QCOMPARE(sized.size(), 1);
    QCOMPARE(screen->GetDeviceModel(), QStringLiteral("Q741"));
    devices.clear();
    screen->GetDevAssociation(devices);
    QCOMPARE(devices.size(), 0);
    QCOMPARE(screen->GetPos(), QPoint(5, 6));
    QCOMPARE(tree->CurrentNode(), area);
}

void TestKTreeWidget::widthComesFromTheSettings_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("width");
    QTest::newRow("stored width") << QVariant(340) << 340;
    // A stored width below 20, a missing value or a value that is not a number gives the default
    // 200; 20 itself is kept. The height is always 200.
    QTest::newRow("too narrow") << QVariant(19) << 200;
    QTest::newRow("narrowest kept") << QVariant(20) << 20;
    QTest::newRow("not stored") << QVariant() << 200;
    QTest::newRow("not a number") << QVariant("wide") << 200;
}

void TestKTreeWidget::widthComesFromTheSettings()
{
    QFETCH(QVariant, stored);
    QFETCH(int, width);
    if (stored.isValid())
        KAppConfig::s_setting->setValue("TreeViewWidth", stored);
    else
        KAppConfig::s_setting->remove("TreeViewWidth");
    QCOMPARE(KTreeWidget::instance()->sizeHint(), QSize(width, 200));
    // Removed so later tests see no stored width.
    KAppConfig::s_setting->remove("TreeViewWidth");
}

void TestKTreeWidget::screenshot()
{
    KTreeWidget* tree = KTreeWidget::instance();
    KNode* area = NewScreen();
    tree->AddSourceFiles(
        {Picture(m_media.path(), "sunrise.png"), Picture(m_media.path(), "menu.png", 0xFF00FF00)});
    tree->InsertNode("KY_Frame_Plugin");
    tree->InsertNode("KY_OrdinaryScene_Plugin");
    tree->CreateScreen(kScreenKind, "Q741", QSize(128, 64), QPoint());
    tree->expandAll();
    Click(area);
    // frame is a stack object that owns the widgets added to its layout, so the head is deleted
    // with it.
    QWidget frame;
    auto* layout = new QVBoxLayout(&frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* head = new KTreeHeadWidget(tree, &frame);
    layout->addWidget(head);
    layout->addWidget(tree);
    frame.resize(260, 360);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QVERIFY(head->Buttons().first()->isVisible());
    SaveScreenshot(&frame, "ktreewidget");
    // Takes the singleton tree back out of the frame before the frame's destructor runs, so the
    // tree is not deleted along with it.
    tree->setParent(nullptr);
}

KESTROVA_TEST_MAIN(TestKTreeWidget)
#include "tst_ktreewidget.moc"
