/*
 * Tests Ky::SingleApplication, the per-user guard under which one instance serves and later starts
 * hand a message to it, together with the Ky::ThreadedLocalServer behind it. Server names are
 * checked as pure functions of key and user. Guards in this process answer on the GUI thread, so
 * every client runs on a QtConcurrent worker (RawClient or a hand-written lambda) while Finish or
 * a QTRY macro spins the event loop. A FakeInstance plays the other side: it holds the
 * shared-memory segment that makes a guard report isRunning, and it answers one connection with
 * scripted bytes on its own thread. The remaining cases throw malformed frames, floods, silent or
 * trickling peers and a shutdown at the server, then check that it drops those peers and still
 * serves a proper client.
 */
#include "ktestmain.h"
#include "localmessage.h"
#include "localthread.h"
#include "singleapplication.h"
#include "socketpair.h"
#include "threadedlocalserver.h"

#include <QElapsedTimer>
#include <QFuture>
#include <QSharedMemory>
#include <QSignalSpy>
#include <QtConcurrent>
#include <QtEndian>

#include <functional>
#include <future>
#include <thread>

using Ky::SingleApplication;
using Ky::Test::UniqueKey;

namespace {

// Four bytes, most significant first, for forging length fields by hand.
QByteArray Be32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// What a client on another thread saw. The server accepts on the GUI thread, so clients
// run elsewhere while the test spins the event loop.
struct ClientResult
{
    // Set from readMessage's ok, so it stays false when either the connection or the greeting
    // failed.
    bool greeted = false;
    QString greeting;
    bool acknowledged = false;
    QString acknowledgement;
    // Set only on the WaitForDrop and StreamUntilDropped paths; ReadAck leaves it false.
    bool droppedByServer = false;
};

// What RawClient does after writing its bytes.
enum class Then { ReadAck, WaitForDrop, StreamUntilDropped };

// Connects, reads the greeting, writes `bytes` raw, then reads one acknowledgement, or waits
// to be dropped, or keeps sending filler until it is dropped (at most a few seconds).
ClientResult RawClient(const QString& serverName, const QByteArray& bytes, Then then)
{
    ClientResult result;
    QLocalSocket socket;
    socket.connectToServer(serverName);
    // On a failed connection every flag stays false.
    if (!socket.waitForConnected(2000))
        return result;
    result.greeting = Ky::readMessage(&socket, &result.greeted);
    // Bytes go out only after a greeting, so a server that never greets never sees them.
    if (!result.greeted)
        return result;
    // Written raw rather than through writeMessage, so that malformed frames can be sent.
    socket.write(bytes);
    socket.waitForBytesWritten(2000);
    switch (then) {
    case Then::ReadAck:
        result.acknowledgement = Ky::readMessage(&socket, &result.acknowledged);
        socket.disconnectFromServer();
        break;
    case Then::WaitForDrop:
        // Counts as dropped if the socket is already unconnected or if the server closes it within
        // 3 s.
        result.droppedByServer =
            socket.state() == QLocalSocket::UnconnectedState || socket.waitForDisconnected(3000);
        break;
    case Then::StreamUntilDropped: {
        const QByteArray filler(4096, 'z');
        QElapsedTimer timer;
        timer.start();
        // Keeps writing 4 KiB of filler until the server cuts the connection or 4 s pass; a server
        // that waited for the body of a huge N would let this run out the time.
        while (socket.state() == QLocalSocket::ConnectedState && timer.elapsed() < 4000) {
            socket.write(filler);
            socket.waitForBytesWritten(50);
        }
        result.droppedByServer = socket.state() == QLocalSocket::UnconnectedState;
        break;
    }
    }
    return result;
}

// Builds a frame by hand: N = 4 + L, then L bytes of big-endian UTF-16. For example, "hi" gives N
// = 8 and L = 4. A null text gets L = 0 here, not the null marker.
QByteArray Frame(const QString& text)
{
    QByteArray body;
    for (QChar c : text)
        body += char(c.unicode() >> 8), body += char(c.unicode() & 0xff);
    return Be32(4 + body.size()) + Be32(body.size()) + body;
}

template <typename T> bool Finish(QFuture<T>& future, int timeout = 5000)
{
    QElapsedTimer timer;
    timer.start();
    // Spins the event loop in 10 ms steps so that a server on this thread can accept and answer
    // the client that the future runs. Returns false if the client did not finish in time.
    while (!future.isFinished() && timer.elapsed() < timeout)
        QTest::qWait(10);
    return future.isFinished();
}

// A stand-in for a running first instance in another process: it holds the segment of the
// name, so a guard sees "running", and answers on a worker thread as told.
class FakeInstance
{
public:
    // Raw bytes, so that a script can hold malformed greetings as well as proper frames.
    struct Script
    {
        QByteArray greeting; // raw bytes; empty: say nothing
        QByteArray ack;      // raw bytes after reading one frame; empty: say nothing
    };

