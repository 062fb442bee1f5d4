#include "kxmldataaccess.h"

#include "klist.h"
#include "klogging.h"
#include "knode.h"
#include "kopaquenode.h"
#include "kpluginmanager.h"
#include "kxmlcopy.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace Ky {

namespace {

const QString kNode = QStringLiteral("Node");
const QString kAttribute = QStringLiteral("Attribute");
const QString kList = QStringLiteral("List");
const QString kListItem = QStringLiteral("ListItem");
const QString kLevel = QStringLiteral("Level");
const QString kType = QStringLiteral("Type");
const QString kName = QStringLiteral("Name");
const QString kIndex = QStringLiteral("Index");

bool IsXmlChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x20)
        return u == 0x09 || u == 0x0A || u == 0x0D;
    return u != 0xFFFE && u != 0xFFFF;
}

// XML 1.0 cannot carry control characters, U+FFFE/U+FFFF or unpaired surrogates. The stream
// writer drops them and flags an error, which would make the whole save fail; drop them
// here instead, so the rest of the value and the file stay intact.
QString XmlSafe(const QString& text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate() || !IsXmlChar(c))
            break;
    }
    if (i == n)
        return text;
    QString clean = text.left(i);
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            clean.append(c);
            clean.append(text.at(++i));
        } else if (!c.isSurrogate() && IsXmlChar(c)) {
            clean.append(c);
        }
    }
    return clean;
}

// Character data. A raw CR would come back as LF (XML normalises line ends), so it is
// written as a character reference.
void WriteText(QXmlStreamWriter& xml, QStringView text)
{
    WriteXmlText(xml, text);
}

// Writes node trees; stops at the first row key that cannot be an XML attribute name.
class TreeWriter
{
public:
    explicit TreeWriter(QXmlStreamWriter& xml) : m_xml(xml) {}

    bool WriteDocument(KNode* node)
    {
        m_xml.setAutoFormatting(true);
        m_xml.setAutoFormattingIndent(4);
        m_xml.writeStartDocument();
        if (!WriteNodeElement(node))
            return false;
        m_xml.writeEndDocument();
        return true;
    }

    // Why the document could not be written; empty when it was.
    const QString& error() const { return m_error; }

private:
    bool WriteNodeElement(KNode* node)
    {
        if (auto* opaque = qobject_cast<KOpaqueNode*>(node))
            return WriteOpaque(opaque);
        m_xml.writeStartElement(kNode);
        m_xml.writeAttribute(kLevel, QString::number(int(node->Level())));
        m_xml.writeAttribute(kType, XmlSafe(node->Type()));
        // QMap order: ascending by UTF-16 code units.
        const KData::AttributeMap& attributes = node->attributes();
        for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
            m_xml.writeStartElement(kAttribute);
            m_xml.writeAttribute(kName, XmlSafe(it.key()));
            if (!it.value().isEmpty())
                WriteText(m_xml, XmlSafe(it.value()));
            m_xml.writeEndElement();
        }
        // Lists and row keys live in hashes, whose order changes from process to process;
        // sorted, equal trees give equal bytes and equal digests.
        const KData::ListMap& lists = node->lists();
        QStringList names = lists.keys();
        names.sort();
        for (const QString& name : std::as_const(names)) {
            const KList* list = lists.value(name);
            m_xml.writeStartElement(kList);
            m_xml.writeAttribute(kName, XmlSafe(name));
            m_xml.writeAttribute(kIndex, QString::number(list->index()));
            for (const KList::Item* row : list->items()) {
                QStringList keys = row->keys();
                std::sort(keys.begin(), keys.end());
                for (const QString& key : std::as_const(keys)) {
                    if (!CheckedKey(key)) {
                        m_error = KXmlDataAccess::tr("the list \"%1\" of \"%2\" has the row key "
                                                     "\"%3\", which is not an XML name")
                                      .arg(name, node->name(), key);
                        return false;
                    }
                }
                m_xml.writeEmptyElement(kListItem);
                for (const QString& key : std::as_const(keys))
                    m_xml.writeAttribute(key, XmlSafe(row->value(key)));
            }
            m_xml.writeEndElement();
        }
        for (KNode* child : std::as_const(node->children())) {
            if (!WriteNodeElement(child))
                return false;
        }
        m_xml.writeEndElement();
        return true;
    }

    // Replays the kept element; nodes added below it since come before its end tag.
    bool WriteOpaque(KOpaqueNode* node)
    {
        QXmlStreamReader kept(node->xml());
        kept.setNamespaceProcessing(false);
        KXmlCopyOptions copy;
        copy.keepBlankText = true; // the fragment holds no indentation; blank text is a value
        copy.carriageReturnsAsReferences = true;
        bool childrenWritten = true;
        copy.beforeOutermostEnd = [&] {
            for (KNode* child : std::as_const(node->children())) {
                if (!WriteNodeElement(child)) {
                    childrenWritten = false;
                    return;
                }
            }
        };
        // The fragment was checked when it was read; the copy closes anything left open.
        CopyXml(kept, m_xml, copy);
        return childrenWritten;
    }

    // Row keys repeat across rows ("FileKey", "FileName"); each is checked once per document.
    bool CheckedKey(const QString& key)
    {
        if (m_goodKeys.contains(key))
            return true;
        if (!KXmlDataAccess::IsXmlName(key))
            return false;
        m_goodKeys.insert(key);
        return true;
    }

    QXmlStreamWriter& m_xml;
    QSet<QString> m_goodKeys;
    QString m_error;
};

