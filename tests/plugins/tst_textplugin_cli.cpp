/*
 * Runs the command-line tool through CliRun::Cli for text contents. Each case makes a 128 by 32
 * project with new, adds a text with add, and then checks snapshot frames, the generate output or
 * a refusal. Cli returns the exit code together with the captured standard output and error, which
 * the checks read directly.
 */
#include "../cli/clirun.h"
#include "ktestmain.h"

#include <QDir>
#include <QFile>
#include <QImage>

// Text contents made and shown through kestrova-cli: add --text, snapshot, generate.
using CliRun::Cli;
using CliRun::Result;

namespace {

// Counts pixels of one colour over the whole image, with alpha forced to full so that opaque qRgb
// values match.
int Lit(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) | 0xFF000000) == colour;
    return n;
}

} // namespace

class TestTextPluginCli : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pageInASnapshotAndASendSet();
    void scrollingTextMovesOnTheSnapshotClock();
    void refusedOptions_data();
    void refusedOptions();

private:
    QString NewProject(const QString& name);
    QImage Snapshot(const QString& project, int ms, const QString& name);

    QTemporaryDir m_dir;
};

QString TestTextPluginCli::NewProject(const QString& name)
{
    const QString file = m_dir.filePath(name);
    const Result r = Cli({"new", "--model", "Q741", "--size", "128x32", "--force", file});
    // An empty path signals that new failed, and callers check for it before going on.
    return r.code == 0 ? file : QString();
}

QImage TestTextPluginCli::Snapshot(const QString& project, int ms, const QString& name)
{
    const QString png = m_dir.filePath(name);
    const Result r = Cli({"snapshot", project, "--at", QString::number(ms), png});
    if (r.code != 0)
        qWarning("%s", r.err.constData());
    // A failed snapshot prints the tool's error and returns a null image, which then fails the
    // caller's size or count checks.
    return r.code == 0 ? QImage(png).convertToFormat(QImage::Format_RGB32) : QImage();
}

void TestTextPluginCli::pageInASnapshotAndASendSet()
{
    const QString project = NewProject("page.boo");
    QVERIFY(!project.isEmpty());
    Result r =
        Cli({"add", project, "--text", "Hello 你好", "--font-size", "20", "--color", "#00ff00"});
    QVERIFY2(r.code == 0, r.err.constData());
    // add prints the plugin type and the text of the node it made.
    QCOMPARE(r.out.trimmed(), QByteArray("KY_Text_Plugin Hello 你好"));
    const QImage frame = Snapshot(project, 200, "page.png");
    Ky::Test::SaveScreenshot(frame, QStringLiteral("cli_text_page"));
    QCOMPARE(frame.size(), QSize(128, 32));
    // More than 40 green pixels shows that the --color value reached the rendered letters.
    QVERIFY(Lit(frame, qRgb(0, 255, 0)) > 40);

    const QString out = m_dir.filePath("set");
    r = Cli({"generate", project, out});
    QVERIFY2(r.code == 0, r.err.constData());
    // One rendered page under its digest beside the project description.
    const QStringList pngs = QDir(out).entryList({"*.png"}, QDir::Files);
    QCOMPARE(pngs.size(), 1);
    const QImage page(QDir(out).filePath(pngs[0]));
    QCOMPARE(page.size(), QSize(128, 32));
    QVERIFY(Lit(page, qRgb(0, 255, 0)) > 40);
    QFile config(QDir(out).filePath("config.boo"));
    QVERIFY(config.open(QIODevice::ReadOnly));
    // chopped(4) drops ".png", leaving the digest that the project description must name.
    QVERIFY(config.readAll().contains(pngs[0].chopped(4).toUtf8()));
}

void TestTextPluginCli::scrollingTextMovesOnTheSnapshotClock()
{
    const QString project = NewProject("scroll.boo");
    QVERIFY(!project.isEmpty());
    const Result r = Cli({"add", project, "--text", "NEWS: THE SHOP OPENS AT NINE TODAY",
                          "--font-size", "16", "--scroll", "left", "--speed", "50"});
    QVERIFY2(r.code == 0, r.err.constData());
    const QImage a = Snapshot(project, 2000, "scroll_a.png");
    // The crop width 108 below is the 128 px width less the 20 px shift.
    const QImage b = Snapshot(project, 2400, "scroll_b.png");
    Ky::Test::SaveScreenshot(a, QStringLiteral("cli_text_scroll"));
    QVERIFY(Lit(a, qRgb(255, 0, 0)) > 20);
    // 50 px/s for 400 ms: 20 px to the left, on every machine.
    QCOMPARE(b.copy(0, 0, 108, 32), a.copy(20, 0, 108, 32));
    QVERIFY(a != b);
    // The same moment twice is the same frame.
    QCOMPARE(Snapshot(project, 2000, "scroll_c.png"), a);
}

void TestTextPluginCli::refusedOptions_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("scroll") << QStringList{"--scroll", "sideways"} << QByteArray("left or up");
    QTest::newRow("colour") << QStringList{"--color", "nocolour"} << QByteArray("not a colour");
    QTest::newRow("size") << QStringList{"--font-size", "0"} << QByteArray("1 to 512");
}

void TestTextPluginCli::refusedOptions()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, message);
    const QString project = NewProject("refused.boo");
    QFile before(project);
    QVERIFY(before.open(QIODevice::ReadOnly));
    // The project's bytes before the add, kept to show afterwards that a refused add wrote
    // nothing.
    const QByteArray bytes = before.readAll();
    // Each row's options follow a valid --text, so only the refused option can produce the exit
    // code 1.
    const Result r = Cli(QStringList{"add", project, "--text", "x"} + options);
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(message), r.err.constData());
    QFile after(project);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), bytes); // nothing saved
}

KESTROVA_TEST_MAIN(TestTextPluginCli)
#include "tst_textplugin_cli.moc"
