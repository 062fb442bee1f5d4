/*
 * Tests the XML reader and writer for project node trees: round trips in memory and through files,
 * the exact byte layout, escaping and dropping of characters XML 1.0 cannot carry, list index
 * clamping, tolerance of unknown markup, limits on hostile input, and safe saving. Each test
 * builds a tree from the fixture kinds, writes it with WriteNode or Write, reads it back with
 * ReadNode or Read, and compares Dump strings or raw bytes. Errors and warnings come back inside
 * KResult or KStatus values, and most tests also check that Prompt recorded nothing. init resets
 * Prompt before every test so those checks see only that test's records.
 */
#include "fixturekinds.h"
#include "klist.h"
#include "kopaquenode.h"
#include "kpluginmanager.h"
#include "kprompt.h"
#include "ktestmain.h"
#include "kxmldataaccess.h"
#include "treedump.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <QHashSeed>

#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

KESTROVA_IMPORT_FIXTURE_KINDS()

using namespace Ky;
using Fixture::Dump;

namespace {

// A screen with two programs, areas and media whose values need escaping.
KNode* SampleProject()
{
    // The screen name holds <, & and double quotes, so it must be escaped as element text. The
    // caller owns the returned screen and every test wraps it in a unique_ptr.
    auto* screen = new Fixture::ScreenNode;
    screen->set_name(QStringLiteral("Screen <1> & \"main\""));
    screen->SetAttribute(QStringLiteral("Width"), 64);
    screen->SetAttribute(QStringLiteral("Height"), 32);
    // Three rows with addresses ending in .1, .2 and .3. The Note value carries markup characters
    // and a line feed, so row values also exercise escaping inside XML attributes.
    KList* communication = screen->GetList(QStringLiteral("communication"));
    for (int i = 0; i < 3; ++i) {
        KList::Item* row = communication->AddItem();
        row->insert(QStringLiteral("IP"), QStringLiteral("127.0.0.%1").arg(i + 1));
        row->insert(QStringLiteral("Note"), QStringLiteral("a < b & \"c\"\nnext line"));
    }
    // Selects the last row, so a non-zero list index must survive the round trip.
    communication->set_index(2);
    // Each program gets two areas, and area a gets a+1 media, so each program has 1+2=3 media. The
    // whole tree has 1 screen, 2 programs, 4 areas and 6 media, 13 nodes in all.
    for (int p = 0; p < 2; ++p) {
        auto* program = new Fixture::ProgramNode;
        screen->AddChild(program);
        program->set_name(QStringLiteral("Program %1").arg(p));
        for (int a = 0; a < 2; ++a) {
            auto* area = new Fixture::AreaNode;
            program->AddChild(area);
            area->SetAttribute(QStringLiteral("X"), a * 8);
            area->SetAttribute(QStringLiteral("Width"), 8);
            for (int m = 0; m < a + 1; ++m) {
                auto* media = new Fixture::MediaNode;
                area->AddChild(media);
                media->set_name(QStringLiteral("Media %1.%2.%3").arg(p).arg(a).arg(m));
                // The text mixes markup, an already escaped entity, CR LF and a tab. The writer
                // must escape the & of "&amp;" again and keep the CR through a character
                // reference.
                media->SetAttribute(QStringLiteral("Text"),
                                    QStringLiteral("<b>bold</b> &amp; 'it'\r\n\"quoted\"\ttab"));
                // Two file paths with a blank and an ampersand, each paired with its own digest
                // string. The file list index is then set to 1 so the second file is the selected
                // one.
                media->SetFilePath(
                    Fixture::MediaKey,
                    {QStringLiteral("/media/a b.png"), QStringLiteral("/media/c&d.png")},
                    {QStringLiteral("md5a"), QStringLiteral("md5b")});
                media->GetList(KData::FileListKey)->set_index(1);
            }
        }
    }
    return screen;
}

// Walks depth-first and stops at the first node whose changed() is false. A leaf returns its own
// flag.
bool AllChanged(KNode* node)
{
    if (!node->changed())
        return false;
    for (KNode* child : std::as_const(node->children())) {
        if (!AllChanged(child))
            return false;
    }
    return true;
}

// Wraps levels copies of open, then levels copies of close, in one TestScreen root. For example,
// 9999 program openings give 10000 nested Node elements counting the root.
QByteArray Nested(const QByteArray& open, const QByteArray& close, int levels)
{
    QByteArray doc = "<Node Type=\"TestScreen\">";
    // Room for every open and close tag plus the short root wrapper, so the buffer is not regrown
    // inside the loops.
    doc.reserve(levels * (open.size() + close.size()) + 64);
    for (int i = 0; i < levels; ++i)
        doc += open;
    for (int i = 0; i < levels; ++i)
        doc += close;
    doc += "</Node>";
    return doc;
}

// Gives an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only if the file opened and the whole buffer went out; a short write counts as failure.
bool WriteAll(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Looks only at this node's own attributes, not its children's. A node with no attributes gives 0.
int LongestValue(KNode* node)
{
    int longest = 0;
    for (const QString& value : node->attributes())
        longest = std::max(longest, int(value.size()));
    return longest;
}

// Kept-kind document exactly as the writer lays it out: two kinds that are not installed,
// one of them with a nested node, a comment, white space as a value and an element this
// program does not know.
const QByteArray kMissingKinds = R"(<?xml version="1.0" encoding="UTF-8"?>
<Node Level="1" Type="TestScreen">
    <Attribute Name="__NAME__">S</Attribute>
    <Node Level="2" Type="TestProgram">
        <Node Level="3" Type="TestArea">
            <Node Level="4" Type="KY_Video_Plugin">
                <Attribute Name="Volume">80</Attribute>
                <Attribute Name="__NAME__">clip &amp; &lt;more&gt;</Attribute>
                <Attribute Name="blank">   </Attribute>
                <Attribute Name="cr">a&#13;b</Attribute>
                <List Name="__FileList__" Index="0">
                    <ListItem FileKey="Video" FileName="/media/clip &amp; &quot;x&quot;.mp4"/>
                </List>
                <!--kept comment-->
                <Node Level="5" Type="KY_Subtitle_Plugin">
                    <Attribute Name="Text">hello</Attribute>
                </Node>
                <Future Version="2"/>
            </Node>
            <Node Level="4" Type="TestMedia">
                <Attribute Name="__NAME__">picture</Attribute>
                <List Name="Preset" Index="0">
                    <ListItem Made="by the kind"/>
                </List>
            </Node>
            <Node Level="4" Type="KY_Text_Plugin">
                <Attribute Name="Html">&lt;p&gt;hi&lt;/p&gt;</Attribute>
            </Node>
        </Node>
    </Node>
</Node>
)";

} // namespace

