/*
 * Runs at most one request at a time over a KTcpClient connection. Ask stores the command and
 * payload and starts the connection. SendServiceAsk sends the stored request unless Busy(). The
 * answer's leading u16 status, with the rest of the body, goes to Answered. Greet reports Hello
 * through Answered, with success, or with the error code if the connection fails.
 */
#include "konerequest.h"

namespace Ky {

using namespace protocol;

bool KOneRequest::Ask(ProtocolCommand command, const QByteArray& payload)
{
    // A second Ask while one is open is refused. m_open clears on the answer or on an error.
    if (m_open)
        return false;
    m_open = true;
    m_command = command;
    m_payload = payload;
    Start();
    return true;
}

void KOneRequest::Greet()
{
    // Through the event loop even when the connection is open already: results are never
    // delivered inside the call that asked for them.
    QTimer::singleShot(0, this, [this] {
        m_greeting = true;
        Start();
    });
}

void KOneRequest::SendServiceAsk()
{
    if (m_greeting) {
        m_greeting = false;
        KWireReader none{QByteArray()};
        Answered(Hello, StatusSuccess, none);
    }
    if (m_open && !Busy())
        SendRequest(m_command, m_payload);
}

void KOneRequest::DisposeMessage(ProtocolCommand command, char* data, int length)
{
    m_open = false;
    KWireReader r(QByteArray::fromRawData(data, length));
    quint16 status = StatusParseFailed;
    // Without a status the reader is already failed, so any body read in Answered fails too.
    if (!r.u16(&status))
        status = StatusParseFailed;
    Answered(command, status, r);
}

void KOneRequest::ErrorBack(KTcpClient::ErrorCode code)
{
    if (m_greeting) {
        m_greeting = false;
        KWireReader none{QByteArray()};
        Answered(Hello, code, none);
    }
    // An error with nothing open only ends a pending greeting.
    if (!m_open)
        return;
    m_open = false;
    KWireReader none{QByteArray()};
    Answered(m_command, code, none);
}

} // namespace Ky
