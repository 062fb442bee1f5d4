/*
 * Tests the video plugin, which takes both video and sound files, against real media. initTestCase
 * builds a test-pattern clip and a tone with ffmpeg, which the checks expect to last 2000 ms and
 * 1000 ms. Every case that needs them starts with KESTROVA_NEED_FFMPEG. Files are added by suffix
 * to a one-area 320 by 240 content tree, then played, saved and reopened, copied through XML,
 * exported and imported, sent under their MD5 digest, and shown in the node's panel. Some cases
 * overwrite a file after adding it, to check that playback and sending pass over what no longer
 * decodes.
 */
#include "../playback/kclipfixture.h"
#include "icontentrender.h"
#include "inodeclient.h"
#include "inodeplugin.h"
#include "kappconfig.h"
#include "kareastage.h"
#include "kcontentnode.h"
#include "kcontenttree.h"
#include "kprompt.h"
#include "krendereventlog.h"
#include "ktestmain.h"
#include "kxmldataaccess.h"
#include "scenerender.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <memory>

using namespace Ky;
using Ky::Test::ContentTree;

namespace {

const QString kType = QStringLiteral("KY_Video_Plugin");
const QSize kScreen(320, 240);

QString Video(KNode* node)
{
    // The node's first file under the Video key, where sound files are kept as well.
    return node->GetFirstFile(QStringLiteral("Video"));
}

QString Md5(const QString& path)
{
    // The hex MD5 of a file's bytes, the form used for exported and sent file names.
    return QString(
        QCryptographicHash::hash(Ky::Test::ReadBytes(path), QCryptographicHash::Md5).toHex());
}

bool Near(QRgb a, QRgb b)
{
    // Colours match when each channel differs by at most 24, so decoded video colours can be
    // compared with a pure colour.
    return qAbs(qRed(a) - qRed(b)) <= 24 && qAbs(qGreen(a) - qGreen(b)) <= 24 &&
           qAbs(qBlue(a) - qBlue(b)) <= 24;
}

} // namespace

class TestVideoPlugin : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init() { Prompt::Reset(); }
    void cleanupTestCase();

    void kind();
    void addBySuffix_data();
    void addBySuffix();
    void addFileWarnsAboutWhatCannotPlay();
    void videoPlaysInTheAreaAndEndsOnce();
    void soundPlaysWithoutAPicture();
    void unplayableFileIsPassedOver();
    void roundTripThroughAProjectFile();
    void copyAndPaste();
    void exportAndImport();
    void sendSetHoldsTheFileUnderItsDigest();
    void panelShowsDurationAndSize();

private:
    KNode* Add(ContentTree& tree, const QString& file);

    QTemporaryDir m_dir;
    INodePlugin* m_plugin = nullptr;
    QString m_clip;
    QString m_tone;
};

void TestVideoPlugin::initTestCase()
{
    Prompt::SetInteractive(false);
    KAppConfig::instance();
    m_plugin = KPluginManager::instance()->GetPlugin(kType);
    QVERIFY(m_plugin);
    if (!Ky::Test::HaveFfmpeg())
        return;
    m_clip = Ky::Test::TestPattern(m_dir.filePath("pattern.mp4"));
    m_tone = Ky::Test::Tone(m_dir.filePath("tone.wav"));
    QVERIFY(!m_clip.isEmpty() && !m_tone.isEmpty());
}

void TestVideoPlugin::cleanupTestCase()
{
    KPluginManager::Destroy();
    KAppConfig::Destroy();
}

KNode* TestVideoPlugin::Add(ContentTree& tree, const QString& file)
{
    // Passing the area's child count as the row makes each added file go last. A refused file
    // gives null, as addBySuffix checks.
    return m_plugin->AddFileBasisSuffix(file, &tree.model, tree.areaIndex(),
                                        int(tree.area->children().size()));
}

