/*
 * Exercises the KTranslation singleton against the real translation files. Most tests fill its
 * language list from Languages() and then drive set_language, translate, translateFromErrorCode,
 * LocaleOf, LanguageForLocale or ChooseFirstStartLanguage, checking the results and how often
 * LanguageChanged fires. The service is one shared instance, so init destroys it before every test
 * and no language or list carries over. Each data-driven test pairs a _data method, which declares
 * columns and rows, with a body that QFETCHes them. The first-start test points the bin directory
 * at a temporary folder through an environment variable, so it can write its own installer file
 * and settings there.
 */
#include "kappconfig.h"
#include "kapppaths.h"
#include "ktestmain.h"
#include "ktranslation.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>

using namespace Ky;

// Uses the real translation files the build puts into bin/translations.
class TestKTranslation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each test starts from a new instance. emptyListOrRecordChangesNothing expects set_language
    // on it to change nothing, and errorCodes expects untranslated texts.
    void init() { KTranslation::Destroy(); }
    void cleanupTestCase() { KTranslation::Destroy(); }
    void languageSelection();
    void unknownNameTakesTheLastLanguage();
    void emptyListOrRecordChangesNothing();
    void translateFallsBackToTheSource();
    void errorCodes_data();
    void errorCodes();
    void chineseErrorText();
    void toolkitTextsFollowTheLanguage();
    void localeOfALanguage_data();
    void localeOfALanguage();
    void languageForLocale_data();
    void languageForLocale();
    void firstStartLanguage_data();
    void firstStartLanguage();

private:
    // Each entry holds a name, a .qm path under translations/ and a code. Order matters: an
    // unknown name falls back to the last entry, Chinese.
    static QList<KLang> Languages()
    {
        return {{QStringLiteral("English"), QStringLiteral("translations/kestrova_en.qm"),
                 QStringLiteral("1033")},
                {QStringLiteral("Chinese"), QStringLiteral("translations/kestrova_zh_CN.qm"),
                 QStringLiteral("2052")}};
    }
};

void TestKTranslation::languageSelection()
{
    KTranslation* service = KTranslation::instance();
    *service->languages() = Languages();
    // The spy is made after the list is filled, so it counts only the set_language calls below.
    QSignalSpy spy(service, &KTranslation::LanguageChanged);
    service->set_language(QStringLiteral("English"));
    QCOMPARE(service->language(), QStringLiteral("English"));
    QCOMPARE(service->SelectLanguages().name, QStringLiteral("English"));
    // One emission, for the switch from no language to English.
    QCOMPARE(spy.count(), 1);
    service->set_language(QStringLiteral("English")); // the current one: nothing happens
    QCOMPARE(spy.count(), 1);
}

void TestKTranslation::unknownNameTakesTheLastLanguage()
{
    KTranslation* service = KTranslation::instance();
    *service->languages() = Languages();
    service->set_language(QStringLiteral("English"));
    QSignalSpy spy(service, &KTranslation::LanguageChanged);
    service->set_language(QStringLiteral("Klingon"));
    // An unknown name selects the last entry of the list. That still counts as a change and emits
    // once.
    QCOMPARE(service->language(), QStringLiteral("Chinese"));
    QCOMPARE(service->SelectLanguages().name, QStringLiteral("English")); // left as it was
    QCOMPARE(spy.count(), 1);
    QCOMPARE(service->translateFromErrorCode(0), QStringLiteral("成功！")); // its file loaded
}

void TestKTranslation::emptyListOrRecordChangesNothing()
{
    KTranslation* service = KTranslation::instance();
    QSignalSpy spy(service, &KTranslation::LanguageChanged);
    service->set_language(QStringLiteral("English"));
    // A record with an empty file path: selecting it emits nothing and leaves the language empty.
    service->languages()->append({QStringLiteral("NoFile"), QString(), QStringLiteral("1")});
    service->set_language(QStringLiteral("NoFile"));
    QCOMPARE(spy.count(), 0);
    QVERIFY(service->language().isEmpty());
    // A file that does not load still switches the name and announces it.
    service->languages()->append(
        {QStringLiteral("Gone"), QStringLiteral("missing.qm"), QStringLiteral("2")});
    service->set_language(QStringLiteral("Gone"));
    // Only this switch emits. The earlier English and NoFile calls counted nothing.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(service->language(), QStringLiteral("Gone"));
}

