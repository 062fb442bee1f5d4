/*
 * Exercises the plug-in manager singleton with the three configured node kinds: screen, program
 * and area. Each slot asks KPluginManager::instance() for plug-ins, nodes, renders or panels and
 * checks the answers. Tree builds a screen-program-area chain, so answers that depend on the
 * screen's controller model can be tested from any level. The manager lives across all slots and
 * is torn down once in cleanupTestCase, so loaded plug-ins and shared panels carry over from one
 * slot to the next.
 */
#include "icontrollerplugin.h"
#include "iframerender.h"
#include "inodeclient.h"
#include "inodeplugin.h"
#include "kcontentnode.h"
#include "kcontrollernode.h"
#include "kframenode.h"
#include "kmodel.h"
#include "kpluginmanager.h"
#include "kscenenode.h"
#include "ktestmain.h"

#include <QWidget>

#include <memory>

using namespace Ky;

namespace {
const QString kScreen = QStringLiteral("KY_Screen_Plugin");
const QString kProgram = QStringLiteral("KY_OrdinaryScene_Plugin");
const QString kArea = QStringLiteral("KY_Frame_Plugin");

// Keeps the plug-ins' list order, so order checks can compare plain type strings.
QStringList Types(const QList<INodePlugin*>& plugins)
{
    QStringList types;
    for (INodePlugin* plugin : plugins)
        types << plugin->type();
    return types;
}

// A screen of the given model with one program holding one area, made by the plug-ins.
struct Tree
{
    // Only the screen is held here; the program and area are plain pointers into its child chain.
    // A test that detaches one must take it over itself, as answersFollowTheScreensModel does.
    std::unique_ptr<KControllerNode> screen;
    KSceneNode* program = nullptr;
    KFrameNode* area = nullptr;

    explicit Tree(const QString& model)
    {
        KPluginManager* manager = KPluginManager::instance();
        // qobject_cast gives null if Create returns a node of another class, and the QVERIFY below
        // then reports it.
        screen.reset(qobject_cast<KControllerNode*>(manager->Create(kScreen)));
        program = qobject_cast<KSceneNode*>(manager->Create(kProgram));
        area = qobject_cast<KFrameNode*>(manager->Create(kArea));
        QVERIFY(screen && program && area);
        // Every node under this screen answers capability questions by this model, as
        // answersFollowTheScreensModel checks.
        screen->SetDeviceModel(model);
        screen->SetSize(QSize(256, 128), QSize(0, 0));
        screen->AddChild(program);
        program->AddChild(area);
    }
};
} // namespace

class TestNodePlugins : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once after all slots, dropping the singleton and the plug-ins it loaded.
    void cleanupTestCase() { KPluginManager::Destroy(); }
    void kindsAreLoadedInConfiguredOrder();
    void createMakesTheKindsNodes_data();
    void createMakesTheKindsNodes();
    void controllerModels();
    void answersFollowTheScreensModel_data();
    void answersFollowTheScreensModel();
    void areasLockOnControllersThatNeedTranscoding();
    void panels();
    void newProgramPlaysOnce();
};

void TestNodePlugins::kindsAreLoadedInConfiguredOrder()
{
    KPluginManager* manager = KPluginManager::instance();
    // The default configuration beside the executable puts the screen first, then the
    // program, then the area kind.
    const QStringList all = Types(manager->AllPlugins());
    // The message lists the loaded types in order, so a failing run shows what was actually
    // loaded.
    QVERIFY2(all.indexOf(kScreen) == 0 && all.indexOf(kProgram) == 1 && all.indexOf(kArea) == 2,
             qPrintable(all.join(QLatin1Char(' '))));

    // Exactly one controller plug-in is loaded, and it is the screen kind.
    QCOMPARE(manager->GetControllerPlugin().size(), 1);
    IControllerPlugin* controller = manager->GetControllerPlugin(kScreen);
    QVERIFY(controller);
    QCOMPARE(controller->level(), LEVEL_SCREEN);
    QVERIFY(!manager->GetControllerPlugin(kProgram)); // node plug-ins are not controllers

    QCOMPARE(Types(manager->GetScenePlugin()), QStringList{kProgram});
    QCOMPARE(Types(manager->GetFramePlugin()), QStringList{kArea});
    QVERIFY(!Types(manager->GetContentPlugin()).contains(kScreen));
    QVERIFY(manager->GetOverrideNewFilePlugin().isEmpty());
    QCOMPARE(manager->RecordOf(manager->GetPlugin(kProgram))->defaultFlag, 1);
}

