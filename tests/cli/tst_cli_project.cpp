/*
 * Exercises the command-line tool end to end through Cli, which runs it with an argument list and
 * hands back its exit code, standard output and standard error. Each test builds projects and
 * pictures inside the member temporary directory m_dir, most often through newProject and
 * solidPicture. It then runs new, info, add, generate, export or snapshot and checks the exit
 * code, the message and the files written; project contents are read back through Info's JSON
 * tree. After a refusal, many tests also check what must be left alone, using file digests taken
 * before and after, directory listings and output paths that must not exist.
 */
#include "clirun.h"
#include "kgiffixture.h"
#include "ktestmain.h"
#include "scenerender.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <limits>
#include <unistd.h>

using CliRun::Cli;
using CliRun::Result;

namespace {

// Returns the file's MD5 as lower-case hex bytes, the form the tool prints after each generated
// file. An unreadable or missing file gives an empty array, which never equals a real digest.
QByteArray FileMd5(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex();
}

// True only when the file opens and every byte is written. WriteOnly truncates, so an existing
// file is replaced.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Parses the JSON that "info --json" prints. A nonzero exit or output that is not a JSON object
// yields an empty object, so comparisons that follow fail instead of reading a stale tree.
QJsonObject Info(const QString& project)
{
    const Result r = Cli({"info", "--json", project});
    return r.code == 0 ? QJsonDocument::fromJson(r.out).object() : QJsonObject();
}

QStringList Entries(const QString& dir)
{
    // Hidden entries are included so that a leftover dot-file would show up. Names are sorted so
    // listings can be compared as lists.
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// A screen with a program, an area and an item of a kind no plug-in provides, with
// attribute values that need escaping.
const char* kProjectWithUnknownKind = R"(<?xml version="1.0" encoding="UTF-8"?>
<Node Level="1" Type="KY_Screen_Plugin">
 <Attribute Name="__NAME__">hand</Attribute>
 <Attribute Name="DeviceModel">Q742</Attribute>
 <Attribute Name="Width">64</Attribute><Attribute Name="Height">32</Attribute>
 <Node Level="2" Type="KY_OrdinaryScene_Plugin">
  <Attribute Name="__NAME__">a &lt;b&gt; &amp; "c"&#10;d</Attribute>
  <Node Level="3" Type="KY_Frame_Plugin">
   <Attribute Name="Width">64</Attribute><Attribute Name="Height">32</Attribute>
   <Node Level="4" Type="KY_Hologram_Plugin"><Attribute Name="Beam">7</Attribute></Node>
  </Node>
 </Node>
</Node>
)";

} // namespace

// Each slot drives the tool through Cli. The _data slots feed rows to the slot of the same name,
// and all rows share m_dir, so files made by one row or test stay visible to later ones.
class TestCliProject : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void newMakesScreenProgramAndArea_data();
    void newMakesScreenProgramAndArea();
    void newRefuses_data();
    void newRefuses();
    void generateWritesTheFilesItLists();
    void generateFailures_data();
    void generateFailures();
    void generateClearsForeignDirectoryOnlyWhenForced();
    void exportedProjectWorksFromAnywhere();
    void missingMediaIsNamedAndNothingIsLeftHalfDone();
    void generateRefusesKindsThatAreNotInstalled();
    void generateSendsTheDuplicateOfALargeGif();
    void directoryAsProjectIsOneMessage_data();
    void directoryAsProjectIsOneMessage();
    void exportWritesAnEqualProject();
    void infoShowsUnknownKindsAndEscapes();
    void addRefusesWithoutChangingTheProject_data();
    void addRefusesWithoutChangingTheProject();
    void addPicturesThenGenerateAndSnapshot();
    void previewOfThreeAreasMidEffect();
    void snapshotFollowsTheGifFramesOnTheSteppedClock();
    void snapshotHasTheScreenSize();
    void snapshotRefuses_data();
    void snapshotRefuses();
    void snapshotNeverWritesOverTheProject_data();
    void snapshotNeverWritesOverTheProject();
    void snapshotFormatFollowsTheSuffix_data();
    void snapshotFormatFollowsTheSuffix();
    void snapshotFailsNamingMissingMedia();
    void help_data();
    void help();

private:
    // Absolute path of a name inside m_dir. Relative names with directories, such as
    // "nowhere/x.boo", are joined as they stand.
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Creates a 128x64 Q741 project at that name and returns its path, or an empty string if the
    // tool failed.
    QString newProject(const QString& name);
    // Writes a one-colour picture whose format follows the name's suffix and returns its path, or
    // an empty string if saving failed.
    QString solidPicture(const QString& name, QColor colour, QSize size);
    // Removed with its contents when the test object is destroyed.
    QTemporaryDir m_dir;
};

QString TestCliProject::newProject(const QString& name)
{
    const QString file = path(name);
    // --force lets tests reuse a name already made by another test: "lost.boo" is created both
    // here for missingMediaIsNamedAndNothingIsLeftHalfDone and for
    // snapshotFailsNamingMissingMedia.
    const Result r = Cli({"new", "--model", "Q741", "--size", "128x64", "--force", file});
    return r.code == 0 ? file : QString();
}

