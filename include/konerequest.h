#pragma once

#include "ktcpclient.h"

namespace Ky {

// Base of the request classes that ask one thing at a time and get one answer: the request
// waits for the connection and the greeting, and its answer (or the failure that replaced it)
// comes to Answered.
class KDEVNET_EXPORT KOneRequest : public KTcpClient
{
    Q_OBJECT

public:
    using KTcpClient::KTcpClient;

protected:
    // Opens the connection and greets the controller without a request; the outcome comes to
    // Answered with the command Hello (status 0 once greeted, else why not).
    void Greet();
    // False (and nothing sent) while another request of this object is open.
    bool Ask(protocol::ProtocolCommand command, const QByteArray& payload = {});
    // body holds the answer fields after the status; it is empty on failure.
    virtual void Answered(protocol::ProtocolCommand command, int status,
                          protocol::KWireReader& body) = 0;

    void SendServiceAsk() override;
    void DisposeMessage(protocol::ProtocolCommand command, char* data, int length) override;
    void ErrorBack(KTcpClient::ErrorCode code) override;

private:
    bool m_open = false;
    bool m_greeting = false;
    protocol::ProtocolCommand m_command = protocol::Hello;
    QByteArray m_payload;
};

} // namespace Ky
