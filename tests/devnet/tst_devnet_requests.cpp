// The maintenance requests against the emulator: screen test, firmware upgrade, MAC renewal
// and hardware documents.
#include "kfpgasettingnet.h"
#include "kscreentestnet.h"
#include "ksimrig.h"
#include "ktestmain.h"
#include "kupdatemacsocket.h"
#include "kupgradenet.h"
#include "sthwconfig.h"

#include <QSignalSpy>

using namespace Ky;
using namespace SimRig;

namespace {

// Builds a firmware package: header lines of key=value, an empty line, then the payload.
// upgradeInfoOfAPackage shows Type read as the text, Version, Models, and the two L-prefixed lines
// read as notes.
QByteArray Package(const QString& version, const QString& models, const QByteArray& payload)
{
    return "KESTROVA-FIRMWARE 1\nType=Main program\nVersion=" + version.toUtf8() +
           "\nModels=" + models.toUtf8() + "\nL1033=Faster start\nL2052=Notes\n\n" + payload;
}

// With no cell width, the document carries only the Action. Otherwise it is a full hardware
// configuration from the InitHwConfig defaults, with CellWidth set and every writable group
// included.
QByteArray HwDocument(const QString& action, int cellWidth = -1)
{
    ST_HwConfig c;
    InitHwConfig(c);
    QByteArray doc;
    if (cellWidth < 0) {
        BeginGeneratorBuf(doc, 1);
        GeneratorBuf(doc, QStringLiteral("Action"), action);
        EndGeneratorBuf(doc);
        return doc;
    }
    c.CellWidth = cellWidth;
    GeneratorConfig(doc, c, 1, action, HWG_AllWritable);
    return doc;
}

} // namespace

class TestDevnetRequests : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void screenTestPacketsGoOneAtATime();
    void upgrade_data();
    void upgrade();
    void upgradeInfoOfAPackage();
    void cancelledUpgradeSaysNoMore();
    void macRenewal_data();
    void macRenewal();
    void hardwareDocuments();
    void hardwareSenderOfUnknownDevice();

private:
    QTemporaryDir m_media;
};

void TestDevnetRequests::initTestCase()
{
    // Tests here write their own files, so the media directory is only checked once.
    qputenv("KESTROVA_NET", "loopback");
    QVERIFY(m_media.isValid());
}

// A packet waits for its answer before the next may go; what arrived is on the controller.
void TestDevnetRequests::screenTestPacketsGoOneAtATime()
{
    Rig rig({});
    QVERIFY(rig.Found());
    KScreenTestNet test;
    QVERIFY(rig.Attach(test));
    QSignalSpy status(&test, &KScreenTestNet::StatusBack);
    // Connecting is reported through StatusBack with status 0.
    test.ConnectToDevice();
    QCOMPARE(status.size(), 0); // never inside the call
    QVERIFY(status.wait(5000));
    QCOMPARE(status.last().at(1).toInt(), 0);

    QByteArray packet(64, '\0');
    packet[0] = 4;
    packet[12] = char(0xff);
    QVERIFY(test.SendScreenTestData(packet.constData(), packet.size()));
    // Refused because the 64-byte packet has not been answered yet.
    QVERIFY(!test.SendScreenTestData("\x09", 1)); // the first is not answered yet
    QVERIFY(status.wait(5000));
    QCOMPARE(status.size(), 2);
    QCOMPARE(status.last().at(1).toInt(), 0);
    // Packets of zero bytes and of 1025 bytes are refused at the call.
    QVERIFY(!test.SendScreenTestData(packet.constData(), 0));
    QVERIFY(!test.SendScreenTestData(QByteArray(1025, 'x').constData(), 1025));
    QVERIFY(test.SendScreenTestData("\x09", 1));
    QVERIFY(status.wait(5000));
    const QString dir = rig.Dir(test.device_id);
    QCOMPARE(ReadAll(dir + "/screentest.bin"), QByteArray("\x09"));
    // screentest.bin keeps only the last packet. screentest.log gets one hex line per accepted
    // packet, so refused packets never appear in it.
    QCOMPARE(ReadAll(dir + "/screentest.log"), packet.toHex() + "\n09\n");
}

