// The tool as a whole: its command-line conventions, the model and plug-in listings, and what
// goes to standard output and standard error.

#include "clirun.h"
#include "ktestmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using CliRun::Cli;
using CliRun::Result;

namespace {

// Directory of prebuilt test libraries, fixed at build time through KESTROVA_FIXTURE_DIR.
const QString kFixtures = QStringLiteral(KESTROVA_FIXTURE_DIR);
// Plug-ins are recognised by this shared-library suffix, both when the real ones are copied and
// when the fake ones are named.
const QString kSuffix = QStringLiteral(".so");

QJsonObject Info(const QString& project)
{
    // Returns an empty object on any failure, so a caller's lookups give empty strings and its
    // comparison fails instead of reading bad JSON.
    const Result r = Cli({"info", "--json", project});
    return r.code == 0 ? QJsonDocument::fromJson(r.out).object() : QJsonObject();
}

// An executable directory of our own: the real plug-ins copied, plus the files a case adds.
class PluginDir
{
public:
    // Copies only the *.so files from the plugins directory under KESTROVA_BIN_DIR. A copy that
    // fails is not reported here; it would only show as fewer loaded plug-ins.
    PluginDir()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("plugins"));
        const QDir real(QDir(qEnvironmentVariable("KESTROVA_BIN_DIR")).filePath("plugins"));
        for (const QString& name : real.entryList({QStringLiteral("*") + kSuffix}, QDir::Files))
            QFile::copy(real.filePath(name), Plugins() + name);
    }
    // Ends in a slash, so a file name can be appended directly.
    QString Plugins() const { return m_dir.filePath(QStringLiteral("plugins")) + '/'; }
    QString Path() const { return m_dir.path(); }
    // Points the tool's KESTROVA_BIN_DIR at this directory, so the tool loads plug-ins from its
    // plugins subdirectory instead of the real ones.
    CliRun::Options Environment() const
    {
        CliRun::Options options;
        options.environment << QStringLiteral("KESTROVA_BIN_DIR=") + m_dir.path();
        return options;
    }

private:
    // Removed, together with every copied and added file, when the PluginDir goes out of scope.
    QTemporaryDir m_dir;
};

} // namespace

class TestCliTool : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void commandLine_data();
    void commandLine();
    void doubleDashEndsTheOptions();
    void overviewNamesEveryCommandApartFromItsSummary();
    void modelsListsTheControllerModels();
    void newTakesModelNamesInAnyCase_data();
    void newTakesModelNamesInAnyCase();
    void pluginsShowsRefusedFilesWithTheirReason();
    void pluginsWithoutPluginDirectory();
    void diagnosticsOnlyWithVerbose();
    void standardOutputCarriesResultsOnly();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestCliTool::commandLine_data()
{
    // "@" stands for a fresh file name in the test directory.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("err"); // a part of standard error
    QTest::addColumn<QByteArray>("out"); // the start of standard output

    // Both spellings of a value, --model=V7 and -m V7, must create a file; commandLine then checks
    // that the stored DeviceModel is V7.
    QTest::newRow("option=value") << QStringList{"new", "--model=V7", "--size=64x32", "@"} << 0
                                  << QByteArray() << QByteArray();
    QTest::newRow("short options") << QStringList{"new", "-m", "V7", "-s", "64x32", "-f", "@"} << 0
                                   << QByteArray() << QByteArray();
    // An option at the end with no value is named in quotes.
    QTest::newRow("missing value") << QStringList{"new", "--size", "64x32", "@", "--model"} << 2
                                   << QByteArray("'--model'") << QByteArray();
    // Every missing piece is listed in one message, joined with commas and "and".
    QTest::newRow("each missing argument named")
        << QStringList{"snapshot"} << 2 << QByteArray("missing --at MS, FILE.boo and OUT.png")
        << QByteArray();
    QTest::newRow("missing options named")
        << QStringList{"new", "@"} << 2 << QByteArray("missing --model MODEL and --size WxH")
        << QByteArray();
    QTest::newRow("missing second argument")
        << QStringList{"generate", "@"} << 2 << QByteArray("missing DIR") << QByteArray();
    QTest::newRow("missing media")
        << QStringList{"add", "@"} << 2 << QByteArray("missing at least one MEDIA") << QByteArray();
    QTest::newRow("unknown long option") << QStringList{"info", "--colour", "@"} << 2
                                         << QByteArray("unknown option '--colour'") << QByteArray();
    QTest::newRow("unknown short option")
        << QStringList{"info", "-z", "@"} << 2 << QByteArray("unknown option '-z'") << QByteArray();
    // Flags take no value, so --force=yes is a usage error.
    QTest::newRow("value for a flag") << QStringList{"generate", "--force=yes", "@", "@"} << 2
                                      << QByteArray("--force") << QByteArray();
    QTest::newRow("extra argument") << QStringList{"info", "@", "surplus"} << 2
                                    << QByteArray("unexpected argument 'surplus'") << QByteArray();
    // Usage errors print the command's own help to standard error.
    QTest::newRow("usage errors show the help")
        << QStringList{"export", "@"} << 2 << QByteArray("Usage: kestrova-cli export")
        << QByteArray();
    // A correct command line that fails at run time exits with 1, not 2.
    QTest::newRow("a failure is 1")
        << QStringList{"info", "@"} << 1 << QByteArray("no such file") << QByteArray();
    QTest::newRow("no command") << QStringList{} << 2 << QByteArray("Usage: kestrova-cli")
                                << QByteArray();
    QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2
                                     << QByteArray("unknown command 'frobnicate'") << QByteArray();
    QTest::newRow("unknown global option")
        << QStringList{"--quiet", "info"} << 2 << QByteArray("unknown option '--quiet'")
        << QByteArray();
    QTest::newRow("overview") << QStringList{"--help"} << 0 << QByteArray()
                              << QByteArray("Usage: kestrova-cli");
    QTest::newRow("help on a command") << QStringList{"help", "models"} << 0 << QByteArray()
                                       << QByteArray("Usage: kestrova-cli models");
    // --help is honoured even after an unknown option.
    QTest::newRow("help wins over a mistake")
        << QStringList{"new", "--colour", "--help"} << 0 << QByteArray()
        << QByteArray("Usage: kestrova-cli new");
    // Adds four rows, such as "models --help" and "plugins with an argument"; both commands reject
    // any positional argument.
    for (const char* command : {"models", "plugins"}) {
        QTest::addRow("%s --help", command) << QStringList{command, "-h"} << 0 << QByteArray()
                                            << QByteArray("Usage: kestrova-cli ") + command;
        QTest::addRow("%s with an argument", command)
            << QStringList{command, "x"} << 2 << QByteArray("unexpected argument 'x'")
            << QByteArray();
    }
}

