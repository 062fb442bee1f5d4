#pragma once

#include "konerequest.h"

namespace Ky {

// Reads and sets a controller's reboot plan (a 21-byte record, possibly followed by more bytes
// the controller ignores). The device is named by the public device_id field.
class KDEVNET_EXPORT KDeviceRebootNet : public KOneRequest
{
    Q_OBJECT

public:
    static constexpr int kPlanSize = 21;
    using KOneRequest::KOneRequest;

    void GetReboot();
    void SetReboot(const QByteArray& plan);

Q_SIGNALS:
    void RebootPloy(QString id, int status, QByteArray plan);
    void SetStatus(QString id, int status);

protected:
    void Answered(protocol::ProtocolCommand command, int status,
                  protocol::KWireReader& body) override;
};

} // namespace Ky
