/*
 * Qt Test cases for KGifPlay, KGifFrames, pictureplayer and the colour helpers, run against a live
 * renderer rather than mocks. Each test starts with a renderer and one registered area made in
 * init(), and builds its GIF or PNG inputs in a temporary directory through the Gif and Png
 * helpers. Playback is driven by hand: StepFrame advances a player by one frame, StepRenderer
 * advances the renderer's clock, and CaptureRenderFrame reads back the pixels. The end-of-picture
 * reports the renderer posts to the sink arrive as (area, place in the area's order) pairs, which
 * TakeEvents collects after each step.
 */
#include "kcolorconvert.h"
#include "kgiffixture.h"
#include "kgifframes.h"
#include "kgifplay.h"
#include "krenderevent.h"
#include "krendereventlog.h"
#include "ktestmain.h"
#include "pictureplayer.h"
#include "scenerender.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Ky;
using Ky::Test::GifFrame;

namespace {

using Event = QPair<quint32, int>;

// Colours as 32-bit ARGB words. Black is also what a captured frame reads where nothing was drawn,
// as pictureSizeBounds and pictureplayerShowsHandedImages expect.
constexpr QRgb Black = 0xFF000000;
constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Blue = 0xFF0000FF;
constexpr QRgb Green = 0xFF00FF00;

using EventSink = Ky::Test::RenderEventLog;

// Fills a session for file in area at place. Effect slot 0 takes the display effect, and slot 1
// its 200 ms duration when one is set. Slot 2 takes the clear effect, and slot 3 gets 200 ms
// unless clear is 0 or 20 (the value the whoEndsTheLoop table calls "don't clear"). Slot 5 takes
// the hold in milliseconds.
SessionParameter Parameter(const QString& file, quint32 area, const QSize& place, int display,
                           int clear, int holdMs)
{
    SessionParameter p;
    p.file = file;
    p.area = area;
    p.width = place.width();
    p.height = place.height();
    p.effect[0] = quint32(display);
    p.effect[1] = display ? 200 : 0;
    p.effect[2] = quint32(clear);
    p.effect[3] = (clear && clear != 20) ? 200 : 0;
    p.effect[5] = quint32(holdMs);
    return p;
}

} // namespace

// Each slot runs between init() and cleanup(), so every test gets a fresh renderer, area and empty
// event log.
class TestKGifPlay : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void missingFileCreatesNothing();
    void whoEndsTheLoop_data();
    void whoEndsTheLoop();
    void pauseAndStop();
    void transparentPixels_data();
    void transparentPixels();
    void finishedPicturesInOrder();
    void gifFramesAsGiflibDrawsThem();
    void largeGifScreenCostsThePlace();
    void pictureSizeBounds_data();
    void pictureSizeBounds();
    void damagedFilesAreHarmless_data();
    void damagedFilesAreHarmless();
    void pictureplayerShowsHandedImages();
    void colourWords_data();
    void colourWords();
    void rgb888Conversion();

private:
    QString Gif(const QString& name, const QList<GifFrame>& frames, const QSize& size);
    QString Png(const QString& name, const QImage& image);
    QList<Event> TakeEvents();
    quint32 Area(quint32 background = 0);

    // Owns every file the helpers write; they are removed together with the test object.
    QTemporaryDir m_dir;
    EventSink m_sink;
    // Handle of the area registered in init(); tests that need a different background make their
    // own with Area(colour).
    quint32 m_area = 0;
};

// The renderer must exist and be initialised before an area can be registered. The events list is
// then cleared so that nothing posted during setup is counted by a test.
void TestKGifPlay::init()
{
    QVERIFY(CreateRenderer());
    QVERIFY(InitRenderer(&m_sink, 64, 32, 40));
    m_area = Area();
    m_sink.events.clear();
}

// Events posted while the renderer shuts down are delivered and dropped here, so they cannot
// appear in the next test's TakeEvents.
void TestKGifPlay::cleanup()
{
    DestroyRenderer();
    QCoreApplication::sendPostedEvents(&m_sink);
    m_sink.events.clear();
}

// One area covering 64 x 32 from the origin, filled with background; the registered handle is what
// sessions name as their area.
quint32 TestKGifPlay::Area(quint32 background)
{
    const quint32 handle = CreateAreaSession(0, 0, 64, 32, 255, -1, background, 0, 0, 0, 0, 0);
    return RegisterAreaSession(handle);
}

