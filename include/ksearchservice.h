#pragma once

#include "devnet_global.h"
#include "kdeviceinfo.h"

#include <QList>
#include <QMutex>
#include <QThread>

namespace Ky {

class KSearchWorker;

// Finds controllers: one search datagram per round on its own thread, answers collected into
// the device table. The table is guarded by a mutex; callers lock it, copy what they need and
// unlock. A controller that misses `lostAfterRounds` rounds is marked lost (kept in the table
// with online false) and found again when it answers.
class KDEVNET_EXPORT KSearchService : public QThread
{
    Q_OBJECT

public:
    enum DeviceState { DeviceLost = 0, DeviceFound = 1 };

    static KSearchService* GetInstance();
    static void Destroy();

    // Tests make their own; the program uses GetInstance().
    explicit KSearchService(QObject* parent = nullptr);
    ~KSearchService() override;

    // Set before start(); defaults: the search port of the environment, 1000 ms, 3 rounds.
    void SetSearchPort(quint16 port) { m_port = port; }
    void SetInterval(int ms) { m_intervalMs = ms; }
    void SetLostAfterRounds(int rounds) { m_lostAfterRounds = rounds; }
    // Ends the search thread and waits for it (bounded by the event loop's turn).
    void Stop();

    void LockDeviceTable() { m_lock.lock(); }
    const QList<KDeviceInfo*>& GetDeviceInfo() const { return m_devices; }
    void UnLockDeviceTable() { m_lock.unlock(); }

    // Copies taken under the lock.
    QList<KDeviceInfo> Devices() const;
    bool FindDevice(const QString& id, KDeviceInfo* info) const;

Q_SIGNALS:
    // (device ID, name or address, DeviceState) when a controller is found or lost.
    void DeviceStatusInfo(QString id, QString name, int state);
    void DeviceTableChanged();

protected:
    void run() override;

private:
    friend class KSearchWorker;
    void Merge(const KDeviceInfo& info);
    void CheckLost();

    mutable QMutex m_lock;
    QList<KDeviceInfo*> m_devices;
    quint16 m_port;
    int m_intervalMs = 1000;
    int m_lostAfterRounds = 3;
    static KSearchService* s_instance;
};

} // namespace Ky
