/*
 * Exercises the photo content plugin through its plugin interface. Each test builds a fresh
 * ContentTree from a device model, a screen size and an area rectangle, then adds pictures written
 * into one shared temporary directory. File dialogs and warnings go through Prompt in
 * non-interactive mode: a test queues its answers with Prompt::Script and checks what was asked or
 * warned through Prompt::Records. init clears both before every test. The rendering tests create a
 * renderer, register an area session, start the node's area render, step the renderer and compare
 * pixels of the captured frame.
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
#include "scenerender.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>

#include <memory>

using namespace Ky;
using Ky::Test::ContentTree;

namespace {

// Type key under which KPluginManager looks up the plugin; kind also expects every node it creates
// to carry this type.
const QString kType = QStringLiteral("KY_Image_Plugin");
// Opaque ARGB colours (alpha 0xFF) so captured pixels can be compared with QCOMPARE without alpha
// mismatches.
constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Green = 0xFF00FF00;
constexpr QRgb Blue = 0xFF0000FF;
constexpr QRgb Black = 0xFF000000;

// Path stored under the node's "Photo" file key; the generator and export rewrite it, so tests
// read it back after those calls.
QString Photo(KNode* node)
{
    return node->GetFirstFile(QStringLiteral("Photo"));
}

// Path of the scaled copy kept in the "FileDuplicate" attribute; empty when the node has none.
QString Duplicate(KNode* node)
{
    return node->GetAttribute(QStringLiteral("FileDuplicate"));
}

} // namespace

// Qt Test case for the image plugin. Nodes built with NewNode belong to the test's ContentTree,
// while renders obtained through Renderer are kept in m_renders until the test case ends.
class TestImagePlugin : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void kind();
    void addFiles();
    void initialSettings_data();
    void initialSettings();
    void addBySuffix();
    void offeredFormatsRead_data();
    void offeredFormatsRead();
    void largePictures();
    void duplicates_data();
    void duplicates();
    void duplicateLifecycle();
    void failedRescaleSendsThePicture();
    void generator();
    void generatorRefusesDamagedMedia_data();
    void generatorRefusesDamagedMedia();
    void exportAndImport_data();
    void exportAndImport();
    void duration();
    void rendererFollowsNode();
    void transparentPixelsByModel_data();
    void transparentPixelsByModel();
    void panel();

private:
    KEffectNode* NewNode(ContentTree& tree, const QString& file);
    IContentRender* Renderer(KNode* node);

    // Holds every picture the tests write. It is removed when the test object is destroyed, so no
    // test cleans up its inputs.
    QTemporaryDir m_dir;
    INodePlugin* m_plugin = nullptr;
    // Owns each area render handed out by Renderer; cleanupTestCase empties it before destroying
    // the renderer and the plugin manager.
    std::vector<std::unique_ptr<IContentRender>> m_renders;
};

void TestImagePlugin::initTestCase()
{
    // Non-interactive prompts never block: dialogs answer from Prompt::Script, and each dialog or
    // warning is logged for Prompt::Records.
    Prompt::SetInteractive(false);
    KAppConfig::instance();
    m_plugin = KPluginManager::instance()->GetPlugin(kType);
    QVERIFY(m_plugin);
}

void TestImagePlugin::init()
{
    // Clears the queued answers and the record log so no test sees prompts left by an earlier one.
    // addBySuffix relies on this when it expects an empty log.
    Prompt::Reset();
}

void TestImagePlugin::cleanupTestCase()
{
    // Renders come from the plugin manager, so they are released before DestroyRenderer and
    // KPluginManager::Destroy run; the config goes last.
    m_renders.clear();
    DestroyRenderer();
    KPluginManager::Destroy();
    KAppConfig::Destroy();
}

// Adds a file by its suffix alone, with no dialog, at row 0 of the tree's area. The result is null
// for a rejected suffix or unreadable content, and also when the created node is not a
// KEffectNode.
KEffectNode* TestImagePlugin::NewNode(ContentTree& tree, const QString& file)
{
    return qobject_cast<KEffectNode*>(
        m_plugin->AddFileBasisSuffix(file, &tree.model, tree.areaIndex(), 0));
}

IContentRender* TestImagePlugin::Renderer(KNode* node)
{
    // A null render is not stored, so callers must still check the result.
    IContentRender* render = KPluginManager::instance()->GetAreaRender(node);
    if (render)
        m_renders.emplace_back(render);
    return render;
}

void TestImagePlugin::kind()
{
    QCOMPARE(m_plugin->type(), kType);
    QCOMPARE(m_plugin->name(), QStringLiteral("Photo"));
    QCOMPARE(m_plugin->level(), LEVEL_CONTENT);
    QVERIFY(!m_plugin->icon().isNull());
    // Comparing addresses rather than pixmaps shows that icon() returns the same object on every
    // call.
    QCOMPARE(&m_plugin->icon(), &m_plugin->icon()); // built once
    const std::unique_ptr<KNode> node(m_plugin->Create());
    QCOMPARE(node->Type(), kType);
    QVERIFY(node->attributes().isEmpty());
    QVERIFY(qobject_cast<KEffectNode*>(node.get()));
    // The plugin hands out one shared client; panel relies on this when it switches the client
    // from one node to another.
    QCOMPARE(m_plugin->GetClient(), m_plugin->GetClient());
    QVERIFY(!m_plugin->CreateFrameRender(node.get()));
    QVERIFY(!m_plugin->OverrideNewFile());
}

// Later files come first; a corrupt one is skipped after its warning.
void TestImagePlugin::addFiles()
{
    ContentTree tree(QStringLiteral("Q741"), QSize(256, 128), QRect(0, 0, 128, 64));
    const QString a = Ky::Test::SaveImage(m_dir, "a.first.png", QSize(64, 48), Red);
    const QString b = Ky::Test::SaveBytes(m_dir, "b.png", QByteArray("\x89PNG\r\n\x1a\n broken"));
    const QString c = Ky::Test::SaveGif(m_dir, "c.gif", QSize(16, 8), 3, 2400);
    // Queued as one multi-file answer to the open dialog: a valid PNG, a PNG with a valid
    // signature but broken body, and a 3-frame GIF.
    Prompt::Script(QStringList{a, b, c});
    KNode* last = m_plugin->AddFile(&tree.model, tree.areaIndex(), 0);

    // The broken b.png is dropped, leaving two children: the GIF inserted last sits at row 0 and
    // is the node returned.
    QCOMPARE(tree.area->children().size(), 2);
    QCOMPARE(last, tree.area->children().at(0));
    QCOMPARE(tree.area->children().at(0)->name(), QStringLiteral("c"));
    QCOMPARE(tree.area->children().at(1)->name(), QStringLiteral("a"));
    QCOMPARE(Photo(tree.area->children().at(1)), a);

    // Exactly two records: the open dialog (with the plugin's suffix filter) and one warning
    // naming the broken file.
    const QList<Prompt::Record> records = Prompt::Records();
    QCOMPARE(records.size(), 2);
    QCOMPARE(records[0].kind, Prompt::Kind::OpenFiles);
    QCOMPARE(records[0].title, QStringLiteral("Choose Image File"));
    QCOMPARE(records[0].filter, m_plugin->SupportSuffix());
    QCOMPARE(records[1].kind, Prompt::Kind::Warning);
    QCOMPARE(records[1].title, QStringLiteral("Warning"));
    QCOMPARE(records[1].text, "Load [" + b + "] Failure! File is corrupted?");
    QCOMPARE(KAppConfig::instance()->GetLastImageFilePath(), a);

    // Cancelling adds nothing and keeps the last path.
    Prompt::Reset();
    // After Reset no answer is queued, so the open dialog yields nothing and AddFile returns null.
    QVERIFY(!m_plugin->AddFile(&tree.model, tree.areaIndex(), 0));
    QCOMPARE(KAppConfig::instance()->GetLastImageFilePath(), a);
}

void TestImagePlugin::initialSettings_data()
{
    // A GIF's hold is expected to be at least 50 tenths of a second and to grow to cover the loop.
    // For example, 3 frames × 2400 ms = 7200 ms gives 72, while 2 × 2000 ms = 4000 ms stays at 50.
    // A still picture keeps 50 and gets effect 25 instead of 0.
    QTest::addColumn<int>("frames"); // 0: a still PNG
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("effect");
    QTest::addColumn<int>("hold");
    QTest::newRow("still picture") << 0 << 0 << 25 << 50;
    QTest::newRow("GIF, 7200 ms") << 3 << 2400 << 0 << 72;
    QTest::newRow("GIF, 4000 ms") << 2 << 2000 << 0 << 50;
    QTest::newRow("GIF, 5000 ms") << 2 << 2500 << 0 << 50;
    QTest::newRow("GIF, 12000 ms") << 4 << 3000 << 0 << 120;
}

void TestImagePlugin::initialSettings()
{
    QFETCH(int, frames);
    QFETCH(int, delay);
    QFETCH(int, effect);
    QFETCH(int, hold);
    ContentTree tree(QStringLiteral("Q741"), QSize(256, 128), QRect(0, 0, 128, 64));
    const QString file = frames ? Ky::Test::SaveGif(m_dir, "init.gif", QSize(8, 8), frames, delay)
                                : Ky::Test::SaveImage(m_dir, "init.png", QSize(8, 8), Red);
    KEffectNode* node = NewNode(tree, file);
    QVERIFY(node);
    QCOMPARE(node->GetDispEffect(), effect);
    QCOMPARE(node->GetClearEffect(), effect);
    // Both effect speeds start at 4, the index panel later finds selected in the speed box.
    QCOMPARE(node->GetDispTime(), 4);
    QCOMPARE(node->GetClearTime(), 4);
    QCOMPARE(node->GetHoldTime(), hold);
    QCOMPARE(node->GetAttribute(QStringLiteral("KeepRatio")), QStringLiteral("0"));
}

void TestImagePlugin::addBySuffix()
{
    ContentTree tree(QStringLiteral("Q741"), QSize(256, 128), QRect(0, 0, 128, 64));
    const QString upper = Ky::Test::SaveImage(m_dir, "UPPER.PNG", QSize(8, 8), Red);
    const QString text = Ky::Test::SaveImage(m_dir, "picture.txt", QSize(8, 8), Red);
    // 64 bytes of 'x' carry a valid suffix but no decodable image, while picture.txt holds a real
    // PNG behind a suffix the plugin refuses.
    const QString broken = Ky::Test::SaveBytes(m_dir, "broken.png", QByteArray(64, 'x'));
    KNode* node = NewNode(tree, upper);
    QVERIFY(node);
    QCOMPARE(node->name(), QStringLiteral("UPPER"));
    QVERIFY(!NewNode(tree, text));
    QVERIFY(!NewNode(tree, broken));
    QVERIFY(Prompt::Records().isEmpty()); // no message on this way
    QCOMPARE(tree.area->children().size(), 1);
}

void TestImagePlugin::offeredFormatsRead_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("TIFF") << "tiff" << QByteArray("TIFF");
    QTest::newRow("TIF") << "tif" << QByteArray("TIFF");
    QTest::newRow("WebP") << "webp" << QByteArray("WEBP");
    QTest::newRow("JPEG") << "jpg" << QByteArray("JPEG");
}

// Every format the picture dialogs offer has a decoder; TIFF and WebP are offered, added and
// shown in the preview.
void TestImagePlugin::offeredFormatsRead()
{
    QFETCH(QString, suffix);
    QFETCH(QByteArray, format);
    // SupportSuffix is a space-separated list of "*.ext" patterns; mid(2) strips "*." to get the
    // name QImageReader reports for each decoder.
    const QStringList offered = m_plugin->SupportSuffix().split(' ', Qt::SkipEmptyParts);
    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    for (const QString& pattern : offered)
        QVERIFY2(readable.contains(pattern.mid(2).toLatin1()), qPrintable(pattern));
    QVERIFY2(offered.contains("*." + suffix), qPrintable(m_plugin->SupportSuffix()));

    ContentTree tree(QStringLiteral("Q741"), QSize(64, 32), QRect(0, 0, 32, 32));
    // The format argument forces the encoder independently of the suffix, so "tif" is still
    // written as TIFF.
    const QString file =
        Ky::Test::SaveImage(m_dir, "offered." + suffix, QSize(16, 16), Blue, format.constData());
    QVERIFY(!file.isEmpty());
    KEffectNode* node = NewNode(tree, file);
    QVERIFY(node);
    node->SetDispEffect(0);
    node->SetClearEffect(0);
    // No effects and a long hold keep the picture steadily on screen for the single captured
    // frame.
    node->SetHoldTime(10000);
    Ky::Test::RenderEventLog sink(/*areaEventsOnly=*/true);
    QVERIFY(CreateRenderer());
    QVERIFY(InitRenderer(&sink, 64, 32, 40));
    const quint32 area =
        RegisterAreaSession(CreateAreaSession(0, 0, 32, 32, 255, 1, 0, 0, 0, 0, 0, 0));
    IContentRender* render = Renderer(node);
    QVERIFY(render);
    render->Start(area);
    // Pending events are delivered before stepping so the started render has posted its content
    // when the frame is captured.
    QCoreApplication::processEvents();
    StepRenderer(0);
    const QRgb shown = CaptureRenderFrame().pixel(16, 16);
    // Lossy WebP and JPEG may move a colour by a step.
    QVERIFY2(qBlue(shown) > 240 && qRed(shown) < 16 && qGreen(shown) < 16,
             qPrintable(QString::number(shown, 16)));
    render->Stop();
    // Destroyed here so each data row creates its renderer afresh with CreateRenderer.
    DestroyRenderer();
}

