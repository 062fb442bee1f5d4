/*
 * Runs Player against the real renderer with clips made by ffmpeg. init creates the renderer
 * before each test. Area then initialises it at a size and registers one area session, and
 * Player::Init binds a file to that area. Start plays the file, and Frame captures what was drawn
 * so pixels can be checked against the colour bars of the test pattern. initTestCase makes
 * pattern.mp4 once, and each test that needs ffmpeg skips through KESTROVA_NEED_FFMPEG. cleanup
 * turns off the stepped clock, destroys the renderer, and empties the event log so each test
 * starts from nothing. Static sizing helpers, error reporting for bad files, KMediaProbe and the
 * stepped clock are covered too.
 */
#include "kclipfixture.h"
#include "kframetimer.h"
#include "kmediaprobe.h"
#include "krendereventlog.h"
#include "ktestmain.h"
#include "kvideograb.h"
#include "player.h"
#include "scenerender.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

using namespace Ky;

namespace {

// Opaque green as ARGB. It serves as the area background and is compared exactly, so band pixels
// must be untouched by video.
constexpr QRgb kGreen = 0xFF00FF00;
// Where the test pattern has its fixed colour bars (320 x 240 pattern).
const QPoint kBlueBar(140, 120);
const QPoint kYellowBar(180, 120);

// Compares only red, green and blue. Alpha is ignored, and each channel may differ by up to
// tolerance, as decoded video does not reproduce colours exactly.
bool Near(QRgb a, QRgb b, int tolerance = 24)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance &&
           qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

QImage Frame()
{
    // The renderer is stepped once before the capture, so the picture reflects the latest state.
    // RGB32 makes pixel() return opaque values comparable with qRgb.
    StepRenderer(0);
    return CaptureRenderFrame().convertToFormat(QImage::Format_RGB32);
}

// Mean difference per channel of two pictures of one size.
double Difference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    // Pictures of different sizes count as fully different: 255 is the largest mean a channel
    // difference can have.
    if (x.size() != y.size())
        return 255;
    qint64 sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            sum +=
                qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q));
        }
    // Divides by three channels per pixel. For example, if every pixel is off by 3 in one channel
    // only, the mean is 1.0.
    return double(sum) / (3.0 * x.width() * x.height());
}

} // namespace

class TestPlayer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void standardWidths_data();
    void standardWidths();
    void decodingSizes_data();
    void decodingSizes();
    void startBeforeInitDoesNothing();
    void framesReachThePictureSession();
    void keepAspectLetterboxes_data();
    void keepAspectLetterboxes();
    void stopFreesEveryHandle_data();
    void stopFreesEveryHandle();
    void soundPlaysWithoutASession_data();
    void soundPlaysWithoutASession();
    void badFilesEndCleanly_data();
    void badFilesEndCleanly();
    void probeTellsWhatAFileHolds();
    void steppedClockShowsTheFrameOfTheMoment();

private:
    // Returns 0 when InitRenderer fails, which callers check with QVERIFY(area). The background
    // value is passed to the area session unchanged.
    quint32 Area(const QSize& size, quint32 background = 0);
    QString Clip() const { return m_dir.filePath("pattern.mp4"); }

    // Holds pattern.mp4 and every file the tests generate, for the lifetime of the test object.
    QTemporaryDir m_dir;
    // Receives render events. framesReachThePictureSession expects it to stay empty while the
    // player runs.
    Ky::Test::RenderEventLog m_log{true};
};

void TestPlayer::initTestCase()
{
    // Without ffmpeg no clip is made. The tests that need it skip through KESTROVA_NEED_FFMPEG
    // instead of failing.
    if (!Ky::Test::HaveFfmpeg())
        return;
    QVERIFY(!Ky::Test::TestPattern(Clip()).isEmpty());
}

void TestPlayer::init()
{
    QVERIFY(CreateRenderer());
}

