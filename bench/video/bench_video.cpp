// Frame delivery of the video player: a 25 fps 1920 x 1080 clip of 10 s (made with ffmpeg's
// test pattern unless a clip is given) played at rate 1 into a 1920 x 1080 area of the render
// service, whose frame clock composes at 40 ms meanwhile. Counts the frames libvlc decoded and
// the frames that went to the render service, stretched and with keep-aspect. Prints
// "figure: value unit" lines, the headline (frames lost) last.

#include "kmediaprobe.h"
#include "player.h"
#include "scenerender.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>

using namespace Ky;

namespace {

// Sums user and system time of the whole benchmark process, so the work of every thread in it
// counts, including the player's decoding threads and the render service; microseconds of both
// parts are added before dividing by 1e6.
double CpuSeconds()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The figures of one playback: frames the player reports as decoded and as delivered, wall and CPU
// time of the run, and whether the player signalled the end of the clip.
struct Run
{
    int decoded = 0;
    int shown = 0;
    qint64 wallMs = 0;
    double cpu = 0;
    bool finished = false;
};

// Plays the clip once into the given render area and blocks in a local event loop until PlayFinish
// or a 30 s limit, whichever comes first; `keep` picks keep-aspect (1) or stretched (0).
Run Play(const QString& clip, const QSize& video, quint32 area, int keep)
{
    Run run;
    Player player;
    QEventLoop loop;
    QObject::connect(&player, &Player::PlayFinish, &loop, [&] {
        run.finished = true;
        loop.quit();
    });
    // The limit stops a player that never signals the end; `finished` then stays false and main
    // marks the run as "did not finish".
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    player.Init(clip, 0, area, video, QSize(1920, 1080), QPoint(0, 0), keep);
    // CPU and wall clocks start after Init, so only the playback itself is measured.
    const double cpu = CpuSeconds();
    QElapsedTimer clock;
    clock.start();
    player.Start();
    loop.exec();
    run.wallMs = clock.elapsed();
    run.cpu = CpuSeconds() - cpu;
    run.decoded = player.FramesDecoded();
    run.shown = player.FramesShown();
    if (!player.ErrorString().isEmpty())
        std::printf("error: %s\n", qPrintable(player.ErrorString()));
    player.Stop();
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    QString clip = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (clip.isEmpty()) {
        clip = dir.filePath(QStringLiteral("bench_1080p25.mp4"));
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                      "testsrc=duration=10:size=1920x1080:rate=25", "-pix_fmt", "yuv420p",
                      "-preset", "veryfast", clip});
        if (!ffmpeg.waitForFinished(300000) || ffmpeg.exitCode() != 0) {
            std::printf("cannot make the clip with ffmpeg\n");
            return 1;
        }
    }
    const KMediaInfo info = KMediaProbe::Probe(clip);
    if (!info.ok()) {
        std::printf("%s\n", qPrintable(info.error));
        return 1;
    }
    std::printf("clip: %dx%d, %.2f fps, %lld ms\n", info.videoSize.width(), info.videoSize.height(),
                info.fps, info.durationMs);
    // Frames the clip should hold, rounded to the nearest whole frame: 10000 ms at 25 fps gives
    // 10000 * 25 / 1000 + 0.5 = 250.5, truncated to 250.
    const int expected = int(info.durationMs * info.fps / 1000.0 + 0.5);

    QObject window;
    if (!CreateRenderer() || !InitRenderer(&window, 1920, 1080, 40) || !StartRenderer()) {
        std::printf("the render service did not start\n");
        return 1;
    }
    // One area session is registered once and used by both runs.
    const quint32 area =
        RegisterAreaSession(CreateAreaSession(0, 0, 1920, 1080, 255, -1, 0, 0, 0, 0, 0, 0));

    int lost = 0;
    // Keep-aspect is played first, then stretched.
    for (int keep : {1, 0}) {
        const Run run = Play(clip, info.videoSize, area, keep);
        const char* mode = keep ? "keep-aspect" : "stretched";
        std::printf("%s: frames in the clip: %d\n", mode, expected);
        std::printf("%s: frames decoded: %d\n", mode, run.decoded);
        std::printf("%s: frames delivered: %d\n", mode, run.shown);
        std::printf("%s: play time: %lld ms%s\n", mode, run.wallMs,
                    run.finished ? "" : " (did not finish)");
        // CPU seconds as a share of wall time: 2 s of CPU over a 10000 ms run gives 100 * 2 * 1000
        // / 10000 = 20 %; qMax keeps a zero wall time from dividing by zero.
        std::printf("%s: CPU: %.2f s (%.0f%% of one core)\n", mode, run.cpu,
                    100.0 * run.cpu * 1000.0 / qMax<qint64>(1, run.wallMs));
        // The headline adds up the frames lost in both modes.
        lost += run.decoded - run.shown;
    }
    DestroyRenderer();
    std::printf("frames lost at rate 1 (decoded, not delivered): %d frames\n", lost);
    return 0;
}
