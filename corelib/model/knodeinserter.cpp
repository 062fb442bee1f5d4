/*
 * KNodeInserter creates nodes of a named kind through that kind's plugin and places them relative
 * to a selected node in the model. PositionFor chooses the parent index and row, CreateAt asks the
 * plugin to build the node there, and InsertNode fills a new screen with a program and a new
 * program with an area. NewProjectPath picks a project file name not used on disk or by an open
 * screen.
 */
#include "knodeinserter.h"

#include "inodeplugin.h"
#include "kappconfig.h"
#include "kcontrollernode.h"
#include "kkeys.h"
#include "kmodel.h"
#include "knode.h"
#include "kpluginmanager.h"

#include <QFileInfo>

namespace Ky {

namespace {

const QString kProgramKind = Kinds::Program;
const QString kAreaKind = Kinds::Area;

} // namespace

KNodeInserter::KNodeInserter(KModel* model) : m_model(model)
{
}

KNodeInserter::Position KNodeInserter::PositionFor(KLevel level, KNode* from) const
{
    Position position;
    // Without a model, a selection, or with the root selected, the default position is returned
    // unchanged.
    if (!m_model || !from || from == m_model->root())
        return position;
    // A selection shallower than the new kind becomes its parent, with the default row.
    if (from->Level() < level) {
        position.parent = m_model->IndexFromNode(from);
        return position;
    }
    KNode* sibling = from->GetRelationNode(level);
    if (!sibling)
        return position;
    KNode* parent = sibling->parent() ? sibling->parent() : m_model->root();
    position.parent = m_model->IndexFromNode(parent);
    // Otherwise the node goes right after the selection's ancestor at the new kind's level; e.g.
    // inserting a program while an area is selected puts it one row after that area's program.
    position.row = int(parent->children().indexOf(sibling)) + 1;
    return position;
}

KNode* KNodeInserter::CreateAt(const QString& type, bool callAdd, KNode* from)
{
    INodePlugin* plugin = KPluginManager::instance()->GetPlugin(type);
    if (!plugin || !m_model)
        return nullptr;
    const Position at = PositionFor(plugin->level(), from);
    // Plugins that override NewFile use it unless the caller asks for AddFile explicitly.
    if (plugin->OverrideNewFile() && !callAdd)
        return plugin->NewFile(m_model, at.parent, at.row);
    return plugin->AddFile(m_model, at.parent, at.row);
}

KNode* KNodeInserter::InsertNode(const QString& type, bool callAdd, const QSize& screenSize,
                                 KNode* from)
{
    KNode* node = CreateAt(type, callAdd, from);
    if (!node)
        return nullptr;
    KNode* deepest = node;
    // A screen gets the requested size, then a program under it; the program, new or created here,
    // gets an area, and the innermost node created is returned.
    if (node->Level() == LEVEL_SCREEN) {
        if (auto* screen = qobject_cast<KControllerNode*>(node))
            screen->SetSize(screenSize, QSize(0, 0));
        if (KNode* program = CreateAt(kProgramKind, true, node))
            deepest = program;
    }
    if (deepest->Level() == LEVEL_PROGRAM) {
        if (KNode* area = CreateAt(kAreaKind, true, deepest))
            deepest = area;
    }
    return deepest;
}

QString KNodeInserter::NewProjectPath(const QString& pluginName, const QList<KNode*>& openScreens)
{
    auto taken = [&](const QString& path) {
        if (QFileInfo::exists(path))
            return true;
        for (KNode* node : openScreens) {
            auto* screen = qobject_cast<KControllerNode*>(node);
            if (screen && screen->filePath() == path)
                return true;
        }
        return false;
    };
    const QString base = KAppConfig::WorkDir() + pluginName;
    QString path = base + QStringLiteral(".boo");
    // Example: if "<work dir>Clock.boo" exists or belongs to an open screen, "Clock1.boo",
    // "Clock2.boo" and so on are tried in turn.
    for (int n = 1; taken(path); ++n)
        path = base + QString::number(n) + QStringLiteral(".boo");
    return path;
}

} // namespace Ky
