// Starts the real executable: a second start hands over and leaves (with its projects, which
// the running instance opens), the log starts empty, a crashed first instance does not keep
// later starts from becoming the first, and a first start takes the system's language.

#include "ktestmain.h"
#include "localmessage.h"
#include "singleapplication.h"
#include "socketpair.h"

#include <QDateTime>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSharedMemory>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <vector>

using Ky::SingleApplication;

namespace {

const QByteArray kRunningLine = "prompt: Warning: Kestrova is running!";
const QByteArray kRunningLineChinese = "prompt: 警告: Kestrova 正在运行！";

// Environment changes for one start; an empty value removes the variable.
using EnvChanges = QMap<QString, QString>;

QString Executable()
{
    return qEnvironmentVariable("KESTROVA_BIN_DIR") + QStringLiteral("/kestrova");
}

void WriteBrokenConfig(const QString& path)
{
    QFile broken(path);
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("<Application><Language Default=\"English\">");
}

// Every entry below root with its size and modification time, except what the log adds: the
// running instance may append to "log.txt" at any moment.
QStringList Snapshot(const QString& root)
{
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString name = QDir(root).relativeFilePath(info.filePath());
        if (name == QLatin1String("log.txt"))
            entries << name;
        else
            entries << name + QLatin1Char(' ') + QString::number(info.size()) + QLatin1Char(' ') +
                           QString::number(info.lastModified().toMSecsSinceEpoch());
    }
    entries.sort();
    return entries;
}

} // namespace

class TestLauncherProcess : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void secondStartHandsOverAndExits();
    void everyStartTruncatesTheLog();
    void handingOverWritesNothing();
    void logHoldsTheRunsWarnings();
    void crashedFirstInstanceDoesNotLockOut();
    void simultaneousStartsLeaveOneRunning();
    void commandLineOptions_data();
    void commandLineOptions();
    void handedOverProjectsOpenInTheRunningInstance();
    void firstStartTakesTheSystemLanguage_data();
    void firstStartTakesTheSystemLanguage();

private:
    // Starts the program with this test's key and data root, without waiting. The locale is
    // C unless `env` says otherwise, so the texts are the English sources.
    QProcess* Launch(const QStringList& arguments = {}, const EnvChanges& env = {},
                     const QString& workingDirectory = QString());
    QProcess* Start();
    void RemoveLeftovers();
    // True once the instance of our key answers a connection with its greeting.
    bool WaitUntilServing(QProcess* process, int timeout = 10000);
    QByteArray Stderr(QProcess* process);

    QString m_key;
    QString m_serverName;
    std::unique_ptr<QTemporaryDir> m_appDir;
    std::vector<std::unique_ptr<QProcess>> m_processes;
    QHash<QProcess*, QByteArray> m_stderr;
};

void TestLauncherProcess::init()
{
    QVERIFY2(QFile::exists(Executable()), qPrintable(Executable()));
    m_key = Ky::Test::UniqueKey(QStringLiteral("Proc"));
    m_serverName = SingleApplication::ServerName(m_key, SingleApplication::UserName());
    m_appDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_appDir->isValid());
}

void TestLauncherProcess::cleanup()
{
    for (auto& process : m_processes) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
    m_processes.clear();
    m_stderr.clear();
    RemoveLeftovers();
}

void TestLauncherProcess::RemoveLeftovers()
{
    // Killed instances leave their segment and socket file behind; take them away.
    QSharedMemory orphan(m_serverName);
    if (orphan.attach())
        orphan.detach();
    QLocalServer::removeServer(m_serverName);
}

