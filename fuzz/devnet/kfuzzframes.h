#pragma once

// The frame stream both frame-reader targets share: the first input byte picks a piece size,
// the rest arrives in pieces of that size, and every complete frame goes to onFrame, until the
// reader refuses the stream.

#include "kdevnetprotocol.h"

#include <cstddef>
#include <cstdint>

template <typename OnFrame>
void FeedFramesInPieces(const uint8_t* data, size_t size, OnFrame onFrame)
{
    using namespace Ky::protocol;
    if (size == 0)
        return;
    const int piece = 1 + data[0];
    const QByteArray stream(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    KFrameCodec codec;
    for (qsizetype at = 0; at < stream.size(); at += piece) {
        if (!codec.Feed(stream.mid(at, piece)))
            return;
        KFrame frame;
        KFrameCodec::Result r;
        while ((r = codec.Next(&frame)) == KFrameCodec::Ready)
            onFrame(frame);
        if (r == KFrameCodec::Failed)
            return;
    }
}