// QtTest runs initTestCase once and init before every test. Each slot ending in _data supplies the
// rows for the slot of the same name.
class TestKXmlDataAccess : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();

    void roundTripInMemory();
    void roundTripThroughFile();
    void documentLayout();
    void values_data();
    void values();
    void listIndex_data();
    void listIndex();
    void kindListWins();
    void tolerated_data();
    void tolerated();
    void hostile_data();
    void hostile();
    void unopenable_data();
    void unopenable();
    void interruptedWriteKeepsOldFile();
    void missingKindsKeptVerbatim();
    void missingKindKeepsLaterChildren();
    void equalTreesGiveEqualBytes();
    void rowKeys_data();
    void rowKeys();
    void savesInPlaceWhenNoTemporaryFileFits();

private:
    // One temporary directory for the whole run. Tests reuse fixed file names in it, so a later
    // test overwrites what an earlier one left.
    QTemporaryDir m_dir;
};

void TestKXmlDataAccess::initTestCase()
{
    Fixture::UseFixtureKindsOnly();
    // Reads build nodes by type name, so the plugin manager must already know the fixture screen
    // kind.
    QVERIFY(KPluginManager::instance()->HavePlugin(Fixture::ScreenType));
    QVERIFY(m_dir.isValid());
}

void TestKXmlDataAccess::init()
{
    Prompt::Reset();
}

void TestKXmlDataAccess::roundTripInMemory()
{
    KXmlDataAccess io;
    std::unique_ptr<KNode> project(SampleProject());
    QByteArray document;
    io.WriteNode(project.get(), document);

    KNode parent;
    // valueOr(nullptr) yields null on failure, so the QVERIFY below fails instead of crashing.
    KNode* copy = io.ReadNode(document, &parent).valueOr(nullptr);
    QVERIFY(copy);
    // Reading with a parent attaches the new tree as that parent's only child.
    QCOMPARE(parent.children(), QList<KNode*>{copy});
    QCOMPARE(copy->parent(), &parent);
    QCOMPARE(Dump(copy), Dump(project.get()));
    // Reading sets every attribute, so every node counts as changed.
    QVERIFY(AllChanged(copy));
    QVERIFY(Prompt::Records().isEmpty());
}

void TestKXmlDataAccess::roundTripThroughFile()
{
    KXmlDataAccess io;
    std::unique_ptr<KNode> project(SampleProject());
    const QString path = m_dir.filePath(QStringLiteral("roundtrip.boo"));
    QVERIFY(io.Write(project.get(), path));

    std::unique_ptr<KNode> copy(io.Read(path, nullptr).valueOr(nullptr));
    QVERIFY(copy);
    QCOMPARE(Dump(copy.get()), Dump(project.get()));
    // Unlike ReadNode in the in-memory test, reading a file leaves the tree reporting no unsaved
    // change.
    QVERIFY(!copy->DataHasChang());

    const QByteArray bytes = ReadAll(path);
    // Attributes come out sorted by name (Height before Width) with four-space indentation, and
    // the root has Level 1.
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<Node Level=\"1\" Type=\"TestScreen\">\n"
                             "    <Attribute Name=\"Height\">32</Attribute>\n"));
    QVERIFY(bytes.contains("\n    <Node Level=\"2\" Type=\"TestProgram\">\n"));
    QVERIFY(!bytes.contains('\r')); // line ends are LF; CR in values is a reference
    QVERIFY(Prompt::Records().isEmpty());
}

void TestKXmlDataAccess::documentLayout()
{
    Fixture::ScreenNode screen;
    screen.SetAttribute(QStringLiteral("Width"), 64);
    screen.SetAttribute(QStringLiteral("Height"), 32);
    // Inserted straight into the attribute map so that an empty value reaches the writer, which
    // writes it as a self-closed element.
    screen.attributes().insert(QStringLiteral("Empty"), QString());
    KList* list = screen.GetList(QStringLiteral("L"));
    list->AddItem()->insert(QStringLiteral("k"), QStringLiteral("v"));
    list->set_index(0);
    auto* program = new Fixture::ProgramNode;
    program->set_name(QStringLiteral("P"));
    screen.AddChild(program);

    QByteArray document;
    KXmlDataAccess().WriteNode(&screen, document);
    // Shows the full order: attributes sorted by name, then lists, then child nodes, each level
    // indented four more spaces.
    QCOMPARE(document, QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>
<Node Level="1" Type="TestScreen">
    <Attribute Name="Empty"/>
    <Attribute Name="Height">32</Attribute>
    <Attribute Name="Width">64</Attribute>
    <List Name="L" Index="0">
        <ListItem k="v"/>
    </List>
    <Node Level="2" Type="TestProgram">
        <Attribute Name="__NAME__">P</Attribute>
    </Node>
</Node>
)"));
}

