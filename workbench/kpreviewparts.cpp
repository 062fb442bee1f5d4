/*
 * Makes the main window's preview window and player as new objects that the main window deletes.
 */
#include "kpreviewparts.h"

namespace Ky {

KPreviewWindow* CreatePreviewWindow()
{
    return new KPreviewStandIn;
}

KPlayer* CreatePlayer(KPreviewWindow* preview)
{
    Q_UNUSED(preview)
    return new KPlayStandIn;
}

} // namespace Ky
