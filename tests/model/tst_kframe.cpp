/*
 * Checks KFrame border patterns (image lists, heights, enable and type signals), program settings
 * and duration on KSceneNode, and how a KFrameNode area is fitted to its screen. An area's limits
 * are the screen size minus the program border on every side; the area is clamped when set, scaled
 * when the screen is resized, moved when the border changes, drops its own border when too small,
 * and reports its content size to its children. Fixture builds screen, then program, then area, so
 * every area test starts from a known screen size and program border.
 */
#include "kcontrollernode.h"
#include "kframenode.h"
#include "kscenenode.h"
#include "ktestmain.h"
#include "ktexteffectnode.h"

#include <QSignalSpy>

using namespace Ky;

namespace {

// Positions in the multicolour list where each pattern height starts (9 of height 1,
// 7 of height 2, then 9 per height).
constexpr int kMotleyHeight2 = 9;
// By the counts above, height 2 starts at 9, height 3 at 9 + 7 = 16 and height 4 at 16 + 9 = 25.
constexpr int kMotleyHeight4 = 25;

// A screen with one program and one area; the program border is `border` pixels thick.
struct Fixture
{
    // The destructor deletes only screen, after AddChild has put program and area beneath it.
    KControllerNode* screen = new KControllerNode;
    KSceneNode* program = new KSceneNode;
    KFrameNode* area = new KFrameNode;

    // Screen size and program border are set before the area's rect, so SetRect runs with both
    // limits already in place.
    Fixture(QSize screenSize, int border, QRect rect)
    {
        // The second argument is the old size; areaScaling shows that a zero old dimension leaves
        // that axis of the areas unscaled.
        screen->SetSize(screenSize, QSize(0, 0));
        screen->AddChild(program);
        program->AddChild(area);
        SetBorder(program, border);
        area->SetRect(rect);
    }
    ~Fixture() { delete screen; }

    // Height 0 switches the frame off; any other height uses a multicolour pattern, the height-2
    // index for 2 and the height-4 index for everything else, and the closing check fails a test
    // that asks for any other height.
    static void SetBorder(KFrame* frame, int height)
    {
        if (height == 0) {
            frame->SetEnable(false);
            return;
        }
        frame->SetType(KFrame::Motley);
        frame->SetMotleyIndex(height == 2 ? kMotleyHeight2 : kMotleyHeight4);
        frame->SetEnable(true);
        QCOMPARE(frame->FrameHeight(), height);
    }
};

} // namespace

class TestKFrame : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void imageListsFollowTheResources();
    void patternHeights_data();
    void patternHeights();
    void enableSignals();
    void typeChangeAnnouncesHeightOnlyWhenItDiffers();
    void effectList();

    void programDuration_data();
    void programDuration();
    void programSettings();
    void programContentSize();

    void areaCorrection_data();
    void areaCorrection();
    void areaWithoutScreen();
    void areaLockRefusesSizeChanges();
    void areaSetPosAlwaysAnnounces();
    void areaScaling_data();
    void areaScaling();
    void areaFollowsGrowingProgramBorder();
    void areaLosesBorderWhenTooSmall();
    void contentsHearContentSize();
};

// Motley has 70 images, which is 9 + 7 + 9 × 6 for heights 1 to 8, and an unknown family number
// returns the motley list. M2_0 at 9 and M2_5 at 12 show that two of the pattern numbers 1 to 4
// are left out at height 2; T2_0 at 11 shows 11 tricolor patterns of height 1.
void TestKFrame::imageListsFollowTheResources()
{
    const QStringList motley = KFrame::ImageList(KFrame::Motley);
    QCOMPARE(motley.size(), 70);
    QCOMPARE(KFrame::ImageList(KFrame::Tricolor).size(), 109);
    QCOMPARE(KFrame::ImageList(KFrame::Purity).size(), 104);
    QCOMPARE(KFrame::ImageList(7), motley); // unknown families fall back to multicolour
    QCOMPARE(KFrame::MotleyImageList(), motley);
    // Ordered by height, then pattern number, with the gaps left out.
    QCOMPARE(motley.at(0), QStringLiteral(":/images/M1_0.bmp"));
    QCOMPARE(motley.at(kMotleyHeight2), QStringLiteral(":/images/M2_0.bmp"));
    QCOMPARE(motley.at(kMotleyHeight2 + 3), QStringLiteral(":/images/M2_5.bmp"));
    QCOMPARE(KFrame::TricolorImageList().at(11), QStringLiteral(":/images/T2_0.bmp"));
    QCOMPARE(KFrame::TricolorImageList().last(), QStringLiteral(":/images/T8_7.bmp"));
    QCOMPARE(KFrame::PurityImageList().last(), QStringLiteral(":/images/P8_5.bmp"));
}

