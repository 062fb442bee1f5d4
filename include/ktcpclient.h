#pragma once

#include "devnet_global.h"
#include "kdevnetprotocol.h"
#include "ksearchservice.h"

#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace Ky {

// Base of the device requests: one TCP connection to one controller, opened on demand and
// greeted with HELLO, then one request at a time, or a window of them for requests whose
// answers each say where the controller stands (file chunks). Nothing blocks: the connection, the
// answers and the timeout all arrive through the event loop, and subclasses report by signal with
// an int status (0 success, else a code KTranslation::translateFromErrorCode turns into text).
class KDEVNET_EXPORT KTcpClient : public QObject
{
    Q_OBJECT

public:
    enum ErrorCode {
        NoError = protocol::StatusSuccess,
        SendFailed = protocol::StatusSendFailed,
        ConnectFailed = protocol::StatusConnectFailed,
        Disconnected = protocol::StatusDisconnected,
        NotInitialised = protocol::StatusInitFailed,
        UnknownId = protocol::StatusUnknownId,
        BadAnswer = protocol::StatusParseFailed,
        VersionTooLow = protocol::StatusVersionTooLow,
    };
    Q_ENUM(ErrorCode)

    explicit KTcpClient(const QString& id = QString(), QObject* parent = nullptr);
    ~KTcpClient() override;

    // Looks the device up in the search table (GetInstance() unless SetSearchService gave
    // another) and keeps its address. False when the ID is unknown or the address is refused
    // by the network rule.
    bool Init();
    void SetSearchService(KSearchService* service) { m_search = service; }
    // Per request, from sending to its answer; default 5000 ms.
    void SetTimeout(int ms) { m_timeoutMs = ms; }
    // How often a request whose answer did not come in time is sent again on the same
    // connection before the request fails (default 0). Only for requests the controller may
    // see twice: the answer to either copy is taken, the other is ignored.
    void SetResends(int count) { m_resends = qMax(0, count); }
    void Disconnect();
    bool IsConnected() const;
    ErrorCode lastError() const { return m_lastError; }

    QString device_id;

protected:
    virtual void SendVersionAsk();
    virtual void RecvVersionAnswer(protocol::KVersionAnswer* answer, int status);
    virtual void ErrorBack(KTcpClient::ErrorCode code);
    // Called once the connection is open and greeted: send the pending request.
    virtual void SendServiceAsk();
    // An answer to the request in flight; data is its payload, starting with the status.
    virtual void DisposeMessage(protocol::ProtocolCommand command, char* data, int length);

    // Opens the connection if needed, then calls SendServiceAsk(). Returns false (and reports
    // Init's failure, or NotInitialised, later) without a successful Init().
    bool Start();
    // Sends one request; its answer comes to DisposeMessage. Requests sent while others are
    // open form a pipeline: answers come back in order, and an answer also settles the older
    // open requests whose answers were lost (only for requests where the newest answer says
    // everything the older ones would have).
    // timeoutMs > 0 gives this request its own time limit (one the controller needs longer
    // for); otherwise SetTimeout's applies.
    bool SendRequest(protocol::ProtocolCommand command, const QByteArray& payload,
                     int timeoutMs = 0);
    int Timeout() const { return m_timeoutMs; }
    bool Busy() const { return !m_open.isEmpty(); }
    int OpenRequests() const { return int(m_open.size()); }

private:
    void OnConnected();
    void OnReadyRead();
    bool Drain();
    // Takes the answered request, and the older ones it settles, off the open list; false
    // when the answer belongs to no open request.
    bool SettleOpenRequest(const protocol::KFrame& answer);
    void OnSocketGone();
    void Fail(ErrorCode code);
    void OnTimeout();

    QPointer<KSearchService> m_search;
    QTcpSocket* m_socket = nullptr;
    QTimer m_timer;
    protocol::KFrameCodec m_codec;
    QString m_host;
    quint16 m_port = 0;
    bool m_ready = false; // greeted
    bool m_failing = false;
    quint32 m_request = 0;
    struct OpenRequest
    {
        quint32 request;
        quint16 command;
        QByteArray frame; // as sent, for a resend
        int timeoutMs;
    };
    QList<OpenRequest> m_open; // oldest first
    int m_timeoutMs = 5000;
    int m_resends = 0;
    int m_resendsLeft = 0;
    ErrorCode m_lastError = NoError;
};

} // namespace Ky