    FakeInstance(const QString& serverName, Script script) : m_segment(serverName)
    {
        // A one-byte segment under the server name; if another holder already has it, create fails
        // and ready() reports false.
        m_holdsSegment = m_segment.create(1);
        std::promise<bool> listening;
        m_ready = listening.get_future();
        // A QThread, not a bare std::thread: the socket classes need one for their notifiers.
        m_thread.reset(
            QThread::create([this, serverName, script, p = std::move(listening)]() mutable {
                QLocalServer server;
                // Removes a stale socket file of that name so that listen does not fail on it.
                QLocalServer::removeServer(serverName);
                // Tells ready(), on the constructing thread, whether listen worked.
                p.set_value(server.listen(serverName));
                // Serves exactly one connection and waits at most 3 s for it.
                if (!server.waitForNewConnection(3000))
                    return;
                QLocalSocket* socket = server.nextPendingConnection();
                if (!script.greeting.isEmpty()) {
                    socket->write(script.greeting);
                    socket->waitForBytesWritten(1000);
                }
                bool ok = false;
                // Reads one frame even when it sent no greeting, so the cases can show whether the
                // guard sent its message anyway.
                const QString text = Ky::readMessage(socket, &ok);
                // "<nothing>" marks a failed read and differs from every message a guard sends in
                // these tests.
                m_received = ok ? text : QStringLiteral("<nothing>");
                if (ok && !script.ack.isEmpty()) {
                    socket->write(script.ack);
                    socket->waitForBytesWritten(1000);
                }
                // Stays until the client hangs up, at most 1 s, so that a close does not cut off
                // the acknowledgement.
                if (socket->state() != QLocalSocket::UnconnectedState)
                    socket->waitForDisconnected(1000);
            }));
        m_thread->start();
    }

    // Joins before the members are destroyed; m_segment is destroyed last, so the segment is
    // released only after the thread has ended.
    ~FakeInstance() { join(); }

    // Blocks until the thread has tried to listen. std::future::get may be called only once, so
    // call ready() once.
    bool ready() { return m_holdsSegment && m_ready.get(); }
    // The frame it read after its greeting; call after join().
    QString received() const { return m_received; }

    // QThread::wait returns at once on a finished thread, so calling join() before the
    // destructor's call is harmless.
    void join() { m_thread->wait(); }

private:
    QSharedMemory m_segment;
    bool m_holdsSegment = false;
    std::future<bool> m_ready;
    std::unique_ptr<QThread> m_thread;
    QString m_received;
};

} // namespace

class TestSingleApplication : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void serverName_data();
    void serverName();
    void differentUsersGetDifferentNames();

    void firstInstanceIsNotRunning();
    void guardsWithOneKeyShareTheServer();
    void sendMessageAgainstOtherServers_data();
    void sendMessageAgainstOtherServers();
    void handOverKeepsTryingWhileTheHolderLives();
    void hostileClientsLeaveTheServerServing_data();
    void hostileClientsLeaveTheServerServing();
    void connectionFloodIsCapped();
    void silentPeersCannotStarveTheHandOver_data();
    void silentPeersCannotStarveTheHandOver();
    void serverShutsDownWithClientsConnected();
};