void TestCliProject::newMakesScreenProgramAndArea_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("size");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // The size text and the expected numbers are separate columns, so parsing is checked too. The
    // second row's "64X32" shows an upper-case separator is accepted.
    QTest::newRow("cascading") << "Q743"
                               << "256x128" << 256 << 128;
    QTest::newRow("single port") << "V7"
                                 << "64X32" << 64 << 32;
}

void TestCliProject::newMakesScreenProgramAndArea()
{
    QFETCH(QString, model);
    QFETCH(QString, size);
    QFETCH(int, width);
    QFETCH(int, height);
    // The project's screen takes its name from the file name without the last suffix, for example
    // "sign.Q743.boo" gives "sign.Q743".
    const QString file = path(QStringLiteral("sign.%1.boo").arg(model));
    const Result r = Cli({"new", "--model", model, "--size", size, file});
    QCOMPARE(r.code, 0);

    const QJsonObject screen = Info(file);
    QCOMPARE(screen["type"].toString(), QStringLiteral("KY_Screen_Plugin"));
    QCOMPARE(screen["name"].toString(), QStringLiteral("sign.%1").arg(model));
    const QJsonObject attributes = screen["attributes"].toObject();
    QCOMPARE(attributes["DeviceModel"].toString(), model);
    // Attribute values come back as JSON strings, so they are converted before comparing with the
    // integer columns.
    QCOMPARE(attributes["Width"].toString().toInt(), width);
    QCOMPARE(attributes["Height"].toString().toInt(), height);

    // A fresh project holds exactly one program, which holds exactly one area.
    const QJsonArray programs = screen["children"].toArray();
    QCOMPARE(programs.size(), 1);
    const QJsonObject program = programs.at(0).toObject();
    QCOMPARE(program["type"].toString(), QStringLiteral("KY_OrdinaryScene_Plugin"));
    QCOMPARE(program["name"].toString(), QStringLiteral("Program1"));
    const QJsonArray areas = program["children"].toArray();
    QCOMPARE(areas.size(), 1);
    const QJsonObject area = areas.at(0).toObject();
    QCOMPARE(area["type"].toString(), QStringLiteral("KY_Frame_Plugin"));
    QCOMPARE(area["name"].toString(), QStringLiteral("Area1"));
    // The new area fills the screen.
    QCOMPARE(area["attributes"].toObject()["Width"].toString().toInt(), width);
    QCOMPARE(area["attributes"].toObject()["Height"].toString().toInt(), height);
}

void TestCliProject::newRefuses_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("message");
    // In the rows below, exit code 2 marks a malformed command line (bad size text, missing file,
    // unknown option) and 1 a well-formed request the tool refuses (unknown model, size beyond the
    // model, existing file, missing directory).
    const QString file = QStringLiteral("@");
    QTest::newRow("unknown model") << QStringList{"--model", "Z9", "--size", "64x32", file} << 1
                                   << QByteArray("unknown controller model 'Z9'");
    QTest::newRow("size text") << QStringList{"--model", "V7", "--size", "64", file} << 2
                               << QByteArray("not a size");
    QTest::newRow("zero side") << QStringList{"--model", "V7", "--size", "0x32", file} << 2
                               << QByteArray("not a size");
    // "99999x10" parses as a size, so this is refused with 1 for exceeding what the model drives,
    // not with 2.
    QTest::newRow("over the limit") << QStringList{"--model", "V7", "--size", "99999x10", file} << 1
                                    << QByteArray("V7 drives screens from");
    QTest::newRow("no file") << QStringList{"--model", "V7", "--size", "64x32"} << 2
                             << QByteArray("missing FILE.boo");
    QTest::newRow("stray option") << QStringList{"--model", "V7",       "--size",
                                                 "64x32",   "--colour", file}
                                  << 2 << QByteArray("unknown option '--colour'");
    QTest::newRow("existing file") << QStringList{"--model", "V7", "--size", "64x32", "!"} << 1
                                   << QByteArray("exists; give --force");
    QTest::newRow("missing directory")
        << QStringList{"--model", "V7", "--size", "64x32", "nowhere/x.boo"} << 1
        << QByteArray("no such directory");
}

void TestCliProject::newRefuses()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QByteArray, message);
    // "@" stands for a fresh path, "!" for a file that exists and must survive.
    const QByteArray kept("not a project, but mine");
    // Placeholders are replaced before the run. The "!" file is written with known bytes first so
    // that the tool meets an existing file.
    for (QString& arg : args) {
        if (arg == QLatin1String("@")) {
            arg = path(QStringLiteral("refused.boo"));
        } else if (arg == QLatin1String("!")) {
            arg = path(QStringLiteral("kept.boo"));
            QFile f(arg);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(kept);
        } else if (arg.startsWith(QLatin1String("nowhere"))) {
            // Only the file name is joined to m_dir; the "nowhere" directory itself is never made.
            arg = path(arg);
        }
    }
    const Result r = Cli(QStringList{"new"} + args);
    QCOMPARE(r.code, code);
    QVERIFY2(r.err.contains(message), r.err.constData());
    // No row may leave the fresh path behind, whatever its exit code.
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("refused.boo"))));
    // Once the "existing file" row has made kept.boo it stays in m_dir, so the following row
    // checks again that its bytes are untouched.
    if (QFileInfo::exists(path(QStringLiteral("kept.boo")))) {
        QFile f(path(QStringLiteral("kept.boo")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), kept);
    }
}

