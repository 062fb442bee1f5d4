// The U-disk export from the project tree: disks from KESTROVA_REMOVABLE_ROOTS, the real
// dialog, the folder layout, the program files against a network send's, space and file-system
// rules, ejection.
#include "kbrightsetting.h"
#include "kcontentnode.h"
#include "kdiskcopy.h"
#include "kexportusb.h"
#include "kgenerator.h"
#include "kpluginmanager.h"
#include "kremovabledisks.h"
#include "kscreenoutput.h"
#include "ktestmain.h"
#include "ktreefixture.h"
#include "kusbexport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDirIterator>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSemaphore>
#include <QSlider>
#include <QTemporaryDir>

using namespace Ky;
using namespace Ky::Test;

namespace {

// A content that claims to be a video with a file over 4 GB.
class LargeVideo : public KContentNode
{
public:
    // Only the type is overridden; the over-4 GB flag is set on the instance by the test after the
    // dialog has sized the export.
    QString Type() override { return QStringLiteral("KY_Video_Plugin"); }
};

// An unopenable file reads as the text <missing>, so a failed comparison shows the file was absent
// rather than an empty array, which an empty file also gives.
QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Hidden files are included so the dot-named ejection marker is listed; paths are relative to
// root, e.g. KestrovaUsbExport/tips/CopyFinish.png, and sorted to match a sorted expected list.
QStringList Tree(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

// A failed QVERIFY here only returns from this helper: the test is marked failed but the caller
// goes on.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

// Fake removable disks are folders under one temporary directory, made visible through the
// colon-separated KESTROVA_REMOVABLE_ROOTS variable; each test starts from a fresh tree and
// reaches the dialog's widgets by object name.
class TestUsbExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void cleanupTestCase();

    void exportThroughTheDialogWritesTheLayoutAndEjects();
    void exactlyTheNeededSpaceIsTooLittle_data();
    void exactlyTheNeededSpaceIsTooLittle();
    void largeVideoNeedsNtfs();
    void diskPulledDuringTheCopyEndsInAFailure();
    void theDiskListFollowsPluggedAndPulledDisks();

private:
    QString Disk(const QString& label, const QByteArray& facts = {});
    KExportUsb* OpenDialog();
    KSendFileList ReferenceSet(KNode* screen);
    // Looks the dialog up on the tree widget at each call, so it sees whichever dialog the tree
    // currently holds.
    template <typename W> W* Child(const char* name)
    {
        return KTreeWidget::instance()->ExportUsbDialog()->findChild<W*>(QLatin1String(name));
    }

    QTemporaryDir m_dir;
    QStringList m_roots;
};

void TestUsbExport::init()
{
    FreshTree();
    m_roots.clear();
}

void TestUsbExport::cleanup()
{
    // The dialog stays disabled while an export runs, so cleanup waits up to ten seconds for it
    // before hiding it and clearing the tree.
    if (KExportUsb* dialog = KTreeWidget::instance()->ExportUsbDialog()) {
        QTRY_VERIFY_WITH_TIMEOUT(dialog->isEnabled(), 10000); // a copy still running
        dialog->hide();
    }
    ClearTree();
    // Unset so the next test sees no disks until it calls Disk.
    qunsetenv("KESTROVA_REMOVABLE_ROOTS");
    for (const QString& root : std::as_const(m_roots))
        QDir(root).removeRecursively();
}

void TestUsbExport::cleanupTestCase()
{
    KPluginManager::Destroy();
}

// Each call adds one disk folder, with an optional facts file of key=value lines such as fs=vfat,
// and rewrites the variable with all roots so far joined by colons, e.g. dir/STICK:dir/OTHER, so
// the dialog lists disks in call order.
QString TestUsbExport::Disk(const QString& label, const QByteArray& facts)
{
    const QString root = m_dir.path() + "/" + label;
    QDir().mkpath(root);
    if (!facts.isEmpty())
        WriteFile(root + "/" + KRemovableDisks::kDiskFacts, facts);
    m_roots << root;
    qputenv("KESTROVA_REMOVABLE_ROOTS", m_roots.join(':').toUtf8());
    return root;
}

// NeededSize stays negative until the dialog has sized the export; this waits up to ten seconds
// and returns null on timeout, which callers catch with QVERIFY(dialog).
KExportUsb* TestUsbExport::OpenDialog()
{
    KTreeWidget::instance()->ExportUsb();
    KExportUsb* dialog = KTreeWidget::instance()->ExportUsbDialog();
    if (!QTest::qWaitFor([&] { return dialog->NeededSize() >= 0; }, 10000))
        return nullptr;
    return dialog;
}

// What a network send of the screen carries, generated as the send generates it.
KSendFileList TestUsbExport::ReferenceSet(KNode* screen)
{
    // A failed generation is only warned about; the later size checks on the returned list then
    // fail.
    KSendFileList files;
    const KStatus made = PrepareAndGenerateScreen(*KTreeWidget::instance()->GetModel(), screen,
                                                  KAppConfig::FactoryDir(), files);
    if (!made)
        qWarning("%s", qPrintable(made.error()));
    return files;
}

void TestUsbExport::exportThroughTheDialogWritesTheLayoutAndEjects()
{
    KTreeWidget* tree = KTreeWidget::instance();
    NewScreen();
    tree->AddSourceFiles(
        {Picture(m_dir.path(), "red.png"), Picture(m_dir.path(), "blue.png", 0xFF0000FF)});
    const QString root = Disk("STICK");
    Disk("OTHER");
    // Setting and firmware inputs; the disk gets copies under the layout's own names, compared
    // byte for byte at the end.
    const QString setting = m_dir.path() + "/port1.xml";
    WriteFile(setting, "<BoxHwConfig/>");
    const QString firmware = m_dir.path() + "/fw.bin";
    WriteFile(firmware, QByteArray(3000, 'f'));

    KExportUsb* dialog = OpenDialog();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    auto* disks = Child<QComboBox>("DiskList");
    QCOMPARE(disks->count(), 2);
    QCOMPARE(disks->itemText(0), QString("STICK (%1)").arg(root));
    // Export enables only after sizing finishes, so it is polled rather than checked once.
    QTRY_VERIFY(Child<QPushButton>("Export")->isEnabled());
    QCOMPARE(Child<QLabel>("NeedSpace")->text(), KUsbExport::Size2String(dialog->NeededSize()));

    Child<QRadioButton>("OfflinePlay")->click();
    Child<QCheckBox>("AdditionalSetting")->click();
    QVERIFY(Child<QWidget>("AdditionalSettingBox")->isVisible());
    // The scripted answer must be set before the click, because checking the box asks for the file
    // then; the label shows the chosen path in brackets.
    Prompt::Script(setting);
    Child<QCheckBox>("ExportPort1Setting")->click();
    QCOMPARE(Child<QLabel>("Setting1File")->text(), "[" + setting + "]");
    Child<QCheckBox>("ExportTime")->click();
    // The ExportTime file later holds this moment in UTC as yyyy-MM-dd hh:mm:ss, so the check does
    // not depend on the local zone.
    const QDateTime when(QDate(2026, 12, 12), QTime(10, 30, 5));
    Child<QDateTimeEdit>("dateTimeEdit")->setDateTime(when);
    Prompt::Script(firmware);
    Child<QCheckBox>("ExportFirmware")->click();
    QVERIFY(Child<QCheckBox>("ExportFirmware")->isChecked());
    // The brightness plan is made in the brightness dialog, opened in its export mode.
    Child<QCheckBox>("ExportBrightSetting")->click();
    auto* bright = dialog->findChild<KBrightSetting*>();
    QVERIFY(bright);
    QTRY_VERIFY(bright->isVisible());
    bright->findChild<QSlider*>("sliderDefaultBrightness")->setValue(30);
    bright->findChild<QPushButton*>("OK")->click();
    QTRY_VERIFY(!dialog->findChild<KBrightSetting*>());
    QVERIFY(Child<QCheckBox>("ExportBrightSetting")->isChecked());
    const QByteArray plan = Bytes(KAppConfig::WorkDir() + "luminance_file");
    QVERIFY(plan.contains("<Attribute Name=\"bs_default_brightness\">30</Attribute>"));
    SaveScreenshot(dialog, "usb_export_dialog");

    // Reset before the click so Messages afterwards holds only what the export showed.
    Prompt::Reset();
    Child<QPushButton>("Export")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isVisible(), 20000);
    QCOMPARE(Messages(), QStringList{"Export finish,Please pull out U disk!"});