void TestCliTool::commandLine()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QByteArray, err);
    QFETCH(QByteArray, out);
    // Each row gets its own file named after its tag, such as option=value.boo, so rows cannot see
    // each other's files. The name is made even for rows that have no "@".
    const QString fresh = path(QStringLiteral("%1.boo").arg(QTest::currentDataTag()));
    for (QString& arg : args) {
        if (arg == QLatin1String("@"))
            arg = fresh;
    }
    const Result r = Cli(args);
    QCOMPARE(r.code, code);
    QVERIFY2(r.err.contains(err), r.err.constData());
    // An empty expected prefix passes for any output, since every array starts with an empty one.
    QVERIFY2(r.out.startsWith(out), r.out.constData());
    if (code == 2) // a wrong command line changes nothing
        QVERIFY(!QFileInfo::exists(fresh));
    // Only successful new rows that use the fresh file check the stored model, and all such rows
    // give V7.
    if (code == 0 && args.first() == QLatin1String("new") && args.contains(fresh))
        QCOMPARE(Info(fresh)["attributes"].toObject()["DeviceModel"].toString(),
                 QStringLiteral("V7"));
}

void TestCliTool::doubleDashEndsTheOptions()
{
    CliRun::Options options;
    // Runs inside the test directory, so the relative name -dash.boo is created there and path()
    // finds it.
    options.workingDirectory = m_dir.path();
    const Result r = Cli({"new", "--model", "N5", "--size", "32x16", "--", "-dash.boo"}, options);
    QVERIFY2(r.code == 0, r.err.constData());
    QVERIFY(QFileInfo(path(QStringLiteral("-dash.boo"))).isFile());
    // Without "--" the name is an option.
    QCOMPARE(Cli({"info", "-dash.boo"}, options).code, 2);
    QCOMPARE(Cli({"info", "--", "-dash.boo"}, options).code, 0);
}

// Man page and shell completion read the command names off the overview: each name stands
// apart from its summary, and each names a command with a help of its own.
void TestCliTool::overviewNamesEveryCommandApartFromItsSummary()
{
    const Result overview = Cli({"--help"});
    QCOMPARE(overview.code, 0);
    const QList<QByteArray> lines = overview.out.split('\n');
    // indexOf gives -1 when the heading is missing, which makes first 0; the next check rejects
    // that.
    const qsizetype first = lines.indexOf("Commands:") + 1;
    QVERIFY(first > 0);
    int commands = 0;
    // The command list is the run of two-space-indented lines after the heading, and it ends at
    // the first line that is not indented that way.
    for (qsizetype i = first; i < lines.size() && lines[i].startsWith("  "); ++i) {
        const QByteArray line = lines[i].mid(2);
        const qsizetype end = line.indexOf(' ');
        // The name ends at the first space and must be followed by at least two spaces. So "
        // models  List ..." yields "models", while a single space between name and summary fails.
        QVERIFY2(end > 0 && line.mid(end, 2) == "  ", line.constData());
        const QString name = QString::fromLatin1(line.left(end));
        // Each listed name must have a help of its own whose usage line starts with that name.
        const Result help = Cli({"help", name});
        const QByteArray usage = "Usage: kestrova-cli " + name.toLatin1();
        QCOMPARE(help.code, 0);
        QVERIFY2(help.out.startsWith(usage), help.out.constData());
        ++commands;
    }
    // Without this check, an empty list would pass because the loop would never run.
    QVERIFY(commands > 0);
}

