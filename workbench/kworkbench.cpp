/*
 * Serves as the main window: it builds the menus, the fixed and plug-in actions, the toolbars, the
 * status ticker and the two docks around the project tree, then wires the tree, the preview
 * (KShow) and the player together. A selection change in the tree picks the property panel of the
 * node's plug-in client and enables toolbars by the node's level. A play-status change locks or
 * unlocks editing. The constructor runs its build steps in a fixed order and defers Init to the
 * first event-loop turn. Shutdown goes through closeEvent, which defers Destroy, and Destroy tears
 * down the singletons before the window itself.
 */
#include "kworkbench.h"

#include "inodeclient.h"
#include "inodeplugin.h"
#include "kappconfig.h"
#include "kbrightsetting.h"
#include "kcontrollernode.h"
#include "kframenode.h"
#include "kgenerator.h"
#include "klogging.h"
#include "kmodel.h"
#include "knode.h"
#include "kpluginmanager.h"
#include "kprompt.h"
#include "kscreensetting.h"
#include "ksearchservice.h"
#include "kshow.h"
#include "kticker.h"
#include "ktranslation.h"
#include "ktreeheadwidget.h"
#include "ktreewidget.h"
#include "kworkbenchactions.h"
#include "playmanager.h"

#include <QAbstractItemModelTester>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFrame>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace Ky {

// Set by instance() on its first call and reset by Destroy, so a later instance() call would build
// a new window.
KWorkbench* KWorkbench::instance_ = nullptr;
// Cached in the constructor and reset to null in Destroy right after the plug-in manager goes, so
// nothing in the window reads a freed manager.
KPluginManager* KWorkbench::plugin_manager_ = nullptr;

namespace {

using namespace WorkbenchActions;

// Sets only the icon; the callers set size and style, and Translate gives the send and U-disk
// buttons their text.
QToolButton* IconButton(const QString& icon, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(QIcon(icon));
    return button;
}

} // namespace

KWorkbench* KWorkbench::instance()
{
    if (!instance_)
        instance_ = new KWorkbench;
    return instance_;
}

KWorkbench::KWorkbench()
{
    KAppConfig::instance()->SetWorkbench(this);
    KAppConfig::KillMencoderFfmpag();
    // The tree must exist before CreateActions, which reads its AddSourceFileAction, and before
    // CreateLayout, which places it in the tree dock.
    m_tree = KTreeWidget::instance();
    // The header widget sits above the tree in the frame that CreateLayout builds.
    m_treeHead = new KTreeHeadWidget(m_tree, this);
    plugin_manager_ = KPluginManager::instance();
    m_show = KShow::instance();
    m_player = PlayManager::instance();
    // Play starts from what the operator selected in the tree.
    m_player->SetCurrentNodeSource([tree = m_tree] { return tree->CurrentNode(); });

    // The order matters: actions are added to menus looked up by name, so the menus come first.
    // CreateConnect uses the toolbar's buttons and player actions, so it follows CreateToolbar.
    // Translate sets text on everything, so it runs last.
    CreateMenus();
    CreateActions();
    CreateToolbar();
    CreateStatusBar();
    CreateLayout();
    CreateConnect();
    Translate();

    QApplication::setWindowIcon(QIcon(QStringLiteral(":logo.ico")));
    // Init waits for the event loop, which gives the caller time to call SetStartOptions after
    // construction and before the start files are opened.
    QTimer::singleShot(0, this, &KWorkbench::Init);
    // Status 0 shows the no-device text until the device search reports.
    DeviceStatusInfo(QString(), QString(), 0);
    StartDeviceSearch();
    // With no node, every plug-in bar and the play, pause and stop actions start disabled.
    SeletctNodeChang(nullptr);
}

KWorkbench::~KWorkbench() = default;

// Each name in kMenus gets one untitled menu keyed by that name; Translate titles them, and
// CreateActions, ON_PlayStatusChange and the language list find them by name.
void KWorkbench::CreateMenus()
{
    for (const char* name : kMenus) {
        QMenu* menu = menuBar()->addMenu(QString());
        menu->setObjectName(QLatin1String(name));
        m_menus.insert(QLatin1String(name), menu);
    }
}

