#include "kprojectsession.h"

#include "kcontrollernode.h"
#include "kmodel.h"
#include "knode.h"
#include "kopaquenode.h"
#include "kpluginmanager.h"
#include "kxmldataaccess.h"

#include <QFileInfo>

namespace Ky::Cli {

namespace {

bool ContainsKeptItem(KNode* node)
{
    if (qobject_cast<KOpaqueNode*>(node))
        return true;
    for (KNode* child : std::as_const(node->children())) {
        if (ContainsKeptItem(child))
            return true;
    }
    return false;
}

} // namespace

KProjectSession::KProjectSession()
    : m_model(std::make_unique<KModel>()), m_access(new KXmlDataAccess)
{
    m_model->SetDataAccess(m_access);
    KPluginManager::instance();
}

KProjectSession::~KProjectSession()
{
    // Nodes go before the plug-ins whose code they run.
    m_model.reset();
    KPluginManager::Destroy();
}

KNode* KProjectSession::Open(const QString& path, QString* error)
{
    const KResult<KNode*> opened = m_model->Open(QFileInfo(path).absoluteFilePath());
    if (!opened) {
        *error = opened.error();
        return nullptr;
    }
    // Items of kinds that are not installed are shown as such; any other warning (a damaged
    // file) means part of the project is missing.
    if (opened.warnings().size() > (ContainsKeptItem(opened.value()) ? 1 : 0)) {
        *error = opened.warnings().first();
        return nullptr;
    }
    return opened.value();
}

KControllerNode* KProjectSession::OpenScreen(const QString& path, QString* error)
{
    KNode* node = Open(path, error);
    if (!node)
        return nullptr;
    KControllerNode* screen = node->GetScreenNode();
    if (!screen)
        *error = QStringLiteral("%1 holds no screen").arg(path);
    return screen;
}

} // namespace Ky::Cli
