/*
 * Tests of the KShow preview window singleton. Each test builds a screen with programs, areas and
 * pictures through the preview fixture, selects nodes, advances time with Step and StepUntil, then
 * reads rendered pixels to check what is drawn where. The tests cover device loss and restore
 * around screen size changes, layering of global and ordinary programs, the end-of-pass signal,
 * and removal of nodes together with their renderers. They also cover screen test mode, the
 * topmost flag and refusal to close. Between tests, cleanup resets the preview, drops the project
 * and delivers pending events so the next test starts empty.
 */
#include "iframerender.h"
#include "kappconfig.h"
#include "kpreviewfixture.h"
#include "krenderevent.h"
#include "ktestmain.h"
#include "scenerender.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>

using namespace Ky;
using namespace Ky::Test;

// Slots share the single KShow window created in initTestCase, so each test must leave no shown
// scene behind; cleanup makes sure of that.
class TestKShow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void showsTheSelectedProgramAtTheScreensPlace();
    void paintsOnlyTheServiceFrame();
    void screenSizeChangeRoundTrip();
    void screenSizeChangeKeepsTheWindowReachable_data();
    void screenSizeChangeKeepsTheWindowReachable();
    void pausedPreviewIsPausedAgainAfterRestore();
    void secondLossKeepsTheFirstSavedScenes();
    void globalAreasLieBeneathTheOrdinaryOnes();
    void sceneFinishesWhenTheLastAreaHasPlayed();
    void removedNodesAreLetGo();
    void updateLayerKeepsAreasAboveTheBackground();
    void selectingAContentShowsItAlone();
    void addedAreaPlaysAtOnce();
    void screenTestTakesThePreviewAndGivesItBack();
    void topMostKeepsPlaceAndSize();
    void cannotBeClosed();

private:
    // Owned per test and released in cleanup after the preview is reset, so the show never refers
    // to a destroyed screen.
    std::unique_ptr<PreviewProject> m_project;
};

