/*
 * Checks the framing that Ky::writeMessage and Ky::readMessage share over a QLocalSocket. A frame
 * is a 32-bit big-endian count N of the bytes that follow, then a 32-bit byte length L of the text
 * (0xFFFFFFFF for a null string), then the text as big-endian UTF-16. Most cases use a connected
 * SocketPair on one thread, writing with writeMessage or as raw forged bytes and reading at the
 * other end. The slow-sender case needs a real server and a second thread, because its writes must
 * arrive while readMessage blocks. The reader has to refuse a bad length field at once, give up on
 * a stalled frame after a bounded wait, and stop right after one frame.
 */
#include "ktestmain.h"
#include "localmessage.h"
#include "socketpair.h"

#include <QElapsedTimer>
#include <QtEndian>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using Ky::Test::SocketPair;

namespace {

// Four bytes, most significant first, for forging length fields by hand; for example, Be32(10)
// gives 00 00 00 0a.
QByteArray Be32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// Reads exactly `count` raw bytes, waiting a bounded time.
QByteArray ReadRaw(QLocalSocket* socket, qint64 count)
{
    QElapsedTimer timer;
    timer.start();
    // Waits in 100 ms steps, 2 s in all. On time-out it returns whatever is there, possibly fewer
    // than count bytes, so a short frame fails the comparison instead of hanging the test.
    while (socket->bytesAvailable() < count && timer.elapsed() < 2000)
        socket->waitForReadyRead(100);
    return socket->read(count);
}

bool WriteRaw(QLocalSocket* socket, const QByteArray& bytes)
{
    // True only if the socket took every byte and flushed them within 2 s, so the forged bytes are
    // all on the wire before the reader starts.
    return socket->write(bytes) == bytes.size() && socket->waitForBytesWritten(2000);
}

} // namespace

class TestLocalMessage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void frameBytes_data();
    void frameBytes();
    void badFramesAreRefused_data();
    void badFramesAreRefused();
    void frameThatStopsHalfwayIsDropped();
    void slowSteadySenderGetsThrough();
    void missingOrClosedSocket();
    void textTooLongForOneFrameIsNotSent();
};

void TestLocalMessage::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    // Null and empty are separate rows because the frame keeps them apart: L = 0xFFFFFFFF for null
    // against L = 0 for empty.
    QTest::newRow("null") << QString();
    QTest::newRow("empty") << QString(QLatin1String(""));
    QTest::newRow("ascii") << QStringLiteral("hello");
    QTest::newRow("non-ascii") << QStringLiteral("Grüße, 你好, \U0001F600");
    // 20000 characters make a 40000-byte body, which still has to fit under kMaxFrameSize.
    QTest::newRow("long") << QString(20000, QLatin1Char('x'));
}

void TestLocalMessage::roundTrip()
{
    QFETCH(QString, text);
    SocketPair pair;
    QVERIFY(pair.open());
    QVERIFY(Ky::writeMessage(pair.clientEnd.data(), text, 1000));
    bool ok = false;
    const QString read = Ky::readMessage(pair.serverEnd.data(), &ok);
    QVERIFY(ok);
    QCOMPARE(read, text);
    QCOMPARE(read.isNull(), text.isNull()); // null and empty stay apart
    // Nothing is left over, so the reader takes exactly one frame.
    QCOMPARE(pair.serverEnd->bytesAvailable(), 0);
}

void TestLocalMessage::frameBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("frame");
    QTest::newRow("null") << QString()
                          << QByteArray::fromHex("00000004"
                                                 "ffffffff");
    QTest::newRow("empty") << QString(QLatin1String(""))
                           << QByteArray::fromHex("00000004"
                                                  "00000000");
    // N = 4 + L: "Ab" is two UTF-16 units, so L = 4 and N = 8, and each unit goes high byte first.
    QTest::newRow("ascii") << QStringLiteral("Ab")
                           << QByteArray::fromHex("00000008"
                                                  "00000004"
                                                  "0041"
                                                  "0062");
    QTest::newRow("latin-1") << QStringLiteral("é")
                             << QByteArray::fromHex("00000006"
                                                    "00000002"
                                                    "00e9");
    // One code point outside the BMP becomes two UTF-16 units, so L = 4, as for a two-letter text.
    QTest::newRow("surrogate pair") << QStringLiteral("\U0001F600")
                                    << QByteArray::fromHex("00000008"
                                                           "00000004"
                                                           "d83d"
                                                           "de00");
}

