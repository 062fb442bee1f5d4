/*
 * Runs end-to-end tests of the device network request classes against the controller emulator.
 * Each test builds a Rig with emulator flags, waits until the search service lists the
 * controllers, attaches a request object, and then checks two things: the signals the object emits
 * and the files the emulator leaves in that controller's state directory. Before every test, init
 * rewrites three media files, each named after its MD5 digest: an empty one, a short one, and one
 * of about 300 KiB of pseudo-random bytes. Send turns the asynchronous SendFiles into a blocking
 * call by waiting on SendStatus. Two groups of tests skip the request classes: one speaks the
 * framed wire protocol over a raw socket, the other starts the emulator binary with bad arguments.
 */
#include "kbootscene.h"
#include "kdevicerebootnet.h"
#include "kdevicetime.h"
#include "kdevnetprotocol.h"
#include "ksearchservice.h"
#include "ksendfiles.h"
#include "ksetnetworkaddr.h"
#include "ksimrig.h"
#include "ktestmain.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <limits>

using namespace Ky;

using namespace SimRig;

namespace {

// Sends and waits for the end; returns the status (-1 on timeout).
int Send(KSendFiles& client, const KSendFileList& files, int timeoutMs = 20000)
{
    // The spy exists before SendFiles is called, so even a SendStatus emitted inside the call is
    // recorded and the wait does not time out.
    QSignalSpy done(&client, &KSendFiles::SendStatus);
    client.SendFiles(files);
    if (!done.wait(timeoutMs))
        return -1;
    // Only the first emission is read, and its argument 1 is the status.
    return done.first().at(1).toInt();
}

} // namespace

class TestDevnetEndToEnd : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void findsEverySendsAndSkipsHeldFiles();
    void cutConnectionResumes();
    void progressNeverGoesBackAcrossAResume();
    void faults_data();
    void faults();
    void wrongDigestIsRefused();
    void silentControllerIsLost();
    void lostAnswersHideController();
    void unknownIdFailsInit();
    void retargetedClientNeverReachesOldController();
    void deviceTimeRoundTrip();
    void bootPictureSetAndRemoved();
    void rebootPlanRoundTrip();
    void networkAddressSetAndRead();
    void controllerRefusesHostileRequests_data();
    void controllerRefusesHostileRequests();
    void emulatorRefusesBadCommandLines_data();
    void emulatorRefusesBadCommandLines();

private:
    // Lives for the whole test case, so the files written by init stay in place between tests.
    QTemporaryDir m_media;
    KSendFileList m_files;
};

// Even when started by hand, this test keeps every search on 127.0.0.1.
void TestDevnetEndToEnd::initTestCase()
{
    // The variable is process-wide, so every Rig and KSearchService created later in this run sees
    // it.
    qputenv("KESTROVA_NET", "loopback");
}

void TestDevnetEndToEnd::init()
{
    QVERIFY(m_media.isValid());
    // Names come from the content digest, so each run of init writes the same three paths again.
    // With the 100 KiB chunks set in faults, the big file of 300*1024+17 = 307217 bytes is three
    // full chunks plus 17 bytes.
    m_files = {WriteFile(m_media.path(), QByteArray(), ".txt"),
               WriteFile(m_media.path(), "small picture", ".png"),
               WriteFile(m_media.path(), Noise(300 * 1024 + 17, 1), ".gif")};
}

