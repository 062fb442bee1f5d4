/*
 * Drives the text content plugin end to end. Each case adds text nodes to a one-area content tree
 * and plays them on a 64 by 32 stage whose frame clock is stepped by hand. Pixel counts of the
 * captured frames then check paging, scrolling, hollow and outlined letters, and the single
 * end-of-content report. Other cases save and reopen a project, copy a node through its XML
 * document, generate the page images to send, and edit the node through its panel. initTestCase
 * must succeed first, since every case reads m_plugin.
 */
#include "icontentrender.h"
#include "inodeclient.h"
#include "inodeplugin.h"
#include "kappconfig.h"
#include "kareastage.h"
#include "kcontenttree.h"
#include "kframetimer.h"
#include "kprompt.h"
#include "krendereventlog.h"
#include "ktestmain.h"
#include "ktexteffectnode.h"
#include "kxmldataaccess.h"
#include "scenerender.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFontDatabase>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace Ky;
using Ky::Test::ContentTree;

namespace {

const QString kType = QStringLiteral("KY_Text_Plugin");
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);
const QSize kScreen(64, 32);

// Wraps the escaped text in one paragraph with a pixel font size and a colour, so the letters come
// out in a known colour. Html("HI", 20) gives a 20px red paragraph, and markup characters such as
// <&> in the text arrive escaped.
QString Html(const QString& text, int px, const char* colour = "#ff0000")
{
    return QStringLiteral("<p style=\"font-size:%1px; color:%2;\">%3</p>")
        .arg(px)
        .arg(QLatin1String(colour), text.toHtmlEscaped());
}

// Counts pixels of exactly the given colour inside part, or in the whole image when part is null.
// The bounds are inclusive, so QRect(0, 0, 64, 5) covers rows 0 to 4.
int Count(const QImage& image, QRgb colour, const QRect& part = QRect())
{
    const QRect r = part.isNull() ? image.rect() : part;
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += (image.pixel(x, y) | 0xFF000000) == colour;
    return n;
}

// The frame clock stepped by hand while it lives.
struct SteppedClock
{
    // Switches the shared KFrameTimer into stepped mode for this object's lifetime, and the
    // destructor switches it back unconditionally.
    SteppedClock() { KFrameTimer::SetStepped(true); }
    ~SteppedClock() { KFrameTimer::SetStepped(false); }
};

// Plays a node alone in an area of the whole (small) screen on the stepped clock (set before
// the renderer starts, let go after it has gone).
class Stage : private SteppedClock, public Ky::Test::AreaStage
{
public:
    // Every Stage puts the node alone on the whole 64 by 32 screen.
    explicit Stage(KNode* node) : AreaStage(node, kScreen, 20) {}
    // The frame after ms more of play time, stepped as the snapshot tool steps.
    QImage After(int ms)
    {
        // Changes of the node restart the renderer from the event loop.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // Play time advances in whole 20 ms steps, rounding up. After(40) takes two steps,
        // After(1900) takes 95, and After(30) would take two, that is 40 ms.
        for (int done = 0; done < ms; done += 20) {
            // Each step moves the frame clock and the renderer by the same 20 ms, then delivers
            // events posted to the log. An end report therefore shows in log.events before the
            // next step or the caller's check.
            KFrameTimer::Advance(20);
            StepRenderer(20);
            QCoreApplication::sendPostedEvents(&log);
        }
        // A zero step renders the current moment again without moving time, giving a frame to
        // capture.
        StepRenderer(0);
        // RGB32 gives every captured frame the same format, so QImage equality and the pixel
        // counts compare like with like.
        return CaptureRenderFrame().convertToFormat(QImage::Format_RGB32);
    }
};

} // namespace

class TestTextPlugin : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    // Clearing the recorded prompts before each case lets checks such as
    // Prompt::Records().isEmpty() see only that case's dialogs.
    void init() { Prompt::Reset(); }
    void cleanupTestCase();

    void kind();
    void pageShowsTheTextOnItsBackground();
    void hollowAndOutlinedLetters();
    void pagesFollowEachOtherAndEndOnce();
    void scrollingMovesAtItsSpeed_data();
    void scrollingMovesAtItsSpeed();
    void scrollingTextEndsOnceAfterItsTime();
    void chineseTextRenders();
    void roundTripThroughAProjectFile();
    void copyAndPaste();
    void sendSetHoldsTheRenderedPages();
    void panelEditsTheNode();

