/*
 * Tests the tree's file commands: save, open, save as, close, export, import and adding source
 * files, checking both the files on disk and the prompts shown. File dialogs and message boxes go
 * through Prompt. Script queues the answer for the next file or directory dialog, ScriptButton
 * queues the next button, and Records and Messages read back what was asked. SavedProject builds a
 * saved screen with one picture that many tests start from. FreshTree and ClearTree around each
 * test keep the singleton's screens from leaking between tests.
 */
#include "kpluginmanager.h"
#include "ktestmain.h"
#include "ktreefixture.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Ky;
using namespace Ky::Test;

namespace {

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, so a byte comparison fails instead of
    // stopping the run.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed open returns only from this helper through QVERIFY, and the file is closed by
    // QFile's destructor.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Each data row runs between its own init and cleanup.
class TestKTreeFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void cleanupTestCase();

    void savedFileReadsBackEqual();
    void openAsksForFilesAndRemembersTheDirectory();
    void openingTheSameFileTwiceOpensItOnce();
    void vanishedFilesAreSkippedQuietly();
    void badFileIsNamedOnceAndLeavesOthersAlone_data();
    void badFileIsNamedOnceAndLeavesOthersAlone();
    void missingMediaAreNamed();
    void openedScreenIsFittedToItsModel();
    void saveAsWritesTheNewFile();
    void failedSaveKeepsTheChangesAndSaysWhy();
    void canCloseAsks_data();
    void canCloseAsks();
    void closeCommand_data();
    void closeCommand();
    void exportAsksBeforeReplacing_data();
    void exportAsksBeforeReplacing();
    void importOpensAndSelects();
    void addSourceFileOffersTheContentKinds();

private:
    // A saved screen with one picture; returns its file.
    QString SavedProject(const QString& dir, const QString& name);

    // Shared by all tests; project files with the same name are written over across tests.
    QTemporaryDir m_dir;
};

void TestKTreeFiles::init()
{
    FreshTree();
}

void TestKTreeFiles::cleanup()
{
    ClearTree();
}

void TestKTreeFiles::cleanupTestCase()
{
    KPluginManager::Destroy();
}

QString TestKTreeFiles::SavedProject(const QString& dir, const QString& name)
{
    KTreeWidget* tree = KTreeWidget::instance();
    NewScreen();
    // The picture is created in the same directory as the project, and the scripted path answers
    // SaveAs's dialog.
    tree->AddSourceFiles({Picture(dir, name + ".png")});
    const QString path = dir + "/" + name + ".boo";
    Prompt::Script(path);
    tree->SaveAs();
    if (!QFileInfo::exists(path))
        qWarning("project %s was not saved", qPrintable(path));
    return path;
}

void TestKTreeFiles::savedFileReadsBackEqual()
{
    const QString path = SavedProject(m_dir.path(), "shop");
    const QString shape = Shape();
    // A successful SaveAs clears the changed flag.
    QVERIFY(!KTreeWidget::instance()->Screens().first()->DataHasChang());
    ClearTree();
    KTreeWidget* tree = FreshTree();
    tree->Open(QStringList{path});
    QCOMPARE(Shape(), shape);
    QVERIFY(Prompt::Records().isEmpty());
    // Saving what was read writes the same bytes.
    const QByteArray before = Bytes(path);
    tree->Save();
    // A list whose current row was never chosen (-1) reads back with its first row current;
    // everything else is written as it was read.
    QCOMPARE(Bytes(path), QByteArray(before).replace("Index=\"-1\"", "Index=\"0\""));
    // After Open, the opened screen is current.
    QCOMPARE(tree->CurrentNode(), tree->Screens().first());
}

void TestKTreeFiles::openAsksForFilesAndRemembersTheDirectory()
{
    const QString a = SavedProject(m_dir.path(), "a");
    const QString b = SavedProject(m_dir.path(), "b");
    ClearTree();
    KTreeWidget* tree = FreshTree();
    // One open dialog returns both files.
    Prompt::Script(QStringList{a, b});
    tree->Open();
    QCOMPARE(tree->Screens().size(), 2);
    const Prompt::Record asked = Prompt::Records().first();
    QCOMPARE(asked.kind, Prompt::Kind::OpenFiles);
    QCOMPARE(asked.title, QStringLiteral("Open File"));
    QCOMPARE(asked.filter, QStringLiteral("*.boo"));
    QCOMPARE(tree->CurrentNode(), tree->Screens().last());
    // The last project directory becomes the directory of the chosen files.
    QCOMPARE(KAppConfig::instance()->GetLastProjectDir(), QFileInfo(a).absolutePath());
    // Cancelling the dialog changes nothing.
    tree->Open();
    QCOMPARE(tree->Screens().size(), 2);
}