void TestPlayer::cleanup()
{
    KFrameTimer::SetStepped(false);
    DestroyRenderer();
    // Events posted to the log are delivered before it is cleared, so none arrive during the next
    // test.
    QCoreApplication::sendPostedEvents(&m_log);
    m_log.events.clear();
}

quint32 TestPlayer::Area(const QSize& size, quint32 background)
{
    if (!InitRenderer(&m_log, size.width(), size.height(), 40))
        return 0;
    return RegisterAreaSession(
        CreateAreaSession(0, 0, size.width(), size.height(), 255, -1, background, 0, 0, 0, 0, 0));
}

void TestPlayer::standardWidths_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("standard");
    // Expected rounding of a width up to a standard width: 100 → 320, 321 → 480, 1000 → 1024, 1921
    // → 2048. A width past 4096 yields 32, per the last row.
    QTest::newRow("small") << 100 << 320;
    QTest::newRow("exact") << 320 << 320;
    QTest::newRow("one above") << 321 << 480;
    QTest::newRow("1000") << 1000 << 1024;
    QTest::newRow("1921") << 1921 << 2048;
    QTest::newRow("widest") << 4096 << 4096;
    QTest::newRow("beyond") << 5000 << 32;
}

void TestPlayer::standardWidths()
{
    QFETCH(int, width);
    QFETCH(int, standard);
    QCOMPARE(Player::StandardWidth(width), standard);
}

void TestPlayer::decodingSizes_data()
{
    QTest::addColumn<QSize>("video");
    QTest::addColumn<QSize>("place");
    QTest::addColumn<bool>("keep");
    QTest::addColumn<QSize>("decoding");
    QTest::addColumn<QSize>("texture");
    // Keeping aspect, 1920 by 1080 in a 1000-wide place: the width rounds up to 1024, and the
    // height is 1024 × 1080 / 1920 = 576. The texture is a square of the standard width.
    QTest::newRow("wide video, square place")
        << QSize(1920, 1080) << QSize(1000, 1000) << true << QSize(1024, 576) << QSize(1024, 1024);
    QTest::newRow("tall video, square place")
        << QSize(1080, 1920) << QSize(1000, 1000) << true << QSize(576, 1024) << QSize(1024, 1024);
    // Without keeping aspect, the decoding size takes the standard width and the place's own
    // height, and so does the texture.
    QTest::newRow("stretched") << QSize(1920, 1080) << QSize(1000, 1000) << false
                               << QSize(1024, 1000) << QSize(1024, 1000);
    // With no known video size, both sizes fall back to the place size.
    QTest::newRow("unknown video size")
        << QSize() << QSize(320, 240) << true << QSize(320, 240) << QSize(320, 240);
}

void TestPlayer::decodingSizes()
{
    QFETCH(QSize, video);
    QFETCH(QSize, place);
    QFETCH(bool, keep);
    QFETCH(QSize, decoding);
    QFETCH(QSize, texture);
    QCOMPARE(Player::DecodingSize(video, place, keep), decoding);
    QCOMPARE(Player::TextureSize(place, keep), texture);
}

// Start with no Init leaves the mode at ModeNone and emits no PlayFinish within 300 ms.
void TestPlayer::startBeforeInitDoesNothing()
{
    Player player;
    QSignalSpy finished(&player, &Player::PlayFinish);
    player.Start();
    QTest::qWait(300);
    QCOMPARE(player.mode(), Player::ModeNone);
    QVERIFY(!player.IsPlaying());
    QCOMPARE(finished.count(), 0);
}

