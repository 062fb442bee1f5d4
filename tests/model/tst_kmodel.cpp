/*
 * Checks KModel, the item model over the node tree: index and parent mapping, renaming, inserting,
 * removing and moving rows, drags through its own MIME type, and the file work of Open, Save,
 * Export and Generator, which writes a send directory of digest-named copies. init builds a fresh
 * tree and a QAbstractItemModelTester that fails the test on any break of the item model rules
 * during the test; cleanup deletes the model, which the tester is parented to, and the temporary
 * directory. Prompt records show that the model put no question to the operator. Only the fixture
 * node kinds are registered, set once in initTestCase.
 */
#include "fixturekinds.h"
#include "kfileutil.h"
#include "klist.h"
#include "kmodel.h"
#include "kopaquenode.h"
#include "kpluginmanager.h"
#include "kprompt.h"
#include "ktestmain.h"
#include "kxmldataaccess.h"
#include "treedump.h"

#include <QAbstractItemModelTester>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <memory>
#include <sys/resource.h>

KESTROVA_IMPORT_FIXTURE_KINDS()

using namespace Ky;

namespace {

// True only when the file opens and every byte is written; a short write counts as failure.
bool WriteAll(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// An unopenable file gives an empty array, so a missing file and an empty one read alike.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lowercase hex MD5, the form the generated file names and KSendFileInfo::md5 are compared
// against.
QString Md5Hex(const QByteArray& data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
}

// Child names in order, used to check sibling order after edits.
QStringList Names(KNode* node)
{
    QStringList names;
    for (KNode* child : node->children())
        names.append(child->name());
    return names;
}

// Hidden entries are included and . and .. left out; sorting makes the result independent of
// directory order.
QStringList Entries(const QString& dir)
{
    QStringList entries =
        QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    entries.sort();
    return entries;
}

// Creates a T, names it and appends it under parent, returning it for further building.
template <class T> T* Named(KNode* parent, const QString& name)
{
    auto* node = new T;
    node->set_name(name);
    parent->AddChild(node);
    return node;
}

} // namespace

// Every test runs on a fresh model watched by the toolkit's model tester:
// screen S with programs P0 (areas A0, A1, A2, each with one media item) and P1 (area B0).
class TestKModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void emptyModel();
    void treeStructure();
    void setData_data();
    void setData();
    void insertRowsOfType_data();
    void insertRowsOfType();
    void addNode();
    void paste();
    void removeRows_data();
    void removeRows();
    void moveUpAndDown();
    void flagsFollowTheDrag();
    void drop_data();
    void drop();
    void dropRefused_data();
    void dropRefused();
    void keptNodesAreNotEditedOrDroppedInto();
    void open_data();
    void open();
    void saveAndExport();
    void generatorWithoutMedia();
    void generatorWithMedia();
    void generatorFailures_data();
    void generatorFailures();
    void openResolvesMediaBesideTheProject();
    void generatorRefusesAndKeepsTheEarlierSet_data();
    void generatorRefusesAndKeepsTheEarlierSet();
    void exportRefusesMissingMedia();

private:
    QModelIndex IndexOf(KNode* node) const { return m_model->IndexFromNode(node); }

    // Created in init and deleted in cleanup, so each test gets an empty directory.
    QTemporaryDir* m_dir = nullptr;
    KModel* m_model = nullptr;
    QAbstractItemModelTester* m_tester = nullptr;
    // Point into the tree that init hands to the model; they are valid only between init and
    // cleanup.
    KNode* m_screen = nullptr;
    KNode* m_p0 = nullptr;
    KNode* m_p1 = nullptr;
};

// Registers only the fixture kinds before any test, then checks that the area kind has a plug-in,
// which the insert tests rely on.
void TestKModel::initTestCase()
{
    Fixture::UseFixtureKindsOnly();
    QVERIFY(KPluginManager::instance()->HavePlugin(Fixture::AreaType));
}

// Prompt::Reset clears what an earlier test recorded, so each Records().isEmpty() check covers
// this test only.
void TestKModel::init()
{
    Prompt::Reset();
    m_dir = new QTemporaryDir;
    m_model = new KModel;
    m_model->SetDataAccess(new KXmlDataAccess);
    m_tester = new QAbstractItemModelTester(
        m_model, QAbstractItemModelTester::FailureReportingMode::QtTest, m_model);

    auto* screen = new Fixture::ScreenNode;
    screen->set_name(QStringLiteral("S"));
    m_p0 = Named<Fixture::ProgramNode>(screen, QStringLiteral("P0"));
    m_p1 = Named<Fixture::ProgramNode>(screen, QStringLiteral("P1"));
    for (const char* name : {"A0", "A1", "A2"}) {
        KNode* area = Named<Fixture::AreaNode>(m_p0, QString::fromLatin1(name));
        Named<Fixture::MediaNode>(area, QStringLiteral("M") + QString::fromLatin1(name));
    }
    Named<Fixture::AreaNode>(m_p1, QStringLiteral("B0"));
    // The whole prepared subtree goes in as row 0 of the root in one call.
    m_model->AddNode(0, QModelIndex(), screen);
    m_screen = screen;
}

// Resets the copy counter so paste sees only its own copies.
void TestKModel::cleanup()
{
    delete m_model;
    m_model = nullptr;
    delete m_dir;
    m_dir = nullptr;
    Fixture::MediaNode::copies = 0;
}

