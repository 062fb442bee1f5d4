#pragma once

#include "konerequest.h"

namespace Ky {

// Sends screen-test packets to a controller, one at a time: every packet is answered before
// the next may go.
class KDEVNET_EXPORT KScreenTestNet : public KOneRequest
{
    Q_OBJECT

public:
    static constexpr int kMaxPacket = 1024;
    using KOneRequest::KOneRequest;

    // Opens the connection; StatusBack reports it (0 once the controller greeted).
    void ConnectToDevice();
    // False, and nothing sent, while a packet is unanswered or when length is not 1..1024.
    // Otherwise StatusBack carries the controller's answer.
    bool SendScreenTestData(const char* bytes, int length);

Q_SIGNALS:
    void StatusBack(QString id, int status);

protected:
    void Answered(protocol::ProtocolCommand command, int status,
                  protocol::KWireReader& body) override;
};

} // namespace Ky