private:
    KTextEffectNode* NewText(ContentTree& tree, const QString& html);

    QTemporaryDir m_dir;
    INodePlugin* m_plugin = nullptr;
};

void TestTextPlugin::initTestCase()
{
    // Non-interactive prompts record dialogs instead of waiting on a user, so kind() can check
    // that adding a text shows none.
    Prompt::SetInteractive(false);
    KAppConfig::instance();
    // The plugin is looked up by its type string, and setup fails if it is not registered.
    m_plugin = KPluginManager::instance()->GetPlugin(kType);
    QVERIFY(m_plugin);
}

void TestTextPlugin::cleanupTestCase()
{
    // The managers are destroyed in the reverse order of their setup in initTestCase.
    KPluginManager::Destroy();
    KAppConfig::Destroy();
}

KTextEffectNode* TestTextPlugin::NewText(ContentTree& tree, const QString& html)
{
    // Passing the current child count as the row appends the node as the area's last child.
    // SetHtmlText runs only when the result is a KTextEffectNode; otherwise null is returned as
    // is.
    auto* node = qobject_cast<KTextEffectNode*>(
        m_plugin->AddFile(&tree.model, tree.areaIndex(), int(tree.area->children().size())));
    if (node)
        node->SetHtmlText(html);
    return node;
}

void TestTextPlugin::kind()
{
    QCOMPARE(m_plugin->name(), QStringLiteral("Text"));
    QCOMPARE(m_plugin->level(), LEVEL_CONTENT);
    QVERIFY(!m_plugin->icon().isNull());
    // Adding a text asks for no file, so the ordinary add entry serves.
    QVERIFY(!m_plugin->OverrideNewFile());
    QVERIFY(KPluginManager::instance()->GetContentPlugin().contains(m_plugin));
    // A screen whose single area covers the whole 64 by 32 screen, the setup every case here
    // shares.
    ContentTree tree(QStringLiteral("Q741"), kScreen, QRect(QPoint(), kScreen));
    KNode* node = m_plugin->AddFile(&tree.model, tree.areaIndex(), 0);
    QVERIFY(node);
    QCOMPARE(node->Type(), kType);
    QCOMPARE(tree.area->children().value(0), node);
    // A new text starts with non-empty HTML, so it renders something before any edit.
    QVERIFY(!qobject_cast<KTextEffectNode*>(node)->GetHtmlText().isEmpty());
    // Row 1 follows the first node, so the area then holds two children.
    QVERIFY(m_plugin->AddFile(&tree.model, tree.areaIndex(), 1));
    QCOMPARE(tree.area->children().size(), 2);
    QVERIFY(Prompt::Records().isEmpty()); // no file dialog for a text
}

void TestTextPlugin::pageShowsTheTextOnItsBackground()
{
    ContentTree tree(QStringLiteral("Q741"), kScreen, QRect(QPoint(), kScreen));
    KTextEffectNode* node = NewText(tree, Html("HI", 20));
    Stage stage(node);
    const QImage frame = stage.After(40);
    Ky::Test::SaveScreenshot(frame, QStringLiteral("text_page"));
    const int red = Count(frame, kRed);
    // More than 20 red pixels shows that letters were drawn.
    QVERIFY2(red > 20, qPrintable(QString::number(red)));
    // Crisp: every pixel is either the letters' colour or the background.
    QCOMPARE(red + Count(frame, kBlack), kScreen.width() * kScreen.height());
    // The corner pixel shows that the default background is black.
    QCOMPARE(frame.pixel(0, 0) | 0xFF000000, kBlack);
    // A one-page text sits in the middle of the area by default.
    QCOMPARE(Count(frame, kRed, QRect(0, 0, 64, 5)), 0);
    // Rows 0 to 4 and rows 27 to 31 stay free of red, so the text keeps away from both edges.
    QCOMPARE(Count(frame, kRed, QRect(0, 27, 64, 5)), 0);

    // A new background colour leaves the letters untouched, so the red count must equal the count
    // before the change.
    node->SetEditBgColor(int(qRgb(0, 0, 255)));
    const QImage blue = stage.After(40); // the change restarts the page
    QCOMPARE(blue.pixel(0, 0) | 0xFF000000, qRgb(0, 0, 255));
    QCOMPARE(Count(blue, kRed), red);
}

