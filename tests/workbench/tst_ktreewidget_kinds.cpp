// The tree with a content kind that some controller models do not support, linked in as a
// static plug-in beside the real ones.

#include "inodeplugin.h"
#include "kcontentnode.h"
#include "kpluginmanager.h"
#include "ktestmain.h"
#include "ktreefixture.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QtPlugin>

using namespace Ky;
using namespace Ky::Test;

namespace {

// Registers a content kind that refuses the controller model "V7" as a static plug-in, and checks
// how the project tree follows that refusal. PickyPlugin creates PickyNode objects, whose Delete
// override bumps a static counter that every instance shares; the tests read it to prove the tree
// really deleted the node. One test checks that the kind's add entry in the context menu is
// enabled only for a model that supports it. The other checks that moving a screen to "V7" drops
// the unsupported content but keeps the program.
const QString kPickyType = QStringLiteral("KY_Picky_Plugin");

class PickyNode : public KContentNode
{
public:
    QString Type() override { return kPickyType; }
    void Delete() override
    {
        ++deleted;
        KContentNode::Delete();
    }
    // Shared by every PickyNode; the test zeroes it right before the step it measures, so
    // deletions from earlier steps do not count.
    static int deleted;
};

int PickyNode::deleted = 0;

} // namespace

// A content kind the strip controller "V7" cannot play.
class PickyPlugin : public QObject, public INodePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KY_NODE_PLUGIN_IID)
    Q_INTERFACES(Ky::INodePlugin)
public:
    QString name() override { return QStringLiteral("Picky"); }
    KLevel level() override { return LEVEL_CONTENT; }
    QString type() override { return kPickyType; }
    const QIcon& icon() override { return m_icon; }
    KNode* Create() override { return new PickyNode; }
    KNode* AddFile(KModel* model, const QModelIndex& parent, int row) override
    {
        KNode* node = Create();
        node->set_name(QStringLiteral("picky"));
        model->AddNode(row, parent, node);
        return node;
    }
    // Every model string but "V7", the empty one included, counts as supported; the data rows
    // "Q743" and "V7" hit both branches.
    bool SuportController(const QString& model) override { return model != QLatin1String("V7"); }

private:
    QIcon m_icon;
};

// Puts the plug-in into Qt's list of static plug-in instances, beside the ones loaded from disk.
Q_IMPORT_PLUGIN(PickyPlugin)

class TestKTreeKinds : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { FreshTree(); }
    void cleanup() { ClearTree(); }
    // Runs once, after the last test; between tests only the tree is rebuilt by init and cleanup.
    void cleanupTestCase() { KPluginManager::Destroy(); }

    void addActionsFollowTheScreenModel_data();
    void addActionsFollowTheScreenModel();
    void changingTheModelDropsWhatItCannotPlay();
};

void TestKTreeKinds::addActionsFollowTheScreenModel_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("supported") << "Q743" << true;
    QTest::newRow("not supported") << "V7" << false;
}

void TestKTreeKinds::addActionsFollowTheScreenModel()
{
    QFETCH(QString, model);
    QFETCH(bool, enabled);
    KTreeWidget* tree = KTreeWidget::instance();
    NewScreen(QSize(256, 64), model);
    QAction* add = nullptr;
    // The loop keeps the last action whose data is the picky type; the entry is listed for both
    // models, and only its enabled state differs.
    for (QAction* action : tree->ContextMenu()->actions()) {
        if (action->data().toString() == kPickyType)
            add = action;
    }
    QVERIFY(add);
    QCOMPARE(add->text(), QStringLiteral("Add Picky"));
    QCOMPARE(add->isEnabled(), enabled);
}

void TestKTreeKinds::changingTheModelDropsWhatItCannotPlay()
{
    KTreeWidget* tree = KTreeWidget::instance();
    KNode* area = NewScreen(QSize(256, 64), "Q743");
    KNode* picky = tree->InsertNode(kPickyType);
    QVERIFY(picky);
    QCOMPARE(picky->parent(), area);
    // Clicking the area makes it current, so the last check shows that the model change keeps the
    // selection rather than moving it.
    Click(area);
    QSignalSpy removed(tree, &KTreeWidget::RemoveNode);
    PickyNode::deleted = 0;
    // Moving the screen from "Q743" to "V7" must drop the picky content: one Delete call and one
    // RemoveNode signal are expected.
    tree->EditScreen("V7", QSize(256, 64), QPoint());
    QVERIFY(area->children().isEmpty());
    QCOMPARE(PickyNode::deleted, 1);
    QCOMPARE(removed.size(), 1);
    QCOMPARE(tree->CurrentNode(), area);
    // The real kinds stay.
    QCOMPARE(area->GetScreenNode()->children().size(), 1);
}

KESTROVA_TEST_MAIN(TestKTreeKinds)
#include "tst_ktreewidget_kinds.moc"
