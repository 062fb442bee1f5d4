/*
 * Plugin entry for programs: it names and types the node kind, creates program nodes under
 * screens, hands out one lazily built editing panel and makes a renderer for program nodes.
 */
#include "kscenesplugin.h"

#include "kmodel.h"
#include "kordinaryscenenode.h"
#include "kpluginart.h"
#include "kprogramrender.h"
#include "kscenepanel.h"

namespace Ky {

// The panel is created without a parent, so the plugin deletes it; the QPointer reads null, and
// the delete does nothing, when the panel is already gone.
KScenePlugin::~KScenePlugin()
{
    delete m_panel.data();
}

QString KScenePlugin::name()
{
    return tr("Program");
}

QString KScenePlugin::type()
{
    return KOrdinarySceneNode::TypeName();
}

const QIcon& KScenePlugin::icon()
{
    if (m_icon.isNull())
        m_icon = PluginArt::KindIcon(PluginArt::Kind::Program);
    return m_icon;
}

KNode* KScenePlugin::Create()
{
    return new KOrdinarySceneNode;
}

// One panel serves every request and is rebuilt only after it has been destroyed.
INodeClient* KScenePlugin::GetClient()
{
    if (!m_panel)
        m_panel = new KScenePanel;
    return m_panel.data();
}

KNode* KScenePlugin::AddFile(KModel* model, const QModelIndex& parent, int row)
{
    KNode* target = model ? model->NodeFromIndex(parent) : nullptr;
    // Programs go only under screen-level nodes; any other target, or a null model, yields null.
    if (!target || target->Level() != LEVEL_SCREEN)
        return nullptr;
    auto* node = static_cast<KSceneNode*>(Create());
    // A new program plays its areas once; with no passes the play manager would skip it.
    node->SetPlayTimes(1);
    model->AddNode(row, parent, node);
    node->SetUniqueName(name());
    return node;
}

IFrameRender* KScenePlugin::CreateFrameRender(KNode* node)
{
    auto* program = qobject_cast<KSceneNode*>(node);
    return program ? new KProgramRender(program) : nullptr;
}

} // namespace Ky