void TestTextPlugin::hollowAndOutlinedLetters()
{
    ContentTree tree(QStringLiteral("Q741"), kScreen, QRect(QPoint(), kScreen));
    KTextEffectNode* node =
        NewText(tree, QStringLiteral("<p style=\"font-size:28px; "
                                     "font-weight:bold; color:#ff0000;\">HE</p>"));
    Stage stage(node);
    const QImage solid = stage.After(40);
    // full is the red count of the solid letters, the bound that the hollow and outlined frames
    // are measured against.
    const int full = Count(solid, kRed);

    node->SetUseHollow(1);
    const QImage hollow = stage.After(40);
    Ky::Test::SaveScreenshot(hollow, QStringLiteral("text_hollow"));
    const int rim = Count(hollow, kRed);
    QVERIFY2(rim > 0 && rim < full, qPrintable(QStringLiteral("%1 of %2").arg(rim).arg(full)));
    // What stays is the rim: every lit pixel touches an unlit one.
    for (int y = 1; y < kScreen.height() - 1; ++y)
        for (int x = 1; x < kScreen.width() - 1; ++x)
            if ((hollow.pixel(x, y) | 0xFF000000) == kRed)
                QVERIFY(Count(hollow, kRed, QRect(x - 1, y, 3, 1)) +
                            Count(hollow, kRed, QRect(x, y - 1, 1, 3)) <
                        6);

    // Hollow is turned off first so the outline is measured around solid letters.
    node->SetUseHollow(0);
    node->SetStrokeColor(int(kGreen));
    node->SetUseStroke(1);
    const QImage outlined = stage.After(40);
    Ky::Test::SaveScreenshot(outlined, QStringLiteral("text_outline"));
    QCOMPARE(Count(outlined, kRed), full); // the letters stay whole
    QVERIFY(Count(outlined, kGreen) > 0);
    // Each green pixel must border a red one across or down. The windows are clipped to the frame
    // so edge pixels can be checked too. A clipped window always holds the pixel itself and is
    // never null, so Count never falls back to the whole frame.
    for (int y = 0; y < kScreen.height(); ++y)
        for (int x = 0; x < kScreen.width(); ++x)
            if ((outlined.pixel(x, y) | 0xFF000000) == kGreen)
                QVERIFY2(Count(outlined, kRed, QRect(x - 1, y, 3, 1) & outlined.rect()) +
                                 Count(outlined, kRed, QRect(x, y - 1, 1, 3) & outlined.rect()) >
                             0,
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
}

void TestTextPlugin::pagesFollowEachOtherAndEndOnce()
{
    ContentTree tree(QStringLiteral("Q741"), kScreen, QRect(QPoint(), kScreen));
    // Three lines of 14 px on a 32 px high area: two pages.
    KTextEffectNode* node =
        NewText(tree, QStringLiteral("<p style=\"font-size:12px; color:#ff0000;\">"
                                     "AAAA<br/>BBBB<br/>CCCC<br/>DDDD</p>"));
    node->SetAttribute(QStringLiteral("HoldTime"), 10); // 1 s a page
    Stage stage(node);
    // A paged text is played by the session, while the scrolling texts below report
    // RENDER_BY_ENGINE.
    QCOMPARE(stage.render->GetRenderState(), RENDER_BY_SESSION);
    // At 500 ms of frame time the first page is showing.
    const QImage first = stage.After(500);
    QVERIFY(Count(first, kRed) > 0);
    // The renderer, not the service's clock, moves to the next page: a service clock that
    // runs ahead must not end the content on its first page.
    StepRenderer(3000);
    // Delivering posted events here means any end caused by that 3000 ms renderer step would
    // already be in the log.
    QCoreApplication::sendPostedEvents(&stage.log);
    QVERIFY(stage.log.events.isEmpty());
    // Frame time is now 1500 ms, inside the second page.
    const QImage second = stage.After(1000);
    QVERIFY(Count(second, kRed) > 0);
    QVERIFY(first != second);
    QVERIFY2(stage.log.events.isEmpty(), "the first page must not end the content");
    // At 2500 ms the second page's second has also passed, and the content ends with one report
    // for the area.
    stage.After(1000);
    QCOMPARE(stage.log.events.size(), 1);
    QCOMPARE(stage.log.events[0].first, stage.area);
}

void TestTextPlugin::scrollingMovesAtItsSpeed_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("speed");
    // Direction 1 scrolls left and 2 scrolls up, as the row names and the comparisons below use
    // them.
    QTest::newRow("left 50 px/s") << 1 << 50;
    QTest::newRow("left 100 px/s") << 1 << 100;
    QTest::newRow("up 25 px/s") << 2 << 25;
}

