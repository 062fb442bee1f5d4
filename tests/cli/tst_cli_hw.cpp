/*
 * Tests the hw commands of the command-line tool by running it as a child process through CliRun
 * and checking the exit code, standard output and standard error. Input documents are made by
 * GeneratorConfig from a record built by Fresh, or written by hand. write stores them in one
 * temporary directory that the whole test case shares. Output is parsed as JSON and compared field
 * by field with the record or with values computed in process, and the data-driven tests pair
 * argument lists with an exit code and a text the output must contain.
 */
#include "clirun.h"
#include "kscantiming.h"
#include "ktestmain.h"
#include "sthwconfig.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

namespace {

using CliRun::Cli;
using CliRun::Result;

// The parse error is not looked at: broken or empty input yields an empty object, which the tests
// use to tell whether any record was printed.
QJsonObject Json(const QByteArray& data)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    return doc.object();
}

// A record on the heap filled by InitHwConfig, the same defaults the tool's defaults command is
// compared against.
std::unique_ptr<ST_HwConfig> Fresh()
{
    std::unique_ptr<ST_HwConfig> c(new ST_HwConfig());
    InitHwConfig(*c);
    return c;
}

} // namespace

class TestCliHw : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void defaultsIsTheFreshDocument();
    void readPrintsFieldsMaskAndPort();
    void readFromStandardInput();
    void deriveFreshRecord();
    void deriveDocument();
    void gamma();
    void help_data();
    void help();
    void failures_data();
    void failures();
    void usefulReadsWarn_data();
    void usefulReadsWarn();
    void correctionsAreListed_data();
    void correctionsAreListed();
    void saveRequestStoresNothing();

private:
    QString write(const char* name, const QByteArray& data);
    QTemporaryDir m_dir;
};

void TestCliHw::initTestCase()
{
    // A missing binary fails the whole case here with one clear message, instead of every test
    // failing on a process that did not start.
    QVERIFY(m_dir.isValid());
    QVERIFY2(QFile::exists(QDir(qEnvironmentVariable("KESTROVA_BIN_DIR")).filePath("kestrova-cli")),
             "kestrova-cli is not built");
}

// Writes data under name in the shared temporary directory and returns the path; an existing file
// is truncated, and the path is returned even when the file could not be opened.
QString TestCliHw::write(const char* name, const QByteArray& data)
{
    const QString path = m_dir.filePath(QLatin1String(name));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(data);
    return path;
}

void TestCliHw::defaultsIsTheFreshDocument()
{
    // defaults must print, byte for byte, the document GeneratorConfig makes from a fresh record
    // with all writable groups, and nothing on standard error.
    const Result r = Cli({"hw", "defaults"});
    QCOMPARE(r.code, 0);
    QVERIFY(r.err.isEmpty());
    auto c = Fresh();
    QByteArray expected;
    GeneratorConfig(expected, *c, 1, QString(), HWG_AllWritable);
    QCOMPARE(r.out, expected);
}

