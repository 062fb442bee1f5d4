// The new-screen dialog driven through its fields and buttons, with the controller models of
// the real screen plug-in.

#include "kpluginmanager.h"
#include "kprompt.h"
#include "kscreensetting.h"
#include "ktestmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>

using Ky::KScreenSetting;
using Ky::Prompt;
using Ky::ScreenSettingInfo;

namespace {

// Every model entry carries this plug-in type as its item data, and the emitted info reports it.
const QString kScreenType = QStringLiteral("KY_Screen_Plugin");

template <typename T> T* Field(QWidget* dialog, const char* name)
{
    // The child is looked up by object name. If the widget is missing, the name is logged and
    // nullptr is returned.
    auto* widget = dialog->findChild<T*>(QLatin1String(name));
    if (!widget)
        qWarning("no field %s", name);
    return widget;
}

// Replaces the field's text as an operator would: select everything and type.
void Type(QSpinBox* box, int value)
{
    // Because the text is typed, a value such as -700 passes through the spin box's validator and
    // editing signals just as operator input would.
    box->selectAll();
    QTest::keyClicks(box, QString::number(value));
}

void ChooseModel(QWidget* dialog, const QString& model)
{
    auto* models = Field<QComboBox>(dialog, "DevType");
    // A model that is not in the list fails the check before any keys are sent.
    const int index = models->findText(model);
    QVERIFY2(index >= 0, qPrintable(model));
    models->setFocus();
    // Walk the list with the keyboard, as the operator does with the closed combo box.
    while (models->currentIndex() != index)
        QTest::keyClick(models, models->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
}

ScreenSettingInfo Emitted(const QSignalSpy& spy)
{
    // The first argument of the first CreateScreen emission is returned. If nothing was emitted, a
    // default-constructed info is returned, so the checks that follow fail on their values.
    return spy.isEmpty() ? ScreenSettingInfo{} : spy.first().first().value<ScreenSettingInfo>();
}

} // namespace

class TestKScreenSetting : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    // The prompt record is cleared before each test, so the record counts in edit mode cover only
    // that test.
    void init() { Prompt::Reset(); }

    void defaults();
    void okRoundsDownToEvenSizes_data();
    void okRoundsDownToEvenSizes();
    void pixelBudgetLimitsTheEditedSide_data();
    void pixelBudgetLimitsTheEditedSide();
    void modelSetsTheSizeLimits();
    void positionKeepsOnePixelVisible_data();
    void positionKeepsOnePixelVisible();
    void cannotCancelWhenNotAllowed_data();
    void cannotCancelWhenNotAllowed();
    void cancelClosesWithoutEmitting();
    void editModeHidesDeviceChoiceAndSelectsModel();
    void editModeAsksOnlyWhenTheSizeChanges_data();
    void editModeAsksOnlyWhenTheSizeChanges();
    void foundControllerFillsModelAndSize();
    void centresOnItsParent();
};

void TestKScreenSetting::initTestCase()
{
    // Registering the type lets QSignalSpy store the ScreenSettingInfo argument of CreateScreen.
    qRegisterMetaType<ScreenSettingInfo>();
    Prompt::SetInteractive(false);
    // Every test needs the screen plug-in's controller models, so the run stops here if the
    // plug-in is missing.
    QVERIFY2(Ky::KPluginManager::instance()->GetControllerPlugin(kScreenType),
             "the screen plug-in did not load");
}

