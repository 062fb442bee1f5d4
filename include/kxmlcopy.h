#pragma once

#include "kcore_global.h"

#include <QStringView>
#include <QXmlStreamAttributes>

#include <functional>

class QXmlStreamReader;
class QXmlStreamWriter;

namespace Ky {

// How CopyXml copies. The defaults copy one element as a reader sees it, dropping the white
// space between elements (the writer's own formatting replaces it).
struct KXmlCopyOptions
{
    // Copy a whole document from its start: the XML declaration as the source wrote it (the
    // writer's own would change its text), then everything to the end. Otherwise the element
    // the reader stands on (or the first one after it) is copied with everything inside it.
    bool wholeDocument = false;
    bool processingInstructions = true;
    bool comments = true;
    // Keep character data that is nothing but white space.
    bool keepBlankText = false;
    // Write a carriage return as a character reference: a raw one comes back from a reader as
    // a line feed.
    bool carriageReturnsAsReferences = false;
    // May change an element's attributes before it is written; depth 0 is the outermost
    // element copied (the root in a whole document).
    std::function<void(int depth, QStringView name, QXmlStreamAttributes& attributes)>
        editAttributes;
    // Writes content of the caller's own just before the end tag of the outermost element.
    std::function<void()> beforeOutermostEnd;
};

// Copies from reader to writer. In element mode the reader is left on the element's end tag.
// Returns false when the reader met an error; what came before it stays written, and every
// element left open is closed.
KCORE_EXPORT bool CopyXml(QXmlStreamReader& reader, QXmlStreamWriter& writer,
                          const KXmlCopyOptions& options = KXmlCopyOptions());

// Character data with every carriage return written as a character reference.
KCORE_EXPORT void WriteXmlText(QXmlStreamWriter& writer, QStringView text);

} // namespace Ky
