#pragma once

#include "kprogramplay.h"

#include <QImage>
#include <QObject>
#include <QSize>

namespace Ky {
class KNode;
} // namespace Ky

namespace Ky::Cli {

// Plays one program in the render service without a display and without
// waiting: the frame clock is stepped, and the program plays through the
// preview's play path, so a snapshot shows what the preview window shows at
// that moment.
class KSnapshotPlayer : public QObject
{
public:
    // interval: frame period in ms; the clock advances in steps of this size.
    KSnapshotPlayer(const QSize& screenSize, int interval);
    ~KSnapshotPlayer() override;

    bool isReady() const { return m_ready; }
    // Shows the program as the preview does: its own renderer (background,
    // border) beneath, one renderer per area above it in the areas' order.
    // Returns the number of areas started.
    int Play(KNode* program);
    // Advances the play clock to ms after the start and returns the frame
    // composed then.
    QImage FrameAt(int ms);

protected:
    // The render service's events go to the play path, as in the preview window.
    bool event(QEvent* event) override;

private:
    bool m_ready = false;
    int m_interval;
    int m_now = 0;
    KProgramPlay m_play;
};

} // namespace Ky::Cli