void TestDevnetEndToEnd::findsEverySendsAndSkipsHeldFiles()
{
    // Three controllers of one model and screen size. The comparison below expects IDs made of the
    // model and serials counted from 100001.
    Rig rig({"--count", "3", "--model", "KY-T8", "--size", "192x96"});
    // Attached before Found starts the search, so the DeviceStatusInfo emissions of the first
    // round are recorded.
    QSignalSpy found(&rig.search, &KSearchService::DeviceStatusInfo);
    QVERIFY(rig.Found(3));

    const QList<KDeviceInfo> devices = rig.search.Devices();
    QStringList ids;
    for (const KDeviceInfo& d : devices) {
        ids << d.id;
        QCOMPARE(d.model, QStringLiteral("KY-T8"));
        QCOMPARE(d.width, quint16(192));
        QCOMPARE(d.height, quint16(96));
        QCOMPARE(d.host, QStringLiteral("127.0.0.1"));
        QCOMPARE(d.mac.size(), 6);
        QVERIFY(d.online);
        QVERIFY(!d.name.isEmpty());
    }
    // Sorted so the comparison does not depend on the order of Devices().
    ids.sort();
    QCOMPARE(ids, QStringList({"KY-T8-100001", "KY-T8-100002", "KY-T8-100003"}));
    // QTRY, because Found returns as soon as the device count matches, and the status emissions
    // may still be pending. Argument 2 carries the kind of event.
    QTRY_COMPARE(found.size(), 3);
    QCOMPARE(found.first().at(2).toInt(), int(KSearchService::DeviceFound));

    for (const QString& id : ids) {
        KSendFiles client(id);
        QVERIFY(rig.Attach(client));
        // The controller holds nothing yet, so no file is skipped.
        QCOMPARE(Send(client, m_files), 0);
        QCOMPARE(client.FilesSkipped(), 0);
        const QString dir = rig.Dir(id);
        QString program;
        for (const KSendFileInfo& f : m_files) {
            const QString name = QFileInfo(f.path).fileName();
            // Each file is stored under files/ with its own name. program.txt must list one "name
            // digest" line per file, in send order.
            QCOMPARE(ReadAll(dir + "/files/" + name), ReadAll(f.path));
            program += name + " " + f.md5 + "\n";
        }
        QCOMPARE(QString::fromUtf8(ReadAll(dir + "/program.txt")), program);

        // The second send finds every digest held and moves no file content.
        QCOMPARE(Send(client, m_files), 0);
        QCOMPARE(client.BytesSent(), 0);
        // All three files count as skipped, the empty one included.
        QCOMPARE(client.FilesSkipped(), m_files.size());

        QSignalSpy held(&client, &KSendFiles::DigestsHeld);
        // Asks about one held digest and about a digest of 32 'f' characters. The answer's
        // argument 1 is the status, and argument 2 lists only the held digest.
        client.QueryDigests({m_files[1].md5, QString(32, 'f')});
        QVERIFY(held.wait(5000));
        QCOMPARE(held.first().at(1).toInt(), 0);
        QCOMPARE(held.first().at(2).toStringList(), QStringList{m_files[1].md5});
    }
}

// The controller cuts the first connection in the middle of the big file; the client reconnects
// and continues from what the controller holds instead of starting over.
void TestDevnetEndToEnd::cutConnectionResumes()
{
    // The three files hold 0 + 13 + 307217 bytes, so a cut after 150000 can only land in the big
    // file.
    Rig rig({"--cut-after", "150000"});
    QVERIFY(rig.Found());
    KSendFiles client;
    QVERIFY(rig.Attach(client));
    QSignalSpy resumed(&client, &KSendFiles::Resumed);
    qint64 sentBeforeResume = -1;
    // Records BytesSent at the moment of the resume, so that the bytes sent afterwards can be
    // separated out below.
    connect(&client, &KSendFiles::Resumed, this, [&] { sentBeforeResume = client.BytesSent(); });
    QCOMPARE(Send(client, m_files), 0);
    QCOMPARE(resumed.size(), 1);
    QCOMPARE(resumed.first().at(1).toString(), m_files[2].md5);
    // Argument 1 of Resumed is the digest of the resumed file and argument 2 the offset. For
    // example, an offset of 140000 means 307217 - 140000 = 167217 bytes must follow.
    const qint64 offset = resumed.first().at(2).toLongLong();
    QVERIFY(offset > 0);
    // After the reconnect exactly the rest of the file travels, nothing before the offset.
    QCOMPARE(client.BytesSent() - sentBeforeResume, QFileInfo(m_files[2].path).size() - offset);
    const QString dir = rig.Dir(client.device_id);
    QCOMPARE(ReadAll(dir + "/files/" + QFileInfo(m_files[2].path).fileName()),
             ReadAll(m_files[2].path));
    // Log drains the emulator output until it has been quiet, so the "cut " line is present if the
    // cut was made.
    QVERIFY(rig.sim.Log().contains("cut "));
}

