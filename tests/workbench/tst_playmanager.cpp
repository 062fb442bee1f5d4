/*
 * Tests for the play manager running the programs of a preview project in turn, with a stepped
 * frame timer so that time moves only when a test calls Step or StepUntil. Each test builds
 * programs through the project, points m_node at a node, and the manager reads that node through
 * the source installed once in initTestCase when Play is called. The tests then drive Play, Pause,
 * Stop, PlayNext and PlayPrevious and check the status (0 playing, 1 paused, 2 stopped), the
 * current program, the show's scenes and pixels. Every test gets a fresh 64 by 32 project from
 * init, and cleanup tears it down again.
 */
#include "iframerender.h"
#include "kpreviewfixture.h"
#include "ktestmain.h"
#include "scenerender.h"

#include <QSignalSpy>

using namespace Ky;
using namespace Ky::Test;

namespace {

} // namespace

class TestPlayManager : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void playsTheProgramsInTurn();
    void loopProgramPlaysItsPasses();
    void onlyLoopProgramStartsOverAfterItsPasses();
    void fixedTimeProgramTurnsAfterItsSeconds();
    void pauseStopsTheCount();
    void programsOfNoLengthAreSkipped_data();
    void programsOfNoLengthAreSkipped();
    void programsWithNothingToPlayArePassedOver();
    void globalProgramPlaysBesideTheOthers();
    void playWhilePausedResumes();
    void stopBringsBackTheEditingView();
    void playbackGoesOnAfterADeviceLoss();
    void commandsThatDoNotFitTheStatusDoNothing();
    void playWithoutANodeDoesNothing();

private:
    // A program of one area with one picture of that colour.
    KSceneNode* Program(QRgb colour, int passes = 1, int seconds = 0, bool global = false);
    // Reads the manager's current program; after Stop, or when nothing could start, it is null.
    KSceneNode* Current() const { return PlayManager::instance()->CurrentProgram(); }

    std::unique_ptr<PreviewProject> m_project;
    // Points into m_project's tree, or at a test-local node, so cleanup clears it before the
    // project is destroyed.
    KNode* m_node = nullptr; // the tree's current node
};

void TestPlayManager::initTestCase()
{
    // With a stepped timer, frames advance only by the test's own steps, so pass and second counts
    // come out the same on every run.
    KFrameTimer::SetStepped(true);
    QVERIFY(KShow::instance()->IsRendererReady());
    // The lambda captures this, so every Play reads whatever m_node the running test has just set.
    PlayManager::instance()->SetCurrentNodeSource([this] { return m_node; });
    // Before any test plays, the manager is stopped.
    QCOMPARE(PlayManager::instance()->GetPlayStatus(), 2);
}

void TestPlayManager::cleanupTestCase()
{
    PlayManager::Destroy();
    KShow::Destroy();
    KPluginManager::Destroy();
}

void TestPlayManager::init()
{
    m_project = std::make_unique<PreviewProject>(QSize(64, 32));
}

void TestPlayManager::cleanup()
{
    // Clears the preview first, while the project's nodes it may still show are alive.
    ResetPreview();
    m_node = nullptr;
    m_project.reset();
    Deliver();
}

KSceneNode* TestPlayManager::Program(QRgb colour, int passes, int seconds, bool global)
{
    // The area covers the left 32 by 32 square, so Pixel(8, 8) reads this program's picture
    // colour.
    KSceneNode* program = m_project->AddProgram(passes, seconds, global);
    m_project->AddPicture(m_project->AddArea(program, QRect(0, 0, 32, 32)), colour, 2);
    return program;
}

void TestPlayManager::playsTheProgramsInTurn()
{
    KSceneNode* first = Program(Red);
    KSceneNode* second = Program(Green);
    // The selected node is an area, and playback starts from the program that holds it.
    m_node = first->children().first();
    Select(m_node);
    PlayManager* manager = PlayManager::instance();
    QSignalSpy status(manager, &PlayManager::PlayStatusChanged);
    manager->Play();
    QCOMPARE(manager->GetPlayStatus(), 0);
    // Play emits exactly one status change; turning from program to program emits none, which is
    // why the count is still 1 at the end.
    QCOMPARE(status.count(), 1);
    QCOMPARE(Current(), first);
    QCOMPARE(KShow::instance()->OrdinaryScene(), first);
    QVERIFY(StepUntil([] { return Pixel(8, 8) == Red; }));
    QVERIFY(StepUntil([&] { return Current() == second; }));
    QVERIFY(StepUntil([] { return Pixel(8, 8) == Green; }));
    QVERIFY(StepUntil([&] { return Current() == first; }));
    QCOMPARE(manager->GetPlayStatus(), 0);
    QCOMPARE(status.count(), 1);
}