// Returns an empty string when the GIF could not be written, which callers check with isEmpty.
QString TestKGifPlay::Gif(const QString& name, const QList<GifFrame>& frames, const QSize& size)
{
    const QString path = m_dir.filePath(name);
    if (!Ky::Test::WriteGif(path, size, frames))
        return QString();
    return path;
}

QString TestKGifPlay::Png(const QString& name, const QImage& image)
{
    const QString path = m_dir.filePath(name);
    return image.save(path, "PNG") ? path : QString();
}

// Posted events reach the sink only when delivered, so they are flushed synchronously first. The
// swap then hands them over and leaves the sink's list empty for the next call.
QList<Event> TestKGifPlay::TakeEvents()
{
    QCoreApplication::sendPostedEvents(&m_sink);
    QList<Event> events;
    events.swap(m_sink.events);
    return events;
}

// With no file there is no session to create, so the state alone reports the failure and the
// player does not run.
void TestKGifPlay::missingFileCreatesNothing()
{
    KGifPlay play;
    const SessionParameter p = Parameter(m_dir.filePath("none.gif"), m_area, {64, 32}, 0, 0, 0);
    play.Init(&p);
    play.Start();
    QCOMPARE(play.GetRenderState(), RENDER_FILE_MISSING);
    QCOMPARE(play.GetSession(), 0u);
    QVERIFY(!play.IsRunning());
}

// The state column is compared as an int. The still picture's 0 is RENDER_BY_SESSION, as
// finishedPicturesInOrder checks. In this table, 1 falls on the rows with no effect (or "don't
// clear") whose loop is longer than 5000 ms: 3 x 2000 = 6000 gives 1, 2 x 2500 = 5000 gives 0.
void TestKGifPlay::whoEndsTheLoop_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("delay");
    QTest::addColumn<bool>("still"); // a PNG instead of a GIF
    QTest::addColumn<int>("display");
    QTest::addColumn<int>("clear");
    QTest::addColumn<int>("state");

    QTest::newRow("3 x 2000 ms, no effects") << 3 << 2000 << false << 0 << 0 << 1;
    QTest::newRow("3 x 2000 ms, don't clear") << 3 << 2000 << false << 0 << 20 << 1;
    QTest::newRow("3 x 2000 ms, display effect") << 3 << 2000 << false << 1 << 0 << 0;
    QTest::newRow("3 x 2000 ms, clear effect") << 3 << 2000 << false << 0 << 5 << 0;
    QTest::newRow("loop of exactly 5000 ms") << 2 << 2500 << false << 0 << 0 << 0;
    QTest::newRow("one frame of 6000 ms") << 1 << 6000 << false << 0 << 0 << 1;
    QTest::newRow("one frame of 4000 ms") << 1 << 4000 << false << 0 << 0 << 0;
    QTest::newRow("still picture") << 1 << 0 << true << 0 << 0 << 0;
}

// The engine reports the end of every loop exactly when the session's timing does not end the
// picture; the two never both end it.
void TestKGifPlay::whoEndsTheLoop()
{
    QFETCH(int, frames);
    QFETCH(int, delay);
    QFETCH(bool, still);
    QFETCH(int, display);
    QFETCH(int, clear);
    QFETCH(int, state);

    QImage red(16, 8, QImage::Format_ARGB32);
    red.fill(Red);
    const QString file =
        still ? Png("still.png", red)
              : Gif("anim.gif", Ky::Test::SolidFrames(frames, {16, 8}, delay), {16, 8});
    QVERIFY(!file.isEmpty());

    KGifPlay play;
    QSignalSpy shown(&play, &KGifPlay::FrameShown);
    const SessionParameter p = Parameter(file, m_area, {64, 32}, display, clear, 100);
    play.Init(&p);
    QCOMPARE(play.FrameCount(), frames);
    QCOMPARE(play.LoopDuration(), frames * delay);
    QCOMPARE(play.PictureSize(), QSize(16, 8));
    play.Start();
    QCOMPARE(int(play.GetRenderState()), state);
    QVERIFY(play.GetSession() != 0);

    // Two loops, frame by frame; each report comes when the last frame of a loop has had its
    // time, that is at the step after it. A single frame is shown once.
    const bool engine = state == RENDER_BY_ENGINE;
    const bool single = frames < 2;
    // Worked example: 3 frames give 7 steps, and reports are expected after steps 4 and 7, one per
    // loop. A single frame needs 2 steps, the second being where its time is over.
    const int steps = single ? 2 : 2 * frames + 1;
    QList<int> reportsAfter;
    for (int i = 0; i < steps; ++i) {
        play.StepFrame();
        if (!TakeEvents().isEmpty())
            reportsAfter << i + 1;
    }
    QList<int> expected;
    // When the session's timing is in charge, no step may produce a report; only the session's
    // hold ends the picture.
    if (engine)
        expected = single ? QList<int>{2} : QList<int>{frames + 1, 2 * frames + 1};
    QCOMPARE(reportsAfter, expected);
    // A single frame is stepped twice but emits FrameShown once; an animation emits it on every
    // step, 7 for 3 frames.
    QCOMPARE(shown.size(), single ? 1 : steps);
    QCOMPARE(play.IsRunning(), !single);

    // The session's own timing: with the engine in charge the picture holds until removed;
    // otherwise the hold of 100 ms ends it.
    StepRenderer(1000);
    StepRenderer(1000);
    const QList<Event> events = TakeEvents();
    if (engine)
        QVERIFY2(events.isEmpty(), "the session ended a picture the engine reports itself");
    else
        QVERIFY(events.contains(Event(m_area, 0)));
}

