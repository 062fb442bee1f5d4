#pragma once

#include "kcore_global.h"

#include <QRect>

namespace Ky {

// An area of the render service, created and registered together and given back together:
// unregistered and freed on Release or destruction.
class KCORE_EXPORT KAreaSession
{
public:
    KAreaSession() = default;
    KAreaSession(const KAreaSession&) = delete;
    KAreaSession& operator=(const KAreaSession&) = delete;
    ~KAreaSession() { Release(); }

    // The area at rect of the frame with its opacity (0 to 255), stacking layer and
    // background colour (ARGB, 0 transparent). Gives back what was held before. False,
    // holding nothing, when the service refuses.
    bool Create(const QRect& rect, int alpha, int layer, quint32 background = 0);
    void SetLayer(int layer);
    void Release();

    // The area id used by every later call and event, 0 when none.
    quint32 id() const { return m_id; }

private:
    quint32 m_handle = 0;
    quint32 m_id = 0;
};

} // namespace Ky
