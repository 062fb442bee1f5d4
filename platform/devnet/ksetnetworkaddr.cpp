/*
 * Sends network-settings requests for one device: each public call points the request at an ID and
 * asks the controller to read its DHCP setting, switch to DHCP or take a fixed address, and
 * Answered turns the reply into a signal.
 */
#include "ksetnetworkaddr.h"

namespace Ky {

using namespace protocol;

void KSetNetworkAddr::Target(const QString& id)
{
    device_id = id;
    Init(); // a failed look-up is reported as the request's status
}

void KSetNetworkAddr::GetDHCPStatus(const QString& id)
{
    Target(id);
    Ask(NetGet);
}

void KSetNetworkAddr::SetDHCP(const QString& id)
{
    Target(id);
    Ask(NetSetDhcp);
}

void KSetNetworkAddr::SetFixedIP(const QString& id, const QString& ip, const QString& mask,
                                 const QString& gateway, const QString& dns)
{
    Target(id);
    KWireWriter w;
    w.str(ip).str(mask).str(gateway).str(dns);
    Ask(NetSetFixed, w.data());
}

void KSetNetworkAddr::Answered(ProtocolCommand command, int status, KWireReader& body)
{
    // Only a NetGet answer carries a body; every other command, the DHCP switch included, is
    // reported by status alone through SetFixedIPBack.
    if (command != NetGet) {
        Q_EMIT SetFixedIPBack(device_id, status);
        return;
    }
    quint8 dhcp = 0;
    QString ip, mask, gateway, dns;
    // A success whose body is short or malformed becomes StatusParseFailed, so listeners should
    // trust the fields only when the status is success.
    if (status == StatusSuccess && !(body.u8(&dhcp) && body.str(&ip) && body.str(&mask) &&
                                     body.str(&gateway) && body.str(&dns)))
        status = StatusParseFailed;
    Q_EMIT DHCPInfo(device_id, status, dhcp != 0, ip, mask, gateway, dns);
}

} // namespace Ky