// The cut comes in the second of two files: after the reconnect the first is held, and the
// bar goes on from where it stood instead of starting the remaining file at zero.
void TestDevnetEndToEnd::progressNeverGoesBackAcrossAResume()
{
    // Both sizes differ from every file in m_files, so both files are new to the controller. The
    // first holds 307200 bytes, so a cut after 420000 falls inside the second file of 614400.
    const KSendFileList files{WriteFile(m_media.path(), Noise(300 * 1024, 7), ".png"),
                              WriteFile(m_media.path(), Noise(600 * 1024, 8), ".gif")};
    Rig rig({"--cut-after", "420000"});
    QVERIFY(rig.Found());
    KSendFiles client;
    QVERIFY(rig.Attach(client));
    QList<int> percents;
    connect(&client, &KSendFiles::Progress, this,
            [&](const QString&, int percent) { percents << percent; });
    QSignalSpy resumed(&client, &KSendFiles::Resumed);
    QCOMPARE(Send(client, files), 0);
    QCOMPARE(resumed.size(), 1);
    QVERIFY(!percents.isEmpty());
    QCOMPARE(percents.last(), 100);
    // Equal neighbours pass; only a drop fails, and the failure message shows the pair.
    for (int i = 1; i < percents.size(); ++i)
        QVERIFY2(percents[i] >= percents[i - 1],
                 qPrintable(QString("%1 after %2").arg(percents[i]).arg(percents[i - 1])));
}

// Each row gives the emulator flags, the client timeout in ms, the expected send status, and how
// many times a request may be sent again. faults sets retries to 0, so resends is the only
// repetition a row allows.
void TestDevnetEndToEnd::faults_data()
{
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("resends");
    // The status the emulator is told to return comes back unchanged as the send status.
    QTest::newRow("fixed error code") << QStringList{"--error", "7"} << 5000 << 7 << 0;
    // Answers delayed by 1500 ms against a 300 ms timeout give status 15.
    QTest::newRow("answers later than the timeout")
        << QStringList{"--delay", "1500"} << 300 << 15 << 0;
    QTest::newRow("slow link still delivers") << QStringList{"--rate", "2000000"} << 5000 << 0 << 0;
    // Half the answers lost: the request sent again on the same connection gets through, and
    // the repeated chunks and ends do no harm.
    QTest::newRow("lost answers, sent again")
        << QStringList{"--loss", "0.5", "--seed", "7"} << 200 << 0 << 14;
    // Same flags as the row above, but with no resends. The expected status is the same as in the
    // late-answer row.
    QTest::newRow("lost answers, never sent again")
        << QStringList{"--loss", "0.5", "--seed", "7"} << 200 << 15 << 0;
}

void TestDevnetEndToEnd::faults()
{
    QFETCH(QStringList, flags);
    QFETCH(int, timeoutMs);
    QFETCH(int, status);
    QFETCH(int, resends);
    Rig rig(flags);
    QVERIFY(rig.Found());
    KSendFiles client;
    client.SetTimeout(timeoutMs);
    client.SetRetries(0);
    client.SetResends(resends);
    // Chunks of 100 KiB split the 307217-byte file into four chunk requests, and each of them
    // meets the 50% loss in the loss rows.
    client.SetChunkSize(100 * 1024);
    QVERIFY(rig.Attach(client));
    QCOMPARE(Send(client, m_files), status);
    const QString dir = rig.Dir(client.device_id);
    // program.txt exists exactly when the send succeeded, so a failed send leaves no program
    // behind.
    QCOMPARE(QFile::exists(dir + "/program.txt"), status == 0);
    if (status == 0) {
        for (const KSendFileInfo& f : m_files)
            QCOMPARE(ReadAll(dir + "/files/" + QFileInfo(f.path).fileName()), ReadAll(f.path));
    }
}

