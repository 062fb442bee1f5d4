/*
 * Checks CopyXml, which copies XML from a QXmlStreamReader into a QXmlStreamWriter under a
 * KXmlCopyOptions. A copy started on a start element ends with the reader on that element's end
 * tag, so the caller can go on reading siblings. With wholeDocument set, the declaration and the
 * root are copied as well. The options choose whether comments, processing instructions and
 * whitespace-only text are kept, let a callback change each element's attributes by depth, add
 * content before the outermost end tag, and write carriage returns as references. A broken source
 * makes CopyXml return false after it has closed every element it opened.
 */
#include "ktestmain.h"
#include "kxmlcopy.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

using Ky::CopyXml;
using Ky::KXmlCopyOptions;

namespace {

// Holds every node kind the copy has to handle: the declaration, attributes, whitespace-only text
// between elements, a comment, a processing instruction, a CDATA section, and escaped text and
// attribute values. A sibling follows, so the tests can see where the reader stops.
const QByteArray kDocument = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>"
                             "<Root a=\"1\">\n"
                             "  <One n=\"x\"><!--note--><?pi data?><![CDATA[<raw>]]>\n"
                             "    <Leaf v=\"&amp;\">t&lt;</Leaf> </One>\n"
                             "  <Two/>\n"
                             "</Root>";

// Copies the element after the reader has moved onto the first child of the root.
QString CopyFirstChild(const QByteArray& source, const KXmlCopyOptions& options, bool* ok,
                       QString* next)
{
    QXmlStreamReader reader(source);
    // Namespace processing is off, so element names are taken as written.
    reader.setNamespaceProcessing(false);
    // Two start-element reads leave the reader on One, which is where the copy begins.
    reader.readNextStartElement(); // the root
    reader.readNextStartElement(); // its first child
    QString out;
    QXmlStreamWriter writer(&out);
    *ok = CopyXml(reader, writer, options);
    // The copy leaves the reader on One's end tag, so the next start element read is its sibling,
    // and the caller compares that name with Two.
    reader.readNextStartElement();
    *next = reader.name().toString();
    return out;
}

} // namespace

class TestKXmlCopy : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void element_data();
    void element();
    void wholeDocumentKeepsTheDeclaration();
    void attributesAndInsertedContent();
    void carriageReturnsSurvive();
    void brokenSourceIsClosed();
};

void TestKXmlCopy::element_data()
{
    QTest::addColumn<bool>("instructions");
    QTest::addColumn<bool>("comments");
    QTest::addColumn<bool>("blank");
    QTest::addColumn<QString>("expected");
    // With the default options, comments and processing instructions are kept but whitespace-only
    // text is dropped, so the newline, the indentation and the space before </One> all vanish.
    // CDATA stays CDATA, and the entities read as characters are escaped again on output.
    QTest::newRow("defaults") << true << true << false
                              << "<One n=\"x\"><!--note--><?pi data?><![CDATA[<raw>]]>"
                                 "<Leaf v=\"&amp;\">t&lt;</Leaf></One>";
    QTest::newRow("no instructions, no comments")
        << false << false << false
        << "<One n=\"x\"><![CDATA[<raw>]]><Leaf v=\"&amp;\">t&lt;</Leaf></One>";
    // keepBlankText brings back the text nodes made only of white space: the newline and four
    // spaces after the CDATA, and the single space after </Leaf>.
    QTest::newRow("blank text kept") << false << false << true
                                     << "<One n=\"x\"><![CDATA[<raw>]]>\n    <Leaf "
                                        "v=\"&amp;\">t&lt;</Leaf> </One>";
}

// One element with everything inside it; the reader is left on its end, so reading goes on
// with the next sibling.
void TestKXmlCopy::element()
{
    QFETCH(bool, instructions);
    QFETCH(bool, comments);
    QFETCH(bool, blank);
    QFETCH(QString, expected);
    KXmlCopyOptions options;
    options.processingInstructions = instructions;
    options.comments = comments;
    options.keepBlankText = blank;
    bool ok = false;
    QString next;
    QCOMPARE(CopyFirstChild(kDocument, options, &ok, &next), expected);
    QVERIFY(ok);
    QCOMPARE(next, QStringLiteral("Two"));
}

