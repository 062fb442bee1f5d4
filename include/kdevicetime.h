#pragma once

#include "ktcpclient.h"

#include <QDateTime>

namespace Ky {

// Reads and sets a controller's clock.
class KDEVNET_EXPORT KDeviceTime : public KTcpClient
{
    Q_OBJECT

public:
    explicit KDeviceTime(const QString& id = QString(), QObject* parent = nullptr);

    void GetDeviceTime();
    void SetDeviceTime(const QDateTime& time);

Q_SIGNALS:
    void DeviceTime(QString id, int status, QDateTime time);
    void SetStatus(QString id, int status);

protected:
    void SendServiceAsk() override;
    void DisposeMessage(protocol::ProtocolCommand command, char* data, int length) override;
    void ErrorBack(KTcpClient::ErrorCode code) override;

private:
    void Report(int status, const QDateTime& time = {});

    enum class Job { None, Get, Set };
    Job m_job = Job::None;
    QDateTime m_time;
};

} // namespace Ky