// Each fixed action gets its icon, its object name as key in m_actions, and its shortcuts unless
// the key is UnknownKey. Its first enabled state comes from ready. A non-null fixed.menu must be a
// kMenus name, since value() yields null for any other.
void KWorkbench::CreateActions()
{
    for (const FixedAction& fixed : kFixedActions) {
        auto* action = new QAction(QIcon(QLatin1String(fixed.icon)), QString(), this);
        action->setObjectName(QLatin1String(fixed.name));
        if (fixed.key != QKeySequence::UnknownKey)
            action->setShortcuts(fixed.key);
        action->setEnabled(fixed.ready);
        m_actions.insert(action->objectName(), action);
        if (fixed.menu)
            m_menus.value(QLatin1String(fixed.menu))->addAction(action);
    }

    // The exclusive group keeps one language checked. Each item's text is the language name, which
    // LangSelected and Init compare and pass on as the language.
    m_languageGroup = new QActionGroup(this);
    m_languageGroup->setExclusive(true);
    KTranslation* translation = KTranslation::instance();
    for (const KLang& lang : std::as_const(*translation->languages())) {
        auto* action = new QAction(lang.name, m_languageGroup);
        action->setCheckable(true);
        action->setChecked(lang.name == translation->language());
        m_menus.value(QStringLiteral("language"))->addAction(action);
    }

    // Each call adds a toolbar and appends its actions to m_pluginActions, which SeletctNodeChang
    // enables per controller model.
    m_sceneBar = AddPluginToToobar(plugin_manager_->GetScenePlugin(), QStringLiteral("Scene"));
    m_frameBar = AddPluginToToobar(plugin_manager_->GetFramePlugin(), QStringLiteral("Frame"));
    m_contentBar =
        AddPluginToToobar(plugin_manager_->GetContentPlugin(), QStringLiteral("Content"));
    auto* sourceFile = new QToolButton(m_contentBar);
    sourceFile->setIconSize(QSize(24, 24));
    sourceFile->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    sourceFile->setDefaultAction(m_tree->AddSourceFileAction());
    // actions() also holds the actions that addWidget made for the plug-in buttons, so inserting
    // before the first one puts the source-file button at the front. An empty bar takes it with
    // addWidget.
    const QList<QAction*> existing = m_contentBar->actions();
    if (existing.isEmpty())
        m_contentBar->addWidget(sourceFile);
    else
        m_contentBar->insertWidget(existing.first(), sourceFile);
}

// Plug-ins with a non-empty SupportSuffix get no button. Each action carries the plug-in type as
// data; TranslatePlugin reads it and passes it to GetPlugin, and SeletctNodeChang passes it to
// SuportController. The action is parented to the bar so TranslatePlugin's findChildren reaches
// it.
QToolBar* KWorkbench::AddPluginToToobar(const QList<INodePlugin*>& plugins, const QString& name)
{
    QToolBar* bar = addToolBar(name);
    bar->setObjectName(name);
    bar->setFloatable(false);
    bar->setIconSize(QSize(24, 24));
    for (INodePlugin* plugin : plugins) {
        if (!plugin->SupportSuffix().isEmpty())
            continue;
        auto* action = new QAction(plugin->icon(), plugin->name(), bar);
        action->setToolTip(plugin->name());
        action->setData(plugin->type());
        // A string-based connection: a slot name that does not exist is only reported at run time.
        connect(action, SIGNAL(triggered()), m_tree, SLOT(NewNode()));
        m_pluginActions << action;
        auto* button = new QToolButton(bar);
        button->setIconSize(QSize(24, 24));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setDefaultAction(action);
        bar->addWidget(button);
    }
    return bar;
}