void TestLocalMessage::frameBytes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, frame);
    SocketPair pair;
    QVERIFY(pair.open());
    QVERIFY(Ky::writeMessage(pair.clientEnd.data(), text, 1000));
    // Compared as hex so that a mismatch prints readably.
    QCOMPARE(ReadRaw(pair.serverEnd.data(), frame.size()).toHex(), frame.toHex());
    // A 50 ms wait with no data shows the writer sent the frame alone, with nothing after it.
    QVERIFY(!pair.serverEnd->waitForReadyRead(50)); // nothing after the frame
}

void TestLocalMessage::badFramesAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("unread"); // what the reader must leave in the socket

    // 14 bytes that the reader must not touch when it refuses a frame on its N alone.
    const QByteArray tail = Be32(10) + QByteArray(10, 'a');
    // Refused on the length field alone: nothing after it may be read, nor waited for.
    QTest::newRow("N = 0x7FFFFFFF") << Be32(0x7FFFFFFF) + tail << qint64(tail.size());
    // 0x80000000 read as a signed 32-bit count is negative.
    QTest::newRow("N negative") << Be32(0x80000000) + tail << qint64(tail.size());
    QTest::newRow("N above the limit") << Be32(Ky::kMaxFrameSize + 1) + tail << qint64(tail.size());
    // Below 4 there is no room for L itself.
    QTest::newRow("N below 4") << Be32(2) + tail << qint64(tail.size());
    // The first four letters are taken as N and refused, so 27 - 4 = 23 bytes stay in the socket.
    QTest::newRow("garbage") << QByteArray("GARBAGE! not a frame at all") << qint64(23);

    // Refused once the frame is in: its parts disagree.
    QTest::newRow("L larger than N")
        << Be32(8) + Be32(0x7FFFFFF0) + QByteArray(4, 'a') << qint64(0);
    // L must equal N - 4, which is 12 - 4 = 8 here, but L says 4.
    QTest::newRow("L smaller than N") << Be32(12) + Be32(4) + QByteArray(8, 'a') << qint64(0);
    // N = 7 and L = 3: a UTF-16 body needs an even byte count.
    QTest::newRow("odd L") << Be32(7) + Be32(3) + QByteArray(3, 'a') << qint64(0);
    // The null marker allows no body, yet two bytes follow it.
    QTest::newRow("null with a body")
        << Be32(6) + Be32(0xFFFFFFFF) + QByteArray(2, 'a') << qint64(0);
}

void TestLocalMessage::badFramesAreRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, unread);
    SocketPair pair;
    QVERIFY(pair.open());
    QVERIFY(WriteRaw(pair.clientEnd.data(), bytes));
    // Waits until every forged byte has arrived, so a refusal cannot be mistaken for a short read.
    QTRY_COMPARE_WITH_TIMEOUT(pair.serverEnd->bytesAvailable(), qint64(bytes.size()), 2000);

    // ok starts true so that the test sees readMessage clear it.
    bool ok = true;
    const QString text = Ky::readMessage(pair.serverEnd.data(), &ok);
    QVERIFY(!ok);
    QVERIFY(text.isNull());
    // unread tells the two kinds of refusal apart: on N alone the rest stays, and after reading a
    // whole frame nothing stays.
    QCOMPARE(pair.serverEnd->bytesAvailable(), unread);
}

void TestLocalMessage::frameThatStopsHalfwayIsDropped()
{
    SocketPair pair;
    QVERIFY(pair.open());
    // N = 100 promises 100 bytes, but only 4 + 6 arrive, and the writer stays connected without
    // sending more.
    QVERIFY(WriteRaw(pair.clientEnd.data(), Be32(100) + Be32(96) + QByteArray(6, 'a')));
    QElapsedTimer timer;
    timer.start();
    bool ok = true;
    const QString text = Ky::readMessage(pair.serverEnd.data(), &ok);
    QVERIFY(!ok);
    QVERIFY(text.isNull());
    // The reader must wait out its allowance before giving up, but must not use the full 2 s.
    QVERIFY2(timer.elapsed() >= 200, "gave up before the allowance ran out");
    QVERIFY2(timer.elapsed() < 2000, "kept waiting for a frame that never completes");
}

