// Removable disks from KESTROVA_REMOVABLE_ROOTS, ejection by marker, and the copy of a file set
// onto a disk, including a disk pulled in the middle.
#include "kdiskcopy.h"
#include "kremovabledisks.h"
#include "ktestmain.h"

#include <QCryptographicHash>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Ky;

namespace {

// Names the file by the MD5 hex of its content plus the suffix and returns path and digest; a
// failed open still returns the pair but leaves no file.
KSendFileInfo MakeFile(const QString& dir, const QByteArray& content, const QString& suffix)
{
    const QString md5 = QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex();
    const QString path = dir + "/" + md5 + suffix;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
    return {path, md5};
}

// A missing file reads as "<missing>" so a comparison with real content fails visibly instead of
// matching an empty array.
QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class TestKRemovableDisks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void standInDirectoriesAreDisks();
    void noBusGivesANoteNotAnError();
    void ejectingTakesTheDiskOffTheList();
    void copyPutsEveryFileUnderItsDigest();
    void pulledDiskEndsTheCopyAtOnce();

private:
    QString Root(const QString& label);
    QTemporaryDir* m_dir = nullptr;
};

// A fresh temporary directory per test keeps disks made in one test out of the next.
void TestKRemovableDisks::init()
{
    m_dir = new QTemporaryDir;
    qunsetenv("KESTROVA_REMOVABLE_ROOTS");
}

// Deleting the QTemporaryDir removes its tree; both variables are cleared so the next test starts
// with neither source forced.
void TestKRemovableDisks::cleanup()
{
    delete m_dir;
    qunsetenv("KESTROVA_REMOVABLE_ROOTS");
    qunsetenv("KESTROVA_UDISKS_BUS");
}

// The directory name is the label that appears in the disk name, as in "DATA (root)".
QString TestKRemovableDisks::Root(const QString& label)
{
    const QString root = m_dir->path() + "/" + label;
    QDir().mkpath(root);
    return root;
}

void TestKRemovableDisks::standInDirectoriesAreDisks()
{
    const QString a = Root("DATA");
    const QString b = Root("SMALL");
    // Only SMALL gets the facts file, so its filesystem, free and total come from it, while DATA's
    // total comes from the real filesystem and is only checked as positive.
    QFile facts(b + "/.kestrova-disk");
    QVERIFY(facts.open(QIODevice::WriteOnly));
    facts.write("fs=vfat\nfree=1000\ntotal=4000\n");
    facts.close();
    // Three roots: DATA, a path that does not exist, and SMALL with a trailing slash that List
    // returns without.
    qputenv("KESTROVA_REMOVABLE_ROOTS", (a + ":" + m_dir->path() + "/missing:" + b + "/").toUtf8());
    // Starts non-empty to show that CurrentSource clears the note.
    QString note = "stale";
    QCOMPARE(KRemovableDisks::CurrentSource(&note), KRemovableDisks::Source::Environment);
    QVERIFY(note.isEmpty());
    const QList<KDiskInfo> disks = KRemovableDisks::List();
    QCOMPARE(disks.size(), 2); // the missing directory is no disk
    QCOMPARE(disks.at(0).name, "DATA (" + a + ")");
    QCOMPARE(disks.at(0).root, a);
    QVERIFY(disks.at(0).total > 0);
    QCOMPARE(disks.at(1).root, b);
    QCOMPARE(disks.at(1).fileSystem, QStringLiteral("vfat"));
    QCOMPARE(disks.at(1).free, quint64(1000));
    QCOMPARE(disks.at(1).total, quint64(4000));
    QCOMPARE(KRemovableDisks::DiskOf(disks, b + "/KestrovaUsbExport/x.png")->root, b);
    // DATA2 begins with the same characters as the DATA root yet gives no disk, so DiskOf matches
    // whole directory components and not a string prefix.
    QCOMPARE(KRemovableDisks::DiskOf(disks, m_dir->path() + "/DATA2"), nullptr);
}

void TestKRemovableDisks::noBusGivesANoteNotAnError()
{
    // An address nobody listens on stands for a machine without the bus.
    qputenv("KESTROVA_UDISKS_BUS", "session");
    // Restored before the checks, since a failing check returns at once and would leave the
    // address pointing nowhere.
    const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + m_dir->path().toUtf8() + "/nobus");
    QString note;
    const QList<KDiskInfo> disks = KRemovableDisks::List(&note);
    qputenv("DBUS_SESSION_BUS_ADDRESS", saved);
    QVERIFY(disks.isEmpty());
    QVERIFY2(note.contains("KESTROVA_REMOVABLE_ROOTS"), qPrintable(note));
}

