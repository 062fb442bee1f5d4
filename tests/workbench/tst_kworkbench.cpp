// The main window driven as the operator drives it: the new-screen dialog at first start,
// clicks in the tree and on tool buttons, menu entries, the language menu, closing.

#include "kappconfig.h"
#include "kcontrollernode.h"
#include "kframenode.h"
#include "kmodel.h"
#include "kprompt.h"
#include "kscenenode.h"
#include "kscreensetting.h"
#include "kshow.h"
#include "ktestmain.h"
#include "kticker.h"
#include "ktranslation.h"
#include "ktreewidget.h"
#include "kwindowdriver.h"
#include "kworkbench.h"
#include "playmanager.h"

#include <QDir>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using Ky::KAppConfig;
using Ky::KNode;
using Ky::KScreenSetting;
using Ky::KTranslation;
using Ky::KTreeWidget;
using Ky::KWorkbench;
using Ky::Prompt;
using Ky::Test::ClickNode;
using Ky::Test::PickFromMenu;
using Ky::Test::Shown;

namespace {

// Drives the main window as an operator would: tool buttons, menu entries, tree clicks, the
// first-start new-screen dialog, the language menu and closing. initTestCase builds a payload
// directory with plug-ins, English and a small test translation, and points the application at it
// through KESTROVA_BIN_DIR. init wipes the saved configuration and work files so that each test is
// a first start. nextStartReopensTheLastProject is the exception: it reads what
// closingAsksTreeThenTearsDownInOrder wrote, and relies on QtTest running slots in declaration
// order. Prompts are scripted and recorded through Prompt, as in the tree tests.
const char* const kLangQm = KESTROVA_TEST_LANG_QM;

// Toolbars are found by objectName, so "Scene", "Content" and the other bar names must match the
// names the window gives its bars.
QToolBar* Bar(KWorkbench* window, const char* name)
{
    return window->findChild<QToolBar*>(QLatin1String(name));
}

void ClickTool(KWorkbench* window, const char* bar, QAction* action)
{
    auto* button = qobject_cast<QToolButton*>(Bar(window, bar)->widgetForAction(action));
    // QVERIFY returns only from this helper, so the calling test carries on after a failure here
    // and fails at a later check.
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Gives the current area a picture, so that its program has something to play.
void AddPicture()
{
    const QString file = KAppConfig::WorkDir() + QStringLiteral("red.png");
    QImage image(64, 32, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(file));
    KTreeWidget::instance()->AddSourceFiles({file});
    KNode* content = KTreeWidget::instance()->CurrentNode();
    QCOMPARE(content->Level(), Ky::LEVEL_CONTENT);
    // A new program has no passes yet, as its panel shows; one pass lets it play.
    content->GetSceneNode()->SetPlayTimes(1);
}

} // namespace

class TestKWorkbench : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void menusHoldTheActionsInOrder();
    void maintenanceActionsWaitForTheirDialogs();
    void statusLineShowsDeviceState_data();
    void statusLineShowsDeviceState();
    void firstStartOffersANewScreenThatCannotBeCancelled();
    void barsFollowTheSelectedLevel_data();
    void barsFollowTheSelectedLevel();
    void screenWithoutProgramsCannotPlay();
    void playingLocksEditing();
    void lockedAreaDisablesStretching();
    void screenSettingNeedsAScreen();
    void languageMenuSwitchesAndRetranslates();
    void savedLanguageAppliesAtStart();
    void aboutNamesTheVersion();
    void warnsOncePerMessage();
    void burstOfMessagesShowsOneBoxAtATime();
    void closingAsksTreeThenTearsDownInOrder();
    void nextStartReopensTheLastProject();
    void cancelledSaveKeepsTheWindow();
    void startOptionsOpenAndPlay_data();
    void startOptionsOpenAndPlay();

private:
    KWorkbench* StartWithScreen();

    QString m_appDir;
};