// A bare model has one column and no rows; an invalid index and a null node both map to the root,
// and the root maps back to itself. Headers are neither given nor set, drags offer only move, and
// without a persistence object Open fails without prompting.
void TestKModel::emptyModel()
{
    KModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 1);
    QCOMPARE(model.NodeFromIndex(QModelIndex()), model.root());
    QCOMPARE(model.NodeFromIndex(model.IndexFromNode(model.root())), model.root());
    QCOMPARE(model.NodeFromIndex(model.IndexFromNode(nullptr)), model.root());
    QVERIFY(!model.index(0, 0).isValid());
    QCOMPARE(model.flags(QModelIndex()), Qt::NoItemFlags);
    QVERIFY(!model.headerData(0, Qt::Horizontal).isValid());
    QVERIFY(!model.setHeaderData(0, Qt::Horizontal, QStringLiteral("x")));
    QCOMPARE(model.mimeTypes(), QStringList{QStringLiteral("application/vnd.tarvik.xml.task.z")});
    QCOMPARE(model.supportedDragActions(), Qt::MoveAction);
    // Without a persistence object there is nothing to open.
    QVERIFY(!model.Open(QStringLiteral("/nonexistent.boo")));
    QVERIFY(Prompt::Records().isEmpty());
}

// Rows and parents round-trip through the tree: index(2) under P0 is A2, and its parent is P0. Row
// 3 and column 1 under P0 are invalid. Display and edit roles both give the node name, decoration
// gives an icon, and there is no tooltip.
void TestKModel::treeStructure()
{
    const QModelIndex screen = m_model->index(0, 0);
    QCOMPARE(m_model->NodeFromIndex(screen), m_screen);
    QVERIFY(!m_model->parent(screen).isValid());
    const QModelIndex p1 = m_model->index(1, 0, screen);
    QCOMPARE(m_model->parent(p1), screen);
    const QModelIndex a2 = m_model->index(2, 0, m_model->index(0, 0, screen));
    QCOMPARE(a2, IndexOf(m_p0->children().at(2)));
    QCOMPARE(m_model->parent(a2), IndexOf(m_p0));
    QCOMPARE(m_model->rowCount(m_model->index(0, 0, screen)), 3);
    QVERIFY(!m_model->index(3, 0, IndexOf(m_p0)).isValid());
    QVERIFY(!m_model->index(0, 1, IndexOf(m_p0)).isValid());

    QCOMPARE(m_model->data(a2).toString(), QStringLiteral("A2"));
    QCOMPARE(m_model->data(a2, Qt::EditRole).toString(), QStringLiteral("A2"));
    QCOMPARE(m_model->data(a2, Qt::DecorationRole).typeId(), QMetaType::QIcon);
    QVERIFY(!m_model->data(a2, Qt::ToolTipRole).isValid());
    QVERIFY(!m_model->data(QModelIndex()).isValid());
}

// Only EditRole with nonempty text renames; empty text and DisplayRole are refused, keep the name
// "A1" and emit no dataChanged.
void TestKModel::setData_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::newRow("edit") << int(Qt::EditRole) << "Renamed"
                          << "Renamed";
    QTest::newRow("edit with empty text") << int(Qt::EditRole) << ""
                                          << "A1";
    QTest::newRow("display role") << int(Qt::DisplayRole) << "Renamed"
                                  << "A1";
}

void TestKModel::setData()
{
    QFETCH(int, role);
    QFETCH(QString, text);
    QFETCH(QString, name);
    const QModelIndex a1 = IndexOf(m_p0->children().at(1));
    QSignalSpy changed(m_model, &QAbstractItemModel::dataChanged);
    // setData returns true exactly when the name changed.
    QCOMPARE(m_model->setData(a1, text, role), name != QStringLiteral("A1"));
    QCOMPARE(m_p0->children().at(1)->name(), name);
    QCOMPARE(changed.count(), name != QStringLiteral("A1") ? 1 : 0);
}

// InitInsert sets the type that insertRows then builds. Row 9 of a three-row parent appends at row
// 3; an empty type, a type with no plug-in and a count of 0 are refused.
void TestKModel::insertRowsOfType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("at"); // where the new areas are
    QTest::newRow("two at row 1") << Fixture::AreaType << 1 << 2 << true << 1;
    QTest::newRow("row past the end appends") << Fixture::AreaType << 9 << 1 << true << 3;
    QTest::newRow("empty insert type") << QString() << 0 << 1 << false << -1;
    QTest::newRow("type without plug-in") << QStringLiteral("Gone") << 0 << 1 << false << -1;
    QTest::newRow("no rows") << Fixture::AreaType << 0 << 0 << false << -1;
}

void TestKModel::insertRowsOfType()
{
    QFETCH(QString, type);
    QFETCH(int, row);
    QFETCH(int, count);
    QFETCH(bool, ok);
    QFETCH(int, at);
    m_model->InitInsert(type);
    const QList<KNode*> before = m_p0->children();
    QCOMPARE(m_model->insertRows(row, count, IndexOf(m_p0)), ok);
    // A refused insert leaves the child list as it was.
    QCOMPARE(m_p0->children().size(), before.size() + (ok ? count : 0));
    for (int i = 0; ok && i < count; ++i) {
        KNode* added = m_p0->children().at(at + i);
        QVERIFY(!before.contains(added));
        QCOMPARE(added->Type(), type);
        QCOMPARE(added->parent(), m_p0);
    }
}

