/*
 * KNode is a tree node that owns its children and passes most operations (copy, delete, close,
 * generate, export, import, readiness, controller change) down to every child, depth first; these
 * base versions do nothing else. Children get their parent pointer set when added or inserted and
 * cleared when removed. Ancestors are found by level: GetRelationNode climbs one parent per level
 * step. Change flags are set per node and read or cleared over the whole subtree.
 */
#include "knode.h"

#include "kcontrollernode.h"
#include "kframenode.h"
#include "kscenenode.h"

namespace Ky {

KNode::KNode() = default;

KNode::~KNode()
{
    // Cut every connection first so no receiver hears from a half-destroyed subtree.
    disconnect();
    // Children are owned by the node and deleted with it; a child taken out with RemoveChild is no
    // longer deleted here.
    qDeleteAll(m_children);
    m_children.clear();
}

void KNode::Copy()
{
    for (KNode* child : std::as_const(m_children))
        child->Copy();
}

void KNode::Delete()
{
    for (KNode* child : std::as_const(m_children))
        child->Delete();
}

void KNode::Close(bool flag)
{
    for (KNode* child : std::as_const(m_children))
        child->Close(flag);
}

void KNode::Generator(const QString& path, QList<KSendFileInfo>& files)
{
    for (KNode* child : std::as_const(m_children))
        child->Generator(path, files);
}

void KNode::Export(const QString& path)
{
    for (KNode* child : std::as_const(m_children))
        child->Export(path);
}

void KNode::Import(const QString& path)
{
    for (KNode* child : std::as_const(m_children))
        child->Import(path);
}

bool KNode::NodeAlready()
{
    for (KNode* child : std::as_const(m_children)) {
        // Stops at the first child that is not ready; a node with no children counts as ready.
        if (!child->NodeAlready())
            return false;
    }
    return true;
}

void KNode::ControllerChange()
{
    for (KNode* child : std::as_const(m_children))
        child->ControllerChange();
}

void KNode::ReloadAtrrbute(KNode*)
{
}

// Base nodes add no play time; subclasses such as KSceneNode return their own.
int KNode::Duration()
{
    return 0;
}

void KNode::AddChild(KNode* child)
{
    m_children.append(child);
    // Only the parent pointer is rewritten, so a child still listed under another parent must be
    // removed there first.
    child->set_parent(this);
}

void KNode::InsertChild(int i, KNode* child)
{
    m_children.insert(i, child);
    child->set_parent(this);
}

void KNode::RemoveChild(KNode* child)
{
    // The child is not deleted; the caller owns it from here on.
    child->set_parent(nullptr);
    m_children.removeOne(child);
}

void KNode::SwapChild(int i, int j)
{
    m_children.swapItemsAt(i, j);
}

void KNode::MoveChild(int from, int to)
{
    m_children.move(from, to);
}

KLevel KNode::ParentLevel(KLevel level)
{
    // Assumes each level is one below its parent's level; the root has no parent level.
    return level == LEVEL_ROOT ? LEVEL_NONE : KLevel(level - 1);
}

KNode* KNode::GetRelationNode(KLevel level)
{
    // Example: a node at level 3 asked for level 1 climbs two parents; asked for its own level it
    // returns itself, and asked for a deeper level it returns nullptr.
    const int own = Level();
    if (own < level)
        return nullptr;
    KNode* node = this;
    for (int steps = own - level; steps > 0 && node; --steps)
        node = node->parent();
    return node;
}

KControllerNode* KNode::GetScreenNode()
{
    // qobject_cast gives nullptr when the ancestor at that level is not of this class.
    return qobject_cast<KControllerNode*>(GetRelationNode(LEVEL_SCREEN));
}

KSceneNode* KNode::GetSceneNode()
{
    return qobject_cast<KSceneNode*>(GetRelationNode(LEVEL_PROGRAM));
}

KFrameNode* KNode::GetFrameNode()
{
    return qobject_cast<KFrameNode*>(GetRelationNode(LEVEL_AREA));
}

bool KNode::ChildHadName(const QString& name) const
{
    // Siblings include this node itself, so its own name counts as taken; a node without a parent
    // never clashes.
    if (!m_parent)
        return false;
    for (const KNode* sibling : m_parent->children()) {
        if (sibling->name() == name)
            return true;
    }
    return false;
}

void KNode::SetUniqueName(const QString& base)
{
    if (!m_parent) {
        set_name(base);
        return;
    }
    // The node's own current name counts as taken, so at most siblings + 1 candidates.
    for (int i = 1;; ++i) {
        // Example: base "Area" tries "Area1", then "Area2", and so on; the bare base is never used
        // while there is a parent.
        const QString candidate = base + QString::number(i);
        if (!ChildHadName(candidate)) {
            set_name(candidate);
            return;
        }
    }
}

void KNode::SendCMD(const QString& key, const QVariant& value)
{
    // The command is only re-emitted as the RecvCMD signal; receivers connected to it do the work.
    Q_EMIT RecvCMD(key, value);
}

bool KNode::DataHasChang() const
{
    // True when this node or any descendant is marked changed; the search stops at the first one
    // found.
    if (changed())
        return true;
    for (const KNode* child : m_children) {
        if (child->DataHasChang())
            return true;
    }
    return false;
}

void KNode::CleanDataChange()
{
    set_changed(false);
    for (KNode* child : std::as_const(m_children))
        child->CleanDataChange();
}

} // namespace Ky
