/*
 * Tests the generator singleton by posting requests to it with queued calls and waiting on its
 * signals with QSignalSpy. Each test starts from a fresh tree and clears it afterwards, and the
 * singletons are destroyed only after the last test, so every test shares one generator. The
 * checks cover which nodes get a file set and the folder each set lands in. They also cover
 * whether each file's md5 field matches its bytes, the status and error text a failure reports,
 * and, for the disk copy, which files are kept, copied or reported and which directory is ejected.
 */
#include "kappconfig.h"
#include "kgenerator.h"
#include "kgiffixture.h"
#include "kpluginmanager.h"
#include "ktestmain.h"
#include "ktreefixture.h"

#include <QCryptographicHash>
#include <QImageReader>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Ky;
using namespace Ky::Test;

namespace {

using DirFinish = void (KGenerator::*)(KNode*, QList<KSendFileInfo>*, KStatus);
using ExportFinished = void (KGenerator::*)(KStatus);

// A file that cannot be opened yields an empty array, so a comparison against expected contents
// fails instead of the test stopping early.
QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sends a request to the generator's thread, as the dialogs' queued connections do.
template <typename Call> void Ask(Call call)
{
    // With a functor and a queued connection, invokeMethod posts the call to the generator's
    // thread. The callers' lambdas capture locals by reference, so each test keeps those locals
    // alive by waiting for the answering signal before it returns.
    QMetaObject::invokeMethod(KGenerator::instance(), call, Qt::QueuedConnection);
}

} // namespace

// The slots run in the order they are declared, and every test shares the one temporary directory
// under distinct file names.
class TestKGenerator : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void cleanupTestCase();

    void sendSkipsEntriesThatAreNotScreens();
    void failedScreenSaysWhyAndOthersGoOn();
    void largeGifIsSentAtTheSizeTheControllerTakes();
    void copyToDiskKeepsHeldFilesAndEjectsEvenAfterAFailure();

private:
    // QTemporaryDir removes the directory and everything written into it when the test object is
    // destroyed.
    QTemporaryDir m_dir;
};

void TestKGenerator::init()
{
    FreshTree();
}

void TestKGenerator::cleanup()
{
    ClearTree();
}

void TestKGenerator::cleanupTestCase()
{
    // Done once after the last test, so the same generator instance serves every test.
    KGenerator::Destroy();
    KPluginManager::Destroy();
}

// Three entries, the second a program: the first and third screens get their sets in
// screen0/ and screen2/, the program none, and the answers come from the generator's thread.
void TestKGenerator::sendSkipsEntriesThatAreNotScreens()
{
    KTreeWidget* tree = KTreeWidget::instance();
    KNode* first = NewScreen()->GetScreenNode();
    tree->AddSourceFiles({Picture(m_dir.path(), "a.png", 0xFF00FF00)});
    KNode* second = NewScreen()->GetScreenNode();
    tree->AddSourceFiles({Picture(m_dir.path(), "b.png", 0xFF0000FF)});
    KNode* program = second->children().first();
    // A leftover of an earlier send goes.
    QVERIFY(QDir().mkpath(KAppConfig::FactoryDir() + "old"));

    // screens[i] pairs with pointers[i], so the program at index 1 must leave lists[1] empty and
    // the set folders are numbered by index: screen0 and screen2, never screen1.
    QList<KNode*> screens{first, program, second};
    QList<KSendFileInfo> lists[3];
    QList<QList<KSendFileInfo>*> pointers{&lists[0], &lists[1], &lists[2]};
    QSignalSpy done(KGenerator::instance(),
                    static_cast<DirFinish>(&KGenerator::GeneratorDirFinish));
    QThread* guiThread = QThread::currentThread();
    QThread* answeredOn = nullptr;
    // A direct connection runs the lambda in the emitting thread, so answeredOn records the thread
    // the signal came from, not the thread of the receiver.
    const QMetaObject::Connection watch = connect(
        KGenerator::instance(), static_cast<DirFinish>(&KGenerator::GeneratorDirFinish), this,
        [&answeredOn] { answeredOn = QThread::currentThread(); }, Qt::DirectConnection);
    Ask([&] { KGenerator::instance()->Generator(&screens, &pointers); });
    // Two signals are expected for three entries because the program entry produces none;
    // QTRY_COMPARE keeps processing events until the count matches or its default timeout ends.
    QTRY_COMPARE(done.count(), 2);
    // Disconnected before answeredOn goes out of scope, so a later emission cannot write through
    // the dangling reference.
    disconnect(watch);

    QVERIFY(answeredOn && answeredOn != guiThread);
    QCOMPARE(done.at(0).at(0).value<KNode*>(), first);
    QCOMPARE(done.at(1).at(0).value<KNode*>(), second);
    // The signal passes back the list pointer the caller supplied, so the second answer carrying
    // &lists[2] shows that index 1 was skipped rather than shifted.
    QCOMPARE(done.at(1).at(1).value<QList<KSendFileInfo>*>(), &lists[2]);
    QVERIFY(done.at(0).at(2).value<KStatus>().ok());
    QVERIFY(lists[1].isEmpty());
    for (int i : {0, 2}) {
        QVERIFY(!lists[i].isEmpty());
        for (const KSendFileInfo& file : lists[i]) {
            // Every file must lie directly in FactoryDir/screen<i>, and its md5 field must equal
            // the hex MD5 of the bytes actually on disk.
            QCOMPARE(QFileInfo(file.path).absolutePath(),
                     QFileInfo(KAppConfig::FactoryDir() + QString("screen%1").arg(i))
                         .absoluteFilePath());
            QCOMPARE(QCryptographicHash::hash(Bytes(file.path), QCryptographicHash::Md5).toHex(),
                     file.md5.toLatin1());
        }
    }
    // The old folder created before the call must be gone, and no folder may exist for the program
    // entry.
    QVERIFY(!QFileInfo::exists(KAppConfig::FactoryDir() + "old"));
    QVERIFY(!QFileInfo::exists(KAppConfig::FactoryDir() + "screen1"));
    QVERIFY(QFileInfo::exists(KAppConfig::WorkDir() + "default.boo"));
}