void TestVideoPlugin::kind()
{
    QCOMPARE(m_plugin->name(), QStringLiteral("Video"));
    QCOMPARE(m_plugin->type(), kType);
    QCOMPARE(m_plugin->level(), LEVEL_CONTENT);
    QVERIFY(!m_plugin->icon().isNull());
    QVERIFY(m_plugin->SupportSuffix().split(' ').contains("*.mp4"));
    QVERIFY(m_plugin->SupportSuffix().split(' ').contains("*.wav"));
    QVERIFY(KPluginManager::instance()->GetContentPlugin().contains(m_plugin));
    // Create returns a node outside any tree, so the test deletes it.
    KNode* node = m_plugin->Create();
    QCOMPARE(node->Type(), kType);
    QVERIFY(qobject_cast<KContentNode*>(node));
    delete node;
}

void TestVideoPlugin::addBySuffix_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("taken");
    QTest::newRow("video") << "pattern.mp4" << true;
    QTest::newRow("sound") << "tone.wav" << true;
    QTest::newRow("words named .mp4") << "words.mp4" << false;
    QTest::newRow("empty .mkv") << "empty.mkv" << false;
    QTest::newRow("video under another suffix") << "pattern.txt" << false;
}

void TestVideoPlugin::addBySuffix()
{
    KESTROVA_NEED_FFMPEG();
    QFETCH(QString, name);
    QFETCH(bool, taken);
    // The refused files are made here: a text file and an empty file under video suffixes, and a
    // real clip under .txt. The accepted rows use the files from initTestCase.
    const QString path = m_dir.filePath(name);
    if (name == "words.mp4")
        Ky::Test::WriteBytes(path, "only words\n");
    else if (name == "empty.mkv")
        Ky::Test::WriteBytes(path, QByteArray());
    else if (name == "pattern.txt")
        QFile::copy(m_clip, path);
    ContentTree tree(QStringLiteral("Q741"), kScreen, QRect(QPoint(), kScreen));
    KNode* node = Add(tree, path);
    QCOMPARE(node != nullptr, taken);
    QCOMPARE(tree.area->children().size(), taken ? 1 : 0);
    // Adding by suffix raises no prompt, whether the file is taken or refused.
    QVERIFY(Prompt::Records().isEmpty());
    if (!taken)
        return;
    QCOMPARE(node->Type(), kType);
    QCOMPARE(node->name(), QFileInfo(name).completeBaseName());
    QCOMPARE(Video(node), path);
    QCOMPARE(node->GetAttributeToInt("Volume"), 100);
    QCOMPARE(node->GetAttributeToInt("KeepRatio"), 1);
    // The clip lasts 2000 ms and the tone 1000 ms.
    QCOMPARE(node->Duration(), name.endsWith(".mp4") ? 2000 : 1000);
}

void TestVideoPlugin::addFileWarnsAboutWhatCannotPlay()
{
    KESTROVA_NEED_FFMPEG();
    const QString words = Ky::Test::WriteBytes(m_dir.filePath("not-a-video.mp4"), "words\n");
    ContentTree tree(QStringLiteral("Q741"), kScreen, QRect(QPoint(), kScreen));
    // The scripted answer chooses three files in one dialog, with the unplayable one in the
    // middle.
    Prompt::Script(QStringList{m_clip, words, m_tone});
    KNode* last = m_plugin->AddFile(&tree.model, tree.areaIndex(), 0);
    QVERIFY(last);
    // Every file at the same row: the last one chosen comes first.
    QCOMPARE(tree.area->children().size(), 2);
    QCOMPARE(Video(tree.area->children().at(0)), m_tone);
    QCOMPARE(Video(tree.area->children().at(1)), m_clip);
    const auto records = Prompt::Records();
    // Two records: the file dialog, then one warning that names the file that could not play.
    QCOMPARE(records.size(), 2);
    QCOMPARE(records[0].title, QStringLiteral("Choose Video File"));
    QVERIFY(records[0].filter.contains("*.mp4"));
    QCOMPARE(records[1].title, QStringLiteral("Warning"));
    QVERIFY2(records[1].text.contains(words), qPrintable(records[1].text));
}