void TestKWorkbench::initTestCase()
{
    Prompt::SetInteractive(false);
    m_appDir = qEnvironmentVariable("KESTROVA_APPDIR");
    // A payload directory of our own beside the build's: its plug-ins, and two languages,
    // English and a small test translation of the window's texts.
    const QString build = KAppConfig::BinDir();
    // The new bin directory sits beside the application directory: the parent of KESTROVA_APPDIR,
    // plus "/bin/".
    const QString bin = QFileInfo(m_appDir).absolutePath() + QStringLiteral("/bin/");
    QVERIFY(QDir().mkpath(bin + QStringLiteral("translations")));
    // QFile::link and QFile::copy never overwrite, so these checks fail if this directory already
    // holds the entries from an earlier run.
    QVERIFY(QFile::link(build + QStringLiteral("plugins"), bin + QStringLiteral("plugins")));
    QVERIFY(QFile::link(build + QStringLiteral("PluginConfig.xml"),
                        bin + QStringLiteral("PluginConfig.xml")));
    QVERIFY(QFile::copy(build + QStringLiteral("translations/kestrova_en.qm"),
                        bin + QStringLiteral("translations/kestrova_en.qm")));
    QVERIFY(
        QFile::copy(QString::fromUtf8(kLangQm), bin + QStringLiteral("translations/testish.qm")));
    QFile xml(bin + QStringLiteral("config.xml"));
    QVERIFY(xml.open(QIODevice::WriteOnly));
    xml.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Application>\n"
              "<Language Default=\"English\">\n"
              "<LangItem Name=\"English\" File=\"translations/kestrova_en.qm\" "
              "NSISLanguage=\"1033\"/>\n"
              "<LangItem Name=\"Testish\" File=\"translations/testish.qm\" "
              "NSISLanguage=\"9999\"/>\n"
              "</Language>\n</Application>\n");
    xml.close();
    // Set before any test creates the window, so that KAppConfig reads this payload instead of the
    // build's.
    qputenv("KESTROVA_BIN_DIR", QFile::encodeName(bin));
}

void TestKWorkbench::init()
{
    Prompt::Reset();
    // Each test starts as a first start, except the one that checks the next start.
    if (QLatin1String(QTest::currentTestFunction()) != "nextStartReopensTheLastProject") {
        QFile::remove(m_appDir + QStringLiteral("/config.ini"));
        QFile::remove(m_appDir + QStringLiteral("/config.xml"));
        QDir(m_appDir + QStringLiteral("/work")).removeRecursively();
    }
}

void TestKWorkbench::cleanup()
{
    KWorkbench::Destroy(); // takes its dialogs along
}

KWorkbench* TestKWorkbench::StartWithScreen()
{
    KWorkbench* window = KWorkbench::instance();
    KScreenSetting* dialog = nullptr;
    // The lambda is needed because QTRY_VERIFY_WITH_TIMEOUT returns with no value on failure,
    // which cannot compile in a function returning a pointer. After a miss, dialog is still null,
    // and the callers' QVERIFY(window) fails.
    [&] { QTRY_VERIFY_WITH_TIMEOUT((dialog = Shown<KScreenSetting>()) != nullptr, 5000); }();
    if (!dialog)
        return nullptr;
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("OK")), Qt::LeftButton);
    return window;
}

