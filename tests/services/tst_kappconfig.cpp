/*
 * Tests the application configuration singleton and its helpers. Each stateful test points the
 * data root and payload directory at scratch folders through environment variables. It then
 * creates the singleton and checks directories, settings defaults, the merge of the shipped and
 * user config.xml, prompts, stored paths and checksums, name generation, and small conversions.
 * Destroy has to run before the next test, because it writes config.xml and config.ini back. The
 * language list is held by a second singleton, KTranslation, so tests that reload languages
 * destroy that one as well.
 */
#include "kappconfig.h"
#include "kcontentnode.h"
#include "kcontrollernode.h"
#include "kframenode.h"
#include "kprompt.h"
#include "kscenenode.h"
#include "ktestmain.h"
#include "ktranslation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>

using namespace Ky;

namespace {

// A frame node that reports a plug-in type string, used as a parent when generating node names.
class AreaKind : public KFrameNode
{
public:
    QString Type() override { return QStringLiteral("KY_Frame_Plugin"); }
};

// A failing QVERIFY here returns only from this helper, not from the calling test, so a write
// failure shows up later as a wrong result. Missing parent folders are created first.
void WriteFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// A fresh data root and payload directory for one test; restores the environment after.
class Roots
{
public:
    // The previous values are saved before being overwritten, so the destructor can put them back
    // even when they were unset.
    Roots() : m_savedApp(qgetenv("KESTROVA_APPDIR")), m_savedBin(qgetenv("KESTROVA_BIN_DIR"))
    {
        qputenv("KESTROVA_APPDIR", app().toLocal8Bit());
        qputenv("KESTROVA_BIN_DIR", bin().toLocal8Bit());
    }
    // The singletons are destroyed while the variables still point at the scratch folders, so
    // their save on destruction writes there and not into the real data root. m_dir is destroyed
    // only after this body, so those folders still exist at that point.
    ~Roots()
    {
        KAppConfig::Destroy();
        KTranslation::Destroy();
        qputenv("KESTROVA_APPDIR", m_savedApp);
        qputenv("KESTROVA_BIN_DIR", m_savedBin);
    }
    QString app() const { return m_dir.path() + QStringLiteral("/app/"); }
    QString bin() const { return m_dir.path() + QStringLiteral("/bin/"); }

private:
    QTemporaryDir m_dir;
    QByteArray m_savedApp;
    QByteArray m_savedBin;
};

// Each language entry tests one loading rule. English and Chinese are complete. Deutsch names a
// translation file the tests never create, and Broken has no NSISLanguage attribute. Nested sits
// inside an unknown element. The default names Deutsch, which does not survive, and the options
// cover escaping, order, an unknown parent and a missing name.
const QByteArray kConfig = R"(<?xml version="1.0" encoding="UTF-8"?>
<Application>
    <Language Default="Deutsch">
        <LangItem Name="English" File="translations/en.qm" NSISLanguage="1033"/>
        <LangItem Name="Deutsch" File="translations/missing.qm" NSISLanguage="1031"/>
        <LangItem Name="Broken" File="translations/en.qm"/>
        <Other><LangItem Name="Nested" File="translations/en.qm" NSISLanguage="9"/></Other>
        <LangItem Name="Chinese" File="translations/zh.qm" NSISLanguage="2052"/>
    </Language>
    <Unknown><Option Name="Hidden">no</Option></Unknown>
    <Option Name="Beta">two &amp; more</Option>
    <Option Name="Alpha">one</Option>
    <Option>nameless</Option>
</Application>
)";

} // namespace

class TestKAppConfig : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void appDirHonoursEnvironment();
    void directories();
    void constructionCreatesDirectoriesAndDefaults();
    void resetSetting();
    void configXmlLoadAndSave();
    void shippedLanguagesWithTheUsersChoices();
    void dataRootIsSharedByProgramAndTool();
    void firstStartTakesTheInstallerLanguage();
    void prompts();
    void lastPaths();
    void md5Store();
    void uniqueFileNames();
    void nodeIdentifiers();
    void devTypeAndCascade();
    void multipleOf16_data();
    void multipleOf16();
    void colourPacking();
    void deviceSideFiles();
    void vlcInstanceIsShared();
};

