/*
 * Registers the text kind with the host: its translated name, type key, drawn icon, node creation,
 * one shared editing panel and a renderer per area. AddFile makes a new text from translated
 * default words instead of opening a file.
 */
#include "ktextplugin.h"

#include "kmodel.h"
#include "kpluginart.h"
#include "ktextclient.h"
#include "ktextnode.h"
#include "ktextrender.h"
#include "scenerender.h"

#include <QPainter>

namespace Ky::KTextPlugin {

namespace {
// A red "A" on a dark sign.
QImage IconImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(20, 20, 20));
    painter.setPen(QColor(60, 60, 60));
    painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 8.0, size / 8.0);
    QFont font = painter.font();
    font.setPixelSize(size * 3 / 4);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(255, 70, 40));
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("A"));
    return image;
}
} // namespace

KTextPlugin::~KTextPlugin()
{
    // The QPointer is null if the panel's parent already deleted it, and deleting null does
    // nothing.
    delete m_client.data();
}

QString KTextPlugin::name()
{
    return tr("Text");
}

QString KTextPlugin::type()
{
    return KTextNode::TypeName();
}

const QIcon& KTextPlugin::icon()
{
    // The icon is drawn on the first request and kept.
    if (m_icon.isNull())
        m_icon = PluginArt::DrawnIcon(IconImage);
    return m_icon;
}

KNode* KTextPlugin::Create()
{
    return new KTextNode;
}

INodeClient* KTextPlugin::GetClient()
{
    // One panel is made on the first request and serves every text node.
    if (!m_client)
        m_client = new KTextClient;
    return m_client.data();
}

IContentRender* KTextPlugin::CreateAreaRender(KNode* node)
{
    auto* text = qobject_cast<KTextNode*>(node);
    // Nodes of other kinds get no renderer.
    return text ? new KTextRender(text) : nullptr;
}

KNode* KTextPlugin::AddFile(KModel* model, const QModelIndex& parent, int row)
{
    auto* node = new KTextNode;
    node->InitNewNode(tr("Text"));
    // Without a model the new node is returned unattached.
    if (model)
        model->AddNode(row, parent, node);
    return node;
}

void KTextPlugin::D3DLoseDevice()
{
    quint32 first = 0;
    quint32 second = 0;
    GetD3DDevice(&first, &second);
    SetDevice(second);
}

} // namespace Ky::KTextPlugin