void TestSingleApplication::serverName_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("applicationKey");
    QTest::addColumn<QString>("serverName");
    // A name is "_sa_", then the cleaned key, then "_", then the user part in hex digits.
    QTest::newRow("plain") << "Kestrova"
                           << "bob"
                           << "Kestrova"
                           << "_sa_Kestrova_626f62";
    // A key with no letters or digits left falls back to SADEFAULTKEY, and so does the empty key.
    QTest::newRow("punctuation only") << "--"
                                      << "bob"
                                      << "SADEFAULTKEY"
                                      << "_sa_SADEFAULTKEY_626f62";
    QTest::newRow("empty key") << ""
                               << "bob"
                               << "SADEFAULTKEY"
                               << "_sa_SADEFAULTKEY_626f62";
    // Everything but ASCII letters and digits is dropped, so "Kes-tro va!" becomes "Kestrova".
    QTest::newRow("punctuation removed") << "Kes-tro va!"
                                         << "bob"
                                         << "Kestrova"
                                         << "_sa_Kestrova_626f62";
    // The "ä" and the space go and the digit stays, so "Käse 1" becomes "Kse1".
    QTest::newRow("non-ascii letters removed") << "Käse 1"
                                               << "bob"
                                               << "Kse1"
                                               << "_sa_Kse1_626f62";
    // The user part is hex digits, so a non-ASCII user name still yields a plain server name.
    QTest::newRow("user as utf-8") << "Kestrova"
                                   << "jürgen"
                                   << "Kestrova"
                                   << "_sa_Kestrova_6ac3bc7267656e";
}

void TestSingleApplication::serverName()
{
    QFETCH(QString, key);
    QFETCH(QString, user);
    QFETCH(QString, applicationKey);
    QFETCH(QString, serverName);
    QCOMPARE(SingleApplication::CleanKey(key), applicationKey);
    // Fed the expected application key, so a wrong CleanKey and a wrong ServerName fail
    // separately.
    QCOMPARE(SingleApplication::ServerName(applicationKey, user), serverName);
}

void TestSingleApplication::differentUsersGetDifferentNames()
{
    QVERIFY(SingleApplication::ServerName(QStringLiteral("Kestrova"), QStringLiteral("alice")) !=
            SingleApplication::ServerName(QStringLiteral("Kestrova"), QStringLiteral("bob")));
    // A guard derives its name from this process's user.
    SingleApplication guard(QStringLiteral("Kes.trova") + UniqueKey(QStringLiteral("User")));
    QVERIFY(!SingleApplication::UserName().isEmpty());
    QCOMPARE(guard.serverName(),
             SingleApplication::ServerName(guard.applicationKey(), SingleApplication::UserName()));
}

void TestSingleApplication::firstInstanceIsNotRunning()
{
    SingleApplication guard(UniqueKey(QStringLiteral("First")));
    QVERIFY(!guard.isRunning());
    QElapsedTimer timer;
    timer.start();
    // With no other holder this guard is the first instance, so there is nobody to send to.
    QVERIFY(!guard.sendMessage(QStringLiteral("to nobody")));
    QVERIFY(timer.elapsed() < 100); // returns at once, no connection attempt
}

void TestSingleApplication::guardsWithOneKeyShareTheServer()
{
    const QString key = UniqueKey(QStringLiteral("Shared"));
    SingleApplication first(key);
    SingleApplication second(key);
    // Both guards live in this process and both report not running, so neither of them hands over.
    QVERIFY(!first.isRunning());
    QVERIFY(!second.isRunning());
    QSignalSpy firstSpy(&first, &SingleApplication::messageReceived);
    QSignalSpy secondSpy(&second, &SingleApplication::messageReceived);

    // The client runs on a pool thread while the guards answer on this one as Finish spins the
    // loop.
    QFuture<ClientResult> client = QtConcurrent::run(RawClient, first.serverName(),
                                                     Frame(QStringLiteral("hello")), Then::ReadAck);
    QVERIFY(Finish(client));
    const ClientResult result = client.result();
    QVERIFY(result.greeted);
    QCOMPARE(result.greeting, first.applicationKey());
    QVERIFY(result.acknowledged);
    // The greeting and the acknowledgement are both the cleaned application key.
    QCOMPARE(result.acknowledgement, first.applicationKey());

    // One message reaches the signals of both guards, so they share a single server.
    QTRY_COMPARE(firstSpy.size(), 1);
    QTRY_COMPARE(secondSpy.size(), 1);
    QCOMPARE(firstSpy.at(0).at(0).toString(), QStringLiteral("hello"));
    QCOMPARE(secondSpy.at(0).at(0).toString(), QStringLiteral("hello"));
}

