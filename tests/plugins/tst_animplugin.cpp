/*
 * Exercises the GIF content plug-in, which is looked up once by its type string and shared by
 * every test through m_plugin. Each test builds its own ContentTree and scripts the file dialogs'
 * answers with Prompt, so nothing waits for a user. It then adds generated GIFs from the temporary
 * folder m_dir through AddFile. The checks read back the node's timing, its file entry after
 * Export, Import and Generator, its Duration, its playback through the render service, and the
 * client panel. init clears Prompt's records before each test, so indexes into Prompt::Records()
 * count only that test's own dialogs.
 */
#include "icontentrender.h"
#include "inodeclient.h"
#include "inodeplugin.h"
#include "kappconfig.h"
#include "kcontenttree.h"
#include "keffectnode.h"
#include "kprompt.h"
#include "krenderevent.h"
#include "krendereventlog.h"
#include "ktestmain.h"
#include "ktranslation.h"
#include "scenerender.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include <memory>

using namespace Ky;
using Ky::Test::ContentTree;

namespace {

// Key under which the plug-in manager hands out this plug-in; initTestCase fetches by it and kind
// checks that created nodes report it.
const QString kType = QStringLiteral("KY_Anim_Plugin");

// First file stored under the Gif key. After Export it is a bare file name; after Import or
// Generator it is a full path.
QString Gif(KNode* node)
{
    return node->GetFirstFile(QStringLiteral("Gif"));
}

// Lower-case hex MD5 of the file's bytes, the name Export and Generator give the copied GIF. A
// file that cannot be opened gives an empty string.
QString Digest(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly)
               ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex()
               : QString();
}

} // namespace

class TestAnimPlugin : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init() { Prompt::Reset(); }
    void cleanupTestCase();

    void kind();
    void addFiles();
    void initialHold_data();
    void initialHold();
    void exportAndImportRename();
    void generatorKeepsTheName();
    void generatorRefusesReplacedGif();
    void duration();
    void holdChangeWhilePlaying();
    void panelForMissingFile();
    void panelFollowsTheLanguage();

private:
    KEffectNode* Add(ContentTree& tree, const QString& file);

    QTemporaryDir m_dir;
    // Not deleted by the test. cleanupTestCase destroys the manager that handed it out, and it
    // must not be used after that.
    INodePlugin* m_plugin = nullptr;
};

void TestAnimPlugin::initTestCase()
{
    // Makes Prompt answer from its script instead of opening dialogs. It must come before any
    // AddFile.
    Prompt::SetInteractive(false);
    KAppConfig::instance();
    m_plugin = KPluginManager::instance()->GetPlugin(kType);
    QVERIFY(m_plugin);
}

void TestAnimPlugin::cleanupTestCase()
{
    // The render service goes first, because holdChangeWhilePlaying leaves it created. Then the
    // manager and the configuration go, in the reverse order of initTestCase.
    DestroyRenderer();
    KPluginManager::Destroy();
    KAppConfig::Destroy();
}

KEffectNode* TestAnimPlugin::Add(ContentTree& tree, const QString& file)
{
    Prompt::Script(QStringList{file});
    // Exactly one scripted answer, so at most one file is added. The cast yields null if nothing
    // comes back, which initialHold and generatorRefusesReplacedGif check for.
    return qobject_cast<KEffectNode*>(m_plugin->AddFile(&tree.model, tree.areaIndex(), 0));
}

void TestAnimPlugin::kind()
{
    QCOMPARE(m_plugin->name(), QStringLiteral("Gif"));
    QCOMPARE(m_plugin->level(), LEVEL_CONTENT);
    QVERIFY(!m_plugin->icon().isNull());
    // The kind does not take part in adding files by suffix.
    QVERIFY(m_plugin->SupportSuffix().isEmpty());
    const QString gif = Ky::Test::SaveGif(m_dir, "k.gif", QSize(8, 8), 2, 100);
    // Even a real GIF is refused here, because the plug-in declares no suffixes.
    QVERIFY(!m_plugin->AddFileBasisSuffix(gif, nullptr, QModelIndex(), 0));
    const std::unique_ptr<KNode> node(m_plugin->Create());
    QCOMPARE(node->Type(), kType);
    QVERIFY(KPluginManager::instance()->GetContentPlugin().contains(m_plugin));
}