void TestKXmlDataAccess::values_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    // Adds a row whose value must come back unchanged.
    const auto same = [](const char* name, const QString& value) {
        QTest::newRow(name) << value << value;
    };
    same("markup", QStringLiteral("<a href=\"x\">&amp;</a> 'q' > ]]>"));
    same("line feed", QStringLiteral("line\nbreak"));
    same("cr lf", QStringLiteral("first\r\nsecond"));
    same("lone cr", QStringLiteral("end\r"));
    same("padded", QStringLiteral("  padded  "));
    same("blanks only", QStringLiteral("   "));
    same("tab only", QStringLiteral("\t"));
    same("empty", QString());
    same("non-latin", QStringLiteral("漢字 ✓ Ünïcödé"));
    // A character outside the Basic Multilingual Plane, held in QString as a valid surrogate pair
    // and therefore kept.
    same("surrogate pair", QString::fromUtf8("emoji \xF0\x9F\x98\x80"));
    // XML 1.0 cannot carry these; they are dropped and the rest of the file stays readable.
    QTest::newRow("control char") << QStringLiteral("bell\x07ring") << QStringLiteral("bellring");
    // The NUL is built as a QChar and appended between the two halves.
    QTest::newRow("nul") << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b"))
                         << QStringLiteral("ab");
    QTest::newRow("lone surrogate")
        << QString(QStringLiteral("x") + QChar(0xD800) + QStringLiteral("y"))
        << QStringLiteral("xy");
    QTest::newRow("noncharacter") << QString(QStringLiteral("x") + QChar(0xFFFF))
                                  << QStringLiteral("x");
}

void TestKXmlDataAccess::values()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    Fixture::ScreenNode screen;
    screen.SetAttribute(QStringLiteral("Value"), value);
    // Zafter sorts after Value, so this checks that a dropped character does not cut off the
    // attributes written after it.
    screen.SetAttribute(QStringLiteral("Zafter"), QStringLiteral("still here"));
    KList* list = screen.GetList(QStringLiteral("Rows"));
    // The same value also goes into a row, where it is written as an XML attribute rather than
    // element text.
    list->AddItem()->insert(QStringLiteral("Cell"), value);
    // A child after the attributes and lists shows that the rest of the document still parses.
    screen.AddChild(new Fixture::ProgramNode);

    KXmlDataAccess io;
    const QString path = m_dir.filePath(QStringLiteral("values.boo"));
    QVERIFY(io.Write(&screen, path));
    std::unique_ptr<KNode> copy(io.Read(path, nullptr).valueOr(nullptr));
    QVERIFY(copy);
    QCOMPARE(copy->GetAttribute(QStringLiteral("Value")), expected);
    QCOMPARE(copy->GetAttribute(QStringLiteral("Zafter")), QStringLiteral("still here"));
    QCOMPARE(copy->GetList(QStringLiteral("Rows"))->GetItemAttribute(0, QStringLiteral("Cell")),
             expected);
    QCOMPARE(copy->children().size(), 1);
    QVERIFY(Prompt::Records().isEmpty());
}

void TestKXmlDataAccess::listIndex_data()
{
    // Rows holding 2 list items: an index of 1 is kept, while 5, -1, "one" or no Index attribute
    // all give 0. With no rows the index is -1 whatever the file says.
    QTest::addColumn<QByteArray>("index"); // the List element's Index attribute, if any
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("expected");
    QTest::newRow("in range") << QByteArray(" Index=\"1\"") << 2 << 1;
    QTest::newRow("past the rows") << QByteArray(" Index=\"5\"") << 2 << 0;
    QTest::newRow("past, no rows") << QByteArray(" Index=\"5\"") << 0 << -1;
    QTest::newRow("zero, no rows") << QByteArray(" Index=\"0\"") << 0 << -1;
    QTest::newRow("negative") << QByteArray(" Index=\"-1\"") << 2 << 0;
    QTest::newRow("malformed") << QByteArray(" Index=\"one\"") << 2 << 0;
    QTest::newRow("missing") << QByteArray() << 2 << 0;
}

void TestKXmlDataAccess::listIndex()
{
    QFETCH(QByteArray, index);
    QFETCH(int, rows);
    QFETCH(int, expected);
    // No XML declaration or Level attributes: the reader needs only the element structure and
    // Type.
    QByteArray doc = "<Node Type=\"TestScreen\"><List Name=\"L\"" + index + ">";
    for (int i = 0; i < rows; ++i)
        doc += "<ListItem Row=\"" + QByteArray::number(i) + "\"/>";
    doc += "</List></Node>";
    std::unique_ptr<KNode> node(KXmlDataAccess().ReadNode(doc, nullptr).valueOr(nullptr));
    QVERIFY(node);
    KList* list = node->GetList(QStringLiteral("L"));
    QCOMPARE(list->count(), rows);
    QCOMPARE(list->index(), expected);
}