// Content that does not match its digest never becomes a held file.
void TestDevnetEndToEnd::wrongDigestIsRefused()
{
    Rig rig({});
    QVERIFY(rig.Found());
    KSendFiles client;
    QVERIFY(rig.Attach(client));
    // The real path of the short picture, paired with a digest of 32 'a' characters.
    KSendFileList lying = {{m_files[1].path, QString(32, 'a')}};
    QCOMPARE(Send(client, lying), 2);
    const QString dir = rig.Dir(client.device_id);
    // Both files/ and partial/ stay empty, so refused content is not kept even as a partial file.
    QVERIFY(QDir(dir + "/files").isEmpty());
    QVERIFY(QDir(dir + "/partial").isEmpty());
    QVERIFY(!QFile::exists(dir + "/program.txt"));
}

// A muted controller is never found; a controller that stops answering is reported lost.
void TestDevnetEndToEnd::silentControllerIsLost()
{
    // Created on the heap so it can be destroyed halfway through the test. "--mute 2" hides the
    // second controller, and only serial 100001 is found.
    auto* sim = new Sim({"--count", "2", "--mute", "2"});
    QVERIFY(sim->WaitReady());
    KSearchService search;
    QSignalSpy status(&search, &KSearchService::DeviceStatusInfo);
    StartSearch(search, sim->port);
    QTRY_COMPARE_WITH_TIMEOUT(status.size(), 1, 10000);
    // The extra 500 ms give the muted controller time to appear in Devices() if it ever answered.
    QTest::qWait(500);
    QCOMPARE(search.Devices().size(), 1);
    QCOMPARE(search.Devices().first().id, QStringLiteral("KY-C16-100001"));
    // After the Sim is deleted, the search has 5000 ms to emit a second status for the same ID.
    // The device stays in Devices(), with online set to false.
    delete sim;
    QTRY_COMPARE_WITH_TIMEOUT(status.size(), 2, 5000);
    QCOMPARE(status.last().at(0).toString(), QStringLiteral("KY-C16-100001"));
    QCOMPARE(status.last().at(2).toInt(), int(KSearchService::DeviceLost));
    QCOMPARE(search.Devices().first().online, false);
}

void TestDevnetEndToEnd::lostAnswersHideController()
{
    Rig rig({"--loss", "1"});
    // With "--loss 1" the search never lists a controller within 1500 ms, and the emulator log
    // shows the dropped answers.
    QVERIFY(!rig.Found(1, 1500));
    QVERIFY(rig.sim.Log().contains("drop search answer"));
}

void TestDevnetEndToEnd::unknownIdFailsInit()
{
    // Never started, so this search has found no devices.
    KSearchService search;
    KSendFiles client(QStringLiteral("KY-C16-999999"));
    client.SetSearchService(&search);
    QCOMPARE(Send(client, m_files, 2000), 19); // never initialised
    QVERIFY(!client.Init());
    QCOMPARE(int(client.lastError()), 21);
    // Once Init has failed, a send reports the same 21 that Init left in lastError instead of the
    // 19 seen before Init.
    QCOMPARE(Send(client, m_files, 2000), 21);
}

// A request object given another ID whose look-up fails must not go on talking to the
// controller it was connected to.
void TestDevnetEndToEnd::retargetedClientNeverReachesOldController()
{
    Rig rig({});
    QVERIFY(rig.Found());
    KSendFiles client;
    QVERIFY(rig.Attach(client));
    // Kept so the first controller's directory can be checked at the end.
    const QString first = client.device_id;
    QCOMPARE(Send(client, {m_files[1]}), 0);
    client.device_id = QStringLiteral("KY-C16-999999");
    QVERIFY(!client.Init());
    // The send fails with the same code as in unknownIdFailsInit, and the big file must not appear
    // in the first controller's files directory.
    QCOMPARE(Send(client, {m_files[2]}), 21);
    QVERIFY(!QFile::exists(rig.Dir(first) + "/files/" + QFileInfo(m_files[2].path).fileName()));
}

