/*
 * Unit tests for the node tree, written as a QtTest class whose private slots each build small
 * trees from KNode and its screen, scene, frame and content subclasses. They check child ordering,
 * ownership on deletion, level and relation lookups, unique naming, change flags, recursive calls,
 * command signals, and the screen node's version, size, schedule, device, file and readiness
 * handling. The helpers in the anonymous namespace supply fixtures. Tree links one node per level
 * and frees the chain through the screen, NamedChild appends a named plain node, and TypedContent
 * fixes Type and Duration.
 */
#include "kcontentnode.h"
#include "kcontrollernode.h"
#include "kframenode.h"
#include "klist.h"
#include "kscenenode.h"
#include "ktestmain.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Ky;

namespace {

// A content kind that reports its type, as plug-in kinds do.
class TypedContent : public KContentNode
{
public:
    explicit TypedContent(const QString& type) : m_type(type) {}
    QString Type() override { return m_type; }
    // The fixed 1000 gives recursionReachesEveryChild one known value to compare against the
    // area's Duration.
    int Duration() override { return 1000; }

private:
    QString m_type;
};

// Screen > program > area > content, owned by the screen.
struct Tree
{
    // The four nodes are created unlinked here, and the constructor body chains them, so each
    // fixture starts with exactly one child per level.
    KControllerNode* screen = new KControllerNode;
    KSceneNode* program = new KSceneNode;
    KFrameNode* area = new KFrameNode;
    KContentNode* content = new KContentNode;

    Tree()
    {
        screen->AddChild(program);
        program->AddChild(area);
        area->AddChild(content);
    }
    // Deleting only the screen frees the other three because a node deletes its subtree, as
    // destructionDeletesSubtree checks.
    ~Tree() { delete screen; }
};

// Creates a plain node, names it and appends it to parent, which takes ownership; the child is
// returned so tests can compare pointers or rename it.
KNode* NamedChild(KNode* parent, const QString& name)
{
    auto* child = new KNode;
    child->set_name(name);
    parent->AddChild(child);
    return child;
}

} // namespace

// QtTest runs each private slot as a test; a slot ending in _data supplies the rows that the slot
// of the same name reads with QFETCH.
class TestKNode : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void childOperations();
    void destructionDeletesSubtree();
    void parentLevel_data();
    void parentLevel();
    void relationNodes();
    void uniqueNames_data();
    void uniqueNames();
    void changeFlagsCoverTheSubtree();
    void recursionReachesEveryChild();
    void sendCommandEmits();

    void screenVersion_data();
    void screenVersion();
    void screenSetSizeFromNothingIsSilent();
    void screenSetSizePropagates();
    void screenSchedule();
    void screenDeviceModelAlwaysAnnounces();
    void screenDevAssociation();
    void screenExportImportAndTimeZone();
    void screenDeleteRemovesItsFile();
    void screenDataReady();
};

void TestKNode::childOperations()
{
    KNode root;
    KNode* a = NamedChild(&root, QStringLiteral("a"));
    KNode* b = NamedChild(&root, QStringLiteral("b"));
    auto* c = new KNode;
    // Inserting at index 1 places c between the two appended children, giving a, c, b.
    root.InsertChild(1, c);
    QCOMPARE(root.children(), QList<KNode*>({a, c, b}));
    QCOMPARE(c->parent(), &root);
    // SwapChild exchanges the children at the two positions, so a, c, b becomes b, c, a.
    root.SwapChild(0, 2);
    QCOMPARE(root.children(), QList<KNode*>({b, c, a}));
    // MoveChild takes the child at 0 and reinserts it at 2, shifting the rest left, so b, c, a
    // becomes c, a, b.
    root.MoveChild(0, 2);
    QCOMPARE(root.children(), QList<KNode*>({c, a, b}));
    root.RemoveChild(a);
    QCOMPARE(root.children(), QList<KNode*>({c, b}));
    QVERIFY(!a->parent());
    delete a; // removing does not delete
}

void TestKNode::destructionDeletesSubtree()
{
    // The root is on the heap because the test deletes it itself and then checks that the
    // grandchild went with it.
    auto* root = new KNode;
    KNode* child = NamedChild(root, QStringLiteral("child"));
    KNode* grandChild = NamedChild(child, QStringLiteral("grand"));
    QPointer<KNode> watched(grandChild); // the node cuts its own connections, so no spy
    delete root;
    QVERIFY(watched.isNull());
}