// A photo of 8000 x 6000 is added as any other; a picture beyond the decoding limit is refused
// as too large, not as damaged.
void TestImagePlugin::largePictures()
{
    ContentTree tree(QStringLiteral("Q741"), QSize(256, 128), QRect(0, 0, 128, 64));
    QString photo;
    {
        // 8000 × 6000 = 48 megapixels, well under the 268-megapixel limit quoted in the warning
        // below.
        QImage image(8000, 6000, QImage::Format_RGB32);
        image.fill(Green);
        photo = m_dir.filePath("phone.jpg");
        QVERIFY(image.save(photo, "JPEG", 50));
    }
    // The header of a 20000 x 20000 picture (1.6 GB decoded) and a little data.
    const QString huge = Ky::Test::SaveBytes(
        m_dir, "huge.ppm", QByteArray("P6\n20000 20000\n255\n") + QByteArray(64, 'x'));
    // One dialog answer with two files: only the JPEG becomes a node, and the PPM (20000 × 20000 =
    // 400 million pixels) produces the second record.
    Prompt::Script(QStringList{photo, huge});
    m_plugin->AddFile(&tree.model, tree.areaIndex(), 0);
    QCOMPARE(tree.area->children().size(), 1);
    QCOMPARE(Photo(tree.area->children().at(0)), photo);
    const QList<Prompt::Record> records = Prompt::Records();
    QCOMPARE(records.size(), 2);
    QCOMPARE(records[1].kind, Prompt::Kind::Warning);
    QCOMPARE(records[1].text, "Load [" + huge +
                                  "] Failure! The picture is too large: 20000 x 20000 pixels, "
                                  "more than 268 megapixels.");
    auto* node = qobject_cast<KEffectNode*>(tree.area->children().at(0));
    QVERIFY(node);
    // A large still picture gets the same default hold of 50 as a small one.
    QCOMPARE(node->GetHoldTime(), 50);
}