void TestKRemovableDisks::ejectingTakesTheDiskOffTheList()
{
    const QString a = Root("ONE");
    const QString b = Root("TWO");
    qputenv("KESTROVA_REMOVABLE_ROOTS", (a + ":" + b).toUtf8());
    KRemovableDisks watcher;
    QSignalSpy changed(&watcher, &KRemovableDisks::Changed);
    // Watching starts before the eject so the change the eject causes is observed.
    watcher.StartWatching();
    // A path inside the disk is enough; the eject leaves a .kestrova-ejected file in the root, and
    // List then leaves that root out.
    QVERIFY(KRemovableDisks::Eject(a + "/KestrovaUsbExport/"));
    QVERIFY(QFileInfo::exists(a + "/.kestrova-ejected"));
    const QList<KDiskInfo> left = KRemovableDisks::List();
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.first().root, b);
    // Changed may arrive later through the event loop, hence the wait of up to 3 s.
    QVERIFY(changed.wait(3000));
    const KStatus again = KRemovableDisks::Eject(a);
    QVERIFY(!again.ok());
    QVERIFY(again.error().contains(a));
}

void TestKRemovableDisks::copyPutsEveryFileUnderItsDigest()
{
    const QString source = Root("factory");
    const QString folder = Root("DISK") + "/KestrovaUsbExport/";
    QDir().mkpath(folder);
    // The first file spans three whole pieces and 5 bytes more, so the copy runs through several
    // pieces and a short last one; the third has no suffix and keeps the bare digest as its name.
    const KSendFileList files{MakeFile(source, QByteArray(3 * KDiskCopy::kPiece + 5, 'a'), ".png"),
                              MakeFile(source, "<Node/>", ".boo"),
                              MakeFile(source, "no suffix", "")};
    qint64 reported = 0;
    // The callback receives byte counts whose sum must equal SetSize of the set.
    QVERIFY(KDiskCopy::CopySet(files, folder, [&](qint64 n) { reported += n; }));
    QCOMPARE(reported, KDiskCopy::SetSize(files));
    QStringList names = QDir(folder).entryList(QDir::Files);
    QStringList expected{files[0].md5 + ".png", files[1].md5 + ".boo", files[2].md5};
    names.sort();
    expected.sort();
    QCOMPARE(names, expected);
    for (const KSendFileInfo& f : files)
        QCOMPARE(Bytes(folder + KDiskCopy::TargetName(f)), Bytes(f.path));

    // A source that vanished is named, not skipped.
    QFile::remove(files[0].path);
    // Emptying the folder keeps copies from the first run from hiding the failure.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const KStatus lost = KDiskCopy::CopySet(files, folder);
    QVERIFY(!lost.ok());
    QVERIFY(lost.error().contains(files[0].path));
}

void TestKRemovableDisks::pulledDiskEndsTheCopyAtOnce()
{
    const QString source = Root("factory");
    const QString root = Root("PULLED");
    const QString folder = root + "/KestrovaUsbExport/";
    QDir().mkpath(folder);
    qputenv("KESTROVA_REMOVABLE_ROOTS", root.toUtf8());
    // Four whole pieces mean further progress calls would follow if the copy went on after the
    // disk vanished.
    const KSendFileList files{MakeFile(source, QByteArray(4 * KDiskCopy::kPiece, 'x'), ".mp4"),
                              MakeFile(source, "second", ".boo")};
    int pieces = 0;
    // The disk goes after the first piece; the file being written is open, so writes alone
    // would still succeed.
    const KStatus done = KDiskCopy::CopyAndEject(files, folder, [&](qint64) {
        if (++pieces == 1)
            QDir(root).removeRecursively();
    });
    QVERIFY(!done.ok());
    QVERIFY2(done.error().contains("removed while copying"), qPrintable(done.error()));
    // A single progress call shows the copy stopped right after the piece during which the root
    // was deleted.
    QCOMPARE(pieces, 1);
}

KESTROVA_TEST_MAIN(TestKRemovableDisks)
#include "tst_kremovabledisks.moc"
