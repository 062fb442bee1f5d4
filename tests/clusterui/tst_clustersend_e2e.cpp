/*
 * End-to-end tests of the cluster send dialog against controller emulators that run as separate
 * processes. Each test starts emulators, points the program's search service at them, builds a
 * screen with noise pictures or a GIF through the tree widget, opens the send dialog through the
 * tree's send action, and drives it by mouse and keyboard. Each controller's outcome is read from
 * its row's result column and compared with the translated text of an error code; the emulator's
 * event log and stored files show what actually travelled. init shows the tree and resets the
 * scripted prompts; cleanup destroys the tree and search singletons and deletes saved projects, so
 * each test starts empty.
 */
#include "kappconfig.h"
#include "kclustersend.h"
#include "kcontentnode.h"
#include "kcontrollernode.h"
#include "kemulatorrig.h"
#include "kgenerator.h"
#include "kgiffixture.h"
#include "kmodel.h"
#include "kpluginmanager.h"
#include "kprompt.h"
#include "krelevance.h"
#include "ktestmain.h"
#include "ktranslation.h"
#include "ktreewidget.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTreeWidget>

using namespace Ky;
using namespace Ky::Test;

namespace {

// Must match the --model every emulator is started with, so its controllers fit the screen.
const QString kModel = QStringLiteral("Q743");
// Column of a device row that holds its result text.
constexpr int kResultColumn = 3;

// Unlike the CLI test's helper, a file that cannot be read gives empty bytes here.
QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The emulator stores each received file under this hex MD5 plus the original suffix, so tests can
// find it by content.
QString Md5Of(const QString& path)
{
    return QCryptographicHash::hash(Bytes(path), QCryptographicHash::Md5).toHex();
}

// Results are compared by the translated text of an error code rather than by literal wording; the
// tests use code 0 as success.
QString Text(int code)
{
    return KTranslation::instance()->translateFromErrorCode(code);
}

// A picture of noise, so it does not compress: about side * side * 3 bytes.
QString NoisePicture(const QString& dir, const QString& name, int side, quint32 seed)
{
    QImage image(side, side, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    // Each pixel is a random value with the alpha byte forced to 0xFF; the fixed seed makes the
    // same picture, and so the same MD5, on every run.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, random.generate() | 0xFF000000u);
    const QString path = dir + "/" + name;
    // The save result is not checked here; cutSendResumes checks the file size itself.
    image.save(path);
    return path;
}

// The send dialog the tree opened last.
KClusterSend* OpenedSendDialog()
{
    const QList<KClusterSend*> dialogs = KTreeWidget::instance()->findChildren<KClusterSend*>();
    // Null when no send dialog exists, which screensNotReadyAreLeftOut counts as no dialog
    // offered.
    return dialogs.isEmpty() ? nullptr : dialogs.last();
}

void Click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

QPushButton* Button(QWidget* dialog, const char* name)
{
    // Looks the button up by object name; null if the dialog has none by that name.
    return dialog->findChild<QPushButton*>(QLatin1String(name));
}

// Checks one controller's box the way the keyboard does: select the row, press space.
void Check(KClusterSend* dialog, QTreeWidgetItem* item)
{
    QTreeWidget* list = dialog->DeviceList();
    list->scrollToItem(item);
    // After scrolling the row into view, the click lands in the middle of column 0 on that row to
    // make it current; the space key then toggles its check state.
    const QPoint name(list->columnViewportPosition(0) + list->columnWidth(0) / 2,
                      list->visualItemRect(item).center().y());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, name);
    QTest::keyClick(list, Qt::Key_Space);
}

QString Result(KClusterSend* dialog, const QString& id)
{
    QTreeWidgetItem* item = dialog->DeviceItem(id);
    // A missing row gives readable text in a failure message instead of a null dereference.
    return item ? item->text(kResultColumn) : QStringLiteral("(no row)");
}

// Sends with every listed controller chosen; true when every one has its result in time.
bool SendToAll(KClusterSend* dialog, int timeoutMs, qint64* elapsed = nullptr)
{
    QCheckBox* all = dialog->findChild<QCheckBox*>("SelectAll");
    // Clicking toggles the box, so it is clicked only when unchecked; a second send through the
    // same dialog keeps every controller chosen.
    if (!all->isChecked())
        Click(all);
    // The spy is attached before the click so a finish that follows at once is still recorded.
    QSignalSpy finished(dialog, &KClusterSend::SendFinished);
    QElapsedTimer timer;
    timer.start();
    Click(Button(dialog, "SendButton"));
    // wait only sees emissions during the wait; the size check also accepts a finish that came
    // while the click was being handled.
    const bool done = finished.wait(timeoutMs) || finished.size() == 1;
    if (elapsed)
        *elapsed = timer.elapsed();
    return done;
}

// A video whose file is still being prepared.
class PendingVideo : public KContentNode
{
public:
    // A content node whose video file is marked not ready, which makes its screen not ready to
    // send.
    PendingVideo() { SetVFileReady(false); }
    QString Type() override { return QStringLiteral("KY_Video_Plugin"); }
};

} // namespace

