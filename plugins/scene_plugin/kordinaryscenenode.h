#pragma once

#include "kscenenode.h"

namespace Ky {

// An ordinary program: plays its areas for a fixed time or a number of passes. With the
// attribute "GlobalScene" "1" it is shown beside every other program of its screen; only the
// screen's first program is taken as such.
class KOrdinarySceneNode : public KSceneNode
{
    Q_OBJECT
public:
    static QString TypeName() { return QStringLiteral("KY_OrdinaryScene_Plugin"); }
    QString Type() override { return TypeName(); }
    static QString GlobalKey() { return QStringLiteral("GlobalScene"); }
    bool GlobalScene() override { return GetAttributeToInt(GlobalKey()) == 1; }
};

} // namespace Ky