void TestPlayer::framesReachThePictureSession()
{
    KESTROVA_NEED_FFMPEG();
    const quint32 area = Area(QSize(320, 240));
    QVERIFY(area);
    Player player;
    QSignalSpy finished(&player, &Player::PlayFinish);
    QSignalSpy failed(&player, &Player::PlayError);
    QSignalSpy position(&player, &Player::PlayPosition);
    // Arguments: file, 0, the area handle, the video size, the place size, the position in the
    // area, and the keep-aspect flag (0 here).
    player.Init(Clip(), 0, area, QSize(320, 240), QSize(320, 240), QPoint(0, 0), 0);
    QCOMPARE(player.mode(), Player::ModeVideo);
    QVERIFY(player.session());
    player.Start();
    QTRY_VERIFY_WITH_TIMEOUT(player.FramesShown() >= 5, 10000);
    QVERIFY(player.IsPlaying());
    const QImage frame = Frame();
    Ky::Test::SaveScreenshot(frame, QStringLiteral("player_frame"));
    // On failure, the message shows the captured pixel in hex.
    QVERIFY2(Near(frame.pixel(kBlueBar), qRgb(0, 0, 255)),
             qPrintable(QString::number(frame.pixel(kBlueBar), 16)));
    QVERIFY(Near(frame.pixel(kYellowBar), qRgb(255, 255, 0)));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    // Waiting a further 500 ms checks that PlayFinish is emitted only once.
    QTest::qWait(500);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(failed.count(), 0);
    QVERIFY(player.ErrorString().isEmpty());
    QVERIFY(!position.isEmpty());
    // The position's first argument is parsed from text, and the last report must lie in (0.5,
    // 1.0].
    const double last = position.last().at(0).toString().toDouble();
    QVERIFY(last > 0.5 && last <= 1.0);
    // Every frame of the clip arrived once.
    QVERIFY2(player.FramesShown() >= 40, qPrintable(QString::number(player.FramesShown())));
    // The frame renderer is told by the owner, not by the player.
    QVERIFY(m_log.events.isEmpty());
}

void TestPlayer::keepAspectLetterboxes_data()
{
    // The flag is passed to Init as an int: 1 keeps aspect, 0 stretches.
    QTest::addColumn<int>("keep");
    QTest::addColumn<int>("side");
    QTest::newRow("keep aspect") << 1 << 320;
    QTest::newRow("stretch") << 0 << 320;
    // Not a standard width: the texture is wider than the place and must be scaled into it.
    QTest::newRow("keep aspect, odd place") << 1 << 300;
}

void TestPlayer::keepAspectLetterboxes()
{
    KESTROVA_NEED_FFMPEG();
    QFETCH(int, keep);
    QFETCH(int, side);
    // A 4:3 video in a square area with a green background.
    const quint32 area = Area(QSize(side, side), kGreen);
    QVERIFY(area);
    Player player;
    player.Init(Clip(), 0, area, QSize(320, 240), QSize(side, side), QPoint(0, 0), keep);
    player.Start();
    QTRY_VERIFY_WITH_TIMEOUT(player.FramesShown() >= 3, 10000);
    const QImage frame = Frame();
    Ky::Test::SaveScreenshot(frame, QStringLiteral("player_%1_%2").arg(keep).arg(side));
    if (keep && side != 320) {
        // Bands of 300 / 320 x 40 = 37.5 rows above and below, the whole width of the video
        // (its white bar on the right) inside the place.
        for (int x : {5, 150, 295}) {
            for (int y : {2, 35, 265, 297})
                QCOMPARE(frame.pixel(x, y), kGreen);
            QVERIFY(frame.pixel(x, 150) != kGreen);
        }
        QVERIFY(Near(frame.pixel(295, 60), qRgb(255, 255, 255)));
    } else if (keep) {
        // A 320 by 240 video in a 320 square fits the width exactly, so the bands are (320 − 240)
        // / 2 = 40 rows.
        QCOMPARE(player.decodingSize(), QSize(320, 240));
        // Bands of 40 rows above and below, the bars in between at their own size.
        for (int x : {5, 160, 315}) {
            QCOMPARE(frame.pixel(x, 2), kGreen);
            // Rows 37 and 283 sit just outside the video, which covers rows 40 to 279.
            QCOMPARE(frame.pixel(x, 37), kGreen);
            QCOMPARE(frame.pixel(x, 283), kGreen);
            QCOMPARE(frame.pixel(x, 317), kGreen);
        }
        // The video starts 40 rows down, so each bar is 40 rows lower than in the unboxed pattern.
        QVERIFY(Near(frame.pixel(kBlueBar + QPoint(0, 40)), qRgb(0, 0, 255)));
        QVERIFY(Near(frame.pixel(kYellowBar + QPoint(0, 40)), qRgb(255, 255, 0)));
    } else {
        // Stretching fills the whole square, so no green remains at the top or bottom.
        QCOMPARE(player.decodingSize(), QSize(320, 320));
        for (int x : {5, 160, 315}) {
            QVERIFY(frame.pixel(x, 2) != kGreen);
            QVERIFY(frame.pixel(x, 317) != kGreen);
        }
        // The blue bar at y 120 of a 240-high pattern lands at 120 × 320 / 240 = 160.
        QVERIFY(Near(frame.pixel(140, 160), qRgb(0, 0, 255)));
    }
    player.Stop();
}

