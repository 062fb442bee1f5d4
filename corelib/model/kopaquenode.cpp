/*
 * KOpaqueNode keeps a node of an uninstalled kind as its kind name, level and raw XML text.
 */
#include "kopaquenode.h"

namespace Ky {

KOpaqueNode::KOpaqueNode(const QString& type, KLevel level, const QString& xml)
    : m_type(type), m_level(level), m_xml(xml)
{
}

QString KOpaqueNode::Type()
{
    return m_type;
}

KLevel KOpaqueNode::Level()
{
    return m_level;
}

KLevel KOpaqueNode::LevelFromText(QStringView text)
{
    bool ok = false;
    const int level = text.toInt(&ok, 10);
    // Text that is not a decimal number, or lies outside LEVEL_ROOT to LEVEL_NONE, gives
    // LEVEL_NONE.
    if (!ok || level < LEVEL_ROOT || level > LEVEL_NONE)
        return LEVEL_NONE;
    return KLevel(level);
}

} // namespace Ky