void TestImagePlugin::duplicates_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("gif");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("keepRatio");
    // Expected sizes follow from the 320 × 160 area. A stretched 640 × 480 becomes 320 × 160,
    // while keeping the ratio limits the height to 160 and gives 640 × 160 / 480 = 213 in width.
    // On Q741 only a GIF above 1280 × 720 gets a duplicate, capped to 1280 × 720; a still picture
    // and a GIF already at 1280 × 720 get none.
    QTest::addColumn<QSize>("expected"); // invalid: no duplicate
    const QSize none(-1, -1);
    QTest::newRow("V7, stretched") << "V7" << false << QSize(640, 480) << false << QSize(320, 160);
    QTest::newRow("N5, ratio kept") << "N5" << false << QSize(640, 480) << true << QSize(213, 160);
    QTest::newRow("V7, GIF") << "V7" << true << QSize(64, 32) << false << QSize(320, 160);
    QTest::newRow("Q741, large GIF")
        << "Q741" << true << QSize(1920, 1080) << false << QSize(1280, 720);
    QTest::newRow("Q741, GIF of 1280 x 720") << "Q741" << true << QSize(1280, 720) << false << none;
    QTest::newRow("Q741, large still") << "Q741" << false << QSize(1920, 1080) << false << none;
}

void TestImagePlugin::duplicates()
{
    QFETCH(QString, model);
    QFETCH(bool, gif);
    QFETCH(QSize, picture);
    QFETCH(bool, keepRatio);
    QFETCH(QSize, expected);
    ContentTree tree(model, QSize(640, 320), QRect(0, 0, 320, 160));
    const QString file = gif ? Ky::Test::SaveGif(m_dir, "dup.gif", picture, 2, 300)
                             : Ky::Test::SaveImage(m_dir, "dup.png", picture, Red);
    KNode* node = NewNode(tree, file);
    QVERIFY(node);
    // KeepRatio is set before NodeAlready because the duplicate is produced during that
    // preparation, from the current attributes.
    node->SetAttribute(QStringLiteral("KeepRatio"), keepRatio ? 1 : 0);
    QVERIFY(node->NodeAlready());
    const QString duplicate = Duplicate(node);
    if (!expected.isValid()) {
        QVERIFY(duplicate.isEmpty());
        return;
    }
    // Duplicates are expected in the application's outputpath/Photo directory, not next to the
    // source.
    QCOMPARE(QFileInfo(duplicate).absolutePath(),
             QFileInfo(KAppConfig::AppDir() + "outputpath/Photo").absoluteFilePath());
    QCOMPARE(QImageReader(duplicate).size(), expected);
    // A GIF duplicate must keep its frame count and per-frame delays, not just its size.
    if (gif) {
        const Ky::Test::GifInfo info = Ky::Test::ReadGif(duplicate);
        QCOMPARE(info.frames, 2);
        QCOMPARE(info.delaysMs, QList<int>({300, 300}));
    }
    node->Delete(); // the duplicate goes with the node
    QVERIFY(!QFile::exists(duplicate));
}