// Row 0 prepends and -1 appends a node to an area.
void TestKModel::addNode()
{
    auto* media = new Fixture::MediaNode;
    KNode* a0 = m_p0->children().at(0);
    m_model->AddNode(0, IndexOf(a0), media);
    QCOMPARE(a0->children().first(), media);
    auto* last = new Fixture::MediaNode;
    m_model->AddNode(-1, IndexOf(a0), last);
    QCOMPARE(a0->children().last(), last);

    // A screen resets the model afterwards.
    QSignalSpy reset(m_model, &QAbstractItemModel::modelReset);
    auto* screen = new Fixture::ScreenNode;
    m_model->AddNode(1, m_model->IndexFromNode(m_model->root()), screen);
    QCOMPARE(m_model->rowCount(), 2);
    QCOMPARE(m_model->NodeFromIndex(m_model->index(1, 0)), screen);
    QCOMPARE(reset.count(), 1);
}

// This insertRows overload puts an existing subtree in at row 1 and emits rowsInserted once with
// P0 as parent. The copy counter shows the media were duplicated during the insert.
void TestKModel::paste()
{
    auto* area = new Fixture::AreaNode;
    area->set_name(QStringLiteral("Pasted"));
    Named<Fixture::MediaNode>(area, QStringLiteral("PM"));
    QSignalSpy inserted(m_model, &QAbstractItemModel::rowsInserted);
    m_model->insertRows(1, area, m_p0);
    QCOMPARE(Names(m_p0), (QStringList{"A0", "Pasted", "A1", "A2"}));
    QCOMPARE(area->parent(), m_p0);
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.first().at(0).value<QModelIndex>(), IndexOf(m_p0));
    // The kinds duplicated their media before the node went in.
    QVERIFY(Fixture::MediaNode::copies > 0);
}

// An empty expected list means refused and unchanged; row 2 with count 2 runs past three rows and
// removes nothing rather than a part.
void TestKModel::removeRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("left"); // empty: refused
    QTest::newRow("first") << 0 << 1 << QStringList{"A1", "A2"};
    QTest::newRow("last two") << 1 << 2 << QStringList{"A0"};
    QTest::newRow("past the end") << 2 << 2 << QStringList();
    QTest::newRow("negative row") << -1 << 1 << QStringList();
    QTest::newRow("no rows") << 0 << 0 << QStringList();
}

void TestKModel::removeRows()
{
    QFETCH(int, row);
    QFETCH(int, count);
    QFETCH(QStringList, left);
    QCOMPARE(m_model->removeRows(row, count, IndexOf(m_p0)), !left.isEmpty());
    QCOMPARE(Names(m_p0), left.isEmpty() ? (QStringList{"A0", "A1", "A2"}) : left);
}

// A persistent index on A2 still reads A2 after the swap, which shows the model reported the move
// to views. The first row cannot move up and the last cannot move down.
void TestKModel::moveUpAndDown()
{
    QPersistentModelIndex a2(IndexOf(m_p0->children().at(2)));
    m_model->MoveUp(IndexOf(m_p0->children().at(1)));
    QCOMPARE(Names(m_p0), (QStringList{"A1", "A0", "A2"}));
    QCOMPARE(m_model->data(a2).toString(), QStringLiteral("A2"));
    m_model->MoveUp(IndexOf(m_p0->children().at(0))); // no neighbour: nothing happens
    QCOMPARE(Names(m_p0), (QStringList{"A1", "A0", "A2"}));

    m_model->MoveDown(IndexOf(m_p0->children().at(0)));
    QCOMPARE(Names(m_p0), (QStringList{"A0", "A1", "A2"}));
    m_model->MoveDown(IndexOf(m_p0->children().at(2)));
    QCOMPARE(Names(m_p0), (QStringList{"A0", "A1", "A2"}));
}

// Every item is always draggable and editable. Drop targets appear only while a one-item drag from
// this model is recorded, and only one level above the dragged node: an area gives programs P0 and
// P1, its own parent included, a program gives screen S.
void TestKModel::flagsFollowTheDrag()
{
    // Walks the whole tree, recording drop-enabled names and any item missing the drag or edit
    // flag.
    const auto dropTargets = [this] {
        QStringList names;
        // std::function lets the lambda call itself.
        std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
            for (int row = 0; row < m_model->rowCount(parent); ++row) {
                const QModelIndex index = m_model->index(row, 0, parent);
                const Qt::ItemFlags flags = m_model->flags(index);
                if (!(flags & Qt::ItemIsDragEnabled) || !(flags & Qt::ItemIsEditable))
                    names.append(QStringLiteral("missing flags on ") + index.data().toString());
                if (flags & Qt::ItemIsDropEnabled)
                    names.append(index.data().toString());
                walk(index);
            }
        };
        walk(QModelIndex());
        return names;
    };
    QCOMPARE(dropTargets(), QStringList());

    const QModelIndex a0 = IndexOf(m_p0->children().at(0));
    const QModelIndex a1 = IndexOf(m_p0->children().at(1));
    // Two items give no MIME data, and no drag is recorded.
    QVERIFY(!m_model->mimeData({a0, a1})); // two items: no drag
    QCOMPARE(dropTargets(), QStringList());

    std::unique_ptr<QMimeData> data(m_model->mimeData({a0}));
    QVERIFY(data);
    QVERIFY(data->hasFormat(KModel::MimeType));
    QCOMPARE(dropTargets(), (QStringList{"P0", "P1"}));
    data.reset(m_model->mimeData({IndexOf(m_p1)}));
    QCOMPARE(dropTargets(), QStringList{"S"});
}