void TestVideoPlugin::videoPlaysInTheAreaAndEndsOnce()
{
    KESTROVA_NEED_FFMPEG();
    ContentTree tree(QStringLiteral("Q741"), kScreen, QRect(QPoint(), kScreen));
    KNode* node = Add(tree, m_clip);
    QVERIFY(node);
    Ky::Test::AreaStage stage(node, kScreen, 40);
    QVERIFY(stage.ok());
    QCOMPARE(stage.render->GetRenderState(), RENDER_BY_ENGINE);
    // Waits up to 10 s of real time for the end report, since this video plays on the engine
    // without a stepped clock.
    QTRY_VERIFY_WITH_TIMEOUT(!stage.log.events.isEmpty(), 10000);
    // A further 400 ms gives a second report time to arrive, so the count of one means something.
    QTest::qWait(400);
    // The end goes to the play manager once, as the area's finished picture.
    QCOMPARE(stage.log.events.size(), 1);
    QCOMPARE(stage.log.events[0].first, stage.area);
    StepRenderer(0);
    // A zero step renders the current state, capturing the frame held after the end.
    const QImage frame = CaptureRenderFrame().convertToFormat(QImage::Format_RGB32);
    Ky::Test::SaveScreenshot(frame, QStringLiteral("video_content_last_frame"));
    // The last frame stays until the area moves on.
    QVERIFY(Near(frame.pixel(140, 120), qRgb(0, 0, 255)));
    // After the renderer stops, the same pixel turns black.
    stage.render->Stop();
    StepRenderer(0);
    QCOMPARE(CaptureRenderFrame().convertToFormat(QImage::Format_RGB32).pixel(140, 120),
             qRgb(0, 0, 0));
}

void TestVideoPlugin::soundPlaysWithoutAPicture()
{
    KESTROVA_NEED_FFMPEG();
    ContentTree tree(QStringLiteral("Q741"), kScreen, QRect(QPoint(), kScreen));
    KNode* node = Add(tree, m_tone);
    QVERIFY(node);
    // The fourth argument gives the area the opaque green background that the pixel check compares
    // against.
    Ky::Test::AreaStage stage(node, kScreen, 40, 0xFF00FF00);
    QVERIFY(stage.ok());
    QCOMPARE(stage.render->GetRenderState(), RENDER_BY_ENGINE);
    StepRenderer(0);
    // Only the area's own background: no picture was added.
    QCOMPARE(CaptureRenderFrame().convertToFormat(QImage::Format_RGB32).pixel(160, 120),
             qRgb(0, 255, 0));
    // The tone still ends and reports once, although nothing was drawn.
    QTRY_COMPARE_WITH_TIMEOUT(stage.log.events.size(), 1, 10000);
    QCOMPARE(stage.log.events[0].first, stage.area);
}

void TestVideoPlugin::unplayableFileIsPassedOver()
{
    KESTROVA_NEED_FFMPEG();
    ContentTree tree(QStringLiteral("Q741"), kScreen, QRect(QPoint(), kScreen));
    const QString path = m_dir.filePath("spoiled.mp4");
    QFile::copy(m_clip, path);
    KNode* node = Add(tree, path);
    QVERIFY(node);
    // The file is spoiled after the node was added, so adding succeeded and only playback meets
    // the bad bytes.
    Ky::Test::WriteBytes(path, "spoiled\n");
    Ky::Test::AreaStage stage(node, kScreen, 40);
    QVERIFY(stage.ok());
    // The area's renderer skips it, as it skips a missing file.
    QCOMPARE(stage.render->GetRenderState(), RENDER_FILE_MISSING);
}