// Builds three bars: the edit bar with the send and U-disk buttons, the stretch bar, and the
// player bar. Its play, pause and stop actions start disabled and are stored in m_actions under
// their object names.
void KWorkbench::CreateToolbar()
{
    QToolBar* edit = addToolBar(QStringLiteral("Edit"));
    edit->setObjectName(QStringLiteral("Edit"));
    edit->setFloatable(false);
    edit->setIconSize(QSize(24, 24));
    m_sendButton = IconButton(QStringLiteral(":/images/send.png"), edit);
    m_usbButton = IconButton(QStringLiteral(":/images/hdd_usb.png"), edit);
    for (QToolButton* button : {m_sendButton, m_usbButton}) {
        button->setIconSize(QSize(24, 24));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        edit->addWidget(button);
    }

    m_stretchBar = addToolBar(QStringLiteral("Stretch"));
    m_stretchBar->setObjectName(QStringLiteral("Stretch"));
    m_stretchBar->setFloatable(false);
    m_vStretchButton = IconButton(QStringLiteral(":/images/stretched_up_down.png"), m_stretchBar);
    m_hStretchButton = IconButton(QStringLiteral(":/images/stretch_around.png"), m_stretchBar);
    m_fullScreenButton = IconButton(QStringLiteral(":/images/full_screen.png"), m_stretchBar);
    for (QToolButton* button : {m_vStretchButton, m_hStretchButton, m_fullScreenButton})
        m_stretchBar->addWidget(button);

    QToolBar* player = addToolBar(QStringLiteral("PlayManager"));
    player->setObjectName(QStringLiteral("PlayManager"));
    player->setFloatable(false);
    player->setIconSize(QSize(24, 24));
    m_play = player->addAction(QIcon(QStringLiteral(":/images/play.png")), QString());
    m_pause = player->addAction(QIcon(QStringLiteral(":/images/pause.png")), QString());
    m_stop = player->addAction(QIcon(QStringLiteral(":/images/stop.png")), QString());
    m_play->setObjectName(QStringLiteral("play"));
    m_pause->setObjectName(QStringLiteral("pause"));
    m_stop->setObjectName(QStringLiteral("stop"));
    for (QAction* action : {m_play, m_pause, m_stop}) {
        action->setEnabled(false);
        m_actions.insert(action->objectName(), action);
    }
}

void KWorkbench::CreateStatusBar()
{
    statusBar()->setSizeGripEnabled(true);
    m_ticker = new KTicker(statusBar());
    // The stretch factor 1 lets the ticker take the free width of the status bar.
    statusBar()->addWidget(m_ticker, 1);
}

void KWorkbench::CreateLayout()
{
    // The left dock area takes the top-left corner and the bottom dock area the bottom-left, so
    // the tree dock runs from the menu bar down to the bottom docks.
    setCorner(Qt::TopLeftCorner, Qt::LeftDockWidgetArea);
    setCorner(Qt::BottomLeftCorner, Qt::BottomDockWidgetArea);

    auto* frame = new QFrame;
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_treeHead);
    layout->addWidget(m_tree);
    frame->setFrameShape(QFrame::NoFrame);

    // The empty title widget and NoDockWidgetFeatures keep the tree dock from being closed, moved
    // or floated.
    m_treeDock = new QDockWidget(this);
    m_treeDock->setObjectName(QStringLiteral("TreeDock"));
    m_treeDock->setWidget(frame);
    m_treeDock->setTitleBarWidget(new QWidget(m_treeDock));
    m_treeDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_treeDock->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    addDockWidget(Qt::LeftDockWidgetArea, m_treeDock);

    // Runs the toolkit's consistency checks on every change of the item model.
    new QAbstractItemModelTester(m_tree->GetModel(),
                                 QAbstractItemModelTester::FailureReportingMode::Warning, m_tree);

    // Used as the central widget. SeletctNodeChang swaps its inner widget for the panel of the
    // selected node's client.
    m_propertyDock = new QDockWidget(this);
    m_propertyDock->setObjectName(QStringLiteral("PropertyDock"));
    m_propertyDock->setTitleBarWidget(new QWidget(m_propertyDock));
    m_propertyDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_propertyDock->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setCentralWidget(m_propertyDock);
}