void TestSingleApplication::sendMessageAgainstOtherServers_data()
{
    QTest::addColumn<QString>("greeting"); // "<key>" stands for the right key
    QTest::addColumn<QString>("ack");
    QTest::addColumn<bool>("delivered");
    QTest::newRow("answers properly") << "<key>"
                                      << "<key>" << true;
    QTest::newRow("greets with another text") << "Other"
                                              << "<key>" << false;
    // The greeting must match the key exactly, including case.
    QTest::newRow("greets with the key in other case") << "<lower>"
                                                       << "<key>" << false;
    QTest::newRow("never greets") << ""
                                  << "" << false;
    QTest::newRow("greets with garbage") << "<garbage>"
                                         << "<key>" << false;
    // The greeting is proper, so the message goes out, yet without an acknowledgement sendMessage
    // still reports failure.
    QTest::newRow("never acknowledges") << "<key>"
                                        << "" << false;
    QTest::newRow("acknowledges with another text") << "<key>"
                                                    << "Other" << false;
}

void TestSingleApplication::sendMessageAgainstOtherServers()
{
    QFETCH(QString, greeting);
    QFETCH(QString, ack);
    QFETCH(bool, delivered);

    const QString key = UniqueKey(QStringLiteral("Fake"));
    const QString name = SingleApplication::ServerName(key, SingleApplication::UserName());
    const auto bytes = [&key](const QString& what) {
        if (what.isEmpty())
            return QByteArray();
        if (what == QLatin1String("<garbage>"))
            return QByteArray("\x00\x00\x00\x08garbage!", 12);
        if (what == QLatin1String("<lower>"))
            return Frame(key.toLower());
        return Frame(what == QLatin1String("<key>") ? key : what);
    };
    // The fake holds the segment, so the guard built next sees an instance running.
    FakeInstance fake(name, FakeInstance::Script{bytes(greeting), bytes(ack)});
    QVERIFY(fake.ready());

    SingleApplication guard(key);
    QVERIFY(guard.isRunning());
    QElapsedTimer timer;
    timer.start();
    // With a 500 ms time-out the call must return within 2 s, even against a fake that never
    // answers.
    QCOMPARE(guard.sendMessage(QStringLiteral("from the second start"), 500), delivered);
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));

    // received() is read only after the fake's thread has ended.
    fake.join();
    // The message goes out only after a proper greeting.
    QCOMPARE(fake.received(), greeting == QLatin1String("<key>")
                                  ? QStringLiteral("from the second start")
                                  : QStringLiteral("<nothing>"));
}