void TestKNode::parentLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("parent");
    // Each row maps a level to the level directly above it; the root has none above it.
    QTest::newRow("root") << int(LEVEL_ROOT) << int(LEVEL_NONE);
    QTest::newRow("screen") << int(LEVEL_SCREEN) << int(LEVEL_ROOT);
    QTest::newRow("content") << int(LEVEL_CONTENT) << int(LEVEL_AREA);
}

void TestKNode::parentLevel()
{
    QFETCH(int, level);
    QFETCH(int, parent);
    // The columns are plain ints, so the level is cast to KLevel going in and back to int for
    // comparison.
    QCOMPARE(int(KNode::ParentLevel(KLevel(level))), parent);
}

void TestKNode::relationNodes()
{
    Tree tree;
    QVERIFY(!tree.screen->GetSceneNode());
    QCOMPARE(tree.screen->GetScreenNode(), tree.screen);
    QCOMPARE(tree.program->GetSceneNode(), tree.program);
    QCOMPARE(tree.content->GetSceneNode(), tree.program);
    QCOMPARE(tree.content->GetFrameNode(), tree.area);
    QCOMPARE(tree.content->GetScreenNode(), tree.screen);
    // Looking for content from the area gives null, even though the area's only child is content.
    QVERIFY(!tree.area->GetRelationNode(LEVEL_CONTENT));

    // A broken chain gives null instead of failing.
    KContentNode orphan;
    QVERIFY(!orphan.GetFrameNode());
    QVERIFY(!orphan.GetScreenNode());
    // A node of the wrong kind at the level asked for is not handed out as that kind.
    KNode plain;
    auto* content = new KContentNode;
    auto* fakeArea = new KNode;
    // fakeArea stands at the area's depth but is a plain KNode, so the lookup must reject it by
    // kind, not by position; plain, on the stack, owns both nodes.
    plain.AddChild(fakeArea);
    fakeArea->AddChild(content);
    QVERIFY(!content->GetFrameNode());
}

void TestKNode::uniqueNames_data()
{
    QTest::addColumn<QStringList>("siblings");
    QTest::addColumn<QString>("ownName");
    QTest::addColumn<QString>("expected");
    // Area1 and Area3 are taken, so the lowest free number, 2, is chosen.
    QTest::newRow("gap is filled") << QStringList{"Area1", "Area3"} << QString() << "Area2";
    // The node's own current name Area1 is treated as a sibling's, so with Area3 taken the result
    // is Area2.
    QTest::newRow("own name counts as taken") << QStringList{"Area3"} << "Area1"
                                              << "Area2";
    // A parented node with no siblings still gets a number, Area1, rather than the plain base.
    QTest::newRow("bare base never used") << QStringList{} << QString() << "Area1";
    // Area without a number and names with a different base do not occupy any number, so 1 is
    // free.
    QTest::newRow("other names ignored") << QStringList{"Area", "Text1"} << QString() << "Area1";
}

void TestKNode::uniqueNames()
{
    QFETCH(QStringList, siblings);
    QFETCH(QString, ownName);
    QFETCH(QString, expected);
    KNode parent;
    for (const QString& name : siblings)
        NamedChild(&parent, name);
    // The node under test is itself a child of parent, carrying ownName, which is empty in most
    // rows.
    KNode* node = NamedChild(&parent, ownName);
    node->SetUniqueName(QStringLiteral("Area"));
    QCOMPARE(node->name(), expected);

    // A node without a parent keeps the bare base, unlike the parented node in the "bare base
    // never used" row.
    KNode lonely;
    lonely.SetUniqueName(QStringLiteral("Area"));
    QCOMPARE(lonely.name(), QStringLiteral("Area"));
}

void TestKNode::changeFlagsCoverTheSubtree()
{
    Tree tree;
    QVERIFY(tree.screen->DataHasChang()); // fresh nodes start changed
    tree.screen->CleanDataChange();
    QVERIFY(!tree.screen->DataHasChang());
    QVERIFY(!tree.content->changed());
    // Changing one content field is visible from the screen through DataHasChang, while the
    // screen's own changed flag stays false, so DataHasChang looks through descendants.
    tree.content->SetAlpha(50);
    QVERIFY(tree.screen->DataHasChang());
    QVERIFY(!tree.screen->changed());
    // Structural edits leave the flags to the item model.
    tree.screen->CleanDataChange();
    tree.area->AddChild(new KContentNode);
    // The new child starts changed, so its flag is cleared by hand; the false result then shows
    // AddChild did not flag any ancestor.
    tree.area->children().last()->set_changed(false);
    QVERIFY(!tree.screen->DataHasChang());
}

