/*
 * Keeps one TCP connection to a device's controller, found by ID through the search service, and
 * tracks the requests still waiting for answers. Init resolves the ID to a host and port. Start
 * connects when needed, exchanges a Hello version greeting, and only then calls SendServiceAsk;
 * subclasses override it along with DisposeMessage and ErrorBack. SendRequest frames each request
 * and records it in m_open, incoming bytes go through the frame codec, and each answer settles its
 * own request and all older ones. A single-shot timer resends the newest request or gives up, and
 * every failure goes through Fail, which disconnects before reporting.
 */
#include "ktcpclient.h"

#include "ksearchservice.h"

#include <QHostAddress>

namespace Ky {

using namespace protocol;

KTcpClient::KTcpClient(const QString& id, QObject* parent) : QObject(parent), device_id(id)
{
    // The one timer bounds the connect (started in Start) and then the wait for answers (restarted
    // by SendRequest, OnTimeout and SettleOpenRequest).
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &KTcpClient::OnTimeout);
}

KTcpClient::~KTcpClient() = default;

bool KTcpClient::Init()
{
    KDeviceInfo info;
    if (!m_search)
        m_search = KSearchService::GetInstance();
    ErrorCode refused = NoError;
    if (!m_search->FindDevice(device_id, &info)) {
        refused = UnknownId;
    } else {
        const QHostAddress host(info.host);
        // A host string that does not parse as an address is refused, and under LoopbackOnly so is
        // any non-loopback address.
        if (host.isNull() || (LoopbackOnly() && !host.isLoopback())) {
            qCWarning(lcDevnet) << "refused address" << info.host << "for" << device_id;
            refused = ConnectFailed;
        }
    }
    if (refused != NoError || m_host != info.host || m_port != info.tcpPort)
        Disconnect(); // never talk to the controller of an earlier ID or address
    // Clearing m_port makes a later Start report m_lastError instead of connecting.
    if (refused != NoError) {
        m_host.clear();
        m_port = 0;
        m_lastError = refused;
        return false;
    }
    m_host = info.host;
    m_port = info.tcpPort;
    m_lastError = NoError;
    return true;
}

bool KTcpClient::IsConnected() const
{
    // m_ready is set only after a valid Hello answer, so a socket that is connected but still
    // greeting counts as not connected.
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState && m_ready;
}

void KTcpClient::Disconnect()
{
    m_timer.stop();
    m_ready = false;
    // Open requests and codec state belong to the old stream; keeping them would let its leftover
    // bytes or answers be matched against the next connection.
    m_open.clear();
    if (m_socket) {
        // Signals are cut before abort so the abort cannot call back into OnSocketGone, and
        // deleteLater covers the case where this runs inside one of the socket's own signals.
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    m_codec = KFrameCodec();
}

bool KTcpClient::Start()
{
    if (m_port == 0) {
        // Reported through the event loop like every other result.
        const ErrorCode why = m_lastError != NoError ? m_lastError : NotInitialised;
        QTimer::singleShot(0, this, [this, why] { ErrorBack(why); });
        return false;
    }
    if (IsConnected()) {
        SendServiceAsk();
        return true;
    }
    if (m_socket)
        return true; // connecting; the greeting sends the request
    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::connected, this, &KTcpClient::OnConnected);
    connect(m_socket, &QTcpSocket::readyRead, this, &KTcpClient::OnReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &KTcpClient::OnSocketGone);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &KTcpClient::OnSocketGone);
    // If this expires before the greeting is answered, m_open is empty and OnTimeout fails with
    // ConnectFailed.
    m_timer.start(m_timeoutMs);
    m_socket->connectToHost(QHostAddress(m_host), m_port);
    return true;
}

void KTcpClient::OnConnected()
{
    // Requests are small and each waits for its answer: never hold one back (Nagle).
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    SendVersionAsk();
}

void KTcpClient::SendVersionAsk()
{
    KWireWriter w;
    w.u16(kVersion);
    SendRequest(Hello, w.data());
}

void KTcpClient::RecvVersionAnswer(KVersionAnswer* answer, int status)
{
    // A non-success status is passed on as the error code; a controller reporting a different ID
    // fails as BadAnswer.
    if (status != StatusSuccess || answer->id != device_id) {
        Fail(status != StatusSuccess ? ErrorCode(status) : BadAnswer);
        return;
    }
    m_ready = true;
    SendServiceAsk();
}

void KTcpClient::ErrorBack(ErrorCode code)
{
    // The base class only logs; subclasses override this to report results.
    qCDebug(lcDevnet) << device_id << "request failed" << code;
}

void KTcpClient::SendServiceAsk()
{
}

void KTcpClient::DisposeMessage(ProtocolCommand, char*, int)
{
}