class TestClusterSend : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void sendLandsTheSetOnThreeControllersAndSkipsItTheSecondTime();
    void cutSendResumes_data();
    void cutSendResumes();
    void everyControllerEndsWithItsResultUnderFaults();
    void killedEmulatorEndsTheSendCleanly();
    void associationRoundTripsThroughTheProjectFile();
    void screensNotReadyAreLeftOut_data();
    void screensNotReadyAreLeftOut();

private:
    // A screen of the emulated model with the given media; returns the screen.
    KControllerNode* Project(const QStringList& media);
    // Triggers the tree's send action and returns the dialog it opened, or null.
    KClusterSend* OpenSend();

    // Holds the generated pictures for the whole test case; names such as ready.png are reused and
    // overwritten.
    QTemporaryDir m_dir;
};

void TestClusterSend::initTestCase()
{
    KAppConfig::instance();
    // Prompts are not shown; their answers are scripted and the questions recorded for
    // screensNotReadyAreLeftOut.
    Prompt::SetInteractive(false);
}

void TestClusterSend::init()
{
    Prompt::Reset();
    KTreeWidget::instance()->show();
}

void TestClusterSend::cleanup()
{
    KTreeWidget::Destroy();
    KSearchService::Destroy();
    QDir work(KAppConfig::WorkDir());
    // Saved projects are removed from the work folder so a later test never opens or collides with
    // an earlier one.
    for (const QString& file : work.entryList({QStringLiteral("*.boo")}, QDir::Files))
        work.remove(file);
}

void TestClusterSend::cleanupTestCase()
{
    KGenerator::Destroy();
    KPluginManager::Destroy();
}

KControllerNode* TestClusterSend::Project(const QStringList& media)
{
    KTreeWidget* tree = KTreeWidget::instance();
    // A 640x320 screen of the emulated model at the origin; null makes the callers' QVERIFY fail.
    KNode* area = tree->CreateScreen("KY_Screen_Plugin", kModel, QSize(640, 320), QPoint());
    if (!area)
        return nullptr;
    // With an empty media list the screen stays without media.
    tree->AddSourceFiles(media);
    return area->GetScreenNode();
}

KClusterSend* TestClusterSend::OpenSend()
{
    KTreeWidget::instance()->SendAction()->trigger();
    return OpenedSendDialog();
}