void TestImagePlugin::duplicateLifecycle()
{
    ContentTree tree(QStringLiteral("V7"), QSize(640, 320), QRect(0, 0, 320, 160));
    // Stretched into the V7 area, a 640 × 480 picture gets a 320 × 160 duplicate on the first
    // NodeAlready.
    KNode* node = NewNode(tree, Ky::Test::SaveImage(m_dir, "life.png", QSize(640, 480), Red));
    QVERIFY(node->NodeAlready());
    const QString first = Duplicate(node);
    QVERIFY(QFile::exists(first));
    // A second preparation keeps the duplicate as it is.
    QVERIFY(node->NodeAlready());
    QCOMPARE(Duplicate(node), first);
    QVERIFY(QFile::exists(first));
    // Keeping the ratio needs another copy; the old one goes.
    node->SetAttribute(QStringLiteral("KeepRatio"), 1);
    QVERIFY(node->NodeAlready());
    const QString second = Duplicate(node);
    // Same arithmetic as the "N5, ratio kept" row: 640 × 160 / 480 = 213.
    QCOMPARE(QImageReader(second).size(), QSize(213, 160));
    // The new copy may reuse the first path; the old file is checked as gone only when the names
    // differ.
    if (second != first)
        QVERIFY(!QFile::exists(first));
    // A copy of the node starts without one.
    node->Copy();
    // After Copy the node shows no duplicate, yet the file of the second one stays on disk, which
    // is why it is removed by hand at the end.
    QVERIFY(Duplicate(node).isEmpty());
    QVERIFY(QFile::exists(second));
    QVERIFY(node->NodeAlready());
    const QString third = Duplicate(node);
    QVERIFY(QFile::exists(third));
    // On a model that scales by itself, an earlier duplicate is cleared, and its file goes.
    tree.screen->SetDeviceModel(QStringLiteral("Q741"));
    QVERIFY(node->NodeAlready());
    QVERIFY(Duplicate(node).isEmpty());
    QVERIFY(!QFile::exists(third));
    // Without a screen the node is not ready.
    std::unique_ptr<KNode> loose(m_plugin->Create());
    // A node that belongs to no tree has no screen, so preparation fails.
    QVERIFY(!loose->NodeAlready());
    QFile::remove(second);
}

