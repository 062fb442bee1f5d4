// kestrova-cli devices and send against the controller emulator.

#include "../devnet/ksimrig.h"
#include "clirun.h"
#include "kgiffixture.h"
#include "ktestmain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

using CliRun::Cli;
using CliRun::Result;
using SimRig::ReadAll;
using SimRig::Sim;

namespace {

// The tool pointed at one emulator.
Result CliAt(quint16 port, const QStringList& args)
{
    CliRun::Options options;
    options.environment << QStringLiteral("KESTROVA_SEARCH_PORT=%1").arg(port)
                        << QStringLiteral("KESTROVA_NET=loopback");
    return Cli(args, options);
}

// Builds consecutive controller IDs from 100000 + first, so Ids(3) is KY-C16-100001,
// KY-C16-100002, KY-C16-100003 and Ids(2, 5) is KY-C16-100005, KY-C16-100006. The KY-C16 prefix
// matches emulators started without --model; devicesListsEveryController shows --model changing
// the prefix.
QStringList Ids(int count, int first = 1)
{
    QStringList ids;
    for (int i = first; i < first + count; ++i)
        ids << QStringLiteral("KY-C16-%1").arg(100000 + i);
    return ids;
}

// "ID: reason" lines of the failure report on standard error.
QStringList FailureLines(const QByteArray& err)
{
    // Only lines indented by two spaces belong to the report. They are trimmed and sorted, so "
    // KY-C16-100007: Space Not Enough!" becomes "KY-C16-100007: Space Not Enough!", and the result
    // does not depend on the order in which devices finished.
    QStringList lines;
    for (const QString& line : QString::fromUtf8(err).split('\n')) {
        if (line.startsWith(QLatin1String("  ")))
            lines << line.trimmed();
    }
    lines.sort();
    return lines;
}

bool WaitForLine(Sim& sim, const QByteArray& text, int timeoutMs)
{
    // qWaitFor keeps the event loop running and rechecks the emulator's whole log until the text
    // appears; false after timeoutMs means it never appeared.
    return QTest::qWaitFor([&] { return sim.Log().contains(text); }, timeoutMs);
}

} // namespace

// Each slot runs the real command-line tool as a child process; the send tests also start an
// emulator (Sim) whose state directory and log are inspected afterwards to see what reached each
// controller.
class TestCliSend : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void devicesListsEveryController();
    void badArguments_data();
    void badArguments();
    void sendLandsTheSetAndSkipsWhatIsHeld();
    void cutConnectionResumesInTheSameRun();
    void brokenSendResumesOnTheNextRun();
    void faultsNameExactlyTheFailedDevices();
    void killedEmulatorEndsCleanly();

private:
    // Every file the tests write lives in m_dir, which is removed with the test object.
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // A Q741 project with the given media added; empty on failure.
    QString Project(const QString& name, const QStringList& media);
    QString Picture(const QString& name, QColor colour, QSize size);
    // A picture whose bytes do not compress: its size is about w * h * 3.
    QString NoisePicture(const QString& name, QSize size);
    QTemporaryDir m_dir;
};

void TestCliSend::initTestCase()
{
    // Set in the test process's own environment as well; CliAt also passes it to each run it
    // starts.
    qputenv("KESTROVA_NET", "loopback");
    QVERIFY(m_dir.isValid());
}

QString TestCliSend::Project(const QString& name, const QStringList& media)
{
    const QString file = path(name);
    // --force lets a file of the same name be made again. A failure of new or add turns into an
    // empty string, which callers reject with QVERIFY.
    if (Cli({"new", "--model", "Q741", "--size", "128x64", "--force", file}).code != 0)
        return QString();
    // add is skipped for an empty list, because add refuses to run without at least one media
    // argument (tst_cli_tool checks that message).
    if (!media.isEmpty() && Cli(QStringList{"add", file} + media).code != 0)
        return QString();
    return file;
}

