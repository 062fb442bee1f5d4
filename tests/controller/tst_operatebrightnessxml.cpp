/*
 * Tests OperateBrightnessXml, which holds named attributes and named KList tables for one PortType
 * section of a brightness file. It reads a section into them and writes them back, either
 * replacing the whole file or merging into it. init gives each case a fresh temporary directory,
 * and the helpers build files whose section names and order the tests then check through
 * GetPortTypeList. The cases cover the in-memory API, the exact layout writer produces, section
 * order under merge, how repeated entries are read, and broken, missing or unwritable files. Those
 * give a failing KStatus that names the path and leave the object or file as it was.
 */
#include "klist.h"
#include "ktestmain.h"
#include "operatebrightnessxml.h"

#include <QFile>
#include <QTemporaryDir>

using Ky::KList;
using Ky::OperateBrightnessXml;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file and an empty one
// compare the same.
QByteArray Contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Counts as success only when every byte was written.
bool WriteFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

// A file with sections named as given, each with one attribute "tag" = its position.
QByteArray FileWithSections(const QStringList& sections)
{
    // Each section gets one tag attribute holding its position, so {"A","B"} gives A tag 0 and B
    // tag 1. An empty list gives a root with no sections.
    QByteArray data = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Node>\n";
    int i = 0;
    for (const QString& s : sections)
        data += "    <PortType name=\"" + s.toUtf8() + "\">\n        <Attribute Name=\"tag\">" +
                QByteArray::number(i++) + "</Attribute>\n    </PortType>\n";
    return data + "</Node>\n";
}

// A custom plan with two strategies.
void FillCustomPlan(OperateBrightnessXml& xml)
{
    // The two rows get start times 01:00:00 and 02:00:00, end times half an hour later, and
    // brightness 40 and 41. The literal leading 0 in the format only fits single-digit hours.
    xml.SetAttribute(QStringLiteral("bs_setting"), QStringLiteral("bs_custom"));
    KList* list = xml.GetList(QStringLiteral("BrightSettingList"));
    for (int i = 0; i < 2; ++i) {
        KList::Item* row = list->AddItem();
        row->insert(QStringLiteral("Check"), QStringLiteral("1"));
        row->insert(QStringLiteral("StartTime"), QStringLiteral("0%1:00:00").arg(i + 1));
        row->insert(QStringLiteral("EndTime"), QStringLiteral("0%1:30:00").arg(i + 1));
        row->insert(QStringLiteral("Brightness"), QString::number(40 + i));
    }
}

} // namespace

class TestOperateBrightnessXml : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void attributes();
    void lists();
    void replaceModeFileLayout();
    void roundTripOfACustomPlan();
    void mergeModeSectionOrder_data();
    void mergeModeSectionOrder();
    void mergeKeepsOtherSectionsIntact();
    void readingSectionsMerges();
    void firstListOfANameWins();
    void missingSectionLeavesObject();
    void brokenFiles_data();
    void brokenFiles();
    void unwritablePath();
    void mergeNeverWritesAnUnreadableFile();

private:
    // Names are resolved inside the directory of the current case.
    QString path(const char* name) const { return m_dir->filePath(QLatin1String(name)); }
    QTemporaryDir* m_dir = nullptr;
};

// Qt Test calls init before each test function and each data row, so every case starts in a new
// empty directory. The missing-file row of mergeModeSectionOrder depends on this.
void TestOperateBrightnessXml::init()
{
    m_dir = new QTemporaryDir;
}

void TestOperateBrightnessXml::cleanup()
{
    // Deleting the QTemporaryDir removes the directory and everything written into it.
    delete m_dir;
    m_dir = nullptr;
}

