/*
 * Reads and writes a brightness schedule kept as an XML file whose Node root holds PortType
 * sections, one per port name. Each section holds named Attribute texts and List elements made of
 * ListItem rows. read merges the sections matching one name into the attribute map and into
 * m_lists. writer either builds a new file holding that one section, or streams the other sections
 * of an existing file through and writes this object's section last under the root. Lists in
 * m_lists, including those handed over by SetList, are owned here and deleted with the object.
 */
#include "operatebrightnessxml.h"

#include "klist.h"
#include "klogging.h"
#include "kxmlcopy.h"
#include "kxmlelement.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace Ky {

namespace {

// Section elements carry their name in the lower-case "name" attribute, while Attribute and List
// elements use "Name".
const QString kRoot = QStringLiteral("Node");
const QString kPortType = QStringLiteral("PortType");
const QString kAttribute = QStringLiteral("Attribute");
const QString kList = QStringLiteral("List");
const QString kListItem = QStringLiteral("ListItem");
const QString kLowerName = QStringLiteral("name");
const QString kName = QStringLiteral("Name");
const QString kNotDistinguish = QStringLiteral("Not Distinguish");
constexpr int kIndent = 4;
// Sections of other ports are copied as they are, processing instructions inside them aside.
const KXmlCopyOptions kCopySection = [] {
    KXmlCopyOptions o;
    o.processingInstructions = false;
    return o;
}();
// Node, PortType, List, ListItem: nothing deeper is read.
constexpr int kKeptDepth = 3;

QString Tr(const char* text)
{
    return QCoreApplication::translate("Ky::OperateBrightnessXml", text);
}

// Logs at debug level and turns the failed open into a failure status that carries the file's own
// error text.
KStatus CannotOpen(const QString& path, const QFile& file)
{
    qCDebug(lcController) << "open file error." << path;
    return KStatus::failure(Tr("Cannot open %1: %2").arg(path, file.errorString()));
}

KStatus NotXml(const QString& path, const KXmlError& error)
{
    qCDebug(lcController) << "setcontent for do error" << path;
    // The parser's message, line and column go into the text, so the user can find the broken spot
    // in the file.
    return KStatus::failure(Tr("Cannot read %1: not a well-formed XML document: %2 (line %3, "
                               "column %4)")
                                .arg(path, error.message)
                                .arg(error.line)
                                .arg(error.column));
}

// depth is passed to ParseXml as how many levels to keep. Callers use 0 only to check that the
// whole file parses, 1 for section names and kKeptDepth for a full read.
KStatus Load(const QString& path, KXmlElement& root, int depth)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return CannotOpen(path, file);
    KXmlError error;
    if (!ParseXml(&file, root, depth, &error))
        return NotXml(path, error);
    return KStatus();
}

// Every written document gets an XML 1.0 declaration and is indented by kIndent spaces per level.
void StartWriter(QXmlStreamWriter& writer)
{
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(kIndent);
    writer.writeStartDocument(QStringLiteral("1.0"));
}

} // namespace

OperateBrightnessXml::OperateBrightnessXml() = default;

OperateBrightnessXml::~OperateBrightnessXml()
{
    qDeleteAll(m_lists);
}

QString OperateBrightnessXml::GetAttribute(const QString& name) const
{
    if (name.isEmpty())
        return QString();
    return m_attributes.value(name);
}

// An empty name is ignored. A new name is added, and an existing one is overwritten only when its
// text differs.
void OperateBrightnessXml::SetAttribute(const QString& name, const QString& text)
{
    if (name.isEmpty())
        return;
    auto it = m_attributes.find(name);
    if (it == m_attributes.end())
        m_attributes.insert(name, text);
    else if (*it != text)
        *it = text;
}

void OperateBrightnessXml::SetAttribute(const QString& name, int value)
{
    SetAttribute(name, QString::number(value));
}

// A list of that name is created empty and kept on first request, so repeated calls return the
// same object. An empty name gives nullptr.
KList* OperateBrightnessXml::GetList(const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    if (KList* list = m_lists.value(name))
        return list;
    auto* list = new KList(name);
    m_lists.insert(name, list);
    return list;
}

// Refuses an empty name, a null list or a name already taken. On success the object takes
// ownership and deletes the list in its destructor. On false the caller still owns it.
bool OperateBrightnessXml::SetList(const QString& name, KList* list)
{
    if (name.isEmpty() || !list || m_lists.contains(name))
        return false;
    m_lists.insert(name, list);
    return true;
}

QStringList OperateBrightnessXml::GetPortTypeList(const QString& path)
{
    // A failure turns into an empty list, so an unreadable file and a file with no sections look
    // the same here.
    return PortTypes(path).valueOr(QStringList());
}

KResult<QStringList> OperateBrightnessXml::PortTypes(const QString& path)
{
    KXmlElement root;
    const KStatus loaded = Load(path, root, 1);
    if (!loaded)
        return KResult<QStringList>::failure(loaded.error());
    QStringList names;
    for (const KXmlElement& e : root.children) {
        if (e.tag == kPortType)
            names << e.attribute(kLowerName);
    }
    return names;
}

