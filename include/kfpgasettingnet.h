#pragma once

#include "konerequest.h"

#include <QByteArray>

namespace Ky {

// Exchanges hardware configuration documents with a controller: each document sent is
// answered by a status and, when the controller has something to say (its settings, a
// read-back result), by a document of its own.
class KDEVNET_EXPORT KFPGASettingNet : public KOneRequest
{
    Q_OBJECT

public:
    using KOneRequest::KOneRequest;

    // Looks the device up and opens the connection; StatusBack reports the connection (0 once
    // the controller greeted). False when the device is unknown (StatusBack says so too).
    bool Init();
    // Whether no document is waiting for its answer.
    bool IsIdle() const { return !Busy() && !m_pending; }
    // False, and nothing sent, while a document is unanswered or when it is empty or too
    // large for one frame.
    bool SendDataBuffer(const QByteArray& document);
    // 0 while the connection is usable, else the code of what broke it.
    int GetConnectStatus() const { return int(lastError()); }
    QString GetDeviceID() const { return device_id; }

Q_SIGNALS:
    void StatusBack(QString id, int status);
    void RecvDataBuffer(QString id, QByteArray document);

protected:
    void Answered(protocol::ProtocolCommand command, int status,
                  protocol::KWireReader& body) override;

private:
    bool m_pending = false;
};

} // namespace Ky
