#pragma once

#include "kareaeditor.h"
#include "kcontrollernode.h"
#include "kframenode.h"
#include "kprogramplay.h"
#include "ksizepreset.h"
#include "kworkbench_global.h"

#include <QPointer>
#include <QWidget>

namespace Ky {

class IFrameRender;
class KShowMenu;

// The preview window: a frameless top-level window of the selected screen's pixel size, at
// the screen's stored position, showing the frames the render service composes for it (the
// window paints nothing of its own). It shows the program of the selected node and, during
// playback, the global program beside it; while nothing plays, the areas of the shown program
// are edited here with the mouse and the context menu.
class KWORKBENCH_EXPORT KShow : public QWidget
{
    Q_OBJECT
public:
    static KShow* instance();
    static void Destroy();

    // Render state: 0 scenes shown and running, 1 paused, 2 cleared.
    int GetPlayStatus() const;
    void SetPlayStatus(int status);
    // True when every area on the unfinished list has played through.
    bool PlayFinish();
    void InitUnfinishList(bool restart);
    void D3DLoseDev();
    void D3DResume();

    KNode* SelectedNode() const { return m_selected; }
    KFrameNode* FocusFrame() const;
    KSceneNode* OrdinaryScene() const;
    KSceneNode* GlobalScene() const;
    KControllerNode* Screen() const;
    int GlobalLayerCount() const;
    // The renderer of an area or program of the ordinary scene (or of the global one).
    IFrameRender* FrameRender(KNode* node, bool global = false) const;
    KShowMenu* contextMenu() const { return m_menu; }
    bool IsRendererReady() const { return m_ready; }
    // Start-up measurement (bench_startup): the next frame composed and painted at the size of
    // the opened screen prints "startup-probe: first frame" on the standard output and quits
    // the application.
    void ProbeFirstFrame() { m_probe = true; }
    // Applies a position or size preset to the focused area of the shown program.
    void ApplyPreset(KSizePreset::Preset preset);

public Q_SLOTS:
    void PauseRender();
    void ScreenSizeChange(const QSize& size);
    void RemoveGlobalScene();
    void AddGlobalScene(Ky::KNode* node);
    void AddOrdinaryScene(Ky::KNode* node);
    Ky::IFrameRender* AddFrame(Ky::KNode* area);
    void RemoveOrdinaryScene();
    void TopMost(bool on);
    void EnterScreenTest(bool enter);
    void RemoveNode(Ky::KNode* node);
    void UpdateLayer();
    void SetFocusFrame(Ky::KNode* node);
    void SelectNodeChang(Ky::KNode* node);
    void HFullScreen();
    void VFullScreen();
    void FullScreen();
    void Translate();

Q_SIGNALS:
    // Every area of the ordinary program has played through.
    void SceneRenderFinish();
    // A click selected this area.
    void NodeActive(Ky::KNode* node);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private Q_SLOTS:
    void Init();
    void AreaPlayFinish(quint32 frameId, int pictureIndex);
    void PlayAction();
    void ChangeSizeAction();

private:
    KShow();

    bool m_probe = false;
    ~KShow() override;

    bool Editing() const;
    KFrameNode* FindSelectFrame(const QPoint& point) const;
    void ChangeCursor(const QPoint& point);
    void ChangeAreaLocation(const QPoint& point);
    void ChangeAreaSize(const QPoint& point);
    void MoveWindow(const QPoint& globalPosition);
    void StartFrame(KNode* area);
    void Fail(const QString& text);

    QPointer<KNode> m_selected;
    KAreaEditor m_editor; // mouse and key state of area editing
    QPointer<KFrameNode> m_focus;
    KProgramPlay m_play; // renderers, scenes, render state
    QPointer<KSceneNode> m_savedOrdinary;
    QPointer<KSceneNode> m_savedGlobal;
    bool m_savedPaused = false;
    bool m_saved = false;
    QPointer<KControllerNode> m_screen;
    KShowMenu* m_menu = nullptr;
    bool m_ready = false;

    static KShow* instance_;
};

} // namespace Ky
