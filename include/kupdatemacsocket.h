#pragma once

#include "konerequest.h"

namespace Ky {

// Asks a controller to renew its MAC address; the device is named per call. The status of
// UpdateStatus is this request's own: -1 refused by the controller, 0 success, 1 no answer in
// time, 2 ID not in the device table, 3 not initialised, 4 sending failed, 5 receiving failed.
class KDEVNET_EXPORT KUpdateMacSocket : public KOneRequest
{
    Q_OBJECT

public:
    enum MacStatus {
        MacRefused = -1,
        MacSuccess = 0,
        MacTimeout = 1,
        MacUnknownId = 2,
        MacInitFailed = 3,
        MacSendFailed = 4,
        MacReceiveFailed = 5,
        MacUpdating = 6,
    };

    explicit KUpdateMacSocket(QObject* parent = nullptr);

    void UpdateMac(const QString& id);
    // "AA:BB:CC:DD:EE:FF" in upper-case hex; empty unless mac holds 6 bytes.
    static QString GetMacStr(const QByteArray& mac);
    static QString GetMacStr(const unsigned char* mac);

Q_SIGNALS:
    // (ID, status as above, the new MAC as GetMacStr writes it, empty on failure)
    void UpdateStatus(const QString id, int status, const QString mac);

protected:
    void Answered(protocol::ProtocolCommand command, int status,
                  protocol::KWireReader& body) override;
};

} // namespace Ky