// The same index is given to every family, so each row reads the family picked by type. Index 109
// is one past the 109 tricolor images and -1 is below 0; both give height 0, while type 9 is
// unknown and reads motley like the image lists do.
void TestKFrame::patternHeights_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("height");
    QTest::newRow("motley first") << 0 << 0 << 1;
    QTest::newRow("motley height 2") << 0 << kMotleyHeight2 << 2;
    QTest::newRow("motley last") << 0 << 69 << 8;
    QTest::newRow("tricolor height 2") << 1 << 11 << 2;
    QTest::newRow("tricolor last") << 1 << 108 << 8;
    QTest::newRow("purity height 5") << 2 << 10 + 10 + 15 + 11 << 5;
    QTest::newRow("unknown type reads motley") << 9 << kMotleyHeight2 << 2;
    QTest::newRow("index past the list") << 1 << 109 << 0;
    QTest::newRow("negative index") << 2 << -1 << 0;
}

// Height and image come from type and index alone, but FrameHeight stays 0 until the frame is
// enabled.
void TestKFrame::patternHeights()
{
    QFETCH(int, type);
    QFETCH(int, index);
    QFETCH(int, height);
    KFrame frame;
    frame.SetMotleyIndex(index);
    frame.SetTricolorIndex(index);
    frame.SetPurityIndex(index);
    frame.SetType(type);
    QCOMPARE(frame.Type2Height(type), height);
    // An image is missing exactly when the height is 0.
    QCOMPARE(frame.Type2Image(type).isEmpty(), height == 0);
    QCOMPARE(frame.FrameHeight(), 0); // off until enabled
    frame.SetEnable(true);
    QCOMPARE(frame.FrameHeight(), height);
}

// Disabling a frame that is already off emits nothing, and enabling twice emits once.
// FrameHeightChanged carries (new, old): enabling a height-2 pattern sends (2, 0), disabling sends
// (0, 2), and each real switch also sends FrameChanged, for two in all.
void TestKFrame::enableSignals()
{
    KFrame frame;
    frame.SetMotleyIndex(kMotleyHeight2);
    QSignalSpy heights(&frame, &KFrame::FrameHeightChanged);
    QSignalSpy changes(&frame, &KFrame::FrameChanged);
    frame.SetEnable(false); // already off
    QCOMPARE(changes.count(), 0);
    frame.SetEnable(true);
    frame.SetEnable(true);
    QCOMPARE(heights.count(), 1);
    QCOMPARE(heights.at(0), (QVariantList{2, 0}));
    frame.SetEnable(false);
    QCOMPARE(heights.count(), 2);
    QCOMPARE(heights.at(1), (QVariantList{0, 2}));
    QCOMPARE(changes.count(), 2);
}

// Changing type emits FrameHeightChanged only if the selected pattern's height differs: motley and
// tricolor index 0 both have height 1, so nothing; purity index 11 has height 2, giving (2, 1).
void TestKFrame::typeChangeAnnouncesHeightOnlyWhenItDiffers()
{
    KFrame frame;
    frame.SetMotleyIndex(0);   // height 1
    frame.SetTricolorIndex(0); // height 1
    frame.SetPurityIndex(11);  // height 2
    QSignalSpy heights(&frame, &KFrame::FrameHeightChanged);
    QSignalSpy changes(&frame, &KFrame::FrameChanged);
    frame.SetType(KFrame::Tricolor);
    QCOMPARE(heights.count(), 0);
    frame.SetType(KFrame::Purity);
    QCOMPARE(heights.count(), 1);
    QCOMPARE(heights.at(0), (QVariantList{2, 1}));
    frame.SetPurityIndex(12); // still height 2
    QCOMPARE(heights.count(), 1);
    // Each setter here emits FrameChanged: two type changes plus the purity index make 3, and
    // speed, effect and colour bring it to 6.
    QCOMPARE(changes.count(), 3);
    frame.SetSpeed(3);
    frame.SetEffect(1);
    frame.SetPurityColor(0xff0000);
    QCOMPARE(changes.count(), 6);
    QCOMPARE(frame.Speed(), 3);
    QCOMPARE(frame.Effect(), 1);
}