void TestVideoPlugin::roundTripThroughAProjectFile()
{
    KESTROVA_NEED_FFMPEG();
    const QString file = m_dir.filePath("video.boo");
    {
        // The tree lives in its own scope, so the node read back can only come from the saved
        // file.
        ContentTree tree(QStringLiteral("Q741"), kScreen, QRect(QPoint(), kScreen));
        tree.model.SetDataAccess(new KXmlDataAccess);
        KNode* node = Add(tree, m_clip);
        QVERIFY(node);
        node->SetAttribute("Volume", 35);
        node->SetAttribute("KeepRatio", 0);
        QVERIFY(tree.model.Save(tree.screen, file));
    }
    KModel model;
    model.SetDataAccess(new KXmlDataAccess);
    const KResult<KNode*> opened = model.Open(file);
    QVERIFY2(opened, qPrintable(opened.error()));
    // The content node sits three levels below the opened root, as the first child of the area.
    KNode* node = opened.value()->children().value(0)->children().value(0)->children().value(0);
    QVERIFY(node);
    QCOMPARE(node->Type(), kType);
    QCOMPARE(Video(node), m_clip);
    QCOMPARE(node->GetAttributeToInt("Volume"), 35);
    QCOMPARE(node->GetAttributeToInt("KeepRatio"), 0);
    // The duration is 2000 ms again after reopening.
    QCOMPARE(node->Duration(), 2000);
}

void TestVideoPlugin::copyAndPaste()
{
    KESTROVA_NEED_FFMPEG();
    ContentTree tree(QStringLiteral("Q741"), kScreen, QRect(QPoint(), kScreen));
    KNode* node = Add(tree, m_clip);
    node->SetAttribute("Volume", 12);
    KXmlDataAccess access;
    QByteArray document;
    QVERIFY(access.WriteNode(node, document));
    const KResult<KNode*> read = access.ReadNode(document, nullptr);
    QVERIFY2(read, qPrintable(read.error()));
    // insertRows places the read node at row 1, after the original.
    tree.model.insertRows(1, read.value(), tree.area);
    QCOMPARE(tree.area->children().size(), 2);
    KNode* copy = tree.area->children().at(1);
    QVERIFY(copy != node);
    QCOMPARE(copy->Type(), kType);
    QCOMPARE(Video(copy), m_clip);
    QCOMPARE(copy->GetAttributeToInt("Volume"), 12);
    // The copy keeps the original's file, volume and name.
    QCOMPARE(copy->name(), node->name());
}

void TestVideoPlugin::exportAndImport()
{
    KESTROVA_NEED_FFMPEG();
    ContentTree tree(QStringLiteral("Q741"), kScreen, QRect(QPoint(), kScreen));
    KNode* node = Add(tree, m_clip);
    const QString dir = m_dir.filePath("export/");
    QVERIFY(QDir().mkpath(dir));
    // Export copies the file into dir under its digest, and the node is left referring to the bare
    // file name, as the next check shows.
    node->Export(dir);
    const QString digest = Md5(m_clip);
    QCOMPARE(Video(node), digest + ".mp4");
    QCOMPARE(Md5(dir + digest + ".mp4"), digest);
    // Import resolves the bare name against dir, giving the full path of the exported copy.
    node->Import(dir);
    QCOMPARE(Video(node), dir + digest + ".mp4");
    // The imported file plays.
    QCOMPARE(node->Duration(), 2000);
}