QProcess* TestLauncherProcess::Launch(const QStringList& arguments, const EnvChanges& changes,
                                      const QString& workingDirectory)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KESTROVA_INSTANCE_KEY"), m_key);
    env.insert(QStringLiteral("KESTROVA_APPDIR"), m_appDir->path());
    env.insert(QStringLiteral("KESTROVA_NONINTERACTIVE"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KESTROVA_NET"), QStringLiteral("loopback"));
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    for (auto it = changes.constBegin(); it != changes.constEnd(); ++it) {
        if (it.value().isEmpty())
            env.remove(it.key());
        else
            env.insert(it.key(), it.value());
    }
    process->setProcessEnvironment(env);
    process->setProgram(Executable());
    process->setArguments(arguments);
    if (!workingDirectory.isEmpty())
        process->setWorkingDirectory(workingDirectory);
    QProcess* raw = process.get();
    connect(raw, &QProcess::readyReadStandardError, this,
            [this, raw] { m_stderr[raw] += raw->readAllStandardError(); });
    process->start();
    m_processes.push_back(std::move(process));
    return raw;
}

QProcess* TestLauncherProcess::Start()
{
    QProcess* process = Launch();
    return process->waitForStarted(5000) ? process : nullptr;
}

bool TestLauncherProcess::WaitUntilServing(QProcess* process, int timeout)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeout && process->state() == QProcess::Running) {
        QLocalSocket probe;
        probe.connectToServer(m_serverName);
        if (probe.waitForConnected(200)) {
            bool ok = false;
            const QString greeting = Ky::readMessage(&probe, &ok);
            probe.disconnectFromServer();
            if (ok && greeting == m_key)
                return true;
        }
        QTest::qWait(50);
    }
    return false;
}

QByteArray TestLauncherProcess::Stderr(QProcess* process)
{
    m_stderr[process] += process->readAllStandardError();
    return m_stderr.value(process);
}

void TestLauncherProcess::secondStartHandsOverAndExits()
{
    QProcess* first = Start();
    QVERIFY(first);
    QVERIFY(WaitUntilServing(first));

    QElapsedTimer timer;
    timer.start();
    QProcess* second = Start();
    QVERIFY(second);
    QVERIFY(second->waitForFinished(5000));
    const qint64 took = timer.elapsed();
    qInfo("second start took %lld ms", took);
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QVERIFY2(took < 3000, qPrintable(QString::number(took)));
    QVERIFY2(!Stderr(second).contains("prompt:"), Stderr(second).constData());

    QTRY_VERIFY_WITH_TIMEOUT(Stderr(first).contains(kRunningLine), 5000);
    QTest::qWait(300);
    QCOMPARE(Stderr(first).count(kRunningLine), 1);
    QCOMPARE(first->state(), QProcess::Running);
}

void TestLauncherProcess::everyStartTruncatesTheLog()
{
    const QString log = m_appDir->filePath(QStringLiteral("log.txt"));
    {
        QFile old(log);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("left over from the previous run\n");
    }
    QProcess* first = Start();
    QVERIFY(first);
    QVERIFY(WaitUntilServing(first));
    QVERIFY(QFile::exists(log));
    // The run writes its own messages from the start; what the last one left is gone.
    QFile fresh(log);
    QVERIFY(fresh.open(QIODevice::ReadOnly));
    QVERIFY(!fresh.readAll().contains("left over from the previous run"));
}

void TestLauncherProcess::handingOverWritesNothing()
{
    // A damaged config.xml makes the running instance log a warning, so its log has content
    // that a truncation would lose.
    const QDir root(m_appDir->path());
    WriteBrokenConfig(root.filePath(QStringLiteral("config.xml")));
    QProcess* first = Start();
    QVERIFY(first);
    QVERIFY(WaitUntilServing(first));
    const QString log = root.filePath(QStringLiteral("log.txt"));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(log).size() > 0, 5000);
    QTest::qWait(300); // let the first instance settle its own files

    // What the running instance owns: settings files it has not written yet, and its log.
    // The handing-over start must neither create, rewrite nor truncate any of them.
    QFile::remove(root.filePath(QStringLiteral("config.ini")));
    QFile::remove(root.filePath(QStringLiteral("config.xml")));
    QByteArray logged;
    {
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        logged = file.readAll();
    }
    const QStringList before = Snapshot(root.path());

    QProcess* second = Start();
    QVERIFY(second);
    QVERIFY(second->waitForFinished(5000));
    QCOMPARE(second->exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(Stderr(first).contains(kRunningLine), 5000);

    QCOMPARE(Snapshot(root.path()), before);
    QFile kept(log);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QVERIFY(kept.readAll().startsWith(logged));
}

void TestLauncherProcess::logHoldsTheRunsWarnings()
{
    // A damaged config.xml is worth a warning; it must land in this run's log with its time,
    // level and category.
    WriteBrokenConfig(m_appDir->filePath(QStringLiteral("config.xml")));
    QProcess* first = Start();
    QVERIFY(first);
    QVERIFY(WaitUntilServing(first));
    const QString log = m_appDir->filePath(QStringLiteral("log.txt"));
    const QRegularExpression line(
        QStringLiteral(R"((^|\n)\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} warning kestrova\.core: )"
                       R"(Cannot read \S*config\.xml: [^\n]+\n)"));
    QString text;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QFile file(log);
            text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
            return line.match(text).hasMatch();
        }(),
        5000);
    // Still on standard error as before.
    QTRY_VERIFY2_WITH_TIMEOUT(Stderr(first).contains("Cannot read"), Stderr(first).constData(),
                              5000);
}

