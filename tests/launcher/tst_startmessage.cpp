// The message a later start hands to the running instance: the projects it names, absolute,
// within the channel's bound; anything else asks to open nothing.

#include "ktestmain.h"
#include "startmessage.h"

#include <QDir>

namespace StartMessage = Ky::StartMessage;

class TestStartMessage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void boundedLength();
    void foreignMessages_data();
    void foreignMessages();
};

void TestStartMessage::roundTrip_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("opened");
    // Rows with relative names are resolved against the current directory, so "../c.boo" passes
    // through cleanPath: with here at "/w/t" it is expected back as "/w/c.boo".
    const QString here = QDir::currentPath();
    QTest::newRow("none: the plain hand-over") << QStringList() << QStringList();
    QTest::newRow("absolute") << QStringList{"/a/b.boo"} << QStringList{"/a/b.boo"};
    QTest::newRow("relative to this directory")
        << QStringList{"b.boo", "../c.boo"}
        << QStringList{here + "/b.boo", QDir::cleanPath(here + "/../c.boo")};
    QTest::newRow("quotes, newlines, backslashes, non-ASCII")
        << QStringList{"/p/\"x\"\n\\y 标牌.boo"} << QStringList{"/p/\"x\"\n\\y 标牌.boo"};
}

void TestStartMessage::roundTrip()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, opened);
    int taken = -1;
    // A bound of 1 << 20 characters is far above any row here, so every project fits and taken
    // must equal the input count.
    const QString message = StartMessage::Encode(files, 1 << 20, &taken);
    QCOMPARE(taken, files.size());
    QCOMPARE(message.isNull(), files.isEmpty()); // the plain hand-over sends the null text
    QCOMPARE(StartMessage::Files(message), opened);
}

void TestStartMessage::boundedLength()
{
    // As many projects as fit, in order; the message never exceeds the bound.
    const QStringList files{"/p/one.boo", "/p/two.boo", "/p/three.boo"};
    // full is the length of the message that carries all three projects, so the loop tries every
    // bound from empty up to exactly enough.
    const int full = int(StartMessage::Encode(files, 1 << 20).size());
    for (int bound = 0; bound <= full; ++bound) {
        int taken = -1;
        const QString message = StartMessage::Encode(files, bound, &taken);
        QVERIFY2(message.size() <= bound, qPrintable(QString::number(bound)));
        // Whatever the bound, the decoded list is the first taken inputs, so projects are only
        // dropped from the end. At bound 0 the message is empty, decodes to nothing and forces
        // taken to 0.
        QCOMPARE(StartMessage::Files(message), files.mid(0, taken));
        if (bound == full)
            QCOMPARE(taken, 3);
    }
    int taken = -1;
    // One character short of full drops only the last project: the message still carries the first
    // two.
    QCOMPARE(StartMessage::Encode(files, full - 1, &taken).isEmpty(), false);
    QCOMPARE(taken, 2);
}

void TestStartMessage::foreignMessages_data()
{
    QTest::addColumn<QString>("message");
    // The null text is what the plain hand-over sends, so it must decode to no projects.
    QTest::newRow("empty") << QString();
    QTest::newRow("plain text") << QStringLiteral("hello");
    QTest::newRow("broken JSON") << QStringLiteral("{\"open\":[\"/a.boo\"");
    QTest::newRow("not a list") << QStringLiteral("{\"open\":\"/a.boo\"}");
    // Files keeps only absolute paths, so neither a relative name nor an empty string yields a
    // project.
    QTest::newRow("relative paths") << QStringLiteral("{\"open\":[\"a.boo\",\"\"]}");
    QTest::newRow("not strings") << QStringLiteral("{\"open\":[1,null,{}]}");
    QTest::newRow("array at top") << QStringLiteral("[\"/a.boo\"]");
}

void TestStartMessage::foreignMessages()
{
    QFETCH(QString, message);
    QVERIFY(StartMessage::Files(message).isEmpty());
}

KESTROVA_TEST_MAIN(TestStartMessage)
#include "tst_startmessage.moc"