// Pictures and a GIF reach three controllers byte for byte; sent again, no file travels.
void TestClusterSend::sendLandsTheSetOnThreeControllersAndSkipsItTheSecondTime()
{
    // Three controllers that the emulator numbers 100001 to 100003.
    Emulator sim({"--count", "3", "--model", kModel});
    QVERIFY(sim.Ready());
    SearchOn(sim.port);
    QVERIFY(Found(3));
    const QStringList media{
        NoisePicture(m_dir.path(), "noise.png", 64, 1),
        NoisePicture(m_dir.path(), "plain.jpg", 32, 9),
    };
    const QString gif = m_dir.filePath("anim.gif");
    QVERIFY(WriteGif(gif, QSize(48, 24), SolidFrames(3, QSize(48, 24), 100)));
    QVERIFY(Project(media + QStringList{gif}));

    KClusterSend* dialog = OpenSend();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    // Waits until the search has put all three controllers under the first group.
    QTRY_COMPARE(dialog->DeviceList()->topLevelItem(0)->childCount(), 3);
    QVERIFY(SendToAll(dialog, 30000));
    const QStringList ids{"Q743-100001", "Q743-100002", "Q743-100003"};
    for (const QString& id : ids) {
        QCOMPARE(Result(dialog, id), Text(0));
        QCOMPARE(dialog->ProgressOf(dialog->DeviceItem(id))->value(), 100);
        for (const QString& file : media + QStringList{gif}) {
            // For example, noise.png is held as its MD5 hex followed by .png in the controller's
            // files folder.
            const QString held = sim.FileOf(id, Md5Of(file) + "." + QFileInfo(file).suffix());
            QVERIFY2(Bytes(held) == Bytes(file), qPrintable(held));
        }
    }
    // One program event for each controller.
    QCOMPARE(sim.EventLines("program ").size(), 3);

    // The same set again: every controller holds it, only the program is named anew.
    const qsizetype mark = sim.Events().size();
    QVERIFY(SendToAll(dialog, 30000));
    for (const QString& id : ids)
        QCOMPARE(Result(dialog, id), Text(0));
    // No file transfer starts on the second send, because every controller already holds each
    // file.
    QCOMPARE(sim.EventLines("file-begin ", mark), QStringList());
    QCOMPARE(sim.EventLines("program ", mark).size(), 3);
}

void TestClusterSend::cutSendResumes_data()
{
    QTest::addColumn<int>("retries");
    // -1 leaves the dialog's own retry setting untouched; 0 means no reconnection within a try.
    QTest::newRow("reconnects within the try") << -1;
    QTest::newRow("on the next try") << 0;
}

// A connection cut half-way: the transfer continues where the controller stopped, on a new
// connection of the same try, or (without reconnection) on the operator's next try.
void TestClusterSend::cutSendResumes()
{
    QFETCH(int, retries);
    // The emulator cuts the connection once after the --cut-after value; the size check below
    // makes sure the picture exceeds it, so the cut falls inside its transfer.
    Emulator sim({"--count", "1", "--model", kModel, "--cut-after", "150000"});
    QVERIFY(sim.Ready());
    SearchOn(sim.port);
    QVERIFY(Found(1));
    const QString picture = NoisePicture(m_dir.path(), "large.png", 256, 2);
    QVERIFY(QFileInfo(picture).size() > 180000);
    QVERIFY(Project({picture}));
    KClusterSend* dialog = OpenSend();
    QVERIFY(dialog);
    if (retries >= 0)
        dialog->SetRetries(retries);
    // Waits for the search to list the controller before sending.
    QTRY_VERIFY(dialog->DeviceItem("Q743-100001"));

    QVERIFY(SendToAll(dialog, 20000));
    QCOMPARE(sim.EventLines("cut ").size(), 1);
    if (retries == 0) {
        const QString result = Result(dialog, "Q743-100001");
        // Without reconnection the first try ends in a failure, shown as the text of code 16 or
        // 15, and the operator's second send finishes the file.
        QVERIFY2(result == Text(16) || result == Text(15), qPrintable(result));
        QVERIFY(SendToAll(dialog, 20000));
    }
    QCOMPARE(Result(dialog, "Q743-100001"), Text(0));
    const QString name = Md5Of(picture) + ".png";
    const QStringList begins = sim.EventLines("file-begin ").filter(name);
    // Exactly two transfer starts: the first at offset 0, the second at a nonzero offset, so the
    // file resumed instead of starting over.
    QCOMPARE(begins.size(), 2);
    QVERIFY2(begins.first().endsWith(" offset 0"), qPrintable(begins.first()));
    QVERIFY2(!begins.last().endsWith(" offset 0"), qPrintable(begins.last()));
    QCOMPARE(Bytes(sim.FileOf("Q743-100001", name)), Bytes(picture));
}