void TestKXmlCopy::wholeDocumentKeepsTheDeclaration()
{
    QXmlStreamReader reader(kDocument);
    QByteArray out;
    QXmlStreamWriter writer(&out);
    KXmlCopyOptions options;
    options.wholeDocument = true;
    // wholeDocument starts from a reader that has read nothing yet and copies the XML declaration,
    // standalone flag included, before the root.
    QVERIFY(CopyXml(reader, writer, options));
    QVERIFY2(out.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>"
                            "<Root a=\"1\"><One n=\"x\"><!--note-->"),
             out.constData());
    // The copy ends with a line feed after </Root>, and the default options have dropped the
    // whitespace between <Two/> and the root's end tag.
    QVERIFY2(out.endsWith("<Two/></Root>\n"), out.constData());
}

void TestKXmlCopy::attributesAndInsertedContent()
{
    QXmlStreamReader reader(kDocument);
    QString out;
    QXmlStreamWriter writer(&out);
    KXmlCopyOptions options;
    options.comments = false;
    options.processingInstructions = false;
    QStringList seen;
    // editAttributes runs once for each start element, with depth 0 for the root, the element's
    // name and its attributes, which it may change before they are written.
    options.editAttributes = [&](int depth, QStringView name, QXmlStreamAttributes& attributes) {
        seen << QStringLiteral("%1:%2").arg(depth).arg(name);
        if (depth == 1)
            attributes.append(QStringLiteral("added"), QStringLiteral("yes"));
    };
    // The callback writes through the same writer, so its element lands inside the root, just
    // before </Root>.
    options.beforeOutermostEnd = [&] { writer.writeEmptyElement(QStringLiteral("Mine")); };
    QVERIFY(CopyXml(reader, writer, options));
    // The order of calls follows the document. Both depth-1 elements get the added attribute, and
    // <Two/> is still written as an empty element.
    QCOMPARE(seen, (QStringList{"0:Root", "1:One", "2:Leaf", "1:Two"}));
    QCOMPARE(out, QStringLiteral("<Root a=\"1\"><One n=\"x\" added=\"yes\"><![CDATA[<raw>]]>"
                                 "<Leaf v=\"&amp;\">t&lt;</Leaf></One><Two added=\"yes\"/>"
                                 "<Mine/></Root>"));
}

// A raw CR is read back as a line feed; written as a reference it survives the round trip.
void TestKXmlCopy::carriageReturnsSurvive()
{
    // A writer builds the source, so the carriage return sits in it as the reference &#13; rather
    // than as a raw byte.
    QString source;
    {
        QXmlStreamWriter w(&source);
        w.writeStartElement(QStringLiteral("E"));
        w.writeEntityReference(QStringLiteral("#13"));
        w.writeCharacters(QStringLiteral("x"));
        w.writeEndElement();
    }
    // Without the option the copy writes the carriage return raw, and reading it back turns it
    // into a line feed. With the option, the reference keeps it a carriage return.
    for (const bool asReference : {false, true}) {
        QXmlStreamReader reader(source);
        QString out;
        QXmlStreamWriter writer(&out);
        KXmlCopyOptions options;
        options.carriageReturnsAsReferences = asReference;
        QVERIFY(CopyXml(reader, writer, options));
        QXmlStreamReader back(out);
        back.readNextStartElement();
        QCOMPARE(back.readElementText(),
                 asReference ? QStringLiteral("\rx") : QStringLiteral("\nx"));
    }
}

void TestKXmlCopy::brokenSourceIsClosed()
{
    QXmlStreamReader reader(QByteArray("<A><B><C>text"));
    QString out;
    QXmlStreamWriter writer(&out);
    // CopyXml is called without options here, so the defaults apply.
    QVERIFY(!CopyXml(reader, writer));
    // Text the reader had not finished is lost; the elements opened are all closed.
    QCOMPARE(out, QStringLiteral("<A><B><C/></B></A>"));
}

KESTROVA_TEST_MAIN(TestKXmlCopy)
#include "tst_kxmlcopy.moc"