void TestTextPlugin::scrollingMovesAtItsSpeed()
{
    QFETCH(int, direction);
    QFETCH(int, speed);
    ContentTree tree(QStringLiteral("Q741"), kScreen, QRect(QPoint(), kScreen));
    KTextEffectNode* node =
        NewText(tree, Html(QStringLiteral("WELCOME TO THE SHOW, PLEASE COME IN"), 14));
    node->SetAttribute(QStringLiteral("ScrollDirection"), direction);
    node->SetSpeed(speed);
    Stage stage(node);
    QCOMPARE(stage.render->GetRenderState(), RENDER_BY_ENGINE);
    const QImage a = stage.After(1000);
    const QImage b = stage.After(400);
    Ky::Test::SaveScreenshot(a, QStringLiteral("text_scroll_%1").arg(direction));
    // The distance covered in whole pixels over the 400 ms between frames: 50 px/s gives 20, 100
    // px/s gives 40, 25 px/s gives 10. For left at 50 px/s, columns 0 to 43 of b must equal
    // columns 20 to 63 of a; for up, rows are compared instead.
    const int shift = speed * 400 / 1000;
    QVERIFY(Count(a, kRed) > 0);
    // The later frame is the earlier one moved by the distance of 400 ms.
    if (direction == 1)
        QCOMPARE(b.copy(0, 0, 64 - shift, 32), a.copy(shift, 0, 64 - shift, 32));
    else
        QCOMPARE(b.copy(0, 0, 64, 32 - shift), a.copy(0, shift, 64, 32 - shift));
    QVERIFY(a != b);
    // A scrolling text with no play time set reports no end within its 1400 ms.
    QVERIFY(stage.log.events.isEmpty());
}

void TestTextPlugin::scrollingTextEndsOnceAfterItsTime()
{
    ContentTree tree(QStringLiteral("Q741"), kScreen, QRect(QPoint(), kScreen));
    KTextEffectNode* node = NewText(tree, Html(QStringLiteral("TIMED"), 14));
    node->SetAttribute(QStringLiteral("ScrollDirection"), 1);
    node->SetPlayType(QStringLiteral("ByTime"));
    // With ByTime and a value of 2, the content is expected to end at 2000 ms of play.
    node->SetByTime(2);
    Stage stage(node);
    // At 1900 ms nothing has ended. The next 200 ms crosses 2000 ms and posts exactly one end.
    stage.After(1900);
    QVERIFY(stage.log.events.isEmpty());
    stage.After(200);
    QCOMPARE(stage.log.events.size(), 1);
    QCOMPARE(stage.log.events[0].first, stage.area);
    // It goes on moving until the area plays its next content, without reporting again.
    const QImage later = stage.After(2000);
    QCOMPARE(stage.log.events.size(), 1);
    // Frames 500 ms apart still differ, so the text keeps scrolling after its report.
    QVERIFY(later != stage.After(500));
}

void TestTextPlugin::chineseTextRenders()
{
    // A missing font fails the case instead of skipping it, so a machine without one cannot pass
    // unnoticed.
    if (QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty())
        QFAIL("no font for Chinese installed (scripts/install-deps installs one)");
    ContentTree tree(QStringLiteral("Q741"), kScreen, QRect(QPoint(), kScreen));
    KTextEffectNode* node = NewText(tree, Html(QStringLiteral("你"), 24));
    // The stage is held by pointer so it can be torn down and rebuilt around the text change.
    std::unique_ptr<Stage> stage = std::make_unique<Stage>(node);
    const QImage ni = stage->After(40);
    // The old stage must go before the new one is made. Assigning a new Stage directly would run
    // the old destructor after the new constructor, which would turn the stepped clock off under
    // the new stage.
    stage.reset();
    node->SetHtmlText(Html(QStringLiteral("好"), 24));
    stage = std::make_unique<Stage>(node);
    const QImage hao = stage->After(40);
    Ky::Test::SaveScreenshot(hao, QStringLiteral("text_chinese"));
    QVERIFY(Count(ni, kRed) > 20);
    QVERIFY(Count(hao, kRed) > 20);
    // Two different glyphs, not two boxes for missing ones.
    QVERIFY(ni != hao);
}