// Ten controllers, a fifth of all answers lost; one stops answering altogether, one answers
// every request with an error. Every controller ends with a result, within the bound, and
// each failure shows its text.
void TestClusterSend::everyControllerEndsWithItsResultUnderFaults()
{
    // Eight controllers lose a fifth of their answers (seeded); one more answers every request
    // with error 4; one more will be paused. The serials keep their ids apart.
    Emulator lossy({"--count", "8", "--model", kModel, "--loss", "0.2", "--seed", "7"});
    Emulator refusing(
        {"--count", "1", "--model", kModel, "--serial", "200001", "--loss", "0.2", "--error", "4"});
    Emulator hanging({"--count", "1", "--model", kModel, "--serial", "300001"});
    QVERIFY(lossy.Ready() && refusing.Ready() && hanging.Ready());
    // The search service takes a single port, so the relay fans each search out to all three
    // emulators and returns their answers.
    SearchRelay relay({lossy.port, refusing.port, hanging.port});
    SearchOn(relay.port());
    QVERIFY(Found(10, 20000));
    // Paused only after the search found it, so it is listed and chosen but answers nothing during
    // the send.
    hanging.Pause();
    QVERIFY(Project(
        {NoisePicture(m_dir.path(), "a.png", 64, 3), NoisePicture(m_dir.path(), "b.png", 64, 4)}));

    KClusterSend* dialog = OpenSend();
    QVERIFY(dialog);
    QTRY_COMPARE(dialog->DeviceList()->topLevelItem(0)->childCount(), 10);
    QCheckBox* all = dialog->findChild<QCheckBox*>("SelectAll");
    Click(all);
    QSignalSpy finished(dialog, &KClusterSend::SendFinished);
    QElapsedTimer timer;
    timer.start();
    Click(Button(dialog, "SendButton"));

    // Mid-send: some controllers done, the refusing one failed, the hanging one still going.
    const bool mixed = QTest::qWaitFor(
        [&] {
            bool someDone = false;
            for (int i = 1; i <= 8; ++i)
                someDone =
                    someDone || Result(dialog, QString("Q743-%1").arg(100000 + i)) == Text(0);
            return someDone && Result(dialog, "Q743-200001") == Text(4) && dialog->Sending();
        },
        30000);
    // Taken before the verification, so the screenshot exists even when the mixed state never
    // came.
    SaveScreenshot(dialog, "send-dialog-mixed");
    QVERIFY(mixed);

    // The bound: the stall limit (30 s) after the last sign of progress, plus slack.
    const int bound = 60000;
    QVERIFY(finished.wait(bound) || finished.size() == 1);
    const qint64 took = timer.elapsed();
    qInfo("all ten controllers had their result after %lld ms", took);
    QVERIFY(took < bound);
    QCOMPARE(Result(dialog, "Q743-200001"), Text(4));
    // The paused controller ends with the text of code 15.
    QCOMPARE(Result(dialog, "Q743-300001"), Text(15));
    int succeeded = 0;
    for (int i = 1; i <= 8; ++i) {
        const QString result = Result(dialog, QString("Q743-%1").arg(100000 + i));
        // A lossy controller either takes the set or fails with the text of its code.
        const bool known = result == Text(0) || result == Text(15) || result == Text(16);
        QVERIFY2(known, qPrintable(result));
        succeeded += result == Text(0);
    }
    // Despite the loss, at least six of the eight lossy controllers must finish.
    QVERIFY(succeeded >= 6);
    // A failed row is shown in red.
    QCOMPARE(dialog->DeviceItem("Q743-200001")->foreground(kResultColumn).color(),
             QColor(255, 0, 0));
    QVERIFY(!dialog->Sending());
    QVERIFY(Button(dialog, "SendButton")->isEnabled());
    // Resumed so the process can end; the destructor also resumes it when a check above fails
    // first.
    hanging.Resume();
}