QString TestCliSend::Picture(const QString& name, QColor colour, QSize size)
{
    // A single solid colour. QImage::save picks the format from the suffix, so red.png and
    // green.bmp come out as PNG and BMP.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path(name)) ? path(name) : QString();
}

QString TestCliSend::NoisePicture(const QString& name, QSize size)
{
    QImage image(size, QImage::Format_RGB888);
    // sizeInBytes covers every scanline including its padding, so the whole pixel buffer is
    // overwritten. For 300x300 that is 300 * 3 = 900 bytes per row and 270000 in all.
    const QByteArray noise = SimRig::Noise(int(image.sizeInBytes()), size.width());
    memcpy(image.bits(), noise.constData(), size_t(noise.size()));
    return image.save(path(name)) ? path(name) : QString();
}

void TestCliSend::devicesListsEveryController()
{
    // Three controllers of one model and size, so every record can be checked against the same
    // values.
    Sim sim({"--count", "3", "--model", "KY-T8", "--size", "192x96"});
    QVERIFY(sim.WaitReady());
    // --wait is in milliseconds; badArguments shows that it must be a non-negative number.
    Result r = CliAt(sim.port, {"devices", "--json", "--wait", "1500"});
    QVERIFY2(r.code == 0, r.err.constData());
    const QJsonArray list = QJsonDocument::fromJson(r.out).array();
    QCOMPARE(list.size(), 3);
    QStringList ids;
    for (const QJsonValue& v : list) {
        ids << v["id"].toString();
        QCOMPARE(v["model"].toString(), QStringLiteral("KY-T8"));
        QCOMPARE(v["width"].toInt(), 192);
        QCOMPARE(v["height"].toInt(), 96);
        QCOMPARE(v["ip"].toString(), QStringLiteral("127.0.0.1"));
        QCOMPARE(v["versions"]["main"].toString(), QStringLiteral("1.0.0"));
        QVERIFY(v["mac"].toString().contains(QRegularExpression("^([0-9A-F]{2}:){5}[0-9A-F]{2}$")));
    }
    // The IDs come back in this order, numbered from 100001 in the same way as Ids.
    QCOMPARE(ids, QStringList({"KY-T8-100001", "KY-T8-100002", "KY-T8-100003"}));

    r = CliAt(sim.port, {"devices", "--wait", "1500"});
    QCOMPARE(r.code, 0);
    // Without --json the listing has one tab-separated line per controller with twelve fields;
    // only the first five are compared.
    const QList<QByteArray> lines = r.out.trimmed().split('\n');
    QCOMPARE(lines.size(), 3);
    const QList<QByteArray> fields = lines.first().split('\t');
    QCOMPARE(fields.size(), 12);
    QCOMPARE(fields.mid(0, 5),
             QList<QByteArray>({"KY-T8-100001", "Controller 1", "KY-T8", "127.0.0.1", "192x96"}));

    // Nothing on another port: an empty list, said on standard error, still success.
    r = CliAt(SimRig::FreeUdpPort(), {"devices", "--wait", "300"});
    QCOMPARE(r.code, 0);
    QVERIFY(r.out.isEmpty());
    QVERIFY(r.err.contains("no controller answered"));
}

void TestCliSend::badArguments_data()
{
    // Each row is a command line that must be refused, paired with a part of the expected message
    // on standard error. No emulator is started because these arguments are rejected as usage
    // errors.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("wait not a number") << QStringList{"devices", "--wait", "soon"} << "--wait";
    QTest::newRow("wait negative") << QStringList{"devices", "--wait", "-5"} << "--wait";
    QTest::newRow("devices positional") << QStringList{"devices", "KY-1"} << "unexpected";
    QTest::newRow("unknown option") << QStringList{"devices", "--all"} << "unknown option";
    QTest::newRow("send without --to") << QStringList{"send", "a.boo"} << "--to ID";
    QTest::newRow("send without project") << QStringList{"send", "--to", "KY-1"} << "FILE.boo";
    QTest::newRow("send empty ID")
        << QStringList{"send", "a.boo", "--to", "KY-1,,KY-2"} << "empty device ID";
    // --parallel 0 and --timeout 10 are well-formed numbers that are still refused, and the
    // message names the option.
    QTest::newRow("send parallel 0")
        << QStringList{"send", "a.boo", "--to", "KY-1", "--parallel", "0"} << "--parallel";
    QTest::newRow("send short timeout")
        << QStringList{"send", "a.boo", "--to", "KY-1", "--timeout", "10"} << "--timeout";
}