// "PlayTimes" 3: the areas start over twice, and the program gives way after the third pass.
void TestPlayManager::loopProgramPlaysItsPasses()
{
    KSceneNode* first = Program(Red, 3);
    KSceneNode* second = Program(Green);
    m_node = first;
    QSignalSpy passes(KShow::instance(), &KShow::SceneRenderFinish);
    PlayManager::instance()->Play();
    QCOMPARE(Current(), first);
    // For a loop program the limit is its pass count, here 3.
    QCOMPARE(PlayManager::instance()->Limit(), 3);
    QVERIFY(StepUntil([&] { return Current() != first; }));
    QCOMPARE(Current(), second);
    // Three finished passes of the first program, then the turn goes to the second.
    QCOMPARE(passes.count(), 3);
}

void TestPlayManager::onlyLoopProgramStartsOverAfterItsPasses()
{
    KSceneNode* only = Program(Red, 2);
    m_node = only;
    QSignalSpy passes(KShow::instance(), &KShow::SceneRenderFinish);
    PlayManager* manager = PlayManager::instance();
    manager->Play();
    QVERIFY(StepUntil([&] { return passes.count() == 2; }));
    // After its two passes the counter goes back to 0 and the single program starts over instead
    // of stopping, so status stays 0 after four passes.
    QCOMPARE(manager->Counter(), 0);
    QVERIFY(StepUntil([&] { return passes.count() == 4; }));
    QCOMPARE(Current(), only);
    QCOMPARE(manager->GetPlayStatus(), 0);
}

void TestPlayManager::fixedTimeProgramTurnsAfterItsSeconds()
{
    KSceneNode* timed = Program(Red, 1, 5);
    KSceneNode* next = Program(Green);
    m_node = timed;
    PlayManager* manager = PlayManager::instance();
    manager->Play();
    QCOMPARE(Current(), timed);
    // For a fixed-time program the limit is its seconds, 5.
    QCOMPARE(manager->Limit(), 5);
    // The picture plays through many times meanwhile; only the seconds count.
    Step(4900);
    // Step counts milliseconds: 4900 gives 4 whole seconds, so the program keeps its turn; 200
    // more make 5100, past 5 seconds, and the next program takes over.
    QCOMPARE(Current(), timed);
    QCOMPARE(manager->Counter(), 4);
    Step(200);
    QCOMPARE(Current(), next);
    QVERIFY(StepUntil([] { return Pixel(8, 8) == Green; }));
}

void TestPlayManager::pauseStopsTheCount()
{
    KSceneNode* timed = Program(Red, 1, 5);
    KSceneNode* next = Program(Green);
    m_node = timed;
    PlayManager* manager = PlayManager::instance();
    manager->Play();
    Step(3000);
    // 3000 milliseconds give a counter of 3.
    QCOMPARE(manager->Counter(), 3);
    manager->Pause();
    QCOMPARE(manager->GetPlayStatus(), 1);
    Step(10000);
    QCOMPARE(Current(), timed);
    // Ten paused seconds add nothing to the counter.
    QCOMPARE(manager->Counter(), 3);
    manager->Play();
    QCOMPARE(manager->GetPlayStatus(), 0);
    Step(1900);
    // After resuming, 3000 plus 1900 is still under 5 seconds; 200 more pass the limit.
    QCOMPARE(Current(), timed);
    Step(200);
    QCOMPARE(Current(), next);
}

void TestPlayManager::programsOfNoLengthAreSkipped_data()
{
    QTest::addColumn<int>("passes");
    QTest::addColumn<int>("seconds");
    // A loop of 0 passes; the -1 seconds of the second row only marks that the test itself
    // switches the program to fixed time with 0 seconds.
    QTest::newRow("loop of no passes") << 0 << 0;
    QTest::newRow("fixed time of no seconds") << 1 << -1;
}

void TestPlayManager::programsOfNoLengthAreSkipped()
{
    QFETCH(int, passes);
    QFETCH(int, seconds);
    KSceneNode* empty = Program(Red, passes, seconds);
    if (seconds < 0) {
        empty->SetPlayMode(KSceneNode::PLAY_FIXED_TIME);
        empty->SetPlayeTime(0);
    }
    KSceneNode* second = Program(Green);
    m_node = empty;
    PlayManager::instance()->Play();
    // Play passes the empty program over at once and the second, at index 1, plays.
    QCOMPARE(Current(), second);
    QCOMPARE(PlayManager::instance()->CurrentIndex(), 1);
    QCOMPARE(PlayManager::instance()->GetPlayStatus(), 0);
}