// Pause toggles, so a second call resumes the player.
void TestKGifPlay::pauseAndStop()
{
    const QString file = Gif("anim.gif", Ky::Test::SolidFrames(3, {16, 8}, 2000), {16, 8});
    KGifPlay play;
    const SessionParameter p = Parameter(file, m_area, {64, 32}, 0, 0, 100);
    play.Init(&p);
    play.Start();
    QVERIFY(play.IsRunning());
    play.Pause();
    QVERIFY(!play.IsRunning());
    play.Pause();
    QVERIFY(play.IsRunning());

    // Kept before Stop, because Stop sets GetSession back to 0. The area is then asked directly
    // whether that session still exists.
    const quint32 session = play.GetSession();
    int phase = 0;
    QVERIFY(GetPictureSessionState(m_area, session, &phase, nullptr));
    play.Stop();
    QCOMPARE(play.GetSession(), 0u);
    QVERIFY(!play.IsRunning());
    QVERIFY(!GetPictureSessionState(m_area, session, &phase, nullptr));
    // Starting again builds a new session on the same file.
    play.Start();
    QVERIFY(play.GetSession() != 0);

    // A one-frame picture the engine reported once: pausing and resuming shows it again
    // neither on screen nor to the play manager.
    const QString still = Gif("still.gif", Ky::Test::SolidFrames(1, {16, 8}, 6000), {16, 8});
    KGifPlay once;
    const SessionParameter q = Parameter(still, m_area, {64, 32}, 0, 0, 100);
    once.Init(&q);
    once.Start();
    once.StepFrame();
    QVERIFY(TakeEvents().isEmpty()); // shown, not yet over
    once.StepFrame();
    QCOMPARE(TakeEvents().size(), 1);
    // Paused and at once resumed. The wait gives any timer-driven redraw or report a chance to be
    // posted before the check that none came.
    once.Pause();
    once.Pause();
    QVERIFY(!once.IsRunning());
    QTest::qWait(20);
    QVERIFY(TakeEvents().isEmpty());
}

void TestKGifPlay::transparentPixels_data()
{
    QTest::addColumn<int>("alphaBlend");
    QTest::addColumn<QRgb>("expected");
    QTest::newRow("alphaBlend 0: black") << 0 << Black;
    QTest::newRow("alphaBlend 1: see-through") << 1 << Blue;
}

void TestKGifPlay::transparentPixels()
{
    QFETCH(int, alphaBlend);
    QFETCH(QRgb, expected);
    // Left half red, right half fully transparent, over an area painted blue.
    QImage image(64, 32, QImage::Format_ARGB32);
    image.fill(0);
    QPainter(&image).fillRect(0, 0, 32, 32, QColor::fromRgba(Red));
    // The same half-transparent image is tried as a PNG and as a one-frame GIF. Each gets its own
    // blue area, unregistered afterwards so the next file starts fresh.
    for (const QString& file :
         {Png("half.png", image),
          Gif("half.gif", {GifFrame{image, 100, {}, false, false}}, {64, 32})}) {
        const quint32 area = Area(Blue);
        KGifPlay play;
        // A hold of 100000 ms keeps the picture on screen for the capture.
        SessionParameter p = Parameter(file, area, {64, 32}, 0, 0, 100000);
        p.alphaBlend = quint8(alphaBlend);
        play.Init(&p);
        play.Start();
        play.StepFrame();
        // A step of 0 ms draws the current state without moving time on.
        QVERIFY(StepRenderer(0));
        const QImage frame = CaptureRenderFrame();
        QCOMPARE(frame.pixel(8, 8), Red);
        QCOMPARE(frame.pixel(48, 8), expected);
        play.Stop();
        UnRegisterAreaSession(area);
    }
}