void TestKScreenSetting::defaults()
{
    QPointer<KScreenSetting> dialog = new KScreenSetting;
    dialog->show();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Screen Parameters Setting"));
    QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(dialog->testAttribute(Qt::WA_ShowModal));
    QVERIFY(dialog->CanCancel());

    auto* models = Field<QComboBox>(dialog, "DevType");
    // The model list must hold exactly these five names in this order, and each must carry the
    // plug-in type.
    const QStringList expected{"Q741", "Q742", "Q743", "V7", "N5"};
    QCOMPARE(models->count(), int(expected.size()));
    for (int i = 0; i < models->count(); ++i) {
        QCOMPARE(models->itemText(i), expected.at(i));
        QCOMPARE(models->itemData(i).toString(), kScreenType);
    }
    QCOMPARE(models->currentIndex(), 0);
    QVERIFY(!Field<QWidget>(dialog, "Info")->property("plainText").toString().isEmpty());
    QVERIFY(!Field<QLabel>(dialog, "Pixmap")->pixmap().isNull());

    QCOMPARE(Field<QSpinBox>(dialog, "X")->value(), 640);
    QCOMPARE(Field<QSpinBox>(dialog, "Y")->value(), 480);
    QCOMPARE(Field<QSpinBox>(dialog, "X")->minimum(), -4096);
    QCOMPARE(Field<QSpinBox>(dialog, "Width")->value(), 640);
    QCOMPARE(Field<QSpinBox>(dialog, "Height")->value(), 480);

    // No device search yet: the list is empty and says so.
    auto* existing = Field<QComboBox>(dialog, "ExistingDevice");
    QCOMPARE(existing->count(), 0);
    QVERIFY(existing->isVisible());
    QVERIFY(!existing->placeholderText().isEmpty());
    QVERIFY(!Field<QCheckBox>(dialog, "UseDev")->isChecked());

    Ky::Test::SaveScreenshot(dialog.data(), QStringLiteral("kscreensetting"));
    // The dialog has WA_DeleteOnClose set, so closing it also deletes it.
    dialog->close();
}

void TestKScreenSetting::okRoundsDownToEvenSizes_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("evenWidth");
    QTest::addColumn<int>("evenHeight");
    QTest::newRow("both odd") << 641 << 481 << 640 << 480;
    QTest::newRow("already even") << 640 << 480 << 640 << 480;
    QTest::newRow("smallest odd") << 41 << 41 << 40 << 40;
    QTest::newRow("odd width only") << 1025 << 256 << 1024 << 256;
}

void TestKScreenSetting::okRoundsDownToEvenSizes()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QPointer<KScreenSetting> dialog = new KScreenSetting;
    QSignalSpy spy(dialog.data(), &KScreenSetting::CreateScreen);
    dialog->show();
    Type(Field<QSpinBox>(dialog, "Width"), width);
    Type(Field<QSpinBox>(dialog, "Height"), height);
    QTest::mouseClick(Field<QPushButton>(dialog, "OK"), Qt::LeftButton);

    QCOMPARE(spy.count(), 1);
    const ScreenSettingInfo info = Emitted(spy);
    QTEST(info.width, "evenWidth");
    QTEST(info.height, "evenHeight");
    // When nothing else is chosen, the model is the first entry, Q741, and no device id is set.
    QCOMPARE(info.model, QStringLiteral("Q741"));
    QCOMPARE(info.plugin_type, kScreenType);
    QVERIFY(info.device_id.isEmpty());
    QVERIFY(!info.editing);
    // The deletion on close is deferred, so the test waits until the QPointer becomes null.
    QTRY_VERIFY(dialog.isNull()); // closed and deleted
}

void TestKScreenSetting::pixelBudgetLimitsTheEditedSide_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("editWidth"); // which side the operator types last
    QTest::addColumn<int>("other");
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("result");
    // Budgets: Q741 655,360 and Q742 1,310,720 pixels.
    QTest::newRow("Q742 width over budget") << "Q742" << true << 1000 << 1400 << 1310;
    QTest::newRow("Q741 width over budget") << "Q741" << true << 1000 << 1200 << 655;
    QTest::newRow("Q741 height over budget") << "Q741" << false << 4000 << 400 << 163;
    QTest::newRow("Q741 exactly at budget") << "Q741" << true << 640 << 1024 << 1024;
}