// The emulator dies during the transfer: the controllers end with a failure, nothing hangs.
void TestClusterSend::killedEmulatorEndsTheSendCleanly()
{
    // --rate 100000 slows the transfer, so the kill below comes while the 256x256 picture is still
    // travelling.
    Emulator sim({"--count", "2", "--model", kModel, "--rate", "100000"});
    QVERIFY(sim.Ready());
    SearchOn(sim.port);
    QVERIFY(Found(2));
    QVERIFY(Project({NoisePicture(m_dir.path(), "slow.png", 256, 5)}));
    KClusterSend* dialog = OpenSend();
    QVERIFY(dialog);
    QTRY_COMPARE(dialog->DeviceList()->topLevelItem(0)->childCount(), 2);
    Click(dialog->findChild<QCheckBox*>("SelectAll"));
    QSignalSpy finished(dialog, &KClusterSend::SendFinished);
    Click(Button(dialog, "SendButton"));
    // Waits until some bytes reached the first controller, so the kill falls during the transfer.
    QTRY_VERIFY_WITH_TIMEOUT(dialog->ProgressOf(dialog->DeviceItem("Q743-100001"))->value() > 0,
                             20000);
    // Kill waits up to 5 s for the process to end.
    sim.Kill();
    QVERIFY(finished.wait(20000) || finished.size() == 1);
    for (const char* id : {"Q743-100001", "Q743-100002"}) {
        const QString result = Result(dialog, id);
        QVERIFY2(result == Text(15) || result == Text(16), qPrintable(result));
    }
    // The dialog is usable again and closes.
    QVERIFY(Button(dialog, "SendButton")->isEnabled());
    // The QPointer turns null once the dialog is deleted, which shows the close button destroyed
    // it.
    QPointer<KClusterSend> gone(dialog);
    Click(Button(dialog, "CloseButton"));
    QTRY_VERIFY(!gone);
}

// Devices associated in the dialog are saved with the project, read back with it, and come
// first, chosen, in the send dialog.
void TestClusterSend::associationRoundTripsThroughTheProjectFile()
{
    Emulator sim({"--count", "3", "--model", kModel});
    QVERIFY(sim.Ready());
    SearchOn(sim.port);
    QVERIFY(Found(3));
    KTreeWidget* tree = KTreeWidget::instance();
    KControllerNode* screen = Project({NoisePicture(m_dir.path(), "p.png", 16, 6)});
    QVERIFY(screen);
    // Opens the association dialog as a child of the tree.
    tree->DeviceAssociate();
    auto* dialog = tree->findChild<KRelevance*>();
    QVERIFY(dialog);
    QTRY_COMPARE(dialog->FoundList()->count(), 3);
    QListWidget* found = dialog->FoundList();
    // The second controller goes to the associated list.
    QListWidgetItem* second = found->findItems("Q743-100002", Qt::MatchContains).value(0);
    QVERIFY(second);
    QTest::mouseClick(found->viewport(), Qt::LeftButton, {},
                      found->visualItemRect(second).center());
    Click(Button(dialog, "AddButton"));
    QCOMPARE(dialog->AssociatedList()->count(), 1);
    // The controller moves, not copies: the found list drops from 3 to 2.
    QCOMPARE(found->count(), 2);
    SaveScreenshot(dialog, "association-dialog");
    QPointer<KRelevance> gone(dialog);
    Click(Button(dialog, "OKButton"));
    QTRY_VERIFY(!gone);
    QList<DevInfo> associated;
    screen->GetDevAssociation(associated);
    QCOMPARE(associated.size(), 1);
    QCOMPARE(associated.first().id, QStringLiteral("Q743-100002"));
    // The association marks the screen as changed.
    QVERIFY(screen->DataHasChang());

    // Saved, closed and opened again.
    tree->Save();
    const QString path = screen->filePath();
    tree->OnClose();
    // With the model empty, the screen read back can only come from the saved file.
    QCOMPARE(tree->GetModel()->rowCount(), 0);
    tree->Open(QStringList{path});
    QCOMPARE(tree->Screens().size(), 1);
    screen = tree->Screens().first();
    associated.clear();
    screen->GetDevAssociation(associated);
    QCOMPARE(associated.size(), 1);
    QCOMPARE(associated.first().id, QStringLiteral("Q743-100002"));
    // The controller's name is saved and restored along with its id.
    QCOMPARE(associated.first().name, QStringLiteral("Controller 2"));

    // The association dialog shows it again, and the send dialog offers it first, chosen.
    tree->DeviceAssociate();
    auto* again = tree->findChild<KRelevance*>();
    QVERIFY(again);
    QCOMPARE(again->AssociatedList()->count(), 1);
    // The found list leaves out the associated controller: 3 found minus 1 gives 2.
    QTRY_COMPARE(again->FoundList()->count(), 2);
    Click(Button(again, "CancelButton"));
    KClusterSend* send = OpenSend();
    QVERIFY(send);
    QTreeWidgetItem* group = send->DeviceList()->topLevelItem(0);
    QTRY_COMPARE(group->childCount(), 3);
    // The associated controller comes first and checked; the others follow unchecked.
    QCOMPARE(group->child(0)->text(1), QStringLiteral("Q743-100002"));
    QCOMPARE(group->child(0)->checkState(0), Qt::Checked);
    QCOMPARE(group->child(1)->checkState(0), Qt::Unchecked);
    // A controller can be chosen with the keyboard too.
    Check(send, group->child(1));
    QCOMPARE(group->child(1)->checkState(0), Qt::Checked);
}