void TestCliProject::generateWritesTheFilesItLists()
{
    const QString project = newProject(QStringLiteral("gen.boo"));
    QVERIFY(!project.isEmpty());
    const QString out = path(QStringLiteral("send"));
    const Result r = Cli({"generate", project, out});
    QCOMPARE(r.code, 0);

    // Each output line is "path digest".
    const QList<QByteArray> lines = r.out.trimmed().split('\n');
    // A project without media: the description and its copy under its digest.
    QCOMPARE(lines.size(), 1);
    // For every listed file, the name's base is its own MD5 and the file sits directly in the send
    // directory.
    for (const QByteArray& line : lines) {
        const QList<QByteArray> fields = line.split(' ');
        QCOMPARE(fields.size(), 2);
        const QString file = QString::fromUtf8(fields.at(0));
        QCOMPARE(FileMd5(file), fields.at(1));
        QCOMPARE(QFileInfo(file).completeBaseName().toUtf8(), fields.at(1));
        QCOMPARE(QFileInfo(file).absolutePath(), QFileInfo(out).absoluteFilePath());
    }
    const QString digest = QString::fromUtf8(lines.first().split(' ').at(1));
    // config.boo is not listed on stdout but is present, and it has the same digest as the listed
    // description.
    QStringList expected{digest + ".boo", "config.boo"};
    expected.sort(); // the digest may sort either side of "config.boo"
    QCOMPARE(Entries(out), expected);
    QCOMPARE(FileMd5(QDir(out).filePath("config.boo")), digest.toUtf8());

    // Generating again into the same send directory replaces it.
    QCOMPARE(Cli({"generate", project, out}).code, 0);
    // A second run leaves two entries, not four, so earlier output does not pile up.
    QCOMPARE(Entries(out).size(), 2);
}

void TestCliProject::generateFailures_data()
{
    // Rows with empty content skip the write at the start of generateFailures, so the project path
    // does not exist.
    QTest::addColumn<QByteArray>("content"); // empty: the file does not exist
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("missing") << QByteArray() << QByteArray("no such file");
    // Arbitrary non-XML bytes.
    QTest::newRow("garbage") << QByteArray::fromHex("0102fffe2067617262616765002001")
                             << QByteArray("is not a project file");
    // Cut off inside an attribute, so the XML never closes.
    QTest::newRow("truncated") << QByteArray(
                                      "<?xml version=\"1.0\"?><Node Type=\"KY_Screen_Plugin\""
                                      " Level=\"1\"><Attribute Name=\"W")
                               << QByteArray("damaged");
    // Well-formed XML whose top node is an area, not a screen.
    QTest::newRow("no screen") << QByteArray("<?xml version=\"1.0\"?><Node Type=\"KY_Frame_Plugin\""
                                             " Level=\"3\"/>")
                               << QByteArray("holds no screen");
}

void TestCliProject::generateFailures()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, message);
    // The data tag is part of the name, so each row works on its own file.
    const QString project = path(QStringLiteral("bad-%1.boo").arg(QTest::currentDataTag()));
    if (!content.isEmpty()) {
        QFile f(project);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // All rows share one output path; every row fails, so none writes there.
    const QString out = path(QStringLiteral("bad-out"));
    const Result r = Cli({"generate", project, out});
    QVERIFY2(r.code != 0 && r.code != -1, r.err.constData());
    QVERIFY2(r.err.contains(message), r.err.constData());
    // A failure prints nothing on stdout, only the message on stderr.
    QVERIFY(r.out.isEmpty());
}

// A directory holding a file the tool did not make is refused without --force and emptied with it.
// Repeating into its own earlier output in generateWritesTheFilesItLists needed no flag.
void TestCliProject::generateClearsForeignDirectoryOnlyWhenForced()
{
    const QString project = newProject(QStringLiteral("force.boo"));
    QVERIFY(!project.isEmpty());
    const QString out = path(QStringLiteral("foreign"));
    QVERIFY(QDir().mkpath(out));
    QFile precious(QDir(out).filePath("notes.txt"));
    QVERIFY(precious.open(QIODevice::WriteOnly));
    precious.close();

    Result r = Cli({"generate", project, out});
    QCOMPARE(r.code, 1);
    QVERIFY(r.err.contains("--force"));
    QVERIFY(precious.exists());

    r = Cli({"generate", "--force", project, out});
    QCOMPARE(r.code, 0);
    QVERIFY(!precious.exists());
    QVERIFY(Entries(out).contains("config.boo"));
}

void TestCliProject::exportedProjectWorksFromAnywhere()
{
    const QString project = newProject(QStringLiteral("travel.boo"));
    const QString red = solidPicture(QStringLiteral("travel-red.png"), Qt::red, QSize(128, 64));
    QVERIFY(!project.isEmpty() && !red.isEmpty());
    QCOMPARE(Cli({"add", project, red}).code, 0);
    const QString exported = path(QStringLiteral("travel-export"));
    // Export copies the project together with its media, so the later runs need nothing outside
    // the export directory.
    QCOMPARE(Cli({"export", project, exported}).code, 0);
    // The exported copy stands on its own: the original picture is gone and the tool runs
    // in another directory than the copy's.
    QVERIFY(QFile::remove(red));
    QVERIFY(QDir::currentPath() != exported);
    const QString copy = QDir(exported).filePath(QStringLiteral("travel.boo"));
    const Result r = Cli({"generate", copy, path(QStringLiteral("travel-send"))});
    QVERIFY2(r.code == 0, r.err.constData());
    // Two lines, since config.boo is not listed.
    QCOMPARE(r.out.count('\n'), 2); // the picture and the description
    const QString png = path(QStringLiteral("travel.png"));
    const Result shot = Cli({"snapshot", copy, "--at", "4000", png});
    QVERIFY2(shot.code == 0, shot.err.constData());
    QCOMPARE(QColor(QImage(png).pixel(64, 32)), QColor(Qt::red));
}

