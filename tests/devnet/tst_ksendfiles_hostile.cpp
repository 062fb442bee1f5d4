// The file transfer against a scripted controller that keeps the protocol's file rules but
// bends its answers: every send must end, in bounded time, with the right status, and a
// tampered answer never passes for a success.

#include "kdevnetprotocol.h"
#include "ksearchservice.h"
#include "ksendfiles.h"
#include "ksimrig.h"
#include "ktestmain.h"

#include <QCryptographicHash>
#include <QSet>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>

#include <optional>

using namespace Ky;
using namespace Ky::protocol;

namespace {

// How the fake controller bends its answers.
enum class Tamper {
    None,
    HeldBeyondTheFile,    // a chunk answer claims more than the file holds
    RefuseEveryChunk,     // status 2 for every chunk, held 0
    StrangeNumbers,       // chunk answers carry request numbers never asked
    ShortHaveList,        // FILE_HAVE answers one digest fewer
    TruncatedChunk,       // chunk answers stop after the status
    DropEveryOtherChunk,  // half the chunk answers never come
    ClaimLessOnce,        // one chunk answer says less than the controller holds
    WrongDigestAtEnd,     // FILE_END refused as a digest mismatch
    SlowDigestCheck,      // FILE_END answered only after a second, as when checked at the end
    LoseFirstChunkAnswer, // the answer to each chunk's first copy never comes
};

// One controller on 127.0.0.1: answers the search, greets, and keeps files by the rules of
// the transfer (a chunk at the length held is taken, any other is refused with that length).
class FakeController : public QObject
{
public:
    explicit FakeController(Tamper tamper) : m_tamper(tamper)
    {
        m_search.bind(QHostAddress::LocalHost, 0);
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_search, &QUdpSocket::readyRead, this, &FakeController::OnSearch);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                Serve(socket);
        });
    }

    quint16 searchPort() const { return m_search.localPort(); }
    QString id() const { return QStringLiteral("KY-C16-700001"); }
    QByteArray Held(const QString& md5) const { return m_files.value(md5); }