void TestSingleApplication::handOverKeepsTryingWhileTheHolderLives()
{
    const QString key = UniqueKey(QStringLiteral("Patience"));
    const QString name = SingleApplication::ServerName(key, SingleApplication::UserName());
    {
        // A holder that never answers: the start gives up after its patience, not before,
        // and does not count as a first instance.
        FakeInstance silent(name, FakeInstance::Script{});
        QVERIFY(silent.ready());
        SingleApplication guard(key);
        QVERIFY(guard.isRunning());
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(guard.handOver(QStringLiteral("hello"), 1500),
                 SingleApplication::HandOver::NoAnswer);
        QVERIFY2(timer.elapsed() >= 1500, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(guard.isRunning());
    }

    // A holder that goes away while the start waits: the start takes its place and serves.
    auto holder = std::make_unique<FakeInstance>(name, FakeInstance::Script{});
    QVERIFY(holder->ready());
    SingleApplication guard(key);
    QVERIFY(guard.isRunning());
    // After 600 ms the holder is destroyed; that waits for its thread and then releases the
    // segment, while handOver is still trying with 10 s of patience.
    std::thread leaving([&holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        holder.reset();
    });
    const SingleApplication::HandOver outcome = guard.handOver(QStringLiteral("hello"), 10000);
    leaving.join();
    // BecameFirst: the guard took the holder's place, and from now on it reports not running.
    QCOMPARE(outcome, SingleApplication::HandOver::BecameFirst);
    QVERIFY(!guard.isRunning());
    // The spy is set up before the client starts, so its message is not missed.
    QSignalSpy spy(&guard, &SingleApplication::messageReceived);
    // A proper client then gets its acknowledgement from the new first instance.
    QFuture<ClientResult> later = QtConcurrent::run(RawClient, guard.serverName(),
                                                    Frame(QStringLiteral("next")), Then::ReadAck);
    QVERIFY(Finish(later));
    QVERIFY(later.result().acknowledged);
    QTRY_COMPARE(spy.size(), 1);
}

void TestSingleApplication::hostileClientsLeaveTheServerServing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("keepSending"); // a peer that goes on streaming must be cut off too
    QTest::newRow("garbage") << QByteArray("GARBAGE! \x01\x02\x03 not a frame") << false;
    // N = 100 with only 4 + 10 bytes, after which the client waits quietly to be dropped.
    QTest::newRow("frame stops halfway") << Be32(100) + Be32(96) + QByteArray(10, 'a') << false;
    QTest::newRow("N = 0x7FFFFFFF") << Be32(0x7FFFFFFF) + Be32(10) + QByteArray(10, 'a') << false;
    // Only the length goes out; RawClient then streams filler, which must not be taken as the body
    // of a huge frame.
    QTest::newRow("N = 0x7FFFFFFF, streaming") << Be32(0x7FFFFFFF) << true;
    QTest::newRow("N just above the limit, streaming") << Be32(Ky::kMaxFrameSize + 1) << true;
    // 0xFFFFFFF0 is negative when read as signed.
    QTest::newRow("N negative") << Be32(0xFFFFFFF0) + Be32(10) << false;
    QTest::newRow("L larger than N") << Be32(8) + Be32(0x7FFFFFF0) + QByteArray(4, 'a') << false;
    // An odd L cannot hold UTF-16.
    QTest::newRow("odd L") << Be32(7) + Be32(3) + QByteArray(3, 'a') << false;
}

void TestSingleApplication::hostileClientsLeaveTheServerServing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, keepSending);
    SingleApplication guard(UniqueKey(QStringLiteral("Hostile")));
    QVERIFY(!guard.isRunning());
    QSignalSpy spy(&guard, &SingleApplication::messageReceived);

    // Streaming rows run StreamUntilDropped and the others run WaitForDrop.
    QFuture<ClientResult> hostile =
        QtConcurrent::run(RawClient, guard.serverName(), bytes,
                          keepSending ? Then::StreamUntilDropped : Then::WaitForDrop);
    QVERIFY(Finish(hostile));
    // The hostile client is greeted first, so the bad bytes reach a live connection.
    QVERIFY(hostile.result().greeted);
    QVERIFY2(hostile.result().droppedByServer, "the server kept a peer that sent a bad frame");

    // A proper client after the hostile one shows that the server still accepts and delivers.
    QFuture<ClientResult> normal = QtConcurrent::run(RawClient, guard.serverName(),
                                                     Frame(QStringLiteral("after")), Then::ReadAck);
    QVERIFY(Finish(normal));
    QVERIFY(normal.result().acknowledged);
    QCOMPARE(normal.result().acknowledgement, guard.applicationKey());
    // Exactly one message arrives, so nothing from the hostile bytes was delivered.
    QTRY_COMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("after"));
}

