// The send dialog and its queue without the generator: a stand-in answers the requests for
// file sets, so the cases around generation (late answers, failures, closing) can be played
// in any order.

#include "kclustersend.h"
#include "kcontrollernode.h"
#include "kemulatorrig.h"
#include "kprompt.h"
#include "ksendqueue.h"
#include "ktestmain.h"
#include "ktranslation.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>

using namespace Ky;
using namespace Ky::Test;

namespace {

// Column of each device row in the dialog's tree that holds the per-controller result text and its
// colour; every result check reads column 3 of a DeviceItem row.
constexpr int kResultColumn = 3;

// Resolves an error code through the same translation lookup the dialog uses, so expectations
// follow the active translation instead of fixed strings.
QString Text(int code)
{
    return KTranslation::instance()->translateFromErrorCode(code);
}

// Builds a screen node owned by the caller, with one DevInfo per id whose display name is "name of
// " plus the id. An empty list gives a screen with no controllers.
std::unique_ptr<KControllerNode> Screen(const QString& name, const QStringList& associated)
{
    auto screen = std::make_unique<KControllerNode>();
    screen->set_name(name);
    screen->SetDeviceModel(QStringLiteral("Q743"));
    QList<DevInfo> devices;
    for (const QString& id : associated)
        devices << DevInfo{QStringLiteral("name of ") + id, id};
    screen->SetDevAssociation(devices);
    return screen;
}

// Records the dialog's requests for file sets instead of generating.
struct Requests
{
    // Connects with the dialog as context, so the lambda goes away with the dialog. Only the last
    // pointers received are kept. The lists belong to the dialog: tests fill them and hand them
    // back through NodeReady, playing the generator's part.
    explicit Requests(KClusterSend* dialog)
    {
        QObject::connect(dialog, &KClusterSend::AskSendReady, dialog,
                         [this](QList<KNode*>* s, QList<QList<KSendFileInfo>*>* l) {
                             screens = s;
                             lists = l;
                         });
    }
    // Stays null until the dialog asks, which lets a test prove that no request went out.
    QList<KNode*>* screens = nullptr;
    QList<QList<KSendFileInfo>*>* lists = nullptr;
};

// Finds the button by object name anywhere under the dialog and clicks at its centre. QVERIFY2
// reports the name when no such button exists.
void Click(QWidget* dialog, const char* name)
{
    auto* button = dialog->findChild<QAbstractButton*>(QLatin1String(name));
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

} // namespace

class TestKClusterSend : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();

    void nothingChosenIsSaidSo();
    void failedGenerationShowsItsCauseOnThatScreensDevices();
    void cancelDuringGenerationEndsEveryDevice();
    void closingWhileGeneratingWaitsForTheAnswer();
    void queueKeepsToItsBound();

private:
    // A dialog over m_nodes and the empty table, shown; it deletes itself when closed.
    KClusterSend* Open();

    KSearchService m_search; // never started: an empty table
    // Screens handed to each dialog by pointer. The unique_ptrs in each test own the nodes, so
    // they must outlive the dialog that points to them.
    QList<KNode*> m_nodes;
};

void TestKClusterSend::initTestCase()
{
    // Prompts are not shown as boxes, so tests read what was said from Prompt::Records.
    Prompt::SetInteractive(false);
}

void TestKClusterSend::init()
{
    // Each test starts with no recorded prompts, so record counts cover only that test. It also
    // starts with no nodes, because the previous test's nodes are already freed.
    Prompt::Reset();
    m_nodes.clear();
}

KClusterSend* TestKClusterSend::Open()
{
    // Parentless and shown. Search service and nodes are set before show.
    auto* dialog = new KClusterSend;
    dialog->SetSearchService(&m_search);
    dialog->set_nodes(&m_nodes);
    dialog->show();
    return dialog;
}