// Two pictures are added, the set is generated, then one picture is deleted before generating and
// exporting again.
void TestCliProject::missingMediaIsNamedAndNothingIsLeftHalfDone()
{
    const QString project = newProject(QStringLiteral("lost.boo"));
    const QString red = solidPicture(QStringLiteral("lost-red.png"), Qt::red, QSize(16, 16));
    const QString blue = solidPicture(QStringLiteral("lost-blue.png"), Qt::blue, QSize(16, 16));
    QVERIFY(!project.isEmpty() && !red.isEmpty() && !blue.isEmpty());
    QCOMPARE(Cli({"add", project, red, blue}).code, 0);
    const QString out = path(QStringLiteral("lost-send"));
    QCOMPARE(Cli({"generate", project, out}).code, 0);
    const QStringList earlier = Entries(out);
    // Two pictures, the description and config.boo.
    QCOMPARE(earlier.size(), 4);
    QVERIFY(QFile::remove(blue));

    // The source that is missing is named, and the earlier set stays as it was.
    Result r = Cli({"generate", project, out});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(blue.toUtf8()), r.err.constData());
    QVERIFY(r.out.isEmpty());
    // The failed run leaves the earlier output exactly as it was, with no partial replacement.
    QCOMPARE(Entries(out), earlier);

    // An export would point at a file that is not there: refused, naming it.
    const QString exported = path(QStringLiteral("lost-export"));
    r = Cli({"export", project, exported});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(blue.toUtf8()), r.err.constData());
    QVERIFY(!QFileInfo::exists(QDir(exported).filePath(QStringLiteral("lost.boo"))));
}

void TestCliProject::generateRefusesKindsThatAreNotInstalled()
{
    const QString project = path(QStringLiteral("hologram.boo"));
    // The text is written directly, since new cannot make a project with an item of this kind.
    QVERIFY(WriteFile(project, kProjectWithUnknownKind));
    const QString out = path(QStringLiteral("hologram-send"));
    const Result r = Cli({"generate", project, out});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("KY_Hologram_Plugin"), r.err.constData());
    QVERIFY(r.out.isEmpty());
    // The send directory is never even created when a kind is refused.
    QVERIFY(!QFileInfo::exists(out));
}

// A GIF larger than the controller plays goes out as its 1280 x 720 duplicate, the same file
// the program sends over the network and to a disk.
void TestCliProject::generateSendsTheDuplicateOfALargeGif()
{
    const QString project = newProject(QStringLiteral("big-gif.boo"));
    const QString gif = path(QStringLiteral("big.gif"));
    QVERIFY(!project.isEmpty());
    // The picture is 1920x1262, larger than the 1280x720 the duplicate must have.
    QVERIFY(Ky::Test::WriteGif(gif, QSize(1920, 1262),
                               Ky::Test::SolidFrames(2, QSize(1920, 1262), 100)));
    QCOMPARE(Cli({"add", project, gif}).code, 0);
    const QString out = path(QStringLiteral("big-gif-send"));
    const Result r = Cli({"generate", project, out});
    QVERIFY2(r.code == 0, r.err.constData());
    QStringList gifs;
    // Only the listed .gif is kept; the description is the other line.
    for (const QByteArray& line : r.out.trimmed().split('\n')) {
        const QString file = QString::fromUtf8(line.split(' ').at(0));
        if (file.endsWith(QLatin1String(".gif")))
            gifs << file;
    }
    QCOMPARE(gifs.size(), 1);
    QCOMPARE(QImageReader(gifs.first()).size(), QSize(1280, 720));
    // A different digest shows the sent file is not a copy of the source.
    QVERIFY(FileMd5(gifs.first()) != FileMd5(gif));
}

void TestCliProject::directoryAsProjectIsOneMessage_data()
{
    QTest::addColumn<QStringList>("args"); // "@" is the directory given as the project
    QTest::newRow("info") << QStringList{"info", "@"};
    QTest::newRow("generate") << QStringList{"generate", "@", "dir-out"};
    QTest::newRow("export") << QStringList{"export", "@", "dir-out"};
    QTest::newRow("add") << QStringList{"add", "@", "dir-media.png"};
    // Every command that takes a project is tried.
    QTest::newRow("snapshot") << QStringList{"snapshot", "@", "--at", "0", "dir-out.png"};
}