void TestKWorkbench::menusHoldTheActionsInOrder()
{
    KWorkbench* window = KWorkbench::instance();
    const QList<QAction*> titles = window->menuBar()->actions();
    const QStringList menus{"file", "setting", "control", "language", "help"};
    const QStringList texts{"&File", "&Setting", "&Control", "&Language", "&Help"};
    // menus.size() is a qsizetype; QCOMPARE needs both sides to have the same type, hence the cast
    // to int.
    QCOMPARE(titles.size(), int(menus.size()));
    for (int i = 0; i < menus.size(); ++i) {
        QCOMPARE(titles.at(i)->menu()->objectName(), menus.at(i));
        QCOMPARE(titles.at(i)->text(), texts.at(i));
    }
    const auto names = [](QMenu* menu) {
        QStringList list;
        for (QAction* action : menu->actions())
            list << action->objectName();
        return list;
    };
    QCOMPARE(names(window->Menu("file")),
             QStringList({"new", "open", "save", "save_as", "export", "import", "exit"}));
    QCOMPARE(names(window->Menu("setting")), QStringList({"screen_setting", "hardware_setting",
                                                          "system_setting", "server_setting"}));
    QCOMPARE(names(window->Menu("control")),
             QStringList({"devicebind_setting", "bright_setting", "timing_setting", "DeviceReboot",
                          "send", "export_usb", "debug", "updateDevName", "upgrade", "updatemac",
                          "fixedip"}));
    QCOMPARE(names(window->Menu("help")), QStringList({"about"}));
    // In no menu, but present.
    QVERIFY(window->Action("search_setting"));
    QVERIFY(window->Action("boot_logo"));

    QCOMPARE(window->Action("save_as")->text(), QStringLiteral("&Save As ..."));
    QCOMPARE(window->Action("export_usb")->text(), QStringLiteral("Exporting to U-disk"));
    QCOMPARE(window->Action("new")->shortcut(), QKeySequence(QKeySequence::New));
    QCOMPARE(window->ToolBarSendBtn()->text(), QStringLiteral("Send"));

    const QStringList bars{"Scene", "Frame", "Content", "Edit", "Stretch", "PlayManager"};
    for (const QString& bar : bars) {
        QToolBar* found = window->findChild<QToolBar*>(bar);
        QVERIFY2(found, qPrintable(bar));
        // Each bar has to stay docked: none may be floatable.
        QVERIFY(!found->isFloatable());
    }
    // The program kind on the Scene bar, the area kind on the Frame bar; the file-based
    // content kinds are reached through the source-file button that leads the Content bar.
    QCOMPARE(Bar(window, "Scene")->actions().size(), 1);
    QCOMPARE(Bar(window, "Frame")->actions().size(), 1);
    auto* first = qobject_cast<QToolButton*>(
        Bar(window, "Content")->widgetForAction(Bar(window, "Content")->actions().first()));
    QVERIFY(first);
    QCOMPARE(first->defaultAction(), KTreeWidget::instance()->AddSourceFileAction());
}

void TestKWorkbench::maintenanceActionsWaitForTheirDialogs()
{
    KWorkbench* window = KWorkbench::instance();
    const QStringList waiting{
        "hardware_setting", "system_setting", "server_setting", "boot_logo",
        "timing_setting",   "DeviceReboot",   "debug",          "updateDevName",
        "upgrade",          "updatemac",      "fixedip"};
    for (const QString& name : waiting) {
        QVERIFY2(window->Action(name), qPrintable(name));
        // These actions exist and have text but stay disabled; the list below holds the ones that
        // are enabled.
        QVERIFY2(!window->Action(name)->isEnabled(), qPrintable(name));
        QVERIFY2(!window->Action(name)->text().isEmpty(), qPrintable(name));
    }
    for (const char* name :
         {"new", "open", "save", "screen_setting", "about", "send", "bright_setting", "export_usb"})
        QVERIFY2(window->Action(name)->isEnabled(), name);
}

void TestKWorkbench::statusLineShowsDeviceState_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    // With status 1 and the device "Q741-0001" named "Hall", the line reads "Device
    // Connect:[Hall:Q741-0001]" in blue; status 2 gives "Disconnect" in red.
    QTest::newRow("connected") << 1 << "Device Connect:[Hall:Q741-0001]" << QColor(0, 0, 255);
    QTest::newRow("disconnected") << 2 << "Device Disconnect:[Hall:Q741-0001]" << QColor(255, 0, 0);
    QTest::newRow("none") << 0 << "No Device Connect!" << QColor(255, 0, 0);
    // Unknown states leave the line as the construction set it.
    QTest::newRow("unknown") << 7 << "No Device Connect!" << QColor(255, 0, 0);
}

void TestKWorkbench::statusLineShowsDeviceState()
{
    QFETCH(int, status);
    KWorkbench* window = KWorkbench::instance();
    Ky::KTicker* line = window->StatusLine();
    QCOMPARE(line->text(), QStringLiteral("No Device Connect!")); // until a search answers
    window->DeviceStatusInfo(QStringLiteral("Q741-0001"), QStringLiteral("Hall"), status);
    QTEST(line->text(), "text");
    // All three palette groups are checked, so the colour also holds while the window is inactive
    // or disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        QTEST(line->palette().color(group, QPalette::WindowText), "colour");
}

