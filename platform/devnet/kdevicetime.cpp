#include "kdevicetime.h"

namespace Ky {

using namespace protocol;

KDeviceTime::KDeviceTime(const QString& id, QObject* parent) : KTcpClient(id, parent)
{
}

void KDeviceTime::GetDeviceTime()
{
    if (m_job != Job::None)
        return;
    m_job = Job::Get;
    Start();
}

void KDeviceTime::SetDeviceTime(const QDateTime& time)
{
    if (m_job != Job::None)
        return;
    m_job = Job::Set;
    m_time = time;
    Start();
}

void KDeviceTime::SendServiceAsk()
{
    if (m_job == Job::Get) {
        SendRequest(TimeGet, {});
    } else if (m_job == Job::Set) {
        KWireWriter w;
        w.i64(m_time.toMSecsSinceEpoch());
        SendRequest(TimeSet, w.data());
    }
}

void KDeviceTime::DisposeMessage(ProtocolCommand command, char* data, int length)
{
    KWireReader r(QByteArray::fromRawData(data, length));
    quint16 status = StatusParseFailed;
    qint64 ms = 0;
    if (!r.u16(&status))
        status = StatusParseFailed;
    else if (status == StatusSuccess && command == TimeGet && !r.i64(&ms))
        status = StatusParseFailed;
    Report(status, status == StatusSuccess && command == TimeGet
                       ? QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC)
                       : QDateTime());
}

void KDeviceTime::ErrorBack(KTcpClient::ErrorCode code)
{
    Report(code);
}

void KDeviceTime::Report(int status, const QDateTime& time)
{
    const Job job = m_job;
    m_job = Job::None;
    if (job == Job::Get)
        Q_EMIT DeviceTime(device_id, status, time);
    else if (job == Job::Set)
        Q_EMIT SetStatus(device_id, status);
}

} // namespace Ky