void TestKTranslation::translateFallsBackToTheSource()
{
    KTranslation* service = KTranslation::instance();
    // With no language loaded, translate hands back the source text, whether it is given as bytes
    // or as a QString.
    QCOMPARE(service->translate("Nowhere", "Caf\xe9"), QStringLiteral("Café")); // Latin-1
    QCOMPARE(service->translate("Nowhere", QStringLiteral("Grüße")), QStringLiteral("Grüße"));
    *service->languages() = Languages();
    service->set_language(QStringLiteral("Chinese"));
    // Both overloads reach the loaded Chinese file under the Ky::KFrame context.
    QCOMPARE(service->translate("Ky::KFrame", "Rotate"), QStringLiteral("旋转"));
    QCOMPARE(service->translate("Ky::KFrame", QStringLiteral("Static")), QStringLiteral("静止"));
}

void TestKTranslation::errorCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    // Rows with an empty text mark codes that have no message: 27 between known codes, 29 after
    // the last one, and a negative code.
    QTest::newRow("0") << 0 << "Success!";
    QTest::newRow("15") << 15 << "Connect the device failure!";
    QTest::newRow("26") << 26 << "Upgrade package error!";
    QTest::newRow("27 has no text") << 27 << "";
    QTest::newRow("28") << 28 << "Unknow!";
    QTest::newRow("29") << 29 << "";
    QTest::newRow("-1") << -1 << "";
}

void TestKTranslation::errorCodes()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    // No language is selected in this test, so each code yields its untranslated text.
    QCOMPARE(KTranslation::instance()->translateFromErrorCode(code), text);
}

void TestKTranslation::chineseErrorText()
{
    KTranslation* service = KTranslation::instance();
    *service->languages() = Languages();
    service->set_language(QStringLiteral("Chinese"));
    // Code 28 has a Chinese text, while 27 stays empty in Chinese too.
    QCOMPARE(service->translateFromErrorCode(28), QStringLiteral("未知！"));
    QVERIFY(service->translateFromErrorCode(27).isEmpty());
    // The application's own translators see it too.
    QCOMPARE(QCoreApplication::translate("Ky::KEffectNode", "Gradual Change"),
             QStringLiteral("渐变"));
}

