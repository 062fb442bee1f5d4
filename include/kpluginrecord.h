#pragma once

#include "klevel.h"

#include <QString>

namespace Ky {

class INodePlugin;

// What the plug-in manager made of one plug-in: a library file of the plug-ins directory, or a
// plug-in linked into the executable (empty path). Kept for every file with the plug-in suffix,
// whether it loaded or not, so the operator and the tests can see why a kind is missing.
struct KPluginRecord
{
    enum State {
        Found,   // seen, not tried yet
        Loaded,  // in the registry
        Refused, // not used; reason says why
    };

    QString path;
    State state = Found;
    QString reason;

    // Of a loaded plug-in: what it declares.
    INodePlugin* plugin = nullptr; // owned by the manager
    QString type;
    QString name;
    KLevel level = LEVEL_NONE;
    bool controller = false;

    // Set from "PluginConfig.xml"; 0 when the file does not name the type. Plug-ins sort by
    // priority, then index; lookups by type return the first.
    int priority = 0;
    int index = 0;
    int defaultFlag = 0;

    static QString StateName(State state)
    {
        switch (state) {
        case Loaded:
            return QStringLiteral("loaded");
        case Refused:
            return QStringLiteral("refused");
        case Found:
            break;
        }
        return QStringLiteral("found");
    }
};

} // namespace Ky