// A screen whose media is gone gets no set and the cause names the file; the next screen
// is generated all the same.
void TestKGenerator::failedScreenSaysWhyAndOthersGoOn()
{
    KTreeWidget* tree = KTreeWidget::instance();
    KNode* broken = NewScreen()->GetScreenNode();
    const QString gone = Picture(m_dir.path(), "gone.png");
    tree->AddSourceFiles({gone});
    // Removed only after the tree has taken it, so the tree still refers to a file that no longer
    // exists when the generator runs.
    QVERIFY(QFile::remove(gone));
    KNode* good = NewScreen()->GetScreenNode();
    tree->AddSourceFiles({Picture(m_dir.path(), "kept.png")});

    QList<KNode*> screens{broken, good};
    QList<KSendFileInfo> lists[2];
    QList<QList<KSendFileInfo>*> pointers{&lists[0], &lists[1]};
    QSignalSpy done(KGenerator::instance(),
                    static_cast<DirFinish>(&KGenerator::GeneratorDirFinish));
    Ask([&] { KGenerator::instance()->Generator(&screens, &pointers); });
    QTRY_COMPARE(done.count(), 2);
    // The failed screen comes first in screens, so its answer is the first signal even though the
    // second screen succeeds.
    const KStatus failed = done.at(0).at(2).value<KStatus>();
    QVERIFY(!failed.ok());
    QVERIFY2(failed.error().contains("gone.png"), qPrintable(failed.error()));
    QVERIFY(lists[0].isEmpty());
    QVERIFY(done.at(1).at(2).value<KStatus>().ok());
    QVERIFY(!lists[1].isEmpty());
}