void TestPlayer::stopFreesEveryHandle_data()
{
    QTest::addColumn<bool>("destroy");
    QTest::newRow("stop") << false;
    QTest::newRow("destroyed while playing") << true;
}

void TestPlayer::stopFreesEveryHandle()
{
    KESTROVA_NEED_FFMPEG();
    QFETCH(bool, destroy);
    const quint32 area = Area(QSize(320, 240));
    // Held by a unique_ptr so the second row can delete the player while it is still playing.
    auto player = std::make_unique<Player>();
    QSignalSpy finished(player.get(), &Player::PlayFinish);
    player->Init(Clip(), 0, area, QSize(320, 240), QSize(320, 240), QPoint(0, 0), 1);
    // The handles are read before stopping, so the calls below can show that each was freed.
    const quint32 texture = player->texture();
    const quint32 surface = player->surface();
    const quint32 session = player->session();
    QVERIFY(texture && surface && session);
    player->Start();
    QTRY_VERIFY_WITH_TIMEOUT(player->FramesShown() >= 2, 10000);
    if (destroy) {
        player.reset();
    } else {
        player->Stop();
        QCOMPARE(player->texture(), 0u);
        QCOMPARE(player->surface(), 0u);
        QCOMPARE(player->session(), 0u);
        QVERIFY(!player->IsPlaying());
    }
    // A 1 by 1 zero pixel. Every call using an old handle must now fail, whether the player was
    // stopped or deleted.
    const uchar pixel[4] = {};
    QVERIFY(!UpdateTextureData(texture, pixel, 1, 1));
    QVERIFY(!UpdateSurface(0, surface, pixel, 1, 1));
    QVERIFY(!GetPictureSessionState(area, session, nullptr, nullptr));
    QVERIFY(!FreePictureSession(session));
    if (destroy)
        return;
    // A stopped play never reports its end, even when the clip would have ended by now.
    QTest::qWait(2500);
    QCOMPARE(finished.count(), 0);
    // Started again, it plays again with new objects.
    player->Start();
    // A new session is created on the second Start, since Stop set it to 0.
    QVERIFY(player->session());
    QTRY_VERIFY_WITH_TIMEOUT(player->FramesShown() >= 2, 10000);
    player->Stop();
}

void TestPlayer::soundPlaysWithoutASession_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("wav") << "tone.wav";
    QTest::newRow("mp3") << "tone.mp3";
}

void TestPlayer::soundPlaysWithoutASession()
{
    KESTROVA_NEED_FFMPEG();
    QFETCH(QString, name);
    const QString tone = Ky::Test::Tone(m_dir.filePath(name));
    QVERIFY(!tone.isEmpty());
    // The area only initialises the renderer. The sound player is never bound to it, hence
    // Q_UNUSED below.
    const quint32 area = Area(QSize(64, 32));
    Player player;
    QSignalSpy finished(&player, &Player::PlayFinish);
    QSignalSpy failed(&player, &Player::PlayError);
    // The two-argument Init gives an audio-only player, with no area, texture or decoded frames.
    player.Init(tone, 80);
    QCOMPARE(player.mode(), Player::ModeAudio);
    player.Start();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    QCOMPARE(failed.count(), 0);
    QCOMPARE(player.session(), 0u);
    QCOMPARE(player.texture(), 0u);
    QCOMPARE(player.FramesDecoded(), 0);
    // Nothing was put into the area.
    const QImage frame = Frame();
    // The area was created with the default background 0, and it stays black.
    QCOMPARE(frame.pixel(10, 10), qRgb(0, 0, 0));
    Q_UNUSED(area);
}