void TestKWorkbench::firstStartOffersANewScreenThatCannotBeCancelled()
{
    KWorkbench* window = KWorkbench::instance();
    QVERIFY(!Shown<KScreenSetting>());
    // Waiting for visibility lets Init finish, and the window has to come up maximized.
    QTRY_VERIFY(window->isVisible()); // Init ran
    QVERIFY(window->windowState() & Qt::WindowMaximized);
    QVERIFY(!Shown<KScreenSetting>()); // not before a second has passed
    // The dialog appears only after a delay of at least one second, hence a timeout of three
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(Shown<KScreenSetting>(), 3000);
    // The QPointer becomes null once the dialog is deleted, which is how the click on OK is seen
    // to close it.
    QPointer<KScreenSetting> dialog = Shown<KScreenSetting>();
    QVERIFY(!dialog->CanCancel());
    // Because CanCancel() is false on a first start, Escape has to leave the dialog open.
    QTest::keyClick(dialog.data(), Qt::Key_Escape);
    QVERIFY(dialog && dialog->isVisible());
    Ky::Test::SaveScreenshot(window->grab().toImage(), QStringLiteral("kworkbench_first_start"));

    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("OK")), Qt::LeftButton);
    QTRY_VERIFY(dialog.isNull());
    // The new screen has a program with one area, and the area is current.
    KTreeWidget* tree = KTreeWidget::instance();
    QCOMPARE(tree->Screens().size(), 1);
    Ky::KControllerNode* screen = tree->Screens().first();
    // The OK click takes the dialog's defaults: 640 by 480, model "Q741", file "Screen.boo".
    QCOMPARE(screen->size(), QSize(640, 480));
    QCOMPARE(screen->GetDeviceModel(), QStringLiteral("Q741"));
    QCOMPARE(screen->filePath(), KAppConfig::WorkDir() + QStringLiteral("Screen.boo"));
    QCOMPARE(screen->name(), QStringLiteral("Screen"));
    QVERIFY(tree->CurrentNode());
    QCOMPARE(tree->CurrentNode()->Level(), Ky::LEVEL_AREA);
    QVERIFY(window->Action("play")->isEnabled());
    window->resize(1100, 640);
    Ky::Test::SaveScreenshot(window->grab().toImage(), QStringLiteral("kworkbench"));

    // With a screen in the tree, a further new screen can be cancelled.
    PickFromMenu(window->Menu("file"), window->Action("new"));
    QTRY_VERIFY(Shown<KScreenSetting>());
    QVERIFY(Shown<KScreenSetting>()->CanCancel());
}

void TestKWorkbench::barsFollowTheSelectedLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("scene");
    QTest::addColumn<bool>("frame");
    QTest::addColumn<bool>("content");
    QTest::addColumn<bool>("stretch");
    // Selecting a screen enables only the Scene bar; each level down enables one more bar, and on
    // an area the Stretch bar comes on as well.
    QTest::newRow("screen") << int(Ky::LEVEL_SCREEN) << true << false << false << false;
    QTest::newRow("program") << int(Ky::LEVEL_PROGRAM) << true << true << false << false;
    QTest::newRow("area") << int(Ky::LEVEL_AREA) << true << true << true << true;
}

void TestKWorkbench::barsFollowTheSelectedLevel()
{
    QFETCH(int, level);
    KWorkbench* window = StartWithScreen();
    QVERIFY(window);
    Ky::KNode* node = KTreeWidget::instance()->CurrentNode(); // the area
    // Climbs from the current area to the level of the data row; for the "area" row it stops at
    // once.
    while (node && node->Level() != level)
        node = node->parent();
    ClickNode(node);
    QTEST(Bar(window, "Scene")->isEnabled(), "scene");
    QTEST(Bar(window, "Frame")->isEnabled(), "frame");
    QTEST(Bar(window, "Content")->isEnabled(), "content");
    QTEST(Bar(window, "Stretch")->isEnabled(), "stretch");
    // While nothing plays, play stays enabled at every level, and pause and stop stay disabled.
    QVERIFY(window->Action("play")->isEnabled());
    QVERIFY(!window->Action("pause")->isEnabled());
    QVERIFY(!window->Action("stop")->isEnabled());
}

void TestKWorkbench::screenWithoutProgramsCannotPlay()
{
    KWorkbench* window = StartWithScreen();
    QVERIFY(window);
    KTreeWidget* tree = KTreeWidget::instance();
    Ky::KNode* program = tree->CurrentNode()->parent();
    Ky::KNode* screen = program->parent();
    ClickNode(program);
    // Queued before the key press, so the delete confirmation gets Ok.
    Prompt::ScriptButton(QMessageBox::Ok); // "Delete ... ?"
    QTest::keyClick(tree, Qt::Key_Delete);
    QVERIFY(screen->children().isEmpty());
    ClickNode(screen);
    // The screen has no programs left, so play is disabled even with the screen selected.
    QVERIFY(!window->Action("play")->isEnabled());
}