// Each fixed action goes by its string slot to the tree or to the window, as fixed.target says.
// Tree selection changes go both to this window and to the preview. RemoveAll and NewScreen both
// open the new-screen dialog. The preview's NodeActive flows back to the tree.
void KWorkbench::CreateConnect()
{
    for (const FixedAction& fixed : kFixedActions) {
        QObject* receiver = fixed.target == Target::Tree ? static_cast<QObject*>(m_tree) : this;
        connect(m_actions.value(QLatin1String(fixed.name)), SIGNAL(triggered()), receiver,
                fixed.slot);
    }
    connect(KTranslation::instance(), &KTranslation::LanguageChanged, this, &KWorkbench::Translate);
    connect(m_sendButton, &QToolButton::clicked, m_tree, &KTreeWidget::SendCurrentScreen);
    connect(m_usbButton, &QToolButton::clicked, m_tree, &KTreeWidget::ExportUsb);
    connect(m_languageGroup, &QActionGroup::triggered, this, &KWorkbench::LangSelected);

    connect(m_tree, &KTreeWidget::SelectedNodeChanged, this, &KWorkbench::SeletctNodeChang);
    connect(m_tree, &KTreeWidget::SelectedNodeChanged, m_show, &KShow::SelectNodeChang);
    connect(m_tree, &KTreeWidget::RemoveAll, this, &KWorkbench::New);
    connect(m_tree, &KTreeWidget::NewScreen, this, &KWorkbench::New);
    connect(m_tree, &KTreeWidget::RemoveNode, m_show, &KShow::RemoveNode);
    connect(m_tree, &KTreeWidget::LayersChanged, m_show, &KShow::UpdateLayer);
    connect(m_tree, &KTreeWidget::ScreenSizeChange, m_show, &KShow::ScreenSizeChange);
    connect(m_tree, &KTreeWidget::ScreenPlaced, m_show,
            [this](const QPoint& pos) { m_show->move(pos); });
    connect(m_show, &KShow::NodeActive, m_tree, &KTreeWidget::OnNodeActivate);

    // qOverload picks the overload of Play that takes no arguments, since Play has more than one.
    connect(m_play, &QAction::triggered, m_player, qOverload<>(&PlayManager::Play));
    connect(m_pause, &QAction::triggered, m_player, &PlayManager::Pause);
    connect(m_stop, &QAction::triggered, m_player, &PlayManager::Stop);
    connect(m_vStretchButton, &QToolButton::clicked, m_show, &KShow::VFullScreen);
    connect(m_hStretchButton, &QToolButton::clicked, m_show, &KShow::HFullScreen);
    connect(m_fullScreenButton, &QToolButton::clicked, m_show, &KShow::FullScreen);
    connect(m_player, &PlayManager::PlayStatusChanged, this, &KWorkbench::ON_PlayStatusChange);
}

void KWorkbench::Translate()
{
    // Index i of these titles pairs with kMenus[i], so kMenus must list its first five menus in
    // this same order.
    const char* const titles[] = {QT_TR_NOOP("&File"), QT_TR_NOOP("&Setting"),
                                  QT_TR_NOOP("&Control"), QT_TR_NOOP("&Language"),
                                  QT_TR_NOOP("&Help")};
    for (int i = 0; i < 5; ++i)
        m_menus.value(QLatin1String(kMenus[i]))->setTitle(tr(titles[i]));
    for (QToolBar* bar : {m_sceneBar, m_frameBar, m_contentBar})
        TranslatePlugin(bar);
    for (const FixedAction& fixed : kFixedActions)
        m_actions.value(QLatin1String(fixed.name))->setText(tr(fixed.text));
    m_sendButton->setText(tr("Send"));
    m_usbButton->setText(tr("To U-disk"));
    QApplication::setApplicationDisplayName(tr("Tessaly"));
    m_play->setText(tr("Play"));
    m_pause->setText(tr("Pause"));
    m_stop->setText(tr("Stop"));
    m_show->setWindowTitle(tr("Screen"));
    // Shows the stored device status again so the ticker text appears in the new language.
    DeviceStatusInfo(m_deviceStatus.id, m_deviceStatus.name, m_deviceStatus.status);
}

// An action whose data names no known plug-in keeps its text.
void KWorkbench::TranslatePlugin(QToolBar* bar)
{
    for (QAction* action : bar->findChildren<QAction*>()) {
        if (INodePlugin* plugin = plugin_manager_->GetPlugin(action->data().toString())) {
            action->setText(plugin->name());
            action->setToolTip(plugin->name());
        }
    }
}

