/*
 * Reads and sets a device clock as signed 64-bit milliseconds since the epoch, through
 * KOneRequest. A TimeGet answer becomes a UTC QDateTime, or an invalid one on failure. Every other
 * answer reports only its status.
 */
#include "kdevicetime.h"

namespace Ky {

using namespace protocol;

void KDeviceTime::GetDeviceTime()
{
    Ask(TimeGet);
}

void KDeviceTime::SetDeviceTime(const QDateTime& time)
{
    KWireWriter w;
    w.i64(time.toMSecsSinceEpoch());
    Ask(TimeSet, w.data());
}

void KDeviceTime::Answered(ProtocolCommand command, int status, KWireReader& body)
{
    if (command != TimeGet) {
        Q_EMIT SetStatus(device_id, status);
        return;
    }
    qint64 ms = 0;
    if (status == StatusSuccess && !body.i64(&ms))
        status = StatusParseFailed;
    Q_EMIT DeviceTime(device_id, status,
                      status == StatusSuccess ? QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC)
                                              : QDateTime());
}

} // namespace Ky