// Only files whose content is GIF are taken; names drop the last suffix only.
void TestAnimPlugin::addFiles()
{
    ContentTree tree(QStringLiteral("Q741"), QSize(256, 128), QRect(0, 0, 128, 64));
    const QString fake = Ky::Test::SaveImage(m_dir, "x.gif", QSize(8, 8), 0xFFFF0000);
    QDir().mkpath(m_dir.filePath("clips"));
    const QString intro = Ky::Test::SaveGif(m_dir, "clips/intro.part.gif", QSize(8, 8), 4, 3000);
    const QString brief = Ky::Test::SaveGif(m_dir, "clips/brief.gif", QSize(8, 8), 2, 2490);
    // Three answers for one multi-select dialog. The first is a PNG saved under a .gif name, so
    // only the file's content, not its suffix, decides whether it is taken.
    Prompt::Script(QStringList{fake, intro, brief});
    KNode* last = m_plugin->AddFile(&tree.model, tree.areaIndex(), 0);

    // Two nodes for three files, because the fake is dropped. New nodes go in at row 0, so brief,
    // the last accepted file, comes first and is also what AddFile returns.
    QCOMPARE(tree.area->children().size(), 2);
    QCOMPARE(last, tree.area->children().at(0));
    QCOMPARE(tree.area->children().at(0)->name(), QStringLiteral("brief"));
    // intro.part.gif loses only .gif and keeps the inner dot.
    QCOMPARE(tree.area->children().at(1)->name(), QStringLiteral("intro.part"));
    const QList<Prompt::Record> records = Prompt::Records();
    // One record for the open dialog and one for the warning about the fake; the accepted files
    // add none.
    QCOMPARE(records.size(), 2);
    QCOMPARE(records[0].title, QStringLiteral("Please Select GIF Files"));
    QCOMPARE(records[0].filter, QStringLiteral("GIF (*.gif)"));
    QCOMPARE(records[1].title, QStringLiteral("Warning"));
    QCOMPARE(records[1].text, fake + " Don't Support the GIF Format!");
    // The folder of the first chosen file is where the next dialog starts.
    QCOMPARE(KAppConfig::s_setting->value("LastGifFilePath").toString(),
             QFileInfo(fake).absolutePath());
    // Clears the first call's records, so value(0) below belongs to the second dialog, whose text
    // is expected to be the folder it starts in.
    Prompt::Reset();
    m_plugin->AddFile(&tree.model, tree.areaIndex(), 0);
    QCOMPARE(Prompt::Records().value(0).text, QFileInfo(fake).absolutePath());
}

void TestAnimPlugin::initialHold_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("hold");
    // hold is one loop, frames times delay, in tenths of a second. 4 × 3000 = 12000 ms gives 120,
    // 2 × 2490 = 4980 ms comes up to 50, and 3 × 2400 = 7200 ms gives 72.
    QTest::newRow("12000 ms") << 4 << 3000 << 120;
    QTest::newRow("4980 ms") << 2 << 2490 << 50;
    QTest::newRow("5000 ms") << 2 << 2500 << 50;
    QTest::newRow("7200 ms") << 3 << 2400 << 72;
}

void TestAnimPlugin::initialHold()
{
    QFETCH(int, frames);
    QFETCH(int, delay);
    QFETCH(int, hold);
    ContentTree tree(QStringLiteral("Q741"), QSize(256, 128), QRect(0, 0, 128, 64));
    KEffectNode* node = Add(tree, Ky::Test::SaveGif(m_dir, "h.gif", QSize(8, 8), frames, delay));
    QVERIFY(node);
    QCOMPARE(node->GetHoldTime(), hold);
    QCOMPARE(node->GetDispEffect(), 0);
    QCOMPARE(node->GetClearEffect(), 0);
    QCOMPARE(node->GetDispTime(), 4);
    QCOMPARE(node->GetClearTime(), 4);
}

void TestAnimPlugin::exportAndImportRename()
{
    ContentTree tree(QStringLiteral("Q741"), QSize(256, 128), QRect(0, 0, 128, 64));
    const QString file = Ky::Test::SaveGif(m_dir, "intro.gif", QSize(8, 8), 2, 100);
    KNode* node = Add(tree, file);
    QCOMPARE(node->name(), QStringLiteral("intro"));
    const QString digest = Digest(file);
    const QString dir = m_dir.filePath("export/");
    QVERIFY(QDir().mkpath(dir));
    // Export copies the GIF into the project path's folder under its content digest and renames
    // the node to match. The stored entry becomes the bare file name.
    node->Export(dir + "project.boo");
    QCOMPARE(Gif(node), digest + ".gif");
    QCOMPARE(node->name(), digest);
    QVERIFY(QFile::exists(dir + digest + ".gif"));
    // Import resolves the bare name against the folder it is given; the digest name stays.
    node->Import(dir);
    QCOMPARE(Gif(node), dir + digest + ".gif");
    QCOMPARE(node->name(), digest);
}

