// The brightness dialog: the plan check, the strategy limit, and plans that go to an emulated
// controller and come back.
#include "kappconfig.h"
#include "kbrightsetting.h"
#include "kctrlsimprocess.h"
#include "klist.h"
#include "klistwidget.h"
#include "kprompt.h"
#include "ksearchservice.h"
#include "ktestmain.h"
#include "operatebrightnessxml.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimeEdit>

using namespace Ky;
using Strategy = KBrightSetting::Strategy;

namespace {

// Collects the text of every prompt recorded since the last Prompt::Reset(), in order, so a test
// can check exactly which warnings the dialog raised and that no others were raised.
QStringList Messages()
{
    QStringList texts;
    for (const Prompt::Record& r : Prompt::Records())
        texts << r.text;
    return texts;
}

// Builds a checked strategy from two "hh:mm" strings. For example, Range("22:00", "02:00") has an
// end earlier than its start, which the overlap rows treat as running past midnight. Fields other
// than checked, start and end keep Strategy's defaults.
Strategy Range(const QString& from, const QString& to)
{
    Strategy s;
    s.checked = 1;
    s.start = QTime::fromString(from, "hh:mm");
    s.end = QTime::fromString(to, "hh:mm");
    return s;
}

// kestrova-ctrlsim on a search port of its own, and a search service pointed at it.
class Rig : public Ky::Test::CtrlSimProcess
{
public:
    explicit Rig(const QString& model) : CtrlSimProcess({"--model", model}) {}
    // Stops the search service in the destructor body, which runs before the member and the
    // CtrlSimProcess base are destroyed.
    ~Rig() { search.Stop(); }
    // Waits up to 10 s for the simulator to print "ready " and then points the search service at
    // the rig's port, polling every 100 ms. It then waits up to 10 s more for exactly one device.
    // It returns false if either wait times out, so callers wrap it in QVERIFY.
    bool Found()
    {
        if (!QTest::qWaitFor([&] { return process.readAllStandardOutput().contains("ready "); },
                             10000))
            return false;
        search.SetSearchPort(port);
        search.SetInterval(100);
        search.start();
        return QTest::qWaitFor([&] { return search.Devices().size() == 1; }, 10000);
    }
    // This is the file in the rig's state directory where the emulated controller keeps the
    // brightness plan for device id. The tests read it after a send, or write it before the dialog
    // reads it.
    QString Held(const QString& id) const { return state.path() + "/" + id + "/luminance_file"; }

    KSearchService search;
};

} // namespace

class TestKBrightSetting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test. Prompts are made non-interactive and the record is cleared, so each
    // test's Messages() starts empty.
    void init();

    void overlap_data();
    void overlap();
    void checkingAnOverlappingRowIsRefused();
    void strategiesStopAt48AndNeverDropBelow3();
    void plansRoundTripThroughTheController_data();
    void plansRoundTripThroughTheController();
    void exportModeWritesThePlanForTheDisk();
    void aPlanThatFailsItsCheckIsNotSent_data();
    void aPlanThatFailsItsCheckIsNotSent();
};

void TestKBrightSetting::init()
{
    KAppConfig::instance();
    Prompt::SetInteractive(false);
    Prompt::Reset();
}

// Each range is "start-end". An end before the start wraps past midnight, and equal ends
// ("08:00-08:00") cover the whole day. Ranges that share an end minute ("ends touch") count as
// overlapping, while a one-minute gap ("12:01") does not.
void TestKBrightSetting::overlap_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("overlap");
    QTest::newRow("past midnight") << "22:00-02:00"
                                   << "01:00-03:00" << true;
    QTest::newRow("ends touch") << "08:00-12:00"
                                << "12:00-13:00" << true;
    QTest::newRow("whole day") << "08:00-08:00"
                               << "14:00-15:00" << true;
    QTest::newRow("apart") << "08:00-12:00"
                           << "12:01-13:00" << false;
    QTest::newRow("apart past midnight") << "22:00-02:00"
                                         << "03:00-21:59" << false;
    QTest::newRow("both past midnight") << "23:00-01:00"
                                        << "22:00-00:30" << true;
    QTest::newRow("inside") << "06:00-18:00"
                            << "09:00-10:00" << true;
}

