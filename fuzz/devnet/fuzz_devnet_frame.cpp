// Feeds arbitrary bytes to the frame reader in pieces (the first byte picks the piece size) and
// reads every complete frame's payload field by field the way the answer handlers do.

#include "kdevnetprotocol.h"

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
    if (size == 0)
        return 0;
    const int piece = 1 + data[0];
    const QByteArray stream(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    KFrameCodec codec;
    for (qsizetype at = 0; at < stream.size(); at += piece) {
        if (!codec.Feed(stream.mid(at, piece)))
            return 0;
        KFrame frame;
        KFrameCodec::Result r;
        while ((r = codec.Next(&frame)) == KFrameCodec::Ready) {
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
        }
        if (r == KFrameCodec::Failed)
            return 0;
    }
    return 0;
}