void TestAnimPlugin::generatorKeepsTheName()
{
    ContentTree tree(QStringLiteral("Q741"), QSize(256, 128), QRect(0, 0, 128, 64));
    const QString file = Ky::Test::SaveGif(m_dir, "keep.gif", QSize(8, 8), 2, 100);
    KNode* node = Add(tree, file);
    const QString out = m_dir.filePath("send/");
    QVERIFY(QDir().mkpath(out));
    QList<KSendFileInfo> files;
    // Generator copies into out under the digest and points the node at the copy. Unlike Export,
    // it leaves the node's name alone.
    node->Generator(out, files);
    QCOMPARE(files.size(), 1);
    QCOMPARE(files[0].path, out + Digest(file) + ".gif");
    QCOMPARE(Gif(node), files[0].path);
    QCOMPARE(node->name(), QStringLiteral("keep"));
    QVERIFY(node->NodeAlready());
}

// A GIF emptied after it was added is not copied into the send set: the entry names a file that
// is not there, so the generation fails on it.
void TestAnimPlugin::generatorRefusesReplacedGif()
{
    ContentTree tree(QStringLiteral("Q741"), QSize(256, 128), QRect(0, 0, 128, 64));
    const QString file = Ky::Test::SaveGif(m_dir, "replaced.gif", QSize(8, 8), 2, 100);
    KNode* node = Add(tree, file);
    QVERIFY(node);
    // Truncated to zero bytes after it was added, so its content no longer passes as a GIF.
    QFile(file).resize(0);
    const QString out = m_dir.filePath("send-replaced/");
    QVERIFY(QDir().mkpath(out));
    QList<KSendFileInfo> files;
    node->Generator(out, files);
    QCOMPARE(files.size(), 1);
    // The entry keeps the original file name rather than a digest, no file is written there, and
    // the node's Gif entry ends up empty.
    QCOMPARE(files[0].path, out + "replaced.gif");
    QVERIFY(!QFileInfo::exists(files[0].path));
    QVERIFY(Gif(node).isEmpty());
}

void TestAnimPlugin::duration()
{
    ContentTree tree(QStringLiteral("Q741"), QSize(256, 128), QRect(0, 0, 128, 64));
    KEffectNode* node = Add(tree, Ky::Test::SaveGif(m_dir, "d.gif", QSize(8, 8), 3, 1000));
    node->SetAttribute(QStringLiteral("Display Effect Type"), 3);
    node->SetAttribute(QStringLiteral("Display Interval Index"), 1);
    node->SetAttribute(QStringLiteral("Clear Effect Type"), 18);
    node->SetAttribute(QStringLiteral("Clear Interval Index"), 6);
    // Effect times depend on the area size (128 × 64) and on the type and interval set above. They
    // are computed with the same function rather than written out as numbers.
    const int effects = GeteffectDuration(128, 64, 3, 1) + GeteffectDuration(128, 64, 18, 6);
    // The hold does not count for a GIF: 3 frames × 1000 ms make 3000 ms whatever the hold is.
    for (int hold : {0, 50, 900}) {
        node->SetHoldTime(hold);
        QCOMPARE(node->Duration(), effects + 3000);
    }
    // A Remain Delay of 5000 takes the place of the 3000 ms loop.
    node->SetAttribute(QStringLiteral("Remain Delay"), 5000);
    QCOMPARE(node->Duration(), effects + 5000);
}