void TestKBrightSetting::overlap()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, overlap);
    // section() splits "22:00-02:00" into "22:00" and "02:00".
    const Strategy x = Range(a.section('-', 0, 0), a.section('-', 1, 1));
    const Strategy y = Range(b.section('-', 0, 0), b.section('-', 1, 1));
    QCOMPARE(KBrightSetting::Overlap(x, y), overlap);
    // Both argument orders are checked, because the answer must not depend on which strategy comes
    // first.
    QCOMPARE(KBrightSetting::Overlap(y, x), overlap);
    // An unchecked copy sits between the two, and FindOverlap must skip it. The expected pair is
    // therefore indices 0 and 2, or (-1, -1) when the ranges are apart.
    Strategy unchecked = y;
    unchecked.checked = 0;
    QCOMPARE(KBrightSetting::FindOverlap({x, unchecked, y}),
             overlap ? qMakePair(0, 2) : qMakePair(-1, -1));
}

void TestKBrightSetting::checkingAnOverlappingRowIsRefused()
{
    KSearchService none;
    KBrightSetting dialog(false, false, nullptr, &none);
    dialog.show();
    // The time rows are edited in custom mode, so the list is switched to it first.
    dialog.findChild<KListWidget*>("listWidgetOpt")->setCurrentRow(KBrightSetting::ModeCustom);
    auto* start1 = dialog.findChild<QTimeEdit*>("timeStartOne");
    auto* end1 = dialog.findChild<QTimeEdit*>("timeEndOne");
    start1->setTime(QTime(22, 0));
    // Row one runs 22:00 to 02:00 across midnight. Row two (01:00 to 03:00) falls partly inside
    // it, so checking row two must be refused.
    end1->setTime(QTime(2, 0));
    dialog.findChild<QCheckBox*>("cbTimeOne")->click();
    QVERIFY(!start1->isEnabled()); // a checked row is locked
    dialog.findChild<QTimeEdit*>("timeStartTwo")->setTime(QTime(1, 0));
    dialog.findChild<QTimeEdit*>("timeEndTwo")->setTime(QTime(3, 0));
    auto* two = dialog.findChild<QCheckBox*>("cbTimeTwo");
    two->click();
    // Exactly one warning is shown, and it numbers the strategies from 1.
    QCOMPARE(Messages(),
             QStringList{"Time Strategy 1 and Time Strategy 2 have overlap region. Please reset!"});
    // A refused row is left unchecked in both the checkbox and the strategy list, and its time
    // editors stay editable.
    QVERIFY(!two->isChecked());
    QCOMPARE(dialog.strategies().at(1).checked, 0);
    QVERIFY(dialog.findChild<QTimeEdit*>("timeStartTwo")->isEnabled());
}

void TestKBrightSetting::strategiesStopAt48AndNeverDropBelow3()
{
    KSearchService none;
    KBrightSetting dialog(false, false, nullptr, &none);
    dialog.show();
    auto* add = dialog.findChild<QPushButton*>("btnAdd");
    // The loop starts at 3 because the dialog opens with three strategies. With kMaxStrategies at
    // 48 this makes 45 clicks, reaching the limit without any prompt.
    for (int i = 3; i < KBrightSetting::kMaxStrategies; ++i)
        add->click();
    QCOMPARE(dialog.strategies().size(), 48);
    QVERIFY(Messages().isEmpty());
    // After the adds, the third visible row is labelled with strategy 48, so the rows on screen
    // show the end of the list.
    QCOMPARE(dialog.findChild<QCheckBox*>("cbTimeThree")->text(),
             QStringLiteral("Time Strategy 48"));
    // One more Add keeps the count at 48 and raises the limit warning once.
    add->click();
    QCOMPARE(dialog.strategies().size(), 48);
    QCOMPARE(Messages(), QStringList{"The maximum strategy is not more than 48."});

    // Check the last three shown (whole-day ranges overlap: only the first takes), remove.
    Prompt::Reset();
    // Ticking the third visible row checks strategy 48, and Remove deletes the checked strategy,
    // leaving 47.
    dialog.findChild<QCheckBox*>("cbTimeThree")->click();
    dialog.findChild<QPushButton*>("btnRemove")->click();
    QCOMPARE(dialog.strategies().size(), 47);
    Prompt::Reset();
    // With nothing checked, Remove only warns and deletes nothing.
    dialog.findChild<QPushButton*>("btnRemove")->click();
    QCOMPARE(Messages(), QStringList{"Please select one or more of the time!"});
    QCOMPARE(dialog.strategies().size(), 47);
}