void TestCliSend::badArguments()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const Result r = Cli(args);
    // 2 is the usage-error code, kept apart from the 1 that the send tests expect for a run that
    // fails.
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.contains(message.toUtf8()), r.err.constData());
    QVERIFY(r.out.isEmpty());
}

// Pictures and a GIF reach three controllers byte for byte, as `generate` writes them; a
// second send moves no media.
void TestCliSend::sendLandsTheSetAndSkipsWhatIsHeld()
{
    const QString gif = path("anim.gif");
    QVERIFY(Ky::Test::WriteGif(gif, QSize(64, 32), Ky::Test::SolidFrames(3, QSize(64, 32), 100)));
    const QString project =
        Project("three.boo", {Picture("red.png", Qt::red, QSize(128, 64)),
                              Picture("green.bmp", Qt::green, QSize(32, 16)), gif});
    QVERIFY(!project.isEmpty());
    // generate writes the set into three-set and prints one line per file; the first
    // space-separated field of each line is the file's path.
    const Result generated = Cli({"generate", project, path("three-set")});
    QCOMPARE(generated.code, 0);
    const QList<QByteArray> set = generated.out.trimmed().split('\n');
    // Four files: the three media plus the .boo description.
    QCOMPARE(set.size(), 4);

    Sim sim({"--count", "3"});
    QVERIFY(sim.WaitReady());
    Result r = CliAt(sim.port, {"send", project, "--to", Ids(3).join(',')});
    QVERIFY2(r.code == 0, r.err.constData());
    // The media as `generate` writes them; the description names the media by where they were
    // generated, so it is compared with its own digest.
    for (const QString& id : Ids(3)) {
        // Each device reports its own success line on standard output.
        QVERIFY(r.out.contains((id + ": 100% Success!").toUtf8()));
        const QString dir = sim.state.path() + "/" + id;
        QStringList names;
        // Every generated media file must be on the controller under the same name with the same
        // bytes. The .boo is skipped here because its content refers to where it was generated.
        for (const QByteArray& line : set) {
            const QString file = QString::fromUtf8(line.split(' ').at(0));
            const QString name = QFileInfo(file).fileName();
            if (!name.endsWith(".boo")) {
                QCOMPARE(ReadAll(dir + "/files/" + name), ReadAll(file));
                names << name;
            }
        }
        const QStringList program =
            QString::fromUtf8(ReadAll(dir + "/program.txt")).trimmed().split('\n');
        // program.txt holds one "name md5" line per file. Each stored file must hash to its listed
        // digest, and each media name must be listed exactly once, so names ends empty only if no
        // media file is missing or listed twice.
        QCOMPARE(program.size(), set.size());
        for (const QString& entry : program) {
            const QString name = entry.section(' ', 0, 0);
            QCOMPARE(
                QCryptographicHash::hash(ReadAll(dir + "/files/" + name), QCryptographicHash::Md5)
                    .toHex(),
                entry.section(' ', 1).toLatin1());
            QVERIFY(names.removeAll(name) == 1 || name.endsWith(".boo"));
        }
        QVERIFY(names.isEmpty());
    }
    // Twelve file transfers: 3 devices times 4 files.
    QCOMPARE(sim.Log().count("file-begin"), 3 * set.size());

    r = CliAt(sim.port, {"send", project, "--to", Ids(3).join(',')});
    QVERIFY2(r.code == 0, r.err.constData());
    // The repeat run moves no media: the file-begin count stays at twelve while "program " reaches
    // six, three from each run.
    QCOMPARE(sim.Log().count("file-begin"), 3 * set.size());
    QCOMPARE(sim.Log().count("program "), 6);
    // Four equals set.size(), so the description is counted among the files the controller already
    // holds.
    QVERIFY(r.out.contains("KY-C16-100002: 4 file(s) already on the controller"));
}