void TestKShow::initTestCase()
{
    // Set before the first KShow::instance() call below.
    KFrameTimer::SetStepped(true);
    // The system settings dialog stores the choice as "Topmost".
    KAppConfig::instance();
    KAppConfig::s_setting->setValue(QStringLiteral("Topmost"), true);
    KShow* show = KShow::instance();
    QVERIFY(show->IsRendererReady());
    QVERIFY(show->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(show->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(show->isVisible());
    // Removed again once the window has been checked, so the stored choice does not outlive the
    // test run.
    KAppConfig::s_setting->remove(QStringLiteral("Topmost"));
}

void TestKShow::cleanupTestCase()
{
    // Done once after the last test.
    PlayManager::Destroy();
    KShow::Destroy();
    KPluginManager::Destroy();
}

void TestKShow::cleanup()
{
    // Order matters: the preview lets go of the nodes first, then the project that owns them is
    // destroyed, then queued events such as restores are delivered.
    ResetPreview();
    m_project.reset();
    Deliver();
}

void TestKShow::showsTheSelectedProgramAtTheScreensPlace()
{
    // The window must take the screen's 160 x 80 size and its 30, 20 position.
    m_project = std::make_unique<PreviewProject>(QSize(160, 80), QPoint(30, 20));
    KSceneNode* program = m_project->AddProgram();
    KFrameNode* area = m_project->AddArea(program, QRect(16, 8, 64, 48));
    // A picture moving in from the right at the slowest speed: the preview mid-effect.
    m_project->AddPicture(area, Red, 50, 1);
    Select(area);

    KShow* show = KShow::instance();
    QCOMPARE(show->size(), QSize(160, 80));
    QCOMPARE(show->pos(), QPoint(30, 20));
    QCOMPARE(show->Screen(), m_project->screen.get());
    QCOMPARE(show->OrdinaryScene(), program);
    QCOMPARE(show->FocusFrame(), area);
    QVERIFY(show->FrameRender(area));
    QVERIFY(show->FrameRender(program));
    QCOMPARE(show->GetPlayStatus(), 0);

    // The effect length for the area's 64 x 48 size at speed 1. It must exceed 200 so that
    // stepping half of it lands in the middle of the move.
    const int duration = GeteffectDuration(64, 48, 1, 0);
    QVERIFY(duration > 200);
    Step(duration / 2);
    const QImage frame = CaptureRenderFrame();
    QCOMPARE(frame.size(), QSize(160, 80));
    int lit = 0;
    // Counts red pixels on row 32 across the area's 64 columns, from 16 to 79; OR-ing in
    // 0xFF000000 ignores alpha. A count strictly between 8 and 56 means the picture is only partly
    // in.
    for (int x = 16; x < 80; ++x)
        lit += (frame.pixel(x, 32) | 0xFF000000u) == Red;
    QVERIFY2(lit > 8 && lit < 56, qPrintable(QString::number(lit)));
    SaveScreenshot(show->grab().toImage().scaled(show->size() * 3),
                   QStringLiteral("preview_mid_effect"));

    // Once the move ends, columns 19 and 40 inside the area are red, while column 100, outside it,
    // stays black.
    QVERIFY(StepUntil([&] { return Pixel(40, 30) == Red && Pixel(19, 30) == Red; }));
    QCOMPARE(Pixel(100, 30), Black);
}

void TestKShow::paintsOnlyTheServiceFrame()
{
    m_project = std::make_unique<PreviewProject>(QSize(96, 48));
    KSceneNode* program = m_project->AddProgram();
    m_project->AddPicture(m_project->AddArea(program, QRect(8, 8, 40, 32)), Green);
    Select(program);
    Step(200);
    // Both images are converted to RGB32 so their formats agree, and the painted window must match
    // the render frame pixel for pixel.
    const QImage frame = CaptureRenderFrame().convertToFormat(QImage::Format_RGB32);
    const QImage painted =
        KShow::instance()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(painted.size(), frame.size());
    QCOMPARE(painted, frame);
    QCOMPARE(painted.pixel(20, 20) | 0xFF000000u, Green);
}

// Selecting a node of a screen of another size drops the shown program and resizes the
// window; the program comes back when the service reports the device restored.
void TestKShow::screenSizeChangeRoundTrip()
{
    // A local project, not m_project, so its screen is removed by hand at the end, before the
    // object is destroyed.
    PreviewProject first(QSize(64, 32));
    KSceneNode* small = first.AddProgram();
    first.AddPicture(first.AddArea(small, QRect(0, 0, 64, 32)), Red);
    Select(small);
    KShow* show = KShow::instance();
    QCOMPARE(show->size(), QSize(64, 32));
    QCOMPARE(show->OrdinaryScene(), small);

    m_project = std::make_unique<PreviewProject>(QSize(200, 100));
    KSceneNode* large = m_project->AddProgram();
    KFrameNode* area = m_project->AddArea(large, QRect(100, 50, 80, 40));
    m_project->AddPicture(area, Blue);

    // The area belongs to a screen of another size, so the shown program is dropped and the status
    // reads 2 until the restore message arrives.
    show->SelectNodeChang(area);
    QCOMPARE(show->size(), QSize(200, 100));
    QCOMPARE(show->OrdinaryScene(), static_cast<KSceneNode*>(nullptr));
    QCOMPARE(show->GetPlayStatus(), 2);
    // The restore message is the service's answer to the new size.
    Deliver();
    QCOMPARE(show->OrdinaryScene(), large);
    QCOMPARE(show->Screen(), m_project->screen.get());
    QCOMPARE(show->FocusFrame(), area);
    QVERIFY(StepUntil([] { return Pixel(140, 70) == Blue; }));
    QCOMPARE(CaptureRenderFrame().size(), QSize(200, 100));
    // Pixel 10, 10 lies outside the area placed at 100, 50, so it stays black.
    QCOMPARE(Pixel(10, 10), Black);
    // Without this, the show would keep the local screen after first is destroyed at the end of
    // the function.
    show->RemoveNode(first.screen.get());
}

void TestKShow::screenSizeChangeKeepsTheWindowReachable_data()
{
    // The available width of the primary screen. With x -50 and width 200, the window fits and
    // moves to 0. With width Wa + 120, no position fits, so it stays at -50. With x at Wa + 10, it
    // is off the right edge and comes back to 0. With x 40, it is left alone.
    const int Wa = QGuiApplication::primaryScreen()->availableGeometry().width();
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("expected");
    QTest::newRow("off the left, fits") << -50 << 200 << 0;
    QTest::newRow("off the left, wider than the desktop") << -50 << Wa + 120 << -50;
    QTest::newRow("beyond the right") << Wa + 10 << 100 << 0;
    QTest::newRow("on the desktop") << 40 << 100 << 40;
}

void TestKShow::screenSizeChangeKeepsTheWindowReachable()
{
    QFETCH(int, x);
    QFETCH(int, width);
    QFETCH(int, expected);
    m_project = std::make_unique<PreviewProject>(QSize(64, 32), QPoint(x, 10));
    Select(m_project->AddProgram());
    KShow* show = KShow::instance();
    show->move(x, 10);
    // A size change also starts a device restore, and the Deliver at the end lets that message
    // through before cleanup.
    show->ScreenSizeChange(QSize(width, 32));
    QCOMPARE(show->pos().x(), expected);
    QCOMPARE(show->size(), QSize(width, 32));
    // The window's place is the screen's stored place.
    QCOMPARE(m_project->screen->GetPos(), show->pos());
    Deliver();
}

void TestKShow::pausedPreviewIsPausedAgainAfterRestore()
{
    m_project = std::make_unique<PreviewProject>(QSize(64, 32));
    KSceneNode* program = m_project->AddProgram();
    m_project->AddPicture(m_project->AddArea(program, QRect(0, 0, 32, 32)), Red);
    Select(program);
    KShow* show = KShow::instance();
    // Paused gives status 1, and the restore below must bring it back to the same value.
    show->PauseRender();
    QCOMPARE(show->GetPlayStatus(), 1);

    // Even the same size drops the shown scene until the restore message is delivered.
    show->ScreenSizeChange(QSize(64, 32));
    QCOMPARE(show->OrdinaryScene(), static_cast<KSceneNode*>(nullptr));
    Deliver();
    QCOMPARE(show->OrdinaryScene(), program);
    QCOMPARE(show->GetPlayStatus(), 1);
}

void TestKShow::secondLossKeepsTheFirstSavedScenes()
{
    m_project = std::make_unique<PreviewProject>(QSize(64, 32));
    KSceneNode* first = m_project->AddProgram();
    KSceneNode* second = m_project->AddProgram();
    m_project->AddArea(first, QRect(0, 0, 16, 16));
    KShow* show = KShow::instance();
    Select(first);
    // The first loss saves first as the shown scene. The second loss, with second added, must not
    // overwrite that saved scene, so resume brings back first.
    show->D3DLoseDev();
    show->AddOrdinaryScene(second);
    show->D3DLoseDev();
    QCOMPARE(show->OrdinaryScene(), static_cast<KSceneNode*>(nullptr));
    show->D3DResume();
    QCOMPARE(show->OrdinaryScene(), first);
}

// With a global program of two areas shown, the ordinary program's areas take layers 3 and 4:
// they stay on top even when the global program is built again after them.
void TestKShow::globalAreasLieBeneathTheOrdinaryOnes()
{
    m_project = std::make_unique<PreviewProject>(QSize(96, 32));
    // Its two red areas cover columns 0 to 47 and 48 to 95, and the ordinary green area covers 24
    // to 71. Column 30 shows the overlap won by green, column 4 only red, column 66 only green and
    // column 90 only red.
    KSceneNode* global = m_project->AddProgram(1, 0, true);
    m_project->AddPicture(m_project->AddArea(global, QRect(0, 0, 48, 32)), Red);
    m_project->AddPicture(m_project->AddArea(global, QRect(48, 0, 48, 32)), Red);
    KSceneNode* ordinary = m_project->AddProgram();
    m_project->AddPicture(m_project->AddArea(ordinary, QRect(24, 0, 48, 32)), Green);
    Select(ordinary);
    KShow* show = KShow::instance();
    // Clears the scene that Select put up, so the global program is built before the ordinary one.
    show->RemoveOrdinaryScene();

    show->AddGlobalScene(global);
    QCOMPARE(show->GlobalLayerCount(), 2);
    show->AddOrdinaryScene(ordinary);
    show->AddGlobalScene(global); // made again, after the ordinary areas
    QCOMPARE(show->GlobalScene(), global);
    QVERIFY(StepUntil([] { return Pixel(30, 16) == Green && Pixel(4, 16) == Red; }));
    QCOMPARE(Pixel(66, 16), Green);
    QCOMPARE(Pixel(90, 16), Red);

    // Removal keeps the count: the next ordinary program still starts above the global one.
    show->RemoveGlobalScene();
    QCOMPARE(show->GlobalLayerCount(), 2);
    QCOMPARE(show->GlobalScene(), static_cast<KSceneNode*>(nullptr));
}

void TestKShow::sceneFinishesWhenTheLastAreaHasPlayed()
{
    m_project = std::make_unique<PreviewProject>(QSize(64, 32));
    KSceneNode* program = m_project->AddProgram();
    KFrameNode* quick = m_project->AddArea(program, QRect(0, 0, 32, 32));
    KFrameNode* slow = m_project->AddArea(program, QRect(32, 0, 32, 32));
    m_project->AddPicture(quick, Red, 2);
    m_project->AddPicture(slow, Green, 2);
    m_project->AddPicture(slow, Blue, 2);
    Select(program);
    KShow* show = KShow::instance();
    // Starts tracking the program's areas for the end of a pass; PlayFinish is false right after
    // this call.
    show->InitUnfinishList(false);
    QVERIFY(!show->PlayFinish());
    QSignalSpy finished(show, &KShow::SceneRenderFinish);

    // An event of an area id that no renderer has, and the "every area" event, change nothing.
    QCoreApplication::postEvent(show, new KRenderEvent(0x7FFFFFF0u, 0));
    QCoreApplication::postEvent(show, new KRenderEvent(0, KRenderEvent::AllAreasFinished));
    Deliver();
    QCOMPARE(finished.count(), 0);
    QVERIFY(!show->PlayFinish());

    // The quick area is through while the slow one still plays: no end of the pass yet.
    bool quickFirst = false;
    bool early = false;
    // The slow area holds two pictures to the quick area's one. quickFirst records a moment when
    // quick is done, slow is not and no signal has come. early flags a signal that arrived while
    // slow was still playing.
    QVERIFY(StepUntil([&] {
        const bool slowDone = show->FrameRender(slow)->IsPlayFinish();
        quickFirst |=
            show->FrameRender(quick)->IsPlayFinish() && !slowDone && finished.count() == 0;
        early |= finished.count() > 0 && !slowDone;
        return finished.count() > 0;
    }));
    QVERIFY(!early);
    QVERIFY(quickFirst);
    QCOMPARE(finished.count(), 1);
    QVERIFY(show->FrameRender(slow)->IsPlayFinish());
    QVERIFY(show->PlayFinish());
    // Later reports of areas already through end no further pass.
    Step(2000);
    QCOMPARE(finished.count(), 1);
}

// A node leaving the tree takes its renderers with it, also when an ancestor is what leaves.
void TestKShow::removedNodesAreLetGo()
{
    m_project = std::make_unique<PreviewProject>(QSize(64, 32));
    KSceneNode* program = m_project->AddProgram();
    KFrameNode* left = m_project->AddArea(program, QRect(0, 0, 32, 32));
    KFrameNode* right = m_project->AddArea(program, QRect(32, 0, 32, 32));
    m_project->AddPicture(left, Red);
    m_project->AddPicture(right, Green);
    Select(right);
    KShow* show = KShow::instance();
    QVERIFY(StepUntil([] { return Pixel(10, 10) == Red && Pixel(40, 10) == Green; }));

    // Removing the focused area drops its renderer and the focus. Its region turns black while the
    // left area keeps drawing.
    show->RemoveNode(right);
    QCOMPARE(show->FrameRender(right), static_cast<IFrameRender*>(nullptr));
    QCOMPARE(show->FocusFrame(), static_cast<KFrameNode*>(nullptr));
    QCOMPARE(Pixel(40, 10), Black);
    QCOMPARE(Pixel(10, 10), Red);

    // The screen is removed while the device is lost, so resume must not bring back a scene from
    // it.
    show->D3DLoseDev();
    show->RemoveNode(m_project->screen.get());
    show->D3DResume();
    QCOMPARE(show->OrdinaryScene(), static_cast<KSceneNode*>(nullptr));
    QCOMPARE(show->FrameRender(left), static_cast<IFrameRender*>(nullptr));

    Select(left);
    QCOMPARE(show->OrdinaryScene(), program);
    // Removed with the device up, the screen takes both the program's and the area's renderers
    // with it.
    show->RemoveNode(m_project->screen.get());
    QCOMPARE(show->OrdinaryScene(), static_cast<KSceneNode*>(nullptr));
    QCOMPARE(show->FrameRender(left), static_cast<IFrameRender*>(nullptr));
    QCOMPARE(show->FrameRender(program), static_cast<IFrameRender*>(nullptr));
    QCOMPARE(Pixel(10, 10), Black);
}

// After the tree moves areas, they keep lying above the program's background, also when the
// background is drawn again.
void TestKShow::updateLayerKeepsAreasAboveTheBackground()
{
    m_project = std::make_unique<PreviewProject>(QSize(64, 32));
    KSceneNode* program = m_project->AddProgram();
    KFrameNode* first = m_project->AddArea(program, QRect(0, 0, 32, 32));
    KFrameNode* second = m_project->AddArea(program, QRect(16, 0, 32, 32));
    m_project->AddPicture(first, Red);
    m_project->AddPicture(second, Green);
    Select(program);
    KShow* show = KShow::instance();
    QVERIFY(StepUntil([] { return Pixel(4, 4) == Red && Pixel(20, 4) == Green; }));

    // The areas span columns 0 to 31 and 16 to 47. After the swap, red covers the overlap at 20
    // and green shows alone at 40.
    program->SwapChild(0, 1);
    show->UpdateLayer();
    program->SetBgColor(Qt::blue);
    // Column 60 lies outside both areas, so it shows the background; waiting for blue there means
    // the background has been redrawn.
    QVERIFY(StepUntil([] { return Pixel(60, 4) == Blue; }));
    QCOMPARE(Pixel(4, 4), Red);
    QCOMPARE(Pixel(20, 4), Red); // the first area is now above the second
    QCOMPARE(Pixel(40, 4), Green);
}

void TestKShow::selectingAContentShowsItAlone()
{
    m_project = std::make_unique<PreviewProject>(QSize(64, 32));
    KSceneNode* program = m_project->AddProgram();
    KFrameNode* area = m_project->AddArea(program, QRect(0, 0, 64, 32));
    m_project->AddPicture(area, Red, 2);
    KEffectNode* green = m_project->AddPicture(area, Green, 2);
    // Selecting a picture focuses its area and shows only that picture: 2000 ms of steps never
    // switch to the red picture.
    Select(green);
    KShow* show = KShow::instance();
    QCOMPARE(show->FocusFrame(), area);
    QVERIFY(StepUntil([] { return Pixel(32, 16) == Green; }));
    // It stays, where the area would have gone on to the red picture.
    for (int i = 0; i < 20; ++i) {
        Step(100);
        QCOMPARE(Pixel(32, 16), Green);
    }
    // Selecting the area again plays its contents in turn.
    Select(area);
    QVERIFY(StepUntil([] { return Pixel(32, 16) == Red; }));
}

// An area the tree has just inserted plays as soon as the tree hands it over.
void TestKShow::addedAreaPlaysAtOnce()
{
    m_project = std::make_unique<PreviewProject>(QSize(64, 32));
    KSceneNode* program = m_project->AddProgram();
    m_project->AddPicture(m_project->AddArea(program, QRect(0, 0, 32, 32)), Red);
    Select(program);
    KFrameNode* added = m_project->AddArea(program, QRect(32, 0, 32, 32));
    m_project->AddPicture(added, Green);
    KShow* show = KShow::instance();
    // The area was added after selection, so no renderer exists until AddFrame hands one over;
    // after UpdateLayer, FrameRender must return that same renderer.
    QCOMPARE(show->FrameRender(added), static_cast<IFrameRender*>(nullptr));
    IFrameRender* renderer = show->AddFrame(added);
    QVERIFY(renderer);
    show->UpdateLayer();
    QCOMPARE(show->FrameRender(added), renderer);
    QVERIFY(StepUntil([] { return Pixel(40, 16) == Green && Pixel(8, 16) == Red; }));
}

void TestKShow::screenTestTakesThePreviewAndGivesItBack()
{
    m_project = std::make_unique<PreviewProject>(QSize(64, 32));
    KSceneNode* program = m_project->AddProgram();
    KFrameNode* area = m_project->AddArea(program, QRect(0, 0, 32, 32));
    m_project->AddPicture(area, Red);
    Select(area);
    KShow* show = KShow::instance();
    // Screen test empties the preview, and leaving it restores the program, the focus and the
    // drawing.
    show->EnterScreenTest(true);
    QCOMPARE(show->OrdinaryScene(), static_cast<KSceneNode*>(nullptr));
    QCOMPARE(Pixel(8, 8), Black);
    show->EnterScreenTest(false);
    QCOMPARE(show->OrdinaryScene(), program);
    QCOMPARE(show->FocusFrame(), area);
    QVERIFY(StepUntil([] { return Pixel(8, 8) == Red; }));
}

void TestKShow::topMostKeepsPlaceAndSize()
{
    KShow* show = KShow::instance();
    show->move(12, 34);
    const QRect before = show->geometry();
    // Changing window flags in Qt hides a widget, so this checks that TopMost shows the window
    // again at the same geometry, both ways.
    show->TopMost(false);
    QVERIFY(!show->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(show->geometry(), before);
    QVERIFY(show->isVisible());
    show->TopMost(true);
    QVERIFY(show->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(show->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(show->geometry(), before);
    QVERIFY(show->isVisible());
}

void TestKShow::cannotBeClosed()
{
    KShow* show = KShow::instance();
    // close() returns false when the close event is ignored; the window must also stay visible.
    QVERIFY(!show->close());
    QVERIFY(show->isVisible());
}

KESTROVA_TEST_MAIN(TestKShow)
#include "tst_kshow.moc"