// Three pictures queued in one area come to an end one after another, each reported with its
// place in the area's order.
void TestKGifPlay::finishedPicturesInOrder()
{
    QImage red(16, 8, QImage::Format_ARGB32);
    red.fill(Red);
    const QString still = Png("red.png", red);
    const QString anim = Gif("anim.gif", Ky::Test::SolidFrames(2, {16, 8}, 100), {16, 8});

    KGifPlay first;
    KGifPlay second;
    // The third picture has no file; its image is handed in through UpdateImage, so it joins the
    // same area's order without being decoded.
    pictureplayer third(nullptr);
    const SessionParameter a = Parameter(still, m_area, {64, 32}, 0, 0, 300);
    const SessionParameter b = Parameter(anim, m_area, {64, 32}, 5, 6, 300);
    const SessionParameter c = Parameter(QString(), m_area, {64, 32}, 0, 0, 300);
    first.Init(&a);
    first.Start();
    second.Init(&b);
    second.Start();
    third.Init(&c);
    third.UpdateImage(red);
    QCOMPARE(first.GetRenderState(), RENDER_BY_SESSION);
    QCOMPARE(second.GetRenderState(), RENDER_BY_SESSION);

    QList<Event> events;
    // At most 100 steps of 50 ms (5 s of renderer time), stopping once a fourth event arrives.
    // Only the first three are compared, and their second value is each picture's place: 0, 1, 2.
    for (int i = 0; i < 100 && events.size() < 4; ++i) {
        StepRenderer(50);
        events += TakeEvents();
    }
    const QList<Event> expected = {{m_area, 0}, {m_area, 1}, {m_area, 2}};
    QCOMPARE(events.mid(0, 3), expected);
}

// Frames at offsets, on local and global maps, interlaced and with transparent pixels, drawn on
// the screen as giflib itself composes them; and at a smaller size, sampled from them.
void TestKGifPlay::gifFramesAsGiflibDrawsThem()
{
    const QSize screen(40, 20);
    QList<GifFrame> frames;
    QImage background(screen, QImage::Format_ARGB32);
    background.fill(Red);
    // GifFrame takes the image, its delay in ms, its offset on the screen, and two flags. The
    // check at (3, 1) below names the holed frame, the only one with the second flag set, the
    // interlaced one.
    frames << GifFrame{background, 100, {}, false, false};
    QImage square(10, 10, QImage::Format_ARGB32);
    square.fill(Blue);
    frames << GifFrame{square, 200, {30, 10}, true, false};
    QImage holed(20, 10, QImage::Format_ARGB32);
    holed.fill(Green);
    for (int x = 0; x < 20; x += 2)
        holed.setPixel(x, 3, 0); // transparent: the red below shows through
    frames << GifFrame{holed, 300, {0, 0}, false, true};
    const QString path = Gif("frames.gif", frames, screen);
    QVERIFY(!path.isEmpty());
    // The fixture's own decode gives the reference canvases that KGifFrames must match pixel for
    // pixel.
    const Ky::Test::GifInfo reference = Ky::Test::ReadGif(path);
    QVERIFY(reference.ok);

    const KGifFrames::Info info = KGifFrames::Scan(path);
    QVERIFY(info.ok);
    QCOMPARE(info.screen, screen);
    QCOMPARE(info.frames, 3);
    // The delays of 100 + 200 + 300 ms give the 600 ms loop.
    QCOMPARE(info.loopMs, 600);

    KGifFrames full;
    QVERIFY(full.Open(path));
    for (int i = 0; i < 3; ++i) {
        int delay = 0;
        const QImage canvas = full.Next(&delay);
        QCOMPARE(delay, (i + 1) * 100);
        QCOMPARE(canvas.convertToFormat(QImage::Format_ARGB32),
                 reference.canvases.at(i).convertToFormat(QImage::Format_ARGB32));
    }
    // After the last frame Next returns a null image until Rewind starts the file over.
    QVERIFY(full.Next().isNull());
    QVERIFY(full.Rewind());
    QVERIFY(!full.Next().isNull());

    KGifFrames half;
    // Opened at half size, so screen coordinates halve. The square at (30, 10) to (40, 20) covers
    // (15, 5) to (20, 10), which holds (17, 7). The point (12, 8) comes from (24, 16), which
    // neither later frame covers, so it stays red.
    QVERIFY(half.Open(path, QSize(20, 10)));
    QImage canvas;
    for (int i = 0; i < 3; ++i)
        canvas = half.Next();
    QCOMPARE(canvas.size(), QSize(20, 10));
    QCOMPARE(canvas.pixel(17, 7), Blue); // the square at (30, 10)
    QCOMPARE(canvas.pixel(3, 1), Green); // the interlaced frame
    QCOMPARE(canvas.pixel(12, 8), Red);  // the first frame, never covered
}