void TestKWorkbench::playingLocksEditing()
{
    KWorkbench* window = StartWithScreen();
    QVERIFY(window);
    // These actions work only while playback is stopped; playing and pausing must both disable
    // them.
    const QStringList stoppedOnly{"screen_setting", "new",    "open",   "save",
                                  "export",         "import", "save_as"};
    const QStringList bars{"Scene", "Frame", "Content", "Stretch"};
    auto* treeDock = window->findChild<QDockWidget*>(QStringLiteral("TreeDock"));
    auto* propertyDock = window->findChild<QDockWidget*>(QStringLiteral("PropertyDock"));
    AddPicture();

    ClickTool(window, "PlayManager", window->Action("play"));
    // In these tests GetPlayStatus() reads 0 while playing, 1 when paused and 2 when stopped.
    QCOMPARE(window->Player()->GetPlayStatus(), 0);
    QVERIFY(window->IsPlaying());
    QVERIFY(!window->Action("play")->isEnabled());
    QVERIFY(window->Action("pause")->isEnabled());
    QVERIFY(window->Action("stop")->isEnabled());
    // Pass 0 checks the lock while playing and then pauses; pass 1 checks that the same lock holds
    // while paused.
    for (int pass = 0; pass < 2; ++pass) { // playing, then paused
        QVERIFY(!window->Menu("file")->isEnabled());
        for (const QString& name : stoppedOnly)
            QVERIFY2(!window->Action(name)->isEnabled(), qPrintable(name));
        for (const QString& bar : bars)
            QVERIFY2(!window->findChild<QToolBar*>(bar)->isEnabled(), qPrintable(bar));
        QVERIFY(!treeDock->isEnabled());
        QVERIFY(!propertyDock->isEnabled());
        if (pass == 0) {
            ClickTool(window, "PlayManager", window->Action("pause"));
            QCOMPARE(window->Player()->GetPlayStatus(), 1);
            QVERIFY(window->Action("play")->isEnabled());
            QVERIFY(!window->Action("pause")->isEnabled());
            QVERIFY(window->Action("stop")->isEnabled());
        }
    }

    ClickTool(window, "PlayManager", window->Action("stop"));
    QCOMPARE(window->Player()->GetPlayStatus(), 2);
    QVERIFY(window->Menu("file")->isEnabled());
    for (const QString& name : stoppedOnly)
        QVERIFY2(window->Action(name)->isEnabled(), qPrintable(name));
    QVERIFY(treeDock->isEnabled());
    QVERIFY(propertyDock->isEnabled());
    // The bars follow the selection (an area) again.
    for (const QString& bar : bars)
        QVERIFY2(window->findChild<QToolBar*>(bar)->isEnabled(), qPrintable(bar));
    QVERIFY(window->Action("play")->isEnabled());
    QVERIFY(!window->Action("stop")->isEnabled());
}

void TestKWorkbench::lockedAreaDisablesStretching()
{
    KWorkbench* window = StartWithScreen();
    QVERIFY(window);
    auto* area = qobject_cast<Ky::KFrameNode*>(KTreeWidget::instance()->CurrentNode());
    QVERIFY(area);
    // The area is already current after start, so a click on its program first makes the click on
    // the area a real change of selection.
    ClickNode(area->parent());
    ClickNode(area);
    QVERIFY(Bar(window, "Stretch")->isEnabled());
    area->SetLockArea(true);
    // Locking the selected area turns the Stretch bar off, and unlocking turns it back on.
    QVERIFY(!Bar(window, "Stretch")->isEnabled());
    area->SetLockArea(false);
    QVERIFY(Bar(window, "Stretch")->isEnabled());

    // An area that is no longer selected, or a change while the preview plays, does not
    // bring the bar back.
    ClickNode(area->GetScreenNode());
    // With the screen selected, an unlock must not bring the bar back.
    area->SetLockArea(false);
    QVERIFY(!Bar(window, "Stretch")->isEnabled());
    ClickNode(area);
    AddPicture();
    ClickTool(window, "PlayManager", window->Action("play"));
    QCOMPARE(window->Player()->GetPlayStatus(), 0);
    // While the preview plays, an unlock does not re-enable the bar either; the test ends with
    // playback running, and cleanup destroys the window.
    area->SetLockArea(false);
    QVERIFY(!Bar(window, "Stretch")->isEnabled());
}

