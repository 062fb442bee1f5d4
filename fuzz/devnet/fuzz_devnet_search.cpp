// Feeds arbitrary datagrams to the search and search-answer parsers; an accepted answer must
// encode back to a datagram the parser accepts again with the same fields.

#include "kdevnetprotocol.h"

#include <cstdint>
#include <cstdlib>

using namespace Ky;
using namespace Ky::protocol;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray datagram(reinterpret_cast<const char*>(data), qsizetype(size));
    quint32 nonce = 0;
    ParseSearch(datagram, &nonce);
    KDeviceInfo info;
    if (!ParseSearchAnswer(datagram, &nonce, &info))
        return 0;
    if (info.id.isEmpty() || info.tcpPort == 0 || info.mac.size() != 6)
        abort();
    KDeviceInfo again;
    quint32 nonce2 = 0;
    if (!ParseSearchAnswer(EncodeSearchAnswer(nonce, info), &nonce2, &again) || nonce2 != nonce ||
        again.id != info.id || again.name != info.name || again.tcpPort != info.tcpPort ||
        again.upgraderVersion != info.upgraderVersion)
        abort();
    return 0;
}
