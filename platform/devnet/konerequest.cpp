#include "konerequest.h"

namespace Ky {

using namespace protocol;

bool KOneRequest::Ask(ProtocolCommand command, const QByteArray& payload)
{
    if (m_open)
        return false;
    m_open = true;
    m_command = command;
    m_payload = payload;
    Start();
    return true;
}

void KOneRequest::SendServiceAsk()
{
    if (m_open)
        SendRequest(m_command, m_payload);
}

void KOneRequest::DisposeMessage(ProtocolCommand command, char* data, int length)
{
    m_open = false;
    KWireReader r(QByteArray::fromRawData(data, length));
    quint16 status = StatusParseFailed;
    if (!r.u16(&status))
        status = StatusParseFailed;
    Answered(command, status, r);
}

void KOneRequest::ErrorBack(KTcpClient::ErrorCode code)
{
    if (!m_open)
        return;
    m_open = false;
    KWireReader none{QByteArray()};
    Answered(m_command, code, none);
}

} // namespace Ky