void TestKWorkbench::screenSettingNeedsAScreen()
{
    KWorkbench* window = KWorkbench::instance();
    QTRY_VERIFY(window->isVisible());
    // The first-start dialog is never answered here, so no screen exists, and the setting entry
    // only records a warning.
    PickFromMenu(window->Menu("setting"), window->Action("screen_setting"));
    const QList<Prompt::Record> records = Prompt::Records();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().title, QStringLiteral("Warning"));
    QCOMPARE(records.first().text, QStringLiteral("Please Select A Screen!"));
}

void TestKWorkbench::languageMenuSwitchesAndRetranslates()
{
    KWorkbench* window = KWorkbench::instance();
    QTRY_VERIFY(window->isVisible());
    QMenu* menu = window->Menu("language");
    QCOMPARE(menu->actions().size(), 2);
    QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("English"));
    QVERIFY(menu->actions().at(0)->isChecked());
    QAction* testish = menu->actions().at(1);
    QCOMPARE(testish->text(), QStringLiteral("Testish"));

    // Choosing the test language stores it under "lang" and retranslates menus, actions, the
    // preview title and the status line at once.
    PickFromMenu(menu, testish);
    QVERIFY(testish->isChecked());
    QVERIFY(!menu->actions().at(0)->isChecked());
    QCOMPARE(KAppConfig::s_setting->value(QStringLiteral("lang")).toString(),
             QStringLiteral("Testish"));
    QCOMPARE(window->Menu("file")->title(), QStringLiteral("Fyle"));
    QCOMPARE(window->Action("send")->text(), QStringLiteral("Klustr Sendyng"));
    QCOMPARE(window->Action("play")->text(), QStringLiteral("Plai"));
    QCOMPARE(window->Preview()->windowTitle(), QStringLiteral("Skreen"));
    QCOMPARE(window->StatusLine()->text(), QStringLiteral("No Dyvyce Konnekt!"));

    // Switching back to English restores the original texts and the stored value.
    PickFromMenu(menu, menu->actions().at(0));
    QCOMPARE(window->Menu("file")->title(), QStringLiteral("&File"));
    QCOMPARE(KAppConfig::s_setting->value(QStringLiteral("lang")).toString(),
             QStringLiteral("English"));
}

void TestKWorkbench::savedLanguageAppliesAtStart()
{
    {
        // The QSettings object lives only inside this block; its destructor writes the value to
        // disk before the window reads it.
        QSettings settings(m_appDir + QStringLiteral("/config.ini"), QSettings::IniFormat);
        settings.setValue(QStringLiteral("lang"), QStringLiteral("Testish"));
    }
    KWorkbench* window = KWorkbench::instance();
    QTRY_VERIFY(window->isVisible()); // Init ran
    // The saved language is applied at start, and its menu entry is the one checked.
    QCOMPARE(KTranslation::instance()->language(), QStringLiteral("Testish"));
    QCOMPARE(window->Menu("file")->title(), QStringLiteral("Fyle"));
    QMenu* menu = window->Menu("language");
    QVERIFY(menu->actions().at(1)->isChecked());
    QVERIFY(!menu->actions().at(0)->isChecked());
}

void TestKWorkbench::aboutNamesTheVersion()
{
    KWorkbench* window = KWorkbench::instance();
    QTRY_VERIFY(window->isVisible());
    PickFromMenu(window->Menu("help"), window->Action("about"));
    const QList<Prompt::Record> records = Prompt::Records();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().title, QStringLiteral("About Kestrova"));
    QCOMPARE(records.first().text, QStringLiteral("Version V3.1.4.0 (2381)"));
}