void TestKFrame::effectList()
{
    QCOMPARE(KFrame::EffectList(), QStringList({QStringLiteral("Rotate"), QStringLiteral("Twinkle"),
                                                QStringLiteral("Static")}));
}

// Fixed time gives seconds × 1000 ms whatever the areas hold. In loop mode each area lasts the sum
// of its contents, s × 400 + s × 600 = s × 1000 ms; the longest area, 25 s, times 2 passes gives
// 50000 ms, and with no areas the result is 0.
void TestKFrame::programDuration_data()
{
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("times");
    QTest::addColumn<QList<int>>("areaSeconds");
    QTest::addColumn<int>("expected");
    QTest::newRow("fixed time") << true << 30 << 5 << QList<int>{100} << 30000;
    QTest::newRow("loop: longest area times passes")
        << false << 30 << 2 << QList<int>{10, 25} << 50000;
    QTest::newRow("loop without areas") << false << 30 << 2 << QList<int>{} << 0;
}

void TestKFrame::programDuration()
{
    QFETCH(bool, fixed);
    QFETCH(int, seconds);
    QFETCH(int, times);
    QFETCH(QList<int>, areaSeconds);
    QFETCH(int, expected);

    // An area lasts as long as its contents one after another.
    class Timed : public KContentNode
    {
    public:
        // A content whose Duration is a constant number of milliseconds.
        explicit Timed(int ms) : m_ms(ms) {}
        int Duration() override { return m_ms; }

    private:
        int m_ms;
    };

    KSceneNode program;
    program.SetPlayMode(fixed ? KSceneNode::PLAY_FIXED_TIME : KSceneNode::PLAY_LOOP);
    program.SetPlayeTime(seconds);
    program.SetPlayTimes(times);
    for (int s : areaSeconds) {
        auto* area = new KFrameNode;
        area->AddChild(new Timed(s * 400));
        area->AddChild(new Timed(s * 600));
        program.AddChild(area);
    }
    QCOMPARE(program.Duration(), expected);
}

// Play mode and background mode are stored as text, and an unknown value falls back to "LoopTime"
// or "BgColor". SetFixedTime turns a QTime into seconds: 1 h 2 min 3 s is 3600 + 120 + 3 = 3723.
void TestKFrame::programSettings()
{
    KSceneNode program;
    QCOMPARE(program.PlayMode(), int(KSceneNode::PLAY_LOOP));
    program.SetPlayMode(KSceneNode::PLAY_FIXED_TIME);
    QCOMPARE(program.GetAttribute(QStringLiteral("PlayMode")), QStringLiteral("FixedTime"));
    program.SetPlayMode(7);
    QCOMPARE(program.GetAttribute(QStringLiteral("PlayMode")), QStringLiteral("LoopTime"));
    program.SetFixedTime(QTime(1, 2, 3));
    QCOMPARE(program.PlayeTime(), 3723);

    QSignalSpy modeSpy(&program, &KSceneNode::BgModeChanged);
    program.SetBgMode(KSceneNode::BG_IMAGE);
    QCOMPARE(program.BgMode(), int(KSceneNode::BG_IMAGE));
    program.SetBgMode(5);
    QCOMPARE(program.GetAttribute(QStringLiteral("BgMode")), QStringLiteral("BgColor"));
    // Both SetBgMode calls emit, including the one with unknown value 5.
    QCOMPARE(modeSpy.count(), 2);

    program.SetBgColor(QColor(0x12, 0x34, 0x56, 0x80));
    // Colour is stored as ARGB with alpha in the top byte: alpha 0x80 over 0x123456 gives
    // 0x80123456.
    QCOMPARE(program.GetAttributeToInt(QStringLiteral("BgColor")), 0x80123456);
    QCOMPARE(program.BgColor(), QColor(0x12, 0x34, 0x56)); // opaque whatever was stored
    program.SetBgColor(QColor(0xff, 0xff, 0xff));
    // Opaque white is 0xFFFFFFFF, which reads back as the int -1.
    QCOMPARE(program.GetAttributeToInt(QStringLiteral("BgColor")), -1);

    program.SetBgImage(QStringLiteral("/a.png"));
    program.SetBgImage(QStringLiteral("/b.png"));
    // A second background image replaces the first rather than adding a row.
    QCOMPARE(program.GetFilePath(QStringLiteral("BgImage")), QStringList{"/b.png"});

    program.SetAttribute(QStringLiteral("Sunday"), 1);
    // "Sunday" is day 6; days outside 0 to 6 read 0.
    QCOMPARE(program.GetWeekCheck(6), 1);
    QCOMPARE(program.GetWeekCheck(7), 0);
    QCOMPARE(program.GetWeekCheck(-1), 0);
    program.SetSpaceStartTime(QTime(8, 0));
    QCOMPARE(program.GetAttribute(QStringLiteral("SpaceStartTime")), QStringLiteral("08:00:00"));
    QVERIFY(!program.GlobalScene());
}