void TestCliProject::directoryAsProjectIsOneMessage()
{
    QFETCH(QStringList, args);
    const QString project = path(QStringLiteral("looks-like.boo"));
    // A directory whose name looks like a project file.
    QVERIFY(QDir().mkpath(project));
    for (QString& arg : args) {
        if (arg == QLatin1String("@"))
            arg = project;
        else if (arg.startsWith(QLatin1String("dir-")))
            arg = path(arg);
    }
    // Keeps the toolkit's own notice about a missing runtime directory off stderr.
    QTemporaryDir runtime;
    // Set only around this one run and unset right after.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const Result r = Cli(args);
    qunsetenv("XDG_RUNTIME_DIR");
    QCOMPARE(r.code, 1);
    const QList<QByteArray> lines = r.err.trimmed().split('\n');
    // Exactly one line on stderr, so no second error follows the directory message.
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains(
                 QByteArray(project.toUtf8() + " is a directory, not a project file")),
             r.err.constData());
    QVERIFY(r.out.isEmpty());
}

void TestCliProject::exportWritesAnEqualProject()
{
    const QString project = newProject(QStringLiteral("exp.boo"));
    QVERIFY(!project.isEmpty());
    const QByteArray before = FileMd5(project);
    // Neither directory exists yet, so export creates the whole path.
    const QString out = path(QStringLiteral("exported/deeper"));
    const Result r = Cli({"export", project, out});
    QCOMPARE(r.code, 0);
    const QString copy = QDir(out).filePath("exp.boo");
    // Export prints the copy's path, which keeps the project's file name.
    QCOMPARE(QString::fromUtf8(r.out.trimmed()), copy);
    // The same tree, marked as an exported copy whose media are not imported yet.
    QJsonObject expected = Info(project);
    QVERIFY(!expected.isEmpty());
    QJsonObject attributes = expected["attributes"].toObject();
    // The only difference from the source tree is this attribute set to "1".
    attributes["FileNotImport"] = "1";
    expected["attributes"] = attributes;
    QCOMPARE(Info(copy), expected);
    // Exporting reads the source without touching it.
    QCOMPARE(FileMd5(project), before);

    // Onto itself it would replace the project with its exported form.
    QCOMPARE(Cli({"export", project, m_dir.path()}).code, 1);
    QCOMPARE(FileMd5(project), before);
}

void TestCliProject::infoShowsUnknownKindsAndEscapes()
{
    const QString project = path(QStringLiteral("hand.boo"));
    QVERIFY(WriteFile(project, kProjectWithUnknownKind));

    const QJsonObject screen = Info(project);
    const QJsonObject program = screen["children"].toArray().at(0).toObject();
    // The XML entities and the numeric line-break reference in the file are decoded in the JSON.
    QCOMPARE(program["name"].toString(), QStringLiteral("a <b> & \"c\"\nd"));
    const QJsonObject area = program["children"].toArray().at(0).toObject();
    const QJsonObject item = area["children"].toArray().at(0).toObject();
    QCOMPARE(item["type"].toString(), QStringLiteral("KY_Hologram_Plugin"));
    // A level-4 node is reported as "content". The unknown kind is still listed with its type
    // rather than dropped.
    QCOMPARE(item["level"].toString(), QStringLiteral("content"));
    QCOMPARE(item["opaque"].toBool(), true);

    const Result text = Cli({"info", project});
    QCOMPARE(text.code, 0);
    // One line per value: the line break is written as an escape.
    QVERIFY2(text.out.contains("program KY_OrdinaryScene_Plugin \"a <b> & \\\"c\\\"\\nd\""),
             text.out.constData());
    QVERIFY(text.out.contains("content KY_Hologram_Plugin"));
    // The text form marks an item whose type no plug-in provides.
    QVERIFY(text.out.contains("kind not installed"));
}

void TestCliProject::addRefusesWithoutChangingTheProject_data()
{
    QTest::addColumn<QString>("media");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("missing") << "absent.png" << QByteArray("no such file");
    // notes.txt exists, since addRefusesWithoutChangingTheProject writes it, but no kind accepts
    // plain text; absent.png is never created.
    QTest::newRow("no kind takes it") << "notes.txt" << QByteArray("no installed content kind");
}

void TestCliProject::addRefusesWithoutChangingTheProject()
{
    QFETCH(QString, media);
    QFETCH(QByteArray, message);
    const QString project = newProject(QStringLiteral("add.boo"));
    QVERIFY(!project.isEmpty());
    QFile notes(path(QStringLiteral("notes.txt")));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("plain text");
    notes.close();
    const QByteArray before = FileMd5(project);

    const Result r = Cli({"add", project, path(media)});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(message), r.err.constData());
    // A refused add leaves the project byte for byte as it was.
    QCOMPARE(FileMd5(project), before);
}

QString TestCliProject::solidPicture(const QString& name, QColor colour, QSize size)
{
    // RGB32 has no alpha, so pixels read back compare equal to the opaque colour.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString file = path(name);
    return image.save(file) ? file : QString();
}