void KWorkbench::Init()
{
    KAppConfig* config = KAppConfig::instance();
    // The last project is opened even when start files are given; the start files open after it.
    m_tree->Open(config->GetLastProjectFile());
    if (!m_startFiles.isEmpty())
        m_tree->Open(m_startFiles);

    QSettings* settings = KAppConfig::s_setting;
    // A saved geometry restores both the window and the preview position. Without one, the window
    // is sized to the available screen area, maximised and moved to the origin.
    if (settings && settings->contains(QStringLiteral("saveGeometry"))) {
        restoreGeometry(settings->value(QStringLiteral("saveGeometry")).toByteArray());
        m_show->move(settings->value(QStringLiteral("ShowWindowPos")).toPoint());
    } else {
        // Also sized to the screen, for desktops without a window manager to maximise it.
        if (QScreen* display = QGuiApplication::primaryScreen())
            resize(display->availableGeometry().size());
        setWindowState(windowState() | Qt::WindowMaximized);
        move(0, 0);
    }

    // A language stored by LangSelected is applied, and its menu item is checked to match.
    const QString lang = settings ? settings->value(QStringLiteral("lang")).toString() : QString();
    if (!lang.isEmpty()) {
        KTranslation::instance()->set_language(lang);
        for (QAction* action : m_languageGroup->actions())
            action->setChecked(action->text() == lang);
    }
    show();
    // The preview is raised after show so it stays in front of the main window.
    m_show->raise(); // the preview stands in front of the window that was shown after it
    // An empty model means no project opened, so the new-screen dialog opens one second after the
    // window shows. Otherwise the first program plays if a start option asked for it.
    if (m_tree->GetModel()->rowCount() == 0)
        QTimer::singleShot(1000, this, &KWorkbench::New);
    else if (m_playAtStart)
        PlayFirstProgram();
    if (qEnvironmentVariableIsSet("KESTROVA_STARTUP_PROBE"))
        m_show->ProbeFirstFrame();
}

// Takes effect only when called before Init runs, which happens on the first event-loop turn after
// construction.
void KWorkbench::SetStartOptions(const QStringList& files, bool play)
{
    m_startFiles = files;
    m_playAtStart = play;
}

// Selects the first screen's first program and plays, as the operator would with the play
// action.
void KWorkbench::PlayFirstProgram()
{
    const QList<KControllerNode*> screens = m_tree->Screens();
    // Does nothing when there is no screen or the first screen has no program.
    if (screens.isEmpty() || screens.first()->children().isEmpty())
        return;
    m_tree->SelectNode(screens.first()->children().first());
    // Selecting the program runs SeletctNodeChang, so the play action's state reflects that
    // program's screen by the time it is checked.
    if (m_play->isEnabled())
        m_play->trigger();
}

// Each flag enables one of the scene, frame, content and stretch bars.
void KWorkbench::SetBars(bool scene, bool frame, bool content, bool stretch)
{
    m_sceneBar->setEnabled(scene);
    m_frameBar->setEnabled(frame);
    m_contentBar->setEnabled(content);
    m_stretchBar->setEnabled(stretch);
}

void KWorkbench::OnSelectScreenNode()
{
    SetBars(true, false, false, false);
}

void KWorkbench::OnSelectSceneNode()
{
    SetBars(true, true, false, false);
}

void KWorkbench::OnSelectFrameNode(KFrameNode* area)
{
    // The stretch bar is enabled only for an unlocked area; a null area leaves it disabled.
    SetBars(true, true, true, area && !area->LockArea());
}

// Play is enabled exactly when the node's screen has children. For a node outside any screen, play
// keeps its previous state.
void KWorkbench::ApplyPlayRule(KNode* node)
{
    KControllerNode* screen = node ? node->GetScreenNode() : nullptr;
    if (screen)
        m_play->setEnabled(!screen->children().isEmpty());
}

// The caller must pass a non-null node. Levels other than the four listed leave the bars as they
// were.
void KWorkbench::ApplyLevelBars(KNode* node)
{
    switch (node->Level()) {
    case LEVEL_SCREEN:
        OnSelectScreenNode();
        break;
    case LEVEL_PROGRAM:
        OnSelectSceneNode();
        break;
    case LEVEL_AREA:
    case LEVEL_CONTENT:
        OnSelectFrameNode(node->GetFrameNode());
        break;
    default:
        break;
    }
}

