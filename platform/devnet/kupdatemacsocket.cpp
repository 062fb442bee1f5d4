/*
 * Asks a device's controller to update its MAC address and reports the outcome in this request's
 * own status codes, adding on success the six returned bytes as a colon-separated, upper-case hex
 * string.
 */
#include "kupdatemacsocket.h"

namespace Ky {

using namespace protocol;

namespace {

// The device status codes as this request reports them.
int MacStatusOf(int status)
{
    switch (status) {
    case StatusSuccess:
        return KUpdateMacSocket::MacSuccess;
    case StatusConnectFailed:
        return KUpdateMacSocket::MacTimeout;
    case StatusUnknownId:
        return KUpdateMacSocket::MacUnknownId;
    case StatusInitFailed:
        return KUpdateMacSocket::MacInitFailed;
    case StatusSendFailed:
        return KUpdateMacSocket::MacSendFailed;
    // A dropped connection and an unreadable answer both become MacReceiveFailed, and any status
    // not listed becomes MacRefused.
    case StatusDisconnected:
    case StatusParseFailed:
        return KUpdateMacSocket::MacReceiveFailed;
    default:
        return KUpdateMacSocket::MacRefused;
    }
}

} // namespace

KUpdateMacSocket::KUpdateMacSocket(QObject* parent) : KOneRequest(QString(), parent)
{
}

void KUpdateMacSocket::UpdateMac(const QString& id)
{
    device_id = id;
    Init(); // a failed look-up is reported as the request's status
    Ask(MacUpdate);
}

QString KUpdateMacSocket::GetMacStr(const QByteArray& mac)
{
    // Anything but six bytes gives an empty string; bytes 00 1a 2b 3c 4d 5e give
    // "00:1A:2B:3C:4D:5E".
    if (mac.size() != 6)
        return QString();
    return QString::fromLatin1(mac.toHex(':').toUpper());
}

QString KUpdateMacSocket::GetMacStr(const unsigned char* mac)
{
    // The pointer form always reads exactly six bytes, so the caller must supply that many.
    return mac ? GetMacStr(QByteArray(reinterpret_cast<const char*>(mac), 6)) : QString();
}

void KUpdateMacSocket::Answered(ProtocolCommand, int status, KWireReader& body)
{
    QByteArray mac;
    // A success without six bytes of body is downgraded to a parse failure before mapping.
    if (status == StatusSuccess && !body.raw(&mac, 6))
        status = StatusParseFailed;
    const int result = MacStatusOf(status);
    Q_EMIT UpdateStatus(device_id, result, result == MacSuccess ? GetMacStr(mac) : QString());
}

} // namespace Ky