// A program whose areas have nothing to play is passed over; when no program has anything,
// playback does not start.
void TestPlayManager::programsWithNothingToPlayArePassedOver()
{
    KSceneNode* empty = m_project->AddProgram();
    // The area has no picture, so the program has nothing to play.
    m_project->AddArea(empty, QRect(0, 0, 16, 16));
    m_node = empty;
    PlayManager* manager = PlayManager::instance();
    QSignalSpy status(manager, &PlayManager::PlayStatusChanged);
    manager->Play();
    // Status stays at 2 and, as the spy is never checked, only the state is asserted here.
    QCOMPARE(manager->GetPlayStatus(), 2);
    QCOMPARE(Current(), static_cast<KSceneNode*>(nullptr));
    // The editing view of the node comes back.
    QCOMPARE(KShow::instance()->OrdinaryScene(), empty);

    KSceneNode* playable = Program(Blue);
    manager->Play();
    QCOMPARE(manager->GetPlayStatus(), 0);
    QCOMPARE(Current(), playable);
    // Waits until the playable program has started a new pass and shows its colour.
    QVERIFY(StepUntil([&] { return manager->Counter() == 0 && Pixel(8, 8) == Blue; }));
    // Next finds nothing else to play and keeps the program that plays.
    manager->PlayNext();
    QCOMPARE(Current(), playable);
    QCOMPARE(manager->GetPlayStatus(), 0);
}

// The first program, being global, is shown beside the others and never takes a turn; next
// and previous wrap between rows 1 and n - 1.
void TestPlayManager::globalProgramPlaysBesideTheOthers()
{
    KSceneNode* global = m_project->AddProgram(1, 0, true);
    QVERIFY(global->GlobalScene());
    // The global area covers the right half, so Pixel(40, 8) reads the global picture while
    // Pixel(8, 8) reads the ordinary program.
    m_project->AddPicture(m_project->AddArea(global, QRect(32, 0, 32, 32)), Blue);
    KSceneNode* first = Program(Red);
    KSceneNode* second = Program(Green);
    m_node = second;
    PlayManager* manager = PlayManager::instance();
    KShow* show = KShow::instance();
    manager->Play();
    QCOMPARE(show->GlobalScene(), global);
    QCOMPARE(show->GlobalLayerCount(), 1);
    // Although m_node is the second program, playback opens on row 1, the first program after the
    // global one at row 0.
    QCOMPARE(Current(), first);
    QCOMPARE(manager->CurrentIndex(), 1);
    QVERIFY(StepUntil([] { return Pixel(8, 8) == Red && Pixel(40, 8) == Blue; }));

    manager->PlayNext();
    QCOMPARE(Current(), second);
    // Next from row 2 wraps back to row 1, and previous from row 1 wraps to row 2.
    manager->PlayNext();
    QCOMPARE(Current(), first);
    QCOMPARE(manager->CurrentIndex(), 1);
    manager->PlayPrevious();
    QCOMPARE(Current(), second);
    QCOMPARE(manager->CurrentIndex(), 2);
    QCOMPARE(show->GlobalScene(), global);
    QVERIFY(StepUntil([] { return Pixel(8, 8) == Green && Pixel(40, 8) == Blue; }));
    // Many turns later the global program is still beside the others.
    QVERIFY(StepUntil([&] { return Current() == first; }));
    QVERIFY(StepUntil([&] { return Current() == second; }));
    QCOMPARE(show->GlobalScene(), global);
}

void TestPlayManager::playWhilePausedResumes()
{
    KSceneNode* program = Program(Red);
    Program(Green);
    m_node = program;
    PlayManager* manager = PlayManager::instance();
    KShow* show = KShow::instance();
    QSignalSpy status(manager, &PlayManager::PlayStatusChanged);
    manager->Play();
    KNode* area = program->children().first();
    // Kept to check that resuming reuses the area's renderer rather than building a new one.
    IFrameRender* renderer = show->FrameRender(area);
    QVERIFY(renderer);
    manager->Pause();
    QCOMPARE(show->GetPlayStatus(), 1);
    manager->Play();
    QCOMPARE(manager->GetPlayStatus(), 0);
    QCOMPARE(show->GetPlayStatus(), 0);
    QCOMPARE(show->FrameRender(area), renderer); // not built again
    QCOMPARE(Current(), program);
    // Three status changes: play, pause and play again.
    QCOMPARE(status.count(), 3);

    // Next while paused resumes and moves on.
    manager->Pause();
    manager->PlayNext();
    QCOMPARE(manager->GetPlayStatus(), 0);
    QVERIFY(Current() != program);
}