// Reads one document into nodes. Stops at the first XML error, keeping what was attached.
class TreeReader
{
public:
    explicit TreeReader(QXmlStreamReader& xml) : m_xml(xml) { m_xml.setNamespaceProcessing(false); }

    // The first top-level `Node` element; other top-level elements are skipped whole.
    KNode* ReadDocument(KNode* parent)
    {
        while (!m_xml.atEnd()) {
            if (m_xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (m_xml.qualifiedName() == kNode)
                return ReadNodeElement(parent, 1);
            m_xml.skipCurrentElement();
        }
        return nullptr;
    }

    const QSet<QString>& missingKinds() const { return m_missing; }

private:
    KNode* ReadNodeElement(KNode* parent, int depth)
    {
        if (depth > KXmlDataAccess::MaxNodeDepth) {
            m_xml.raiseError(QStringLiteral("Node elements nested too deeply"));
            return nullptr;
        }
        const QString type = m_xml.attributes().value(kType).toString();
        KNode* node = KPluginManager::instance()->Create(type);
        if (!node) {
            // The document's own top node cannot be kept without its kind.
            if (depth == 1)
                return nullptr;
            KOpaqueNode* opaque = Capture(type, depth);
            if (opaque) {
                parent->AddChild(opaque);
                m_missing.insert(type);
            }
            return opaque;
        }
        // Attached first, so the node already finds its screen, program and area.
        if (parent)
            parent->AddChild(node);
        while (!m_xml.atEnd()) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            if (token == QXmlStreamReader::EndElement)
                break;
            if (token != QXmlStreamReader::StartElement)
                continue;
            const QStringView name = m_xml.qualifiedName();
            if (name == kNode)
                ReadNodeElement(node, depth + 1);
            else if (name == kAttribute)
                ReadAttribute(node);
            else if (name == kList)
                ReadList(node);
            else
                m_xml.skipCurrentElement();
        }
        return node;
    }

    void ReadAttribute(KNode* node)
    {
        const QXmlStreamAttributes attributes = m_xml.attributes();
        if (!attributes.hasAttribute(kName)) {
            m_xml.skipCurrentElement();
            return;
        }
        const QString name = attributes.value(kName).toString();
        const QString text = m_xml.readElementText(QXmlStreamReader::SkipChildElements);
        if (!m_xml.hasError())
            node->SetAttribute(name, text);
    }