// The clock set on a controller is the clock it reports afterwards (give or take the run time).
void TestDevnetEndToEnd::deviceTimeRoundTrip()
{
    Rig rig({});
    QVERIFY(rig.Found());
    KDeviceTime clock;
    QVERIFY(rig.Attach(clock));
    const QDateTime set = QDateTime(QDate(2031, 5, 6), QTime(7, 8, 9), Qt::UTC);
    QSignalSpy setDone(&clock, &KDeviceTime::SetStatus);
    clock.SetDeviceTime(set);
    QVERIFY(setDone.wait(5000));
    QCOMPARE(setDone.first().at(1).toInt(), 0);
    QSignalSpy got(&clock, &KDeviceTime::DeviceTime);
    clock.GetDeviceTime();
    QVERIFY(got.wait(5000));
    QCOMPARE(got.first().at(1).toInt(), 0);
    // Reported time minus the set time, in ms. A 120 ms gap between the two requests gives a drift
    // of 120, which passes.
    const qint64 drift = set.msecsTo(got.first().at(2).toDateTime());
    QVERIFY2(drift >= 0 && drift < 5000, qPrintable(QString::number(drift)));
}

// The emulator's request side answers malformed or out-of-place requests with a status and
// keeps serving the connection.
void TestDevnetEndToEnd::controllerRefusesHostileRequests_data()
{
    using namespace protocol;
    // Each row gives a raw command number, a payload built with KWireWriter, and the status
    // expected in the first u16 of the reply.
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("status");
    const QString md5(32, 'a');
    // A Hello whose payload is a single u16 of 0 is answered with 24.
    QTest::newRow("old client") << int(Hello) << KWireWriter().u16(0).data() << 24;
    QTest::newRow("unknown command") << 0x7777 << QByteArray() << 28;
    // A file name containing "../" gives 23. The test also checks that no "escape" entry appears
    // in the state directory.
    QTest::newRow("name with a directory")
        << int(FileBegin) << KWireWriter().str("../escape").str(md5).u64(1).data() << 23;
    QTest::newRow("upper-case digest")
        << int(FileBegin) << KWireWriter().str("a.png").str(md5.toUpper()).u64(1).data() << 23;
    // Every row starts its own Rig and socket, so no FileBegin came before this chunk.
    QTest::newRow("chunk without a file")
        << int(FileChunk) << KWireWriter().u64(0).bytes("abc").data() << 23;
    // Only the u32 count of 5000 is sent, with no digests after it.
    QTest::newRow("digest list too long") << int(FileHave) << KWireWriter().u32(5000).data() << 23;
    // The new controller holds no file, so naming one in a program gives 5.
    QTest::newRow("program names a file not held")
        << int(ProgramSet) << KWireWriter().u32(1).str("a.png").str(md5).data() << 5;
    // Two bytes where a time value is expected.
    QTest::newRow("truncated time") << int(TimeSet) << QByteArray("\x01\x02", 2) << 23;
    // The smallest and the largest qint64 both give 20.
    QTest::newRow("time before 1970")
        << int(TimeSet) << KWireWriter().i64(std::numeric_limits<qint64>::min()).data() << 20;
    QTest::newRow("time after 9999")
        << int(TimeSet) << KWireWriter().i64(std::numeric_limits<qint64>::max()).data() << 20;
}