void TestLauncherProcess::crashedFirstInstanceDoesNotLockOut()
{
    QProcess* crashed = Start();
    QVERIFY(crashed);
    QVERIFY(WaitUntilServing(crashed));
    crashed->kill(); // SIGKILL: no clean-up at all
    QVERIFY(crashed->waitForFinished(5000));

    // The segment and the socket file of the dead instance are still there.
    QVERIFY(QFile::exists(QDir::tempPath() + QLatin1Char('/') + m_serverName));

    QProcess* next = Start();
    QVERIFY(next);
    QVERIFY2(WaitUntilServing(next), Stderr(next).constData());
    QTest::qWait(300);
    QCOMPARE(next->state(), QProcess::Running);
    QVERIFY2(!Stderr(next).contains("QLocalServer::listen"), Stderr(next).constData());
    QVERIFY2(!Stderr(next).contains("QSharedMemory::create"), Stderr(next).constData());

    // And it is a proper first instance: the start after it hands over.
    QProcess* third = Start();
    QVERIFY(third);
    QVERIFY(third->waitForFinished(5000));
    QCOMPARE(third->exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(Stderr(next).contains(kRunningLine), 5000);
}

void TestLauncherProcess::simultaneousStartsLeaveOneRunning()
{
    // Many starts at one moment on a busy machine: the one that holds the lock may answer late,
    // but no other start may take that for "nobody runs" and open a window of its own.
    const int copies = 20;
    const int rounds = 3;
    for (int round = 0; round < rounds; ++round) {
        std::vector<QProcess*> started;
        for (int i = 0; i < copies; ++i)
            started.push_back(Launch());
        for (QProcess* process : started)
            QVERIFY(process->waitForStarted(10000));

        // All but one leave; give them longer than their patience.
        QElapsedTimer timer;
        timer.start();
        const auto running = [&started] {
            return int(std::count_if(started.begin(), started.end(), [](QProcess* p) {
                return p->state() != QProcess::NotRunning;
            }));
        };
        while (running() > 1 && timer.elapsed() < 60000)
            QTest::qWait(100);
        QTest::qWait(1000); // one that wrongly started a window would still be running now
        QMap<int, int> exitCodes;
        for (QProcess* process : started) {
            if (process->state() == QProcess::NotRunning) {
                QCOMPARE(process->exitStatus(), QProcess::NormalExit);
                ++exitCodes[process->exitCode()];
            }
        }
        qInfo("round %d: %d running after %lld ms; exit codes %s", round, running(),
              timer.elapsed(), qPrintable(QDebug::toString(exitCodes)));
        QCOMPARE(running(), 1);
        QProcess* survivor = *std::find_if(started.begin(), started.end(), [](QProcess* p) {
            return p->state() != QProcess::NotRunning;
        });
        QVERIFY(WaitUntilServing(survivor));

        survivor->kill();
        QVERIFY(survivor->waitForFinished(5000));
        RemoveLeftovers();
    }
}

void TestLauncherProcess::commandLineOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // a pattern for standard output
    QTest::addColumn<QString>("err"); // a pattern for standard error
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << 0
                            << R"(Usage: \S*kestrova \[options\][\s\S]*--version)"
                            << "";
    QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << 0 << "Usage:"
                        << "";
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << 0
                               << R"(^kestrova 3\.1\.4\.0\n$)"
                               << "";
    QTest::newRow("toolkit option first")
        << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen"),
                       QStringLiteral("--version")}
        << 0 << "^kestrova 3"
        << "";
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--bogus")} << 2 << "^$"
                                    << R"(Unknown option 'bogus'[\s\S]*kestrova --help)";
    QTest::newRow("unknown beside --help")
        << QStringList{QStringLiteral("--help"), QStringLiteral("--nope")} << 2 << "^$"
        << "Unknown option 'nope'";
}

