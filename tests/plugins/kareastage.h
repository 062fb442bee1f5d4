#pragma once

// Plays one node alone in an area covering a whole (small) screen; the renderer goes when the
// stage does.

#include "icontentrender.h"
#include "kpluginmanager.h"
#include "krendereventlog.h"
#include "scenerender.h"

#include <QSize>

#include <memory>

namespace Ky::Test {

class AreaStage
{
public:
    // interval: the renderer's frame interval in ms; background: the area's colour (ARGB).
    AreaStage(KNode* node, QSize screen, int interval, quint32 background = 0)
    {
        if (!CreateRenderer() || !InitRenderer(&log, screen.width(), screen.height(), interval))
            return;
        area = RegisterAreaSession(CreateAreaSession(0, 0, screen.width(), screen.height(), 255, -1,
                                                     background, 0, 0, 0, 0, 0));
        render.reset(KPluginManager::instance()->GetAreaRender(node));
        if (render)
            render->Start(area);
    }
    ~AreaStage()
    {
        render.reset();
        DestroyRenderer();
    }
    AreaStage(const AreaStage&) = delete;
    AreaStage& operator=(const AreaStage&) = delete;

    // The renderer runs and the node's content plays in the area.
    bool ok() const { return render != nullptr; }

    RenderEventLog log{/*areaEventsOnly=*/true};
    quint32 area = 0;
    std::unique_ptr<IContentRender> render;
};

} // namespace Ky::Test