// The rows show the copy taking the requested row and the node that held that row moving to the
// end: at row 1 B0 goes in and A1 moves last. Row -1, a drop on the item, acts as row 0, and row 3
// appends.
void TestKModel::drop_data()
{
    QTest::addColumn<bool>("fromP1"); // drag B0 of P1, else A2 of P0
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("afterDrop"); // P0's areas
    QTest::addColumn<QStringList>("afterRemoval");
    QTest::newRow("other program, row 1")
        << true << 1 << QStringList{"A0", "B0", "A2", "A1"} << QStringList{"A0", "B0", "A2", "A1"};
    QTest::newRow("other program, at the end")
        << true << 3 << QStringList{"A0", "A1", "A2", "B0"} << QStringList{"A0", "A1", "A2", "B0"};
    QTest::newRow("other program, on the item (row -1)")
        << true << -1 << QStringList{"B0", "A1", "A2", "A0"} << QStringList{"B0", "A1", "A2", "A0"};
    // Dropping A2 within its own program leaves two A2 until the view removes the original.
    QTest::newRow("same program, row 1")
        << false << 1 << QStringList{"A0", "A2", "A2", "A1"} << QStringList{"A0", "A2", "A1"};
}

void TestKModel::drop()
{
    QFETCH(bool, fromP1);
    QFETCH(int, row);
    QFETCH(QStringList, afterDrop);
    QFETCH(QStringList, afterRemoval);
    KNode* source = fromP1 ? m_p1->children().at(0) : m_p0->children().at(2);
    const QModelIndex sourceIndex = IndexOf(source);
    KNode* a1 = m_p0->children().at(1);
    QPersistentModelIndex a1Index(IndexOf(a1));

    std::unique_ptr<QMimeData> data(m_model->mimeData({sourceIndex}));
    QVERIFY(data);
    // refreshLevel is emitted later from the event loop, which is why the count is awaited with
    // QTRY_COMPARE.
    QSignalSpy refresh(m_model, &KModel::refreshLevel);
    QVERIFY(m_model->dropMimeData(data.get(), Qt::MoveAction, row, 0, IndexOf(m_p0)));
    QCOMPARE(Names(m_p0), afterDrop);
    // The views were told: their indexes still name the same nodes.
    QCOMPARE(m_model->NodeFromIndex(a1Index), a1);
    QCOMPARE(a1Index.row(), int(m_p0->children().indexOf(a1)));

    // The copy is a new node with its subtree.
    const qsizetype copyRow = row < 0 ? 0 : std::min<qsizetype>(row, 3);
    KNode* copy = m_p0->children().at(copyRow);
    QVERIFY(copy != source);
    // The dump compares the whole subtree, not just the node.
    QCOMPARE(Fixture::Dump(copy), Fixture::Dump(source));
    QCOMPARE(copy->parent(), m_p0);

    // The view then removes the dragged node from its old place.
    QVERIFY(m_model->removeRows(sourceIndex.row(), 1, sourceIndex.parent()));
    QCOMPARE(Names(m_p0), afterRemoval);
    QTRY_COMPARE(refresh.count(), 1);
}

// The base case drops area B0 moved onto P1, a level the flags allow; each row changes one thing.
// "Outside the items" uses the invalid root index, and A0 is an area, on the same level as B0.
void TestKModel::dropRefused_data()
{
    QTest::addColumn<bool>("dragFirst");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("target"); // "P1", "A0", "" (outside the items)
    QTest::addColumn<QString>("mime");   // "" for no data
    QTest::newRow("copy action") << true << int(Qt::CopyAction) << 0 << "P1" << KModel::MimeType;
    QTest::newRow("column 1") << true << int(Qt::MoveAction) << 1 << "P1" << KModel::MimeType;
    QTest::newRow("no data") << true << int(Qt::MoveAction) << 0 << "P1"
                             << "";
    QTest::newRow("outside the items")
        << true << int(Qt::MoveAction) << 0 << "" << KModel::MimeType;
    QTest::newRow("other mime type") << true << int(Qt::MoveAction) << 0 << "P1"
                                     << "text/plain";
    QTest::newRow("no drag from this model")
        << false << int(Qt::MoveAction) << 0 << "P1" << KModel::MimeType;
    // Refused rather than accepted as a move, or the view would delete the dragged area.
    QTest::newRow("onto its own level")
        << true << int(Qt::MoveAction) << 0 << "A0" << KModel::MimeType;
}

