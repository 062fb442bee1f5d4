/*
 * Checks the area editor's rectangle arithmetic directly: size presets, edge resizing with its
 * minimum and region limits, hit zones and their cursors, and moves clamped to the region. It then
 * drives the real preview window with mouse, key and context-menu events. Those tests check that
 * clicks select areas and that drags move or resize the area or move the window, depending on
 * lock, size, modifier and play status. Each window test builds a fresh project through Setup, and
 * cleanup releases it so the next test starts empty. Rendered results are confirmed by waiting in
 * StepUntil for expected pixel colours.
 */
#include "kareaeditor.h"
#include "kpreviewfixture.h"
#include "kshowmenu.h"
#include "ksizepreset.h"
#include "ktestmain.h"
#include "scenerender.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>

using namespace Ky;
using namespace Ky::Test;

namespace {

// Inclusive edges, as the editing rules speak of them.
QRect Edges(int x1, int y1, int x2, int y2)
{
    // QRect(QPoint, QPoint) treats both corners as inside, so Edges(34, 6, 65, 15) is a 32 x 10
    // rectangle whose right() is 65.
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

} // namespace

class TestAreaEditing : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Puts the frame timer in stepped mode and requires a ready renderer before any window test
    // runs.
    void initTestCase();
    void cleanupTestCase();
    // Runs after every test function: the preview is reset before the project that owns its nodes
    // is released, and pending events are then delivered so nothing from one test reaches the
    // next.
    void cleanup();

    // The arithmetic.
    void presets_data();
    void presets();
    void edgeRules_data();
    void edgeRules();
    void hitZones_data();
    void hitZones();
    void moveStaysInTheRegion_data();
    void moveStaysInTheRegion();

    // The real window.
    void clickSelectsTheAreaUnderThePointer();
    void draggingTheInteriorMovesTheArea();
    void draggingAnEdgeResizesTheArea_data();
    void draggingAnEdgeResizesTheArea();
    void lockedAreaMovesButKeepsItsSize();
    void fullSizeAreaDragsTheWindow();
    void controlDragsTheWindow();
    void whilePlayingDraggingMovesTheWindow();
    void contextMenuFollowsThePlayStatus();
    void contextMenuPresetsPlaceTheArea_data();
    void contextMenuPresetsPlaceTheArea();
    void stretchSlots();

private:
    // A screen (at 100, 100) with one program of that border and one red area, selected.
    KFrameNode* Setup(const QRect& rect, int border = 0, const QSize& screen = QSize(100, 50));
    // Presses, moves and releases the left button over the preview with the given modifiers held
    // throughout.
    void Drag(const QPoint& from, const QPoint& to, Qt::KeyboardModifiers modifiers = {});

    // Owns the current test's screen, program and areas; it is replaced by each Setup and reset in
    // cleanup.
    std::unique_ptr<PreviewProject> m_project;
    // Points into m_project, so it is only valid until cleanup resets the project.
    KSceneNode* m_program = nullptr;
};

void TestAreaEditing::initTestCase()
{
    KFrameTimer::SetStepped(true);
    KShow* show = KShow::instance();
    QVERIFY(show->IsRendererReady());
    // The tree selects what a click activates; here the preview is told directly.
    connect(show, &KShow::NodeActive, show, &KShow::SelectNodeChang);
}

void TestAreaEditing::cleanupTestCase()
{
    // Singletons are destroyed once, after all test functions, with the play manager first and the
    // plugin manager last.
    PlayManager::Destroy();
    KShow::Destroy();
    KPluginManager::Destroy();
}

void TestAreaEditing::cleanup()
{
    ResetPreview();
    m_project.reset();
    Deliver();
}

KFrameNode* TestAreaEditing::Setup(const QRect& rect, int border, const QSize& screen)
{
    // The second argument is the window's desktop position; window-drag tests compare against it,
    // e.g. (100, 100) becoming (120, 110).
    m_project = std::make_unique<PreviewProject>(screen, QPoint(100, 100));
    m_program = m_project->AddProgram();
    // A failed border setting yields nullptr, which is why the tests that pass a border QVERIFY
    // the returned area.
    if (!SetBorder(m_program, border))
        return nullptr;
    KFrameNode* area = m_project->AddArea(m_program, rect);
    m_project->AddPicture(area, Red, 50);
    Select(area);
    return area;
}