void TestLauncherProcess::commandLineOptions()
{
    // They answer at once, with a running instance of the same key beside them: no window
    // of their own, no hand-over, nothing written to the data root.
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QProcess* first = Start();
    QVERIFY(first);
    QVERIFY(WaitUntilServing(first));
    QTest::qWait(300);
    const QStringList before = Snapshot(m_appDir->path());

    QProcess* asked = Launch(arguments);
    QVERIFY(asked->waitForFinished(5000));
    QCOMPARE(asked->exitStatus(), QProcess::NormalExit);
    QCOMPARE(asked->exitCode(), exitCode);
    const QString stdoutText = QString::fromUtf8(asked->readAllStandardOutput());
    const QString stderrText = QString::fromUtf8(Stderr(asked));
    QVERIFY2(QRegularExpression(out).match(stdoutText).hasMatch(), qPrintable(stdoutText));
    QVERIFY2(QRegularExpression(err).match(stderrText).hasMatch(), qPrintable(stderrText));

    QTest::qWait(300);
    QVERIFY2(!Stderr(first).contains(kRunningLine), "the option reached the running instance");
    QCOMPARE(Snapshot(m_appDir->path()), before);
}

void TestLauncherProcess::handedOverProjectsOpenInTheRunningInstance()
{
    // What the file manager does when a project file is opened while the program runs. The
    // project is damaged, so the running instance's attempt to open it shows on its standard
    // error, naming the file by its absolute path although the later start named it relatively.
    QProcess* first = Start();
    QVERIFY(first);
    QVERIFY(WaitUntilServing(first));
    QTemporaryDir projects;
    QVERIFY(projects.isValid());
    {
        QFile broken(projects.filePath(QStringLiteral("broken.boo")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("<Node Level=\"1\" Type=");
    }

    QProcess* second = Launch({QStringLiteral("broken.boo")}, {}, projects.path());
    QVERIFY(second->waitForFinished(5000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);

    const QByteArray opened =
        "Open " + projects.filePath(QStringLiteral("broken.boo")).toUtf8() + " error!";
    QTRY_VERIFY2_WITH_TIMEOUT(Stderr(first).contains(opened), Stderr(first).constData(), 5000);
    QCOMPARE(first->state(), QProcess::Running);
    // Opening a project is no repeated start to warn about.
    QVERIFY2(!Stderr(first).contains(kRunningLine), Stderr(first).constData());
}

void TestLauncherProcess::firstStartTakesTheSystemLanguage_data()
{
    QTest::addColumn<EnvChanges>("env");
    QTest::addColumn<QString>("stored");     // "lang" in config.ini before the start
    QTest::addColumn<QByteArray>("running"); // the running instance's warning
    QTest::addColumn<QString>("language");   // "lang" in config.ini afterwards
    const QString chinese = QStringLiteral("简体中文");
    QTest::newRow("zh_CN.UTF-8") << EnvChanges{{"LC_ALL", "zh_CN.UTF-8"}} << ""
                                 << kRunningLineChinese << chinese;
    QTest::newRow("LANG alone") << EnvChanges{{"LC_ALL", ""}, {"LANG", "zh_CN.UTF-8"}} << ""
                                << kRunningLineChinese << chinese;
    QTest::newRow("C locale: the default") << EnvChanges{} << "" << kRunningLine << "";
    QTest::newRow("a stored choice stays")
        << EnvChanges{{"LC_ALL", "zh_CN.UTF-8"}} << "English" << kRunningLine << "English";
}

void TestLauncherProcess::firstStartTakesTheSystemLanguage()
{
    QFETCH(EnvChanges, env);
    QFETCH(QString, stored);
    QFETCH(QByteArray, running);
    QFETCH(QString, language);
    const QString ini = m_appDir->filePath(QStringLiteral("config.ini"));
    if (!stored.isEmpty()) {
        QSettings settings(ini, QSettings::IniFormat);
        settings.setValue(QStringLiteral("lang"), stored);
    }

    QProcess* first = Launch({}, env);
    QVERIFY(first->waitForStarted(5000));
    QVERIFY(WaitUntilServing(first));
    QProcess* second = Start();
    QVERIFY(second);
    QVERIFY(second->waitForFinished(5000));
    QCOMPARE(second->exitCode(), 0);
    // The main window's own texts, after it applied the language.
    QTRY_VERIFY2_WITH_TIMEOUT(Stderr(first).contains(running), Stderr(first).constData(), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(
        QSettings(ini, QSettings::IniFormat).value(QStringLiteral("lang")).toString(), language,
        5000);
}

KESTROVA_TEST_MAIN(TestLauncherProcess)

#include "tst_launcherprocess.moc"
