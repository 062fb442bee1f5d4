/*
 * Exercises two file helpers. The first, removeDirectory, must delete a whole tree, including
 * hidden entries and symbolic links, without following the links, and must refuse missing paths,
 * plain files, the empty path and the file-system root. The second, CopyUnderDigest, copies a
 * source into a directory under the hex MD5 of its content plus the source's last suffix, and
 * reports the digest and the destination in a KSendFileInfo. Every case works inside its own
 * QTemporaryDir, so nothing outlives it. The digest cases compare against QCryptographicHash over
 * the same bytes the test wrote.
 */
#include "kdigestcopy.h"
#include "kfileutil.h"
#include "ktestmain.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Ky;

namespace {

// Returns true only when the file opened for writing and every byte was written, so a short write
// fails a QVERIFY. An empty array writes zero bytes and still counts as success, which the
// empty-picture row relies on.
bool WriteAll(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

} // namespace

class TestKFileUtil : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void removeDirectoryTree();
    void removeDirectoryRefuses_data();
    void removeDirectoryRefuses();
    void digestNames_data();
    void digestNames();
    void digestKeepsExistingFile();
    void digestOfMissingSource();
};

void TestKFileUtil::removeDirectoryTree()
{
    // The tree holds a nested hidden directory and a dotted file, so the removal must not skip
    // entries that plain listings hide.
    QTemporaryDir root;
    const QString dir = root.filePath(QStringLiteral("set"));
    QVERIFY(QDir().mkpath(dir + QStringLiteral("/a/b/.hidden")));
    QVERIFY(WriteAll(dir + QStringLiteral("/a/b/.hidden/f"), "x"));
    QVERIFY(WriteAll(dir + QStringLiteral("/.dot"), "x"));
    // Links inside are removed, never followed.
    const QString outside = root.filePath(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(outside));
    QVERIFY(WriteAll(outside + QStringLiteral("/keep"), "keep"));
    // One link points at a directory and one at a file, both outside the tree. If the removal
    // followed either of them, outside/keep would be deleted and the last check would fail.
    QVERIFY(QFile::link(outside, dir + QStringLiteral("/a/link")));
    QVERIFY(QFile::link(outside + QStringLiteral("/keep"), dir + QStringLiteral("/filelink")));

    QVERIFY(removeDirectory(dir));
    QVERIFY(!QFileInfo::exists(dir));
    // The surviving target shows that the links themselves were removed rather than what they
    // point to.
    QVERIFY(QFileInfo::exists(outside + QStringLiteral("/keep")));
}

void TestKFileUtil::removeDirectoryRefuses_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("missing") << QStringLiteral("missing");
    QTest::newRow("a file") << QStringLiteral("file");
    // An empty path would resolve to the working directory, which is the temporary root here, so
    // accepting it would wipe the root's file.
    QTest::newRow("empty path, the working directory") << QString();
    QTest::newRow("file-system root") << QStringLiteral("/");
}

void TestKFileUtil::removeDirectoryRefuses()
{
    QFETCH(QString, path);
    // Each row is a path relative to the working directory, so the test moves into a temporary
    // root that holds one plain file named "file".
    QTemporaryDir root;
    QVERIFY(WriteAll(root.filePath(QStringLiteral("file")), "x"));
    const QString cwd = QDir::currentPath();
    QVERIFY(QDir::setCurrent(root.path()));
    const bool removed = removeDirectory(path);
    // The old working directory is restored before the checks, because a failing QVERIFY returns
    // at once and would leave later cases inside a directory that is about to be deleted.
    QDir::setCurrent(cwd);
    QVERIFY(!removed);
    // Whatever the row, the sibling file must still exist. This catches a call that returns false
    // only after it has already deleted things.
    QVERIFY(QFileInfo::exists(root.filePath(QStringLiteral("file"))));
}

