/*
 * Checks the plain-text log. LOGDEBUG writes printf-formatted text to the file opened by OpenLog,
 * only while it is open, and OpenLog empties an old file. The last case installs the Qt message
 * handler. It puts qWarning, qCDebug, qInfo and KY_TRACE messages into the log with a timestamp,
 * level and category, while KY_TRACE keeps its tagged form on standard output. Log state belongs
 * to the whole process, so every case closes the log before it ends.
 */
#include "klog.h"
#include "klogging.h"
#include "kstdoutcapture.h"
#include "ktestmain.h"
#include "ktrace.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

class TestKLog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void writesOnlyWhileOpen();
    void openTruncates();
    void openFailureLeavesLoggingOff();
    // Last: it installs the handler for the rest of the process.
    void handlerWritesMessagesWithTheirCategory();

private:
    // Reads back the whole log. An unreadable file yields a marker text, so a comparison fails
    // with a visible value instead of matching an empty log.
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
};

void TestKLog::writesOnlyWhileOpen()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    LOGDEBUG("before %d\n", 1); // no log yet: harmless
    QVERIFY(OpenLog(path.toUtf8().constData()));
    LOGDEBUG("value=%d text=%s", 42, "abc");
    LOGDEBUG("|%s\n", "next");
    QCOMPARE(Read(path),
             QByteArray("value=42 text=abc|next\n")); // flushed at once, no line end added
    CloseLog();
    LOGDEBUG("after close\n");
    CloseLog(); // twice is harmless
    // Output after the first close must not reach the file.
    QCOMPARE(Read(path), QByteArray("value=42 text=abc|next\n"));
}

void TestKLog::openTruncates()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("previous run\n");
    old.close();
    QVERIFY(OpenLog(path.toUtf8().constData()));
    // Opening alone must empty the file before anything is logged.
    QCOMPARE(Read(path), QByteArray());
    LOGDEBUG("fresh");
    CloseLog();
    QCOMPARE(Read(path), QByteArray("fresh"));
}

void TestKLog::openFailureLeavesLoggingOff()
{
    // The directory does not exist, so opening must fail, and the log calls after it must simply
    // do nothing.
    QVERIFY(!OpenLog("/nonexistent-dir-for-kestrova/log.txt"));
    LOGDEBUG("nothing %s", "happens");
    CloseLog();
}

void TestKLog::handlerWritesMessagesWithTheirCategory()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    // This check depends on no earlier case having installed the handler.
    QVERIFY(!Ky::LogHandlerInstalled());
    Ky::InstallLogHandler();
    Ky::InstallLogHandler(); // twice is harmless
    QVERIFY(Ky::LogHandlerInstalled());
    // This line is written before OpenLog, yet it is expected in the file. The handler must
    // therefore keep it and write it once the log opens, even though opening truncates the file.
    qCWarning(lcCore) << "before the log opened";
    QVERIFY(OpenLog(path.toUtf8().constData()));
    qCWarning(lcModel, "broken %s", "node");
    qCDebug(lcPlugins) << "loaded";
    qInfo("plain");
    // Capture starts just before the trace, so the standard-output check sees only that one line.
    Ky::Test::StdoutCapture capture;
    KY_TRACE("trace %d\n", 7);
    const QString out = capture.Text();
    CloseLog();

    // The trace keeps its form on standard output.
    QVERIFY2(
        QRegularExpression(
            QStringLiteral(
                R"(^\[tst_klog\.cpp::TestKLog::handlerWritesMessagesWithTheirCategory::\d+\]trace 7\n$)"))
            .match(out)
            .hasMatch(),
        qPrintable(out));
    // Lines may appear in any order; each expected pattern needs at least one matching line.
    const QStringList lines = QString::fromUtf8(Read(path)).split(QLatin1Char('\n'));
    // Every line starts with a date, a time to milliseconds and a space.
    const QString stamp = QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} )");
    for (const QString& expected :
         {QStringLiteral("warning kestrova.core: before the log opened$"),
          QStringLiteral("warning kestrova.model: broken node$"),
          QStringLiteral("debug kestrova.plugins: loaded$"), QStringLiteral("info default: plain$"),
          QStringLiteral(R"(debug kestrova.trace: \[tst_klog\.cpp::\S+::\d+\]trace 7$)")}) {
        // Each pattern is anchored at both ends, so the level, the category and the full message
        // must match exactly after the stamp.
        const QRegularExpression pattern(stamp + expected);
        QVERIFY2(
            std::any_of(lines.begin(), lines.end(),
                        [&pattern](const QString& line) { return pattern.match(line).hasMatch(); }),
            qPrintable(expected + QStringLiteral(" in\n") + lines.join(QLatin1Char('\n'))));
    }
}

KESTROVA_TEST_MAIN(TestKLog)
#include "tst_klog.moc"
