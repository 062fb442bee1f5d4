/*
 * Holds one area session: Create frees any earlier one, then creates and registers a new one, and
 * Release unregisters and frees whatever is still held.
 */
#include "kareasession.h"

#include "scenerender.h"

namespace Ky {

bool KAreaSession::Create(const QRect& rect, int alpha, int layer, quint32 background)
{
    Release();
    m_handle = CreateAreaSession(rect.x(), rect.y(), rect.width(), rect.height(), alpha, layer,
                                 background, 0, 0, 0, 0, 0);
    m_id = m_handle ? RegisterAreaSession(m_handle) : 0;
    // A handle that fails to register is freed here, so a failed Create holds nothing.
    if (!m_id)
        Release();
    return m_id != 0;
}

void KAreaSession::SetLayer(int layer)
{
    if (m_id)
        SetAreaSessionLayer(m_id, layer);
}

void KAreaSession::Release()
{
    if (m_id)
        UnRegisterAreaSession(m_id);
    if (m_handle)
        FreeAreaSession(m_handle);
    m_id = m_handle = 0;
}

} // namespace Ky