private:
    void OnSearch()
    {
        while (m_search.hasPendingDatagrams()) {
            QHostAddress from;
            quint16 port = 0;
            QByteArray datagram(int(m_search.pendingDatagramSize()), Qt::Uninitialized);
            m_search.readDatagram(datagram.data(), datagram.size(), &from, &port);
            quint32 nonce = 0;
            if (!ParseSearch(datagram, &nonce))
                continue;
            KDeviceInfo info;
            info.id = id();
            info.model = QStringLiteral("KY-C16");
            info.ip = QStringLiteral("127.0.0.1");
            info.width = 64;
            info.height = 32;
            info.tcpPort = m_server.serverPort();
            m_search.writeDatagram(EncodeSearchAnswer(nonce, info), from, port);
        }
    }

    void Serve(QTcpSocket* socket)
    {
        auto* codec = new KFrameCodec;
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QObject::destroyed, this, [codec] { delete codec; });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, codec] {
            if (!codec->Feed(socket->readAll()))
                return socket->abort();
            KFrame frame;
            while (codec->Next(&frame) == KFrameCodec::Ready) {
                const std::optional<KFrame> answer = Answer(frame);
                if (!answer)
                    continue;
                const QByteArray bytes = KFrameCodec::Encode(*answer);
                if (m_tamper == Tamper::SlowDigestCheck && frame.command == FileEnd)
                    QTimer::singleShot(1000, socket, [socket, bytes] { socket->write(bytes); });
                else
                    socket->write(bytes);
            }
        });
    }

    std::optional<KFrame> Answer(const KFrame& request)
    {
        KWireReader in(request.payload);
        KWireWriter out;
        int status = StatusSuccess;
        switch (request.command) {
        case Hello:
            out.u16(kVersion).str(id()).str(QStringLiteral("KY-C16"));
            break;
        case FileHave: {
            quint32 n = 0;
            in.u32(&n);
            const quint32 answered = m_tamper == Tamper::ShortHaveList && n > 0 ? n - 1 : n;
            out.u32(answered);
            for (quint32 i = 0; i < answered; ++i) {
                QString md5;
                in.str(&md5);
                out.u8(m_files.contains(md5) ? 1 : 0);
            }
            break;
        }
        case FileBegin: {
            QString name;
            quint64 size = 0;
            in.str(&name);
            in.str(&m_md5);
            in.u64(&size);
            m_partial.clear();
            out.u64(0);
            break;
        }
        case FileChunk:
            status = Chunk(in, out);
            if (m_tamper == Tamper::DropEveryOtherChunk && ++m_chunks % 2 == 0)
                return std::nullopt;
            if (m_tamper == Tamper::LoseFirstChunkAnswer && !m_answered.contains(request.request)) {
                m_answered.insert(request.request);
                return std::nullopt;
            }
            break;
        case FileEnd:
            if (m_tamper == Tamper::WrongDigestAtEnd ||
                QCryptographicHash::hash(m_partial, QCryptographicHash::Md5).toHex() !=
                    m_md5.toLatin1()) {
                status = StatusReceiveFailed;
            } else {
                m_files.insert(m_md5, m_partial);
            }
            break;
        case ProgramSet:
            break;
        default:
            status = StatusUnknown;
        }
        KFrame answer;
        answer.answer = true;
        answer.command = request.command;
        answer.request = request.request;
        if (request.command == FileChunk && m_tamper == Tamper::StrangeNumbers)
            answer.request += 1000;
        answer.payload = AnswerPayload(status, out.data());
        return answer;
    }

    int Chunk(KWireReader& in, KWireWriter& out)
    {
        quint64 offset = 0;
        QByteArray data;
        in.u64(&offset);
        in.bytes(&data, kMaxChunk);
        const bool taken = offset == quint64(m_partial.size());
        if (taken)
            m_partial += data;
        quint64 held = quint64(m_partial.size());
        switch (m_tamper) {
        case Tamper::HeldBeyondTheFile:
            held += 1000000;
            break;
        case Tamper::RefuseEveryChunk:
            m_partial.clear();
            out.u64(0);
            return StatusReceiveFailed;
        case Tamper::TruncatedChunk:
            return StatusSuccess;
        case Tamper::ClaimLessOnce:
            if (taken && !m_claimedLess && held > quint64(data.size())) {
                m_claimedLess = true;
                // It says it lost the last chunk, and does lose it.
                m_partial.chop(data.size());
                held = quint64(m_partial.size());
            }
            break;
        default:
            break;
        }
        out.u64(held);
        return taken ? StatusSuccess : StatusReceiveFailed;
    }

    Tamper m_tamper;
    QUdpSocket m_search;
    QTcpServer m_server;
    QHash<QString, QByteArray> m_files; // digest -> content held
    QString m_md5;                      // the file being received
    QByteArray m_partial;
    int m_chunks = 0;
    QSet<quint32> m_answered; // chunk requests seen before
    bool m_claimedLess = false;
};

} // namespace

Q_DECLARE_METATYPE(Tamper)

class TestKSendFilesHostile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { qputenv("KESTROVA_NET", "loopback"); }
    void tamperedAnswers_data();
    void tamperedAnswers();
    void everyFileLosingAChunkAnswerStillSends();

private:
    QTemporaryDir m_media;
};

