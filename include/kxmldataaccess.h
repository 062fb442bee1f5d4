#pragma once

#include "idataaccess.h"
#include "kcore_global.h"

#include <QCoreApplication>
#include <QStringList>

namespace Ky {

// Node trees as XML: one `Node` element per node with its `Attribute`, `List`/`ListItem`
// and child `Node` elements. Files are replaced atomically (QSaveFile), so a failed or
// interrupted write leaves the previous file as it was. Nested nodes of kinds that no
// plug-in provides are kept as KOpaqueNode and written back unchanged. Lists and the keys
// of their rows are written in sorted order, so equal trees give equal bytes. Stateless:
// one instance serves every caller and thread.
class KCORE_EXPORT KXmlDataAccess : public IDataAccess
{
    Q_DECLARE_TR_FUNCTIONS(Ky::KXmlDataAccess)
public:
    // Deeper `Node` nesting is treated as a damaged document. Real projects are a handful of
    // levels deep; the bound keeps every recursive walk of the tree far from the stack limit.
    static constexpr int MaxNodeDepth = 256;

    KXmlDataAccess() = default;

    KResult<KNode*> Read(const QString& path, KNode* parent) override;
    KStatus Write(KNode* node, const QString& path) override;
    KResult<KNode*> ReadNode(const QByteArray& data, KNode* parent) override;
    KStatus WriteNode(KNode* node, QByteArray& data) override;

    // The operator's warning box for a project file that cannot be opened or written: its
    // title and text. Shown by the layer that talks to the operator, never from here.
    static QString WarningTitle();
    static QString ReadErrorText(const QString& path);
    static QString WriteErrorText(const QString& path);
    // The warning that a read document holds items of kinds that are not installed.
    static QString MissingKindsText(QStringList kinds);

    // Whether text may name an XML attribute: row keys become attribute names.
    static bool IsXmlName(QStringView text);
};

} // namespace Ky