void TestOperateBrightnessXml::attributes()
{
    OperateBrightnessXml xml;
    // An empty attribute name is ignored: nothing is stored, and looking it up gives an empty
    // string, as for a name never set.
    xml.SetAttribute(QString(), QStringLiteral("x"));
    QVERIFY(xml.attributes().isEmpty());
    QVERIFY(xml.GetAttribute(QString()).isEmpty());
    QVERIFY(xml.GetAttribute(QStringLiteral("missing")).isEmpty());
    // The integer overload stores the number as text. A later set of the same name replaces the
    // value, and negative text is kept as given.
    xml.SetAttribute(QStringLiteral("bs_default_brightness"), 80);
    QCOMPARE(xml.GetAttribute(QStringLiteral("bs_default_brightness")), QStringLiteral("80"));
    xml.SetAttribute(QStringLiteral("bs_default_brightness"), QStringLiteral("-3"));
    QCOMPARE(xml.GetAttribute(QStringLiteral("bs_default_brightness")), QStringLiteral("-3"));
}

void TestOperateBrightnessXml::lists()
{
    OperateBrightnessXml xml;
    // GetList refuses an empty name. For any other name it creates a list on first use and returns
    // that same pointer afterwards.
    QVERIFY(!xml.GetList(QString()));
    KList* created = xml.GetList(QStringLiteral("BrightSettingList"));
    QVERIFY(created);
    QCOMPARE(created->name(), QStringLiteral("BrightSettingList"));
    QCOMPARE(xml.GetList(QStringLiteral("BrightSettingList")), created);

    auto* other = new KList(QStringLiteral("Other"));
    // SetList rejects an empty name and a name already in use, and only accepts the list under a
    // free name. After the two failed calls the test still owns other.
    QVERIFY(!xml.SetList(QString(), other));
    QVERIFY(!xml.SetList(QStringLiteral("BrightSettingList"), other));
    QVERIFY(xml.SetList(QStringLiteral("Other"), other)); // owned from here on
    QCOMPARE(xml.GetList(QStringLiteral("Other")), other);
}

void TestOperateBrightnessXml::replaceModeFileLayout()
{
    OperateBrightnessXml xml;
    xml.SetAttribute(QStringLiteral("bs_setting"), QStringLiteral("bs_default"));
    xml.SetAttribute(QStringLiteral("bs_default_brightness"), 55);
    KList* list = xml.GetList(QStringLiteral("L"));
    list->AddItem()->insert(QStringLiteral("a"), QStringLiteral("1&2"));
    QVERIFY(WriteFile(path("b.xml"), FileWithSections({"Two"})));
    // With false the file is replaced: its section Two is gone and only One, holding the object's
    // content, remains. The object also keeps the path it wrote.
    QVERIFY(xml.writer(path("b.xml"), QStringLiteral("One"), false));
    QCOMPARE(xml.path(), path("b.xml"));
    // The expected layout uses four-space indentation and puts the attributes, in name order,
    // before the lists. Each list row is an empty ListItem whose keys are XML attributes, and & is
    // escaped as &amp;.
    QCOMPARE(Contents(path("b.xml")),
             QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<Node>\n"
                        "    <PortType name=\"One\">\n"
                        "        <Attribute Name=\"bs_default_brightness\">55</Attribute>\n"
                        "        <Attribute Name=\"bs_setting\">bs_default</Attribute>\n"
                        "        <List Name=\"L\">\n"
                        "            <ListItem a=\"1&amp;2\"/>\n"
                        "        </List>\n"
                        "    </PortType>\n"
                        "</Node>\n"));
}

void TestOperateBrightnessXml::roundTripOfACustomPlan()
{
    OperateBrightnessXml out;
    FillCustomPlan(out);
    // Merging into a file that does not exist yet creates it with this one section.
    QVERIFY(out.writer(path("plan.xml"), QStringLiteral("One"), true));

    OperateBrightnessXml in;
    QVERIFY(in.read(path("plan.xml"), QStringLiteral("One")));
    QCOMPARE(in.attributes(), out.attributes());
    KList* list = in.GetList(QStringLiteral("BrightSettingList"));
    QCOMPARE(list->count(), 2);
    // Rows are compared whole, so every key and value of the second strategy has survived the
    // round trip.
    QCOMPARE(*list->items().at(1),
             *out.GetList(QStringLiteral("BrightSettingList"))->items().at(1));
    QCOMPARE(OperateBrightnessXml::GetPortTypeList(path("plan.xml")), QStringList{"One"});
}