// The controller cuts the first connection in the middle of the picture; the tool reconnects
// and the controller continues from what it holds.
void TestCliSend::cutConnectionResumesInTheSameRun()
{
    // By NoisePicture's rule the picture is about 300 * 300 * 3 = 270000 bytes that cannot be
    // compressed, more than the 120000 given to --cut-after.
    const QString project = Project("cut.boo", {NoisePicture("cut.bmp", QSize(300, 300))});
    QVERIFY(!project.isEmpty());
    Sim sim({"--cut-after", "120000"});
    QVERIFY(sim.WaitReady());
    const Result r = CliAt(sim.port, {"send", project, "--to", "KY-C16-100001"});
    QVERIFY2(r.code == 0, r.err.constData());
    const QByteArray log = sim.Log();
    QVERIFY(log.contains("cut KY-C16-100001"));
    // A file-begin with a non-zero offset shows that the transfer went on from data the controller
    // already held instead of starting again from zero.
    QVERIFY2(QRegularExpression("file-begin .* size \\d+ offset [1-9]\\d*")
                 .match(QString::fromUtf8(log))
                 .hasMatch(),
             log.constData());
}

// A run given up half-way (the per-device time limit) leaves the received part on the
// controller; the next run continues from there instead of starting over.
void TestCliSend::brokenSendResumesOnTheNextRun()
{
    // 500 * 500 * 3 = 750000 bytes of noise through an emulator slowed by --rate, so the 2000 ms
    // per-device limit of the first run ends it part-way.
    const QString picture = NoisePicture("slow.bmp", QSize(500, 500));
    const QString project = Project("slow.boo", {picture});
    QVERIFY(!project.isEmpty());
    Sim sim({"--rate", "250000"});
    QVERIFY(sim.WaitReady());
    Result r = CliAt(sim.port, {"send", project, "--to", "KY-C16-100001", "--timeout", "2000"});
    // Exit 1 and no program.txt: the set was never completed on the controller.
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("KY-C16-100001: Connect the device failure!"), r.err.constData());
    const QString id = "KY-C16-100001";
    QVERIFY(!QFile::exists(sim.state.path() + "/" + id + "/program.txt"));

    // The second run has no --timeout and must finish.
    r = CliAt(sim.port, {"send", project, "--to", id});
    QVERIFY2(r.code == 0, r.err.constData());
    const QRegularExpressionMatch resumed =
        QRegularExpression("file-begin \\S+ \\S+ (\\S+\\.bmp) size (\\d+) offset ([1-9]\\d*)")
            .match(QString::fromUtf8(sim.Log()));
    QVERIFY2(resumed.hasMatch(), sim.Log().constData());
    // The offset is below the size, so the resumed transfer started inside the file: not from
    // zero, which the regex excludes with a non-zero first digit, and not after its end.
    QVERIFY(resumed.captured(3).toLongLong() < resumed.captured(2).toLongLong());
    // The parts sent by the two runs together must equal the original picture.
    QCOMPARE(ReadAll(sim.state.path() + "/" + id + "/files/" + resumed.captured(1)),
             ReadAll(picture));
}