void TestCliHw::readPrintsFieldsMaskAndPort()
{
    auto c = Fresh();
    c->CellWidth = 32;
    c->CardCount = 2;
    c->CardInfo[1] = ST_CardInfo{128, 0, 128, 64, 0, 0};
    c->ModeSwitchPlan.Slots[2].Checked = true;
    QByteArray doc;
    // Two cards and the GetSetting request go into the document, so the tool must report NetCard 2
    // and two CardInfo entries.
    GeneratorConfig(doc, *c, 2, QStringLiteral("GetSetting"), HWG_AllWritable);
    const Result r = Cli({"hw", "read", write("doc.xml", doc)});
    QCOMPARE(r.code, 0);
    const QJsonObject o = Json(r.out);
    QCOMPARE(o.value("GroupMask").toInt(), 0x0BF | 0x200);
    QCOMPARE(o.value("NetCard").toInt(), 2);
    QCOMPARE(o.value("CellWidth").toInt(), 32);
    QCOMPARE(o.value("CellDataNum").toInt(), 64);
    QCOMPARE(o.value("RefreshCountValue").toInt(), 15);
    QCOMPARE(o.value("GamaTab").toArray().size(), 256);
    QCOMPARE(o.value("GamaTab").toArray().at(255).toInt(), 511);
    QCOMPARE(o.value("LookUpTab").toArray().size(), 4096);
    const QJsonArray cards = o.value("CardInfo").toArray();
    QCOMPARE(cards.size(), 2);
    QCOMPARE(cards.at(1).toObject().value("x").toInt(), 128);
    QCOMPARE(cards.at(1).toObject().value("CardFlag").toInt(), 2);
    const QJsonObject plan = o.value("ModeSwitchPlan").toObject();
    QCOMPARE(plan.value("AutoMode").toBool(), true);
    QCOMPARE(plan.value("CustomMode").toArray().size(), 4);
    QCOMPARE(plan.value("CustomMode").toArray().at(2).toObject().value("Checked").toBool(), true);
    QCOMPARE(plan.value("CustomMode").toArray().at(2).toObject().value("Start").toString(),
             QStringLiteral("00:00:00"));
    QCOMPARE(o.value("Brightness").toArray(), (QJsonArray{100, 100}));
}

void TestCliHw::readFromStandardInput()
{
    // "-" makes read take the document from standard input; a document holding only NetCard and
    // Probe still parses, with its own group mask.
    const Result r =
        Cli({"hw", "read", "-"},
            "<BoxHwConfig><NetCard Value=\"1\"/><Probe Value=\"Begin\"/></BoxHwConfig>");
    QCOMPARE(r.code, 0);
    const QJsonObject o = Json(r.out);
    QCOMPARE(o.value("GroupMask").toInt(), 0x100);
    QCOMPARE(o.value("ReadbackState").toInt(), 0);
}

void TestCliHw::deriveFreshRecord()
{
    // Nothing is written to standard input, so derive works from a document with no fields and
    // must print the fixed reference values of the fresh record.
    const Result r = Cli({"hw", "derive", "-"});
    QCOMPARE(r.code, 0);
    const QJsonObject o = Json(r.out);
    QCOMPARE(o.value("S_Fn").toInt(), 48);
    QCOMPARE(o.value("B_fn").toInt(), 16);
    QCOMPARE(o.value("OE_T").toInt(), 16);
    QCOMPARE(o.value("MaxOE").toInt(), 2492);
    QCOMPARE(o.value("Max_OE_Clk_Num").toInt(), 311);
    QCOMPARE(o.value("MinOE").toInt(), 152);
    QCOMPARE(o.value("Max_Data_Num").toInt(), 50);
    QCOMPARE(o.value("CardMaxCtrlWidth").toInt(), 25);
    QCOMPARE(o.value("CardMaxCtrlHeight").toInt(), 512);
    // The efficiency is compared rounded to two decimals, which keeps floating-point noise out of
    // the check.
    QCOMPARE(QString::number(o.value("LuminanceEfficiency").toDouble(), 'f', 2),
             QStringLiteral("64.03"));
    QCOMPARE(o.value("ScanTab").toArray().at(0).toInt(), 0x1300);
}

void TestCliHw::deriveDocument()
{
    // A partial document that changes priority, gray level, luminance level and R_Acc while the
    // other fields keep their defaults.
    const QByteArray doc = "<BoxHwConfig><PriorityMode Value=\"0\"/><GrayLevel Value=\"7\"/>"
                           "<LuminanceLevel Value=\"0\"/><R_Acc Value=\"2\"/></BoxHwConfig>";
    const Result r = Cli({"hw", "derive", write("derive.xml", doc)});
    QCOMPARE(r.code, 0);
    const QJsonObject o = Json(r.out);
    QCOMPARE(o.value("S_Fn").toInt(), 12);
    QCOMPARE(o.value("OE_T").toInt(), 32);
    // For these settings the test pins index 11 of the scan table as filled and index 12 as zero.
    QCOMPARE(o.value("ScanTab").toArray().at(11).toInt(), 0x1411);
    QCOMPARE(o.value("ScanTab").toArray().at(12).toInt(), 0);
}