    // The program files are those of a network send of the same screen, byte for byte.
    KNode* screen = tree->CurrentNode()->GetScreenNode();
    const KSendFileList reference = ReferenceSet(screen);
    QCOMPARE(reference.size(), 3); // two pictures and the project description
    // ExportFolder ends in a separator, so e + ExportTime names root/KestrovaUsbExport/ExportTime.
    const QString e = KUsbExport::ExportFolder(root);
    // Fixed layout files: the ejection marker at the disk root, one file per chosen option and
    // four tip images; the program files are appended below by target name.
    QStringList expected{".kestrova-ejected",
                         "KestrovaUsbExport/ExportTime",
                         "KestrovaUsbExport/OfflinePlay.flag",
                         "KestrovaUsbExport/ZezAderur.bin",
                         "KestrovaUsbExport/luminance_file",
                         "KestrovaUsbExport/panelsetup1.xml",
                         "KestrovaUsbExport/tips/CopyFinish.png",
                         "KestrovaUsbExport/tips/DevNotMatch.png",
                         "KestrovaUsbExport/tips/UpgradeFails.png",
                         "KestrovaUsbExport/tips/UpgradeSuccessful.png"};
    for (const KSendFileInfo& file : reference) {
        expected << "KestrovaUsbExport/" + KDiskCopy::TargetName(file);
        QCOMPARE(Bytes(e + KDiskCopy::TargetName(file)), Bytes(file.path));
    }
    expected.sort();
    const QStringList written = Tree(root);
    // Extra and missing files are computed only for a readable failure message; the exact
    // comparison after it also catches duplicates and order.
    QStringList extra = written, missing = expected;
    for (const QString& f : expected)
        extra.removeAll(f);
    for (const QString& f : written)
        missing.removeAll(f);
    QVERIFY2(extra.isEmpty() && missing.isEmpty(),
             qPrintable("extra: " + extra.join(' ') + "; missing: " + missing.join(' ')));
    QCOMPARE(written, expected);
    QCOMPARE(Bytes(e + "ExportTime"), when.toUTC().toString("yyyy-MM-dd hh:mm:ss").toUtf8());
    QCOMPARE(Bytes(e + "panelsetup1.xml"), Bytes(setting));
    QCOMPARE(Bytes(e + "ZezAderur.bin"), Bytes(firmware));
    QCOMPARE(Bytes(e + "luminance_file"), plan);
    QCOMPARE(Bytes(e + "OfflinePlay.flag"), QByteArray());
    const QImage tip(e + "tips/DevNotMatch.png");
    QVERIFY(!tip.isNull());
    QCOMPARE(tip.pixel(tip.width() - 1, 0), qRgb(255, 255, 255));

