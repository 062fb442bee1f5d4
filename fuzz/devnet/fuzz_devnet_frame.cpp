// Feeds arbitrary bytes to the frame reader in pieces (the first byte picks the piece size) and
// reads every complete frame's payload field by field the way the answer handlers do.

#include "kdevnetprotocol.h"
#include "kfuzzframes.h"

#include <QLoggingCategory>

#include <cstdint>
#include <cstdlib>

using namespace Ky::protocol;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("kestrova.devnet.debug=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FeedFramesInPieces(data, size, [](const KFrame& frame) {
        if (frame.payload.size() > qsizetype(kMaxPayload))
            abort();
        KWireReader reader(frame.payload);
        quint16 status;
        quint32 n = 0;
        quint64 offset;
        QString text;
        QByteArray bytes;
        reader.u16(&status);
        reader.u32(&n);
        for (quint32 i = 0; i < n && i < kMaxListCount && reader.ok(); ++i)
            reader.str(&text);
        reader.u64(&offset);
        reader.bytes(&bytes, kMaxChunk);
        if (reader.left() < 0 || bytes.size() > qsizetype(kMaxChunk))
            abort();
    });
    return 0;
}