void TestAnimPlugin::holdChangeWhilePlaying()
{
    Ky::Test::RenderEventLog sink(/*areaEventsOnly=*/true);
    QVERIFY(CreateRenderer());
    // 32 × 32 screen with a 40 ms frame interval. The sink keeps only area events, as (session,
    // code) pairs.
    QVERIFY(InitRenderer(&sink, 32, 32, 40));
    ContentTree tree(QStringLiteral("Q741"), QSize(32, 32), QRect(0, 0, 32, 32));
    KEffectNode* node = Add(tree, Ky::Test::SaveGif(m_dir, "p.gif", QSize(8, 8), 2, 150));
    // A hold of 10000 tenths keeps the GIF up far beyond the 500 ms stepped below, so no event may
    // arrive.
    node->SetHoldTime(10000);
    const quint32 area =
        RegisterAreaSession(CreateAreaSession(0, 0, 32, 32, 255, 1, 0, 0, 0, 0, 0, 0));
    std::unique_ptr<IContentRender> render(KPluginManager::instance()->GetAreaRender(node));
    QVERIFY(render);
    render->Start(area);
    QCOMPARE(render->GetRenderState(), RENDER_BY_SESSION); // a short loop: the hold ends it
    StepRenderer(500);
    // Posted events reach the sink only when delivered, so each check flushes them first.
    QCoreApplication::sendPostedEvents(&sink);
    QVERIFY(sink.events.isEmpty());
    // 2 tenths is 200 ms, already passed after the 500 ms above. The next 20 ms step therefore
    // ends the content, and the area reports (area, 0).
    node->SetHoldTime(2);
    StepRenderer(20);
    QCoreApplication::sendPostedEvents(&sink);
    QCOMPARE(sink.events.value(0), qMakePair(area, 0));
    // Closed while tree and node still exist. The service stays up until cleanupTestCase.
    render->Close();
}

void TestAnimPlugin::panelForMissingFile()
{
    ContentTree tree(QStringLiteral("Q741"), QSize(256, 128), QRect(0, 0, 128, 64));
    std::unique_ptr<KNode> node(m_plugin->Create());
    const QString lost = m_dir.filePath("lost.gif");
    node->SetFilePath(QStringLiteral("Gif"), lost, QString());
    // The panel is given a node whose file does not exist, with a hold of 33.
    qobject_cast<KEffectNode*>(node.get())->SetHoldTime(33);
    INodeClient* client = m_plugin->GetClient();
    client->SetNode(node.get());
    QWidget* panel = client->ClientWidget();
    // Filled and usable, and only then the warning.
    QVERIFY(panel->isEnabled());
    QCOMPARE(panel->findChild<QLineEdit*>("editFilePath")->text(), lost);
    QCOMPARE(Prompt::Records().value(0).text, "File " + lost + " not found!");
    // The GIF panel offers neither a file chooser button nor a keep-ratio box.
    QVERIFY(!panel->findChild<QPushButton*>("Choose"));
    QVERIFY(!panel->findChild<QCheckBox*>("KeepRatio"));
    panel->findChild<QPushButton*>("btnRandom")->click();
    QCOMPARE(qobject_cast<KEffectNode*>(node.get())->GetDispEffect(), 25);
    // Detaches the shared client before the unique_ptr deletes the node at the end of the test.
    client->SetNode(nullptr);
}

KESTROVA_TEST_MAIN(TestAnimPlugin)
// The GIF panel's texts are the ones every picture panel shares; they still come out in the
// chosen language.
void TestAnimPlugin::panelFollowsTheLanguage()
{
    // Replaces the service's language list with two entries whose translation files are given by
    // relative path.
    KTranslation* service = KTranslation::instance();
    *service->languages() = {
        {QStringLiteral("English"), QStringLiteral("translations/kestrova_en.qm"),
         QStringLiteral("1033")},
        {QStringLiteral("Chinese"), QStringLiteral("translations/kestrova_zh_CN.qm"),
         QStringLiteral("2052")}};
    service->set_language(QStringLiteral("English"));
    // The panel is built once and retranslated in place: the same widget pointers are read after
    // each set_language.
    QWidget* panel = m_plugin->GetClient()->ClientWidget();
    auto* effect = panel->findChild<QGroupBox*>(QStringLiteral("gbEffect"));
    auto* file = panel->findChild<QGroupBox*>(QStringLiteral("gbFileAttr"));
    auto* random = panel->findChild<QPushButton*>(QStringLiteral("btnRandom"));
    QVERIFY(effect && file && random);
    QCOMPARE(effect->title(), QStringLiteral("Effect"));
    Ky::Test::SaveScreenshot(panel, QStringLiteral("gif_panel_en"));
    service->set_language(QStringLiteral("Chinese"));
    QCOMPARE(effect->title(), QStringLiteral("特效"));
    QCOMPARE(file->title(), QStringLiteral("文件属性"));
    QCOMPARE(random->text(), QStringLiteral("随机"));
    Ky::Test::SaveScreenshot(panel, QStringLiteral("gif_panel_zh_CN"));
    // Switching back restores the English texts, so retranslation works in both directions.
    service->set_language(QStringLiteral("English"));
    QCOMPARE(random->text(), QStringLiteral("Random"));
}

#include "tst_animplugin.moc"
