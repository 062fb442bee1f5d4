// Removable disks through UDisks2, against a stand-in service on a session bus of its own
// (the test runs under dbus-run-session).
#include "kremovabledisks.h"
#include "ktestmain.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Ky;

class TestKUDisks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void listsUsbFilesystemsAndEjectsOne();

private:
    QTemporaryDir m_dir;
    QProcess m_fake;
};

// Clearing KESTROVA_REMOVABLE_ROOTS and setting KESTROVA_UDISKS_BUS to session point the library
// at UDisks2 on the session bus, where the fake service is started.
void TestKUDisks::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        QSKIP("no session bus: run under dbus-run-session");
    qunsetenv("KESTROVA_REMOVABLE_ROOTS");
    qputenv("KESTROVA_UDISKS_BUS", "session");
    // The mount directories exist so size figures can be read from them.
    for (const char* d : {"stick", "card", "internal"})
        QVERIFY(QDir().mkpath(m_dir.path() + "/" + d));
    m_fake.setProgram(QCoreApplication::applicationDirPath() + "/kestrova-fakeudisks");
    // A labelled USB disk, an unlabelled USB disk and an internal disk, in the service's
    // name:label:fstype:mountdir:kind form.
    m_fake.setArguments({"sdb1:DATA:vfat:" + m_dir.path() + "/stick:usb",
                         "sdc1::exfat:" + m_dir.path() + "/card:usb",
                         "sda2:SYSTEM:ext4:" + m_dir.path() + "/internal:internal"});
    m_fake.start();
    QVERIFY(m_fake.waitForStarted());
    // Reading consumes the output, so later reads see only the calls served after "ready"; the
    // wait is up to 10 s.
    QVERIFY(
        QTest::qWaitFor([&] { return m_fake.readAllStandardOutput().contains("ready"); }, 10000));
}

void TestKUDisks::cleanupTestCase()
{
    // The service runs until killed, as its event loop never quits by itself.
    m_fake.kill();
    m_fake.waitForFinished(5000);
}

void TestKUDisks::listsUsbFilesystemsAndEjectsOne()
{
    QString note;
    QCOMPARE(KRemovableDisks::CurrentSource(&note), KRemovableDisks::Source::UDisks2);
    QVERIFY(note.isEmpty());
    const QList<KDiskInfo> disks = KRemovableDisks::List();
    QCOMPARE(disks.size(), 2); // the internal disk and the loop device are not offered
    QCOMPARE(disks.at(0).name, "DATA (" + m_dir.path() + "/stick)");
    QCOMPARE(disks.at(0).fileSystem, QStringLiteral("vfat"));
    QCOMPARE(disks.at(0).root, m_dir.path() + "/stick");
    QVERIFY(disks.at(0).total > 0);
    QVERIFY(disks.at(0).free > 0 && disks.at(0).free <= disks.at(0).total);
    // The unlabelled disk is named "Removable Disk".
    QCOMPARE(disks.at(1).name, "Removable Disk (" + m_dir.path() + "/card)");
    QCOMPARE(disks.at(1).fileSystem, QStringLiteral("exfat"));

    KRemovableDisks watcher;
    QSignalSpy changed(&watcher, &KRemovableDisks::Changed);
    watcher.StartWatching();
    // Ejecting a path inside the stick must unmount its block object and then power off its drive,
    // as the call log checked below shows.
    const KStatus ejected = KRemovableDisks::Eject(m_dir.path() + "/stick/KestrovaUsbExport/");
    QVERIFY2(ejected.ok(), qPrintable(ejected.error()));
    QVERIFY(changed.wait(5000));
    const QByteArray calls = m_fake.readAllStandardOutput();
    QVERIFY(calls.contains("Unmount /org/freedesktop/UDisks2/block_devices/sdb1"));
    QVERIFY(calls.contains("PowerOff /org/freedesktop/UDisks2/drives/sdb1"));
    // After PowerOff the service no longer lists sdb1, leaving only the card.
    const QList<KDiskInfo> left = KRemovableDisks::List();
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.first().root, m_dir.path() + "/card");

    // A path on no removable disk is refused with a reason.
    const KStatus none = KRemovableDisks::Eject(m_dir.path() + "/internal");
    QVERIFY(!none.ok());
    QVERIFY(none.error().contains("on no removable disk"));
}

KESTROVA_TEST_MAIN(TestKUDisks)
#include "tst_kudisks.moc"