void TestKTranslation::toolkitTextsFollowTheLanguage()
{
    // Standard buttons are the toolkit's texts: they come from its own translation files.
    KTranslation* service = KTranslation::instance();
    *service->languages() = Languages();
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    service->set_language(QStringLiteral("Chinese"));
    // Switching to Chinese also makes the toolkit's own Chinese texts visible through
    // QCoreApplication::translate.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
    QDialogButtonBox chinese(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(chinese.button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));
    QCOMPARE(chinese.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    // Back to English: the toolkit's Chinese goes too.
    service->set_language(QStringLiteral("English"));
    // A box made after the switch back reads English, so the toolkit's Chinese catalogue was taken
    // away and not just left in place.
    QDialogButtonBox english(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(english.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
    // The application's Chinese file is gone as well: the source text comes back.
    QCOMPARE(service->translate("Ky::KFrame", "Rotate"), QStringLiteral("Rotate"));
}

void TestKTranslation::localeOfALanguage_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("locale");
    // The rows expect the part of the file name between its first underscore and .qm, and an empty
    // string when there is no such part or no file.
    QTest::newRow("language and territory") << "translations/kestrova_zh_CN.qm"
                                            << "zh_CN";
    QTest::newRow("language only") << "translations/kestrova_en.qm"
                                   << "en";
    QTest::newRow("no locale in the name") << "translations/kestrova.qm"
                                           << "";
    QTest::newRow("no file") << ""
                             << "";
}

void TestKTranslation::localeOfALanguage()
{
    QFETCH(QString, file);
    QFETCH(QString, locale);
    // Name and code stay fixed across rows; only the file path varies.
    QCOMPARE(KTranslation::LocaleOf({QStringLiteral("Any"), file, QStringLiteral("1")}), locale);
}

void TestKTranslation::languageForLocale_data()
{
    QTest::addColumn<QStringList>("uiLanguages");
    QTest::addColumn<QString>("language");
    QTest::newRow("zh_CN system") << QLocale(QStringLiteral("zh_CN")).uiLanguages() << "Chinese";
    QTest::newRow("en_US system") << QLocale(QStringLiteral("en_US")).uiLanguages() << "English";
    // The C locale fits no listed language.
    QTest::newRow("C locale") << QStringList{QStringLiteral("C")} << "";
    QTest::newRow("nothing we have") << QStringList{"de-DE", "fr"} << "";
    // Wishes are tried in order: de-DE fits nothing, so zh-CN decides before en-US is reached.
    QTest::newRow("first wish that fits wins")
        << QStringList{"de-DE", "zh-CN", "en-US"} << "Chinese";
    // Another territory of a language we have is better than a language the user did not ask
    // for at all, but an exact fit further down the list wins over it.
    QTest::newRow("language alone") << QStringList{"zh-TW"} << "Chinese";
    QTest::newRow("exact fit before language alone") << QStringList{"en-GB", "zh-CN"} << "Chinese";
    QTest::newRow("English elsewhere") << QStringList{"en-GB"} << "English";
    QTest::newRow("empty") << QStringList() << "";
    // Malformed entries are passed over, and the underscore form with a suffix still ends in
    // Chinese.
    QTest::newRow("garbage") << QStringList{"", "??", "zh_CN.UTF-8@x"} << "Chinese";
}

void TestKTranslation::languageForLocale()
{
    QFETCH(QStringList, uiLanguages);
    QFETCH(QString, language);
    KTranslation* service = KTranslation::instance();
    *service->languages() = Languages();
    // Every row runs against the two-language list, so the answer is one of its names or empty.
    QCOMPARE(service->LanguageForLocale(uiLanguages), language);
}

void TestKTranslation::firstStartLanguage_data()
{
    QTest::addColumn<QString>("stored");    // "lang" before the start, empty for none
    QTest::addColumn<QString>("installer"); // installer.ini's code; "-" for no file
    QTest::addColumn<QStringList>("uiLanguages");
    QTest::addColumn<QString>("language"); // "lang" after the start
    // The UI languages QLocale lists for a zh_CN system, and a German list that no listed language
    // fits.
    const QStringList chinese = QLocale(QStringLiteral("zh_CN")).uiLanguages();
    const QStringList german = {QStringLiteral("de-DE")};
    QTest::newRow("system locale, no installer file") << ""
                                                      << "-" << chinese << "Chinese";
    QTest::newRow("installer without a language") << ""
                                                  << "" << chinese << "Chinese";
    // An installer code that is in the list beats the system locale.
    QTest::newRow("installer wins over the locale") << ""
                                                    << "1033" << chinese << "English";
    // 9999 is in no record, so the locale decides.
    QTest::newRow("unknown installer code") << ""
                                            << "9999" << chinese << "Chinese";
    // A stored lang is kept even when the installer and the locale point elsewhere.
    QTest::newRow("stored choice stays") << "English"
                                         << "2052" << chinese << "English";
    QTest::newRow("nothing fits: nothing stored") << ""
                                                  << "-" << german << "";
}

void TestKTranslation::firstStartLanguage()
{
    QFETCH(QString, stored);
    QFETCH(QString, installer);
    QFETCH(QStringList, uiLanguages);
    QFETCH(QString, language);
    KTranslation* service = KTranslation::instance();
    *service->languages() = Languages();

    // KAppPaths::BinDir() is the build's payload here; point it at a scratch copy so the
    // installer file is ours.
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    // The old value is saved and put back by the scope guard, so a failing check further down
    // still restores it.
    const QByteArray previousBin = qgetenv("KESTROVA_BIN_DIR");
    qputenv("KESTROVA_BIN_DIR", bin.path().toLocal8Bit());
    const auto restore = qScopeGuard([&] { qputenv("KESTROVA_BIN_DIR", previousBin); });
    // "-" means no installer file. Otherwise InstallerLanguageFile, now inside the temporary dir,
    // gets an Install section holding the row's code, which may be empty.
    if (installer != QLatin1String("-")) {
        QFile file(KAppPaths::InstallerLanguageFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Install]\nLanguage=" + installer.toUtf8() + "\n");
    }
    // A config.ini in the same scratch dir keeps the stored choice away from the real settings.
    QSettings settings(bin.filePath(QStringLiteral("config.ini")), QSettings::IniFormat);
    if (!stored.isEmpty())
        settings.setValue(QStringLiteral("lang"), stored);

    // The call is expected to return true only when it writes a choice: nothing was stored and a
    // language fits. The German row, for example, returns false.
    QCOMPARE(service->ChooseFirstStartLanguage(&settings, uiLanguages),
             stored.isEmpty() && !language.isEmpty());
    // An unset lang reads back as an empty string, which matches the rows that expect nothing
    // stored.
    QCOMPARE(settings.value(QStringLiteral("lang")).toString(), language);
}

KESTROVA_TEST_MAIN(TestKTranslation)
#include "tst_ktranslation.moc"