// On a model that cannot scale, a duplicate that no longer fits is dropped; when no new one can
// be made, the picture itself is sent instead of the path of the dropped one.
void TestImagePlugin::failedRescaleSendsThePicture()
{
    ContentTree tree(QStringLiteral("V7"), QSize(640, 320), QRect(0, 0, 320, 160));
    const QString picture = Ky::Test::SaveImage(m_dir, "rescale.png", QSize(640, 480), Red);
    KNode* node = NewNode(tree, picture);
    QVERIFY(node);
    // An old duplicate of another size, and no way to write a new one: the output directory
    // for duplicates is taken by a plain file.
    const QString old = Ky::Test::SaveImage(m_dir, "old-duplicate.png", QSize(100, 50), Red);
    // Size 100 × 50 matches nothing the 320 × 160 V7 area needs, so preparation must discard it.
    node->SetAttribute(QStringLiteral("FileDuplicate"), old);
    const QString photoDir = KAppConfig::AppDir() + "outputpath/Photo";
    QDir(photoDir).removeRecursively();
    QVERIFY(QDir().mkpath(KAppConfig::AppDir() + "outputpath"));
    {
        // A plain file at the duplicate directory's path keeps a new duplicate from being written
        // there.
        QFile blocker(photoDir);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    // Preparation still succeeds: the stale duplicate file is deleted and the attribute cleared
    // even though no replacement could be made.
    QVERIFY(node->NodeAlready());
    QFile::remove(photoDir);
    QVERIFY(!QFile::exists(old));
    QVERIFY(Duplicate(node).isEmpty());

    const QString out = m_dir.filePath("send-rescale/");
    QVERIFY(QDir().mkpath(out));
    QList<KSendFileInfo> files;
    node->Generator(out, files);
    QCOMPARE(files.size(), 1);
    QVERIFY(QFileInfo(files[0].path).isFile());
    // 640 × 480 is the source size, so the unscaled picture was sent.
    QCOMPARE(QImageReader(files[0].path).size(), QSize(640, 480));
}

void TestImagePlugin::generator()
{
    ContentTree tree(QStringLiteral("Q741"), QSize(256, 128), QRect(0, 0, 128, 64));
    const QString out = m_dir.filePath("send/");
    QVERIFY(QDir().mkpath(out));
    std::unique_ptr<KNode> node(m_plugin->Create());
    // Named by the digest of its content, with its suffix.
    const QString empty = Ky::Test::SaveImage(m_dir, "named.png", QSize(4, 4), Red);
    // The digest is taken from the file bytes as written, which must match the md5 the generator
    // reports and uses as the output name.
    QFile named(empty);
    QVERIFY(named.open(QIODevice::ReadOnly));
    const QString digest =
        QCryptographicHash::hash(named.readAll(), QCryptographicHash::Md5).toHex();
    node->SetFilePath(QStringLiteral("Photo"), empty, QString());
    QList<KSendFileInfo> files;
    node->Generator(out, files);
    QCOMPARE(files.size(), 1);
    QCOMPARE(files[0].path, out + digest + ".png");
    QCOMPARE(files[0].md5, digest);
    QVERIFY(QFile::exists(out + digest + ".png"));
    // The generator points the node at the copy in the output directory, so the next block resets
    // the path before generating again.
    QCOMPARE(Photo(node.get()), out + digest + ".png");

    // The duplicate, when there is one, goes instead of the picture.
    const QString duplicate = Ky::Test::SaveImage(m_dir, "scaled.bmp", QSize(4, 4), Blue, "BMP");
    node->SetFilePath(QStringLiteral("Photo"), empty, QString());
    node->SetAttribute(QStringLiteral("FileDuplicate"), duplicate);
    // files is not cleared between calls; each Generator appends one entry, hence sizes 1, 2 and
    // 3.
    node->Generator(out, files);
    QCOMPARE(files.size(), 2);
    // The entry carries the duplicate's .bmp suffix rather than the picture's .png, showing which
    // file was sent.
    QVERIFY(files[1].path.endsWith(".bmp"));
    QVERIFY(QFile::exists(files[1].path));

    // A source that cannot be read names no file, and the set shows the gap.
    node->SetAttribute(QStringLiteral("FileDuplicate"), QString());
    node->SetFilePath(QStringLiteral("Photo"), m_dir.filePath("gone.png"), QString());
    node->Generator(out, files);
    QVERIFY(Photo(node.get()).isEmpty());
    QCOMPARE(files.size(), 3);
    // An entry is still appended for the missing source, but its path names no existing file and
    // the Photo path is cleared.
    QVERIFY(!QFileInfo(files[2].path).isFile());
}

void TestImagePlugin::generatorRefusesDamagedMedia_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("duplicate"); // the damaged file is the duplicate
    // Builds a valid two-frame GIF in a throwaway directory and keeps only its bytes; the
    // directory is deleted when the lambda returns.
    const QByteArray gif = [] {
        QTemporaryDir dir;
        QFile file(Ky::Test::SaveGif(dir, "g.gif", QSize(8, 8), 2, 100));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    QByteArray huge = gif;
    huge[6] = huge[7] = huge[8] = huge[9] = '\xff'; // a 65535 x 65535 screen
    QTest::newRow("zero-byte GIF") << "zero.gif" << QByteArray() << false;
    QTest::newRow("zero-byte PNG") << "zero.png" << QByteArray() << false;
    QTest::newRow("GIF of 65535 x 65535") << "huge.gif" << huge << false;
    QTest::newRow("garbage") << "garbage.png" << QByteArray(300, 'x') << false;
    QTest::newRow("damaged duplicate") << "dup.gif" << QByteArray() << true;
}

// A media file replaced by damaged bytes after it was added fails the generation, named, and
// nothing is copied for it.
void TestImagePlugin::generatorRefusesDamagedMedia()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, duplicate);
    ContentTree tree(QStringLiteral("Q741"), QSize(256, 128), QRect(0, 0, 128, 64));
    // Each row writes its own good picture so that NewNode succeeds before the media is swapped
    // for damaged bytes.
    const QString good = Ky::Test::SaveImage(m_dir, "good-" + name + ".png", QSize(8, 8), Red);
    KNode* node = NewNode(tree, good);
    QVERIFY(node);
    // Written after the node exists, so the damage is only found at generation time, not when the
    // file is added.
    const QString damaged = Ky::Test::SaveBytes(m_dir, name, bytes);
    if (duplicate)
        node->SetAttribute(QStringLiteral("FileDuplicate"), damaged);
    else
        node->SetFilePath(QStringLiteral("Photo"), damaged, QString());
    const QString out = m_dir.filePath("send-damaged/");
    // Emptied first so that the isEmpty check below sees only what this row copied.
    QDir(out).removeRecursively();
    QVERIFY(QDir().mkpath(out));
    QList<KSendFileInfo> files;
    node->Generator(out, files);
    QCOMPARE(files.size(), 1);
    // The failed entry names the damaged file, yet nothing by that name, or anything else, lands
    // in the output directory.
    QVERIFY(files[0].path.endsWith(name));
    QVERIFY(!QFileInfo(files[0].path).exists());
    QVERIFY(QDir(out).isEmpty());
    QVERIFY(Photo(node).isEmpty());
}