void TestClusterSend::screensNotReadyAreLeftOut_data()
{
    QTest::addColumn<int>("ready");   // screens without a pending video, besides the one with
    QTest::addColumn<int>("reply");   // to "send the others?"
    QTest::addColumn<int>("buttons"); // of the question
    QTest::addColumn<int>("offered"); // screens in the send dialog; -1: no dialog
    // With no other screen ready the question has only Ok and no dialog opens; with one ready, Ok
    // opens the dialog with that screen and Cancel opens none.
    QTest::newRow("none ready") << 0 << int(QMessageBox::Ok) << int(QMessageBox::Ok) << -1;
    QTest::newRow("others sent") << 1 << int(QMessageBox::Ok)
                                 << int(QMessageBox::Ok | QMessageBox::Cancel) << 1;
    QTest::newRow("others not sent")
        << 1 << int(QMessageBox::Cancel) << int(QMessageBox::Ok | QMessageBox::Cancel) << -1;
}

void TestClusterSend::screensNotReadyAreLeftOut()
{
    QFETCH(int, ready);
    QFETCH(int, reply);
    KTreeWidget* tree = KTreeWidget::instance();
    // A screen with no media, named so the warning text names it.
    KControllerNode* waiting = Project({});
    QVERIFY(waiting);
    waiting->set_name("Hall");
    // The node two levels below the screen, under which the pending video is added at row 0.
    KNode* area = waiting->children().first()->children().first();
    tree->GetModel()->AddNode(0, tree->GetModel()->IndexFromNode(area), new PendingVideo);
    for (int i = 0; i < ready; ++i)
        QVERIFY(Project({NoisePicture(m_dir.path(), "ready.png", 16, 8)}));
    // The scripted reply to the not-ready question.
    Prompt::ScriptButton(QMessageBox::StandardButton(reply));
    tree->SendAction()->trigger();
    // Exactly one question is asked, whatever the number of ready screens.
    QCOMPARE(Prompt::Records().size(), 1);
    const Prompt::Record asked = Prompt::Records().first();
    QCOMPARE(asked.title, QStringLiteral("Warning"));
    QVERIFY2(asked.text.startsWith("Program: Hall is not ready."), qPrintable(asked.text));
    // Compares with the expected buttons column of the current row.
    QTEST(int(asked.buttons), "buttons");
    QFETCH(int, offered);
    KClusterSend* dialog = OpenedSendDialog();
    // -1 stands for no send dialog opened.
    QCOMPARE(dialog ? dialog->DeviceList()->topLevelItemCount() : -1, offered);
}

KESTROVA_TEST_MAIN(TestClusterSend)
#include "tst_clustersend_e2e.moc"