void TestKWorkbench::warnsOncePerMessage()
{
    KWorkbench* window = KWorkbench::instance();
    QTRY_VERIFY(window->isVisible());
    // The window is minimized first, so that the test can see the message restore it.
    window->showMinimized();
    window->handleMessage(QString());
    QVERIFY(!window->isMinimized()); // brought back
    window->handleMessage(QString());
    QList<Prompt::Record> records;
    // Only the running warning is counted, so other prompts recorded in the meantime make no
    // difference; two messages give two warnings.
    for (const Prompt::Record& record : Prompt::Records()) {
        if (record.text.endsWith(QLatin1String("is running!")))
            records << record;
    }
    QCOMPARE(records.size(), 2);
    QCOMPARE(records[0].kind, Prompt::Kind::Warning);
    QCOMPARE(records[0].title, QStringLiteral("Warning"));
    QCOMPARE(records[0].text, QStringLiteral("Kestrova is running!"));
}

void TestKWorkbench::burstOfMessagesShowsOneBoxAtATime()
{
    KWorkbench* window = KWorkbench::instance();
    QTRY_VERIFY(window->isVisible());
    // Interactive mode shows real message boxes, so the count of boxes open at the same time can
    // be observed.
    Prompt::SetInteractive(true);
    int mostAtOnce = 0;
    int polls = 0;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
        int open = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            open += qobject_cast<QMessageBox*>(widget) && widget->isVisible();
        mostAtOnce = qMax(mostAtOnce, open);
        // Let the queued messages arrive while a box is up, then dismiss it. The new-screen
        // dialog of the first start may be up as well, so look for the box itself.
        if (open && ++polls % 10 == 0)
            if (QMessageBox* box = Shown<QMessageBox>())
                box->accept();
    });
    poll.start();
    // Queued calls arrive one by one through the event loop, as a burst of messages would.
    for (int i = 0; i < 5; ++i)
        QMetaObject::invokeMethod(window, "handleMessage", Qt::QueuedConnection,
                                  Q_ARG(QString, QString()));
    QTest::qWait(1500);
    poll.stop();
    // Closes any box still open and turns interactive mode back off, so later tests run with
    // scripted prompts again.
    while (QMessageBox* box = Shown<QMessageBox>()) // never leave one behind
        box->close();
    Prompt::SetInteractive(false);
    // However fast the messages come, no more than one box may be visible at any time.
    QCOMPARE(mostAtOnce, 1);
}

void TestKWorkbench::closingAsksTreeThenTearsDownInOrder()
{
    KWorkbench* window = StartWithScreen();
    QVERIFY(window);
    QStringList order;
    // Each watched object adds its name when destroyed, so the list records the order of teardown.
    const auto watch = [&order](QObject* object, const QString& name) {
        QObject::connect(object, &QObject::destroyed, [&order, name] { order << name; });
    };
    watch(window->Player(), QStringLiteral("player"));
    watch(window->Preview(), QStringLiteral("preview"));
    watch(KAppConfig::instance(), QStringLiteral("config"));
    watch(KTranslation::instance(), QStringLiteral("translation"));
    watch(KTreeWidget::instance(), QStringLiteral("tree"));
    watch(window, QStringLiteral("window"));
    const QString project = KTreeWidget::instance()->Screens().first()->filePath();
    // The file is removed first; its presence after exit then proves that the Yes answer saved the
    // screen.
    QFile::remove(project);

    Prompt::ScriptButton(QMessageBox::Yes); // "Screen is changed save it?"
    PickFromMenu(window->Menu("file"), window->Action("exit"));
    // Teardown may not be finished by the time the menu entry returns, so the test waits until all
    // six destructions are recorded.
    QTRY_COMPARE(order.size(), 6);
    // The expected order is player, preview, config, translation, tree, window.
    QCOMPARE(order, QStringList({"player", "preview", "config", "translation", "tree", "window"}));
    QCOMPARE(Prompt::Records().first().text, QStringLiteral("Screen is changed save it?"));
    QVERIFY(QFile::exists(project));

    // Closing writes the window geometry, the tree width, the window position and the last project
    // file to config.ini.
    QSettings settings(m_appDir + QStringLiteral("/config.ini"), QSettings::IniFormat);
    QVERIFY(!settings.value(QStringLiteral("saveGeometry")).toByteArray().isEmpty());
    QVERIFY(settings.value(QStringLiteral("TreeViewWidth")).toInt() > 0);
    QVERIFY(settings.contains(QStringLiteral("ShowWindowPos")));
    QCOMPARE(settings.value(QStringLiteral("LastProjectFile")).toStringList(),
             QStringList{project});
}