void TestAreaEditing::Drag(const QPoint& from, const QPoint& to, Qt::KeyboardModifiers modifiers)
{
    KShow* show = KShow::instance();
    // The hand moves over the desktop, in steps; the window may move under it.
    const QPoint start = show->mapToGlobal(from);
    // The pointer path is computed in global coordinates and mapped back at each step. If the
    // window moves during the drag, later points still land where a real hand would be. For way
    // (20, 10) the four steps are at (5, 2.5), (10, 5), (15, 7.5) and (20, 10) from the start.
    const QPoint way = to - from;
    QTest::mousePress(show, Qt::LeftButton, modifiers, from);
    // Four intermediate moves give the editor several motion events, so incremental move logic is
    // exercised rather than a single jump.
    for (int i = 1; i <= 4; ++i)
        QTest::mouseMove(show, show->mapFromGlobal(start + way * i / 4));
    QTest::mouseRelease(show, Qt::LeftButton, modifiers, show->mapFromGlobal(start + way));
}

// ---- Arithmetic --------------------------------------------------------------------------

void TestAreaEditing::presets_data()
{
    QTest::addColumn<int>("preset");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QSize>("content");
    QTest::addColumn<int>("border");
    QTest::addColumn<QRect>("expected");
    const QSize c(64, 32);
    const QRect a(10, 6, 20, 10);
    // Content 64 x 32 inside border 2, area 20 x 10: x = 2 + (64 - 20) / 2 = 24 and y = 2 + (32 -
    // 10) / 2 = 13.
    QTest::newRow("middle") << int(KSizePreset::Middle) << a << c << 2 << QRect(24, 13, 20, 10);
    QTest::newRow("horizontally middle")
        << int(KSizePreset::HorizontallyMiddle) << a << c << 2 << QRect(24, 6, 20, 10);
    QTest::newRow("vertically middle")
        << int(KSizePreset::VerticallyMiddle) << a << c << 2 << QRect(10, 13, 20, 10);
    // (64 - 69) / 2 is -2.5, and integer division gives -2, so x is -2 with border 0; y = (32 -
    // 10) / 2 = 11.
    QTest::newRow("middle of an area wider than the region truncates toward zero")
        << int(KSizePreset::Middle) << QRect(0, 0, 69, 10) << c << 0 << QRect(-2, 11, 69, 10);
    QTest::newRow("to left") << int(KSizePreset::ToLeft) << a << c << 2 << QRect(2, 6, 20, 10);
    // The area is flush with the right side of the content: 2 + 64 - 20 = 46.
    QTest::newRow("to right") << int(KSizePreset::ToRight) << a << c << 2 << QRect(46, 6, 20, 10);
    QTest::newRow("to top") << int(KSizePreset::ToTop) << a << c << 2 << QRect(10, 2, 20, 10);
    QTest::newRow("to bottom") << int(KSizePreset::ToBottom) << a << c << 2
                               << QRect(10, 24, 20, 10);
    QTest::newRow("full") << int(KSizePreset::FullScreen) << a << c << 2 << QRect(2, 2, 64, 32);
    QTest::newRow("horizontally full")
        << int(KSizePreset::HorizontallyFull) << a << c << 2 << QRect(2, 6, 64, 10);
    QTest::newRow("vertically full")
        << int(KSizePreset::VerticallyFull) << a << c << 2 << QRect(10, 2, 20, 32);
    // Half of 64 is 32, so the width becomes 32. Kept at x 40, the right edge would be 71, past
    // the last content column 2 + 64 - 1 = 65, so the area shifts left to end at 65 and starts at
    // 34.
    QTest::newRow("horizontally 1/2 past the right side")
        << int(KSizePreset::HorizontallyHalf) << QRect(40, 6, 20, 10) << c << 2
        << Edges(34, 6, 65, 15);
    // From x 32 the 32-wide area ends at 63, inside the content, so its left edge stays.
    QTest::newRow("horizontally 1/2 in place")
        << int(KSizePreset::HorizontallyHalf) << QRect(32, 6, 20, 10) << c << 2
        << Edges(32, 6, 63, 15);
    // 100 / 3 is truncated to 33.
    QTest::newRow("horizontally 1/3 of 100")
        << int(KSizePreset::HorizontallyThird) << QRect(0, 0, 10, 10) << QSize(100, 50) << 0
        << QRect(0, 0, 33, 10);
    QTest::newRow("horizontally 1/4")
        << int(KSizePreset::HorizontallyQuarter) << QRect(60, 0, 10, 10) << QSize(100, 50) << 0
        << QRect(60, 0, 25, 10);
    // Half of 32 is 16. From y 20 the bottom would be 35, past row 33, so the area rises to
    // 18..33.
    QTest::newRow("vertically 1/2 past the bottom")
        << int(KSizePreset::VerticallyHalf) << QRect(10, 20, 20, 10) << c << 2
        << Edges(10, 18, 29, 33);
    // 32 / 3 truncates to 10, equal to the current height, so nothing changes.
    QTest::newRow("vertically 1/3") << int(KSizePreset::VerticallyThird) << QRect(10, 2, 20, 10)
                                    << c << 2 << QRect(10, 2, 20, 10);
    // A quarter of 100 is 25. From y 80 the bottom would be 104, past row 99, so the top becomes
    // 75.
    QTest::newRow("vertically 1/4 past the bottom")
        << int(KSizePreset::VerticallyQuarter) << QRect(10, 80, 20, 10) << QSize(64, 100) << 0
        << QRect(10, 75, 20, 25);
}