void TestDevnetEndToEnd::controllerRefusesHostileRequests()
{
    using namespace protocol;
    QFETCH(int, command);
    QFETCH(QByteArray, payload);
    QFETCH(int, status);
    Rig rig({});
    QVERIFY(rig.Found());
    QTcpSocket socket;
    // Connects straight to the TCP port the search announced, without going through the request
    // classes.
    socket.connectToHost(QHostAddress::LocalHost, rig.search.Devices().first().tcpPort);
    QVERIFY(socket.waitForConnected(5000));
    KFrameCodec codec;
    // Sends a frame made of false, the command, 9 and the body, then feeds socket data to the
    // codec until a whole frame decodes or 5 s pass with no data. If no status could be read,
    // 0xffff is returned. The codec is shared between calls, so bytes left over after one answer
    // stay for the next.
    const auto ask = [&](quint16 cmd, const QByteArray& body) {
        socket.write(KFrameCodec::Encode(KFrame{false, cmd, 9, body}));
        KFrame answer;
        while (codec.Next(&answer) == KFrameCodec::NeedMore && socket.waitForReadyRead(5000))
            codec.Feed(socket.readAll());
        KWireReader r(answer.payload);
        quint16 got = 0xffff;
        r.u16(&got);
        return int(got);
    };
    QCOMPARE(ask(quint16(command), payload), status);
    // An empty TimeGet on the same socket must then return 0.
    QCOMPARE(ask(TimeGet, {}), 0);
    QVERIFY(!QFile::exists(rig.sim.state.path() + "/escape"));
}

// The picture lands on the controller, and the search shows the flag set and cleared again.
void TestDevnetEndToEnd::bootPictureSetAndRemoved()
{
    Rig rig({});
    QVERIFY(rig.Found());
    KBootScene boot;
    QVERIFY(rig.Attach(boot));
    QSignalSpy status(&boot, &KBootScene::StatusBack);
    // Sends the picture and stores a one-line "name digest" boot.txt next to the files.
    boot.SetBootScene(m_files[1].path);
    QVERIFY(status.wait(5000));
    QCOMPARE(status.last().at(1).toInt(), 0);
    const QString name = QFileInfo(m_files[1].path).fileName();
    QCOMPARE(ReadAll(rig.Dir(boot.device_id) + "/files/" + name), ReadAll(m_files[1].path));
    QCOMPARE(ReadAll(rig.Dir(boot.device_id) + "/boot.txt"),
             (name + " " + m_files[1].md5 + "\n").toUtf8());
    // QTRY, because the search shows the flag only after a later round.
    QTRY_VERIFY_WITH_TIMEOUT(rig.search.Devices().first().bootPicture, 5000);

    boot.RemoveBootScene();
    QVERIFY(status.wait(5000));
    QCOMPARE(status.last().at(1).toInt(), 0);
    QVERIFY(!QFile::exists(rig.Dir(boot.device_id) + "/boot.txt"));
    QTRY_VERIFY_WITH_TIMEOUT(!rig.search.Devices().first().bootPicture, 5000);

    // For a path that does not exist, the status is 18.
    boot.SetBootScene(m_media.path() + "/missing.png");
    QVERIFY(status.wait(5000));
    QCOMPARE(status.last().at(1).toInt(), 18);
}

// The plan record comes back as it was set; what follows the record is not kept, and a short
// record is refused without touching the stored one.
void TestDevnetEndToEnd::rebootPlanRoundTrip()
{
    Rig rig({});
    QVERIFY(rig.Found());
    KDeviceRebootNet reboot;
    QVERIFY(rig.Attach(reboot));
    QSignalSpy set(&reboot, &KDeviceRebootNet::SetStatus);
    QSignalSpy plan(&reboot, &KDeviceRebootNet::RebootPloy);
    // A 21-byte record. The first call sends it with 39 'x' bytes after it, 60 in all. Only the 21
    // are kept.
    const QByteArray record = QByteArray::fromHex("010203040506070809101112131415161718192021");
    reboot.SetReboot(record + QByteArray(39, 'x'));
    QVERIFY(set.wait(5000));
    QCOMPARE(set.last().at(1).toInt(), 0);
    // One byte short, so it is refused with 23. The GetReboot below still returns the earlier
    // record.
    reboot.SetReboot(record.left(20));
    QVERIFY(set.wait(5000));
    QCOMPARE(set.last().at(1).toInt(), 23);
    reboot.GetReboot();
    QVERIFY(plan.wait(5000));
    QCOMPARE(plan.last().at(1).toInt(), 0);
    QCOMPARE(plan.last().at(2).toByteArray(), record);
    QCOMPARE(ReadAll(rig.Dir(reboot.device_id) + "/reboot.bin"), record);
}

