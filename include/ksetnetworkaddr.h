#pragma once

#include "konerequest.h"

namespace Ky {

// Reads and sets a controller's IPv4 configuration; the device is named per call.
class KDEVNET_EXPORT KSetNetworkAddr : public KOneRequest
{
    Q_OBJECT

public:
    using KOneRequest::KOneRequest;

    void GetDHCPStatus(const QString& id);
    void SetDHCP(const QString& id);
    void SetFixedIP(const QString& id, const QString& ip, const QString& mask,
                    const QString& gateway, const QString& dns);

Q_SIGNALS:
    // (ID, status, DHCP on, address, netmask, gateway, name server)
    void DHCPInfo(QString id, int status, bool dhcp, QString ip, QString mask, QString gateway,
                  QString dns);
    void SetFixedIPBack(QString id, int status);

protected:
    void Answered(protocol::ProtocolCommand command, int status,
                  protocol::KWireReader& body) override;

private:
    void Target(const QString& id);
};

} // namespace Ky