void TestImagePlugin::exportAndImport_data()
{
    QTest::addColumn<QString>("target"); // relative to the export directory
    QTest::newRow("the project file") << "project.boo";
    // An empty target exports to the directory path itself. Both rows expect the picture to land
    // in the same directory.
    QTest::newRow("the directory") << "";
}

void TestImagePlugin::exportAndImport()
{
    QFETCH(QString, target);
    const QString dir = m_dir.filePath("export/");
    QVERIFY(QDir().mkpath(dir));
    std::unique_ptr<KNode> node(m_plugin->Create());
    const QString picture = Ky::Test::SaveImage(m_dir, "pic.png", QSize(8, 8), Green);
    QFile file(picture);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString digest =
        QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex();
    node->SetFilePath(QStringLiteral("Photo"), picture, QString());
    node->Export(dir + target);
    // After export the stored path is the bare digest name relative to the export directory;
    // Import then prefixes the directory it is given.
    QCOMPARE(Photo(node.get()), digest + ".png");
    QVERIFY(QFile::exists(dir + digest + ".png"));
    node->Import(dir);
    QCOMPARE(Photo(node.get()), dir + digest + ".png");
}

void TestImagePlugin::duration()
{
    ContentTree tree(QStringLiteral("Q741"), QSize(256, 128), QRect(0, 0, 128, 64));
    KEffectNode* still = NewNode(tree, Ky::Test::SaveImage(m_dir, "d.png", QSize(8, 8), Red));
    KEffectNode* gif = NewNode(tree, Ky::Test::SaveGif(m_dir, "d.gif", QSize(8, 8), 3, 2000));
    for (KEffectNode* node : {still, gif}) {
        node->SetAttribute(QStringLiteral("Display Effect Type"), 1);
        node->SetAttribute(QStringLiteral("Display Interval Index"), 2);
        node->SetAttribute(QStringLiteral("Clear Effect Type"), 5);
        node->SetAttribute(QStringLiteral("Clear Interval Index"), 8);
        node->SetHoldTime(30);
    }
    // Effect time is the sum of the display and clear effect durations for the 128 × 64 area, with
    // the same effect and speed values set on the nodes.
    const int effects = GeteffectDuration(128, 64, 1, 2) + GeteffectDuration(128, 64, 5, 8);
    QVERIFY(effects > 0);
    // Hold 30 is in tenths of a second, so a still picture adds 3000 ms. The GIF adds its loop of
    // 3 × 2000 = 6000 ms instead.
    QCOMPARE(still->Duration(), effects + 3000);
    QCOMPARE(gif->Duration(), effects + 6000); // the loop is longer than the hold
}