// Ten controllers that lose a fifth of their answers, one of them never answering and one
// refusing with a status: the run ends within its bound and names exactly those two, each with
// its reason; the others have the set.
void TestCliSend::faultsNameExactlyTheFailedDevices()
{
    const QString project = Project("ten.boo", {Picture("blue.png", Qt::blue, QSize(128, 64))});
    QVERIFY(!project.isEmpty());
    // The numbers after --mute and --error-on pick the 4th and 7th controllers, KY-C16-100004 and
    // KY-C16-100007, which are the two that the expected lines name.
    Sim sim({"--count", "10", "--loss", "0.2", "--mute", "4", "--error-on", "7:4", "--seed", "11"});
    QVERIFY(sim.WaitReady());
    QElapsedTimer clock;
    clock.start();
    // Bound: the 3 s search plus the 20 s device limit, plus start-up.
    const Result r = CliAt(sim.port, {"send", project, "--to", Ids(10).join(','), "--wait", "3000",
                                      "--timeout", "20000"});
    const qint64 elapsed = clock.elapsed();
    // 26000 ms is the 23 s of search and device limit plus 3 s for starting the processes.
    QVERIFY2(elapsed < 26000, qPrintable(QString::number(elapsed)));
    QCOMPARE(r.code, 1);
    const QStringList expected{"KY-C16-100004: ID is not found in the list of devices!",
                               "KY-C16-100007: Space Not Enough!"};
    // The sorted lines must match exactly, so any further failed device, or a different reason for
    // either of these two, fails the test.
    QVERIFY2(FailureLines(r.err) == expected, r.err.constData());
    QVERIFY(r.err.contains("2 of 10 device(s) failed"));
    // Every other controller must both report success and hold a program.txt; the two failed ones
    // must do neither.
    for (const QString& id : Ids(10)) {
        const bool ok = id != "KY-C16-100004" && id != "KY-C16-100007";
        QCOMPARE(r.out.contains((id + ": 100% Success!").toUtf8()), ok);
        QCOMPARE(QFile::exists(sim.state.path() + "/" + id + "/program.txt"), ok);
    }
}

// The emulator dies in the middle of a transfer: the tool ends soon with the device failed.
void TestCliSend::killedEmulatorEndsCleanly()
{
    const QString project = Project("kill.boo", {NoisePicture("kill.bmp", QSize(600, 600))});
    QVERIFY(!project.isEmpty());
    Sim sim({"--rate", "200000"});
    QVERIFY(sim.WaitReady());
    // Started directly with QProcess rather than Cli, so the test can kill the emulator while the
    // tool is still running. Its environment copies the system one and adds the same two variables
    // that CliAt sets.
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KESTROVA_SEARCH_PORT", QString::number(sim.port));
    env.insert("KESTROVA_NET", "loopback");
    cli.setProcessEnvironment(env);
    cli.start(qEnvironmentVariable("KESTROVA_BIN_DIR") + "/kestrova-cli",
              {"send", project, "--to", "KY-C16-100001"});
    QVERIFY(cli.waitForStarted(10000));
    // Waits until the emulator logs the start of a file, then 300 ms more, so that the kill falls
    // during the transfer.
    QVERIFY(WaitForLine(sim, "file-begin", 15000));
    QTest::qWait(300);
    sim.process.kill();
    QVERIFY(sim.process.waitForFinished(5000));
    // The clock starts only after the emulator is gone, so the 10000 ms limit measures how long
    // the tool takes to give up after losing the emulator.
    QElapsedTimer clock;
    clock.start();
    QVERIFY(cli.waitForFinished(15000));
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    // NormalExit rules out a crash, and code 1 is an ordinary failed run. Either of the two device
    // messages is accepted.
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.exitCode(), 1);
    const QByteArray err = cli.readAllStandardError();
    QVERIFY2(err.contains("KY-C16-100001: Connect the device failure!") ||
                 err.contains("KY-C16-100001: Device is disconnected!"),
             err.constData());
}

KESTROVA_TEST_MAIN(TestCliSend)
#include "tst_cli_send.moc"
