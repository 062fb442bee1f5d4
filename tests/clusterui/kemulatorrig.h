#pragma once

// Controller emulators for the send tests: kestrova-ctrlsim processes on search ports of their
// own, the program's search service pointed at them, and a relay that lets one search reach
// several emulators (each emulator takes its fault flags for all its controllers).

#include "kctrlsimprocess.h"
#include "ksearchservice.h"

#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

#include <csignal>
#include <sys/types.h>

namespace Ky::Test {

class Emulator : public CtrlSimProcess
{
public:
    explicit Emulator(const QStringList& flags) : CtrlSimProcess(flags) {}
    ~Emulator() { Resume(); }

    // True once every controller listens.
    bool Ready()
    {
        return QTest::qWaitFor([this] { return Events().contains("\nready "); }, 10000);
    }
    // Everything the emulator printed so far, one event a line.
    QByteArray Events()
    {
        m_log += process.readAllStandardOutput();
        return m_log;
    }
    QStringList EventLines(const QByteArray& start, qsizetype from = 0)
    {
        QStringList lines;
        for (const QByteArray& line : Events().mid(from).split('\n'))
            if (line.startsWith(start))
                lines << QString::fromUtf8(line);
        return lines;
    }
    QString FileOf(const QString& id, const QString& name) const
    {
        return state.path() + "/" + id + "/files/" + name;
    }
    // A stopped process still accepts connections (the system does that) but answers nothing.
    void Pause() { ::kill(pid_t(process.processId()), SIGSTOP); }
    void Resume()
    {
        if (process.state() == QProcess::Running)
            ::kill(pid_t(process.processId()), SIGCONT);
    }
    void Kill()
    {
        process.kill();
        process.waitForFinished(5000);
    }

private:
    QByteArray m_log;
};

// Hands every search datagram on to several emulators and their answers back.
class SearchRelay : public QObject
{
public:
    explicit SearchRelay(const QList<quint16>& targets) : m_targets(targets)
    {
        m_front.bind(QHostAddress(QHostAddress::LocalHost), 0);
        m_back.bind(QHostAddress(QHostAddress::LocalHost), 0);
        connect(&m_front, &QUdpSocket::readyRead, this, [this] {
            while (m_front.hasPendingDatagrams()) {
                const QNetworkDatagram d = m_front.receiveDatagram();
                m_client = d.senderAddress();
                m_clientPort = quint16(d.senderPort());
                for (quint16 port : std::as_const(m_targets))
                    m_back.writeDatagram(d.data(), QHostAddress(QHostAddress::LocalHost), port);
            }
        });
        connect(&m_back, &QUdpSocket::readyRead, this, [this] {
            while (m_back.hasPendingDatagrams()) {
                const QNetworkDatagram d = m_back.receiveDatagram();
                if (m_clientPort)
                    m_front.writeDatagram(d.data(), m_client, m_clientPort);
            }
        });
    }
    quint16 port() const { return m_front.localPort(); }

private:
    QList<quint16> m_targets;
    QUdpSocket m_front;
    QUdpSocket m_back;
    QHostAddress m_client;
    quint16 m_clientPort = 0;
};

// The program's search service, started anew on port with quick rounds.
inline KSearchService* SearchOn(quint16 port)
{
    KSearchService::Destroy();
    KSearchService* search = KSearchService::GetInstance();
    search->SetSearchPort(port);
    search->SetInterval(200);
    search->start();
    return search;
}

// Waits until the search knows count controllers.
inline bool Found(int count, int timeoutMs = 15000)
{
    return QTest::qWaitFor(
        [count] { return KSearchService::GetInstance()->Devices().size() >= count; }, timeoutMs);
}

} // namespace Ky::Test