// The old client is always detached from its node first. The panel is swapped only when the client
// changes; the old panel is hidden and unparented, not deleted. A null node disables all bars and
// player actions and stops there.
void KWorkbench::SeletctNodeChang(KNode* node)
{
    if (m_client)
        m_client->SetNode(nullptr);
    INodeClient* client = plugin_manager_->GetClient(node);
    if (client != m_client) {
        if (QWidget* old = m_propertyDock->widget()) {
            // Panels belong to their plug-ins; the dock only shows them.
            old->hide();
            old->setParent(nullptr);
        }
        m_client = client;
        if (QWidget* panel = client ? client->ClientWidget() : nullptr) {
            m_propertyDock->setWidget(panel);
            panel->show();
        }
    }
    if (!node) {
        SetBars(false, false, false, false);
        for (QAction* action : {m_play, m_pause, m_stop})
            action->setEnabled(false);
        return;
    }
    // Plug-in actions are enabled per the screen's device model. For a node outside a screen, they
    // and play keep their previous state.
    if (KControllerNode* screen = node->GetScreenNode()) {
        ApplyPlayRule(node);
        for (QAction* action : std::as_const(m_pluginActions))
            action->setEnabled(plugin_manager_->SuportController(action->data().toString(),
                                                                 screen->GetDeviceModel()));
    }
    ApplyLevelBars(node);
    // UniqueConnection stops repeated selection of one area from stacking connections. Connections
    // to earlier areas stay, and ON_LockArea drops their signals by checking the sender.
    if (KFrameNode* area = node->GetFrameNode())
        connect(area, &KFrameNode::AreaLocked, this, &KWorkbench::ON_LockArea,
                Qt::UniqueConnection);
}

void KWorkbench::ON_LockArea(bool lock)
{
    // Only the selected area decides, and nothing is stretched while the preview plays.
    KNode* node = m_tree->CurrentNode();
    KFrameNode* area = node ? node->GetFrameNode() : nullptr;
    // A direct call has no sender and goes on. An AreaLocked from any area other than the selected
    // one is ignored, and so is any call unless the play status is 2.
    if ((sender() && sender() != area) || m_player->GetPlayStatus() != 2)
        return;
    m_stretchBar->setEnabled(!lock);
}

// Status 0 disables play and enables pause. Any other status does the reverse for both. Stop is
// enabled unless status is 2. In that case (2) editing unlocks: the docks, the file menu and the
// kStoppedOnly actions return, and the bars and play follow the current node. Any other status
// locks them and disables all bars. For example, status 1 enables play and stop, disables pause
// and locks editing.
void KWorkbench::ON_PlayStatusChange()
{
    const int status = m_player->GetPlayStatus();
    const bool stopped = status == 2;
    m_play->setEnabled(status != 0);
    m_pause->setEnabled(status == 0);
    m_stop->setEnabled(!stopped);
    m_treeDock->setEnabled(stopped);
    m_propertyDock->setEnabled(stopped);
    if (stopped) {
        KNode* node = m_tree->CurrentNode();
        if (!node) {
            SetBars(false, false, false, false);
            for (QAction* action : {m_play, m_pause, m_stop})
                action->setEnabled(false);
        } else {
            ApplyPlayRule(node);
            ApplyLevelBars(node);
        }
    } else {
        SetBars(false, false, false, false);
    }
    m_menus.value(QStringLiteral("file"))->setEnabled(stopped);
    for (const char* name : kStoppedOnly)
        m_actions.value(QLatin1String(name))->setEnabled(stopped);
}

// Reads the play action's enabled state, which ON_PlayStatusChange, ApplyPlayRule and
// SeletctNodeChang all set.
bool KWorkbench::IsPlaying() const
{
    return !m_play->isEnabled();
}

