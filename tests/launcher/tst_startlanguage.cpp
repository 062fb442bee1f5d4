// The program's start-up on a Chinese desktop: with no language stored, the first start takes
// the system locale's language, the main window comes up in Chinese, and so do the toolkit's
// standard buttons in the message boxes the operator sees. (tst_launcherprocess starts the
// real executable the same way; this one can look at the window.)

#include "kappconfig.h"
#include "ktestmain.h"
#include "ktranslation.h"
#include "kworkbench.h"

#include <QDialogButtonBox>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

using Ky::KAppConfig;
using Ky::KTranslation;
using Ky::KWorkbench;

class TestStartLanguage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void firstStartOnAChineseDesktop();
};

void TestStartLanguage::firstStartOnAChineseDesktop()
{
    QCOMPARE(QLocale::system().name(), QStringLiteral("zh_CN"));
    // What the launcher does between the configuration and the main window.
    KAppConfig::instance();
    QVERIFY(!KAppConfig::s_setting->contains(QStringLiteral("lang")));
    QVERIFY(KTranslation::instance()->ChooseFirstStartLanguage(KAppConfig::s_setting,
                                                               QLocale::system().uiLanguages()));
    KWorkbench* window = KWorkbench::instance();
    QTRY_COMPARE(KTranslation::instance()->language(), QStringLiteral("简体中文"));

    QStringList titles;
    for (QAction* action : window->menuBar()->actions())
        titles << action->text();
    QVERIFY2(titles.contains(QStringLiteral("文件(&F)")), qPrintable(titles.join(u'|')));
    // The fixed actions come from a table outside the window class; they translate too.
    QCOMPARE(window->Action("send")->text(), QStringLiteral("批量发送"));
    QCOMPARE(window->Action("bright_setting")->text(), QStringLiteral("亮度设置"));

    QMessageBox box(QMessageBox::Question, QStringLiteral("?"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("是(&Y)"));
    QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("否(&N)"));
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
    QDialogButtonBox buttons(QDialogButtonBox::Ok);
    QCOMPARE(buttons.button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));
    Ky::Test::SaveScreenshot(window, QStringLiteral("startlanguage_main_window_zh"));

    KWorkbench::Destroy();
    KAppConfig::Destroy();
}

int main(int argc, char** argv)
{
    // A Chinese desktop, before anything reads the locale.
    for (const char* name : {"LANGUAGE", "LC_MESSAGES", "LANG"})
        qunsetenv(name);
    qputenv("LC_ALL", "zh_CN.UTF-8");
    Ky::Test::Environment environment;
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestStartLanguage test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startlanguage.moc"