// A fixed address is read back and announced by the search; an invalid one is refused; DHCP
// switches back. Requests keep reaching the controller where the search heard it.
void TestDevnetEndToEnd::networkAddressSetAndRead()
{
    Rig rig({});
    QVERIFY(rig.Found());
    const QString id = rig.search.Devices().first().id;
    KSetNetworkAddr net;
    // KSetNetworkAddr takes the ID with each call instead of through Attach.
    net.SetSearchService(&rig.search);
    QSignalSpy set(&net, &KSetNetworkAddr::SetFixedIPBack);
    QSignalSpy info(&net, &KSetNetworkAddr::DHCPInfo);
    net.SetFixedIP(id, "10.1.2.3", "255.255.255.0", "10.1.2.1", "10.1.2.2");
    QVERIFY(set.wait(5000));
    QCOMPARE(set.last().at(1).toInt(), 0);
    // The octet 300 makes the address invalid, and the status is 23.
    net.SetFixedIP(id, "10.1.2.300", "255.255.255.0", "10.1.2.1", "10.1.2.2");
    QVERIFY(set.wait(5000));
    QCOMPARE(set.last().at(1).toInt(), 23);
    net.GetDHCPStatus(id);
    QVERIFY(info.wait(5000));
    // Drops signal argument 0 and compares the status, the DHCP flag and the four addresses as
    // they were set.
    QCOMPARE(info.last().mid(1),
             QVariantList({0, false, "10.1.2.3", "255.255.255.0", "10.1.2.1", "10.1.2.2"}));
    QTRY_COMPARE_WITH_TIMEOUT(rig.search.Devices().first().ip, QStringLiteral("10.1.2.3"), 5000);
    // The search announces the fixed address in ip, while host stays the address the answer came
    // from.
    QCOMPARE(rig.search.Devices().first().host, QStringLiteral("127.0.0.1"));
    net.SetDHCP(id);
    QVERIFY(set.wait(5000));
    QCOMPARE(set.last().at(1).toInt(), 0);
    net.GetDHCPStatus(id);
    QVERIFY(info.wait(5000));
    QCOMPARE(info.last().at(2).toBool(), true);
    // For an ID the search does not know, argument 1 of DHCPInfo is 21.
    net.GetDHCPStatus("KY-C16-999999");
    QVERIFY(info.wait(5000));
    QCOMPARE(info.last().at(1).toInt(), 21);
}

void TestDevnetEndToEnd::emulatorRefusesBadCommandLines_data()
{
    QTest::addColumn<QStringList>("arguments");
    // No --state at all.
    QTest::newRow("no state") << QStringList{};
    // An empty directory name would have put the controllers into the working directory.
    QTest::newRow("empty state") << QStringList{"--state", ""};
    QTest::newRow("model with a slash") << QStringList{"--state", "STATE", "--model", "a/b"};
    QTest::newRow("loss above 1") << QStringList{"--state", "STATE", "--loss", "2"};
}

void TestDevnetEndToEnd::emulatorRefusesBadCommandLines()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir work;
    QVERIFY(work.isValid());
    // The state path lies inside work, so anything the emulator creates shows up in the final
    // entry check.
    arguments.replaceInStrings("STATE", work.filePath("state"));
    QProcess sim;
    sim.setWorkingDirectory(work.path());
    sim.start(qEnvironmentVariable("KESTROVA_BIN_DIR") + "/kestrova-ctrlsim",
              arguments + QStringList{"--search-port", "1"});
    // Every row must end normally with a non-zero code and a message on standard error. It must
    // also leave the working directory empty, the empty --state row included.
    QVERIFY(sim.waitForFinished(10000));
    QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
    QVERIFY(sim.exitCode() != 0);
    QVERIFY(!sim.readAllStandardError().isEmpty());
    QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
}

KESTROVA_TEST_MAIN(TestDevnetEndToEnd)
#include "tst_devnet_e2e.moc"