void TestImagePlugin::rendererFollowsNode()
{
    Ky::Test::RenderEventLog sink(/*areaEventsOnly=*/true);
    QVERIFY(CreateRenderer());
    QVERIFY(InitRenderer(&sink, 64, 32, 40));
    ContentTree tree(QStringLiteral("Q741"), QSize(64, 32), QRect(0, 0, 32, 32));
    // A wide picture: kept in ratio it leaves the top and bottom of the area empty.
    KEffectNode* node = NewNode(tree, Ky::Test::SaveImage(m_dir, "wide.png", QSize(32, 8), Red));
    node->SetDispEffect(0);
    node->SetClearEffect(0);
    node->SetHoldTime(10000);
    const quint32 area =
        RegisterAreaSession(CreateAreaSession(0, 0, 32, 32, 255, 1, 0, 0, 0, 0, 0, 0));
    IContentRender* render = Renderer(node);
    QVERIFY(render);
    render->Start(area);
    QCOMPARE(render->GetRenderState(), RENDER_BY_SESSION);
    // Each call delivers pending events, advances the renderer by zero time and captures a new
    // frame, so changes made through the panel show up without restarting the render.
    const auto frame = [] {
        QCoreApplication::processEvents();
        StepRenderer(0);
        return CaptureRenderFrame();
    };
    QCOMPARE(frame().pixel(16, 2), Red);

    INodeClient* client = KPluginManager::instance()->GetClient(node);
    auto* keep = client->ClientWidget()->findChild<QCheckBox*>("KeepRatio");
    // Clicking the panel's check box both writes the attribute and redraws the running picture.
    keep->click();
    QCOMPARE(node->GetAttribute("KeepRatio"), QStringLiteral("1"));
    QCOMPARE(frame().pixel(16, 2), Black);
    QCOMPARE(frame().pixel(16, 16), Red);
    keep->click();
    QCOMPARE(frame().pixel(16, 2), Red);

    // A new hold acts on the running picture without starting it again.
    StepRenderer(500);
    // Posted events are delivered to the sink before it is read. 500 ms into a 10000 ms hold
    // nothing has been reported yet.
    QCoreApplication::sendPostedEvents(&sink);
    QVERIFY(sink.events.isEmpty());
    // With 500 ms already elapsed, the new 300 ms hold is over, so the next step reports the area
    // as finished.
    node->SetHoldTime(3); // 300 ms, already over
    StepRenderer(20);
    QCoreApplication::sendPostedEvents(&sink);
    QCOMPARE(sink.events.value(0), qMakePair(area, 0));

    // Another picture chosen in the panel plays at once.
    const QString green = Ky::Test::SaveImage(m_dir, "green.png", QSize(32, 32), Green);
    // The Choose button opens the file dialog, which takes this queued answer.
    Prompt::Script(green);
    client->ClientWidget()->findChild<QPushButton*>("Choose")->click();
    QCOMPARE(Photo(node), green);
    QCOMPARE(frame().pixel(16, 16), Green);

    // A missing file shows nothing.
    node->SetFilePath(QStringLiteral("Photo"), m_dir.filePath("none.png"), QString());
    render->Start(area);
    // Starting with a path that does not exist gives RENDER_FILE_MISSING instead of
    // RENDER_BY_SESSION.
    QCOMPARE(render->GetRenderState(), RENDER_FILE_MISSING);
    render->Stop();
    KPluginManager::instance()->GetClient(nullptr);
}

void TestImagePlugin::transparentPixelsByModel_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QRgb>("expected");
    QTest::newRow("V7 blends nothing") << "V7" << Black;
    QTest::newRow("Q741 blends") << "Q741" << Blue;
}

void TestImagePlugin::transparentPixelsByModel()
{
    QFETCH(QString, model);
    QFETCH(QRgb, expected);
    Ky::Test::RenderEventLog sink(/*areaEventsOnly=*/true);
    QVERIFY(CreateRenderer());
    QVERIFY(InitRenderer(&sink, 32, 32, 40));
    ContentTree tree(model, QSize(32, 32), QRect(0, 0, 32, 32));
    QImage half(32, 32, QImage::Format_ARGB32);
    // fill(0) makes every pixel fully transparent; only the left 16 columns are then painted
    // opaque red.
    half.fill(0);
    QPainter(&half).fillRect(0, 0, 16, 32, QColor::fromRgba(Red));
    const QString file = m_dir.filePath("half.png");
    QVERIFY(half.save(file));
    KEffectNode* node = NewNode(tree, file);
    node->SetDispEffect(0);
    node->SetHoldTime(1000);
    const quint32 area =
        RegisterAreaSession(CreateAreaSession(0, 0, 32, 32, 255, 1, Blue, 0, 0, 0, 0, 0));
    IContentRender* render = Renderer(node);
    render->Start(area);
    QCoreApplication::processEvents();
    StepRenderer(0);
    QCOMPARE(CaptureRenderFrame().pixel(4, 4), Red);
    // (4, 4) lies in the opaque red half and (28, 4) in the transparent half.
    QCOMPARE(CaptureRenderFrame().pixel(28, 4), expected);
    render->Stop();
}