void TestDevnetRequests::upgrade_data()
{
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<int>("status");
    // 204800 bytes take 6.25 of the 32 KiB chunks used in upgrade, so the last chunk of the
    // package is partial.
    const QByteArray payload = Noise(200 * 1024, 3);
    QTest::newRow("installed") << QStringList{"--upgrade-ms", "600"}
                               << Package("3.2.0.0", "KY-T1,KY-C16", payload) << 0;
    QTest::newRow("other models only")
        << QStringList{} << Package("3.2.0.0", "KY-T1,KY-C1", payload) << 26;
    QTest::newRow("version 0.0.0.0 is no firmware")
        << QStringList{} << Package("0.0.0.0", "KY-C16", payload) << 26;
    QTest::newRow("not a package") << QStringList{} << payload << 26;
    QTest::newRow("controller fails")
        << QStringList{"--error", "22"} << Package("3.2.0.0", "KY-C16", payload) << 22;
}

// The package is sent with progress, installed while the request keeps asking, and the
// controller then runs the new version; a package that is not for it is refused.
void TestDevnetRequests::upgrade()
{
    QFETCH(QStringList, flags);
    QFETCH(QByteArray, package);
    QFETCH(int, status);
    Rig rig(flags);
    QVERIFY(rig.Found());
    // Each row writes its own file, named after its data tag.
    const QString path = m_media.filePath(QString("fw-%1.bin").arg(QTest::currentDataTag()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(package) == package.size());
    f.close();

    KUpgradeNet upgrade;
    QVERIFY(rig.Attach(upgrade));
    upgrade.SetPollInterval(100);
    upgrade.SetChunkSize(32 * 1024);
    upgrade.SetUpgradeFile(path);
    QSignalSpy processed(&upgrade, &KUpgradeNet::Processed);
    QSignalSpy done(&upgrade, &KUpgradeNet::UpgradeStatus);
    upgrade.StartUpgrade();
    QVERIFY(done.wait(15000));
    // Exactly one UpgradeStatus must come within 15 s.
    QCOMPARE(done.size(), 1);
    QCOMPARE(done.first().at(1).toInt(), status);
    const QString dir = rig.Dir(upgrade.device_id);
    if (status != 0) {
        QVERIFY(!QFile::exists(dir + "/firmware.bin"));
        // A refused package may have produced progress, but never 100.
        QVERIFY(processed.isEmpty() || processed.last().at(1).toInt() < 100);
        return;
    }
    QList<int> percents;
    for (const QList<QVariant>& p : processed)
        percents << p.at(1).toInt();
    QVERIFY2(percents.size() > 2, qPrintable(QString::number(percents.size())));
    QVERIFY(std::is_sorted(percents.begin(), percents.end()));
    QCOMPARE(percents.last(), 100);
    // 100 appears once, so progress does not repeat its end.
    QCOMPARE(percents.count(100), 1);
    QCOMPARE(ReadAll(dir + "/firmware.bin"), package);
    // The search shows the new main version only after a later round.
    QTRY_COMPARE_WITH_TIMEOUT(rig.search.Devices().first().mainVersion, QStringLiteral("3.2.0.0"),
                              5000);
}

void TestDevnetRequests::upgradeInfoOfAPackage()
{
    const QString path = m_media.filePath("info.bin");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(Package("3.1.5.0", "Q741,Q742", "payload"));
    f.close();
    KUpgradeNet upgrade;
    upgrade.SetUpgradeFile(path);
    KUpgradeInfo info;
    // Read from the package file alone; no controller is involved.
    QVERIFY(upgrade.GetUpgradeInfo(&info));
    QCOMPARE(info.text, QStringLiteral("Main program"));
    QCOMPARE(info.version, QStringLiteral("3.1.5.0"));
    QCOMPARE(info.models, QStringLiteral("Q741,Q742"));
    QCOMPARE(info.notes.value("L1033"), QStringLiteral("Faster start"));
    QCOMPARE(info.notes.size(), 2);
    upgrade.SetUpgradeFile(m_media.filePath("missing.bin"));
    // For a missing file the call fails and clears info, which still held the values read above.
    QVERIFY(!upgrade.GetUpgradeInfo(&info));
    QVERIFY(info.version.isEmpty());
}

// The operator stops waiting while the controller installs: no result comes after that.
void TestDevnetRequests::cancelledUpgradeSaysNoMore()
{
    Rig rig({"--upgrade-ms", "3000"});
    QVERIFY(rig.Found());
    const QString path = m_media.filePath("cancel.bin");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(Package("3.2.0.0", "KY-C16", "payload"));
    f.close();
    KUpgradeNet upgrade;
    QVERIFY(rig.Attach(upgrade));
    upgrade.SetPollInterval(100);
    upgrade.SetUpgradeFile(path);
    QSignalSpy processed(&upgrade, &KUpgradeNet::Processed);
    QSignalSpy done(&upgrade, &KUpgradeNet::UpgradeStatus);
    upgrade.StartUpgrade();
    // The transfer has reached 100, so the 3000 ms install is under way when polling is cancelled.
    QTRY_VERIFY_WITH_TIMEOUT(!processed.isEmpty() && processed.last().at(1).toInt() == 100, 5000);
    upgrade.CancelGetResult();
    // Checked one second after the cancel, well within the install time.
    QTest::qWait(1000);
    QVERIFY(done.isEmpty());
    QVERIFY(!QFile::exists(rig.Dir(upgrade.device_id) + "/firmware.bin"));
}

void TestDevnetRequests::macRenewal_data()
{
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<int>("status");
    // The rows expect -1 when the emulator returns an error, 1 for the delayed answer and 2 for an
    // unknown ID. In each of these rows the text argument is empty.
    QTest::newRow("renewed") << QStringList{} << QString() << 5000 << 0;
    QTest::newRow("controller refuses") << QStringList{"--error", "7"} << QString() << 5000 << -1;
    QTest::newRow("no answer in time") << QStringList{"--delay", "1500"} << QString() << 300 << 1;
    QTest::newRow("unknown ID") << QStringList{} << "KY-C16-999999" << 5000 << 2;
}

void TestDevnetRequests::macRenewal()
{
    QFETCH(QStringList, flags);
    QFETCH(QString, id);
    QFETCH(int, timeoutMs);
    QFETCH(int, status);
    Rig rig(flags);
    QVERIFY(rig.Found());
    const KDeviceInfo before = rig.search.Devices().first();
    KUpdateMacSocket mac;
    mac.SetSearchService(&rig.search);
    mac.SetTimeout(timeoutMs);
    QSignalSpy done(&mac, &KUpdateMacSocket::UpdateStatus);
    // An empty row ID means the controller the search found.
    mac.UpdateMac(id.isEmpty() ? before.id : id);
    QVERIFY(done.wait(5000));
    QCOMPARE(done.first().at(1).toInt(), status);
    const QString text = done.first().at(2).toString();
    if (status != 0) {
        QVERIFY(text.isEmpty());
        return;
    }
    // 17 characters: six hex pairs plus five separators. The new text must also differ from the
    // address announced before.
    QCOMPARE(text.size(), 17);
    QVERIFY(text != KUpdateMacSocket::GetMacStr(before.mac));
    // The controller stores the new address in mac.txt, and the search announces it on a later
    // round.
    QCOMPARE(ReadAll(rig.Dir(before.id) + "/mac.txt"), text.toLatin1() + "\n");
    QTRY_COMPARE_WITH_TIMEOUT(KUpdateMacSocket::GetMacStr(rig.search.Devices().first().mac), text,
                              5000);
}

// The controller reads documents with its own reader: a saved one lands in its Box directory
// and is what it answers "GetSetting" with afterwards; a document that is no XML is refused.
void TestDevnetRequests::hardwareDocuments()
{
    Rig rig({});
    QVERIFY(rig.Found());
    // KFPGASettingNet takes the ID in its constructor and reports the result of Init through
    // StatusBack as well.
    KFPGASettingNet hw(rig.search.Devices().first().id);
    hw.SetSearchService(&rig.search);
    QSignalSpy status(&hw, &KFPGASettingNet::StatusBack);
    QSignalSpy received(&hw, &KFPGASettingNet::RecvDataBuffer);
    QVERIFY(hw.Init());
    QVERIFY(status.wait(5000));
    QCOMPARE(status.last().at(1).toInt(), 0);
    QCOMPARE(hw.GetConnectStatus(), 0);
    QCOMPARE(hw.GetDeviceID(), rig.search.Devices().first().id);

    QVERIFY(hw.IsIdle());
    QVERIFY(hw.SendDataBuffer(HwDocument("Save", 48)));
    QVERIFY(!hw.IsIdle());
    // While the Save is outstanding, the sender is busy and refuses a second document.
    QVERIFY(!hw.SendDataBuffer(HwDocument("GetSetting")));
    QVERIFY(status.wait(5000));
    QCOMPARE(status.last().at(1).toInt(), 0);
    // A Save is answered with a status only, without a document.
    QVERIFY(received.isEmpty());
    QVERIFY(hw.IsIdle());
    const QString box = rig.Dir(hw.device_id) + "/Box/config/";
    QVERIFY(ReadAll(box + "panelsetup1.xml").contains("<CellWidth Value=\"48\"/>"));
    QVERIFY(QFile::exists(box + "send_card_cfg.xml"));

    QVERIFY(hw.SendDataBuffer(HwDocument("GetSetting")));
    // The GetSetting answer is parsed back with AnalyzeHwInfo and must carry the GetSetting group
    // and the saved width of 48.
    QVERIFY(received.wait(5000));
    QCOMPARE(status.last().at(1).toInt(), 0);
    QByteArray answer = received.last().at(1).toByteArray();
    ST_HwConfig read;
    InitHwConfig(read);
    unsigned int groups = 0, netCard = 0;
    QVERIFY(bool(AnalyzeHwInfo(answer, read, groups, netCard)));
    QVERIFY(groups & HWG_GetSetting);
    QCOMPARE(read.CellWidth, 48);

    // The malformed text is accepted for sending and refused by the controller with 23, yet stored
    // unchanged in hwconfig-last.xml.
    QVERIFY(hw.SendDataBuffer("<BoxHwConfig><unclosed"));
    QVERIFY(status.wait(5000));
    QCOMPARE(status.last().at(1).toInt(), 23);
    QCOMPARE(ReadAll(rig.Dir(hw.device_id) + "/hwconfig-last.xml"),
             QByteArray("<BoxHwConfig><unclosed"));
}

void TestDevnetRequests::hardwareSenderOfUnknownDevice()
{
    KSearchService search;
    // The search is never started, so Init fails. StatusBack still arrives with 21, the same value
    // GetConnectStatus then returns.
    KFPGASettingNet hw("KY-C16-999999");
    hw.SetSearchService(&search);
    QSignalSpy status(&hw, &KFPGASettingNet::StatusBack);
    QVERIFY(!hw.Init());
    QVERIFY(status.wait(2000));
    QCOMPARE(status.last().at(1).toInt(), 21);
    QCOMPARE(hw.GetConnectStatus(), 21);
}

KESTROVA_TEST_MAIN(TestDevnetRequests)
#include "tst_devnet_requests.moc"