void TestKBrightSetting::plansRoundTripThroughTheController_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("port");
    QTest::addColumn<QStringList>("sections");
    // sections is the expected order of the PortType names in the held file after the send. It
    // differs between the KY-C16 row and the port-2 row of the Q743 model.
    QTest::newRow("both ports") << "KY-C16" << 0 << QStringList{"Distinguish", "One", "Two"};
    QTest::newRow("port 2 of a cascading model")
        << "Q743" << 2 << QStringList{"One", "Distinguish", "Two"};
}

void TestKBrightSetting::plansRoundTripThroughTheController()
{
    QFETCH(QString, model);
    QFETCH(int, port);
    QFETCH(QStringList, sections);
    Rig rig(model);
    QVERIFY(rig.Found());
    const QString id = rig.search.Devices().first().id;
    {
        // The dialog lives in this block. It is destroyed before the held file is read and before
        // a second dialog opens on the same device.
        KBrightSetting dialog(false, false, nullptr, &rig.search);
        dialog.show();
        auto* tips = dialog.findChild<QLabel*>("Tips");
        // Showing the dialog starts a read from the found device, and the tips label reports when
        // it has finished.
        QTRY_COMPARE_WITH_TIMEOUT(tips->text(), QStringLiteral("Get Bright Success!"), 10000);
        QCOMPARE(dialog.findChild<QLabel*>("DeviceId")->text(), "ID:" + id);
        auto* ports = dialog.findChild<QComboBox*>("cmbNetPort");
        // The port choice is enabled only for the Q74 models.
        QCOMPARE(ports->isEnabled(), model.startsWith("Q74"));
        // Port 0 is the combo box's first entry and is left as it is.
        if (port)
            ports->setCurrentIndex(port);
        dialog.findChild<KListWidget*>("listWidgetOpt")->setCurrentRow(KBrightSetting::ModeCustom);
        dialog.findChild<QTimeEdit*>("timeStartOne")->setTime(QTime(8, 0));
        dialog.findChild<QTimeEdit*>("timeEndOne")->setTime(QTime(12, 0));
        dialog.findChild<QSlider*>("sliderOne")->setValue(40);
        dialog.findChild<QCheckBox*>("cbTimeOne")->click();
        dialog.findChild<QTimeEdit*>("timeStartTwo")->setTime(QTime(18, 30));
        dialog.findChild<QTimeEdit*>("timeEndTwo")->setTime(QTime(23, 0));
        dialog.findChild<QSlider*>("sliderTwo")->setValue(75);
        dialog.findChild<QCheckBox*>("cbTimeTwo")->click();
        QVERIFY(Messages().isEmpty());
        // A screenshot is saved for one data row only, so both rows do not write the same file.
        if (port == 0)
            Test::SaveScreenshot(&dialog, "brightness_dialog");
        dialog.findChild<QPushButton*>("OK")->click();
        QTRY_COMPARE_WITH_TIMEOUT(tips->text(), QStringLiteral("Set Bright Success!"), 10000);
    }
    // What the controller holds now.
    QCOMPARE(OperateBrightnessXml::GetPortTypeList(rig.Held(id)), sections);
    OperateBrightnessXml held;
    // The plan is read back from the section that matches the chosen port: "Two" for port 2,
    // otherwise "One".
    QVERIFY(held.read(rig.Held(id), port == 2 ? "Two" : "One"));
    QCOMPARE(held.GetAttribute("bs_setting"), QStringLiteral("bs_custom"));
    // The two checked strategies become two entries in the list.
    QCOMPARE(held.lists().value("BrightSettingList")->count(), 2);

    // A new dialog reads it back and shows it.
    KBrightSetting again(false, false, nullptr, &rig.search);
    again.show();
    QTRY_COMPARE_WITH_TIMEOUT(again.findChild<QLabel*>("Tips")->text(),
                              QStringLiteral("Get Bright Success!"), 10000);
    // After a port-2 send the second dialog opens on index 1, so index 2 is then selected to show
    // that port's plan.
    QCOMPARE(again.findChild<QComboBox*>("cmbNetPort")->currentIndex(), port == 2 ? 1 : 0);
    if (port == 2)
        again.findChild<QComboBox*>("cmbNetPort")->setCurrentIndex(2);
    QCOMPARE(again.findChild<KListWidget*>("listWidgetOpt")->currentRow(),
             int(KBrightSetting::ModeCustom));
    const QList<Strategy> shown = again.strategies();
    // The two sent strategies come back, followed by a third row that is shown unchecked.
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown.at(0).start, QTime(8, 0));
    QCOMPARE(shown.at(0).end, QTime(12, 0));
    QCOMPARE(shown.at(0).brightness, 40);
    QCOMPARE(shown.at(1).start, QTime(18, 30));
    QCOMPARE(shown.at(1).brightness, 75);
    QCOMPARE(shown.at(2).checked, 0);
}