void TestAreaEditing::presets()
{
    QFETCH(int, preset);
    QFETCH(QRect, area);
    QFETCH(QSize, content);
    QFETCH(int, border);
    QFETCH(QRect, expected);
    // The preset is stored as int in the data table and cast back, since the table columns are
    // plain ints.
    QCOMPARE(KSizePreset::Apply(KSizePreset::Preset(preset), area, content, border), expected);
}

void TestAreaEditing::edgeRules_data()
{
    QTest::addColumn<int>("zone");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<int>("border");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QRect>("expected");
    const QSize content(100, 50); // W x H; minimum 8 x 8
    // The region size used by edgeRules is the literal QSize(100, 50) passed there; this constant
    // only documents it.
    Q_UNUSED(content);
    const QRect a = Edges(10, 10, 40, 30);
    // Zone values are bit flags that combine by addition. hitZones shows Left 1, Right 2, Top 4
    // and Bottom 8, so L + T is 5 and R + B is 10.
    const int R = KAreaEditor::Right;
    const int L = KAreaEditor::Left;
    const int T = KAreaEditor::Top;
    const int B = KAreaEditor::Bottom;
    // A right edge follows the pointer but ends one pixel to its left: pointer x 50 gives right()
    // 49.
    QTest::newRow("right follows, one pixel left")
        << R << a << 0 << QPoint(50, 0) << Edges(10, 10, 49, 30);
    // Pointer x 12 would give right() 11, but the minimum width of 8 from left 10 forces right()
    // to 17.
    QTest::newRow("right keeps the minimum")
        << R << a << 0 << QPoint(12, 0) << Edges(10, 10, 17, 30);
    QTest::newRow("right stops at the region")
        << R << a << 0 << QPoint(300, 0) << Edges(10, 10, 99, 30);
    // With border 3 the last content column is 3 + 100 - 1 = 102, so the region limit moves with
    // the border.
    QTest::newRow("right stops at the border")
        << R << a << 3 << QPoint(300, 0) << Edges(10, 10, 102, 30);
    // Unlike the right edge, a left edge lands on the pointer itself.
    QTest::newRow("left follows") << L << a << 0 << QPoint(5, 0) << Edges(5, 10, 40, 30);
    // The right edge stays at 40 and the 8-pixel minimum puts the left edge at 33.
    QTest::newRow("left keeps the minimum")
        << L << a << 0 << QPoint(39, 0) << Edges(33, 10, 40, 30);
    QTest::newRow("left stops at the border")
        << L << a << 4 << QPoint(1, 0) << Edges(4, 10, 40, 30);
    // The area is only 5 wide and already at the border. Neither the minimum nor the border can be
    // met by moving the left edge, so the rectangle stays as it was.
    QTest::newRow("left of a too narrow area stays in the region")
        << L << Edges(4, 10, 8, 30) << 4 << QPoint(6, 0) << Edges(4, 10, 8, 30);
    QTest::newRow("top follows") << T << a << 0 << QPoint(0, 2) << Edges(10, 2, 40, 30);
    QTest::newRow("top keeps the minimum") << T << a << 0 << QPoint(0, 29) << Edges(10, 23, 40, 30);
    // The same holds vertically: a 4-high area at border 2 keeps its rectangle.
    QTest::newRow("top of a too low area stays in the region")
        << T << Edges(10, 2, 40, 5) << 2 << QPoint(0, 3) << Edges(10, 2, 40, 5);
    QTest::newRow("bottom follows") << B << a << 0 << QPoint(0, 45) << Edges(10, 10, 40, 44);
    QTest::newRow("bottom stops at the region")
        << B << a << 0 << QPoint(0, 99) << Edges(10, 10, 40, 49);
    // A pointer above the area cannot invert it; the bottom stops at 10 + 8 - 1 = 17.
    QTest::newRow("bottom keeps the minimum")
        << B << a << 0 << QPoint(0, 0) << Edges(10, 10, 40, 17);
    // Corner zones apply both edge rules at once, each with its own offset. Left and top land on
    // the pointer; right and bottom end one pixel before it.
    QTest::newRow("corner left and top") << L + T << a << 0 << QPoint(3, 4) << Edges(3, 4, 40, 30);
    QTest::newRow("corner right and bottom")
        << R + B << a << 0 << QPoint(60, 40) << Edges(10, 10, 59, 39);
    QTest::newRow("corner right and top")
        << R + T << a << 0 << QPoint(60, 4) << Edges(10, 4, 59, 30);
    QTest::newRow("corner left and bottom")
        << L + B << a << 0 << QPoint(3, 40) << Edges(3, 10, 40, 39);
}

