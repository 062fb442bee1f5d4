/*
 * Copies an XML stream token by token from a reader to a writer: either the rest of a whole
 * document, or just the next element with its subtree. Options decide what else is kept (comments,
 * processing instructions, blank text). They also let the caller edit each element's attributes or
 * write extra content just before the outermost end tag. WriteXmlText writes text with every
 * carriage return as a character reference, and CopyXml uses it when asked.
 */
#include "kxmlcopy.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace Ky {

namespace {

// Chooses between the plain writer call and the one that keeps carriage returns as references.
void WriteText(QXmlStreamWriter& writer, QStringView text, bool crAsReference)
{
    if (crAsReference)
        WriteXmlText(writer, text);
    else
        writer.writeCharacters(text.toString());
}

// The declaration as the source wrote it.
void WriteDeclaration(QXmlStreamReader& reader, QXmlStreamWriter& writer)
{
    // An empty version is written as 1.0. The encoding appears only if the source named one, and
    // standalone only as yes.
    QString declaration =
        QStringLiteral("version=\"%1\"")
            .arg(reader.documentVersion().isEmpty() ? QStringLiteral("1.0")
                                                    : reader.documentVersion().toString());
    if (!reader.documentEncoding().isEmpty())
        declaration += QStringLiteral(" encoding=\"%1\"").arg(reader.documentEncoding());
    if (reader.isStandaloneDocument())
        declaration += QStringLiteral(" standalone=\"yes\"");
    // Written as a processing instruction with target xml, so every value comes from the reader
    // and none from the writer's own defaults.
    writer.writeProcessingInstruction(QStringLiteral("xml"), declaration);
}

} // namespace

// XML parsers turn a literal carriage return into a line feed, so each one is written as &#13; to
// survive a re-read. "a\r\nb" is written as "a", "&#13;", then "\nb". Empty pieces between
// adjacent returns are skipped.
void WriteXmlText(QXmlStreamWriter& writer, QStringView text)
{
    qsizetype start = 0;
    for (;;) {
        const qsizetype cr = text.indexOf(u'\r', start);
        const QStringView part = text.mid(start, (cr < 0 ? text.size() : cr) - start);
        if (!part.isEmpty())
            writer.writeCharacters(part.toString());
        if (cr < 0)
            return;
        writer.writeEntityReference(QStringLiteral("#13"));
        start = cr + 1;
    }
}

bool CopyXml(QXmlStreamReader& reader, QXmlStreamWriter& writer, const KXmlCopyOptions& options)
{
    // Element mode skips forward to the next start tag. If the stream ends first, nothing is
    // written, and the result only tells whether the reader failed.
    if (!options.wholeDocument) {
        while (reader.tokenType() != QXmlStreamReader::StartElement && !reader.atEnd())
            reader.readNext();
        if (reader.tokenType() != QXmlStreamReader::StartElement)
            return !reader.hasError();
    }
    // -1 means outside the copied element, so the first start tag brings it to 0 and that
    // element's end tag back to -1.
    int depth = -1; // of the element being copied, outermost 0
    bool first = true;
    while (!reader.atEnd()) {
        // Element mode starts on the token the reader already stands on.
        const auto token = first && !options.wholeDocument ? reader.tokenType() : reader.readNext();
        first = false;
        switch (token) {
        case QXmlStreamReader::StartDocument:
            WriteDeclaration(reader, writer);
            break;
        case QXmlStreamReader::StartElement: {
            ++depth;
            writer.writeStartElement(reader.qualifiedName().toString());
            QXmlStreamAttributes attributes = reader.attributes();
            // The callback may change, add or drop entries in this copy before they are written;
            // the reader is not affected.
            if (options.editAttributes)
                options.editAttributes(depth, reader.qualifiedName(), attributes);
            for (const QXmlStreamAttribute& a : std::as_const(attributes))
                writer.writeAttribute(a.qualifiedName().toString(), a.value().toString());
            break;
        }
        case QXmlStreamReader::EndElement:
            // Runs while the outermost element is still open, so whatever it writes lands as that
            // element's last children.
            if (depth == 0 && options.beforeOutermostEnd)
                options.beforeOutermostEnd();
            writer.writeEndElement();
            // In element mode the copy stops right after the element's own end tag, with the
            // reader left on it.
            if (--depth < 0 && !options.wholeDocument)
                return true;
            break;
        case QXmlStreamReader::Characters:
            // CDATA sections are always kept as CDATA. Whitespace-only text is dropped unless
            // keepBlankText is set.
            if (reader.isCDATA())
                writer.writeCDATA(reader.text().toString());
            else if (options.keepBlankText || !reader.isWhitespace())
                WriteText(writer, reader.text(), options.carriageReturnsAsReferences);
            break;
        case QXmlStreamReader::Comment:
            if (options.comments)
                writer.writeComment(reader.text().toString());
            break;
        case QXmlStreamReader::ProcessingInstruction:
            if (options.processingInstructions)
                writer.writeProcessingInstruction(reader.processingInstructionTarget().toString(),
                                                  reader.processingInstructionData().toString());
            break;
        case QXmlStreamReader::EndDocument:
            writer.writeEndDocument();
            break;
        default:
            break;
        }
    }
    // If the reader stopped early, as on truncated or broken input, the still-open elements are
    // closed so the output stays balanced, and the reader's error decides the result.
    for (; depth >= 0; --depth)
        writer.writeEndElement();
    return !reader.hasError();
}

} // namespace Ky