    // Ejected: gone from the list, the other disk untouched.
    const QList<KDiskInfo> left = KRemovableDisks::List();
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.first().name.left(5), QStringLiteral("OTHER"));
    QCOMPARE(screen->GetAttribute("ExportUsb"), QStringLiteral("1"));
}

void TestUsbExport::exactlyTheNeededSpaceIsTooLittle_data()
{
    // Free space equal to the need must keep Export disabled and one byte more must enable it:
    // free has to exceed the need.
    QTest::addColumn<qint64>("spare");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("exactly the need") << qint64(0) << false;
    QTest::newRow("one byte more") << qint64(1) << true;
}

void TestUsbExport::exactlyTheNeededSpaceIsTooLittle()
{
    QFETCH(qint64, spare);
    QFETCH(bool, enabled);
    NewScreen();
    KTreeWidget::instance()->AddSourceFiles({Picture(m_dir.path(), "red.png")});
    KNode* screen = KTreeWidget::instance()->CurrentNode()->GetScreenNode();
    // Marked first so the reference generation matches the dialog's and both sizes agree.
    screen->SetAttribute("ExportUsb", "1"); // as the dialog marks it before generating
    const qint64 need = KDiskCopy::SetSize(ReferenceSet(screen));
    QVERIFY(need > 0);
    // The facts give the fake disk's file system and sizes; free is need + spare, e.g. need 5000
    // and spare 1 give free=5001.
    Disk("SMALL", "fs=vfat\nfree=" + QByteArray::number(need + spare) + "\ntotal=99999999\n");
    KExportUsb* dialog = OpenDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->NeededSize(), need);
    QCOMPARE(Child<QPushButton>("Export")->isEnabled(), enabled);
    auto* tips = Child<QLabel>("Tips");
    QCOMPARE(tips->isVisible(), !enabled);
    if (!enabled)
        QCOMPARE(tips->text(), QStringLiteral("Insufficient Disk Space!Lack0.00 B ."));
    QCOMPARE(Child<QLabel>("FreeSpace")->text(), KUsbExport::Size2String(need + spare));
}