void KWorkbench::DeviceStatusInfo(const QString& id, const QString& name, int status)
{
    // A status outside 0 to 2 is ignored and not stored, so a later Translate shows the last valid
    // one.
    if (status < 0 || status > 2)
        return;
    m_deviceStatus = {id, name, status}; // said again in the next language
    QColor colour;
    QString text;
    // Status 1 is blue, 0 and 2 are red. For name "A" and id "7", status 1 gives "Device
    // Connect:[A:7]".
    switch (status) {
    case 1:
        colour = QColor(0, 0, 255);
        text = tr("Device Connect:") + QLatin1Char('[') + name + QLatin1Char(':') + id +
               QLatin1Char(']');
        break;
    case 2:
        colour = QColor(255, 0, 0);
        text = tr("Device Disconnect:") + QLatin1Char('[') + name + QLatin1Char(':') + id +
               QLatin1Char(']');
        break;
    case 0:
        colour = QColor(255, 0, 0);
        text = tr("No Device Connect!");
        break;
    }
    QPalette colours = m_ticker->palette();
    colours.setColor(QPalette::All, QPalette::WindowText, colour);
    m_ticker->setPalette(colours);
    m_ticker->setText(text);
}

void KWorkbench::StartDeviceSearch()
{
    KSearchService* search = KSearchService::GetInstance();
    // The search says found (1) or lost (0); the status line says connected (1) or
    // disconnected (2), 0 being "no device at all".
    connect(
        search, &KSearchService::DeviceStatusInfo, this,
        [this](const QString& id, const QString& name, int state) {
            DeviceStatusInfo(id, name, state == KSearchService::DeviceFound ? 1 : 2);
        },
        Qt::QueuedConnection);
    if (!search->isRunning())
        search->start(QThread::InheritPriority);
}

void KWorkbench::handleMessage(const QString& message)
{
    Q_UNUSED(message)
    // The warning runs a nested event loop in which further starts' messages arrive; without
    // this, a burst of them would stack one box inside the other without bound.
    if (!m_warningShown) {
        // The rollback clears the flag when the warning's scope ends, so the next message after
        // the box closes warns again.
        const QScopedValueRollback<bool> showing(m_warningShown, true);
        Prompt::Warning(nullptr, tr("Warning"),
                        tr("%1 is running!").arg(QStringLiteral("Kestrova")));
    }
    show();
    raise();
    // showNormal restores a minimised window, and it also takes the window out of the maximised
    // state.
    showNormal();
    activateWindow();
}

void KWorkbench::LangSelected(QAction* action)
{
    // The action's text is the language name. It is stored under "lang", the key Init reads at the
    // next start.
    KTranslation::instance()->set_language(action->text());
    if (KAppConfig::s_setting)
        KAppConfig::s_setting->setValue(QStringLiteral("lang"), action->text());
}

void KWorkbench::New()
{
    auto* dialog = new KScreenSetting(this);
    // Cancelling is allowed only when at least one screen exists. The dialog's answer goes to
    // SetScreenInfo, which creates a screen or edits one.
    dialog->SetCanCancel(m_tree->GetModel()->rowCount() > 0);
    dialog->SetScreenPos(m_show->pos());
    connect(dialog, &KScreenSetting::CreateScreen, m_tree, &KTreeWidget::SetScreenInfo);
    dialog->show(); // modal by its own attribute
}

void KWorkbench::ScreenSetting()
{
    KNode* node = m_tree->CurrentNode();
    // Works on the screen of any selected node under it. Without one, only a warning is shown.
    KControllerNode* screen = node ? node->GetScreenNode() : nullptr;
    if (!screen) {
        Prompt::Warning(nullptr, tr("Warning"), tr("Please Select A Screen!"));
        return;
    }
    ScreenSettingInfo info;
    info.model = screen->GetDeviceModel();
    info.width = screen->size().width();
    info.height = screen->size().height();
    info.x = screen->GetPos().x();
    info.y = screen->GetPos().y();
    // editing makes SetScreenInfo pass the answer to EditScreen instead of creating a screen.
    info.editing = true;
    auto* dialog = new KScreenSetting(this);
    dialog->SetScreenInfo(info);
    connect(dialog, &KScreenSetting::CreateScreen, m_tree, &KTreeWidget::SetScreenInfo);
    dialog->show();
}

void KWorkbench::OnAbout()
{
    Prompt::Information(this, tr("About %1").arg(QStringLiteral("Kestrova")),
                        tr("Version ") + QStringLiteral("V") + KAppConfig::Version() +
                            QStringLiteral(" (") + KAppConfig::SvnNumber() + QLatin1Char(')'));
}