void TestKClusterSend::nothingChosenIsSaidSo()
{
    // First half: a screen with no associated controllers leaves SendButton disabled from the
    // start.
    auto screen = Screen("Hall", {});
    m_nodes << screen.get();
    KClusterSend* dialog = Open();
    // Without controllers there is nothing to send.
    QVERIFY(!dialog->findChild<QPushButton*>("SendButton")->isEnabled());
    delete dialog;

    // Second half: the one controller starts checked. Toggling SelectAll on and then off leaves
    // nothing checked, so Send prompts once and emits no AskSendReady.
    auto other = Screen("Door", {"Q743-1"});
    m_nodes = {other.get()};
    dialog = Open();
    Requests asked(dialog);
    QCOMPARE(dialog->DeviceItem("Q743-1")->checkState(0), Qt::Checked);
    Click(dialog, "SelectAll"); // on
    Click(dialog, "SelectAll"); // off
    Click(dialog, "SendButton");
    QCOMPARE(Prompt::Records().size(), 1);
    QCOMPARE(Prompt::Records().first().text, QStringLiteral("Please select a device!"));
    QVERIFY(!asked.screens);
    delete dialog;
}

// One screen's set could not be made: its controllers show why, in red; the other screen's
// controller goes on (and, not being found, ends with the text for that).
void TestKClusterSend::failedGenerationShowsItsCauseOnThatScreensDevices()
{
    auto broken = Screen("Broken", {"Q743-1", "Q743-2"});
    auto good = Screen("Good", {"Q743-3"});
    m_nodes << broken.get() << good.get();
    // Declared after broken and good, so it is destroyed before the nodes it points to.
    std::unique_ptr<KClusterSend> open(Open());
    KClusterSend& dialog = *open;
    Requests asked(&dialog);
    QSignalSpy finished(&dialog, &KClusterSend::SendFinished);
    Click(&dialog, "SendButton");
    // One request covers both screens in m_nodes order, so lists->at(0) is Broken's and
    // lists->at(1) is Good's. Until answered, every device shows "Generating...".
    QVERIFY(asked.screens && asked.lists);
    QCOMPARE(*asked.screens, m_nodes);
    QCOMPARE(dialog.DeviceItem("Q743-1")->text(kResultColumn), QStringLiteral("Generating..."));
    // The failure text is copied to both of Broken's controllers and coloured pure red. Sending
    // goes on because Good's answer is still pending.
    dialog.NodeReady(broken.get(), asked.lists->at(0),
                     KStatus::failure("The media file /x/a.png is missing."));
    for (const char* id : {"Q743-1", "Q743-2"}) {
        QCOMPARE(dialog.DeviceItem(id)->text(kResultColumn),
                 QStringLiteral("The media file /x/a.png is missing."));
        QCOMPARE(dialog.DeviceItem(id)->foreground(kResultColumn).color(), QColor(255, 0, 0));
    }
    QVERIFY(dialog.Sending());
    // A file entry whose path does not exist and a 32-character string in the hash slot. Its
    // controller is also absent from the never-started search table, so it ends with the text of
    // code 21.
    asked.lists->at(1)->append({"/nowhere/config.boo", QString(32, 'a')});
    dialog.NodeReady(good.get(), asked.lists->at(1));
    // The send ends asynchronously, hence the retrying compare.
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(dialog.DeviceItem("Q743-3")->text(kResultColumn), Text(21));
    // Three controllers in all: two failed at generation and one at sending, so none received the
    // program.
    QCOMPARE(dialog.findChild<QLabel*>("Summary")->text(),
             QStringLiteral("0 of 3 controllers received the program."));
}

