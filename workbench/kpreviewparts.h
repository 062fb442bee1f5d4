#pragma once

// The preview window and the play manager as the main window sees them. Until the real ones
// join this library, KPreviewStandIn and KPlayStandIn take their places with the same signals
// and slots; switching over means changing the two aliases and the two factories below.

#include "kpreviewstandin.h"

namespace Ky {

using KPreviewWindow = KPreviewStandIn;
using KPlayer = KPlayStandIn;

// Created by the main window, in this order, and deleted by its Destroy().
KPreviewWindow* CreatePreviewWindow();
KPlayer* CreatePlayer(KPreviewWindow* preview);

} // namespace Ky
