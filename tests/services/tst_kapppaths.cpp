// How KAppPaths tells an installed tree from the build tree (or a portable copy of it): the
// payload beside the executables wins; otherwise share/kestrova/ beside bin/ marks an
// installation.

#include "kapppaths.h"
#include "ktestmain.h"

#include <QDir>
#include <QFile>

using Ky::KAppPaths;

class TestKAppPaths : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void installedLayout_data();
    void installedLayout();
    void overriddenPayload();
};

void TestKAppPaths::installedLayout_data()
{
    QTest::addColumn<QStringList>("files"); // below the scratch root
    QTest::addColumn<bool>("installed");    // for <root>/bin
    QTest::newRow("build tree") << QStringList{"bin/config.xml"} << false;
    QTest::newRow("installed") << QStringList{"share/kestrova/config.xml"} << true;
    QTest::newRow("payload beside wins")
        << QStringList{"bin/config.xml", "share/kestrova/config.xml"} << false;
    QTest::newRow("neither") << QStringList{} << false;
    QTest::newRow("share/kestrova without config.xml")
        << QStringList{"share/kestrova/PluginConfig.xml"} << false;
}

void TestKAppPaths::installedLayout()
{
    QFETCH(QStringList, files);
    QFETCH(bool, installed);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("bin")));
    for (const QString& name : files) {
        const QString path = root.filePath(name);
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QCOMPARE(KAppPaths::IsInstalledLayout(root.filePath(QStringLiteral("bin"))), installed);
    QCOMPARE(KAppPaths::IsInstalledLayout(root.filePath(QStringLiteral("bin/"))), installed);
}

void TestKAppPaths::overriddenPayload()
{
    // Tests and tools outside build/bin name the payload; the plug-ins lie below it.
    const QByteArray previous = qgetenv("KESTROVA_BIN_DIR");
    qputenv("KESTROVA_BIN_DIR", "/somewhere/payload");
    QCOMPARE(KAppPaths::BinDir(), QStringLiteral("/somewhere/payload/"));
    QCOMPARE(KAppPaths::PluginDir(), QStringLiteral("/somewhere/payload/plugins/"));
    QCOMPARE(KAppPaths::InstallerLanguageFile(),
             QStringLiteral("/somewhere/payload/installer.ini"));
    qputenv("KESTROVA_BIN_DIR", previous);
}

KESTROVA_TEST_MAIN(TestKAppPaths)
#include "tst_kapppaths.moc"