    void ReadList(KNode* node)
    {
        const QXmlStreamAttributes attributes = m_xml.attributes();
        if (!attributes.hasAttribute(kName)) {
            m_xml.skipCurrentElement();
            return;
        }
        const QString name = attributes.value(kName).toString();
        const int index = attributes.value(kIndex).toInt(nullptr, 10);
        auto* list = new KList(name);
        while (!m_xml.atEnd()) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            if (token == QXmlStreamReader::EndElement)
                break;
            if (token != QXmlStreamReader::StartElement)
                continue;
            if (m_xml.qualifiedName() == kListItem) {
                KList::Item* row = list->AddItem();
                // The toolkit's reader lets some names through that XML forbids (control
                // characters); such a cell could not be written back and is dropped.
                for (const QXmlStreamAttribute& cell : m_xml.attributes()) {
                    if (KXmlDataAccess::IsXmlName(cell.qualifiedName()))
                        row->insert(cell.qualifiedName().toString(), cell.value().toString());
                }
            }
            m_xml.skipCurrentElement();
        }
        list->set_index(index);
        // A list the kind made itself (in its constructor) wins over the stored one.
        if (node->HaveList(name) || !node->SetList(name, list))
            delete list;
    }

    // Copies the current `Node` element, whose kind is missing, into a compact fragment.
    // Indentation between elements is dropped (the writer puts its own back); white space
    // that is an element's whole content is a value and is kept.
    KOpaqueNode* Capture(const QString& type, int depth)
    {
        const KLevel level = KOpaqueNode::LevelFromText(m_xml.attributes().value(kLevel));
        QString fragment;
        QXmlStreamWriter out(&fragment);
        QString name;
        bool inName = false;
        int inner = 0;
        QString run;
        bool runIsBlank = true;
        QXmlStreamReader::TokenType before = QXmlStreamReader::NoToken;
        QXmlStreamReader::TokenType token = QXmlStreamReader::StartElement; // already read
        for (;;) {
            if (token == QXmlStreamReader::Characters) {
                run += m_xml.text();
                runIsBlank = runIsBlank && m_xml.isWhitespace() && !m_xml.isCDATA();
            } else if (token == QXmlStreamReader::StartElement ||
                       token == QXmlStreamReader::EndElement ||
                       token == QXmlStreamReader::Comment ||
                       token == QXmlStreamReader::ProcessingInstruction) {
                if (!run.isEmpty()) {
                    const bool wholeContent = before == QXmlStreamReader::StartElement &&
                                              token == QXmlStreamReader::EndElement;
                    if (!runIsBlank || wholeContent) {
                        WriteText(out, run);
                        if (inName)
                            name += run;
                    }
                    run.clear();
                }
                runIsBlank = true;
                before = token;
                if (token == QXmlStreamReader::StartElement) {
                    ++inner;
                    // Every element counts, so nothing kept is deeper than the bound.
                    if (depth + inner - 1 > KXmlDataAccess::MaxNodeDepth) {
                        m_xml.raiseError(QStringLiteral("elements nested too deeply"));
                        return nullptr;
                    }
                    const QXmlStreamAttributes attributes = m_xml.attributes();
                    inName = inner == 2 && m_xml.qualifiedName() == kAttribute &&
                             attributes.value(kName) == KData::NameKey;
                    out.writeStartElement(m_xml.qualifiedName().toString());
                    for (const QXmlStreamAttribute& attribute : attributes)
                        out.writeAttribute(attribute.qualifiedName().toString(),
                                           attribute.value().toString());
                } else if (token == QXmlStreamReader::EndElement) {
                    inName = false;
                    out.writeEndElement();
                    if (--inner == 0)
                        break;
                } else if (token == QXmlStreamReader::Comment) {
                    out.writeComment(m_xml.text().toString());
                } else {
                    out.writeProcessingInstruction(m_xml.processingInstructionTarget().toString(),
                                                   m_xml.processingInstructionData().toString());
                }
            }
            // Unresolved entity references have no meaning without the document's DTD and
            // are not kept.
            if (m_xml.atEnd())
                return nullptr;
            token = m_xml.readNext();
            if (token == QXmlStreamReader::Invalid)
                return nullptr;
        }
        auto* node = new KOpaqueNode(type, level, fragment);
        if (!name.isEmpty())
            node->attributes().insert(KData::NameKey, name);
        return node;
    }

    QXmlStreamReader& m_xml;
    QSet<QString> m_missing;
};

void AllowOwnerReadWrite(const QString& path)
{
    // Clears a read-only flag the operator may have set; failure shows up when opening.
    if (QFileInfo::exists(path))
        QFile::setPermissions(path,
                              QFile::permissions(path) | QFile::ReadOwner | QFile::WriteOwner);
}

// The outcome of reading one document: the node, or why there is none; a damaged document
// and kinds kept unchanged as warnings. what names the document in the texts.
KResult<KNode*> Outcome(KNode* node, const QXmlStreamReader& xml, const TreeReader& reader,
                        const QString& what)
{
    if (!node) {
        if (xml.hasError())
            return KResult<KNode*>::failure(
                KXmlDataAccess::tr("%1 is not a project file: %2").arg(what, xml.errorString()));
        return KResult<KNode*>::failure(KXmlDataAccess::tr("%1 is not a project file").arg(what));
    }
    KResult<KNode*> result(node);
    if (xml.hasError()) {
        qCDebug(lcModel) << "damaged document" << what << xml.errorString() << "at line"
                         << xml.lineNumber();
        result.addWarning(KXmlDataAccess::tr("%1 is damaged at line %2: %3; only the part before "
                                             "the damage was read")
                              .arg(what)
                              .arg(xml.lineNumber())
                              .arg(xml.errorString()));
    }
    if (!reader.missingKinds().isEmpty()) {
        QStringList kinds(reader.missingKinds().cbegin(), reader.missingKinds().cend());
        qCDebug(lcModel) << "kept nodes of missing kinds" << kinds;
        result.addWarning(KXmlDataAccess::MissingKindsText(kinds));
    }
    return result;
}

} // namespace