void TestCliProject::addPicturesThenGenerateAndSnapshot()
{
    const QString project = newProject(QStringLiteral("media.boo"));
    const QString red = solidPicture(QStringLiteral("red.png"), Qt::red, QSize(128, 64));
    // A BMP shows that add takes more than one picture format.
    const QString green = solidPicture(QStringLiteral("green.bmp"), Qt::green, QSize(32, 16));
    QVERIFY(!project.isEmpty() && !red.isEmpty() && !green.isEmpty());

    Result r = Cli({"add", project, red, green});
    QVERIFY2(r.code == 0, r.err.constData());
    // One line per added file: the kind it was given and the item name, which is the file's base
    // name.
    QCOMPARE(r.out, QByteArray("KY_Image_Plugin red\nKY_Image_Plugin green\n"));
    // Screen, then the first program, its first area, then that area's items.
    const QJsonArray contents = Info(project)["children"][0]["children"][0]["children"].toArray();
    QCOMPARE(contents.size(), 2);
    QCOMPARE(contents.at(0)["name"].toString(), QStringLiteral("red"));
    QCOMPARE(contents.at(1)["name"].toString(), QStringLiteral("green"));

    // Every listed file is there under its own digest; the media keep their suffix.
    const QString out = path(QStringLiteral("media-send"));
    r = Cli({"generate", project, out});
    QCOMPARE(r.code, 0);
    QStringList suffixes;
    for (const QByteArray& line : r.out.trimmed().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        QCOMPARE(fields.size(), 2);
        const QFileInfo file(QString::fromUtf8(fields.at(0)));
        QCOMPARE(FileMd5(file.filePath()), fields.at(1));
        QCOMPARE(file.completeBaseName().toUtf8(), fields.at(1));
        suffixes << file.suffix();
    }
    // The media come in the order they were added, then the description. config.boo is not listed
    // but counts among the four entries.
    QCOMPARE(suffixes, (QStringList{"png", "bmp", "boo"}));
    QCOMPARE(Entries(out).size(), 4);

    // The first picture fills the screen once its entry effect is over (a few seconds at
    // the default speed) and holds for five seconds.
    const QString png = path(QStringLiteral("media.png"));
    r = Cli({"snapshot", project, "--at", "4000", png});
    QVERIFY2(r.code == 0, r.err.constData());
    const QImage frame(png);
    QCOMPARE(frame.size(), QSize(128, 64));
    QCOMPARE(QColor(frame.pixel(64, 32)), QColor(Qt::red));
    // A corner pixel is red too, since the 128x64 picture is the same size as the screen.
    QCOMPARE(QColor(frame.pixel(1, 1)), QColor(Qt::red));
}

void TestCliProject::previewOfThreeAreasMidEffect()
{
    // Three areas side by side, each with one picture entering by another effect at the
    // slowest speed: move from the right, cover from the left, gradual change.
    struct Area
    {
        // Code written into the item's DispEffect attribute.
        int effect;
        QColor colour;
    };
    // Each area takes its picture's colour, so the pixels show which area a colour came from.
    const Area areas[] = {{1, Qt::red}, {5, Qt::green}, {17, Qt::blue}};
    QString nodes;
    // Areas are placed at X 0, 64 and 128 on a 192-wide screen.
    for (int i = 0; i < 3; ++i) {
        const QString picture =
            solidPicture(QStringLiteral("area%1.png").arg(i), areas[i].colour, QSize(64, 64));
        QVERIFY(!picture.isEmpty());
        nodes += QStringLiteral(R"(
  <Node Level="3" Type="KY_Frame_Plugin">
   <Attribute Name="X">%1</Attribute><Attribute Name="Y">0</Attribute>
   <Attribute Name="Width">64</Attribute><Attribute Name="Height">64</Attribute>
   <Node Level="4" Type="KY_Image_Plugin">
    <Attribute Name="DispEffect">%2</Attribute><Attribute Name="DispTime">0</Attribute>
    <Attribute Name="ClearEffect">0</Attribute><Attribute Name="ClearTime">0</Attribute>
    <Attribute Name="HoldTime">50</Attribute><Attribute Name="KeepRatio">0</Attribute>
    <List Name="__FileList__" Index="-1"><ListItem FileKey="Photo" FileName="%3"/></List>
   </Node>
  </Node>)")
                     .arg(i * 64)
                     .arg(areas[i].effect)
                     .arg(picture.toHtmlEscaped());
    }
    const QString project = path(QStringLiteral("three.boo"));
    QFile f(project);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<Node Level="1" Type="KY_Screen_Plugin">
 <Attribute Name="DeviceModel">Q741</Attribute>
 <Attribute Name="Width">192</Attribute><Attribute Name="Height">64</Attribute>
 <Node Level="2" Type="KY_OrdinaryScene_Plugin">%1
 </Node>
</Node>
)")
                .arg(nodes)
                .toUtf8());
    f.close();

    // The value is passed as milliseconds to --at. Half the shortest of the three durations is a
    // moment when every area is still inside its effect.
    int shortest = std::numeric_limits<int>::max();
    for (const Area& area : areas)
        shortest = std::min(shortest, GeteffectDuration(64, 64, area.effect, 0));
    // Greater than 80 makes the moment later than 40, so the effects have visibly started.
    QVERIFY(shortest > 80);
    const QString png = path(QStringLiteral("three.png"));
    const Result r = Cli({"snapshot", project, "--at", QString::number(shortest / 2), png});
    QVERIFY2(r.code == 0, r.err.constData());
    const QImage frame(png);
    QCOMPARE(frame.size(), QSize(192, 64));
    // Saved three times larger for viewing by eye.
    Ky::Test::SaveScreenshot(frame.scaled(frame.size() * 3), QStringLiteral("preview_three_areas"));

    // The moving and covering areas show their picture on part of the area only.
    for (int i = 0; i < 2; ++i) {
        int lit = 0;
        // Counts the area's pixels on row 32 that already show the picture's colour.
        for (int x = i * 64; x < i * 64 + 64; ++x)
            lit += QColor(frame.pixel(x, 32)) == areas[i].colour;
        // Between 8 and 56 of 64 pixels means neither before nor after the move or cover.
        QVERIFY2(lit > 8 && lit < 56,
                 qPrintable(QStringLiteral("area %1: %2 of 64").arg(i).arg(lit)));
    }
    // The gradual change shows a blend all over.
    const QColor blend(frame.pixel(160, 32));
    // Blue strictly inside 40..215 shows a mix, neither the start nor the full colour.
    QVERIFY2(blend.blue() > 40 && blend.blue() < 215, qPrintable(blend.name()));
}

