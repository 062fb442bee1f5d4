// kestrova-cli usb and brightness, run as a separate process: the U-disk layout with the same
// program bytes as a send set, the space rule, ejection, and plans through the emulator.
#include "clirun.h"
#include "kctrlsimprocess.h"
#include "ktestmain.h"

#include <QDirIterator>
#include <QImage>
#include <QTemporaryDir>

using CliRun::Cli;

namespace {

// Reads a whole file; a file that cannot be opened gives the text <missing> rather than empty
// bytes, so a missing export is never taken for an empty one.
QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Does nothing when the file cannot be opened; the later comparisons are what reveal such a
// failure.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// A brightness plan the CLI accepts; it is copied to the disk, sent to the emulator and read back,
// and each step is compared with these exact bytes.
const QByteArray kPlan = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Node>\n"
                         "    <PortType name=\"One\">\n"
                         "        <Attribute Name=\"bs_default_brightness\">42</Attribute>\n"
                         "        <Attribute Name=\"bs_setting\">bs_default</Attribute>\n"
                         "    </PortType>\n</Node>\n";

} // namespace

class TestCliUsb : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void usbWritesTheLayoutWithTheSendSetBytes();
    void usbRefusesAFullDiskAndBadInput_data();
    void usbRefusesAFullDiskAndBadInput();
    void brightnessGoesToTheControllerAndBack();

private:
    // Path of the one project that initTestCase makes; all tests reuse it, and it lives in m_dir,
    // which lasts for the whole test case.
    QString m_project;
    QTemporaryDir m_dir;
};

void TestCliUsb::initTestCase()
{
    // The project holds a single 8x8 green picture, so each export of it prints exactly two files:
    // the picture and the project description.
    m_project = m_dir.path() + "/p.boo";
    QCOMPARE(Cli({"new", "--model", "Q743", "--size", "64x32", m_project}).code, 0);
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::green);
    QVERIFY(image.save(m_dir.path() + "/green.png"));
    QCOMPARE(Cli({"add", m_project, m_dir.path() + "/green.png"}).code, 0);
}