void TestVideoPlugin::sendSetHoldsTheFileUnderItsDigest()
{
    KESTROVA_NEED_FFMPEG();
    ContentTree tree(QStringLiteral("Q741"), kScreen, QRect(QPoint(), kScreen));
    auto* node = qobject_cast<KContentNode*>(Add(tree, m_clip));
    QVERIFY(node);
    // For the fresh clip, NodeAlready and VFileReady hold and FilesLargerThan4G reports none.
    QVERIFY(node->NodeAlready());
    QVERIFY(node->VFileReady());
    QCOMPARE(node->FilesLargerThan4G(), 0);
    const QString out = m_dir.filePath("send/");
    QVERIFY(QDir().mkpath(out));
    QList<KSendFileInfo> files;
    // Generator copies the file into out, named by its MD5 with the .mp4 suffix, and points the
    // node's Video file at that copy.
    node->Generator(out, files);
    QCOMPARE(files.size(), 1);
    QCOMPARE(files[0].md5, Md5(m_clip));
    QCOMPARE(files[0].path, out + files[0].md5 + ".mp4");
    QCOMPARE(Md5(files[0].path), files[0].md5);
    QCOMPARE(Video(node), files[0].path);

    // A file replaced by something that is not media is not sent as if it were.
    const QString replaced = m_dir.filePath("replaced.mp4");
    QFile::copy(m_clip, replaced);
    KNode* second = Add(tree, replaced);
    QVERIFY(second);
    // The bytes are replaced after adding, so only Generator can find that the file no longer
    // plays.
    Ky::Test::WriteBytes(replaced, "no longer a video\n");
    QList<KSendFileInfo> refused;
    second->Generator(out, refused);
    QCOMPARE(refused.size(), 1);
    // The refused entry keeps a path but no digest, no file is written there, and the node's Video
    // reference is cleared.
    QVERIFY(refused[0].md5.isEmpty());
    QVERIFY(!QFile::exists(refused[0].path));
    QVERIFY(Video(second).isEmpty());
}

void TestVideoPlugin::panelShowsDurationAndSize()
{
    KESTROVA_NEED_FFMPEG();
    ContentTree tree(QStringLiteral("Q741"), kScreen, QRect(QPoint(), kScreen));
    KNode* video = Add(tree, m_clip);
    KNode* sound = Add(tree, m_tone);
    INodeClient* client = KPluginManager::instance()->GetClient(video);
    QVERIFY(client);
    QWidget* panel = client->ClientWidget();
    // The client is bound to the video node before its fields are read.
    client->SetNode(video);
    QVERIFY(panel->isEnabled());
    // Reads the text of a named line edit on the panel.
    const auto field = [panel](const char* name) {
        return panel->findChild<QLineEdit*>(QLatin1String(name))->text();
    };
    QCOMPARE(field("editFilePath"), m_clip);
    // The duration shows in whole seconds with an S, so 2000 ms reads 2S.
    QCOMPARE(field("editDuration"), QStringLiteral("2S"));
    QCOMPARE(field("editWidth"), QStringLiteral("320"));
    QCOMPARE(field("editHeight"), QStringLiteral("240"));
    auto* volume = panel->findChild<QSpinBox*>("sbVolume");
    auto* keep = panel->findChild<QCheckBox*>("KeepRatio");
    QCOMPARE(volume->value(), 100);
    QVERIFY(keep->isChecked() && keep->isEnabled());
    // Panel edits go to the node at once, both for the volume box and for the KeepRatio box.
    volume->setValue(40);
    QCOMPARE(video->GetAttributeToInt("Volume"), 40);
    keep->click();
    QCOMPARE(video->GetAttributeToInt("KeepRatio"), 0);
    panel->resize(480, 300);
    Ky::Test::SaveScreenshot(panel, QStringLiteral("video_panel"));

    client->SetNode(sound);
    // Binding the sound refills the fields: its 1000 ms read 1S, the size fields are emptied, the
    // status reads Sound only, and keep ratio is disabled.
    QCOMPARE(field("editDuration"), QStringLiteral("1S"));
    QVERIFY(field("editWidth").isEmpty());
    QCOMPARE(panel->findChild<QLabel*>("lblStatus")->text(), QStringLiteral("Sound only"));
    QVERIFY(!keep->isEnabled());
    // Binding the other node wrote nothing to the first.
    QCOMPARE(video->GetAttributeToInt("Volume"), 40);
    Ky::Test::SaveScreenshot(panel, QStringLiteral("video_panel_sound"));
    client->SetNode(nullptr);
    // With no node bound, the panel is disabled.
    QVERIFY(!panel->isEnabled());
}

KESTROVA_TEST_MAIN(TestVideoPlugin)
#include "tst_videoplugin.moc"