void TestKClusterSend::cancelDuringGenerationEndsEveryDevice()
{
    auto screen = Screen("Hall", {"Q743-1", "Q743-2"});
    m_nodes << screen.get();
    std::unique_ptr<KClusterSend> open(Open());
    KClusterSend& dialog = *open;
    Requests asked(&dialog);
    QSignalSpy finished(&dialog, &KClusterSend::SendFinished);
    Click(&dialog, "SendButton");
    // Cancel while the request is unanswered. SendFinished arrives at once, without waiting, and
    // both devices get the text of code 17.
    Click(&dialog, "CancelButton");
    QCOMPARE(finished.size(), 1);
    for (const char* id : {"Q743-1", "Q743-2"})
        QCOMPARE(dialog.DeviceItem(id)->text(kResultColumn), Text(17));
    // The late answer starts nothing.
    asked.lists->at(0)->append({"/nowhere/config.boo", QString(32, 'a')});
    // The lists are still reachable after cancel. Answering them must neither restart sending nor
    // emit a second SendFinished.
    dialog.NodeReady(screen.get(), asked.lists->at(0));
    // Gives queued events 50 ms to run before checking that nothing changed.
    QTest::qWait(50);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(dialog.DeviceItem("Q743-1")->text(kResultColumn), Text(17));
    QVERIFY(!dialog.Sending());
}

// The generator writes into the dialog's lists from its thread: a dialog closed meanwhile
// stays (hidden) until the answer came, then goes.
void TestKClusterSend::closingWhileGeneratingWaitsForTheAnswer()
{
    auto screen = Screen("Hall", {"Q743-1"});
    m_nodes << screen.get();
    KClusterSend* dialog = Open();
    Requests asked(dialog);
    Click(dialog, "SendButton");
    // Becomes null once the dialog is deleted, which shows whether it deleted itself.
    QPointer<KClusterSend> alive(dialog);
    Click(dialog, "CloseButton");
    // Lets any deferred deletion run. The dialog must still exist, only hidden, because the
    // generator may still write into its lists.
    QTest::qWait(50);
    QVERIFY(alive);
    QVERIFY(!dialog->isVisible());
    asked.lists->at(0)->append({"/nowhere/config.boo", QString(32, 'a')});
    // Only after this answer may the dialog delete itself; QTRY waits for that.
    dialog->NodeReady(screen.get(), asked.lists->at(0));
    QTRY_VERIFY(!alive);
}

// Four controllers, at most two at a time; each ends once.
void TestKClusterSend::queueKeepsToItsBound()
{
    // Four emulated controllers on a private port. The search polls every 100 ms and has up to 10
    // s to see all four.
    Emulator sim({"--count", "4", "--model", "Q743", "--rate", "400000"});
    QVERIFY(sim.Ready());
    KSearchService search;
    search.SetSearchPort(sim.port);
    search.SetInterval(100);
    search.start();
    QTRY_COMPARE_WITH_TIMEOUT(search.Devices().size(), 4, 10000);
    QTemporaryDir dir;
    // 200000 bytes of payload in a file named after its MD5 hex digest. The same digest is passed
    // with the path in SetFiles.
    const QByteArray content(200000, 'k');
    const QString md5 = QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex();
    QFile file(dir.filePath(md5 + ".bin"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    KSendQueue queue;
    queue.SetSearchService(&search);
    queue.SetMaxParallel(2);
    int running = 0, most = 0;
    QList<int> ended;
    // running counts Started minus Finished and most keeps its peak. With four jobs and a bound of
    // 2, a peak of exactly 2 shows the bound is used and never exceeded.
    connect(&queue, &KSendQueue::Started, this, [&] { most = qMax(most, ++running); });
    connect(&queue, &KSendQueue::Finished, this, [&](int job, int status) {
        --running;
        ended << job;
        QCOMPARE(status, 0);
    });
    QSignalSpy idle(&queue, &KSendQueue::Idle);
    // Each device gets a job from Add and its file list at once. The expected ids 0 to 3 assume
    // Add numbers jobs from zero.
    for (const KDeviceInfo& device : search.Devices())
        queue.SetFiles(queue.Add(device.id), {{file.fileName(), md5}});
    QVERIFY(idle.wait(30000));
    QCOMPARE(most, 2);
    // Finish order varies with timing, so ids are sorted before checking that each job ended
    // exactly once.
    std::sort(ended.begin(), ended.end());
    QCOMPARE(ended, QList<int>({0, 1, 2, 3}));
}

KESTROVA_TEST_MAIN(TestKClusterSend)
#include "tst_kclustersend.moc"