// Without a screen a program has size 0 × 0. On a 64 × 32 screen with a 2-pixel border the content
// is 64 - 2 × 2 = 60 by 32 - 2 × 2 = 28, and that is also the largest size an area may take.
void TestKFrame::programContentSize()
{
    KSceneNode lonely;
    QCOMPARE(lonely.Size(), QSize(0, 0));
    QCOMPARE(lonely.ContentSize(), QSize(0, 0));
    Fixture f(QSize(64, 32), 2, QRect(2, 2, 60, 28));
    QCOMPARE(f.program->Size(), QSize(64, 32));
    QCOMPARE(f.program->ContentSize(), QSize(60, 28));
    QCOMPARE(f.area->MaxSize(), QSize(60, 28));
    QCOMPARE(f.area->SceneFrameHeight(), 2);
}

void TestKFrame::areaCorrection_data()
{
    // Screen 100 x 50 with a program border of 2; the area starts at (10, 10, 20, 10).
    QTest::addColumn<QString>("setter");
    QTest::addColumn<int>("value");
    QTest::addColumn<QRect>("expected");
    QTest::addColumn<int>("posSignals");
    QTest::addColumn<int>("sizeSignals");
    // The inner range runs from 2 to 100 - 2 - width: x 90 with width 20 is pulled back to 78, and
    // x 0 is pushed to 2.
    QTest::newRow("x past the right edge") << "x" << 90 << QRect(78, 10, 20, 10) << 1 << 0;
    QTest::newRow("x inside the border") << "x" << 0 << QRect(2, 10, 20, 10) << 1 << 0;
    QTest::newRow("x unchanged") << "x" << 10 << QRect(10, 10, 20, 10) << 0 << 0;
    // Bottom limit: 50 - 2 - height 10 = 38.
    QTest::newRow("y past the bottom") << "y" << 45 << QRect(10, 38, 20, 10) << 1 << 0;
    // Width is cut at the inner right edge: 100 - 2 - x 10 = 88; height likewise to 50 - 2 - 10 =
    // 38.
    QTest::newRow("width past the edge") << "width" << 200 << QRect(10, 10, 88, 10) << 0 << 1;
    QTest::newRow("width unchanged") << "width" << 20 << QRect(10, 10, 20, 10) << 0 << 0;
    QTest::newRow("height past the edge") << "height" << 99 << QRect(10, 10, 20, 38) << 0 << 1;
    QTest::newRow("size") << "size" << 500 << QRect(10, 10, 88, 38) << 0 << 1;
}

// Only setters that change a value emit, and SizeChanged carries (width, height) after clamping.
void TestKFrame::areaCorrection()
{
    QFETCH(QString, setter);
    QFETCH(int, value);
    QFETCH(QRect, expected);
    QFETCH(int, posSignals);
    QFETCH(int, sizeSignals);
    Fixture f(QSize(100, 50), 2, QRect(10, 10, 20, 10));
    QSignalSpy pos(f.area, &KFrameNode::PosChanged);
    QSignalSpy size(f.area, &KFrameNode::SizeChanged);
    if (setter == QLatin1String("x"))
        f.area->SetX(value);
    else if (setter == QLatin1String("y"))
        f.area->SetY(value);
    else if (setter == QLatin1String("width"))
        f.area->SetWidth(value);
    else if (setter == QLatin1String("height"))
        f.area->SetHeight(value);
    else
        f.area->SetSize(QSize(value, value));
    QCOMPARE(f.area->Rect(), expected);
    QCOMPARE(pos.count(), posSignals);
    QCOMPARE(size.count(), sizeSignals);
    if (sizeSignals)
        QCOMPARE(size.at(0), (QVariantList{expected.width(), expected.height()}));
}