void TestKNode::recursionReachesEveryChild()
{
    Tree tree;
    auto* second = new TypedContent(QStringLiteral("KY_Picture"));
    tree.area->AddChild(second);
    QCOMPARE(tree.area->Duration(), 1000);
    QVERIFY(tree.screen->NodeAlready());
    QList<KSendFileInfo> files;
    // With no file-backed content in this tree, generating into a path that does not exist yields
    // an empty file list.
    tree.screen->Generator(QStringLiteral("/nowhere"), files);
    QVERIFY(files.isEmpty());
}

void TestKNode::sendCommandEmits()
{
    KNode node;
    QSignalSpy spy(&node, &KNode::RecvCMD);
    // SendCMD emits RecvCMD once, passing the command string and number through unchanged.
    node.SendCMD(QStringLiteral("play"), 3);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("play"));
    QCOMPARE(spy.at(0).at(1).toInt(), 3);
}

void TestKNode::screenVersion_data()
{
    QTest::addColumn<QString>("app");
    QTest::addColumn<QList<uint>>("parts");
    QTest::newRow("full") << "3.1.4.0" << QList<uint>{3, 1, 4, 0};
    // Missing trailing parts become 255, so "3.1" reads as 3, 1, 255, 255.
    QTest::newRow("short") << "3.1" << QList<uint>{3, 1, 255, 255};
    QTest::newRow("garbage part") << "3.x.4.0" << QList<uint>{3, 255, 4, 0};
    // A part that is not a non-negative number becomes 255 while the parts around it keep their
    // values.
    QTest::newRow("negative part") << "3.-1.4.0" << QList<uint>{3, 255, 4, 0};
    QTest::newRow("missing") << QString() << QList<uint>{255, 255, 255, 255};
}

void TestKNode::screenVersion()
{
    QFETCH(QString, app);
    QFETCH(QList<uint>, parts);
    KControllerNode screen;
    // The second argument is the build number, parsed separately into version.build.
    screen.SetVersion(app, QStringLiteral("2381"));
    const KVersion version = screen.GetVersion();
    QCOMPARE((QList<uint>{version.a, version.b, version.c, version.d}), parts);
    QCOMPARE(version.build, 2381);

    KVersion written{1, 2, 30, 4, 77};
    screen.SetVersion(written);
    QCOMPARE(screen.GetAttribute(QStringLiteral("AppVersion")), QStringLiteral("1.2.30.4"));
    QCOMPARE(screen.GetAttribute(QStringLiteral("SvnVersion")), QStringLiteral("77"));
}

void TestKNode::screenSetSizeFromNothingIsSilent()
{
    Tree tree;
    QSignalSpy spy(tree.screen, &KControllerNode::SizeChanged);
    QSignalSpy programSpy(tree.program, &KSceneNode::SizeChange);
    // An old size of 0x0 stores the new size but emits neither the screen's nor the program's
    // signal.
    tree.screen->SetSize(QSize(128, 64), QSize(0, 0));
    QCOMPARE(tree.screen->size(), QSize(128, 64));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(programSpy.count(), 0);
}

void TestKNode::screenSetSizePropagates()
{
    Tree tree;
    // This first sizing starts from nothing and is silent, so the spies below see only the real
    // resize.
    tree.screen->SetSize(QSize(200, 100), QSize(0, 0));
    tree.area->SetRect(QRect(10, 10, 100, 50));
    QSignalSpy spy(tree.screen, &KControllerNode::SizeChanged);
    QSignalSpy programSpy(tree.program, &KSceneNode::SizeChange);
    // Going from 200x100 to 400x200 doubles both axes, so the area rect (10,10,100,50) scales to
    // (20,20,200,100), and each signal fires once.
    tree.screen->SetSize(QSize(400, 200), QSize(200, 100));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toSize(), QSize(400, 200));
    QCOMPARE(programSpy.count(), 1);
    QCOMPARE(tree.area->Rect(), QRect(20, 20, 200, 100));
}