void TestKXmlDataAccess::kindListWins()
{
    // The media kind makes "Preset" in its constructor; the stored list is discarded.
    const QByteArray doc = "<Node Type=\"TestMedia\"><List Name=\"Preset\" Index=\"1\">"
                           "<ListItem Made=\"by the file\"/><ListItem Made=\"again\"/></List>"
                           "<List Name=\"Other\" Index=\"0\"><ListItem A=\"1\"/></List></Node>";
    std::unique_ptr<KNode> node(KXmlDataAccess().ReadNode(doc, nullptr).valueOr(nullptr));
    QVERIFY(node);
    // Dump shows the type, the attributes in braces, then each list as Name[index](row). The
    // file's Preset and its index 1 are gone, while Other is kept.
    QCOMPARE(Dump(node.get()),
             QStringLiteral("TestMedia {} Other[0](A=1) Preset[0](Made=by the kind)"));
}

void TestKXmlDataAccess::tolerated_data()
{
    // Each row is a document the reader accepts with parts skipped, paired with the Dump text it
    // must give.
    QTest::addColumn<QByteArray>("doc");
    QTest::addColumn<QString>("dump");
    // The whole Extra element is skipped, including a Node inside it, and reading resumes with
    // attribute b.
    QTest::newRow("unknown element between attributes")
        << QByteArray("<Node Type=\"TestScreen\"><Attribute Name=\"a\">1</Attribute>"
                      "<Extra x=\"1\"><Attribute Name=\"hidden\">no</Attribute><Node "
                      "Type=\"TestProgram\"/>"
                      "</Extra><Attribute Name=\"b\">2</Attribute></Node>")
        << QStringLiteral("TestScreen {a=1, b=2}");
    // An Attribute or List with no Name, or an empty one, is dropped along with its content. A
    // later named attribute is still read.
    QTest::newRow("attribute or list without name")
        << QByteArray("<Node Type=\"TestScreen\"><Attribute>x</Attribute><Attribute "
                      "Name=\"\">y</Attribute>"
                      "<List Index=\"0\"><ListItem a=\"1\"/></List><Attribute "
                      "Name=\"k\">v</Attribute></Node>")
        << QStringLiteral("TestScreen {k=v}");
    // An empty value reads as empty text, which the store does not keep as a key.
    QTest::newRow("unknown key, empty value, unknown xml attributes, level ignored")
        << QByteArray(
               "<Node Level=\"9\" Type=\"TestScreen\" Colour=\"red\">"
               "<Attribute Name=\"NoSuchKey\" Unit=\"mm\">5</Attribute><Attribute Name=\"e\"/>"
               "</Node>")
        << QStringLiteral("TestScreen {NoSuchKey=5}");
    // Text and unknown elements inside a List are ignored. An empty ListItem still adds an empty
    // row, shown as ().
    QTest::newRow("content inside list items and lists")
        << QByteArray("<Node Type=\"TestScreen\"><List Name=\"L\" Index=\"0\">text"
                      "<ListItem a=\"1\"><Attribute Name=\"x\">no</Attribute>ignored</ListItem>"
                      "<Other b=\"2\"/><ListItem/></List></Node>")
        << QStringLiteral("TestScreen {} L[0](a=1)()");
    // Only the row key containing the control byte is dropped; a and c stay in the row.
    QTest::newRow("row key with a control character")
        << QByteArray("<Node Type=\"TestScreen\"><List Name=\"L\" Index=\"0\">"
                      "<ListItem a=\"1\" b\x14=\"2\" c=\"3\"/></List></Node>")
        << QStringLiteral("TestScreen {} L[0](a=1, c=3)");
    // The text of a child element inside a value is discarded and the text around it is joined: x
    // and z give xz.
    QTest::newRow("child element inside an attribute value")
        << QByteArray(
               "<Node Type=\"TestScreen\"><Attribute Name=\"a\">x<b>y</b>z</Attribute></Node>")
        << QStringLiteral("TestScreen {a=xz}");
    // Prefixed names are not taken as Node or Attribute, so p:Node and p:Attribute are skipped.
    // CDATA content is kept verbatim.
    QTest::newRow("comments, instructions, CDATA, prefixed names")
        << QByteArray(
               "<?xml version=\"1.0\"?><!-- c --><Node Type=\"TestScreen\" xmlns:p=\"urn:x\">"
               "<?pi data?><!-- c --><Attribute Name=\"a\"><![CDATA[<raw> & ]]></Attribute>"
               "<p:Node Type=\"TestProgram\"/><p:Attribute Name=\"b\">no</p:Attribute></Node>")
        << QStringLiteral("TestScreen {a=<raw> & }");
    // Nesting is not checked against kind levels: a media node directly under a screen is
    // accepted.
    QTest::newRow("nested node of another level")
        << QByteArray("<Node Type=\"TestScreen\"><Node Type=\"TestMedia\"><Attribute "
                      "Name=\"__NAME__\">m</Attribute>"
                      "</Node></Node>")
        << QStringLiteral("TestScreen {}\n  TestMedia {__NAME__=m} Preset[0](Made=by the kind)");
}

void TestKXmlDataAccess::tolerated()
{
    QFETCH(QByteArray, doc);
    QFETCH(QString, dump);
    std::unique_ptr<KNode> node(KXmlDataAccess().ReadNode(doc, nullptr).valueOr(nullptr));
    QCOMPARE(Dump(node.get()), dump);
    // Runs queued events so that any prompt posted through the event loop would be recorded before
    // the check.
    QCoreApplication::processEvents();
    QVERIFY(Prompt::Records().isEmpty());
}

