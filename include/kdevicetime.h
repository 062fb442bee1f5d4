/*
 * Built on the one-request base: each get or set goes out as a request, and Answered receives the
 * reply's command, status and body for the signals to report.
 */
#pragma once

#include "konerequest.h"

#include <QDateTime>

namespace Ky {

// Reads and sets a controller's clock.
class KDEVNET_EXPORT KDeviceTime : public KOneRequest
{
    Q_OBJECT

public:
    using KOneRequest::KOneRequest;

    void GetDeviceTime();
    void SetDeviceTime(const QDateTime& time);

Q_SIGNALS:
    void DeviceTime(QString id, int status, QDateTime time);
    void SetStatus(QString id, int status);

protected:
    void Answered(protocol::ProtocolCommand command, int status,
                  protocol::KWireReader& body) override;
};

} // namespace Ky