void TestTextPlugin::roundTripThroughAProjectFile()
{
    const QString file = m_dir.filePath("text.boo");
    QByteArray html;
    {
        // The tree lives in its own scope, so it is gone before the file is opened again and the
        // reopened node can only come from the saved file.
        ContentTree tree(QStringLiteral("Q741"), kScreen, QRect(QPoint(), kScreen));
        tree.model.SetDataAccess(new KXmlDataAccess);
        KTextEffectNode* node = NewText(tree, Html(QStringLiteral("Saved <&> text"), 16));
        node->SetAttribute(QStringLiteral("ScrollDirection"), 2);
        node->SetSpeed(77);
        node->SetUseStroke(1);
        node->SetStrokeColor(int(kGreen));
        // The HTML is kept as the node holds it, with <&> already escaped by Html, so it can be
        // compared byte for byte after reopening.
        html = node->GetHtmlText().toUtf8();
        QVERIFY(tree.model.Save(tree.screen, file));
    }
    KModel model;
    model.SetDataAccess(new KXmlDataAccess);
    const KResult<KNode*> opened = model.Open(file);
    QVERIFY2(opened, qPrintable(opened.error()));
    // The area sits two levels below the opened root. value(0) yields null instead of failing when
    // a level is empty, so the check that follows reports a wrong shape.
    KNode* area = opened.value()->children().value(0)->children().value(0);
    QVERIFY(area);
    auto* node = qobject_cast<KTextEffectNode*>(area->children().value(0));
    QVERIFY(node);
    QCOMPARE(node->Type(), kType);
    QCOMPARE(node->GetHtmlText().toUtf8(), html);
    QCOMPARE(node->GetSpeed(), 77);
    QCOMPARE(node->GetUseStroke(), 1);
    QCOMPARE(QRgb(node->GetStrokeColor()), kGreen);
    QCOMPARE(node->GetAttributeToInt(QStringLiteral("ScrollDirection")), 2);
}

void TestTextPlugin::copyAndPaste()
{
    ContentTree tree(QStringLiteral("Q741"), kScreen, QRect(QPoint(), kScreen));
    tree.model.SetDataAccess(new KXmlDataAccess);
    KTextEffectNode* node = NewText(tree, Html(QStringLiteral("Copy me"), 16));
    node->SetUseHollow(1);
    node->SetAttribute(QStringLiteral("ScrollDirection"), 1);
    // As the tree copies and pastes: the node as a document, read back and inserted.
    KXmlDataAccess access;
    QByteArray document;
    QVERIFY(access.WriteNode(node, document));
    // ReadNode is given no parent. insertRows then places the new node at row 1, after the
    // original.
    const KResult<KNode*> read = access.ReadNode(document, nullptr);
    QVERIFY2(read, qPrintable(read.error()));
    tree.model.insertRows(1, read.value(), tree.area);
    QCOMPARE(tree.area->children().size(), 2);
    auto* copy = qobject_cast<KTextEffectNode*>(tree.area->children().at(1));
    // The copy must be a separate node that carries the same HTML, hollow flag and direction.
    QVERIFY(copy && copy != node);
    QCOMPARE(copy->GetHtmlText(), node->GetHtmlText());
    QCOMPARE(copy->GetUseHollow(), 1);
    QCOMPARE(copy->GetAttributeToInt(QStringLiteral("ScrollDirection")), 1);
}

