// The preview window at work: the real KShow and play manager playing a 1920 x 1080 screen of
// 16 areas, each moving two pictures in and out without pause, for 10 s of wall-clock time on
// one core. Prints "figure: value unit" lines, the headline last. A bare clock on the same core
// runs as long afterwards, as the reference for what the machine itself lets through. With
// BENCH_DEBUG_LATE set it also prints when each late frame came and every event that held the
// GUI thread longer than 15 ms.

#include "kcontrollernode.h"
#include "keffectnode.h"
#include "kframenode.h"
#include "kpluginmanager.h"
#include "kscenenode.h"
#include "kshow.h"
#include "playmanager.h"
#include "scenerender.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <sched.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace Ky;

namespace {

constexpr int Width = 1920;
constexpr int Height = 1080;
constexpr int Columns = 4;
constexpr int Rows = 4;
constexpr int Interval = 40; // the preview's frame period
constexpr int RunMs = 10000;

void PinToOneCore()
{
    const int cpu = sched_getcpu();
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu < 0 ? 0 : cpu, &set);
    if (sched_setaffinity(0, sizeof(set), &set) != 0)
        std::fprintf(stderr, "bench_preview: could not pin to one core\n");
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}

double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Nanoseconds this thread has waited for a core while it could run: what other processes on
// a busy machine cost the frame clock.
double RunQueueWaitSeconds()
{
    QFile file(QStringLiteral("/proc/thread-self/schedstat"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = file.readAll().simplified().split(' ');
    return fields.size() >= 2 ? fields.at(1).toDouble() / 1e9 : 0;
}

QString SavePicture(const QTemporaryDir& dir, QSize size, int seed)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor::fromHsv((seed * 47) % 360, 200, 255));
    gradient.setColorAt(1, QColor::fromHsv((seed * 47 + 120) % 360, 255, 160));
    painter.fillRect(image.rect(), gradient);
    painter.end();
    const QString path = dir.filePath(QStringLiteral("picture%1.png").arg(seed));
    return image.save(path, "PNG") ? path : QString();
}

struct LateCount
{
    int late = 0;
    qint64 longest = 0;
};

// Counts gaps longer than two periods between consecutive times (ns).
LateCount CountLate(const std::vector<qint64>& times, const char* label)
{
    LateCount count;
    for (size_t i = 1; i < times.size(); ++i) {
        const qint64 gap = times[i] - times[i - 1];
        count.longest = std::max(count.longest, gap);
        if (gap > 2LL * Interval * 1000000LL) {
            ++count.late;
            if (qEnvironmentVariableIsSet("BENCH_DEBUG_LATE"))
                std::printf("%s late at %.0f ms: %.1f ms\n", label, (times[i] - times[0]) / 1e6,
                            gap / 1e6);
        }
    }
    return count;
}

// What the machine itself gives: a bare clock on the same core that sleeps to each frame's
// deadline and works 6 ms, as long as the measured run. Frames it misses are not the
// preview's doing (a virtual machine's stolen time, other processes).
LateCount ReferenceClock()
{
    std::vector<qint64> times;
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < RunMs / Interval; ++i) {
        next.tv_nsec += Interval * 1000000L;
        if (next.tv_nsec >= 1000000000L) {
            next.tv_nsec -= 1000000000L;
            ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
        const qint64 start = clock.nsecsElapsed();
        volatile unsigned spin = 0;
        while (clock.nsecsElapsed() - start < 6000000)
            spin = spin + 1;
        times.push_back(clock.nsecsElapsed());
    }
    return CountLate(times, "reference");
}

// Counts the frames the window paints and the gaps between them.
class PaintClock : public QObject
{
public:
    explicit PaintClock(QObject* parent) : QObject(parent) { m_clock.start(); }

    void Reset()
    {
        m_times.clear();
        m_clock.restart();
    }
    const std::vector<qint64>& times() const { return m_times; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_times.push_back(m_clock.nsecsElapsed());
        return false;
    }

private:
    QElapsedTimer m_clock;
    std::vector<qint64> m_times;
};

// With BENCH_DEBUG_LATE set: every event that keeps the GUI thread longer than 15 ms.
class TimedApplication : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        if (!m_debug)
            return QApplication::notify(receiver, event);
        QElapsedTimer timer;
        timer.start();
        const int type = event->type();
        const char* name = receiver->metaObject()->className();
        const char* parent =
            receiver->parent() ? receiver->parent()->metaObject()->className() : "";
        const bool result = QApplication::notify(receiver, event);
        if (timer.elapsed() > 15)
            std::printf("slow event %d to %s (in %s): %lld ms\n", type, name, parent,
                        static_cast<long long>(timer.elapsed()));
        return result;
    }