void TestCliHw::gamma()
{
    const Result r = Cli({"hw", "gamma", "38", "8"});
    QCOMPARE(r.code, 0);
    const QJsonArray a = QJsonDocument::fromJson(r.out).array();
    QCOMPARE(a.size(), 256);
    // The reference comes from GeneratorGamaTab in process: 512 bytes, two per entry, high byte
    // first, so entry i is table[2i] shifted up 8 plus table[2i+1]; bytes 0x01 and 0xFF give 511.
    unsigned char table[512];
    QCOMPARE(GeneratorGamaTab(table, 38.0f, 8), 0);
    for (int i = 0; i < 256; ++i)
        QCOMPARE(a.at(i).toInt(), (table[2 * i] << 8) | table[2 * i + 1]);
}

void TestCliHw::help_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("mentions");
    // Each row runs a help request, which must exit with 0 and print the given text on standard
    // output.
    QTest::newRow("tool") << QStringList{"--help"} << QByteArray("hw");
    QTest::newRow("group") << QStringList{"hw", "--help"} << QByteArray("derive");
    QTest::newRow("defaults") << QStringList{"hw", "defaults", "--help"}
                              << QByteArray("fresh record");
    QTest::newRow("read") << QStringList{"hw", "read", "--help"} << QByteArray("GroupMask");
    QTest::newRow("derive") << QStringList{"hw", "derive", "--help"} << QByteArray("MaxOE");
    QTest::newRow("gamma") << QStringList{"hw", "gamma", "-h"} << QByteArray("GrayLevel");
    QTest::newRow("version") << QStringList{"--version"} << QByteArray("3.1.4.0");
    // The scan word rows beyond the two known ones are ours, and the help says so.
    QTest::newRow("group: generated scan words")
        << QStringList{"hw", "--help"} << QByteArray("not\nmeasured controller data");
    QTest::newRow("derive: generated scan words")
        << QStringList{"hw", "derive", "--help"} << QByteArray("docs/SCANWORDS.md");
    QTest::newRow("read: strict") << QStringList{"hw", "read", "-h"} << QByteArray("--strict");
}

void TestCliHw::help()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, mentions);
    const Result r = Cli(args);
    QCOMPARE(r.code, 0);
    // The output doubles as the failure message, so a mismatch shows what the help actually
    // printed.
    QVERIFY2(r.out.contains(mentions), r.out.constData());
}