void TestOperateBrightnessXml::mergeModeSectionOrder_data()
{
    QTest::addColumn<QStringList>("before"); // empty: no file
    QTest::addColumn<QStringList>("after");
    // Merge mode removes the section being written from wherever it was and appends the new one
    // after the sections it keeps, so One moves behind Two.
    QTest::newRow("replaces its own section, at the end")
        << QStringList{"Distinguish", "One", "Two"} << QStringList{"Distinguish", "Two", "One"};
    // The section named Not Distinguish is not kept by the merge, while Distinguish in the row
    // above is kept.
    QTest::newRow("drops the shared section")
        << QStringList{"Not Distinguish"} << QStringList{"One"};
    QTest::newRow("missing file") << QStringList{} << QStringList{"One"};
    // Every earlier copy of the section is removed, not only the first, leaving a single One at
    // the end.
    QTest::newRow("duplicates of its own section go")
        << QStringList{"One", "Two", "One"} << QStringList{"Two", "One"};
    QTest::newRow("empty root") << QStringList{"(empty)"} << QStringList{"One"};
}

void TestOperateBrightnessXml::mergeModeSectionOrder()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    // The (empty) marker stands for a file whose root has no sections, and an empty list stands
    // for no file at all.
    if (before == QStringList{"(empty)"})
        QVERIFY(WriteFile(path("m.xml"), "<?xml version=\"1.0\"?><Node/>"));
    else if (!before.isEmpty())
        QVERIFY(WriteFile(path("m.xml"), FileWithSections(before)));
    OperateBrightnessXml xml;
    xml.SetAttribute(QStringLiteral("bs_setting"), QStringLiteral("bs_automatic"));
    QVERIFY(xml.writer(path("m.xml"), QStringLiteral("One"), true));
    QCOMPARE(OperateBrightnessXml::GetPortTypeList(path("m.xml")), after);
    // Whatever the file held before, the merged output starts with the UTF-8 declaration and the
    // first section indented by four spaces.
    QVERIFY(Contents(path("m.xml"))
                .startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Node>\n    <PortType"));
}

void TestOperateBrightnessXml::mergeKeepsOtherSectionsIntact()
{
    // The other section is written compactly, with no whitespace, to check that the merge keeps
    // its attribute and list content and not just its name.
    QVERIFY(WriteFile(path("k.xml"),
                      "<?xml version=\"1.0\"?><Node><PortType name=\"Two\"><Attribute "
                      "Name=\"bs_setting\">bs_custom</Attribute><List Name=\"BrightSettingList\">"
                      "<ListItem Check=\"1\" Brightness=\"7\"/></List></PortType></Node>"));
    OperateBrightnessXml one;
    one.SetAttribute(QStringLiteral("bs_setting"), QStringLiteral("bs_default"));
    QVERIFY(one.writer(path("k.xml"), QStringLiteral("One"), true));

    OperateBrightnessXml two;
    // Reading Two after the merge of One shows that its attribute and its one-row list came
    // through intact.
    QVERIFY(two.read(path("k.xml"), QStringLiteral("Two")));
    QCOMPARE(two.GetAttribute(QStringLiteral("bs_setting")), QStringLiteral("bs_custom"));
    KList* list = two.GetList(QStringLiteral("BrightSettingList"));
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->GetItemAttribute(0, QStringLiteral("Brightness")), QStringLiteral("7"));
}