void TestKBrightSetting::exportModeWritesThePlanForTheDisk()
{
    // The file is removed first so that the checks see only what this OK writes.
    const QString file = KAppConfig::WorkDir() + "luminance_file";
    QFile::remove(file);
    KSearchService none;
    KBrightSetting dialog(true, true, nullptr, &none);
    dialog.show();
    // In this mode the port choice is disabled, and OK closes the dialog after writing the plan to
    // the work directory rather than sending it.
    QVERIFY(!dialog.findChild<QComboBox*>("cmbNetPort")->isEnabled());
    dialog.findChild<QSlider*>("sliderDefaultBrightness")->setValue(55);
    dialog.findChild<QPushButton*>("OK")->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(OperateBrightnessXml::GetPortTypeList(file),
             (QStringList{"Distinguish", "One", "Two"}));
    // Each port section gets the same default-mode plan with the slider's brightness of 55.
    for (const char* section : {"One", "Two"}) {
        OperateBrightnessXml plan;
        QVERIFY(plan.read(file, section));
        QCOMPARE(plan.GetAttribute("bs_setting"), QStringLiteral("bs_default"));
        QCOMPARE(plan.GetAttribute("bs_default_brightness"), QStringLiteral("55"));
    }
}

void TestKBrightSetting::aPlanThatFailsItsCheckIsNotSent_data()
{
    QTest::addColumn<QByteArray>("rows");
    QTest::addColumn<QString>("message");
    // This is a ListItem template. Its %1 and %2 placeholders are replaced by plain byte
    // replacement, so 08:00 to 12:00 and 11:00 to 13:00 form two rows that overlap by an hour.
    const QByteArray row = "            <ListItem Check=\"1\" StartTime=\"%1\" EndTime=\"%2\" "
                           "Brightness=\"50\"/>\n";
    QTest::newRow("overlapping strategies")
        << QByteArray(row).replace("%1", "08:00:00").replace("%2", "12:00:00") +
               QByteArray(row).replace("%1", "11:00:00").replace("%2", "13:00:00")
        << "Time Strategy 1 and Time Strategy 2 have overlap region. Please reset!";
    // An empty list means no strategy is checked, which fails the check with the selection prompt.
    QTest::newRow("nothing checked") << QByteArray() << "Please select one or more of the time!";
}

// A custom plan the check refuses stays on this side: the controller keeps what it had.
void TestKBrightSetting::aPlanThatFailsItsCheckIsNotSent()
{
    QFETCH(QByteArray, rows);
    QFETCH(QString, message);
    Rig rig("KY-C16");
    QVERIFY(rig.Found());
    const QString id = rig.search.Devices().first().id;
    // The device's state directory is created so that the plan can be put in place before the
    // dialog reads it from the controller.
    QDir().mkpath(rig.state.path() + "/" + id);
    // The plan is kept byte for byte, so the end of the test can compare the whole file against
    // it.
    const QByteArray plan = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Node>\n"
                            "    <PortType name=\"One\">\n"
                            "        <Attribute Name=\"bs_setting\">bs_custom</Attribute>\n"
                            "        <List Name=\"BrightSettingList\">\n" +
                            rows + "        </List>\n    </PortType>\n</Node>\n";
    QFile held(rig.Held(id));
    QVERIFY(held.open(QIODevice::WriteOnly));
    held.write(plan);
    held.close();

    KBrightSetting dialog(false, false, nullptr, &rig.search);
    dialog.show();
    auto* tips = dialog.findChild<QLabel*>("Tips");
    QTRY_COMPARE_WITH_TIMEOUT(tips->text(), QStringLiteral("Get Bright Success!"), 10000);
    QCOMPARE(dialog.findChild<KListWidget*>("listWidgetOpt")->currentRow(),
             int(KBrightSetting::ModeCustom));
    dialog.findChild<QPushButton*>("OK")->click();
    QCOMPARE(Messages(), QStringList{message});
    // The 300 ms wait gives any send time to happen. The tips label stays empty and OK stays
    // enabled, because no transfer started.
    QTest::qWait(300);
    QVERIFY(tips->text().isEmpty());
    QVERIFY(dialog.findChild<QPushButton*>("OK")->isEnabled());
    QFile after(rig.Held(id));
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), plan);
}

KESTROVA_TEST_MAIN(TestKBrightSetting)
#include "tst_kbrightsetting.moc"