void TestKTreeFiles::openingTheSameFileTwiceOpensItOnce()
{
    const QString path = SavedProject(m_dir.path(), "twice");
    KTreeWidget* tree = KTreeWidget::instance();
    Prompt::Reset();
    // The second path differs only by a "./" segment, yet it counts as the same file: no second
    // screen and no prompt.
    tree->Open(QStringList{path, m_dir.path() + "/./twice.boo"});
    QCOMPARE(tree->Screens().size(), 1);
    QVERIFY(Prompt::Records().isEmpty());
}

void TestKTreeFiles::vanishedFilesAreSkippedQuietly()
{
    const QString kept = SavedProject(m_dir.path(), "kept");
    ClearTree();
    KTreeWidget* tree = FreshTree();
    // A missing file is skipped without a message, and the existing one still opens.
    tree->Open(QStringList{m_dir.path() + "/vanished.boo", kept});
    QCOMPARE(tree->Screens().size(), 1);
    QCOMPARE(tree->Screens().first()->filePath(), kept);
    QVERIFY(Prompt::Records().isEmpty());
}

void TestKTreeFiles::badFileIsNamedOnceAndLeavesOthersAlone_data()
{
    QTest::addColumn<QByteArray>("content");
    // Only the cut-short screen document is opened as far as it goes; the other rows add no
    // screen.
    QTest::addColumn<bool>("readInPart"); // opened as far as it could be read, with a warning
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0garbage", 18) << false;
    QTest::newRow("foreign xml") << QByteArray("<?xml version=\"1.0\"?><html><body/></html>")
                                 << false;
    QTest::newRow("cut short")
        << QByteArray("<?xml version=\"1.0\"?><Node Type=\"KY_Screen_Plugin\"><Data") << true;
}

void TestKTreeFiles::badFileIsNamedOnceAndLeavesOthersAlone()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, readInPart);
    KTreeWidget* tree = KTreeWidget::instance();
    KNode* area = NewScreen();
    area->set_name("kept");
    const QString shape = Shape();
    const QString bad = m_dir.path() + "/bad.boo";
    QFile::remove(bad);
    Write(bad, content);
    Prompt::Reset();
    tree->Open(QStringList{bad});
    QCOMPARE(Prompt::Records().size(), 1);
    const Prompt::Record shown = Prompt::Records().first();
    QCOMPARE(shown.title, QStringLiteral("Warning"));
    // A bad file leaves the existing screen's changed flag and shape as they were.
    QVERIFY(area->GetScreenNode()->DataHasChang());
    QCOMPARE(Shape(area->GetScreenNode()), shape);
    if (readInPart) {
        QCOMPARE(tree->Screens().size(), 2);
        QVERIFY2(shown.text.contains("damaged"), qPrintable(shown.text));
        return;
    }
    QCOMPARE(Shape(), shape);
    QCOMPARE(tree->CurrentNode(), area);
    QVERIFY2(shown.text.startsWith(KModel::OpenErrorText(bad)), qPrintable(shown.text));
    // The cause follows the headline.
    QVERIFY2(shown.text.size() > KModel::OpenErrorText(bad).size() + 4, qPrintable(shown.text));
}

void TestKTreeFiles::missingMediaAreNamed()
{
    QTemporaryDir media;
    // media is local to this test, and the picture is deleted after the tree lets go of the
    // project.
    const QString path = SavedProject(media.path(), "gone");
    const QString picture = media.path() + "/gone.png";
    ClearTree();
    QVERIFY(QFile::remove(picture));
    KTreeWidget* tree = FreshTree();
    tree->Open(QStringList{path});
    QCOMPARE(tree->Screens().size(), 1);
    QCOMPARE(Prompt::Records().size(), 1);
    // The one message names the missing picture by its native path.
    QVERIFY2(Messages().first().contains(QDir::toNativeSeparators(picture)),
             qPrintable(Messages().first()));
}

void TestKTreeFiles::openedScreenIsFittedToItsModel()
{
    KTreeWidget* tree = KTreeWidget::instance();
    // V7 takes at most 2048 x 256; a file that claims more is fitted on opening.
    KNode* area = tree->CreateScreen(kScreenKind, "V7", QSize(2048, 256), QPoint(), "V7-1", "a");
    KControllerNode* screen = area->GetScreenNode();
    // The size is set beyond what the model accepts, so the saved file claims 4000 x 8.
    screen->SetSize(QSize(4000, 8), screen->size());
    screen->SetDevAssociation({DevInfo{"a", "V7-1"}, DevInfo{"b", "Q741-2"}});
    const QString path = m_dir.path() + "/fit.boo";
    Prompt::Script(path);
    tree->SaveAs();
    ClearTree();
    tree = FreshTree();
    tree->Open(QStringList{path});
    screen = tree->Screens().first();
    // Width 4000 is fitted to 2048 and height 8 stays. expandedTo(16, 8) changes nothing here,
    // since 2048 >= 16 and 8 >= 8.
    QCOMPARE(screen->size(), QSize(2048, 8).expandedTo(QSize(16, 8)));
    QList<DevInfo> devices;
    screen->GetDevAssociation(devices);
    // The association with a device of another model is dropped on opening.
    QCOMPARE(devices.size(), 1);
    QCOMPARE(devices.first().id, QStringLiteral("V7-1"));
}