KStatus OperateBrightnessXml::read(const QString& path, const QString& section)
{
    // The path is remembered even when loading then fails.
    m_path = path;
    KXmlElement root;
    if (KStatus loaded = Load(path, root, kKeptDepth); !loaded)
        return loaded;
    for (const KXmlElement& port : root.children) {
        // Every section with the wanted name is read, so duplicates merge: later attribute texts
        // overwrite earlier ones.
        if (port.tag != kPortType || port.attribute(kLowerName) != section)
            continue;
        for (const KXmlElement& e : port.children) {
            const QString name = e.attribute(kName);
            if (name.isEmpty())
                continue;
            if (e.tag == kAttribute) {
                SetAttribute(name, e.text);
            } else if (e.tag == kList) {
                // This also keeps lists already held before read, so a read never replaces a list
                // that is already loaded.
                if (m_lists.contains(name))
                    continue; // the first list of a name wins
                auto* list = new KList(name);
                for (const KXmlElement& item : e.children) {
                    if (item.tag != kListItem)
                        continue;
                    KList::Item* row = list->AddItem();
                    // Each attribute of a ListItem becomes one column of the row, keyed by its
                    // qualified name.
                    for (const QXmlStreamAttribute& a : item.attributes)
                        row->insert(a.qualifiedName().toString(), a.value().toString());
                }
                m_lists.insert(name, list);
            }
        }
    }
    return KStatus();
}

// Emits the whole in-memory state as one PortType element named section.
void OperateBrightnessXml::WriteSection(QXmlStreamWriter& writer, const QString& section) const
{
    writer.writeStartElement(kPortType);
    writer.writeAttribute(kLowerName, section);
    for (auto it = m_attributes.cbegin(); it != m_attributes.cend(); ++it) {
        writer.writeStartElement(kAttribute);
        writer.writeAttribute(kName, it.key());
        writer.writeCharacters(it.value());
        writer.writeEndElement();
    }
    // Lists and columns in name order, so that the same content always gives the same file.
    QStringList listNames = m_lists.keys();
    std::sort(listNames.begin(), listNames.end());
    for (const QString& name : listNames) {
        writer.writeStartElement(kList);
        writer.writeAttribute(kName, name);
        for (const KList::Item* row : m_lists.value(name)->items()) {
            // An empty element still takes attributes until the next write, so the sorted columns
            // land on this ListItem.
            writer.writeEmptyElement(kListItem);
            QStringList keys = row->keys();
            std::sort(keys.begin(), keys.end());
            for (const QString& key : keys)
                writer.writeAttribute(key, row->value(key));
        }
        writer.writeEndElement();
    }
    writer.writeEndElement();
}

// The document is built in memory first, and the file on disk is only replaced after it has been
// checked and committed.
KStatus OperateBrightnessXml::writer(const QString& path, const QString& section, bool append)
{
    m_path = path;
    QByteArray out;
    QXmlStreamWriter writer(&out);
    StartWriter(writer);

    // When append is false or the file does not exist, a fresh root holding only this section is
    // written, so any other ports' sections are lost.
    if (append && QFile::exists(path)) {
        // Check the whole file first: a broken file is refused, not half copied.
        KXmlElement probe;
        if (KStatus loaded = Load(path, probe, 0); !loaded)
            return loaded;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return CannotOpen(path, file);
        QXmlStreamReader reader(&file);
        // Without namespace processing, prefixed names are copied exactly as written.
        reader.setNamespaceProcessing(false);
        int depth = 0;
        while (!reader.atEnd()) {
            const auto token = reader.readNext();
            if (token == QXmlStreamReader::StartElement) {
                ++depth;
                // The root element is recreated with its original name and attributes.
                if (depth == 1) {
                    writer.writeStartElement(reader.name().toString());
                    writer.writeAttributes(reader.attributes());
                    continue;
                }
                // A section of the root: dropped when it is the one being written or the
                // obsolete shared one, copied otherwise.
                const QString name = reader.attributes().value(kLowerName).toString();
                // The section being written and any "Not Distinguish" section are removed, so
                // exactly one copy of this section remains.
                const bool drop =
                    reader.name() == kPortType && (name == section || name == kNotDistinguish);
                if (drop)
                    reader.skipCurrentElement();
                else
                    CopyXml(reader, writer, kCopySection);
                // The depth count assumes that skipping or copying consumed the child up to its
                // own end tag.
                --depth;
            } else if (token == QXmlStreamReader::EndElement && depth == 1) {
                // At the root's end tag the new section is written last, then the root is closed.
                WriteSection(writer, section);
                writer.writeEndElement();
                --depth;
            } else if (token == QXmlStreamReader::Comment && depth == 1) {
                // Only comments directly under the root survive; root-level text, processing
                // instructions and anything outside the root are not copied.
                writer.writeComment(reader.text().toString());
            }
        }
        if (reader.hasError()) {
            return NotXml(path, KXmlError{reader.errorString(), int(reader.lineNumber()),
                                          int(reader.columnNumber())});
        }
    } else {
        writer.writeStartElement(kRoot);
        WriteSection(writer, section);
        writer.writeEndElement();
    }
    writer.writeEndDocument();
    // Names and texts taken from a damaged file can be ones the writer puts out but no reader
    // takes back (control characters in a name, say). Such a document must not replace the
    // file: the schedule would be lost for good.
    KXmlElement written;
    // The finished bytes are parsed again before anything touches the file.
    if (!ParseXml(out, written, 0)) {
        qCDebug(lcController) << "refused to write an unreadable schedule" << path;
        return KStatus::failure(Tr("Refused to write %1: the schedule taken from it would not "
                                   "read back (damaged names or texts)")
                                    .arg(path));
    }

    // QSaveFile writes to a separate file and replaces the target only on commit, so a failed
    // write leaves the old schedule in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        qCDebug(lcController) << "open file error." << path;
        return KStatus::failure(Tr("Cannot write %1: %2").arg(path, file.errorString()));
    }
    file.write(out);
    if (!file.commit())
        return KStatus::failure(Tr("Cannot write %1: %2").arg(path, file.errorString()));
    return KStatus();
}

} // namespace Ky