KResult<KNode*> KXmlDataAccess::Read(const QString& path, KNode* parent)
{
    const QFileInfo info(path);
    if (info.isDir())
        return KResult<KNode*>::failure(tr("%1 is a directory, not a project file").arg(path));
    if (!info.exists())
        return KResult<KNode*>::failure(tr("%1: no such file").arg(path));
    AllowOwnerReadWrite(path);
    QFile file(path);
    // Not opened in text mode: the XML reader normalises line ends itself.
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcModel) << "cannot open" << path << file.errorString();
        return KResult<KNode*>::failure(tr("Cannot read %1: %2").arg(path, file.errorString()));
    }
    QXmlStreamReader xml(&file);
    TreeReader reader(xml);
    KNode* node = reader.ReadDocument(parent);
    file.close();
    // A freshly opened project does not count as modified.
    if (node)
        node->CleanDataChange();
    return Outcome(node, xml, reader, path);
}

KStatus KXmlDataAccess::Write(KNode* node, const QString& path)
{
    if (!node)
        return KStatus::failure(tr("Nothing to write to %1").arg(path));
    // The whole document is made first: a tree that cannot be written leaves the file alone
    // even when it has to be written in place.
    QByteArray document;
    const KStatus encoded = WriteNode(node, document);
    if (!encoded)
        return KStatus::failure(tr("Cannot write %1: %2").arg(path, encoded.error()));
    AllowOwnerReadWrite(path);
    // The new content goes to a temporary file that replaces the old one only when complete.
    QSaveFile file(path);
    bool opened = file.open(QIODevice::WriteOnly | QIODevice::Text);
    if (!opened && QFileInfo(path).isFile()) {
        // The temporary file must sit beside the target; in a directory the user cannot
        // write, a file the user may write is still saved, in place.
        file.setDirectWriteFallback(true);
        opened = file.open(QIODevice::WriteOnly | QIODevice::Text);
        if (opened)
            qCWarning(lcModel) << "cannot create a temporary file beside" << path
                               << "- writing it in place, unprotected against interruption";
    }
    if (!opened)
        return KStatus::failure(tr("Cannot write %1: %2").arg(path, file.errorString()));
    if (file.write(document) != document.size() || !file.commit()) {
        qCDebug(lcModel) << "write failed" << path << file.errorString();
        return KStatus::failure(tr("Cannot write %1: %2").arg(path, file.errorString()));
    }
    return KStatus();
}

KResult<KNode*> KXmlDataAccess::ReadNode(const QByteArray& data, KNode* parent)
{
    // Through a device the reader decodes piece by piece; handed the whole array it is
    // several times slower on large documents.
    QByteArray shared = data;
    QBuffer buffer(&shared);
    buffer.open(QIODevice::ReadOnly);
    QXmlStreamReader xml(&buffer);
    TreeReader reader(xml);
    KNode* node = reader.ReadDocument(parent);
    return Outcome(node, xml, reader, tr("The node document"));
}

KStatus KXmlDataAccess::WriteNode(KNode* node, QByteArray& data)
{
    data.clear();
    if (!node)
        return KStatus::failure(tr("nothing to write"));
    QXmlStreamWriter xml(&data);
    TreeWriter writer(xml);
    if (!writer.WriteDocument(node) || xml.hasError()) {
        data.clear();
        return KStatus::failure(writer.error().isEmpty() ? tr("the document could not be encoded")
                                                         : writer.error());
    }
    return KStatus();
}

QString KXmlDataAccess::WarningTitle()
{
    return tr("Warning");
}

QString KXmlDataAccess::ReadErrorText(const QString& path)
{
    return tr("Read [") + path +
           tr("] error! Insufficient permissions? Please try to run the program as an "
              "administrator");
}

QString KXmlDataAccess::WriteErrorText(const QString& path)
{
    return tr("Write [") + path +
           tr("] error! Insufficient permissions? Please try to run the program as an "
              "administrator");
}

QString KXmlDataAccess::MissingKindsText(QStringList kinds)
{
    std::sort(kinds.begin(), kinds.end());
    for (QString& kind : kinds) {
        if (kind.isEmpty())
            kind = tr("(no type)");
    }
    return tr("This project holds items of kinds that are not installed: %1. They are kept and "
              "saved back unchanged, but cannot be shown or edited.")
        .arg(kinds.join(QStringLiteral(", ")));
}

bool KXmlDataAccess::IsXmlName(QStringView text)
{
    if (text.isEmpty())
        return false;
    bool ascii = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= 0x80) {
            ascii = false;
            continue;
        }
        const bool start =
            (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u':';
        const bool inner = start || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
        if (i == 0 ? !start : !inner)
            return false;
    }
    if (ascii)
        return true;
    // Beyond ASCII the XML editions differ; the name is what our own reader takes.
    const QString probe = QStringLiteral("<a ") + text + QStringLiteral("=\"\"/>");
    QXmlStreamReader xml(probe);
    xml.setNamespaceProcessing(false);
    while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::StartElement) {
    }
    return !xml.hasError() && xml.attributes().size() == 1 &&
           xml.attributes().first().qualifiedName() == text;
}

} // namespace Ky