void TestKSendFilesHostile::tamperedAnswers_data()
{
    QTest::addColumn<Tamper>("tamper");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("size"); // of the file sent
    // Larger than the pipeline's window, sent in chunks of an odd size.
    const int size = 1500 * 1000 + 3;
    QTest::newRow("plain controller") << Tamper::None << int(StatusSuccess) << size;
    // The request limit is 500 ms; 30 MB give FILE_END another 1.5 s.
    QTest::newRow("digest checked at the end, slowly")
        << Tamper::SlowDigestCheck << int(StatusSuccess) << 30 * 1000 * 1000;
    QTest::newRow("lost chunk answers are made good by later ones")
        << Tamper::DropEveryOtherChunk << int(StatusSuccess) << size;
    QTest::newRow("a chunk the controller lost is sent again")
        << Tamper::ClaimLessOnce << int(StatusSuccess) << size;
    QTest::newRow("held beyond the file")
        << Tamper::HeldBeyondTheFile << int(StatusParseFailed) << size;
    QTest::newRow("truncated chunk answer")
        << Tamper::TruncatedChunk << int(StatusParseFailed) << size;
    QTest::newRow("digest list one short")
        << Tamper::ShortHaveList << int(StatusParseFailed) << size;
    QTest::newRow("every chunk refused")
        << Tamper::RefuseEveryChunk << int(StatusReceiveFailed) << size;
    QTest::newRow("digest mismatch at the end")
        << Tamper::WrongDigestAtEnd << int(StatusReceiveFailed) << size;
    QTest::newRow("answers to requests never asked")
        << Tamper::StrangeNumbers << int(StatusConnectFailed) << size;
}

void TestKSendFilesHostile::tamperedAnswers()
{
    QFETCH(Tamper, tamper);
    QFETCH(int, status);
    QFETCH(int, size);
    const QByteArray content = SimRig::Noise(size, 5);
    const KSendFileInfo file = SimRig::WriteFile(m_media.path(), content, ".bin");

    FakeController controller(tamper);
    KSearchService search;
    SimRig::StartSearch(search, controller.searchPort());
    QVERIFY(QTest::qWaitFor([&] { return !search.Devices().isEmpty(); }, 5000));
    KSendFiles client(controller.id());
    client.SetSearchService(&search);
    client.SetTimeout(500);
    client.SetRetries(0);
    client.SetChunkSize(60 * 1000 + 7);
    QVERIFY(client.Init());

    QSignalSpy done(&client, &KSendFiles::SendStatus);
    client.SendFiles({file});
    QVERIFY(done.wait(10000));
    QCOMPARE(done.size(), 1);
    QCOMPARE(done.first().at(1).toInt(), status);
    if (status == StatusSuccess)
        QCOMPARE(controller.Held(file.md5), content);
    // Nothing more comes after the result, however the controller goes on.
    QTest::qWait(100);
    QCOMPARE(done.size(), 1);
    search.Stop();
}

// A lost chunk answer is made good by sending the chunk again, which the controller refuses
// as already held. That refusal belongs to its file: a set of small files, each losing one
// answer, still goes through.
void TestKSendFilesHostile::everyFileLosingAChunkAnswerStillSends()
{
    KSendFileList files;
    for (int i = 0; i < 6; ++i)
        files << SimRig::WriteFile(m_media.path(), SimRig::Noise(1000 + i, 20 + i), ".png");
    FakeController controller(Tamper::LoseFirstChunkAnswer);
    KSearchService search;
    SimRig::StartSearch(search, controller.searchPort());
    QVERIFY(QTest::qWaitFor([&] { return !search.Devices().isEmpty(); }, 5000));
    KSendFiles client(controller.id());
    client.SetSearchService(&search);
    client.SetTimeout(200);
    client.SetResends(2);
    client.SetRetries(0);
    QVERIFY(client.Init());

    QSignalSpy done(&client, &KSendFiles::SendStatus);
    client.SendFiles(files);
    QVERIFY(done.wait(10000));
    QCOMPARE(done.first().at(1).toInt(), int(StatusSuccess));
    for (const KSendFileInfo& file : files)
        QCOMPARE(controller.Held(file.md5), SimRig::ReadAll(file.path));
    search.Stop();
}

KESTROVA_TEST_MAIN(TestKSendFilesHostile)
#include "tst_ksendfiles_hostile.moc"