void TestOperateBrightnessXml::readingSectionsMerges()
{
    OperateBrightnessXml flags;
    flags.SetAttribute(QStringLiteral("flags"), QStringLiteral("1"));
    QVERIFY(flags.writer(path("r.xml"), QStringLiteral("Distinguish"), true));
    OperateBrightnessXml plan;
    plan.SetAttribute(QStringLiteral("bs_setting"), QStringLiteral("bs_default"));
    plan.SetAttribute(QStringLiteral("bs_default_brightness"), 30);
    QVERIFY(plan.writer(path("r.xml"), QStringLiteral("One"), true));

    OperateBrightnessXml xml;
    // A read adds to what the object already holds instead of clearing it, so reading two sections
    // in turn gives the union of their attributes, listed in name order.
    QVERIFY(xml.read(path("r.xml"), QStringLiteral("Distinguish")));
    QVERIFY(xml.read(path("r.xml"), QStringLiteral("One")));
    QCOMPARE(xml.attributes().keys(),
             (QStringList{"bs_default_brightness", "bs_setting", "flags"}));
}

void TestOperateBrightnessXml::firstListOfANameWins()
{
    QVERIFY(WriteFile(path("d.xml"),
                      "<Node><PortType name=\"One\">"
                      "<List Name=\"BrightSettingList\"><ListItem Brightness=\"1\"/></List>"
                      "<Attribute Name=\"a\">first</Attribute>"
                      "<List Name=\"BrightSettingList\"><ListItem Brightness=\"2\"/>"
                      "<ListItem Brightness=\"3\"/></List>"
                      "<Attribute Name=\"a\">second</Attribute><Attribute Name=\"\">x</Attribute>"
                      "<Other Name=\"b\">y</Other></PortType></Node>"));
    OperateBrightnessXml xml;
    // Within a section, the first List of a name is kept and later ones of that name are skipped,
    // while a later Attribute of a name overrides the earlier one. An Attribute with an empty name
    // and elements that are neither Attribute nor List are ignored.
    QVERIFY(xml.read(path("d.xml"), QStringLiteral("One")));
    KList* list = xml.GetList(QStringLiteral("BrightSettingList"));
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->GetItemAttribute(0, QStringLiteral("Brightness")), QStringLiteral("1"));
    QCOMPARE(xml.GetAttribute(QStringLiteral("a")), QStringLiteral("second"));
    QCOMPARE(xml.attributes().size(), 1);
    QCOMPARE(xml.lists().size(), 1);
}

void TestOperateBrightnessXml::missingSectionLeavesObject()
{
    QVERIFY(WriteFile(path("s.xml"), FileWithSections({"Two"})));
    OperateBrightnessXml xml;
    xml.SetAttribute(QStringLiteral("kept"), 1);
    // A section that is not in the file is no error: read succeeds and leaves the object as it
    // was.
    QVERIFY(xml.read(path("s.xml"), QStringLiteral("One")));
    QCOMPARE(xml.attributes().keys(), QStringList{"kept"});
}

void TestOperateBrightnessXml::brokenFiles_data()
{
    QTest::addColumn<QByteArray>("data");
    // The first 90 bytes end the document before its first section is closed.
    QTest::newRow("truncated") << FileWithSections({"One", "Two"}).left(90);
    // The explicit length keeps the leading zero byte.
    QTest::newRow("binary") << QByteArray("\x00\xff\x10<<&\x01", 7);
    QTest::newRow("empty") << QByteArray();
    // 100,000 nested lists that are never closed; the file must be rejected rather than read as
    // one huge section.
    QTest::newRow("deeply nested")
        << "<Node><PortType name=\"One\">" + QByteArray("<List Name=\"x\">").repeated(100000);
    // A second root element makes the document not well-formed.
    QTest::newRow("two roots") << QByteArray("<Node/><Node/>");
}