void TestKXmlDataAccess::hostile_data()
{
    QTest::addColumn<QByteArray>("doc");
    QTest::addColumn<int>("nodes");    // nodes read; 0: null
    QTest::addColumn<bool>("damaged"); // the reader stops at an error
    QTest::addColumn<int>("longest");  // longest attribute value of the top node; -1: any

    // An empty document reads as nothing and counts as damaged.
    QTest::newRow("empty") << QByteArray() << 0 << true << -1;
    QByteArray garbage(4096, Qt::Uninitialized);
    // A fixed seed makes the garbage the same on every run, so failures can be reproduced.
    QRandomGenerator random(42);
    for (char& byte : garbage)
        byte = char(random.bounded(256));
    QTest::newRow("binary garbage") << garbage << 0 << true << -1;
    // Plain ASCII, so the damage sits right after the start instead of in the decoding.
    QByteArray ascii(4096, Qt::Uninitialized);
    for (char& byte : ascii)
        byte = char(random.bounded(1, 128));
    // The screen and its first attribute are read before the damage, so one node comes back along
    // with a damage warning.
    QTest::newRow("garbage after a node's start")
        << QByteArray("<Node Type=\"TestScreen\"><Attribute Name=\"a\">1</Attribute>") + ascii << 1
        << true << -1;
    QTest::newRow("plain text") << QByteArray("not a project at all") << 0 << true << -1;
    // Well-formed XML with a root other than Node gives no nodes and no damage.
    QTest::newRow("root is not Node")
        << QByteArray("<Project><Node Type=\"TestScreen\"/></Project>") << 0 << false << -1;
    QTest::newRow("no element") << QByteArray("<?xml version=\"1.0\"?><!-- nothing -->") << 0
                                << true << -1;
    // A missing kind at the root yields no tree at all; its children are not read.
    QTest::newRow("root of a missing kind")
        << QByteArray("<Node Type=\"NoSuchKind\"><Node Type=\"TestProgram\"/></Node>") << 0 << false
        << -1;
    // A repeated XML attribute makes the start tag malformed, so nothing is read.
    QTest::newRow("duplicate xml attribute")
        << QByteArray("<Node Type=\"TestScreen\" Type=\"TestProgram\"/>") << 0 << true << -1;
    // The screen and the first program are read before the bad reference stops the reader, giving
    // 2 nodes. The second program is lost.
    QTest::newRow("invalid character reference")
        << QByteArray("<Node Type=\"TestScreen\"><Node Type=\"TestProgram\"/>"
                      "<Attribute Name=\"a\">&#1;</Attribute><Node Type=\"TestProgram\"/></Node>")
        << 2 << true << -1;
    // Only the first root is read. The rest after it is ignored and not reported as damage.
    QTest::newRow("content after the root")
        << QByteArray("<Node Type=\"TestScreen\"/><Node Type=\"TestScreen\"/>garbage\x01") << 1
        << false << -1;

    {
        std::unique_ptr<KNode> sample(SampleProject());
        QByteArray full;
        KXmlDataAccess().WriteNode(sample.get(), full);
        const qsizetype second =
            full.indexOf("<Node Level=\"2\"", full.indexOf("<Node Level=\"2\"") + 1);
        QTest::newRow("truncated")
            << full.left(second + 60) << 2 + Fixture::CountNodes(sample->children().first()) << true
            << -1;
    }
    // Nesting deeper than MaxNodeDepth is cut off: exactly that many nodes are read, and the rest
    // is treated as damage.
    QTest::newRow("10000 nested nodes") << Nested("<Node Type=\"TestProgram\">", "</Node>", 9999)
                                        << KXmlDataAccess::MaxNodeDepth << true << -1;
    QTest::newRow("10000 nested nodes of a missing kind")
        << Nested("<Node Type=\"Gone\">", "</Node>", 9999) << 1 << true << -1;
    // Unknown elements nested 10000 deep are skipped without damage, leaving just the screen.
    QTest::newRow("10000 nested unknown elements")
        << Nested("<x>", "</x>", 10000) << 1 << false << -1;
    // Each entity repeats the one before ten times, so four uses of e would expand to forty
    // thousand copies of a's text. The expected longest value of 0 means nothing of the expansion
    // is kept.
    QTest::newRow("entity expansion")
        << QByteArray(
               "<!DOCTYPE Node [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
               "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
               "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
               "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
               "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">]>"
               "<Node Type=\"TestScreen\"><Attribute Name=\"x\">&e;&e;&e;&e;</Attribute></Node>")
        << 1 << true << 0;
    // One 50 MiB value is read whole and without damage; its length is checked through
    // LongestValue.
    const int big = 50 * 1024 * 1024;
    QTest::newRow("50 MB attribute")
        << QByteArray("<Node Type=\"TestScreen\"><Attribute Name=\"Big\">") + QByteArray(big, 'x') +
               QByteArray("</Attribute></Node>")
        << 1 << false << big;
}