void TestKScreenSetting::pixelBudgetLimitsTheEditedSide()
{
    QFETCH(QString, model);
    QFETCH(bool, editWidth);
    QFETCH(int, other);
    QFETCH(int, typed);
    QFETCH(int, result);
    QPointer<KScreenSetting> dialog = new KScreenSetting;
    QSignalSpy spy(dialog.data(), &KScreenSetting::CreateScreen);
    dialog->show();
    ChooseModel(dialog, model);
    auto* edited = Field<QSpinBox>(dialog, editWidth ? "Width" : "Height");
    auto* fixed = Field<QSpinBox>(dialog, editWidth ? "Height" : "Width");
    Type(fixed, other);
    // The other side keeps what was typed, so only the side edited last is cut back.
    QCOMPARE(fixed->value(), other);
    Type(edited, typed);
    // Return in the field ends the editing (the rule runs), then runs OK.
    QTest::keyClick(edited, Qt::Key_Return);
    QCOMPARE(edited->value(), result);
    QCOMPARE(spy.count(), 1);
    const ScreenSettingInfo info = Emitted(spy);
    QCOMPARE(info.model, model);
    // The emitted size is the limited value made even. For example, Q741's 655 is emitted as 654.
    QCOMPARE(editWidth ? info.width : info.height, result - result % 2);
}

void TestKScreenSetting::modelSetsTheSizeLimits()
{
    QPointer<KScreenSetting> dialog = new KScreenSetting;
    dialog->show();
    auto* width = Field<QSpinBox>(dialog, "Width");
    auto* height = Field<QSpinBox>(dialog, "Height");
    ChooseModel(dialog, QStringLiteral("V7")); // 16 x 8 to 2048 x 256, 196,608 pixels
    QCOMPARE(width->maximum(), 2048);
    QCOMPARE(height->maximum(), 256);
    QCOMPARE(width->minimum(), 16);
    QCOMPARE(height->minimum(), 8);
    // Choosing V7 pulls the height of 480 down to its 256 maximum, and the pixel product stays
    // within the model's budget.
    QCOMPARE(height->value(), 256);
    QVERIFY(qint64(width->value()) * height->value() <= 196608);
    ChooseModel(dialog, QStringLiteral("Q743"));
    QCOMPARE(height->maximum(), 4096);
    dialog->close();
}

void TestKScreenSetting::positionKeepsOnePixelVisible_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("expectedX");
    QTest::addColumn<int>("expectedY");
    // For a 640 × 480 screen, positions are kept so that at least one column or row stays on the
    // display. An x of -700 or -640 becomes -639, a y of -4096 becomes -479, and on-screen values
    // pass unchanged.
    QTest::newRow("x far left") << -700 << 0 << -639 << 0;
    QTest::newRow("x exactly off") << -640 << 10 << -639 << 10;
    QTest::newRow("one column visible") << -639 << 10 << -639 << 10;
    QTest::newRow("y far up") << 5 << -4096 << 5 << -479;
    QTest::newRow("both on screen") << 100 << 200 << 100 << 200;
}

void TestKScreenSetting::positionKeepsOnePixelVisible()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QPointer<KScreenSetting> dialog = new KScreenSetting;
    QSignalSpy spy(dialog.data(), &KScreenSetting::CreateScreen);
    dialog->show();
    Type(Field<QSpinBox>(dialog, "X"), x);
    Type(Field<QSpinBox>(dialog, "Y"), y);
    // Enter pressed on the dialog emits CreateScreen just as the OK button does.
    QTest::keyClick(dialog.data(), Qt::Key_Enter);
    QCOMPARE(spy.count(), 1);
    const ScreenSettingInfo info = Emitted(spy);
    QCOMPARE(info.width, 640);
    QCOMPARE(info.height, 480);
    QTEST(info.x, "expectedX");
    QTEST(info.y, "expectedY");
}

void TestKScreenSetting::cannotCancelWhenNotAllowed_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("escape") << "escape";
    QTest::newRow("close button") << "close";
    QTest::newRow("cancel button") << "cancel";
}