// A few hundred bytes can declare a 5000 x 5000 screen with many one-pixel frames: each frame
// must cost what the place shows, not a 5000 x 5000 canvas.
void TestKGifPlay::largeGifScreenCostsThePlace()
{
    QList<GifFrame> frames;
    QImage dot(1, 1, QImage::Format_ARGB32);
    for (int i = 0; i < 40; ++i) {
        dot.fill(i % 2 ? Blue : Green);
        // Forty one-pixel frames stepping down the diagonal by 125, the last at (4875, 4875), each
        // with a 20 ms delay, for the 800 ms loop checked below.
        frames << GifFrame{dot, 20, {i * 125, i * 125}, false, false};
    }
    const QString path = Gif("dots.gif", frames, {5000, 5000});
    QVERIFY(!path.isEmpty());
    QVERIFY(QFileInfo(path).size() < 2000);

    KGifPlay play;
    const SessionParameter p = Parameter(path, m_area, {64, 32}, 0, 0, 100);
    play.Init(&p);
    QCOMPARE(play.FrameCount(), 40);
    QCOMPARE(play.LoopDuration(), 800);
    play.Start();
    QVERIFY(play.GetSession() != 0);
    // The texture matches the 64 x 32 place, not the declared 5000 x 5000 screen.
    QCOMPARE(play.TextureSize(), QSize(64, 32));
    QSignalSpy shown(&play, &KGifPlay::FrameShown);
    for (int i = 0; i < 40; ++i)
        play.StepFrame();
    QCOMPARE(shown.size(), 40);
    QVERIFY(play.ErrorString().isEmpty());

    // Kept in proportion where the place keeps the ratio.
    SessionParameter keep = p;
    // Fitting a square screen into 64 x 32 while keeping its ratio leaves 32 x 32.
    keep.fillType = SceneFillKeepRatio;
    play.Init(&keep);
    play.Start();
    QCOMPARE(play.TextureSize(), QSize(32, 32));
}

void TestKGifPlay::pictureSizeBounds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("picture"); // as the engine plays it; invalid: refused
    QTest::addColumn<QRgb>("shown");
    // Larger than a texture on one side: decoded smaller, with its aspect ratio.
    QTest::newRow("wide still picture") << "png" << QSize(9000, 60) << QSize(8192, 54) << Red;
    QTest::newRow("high still picture") << "png" << QSize(30, 8400) << QSize(29, 8192) << Red;
    // A GIF screen above the bound is refused with a reason, and shows nothing.
    QTest::newRow("wide GIF screen") << "gif" << QSize(9000, 8) << QSize() << Black;
}

void TestKGifPlay::pictureSizeBounds()
{
    QFETCH(QString, kind);
    QFETCH(QSize, size);
    QFETCH(QSize, picture);
    QFETCH(QRgb, shown);
    QString path;
    if (kind == QLatin1String("gif")) {
        QImage frame(8, 8, QImage::Format_ARGB32);
        frame.fill(Red);
        path = Gif("large.gif", {GifFrame{frame, 100, {}, false, false}}, size);
    } else {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Red);
        path = Png("large.png", image);
    }
    QVERIFY(!path.isEmpty());
    KGifPlay play;
    // Held forever, so whatever is shown is still there at the capture.
    const SessionParameter p = Parameter(path, m_area, {64, 32}, 0, 0, int(SceneHoldForever));
    play.Init(&p);
    play.Start();
    QVERIFY(play.GetSession() != 0);
    if (picture.isValid()) {
        QCOMPARE(play.PictureSize(), picture);
        QVERIFY(play.ErrorString().isEmpty());
    } else {
        QCOMPARE(play.FrameCount(), 0);
        QVERIFY2(play.ErrorString().contains(QStringLiteral("larger")),
                 qPrintable(play.ErrorString()));
    }
    play.StepFrame();
    StepRenderer(0);
    QCOMPARE(CaptureRenderFrame().pixel(32, 16), shown);
}

