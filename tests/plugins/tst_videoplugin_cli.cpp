/*
 * Checks the video plug-in end to end by running the command-line tool as a child process. A
 * generated test clip is added to a new project, decoded into PNG snapshots, and finally written
 * out as a send set. The steps share one temporary directory and must run in order, because each
 * step reads the files the one before it wrote. Each step checks the tool's exit code first and
 * prints its stderr on failure.
 */
#include "../cli/clirun.h"
#include "../playback/kclipfixture.h"
#include "ktestmain.h"

#include <QDir>
#include <QFile>
#include <QImage>

// Video contents made and shown through kestrova-cli: add, snapshot, generate.
using CliRun::Cli;
using CliRun::Result;

class TestVideoPluginCli : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void videoFrameInASnapshotAndTheFileInASendSet();

private:
    // Holds the clip, the project, the snapshots and the generated set, and lives as long as the
    // test object.
    QTemporaryDir m_dir;
};

void TestVideoPluginCli::videoFrameInASnapshotAndTheFileInASendSet()
{
    KESTROVA_NEED_FFMPEG();
    // The test only requires a non-empty path back, which it takes as success.
    const QString clip = Ky::Test::TestPattern(m_dir.filePath("bars.mp4"));
    QVERIFY(!clip.isEmpty());
    const QString project = m_dir.filePath("video.boo");
    // The 320x240 size given here is the size the snapshot checks expect below.
    Result r = Cli({"new", "--model", "Q741", "--size", "320x240", "--force", project});
    QVERIFY2(r.code == 0, r.err.constData());
    r = Cli({"add", project, clip});
    QVERIFY2(r.code == 0, r.err.constData());
    // The add command prints the content type and the clip's base name without its extension.
    QCOMPARE(r.out.trimmed(), QByteArray("KY_Video_Plugin bars"));

    // A frame from a real decode, the same every time.
    QImage frames[2];
    // Two snapshots at the same moment must match pixel for pixel, so decoding has to give the
    // same frame every time.
    for (int i = 0; i < 2; ++i) {
        const QString png = m_dir.filePath(QStringLiteral("frame%1.png").arg(i));
        r = Cli({"snapshot", project, "--at", "520", png});
        QVERIFY2(r.code == 0, r.err.constData());
        frames[i] = QImage(png).convertToFormat(QImage::Format_RGB32);
    }
    Ky::Test::SaveScreenshot(frames[0], QStringLiteral("cli_video_frame"));
    QCOMPARE(frames[0].size(), QSize(320, 240));
    QCOMPARE(frames[0], frames[1]);
    // A point near the centre of the frame must be strongly blue; on failure the pixel is printed
    // in hex.
    const QRgb blue = frames[0].pixel(140, 120);
    QVERIFY2(qBlue(blue) > 200 && qRed(blue) < 40 && qGreen(blue) < 40,
             qPrintable(QString::number(blue, 16)));
    // Another moment shows another frame (the pattern's gradient moves).
    const QString later = m_dir.filePath("later.png");
    r = Cli({"snapshot", project, "--at", "1500", later});
    QVERIFY2(r.code == 0, r.err.constData());
    QVERIFY(QImage(later).convertToFormat(QImage::Format_RGB32) != frames[0]);

    const QString out = m_dir.filePath("set");
    r = Cli({"generate", project, out});
    QVERIFY2(r.code == 0, r.err.constData());
    // The set must hold exactly one video, and it must be a byte-for-byte copy of the clip.
    const QStringList videos = QDir(out).entryList({"*.mp4"}, QDir::Files);
    QCOMPARE(videos.size(), 1);
    QCOMPARE(Ky::Test::ReadBytes(QDir(out).filePath(videos[0])), Ky::Test::ReadBytes(clip));
    QFile config(QDir(out).filePath("config.boo"));
    QVERIFY(config.open(QIODevice::ReadOnly));
    // The set's config refers to the video by its file name with the four-character ".mp4"
    // removed.
    QVERIFY(config.readAll().contains(videos[0].chopped(4).toUtf8()));
}

KESTROVA_TEST_MAIN(TestVideoPluginCli)
#include "tst_videoplugin_cli.moc"