void TestKXmlDataAccess::hostile()
{
    QFETCH(QByteArray, doc);
    QFETCH(int, nodes);
    QFETCH(bool, damaged);
    QFETCH(int, longest);

    KXmlDataAccess io;
    // First the bytes go through ReadNode; then the same bytes are read again from a file through
    // Read.
    std::unique_ptr<KNode> node(io.ReadNode(doc, nullptr).valueOr(nullptr));
    QCOMPARE(Fixture::CountNodes(node.get()), nodes);
    if (node && longest >= 0)
        QCOMPARE(LongestValue(node.get()), longest);
    node.reset();

    // The same document as a file: a partly read project is reported, once, in the result;
    // the operator is asked nothing.
    const QString path = m_dir.filePath(QStringLiteral("hostile.boo"));
    QVERIFY(WriteAll(path, doc));
    KNode parent;
    const KResult<KNode*> result = io.Read(path, &parent);
    KNode* read = result.valueOr(nullptr);
    QCOMPARE(Fixture::CountNodes(read), nodes);
    QCOMPARE(parent.children().size(), read ? 1 : 0);
    // Read succeeds only when at least one node came back; a partly read tree is a success that
    // carries a warning.
    QCOMPARE(result.ok(), nodes > 0);
    if (!result.ok())
        QVERIFY2(result.error().startsWith(path + QStringLiteral(" is not a project file")),
                 qPrintable(result.error()));
    QCoreApplication::processEvents();
    QVERIFY(Prompt::Records().isEmpty());
    QStringList damage = result.warnings().filter(QStringLiteral(" is damaged at line "));
    // A damage warning appears exactly once when the input is damaged and something was read. A
    // total failure reports only through the error.
    QCOMPARE(damage.size(), damaged && nodes > 0 ? 1 : 0);
    if (!damage.isEmpty())
        QVERIFY2(damage.first().startsWith(path + QStringLiteral(" is damaged at line ")),
                 qPrintable(damage.first()));
}

void TestKXmlDataAccess::unopenable_data()
{
    QTest::addColumn<bool>("write");
    QTest::addColumn<QString>("path");
    // An empty path in a row stands for the temporary directory itself.
    QTest::addColumn<QString>("cause"); // what the error says after the path
    QTest::newRow("read a missing file")
        << false << QStringLiteral("missing.boo") << QStringLiteral(": no such file");
    QTest::newRow("read a directory")
        << false << QString() << QStringLiteral(" is a directory, not a project file");
    QTest::newRow("write into a missing directory")
        << true << QStringLiteral("no/such/dir/x.boo") << QStringLiteral(": ");
    QTest::newRow("write over a directory") << true << QString() << QStringLiteral(": ");
}

void TestKXmlDataAccess::unopenable()
{
    QFETCH(bool, write);
    QFETCH(QString, path);
    QFETCH(QString, cause);
    path = path.isEmpty() ? m_dir.path() : m_dir.filePath(path);
    KXmlDataAccess io;
    KNode parent;
    QString error;
    if (write) {
        Fixture::ScreenNode screen;
        const KStatus written = io.Write(&screen, path);
        QVERIFY(!written);
        error = written.error();
        // Write errors start with "Cannot write", the path and the cause. For writes only the
        // leading ": " is fixed, since the rest is the system's text.
        QVERIFY2(error.startsWith(QStringLiteral("Cannot write ") + path + cause),
                 qPrintable(error));
    } else {
        const KResult<KNode*> read = io.Read(path, &parent);
        QVERIFY(!read);
        error = read.error();
        // Read errors are compared whole.
        QCOMPARE(error, path + cause);
    }
    // A failed read must not leave anything attached to the parent.
    QVERIFY(parent.children().isEmpty());
    // The cause travels in the result; nothing is shown from here.
    QCoreApplication::processEvents();
    QVERIFY(Prompt::Records().isEmpty());
    // The operator's box stays available to the window that shows it.
    QCOMPARE(KXmlDataAccess::WarningTitle(), QStringLiteral("Warning"));
    QCOMPARE(write ? KXmlDataAccess::WriteErrorText(path) : KXmlDataAccess::ReadErrorText(path),
             (write ? QStringLiteral("Write [") : QStringLiteral("Read [")) + path +
                 QStringLiteral("] error! Insufficient permissions? Please try to run the "
                                "program as an administrator"));
}

void TestKXmlDataAccess::interruptedWriteKeepsOldFile()
{
    KXmlDataAccess io;
    const QString path = m_dir.filePath(QStringLiteral("kept.boo"));
    Fixture::ScreenNode small;
    small.set_name(QStringLiteral("old"));
    QVERIFY(io.Write(&small, path));
    const QByteArray old = ReadAll(path);

    Fixture::ScreenNode large;
    // 256 Ki characters, far past the 16 KiB file size limit set below.
    large.SetAttribute(QStringLiteral("Big"), QString(256 * 1024, u'x'));
    // A file size limit makes the write fail part-way, as a full disk would (root included).
    struct rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit limit = saved;
    limit.rlim_cur = 16 * 1024;
    // SIGXFSZ is ignored so that going past the limit makes the write fail with an error instead
    // of killing the test process.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const KStatus written = io.Write(&large, path);
    // The limit and the handler are restored straight after the write and before any check. A
    // failing QCOMPARE returns early and would otherwise leave them in force.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    QVERIFY(!written);
    QVERIFY2(written.error().startsWith(QStringLiteral("Cannot write ") + path + u':'),
             qPrintable(written.error()));
    // The old file's bytes are untouched by the failed save.
    QCOMPARE(ReadAll(path), old);
    // No leftover temporary file with the project's name as a prefix, hidden files included.
    QCOMPARE(
        QDir(m_dir.path()).entryList({QStringLiteral("kept.boo*")}, QDir::Files | QDir::Hidden),
        QStringList{QStringLiteral("kept.boo")});
    QVERIFY(Prompt::Records().isEmpty());
}