void TestNodePlugins::createMakesTheKindsNodes_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("baseClass");
    // Class names carry the namespace because QObject::inherits compares against the meta-object's
    // full class name.
    QTest::newRow("screen") << kScreen << int(LEVEL_SCREEN) << "Ky::KControllerNode";
    QTest::newRow("program") << kProgram << int(LEVEL_PROGRAM) << "Ky::KSceneNode";
    QTest::newRow("area") << kArea << int(LEVEL_AREA) << "Ky::KFrameNode";
}

void TestNodePlugins::createMakesTheKindsNodes()
{
    QFETCH(QString, type);
    QFETCH(int, level);
    QFETCH(QString, baseClass);

    KPluginManager* manager = KPluginManager::instance();
    INodePlugin* plugin = manager->GetPlugin(type);
    QVERIFY(plugin);
    QCOMPARE(int(plugin->level()), level);
    QVERIFY(!plugin->name().isEmpty());
    QVERIFY(!manager->GetIcon(type).isNull());

    std::unique_ptr<KNode> node(manager->Create(type));
    QVERIFY(node);
    QCOMPARE(node->Type(), type);
    QCOMPARE(int(node->Level()), level);
    QVERIFY(node->inherits(qPrintable(baseClass)));
    // The default branch covers LEVEL_AREA, the only other level in the data rows.
    switch (level) {
    case LEVEL_SCREEN:
        QVERIFY(qobject_cast<KControllerNode*>(node.get()));
        break;
    case LEVEL_PROGRAM:
        QVERIFY(qobject_cast<KSceneNode*>(node.get()));
        break;
    default:
        QVERIFY(qobject_cast<KFrameNode*>(node.get()));
        break;
    }
    // No kind here plays content; programs and areas draw themselves, the screen does not.
    QVERIFY(!manager->GetAreaRender(node.get()));
    // The returned render is owned by this unique_ptr and deleted at scope end.
    const std::unique_ptr<IFrameRender> render(manager->GetFrameRender(node.get()));
    QCOMPARE(bool(render), level != LEVEL_SCREEN);
    // With no model to add to, AddFile must give back null rather than a node.
    QVERIFY(!plugin->AddFile(nullptr, QModelIndex(), 0));
}

void TestNodePlugins::controllerModels()
{
    IControllerPlugin* controller = KPluginManager::instance()->GetControllerPlugin(kScreen);
    QVERIFY(controller);
    QStringList models = controller->DeviceModels();
    for (const char* required : {"Q741", "Q742", "Q743", "V7", "N5"})
        QVERIFY2(models.contains(QLatin1String(required)), required);
    // removeDuplicates returns how many names it removed, and it runs on a copy, so models keeps
    // its order for the loop below; 0 means every name is distinct.
    QCOMPARE(QStringList(models).removeDuplicates(), 0);

    QList<QImage> pictures;
    for (const QString& model : models) {
        QVERIFY(controller->SuportModel(model));
        const QSize min = controller->MinScreenSize(model);
        const QSize max = controller->MaxScreenSize(model);
        const qint64 pixels = controller->MaxPixelCount(model);
        // The new-screen dialog needs a usable range: min <= max, and the pixel budget
        // reachable at the minimum and not above the largest panel.
        QVERIFY2(min.width() > 0 && min.height() > 0, qPrintable(model));
        QVERIFY2(min.width() <= max.width() && min.height() <= max.height(), qPrintable(model));
        // For example, a minimum of 64 by 32 needs a budget of at least 2048 pixels; the products
        // are taken in qint64 so large panels cannot overflow int.
        QVERIFY2(pixels >= qint64(min.width()) * min.height(), qPrintable(model));
        QVERIFY2(pixels <= qint64(max.width()) * max.height(), qPrintable(model));
        QVERIFY2(!controller->ModelDescription(model).isEmpty(), qPrintable(model));
        const QImage picture = controller->ModelPicture(model);
        QVERIFY2(!picture.isNull(), qPrintable(model));
        // QImage equality compares pixel data, so two models whose pictures match fail here even
        // if the images were loaded separately.
        QVERIFY2(!pictures.contains(picture),
                 qPrintable(model + QStringLiteral(" looks like another")));
        pictures << picture;
    }
    // The unknown names are a model missing from the list, a lowercase spelling and the empty
    // string; each must get zero or empty answers rather than another model's.
    for (const QString& unknown : {QStringLiteral("Q744"), QStringLiteral("q743"), QString()}) {
        QVERIFY(!controller->SuportModel(unknown));
        QCOMPARE(controller->MaxPixelCount(unknown), 0);
        QVERIFY(controller->ModelPicture(unknown).isNull());
        QVERIFY(controller->ModelDescription(unknown).isEmpty());
    }
}