void TestCliUsb::usbWritesTheLayoutWithTheSendSetBytes()
{
    const QString disk = m_dir.path() + "/STICK";
    // A stale file under an earlier export folder; the expected listing below leaves it out, so
    // the export must clear what was there before.
    QDir().mkpath(disk + "/KestrovaUsbExport/old");
    Write(disk + "/KestrovaUsbExport/old/stale", "x");
    Write(m_dir.path() + "/plan.xml", kPlan);
    Write(m_dir.path() + "/s1.xml", "<one/>");
    Write(m_dir.path() + "/s2.xml", "<two/>");
    Write(m_dir.path() + "/fw.bin", QByteArray(100, 'f'));
    CliRun::Options options;
    // Naming the temporary folder as a removable root makes the CLI accept it as a disk, which the
    // ejection needs.
    options.environment << "KESTROVA_REMOVABLE_ROOTS=" + disk;
    const CliRun::Result r =
        Cli({"usb", m_project, disk, "--copy", "--time", "2026-12-12 08:09:10", "--brightness",
             m_dir.path() + "/plan.xml", "--setting1", m_dir.path() + "/s1.xml", "--setting2",
             m_dir.path() + "/s2.xml", "--firmware", m_dir.path() + "/fw.bin", "--eject"},
            options);
    QVERIFY2(r.code == 0, r.err.constData());
    const QString e = disk + "/KestrovaUsbExport/";
    QStringList printed;
    // Only the first space-separated word of each output line is kept; the comparison with the
    // generated set below shows it is the bare file name.
    for (const QByteArray& line : r.out.trimmed().split('\n'))
        printed << QString::fromUtf8(line.split(' ').first());
    QCOMPARE(printed.size(), 2); // the picture and the project description

    // The same set as the send generation of the program writes (same place, same bytes).
    const QString factory = qEnvironmentVariable("KESTROVA_APPDIR") + "/factory";
    // The generate command writes the send set into the factory folder and prints each file by
    // full path.
    const CliRun::Result sent = Cli({"generate", "--force", m_project, factory});
    QCOMPARE(sent.code, 0);
    QStringList sentNames;
    for (const QByteArray& line : sent.out.trimmed().split('\n')) {
        const QString path = QString::fromUtf8(line.split(' ').first());
        sentNames << QFileInfo(path).fileName();
        // Each file of the send set must be on the disk under the same name with identical bytes.
        QCOMPARE(Bytes(e + QFileInfo(path).fileName()), Bytes(path));
    }
    // Same names in the same order, so the USB export and the send produce the same set.
    QCOMPARE(sentNames, printed);

    QStringList files;
    // Hidden is needed so the ejection marker at the disk root is listed; Subdirectories brings in
    // tips/ and the export folder, as paths relative to the disk.
    QDirIterator it(disk, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(disk).relativeFilePath(it.next());
    // The fixed part of the layout; the two printed program files are appended, and both lists are
    // sorted because the directory walk's order is not defined.
    QStringList expected{".kestrova-ejected",
                         "KestrovaUsbExport/ExportTime",
                         "KestrovaUsbExport/OfflinePlay.flag",
                         "KestrovaUsbExport/ZezAderur.bin",
                         "KestrovaUsbExport/luminance_file",
                         "KestrovaUsbExport/panelsetup1.xml",
                         "KestrovaUsbExport/panelsetup2.xml",
                         "KestrovaUsbExport/tips/CopyFinish.png",
                         "KestrovaUsbExport/tips/DevNotMatch.png",
                         "KestrovaUsbExport/tips/UpgradeFails.png",
                         "KestrovaUsbExport/tips/UpgradeSuccessful.png"};
    for (const QString& name : printed)
        expected << "KestrovaUsbExport/" + name;
    files.sort();
    expected.sort();
    QCOMPARE(files, expected);
    // luminance_file carries the --brightness plan unchanged, and panelsetup2.xml carries the
    // --setting2 file.
    QCOMPARE(Bytes(e + "luminance_file"), kPlan);
    QCOMPARE(Bytes(e + "panelsetup2.xml"), QByteArray("<two/>"));
    const QDateTime local(QDate(2026, 12, 12), QTime(8, 9, 10));
    // The --time value is read as local time and stored in UTC; in a zone one hour ahead of UTC,
    // 08:09:10 is written as 07:09:10.
    QCOMPARE(Bytes(e + "ExportTime"), local.toUTC().toString("yyyy-MM-dd hh:mm:ss").toUtf8());
}

// Each row gives the contents of the disk's facts file, extra arguments, the expected exit code
// and a substring of stderr; 2 is for an argument that cannot be parsed, 1 for a refusal.
void TestCliUsb::usbRefusesAFullDiskAndBadInput_data()
{
    QTest::addColumn<QByteArray>("facts");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // The facts file reports free=100, which is too little for the project, so the export stops
    // with the space message.
    QTest::newRow("no room") << QByteArray("free=100\n") << QStringList() << 1
                             << "Insufficient Disk Space!Lack";
    QTest::newRow("missing brightness file")
        << QByteArray() << QStringList{"--brightness", "/nonexistent/plan"} << 1
        << "Brightness configuration file does not exist!";
    QTest::newRow("bad time") << QByteArray() << QStringList{"--time", "noon"} << 2
                              << "noon is not a date and time";
}

void TestCliUsb::usbRefusesAFullDiskAndBadInput()
{
    QFETCH(QByteArray, facts);
    QFETCH(QStringList, extra);
    QFETCH(int, code);
    QFETCH(QString, message);
    QTemporaryDir disk;
    // Rows with no facts still write the file, just empty.
    Write(disk.path() + "/.kestrova-disk", facts);
    QDir().mkpath(disk.path() + "/KestrovaUsbExport");
    // An earlier export whose survival shows that a refusal happens before the export folder is
    // touched.
    Write(disk.path() + "/KestrovaUsbExport/keep", "earlier export");
    CliRun::Options options;
    options.environment << "KESTROVA_REMOVABLE_ROOTS=" + disk.path();
    const CliRun::Result r = Cli(QStringList{"usb", m_project, disk.path()} + extra, options);
    QCOMPARE(r.code, code);
    // On failure, stderr is shown as the message.
    QVERIFY2(r.err.contains(message.toUtf8()), r.err.constData());
    // A refused export leaves the disk as it was.
    QCOMPARE(Bytes(disk.path() + "/KestrovaUsbExport/keep"), QByteArray("earlier export"));
}

void TestCliUsb::brightnessGoesToTheControllerAndBack()
{
    Ky::Test::CtrlSimProcess sim({});
    // Waits up to 10 s for the emulator to announce it listens before any CLI call.
    QVERIFY(QTest::qWaitFor([&] { return sim.process.readAllStandardOutput().contains("ready "); },
                            10000));
    CliRun::Options options;
    // The CLI's search is pointed at the emulator's port, so the controller id below is found
    // there.
    options.environment << "KESTROVA_SEARCH_PORT=" + QString::number(sim.port);
    const QString id = "KY-C16-100001";

    // Before any set, reading the plan returns the emulator's default, which names bs_default.
    const CliRun::Result factory = Cli({"brightness", "get", id}, options);
    QVERIFY2(factory.code == 0, factory.err.constData());
    QVERIFY(factory.out.contains("bs_default"));

    Write(m_dir.path() + "/plan.xml", kPlan);
    const CliRun::Result set = Cli({"brightness", "set", id, m_dir.path() + "/plan.xml"}, options);
    QVERIFY2(set.code == 0, set.err.constData());
    // The emulator keeps each controller's plan in its state folder, under the id, as
    // luminance_file.
    QCOMPARE(Bytes(sim.state.path() + "/" + id + "/luminance_file"), kPlan);
    // With an output path, get writes the plan to that file, which must equal what was set.
    const CliRun::Result get = Cli({"brightness", "get", id, m_dir.path() + "/back.xml"}, options);
    QVERIFY2(get.code == 0, get.err.constData());
    QCOMPARE(Bytes(m_dir.path() + "/back.xml"), kPlan);

    // Not a plan: refused before anything is sent.
    const CliRun::Result bad = Cli({"brightness", "set", id, m_project}, options);
    QCOMPARE(bad.code, 1);
    QVERIFY(bad.err.contains("holds no brightness plan"));
    QCOMPARE(Bytes(sim.state.path() + "/" + id + "/luminance_file"), kPlan);
    // With a --wait of 300, an unknown id ends in code 1 with the not-found text.
    const CliRun::Result unknown = Cli({"brightness", "get", "NOPE-1", "--wait", "300"}, options);
    QCOMPARE(unknown.code, 1);
    QVERIFY(unknown.err.contains("ID is not found in the list of devices!"));
    // An unknown brightness subcommand is a usage error (code 2), even without the emulator's
    // port.
    QCOMPARE(Cli({"brightness", "toggle", id}).code, 2);
}

KESTROVA_TEST_MAIN(TestCliUsb)
#include "tst_cli_usb.moc"