void TestKGifPlay::damagedFilesAreHarmless_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QByteArray good;
    {
        const QString path = m_dir.filePath("good.gif");
        QVERIFY(Ky::Test::WriteGif(path, {16, 8}, Ky::Test::SolidFrames(3, {16, 8}, 100)));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        good = file.readAll();
    }
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("garbage") << QByteArray(777, '\x5a');
    // The first 13 bytes are the GIF signature and logical screen descriptor, with no frame after
    // them.
    QTest::newRow("header only") << good.left(13);
    QTest::newRow("truncated in a frame") << good.left(good.size() / 2);
    QByteArray huge = good;
    huge[6] = huge[7] = huge[8] = huge[9] = '\xff'; // a 65535 x 65535 screen
    QTest::newRow("huge declared size") << huge;
    QByteArray flipped = good;
    // Every seventh byte from offset 20 on is altered, leaving the header intact so decoding gets
    // past it.
    for (int i = 20; i < flipped.size(); i += 7)
        flipped[i] = char(flipped[i] ^ 0x5a);
    QTest::newRow("bit flips") << flipped;
}

void TestKGifPlay::damagedFilesAreHarmless()
{
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.filePath("damaged.gif");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();

    KGifPlay play;
    const SessionParameter p = Parameter(path, m_area, {64, 32}, 0, 0, 100);
    play.Init(&p);
    // A damaged copy of a three-frame file can decode to fewer frames, never more.
    QVERIFY(play.FrameCount() <= 3);
    play.Start();
    // The file is there, so the picture takes its turn in the area, showing what decodes.
    QVERIFY(play.GetRenderState() != RENDER_FILE_MISSING);
    QVERIFY(play.GetSession() != 0);
    // Eight frame steps and 500 ms of renderer time are more than the 100 ms hold needs. The
    // picture must then report its end at place 0 like any other.
    for (int i = 0; i < 8; ++i)
        play.StepFrame();
    StepRenderer(500);
    QVERIFY(TakeEvents().contains(Event(m_area, 0)));
}

void TestKGifPlay::pictureplayerShowsHandedImages()
{
    QImage quadrants(40, 20, QImage::Format_ARGB32);
    {
        QPainter painter(&quadrants);
        painter.fillRect(0, 0, 20, 10, QColor::fromRgba(Red));
        painter.fillRect(20, 0, 20, 10, QColor::fromRgba(Blue));
        painter.fillRect(0, 10, 40, 10, QColor::fromRgba(Green));
    }
    pictureplayer player(this);
    SessionParameter p = Parameter(QString(), m_area, {40, 20}, 0, 0, int(SceneHoldForever));
    // The picture's offset within the place.
    p.x = 4;
    p.y = 2;

    // Only the given part of the picture is shown, stretched to the place, and only once.
    player.SetOtherRGBStreamSize(QSize(20, 10));
    player.Init(&p);
    StepRenderer(0);
    QCOMPARE(CaptureRenderFrame().pixel(10, 8), Black); // a transparent picture at first
    player.UpdateImage(quadrants);
    StepRenderer(0);
    QCOMPARE(CaptureRenderFrame().pixel(40, 18), Red);

    // After a second Init the whole 40 x 20 picture is stretched to the place, so the lower half
    // shows green and the upper right blue.
    player.Init(&p);
    player.UpdateImage(quadrants);
    StepRenderer(0);
    QCOMPARE(CaptureRenderFrame().pixel(40, 18), Green);
    QCOMPARE(CaptureRenderFrame().pixel(40, 4), Blue);

    // A file is stretched to the place; a missing one changes nothing.
    QImage small(4, 2, QImage::Format_RGB32); // not 32-bit ARGB: converted on the way
    small.fill(Red);
    // A 4 x 2 file is stretched to the 40 x 20 place. A missing file leaves the image as it was,
    // so the capture stays red.
    player.UpdateImage(Png("small.png", small));
    QCOMPARE(player.image().size(), QSize(40, 20));
    player.UpdateImage(m_dir.filePath("missing.png"));
    QCOMPARE(player.image().size(), QSize(40, 20));
    StepRenderer(0);
    QCOMPARE(CaptureRenderFrame().pixel(40, 18), Red);

    // Kept before Stop, which clears GetSession, so the area can be asked whether that session is
    // gone.
    const quint32 session = player.GetSession();
    player.Stop();
    QCOMPARE(player.GetSession(), 0u);
    QVERIFY(!GetPictureSessionState(m_area, session, nullptr, nullptr));
}