void TestKTreeFiles::saveAsWritesTheNewFile()
{
    KTreeWidget* tree = KTreeWidget::instance();
    KControllerNode* screen = NewScreen()->GetScreenNode();
    const QString target = m_dir.path() + "/copy.boo";
    Prompt::Script(target);
    tree->SaveAs();
    QCOMPARE(screen->filePath(), target);
    QVERIFY(QFileInfo::exists(target));
    QCOMPARE(Prompt::Records().first().title, QStringLiteral("Save as ..."));
    QCOMPARE(KAppConfig::instance()->GetLastProjectDir(), QFileInfo(target).absolutePath());
    // Cancelled: nothing changes.
    tree->SaveAs();
    QCOMPARE(screen->filePath(), target);
}

void TestKTreeFiles::failedSaveKeepsTheChangesAndSaysWhy()
{
    KTreeWidget* tree = KTreeWidget::instance();
    KControllerNode* screen = NewScreen()->GetScreenNode();
    const QString old = screen->filePath();
    // A directory stands where the file should go.
    const QString blocked = m_dir.path() + "/blocked.boo";
    // The directory makes writing the file fail.
    QVERIFY(QDir().mkpath(blocked));
    Prompt::Script(blocked);
    tree->SaveAs();
    QCOMPARE(screen->filePath(), old);
    QVERIFY(screen->DataHasChang());
    // Two prompts: the save dialog and the error message.
    QCOMPARE(Prompt::Records().size(), 2);
    QVERIFY2(Messages().last().contains("blocked.boo"), qPrintable(Messages().last()));
    // Closing the window still asks, and a failed save keeps it open.
    screen->SetFilePath(blocked);
    Prompt::ScriptButton(QMessageBox::Yes);
    QVERIFY(!tree->CanClose());
    QCOMPARE(tree->Screens().size(), 1);
}

void TestKTreeFiles::canCloseAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("written");
    QTest::newRow("yes saves") << int(QMessageBox::Yes) << true << true;
    QTest::newRow("no discards") << int(QMessageBox::No) << true << false;
    QTest::newRow("cancel keeps everything") << int(QMessageBox::Cancel) << false << false;
}

void TestKTreeFiles::canCloseAsks()
{
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(bool, written);
    KTreeWidget* tree = KTreeWidget::instance();
    // One saved, unchanged screen and one changed new screen whose file is removed, so its
    // existence afterwards shows whether Yes wrote it.
    const QString clean = SavedProject(m_dir.path(), "clean");
    KControllerNode* changed = NewScreen()->GetScreenNode();
    changed->set_name("busy");
    const QString path = changed->filePath();
    QFile::remove(path);
    // This earlier list must survive a cancel.
    KAppConfig::instance()->SetLastProjectFile({"earlier.boo"});
    Prompt::Reset();
    Prompt::ScriptButton(QMessageBox::StandardButton(answer));
    QCOMPARE(tree->CanClose(), closes);
    // Only the changed screen is asked about.
    QCOMPARE(Messages(), QStringList{"busy is changed save it?"});
    QCOMPARE(Prompt::Records().first().buttons,
             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(QFileInfo::exists(path), written);
    QCOMPARE(tree->Screens().size(), 2);
    QCOMPARE(changed->DataHasChang(), !written);
    const QStringList remembered = KAppConfig::instance()->GetLastProjectFile();
    if (closes)
        QCOMPARE(remembered, (QStringList{clean, path}));
    else
        QCOMPARE(remembered, QStringList{"earlier.boo"});
}

void TestKTreeFiles::closeCommand_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::newRow("yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("no") << int(QMessageBox::No) << true;
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << false;
}

void TestKTreeFiles::closeCommand()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    KTreeWidget* tree = KTreeWidget::instance();
    KNode* area = NewScreen();
    KControllerNode* screen = area->GetScreenNode();
    const QString path = screen->filePath();
    const QString name = screen->name();
    QSignalSpy removed(tree, &KTreeWidget::RemoveNode);
    QSignalSpy none(tree, &KTreeWidget::RemoveAll);
    Prompt::ScriptButton(QMessageBox::StandardButton(answer));
    tree->CloseAction()->trigger();
    // Close asks "Save <name> ?". Yes writes the file, No closes without writing, and Cancel keeps
    // the screen current.
    QCOMPARE(Messages(), QStringList{QStringLiteral("Save %1 ?").arg(name)});
    QCOMPARE(tree->Screens().isEmpty(), closed);
    QCOMPARE(none.size(), closed ? 1 : 0);
    QCOMPARE(removed.size(), closed ? 1 : 0);
    QCOMPARE(QFileInfo::exists(path), answer == QMessageBox::Yes);
    if (!closed) {
        QCOMPARE(tree->CurrentNode(), area);
        return;
    }
    // A saved screen closes without a question.
    const QString saved = SavedProject(m_dir.path(), "quiet");
    Prompt::Reset();
    tree->CloseAction()->trigger();
    QVERIFY(tree->Screens().isEmpty());
    QVERIFY(Prompt::Records().isEmpty());
    QVERIFY(QFileInfo::exists(saved));
}