void TestCliTool::modelsListsTheControllerModels()
{
    const Result text = Cli({"models"});
    QCOMPARE(text.code, 0);
    QVERIFY(text.err.isEmpty());
    // Five models, one line each. simplified collapses the column padding to single spaces, so
    // alignment is not part of the check.
    const QList<QByteArray> lines = text.out.trimmed().split('\n');
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.at(0).simplified(), QByteArray("Q741 32x16 4096x1024 655360 KY_Screen_Plugin"));
    QCOMPARE(lines.at(3).simplified(), QByteArray("V7 16x8 2048x256 196608 KY_Screen_Plugin"));

    const Result json = Cli({"models", "--json"});
    QCOMPARE(json.code, 0);
    const QJsonArray models = QJsonDocument::fromJson(json.out).array();
    QStringList names;
    for (const QJsonValue& model : models)
        names << model["model"].toString();
    // The JSON keeps the same order as the text, so N5 is last, at index 4.
    QCOMPARE(names, (QStringList{"Q741", "Q742", "Q743", "V7", "N5"}));
    const QJsonObject n5 = models.at(4).toObject();
    QCOMPARE(n5["controller"].toString(), QStringLiteral("KY_Screen_Plugin"));
    QCOMPARE(n5["minSize"].toObject(), (QJsonObject{{"width", 16}, {"height", 8}}));
    QCOMPARE(n5["maxSize"].toObject(), (QJsonObject{{"width", 1024}, {"height", 512}}));
    QCOMPARE(n5["maxPixels"].toInt(), 131072);
    QVERIFY(n5["description"].toString().startsWith(QStringLiteral("N5: ")));
}

void TestCliTool::newTakesModelNamesInAnyCase_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("stored"); // empty: refused
    QTest::newRow("exact") << "Q742"
                           << "Q742";
    QTest::newRow("lower case") << "q742"
                                << "Q742";
    QTest::newRow("mixed case") << "n5"
                                << "N5";
    // An unknown name is refused in whatever case it is given.
    QTest::newRow("unknown in any case") << "q749" << QString();
}

void TestCliTool::newTakesModelNamesInAnyCase()
{
    QFETCH(QString, given);
    QFETCH(QString, stored);
    const QString file = path(QStringLiteral("case-%1.boo").arg(QTest::currentDataTag()));
    const Result r = Cli({"new", "--model", given, "--size", "64x32", file});
    if (stored.isEmpty()) {
        // Exit 1, not 2: the command line is well-formed and only the model is unknown. The
        // message repeats the name as given and lists the known models, Q741 among them.
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("unknown controller model 'q749'"), r.err.constData());
        QVERIFY(r.err.contains("Q741"));
        return;
    }
    QVERIFY2(r.code == 0, r.err.constData());
    // The stored name is the canonical spelling, whatever case was given.
    QCOMPARE(Info(file)["attributes"].toObject()["DeviceModel"].toString(), stored);
}