void TestKScreenSetting::cannotCancelWhenNotAllowed()
{
    QFETCH(QString, way);
    QPointer<KScreenSetting> dialog = new KScreenSetting;
    QSignalSpy spy(dialog.data(), &KScreenSetting::CreateScreen);
    // Cancelling is forbidden before the dialog is shown. Each of the three ways out must then
    // leave it open and silent.
    dialog->SetCanCancel(false);
    dialog->show();
    if (way == QLatin1String("escape"))
        QTest::keyClick(dialog.data(), Qt::Key_Escape);
    else if (way == QLatin1String("close"))
        dialog->close(); // what the window's close button does
    else
        QTest::mouseClick(Field<QPushButton>(dialog, "Cancel"), Qt::LeftButton);
    // Pending events are processed so that a deferred deletion would already have nulled the
    // QPointer if the dialog had closed.
    QCoreApplication::processEvents();
    QVERIFY(!dialog.isNull());
    QVERIFY(dialog->isVisible());
    QCOMPARE(spy.count(), 0);

    // OK stays the way out.
    QTest::mouseClick(Field<QPushButton>(dialog, "OK"), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QTRY_VERIFY(dialog.isNull());
}

void TestKScreenSetting::cancelClosesWithoutEmitting()
{
    QPointer<KScreenSetting> dialog = new KScreenSetting;
    QSignalSpy spy(dialog.data(), &KScreenSetting::CreateScreen);
    dialog->show();
    // Escape closes and deletes the dialog when cancelling is allowed, without emitting
    // CreateScreen.
    QTest::keyClick(dialog.data(), Qt::Key_Escape);
    QTRY_VERIFY(dialog.isNull());
    QCOMPARE(spy.count(), 0);
}

void TestKScreenSetting::editModeHidesDeviceChoiceAndSelectsModel()
{
    QPointer<KScreenSetting> dialog = new KScreenSetting;
    ScreenSettingInfo info;
    info.model = QStringLiteral("q742"); // matched without regard to case
    info.width = 320;
    info.height = 160;
    info.x = 12;
    info.y = -3;
    info.editing = true;
    // The info is applied before show. Because editing is true, the device choice, the UseDev box
    // and the device id label are hidden, while the model stays selectable.
    dialog->SetScreenInfo(info);
    dialog->show();
    QVERIFY(!Field<QComboBox>(dialog, "ExistingDevice")->isVisible());
    QVERIFY(!Field<QCheckBox>(dialog, "UseDev")->isVisible());
    QVERIFY(!Field<QLabel>(dialog, "DeviceId")->isVisible());
    QCOMPARE(Field<QComboBox>(dialog, "DevType")->currentText(), QStringLiteral("Q742"));
    QVERIFY(Field<QComboBox>(dialog, "DevType")->isEnabled());
    QCOMPARE(Field<QSpinBox>(dialog, "Width")->value(), 320);
    QCOMPARE(Field<QSpinBox>(dialog, "Height")->value(), 160);
    QCOMPARE(Field<QSpinBox>(dialog, "X")->value(), 12);
    QCOMPARE(Field<QSpinBox>(dialog, "Y")->value(), -3);
    dialog->close();
}

void TestKScreenSetting::editModeAsksOnlyWhenTheSizeChanges_data()
{
    QTest::addColumn<int>("typedWidth");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<int>("emittedWidth");
    QTest::newRow("unchanged") << 320 << false << 320;
    // 321 rounds down to 320, which equals the edited size, so no question is asked. Only 400
    // changes the size and raises the warning, which offers Ok alone. CreateScreen is emitted in
    // every row.
    QTest::newRow("odd, same even size") << 321 << false << 320;
    QTest::newRow("changed") << 400 << true << 400;
}

void TestKScreenSetting::editModeAsksOnlyWhenTheSizeChanges()
{
    QFETCH(int, typedWidth);
    QFETCH(bool, asks);
    QPointer<KScreenSetting> dialog = new KScreenSetting;
    QSignalSpy spy(dialog.data(), &KScreenSetting::CreateScreen);
    ScreenSettingInfo info;
    info.model = QStringLiteral("Q741");
    info.width = 320;
    info.height = 160;
    info.editing = true;
    dialog->SetScreenInfo(info);
    dialog->show();
    Type(Field<QSpinBox>(dialog, "Width"), typedWidth);
    QTest::mouseClick(Field<QPushButton>(dialog, "OK"), Qt::LeftButton);

    const QList<Prompt::Record> records = Prompt::Records();
    QCOMPARE(records.size(), asks ? 1 : 0);
    if (asks) {
        QCOMPARE(records.first().title, QStringLiteral("Warning"));
        QCOMPARE(records.first().text,
                 QStringLiteral("The Screen Size Has Changed, Synchronized To The Project ?"));
        QCOMPARE(records.first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
    QCOMPARE(spy.count(), 1);
    const ScreenSettingInfo emitted = Emitted(spy);
    QTEST(emitted.width, "emittedWidth");
    QCOMPARE(emitted.height, 160);
    QVERIFY(emitted.editing);
}

void TestKScreenSetting::foundControllerFillsModelAndSize()
{
    QPointer<KScreenSetting> dialog = new KScreenSetting;
    QSignalSpy spy(dialog.data(), &KScreenSetting::CreateScreen);
    KScreenSetting::FoundDevice unknown{QStringLiteral("X9-1"),
                                        QStringLiteral("odd"),
                                        QStringLiteral("127.0.0.2"),
                                        QStringLiteral("X9"),
                                        64,
                                        32};
    KScreenSetting::FoundDevice v7{
        QStringLiteral("V7-0042"), QString(), QStringLiteral("127.0.0.3"),
        QStringLiteral("V7"),      512,       128};
    dialog->SetFoundDevices({unknown, v7});
    dialog->show();
    auto* existing = Field<QComboBox>(dialog, "ExistingDevice");
    // X9 is not among the plug-in's models, so that device is not listed. A device with an empty
    // name is listed by its address.
    QCOMPARE(existing->count(), 1); // the model nobody supports is left out
    QCOMPARE(existing->itemText(0), QStringLiteral("127.0.0.3")); // no name: the address
    existing->setFocus();
    QTest::keyClick(existing, Qt::Key_Down); // choosing with the keyboard activates the item
    QCOMPARE(existing->currentIndex(), 0);

    // Activating a device ticks UseDev and fills the model and size from it. It then locks those
    // fields, so they match the device.
    QVERIFY(Field<QCheckBox>(dialog, "UseDev")->isChecked());
    QVERIFY(!Field<QComboBox>(dialog, "DevType")->isEnabled());
    QVERIFY(!Field<QSpinBox>(dialog, "Width")->isEnabled());
    QCOMPARE(Field<QComboBox>(dialog, "DevType")->currentText(), QStringLiteral("V7"));
    QCOMPARE(Field<QSpinBox>(dialog, "Width")->value(), 512);
    QCOMPARE(Field<QSpinBox>(dialog, "Height")->value(), 128);
    QCOMPARE(Field<QLabel>(dialog, "DeviceId")->text(), QStringLiteral("V7-0042"));

    // Unticking gives the fields back.
    Field<QCheckBox>(dialog, "UseDev")->setFocus();
    // Unticking with Space makes the fields editable again, but the device's model, id and size
    // remain in what OK emits.
    QTest::keyClick(Field<QCheckBox>(dialog, "UseDev"), Qt::Key_Space);
    QVERIFY(Field<QSpinBox>(dialog, "Width")->isEnabled());

    QTest::mouseClick(Field<QPushButton>(dialog, "OK"), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    const ScreenSettingInfo info = Emitted(spy);
    QCOMPARE(info.model, QStringLiteral("V7"));
    QCOMPARE(info.device_id, QStringLiteral("V7-0042"));
    QCOMPARE(info.width, 512);
}

void TestKScreenSetting::centresOnItsParent()
{
    QWidget parent;
    // The parent's odd size (1001 × 801) makes the centring use integer division. For example, x =
    // 100 + (1001 - width) / 2.
    parent.setGeometry(100, 50, 1001, 801);
    auto* dialog = new KScreenSetting(&parent);
    const QRect outer = parent.geometry();
    // The dialog is centred when it is constructed, before it is shown.
    QCOMPARE(dialog->x(), outer.x() + (outer.width() - dialog->width()) / 2);
    QCOMPARE(dialog->y(), outer.y() + (outer.height() - dialog->height()) / 2);
    delete dialog;
}

KESTROVA_TEST_MAIN(TestKScreenSetting)

#include "tst_kscreensetting.moc"