void TestAreaEditing::edgeRules()
{
    QFETCH(int, zone);
    QFETCH(QRect, area);
    QFETCH(int, border);
    QFETCH(QPoint, pointer);
    QFETCH(QRect, expected);
    KAreaEditor editor;
    editor.SetRegion(QSize(100, 50), border);
    // The last argument is the minimum size, 8 x 8, that the Resize rows rely on.
    QCOMPARE(editor.Resize(area, zone, pointer, QSize(8, 8)), expected);
}

void TestAreaEditing::hitZones_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("zone");
    QTest::addColumn<int>("cursor");
    // Area from (10, 10), 40 x 30: left band x 10..16, right band x 44..49.
    QTest::newRow("interior") << QPoint(30, 25) << 0 << int(Qt::ArrowCursor);
    QTest::newRow("outside") << QPoint(5, 5) << 0 << int(Qt::ArrowCursor);
    // The left band is 7 pixels wide (x 10..16), while the right band is 6 (x 44..49) because the
    // rectangle's last column is 49.
    QTest::newRow("left band, last pixel") << QPoint(16, 25) << 1 << int(Qt::SizeHorCursor);
    QTest::newRow("just inside the left band") << QPoint(17, 25) << 0 << int(Qt::ArrowCursor);
    QTest::newRow("right band, first pixel") << QPoint(44, 25) << 2 << int(Qt::SizeHorCursor);
    QTest::newRow("just inside the right band") << QPoint(43, 25) << 0 << int(Qt::ArrowCursor);
    // The top and bottom bands only need the edge rows here (y 10 and y 39); their depth is not
    // probed.
    QTest::newRow("top") << QPoint(30, 10) << 4 << int(Qt::SizeVerCursor);
    QTest::newRow("bottom") << QPoint(30, 39) << 8 << int(Qt::SizeVerCursor);
    QTest::newRow("top left") << QPoint(10, 10) << 5 << int(Qt::SizeFDiagCursor);
    QTest::newRow("bottom right") << QPoint(49, 39) << 10 << int(Qt::SizeFDiagCursor);
    // The corner where right meets top uses the backward diagonal cursor, matching the direction
    // of a resize there.
    QTest::newRow("top right") << QPoint(49, 10) << 6 << int(Qt::SizeBDiagCursor);
    QTest::newRow("bottom left") << QPoint(10, 39) << 9 << int(Qt::SizeBDiagCursor);
}

void TestAreaEditing::hitZones()
{
    QFETCH(QPoint, point);
    QFETCH(int, zone);
    QFETCH(int, cursor);
    QCOMPARE(KAreaEditor::HitZone(QRect(10, 10, 40, 30), point), zone);
    // ZoneCursor is checked against the same zone value, so each row ties a point to both its zone
    // and its cursor.
    QCOMPARE(int(KAreaEditor::ZoneCursor(zone)), cursor);
}