void TestSingleApplication::connectionFloodIsCapped()
{
    SingleApplication guard(UniqueKey(QStringLiteral("Flood")));
    QSignalSpy spy(&guard, &SingleApplication::messageReceived);
    // The server's cap on connections held at once.
    const int cap = Ky::ThreadedLocalServer::kMaxConnections;
    const QString name = guard.serverName();

    // Opens cap + 2 connections and holds them until released.
    std::promise<QPair<int, int>> counted;
    std::future<QPair<int, int>> counts = counted.get_future();
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // The flood runs on a pool thread, reports its greeted and refused counts through a promise,
    // and keeps its sockets open until it is released.
    QFuture<void> flood = QtConcurrent::run([name, cap, released, &counted] {
        std::vector<std::unique_ptr<QLocalSocket>> sockets;
        int greeted = 0;
        int refused = 0;
        for (int i = 0; i < cap + 2; ++i) {
            auto socket = std::make_unique<QLocalSocket>();
            socket->connectToServer(name);
            bool ok = false;
            // A connection counts as greeted only if it connects and reads a greeting; otherwise
            // it counts as refused.
            if (socket->waitForConnected(2000))
                Ky::readMessage(socket.get(), &ok);
            ok ? ++greeted : ++refused;
            sockets.push_back(std::move(socket));
        }
        counted.set_value(qMakePair(greeted, refused));
        // Holds every socket open until this thread has checked the counts.
        released.wait();
    });
    QElapsedTimer timer;
    timer.start();
    // Spins the event loop while it waits, because the server taking the flood runs on this
    // thread; gives up after 20 s.
    while (counts.wait_for(std::chrono::seconds(0)) != std::future_status::ready &&
           timer.elapsed() < 20000)
        QTest::qWait(10);
    // Released even after a time-out, so the flood can end and Finish does not wait out its own
    // timer.
    release.set_value();
    QVERIFY(Finish(flood));
    QVERIFY(counts.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
    const QPair<int, int> result = counts.get();
    // Exactly cap connections are greeted and the two extra ones are refused.
    QCOMPARE(result.first, cap);
    QCOMPARE(result.second, 2);

    // Once they are gone the server serves again.
    bool acknowledged = false;
    // Retries up to 20 times, 50 ms apart, because the server notices the closed sockets some time
    // after the flood ends.
    for (int attempt = 0; attempt < 20 && !acknowledged; ++attempt) {
        QTest::qWait(50);
        QFuture<ClientResult> normal =
            QtConcurrent::run(RawClient, name, Frame(QStringLiteral("x")), Then::ReadAck);
        QVERIFY(Finish(normal));
        acknowledged = normal.result().acknowledged;
    }
    QVERIFY(acknowledged);
    // Only one message arrives, since the flood sent no frames.
    QTRY_COMPARE(spy.size(), 1);
}

void TestSingleApplication::silentPeersCannotStarveTheHandOver_data()
{
    QTest::addColumn<QByteArray>("sent"); // what each peer sends before going quiet or slow
    QTest::addColumn<bool>("trickle");    // then goes on with one byte every 100 ms
    QTest::newRow("say nothing") << QByteArray() << false;
    QTest::newRow("stop after a frame") << Frame(QStringLiteral("hi")) << false;
    // Promises 100000 bytes, then sends one byte every 100 ms, so every read step makes some
    // progress.
    QTest::newRow("trickle a large frame") << Be32(100000) << true;
}

void TestSingleApplication::silentPeersCannotStarveTheHandOver()
{
    // Every slot is taken by a peer of this user that never completes a frame (or stops after
    // one); a later start must still get through once the bound has passed.
    QFETCH(QByteArray, sent);
    QFETCH(bool, trickle);
    SingleApplication guard(UniqueKey(QStringLiteral("Silent")));
    QSignalSpy spy(&guard, &SingleApplication::messageReceived);
    const int cap = Ky::ThreadedLocalServer::kMaxConnections;
    const QString name = guard.serverName();

    std::promise<int> greetedAll;
    std::future<int> greeted = greetedAll.get_future();
    // Each peer connects, is greeted, sends its bytes, and then stays connected, trickling if
    // asked to.
    QFuture<int> peers = QtConcurrent::run([name, cap, sent, trickle, &greetedAll] {
        std::vector<std::unique_ptr<QLocalSocket>> sockets;
        int count = 0;
        for (int i = 0; i < cap; ++i) {
            auto socket = std::make_unique<QLocalSocket>();
            socket->connectToServer(name);
            bool ok = false;
            if (socket->waitForConnected(2000))
                Ky::readMessage(socket.get(), &ok);
            // count reaches cap only if every peer was greeted, so all slots are taken.
            count += ok ? 1 : 0;
            socket->write(sent);
            socket->waitForBytesWritten(1000);
            sockets.push_back(std::move(socket));
        }
        greetedAll.set_value(count);
        // Stay as long as the server keeps us, at most 15 s; count those it dropped.
        QElapsedTimer timer;
        timer.start();
        int dropped = 0;
        while (timer.elapsed() < 15000) {
            // Recounted on each pass, so the loop ends only once all peers are unconnected at the
            // same time.
            dropped = 0;
            for (auto& socket : sockets) {
                if (socket->state() == QLocalSocket::ConnectedState) {
                    if (trickle)
                        socket->write("a", 1);
                    socket->waitForBytesWritten(0);
                    socket->waitForReadyRead(0); // notices the drop
                    // Throws away whatever the server sent, such as the acknowledgement of a "hi"
                    // frame.
                    socket->readAll();
                }
                dropped += socket->state() == QLocalSocket::UnconnectedState ? 1 : 0;
            }
            if (dropped == int(sockets.size()))
                break;
            QThread::msleep(100); // a trickle well inside one 250 ms read allowance
        }
        // The number of peers dropped, which the test requires to equal cap.
        return dropped;
    });
    QElapsedTimer timer;
    timer.start();
    // As with the flood, this wait spins the event loop for the server on this thread.
    while (greeted.wait_for(std::chrono::seconds(0)) != std::future_status::ready &&
           timer.elapsed() < 20000)
        QTest::qWait(10);
    QVERIFY(greeted.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
    QCOMPARE(greeted.get(), cap);

    // A hand-over keeps trying, as a later start does, for well over the bound.
    bool acknowledged = false;
    timer.restart();
    // Retries for up to three times kIdleTimeout, 100 ms apart, as a later start would.
    while (!acknowledged && timer.elapsed() < 3 * Ky::LocalThread::kIdleTimeout) {
        QFuture<ClientResult> later =
            QtConcurrent::run(RawClient, name, Frame(QStringLiteral("later start")), Then::ReadAck);
        QVERIFY(Finish(later));
        acknowledged = later.result().acknowledged;
        if (!acknowledged)
            QTest::qWait(100);
    }
    QVERIFY2(acknowledged, "the silent peers kept every slot");
    // Every silent peer must have been cut off within the peers' 15 s.
    QVERIFY(Finish(peers, 20000));
    QCOMPARE(peers.result(), cap);
    // Uses contains rather than a count, because in the "stop after a frame" row each peer also
    // delivers "hi".
    QTRY_VERIFY(spy.contains(QVariantList{QStringLiteral("later start")}));
}

void TestSingleApplication::serverShutsDownWithClientsConnected()
{
    // One client connects and says nothing, so its worker sits in its event loop; another
    // trickles a frame byte by byte, so its worker keeps waiting for the rest. Deleting the
    // server must stop both at once.
    const QString name = UniqueKey(QStringLiteral("Shutdown"));
    // Built without a parent or a guard, so the test decides when it is deleted.
    auto* server = new Ky::ThreadedLocalServer(QStringLiteral("Key"), nullptr);
    QVERIFY(server->listen(name));

    // Reports true only if the client was greeted and then saw the server close its connection.
    const auto client = [name](bool trickle) {
        QLocalSocket socket;
        socket.connectToServer(name);
        bool greeted = false;
        if (socket.waitForConnected(2000))
            Ky::readMessage(&socket, &greeted);
        if (trickle) {
            // Announces a 1000-byte frame and then sends one byte at a time; each 100 ms wait
            // gives the server a chance to close the connection.
            socket.write(Be32(1000));
            QElapsedTimer timer;
            timer.start();
            while (socket.state() == QLocalSocket::ConnectedState && timer.elapsed() < 10000) {
                socket.write("a", 1);
                socket.waitForBytesWritten(100);
                socket.waitForDisconnected(100);
            }
            return greeted && socket.state() == QLocalSocket::UnconnectedState;
        }
        return greeted && socket.waitForDisconnected(10000);
    };
    QFuture<bool> idle = QtConcurrent::run(client, false);
    QFuture<bool> trickling = QtConcurrent::run(client, true);
    // Waits until each of the two connections has its own QThread child of the server.
    QTRY_COMPARE(server->findChildren<QThread*>().size(), 2);
    QTest::qWait(400); // the trickle is past one read allowance by now

    QElapsedTimer timer;
    timer.start();
    delete server;
    // Deleting must return within 2 s, although one worker sits idle in its loop and one is in the
    // middle of a read.
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(Finish(idle, 12000));
    QVERIFY(Finish(trickling, 12000));
    // Both clients saw the server close their connections.
    QVERIFY(idle.result());
    QVERIFY(trickling.result());
}

KESTROVA_TEST_MAIN(TestSingleApplication)

#include "tst_singleapplication.moc"