void TestUsbExport::largeVideoNeedsNtfs()
{
    KNode* area = NewScreen();
    KTreeWidget::instance()->AddSourceFiles({Picture(m_dir.path(), "red.png")});
    const QString fat = Disk("FAT", "fs=vfat\n");
    const QString ntfs = Disk("WIN", "fs=ntfs\n");
    KExportUsb* dialog = OpenDialog();
    QVERIFY(dialog);
    QTRY_VERIFY(Child<QPushButton>("Export")->isEnabled());
    // The flag comes from the video kind; here a stand-in raises it after generation.
    LargeVideo video;
    // Set after sizing, so only the check made at the Export click can see it.
    video.SetFilesLargerThan4G(1);
    area->AddChild(&video);
    Prompt::Reset();
    Child<QPushButton>("Export")->click();
    QCOMPARE(Messages(),
             QStringList{"There exists a single files larger than 4G, please U disk into NTFS "
                         "and then try again!"});
    // The refusal leaves the dialog enabled and writes nothing to the FAT disk, not even the
    // export folder.
    QVERIFY(dialog->isEnabled());
    QVERIFY(!QFileInfo::exists(KUsbExport::ExportFolder(fat)));

    Prompt::Reset();
    // Index 1 is WIN, the second disk added, where the same flag is accepted.
    Child<QComboBox>("DiskList")->setCurrentIndex(1);
    Child<QPushButton>("Export")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isVisible(), 20000);
    // The video lives on the stack, so it leaves the tree before it is destroyed.
    area->RemoveChild(&video);
    QCOMPARE(Messages(), QStringList{"Export finish,Please pull out U disk!"});
    QVERIFY(QFileInfo::exists(KUsbExport::ExportFolder(ntfs) + "tips/DevNotMatch.png"));
}

void TestUsbExport::diskPulledDuringTheCopyEndsInAFailure()
{
    NewScreen();
    KTreeWidget::instance()->AddSourceFiles({Picture(m_dir.path(), "red.png")});
    const QString root = Disk("PULLED");
    KExportUsb* dialog = OpenDialog();
    QVERIFY(dialog);
    QTRY_VERIFY(Child<QPushButton>("Export")->isEnabled());
    // The copy runs on the output generator's thread after the layout is written; the
    // generator is held until the disk is gone.
    QSemaphore pulled;
    // This queued call holds the generator thread at the semaphore, so export work queued there
    // after it waits.
    QMetaObject::invokeMethod(
        KGenerator::instance(), [&pulled] { pulled.acquire(); }, Qt::QueuedConnection);
    // Direct connection: the slot runs in the emitting thread when Generator fires, deleting the
    // disk folder and only then releasing the generator thread.
    const QMetaObject::Connection pull = connect(
        dialog, qOverload<QList<KSendFileInfo>*, QString>(&KExportUsb::Generator), this,
        [root, &pulled] {
            QDir(root).removeRecursively();
            pulled.release();
        },
        Qt::DirectConnection);
    Prompt::Reset();
    Child<QPushButton>("Export")->click();
    // A failed copy re-enables the dialog without hiding it.
    QTRY_VERIFY_WITH_TIMEOUT(dialog->isEnabled(), 10000);
    // Disconnected before returning, since the slot holds a reference to the local semaphore.
    disconnect(pull);
    QVERIFY(dialog->isVisible());
    const QStringList messages = Messages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains("removed while copying"), qPrintable(messages.first()));
    QVERIFY(Child<QLabel>("Tips")->text().contains("removed while copying"));
    QVERIFY(!Child<QPushButton>("Export")->isEnabled());
}

void TestUsbExport::theDiskListFollowsPluggedAndPulledDisks()
{
    NewScreen();
    KTreeWidget::instance()->AddSourceFiles({Picture(m_dir.path(), "red.png")});
    Disk("FIRST");
    const QString second = Disk("SECOND");
    KExportUsb* dialog = OpenDialog();
    QVERIFY(dialog);
    auto* disks = Child<QComboBox>("DiskList");
    disks->setCurrentIndex(1);
    QCOMPARE(disks->count(), 2);
    Disk("THIRD");
    // The dialog picks up disk changes by itself; a new root must show within five seconds.
    QTRY_COMPARE_WITH_TIMEOUT(disks->count(), 3, 5000);
    QCOMPARE(disks->currentText().left(6), QStringLiteral("SECOND")); // the choice stays
    QDir(m_dir.path() + "/FIRST").removeRecursively();
    QDir(second).removeRecursively();
    // With FIRST and SECOND gone, THIRD becomes the selection and Export stays enabled.
    QTRY_COMPARE_WITH_TIMEOUT(disks->count(), 1, 5000);
    QCOMPARE(disks->currentText().left(5), QStringLiteral("THIRD"));
    QVERIFY(Child<QPushButton>("Export")->isEnabled());
    QDir(m_dir.path() + "/THIRD").removeRecursively();
    QTRY_COMPARE_WITH_TIMEOUT(disks->count(), 0, 5000);
    QVERIFY(!Child<QPushButton>("Export")->isEnabled());
    QCOMPARE(Child<QLabel>("Tips")->text(), QStringLiteral("No U-disk detected!"));
}

KESTROVA_TEST_MAIN(TestUsbExport)
#include "tst_usbexport.moc"