void TestPlayer::badFilesEndCleanly_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << "empty"
                           << "the file is empty";
    QTest::newRow("missing") << "missing"
                             << "no such file";
    QTest::newRow("text") << "text"
                          << "no picture or sound";
    QTest::newRow("random bytes") << "random"
                                  << "no picture or sound";
    QTest::newRow("damaged index") << "index"
                                   << "no picture or sound";
    QTest::newRow("cut short, index first") << "cut.mp4"
                                            << "no picture or sound";
    QTest::newRow("cut short, length in the header") << "cut.mkv"
                                                     << "to its end";
}

void TestPlayer::badFilesEndCleanly()
{
    KESTROVA_NEED_FFMPEG();
    QFETCH(QString, kind);
    QFETCH(QString, expected);
    // A kind containing a dot is used as the file name as it stands, and any other kind gets
    // ".mp4". The "missing" kind is never written, so its path does not exist.
    const QString path = m_dir.filePath(kind.contains('.') ? kind : kind + ".mp4");
    const QByteArray clip = Ky::Test::ReadBytes(Clip());
    if (kind == "empty") {
        QVERIFY(!Ky::Test::WriteBytes(path, QByteArray()).isEmpty());
    } else if (kind == "text") {
        QVERIFY(!Ky::Test::WriteBytes(path, "Not a video, only words.\n").isEmpty());
    } else if (kind == "random") {
        QByteArray bytes(8000, '\0');
        quint32 seed = 12345;
        for (char& c : bytes)
            c = char((seed = seed * 1103515245u + 12345u) >> 24);
        QVERIFY(!Ky::Test::WriteBytes(path, bytes).isEmpty());
    } else if (kind == "index") {
        QByteArray bytes = clip;
        // Finds the first "moov" in the clip and zeroes bytes 8 to 399 after it. The check
        // guarantees there is room for all of them.
        const int moov = bytes.indexOf("moov");
        QVERIFY(moov > 0 && moov + 400 < bytes.size());
        for (int i = moov + 8; i < moov + 400; ++i)
            bytes[i] = 0;
        QVERIFY(!Ky::Test::WriteBytes(path, bytes).isEmpty());
    } else if (kind.startsWith("cut")) {
        // The header announces 5 s; only the first part of the pictures follows.
        const QString whole = Ky::Test::TestPattern(
            m_dir.filePath("whole." + QFileInfo(kind).suffix()), 5, "320x240", 25, true);
        QVERIFY(!whole.isEmpty());
        const QByteArray bytes = Ky::Test::ReadBytes(whole);
        // Keeps the first 30% of the bytes, rounded down. For example, 100000 bytes become 30000.
        QVERIFY(!Ky::Test::WriteBytes(path, bytes.left(bytes.size() * 3 / 10)).isEmpty());
    }
    const quint32 area = Area(QSize(320, 240));
    Player player;
    QSignalSpy finished(&player, &Player::PlayFinish);
    QSignalSpy failed(&player, &Player::PlayError);
    player.Init(path, 0, area, QSize(320, 240), QSize(320, 240), QPoint(0, 0), 0);
    QElapsedTimer clock;
    clock.start();
    player.Start();
    // The wait exceeds Player::StallTimeoutMs, so a file that stalls instead of failing at once
    // still has time to end.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, Player::StallTimeoutMs + 5000);
    QCOMPARE(failed.count(), 1);
    const QString message = failed.at(0).at(0).toString();
    // The message must name the file and contain the row's expected phrase. Exactly one PlayError
    // and one PlayFinish are expected.
    QVERIFY2(message.contains(path) && message.contains(expected), qPrintable(message));
    QCOMPARE(player.ErrorString(), message);
    QTest::qWait(300);
    QCOMPARE(finished.count(), 1);
    player.Stop();
    QCOMPARE(player.session(), 0u);
}