void KWorkbench::Exit()
{
    close();
}

// The password dialog is still to come; until then nothing is asked.
bool KWorkbench::PasswordAccepted()
{
    return true;
}

// The maintenance dialogs below are still to come; their actions stay disabled meanwhile.

void KWorkbench::HardwareSetting()
{
    if (!PasswordAccepted())
        return;
    qCDebug(lcCore) << "hardware setup dialog not available yet";
}

void KWorkbench::OnSysSetting()
{
    qCDebug(lcCore) << "system settings dialog not available yet";
}

void KWorkbench::ON_ServerSetting()
{
    if (!PasswordAccepted())
        return;
    qCDebug(lcCore) << "server settings dialog not available yet";
}

void KWorkbench::SearchSetting()
{
}

void KWorkbench::BootLogo()
{
    qCDebug(lcCore) << "boot logo dialog not available yet";
}

void KWorkbench::BrightSetting()
{
    auto* dialog = new KBrightSetting(false, false, this);
    // WA_DeleteOnClose frees the dialog when it is closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

void KWorkbench::OnTiming()
{
    qCDebug(lcCore) << "time correction dialog not available yet";
}

void KWorkbench::DeviceReboot()
{
    qCDebug(lcCore) << "device reboot dialog not available yet";
}

void KWorkbench::ScreenTesting()
{
    qCDebug(lcCore) << "screen testing dialog not available yet";
}

void KWorkbench::UpdateDeviceName()
{
    qCDebug(lcCore) << "device name dialog not available yet";
}

void KWorkbench::Upgrade()
{
    if (!PasswordAccepted())
        return;
    qCDebug(lcCore) << "firmware upgrade dialog not available yet";
}

void KWorkbench::UpdateMac()
{
    if (!PasswordAccepted())
        return;
    qCDebug(lcCore) << "MAC address dialog not available yet";
}

void KWorkbench::FixedIP()
{
    if (!PasswordAccepted())
        return;
    qCDebug(lcCore) << "network address dialog not available yet";
}

void KWorkbench::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept(); // the window has no context menu
}

void KWorkbench::closeEvent(QCloseEvent* event)
{
    // A cancelled save prompt keeps the window open and visible.
    if (!m_tree->CanClose()) {
        event->ignore();
        show();
        return;
    }
    if (QSettings* settings = KAppConfig::s_setting) {
        settings->setValue(QStringLiteral("saveGeometry"), saveGeometry());
        // Saves the values Init reads back: the window geometry and the preview position, with the
        // tree width beside them.
        settings->setValue(QStringLiteral("TreeViewWidth"), m_tree->width());
        settings->setValue(QStringLiteral("ShowWindowPos"), m_show->pos());
    }
    event->accept();
    // Destroy deletes this window, so it runs on a later event-loop turn rather than inside the
    // window's own closeEvent. The application quits after it.
    QTimer::singleShot(0, qApp, [] {
        Destroy();
        QCoreApplication::quit();
    });
}

void KWorkbench::Destroy()
{
    KWorkbench* window = instance_;
    // A second call, or one made before any window exists, does nothing.
    if (!window)
        return;
    // A generation under way reads the project and its plug-ins: let it end before they go.
    KGenerator::Destroy();
    PlayManager::Destroy();
    // The window's pointers are reset as each singleton goes, so nothing reads a freed player,
    // preview or client while the rest is torn down.
    window->m_player = nullptr;
    KShow::Destroy();
    window->m_show = nullptr;
    // Panels belong to their plug-ins, which go before the window does.
    if (QWidget* panel = window->m_propertyDock->widget())
        panel->setParent(nullptr);
    window->m_client = nullptr;
    KAppConfig::instance()->SetWorkbench(nullptr);
    KAppConfig::Destroy();
    KPluginManager::Destroy();
    plugin_manager_ = nullptr;
    KTranslation::Destroy();
    KTreeWidget::Destroy();
    // The sensor interface joins here once it exists.
    KSearchService::Destroy();
    // The window is deleted last, after every singleton it refers to, and instance_ is reset so
    // instance() builds anew.
    delete window;
    instance_ = nullptr;
}

} // namespace Ky
