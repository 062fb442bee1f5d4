#pragma once

// An emulator process on a search port of its own and a search service pointed at it, for the
// tests that talk to controllers.

#include "kctrlsimprocess.h"
#include "kdevnetprotocol.h"
#include "ksearchservice.h"
#include "ksendfileinfo.h"
#include "ktcpclient.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

namespace SimRig {

using namespace Ky;

using Ky::Test::FreeUdpPort;

// One kestrova-ctrlsim process on a search port of its own, with its state directory.
class Sim : public Ky::Test::CtrlSimProcess
{
public:
    explicit Sim(const QStringList& extra) : CtrlSimProcess(extra) {}
    // Waits for the line that says all controllers listen.
    bool WaitReady()
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 10000) {
            while (process.canReadLine()) {
                const QByteArray line = process.readLine();
                log += line;
                if (line.startsWith("ready "))
                    return true;
            }
            if (!process.waitForReadyRead(200) && process.state() == QProcess::NotRunning)
                return false;
        }
        return false;
    }
    // Everything printed so far (waits until the emulator has been quiet for 100 ms).
    QByteArray Log()
    {
        do
            log += process.readAllStandardOutput();
        while (process.waitForReadyRead(100));
        return log;
    }

    QByteArray log;
};

// A search service pointed at one emulator, fast rounds.
inline void StartSearch(KSearchService& service, quint16 port)
{
    service.SetSearchPort(port);
    service.SetInterval(100);
    service.start();
}

// An emulator and a search service pointed at it.
struct Rig
{
    explicit Rig(const QStringList& flags) : sim(flags) {}
    // True once the emulator runs and the search found `count` controllers.
    bool Found(int count = 1, int timeoutMs = 10000)
    {
        if (!sim.WaitReady())
            return false;
        StartSearch(search, sim.port);
        return QTest::qWaitFor([&] { return search.Devices().size() == count; }, timeoutMs);
    }
    // Points a request at the first controller found (unless it names one) and initialises it.
    bool Attach(KTcpClient& client)
    {
        if (client.device_id.isEmpty())
            client.device_id = search.Devices().first().id;
        client.SetSearchService(&search);
        return client.Init();
    }
    QString Dir(const QString& id) const { return sim.state.path() + "/" + id; }

    Sim sim;
    KSearchService search;
};

inline KSendFileInfo WriteFile(const QString& dir, const QByteArray& content, const QString& suffix)
{
    const QString md5 = QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex();
    const QString path = dir + "/" + md5 + suffix;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
    return {path, md5};
}

inline QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline QByteArray Noise(int size, int seed)
{
    QByteArray b(size, Qt::Uninitialized);
    quint32 x = quint32(seed) * 2654435761u + 1;
    for (int i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        b[i] = char(x >> 16);
    }
    return b;
}

} // namespace SimRig
