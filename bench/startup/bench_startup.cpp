// Start-up time of the real program: starts build/bin/kestrova with the demo project several
// times, each with a data root and instance key of its own, and times each run from process
// start to the line that KESTROVA_STARTUP_PROBE makes the program print once the main window
// is shown and the preview has composed its first frame with the opened program (the program
// then quits). Prints "figure: value unit" lines, the headline last.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Runs = 7;
constexpr int TimeoutMs = 30000;
const QByteArray ProbeLine = "startup-probe: first frame";

// Milliseconds from start to the probe line, or -1 when it did not come.
double RunOnce(const QString& program, const QString& project, int run)
{
    QTemporaryDir appDir;
    if (!appDir.isValid())
        return -1;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KESTROVA_APPDIR"), appDir.path());
    env.insert(
        QStringLiteral("KESTROVA_INSTANCE_KEY"),
        QStringLiteral("BenchStartup-%1-%2").arg(QCoreApplication::applicationPid()).arg(run));
    env.insert(QStringLiteral("KESTROVA_NET"), QStringLiteral("loopback"));
    env.insert(QStringLiteral("KESTROVA_NONINTERACTIVE"), QStringLiteral("1"));
    env.insert(QStringLiteral("KESTROVA_STARTUP_PROBE"), QStringLiteral("1"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());

    QElapsedTimer clock;
    clock.start();
    process.start(program, {project});
    QByteArray out;
    double elapsed = -1;
    while (elapsed < 0 && clock.elapsed() < TimeoutMs) {
        if (!process.waitForReadyRead(100) && process.state() == QProcess::NotRunning)
            break;
        out += process.readAllStandardOutput();
        if (out.contains(ProbeLine))
            elapsed = double(clock.nsecsElapsed()) / 1e6;
    }
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(2000);
    }
    return elapsed;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString bin = QCoreApplication::applicationDirPath();
    const QString program = bin + QStringLiteral("/kestrova");
    const QString project = bin + QStringLiteral("/demo/Demo.boo");
    if (!QFile::exists(program) || !QFile::exists(project)) {
        std::fprintf(stderr, "bench_startup: kestrova or the demo project is missing in %s\n",
                     qPrintable(bin));
        return 1;
    }
    // One run first that is not counted: it fills the file cache as any earlier start would.
    if (RunOnce(program, project, 0) < 0) {
        std::fprintf(stderr, "bench_startup: the program never composed its first frame\n");
        return 1;
    }
    std::vector<double> times;
    for (int run = 1; run <= Runs; ++run) {
        const double ms = RunOnce(program, project, run);
        if (ms < 0) {
            std::fprintf(stderr, "bench_startup: run %d never composed its first frame\n", run);
            return 1;
        }
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    std::printf("runs: %d\n", Runs);
    std::printf("min: %.1f ms\n", times.front());
    std::printf("max: %.1f ms\n", times.back());
    std::printf("startup median: %.1f ms\n", times.at(times.size() / 2));
    return 0;
}