void TestKModel::dropRefused()
{
    QFETCH(bool, dragFirst);
    QFETCH(int, action);
    QFETCH(int, column);
    QFETCH(QString, target);
    QFETCH(QString, mime);
    const QModelIndex b0 = IndexOf(m_p1->children().at(0));
    std::unique_ptr<QMimeData> dragged(m_model->mimeData({b0}));
    QVERIFY(dragged);
    // The drag was recorded by the model being replaced; the new one has recorded none, yet the
    // old payload bytes are reused.
    if (!dragFirst) {
        // A fresh model has recorded no drag.
        delete m_model;
        m_model = new KModel;
        m_model->SetDataAccess(new KXmlDataAccess);
        auto* screen = new Fixture::ScreenNode;
        // P1, P0 and A0 are rebuilt so the target names below still resolve.
        m_p1 = Named<Fixture::ProgramNode>(screen, QStringLiteral("P1"));
        m_p0 = Named<Fixture::ProgramNode>(screen, QStringLiteral("P0"));
        Named<Fixture::AreaNode>(m_p0, QStringLiteral("A0"));
        m_model->AddNode(0, QModelIndex(), screen);
        m_screen = screen;
    }
    std::unique_ptr<QMimeData> data;
    if (!mime.isEmpty()) {
        data = std::make_unique<QMimeData>();
        // The drag payload is copied under the row's MIME type, so only the type varies.
        data->setData(mime, dragged->data(KModel::MimeType));
    }
    QModelIndex parent;
    if (target == QStringLiteral("P1"))
        parent = IndexOf(m_p1);
    else if (target == QStringLiteral("A0"))
        parent = IndexOf(m_p0->children().at(0));
    // A refused drop must leave the tree exactly as its dump was before.
    const QString before = Fixture::Dump(m_screen);
    QVERIFY(!m_model->dropMimeData(data.get(), Qt::DropAction(action), 0, column, parent));
    QCOMPARE(Fixture::Dump(m_screen), before);
}

// A content whose kind has no plug-in is kept as read: its name shows and it can be dragged, but
// it cannot be renamed and is never a drop target. Dropping a media item onto it is refused and
// adds no child.
void TestKModel::keptNodesAreNotEditedOrDroppedInto()
{
    // A content of a kind that is not installed, under A0.
    const QByteArray doc = "<Node Level=\"4\" Type=\"KY_Video_Plugin\"><Attribute "
                           "Name=\"__NAME__\">clip</Attribute></Node>";
    // The kept content is wrapped in a fixture area so the area can be added under P1.
    const QByteArray program =
        "<Node Level=\"3\" Type=\"" + Fixture::AreaType.toUtf8() + "\">" + doc + "</Node>";
    KXmlDataAccess io;
    KNode* area = io.ReadNode(program, nullptr).valueOr(nullptr);
    QVERIFY(area);
    m_model->AddNode(0, IndexOf(m_p1), area);
    const QModelIndex kept = IndexOf(area->children().at(0));
    QCOMPARE(kept.data().toString(), QStringLiteral("clip"));
    QVERIFY(!(m_model->flags(kept) & Qt::ItemIsEditable));
    QVERIFY(m_model->flags(kept) & Qt::ItemIsDragEnabled);

    std::unique_ptr<QMimeData> data(m_model->mimeData({IndexOf(m_p1)}));
    QVERIFY(!(m_model->flags(kept) & Qt::ItemIsDropEnabled));
    data.reset(m_model->mimeData({IndexOf(m_p0->children().at(0)->children().at(0))}));
    QVERIFY(!m_model->dropMimeData(data.get(), Qt::MoveAction, 0, 0, kept));
    QVERIFY(area->children().at(0)->children().isEmpty());
    // Runs events queued by the drags before cleanup deletes the model.
    QCoreApplication::processEvents();
}

// The cause is what the error carries right after the path.
void TestKModel::open_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file; "/": a directory
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("cause"); // the error after the path
    QTest::newRow("missing file") << QByteArray() << false << QStringLiteral(": no such file");
    QTest::newRow("directory") << QByteArray("/") << false
                               << QStringLiteral(" is a directory, not a project file");
    QTest::newRow("not a project")
        << QByteArray("<Other/>") << false << QStringLiteral(" is not a project file");
    QTest::newRow("project")
        << QByteArray("<Node Type=\"TestScreen\"><Attribute Name=\"__NAME__\">Opened</Attribute>"
                      "<Node Type=\"TestProgram\"/></Node>")
        << true << QString();
}

void TestKModel::open()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, opens);
    QFETCH(QString, cause);
    const QString path = m_dir->filePath(QStringLiteral("open.boo"));
    // The "/" marker makes the path a directory rather than a file.
    if (content == "/")
        QVERIFY(QDir().mkpath(path));
    else if (!content.isEmpty())
        QVERIFY(WriteAll(path, content));
    QSignalSpy reset(m_model, &QAbstractItemModel::modelReset);
    const KResult<KNode*> opened = m_model->Open(path);
    KNode* node = opened.valueOr(nullptr);
    QCOMPARE(node != nullptr, opens);
    // A project that opens becomes a second top-level row, announced by a single modelReset;
    // failures add nothing.
    QCOMPARE(m_model->rowCount(), opens ? 2 : 1);
    QCOMPARE(reset.count(), opens ? 1 : 0);
    // The model asks the operator nothing: the one message is the caller's to show.
    QCoreApplication::processEvents();
    QVERIFY(Prompt::Records().isEmpty());
    if (opens) {
        QCOMPARE(m_model->NodeFromIndex(m_model->index(1, 0)), node);
        QCOMPARE(qobject_cast<KControllerNode*>(node)->filePath(), path);
        // A freshly opened project is not marked changed and remembers the path it came from.
        QVERIFY(!node->DataHasChang());
        QVERIFY(opened.warnings().isEmpty());
    } else {
        // On failure the error starts with the path, then the cause.
        QVERIFY2(opened.error().startsWith(path + cause), qPrintable(opened.error()));
        QVERIFY(!opened.error().contains(QStringLiteral("administrator")));
    }
    QCOMPARE(KModel::OpenErrorTitle(), QStringLiteral("Warning"));
    QCOMPARE(KModel::OpenErrorText(path), QStringLiteral("Open %1 error!").arg(path));
}