void TestKNode::screenSchedule()
{
    KControllerNode screen;
    screen.SetTimeOn(2, QTime(7, 5, 9));
    screen.SetTimeOff(2, QTime(23, 0, 0));
    screen.SetTimeEnable(2, true);
    screen.SetTimeSwichtEnable(true);
    // Slot times are stored as ts_on_N attributes in HH:mm:ss form, with zero-padded hours.
    QCOMPARE(screen.GetAttribute(QStringLiteral("ts_on_2")), QStringLiteral("07:05:09"));
    QCOMPARE(screen.GetTimeOn(2), QTime(7, 5, 9));
    QCOMPARE(screen.GetTimeOff(2), QTime(23, 0, 0));
    QVERIFY(screen.GetTimeEnable(2));
    QVERIFY(!screen.GetTimeEnable(3));
    QVERIFY(screen.GetTimeSwichtEnable());
    // An unset slot reads as an invalid time and as disabled.
    QVERIFY(!screen.GetTimeOn(3).isValid());
    // A malformed stored value such as "25:99" also reads back as an invalid time.
    screen.SetAttribute(QStringLiteral("ts_on_4"), QStringLiteral("25:99"));
    QVERIFY(!screen.GetTimeOn(4).isValid());
}

void TestKNode::screenDeviceModelAlwaysAnnounces()
{
    KControllerNode screen;
    QSignalSpy spy(&screen, &KControllerNode::DeviceModelChanged);
    screen.SetDeviceModel(QStringLiteral("Q741"));
    // Setting the same model again still emits, so listeners are told on every call.
    screen.SetDeviceModel(QStringLiteral("Q741"));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(screen.GetDeviceModel(), QStringLiteral("Q741"));
}

void TestKNode::screenDevAssociation()
{
    KControllerNode screen;
    QSignalSpy spy(&screen, &KControllerNode::DevAssociationChanged);
    screen.SetDevAssociation({{QStringLiteral("Hall"), QStringLiteral("Q741-0001")},
                              {QStringLiteral("Gate"), QStringLiteral("Q741-0002")}});
    // The second call replaces the earlier list rather than merging into it, and each call emits
    // once.
    screen.SetDevAssociation({{QStringLiteral("Gate"), QStringLiteral("Q741-0002")}});
    QCOMPARE(spy.count(), 2);
    QList<DevInfo> devices;
    screen.GetDevAssociation(devices);
    QCOMPARE(devices.size(), 1);
    QCOMPARE(devices.at(0).id, QStringLiteral("Q741-0002"));
    QCOMPARE(devices.at(0).name, QStringLiteral("Gate"));
    // The same pairs are also held in the screen's "communication" list, which shrinks to one
    // entry.
    QCOMPARE(screen.GetList(QStringLiteral("communication"))->count(), 1);
}

void TestKNode::screenExportImportAndTimeZone()
{
    KControllerNode screen;
    screen.Export(QStringLiteral("/tmp/x.boo"));
    // Export sets FileNotImport and Import clears it again.
    QVERIFY(screen.FileNotImport());
    screen.Import(QStringLiteral("/tmp/x.boo"));
    QVERIFY(!screen.FileNotImport());
    screen.SetTimeZone(-1);
    QList<KSendFileInfo> files;
    screen.Generator(QStringLiteral("/nowhere/"), files);
    // After a zone of -1, running Generator leaves GetTimeZone equal to the local offset from UTC,
    // in seconds.
    QCOMPARE(screen.GetTimeZone(), QDateTime::currentDateTime().offsetFromUtc());
}

void TestKNode::screenDeleteRemovesItsFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("screen.boo"));
    QFile file(path);
    // An empty file is created so that Delete has something on disk to remove; QTemporaryDir
    // cleans up at scope end.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    KControllerNode screen;
    screen.SetFilePath(path);
    QCOMPARE(screen.filePath(), path);
    // Delete removes the file at the stored filePath.
    screen.Delete();
    QVERIFY(!QFile::exists(path));
    screen.Delete(); // a missing file is not an error
}

void TestKNode::screenDataReady()
{
    Tree tree;
    // A tree whose only content is a default KContentNode counts as ready.
    QVERIFY(tree.screen->DataReady());
    auto* video = new TypedContent(QStringLiteral("KY_Video_Plugin"));
    tree.area->AddChild(video);
    // Content of type KY_Video_Plugin holds the whole screen back until its file is flagged ready
    // with SetVFileReady.
    QVERIFY(!tree.screen->DataReady());
    video->SetVFileReady(true);
    QVERIFY(tree.screen->DataReady());
    // Other kinds never hold the screen back.
    auto* picture = new TypedContent(QStringLiteral("KY_Picture"));
    tree.area->AddChild(picture);
    QVERIFY(tree.screen->DataReady());
}

// tst_knode.moc, included after the macro, holds the meta-object code for the Q_OBJECT class
// declared in this file.
KESTROVA_TEST_MAIN(TestKNode)
#include "tst_knode.moc"