// Without a screen only the negative position is corrected: width stays 500, height stays 0 since
// it was never set, min and max size both read 8 × 8, and a border change has nothing to fit.
void TestKFrame::areaWithoutScreen()
{
    KFrameNode area;
    area.SetX(-5);
    QCOMPARE(area.X(), 0); // a negative position is always clamped
    area.SetWidth(500);
    QCOMPARE(area.Width(), 500);
    QCOMPARE(area.MaxSize(), QSize(8, 8));
    QCOMPARE(area.MinSize(), QSize(8, 8));
    QCOMPARE(area.SceneFrameHeight(), 0);
    area.ON_SceneFrameChanged(2, 0); // no screen: nothing to fit
    QCOMPARE(area.Rect(), QRect(0, 0, 500, 0));

    // An area wider than the screen cannot be placed right of zero.
    Fixture f(QSize(100, 50), 0, QRect(0, 0, 120, 10));
    f.area->SetX(30);
    QCOMPARE(f.area->X(), 0);
}

// SetLockArea emits AreaLocked once. While locked, each of the three size setters keeps the stored
// 20 × 10 yet emits SizeChanged with it.
void TestKFrame::areaLockRefusesSizeChanges()
{
    Fixture f(QSize(100, 50), 0, QRect(10, 10, 20, 10));
    QSignalSpy locked(f.area, &KFrameNode::AreaLocked);
    f.area->SetLockArea(true);
    QCOMPARE(locked.count(), 1);
    QSignalSpy size(f.area, &KFrameNode::SizeChanged);
    f.area->SetWidth(40);
    f.area->SetHeight(40);
    f.area->SetSize(QSize(40, 40));
    QCOMPARE(f.area->Size(), QSize(20, 10));
    QCOMPARE(size.count(), 3);
    for (const auto& args : size)
        QCOMPARE(args, (QVariantList{20, 10})); // editors fall back to the stored size
    f.area->SetRect(QRect(0, 0, 30, 30));       // no lock check here
    QCOMPARE(f.area->Size(), QSize(30, 30));
}

// SetPos emits even for an unchanged position; (-3, 99) is clamped to (2, 38), the inner limits
// for a 20 × 10 area inside a 2-pixel border on 100 × 50.
void TestKFrame::areaSetPosAlwaysAnnounces()
{
    Fixture f(QSize(100, 50), 2, QRect(10, 10, 20, 10));
    QSignalSpy pos(f.area, &KFrameNode::PosChanged);
    f.area->SetPos(QPoint(10, 10));
    f.area->SetPos(QPoint(-3, 99));
    QCOMPARE(pos.count(), 2);
    QCOMPARE(pos.at(1), (QVariantList{2, 38}));
}

// Position and size are scaled by new / old per axis: 200 → 400 doubles x and width.
void TestKFrame::areaScaling_data()
{
    QTest::addColumn<QSize>("oldScreen");
    QTest::addColumn<QSize>("newScreen");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("double") << QSize(200, 100) << QSize(400, 200) << QRect(10, 10, 100, 50)
                            << QRect(20, 20, 200, 100);
    QTest::newRow("one axis") << QSize(200, 100) << QSize(400, 100) << QRect(100, 50, 100, 50)
                              << QRect(200, 50, 200, 50);
    // Factor 0.1 gives (15, 8, 4, 2); the minimum 8 × 8 then applies, and the position is pulled
    // back to fit: x ≤ 20 - 8 = 12, y ≤ 10 - 8 = 2.
    QTest::newRow("tiny screen keeps 8 x 8")
        << QSize(200, 100) << QSize(20, 10) << QRect(150, 80, 40, 20) << QRect(12, 2, 8, 8);
    // The x axis keeps (10, 100) while y doubles: 10 → 20, 50 → 100.
    QTest::newRow("old width 0 keeps that axis")
        << QSize(0, 100) << QSize(400, 200) << QRect(10, 10, 100, 50) << QRect(10, 20, 100, 100);
    QTest::newRow("old height 0 keeps that axis")
        << QSize(200, 0) << QSize(400, 200) << QRect(10, 10, 100, 50) << QRect(20, 10, 200, 50);
    // A zero new width leaves both axes alone, the height included.
    QTest::newRow("new width 0 changes nothing")
        << QSize(200, 100) << QSize(0, 200) << QRect(10, 10, 100, 50) << QRect(10, 10, 100, 50);
}