// Export writes the project under its own file name, taken from the screen's file path, copies
// each media file beside it and rewrites the copy's media path to the bare name "photo.png",
// leaving the open project's absolute path alone.
void TestKModel::saveAndExport()
{
    const QString media = m_dir->filePath(QStringLiteral("photo.png"));
    QVERIFY(WriteAll(media, "picture bytes"));
    KNode* m0 = m_p0->children().at(0)->children().at(0);
    m0->SetFilePath(Fixture::MediaKey, media, QString());
    const QString project = m_dir->filePath(QStringLiteral("proj.boo"));
    QVERIFY(m_model->Save(m_screen, project).ok());
    qobject_cast<KControllerNode*>(m_screen)->SetFilePath(project);

    const QString out = m_dir->filePath(QStringLiteral("export"));
    QVERIFY(QDir().mkpath(out));
    QVERIFY(m_model->Export(m0, out).ok()); // any node of the screen exports the screen
    QCOMPARE(Entries(out), (QStringList{"photo.png", "proj.boo"}));
    QCOMPARE(ReadAll(out + QStringLiteral("/photo.png")), QByteArray("picture bytes"));
    std::unique_ptr<KNode> exported(
        KXmlDataAccess().Read(out + QStringLiteral("/proj.boo"), nullptr).valueOr(nullptr));
    QVERIFY(exported);
    // Screen → P0 → A0 → its media item.
    KNode* exportedMedia = exported->children().at(0)->children().at(0)->children().at(0);
    QCOMPARE(exportedMedia->GetFirstFile(Fixture::MediaKey), QStringLiteral("photo.png"));
    // The open project is untouched.
    QCOMPARE(m0->GetFirstFile(Fixture::MediaKey), media);
}

// With no media, Generator empties the directory, hidden files and subdirectories included, then
// writes config.boo and a copy named by its MD5 digest. files then holds one entry with that
// digest and the copy's path.
void TestKModel::generatorWithoutMedia()
{
    // Strip the media items: a screen with programs and areas only.
    for (KNode* area : m_p0->children()) {
        qDeleteAll(area->children());
        area->children().clear();
    }
    const QString dir = m_dir->filePath(QStringLiteral("send"));
    QVERIFY(QDir().mkpath(dir + QStringLiteral("/old/deeper")));
    QVERIFY(WriteAll(dir + QStringLiteral("/old/deeper/stale.png"), "x"));
    QVERIFY(WriteAll(dir + QStringLiteral("/.hidden"), "x"));

    QList<KSendFileInfo> files;
    const KStatus made = m_model->Generator(m_screen, dir, files);
    QVERIFY2(made.ok(), qPrintable(made.error()));
    const QByteArray config = ReadAll(dir + QStringLiteral("/config.boo"));
    QVERIFY(!config.isEmpty());
    const QString digest = Md5Hex(config);
    QStringList expected{QStringLiteral("config.boo"), digest + QStringLiteral(".boo")};
    expected.sort();
    QCOMPARE(Entries(dir), expected);
    QCOMPARE(files.size(), 1);
    QCOMPARE(files.first().md5, digest);
    QCOMPARE(files.first().path, dir + u'/' + digest + QStringLiteral(".boo"));
    QCOMPARE(ReadAll(files.first().path), config);
    // The generated description is a project of the same screen.
    std::unique_ptr<KNode> read(
        KXmlDataAccess().Read(dir + QStringLiteral("/config.boo"), nullptr).valueOr(nullptr));
    QVERIFY(read);
    // The written description reads back as a screen with both programs.
    QCOMPARE(read->children().size(), 2);
}