void TestKXmlDataAccess::missingKindsKeptVerbatim()
{
    KXmlDataAccess io;
    const KResult<KNode*> read = io.ReadNode(kMissingKinds, nullptr);
    std::unique_ptr<KNode> screen(read.valueOr(nullptr));
    QVERIFY(screen);
    // Walks from the screen through the program to the area. value() gives null instead of
    // asserting if a level is missing.
    KNode* area = screen->children().value(0)->children().value(0);
    QVERIFY(area);
    // The area keeps all three children in file order: an opaque node, the real media node, and
    // another opaque node.
    QCOMPARE(area->children().size(), 3);
    auto* video = qobject_cast<KOpaqueNode*>(area->children().at(0));
    QVERIFY(video);
    QCOMPARE(video->Type(), QStringLiteral("KY_Video_Plugin"));
    QCOMPARE(video->Level(), LEVEL_CONTENT);
    QCOMPARE(video->name(), QStringLiteral("clip & <more>"));
    // The nested subtitle node is not read as a child; it stays inside the opaque node's kept XML.
    QVERIFY(video->children().isEmpty());
    QCOMPARE(area->children().at(1)->Type(), Fixture::MediaType);
    QVERIFY(qobject_cast<KOpaqueNode*>(area->children().at(2)));

    QByteArray written;
    io.WriteNode(screen.get(), written);
    // Rewriting gives exactly the original bytes, including the comment, the blank value, the CR
    // reference and the unknown element.
    QCOMPARE(written, kMissingKinds);

    // One warning naming every missing kind travels with the result; nothing is shown.
    QCOMPARE(read.warnings().size(), 1);
    // The warning lists the missing kinds sorted by name and joined by ", ". The kind nested
    // inside an opaque node is not listed, since it is never read as a node.
    QVERIFY2(read.warnings().first().contains(QStringLiteral("KY_Text_Plugin, KY_Video_Plugin")),
             qPrintable(read.warnings().first()));
    QVERIFY(!read.warnings().first().contains(QStringLiteral("KY_Subtitle_Plugin")));
    // MissingKindsText is given the kinds in file order and must produce the same sorted text.
    QCOMPARE(read.warnings().first(),
             KXmlDataAccess::MissingKindsText({"KY_Video_Plugin", "KY_Text_Plugin"}));

    // Reading the same kinds again (the generator does) says the same and asks nothing; the
    // caller decides whether to tell the operator again.
    const KResult<KNode*> readAgain = io.ReadNode(written, nullptr);
    std::unique_ptr<KNode> again(readAgain.valueOr(nullptr));
    QCOMPARE(Dump(again.get()), Dump(screen.get()));
    // Reading the rewritten bytes gives the same tree and the same single warning.
    QCOMPARE(readAgain.warnings(), read.warnings());
    QCoreApplication::processEvents();
    QVERIFY(Prompt::Records().isEmpty());
}

void TestKXmlDataAccess::missingKindKeepsLaterChildren()
{
    KXmlDataAccess io;
    std::unique_ptr<KNode> screen(io.ReadNode(kMissingKinds, nullptr).valueOr(nullptr));
    QVERIFY(screen);
    KNode* video = screen->children().at(0)->children().at(0)->children().at(0);
    // A real node is added under an opaque node, so the writer has to combine new children with
    // the kept XML.
    auto* added = new Fixture::MediaNode;
    added->set_name(QStringLiteral("added later"));
    video->AddChild(added);

    QByteArray written;
    io.WriteNode(screen.get(), written);
    std::unique_ptr<KNode> again(io.ReadNode(written, nullptr).valueOr(nullptr));
    QVERIFY(again);
    auto* kept =
        qobject_cast<KOpaqueNode*>(again->children().at(0)->children().at(0)->children().at(0));
    QVERIFY(kept);
    // After a second round trip the new child's name is inside the opaque node's kept XML, next to
    // the unknown element.
    QVERIFY(kept->xml().contains(
        QStringLiteral("<Attribute Name=\"__NAME__\">added later</Attribute>")));
    QVERIFY(kept->xml().contains(QStringLiteral("<Future Version=\"2\"/>")));
    QCoreApplication::processEvents();
}

void TestKXmlDataAccess::equalTreesGiveEqualBytes()
{
    // Rows and lists live in hashes whose order follows the per-process seed. Trees built
    // under different seeds must still give the same file, so digests compare.
    const auto build = [] {
        std::unique_ptr<KNode> project(SampleProject());
        for (int l = 0; l < 8; ++l) {
            KList* list = project->GetList(QStringLiteral("list%1").arg(l));
            KList::Item* row = list->AddItem();
            for (int k = 0; k < 12; ++k)
                row->insert(QStringLiteral("key%1").arg(k), QString::number(k * l));
        }
        QByteArray document;
        KXmlDataAccess().WriteNode(project.get(), document);
        return document;
    };
    // The first build runs under a fixed hash seed and every later build under a fresh random
    // seed.
    QHashSeed::setDeterministicGlobalSeed();
    const QByteArray first = build();
    for (int round = 0; round < 4; ++round) {
        QHashSeed::resetRandomGlobalSeed();
        QCOMPARE(build(), first);
    }
    // Row keys are written in string order, so key10 and key11 come before key2.
    QVERIFY(first.contains("<ListItem key0=\"0\" key1=\"1\" key10=\"10\" key11=\"11\""));
    // Lists are written in name order: communication comes before list0.
    QVERIFY(first.indexOf("<List Name=\"communication\"") < first.indexOf("<List Name=\"list0\""));
}

void TestKXmlDataAccess::rowKeys_data()
{
    QTest::addColumn<QString>("key");
    // written is true when the key is accepted as a row key. The rows show that names with a
    // leading digit or dash, blanks, quotes, markup or control characters are refused.
    QTest::addColumn<bool>("written");
    QTest::newRow("plain") << QStringLiteral("FileName") << true;
    QTest::newRow("punctuation inside") << QStringLiteral("_a-b.c:d") << true;
    QTest::newRow("non-latin") << QStringLiteral("名前") << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("leading digit") << QStringLiteral("1st") << false;
    QTest::newRow("leading dash") << QStringLiteral("-x") << false;
    QTest::newRow("blank inside") << QStringLiteral("file name") << false;
    QTest::newRow("equals and quote") << QStringLiteral("a=\"b") << false;
    QTest::newRow("markup") << QStringLiteral("<x>") << false;
    QTest::newRow("control char") << QStringLiteral("a\x01") << false;
    QTest::newRow("non-latin symbol") << QStringLiteral("a✓") << true;
}