void TestOperateBrightnessXml::brokenFiles()
{
    QFETCH(QByteArray, data);
    QVERIFY(WriteFile(path("x.xml"), data));
    // GetPortTypeList reports a broken file as having no sections, the same as a missing one.
    // PortTypes, further down, reports the failure with the path instead.
    QCOMPARE(OperateBrightnessXml::GetPortTypeList(path("x.xml")), QStringList());
    OperateBrightnessXml xml;
    xml.SetAttribute(QStringLiteral("kept"), 1);
    const Ky::KStatus read = xml.read(path("x.xml"), QStringLiteral("One"));
    QVERIFY(!read);
    // The error names the file and says it is not well-formed, and the object keeps the attribute
    // it had before.
    QVERIFY2(read.error().contains(path("x.xml")) && read.error().contains("well-formed"),
             qPrintable(read.error()));
    QCOMPARE(xml.attributes().keys(), QStringList{"kept"});
    const auto sections = OperateBrightnessXml::PortTypes(path("x.xml"));
    QVERIFY(!sections);
    QVERIFY(sections.error().contains(path("x.xml")));
    // Merging into a broken file fails and leaves it as it was.
    const Ky::KStatus merged = xml.writer(path("x.xml"), QStringLiteral("One"), true);
    QVERIFY(!merged);
    QVERIFY2(merged.error().contains(path("x.xml")), qPrintable(merged.error()));
    // A byte-for-byte comparison, so the merge must not have rewritten or truncated the file.
    QCOMPARE(Contents(path("x.xml")), data);
    // Reading a file that does not exist fails the same way.
    const Ky::KStatus missing = xml.read(path("none.xml"), QStringLiteral("One"));
    QVERIFY(!missing);
    // A missing file gives an error that begins with Cannot open followed by the path.
    QVERIFY2(missing.error().startsWith("Cannot open " + path("none.xml")),
             qPrintable(missing.error()));
    QCOMPARE(OperateBrightnessXml::GetPortTypeList(path("none.xml")), QStringList());
}

void TestOperateBrightnessXml::unwritablePath()
{
    OperateBrightnessXml xml;
    xml.SetAttribute(QStringLiteral("flags"), 0);
    // The directory does not exist, so both replace and merge fail, and the merge error names the
    // path.
    QVERIFY(!xml.writer(path("no/such/dir/b.xml"), QStringLiteral("Distinguish"), false));
    const Ky::KStatus merged =
        xml.writer(path("no/such/dir/b.xml"), QStringLiteral("Distinguish"), true);
    QVERIFY(!merged);
    QVERIFY2(merged.error().contains(path("no/such/dir/b.xml")), qPrintable(merged.error()));
}

void TestOperateBrightnessXml::mergeNeverWritesAnUnreadableFile()
{
    // The reader lets this damaged item name through; written back, it would make the whole
    // schedule unreadable. The merge is refused and the file stays as it was.
    static const char kDamaged[] =
        "<?xml version=\"1.0\"?>\n<Node><PortType name=\"Distinguish\">"
        "<List Name=\"BrightSettingList\"><ListItem Check=\"1\" "
        "Bright\0:\0\x08\0nesartTi}e=\"01\"/></List></PortType></Node>\n";
    // The explicit length keeps every byte of the array, past the embedded zero bytes, dropping
    // only the final terminator.
    const QByteArray damaged(kDamaged, sizeof(kDamaged) - 1);
    const QString file = path("damaged.xml");
    QVERIFY(WriteFile(file, damaged));
    OperateBrightnessXml xml;
    // Reading the damaged section succeeds, so the refusal has to come from the merge checking
    // what it would write.
    QVERIFY(xml.read(file, QStringLiteral("Distinguish")));
    const Ky::KStatus merged = xml.writer(file, QStringLiteral("One"), true);
    QVERIFY(!merged);
    QVERIFY2(merged.error().contains(file), qPrintable(merged.error()));
    // The file must be exactly as it was, not partly rewritten.
    QCOMPARE(Contents(file), damaged);
}

KESTROVA_TEST_MAIN(TestOperateBrightnessXml)
#include "tst_operatebrightnessxml.moc"