// Each media file is copied once as digest plus original extension: same.png has the content of
// one.png, so its entry names the same copy. The list follows tree order with the description's
// copy last.
void TestKModel::generatorWithMedia()
{
    const QString one = m_dir->filePath(QStringLiteral("one.png"));
    const QString same = m_dir->filePath(QStringLiteral("same.png"));
    const QString two = m_dir->filePath(QStringLiteral("two.jpg"));
    QVERIFY(WriteAll(one, "first picture"));
    QVERIFY(WriteAll(same, "first picture"));
    QVERIFY(WriteAll(two, "second picture"));
    KNode* m0 = m_p0->children().at(0)->children().at(0);
    KNode* m1 = m_p0->children().at(1)->children().at(0);
    m0->SetFilePath(Fixture::MediaKey, {one, two}, {});
    m1->SetFilePath(Fixture::MediaKey, same, QString());
    const QString before = Fixture::Dump(m_screen);

    const QString dir = m_dir->filePath(QStringLiteral("send"));
    QList<KSendFileInfo> files;
    // A trailing slash on the directory yields the same paths as without one.
    QVERIFY(m_model->Generator(m_screen, dir + u'/', files).ok());
    const QString d1 = Md5Hex("first picture");
    const QString d2 = Md5Hex("second picture");
    const QString dc = Md5Hex(ReadAll(dir + QStringLiteral("/config.boo")));
    QCOMPARE(files.size(), 4);
    QCOMPARE(files.at(0).path, dir + u'/' + d1 + QStringLiteral(".png"));
    QCOMPARE(files.at(1).path, dir + u'/' + d2 + QStringLiteral(".jpg"));
    QCOMPARE(files.at(2).path, files.at(0).path); // same content, one file
    QCOMPARE(files.at(3).md5, dc);
    QStringList expected{d1 + QStringLiteral(".png"), d2 + QStringLiteral(".jpg"),
                         dc + QStringLiteral(".boo"), QStringLiteral("config.boo")};
    expected.sort();
    QCOMPARE(Entries(dir), expected);

    // "config.boo" names the digest copies; the open project still names the originals.
    std::unique_ptr<KNode> config(
        KXmlDataAccess().Read(dir + QStringLiteral("/config.boo"), nullptr).valueOr(nullptr));
    QVERIFY(config);
    KNode* sent = config->children().at(0)->children().at(0)->children().at(0);
    // config.boo names the digest copies, while the dump shows the open project unchanged.
    QCOMPARE(sent->GetFilePath(Fixture::MediaKey),
             (QStringList{files.at(0).path, files.at(1).path}));
    QCOMPARE(Fixture::Dump(m_screen), before);
}

void TestKModel::generatorFailures_data()
{
    // The cases are an empty directory name, a directory beneath a regular file, and a null node.
    QTest::addColumn<QString>("dir"); // relative to the test directory; "" for none
    QTest::addColumn<bool>("screen");
    QTest::newRow("no directory") << QString() << true;
    QTest::newRow("directory under a file") << QStringLiteral("file/send") << true;
    QTest::newRow("no node") << QStringLiteral("send") << false;
}

void TestKModel::generatorFailures()
{
    QFETCH(QString, dir);
    QFETCH(bool, screen);
    QVERIFY(WriteAll(m_dir->filePath(QStringLiteral("file")), "x"));
    // The working directory is moved into the test directory so a relative or empty name can only
    // reach there, and is restored before any check can end the test.
    const QString cwd = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    // A prefilled list shows that a failed run appends nothing.
    QList<KSendFileInfo> files{{QStringLiteral("earlier"), QStringLiteral("entry")}};
    const KStatus made = m_model->Generator(screen ? m_screen : nullptr,
                                            dir.isEmpty() ? dir : m_dir->filePath(dir), files);
    QDir::setCurrent(cwd);
    QVERIFY(!made);
    QVERIFY(!made.error().isEmpty());
    QCOMPARE(files.size(), 1);
    // Nothing was deleted on the way.
    QVERIFY(QFileInfo::exists(m_dir->filePath(QStringLiteral("file"))));
}

// Relative names resolve against the project's directory and are normalised, so
// sub/../sub/deeper.png becomes sub/deeper.png; an absolute path is kept and an empty name stays
// empty. Resolving does not mark the project changed.
void TestKModel::openResolvesMediaBesideTheProject()
{
    // An exported project names its media by bare or relative names; they mean the files
    // beside the project, not in whatever directory the program runs in.
    const QString project = m_dir->filePath(QStringLiteral("far/away/exported.boo"));
    QVERIFY(QDir().mkpath(QFileInfo(project).absolutePath()));
    const QByteArray doc = "<Node Type=\"TestScreen\"><Node Type=\"TestProgram\">"
                           "<Node Type=\"TestArea\"><Node Type=\"TestMedia\">"
                           "<List Name=\"__FileList__\" Index=\"0\">"
                           "<ListItem FileKey=\"Media\" FileName=\"bare.png\"/>"
                           "<ListItem FileKey=\"Media\" FileName=\"sub/../sub/deeper.png\"/>"
                           "<ListItem FileKey=\"Media\" FileName=\"/abs/olute.png\"/>"
                           "<ListItem FileKey=\"Media\" FileName=\"\"/>"
                           "</List></Node></Node></Node></Node>";
    QVERIFY(WriteAll(project, doc));
    const KResult<KNode*> opened = m_model->Open(project);
    QVERIFY2(opened.ok(), qPrintable(opened.error()));
    KNode* media = opened.value()->children().at(0)->children().at(0)->children().at(0);
    const QString base = QFileInfo(project).absolutePath();
    QCOMPARE(
        media->GetFilePath(Fixture::MediaKey),
        (QStringList{base + QStringLiteral("/bare.png"), base + QStringLiteral("/sub/deeper.png"),
                     QStringLiteral("/abs/olute.png"), QString()}));
    QVERIFY(!opened.value()->DataHasChang());
}

// Each fault is tried over an earlier set and into a directory that does not exist; "@" stands for
// the missing source path, put in by the test.
void TestKModel::generatorRefusesAndKeepsTheEarlierSet_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("earlier");  // the directory holds an earlier set
    QTest::addColumn<QString>("named"); // what the error names ("@" the missing source)
    for (bool earlier : {true, false}) {
        const char* where = earlier ? "over an earlier set" : "into a new directory";
        QTest::addRow("missing media, %s", where)
            << QStringLiteral("missing") << earlier << QStringLiteral("@");
        QTest::addRow("kind not installed, %s", where)
            << QStringLiteral("kind") << earlier << QStringLiteral("KY_Video_Plugin");
        QTest::addRow("write cut short, %s", where)
            << QStringLiteral("full") << earlier << QStringLiteral("config.boo");
    }
}

