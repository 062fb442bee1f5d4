#pragma once

#include "kworkbench_global.h"

#include <QHash>
#include <QList>
#include <QMainWindow>

class QActionGroup;
class QDockWidget;
class QMenu;
class QToolBar;
class QToolButton;

namespace Ky {

class INodeClient;
class INodePlugin;
class KFrameNode;
class KNode;
class KShow;
class PlayManager;
class KPluginManager;
class KTicker;
class KTreeHeadWidget;
class KTreeWidget;

// The main window: the project tree on the left, the editing panel of the selected node in
// the middle, the menus, tool bars and the status line. It keeps bars and actions in step with
// the selection and the play state and hands every command to the tree, the preview, the play
// manager or a dialog; it has no document logic of its own.
class KWORKBENCH_EXPORT KWorkbench : public QMainWindow
{
    Q_OBJECT
public:
    static KWorkbench* instance();
    // Deletes the play manager, the preview, the configuration, the plug-in manager, the
    // translation service and the tree, in this order, and the window last.
    static void Destroy();

    QToolButton* ToolBarSendBtn() const { return m_sendButton; }
    QAction* Action(const QString& name) const { return m_actions.value(name); }
    QMenu* Menu(const QString& name) const { return m_menus.value(name); }
    KShow* Preview() const { return m_show; }
    PlayManager* Player() const { return m_player; }
    KTicker* StatusLine() const { return m_ticker; }

    // What the start opens beside the last projects, and whether playback then starts from
    // the first program (the command line's files and --play). Set before the event loop runs.
    void SetStartOptions(const QStringList& files, bool play);

public Q_SLOTS:
    void SeletctNodeChang(Ky::KNode* node);
    void handleMessage(const QString& message);
    void DeviceStatusInfo(const QString& id, const QString& name, int status);
    void ON_PlayStatusChange();
    bool IsPlaying() const;
    void ON_LockArea(bool lock);

private Q_SLOTS:
    void Translate();
    void OnSysSetting();
    void OnAbout();
    void OnTiming();
    void Exit();
    void New();
    void Init();
    void ON_ServerSetting();
    void LangSelected(QAction* action);
    void FixedIP();
    void SearchSetting();
    void ScreenTesting();
    void UpdateDeviceName();
    void Upgrade();
    void UpdateMac();
    void ScreenSetting();
    void BootLogo();
    void HardwareSetting();
    void BrightSetting();
    void DeviceReboot();

protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    KWorkbench();
    ~KWorkbench() override;

    void CreateMenus();
    void CreateActions();
    void CreateToolbar();
    void CreateStatusBar();
    void CreateLayout();
    void CreateConnect();
    void TranslatePlugin(QToolBar* bar);
    QToolBar* AddPluginToToobar(const QList<INodePlugin*>& plugins, const QString& name);
    void OnSelectScreenNode();
    void OnSelectSceneNode();
    void OnSelectFrameNode(KFrameNode* area);
    void SetBars(bool scene, bool frame, bool content, bool stretch);
    void ApplyPlayRule(KNode* node);
    void ApplyLevelBars(KNode* node);
    bool PasswordAccepted();
    void PlayFirstProgram();
    // Starts the device search and feeds the status line from it.
    void StartDeviceSearch();

    QActionGroup* m_languageGroup = nullptr;
    QHash<QString, QMenu*> m_menus;
    QHash<QString, QAction*> m_actions;
    QToolButton* m_sendButton = nullptr;
    QToolButton* m_usbButton = nullptr;
    QToolButton* m_vStretchButton = nullptr;
    QToolButton* m_hStretchButton = nullptr;
    QToolButton* m_fullScreenButton = nullptr;
    QDockWidget* m_treeDock = nullptr;
    QDockWidget* m_propertyDock = nullptr;
    KTreeHeadWidget* m_treeHead = nullptr;
    KTreeWidget* m_tree = nullptr;
    QAction* m_play = nullptr;
    QAction* m_pause = nullptr;
    QAction* m_stop = nullptr;
    QToolBar* m_sceneBar = nullptr;
    QToolBar* m_frameBar = nullptr;
    QToolBar* m_contentBar = nullptr;
    QToolBar* m_stretchBar = nullptr;
    INodeClient* m_client = nullptr;
    KTicker* m_ticker = nullptr;
    struct DeviceStatus
    {
        QString id;
        QString name;
        int status = 0;
    } m_deviceStatus;
    QList<QAction*> m_pluginActions;
    KShow* m_show = nullptr;
    PlayManager* m_player = nullptr;
    bool m_warningShown = false;
    QStringList m_startFiles;
    bool m_playAtStart = false;

    static KWorkbench* instance_;
    static KPluginManager* plugin_manager_;
};

} // namespace Ky
