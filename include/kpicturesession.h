#pragma once

#include "kcore_global.h"

#include <QRect>
#include <QSize>

class QImage;

namespace Ky {

// A picture session of the render service together with its texture, given back together:
// removed from its area, freed, and its texture freed, on Release or destruction.
class KCORE_EXPORT KPictureSession
{
public:
    KPictureSession() = default;
    KPictureSession(const KPictureSession&) = delete;
    KPictureSession& operator=(const KPictureSession&) = delete;
    ~KPictureSession() { Release(); }

    // A texture of textureSize and a session showing its part (0, 0, source) at place in the
    // area, with the effect record, colour key and fill type, appended to the area's play
    // order. Gives back what was held before. False, holding nothing, when the service refuses.
    bool Create(quint32 area, const QSize& textureSize, const QSize& source, const quint32* effect,
                const QRect& place, quint32 key, quint32 fillType);
    // New pixels for the texture, converted to 32-bit ARGB when needed.
    bool Upload(const QImage& image);
    void Release();

    quint32 session() const { return m_session; }
    quint32 texture() const { return m_texture; }
    quint32 area() const { return m_area; }
    QSize textureSize() const { return m_size; }

private:
    quint32 m_area = 0;
    quint32 m_session = 0;
    quint32 m_texture = 0;
    QSize m_size;
};

} // namespace Ky