void TestCliProject::snapshotFollowsTheGifFramesOnTheSteppedClock()
{
    const QString project = newProject(QStringLiteral("gif.boo"));
    const QString gif = path(QStringLiteral("two.gif"));
    QVERIFY(!project.isEmpty());
    const QList<Ky::Test::GifFrame> frames = Ky::Test::SolidFrames(2, QSize(128, 64), 500);
    QVERIFY(Ky::Test::WriteGif(gif, QSize(128, 64), frames));
    QCOMPARE(Cli({"add", project, gif}).code, 0);

    // A failed snapshot gives an invalid QColor, so the comparison fails instead of reading a
    // missing file.
    auto colourAt = [&](int ms) {
        const QString png = path(QStringLiteral("gif%1.png").arg(ms));
        const Result r = Cli({"snapshot", project, "--at", QString::number(ms), png});
        return r.code == 0 ? QColor(QImage(png).pixel(64, 32)) : QColor();
    };
    // The frames' own colours are taken from the fixture, so the checks do not depend on which
    // colours SolidFrames picks.
    const QColor first = frames.at(0).image.pixelColor(0, 0);
    const QColor second = frames.at(1).image.pixelColor(0, 0);
    QVERIFY(first != second);
    // Frames of 500 ms: the first, the second, the first again, whatever the machine's speed.
    QCOMPARE(colourAt(100), first);
    QCOMPARE(colourAt(600), second);
    QCOMPARE(colourAt(1100), first);
    // Asking for an earlier moment after a later one gives the same answer, so each snapshot run
    // is independent.
    QCOMPARE(colourAt(600), second);
}

void TestCliProject::snapshotHasTheScreenSize()
{
    const QString project = newProject(QStringLiteral("snap.boo"));
    QVERIFY(!project.isEmpty());
    const QString png = path(QStringLiteral("snap.png"));
    const Result r = Cli({"snapshot", project, "--at", "120", png});
    QVERIFY2(r.code == 0, r.err.constData());
    const QImage frame(png);
    // Matches the 128x64 that newProject gives.
    QCOMPARE(frame.size(), QSize(128, 64));
}

void TestCliProject::snapshotRefuses_data()
{
    QTest::addColumn<QStringList>("args"); // "@" is a fresh project
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("message");
    // Snapshot cannot run without --at.
    QTest::newRow("no moment") << QStringList{"@", "out.png"} << 2 << QByteArray("missing --at MS");
    QTest::newRow("negative moment")
        << QStringList{"@", "--at", "-5", "out.png"} << 2 << QByteArray("--at takes milliseconds");
    // Programs are numbered from 1, so 0 is malformed (2), while 2 on a one-program project is a
    // refusal (1).
    QTest::newRow("program 0") << QStringList{"@", "--program", "0", "--at", "0", "out.png"} << 2
                               << QByteArray("--program takes a number");
    QTest::newRow("no such program") << QStringList{"@", "--program", "2", "--at", "0", "out.png"}
                                     << 1 << QByteArray("has 1 program(s), not 2");
    QTest::newRow("missing project")
        << QStringList{"absent.boo", "--at", "0", "out.png"} << 1 << QByteArray("no such file");
}

void TestCliProject::snapshotRefuses()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QByteArray, message);
    const QString project = newProject(QStringLiteral("snaprefused.boo"));
    QVERIFY(!project.isEmpty());
    // Output pictures and absent.boo are placed in m_dir; absent.boo is never created.
    for (QString& arg : args) {
        if (arg == QLatin1String("@"))
            arg = project;
        else if (arg.endsWith(QLatin1String(".png")) || arg == QLatin1String("absent.boo"))
            arg = path(arg);
    }
    const Result r = Cli(QStringList{"snapshot"} + args);
    QCOMPARE(r.code, code);
    QVERIFY2(r.err.contains(message), r.err.constData());
    // No row leaves an output picture behind.
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("out.png"))));
}

void TestCliProject::snapshotNeverWritesOverTheProject_data()
{
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("output"); // relative to the test directory
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("message");
    // The .boo suffix is rejected as a format with 2 before any check of identity with the
    // project.
    QTest::newRow("onto itself") << "sign.boo"
                                 << "sign.boo" << 2 << QByteArray("names no picture format");
    // The remaining rows with a picture suffix reach that check and must see through the spelling,
    // a symbolic link and a hard link.
    QTest::newRow("onto itself, picture suffix")
        << "sign.png"
        << "sign.png" << 1 << QByteArray("is the project itself");
    QTest::newRow("another spelling")
        << "sign.png"
        << "sub/../sign.png" << 1 << QByteArray("is the project itself");
    QTest::newRow("symbolic link") << "sign.png"
                                   << "symbolic.png" << 1 << QByteArray("is the project itself");
    QTest::newRow("hard link") << "sign.png"
                               << "hard.png" << 1 << QByteArray("is the project itself");
    QTest::newRow("unknown suffix") << "sign.boo"
                                    << "frame.xyz" << 2 << QByteArray("names no picture format");
    QTest::newRow("no suffix") << "sign.boo"
                               << "frame" << 2 << QByteArray("names no picture format");
    QTest::newRow("missing directory") << "sign.boo"
                                       << "nowhere/frame.png" << 1 << QByteArray("cannot write");
}

