#include "ktrace.h"

#include "klog.h"

#include <QByteArray>

#include <cstdarg>
#include <cstdio>
#include <cstring>

Q_LOGGING_CATEGORY(lcTrace, "kestrova.trace")

namespace Ky {

const char* QualifiedFunctionName(const char* prettyFunction, char* buffer, int size)
{
    if (!prettyFunction || size <= 0)
        return "";
    // The name ends at the parameter list's opening parenthesis and starts after the last
    // blank before it (the return type, if any, comes first).
    const char* end = std::strchr(prettyFunction, '(');
    if (!end)
        end = prettyFunction + std::strlen(prettyFunction);
    const char* begin = end;
    while (begin > prettyFunction && begin[-1] != ' ')
        --begin;
    while (*begin == '*' || *begin == '&')
        ++begin;
    const int length = int(end - begin) < size - 1 ? int(end - begin) : size - 1;
    std::memcpy(buffer, begin, size_t(length));
    buffer[length] = '\0';
    return buffer;
}

void Trace(const char* file, const char* prettyFunction, int line, const char* format, ...)
{
    if (!lcTrace().isDebugEnabled())
        return;
    const char* slash = file ? std::strrchr(file, '/') : nullptr;
    char function[256];
    QByteArray text = QByteArray("[") + (slash ? slash + 1 : (file ? file : "")) +
                      "::" + QualifiedFunctionName(prettyFunction, function, int(sizeof function)) +
                      "::" + QByteArray::number(line) + "]";
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (size > 0) {
        const qsizetype start = text.size();
        text.resize(start + size + 1);
        std::vsnprintf(text.data() + start, size_t(size) + 1, format, args);
        text.chop(1); // the terminating zero
    }
    va_end(args);

    if (LogHandlerInstalled()) {
        // Through the category, so the line also reaches the log; the handler prints it.
        QMessageLogger(file, line, prettyFunction, lcTrace().categoryName())
            .debug("%s", text.constData());
    } else {
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        std::fflush(stdout);
    }
}

} // namespace Ky