void TestImagePlugin::panel()
{
    ContentTree tree(QStringLiteral("Q741"), QSize(256, 128), QRect(0, 0, 128, 64));
    KEffectNode* still = NewNode(tree, Ky::Test::SaveImage(m_dir, "p.png", QSize(40, 30), Red));
    KEffectNode* gif = NewNode(tree, Ky::Test::SaveGif(m_dir, "p.gif", QSize(20, 10), 5, 500));
    INodeClient* client = KPluginManager::instance()->GetClient(still);
    QWidget* panel = client->ClientWidget();
    panel->resize(420, 360);
    // Reads a line edit by its object name; it fails hard if the panel lacks that field.
    const auto field = [panel](const char* name) {
        return panel->findChild<QLineEdit*>(name)->text();
    };
    auto* dispEffect = panel->findChild<QComboBox*>("cmbDispEffect");
    auto* dispSpeed = panel->findChild<QComboBox*>("cnbDispInterval");
    auto* clearEffect = panel->findChild<QComboBox*>("cmbClearEffect");
    auto* clearSpeed = panel->findChild<QComboBox*>("cmbClearInterval");
    auto* hold = panel->findChild<QSpinBox*>("sbHoldInterval");
    auto* keep = panel->findChild<QCheckBox*>("KeepRatio");
    QVERIFY(dispEffect && dispSpeed && clearEffect && clearSpeed && hold && keep);
    // The clear list has one entry more than the display list; the max-visible setting lets the
    // whole display list open without scrolling.
    QCOMPARE(dispEffect->count(), 21);
    QCOMPARE(clearEffect->count(), 22);
    QCOMPARE(dispEffect->maxVisibleItems(), 21);
    QCOMPARE(dispSpeed->itemText(0), QStringLiteral("1 / 5"));
    QCOMPARE(dispSpeed->itemText(8), QStringLiteral("5"));
    QCOMPARE(hold->maximum(), 999999999);

    // A still picture: size, random effects, the ratio box; no frame fields.
    panel->show();
    QCOMPARE(field("editWidth"), QStringLiteral("40"));
    QCOMPARE(field("editHeight"), QStringLiteral("30"));
    QCOMPARE(dispEffect->currentData().toInt(), 25);
    // Index 4 matches the default speed of 4 set on a new node.
    QCOMPARE(dispSpeed->currentIndex(), 4);
    QVERIFY(keep->isVisible());
    QVERIFY(!panel->findChild<QLineEdit*>("editFrames")->isVisible());
    // Saves a picture of the panel into the test artifacts directory; the directory is created
    // first, since save does not create it.
    const QString shot = QDir(QStringLiteral(KESTROVA_TEST_ARTIFACTS)).filePath("photo-panel.png");
    QDir().mkpath(QFileInfo(shot).absolutePath());
    QVERIFY(panel->grab().save(shot));

    // The speed follows its effect: none for "Immediate Show", none for "Don't Clear Screen".
    dispEffect->setCurrentIndex(dispEffect->findData(0));
    QCOMPARE(still->GetDispEffect(), 0);
    QVERIFY(!dispSpeed->isEnabled());
    clearEffect->setCurrentIndex(clearEffect->findData(20));
    QCOMPARE(still->GetClearEffect(), 20);
    QVERIFY(!clearSpeed->isEnabled());
    clearEffect->setCurrentIndex(clearEffect->findData(7));
    QVERIFY(clearSpeed->isEnabled());
    clearSpeed->setCurrentIndex(2);
    // The row chosen in the speed box is stored directly as the clear time.
    QCOMPARE(still->GetClearTime(), 2);
    hold->setValue(77);
    QCOMPARE(still->GetHoldTime(), 77);
    panel->findChild<QPushButton*>("btnRandom")->click();
    // The random button sets effect 25 on both sides, the same value a new still picture starts
    // with.
    QCOMPARE(still->GetDispEffect(), 25);
    QCOMPARE(still->GetClearEffect(), 25);
    panel->findChild<QPushButton*>("btnNoEffect")->click();
    QCOMPARE(still->GetDispEffect(), 0);
    QCOMPARE(still->GetClearEffect(), 0);

    // A GIF: frames and loop shown, ratio hidden and off.
    gif->SetAttribute(QStringLiteral("KeepRatio"), 1);
    QCOMPARE(KPluginManager::instance()->GetClient(gif), client);
    QCOMPARE(field("editFrames"), QStringLiteral("5"));
    // Five frames of 500 ms give a loop of 2.5 seconds.
    QCOMPARE(field("editDuration"), QStringLiteral("2.5S"));
    QVERIFY(!keep->isVisible());
    QCOMPARE(gif->GetAttribute(QStringLiteral("KeepRatio")), QStringLiteral("0"));

    // A missing picture: warned about, and the panel keeps what it showed.
    std::unique_ptr<KNode> lost(m_plugin->Create());
    lost->SetFilePath(QStringLiteral("Photo"), m_dir.filePath("lost.png"), QString());
    // The client is handed a node whose picture does not exist, which logs a "not found" warning.
    client->SetNode(lost.get());
    QCOMPARE(Prompt::Records().last().text, "File " + m_dir.filePath("lost.png") + " not found!");
    QCOMPARE(field("editFrames"), QStringLiteral("5"));
    hold->setValue(5);
    // The hold box was edited while the lost node was set, yet its hold stays 0: the panel does
    // not write to it.
    QCOMPARE(qobject_cast<KEffectNode*>(lost.get())->GetHoldTime(), 0); // takes no edits
    client->SetNode(nullptr);
    // With no node the whole panel is disabled.
    QVERIFY(!panel->isEnabled());
}

KESTROVA_TEST_MAIN(TestImagePlugin)
#include "tst_imageplugin.moc"