void TestCliProject::snapshotNeverWritesOverTheProject()
{
    QFETCH(QString, project);
    QFETCH(QString, output);
    QFETCH(int, code);
    QFETCH(QByteArray, message);
    // A fresh directory per row, so the links and "sub" made below never meet those of an earlier
    // row.
    QTemporaryDir dir;
    const QString file = dir.filePath(project);
    QCOMPARE(Cli({"new", "--model", "Q741", "--size", "64x32", file}).code, 0);
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    QVERIFY(QFile::link(file, dir.filePath(QStringLiteral("symbolic.png"))));
    // A POSIX hard link: a second name for the same file, unlike the symbolic link above.
    QVERIFY(::link(QFile::encodeName(file).constData(),
                   QFile::encodeName(dir.filePath(QStringLiteral("hard.png"))).constData()) == 0);
    const QByteArray before = FileMd5(file);

    const Result r = Cli({"snapshot", file, "--at", "100", dir.filePath(output)});
    QCOMPARE(r.code, code);
    QVERIFY2(r.err.contains(message), r.err.constData());
    QCOMPARE(FileMd5(file), before);
    // The project still parses as a screen after each refusal.
    QVERIFY(Info(file)["type"].toString() == QStringLiteral("KY_Screen_Plugin"));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("frame.xyz"))));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("frame"))));
}

void TestCliProject::snapshotFormatFollowsTheSuffix_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("png") << "frame.png" << QByteArray("png");
    // Either spelling of the JPEG suffix, in either case, gives JPEG bytes.
    QTest::newRow("jpg") << "frame.jpg" << QByteArray("jpeg");
    QTest::newRow("upper-case JPEG") << "frame.JPEG" << QByteArray("jpeg");
    QTest::newRow("bmp") << "frame.bmp" << QByteArray("bmp");
}

void TestCliProject::snapshotFormatFollowsTheSuffix()
{
    QFETCH(QString, output);
    QFETCH(QByteArray, format);
    const QString project = newProject(QStringLiteral("formats.boo"));
    QVERIFY(!project.isEmpty());
    const QString file = path(output);
    // Removes a file from an earlier run so the check below sees what this run wrote.
    QFile::remove(file);
    const Result r = Cli({"snapshot", project, "--at", "0", file});
    QVERIFY2(r.code == 0, r.err.constData());
    // Judged by the bytes, not by the name.
    QImageReader reader(file);
    // Makes the reader name the format from the file's bytes, not from its suffix.
    reader.setDecideFormatFromContent(true);
    QCOMPARE(reader.format(), format);
    QCOMPARE(reader.read().size(), QSize(128, 64));
    // No temporary file is left beside it.
    QCOMPARE(QDir(m_dir.path()).entryList({output + QStringLiteral("*")}, QDir::Files),
             QStringList{output});
}

void TestCliProject::snapshotFailsNamingMissingMedia()
{
    const QString project = newProject(QStringLiteral("lost.boo"));
    // Two pictures are added, then only the second is deleted.
    const QString kept = solidPicture(QStringLiteral("kept.png"), Qt::green, QSize(16, 16));
    const QString lost = solidPicture(QStringLiteral("lost.png"), Qt::red, QSize(16, 16));
    QVERIFY(!project.isEmpty() && !kept.isEmpty() && !lost.isEmpty());
    QCOMPARE(Cli({"add", project, kept, lost}).code, 0);
    QVERIFY(QFile::remove(lost));

    const QString png = path(QStringLiteral("lost-frame.png"));
    const Result r = Cli({"snapshot", project, "--at", "4000", png});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(lost.toUtf8()), r.err.constData());
    // Only the file that is gone is named, not the one still present.
    QVERIFY2(!r.err.contains(kept.toUtf8()), r.err.constData());
    // No picture is written when media are missing.
    QVERIFY(!QFileInfo::exists(png));
}

void TestCliProject::help_data()
{
    QTest::addColumn<QString>("command");
    // One row per command.
    for (const char* command : {"new", "info", "add", "generate", "export", "snapshot"})
        QTest::newRow(command) << QString::fromLatin1(command);
}

void TestCliProject::help()
{
    QFETCH(QString, command);
    const QByteArray usage = QByteArray("Usage: kestrova-cli ") + command.toUtf8();
    const Result r = Cli({command, "--help"});
    QCOMPARE(r.code, 0);
    // With --help the usage goes to stdout with exit 0.
    QVERIFY(r.out.startsWith(usage));
    const Result bare = Cli({command});
    // With no arguments the same usage goes to stderr with exit 2.
    QCOMPARE(bare.code, 2);
    QVERIFY(bare.err.contains(usage));
}

KESTROVA_TEST_MAIN(TestCliProject)
#include "tst_cli_project.moc"
