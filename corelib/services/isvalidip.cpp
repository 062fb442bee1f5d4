/*
 * Classifies text as an IPv4 address: 0 for four dotted numbers all at most 255, 2 when one
 * exceeds 255, otherwise 1 or 2 by where the dots fall.
 */
#include "isvalidip.h"

#include <cstdio>

int IsValidIP(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    unsigned int parts[4] = {0, 0, 0, 0};
    if (std::sscanf(utf8.constData(), "%u.%u.%u.%u", &parts[0], &parts[1], &parts[2], &parts[3]) ==
        4) {
        for (unsigned int part : parts) {
            if (part > 255)
                return 2;
        }
        return 0;
    }
    const int lastDot = text.lastIndexOf(QLatin1Char('.'));
    const bool dotAfterFirst = text.indexOf(QLatin1Char('.'), 1) > 0;
    // A 1 needs a dot after the first character and no trailing dot.
    if (dotAfterFirst && lastDot != text.size() - 1)
        return 1;
    return 2;
}
