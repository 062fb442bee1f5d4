/*
 * Shows still pictures through one picture session of the render service. Init stops any earlier
 * session, stores the place and effect, creates a session whose texture has the place's size, and
 * clears it with a transparent picture. UpdateImage then replaces what is shown, either from an
 * image or from a file scaled to the place.
 */
#include "pictureplayer.h"

#include "scenerender.h"

#include <QFileInfo>
#include <QImageReader>

namespace Ky {

pictureplayer::pictureplayer(QObject* parent) : QObject(parent)
{
}

pictureplayer::~pictureplayer()
{
    Stop();
}

void pictureplayer::Init(const SessionParameter* parameter)
{
    if (!parameter)
        return;
    Stop();
    m_place = QRect(parameter->x, parameter->y, parameter->width, parameter->height);
    m_area = parameter->area;
    std::copy(parameter->effect, parameter->effect + SceneEffectFieldCount, m_effect);
    m_fillType = parameter->fillType;
    m_spareFlag = parameter->spareFlag;

    QSize source = m_place.size();
    // A size set by SetOtherRGBStreamSize applies to the next Init only.
    if (m_otherSizeSet) {
        source = m_otherSize;
        m_otherSizeSet = false;
    }
    m_picture.Create(m_area, m_place.size(), source, m_effect, m_place, SceneKeyStillPicture,
                     m_fillType);
    // A blank upload gives the new texture defined, transparent content.
    if (m_place.width() > 0 && m_place.height() > 0) {
        QImage blank(m_place.size(), QImage::Format_ARGB32);
        if (!blank.isNull()) {
            blank.fill(0);
            UpdateImage(blank);
        }
    }
}

void pictureplayer::UpdateImage(const QImage& image)
{
    m_image = image;
    // The image is stored even when there is no texture to upload it to.
    if (m_image.isNull() || !m_picture.texture())
        return;
    // The render service takes packed 32-bit ARGB rows only.
    if (m_image.format() != QImage::Format_ARGB32)
        m_image.convertTo(QImage::Format_ARGB32);
    m_picture.Upload(m_image);
}

void pictureplayer::UpdateImage(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return;
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull() || m_place.width() <= 0 || m_place.height() <= 0)
        return;
    // Stretched to the place's exact size, without keeping the aspect ratio.
    UpdateImage(image.scaled(m_place.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

void pictureplayer::SetOtherRGBStreamSize(const QSize& size)
{
    m_otherSize = size;
    m_otherSizeSet = true;
}

void pictureplayer::Stop()
{
    m_picture.Release();
}

} // namespace Ky
