/*
 * Previews a photo node from its original picture file, stretched or kept to ratio. It follows the
 * node's keep-ratio and picture changes.
 */
#include "kphotorender.h"

#include "kcontrollernode.h"
#include "kphotonode.h"
#include "scenerender.h"

namespace Ky::KImagePlugin {

KPhotoRender::KPhotoRender(KPhotoNode* node) : KEffectRender(node)
{
    if (!node)
        return;
    // With a null node nothing is connected.
    connect(node, &KPhotoNode::KeepRatioChanged, this, &KPhotoRender::ON_KeepRatioChanged);
    connect(node, &KPhotoNode::ImageChanged, this, &KPhotoRender::ON_ImageChanged);
}

KPhotoNode* KPhotoRender::photo() const
{
    // CreateAreaRender makes this render only for a KPhotoNode, so the static_cast holds.
    return static_cast<KPhotoNode*>(m_node.data());
}

QString KPhotoRender::File() const
{
    // The preview always shows the picture itself, never the duplicate.
    return photo() ? photo()->GetPhoto() : QString();
}

quint32 KPhotoRender::FillType() const
{
    return photo() && photo()->IsKeepRatio() ? SceneFillKeepRatio : SceneFillStretch;
}

quint8 KPhotoRender::AlphaBlend() const
{
    KControllerNode* screen = photo() ? photo()->GetScreenNode() : nullptr;
    const QString model = screen ? screen->GetDeviceModel() : QString();
    // Alpha blending is off for screens of models "V7" and "N5" and on for all others.
    return model == QLatin1String("V7") || model == QLatin1String("N5") ? 0 : 1;
}

void KPhotoRender::ON_KeepRatioChanged(bool keep)
{
    // Changes the fill mode of the running session without restarting it.
    UpdatePictureSessionFillType(m_area, Session(), keep ? SceneFillKeepRatio : SceneFillStretch);
}

void KPhotoRender::ON_ImageChanged()
{
    // Only a picture that plays starts again with the new file.
    if (Session() || GetRenderState() == RENDER_FILE_MISSING)
        Start(m_area);
}

} // namespace Ky::KImagePlugin