void TestAreaEditing::moveStaysInTheRegion_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QRect>("expected");
    // Content 60 x 28 inside border 2.
    QTest::newRow("moves by the pointer's travel")
        << QRect(10, 10, 20, 10) << QPoint(15, 15) << QPoint(20, 12) << QRect(15, 7, 20, 10);
    QTest::newRow("stops at the top left")
        << QRect(10, 10, 20, 10) << QPoint(15, 15) << QPoint(-40, -40) << QRect(2, 2, 20, 10);
    // Region 60 x 28 inside border 2 ends at column 61 and row 29, so a 20 x 10 area stops at left
    // 42, top 20.
    QTest::newRow("stops at the bottom right")
        << QRect(10, 10, 20, 10) << QPoint(15, 15) << QPoint(200, 200) << Edges(42, 20, 61, 29);
    // A 70 x 40 area cannot fit in 60 x 28; the top-left limit wins and it is pinned at (2, 2).
    QTest::newRow("an area larger than the region ends at its top left")
        << QRect(4, 4, 70, 40) << QPoint(10, 10) << QPoint(20, 20) << QRect(2, 2, 70, 40);
}

void TestAreaEditing::moveStaysInTheRegion()
{
    QFETCH(QRect, area);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QRect, expected);
    KAreaEditor editor;
    editor.SetRegion(QSize(60, 28), 2);
    // lastPosition stands for where the drag began; Move measures the travel from it.
    editor.lastPosition = from;
    QCOMPARE(editor.Move(area, to), expected);
}

// ---- The window --------------------------------------------------------------------------