void TestCliTool::pluginsShowsRefusedFilesWithTheirReason()
{
    PluginDir bin;
    {
        // A text file with the plug-in suffix, which cannot be loaded as a library.
        QFile broken(bin.Plugins() + QStringLiteral("libbroken") + kSuffix);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("this is not a library\n");
    }
    // A library that loads but offers none of the plug-in interfaces.
    QVERIFY(QFile::copy(kFixtures + QStringLiteral("/libfixture_other") + kSuffix,
                        bin.Plugins() + QStringLiteral("libnointerface") + kSuffix));

    // Refused files do not make the command fail; each appears on standard output with its full
    // path and its reason.
    const Result text = Cli({"plugins"}, bin.Environment());
    QVERIFY2(text.code == 0, text.err.constData());
    QVERIFY2(
        text.out.contains(QByteArray("refused " + (bin.Plugins() + "libbroken" + kSuffix).toUtf8() +
                                     ": cannot be loaded: ")),
        text.out.constData());
    QVERIFY2(text.out.contains(QByteArray("refused " +
                                          (bin.Plugins() + "libnointerface" + kSuffix).toUtf8() +
                                          ": offers neither")),
             text.out.constData());
    QVERIFY2(text.out.contains(": KY_Screen_Plugin (screen, controller), priority "),
             text.out.constData());

    const Result json = Cli({"plugins", "--json"}, bin.Environment());
    QCOMPARE(json.code, 0);
    QMap<QString, QJsonObject> byName;
    // Records are keyed by file name, dropping the temporary directory from their paths.
    for (const QJsonValue& record : QJsonDocument::fromJson(json.out).array())
        byName.insert(QFileInfo(record["path"].toString()).fileName(), record.toObject());
    const QJsonObject broken = byName.value("libbroken" + kSuffix);
    QCOMPARE(broken["state"].toString(), QStringLiteral("refused"));
    // The reason must carry more than the bare "cannot be loaded: " prefix.
    QVERIFY(broken["reason"].toString().size() > QStringLiteral("cannot be loaded: ").size());
    QCOMPARE(byName.value("libnointerface" + kSuffix)["state"].toString(),
             QStringLiteral("refused"));
    int loaded = 0;
    for (const QJsonObject& record : std::as_const(byName)) {
        if (record["state"] == QStringLiteral("loaded")) {
            ++loaded;
            QVERIFY(!record["type"].toString().isEmpty());
            QVERIFY(record.contains("priority") && record.contains("default"));
        }
    }
    // Every record apart from the two refused ones must be loaded.
    QCOMPARE(loaded, byName.size() - 2);
    QVERIFY(loaded >= 4);

    // The other commands go on with the plug-ins that did load.
    const Result models = Cli({"models"}, bin.Environment());
    QCOMPARE(models.code, 0);
    QVERIFY(models.out.startsWith("Q741"));
}

void TestCliTool::pluginsWithoutPluginDirectory()
{
    QTemporaryDir empty;
    CliRun::Options options;
    // The empty directory has no plugins subdirectory at all.
    options.environment << QStringLiteral("KESTROVA_BIN_DIR=") + empty.path();
    const Result r = Cli({"plugins"}, options);
    // Unlike refused files, a missing directory is a failure, and nothing goes to standard output.
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("no such directory"), r.err.constData());
    QVERIFY(r.out.isEmpty());
    const Result models = Cli({"models"}, options);
    // models needs a controller plug-in, so it fails as well.
    QCOMPARE(models.code, 1);
    QVERIFY2(models.err.contains("no controller plug-in"), models.err.constData());
}

void TestCliTool::diagnosticsOnlyWithVerbose()
{
    PluginDir bin;
    {
        QFile broken(bin.Plugins() + QStringLiteral("libbroken") + kSuffix);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("garbage");
    }
    // Without --verbose, the refused file shows only in the listing and standard error stays
    // empty.
    const Result quiet = Cli({"plugins"}, bin.Environment());
    QCOMPARE(quiet.code, 0);
    QVERIFY2(quiet.err.isEmpty(), quiet.err.constData());

    // Before or after the command; the results stay the same.
    for (const QStringList& args :
         {QStringList{"--verbose", "plugins"}, QStringList{"plugins", "--verbose"}}) {
        const Result verbose = Cli(args, bin.Environment());
        QCOMPARE(verbose.code, 0);
        // --verbose only adds logging on standard error; standard output must be identical to the
        // quiet run.
        QCOMPARE(verbose.out, quiet.out);
        QVERIFY2(verbose.err.contains(QByteArray("kestrova.plugins: Lode [" +
                                                 (bin.Plugins() + "libbroken" + kSuffix).toUtf8())),
                 verbose.err.constData());
        QVERIFY2(verbose.err.contains("kestrova.plugins: loaded KY_Screen_Plugin"),
                 verbose.err.constData());
    }
}

void TestCliTool::standardOutputCarriesResultsOnly()
{
    const QString file = path(QStringLiteral("quiet.boo"));
    // Runs once without options and once with --verbose.
    for (const QStringList& prefix : {QStringList{}, QStringList{"--verbose"}}) {
        // -f is needed because the second pass makes the same file again.
        const Result made =
            Cli(prefix + QStringList{"new", "-f", "-m", "Q741", "-s", "128x64", file});
        QCOMPARE(made.code, 0);
        // new prints nothing: no diagnostics of the model on standard output.
        QVERIFY2(made.out.isEmpty(), made.out.constData());
        const Result info = Cli(prefix + QStringList{"info", "--json", file});
        QCOMPARE(info.code, 0);
        QJsonParseError error;
        // The whole of standard output must parse as JSON, so no diagnostics may be mixed into it.
        QJsonDocument::fromJson(info.out, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
    }
}

KESTROVA_TEST_MAIN(TestCliTool)
#include "tst_cli_tool.moc"