void TestNodePlugins::answersFollowTheScreensModel_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("alphaBlend");
    QTest::addColumn<bool>("audio");
    QTest::addColumn<bool>("transcoding");
    // The single-port models cannot blend or scale: media are prepared for them.
    QTest::newRow("Q741") << "Q741" << true << false << false;
    QTest::newRow("Q743") << "Q743" << true << true << false;
    QTest::newRow("V7") << "V7" << false << false << true;
    QTest::newRow("N5") << "N5" << false << false << true;
    // No controller plug-in claims X9, so all three answers are false, unlike the answers for a
    // node with no screen above it at all.
    QTest::newRow("model of no plug-in") << "X9" << false << false << false;
}

void TestNodePlugins::answersFollowTheScreensModel()
{
    QFETCH(QString, model);
    QFETCH(bool, alphaBlend);
    QFETCH(bool, audio);
    QFETCH(bool, transcoding);

    Tree tree(model);
    KPluginManager* manager = KPluginManager::instance();
    // All three levels must give the screen's answer, so the program and area reach their
    // controller through their parents.
    for (KNode* node : {static_cast<KNode*>(tree.screen.get()), static_cast<KNode*>(tree.program),
                        static_cast<KNode*>(tree.area)}) {
        QCOMPARE(manager->SuportAlphaBlend(node), alphaBlend);
        QCOMPARE(manager->SuportAudio(node), audio);
        QCOMPARE(manager->NeedTranscoding(node), transcoding);
    }
    // Detached from the screen, the same area gets the answers for no controller.
    tree.program->RemoveChild(tree.area);
    // Once detached, the area is taken over here so it is deleted at scope end.
    std::unique_ptr<KFrameNode> loose(tree.area);
    // With no controller above it the area gets blend and audio but no transcoding, unlike the
    // all-false answers for the unknown X9.
    QCOMPARE(manager->SuportAlphaBlend(loose.get()), true);
    QCOMPARE(manager->SuportAudio(loose.get()), true);
    QCOMPARE(manager->NeedTranscoding(loose.get()), false);
}

void TestNodePlugins::areasLockOnControllersThatNeedTranscoding()
{
    Tree tree(QStringLiteral("V7"));
    // ControllerChange is called after each model change so the area's lock is recomputed for the
    // new model.
    tree.screen->ControllerChange();
    // V7 needs transcoding, so the area locks; Q742 does not, so it unlocks.
    QVERIFY(tree.area->LockArea());
    tree.screen->SetDeviceModel(QStringLiteral("Q742"));
    tree.screen->ControllerChange();
    QVERIFY(!tree.area->LockArea());
}

// Added by the operator, a program plays its areas once: with no passes it would never play.
void TestNodePlugins::newProgramPlaysOnce()
{
    KModel model;
    KPluginManager* manager = KPluginManager::instance();
    auto* screen = qobject_cast<KControllerNode*>(manager->Create(kScreen));
    QVERIFY(screen);
    // The screen goes in at row 0 under the root, which gives it a model index to pass to AddFile.
    model.AddNode(0, QModelIndex(), screen);
    auto* program = qobject_cast<KSceneNode*>(
        manager->GetPlugin(kProgram)->AddFile(&model, model.IndexFromNode(screen), 0));
    QVERIFY(program);
    QCOMPARE(program->GetPlayTimes(), 1);
}

void TestNodePlugins::panels()
{
    KPluginManager* manager = KPluginManager::instance();
    Tree tree(QStringLiteral("Q743"));
    // Screens are edited in the new-screen dialog, not in a panel.
    QVERIFY(!manager->GetClient(tree.screen.get()));

    INodeClient* programPanel = manager->GetClient(tree.program);
    INodeClient* areaPanel = manager->GetClient(tree.area);
    QVERIFY(programPanel && areaPanel);
    // Programs and areas are edited in different widgets.
    QVERIFY(programPanel->ClientWidget() != areaPanel->ClientWidget());
    // One shared panel per kind.
    KSceneNode* second = qobject_cast<KSceneNode*>(manager->Create(kProgram));
    // A second program of the same kind must get the very same client pointer, not a new panel.
    tree.screen->AddChild(second);
    QCOMPARE(manager->GetClient(second), programPanel);
}

KESTROVA_TEST_MAIN(TestNodePlugins)
#include "tst_nodeplugins.moc"