void TestLocalMessage::slowSteadySenderGetsThrough()
{
    // Pieces come 150 ms apart, six of them: far longer than one 250 ms allowance in all.
    const QString message = QStringLiteral("slow but steady");
    // The message has 15 characters, so L = 30, N = 34, and the frame is 38 bytes.
    QByteArray frame = Be32(4 + message.size() * 2) + Be32(message.size() * 2);
    for (QChar c : message)
        frame += char(c.unicode() >> 8), frame += char(c.unicode() & 0xff);

    const QString name = Ky::Test::UniqueKey(QStringLiteral("Slow"));
    // A real server and a second thread are used because the pieces must arrive while readMessage
    // blocks on this thread.
    QLocalServer server;
    QVERIFY(server.listen(name));
    std::atomic<bool> sent{false};
    std::unique_ptr<QThread> sender(QThread::create([&] {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (!socket.waitForConnected(2000))
            return;
        const int pieces = 6;
        // step = (38 + 5) / 6 = 7, so the pieces start at 0, 7, …, 35 and the last one carries 3
        // bytes.
        const int step = (frame.size() + pieces - 1) / pieces;
        for (int at = 0; at < frame.size(); at += step) {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            socket.write(frame.mid(at, step));
            socket.waitForBytesWritten(1000);
        }
        sent = true;
        // Keeps the connection open until the reader hangs up, so a close does not race the last
        // piece.
        socket.waitForDisconnected(3000);
    }));
    sender->start();
    QVERIFY(server.waitForNewConnection(2000));
    QLocalSocket* accepted = server.nextPendingConnection();
    QVERIFY(accepted);
    bool ok = false;
    const QString read = Ky::readMessage(accepted, &ok);
    // Disconnecting lets the sender's waitForDisconnected return, so the thread can be joined.
    accepted->disconnectFromServer();
    QVERIFY(sender->wait(5000));
    QVERIFY(sent);
    QVERIFY(ok);
    QCOMPARE(read, message);
}

void TestLocalMessage::missingOrClosedSocket()
{
    bool ok = true;
    // With a null socket, readMessage reads nothing and clears ok, and writeMessage refuses.
    QVERIFY(Ky::readMessage(nullptr, &ok).isNull());
    QVERIFY(!ok);
    QVERIFY(!Ky::writeMessage(nullptr, QStringLiteral("x"), 100));

    QLocalSocket unconnected;
    ok = true;
    QVERIFY(Ky::readMessage(&unconnected, &ok).isNull());
    QVERIFY(!ok);
    QVERIFY(!Ky::writeMessage(&unconnected, QStringLiteral("x"), 100));

    // A peer that leaves before a frame is complete.
    SocketPair pair;
    QVERIFY(pair.open());
    // Only N = 20 arrives before the peer leaves, so the frame can never complete.
    QVERIFY(WriteRaw(pair.clientEnd.data(), Be32(20)));
    pair.clientEnd->disconnectFromServer();
    ok = true;
    QVERIFY(Ky::readMessage(pair.serverEnd.data(), &ok).isNull());
    QVERIFY(!ok);
}

void TestLocalMessage::textTooLongForOneFrameIsNotSent()
{
    SocketPair pair;
    QVERIFY(pair.open());
    // kMaxFrameSize / 2 characters make L at least kMaxFrameSize - 1 bytes, so N = 4 + L is above
    // the limit whether the limit is odd or even.
    const QString tooLong(Ky::kMaxFrameSize / 2, QLatin1Char('x')); // 4 + L exceeds the limit
    QVERIFY(!Ky::writeMessage(pair.clientEnd.data(), tooLong, 1000));
    // No byte reaches the other end, so the frame is refused before anything is written.
    QVERIFY(!pair.serverEnd->waitForReadyRead(50));
}

KESTROVA_TEST_MAIN(TestLocalMessage)

#include "tst_localmessage.moc"
