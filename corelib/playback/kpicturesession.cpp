/*
 * Wraps one picture session of the render service. Create builds a texture and a session that
 * draws it into a place of an area, Upload copies pixels into that texture, and Release removes
 * and frees both. Create releases any earlier pair first.
 */
#include "kpicturesession.h"

#include "scenerender.h"

#include <QImage>

namespace Ky {

bool KPictureSession::Create(quint32 area, const QSize& textureSize, const QSize& source,
                             const quint32* effect, const QRect& place, quint32 key,
                             quint32 fillType)
{
    Release();
    m_texture = CreateTexture(textureSize.width(), textureSize.height());
    // The destination rectangle in the area comes first, then the source rectangle at the
    // texture's origin.
    const qint32 rects[8] = {place.x(), place.y(), place.width(),  place.height(),
                             0,         0,         source.width(), source.height()};
    m_session = m_texture ? CreatePictureSession(ScenePictureFromTexture, &m_texture,
                                                 ScenePixelBytes, effect, rects, key)
                          : 0;
    if (!m_session) {
        // Frees a texture that was created before the session failed.
        Release();
        return false;
    }
    m_area = area;
    m_size = textureSize;
    AddPictureSession(area, m_session, 0);
    UpdatePictureSessionFillType(area, m_session, fillType);
    return true;
}

bool KPictureSession::Upload(const QImage& image)
{
    if (!m_texture || image.isNull())
        return false;
    const QImage pixels = image.format() == QImage::Format_ARGB32
                              ? image
                              : image.convertToFormat(QImage::Format_ARGB32);
    // ARGB32 rows hold four bytes per pixel with no padding, so width and height describe the
    // data.
    return UpdateTextureData(m_texture, pixels.constBits(), pixels.width(), pixels.height());
}

void KPictureSession::Release()
{
    if (m_session) {
        RemovePictureSession(m_area, m_session);
        FreePictureSession(m_session);
    }
    if (m_texture)
        FreeTexture(m_texture);
    // Zeroed so that a second Release finds nothing to free.
    m_session = m_texture = m_area = 0;
    m_size = QSize();
}

} // namespace Ky
