/*
 * Emulates a set of controllers on the loopback interface. Start binds the UDP search socket, then
 * for each controller fills its device facts, creates its state folders, indexes the files it
 * already holds and listens on a free TCP port; OnSearch answers each loopback search once per
 * unmuted controller. OnConnection wraps every accepted socket in a Connection that decodes
 * frames, runs the command's handler from the emulator's table and writes the answer. The options
 * inject faults: lost and delayed answers, muted controllers, forced error codes, paced reading
 * and a one-time cut after a byte count.
 */
#include "kctrlsim.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QNetworkDatagram>
#include <QPointer>
#include <QTcpSocket>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace Ky {
namespace sim {

using namespace protocol;

namespace {

// One accepted connection: frames in, handler, answer out (late or never when faults say so).
class Connection : public QObject
{
public:
    // The Connection is a child of its socket, which deletes itself later on disconnect, so the
    // Connection goes with it. The cut applies only while the controller's cutDone is unset, so
    // each controller is cut once and later connections run normally.
    Connection(Emulator* emulator, Controller* controller, QTcpSocket* socket,
               const QHash<quint16, Handler>* handlers)
        : QObject(socket), m_socket(socket), m_handlers(handlers)
    {
        m_session.emulator = emulator;
        m_session.controller = controller;
        m_cut = !controller->cutDone && emulator->options().cutAfter > 0;
        const qint64 rate = emulator->options().rate;
        if (rate > 0) {
            // Paced reading: a small socket buffer lets the sender feel the limit. Short ticks,
            // so the pacing does not look like a long round trip to a pipelining sender.
            m_budgetPerTick = qMax<qint64>(1, rate * kPaceMs / 1000);
            socket->setReadBufferSize(m_budgetPerTick);
            connect(&m_pace, &QTimer::timeout, this, [this] { Read(); });
            m_pace.setTimerType(Qt::PreciseTimer);
            m_pace.start(kPaceMs);
        } else {
            connect(socket, &QTcpSocket::readyRead, this, [this] { Read(); });
        }
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    static constexpr int kPaceMs = 10;

    void Read()
    {
        // Unlimited: everything there, in pieces; paced: one tick's budget.
        do {
            if (!ReadPiece())
                return;
        } while (m_budgetPerTick == 0 && m_socket->bytesAvailable() > 0);
    }

    bool ReadPiece()
    {
        Emulator* emulator = m_session.emulator;
        Controller* c = m_session.controller;
        // At most one budget or kMaxChunk per piece; under a cut, no more than what is left before
        // cutAfter, e.g. cutAfter 1000 with 900 received reads at most 100.
        qint64 want = m_budgetPerTick > 0 ? m_budgetPerTick : qint64(kMaxChunk);
        if (m_cut)
            want = qMin(want, emulator->options().cutAfter - m_received);
        const QByteArray bytes = m_socket->read(qMax<qint64>(0, want));
        m_received += bytes.size();
        // A codec error closes the connection and, through Close's false, ends the read loop.
        if (!m_codec.Feed(bytes))
            return Close(m_codec.error());
        KFrame frame;
        // Every complete frame now buffered is dispatched; NeedMore ends the loop until more bytes
        // arrive.
        for (;;) {
            const KFrameCodec::Result r = m_codec.Next(&frame);
            if (r == KFrameCodec::Failed)
                return Close(m_codec.error());
            if (r == KFrameCodec::NeedMore)
                break;
            Dispatch(frame);
        }
        // Frames that arrived before the limit are still dispatched; the abort follows, and
        // cutDone marks the controller so its next connection is not cut.
        if (m_cut && m_received >= emulator->options().cutAfter) {
            c->cutDone = true;
            emulator->Event(
                QStringLiteral("cut %1 after %2 bytes").arg(c->info.id).arg(m_received));
            m_pace.stop();
            m_socket->abort();
            return false;
        }
        // An empty read means nothing was waiting, which ends the read loop.
        return !bytes.isEmpty();
    }

    void Dispatch(const KFrame& frame)
    {
        Emulator* emulator = m_session.emulator;
        Controller* c = m_session.controller;
        // Incoming answers are ignored; only requests get a reply.
        if (frame.answer)
            return;
        // A muted controller logs the command and sends nothing.
        if (c->mute) {
            emulator->Event(QStringLiteral("silent %1 command 0x%2")
                                .arg(c->info.id)
                                .arg(frame.command, 4, 16, QLatin1Char('0')));
            return;
        }
        KWireReader in(frame.payload);
        KWireWriter out;
        int status = StatusUnknown;
        const auto handler = m_handlers->constFind(frame.command);
        // A forced error code replaces every command's status except Hello, whose handler still
        // runs; a command with no handler answers StatusUnknown.
        if (frame.command != Hello && c->errorCode != 0)
            status = c->errorCode;
        else if (handler != m_handlers->constEnd())
            status = (*handler)(m_session, in, out);
        emulator->Event(QStringLiteral("request %1 command 0x%2 #%3 status %4")
                            .arg(c->info.id)
                            .arg(frame.command, 4, 16, QLatin1Char('0'))
                            .arg(frame.request)
                            .arg(status));
        // Loss is decided after the handler ran, so a dropped answer still leaves the handler's
        // effects on the session.
        if (emulator->Lose()) {
            emulator->Event(
                QStringLiteral("drop answer %1 #%2").arg(c->info.id).arg(frame.request));
            return;
        }
        KFrame answer;
        answer.answer = true;
        answer.command = frame.command;
        answer.request = frame.request;
        answer.payload = AnswerPayload(status, out.data());
        const QByteArray bytes = KFrameCodec::Encode(answer);
        const int delay = emulator->options().delayMs;
        if (delay > 0) {
            // The socket may be gone when the delayed write fires; the QPointer then turns the
            // write into nothing.
            QPointer<QTcpSocket> socket(m_socket);
            QTimer::singleShot(delay, this, [socket, bytes] {
                if (socket)
                    socket->write(bytes);
            });
        } else {
            m_socket->write(bytes);
        }
    }

    // Returns false so ReadPiece can end the read loop with return Close(...).
    bool Close(const QString& why)
    {
        m_session.emulator->Event(
            QStringLiteral("close %1: %2").arg(m_session.controller->info.id, why));
        m_pace.stop();
        m_socket->abort();
        return false;
    }

    QTcpSocket* m_socket;
    const QHash<quint16, Handler>* m_handlers;
    Session m_session;
    KFrameCodec m_codec;
    QTimer m_pace;
    qint64 m_budgetPerTick = 0;
    qint64 m_received = 0;
    bool m_cut = false;
};

} // namespace

Emulator::Emulator(const Options& options, QObject* parent)
    : QObject(parent), m_options(options), m_random(options.seed), m_handlers(Handlers())
{
}

// Quiet mode still prints lines starting with ready, so the final report from Start always
// appears.
void Emulator::Event(const QString& line)
{
    if (m_options.quiet && !line.startsWith(QLatin1String("ready ")))
        return;
    QTextStream out(stdout);
    out << line << Qt::endl;
}

bool Emulator::Start(QString* error)
{
    const QHostAddress local(QHostAddress::LocalHost);
    if (!m_search.bind(local, m_options.searchPort)) {
        *error = QStringLiteral("cannot bind search port %1: %2")
                     .arg(m_options.searchPort)
                     .arg(m_search.errorString());
        return false;
    }
    connect(&m_search, &QUdpSocket::readyRead, this, [this] { OnSearch(); });
    Event(QStringLiteral("search 127.0.0.1:%1").arg(m_search.localPort()));
    for (int i = 0; i < m_options.count; ++i) {
        auto* c = new Controller;
        m_controllers << c;
        c->number = i + 1;
        // Ids are model-serial with consecutive serials from serialBase, e.g. base 1000 and model
        // M give M-1000, M-1001.
        const QString serial = QString::number(m_options.serialBase + i);
        KDeviceInfo& d = c->info;
        d.id = m_options.model + QLatin1Char('-') + serial;
        d.name = QStringLiteral("Controller %1").arg(c->number);
        d.model = m_options.model;
        d.ip = QStringLiteral("127.0.0.1");
        d.netmask = QStringLiteral("255.0.0.0");
        d.gateway = QStringLiteral("127.0.0.1");
        d.dns = QStringLiteral("127.0.0.1");
        // The last two MAC bytes are the index's high and low bytes, e.g. index 258 gives 01 02,
        // so up to 65536 controllers get distinct addresses.
        d.mac = QByteArray::fromHex("02004b59") + char((i >> 8) & 0xff) + char(i & 0xff);
        d.mainVersion = QStringLiteral("1.0.0");
        d.kernelVersion = QStringLiteral("4.9.0");
        d.fpgaVersion = QStringLiteral("2.1");
        d.ioVersion = QStringLiteral("1.2");
        d.playerVersion = QStringLiteral("3.0.1");
        d.upgraderVersion = QStringLiteral("1.0");
        d.width = quint16(m_options.width);
        d.height = quint16(m_options.height);
        c->mute = m_options.mute.contains(c->number);
        // A per-controller entry in errorOn overrides the common errorCode; 0 means no forced
        // error.
        c->errorCode = m_options.errorOn.value(c->number, m_options.errorCode);
        InitHwConfig(c->hw);
        c->dir = m_options.stateDir + QLatin1Char('/') + d.id;
        if (!QDir().mkpath(c->filesDir()) || !QDir().mkpath(c->dir + QStringLiteral("/partial"))) {
            *error = QStringLiteral("cannot create %1").arg(c->dir);
            return false;
        }
        ScanHeld(c);
        // Port 0 lets the system choose a free port, read back into tcpPort.
        if (!c->server.listen(local, 0)) {
            *error = QStringLiteral("cannot listen for %1: %2").arg(d.id, c->server.errorString());
            return false;
        }
        d.tcpPort = c->server.serverPort();
        connect(&c->server, &QTcpServer::newConnection, this, [this, c] { OnConnection(c); });
        Event(QStringLiteral("controller %1 name \"%2\" tcp 127.0.0.1:%3%4%5")
                  .arg(d.id, d.name)
                  .arg(d.tcpPort)
                  .arg(c->mute ? QStringLiteral(" mute") : QString())
                  .arg(c->errorCode ? QStringLiteral(" error %1").arg(c->errorCode) : QString()));
    }
    Event(QStringLiteral("ready %1").arg(m_controllers.size()));
    return true;
}

// Indexes the files already held, by MD5 hex digest to file name; files that cannot be read are
// skipped.
void Emulator::ScanHeld(Controller* c)
{
    QDirIterator it(c->filesDir(), QDir::Files);
    while (it.hasNext()) {
        QFile f(it.next());
        QCryptographicHash hash(QCryptographicHash::Md5);
        if (f.open(QIODevice::ReadOnly) && hash.addData(&f))
            c->held.insert(QString::fromLatin1(hash.result().toHex()), it.fileName());
    }
}

void Emulator::OnSearch()
{
    // At most 256 datagrams per call, so a flood cannot keep the event loop in this handler
    // indefinitely.
    for (int guard = 0; guard < 256 && m_search.hasPendingDatagrams(); ++guard) {
        // Reading one byte past kMaxDatagram lets an oversized datagram come through longer than
        // the limit instead of truncated to exactly it.
        const QNetworkDatagram d = m_search.receiveDatagram(kMaxDatagram + 1);
        quint32 nonce = 0;
        // Answers only ever go back to a loopback sender.
        if (!ParseSearch(d.data(), &nonce) || !d.senderAddress().isLoopback())
            continue;
        Event(QStringLiteral("search from %1:%2")
                  .arg(d.senderAddress().toString())
                  .arg(d.senderPort()));
        for (Controller* c : qAsConst(m_controllers)) {
            if (c->mute)
                continue;
            // Loss is drawn separately for each controller's answer.
            if (Lose()) {
                Event(QStringLiteral("drop search answer %1").arg(c->info.id));
                continue;
            }
            const QByteArray answer = EncodeSearchAnswer(nonce, c->info);
            const QHostAddress to = d.senderAddress();
            const quint16 port = quint16(d.senderPort());
            // The delayed lambda captures copies of the reply and the sender's address, since the
            // datagram is gone by then.
            if (m_options.delayMs > 0)
                QTimer::singleShot(m_options.delayMs, this, [this, answer, to, port] {
                    m_search.writeDatagram(answer, to, port);
                });
            else
                m_search.writeDatagram(answer, to, port);
        }
    }
}

void Emulator::OnConnection(Controller* c)
{
    while (QTcpSocket* socket = c->server.nextPendingConnection()) {
        Event(QStringLiteral("connect %1").arg(c->info.id));
        // Answers are small and go out one by one: never hold one back for an acknowledgement.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        new Connection(this, c, socket, &m_handlers);
    }
}

} // namespace sim
} // namespace Ky