bool KTcpClient::SendRequest(ProtocolCommand command, const QByteArray& payload, int timeoutMs)
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState) {
        Fail(Disconnected);
        return false;
    }
    KFrame frame;
    frame.command = command;
    // Request numbers rise by one per request, and answers are matched to them in
    // SettleOpenRequest.
    frame.request = ++m_request;
    frame.payload = payload;
    const QByteArray bytes = KFrameCodec::Encode(frame);
    if (m_socket->write(bytes) < 0) {
        Fail(SendFailed);
        return false;
    }
    // The time limit runs from the last sign of life: the first open request, or an answer.
    const int limit = timeoutMs > 0 ? timeoutMs : m_timeoutMs;
    // Only the first open request starts the timer: with requests 1 and 2 sent back to back, the
    // limit still runs from request 1.
    if (m_open.isEmpty()) {
        m_resendsLeft = m_resends;
        m_timer.start(limit);
    }
    // The encoded bytes are kept so a resend writes the identical frame with the same request
    // number.
    m_open.append({frame.request, command, bytes, limit});
    return true;
}

void KTcpClient::OnTimeout()
{
    // The newest open request goes again: its answer settles the older ones too.
    if (!m_open.isEmpty() && m_resendsLeft > 0 && m_socket &&
        m_socket->state() == QAbstractSocket::ConnectedState) {
        --m_resendsLeft;
        qCDebug(lcDevnet) << device_id << "no answer in time, sending request"
                          << m_open.last().request << "again";
        // Up to m_resends resends are made per quiet period; when they run out, or the socket is
        // gone or the write fails, the connection fails.
        if (m_socket->write(m_open.last().frame) >= 0) {
            m_timer.start(m_open.last().timeoutMs);
            return;
        }
    }
    Fail(ConnectFailed);
}

void KTcpClient::OnReadyRead()
{
    // In pieces, each drained before the next, so a burst of answers never piles up.
    QTcpSocket* socket = m_socket;
    // Comparing with m_socket stops the loop once a handler has failed or replaced the connection.
    while (socket && socket == m_socket && socket->bytesAvailable() > 0) {
        if (!m_codec.Feed(socket->read(kMaxChunk))) {
            Fail(BadAnswer);
            return;
        }
        if (!Drain())
            return;
    }
}

bool KTcpClient::Drain()
{
    QTcpSocket* socket = m_socket;
    KFrame frame;
    for (;;) {
        const KFrameCodec::Result result = m_codec.Next(&frame);
        if (result == KFrameCodec::NeedMore)
            return true;
        if (result == KFrameCodec::Failed) {
            qCWarning(lcDevnet) << device_id << m_codec.error();
            Fail(BadAnswer);
            return false;
        }
        if (!frame.answer || !SettleOpenRequest(frame))
            continue; // stale answer of a request given up on, or a second copy
        if (frame.command == Hello) {
            KWireReader r(frame.payload);
            // A Hello answer holds a status and, only on success, the version, ID and model.
            quint16 status = StatusParseFailed;
            KVersionAnswer answer;
            r.u16(&status);
            if (status == StatusSuccess &&
                !(r.u16(&answer.version) && r.str(&answer.id) && r.str(&answer.model)))
                status = StatusParseFailed;
            RecvVersionAnswer(&answer, status);
        } else {
            DisposeMessage(ProtocolCommand(frame.command), frame.payload.data(),
                           int(frame.payload.size()));
        }
        if (m_socket != socket)
            return false; // the handler closed (or replaced) the connection
    }
}

bool KTcpClient::SettleOpenRequest(const KFrame& answer)
{
    qsizetype i = 0;
    // Linear search by request number; the command must match too, or the answer is not treated as
    // this request's.
    while (i < m_open.size() && m_open[i].request != answer.request)
        ++i;
    if (i == m_open.size() || m_open[i].command != answer.command)
        return false;
    // Removing everything up to the match settles older requests as well: with 4, 5 and 6 open, an
    // answer to 5 leaves only 6, which then gets a fresh timer and full resends.
    m_open.remove(0, i + 1);
    if (m_open.isEmpty()) {
        m_timer.stop();
    } else {
        m_resendsLeft = m_resends;
        m_timer.start(m_open.first().timeoutMs);
    }
    return true;
}

void KTcpClient::OnSocketGone()
{
    // Busy means requests are waiting or the greeting is unfinished; an idle connection closing is
    // only torn down, not reported.
    const bool wasBusy = !m_open.isEmpty() || !m_ready;
    if (m_socket && wasBusy)
        Fail(m_ready ? Disconnected : ConnectFailed);
    else
        Disconnect();
}

void KTcpClient::Fail(ErrorCode code)
{
    // Disconnect or ErrorBack can lead back into Fail; this guard makes only the outermost call
    // record and report.
    if (m_failing)
        return;
    m_failing = true;
    m_lastError = code;
    Disconnect();
    ErrorBack(code);
    m_failing = false;
}

} // namespace Ky