void TestKWorkbench::cancelledSaveKeepsTheWindow()
{
    KWorkbench* window = StartWithScreen();
    QVERIFY(window);
    QPointer<KWorkbench> guard = window;
    Prompt::ScriptButton(QMessageBox::Cancel);
    PickFromMenu(window->Menu("file"), window->Action("exit"));
    // qWait also runs deferred deletions, so a window deleted by mistake would have already
    // cleared the guard.
    QTest::qWait(50);
    QVERIFY(guard);
    QVERIFY(window->isVisible());
    // Only the single save prompt was shown, and the Cancel answer to it stops the exit.
    QCOMPARE(Prompt::Records().size(), 1);
}

void TestKWorkbench::nextStartReopensTheLastProject()
{
    // Left behind by closingAsksTreeThenTearsDownInOrder.
    QSettings settings(m_appDir + QStringLiteral("/config.ini"), QSettings::IniFormat);
    // Exactly one path is expected: the screen saved on exit by the test before.
    const QStringList last = settings.value(QStringLiteral("LastProjectFile")).toStringList();
    QCOMPARE(last.size(), 1);
    KWorkbench* window = KWorkbench::instance();
    QTRY_VERIFY(window->isVisible());
    KTreeWidget* tree = KTreeWidget::instance();
    QCOMPARE(tree->Screens().size(), 1);
    QCOMPARE(tree->Screens().first()->filePath(), last.first());
    // The reopened screen itself is current, not an area, so only the Scene bar is enabled.
    QCOMPARE(tree->CurrentNode(), tree->Screens().first());
    // The opened screen is selected: only the program bar applies to it.
    QVERIFY(Bar(window, "Scene")->isEnabled());
    QVERIFY(!Bar(window, "Frame")->isEnabled());
    QVERIFY(!Bar(window, "Content")->isEnabled());
    QVERIFY(!Bar(window, "Stretch")->isEnabled());
    // This wait is longer than the first-start delay of about one second; a screen is present, so
    // the new-screen dialog must not appear.
    QTest::qWait(1300);
    QVERIFY(!Shown<KScreenSetting>()); // a screen is there: no new-screen dialog
}

void TestKWorkbench::startOptionsOpenAndPlay_data()
{
    QTest::addColumn<bool>("play");
    QTest::newRow("files") << false;
    QTest::newRow("files and --play") << true;
}

// The command line's files open at start; with --play the first program then plays, as
// through the play action.
void TestKWorkbench::startOptionsOpenAndPlay()
{
    QFETCH(bool, play);
    KWorkbench* window = StartWithScreen();
    QVERIFY(window);
    AddPicture();
    KTreeWidget* tree = KTreeWidget::instance();
    const QString project = m_appDir + QStringLiteral("/started.boo");
    // The project is saved with a picture and one pass, so that it has something to play when
    // started.
    const Ky::KStatus saved = tree->GetModel()->Save(tree->Screens().first(), project);
    QVERIFY2(saved.ok(), qPrintable(saved.error()));
    KWorkbench::Destroy();
    // Without config.ini, no last project is reopened, and only the start option's file is loaded.
    QFile::remove(m_appDir + QStringLiteral("/config.ini")); // no last project

    window = KWorkbench::instance();
    // The options are set before the window shows, since Init reads them while starting.
    window->SetStartOptions({project}, play);
    QTRY_VERIFY(window->isVisible());
    tree = KTreeWidget::instance();
    QCOMPARE(tree->Screens().size(), 1);
    QCOMPARE(tree->Screens().first()->filePath(), project);
    if (!play) {
        // Without --play, the file opens and playback stays stopped (status 2).
        QCOMPARE(window->Player()->GetPlayStatus(), 2);
        return;
    }
    QTRY_COMPARE(window->Player()->GetPlayStatus(), 0);
    QVERIFY(window->IsPlaying());
    QVERIFY(!window->Action("play")->isEnabled());
    // With --play, the player runs the screen's first program, the same one the play action would
    // start.
    QCOMPARE(static_cast<Ky::KNode*>(window->Player()->CurrentProgram()),
             tree->Screens().first()->children().first());
}

KESTROVA_TEST_MAIN(TestKWorkbench)

#include "tst_kworkbench.moc"
