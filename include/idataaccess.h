#pragma once

#include "kresult.h"

#include <QByteArray>
#include <QString>

namespace Ky {

class KNode;

// Persistence of node trees: project files on disk and node documents in memory (clipboard,
// drag and drop). The item model holds its implementation through this interface. Every
// operation returns its outcome with the cause of a failure; none talks to the operator.
class IDataAccess
{
public:
    virtual ~IDataAccess() = default;

    // Reads a project file; the node read is attached to parent (when given) and returned.
    // A damaged document gives the part before the damage, with a warning; nodes of kinds
    // that no plug-in provides are kept unchanged, with a warning naming the kinds.
    virtual KResult<KNode*> Read(const QString& path, KNode* parent) = 0;
    // Writes node and its subtree as a project file; the previous file stays on failure.
    virtual KStatus Write(KNode* node, const QString& path) = 0;
    // Read on an in-memory document; the changed flags stay as reading set them.
    virtual KResult<KNode*> ReadNode(const QByteArray& data, KNode* parent) = 0;
    // Write into memory; data is replaced (emptied on failure).
    virtual KStatus WriteNode(KNode* node, QByteArray& data) = 0;
};

} // namespace Ky