void TestPlayManager::stopBringsBackTheEditingView()
{
    KSceneNode* first = Program(Red);
    Program(Green);
    KNode* area = first->children().first();
    // Both m_node and the tree's selection are the area, which Stop restores as the focus frame.
    m_node = area;
    Select(area);
    PlayManager* manager = PlayManager::instance();
    KShow* show = KShow::instance();
    QSignalSpy status(manager, &PlayManager::PlayStatusChanged);
    manager->Play();
    // Waits until the turn has moved on, so the editing view that comes back is shown to follow
    // the selection, not the program last played.
    QVERIFY(StepUntil([&] { return Current() != first; }));
    manager->Stop();
    QCOMPARE(manager->GetPlayStatus(), 2);
    // Two status changes: play and stop.
    QCOMPARE(status.count(), 2);
    QCOMPARE(Current(), static_cast<KSceneNode*>(nullptr));
    QCOMPARE(show->OrdinaryScene(), first);
    QCOMPARE(show->FocusFrame(), area);
    QCOMPARE(show->GlobalScene(), static_cast<KSceneNode*>(nullptr));
    // Stopped, the clock no longer turns programs.
    Step(3000);
    QCOMPARE(show->OrdinaryScene(), first);
}

// A loss and restore of the render service (here a resize) in the middle of a program does not
// hold playback up: the program still ends its passes and gives way.
void TestPlayManager::playbackGoesOnAfterADeviceLoss()
{
    KSceneNode* first = Program(Red, 2);
    KSceneNode* second = Program(Green);
    m_node = first;
    PlayManager* manager = PlayManager::instance();
    KShow* show = KShow::instance();
    Select(first);
    manager->Play();
    Step(80);
    // Resizing to the same size drops the ordinary scene until the pending work is delivered.
    show->ScreenSizeChange(show->size());
    QCOMPARE(show->OrdinaryScene(), static_cast<KSceneNode*>(nullptr));
    Deliver();
    QCOMPARE(show->OrdinaryScene(), first);
    QCOMPARE(manager->GetPlayStatus(), 0);
    // The program still finishes its two passes and hands over to the next one.
    QVERIFY(StepUntil([&] { return Current() == second; }));
    QVERIFY(StepUntil([] { return Pixel(8, 8) == Green; }));
}

void TestPlayManager::commandsThatDoNotFitTheStatusDoNothing()
{
    KSceneNode* first = Program(Red);
    Program(Green);
    m_node = first;
    PlayManager* manager = PlayManager::instance();
    KShow* show = KShow::instance();
    QSignalSpy status(manager, &PlayManager::PlayStatusChanged);
    manager->Play();
    // Stop returns the editing view of the first program, which the ignored next and previous must
    // leave in place.
    manager->Stop();
    // Next and previous while stopped leave the editing view alone.
    manager->PlayNext();
    manager->PlayPrevious();
    QCOMPARE(manager->GetPlayStatus(), 2);
    QCOMPARE(Current(), static_cast<KSceneNode*>(nullptr));
    QCOMPARE(show->OrdinaryScene(), first);

    // A second pause would set the renderers running while the status says paused.
    manager->Play();
    manager->Pause();
    manager->Pause();
    QCOMPARE(manager->GetPlayStatus(), 1);
    QCOMPARE(show->GetPlayStatus(), 1);
    // Four status changes: play, stop, play, pause; the second pause adds none and leaves both
    // manager and show at 1.
    QCOMPARE(status.count(), 4);
}

void TestPlayManager::playWithoutANodeDoesNothing()
{
    Program(Red);
    m_node = nullptr;
    PlayManager* manager = PlayManager::instance();
    QSignalSpy status(manager, &PlayManager::PlayStatusChanged);
    manager->Play();
    QCOMPARE(manager->GetPlayStatus(), 2);
    // Without a node, Play neither changes the status nor emits a signal.
    QCOMPARE(status.count(), 0);

    // A node outside any screen neither.
    KNode loose;
    m_node = &loose;
    manager->Play();
    QCOMPARE(manager->GetPlayStatus(), 2);
    QCOMPARE(status.count(), 0);
}

KESTROVA_TEST_MAIN(TestPlayManager)
#include "tst_playmanager.moc"