void TestKFileUtil::digestNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("suffix"); // of the copy; empty: no dot
    QTest::newRow("empty picture") << QStringLiteral("empty.png") << QByteArray() << "png";
    QTest::newRow("last suffix counts")
        << QStringLiteral("clip.tar.gz") << QByteArray("abc") << "gz";
    QTest::newRow("no suffix") << QStringLiteral("README") << QByteArray("abc") << "";
    // Larger than the copy buffer, so the digest spans several reads.
    QByteArray big(3 * 1024 * 1024 + 17, Qt::Uninitialized);
    // Byte i is the low byte of i*7 + i/1024. For example, i = 1025 gives 7176, which stores 8. A
    // dropped or reordered chunk therefore changes both the digest and the content. The extra 17
    // bytes leave a partial last chunk for any power-of-two buffer up to 1 MiB.
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i * 7 + i / 1024);
    QTest::newRow("several buffers") << QStringLiteral("big.bin") << big << "bin";
}

void TestKFileUtil::digestNames()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, suffix);
    QTemporaryDir root;
    const QString source = root.filePath(name);
    QVERIFY(WriteAll(source, content));
    // Copies go to a separate subdirectory, so the final count sees only what the call created and
    // not the source.
    const QString out = root.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));

    KSendFileInfo info;
    QVERIFY(CopyUnderDigest(source, out, &info));
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex());
    QCOMPARE(info.md5, digest);
    // The destination is out/<digest>, followed by a dot and the suffix only when the source has
    // one. For example, README becomes out/<digest of "abc"> with no dot.
    QCOMPARE(info.path, out + u'/' + digest + (suffix.isEmpty() ? QString() : u'.' + suffix));
    QFile copy(info.path);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    // Reading the copy back checks the bytes as well as the name, including the multi-buffer row.
    QCOMPARE(copy.readAll(), content);
    // Nothing else is left behind.
    QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

void TestKFileUtil::digestKeepsExistingFile()
{
    QTemporaryDir root;
    const QString source = root.filePath(QStringLiteral("a.png"));
    QVERIFY(WriteAll(source, QByteArray()));
    // The existing file is named after the digest asserted below plus ".png", so the call finds
    // its destination already taken.
    const QString existing = root.filePath(QStringLiteral("d41d8cd98f00b204e9800998ecf8427e.png"));
    QVERIFY(WriteAll(existing, "already there"));
    KSendFileInfo info;
    // The directory is passed with a trailing slash, yet the expected path has a single slash, so
    // the call must not double it.
    QVERIFY(CopyUnderDigest(source, root.path() + u'/', &info));
    QCOMPARE(info.path, existing);
    QCOMPARE(info.md5, QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
    QFile kept(existing);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // The old content survives: a file already under that name is reported as the copy and is not
    // overwritten.
    QCOMPARE(kept.readAll(), QByteArray("already there"));
    // Exactly two files remain, the source and the kept file, so no temporary copy is left beside
    // them.
    QCOMPARE(QDir(root.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

void TestKFileUtil::digestOfMissingSource()
{
    QTemporaryDir root;
    // The path starts as a marker, so the test can tell that a failed call left the output alone.
    KSendFileInfo info{QStringLiteral("untouched"), QString()};
    QVERIFY(!CopyUnderDigest(root.filePath(QStringLiteral("missing.png")), root.path(), &info));
    QCOMPARE(info.path, QStringLiteral("untouched"));
    // The directory must stay entirely empty, hidden entries included, so a failed read creates no
    // partial file.
    QVERIFY(QDir(root.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    // A directory that does not exist: nothing can be written.
    QVERIFY(WriteAll(root.filePath(QStringLiteral("a.png")), "x"));
    QVERIFY(!CopyUnderDigest(root.filePath(QStringLiteral("a.png")),
                             root.filePath(QStringLiteral("no/dir")), &info));
}

KESTROVA_TEST_MAIN(TestKFileUtil)
#include "tst_kfileutil.moc"
