#pragma once

#include <QObject>
#include <QSize>
#include <QWidget>

namespace Ky {

class KNode;

// Holds the preview window's place: it answers the calls the main window and the tree make
// and draws nothing. Stays hidden.
class KPreviewStandIn : public QWidget
{
    Q_OBJECT
public:
    KPreviewStandIn() = default;

Q_SIGNALS:
    void NodeActive(Ky::KNode* node);

public Q_SLOTS:
    void SelectNodeChang(Ky::KNode*) {}
    void RemoveNode(Ky::KNode*) {}
    void UpdateLayer() {}
    void ScreenSizeChange(const QSize&) {}
    void VFullScreen() {}
    void HFullScreen() {}
    void FullScreen() {}
    void TopMost(bool) {}
    void EnterScreenTest(bool) {}
};

// Holds the play manager's place: keeps the play status (0 playing, 1 paused, 2 stopped)
// and announces every change.
class KPlayStandIn : public QObject
{
    Q_OBJECT
public:
    int PlayStatus() const { return m_status; }

Q_SIGNALS:
    void PlayStatusChanged();

public Q_SLOTS:
    void Play() { SetStatus(0); }
    void Pause() { SetStatus(1); }
    void Stop() { SetStatus(2); }
    void Next() {}
    void Previous() {}

private:
    void SetStatus(int status)
    {
        if (status == m_status)
            return;
        m_status = status;
        Q_EMIT PlayStatusChanged();
    }

    int m_status = 2;
};

} // namespace Ky