// Whatever the fault, Generator fails without disturbing anything: the earlier set stays byte for
// byte or no directory appears, nothing is left beside it in the test directory, files stays at
// its one entry, and no prompt is raised.
void TestKModel::generatorRefusesAndKeepsTheEarlierSet()
{
    QFETCH(QString, fault);
    QFETCH(bool, earlier);
    QFETCH(QString, named);
    const QString dir = m_dir->filePath(QStringLiteral("send"));
    if (earlier) {
        QVERIFY(QDir().mkpath(dir + QStringLiteral("/sub")));
        QVERIFY(WriteAll(dir + QStringLiteral("/config.boo"), "earlier config"));
        QVERIFY(WriteAll(dir + QStringLiteral("/sub/abc.png"), "earlier media"));
    }
    // Taken before present.png is written, so the expected listing is this plus that one file.
    const QStringList around = Entries(m_dir->path());
    const QString present = m_dir->filePath(QStringLiteral("present.png"));
    QVERIFY(WriteAll(present, "picture"));
    KNode* m0 = m_p0->children().at(0)->children().at(0);
    m0->SetFilePath(Fixture::MediaKey, present, QString());
    const QString missing = m_dir->filePath(QStringLiteral("gone/missing.png"));
    if (fault == QLatin1String("missing")) {
        KNode* m1 = m_p0->children().at(1)->children().at(0);
        m1->SetFilePath(Fixture::MediaKey, missing, QString());
        // The error must name the exact missing path.
        named = missing;
    } else if (fault == QLatin1String("kind")) {
        KXmlDataAccess io;
        KNode* area = io.ReadNode("<Node Level=\"3\" Type=\"TestArea\"><Node Level=\"4\" "
                                  "Type=\"KY_Video_Plugin\"><Attribute Name=\"__NAME__\">clip"
                                  "</Attribute></Node></Node>",
                                  m_p1)
                          .valueOr(nullptr);
        // The kept video content is read under P1, and the error must name both its kind and its
        // quoted name "clip".
        QVERIFY(area && qobject_cast<KOpaqueNode*>(area->children().value(0)));
    } else {
        // A 256 KiB attribute makes the description larger than the 64 KiB limit set below.
        m_screen->SetAttribute(QStringLiteral("Big"), QString(256 * 1024, u'x'));
    }

    QList<KSendFileInfo> files{{QStringLiteral("earlier"), QStringLiteral("entry")}};
    KStatus made;
    {
        // A file size limit cuts the description short, as a full disk would (root included).
        struct rlimit saved;
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        struct rlimit limit = saved;
        limit.rlim_cur = 64 * 1024;
        // With SIGXFSZ ignored, writing past the limit fails the write instead of ending the
        // process.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        if (fault == QLatin1String("full"))
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
        made = m_model->Generator(m_screen, dir, files);
        // Limit and handler are restored right after Generator, before any check can return early.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }
    QVERIFY(!made);
    QVERIFY2(made.error().contains(named), qPrintable(made.error()));
    if (fault == QLatin1String("kind"))
        QVERIFY2(made.error().contains(QStringLiteral("\"clip\"")), qPrintable(made.error()));
    QCOMPARE(files.size(), 1);
    // The directory is as it was: the earlier set, or nothing; nothing is left beside it.
    QCOMPARE(QFileInfo::exists(dir), earlier);
    if (earlier) {
        QCOMPARE(Entries(dir), (QStringList{QStringLiteral("config.boo"), QStringLiteral("sub")}));
        QCOMPARE(ReadAll(dir + QStringLiteral("/config.boo")), QByteArray("earlier config"));
        QCOMPARE(ReadAll(dir + QStringLiteral("/sub/abc.png")), QByteArray("earlier media"));
    }
    QStringList expected = around;
    expected << QStringLiteral("present.png");
    expected.sort();
    QCOMPARE(Entries(m_dir->path()), expected);
    QCoreApplication::processEvents();
    QVERIFY(Prompt::Records().isEmpty());
}

// Export fails on one missing media file, names its path in the error, and writes no project file.
void TestKModel::exportRefusesMissingMedia()
{
    const QString present = m_dir->filePath(QStringLiteral("present.png"));
    const QString missing = m_dir->filePath(QStringLiteral("missing.png"));
    QVERIFY(WriteAll(present, "picture"));
    m_p0->children().at(0)->children().at(0)->SetFilePath(Fixture::MediaKey, present, QString());
    m_p0->children().at(1)->children().at(0)->SetFilePath(Fixture::MediaKey, missing, QString());
    qobject_cast<KControllerNode*>(m_screen)->SetFilePath(m_dir->filePath(QStringLiteral("p.boo")));
    const QString out = m_dir->filePath(QStringLiteral("export"));
    QVERIFY(QDir().mkpath(out));
    const KStatus exported = m_model->Export(m_screen, out);
    QVERIFY(!exported);
    QVERIFY2(exported.error().contains(missing), qPrintable(exported.error()));
    // No project that points at a file that is not there.
    QVERIFY(!QFileInfo::exists(out + QStringLiteral("/p.boo")));
}

KESTROVA_TEST_MAIN(TestKModel)
#include "tst_kmodel.moc"