void TestAreaEditing::clickSelectsTheAreaUnderThePointer()
{
    KFrameNode* first = Setup(QRect(0, 0, 40, 40));
    // The second area is added after Setup selected the first one; the program is then selected so
    // that no area has the focus.
    KFrameNode* second = m_project->AddArea(m_program, QRect(50, 0, 40, 40));
    Select(m_program);
    KShow* show = KShow::instance();
    QCOMPARE(show->FocusFrame(), static_cast<KFrameNode*>(nullptr));
    QSignalSpy active(show, &KShow::NodeActive);
    // (60, 20) lies inside the second area (x 50..89), so the click activates that one.
    QTest::mouseClick(show, Qt::LeftButton, {}, QPoint(60, 20));
    QCOMPARE(active.count(), 1);
    QCOMPARE(active.at(0).at(0).value<KNode*>(), second);
    QCOMPARE(show->FocusFrame(), second);
    QTest::mouseClick(show, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(show->FocusFrame(), first);
    // A click beside every area keeps the selection.
    QTest::mouseClick(show, Qt::LeftButton, {}, QPoint(95, 45));
    QCOMPARE(show->FocusFrame(), first);
    // Only the two clicks on areas emitted NodeActive; the click at (95, 45) hit no area and
    // emitted nothing.
    QCOMPARE(active.count(), 2);
}

void TestAreaEditing::draggingTheInteriorMovesTheArea()
{
    KFrameNode* area = Setup(QRect(10, 10, 30, 20));
    QVERIFY(StepUntil([] { return Pixel(20, 20) == Red; }));
    // The pointer travels (20, 10), so the area moves from (10, 10) to (30, 20) while the window
    // stays at (100, 100).
    Drag(QPoint(25, 20), QPoint(45, 30));
    QCOMPARE(area->Rect(), QRect(30, 20, 30, 20));
    // The new position must show red and the old one black, proving the preview redrew rather than
    // only updating the node.
    QVERIFY(StepUntil([] { return Pixel(55, 35) == Red && Pixel(15, 15) == Black; }));
    QCOMPARE(KShow::instance()->pos(), QPoint(100, 100));

    // Towards the corners it stops at the region's sides.
    Drag(QPoint(45, 30), QPoint(-100, -100));
    QCOMPARE(area->Rect(), QRect(0, 0, 30, 20));
    Drag(QPoint(15, 10), QPoint(300, 300));
    // Clamped to the 100 x 50 region, a 30 x 20 area ends at right 99 and bottom 49.
    QCOMPARE(area->Rect(), Edges(70, 30, 99, 49));
}

void TestAreaEditing::draggingAnEdgeResizesTheArea_data()
{
    QTest::addColumn<QPoint>("grab");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QRect>("expected");
    // Border 0, content 100 x 50, area from x 10.
    QTest::newRow("right edge to 50") << QPoint(38, 20) << QPoint(50, 20) << Edges(10, 10, 49, 29);
    QTest::newRow("right edge to 12") << QPoint(38, 20) << QPoint(12, 20) << Edges(10, 10, 17, 29);
    QTest::newRow("right edge to 300")
        << QPoint(38, 20) << QPoint(300, 20) << Edges(10, 10, 99, 29);
    QTest::newRow("bottom right corner")
        << QPoint(39, 29) << QPoint(60, 40) << Edges(10, 10, 59, 39);
    QTest::newRow("top left corner") << QPoint(11, 11) << QPoint(2, 3) << Edges(2, 3, 39, 29);
    // Dragging the left edge far past the right edge stops at the minimum width: 39 - 8 + 1 = 32.
    QTest::newRow("left edge past the right")
        << QPoint(11, 20) << QPoint(80, 20) << Edges(32, 10, 39, 29);
}

void TestAreaEditing::draggingAnEdgeResizesTheArea()
{
    QFETCH(QPoint, grab);
    QFETCH(QPoint, to);
    QFETCH(QRect, expected);
    KFrameNode* area = Setup(QRect(10, 10, 30, 20));
    Drag(grab, to);
    QCOMPARE(area->Rect(), expected);
    // The preview shows the new rectangle.
    // (The selected area's outline covers its outermost two pixels.)
    QVERIFY(StepUntil([&] {
        return Pixel(expected.left() + 2, expected.center().y()) == Red &&
               Pixel(expected.right() - 2, expected.center().y()) == Red;
    }));
    // The pixel right of the new edge must be black only when that column still lies inside the
    // 100-pixel region.
    if (expected.right() < 99)
        QCOMPARE(Pixel(expected.right() + 1, expected.center().y()), Black);
}

void TestAreaEditing::lockedAreaMovesButKeepsItsSize()
{
    KFrameNode* area = Setup(QRect(10, 10, 30, 20));
    // A locked area ignores edge grabs: the cursor does not change over its edge, and dragging the
    // edge neither resizes nor moves it.
    area->SetLockArea(true);
    KShow* show = KShow::instance();
    show->setCursor(Qt::ArrowCursor);
    QTest::mouseMove(show, QPoint(38, 20));
    QCOMPARE(show->cursor().shape(), Qt::ArrowCursor);
    Drag(QPoint(38, 20), QPoint(60, 20));
    QCOMPARE(area->Rect(), QRect(10, 10, 30, 20));
    // An interior drag still moves the locked area by the travel (10, 5).
    Drag(QPoint(25, 20), QPoint(35, 25));
    QCOMPARE(area->Rect(), QRect(20, 15, 30, 20));
    // FullScreen still resizes a locked area, so the lock only governs mouse editing.
    show->FullScreen();
    QCOMPARE(area->Rect(), QRect(0, 0, 100, 50));

    area->SetLockArea(false);
    // After unlocking, the interior keeps the arrow while the edge at x 38 shows the horizontal
    // resize cursor.
    area->SetRect(QRect(10, 10, 30, 20));
    QTest::mouseMove(show, QPoint(25, 20));
    QCOMPARE(show->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseMove(show, QPoint(38, 20));
    QCOMPARE(show->cursor().shape(), Qt::SizeHorCursor);
}

void TestAreaEditing::fullSizeAreaDragsTheWindow()
{
    // With border 2 the content is 96 x 46, so this area fills it exactly and has no room to move.
    KFrameNode* area = Setup(QRect(2, 2, 96, 46), 2);
    QVERIFY(area);
    QCOMPARE(area->Size(), m_program->ContentSize());
    KShow* show = KShow::instance();
    QCOMPARE(show->pos(), QPoint(100, 100));
    Drag(QPoint(50, 25), QPoint(70, 35));
    QCOMPARE(area->Rect(), QRect(2, 2, 96, 46));
    // A drag on an area that fills the content moves the window by the travel (20, 10) instead,
    // and the screen node records the new position too.
    QCOMPARE(show->pos(), QPoint(120, 110));
    QCOMPARE(m_project->screen->GetPos(), QPoint(120, 110));
}

void TestAreaEditing::controlDragsTheWindow()
{
    KFrameNode* area = Setup(QRect(10, 10, 30, 20));
    KShow* show = KShow::instance();
    // While Control is held, a drag moves the window by (10, 0) and leaves the area alone.
    QTest::keyPress(show, Qt::Key_Control);
    Drag(QPoint(25, 20), QPoint(35, 20));
    QTest::keyRelease(show, Qt::Key_Control);
    QCOMPARE(area->Rect(), QRect(10, 10, 30, 20));
    QCOMPARE(show->pos(), QPoint(110, 100));
    QCOMPARE(m_project->screen->GetPos(), QPoint(110, 100));

    // Released, the same drag moves the area again.
    Drag(QPoint(25, 20), QPoint(35, 20));
    QCOMPARE(area->Rect(), QRect(20, 10, 30, 20));
    QCOMPARE(show->pos(), QPoint(110, 100));

    // A window that loses the focus forgets the key.
    QTest::keyPress(show, Qt::Key_Control);
    // Deactivating the window clears the held Control, so this drag moves the area again, from x
    // 20 to x 30.
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(show, &deactivate);
    Drag(QPoint(35, 20), QPoint(45, 20));
    QCOMPARE(area->Rect(), QRect(30, 10, 30, 20));
}

void TestAreaEditing::whilePlayingDraggingMovesTheWindow()
{
    KFrameNode* area = Setup(QRect(10, 10, 30, 20));
    PlayManager* manager = PlayManager::instance();
    manager->SetCurrentNodeSource([] { return KShow::instance()->SelectedNode(); });
    manager->Play();
    // Play status 0 is playing; contextMenuFollowsThePlayStatus shows 1 after Pause and 2 after
    // Stop.
    QCOMPARE(manager->GetPlayStatus(), 0);
    // While playing, the same drag moves the window by (10, 5) instead of editing the area.
    Drag(QPoint(25, 20), QPoint(35, 25));
    QCOMPARE(area->Rect(), QRect(10, 10, 30, 20));
    QCOMPARE(KShow::instance()->pos(), QPoint(110, 105));
    manager->Stop();
}

void TestAreaEditing::contextMenuFollowsThePlayStatus()
{
    Setup(QRect(10, 10, 30, 20));
    KShow* show = KShow::instance();
    KShowMenu* menu = show->contextMenu();
    // Opens the menu by sending a context-menu event at (20, 20), inside the area, and requires it
    // to be visible.
    const auto open = [show, menu] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20),
                                show->mapToGlobal(QPoint(20, 20)));
        QCoreApplication::sendEvent(show, &event);
        QVERIFY(menu->menu()->isVisible());
    };
    const auto enabled = [menu](KShowMenu::PlayCommand command) {
        return menu->playAction(command)->isEnabled();
    };
    open();
    // The top-level menu holds seven actions; Play is first and Play Next fourth.
    QCOMPARE(menu->menu()->actions().size(), 7);
    QCOMPARE(menu->menu()->actions().at(0)->text(), QStringLiteral("Play"));
    QCOMPARE(menu->menu()->actions().at(3)->text(), QStringLiteral("Play Next"));
    QCOMPARE(menu->positionMenu()->title(), QStringLiteral("Window Position"));
    QCOMPARE(menu->presetAction(KSizePreset::ToBottom)->text(), QStringLiteral("To Bootom"));
    QCOMPARE(menu->presetAction(KSizePreset::VerticallyHalf)->text(),
             QStringLiteral("Vertically1/2"));
    QVERIFY(enabled(KShowMenu::Play));
    QVERIFY(!enabled(KShowMenu::Pause));
    QVERIFY(!enabled(KShowMenu::Stop));
    QVERIFY(!enabled(KShowMenu::PlayNext));
    QVERIFY(menu->positionMenu()->isEnabled());
    QVERIFY(menu->sizeMenu()->isEnabled());

    // The menu's own commands drive the play manager.
    PlayManager* manager = PlayManager::instance();
    manager->SetCurrentNodeSource([] { return KShow::instance()->SelectedNode(); });
    // The menu is hidden before each trigger, so the following open() shows it afresh with its
    // actions' enabled states recomputed.
    menu->menu()->hide();
    menu->playAction(KShowMenu::Play)->trigger();
    QCOMPARE(manager->GetPlayStatus(), 0);
    open();
    QVERIFY(!enabled(KShowMenu::Play));
    QVERIFY(enabled(KShowMenu::Pause));
    QVERIFY(enabled(KShowMenu::Stop));
    QVERIFY(enabled(KShowMenu::PlayNext));
    QVERIFY(enabled(KShowMenu::PlayPrevious));
    // While playing, the position and size submenus are disabled, so presets cannot change areas
    // during playback.
    QVERIFY(!menu->positionMenu()->isEnabled());
    QVERIFY(!menu->sizeMenu()->isEnabled());
    menu->menu()->hide();
    menu->playAction(KShowMenu::Pause)->trigger();
    QCOMPARE(manager->GetPlayStatus(), 1);
    open();
    QVERIFY(enabled(KShowMenu::Play));
    QVERIFY(!enabled(KShowMenu::Pause));
    menu->menu()->hide();
    menu->playAction(KShowMenu::Stop)->trigger();
    QCOMPARE(manager->GetPlayStatus(), 2);

    // A screen without programs cannot be played.
    m_program->RemoveChild(m_program->children().first());
    KShow::instance()->RemoveNode(m_program);
    m_project->screen->RemoveChild(m_program);
    delete m_program;
    m_program = nullptr;
    Select(m_project->screen.get());
    open();
    QVERIFY(!enabled(KShowMenu::Play));
    QVERIFY(!menu->sizeMenu()->isEnabled());
    menu->menu()->hide();
}

