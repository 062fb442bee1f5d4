#pragma once

// Starts kestrova-ctrlsim for the device benchmarks and finds its controllers.

#include "ksearchservice.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUdpSocket>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace BenchSim {

// CPU seconds (user + system) a process has used so far, all its threads; -1 when unknown.
inline double CpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    const double ticks = double(sysconf(_SC_CLK_TCK));
    return (fields[11].toDouble() + fields[12].toDouble()) / ticks;
}

inline quint16 FreeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
    return probe.localPort();
}

// One emulator process with its state directory; ready once it listens.
class Emulator
{
public:
    explicit Emulator(const QStringList& flags, const QString& stateParent = QString())
        : state(stateParent.isEmpty() ? QDir::tempPath() + QStringLiteral("/bench-sim-XXXXXX")
                                      : stateParent + QStringLiteral("/bench-sim-XXXXXX")),
          port(FreeUdpPort())
    {
        process.setProgram(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/kestrova-ctrlsim"));
        process.setArguments(QStringList{QStringLiteral("--state"), state.path(),
                                         QStringLiteral("--search-port"), QString::number(port)} +
                             QStringList{QStringLiteral("--quiet")} + flags);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start();
    }
    ~Emulator()
    {
        process.kill();
        process.waitForFinished(5000);
    }
    // Once every controller listens (the "ready" line).
    bool Started()
    {
        // Without its own state directory the emulator would fall back on one that may hold
        // the set already, and a send would "finish" at once.
        if (!state.isValid()) {
            std::fprintf(stderr, "bench: cannot make a state directory (%s)\n",
                         qPrintable(state.errorString()));
            return false;
        }
        QByteArray out;
        QElapsedTimer clock;
        clock.start();
        while (!out.contains("ready ") && clock.elapsed() < 20000) {
            if (!process.waitForReadyRead(200) && process.state() == QProcess::NotRunning)
                return false;
            out += process.readAllStandardOutput();
        }
        return out.contains("ready ");
    }

    QTemporaryDir state;
    quint16 port;
    QProcess process;
};

// A search on the emulator's port; returns the milliseconds until `count` controllers were
// found, or -1 after timeoutMs.
inline qint64 FindAll(Ky::KSearchService& search, quint16 port, int count, int intervalMs,
                      int timeoutMs)
{
    search.SetSearchPort(port);
    search.SetInterval(intervalMs);
    QElapsedTimer clock;
    clock.start();
    search.start();
    while (clock.elapsed() < timeoutMs) {
        if (search.Devices().size() >= count)
            return clock.elapsed();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::usleep(200);
    }
    return -1;
}

} // namespace BenchSim
