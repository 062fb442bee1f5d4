// The main window and the controllers on the network: the status line follows the device
// search, the new-screen dialog offers the controllers found, and the send and association
// entries open their dialogs.

#include "kclustersend.h"
#include "kcontrollernode.h"
#include "kemulatorrig.h"
#include "kprompt.h"
#include "krelevance.h"
#include "kscreensetting.h"
#include "ktestmain.h"
#include "kticker.h"
#include "ktreewidget.h"
#include "kwindowdriver.h"
#include "kworkbench.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

using namespace Ky;
using namespace Ky::Test;

namespace {

void ClickButton(QWidget* dialog, const char* name)
{
    auto* button = dialog->findChild<QPushButton*>(QLatin1String(name));
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

class TestKWorkbenchDevices : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void newScreenDialogOffersTheControllersFound();
    void sendAndAssociationOpenTheirDialogs();
    void statusLineFollowsTheSearch();

private:
    std::unique_ptr<Emulator> m_sim;
};

void TestKWorkbenchDevices::initTestCase()
{
    Prompt::SetInteractive(false);
    m_sim = std::make_unique<Emulator>(QStringList{"--count", "2", "--model", "Q743"});
    QVERIFY(m_sim->Ready());
    // The window's search goes to this emulator.
    qputenv("KESTROVA_SEARCH_PORT", QByteArray::number(m_sim->port));
}

void TestKWorkbenchDevices::cleanupTestCase()
{
    KWorkbench::Destroy();
}

void TestKWorkbenchDevices::newScreenDialogOffersTheControllersFound()
{
    KWorkbench* window = KWorkbench::instance();
    // The first start asks for a screen before anything is found; it cannot be cancelled.
    QTRY_VERIFY_WITH_TIMEOUT(Shown<KScreenSetting>(), 5000);
    ClickButton(Shown<KScreenSetting>(), "OK");
    QTRY_VERIFY(!Shown<KScreenSetting>());
    QTRY_VERIFY_WITH_TIMEOUT(KSearchService::GetInstance()->Devices().size() == 2, 10000);

    PickFromMenu(window->Menu("file"), window->Action("new"));
    QTRY_VERIFY(Shown<KScreenSetting>());
    auto* found = Shown<KScreenSetting>()->findChild<QComboBox*>("ExistingDevice");
    QVERIFY(found);
    QCOMPARE(found->count(), 2);
    QStringList names{found->itemText(0), found->itemText(1)};
    names.sort();
    QCOMPARE(names, QStringList({"Controller 1", "Controller 2"}));
    // Choosing one takes its model and size, and the new screen is associated with it.
    found->setFocus();
    QTest::keyClick(found, Qt::Key_Down);
    const QString id = Shown<KScreenSetting>()->findChild<QLabel*>("DeviceId")->text();
    QVERIFY(id.startsWith("Q743-10000"));
    ClickButton(Shown<KScreenSetting>(), "OK");
    QTRY_VERIFY(!Shown<KScreenSetting>());
    KControllerNode* screen = KTreeWidget::instance()->Screens().last();
    QCOMPARE(screen->GetDeviceModel(), QStringLiteral("Q743"));
    QCOMPARE(screen->size(), QSize(128, 64));
    QList<DevInfo> associated;
    screen->GetDevAssociation(associated);
    QCOMPARE(associated.size(), 1);
    QCOMPARE(associated.first().id, id);
}

void TestKWorkbenchDevices::sendAndAssociationOpenTheirDialogs()
{
    KWorkbench* window = KWorkbench::instance();
    QCOMPARE(KTreeWidget::instance()->Screens().size(), 2);

    // The menu entry sends every screen; only the second one's model is on the network.
    PickFromMenu(window->Menu("control"), window->Action("send"));
    QTRY_VERIFY(Shown<KClusterSend>());
    KClusterSend* send = Shown<KClusterSend>();
    QCOMPARE(send->DeviceList()->topLevelItemCount(), 2);
    QCOMPARE(send->DeviceList()->topLevelItem(0)->childCount(), 0);
    QTRY_COMPARE(send->DeviceList()->topLevelItem(1)->childCount(), 2);
    // The associated controller comes first, chosen.
    QCOMPARE(send->DeviceList()->topLevelItem(1)->child(0)->checkState(0), Qt::Checked);
    QCOMPARE(send->DeviceList()->topLevelItem(1)->child(1)->checkState(0), Qt::Unchecked);
    QPointer<KClusterSend> closed(send);
    ClickButton(send, "CloseButton");
    QTRY_VERIFY(!closed);

    // The send button sends the current screen (the new one) and marks it.
    QTest::mouseClick(window->ToolBarSendBtn(), Qt::LeftButton);
    QTRY_VERIFY(Shown<KClusterSend>());
    send = Shown<KClusterSend>();
    QCOMPARE(send->DeviceList()->topLevelItemCount(), 1);
    QTreeWidgetItem* group = send->DeviceList()->topLevelItem(0);
    QCOMPARE(group->text(1), QStringLiteral("Q743"));
    QCOMPARE(send->DeviceList()->currentItem(), group);
    QVERIFY(group->font(0).bold());
    closed = send;
    ClickButton(send, "CloseButton");
    QTRY_VERIFY(!closed);

    PickFromMenu(window->Menu("control"), window->Action("devicebind_setting"));
    QTRY_VERIFY(Shown<KRelevance>());
    KRelevance* association = Shown<KRelevance>();
    // The current screen is shown: one controller associated, the other one found.
    QCOMPARE(association->ScreenChoice()->count(), 2);
    QCOMPARE(association->ScreenChoice()->currentIndex(), 1);
    QCOMPARE(association->AssociatedList()->count(), 1);
    QCOMPARE(association->FoundList()->count(), 1);
    ClickButton(association, "CancelButton");
    QTRY_VERIFY(!Shown<KRelevance>());
}

void TestKWorkbenchDevices::statusLineFollowsTheSearch()
{
    KTicker* line = KWorkbench::instance()->StatusLine();
    QTRY_VERIFY_WITH_TIMEOUT(line->text().startsWith("Device Connect:[Controller "), 10000);
    QVERIFY(line->text().contains(":Q743-10000"));
    QCOMPARE(line->palette().color(QPalette::Active, QPalette::WindowText), QColor(0, 0, 255));
    m_sim->Kill();
    QTRY_VERIFY_WITH_TIMEOUT(line->text().startsWith("Device Disconnect:[Controller "), 10000);
    QCOMPARE(line->palette().color(QPalette::Active, QPalette::WindowText), QColor(255, 0, 0));
}

KESTROVA_TEST_MAIN(TestKWorkbenchDevices)
#include "tst_kworkbench_devices.moc"