void TestAreaEditing::contextMenuPresetsPlaceTheArea_data()
{
    QTest::addColumn<int>("preset");
    QTest::addColumn<QRect>("expected");
    // Screen 68 x 36, border 2: content 64 x 32; the area starts at (40, 6), 20 x 10.
    QTest::newRow("horizontally 1/2") << int(KSizePreset::HorizontallyHalf) << Edges(34, 6, 65, 15);
    QTest::newRow("middle") << int(KSizePreset::Middle) << QRect(24, 13, 20, 10);
    QTest::newRow("to bottom") << int(KSizePreset::ToBottom) << QRect(40, 24, 20, 10);
    // A quarter of 32 content rows is 8, so only the height changes.
    QTest::newRow("vertically 1/4") << int(KSizePreset::VerticallyQuarter) << QRect(40, 6, 20, 8);
}

void TestAreaEditing::contextMenuPresetsPlaceTheArea()
{
    QFETCH(int, preset);
    QFETCH(QRect, expected);
    KFrameNode* area = Setup(QRect(40, 6, 20, 10), 2, QSize(68, 36));
    QVERIFY(area);
    KShow* show = KShow::instance();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(45, 10),
                            show->mapToGlobal(QPoint(45, 10)));
    QCoreApplication::sendEvent(show, &event);
    KShowMenu* menu = show->contextMenu();
    // Presets up to ToBottom sit in the position submenu and the rest in the size submenu; the
    // action must belong to the expected one.
    QMenu* sub = preset <= KSizePreset::ToBottom ? menu->positionMenu() : menu->sizeMenu();
    QAction* action = menu->presetAction(KSizePreset::Preset(preset));
    QVERIFY(sub->actions().contains(action));
    QVERIFY(action->isEnabled());
    menu->menu()->hide();
    action->trigger();
    QCOMPARE(area->Rect(), expected);
    // The renderer must show red at the new centre, proving the menu change reached the preview.
    QVERIFY(StepUntil([&] { return Pixel(expected.center().x(), expected.center().y()) == Red; }));
}

void TestAreaEditing::stretchSlots()
{
    KFrameNode* area = Setup(QRect(10, 10, 20, 10), 2);
    QVERIFY(area);
    KShow* show = KShow::instance();
    // HFullScreen spans the content width 96 from x 2 and keeps y and height; VFullScreen then
    // does the same vertically.
    show->HFullScreen();
    QCOMPARE(area->Rect(), QRect(2, 10, 96, 10));
    show->VFullScreen();
    QCOMPARE(area->Rect(), QRect(2, 2, 96, 46));
    area->SetRect(QRect(10, 10, 20, 10));
    show->FullScreen();
    QCOMPARE(area->Rect(), QRect(2, 2, 96, 46));
    // Without a selected area the buttons do nothing.
    Select(m_program);
    area->SetRect(QRect(10, 10, 20, 10));
    show->FullScreen();
    QCOMPARE(area->Rect(), QRect(10, 10, 20, 10));
}

KESTROVA_TEST_MAIN(TestAreaEditing)
#include "tst_areaediting.moc"