void TestTextPlugin::sendSetHoldsTheRenderedPages()
{
    ContentTree tree(QStringLiteral("Q741"), kScreen, QRect(QPoint(), kScreen));
    KTextEffectNode* node =
        NewText(tree, QStringLiteral("<p style=\"font-size:12px; color:#ff0000;\">"
                                     "AAAA<br/>BBBB<br/>CCCC<br/>DDDD</p>"));
    const QString out = m_dir.filePath("send/");
    QVERIFY(QDir().mkpath(out));
    QList<KSendFileInfo> files;
    // Generator renders each page as a PNG into out and appends one entry per page. Four 12 px
    // lines give two pages here, matching GetPageCount and the Pages file list.
    node->Generator(out, files);
    QCOMPARE(files.size(), 2);
    QCOMPARE(node->GetPageCount(), 2);
    QCOMPARE(node->GetFilePath(QStringLiteral("Pages")).size(), 2);
    for (const KSendFileInfo& page : std::as_const(files)) {
        QFile f(page.path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex()),
                 page.md5);
        // Each page is named after the MD5 of its own bytes plus .png.
        QCOMPARE(QFileInfo(page.path).fileName(), page.md5 + ".png");
        const QImage image(page.path);
        QCOMPARE(image.size(), kScreen);
        QVERIFY(Count(image, kRed) > 0);
    }
    QVERIFY(files[0].md5 != files[1].md5);
    // The same text gives the same set.
    QList<KSendFileInfo> again;
    // Rendering the same text again gives the same bytes, and so the same names.
    node->Generator(out, again);
    QCOMPARE(again.size(), 2);
    QCOMPARE(again[0].md5, files[0].md5);
    QCOMPARE(again[1].md5, files[1].md5);
    // Pages that cannot be written are listed without a digest, never as sent.
    QList<KSendFileInfo> lost;
    // This directory is never created, so writing the pages fails.
    node->Generator(m_dir.filePath("missing/dir/"), lost);
    QCOMPARE(lost.size(), 2);
    for (const KSendFileInfo& page : std::as_const(lost)) {
        QVERIFY(page.md5.isEmpty());
        QVERIFY(!QFile::exists(page.path));
    }
}

void TestTextPlugin::panelEditsTheNode()
{
    ContentTree tree(QStringLiteral("Q741"), kScreen, QRect(QPoint(), kScreen));
    KTextEffectNode* node = NewText(tree, Html(QStringLiteral("Panel"), 16));
    // GetClient returns the panel client for this node, and its widget comes bound to that node.
    INodeClient* client = KPluginManager::instance()->GetClient(node);
    QVERIFY(client);
    QWidget* panel = client->ClientWidget();
    QVERIFY(panel->isEnabled());
    auto* editor = panel->findChild<QTextEdit*>(QStringLiteral("textEdit"));
    QVERIFY(editor);
    // The editor shows the plain text of the node's HTML.
    QCOMPARE(editor->toPlainText(), QStringLiteral("Panel"));
    // Binding fills the panel without writing to the node.
    QVERIFY(node->GetHtmlText().startsWith(QStringLiteral("<p style=")));
    editor->selectAll();
    editor->insertPlainText(QStringLiteral("Edited 文字"));
    // insertPlainText reaches the node's HTML at once, without any separate apply step.
    QVERIFY(node->GetHtmlText().contains(QStringLiteral("Edited 文字")));
    // The tool bar styles the selection, in pixels.
    editor->selectAll();
    panel->findChild<QToolButton*>(QStringLiteral("btnBold"))->click();
    panel->findChild<QSpinBox*>(QStringLiteral("sbFontSize"))->setValue(30);
    const QString html = node->GetHtmlText();
    // Bold is stored as the numeric weight 700, and the size is stored in pixels.
    QVERIFY2(html.contains(QStringLiteral("font-weight:700")), qPrintable(html));
    QVERIFY2(html.contains(QStringLiteral("font-size:30px")), qPrintable(html));
    // Settings go to the node at once.
    auto* mode = panel->findChild<QComboBox*>(QStringLiteral("cmbPlayMode"));
    mode->setCurrentIndex(2);
    // setCurrentIndex alone does not emit activated, which Qt emits only for user interaction, so
    // the signal is sent here to run the panel's handler.
    Q_EMIT mode->activated(2);
    QCOMPARE(node->GetAttributeToInt(QStringLiteral("ScrollDirection")), 2);
    // With direction 2 chosen, the speed box is enabled.
    QVERIFY(panel->findChild<QSpinBox*>(QStringLiteral("sbSpeed"))->isEnabled());
    panel->findChild<QCheckBox*>(QStringLiteral("cbHollow"))->setChecked(true);
    QCOMPARE(node->GetUseHollow(), 1);
    panel->resize(560, 620);
    Ky::Test::SaveScreenshot(panel, QStringLiteral("text_panel"));
    client->SetNode(nullptr);
    // With no node bound, the panel is disabled.
    QVERIFY(!panel->isEnabled());
}

KESTROVA_TEST_MAIN(TestTextPlugin)
#include "tst_textplugin.moc"
