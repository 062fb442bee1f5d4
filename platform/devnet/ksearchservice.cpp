/*
 * Finds devices on the local network by UDP. A QThread singleton runs a worker that broadcasts a
 * search datagram each interval, or sends to localhost under the loopback rule, and parses the
 * answers. Answers are merged by device id into a mutex-guarded table that other threads copy
 * from. Before each round, devices unseen for m_lostAfterRounds intervals are marked offline.
 * Found and lost changes are signalled from the search thread.
 */
#include "ksearchservice.h"

#include "kdevnetprotocol.h"

#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QTimer>
#include <QUdpSocket>

namespace Ky {

// Set by GetInstance; cleared by Destroy or by the destructor of that same instance.
KSearchService* KSearchService::s_instance = nullptr;

// Lives on the search thread: owns the socket and the round timer.
class KSearchWorker : public QObject
{
public:
    // Built inside run, so its socket and timer belong to the search thread.
    explicit KSearchWorker(KSearchService* service) : m_service(service)
    {
        const bool loopback = protocol::LoopbackOnly();
        m_target = loopback ? QHostAddress(QHostAddress::LocalHost) : QHostAddress::Broadcast;
        if (!m_socket.bind(loopback ? QHostAddress(QHostAddress::LocalHost)
                                    : QHostAddress(QHostAddress::AnyIPv4),
                           0)) {
            qCWarning(lcDevnet) << "search socket:" << m_socket.errorString();
            // Without a socket no timer starts, and the thread just idles in exec.
            return;
        }
        connect(&m_socket, &QUdpSocket::readyRead, this, [this] { Read(); });
        connect(&m_timer, &QTimer::timeout, this, [this] { Round(); });
        // The interval is floored at 50 ms; the first round goes out at once.
        m_timer.start(qMax(50, service->m_intervalMs));
        Round();
    }

private:
    void Round()
    {
        // Lost checks run on the search thread, once per round.
        m_service->CheckLost();
        m_nonce = QRandomGenerator::global()->generate();
        // One datagram per round, to 127.0.0.1 under the loopback rule.
        m_socket.writeDatagram(protocol::EncodeSearch(m_nonce), m_target, m_service->m_port);
    }

    void Read()
    {
        // Bounded per wake-up so a flood cannot hold the thread.
        for (int i = 0; i < 256 && m_socket.hasPendingDatagrams(); ++i) {
            // Asking for one byte over the limit lets an oversized datagram arrive oversized, so
            // ParseSearchAnswer rejects it instead of reading a cut copy.
            const QNetworkDatagram d = m_socket.receiveDatagram(protocol::kMaxDatagram + 1);
            quint32 nonce = 0;
            KDeviceInfo info;
            if (!protocol::ParseSearchAnswer(d.data(), &nonce, &info)) {
                qCDebug(lcDevnet) << "ignored datagram from" << d.senderAddress();
                continue;
            }
            QHostAddress from = d.senderAddress();
            bool isV4 = false;
            // An IPv4-mapped sender is shown in dotted IPv4 form; other addresses keep their own
            // form.
            const QHostAddress v4(from.toIPv4Address(&isV4));
            info.host = (isV4 ? v4 : from).toString();
            m_service->Merge(info);
        }
    }

    KSearchService* m_service;
    QUdpSocket m_socket;
    QTimer m_timer;
    QHostAddress m_target;
    quint32 m_nonce = 0;
};

KSearchService* KSearchService::GetInstance()
{
    if (!s_instance)
        s_instance = new KSearchService;
    return s_instance;
}

void KSearchService::Destroy()
{
    delete s_instance;
    s_instance = nullptr;
}

KSearchService::KSearchService(QObject* parent) : QThread(parent), m_port(protocol::SearchPort())
{
}

KSearchService::~KSearchService()
{
    // The thread is stopped before the table is freed, since the worker merges into it.
    Stop();
    qDeleteAll(m_devices);
    if (s_instance == this)
        s_instance = nullptr;
}

void KSearchService::Stop()
{
    quit();
    wait();
}

void KSearchService::run()
{
    // The worker lives on run's stack and is destroyed when exec returns after quit.
    KSearchWorker worker(this);
    exec();
}

QList<KDeviceInfo> KSearchService::Devices() const
{
    // Copies are returned so callers never hold pointers into the locked table.
    QMutexLocker locker(&m_lock);
    QList<KDeviceInfo> copies;
    for (const KDeviceInfo* d : m_devices)
        copies << *d;
    return copies;
}

bool KSearchService::FindDevice(const QString& id, KDeviceInfo* info) const
{
    QMutexLocker locker(&m_lock);
    for (const KDeviceInfo* d : m_devices)
        if (d->id == id) {
            *info = *d;
            return true;
        }
    return false;
}

void KSearchService::Merge(const KDeviceInfo& info)
{
    bool found = false;
    {
        QMutexLocker locker(&m_lock);
        KDeviceInfo* record = nullptr;
        for (KDeviceInfo* d : m_devices)
            if (d->id == info.id)
                record = d;
        if (!record) {
            record = new KDeviceInfo;
            m_devices << record;
        }
        // Signals fire only for a new device or one coming back online, not for every refresh.
        found = !record->online;
        *record = info;
        record->online = true;
        record->lastSeen = QDateTime::currentDateTimeUtc();
    }
    // Emitted after the lock is released, on the search thread.
    if (found) {
        Q_EMIT DeviceStatusInfo(info.id, info.DisplayName(), DeviceFound);
        Q_EMIT DeviceTableChanged();
    }
}

void KSearchService::CheckLost()
{
    // For example, a 1000 ms interval and 3 rounds mark a device lost once it has not been seen
    // for more than 3 seconds.
    const QDateTime limit =
        QDateTime::currentDateTimeUtc().addMSecs(-qint64(m_intervalMs) * m_lostAfterRounds);
    QList<QPair<QString, QString>> lost;
    {
        QMutexLocker locker(&m_lock);
        for (KDeviceInfo* d : m_devices)
            if (d->online && d->lastSeen < limit) {
                d->online = false;
                lost << qMakePair(d->id, d->DisplayName());
            }
    }
    for (const auto& l : lost)
        Q_EMIT DeviceStatusInfo(l.first, l.second, DeviceLost);
    if (!lost.isEmpty())
        Q_EMIT DeviceTableChanged();
}

} // namespace Ky