void TestCliHw::failures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("message");
    // An unterminated element, shared by the read and derive rows that expect a parse error.
    const QString broken = write("broken.xml", "<BoxHwConfig><CellWidth Value=\"3\"");
    // Code 2 marks misuse of the command line; code 1 marks a command that ran but failed on its
    // input or values.
    QTest::newRow("no arguments") << QStringList{} << 2 << QByteArray("Usage");
    QTest::newRow("unknown command")
        << QStringList{"frobnicate"} << 2 << QByteArray("unknown command");
    QTest::newRow("hw alone") << QStringList{"hw"} << 2 << QByteArray("Usage");
    QTest::newRow("unknown command")
        << QStringList{"hw", "write"} << 2 << QByteArray("unknown command");
    QTest::newRow("defaults with argument")
        << QStringList{"hw", "defaults", "x"} << 2 << QByteArray("no arguments");
    QTest::newRow("read without file") << QStringList{"hw", "read"} << 2 << QByteArray("one FILE");
    // A path inside the temporary directory that is never written, so opening it fails.
    QTest::newRow("missing file") << QStringList{"hw", "read", m_dir.filePath("none.xml")} << 1
                                  << QByteArray("cannot open");
    QTest::newRow("broken document")
        << QStringList{"hw", "read", broken} << 1 << QByteArray("not a well-formed");
    QTest::newRow("derive broken document")
        << QStringList{"hw", "derive", broken} << 1 << QByteArray("not a well-formed");
    QTest::newRow("gamma refused")
        << QStringList{"hw", "gamma", "19", "8"} << 1 << QByteArray("refused");
    QTest::newRow("gamma 10 refused")
        << QStringList{"hw", "gamma", "10", "8"} << 1 << QByteArray("refused");
    QTest::newRow("gamma not a number")
        << QStringList{"hw", "gamma", "abc", "8"} << 2 << QByteArray("not a number");
    QTest::newRow("gamma level not a number")
        << QStringList{"hw", "gamma", "38", "8.5"} << 2 << QByteArray("not an integer");
    QTest::newRow("gamma one argument")
        << QStringList{"hw", "gamma", "38"} << 2 << QByteArray("VALUE and LEVEL");
    QTest::newRow("gamma names the missing argument")
        << QStringList{"hw", "gamma", "38"} << 2 << QByteArray("LEVEL is missing");
    QTest::newRow("read names the missing argument")
        << QStringList{"hw", "read", "--strict"} << 2 << QByteArray("FILE is missing");
    QTest::newRow("read two files")
        << QStringList{"hw", "read", broken, broken} << 2 << QByteArray("unexpected argument");
    QTest::newRow("unknown option")
        << QStringList{"hw", "read", "--bogus", broken} << 2 << QByteArray("bogus");
    QTest::newRow("flag with a value")
        << QStringList{"hw", "read", "--strict=yes", broken} << 2 << QByteArray("strict");
    // After --, an argument starting with a dash is a file name, so the failure is that -x.xml
    // cannot be opened, not an unknown option.
    QTest::newRow("after --, a dash starts a file name")
        << QStringList{"hw", "read", "--", "-x.xml"} << 1 << QByteArray("cannot open -x.xml");
    // Documents that are no hardware documents and values of no use are refused by name.
    const QString html = write("page.xml", "<html><body/></html>");
    QTest::newRow("not a hardware document")
        << QStringList{"hw", "read", html} << 1 << QByteArray("page.xml: not a hardware document");
    QTest::newRow("derive, not a hardware document")
        << QStringList{"hw", "derive", html} << 1 << QByteArray("root element is <html>");
    // Gray levels are accepted only in 7..15; a value just outside each end is checked.
    QTest::newRow("gamma level 0")
        << QStringList{"hw", "gamma", "38", "0"} << 1 << QByteArray("GrayLevel 0 is outside 7..15");
    QTest::newRow("gamma level 16")
        << QStringList{"hw", "gamma", "38", "16"} << 1 << QByteArray("GrayLevel 16");
    const QString fixed =
        write("fixed.xml", "<BoxHwConfig><CellWidth Value=\"99\"/></BoxHwConfig>");
    // CellWidth 99 is outside its range and gets corrected, which --strict turns into a failure.
    QTest::newRow("strict refuses a corrected document")
        << QStringList{"hw", "read", "--strict", fixed} << 1 << QByteArray("--strict");
}

void TestCliHw::failures()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QByteArray, message);
    const Result r = Cli(args);
    QCOMPARE(r.code, code);
    QVERIFY2(r.err.contains(message), r.err.constData());
    // No failing call may print a record: standard output must hold no '{'.
    QVERIFY(!r.out.contains('{'));
}