void TestKGifPlay::colourWords_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<quint32>("abgr");
    QTest::addColumn<quint32>("bgr");
    // ABGR puts alpha in the top byte, then blue, green and red. Worked example: red 0x12, green
    // 0x34, blue 0x56 and alpha 0x78 give 0x78563412. BGR is the same word without alpha,
    // 0x563412.
    QTest::newRow("red") << QColor(255, 0, 0, 255) << 0xFF0000FFu << 0x0000FFu;
    QTest::newRow("blue, half alpha") << QColor(0, 0, 255, 128) << 0x80FF0000u << 0xFF0000u;
    QTest::newRow("mixed") << QColor(0x12, 0x34, 0x56, 0x78) << 0x78563412u << 0x563412u;
}

void TestKGifPlay::colourWords()
{
    QFETCH(QColor, colour);
    QFETCH(quint32, abgr);
    QFETCH(quint32, bgr);
    QCOMPARE(QColor_TO_ABGR(colour), abgr);
    QCOMPARE(QColor_TO_BGR(colour), bgr);
    QCOMPARE(ABGR_TO_QColor(abgr), colour);
    QColor opaque = colour;
    opaque.setAlpha(255);
    // BGR_TO_QColor ignores the top byte and always yields an opaque colour.
    QCOMPARE(BGR_TO_QColor(bgr | 0x7F000000u), opaque); // the top byte plays no part
}

void TestKGifPlay::rgb888Conversion()
{
    // Three pixels: opaque red, half-transparent green, fully transparent white.
    const quint32 source[3] = {0xFFFF0000u, 0x8000FF00u, 0x00FFFFFFu};
    // Two rows of 12 bytes, filled with a marker so that any byte the converter writes can be told
    // from one it left alone.
    uchar out[2 * 12];
    std::fill(std::begin(out), std::end(out), uchar(0xEE));
    const uchar* bytes = reinterpret_cast<const uchar*>(source);
    // One row of three pixels with a 12-byte stride: 9 bytes are written. Alpha is dropped without
    // premultiplying, so half-transparent green stays 0, 255, 0, while the fully transparent white
    // comes out 0, 0, 0.
    Convert_ARGB32_TO_RGB888(out, bytes, 3, 1, 12);
    const uchar expected[9] = {255, 0, 0, 0, 255, 0, 0, 0, 0};
    QCOMPARE(QByteArray(reinterpret_cast<char*>(out), 9),
             QByteArray(reinterpret_cast<const char*>(expected), 9));
    QCOMPARE(out[9], uchar(0xEE)); // the stride's padding is left alone

    // A null destination, a null source or zero rows write nothing, so the second row keeps its
    // marker.
    Convert_ARGB32_TO_RGB888(nullptr, bytes, 3, 1, 12);
    Convert_ARGB32_TO_RGB888(out, nullptr, 3, 1, 12);
    Convert_ARGB32_TO_RGB888(out + 12, bytes, 3, 0, 12);
    QCOMPARE(out[12], uchar(0xEE));

    QVERIFY(Convert_Image_ARGB32_TO_RGB888(QImage()).isNull());
    // Odd width, so 24-bit rows are padded; and a source in another format.
    QImage image(3, 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    image.setPixel(0, 0, 0xFF102030u);
    image.setPixel(2, 1, 0xFF405060u);
    const QImage rgb = Convert_Image_ARGB32_TO_RGB888(image);
    QCOMPARE(rgb.format(), QImage::Format_RGB888);
    QCOMPARE(rgb.size(), QSize(3, 2));
    QCOMPARE(rgb.pixel(0, 0), 0xFF102030u);
    QCOMPARE(rgb.pixel(2, 1), 0xFF405060u);
    QCOMPARE(rgb.pixel(1, 0), Black);
}

KESTROVA_TEST_MAIN(TestKGifPlay)
#include "tst_kgifplay.moc"