// The screen is readied before its set is made, so a GIF larger than the controller plays
// goes as its 1280 x 720 copy, on the network as on a disk.
void TestKGenerator::largeGifIsSentAtTheSizeTheControllerTakes()
{
    KTreeWidget* tree = KTreeWidget::instance();
    // The GIF is written at the same 1920 x 1262 as the screen, and the set must still carry it at
    // 1280 x 720.
    KNode* screen = NewScreen(QSize(1920, 1262), "Q743")->GetScreenNode();
    const QString gif = m_dir.filePath("large.gif");
    QVERIFY(WriteGif(gif, QSize(1920, 1262), SolidFrames(2, QSize(1920, 1262), 200)));
    tree->AddSourceFiles({gif});

    QList<KNode*> screens{screen};
    QList<KSendFileInfo> list;
    QList<QList<KSendFileInfo>*> pointers{&list};
    QSignalSpy done(KGenerator::instance(),
                    static_cast<DirFinish>(&KGenerator::GeneratorDirFinish));
    Ask([&] { KGenerator::instance()->Generator(&screens, &pointers); });
    // The wait is 30 seconds, far longer than QTRY's default, to leave room for making the copy of
    // the two large frames.
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 30000);
    QVERIFY2(done.at(0).at(2).value<KStatus>().ok(),
             qPrintable(done.at(0).at(2).value<KStatus>().error()));
    QStringList gifs;
    for (const KSendFileInfo& file : list)
        if (file.path.endsWith(".gif"))
            gifs << file.path;
    QCOMPARE(gifs.size(), 1);
    // QImageReader reads only the header, so this checks the stored size of the one GIF in the
    // set.
    QCOMPARE(QImageReader(gifs.first()).size(), QSize(1280, 720));

    // The disk way makes the same set.
    QList<KSendFileInfo> disk;
    QSignalSpy one(KGenerator::instance(),
                   static_cast<ExportFinished>(&KGenerator::GeneratorDirFinish));
    const QString path = m_dir.filePath("disk-set/");
    // This overload takes a target folder, a single screen and one list, and fills disk with the
    // files it wrote.
    Ask([&] { KGenerator::instance()->Generator(path, screen, &disk); });
    QTRY_COMPARE_WITH_TIMEOUT(one.count(), 1, 30000);
    QVERIFY(one.at(0).at(0).value<KStatus>().ok());
    QStringList sent, written;
    for (const KSendFileInfo& file : list)
        if (file.path.endsWith(".gif"))
            sent << file.md5;
    for (const KSendFileInfo& file : disk)
        if (file.path.endsWith(".gif"))
            written << file.md5;
    // The GIF digests are compared in list order, so the network and disk sets must hold the same
    // GIFs with identical bytes.
    QCOMPARE(written, sent);
}

// The copy names each file by its digest, keeps one already there, reports one it could not
// read, and ejects the disk in any case.
void TestKGenerator::copyToDiskKeepsHeldFilesAndEjectsEvenAfterAFailure()
{
    const QString source = m_dir.filePath("copy-src");
    const QString disk = m_dir.filePath("disk/");
    QVERIFY(QDir().mkpath(source));
    QVERIFY(QDir().mkpath(disk));
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    const QByteArray one("first file"), two("second file");
    const QString md5One = QCryptographicHash::hash(one, QCryptographicHash::Md5).toHex();
    const QString md5Two = QCryptographicHash::hash(two, QCryptographicHash::Md5).toHex();
    write(source + "/one.png", one);
    write(source + "/two.gif", two);
    // A file of that digest name and size is on the disk already: it stays as it is.
    write(disk + md5Two + ".gif", QByteArray(two.size(), 'x'));
    QList<KSendFileInfo> files{{source + "/one.png", md5One},
                               {source + "/two.gif", md5Two},
                               {source + "/missing.png", QString(32, 'a')}};
    QStringList ejected;
    // The ejector is replaced by a recorder, so no real disk is touched and the test can see which
    // directory was ejected.
    KGenerator::instance()->SetEjector([&ejected](const QString& dir) {
        ejected << dir;
        return KStatus();
    });
    QSignalSpy finished(KGenerator::instance(),
                        static_cast<ExportFinished>(&KGenerator::ExportFinish));
    QSignalSpy copied(KGenerator::instance(), &KGenerator::CopyByte);
    Ask([&] { KGenerator::instance()->Generator(&files, disk); });
    QTRY_COMPARE(finished.count(), 1);
    // Cleared before the lambda's captured list goes out of scope, so no later use of the
    // singleton calls into a dead local.
    KGenerator::instance()->SetEjector({});

    // Eject happens even though the copy reports an error.
    QCOMPARE(ejected, QStringList{disk});
    const KStatus status = finished.at(0).at(0).value<KStatus>();
    QVERIFY(!status.ok());
    QVERIFY2(status.error().contains("missing.png"), qPrintable(status.error()));
    QCOMPARE(Bytes(disk + md5One + ".png"), one);
    QCOMPARE(Bytes(disk + md5Two + ".gif"), QByteArray(two.size(), 'x'));
    // CopyByte fires once, for the only file actually copied, carrying its size: "first file" is
    // 10 bytes.
    QCOMPARE(copied.count(), 1);
    QCOMPARE(copied.at(0).at(0).toInt(), one.size());
    // No half-written file is left under a digest name.
    QCOMPARE(QDir(disk).entryList(QDir::Files).size(), 2);
}

KESTROVA_TEST_MAIN(TestKGenerator)
#include "tst_kgenerator.moc"
