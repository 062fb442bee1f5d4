#pragma once

#include "kcore_global.h"

#include <QSize>
#include <QString>

class QImageReader;

namespace Ky::ImageLimits {

// The most memory one decoded picture may take. The toolkit's own default (128 MB) refuses an
// ordinary 8000 x 6000 photo; 1024 MB takes pictures up to 256 megapixels at 32 bits a pixel and
// still stops a forged header from asking for gigabytes. Set for every process when corelib
// loads.
constexpr int AllocationLimitMb = 1024;
// The same limit in pixels of 4 bytes, for the operator.
constexpr int MaxMegapixels = 268;

// Sets the limit on the toolkit's image reader (done once at load; harmless to repeat).
KCORE_EXPORT void Apply();

// True when a picture of that size decodes to more than the limit.
KCORE_EXPORT bool TooLarge(const QSize& size);

// Why a picture that did not read failed: too large for the limit (its header gives the size),
// or damaged or not a picture at all. Names the file.
KCORE_EXPORT QString ReadError(const QString& path, const QImageReader& reader);

// Checks that a picture still reads, from its header only (format and size, no decoding):
// empty when it does, else the cause naming the file.
KCORE_EXPORT QString CheckHeader(const QString& path);

} // namespace Ky::ImageLimits