// This test does not use Roots, so it saves and restores both variables by hand.
void TestKAppConfig::appDirHonoursEnvironment()
{
    QTemporaryDir dir;
    const QString wanted = dir.filePath(QStringLiteral("nested/root"));
    const QByteArray saved = qgetenv("KESTROVA_APPDIR");
    qputenv("KESTROVA_APPDIR", wanted.toLocal8Bit());
    // The path comes back absolute and with one trailing slash, and the directory is created on
    // first request.
    QCOMPARE(KAppConfig::AppDir(), QFileInfo(wanted).absoluteFilePath() + QLatin1Char('/'));
    QVERIFY(QFileInfo(wanted).isDir()); // created on demand
    // Without the variable a writable payload directory is the data root.
    qunsetenv("KESTROVA_APPDIR");
    const QByteArray savedBin = qgetenv("KESTROVA_BIN_DIR");
    qputenv("KESTROVA_BIN_DIR", dir.path().toLocal8Bit());
    QCOMPARE(KAppConfig::AppDir(), dir.path() + QLatin1Char('/'));
    qputenv("KESTROVA_BIN_DIR", savedBin);
    qputenv("KESTROVA_APPDIR", saved);
}

// Runs with whatever environment is current, so only paths relative to AppDir are compared.
void TestKAppConfig::directories()
{
    const QString app = KAppConfig::AppDir();
    QVERIFY(app.endsWith(QLatin1Char('/')));
    QCOMPARE(KAppConfig::FactoryDir(), app + QStringLiteral("factory/"));
    QCOMPARE(KAppConfig::WorkDir(), app + QStringLiteral("work/"));
    QCOMPARE(KAppConfig::SettingDir(), app + QStringLiteral("setting/"));
    QCOMPARE(KAppConfig::instance()->PluginConfig(), app + QStringLiteral("PluginConfig.xml"));
    QCOMPARE(KAppPaths::OutputDir(), app + QStringLiteral("outputpath/"));
    // The directory is expected under outputpath/, not under work/.
    KAppConfig::MkdirWorkPath(QStringLiteral("screen1"));
    QVERIFY(QFileInfo(app + QStringLiteral("outputpath/screen1")).isDir());
    KAppConfig::Destroy();

    const QByteArray saved = qgetenv("KESTROVA_BIN_DIR");
    qunsetenv("KESTROVA_BIN_DIR");
    QCOMPARE(KAppConfig::BinDir(), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    qputenv("KESTROVA_BIN_DIR", "/tmp/");
    // A value that already ends in a slash comes back unchanged, without a second slash.
    QCOMPARE(KAppConfig::BinDir(), QStringLiteral("/tmp/"));
    qputenv("KESTROVA_BIN_DIR", saved);
}

void TestKAppConfig::constructionCreatesDirectoriesAndDefaults()
{
    Roots roots;
    // Writing config.ini before the first instance stands in for a previous session's settings
    // file.
    QSettings old(roots.app() + QStringLiteral("config.ini"), QSettings::IniFormat);
    old.setValue(QStringLiteral("ServerPort"), 1234);
    old.sync();
    KAppConfig* config = KAppConfig::instance();
    QCOMPARE(KAppConfig::instance(), config);
    QVERIFY(QFileInfo(KAppConfig::FactoryDir()).isDir());
    QVERIFY(QFileInfo(KAppConfig::WorkDir()).isDir());
    QSettings* s = KAppConfig::s_setting;
    QVERIFY(s);
    QCOMPARE(s->value(QStringLiteral("DeletePrompt")).toBool(), true);
    // Defaults are filled in only for missing keys: the stored port 1234 survives, while
    // DeletePrompt and ServerIP get values.
    QCOMPARE(s->value(QStringLiteral("ServerPort")).toInt(), 1234); // present keys stay
    QVERIFY(!s->value(QStringLiteral("ServerIP")).toString().isEmpty());
    QVERIFY(config->UsePasswd());
    QVERIFY(!config->AutoLogin());
    QCOMPARE(config->RefreshRate(), 40);
    QCOMPARE(KAppConfig::Version(), QStringLiteral("3.1.4.0"));
    KAppConfig::Destroy();
    // Destroy clears the shared settings pointer, and a second call finds nothing left to free.
    // Both files are written by the time the first call returns.
    QVERIFY(!KAppConfig::s_setting);
    KAppConfig::Destroy(); // twice is harmless
    QVERIFY(QFileInfo::exists(roots.app() + QStringLiteral("config.ini")));
    QVERIFY(QFileInfo::exists(roots.app() + QStringLiteral("config.xml")));
}

void TestKAppConfig::resetSetting()
{
    Roots roots;
    KAppConfig::instance();
    KAppConfig::s_setting->setValue(QStringLiteral("SavePrompt"), false);
    KAppConfig::s_setting->setValue(QStringLiteral("lang"), QStringLiteral("English"));
    // After the reset SavePrompt reads true again, but lang and ServerIP are both absent. So a
    // reset does not bring back every default that construction adds.
    KAppConfig::ResetSetting();
    QCOMPARE(KAppConfig::s_setting->value(QStringLiteral("SavePrompt")).toBool(), true);
    QVERIFY(!KAppConfig::s_setting->contains(QStringLiteral("lang")));
    QVERIFY(!KAppConfig::s_setting->contains(QStringLiteral("ServerIP")));
}

void TestKAppConfig::configXmlLoadAndSave()
{
    Roots roots;
    // The translation files only need to exist; empty files are enough for an entry to be kept.
    WriteFile(roots.bin() + QStringLiteral("translations/en.qm"), QByteArray());
    WriteFile(roots.bin() + QStringLiteral("translations/zh.qm"), QByteArray());
    WriteFile(roots.app() + QStringLiteral("config.xml"), kConfig);
    KAppConfig* config = KAppConfig::instance();
    const QList<KLang>* languages = KTranslation::instance()->languages();
    QStringList names;
    for (const KLang& lang : *languages)
        names.append(lang.name);
    // A missing file or attribute drops the item; other children are skipped whole.
    QCOMPARE(names, QStringList({QStringLiteral("English"), QStringLiteral("Chinese")}));
    // "Deutsch" is not listed, so the last listed language is taken.
    QCOMPARE(KTranslation::instance()->language(), QStringLiteral("Chinese"));
    // Options come back sorted by name. The one without a name and the one under the unknown
    // element are both dropped, and the entity in Beta's text is decoded.
    QCOMPARE(config->Options().keys(),
             QStringList({QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    QCOMPARE(config->Options().value(QStringLiteral("Beta")), QStringLiteral("two & more"));

    // Destroy saves the file again. The saved copy records the language actually in use and
    // re-escapes the ampersand, and it leaves out the skipped option.
    KAppConfig::Destroy();
    QFile saved(roots.app() + QStringLiteral("config.xml"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(saved.readAll());
    QVERIFY(xml.contains(QStringLiteral("<Language Default=\"Chinese\">")));
    QVERIFY(xml.contains(QStringLiteral(
        "<LangItem Name=\"English\" File=\"translations/en.qm\" NSISLanguage=\"1033\"/>")));
    QVERIFY(xml.indexOf(QStringLiteral("Alpha")) < xml.indexOf(QStringLiteral("Beta")));
    QVERIFY(xml.contains(QStringLiteral("two &amp; more")));
    QVERIFY(!xml.contains(QStringLiteral("Hidden")));
}

void TestKAppConfig::shippedLanguagesWithTheUsersChoices()
{
    Roots roots;
    for (const char* file : {"en", "zh", "fr"})
        WriteFile(roots.bin() + QStringLiteral("translations/%1.qm").arg(QLatin1String(file)),
                  QByteArray());
    // A later package ships a new language and a new option ...
    WriteFile(roots.bin() + QStringLiteral("config.xml"), R"(<Application>
    <Language Default="English">
        <LangItem Name="English" File="translations/en.qm" NSISLanguage="1033"/>
        <LangItem Name="Chinese" File="translations/zh.qm" NSISLanguage="2052"/>
        <LangItem Name="French" File="translations/fr.qm" NSISLanguage="1036"/>
    </Language>
    <Option Name="Alpha">shipped</Option>
    <Option Name="Gamma">new</Option>
</Application>)");
    // ... over the user's copy, written by the earlier version at its last exit.
    WriteFile(roots.app() + QStringLiteral("config.xml"), R"(<Application>
    <Language Default="Chinese">
        <LangItem Name="English" File="translations/en.qm" NSISLanguage="1033"/>
        <LangItem Name="Chinese" File="translations/zh.qm" NSISLanguage="2052"/>
    </Language>
    <Option Name="Alpha">mine</Option>
</Application>)");
    // After merging, the list has all three shipped languages. The user's default Chinese and the
    // user's Alpha value beat the shipped ones, while Gamma comes only from the shipped file.
    KAppConfig* config = KAppConfig::instance();
    QStringList names;
    for (const KLang& lang : *KTranslation::instance()->languages())
        names.append(lang.name);
    QCOMPARE(names, QStringList({QStringLiteral("English"), QStringLiteral("Chinese"),
                                 QStringLiteral("French")}));
    QCOMPARE(KTranslation::instance()->language(), QStringLiteral("Chinese"));
    QCOMPARE(config->Options().value(QStringLiteral("Alpha")), QStringLiteral("mine"));
    QCOMPARE(config->Options().value(QStringLiteral("Gamma")), QStringLiteral("new"));
    KAppConfig::Destroy();
    KTranslation::Destroy();

    // The next start still finds every language, and the choice the user made.
    KAppConfig::instance();
    // The second start reads back the file the first one saved, so the merged list and the choice
    // both persist.
    QCOMPARE(KTranslation::instance()->languages()->size(), 3);
    QCOMPARE(KTranslation::instance()->language(), QStringLiteral("Chinese"));
    KAppConfig::Destroy();
    KTranslation::Destroy();

    // A user's copy without a language choice takes the shipped default.
    WriteFile(roots.app() + QStringLiteral("config.xml"), "<Application/>");
    KAppConfig::instance();
    QCOMPARE(KTranslation::instance()->languages()->size(), 3);
    // With no Language element in the user's copy, the shipped default English is used.
    QCOMPARE(KTranslation::instance()->language(), QStringLiteral("English"));
}

// Restores the application name and both variables through a scope guard, so even a failed
// comparison leaves them as they were.
void TestKAppConfig::dataRootIsSharedByProgramAndTool()
{
    QTemporaryDir dir;
    const QByteArray savedApp = qgetenv("KESTROVA_APPDIR");
    const QByteArray savedBin = qgetenv("KESTROVA_BIN_DIR");
    const QString savedName = QCoreApplication::applicationName();
    const auto restore = qScopeGuard([&] {
        QCoreApplication::setApplicationName(savedName);
        qputenv("KESTROVA_BIN_DIR", savedBin);
        qputenv("KESTROVA_APPDIR", savedApp);
    });
    // No override and no writable payload directory: the per-user location.
    qunsetenv("KESTROVA_APPDIR");
    // Pointing the payload at a directory that does not exist rules it out as the data root.
    qputenv("KESTROVA_BIN_DIR", dir.filePath(QStringLiteral("missing")).toLocal8Bit());
    const QString expected =
        QDir(qEnvironmentVariable("XDG_DATA_HOME")).absoluteFilePath(QStringLiteral("kestrova")) +
        QLatin1Char('/');
    // Both names must resolve to the same folder, so the program and the command-line tool share
    // one data root.
    for (const char* name : {"kestrova", "kestrova-cli"}) {
        QCoreApplication::setApplicationName(QLatin1String(name));
        QCOMPARE(KAppConfig::AppDir(), expected);
    }
}

void TestKAppConfig::firstStartTakesTheInstallerLanguage()
{
    Roots roots;
    WriteFile(roots.bin() + QStringLiteral("translations/en.qm"), QByteArray());
    WriteFile(roots.bin() + QStringLiteral("translations/zh.qm"), QByteArray());
    WriteFile(roots.app() + QStringLiteral("config.xml"), kConfig);
    // The installer's value 2052 matches the NSISLanguage attribute of the Chinese entry in
    // kConfig. The language is found through that attribute.
    WriteFile(KAppPaths::InstallerLanguageFile(), "[Install]\nLanguage=2052\n");
    {
        // The scope closes the QSettings object, which flushes FirstTime to disk before the
        // instance reads the file.
        QSettings ini(roots.app() + QStringLiteral("config.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("FirstTime"), QStringLiteral("True"));
    }
    KAppConfig::instance();
    QCOMPARE(KAppConfig::s_setting->value(QStringLiteral("lang")).toString(),
             QStringLiteral("Chinese"));
    // FirstTime is turned off, so the installer file is read only once.
    QCOMPARE(KAppConfig::s_setting->value(QStringLiteral("FirstTime")).toString(),
             QStringLiteral("False"));
    KAppConfig::Destroy();
    KTranslation::Destroy();

    // The next start does not consult the installer again.
    WriteFile(KAppPaths::InstallerLanguageFile(), "[Install]\nLanguage=1033\n");
    KAppConfig::instance();
    QCOMPARE(KAppConfig::s_setting->value(QStringLiteral("lang")).toString(),
             QStringLiteral("Chinese"));
}

void TestKAppConfig::prompts()
{
    Roots roots;
    KAppConfig* config = KAppConfig::instance();
    Prompt::Reset();
    // The scripted Cancel answers only the first dialog; the later ones fall back to their default
    // button. That default is OK for the delete prompt and Yes for the save prompt, which offers
    // Yes, No and Cancel.
    Prompt::ScriptButton(QMessageBox::Cancel);
    QVERIFY(!config->QueryDelete(QStringLiteral("Delete it?"), nullptr));
    QVERIFY(config->QueryDelete(QStringLiteral("Delete it?"), nullptr)); // default is OK
    QCOMPARE(config->QuerySave(QStringLiteral("Save?"), nullptr), int(QMessageBox::Yes));
    QCOMPARE(Prompt::Records().size(), 3);
    QCOMPARE(Prompt::Records().at(0).title, QStringLiteral("Warning"));
    QCOMPARE(Prompt::Records().at(2).buttons,
             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);

    KAppConfig::s_setting->setValue(QStringLiteral("DeletePrompt"), false);
    KAppConfig::s_setting->setValue(QStringLiteral("SavePrompt"), false);
    Prompt::ScriptButton(QMessageBox::Cancel);
    QVERIFY(config->QueryDelete(QStringLiteral("Delete it?"), nullptr));
    QCOMPARE(config->QuerySave(QStringLiteral("Save?"), nullptr), int(QMessageBox::Yes));
    // With both prompt settings off, the queries return their positive answer without showing a
    // dialog, so the record count stays at three.
    QCOMPARE(Prompt::Records().size(), 3); // nothing asked
    Prompt::Reset();
}

void TestKAppConfig::lastPaths()
{
    Roots roots;
    KAppConfig* config = KAppConfig::instance();
    // Given a file path, only its directory is stored: /projects/shop/front.boo gives
    // /projects/shop.
    config->SetLastProjectDir(QStringLiteral("/projects/shop/front.boo"));
    QCOMPARE(config->GetLastProjectDir(), QStringLiteral("/projects/shop"));
    config->SetLastProjectFile({QStringLiteral("/a.boo"), QStringLiteral("/b.boo")});
    QCOMPARE(config->GetLastProjectFile().size(), 2);
    config->SetLastImageFilePath(QStringLiteral("/img/x.png"));
    QCOMPARE(config->GetLastImageFilePath(), QStringLiteral("/img/x.png"));

    // Nothing stored, or nothing worth keeping: the home directory.
    const QString home = QDir::homePath() + QLatin1Char('/');
    QCOMPARE(config->GetFileLastChosePath(QStringLiteral("never")), home);
    // "C:" is stored but read back as the home directory, so a value this short is not used as a
    // path.
    config->SetFileLastChosePath(QStringLiteral("short"), QStringLiteral("C:"));
    QCOMPARE(config->GetFileLastChosePath(QStringLiteral("short")), home);
    config->SetFileLastChosePath(QStringLiteral("image"), QStringLiteral("/home/op/pics"));
    QCOMPARE(config->GetFileLastChosePath(QStringLiteral("image")),
             QStringLiteral("/home/op/pics"));
}

void TestKAppConfig::md5Store()
{
    Roots roots;
    KAppConfig* config = KAppConfig::instance();
    // Before any write the checksum lookup returns an empty string.
    QVERIFY(config->GetVideoFileMd5(QStringLiteral("/v.mp4"), QStringLiteral("Q741")).isEmpty());
    config->WriteVideoFileMd5ToFile(QStringLiteral("/v.mp4"), QStringLiteral("Q741"),
                                    QStringLiteral("0123abcd"));
    QCOMPARE(config->GetVideoFileMd5(QStringLiteral("/v.mp4"), QStringLiteral("Q741")),
             QStringLiteral("0123abcd"));
    KAppConfig::Destroy();
    QSettings store(roots.app() + QStringLiteral("outputpath/Md5Config.ini"), QSettings::IniFormat);
    // The value is saved in outputpath/Md5Config.ini under the FILEMD5 prefix, followed by the
    // path and the device model joined with no separator.
    QCOMPARE(store.value(QStringLiteral("FILEMD5//v.mp4Q741")).toString(),
             QStringLiteral("0123abcd"));
}

void TestKAppConfig::uniqueFileNames()
{
    QTemporaryDir dir;
    // When the name is free it is returned unchanged and joined to the directory.
    QCOMPARE(KAppConfig::GetUniqueName(dir.path(), QStringLiteral("a.b.png"), 1),
             dir.path() + QStringLiteral("/a.b.png"));
    WriteFile(dir.filePath(QStringLiteral("a.b.png")), "x");
    WriteFile(dir.filePath(QStringLiteral("a1.png")), "x");
    // Once a.b.png is taken, the candidates become "a" plus a number plus ".png", dropping ".b".
    // Numbering starts at the given index, so a1.png is taken and a2.png is returned.
    QCOMPARE(KAppConfig::GetUniqueName(dir.path(), QStringLiteral("a.b.png"), 1),
             dir.path() + QStringLiteral("/a2.png"));
    // Starting at 5 gives a5.png directly, and the directory's trailing slash is not doubled.
    QCOMPARE(KAppConfig::GetUniqueName(dir.path() + QLatin1Char('/'), QStringLiteral("a.b.png"), 5),
             dir.path() + QStringLiteral("/a5.png"));
}

void TestKAppConfig::nodeIdentifiers()
{
    Roots roots;
    KAppConfig* config = KAppConfig::instance();
    AreaKind area;
    QCOMPARE(config->GetNodeIdentifier(&area, QStringLiteral("Text")), QStringLiteral("Text1"));
    for (const char* name : {"Text1", "Text3"}) {
        auto* child = new KContentNode;
        child->set_name(QLatin1String(name));
        area.AddChild(child);
    }
    // Text1 and Text3 are taken, so the lowest free number, 2, is used.
    QCOMPARE(config->GetNodeIdentifier(&area, QStringLiteral("Text")), QStringLiteral("Text2"));
    KControllerNode screen;
    auto* named = new KNode;
    named->set_name(QStringLiteral("Text1"));
    screen.AddChild(named);
    // A plain KNode named Text1 under a controller node does not block the name, and a null parent
    // gives Text1 as well.
    QCOMPARE(config->GetNodeIdentifier(&screen, QStringLiteral("Text")), QStringLiteral("Text1"));
    QCOMPARE(config->GetNodeIdentifier(nullptr, QStringLiteral("Text")), QStringLiteral("Text1"));
    QVERIFY(!config->GetNameExistence({}, QStringLiteral("Text"), 1));
}

void TestKAppConfig::devTypeAndCascade()
{
    Roots roots;
    KAppConfig* config = KAppConfig::instance();
    KControllerNode screen;
    screen.SetDeviceModel(QStringLiteral("Q742"));
    auto* program = new KSceneNode;
    screen.AddChild(program);
    // The device model is read from the scene's parent controller. A null node, or one with no
    // controller above it, gives an empty string.
    QCOMPARE(KAppConfig::GetDevType(program), QStringLiteral("Q742"));
    QVERIFY(KAppConfig::GetDevType(nullptr).isEmpty());
    KContentNode orphan;
    QVERIFY(KAppConfig::GetDevType(&orphan).isEmpty());
    QVERIFY(config->SuportCascade(QStringLiteral("Q743")));
    // The model check is case-sensitive: Q743 passes, but lowercase q741 fails.
    QVERIFY(!config->SuportCascade(QStringLiteral("q741")));
    QVERIFY(!config->SuportCascade(QStringLiteral("V7")));
    // The supported images come back as a space-separated list of glob patterns.
    QVERIFY(config->SuportImage().startsWith(QStringLiteral("*.gif *.jpg")));
}

void TestKAppConfig::multipleOf16_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("expected");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("1") << 1 << 16;
    QTest::newRow("16") << 16 << 16;
    QTest::newRow("17") << 17 << 32;
    // Widths round up to a multiple of 16, so 17 becomes 32, 0 and 16 stay unchanged, and -20
    // rounds up towards zero to -16.
    QTest::newRow("-20") << -20 << -16;
}

void TestKAppConfig::multipleOf16()
{
    QFETCH(int, width);
    QFETCH(int, expected);
    QCOMPARE(KAppConfig::Get16MultipleWidth(width), expected);
}

void TestKAppConfig::colourPacking()
{
    // The round trip drops the top byte: 0x12345678 comes back as 0x345678.
    QCOMPARE(KAppConfig::ColorToInt(KAppConfig::IntToColor(0x12345678)), 0x345678);
    // The lowest byte is red, so 0x0000ff is pure red.
    QCOMPARE(KAppConfig::IntToColor(0x0000ff), QColor(255, 0, 0));
    // Red goes in the low byte and blue in the third, and alpha is lost: (1,2,3,4) packs to 1 +
    // 512 + 196608 = 197121.
    QCOMPARE(KAppConfig::ColorToInt(QColor(1, 2, 3, 4)), 1 + 2 * 256 + 3 * 65536);
}

void TestKAppConfig::deviceSideFiles()
{
    QTemporaryDir root;
    const QByteArray saved = qgetenv("KESTROVA_CONTROLLER_ROOT");
    qputenv("KESTROVA_CONTROLLER_ROOT", root.path().toLocal8Bit());
    // With no dev_info.xml the screen size falls back to 640x480.
    QCOMPARE(KAppConfig::GetScreenSize(), QSize(640, 480)); // no file
    const QString info = root.filePath(QStringLiteral("config/dev_info.xml"));
    WriteFile(info, "<device><ScreenWidth Value=\"128\"/><ScreenHeight Value=\"x\"/></device>");
    // A value that cannot be parsed gives 0 instead of the fallback, so "x" makes the height 0.
    QCOMPARE(KAppConfig::GetScreenSize(), QSize(128, 0));
    WriteFile(info, "<device><ScreenWidth Value=\"128\"");
    // Truncated XML, or a document with a different root element, gives the fallback again.
    QCOMPARE(KAppConfig::GetScreenSize(), QSize(640, 480)); // parse error
    WriteFile(info, "<other><ScreenWidth Value=\"128\"/></other>");
    QCOMPARE(KAppConfig::GetScreenSize(), QSize(640, 480));

    QVERIFY(!KAppConfig::UsbDirHasVideoFile());
    WriteFile(root.filePath(QStringLiteral("usb_dev/readme.txt")), "x");
    QVERIFY(!KAppConfig::UsbDirHasVideoFile());
    // The upper-case extension still counts as a video file, while the text file did not.
    WriteFile(root.filePath(QStringLiteral("usb_dev/CLIP.MKV")), "x");
    QVERIFY(KAppConfig::UsbDirHasVideoFile());
    qputenv("KESTROVA_CONTROLLER_ROOT", saved);
}

void TestKAppConfig::vlcInstanceIsShared()
{
    Roots roots;
    KAppConfig* config = KAppConfig::instance();
    // Repeated calls and KVlcInstance::Get all return the same pointer.
    void* first = config->GetVLCInstance();
    QVERIFY(first);
    QCOMPARE(config->GetVLCInstance(), first);
    QCOMPARE(KVlcInstance::Get(), first); // the players' way to it
    KVlcInstance::Release();
    // After a release, Get creates a new instance rather than returning null.
    QVERIFY(KVlcInstance::Get()); // a fresh one after a release
}

KESTROVA_TEST_MAIN(TestKAppConfig)
#include "tst_kappconfig.moc"