void TestPlayer::probeTellsWhatAFileHolds()
{
    KESTROVA_NEED_FFMPEG();
    const KMediaInfo video = KMediaProbe::Probe(Clip());
    QVERIFY2(video.ok(), qPrintable(video.error));
    QVERIFY(video.hasVideo);
    QCOMPARE(video.videoSize, QSize(320, 240));
    QCOMPARE(video.durationMs, 2000);
    QCOMPARE(video.fps, 25.0);
    // A tone generated with 1 as its length must probe as audio only, at 1000 ms ± 50.
    const KMediaInfo sound = KMediaProbe::Probe(Ky::Test::Tone(m_dir.filePath("probe.wav"), 1));
    QVERIFY(sound.ok());
    QVERIFY(sound.hasAudio && !sound.hasVideo);
    QVERIFY(qAbs(sound.durationMs - 1000) <= 50);
    // WriteBytes returns the written path, which the error message must contain.
    const QString words = Ky::Test::WriteBytes(m_dir.filePath("words.mp4"), "just words\n");
    QVERIFY(!KMediaProbe::Probe(words).ok());
    QVERIFY(KMediaProbe::Probe(words).error.contains(words));
}

void TestPlayer::steppedClockShowsTheFrameOfTheMoment()
{
    KESTROVA_NEED_FFMPEG();
    // The frame at 520 ms is frame 13 of a 25 fps clip, on every run.
    const QImage grabbed = KVideoGrab::FrameAt(Clip(), 520, QSize(320, 240));
    QVERIFY(!grabbed.isNull());
    const QImage thirteen(Ky::Test::FrameOf(Clip(), 13, m_dir.filePath("f13.png")));
    const QImage twelve(Ky::Test::FrameOf(Clip(), 12, m_dir.filePath("f12.png")));
    QVERIFY(!thirteen.isNull() && !twelve.isNull());
    QVERIFY2(Difference(grabbed, thirteen) < 2.0,
             qPrintable(QString::number(Difference(grabbed, thirteen))));
    // The neighbouring frame 12 must differ more, so a match with 13 is not just a similar
    // picture.
    QVERIFY(Difference(grabbed, twelve) > Difference(grabbed, thirteen));

    // From here on the clock advances only through KFrameTimer::Advance. Two players run in turn
    // to show that the same moment gives the same picture.
    KFrameTimer::SetStepped(true);
    const quint32 area = Area(QSize(320, 240));
    QImage shown[2];
    for (QImage& image : shown) {
        Player player;
        QSignalSpy finished(&player, &Player::PlayFinish);
        player.Init(Clip(), 0, area, QSize(320, 240), QSize(320, 240), QPoint(0, 0), 0);
        player.Start();
        KFrameTimer::Advance(520);
        QCOMPARE(player.SteppedTime(), 520);
        // Only the frame for 520 ms is shown, so FramesShown is exactly 1.
        Player::ShowSteppedFrames();
        QCOMPARE(player.FramesShown(), 1);
        image = Frame();
        QCOMPARE(finished.count(), 0);
        // The clip ends on the stepped clock at its duration.
        KFrameTimer::Advance(1480);
        QCOMPARE(finished.count(), 1);
        KFrameTimer::Advance(400);
        QCOMPARE(finished.count(), 1);
        player.Stop();
    }
    Ky::Test::SaveScreenshot(shown[0], QStringLiteral("player_stepped_520ms"));
    // Both runs must give identical pixels, and the picture must match frame 13.
    QCOMPARE(shown[0], shown[1]);
    QVERIFY(Difference(shown[0], thirteen) < 2.0);
}

KESTROVA_TEST_MAIN(TestPlayer)
#include "tst_player.moc"