void TestKFrame::areaScaling()
{
    QFETCH(QSize, oldScreen);
    QFETCH(QSize, newScreen);
    QFETCH(QRect, area);
    QFETCH(QRect, expected);
    Fixture f(oldScreen, 0, area);
    // Resizing with both new and old sizes is what drives the scaling of the area.
    f.screen->SetSize(newScreen, oldScreen);
    QCOMPARE(f.area->Rect(), expected);
}

// The area fills the inside of a 2-pixel border. Growing it to 4 moves the area to (4, 4) and
// shrinks it to 64 - 8 = 56 by 32 - 8 = 24.
void TestKFrame::areaFollowsGrowingProgramBorder()
{
    Fixture f(QSize(64, 32), 2, QRect(2, 2, 60, 28));
    f.program->SetMotleyIndex(kMotleyHeight4);
    QCOMPARE(f.program->FrameHeight(), 4);
    QCOMPARE(f.area->Rect(), QRect(4, 4, 56, 24));

    // A thinner border moves an area that touched the old one to the new inner edge; its size
    // stays.
    f.program->SetMotleyIndex(kMotleyHeight2);
    QCOMPARE(f.area->Rect(), QRect(2, 2, 56, 24));
    f.program->SetEnable(false);
    QCOMPARE(f.area->Rect(), QRect(0, 0, 56, 24));

    // An area that exactly fills the inside of the new border is fitted to it.
    f.area->SetRect(QRect(0, 0, 60, 28));
    f.program->SetEnable(true);
    QCOMPARE(f.area->Rect(), QRect(2, 2, 60, 28));
}

// With a 2-pixel border the content is width - 4: 12 leaves 8, the minimum, so the border stays;
// 11 leaves 7, so the area switches its border off and its content becomes the full 11 × 20.
void TestKFrame::areaLosesBorderWhenTooSmall()
{
    Fixture f(QSize(100, 50), 0, QRect(0, 0, 20, 20));
    Fixture::SetBorder(f.area, 2);
    f.area->SetWidth(12); // content 8 wide: fits
    QVERIFY(f.area->Enable());
    f.area->SetWidth(11); // content 7 wide: the border goes
    QVERIFY(!f.area->Enable());
    QCOMPARE(f.area->ContentSize(), QSize(11, 20));

    // Shrinking the screen under an area with a border drops it as well.
    Fixture g(QSize(100, 50), 0, QRect(0, 0, 20, 20));
    Fixture::SetBorder(g.area, 4);
    g.screen->SetSize(QSize(50, 25), QSize(100, 50));
    QCOMPARE(g.area->Rect(), QRect(0, 0, 10, 10));
    QVERIFY(!g.area->Enable());
}

// A text effect child hears each change of its area's content size. After width 50 with a 2-pixel
// border the content is 50 - 4 = 46 by 30 - 4 = 26, and the redraw flag cleared just before is
// raised again; the child's position stays (0, 0) even with the border.
void TestKFrame::contentsHearContentSize()
{
    Fixture f(QSize(100, 50), 0, QRect(0, 0, 40, 30));
    auto* text = new KTextEffectNode;
    f.area->AddChild(text);
    text->SetReDrawImage(false);
    QSignalSpy sizes(text, &KTextEffectNode::NodeSizeChange);
    Fixture::SetBorder(f.area, 2);
    f.area->SetWidth(50);
    // The pattern's height change, switching the border on, then the resize.
    QCOMPARE(sizes.count(), 3);
    QCOMPARE(sizes.last().at(0).toSize(), QSize(46, 26));
    QVERIFY(text->GetReDrawImage());
    QCOMPARE(text->Size(), QSize(46, 26));
    QCOMPARE(text->FrameHeight(), 2);
    QCOMPARE(text->Pos(), QPoint(0, 0));
}

KESTROVA_TEST_MAIN(TestKFrame)
#include "tst_kframe.moc"