void TestKTreeFiles::exportAsksBeforeReplacing_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("exported");
    QTest::newRow("fresh directory") << false << int(QMessageBox::NoButton) << true;
    QTest::newRow("replace") << true << int(QMessageBox::Ok) << true;
    QTest::newRow("keep") << true << int(QMessageBox::Cancel) << false;
}

void TestKTreeFiles::exportAsksBeforeReplacing()
{
    QFETCH(bool, existing);
    QFETCH(int, answer);
    QFETCH(bool, exported);
    QTemporaryDir target;
    const QString project = SavedProject(m_dir.path(), "export");
    // The export set is a fixed subdirectory under the chosen directory.
    const QString set = target.path() + "/TessalyExport";
    if (existing) {
        QVERIFY(QDir().mkpath(set));
        Write(set + "/old.txt", "old");
    }
    Prompt::Reset();
    Prompt::Script(target.path());
    // The row for a fresh directory scripts no button, because no question is expected.
    if (answer != QMessageBox::NoButton)
        Prompt::ScriptButton(QMessageBox::StandardButton(answer));
    KTreeWidget::instance()->Export();
    QCOMPARE(Prompt::Records().first().kind, Prompt::Kind::Directory);
    QCOMPARE(Prompt::Records().size(), existing ? 2 : 1);
    if (existing) {
        // The replace question defaults to Cancel.
        QCOMPARE(Prompt::Records().last().defaultButton, QMessageBox::Cancel);
        QVERIFY(Messages().last().startsWith("Directory \"TessalyExport\" is not empty"));
    }
    QCOMPARE(QFileInfo::exists(set + "/export.boo"), exported);
    // The old file survives only when the user keeps the existing directory.
    QCOMPARE(QFileInfo::exists(set + "/old.txt"), existing && !exported);
    if (exported)
        QCOMPARE(QDir(set).entryList({"*.png"}, QDir::Files).size(), 1);
    QVERIFY(QFileInfo::exists(project));
}

void TestKTreeFiles::importOpensAndSelects()
{
    QTemporaryDir source;
    const QString path = SavedProject(source.path(), "imported");
    ClearTree();
    KTreeWidget* tree = FreshTree();
    QSignalSpy selected(tree, &KTreeWidget::SelectedNodeChanged);
    Prompt::Script(path);
    tree->Import();
    QCOMPARE(tree->Screens().size(), 1);
    QCOMPARE(tree->CurrentNode(), tree->Screens().first());
    QVERIFY(!selected.isEmpty());
    // The import directory is remembered under "ImportDir".
    QCOMPARE(KAppConfig::s_setting->value("ImportDir").toString(), source.path());
    // The same file again only selects it.
    Prompt::Script(path);
    tree->Import();
    QCOMPARE(tree->Screens().size(), 1);
}

void TestKTreeFiles::addSourceFileOffersTheContentKinds()
{
    KTreeWidget* tree = KTreeWidget::instance();
    KNode* area = NewScreen();
    const QString picture = Picture(m_dir.path(), "added.png");
    Prompt::Script(QStringList{picture});
    tree->AddSourceFileAction()->trigger();
    QCOMPARE(area->children().size(), 1);
    QCOMPARE(tree->CurrentNode(), area->children().first());
    const Prompt::Record asked = Prompt::Records().first();
    QCOMPARE(asked.title, QStringLiteral("Open File"));
    QVERIFY2(asked.filter.startsWith("All suport( "), qPrintable(asked.filter));
    QVERIFY2(asked.filter.contains("*.png"), qPrintable(asked.filter));
    QVERIFY2(asked.filter.endsWith(";;All (*.*)"), qPrintable(asked.filter));
    // This setting holds the chosen file's path, as checked here.
    QCOMPARE(KAppConfig::s_setting->value("LastAddSourceFileDir").toString(), picture);
    // Cancelled: nothing is added.
    tree->AddSourceFileAction()->trigger();
    QCOMPARE(area->children().size(), 1);
}

KESTROVA_TEST_MAIN(TestKTreeFiles)
#include "tst_ktreewidget_files.moc"