void TestKXmlDataAccess::rowKeys()
{
    QFETCH(QString, key);
    QFETCH(bool, written);
    const QString path = m_dir.filePath(QStringLiteral("keys.boo"));
    Fixture::ScreenNode old;
    old.set_name(QStringLiteral("old"));
    KXmlDataAccess io;
    // An old file is written first, so a refused save can be shown to leave it untouched.
    QVERIFY(io.Write(&old, path).ok());
    const QByteArray before = ReadAll(path);

    Fixture::ScreenNode screen;
    KList::Item* row = screen.GetList(QStringLiteral("Rows"))->AddItem();
    row->insert(QStringLiteral("Good"), QStringLiteral("1"));
    row->insert(key, QStringLiteral("value"));
    const KStatus status = io.Write(&screen, path);
    QByteArray memory;
    // The in-memory writer must accept and refuse the same keys as the file writer.
    const KStatus inMemory = io.WriteNode(&screen, memory);
    QCOMPARE(status.ok(), written);
    QCOMPARE(inMemory.ok(), written);
    if (written) {
        // What is written, the reader takes back.
        std::unique_ptr<KNode> copy(io.Read(path, nullptr).valueOr(nullptr));
        QVERIFY(copy);
        QCOMPARE(copy->GetList(QStringLiteral("Rows"))->GetItemAttribute(0, key),
                 QStringLiteral("value"));
    } else {
        // Refused before anything is written, naming the key and its list.
        QVERIFY2(status.error().contains(QStringLiteral("\"Rows\"")), qPrintable(status.error()));
        QVERIFY2(status.error().contains(u'"' + key + u'"'), qPrintable(status.error()));
        QCOMPARE(ReadAll(path), before);
        // A refused in-memory write leaves the buffer empty rather than holding a partial
        // document.
        QVERIFY(memory.isEmpty());
    }
}

namespace {

// Set by the message handler below. It is a global because the handler is a plain function with no
// context.
bool g_inPlaceWarned = false;

void NoteInPlaceWarning(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Only warnings in the model's logging category that mention writing in place count.
    if (type == QtWarningMsg && qstrcmp(context.category, "kestrova.model") == 0 &&
        text.contains(QStringLiteral("writing it in place")))
        g_inPlaceWarned = true;
}

} // namespace

void TestKXmlDataAccess::savesInPlaceWhenNoTemporaryFileFits()
{
    // A project the user may write, in a directory the user may not: the safe save has no
    // room for its temporary file, so the file is written in place and the log says so.
    QTemporaryDir top;
    QVERIFY(top.isValid());
    // Owner has full access and others may read and enter, so an unprivileged user can reach the
    // locked directory.
    QVERIFY(QFile::setPermissions(top.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ExeOwner | QFile::ReadOther |
                                                  QFile::ExeOther));
    const QString locked = top.filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(locked));
    const QString path = locked + QStringLiteral("/project.boo");
    Fixture::ScreenNode screen;
    screen.set_name(QStringLiteral("old"));
    KXmlDataAccess io;
    QVERIFY(io.Write(&screen, path).ok());
    // Mode 0555 removes write permission from the directory, so no new file can be created beside
    // the project, while the project file itself stays writable.
    QCOMPARE(::chmod(QFile::encodeName(locked).constData(), 0555), 0);
    screen.set_name(QStringLiteral("new"));

    // Root writes any directory, so the save runs as an unprivileged user that owns the file.
    const bool root = ::geteuid() == 0;
    // The file is handed to this uid so that the unprivileged child owns what it has to overwrite.
    const uid_t nobody = 65534;
    if (root)
        QCOMPARE(::chown(QFile::encodeName(path).constData(), nobody, nobody), 0);
    // Only root forks. Other users take the child == 0 branch and save in this process.
    const pid_t child = root ? ::fork() : 0;
    QVERIFY(child >= 0);
    bool written = false;
    if (child == 0) {
        // Exit code 3 marks a failure to drop privileges; code 0 means the save worked and the
        // in-place warning was seen.
        if (root && (::setgid(nobody) != 0 || ::setuid(nobody) != 0))
            ::_exit(3);
        const QtMessageHandler previous = qInstallMessageHandler(NoteInPlaceWarning);
        written = io.Write(&screen, path).ok();
        qInstallMessageHandler(previous);
        if (root)
            ::_exit(written && g_inPlaceWarned ? 0 : 1);
    } else {
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        // The child's flags live in its own memory, so the parent sets both from the child's exit
        // status.
        written = g_inPlaceWarned = true;
    }
    ::chmod(QFile::encodeName(locked).constData(), 0755);
    QVERIFY(written);
    QVERIFY(g_inPlaceWarned);
    std::unique_ptr<KNode> copy(io.Read(path, nullptr).valueOr(nullptr));
    QVERIFY(copy);
    QCOMPARE(copy->name(), QStringLiteral("new"));
    // Only the project file is left in the directory: no temporary file was created or left
    // behind.
    QCOMPARE(QDir(locked).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("project.boo")});
}

KESTROVA_TEST_MAIN(TestKXmlDataAccess)
#include "tst_kxmldataaccess.moc"