void TestCliHw::usefulReadsWarn_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("message");
    const QString words =
        write("words.xml", "<BoxHwConfig><CellWidth Value=\"twenty\"/><Brightness>"
                           "<Brightness Value=\"half\"/></Brightness></BoxHwConfig>");
    // words.xml holds text where numbers belong, at the top level and inside the nested Brightness
    // list; the messages name the file, the field and, inside the list, the index.
    QTest::newRow("read") << QStringList{"hw", "read", words}
                          << QByteArray("words.xml: CellWidth: 'twenty' is not a number");
    QTest::newRow("read, nested value")
        << QStringList{"hw", "read", words} << QByteArray("Brightness[0]: 'half'");
    QTest::newRow("derive") << QStringList{"hw", "derive", words}
                            << QByteArray("CellWidth: 'twenty' is not a number");
}

// Values that are no number still leave a record worth printing: it is printed, the values
// are named on standard error and the exit code says the read was not clean.
void TestCliHw::usefulReadsWarn()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, message);
    const Result r = Cli(args);
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(message), r.err.constData());
    QVERIFY(!Json(r.out).isEmpty());
}

void TestCliHw::correctionsAreListed_data()
{
    QTest::addColumn<bool>("strict");
    QTest::newRow("plain") << false;
    QTest::newRow("strict") << true;
}

void TestCliHw::correctionsAreListed()
{
    QFETCH(bool, strict);
    auto c = Fresh();
    c->CellWidth = 99;    // 1..64, replaced by 16
    c->Brightness[1] = 7; // legal
    c->R_Acc = 3;         // 2, 4, 8, 16, replaced by 2
    QByteArray doc;
    GeneratorConfig(doc, *c, 1, QString(), HWG_AllWritable);
    const QString file = write("corrected.xml", doc);
    QStringList args{"hw", "read"};
    if (strict)
        args << "--strict";
    const Result r = Cli(args << file);
    // Each correction is reported with the file name, the field, the value read and the value
    // used, while the legal brightness change is not mentioned.
    QVERIFY2(r.err.contains("corrected.xml: corrected CellWidth: read 99, used 16"),
             r.err.constData());
    QVERIFY(r.err.contains("corrected R_Acc: read 3, used 2"));
    QVERIFY(!r.err.contains("Brightness"));
    // With --strict a correction fails the read and nothing is printed; without it the record is
    // printed with the replaced value.
    if (strict) {
        QCOMPARE(r.code, 1);
        QVERIFY(r.out.isEmpty());
    } else {
        QCOMPARE(r.code, 0);
        QCOMPARE(Json(r.out).value("CellWidth").toInt(), 16);
    }

    // A document that needs nothing replaced passes --strict silently.
    QByteArray clean;
    GeneratorConfig(clean, *Fresh(), 1, QString(), HWG_AllWritable);
    const Result ok = Cli({"hw", "read", "--strict", write("clean.xml", clean)});
    QCOMPARE(ok.code, 0);
    // A clean strict read must put no message naming the tool on standard error.
    QVERIFY2(!ok.err.contains("kestrova-cli"), ok.err.constData());
}

void TestCliHw::saveRequestStoresNothing()
{
    // A separate empty directory is handed to the child as KESTROVA_CONTROLLER_ROOT; after a read
    // of a Save request it must still be empty, so reading stores nothing.
    QTemporaryDir root;
    auto c = Fresh();
    QByteArray doc;
    GeneratorConfig(doc, *c, 1, QStringLiteral("Save"), HWG_SendCard);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KESTROVA_CONTROLLER_ROOT", root.path());
    p.setProcessEnvironment(env);
    p.start(QDir(qEnvironmentVariable("KESTROVA_BIN_DIR")).filePath("kestrova-cli"),
            {"hw", "read", write("save.xml", doc)});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(Json(p.readAllStandardOutput()).value("GroupMask").toInt(), 0x080 | 0x040);
    QCOMPARE(QDir(root.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

// The moc include below supplies the meta-object code for TestCliHw, which is declared in this
// file, so Qt Test can find its slots.
KESTROVA_TEST_MAIN(TestCliHw)
#include "tst_cli_hw.moc"