private:
    bool m_debug = qEnvironmentVariableIsSet("BENCH_DEBUG_LATE");
};

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir data;
    if (!qEnvironmentVariableIsSet("KESTROVA_APPDIR"))
        qputenv("KESTROVA_APPDIR", data.path().toLocal8Bit());
    TimedApplication app(argc, argv);
    PinToOneCore();

    KPluginManager* plugins = KPluginManager::instance();
    std::unique_ptr<KControllerNode> screen(
        qobject_cast<KControllerNode*>(plugins->Create("KY_Screen_Plugin")));
    if (!screen) {
        std::fprintf(stderr, "bench_preview: the plug-ins are missing (run from build/bin)\n");
        return 1;
    }
    screen->SetDeviceModel(QStringLiteral("Q741"));
    screen->SetSize(QSize(Width, Height), QSize(0, 0));
    auto* program = qobject_cast<KSceneNode*>(plugins->Create("KY_OrdinaryScene_Plugin"));
    screen->AddChild(program);
    program->SetPlayMode(KSceneNode::PLAY_LOOP);
    program->SetPlayTimes(1000);
    program->SetBgMode(KSceneNode::BG_COLOR);
    program->SetBgColor(Qt::black);

    const int w = Width / Columns;
    const int h = Height / Rows;
    for (int i = 0; i < Columns * Rows; ++i) {
        auto* area = qobject_cast<KFrameNode*>(plugins->Create("KY_Frame_Plugin"));
        program->AddChild(area);
        area->SetRect(QRect((i % Columns) * w, (i / Columns) * h, w, h));
        for (int p = 0; p < 2; ++p) {
            auto* picture = qobject_cast<KEffectNode*>(plugins->Create("KY_Image_Plugin"));
            picture->SetFilePath(QStringLiteral("Photo"), SavePicture(data, {w, h}, i * 2 + p),
                                 QString());
            // Moves in from each side, out again, no hold: something moves all the time.
            const int effect = 1 + (i + p) % 4;
            picture->SetDispEffect(effect);
            picture->SetClearEffect(effect);
            picture->SetDispTime(4);
            picture->SetClearTime(4);
            picture->SetHoldTime(0);
            area->AddChild(picture);
        }
    }

    KShow* show = KShow::instance();
    if (!show->IsRendererReady())
        return 1;
    show->SelectNodeChang(program);
    // The window takes the screen's size; the program is shown once the service restores.
    QElapsedTimer wait;
    wait.start();
    while (show->OrdinaryScene() != program && wait.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (show->size() != QSize(Width, Height) || show->OrdinaryScene() != program) {
        std::fprintf(stderr, "bench_preview: the preview did not show the program\n");
        return 1;
    }
    PlayManager::instance()->Play();

    auto* clock = new PaintClock(show);
    show->installEventFilter(clock);
    // A second to settle (the pictures are prepared at their size on first use), then measure.
    QTimer::singleShot(1000, &app, [] { QCoreApplication::exit(0); });
    app.exec();
    clock->Reset();
    const double cpuStart = CpuSeconds();
    const double waitStart = RunQueueWaitSeconds();
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(RunMs, Qt::PreciseTimer, &app, [] { QCoreApplication::exit(0); });
    app.exec();
    const double seconds = wall.nsecsElapsed() / 1e9;
    const double cpu = CpuSeconds() - cpuStart;
    const double waited = RunQueueWaitSeconds() - waitStart;

    const std::vector<qint64>& times = clock->times();
    const LateCount preview = CountLate(times, "preview");
    const LateCount reference = ReferenceClock();
    const double fps = double(times.size()) / seconds;
    std::printf("screen: %dx%d px\n", Width, Height);
    std::printf("areas: %d moving\n", Columns * Rows);
    std::printf("interval: %d ms\n", Interval);
    std::printf("run: %.2f s\n", seconds);
    std::printf("frames: %zu frames\n", times.size());
    std::printf("longest gap: %.1f ms\n", preview.longest / 1e6);
    std::printf("reference clock longest gap: %.1f ms\n", reference.longest / 1e6);
    std::printf("reference clock late frames: %d frames\n", reference.late);
    std::printf("late frames: %d frames\n", preview.late);
    std::printf("waiting for a core: %.3f s/s\n", waited / seconds);
    std::printf("cpu: %.3f s/s\n", cpu / seconds);
    std::printf("frames composed: %.1f frames/s\n", fps);

    // What the window showed at the end, for people to look at.
    const QString shots = qEnvironmentVariable("KESTROVA_SCREENSHOT_DIR");
    if (!shots.isEmpty())
        show->grab()
            .toImage()
            .scaled(Width / 2, Height / 2)
            .save(shots + QStringLiteral("/bench_preview.png"), "PNG");

    PlayManager::Destroy();
    KShow::Destroy();
    screen.reset();
    KPluginManager::Destroy();
    return 0;
}
