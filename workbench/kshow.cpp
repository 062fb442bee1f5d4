/*
 * Runs the preview as one lazily created window that passes scene, frame and render-state requests
 * to its KProgramPlay member and paints whatever frame the render service captured. Each selection
 * from the workbench decides which screen the window matches in position and size, which program
 * is loaded as the ordinary scene, and which area holds the focus. A device loss saves the shown
 * scenes, and the later restore adds them back. While playback is stopped, mouse drags move or
 * resize the focused area through the KAreaEditor state; otherwise they drag the window.
 * Context-menu actions go back to PlayManager or to the size presets.
 */
#include "kshow.h"

#include "ktrace.h"

#include "iframerender.h"
#include "kappconfig.h"
#include "kcontrollernode.h"
#include "kframenode.h"
#include "kframetimer.h"
#include "klogging.h"
#include "kpluginmanager.h"
#include "kprompt.h"
#include "kscenenode.h"
#include "kshowmenu.h"
#include "ktranslation.h"
#include "playmanager.h"
#include "scenerender.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QTimer>

#include <cstdio>

namespace Ky {

// Shared by every caller of instance(). Destroy() deletes it and resets the pointer, so a later
// instance() builds a new window.
KShow* KShow::instance_ = nullptr;

namespace {

constexpr int kFrameInterval = 40;
// Largest width or height, in pixels, that ScreenSizeChange accepts for the preview.
constexpr int kMaxSide = 8192;

// True when ancestor is node itself or one of its parents, found by walking parent() up to the
// root. A null on either side gives false, so callers may pass an empty QPointer.
bool Within(KNode* node, KNode* ancestor)
{
    for (KNode* n = node; n && ancestor; n = n->parent()) {
        if (n == ancestor)
            return true;
    }
    return false;
}

// Accepts sizes from 1×1 up to kMaxSide on each side. For example, 0×64 and 9000×100 are refused,
// while 8192×8192 passes.
bool Previewable(const QSize& size)
{
    return size.width() >= 1 && size.height() >= 1 && size.width() <= kMaxSide &&
           size.height() <= kMaxSide;
}

} // namespace

// Builds the window on first use. The constructor shows it and starts the renderer, so the first
// call has those side effects.
KShow* KShow::instance()
{
    if (!instance_)
        instance_ = new KShow;
    return instance_;
}

// The destructor removes both scenes before the widget goes.
void KShow::Destroy()
{
    delete instance_;
    instance_ = nullptr;
}

// Connects the render-finish signal, language changes and every menu action before Init(), so the
// menu texts and slots exist when the window first appears. Mouse tracking delivers moves without
// a pressed button, which the hover cursors in mouseMoveEvent need.
KShow::KShow() : QWidget(nullptr)
{
    setMouseTracking(true);
    connect(&m_play, &KProgramPlay::SceneRenderFinish, this, &KShow::SceneRenderFinish);
    connect(KTranslation::instance(), &KTranslation::LanguageChanged, this, &KShow::Translate);
    m_menu = new KShowMenu(this);
    // Both loops rely on the enums running densely from 0 to their Count values. PlayAction and
    // ChangeSizeAction later recover the command from the sender's property.
    for (int i = 0; i < KShowMenu::PlayCommandCount; ++i)
        connect(m_menu->playAction(KShowMenu::PlayCommand(i)), &QAction::triggered, this,
                &KShow::PlayAction);
    for (int i = 0; i < KSizePreset::PresetCount; ++i)
        connect(m_menu->presetAction(KSizePreset::Preset(i)), &QAction::triggered, this,
                &KShow::ChangeSizeAction);
    Translate();
    Init();
}

// Clears both scenes from the play object before the m_play member itself is destroyed.
KShow::~KShow()
{
    RemoveOrdinaryScene();
    RemoveGlobalScene();
}

// Shows a frameless 128×128 window, kept on top if the settings ask for it, then creates and
// initializes the renderer on it. If either step fails, it warns and quits, leaving m_ready false.
void KShow::Init()
{
    // The system settings store "Topmost"; "TopMost" is read too, for settings written so.
    KAppConfig::instance();
    bool top = false;
    // Without a settings object the window is not kept on top.
    if (QSettings* settings = KAppConfig::s_setting) {
        const QString key = settings->contains(QStringLiteral("Topmost"))
                                ? QStringLiteral("Topmost")
                                : QStringLiteral("TopMost");
        top = settings->value(key, false).toBool();
    }
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint |
                   (top ? Qt::WindowStaysOnTopHint : Qt::WindowFlags()));
    // The service's frame is all the window shows: no background, no toolkit drawing.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // A placeholder size. The real screen size arrives through ScreenSizeChange when a screen of
    // another size is selected.
    resize(128, 128);
    // Shown before the renderer is created, so InitRenderer gets a visible window and its current
    // width and height.
    show();

    if (!CreateRenderer()) {
        Fail(tr("Create Renderer Fail !Make sure that the system has been installed DirectX9."));
        return;
    }
    if (!InitRenderer(this, width(), height(), kFrameInterval)) {
        Fail(tr("Init Renderer Fail!Make sure that the graphics driver is operating normally."));
        return;
    }
    // With the stepped clock (tests, tools) the play time moves only when it is stepped.
    if (!KFrameTimer::IsStepped())
        StartRenderer();
    // GetD3DDevice fills two values, and only the second is handed to SetDevice, as D3DResume also
    // does.
    quint32 first = 0;
    quint32 second = 0;
    GetD3DDevice(&first, &second);
    SetDevice(second);
    // Set only when every step above succeeded. IsRendererReady reports it.
    m_ready = true;
}

// Warns the user, then queues the quit with a zero timer, so the application ends once control is
// back in the event loop rather than inside Init.
void KShow::Fail(const QString& text)
{
    Prompt::Warning(this, tr("Warning"), text);
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

// ---- State -------------------------------------------------------------------------------

int KShow::GetPlayStatus() const
{
    return m_play.State();
}

void KShow::SetPlayStatus(int status)
{
    m_play.SetState(status);
}

bool KShow::PlayFinish()
{
    return m_play.PlayFinish();
}

void KShow::InitUnfinishList(bool restart)
{
    m_play.InitUnfinishList(restart);
}

KFrameNode* KShow::FocusFrame() const
{
    return m_focus;
}

KSceneNode* KShow::OrdinaryScene() const
{
    return m_play.SceneNode(KProgramPlay::Ordinary);
}

KSceneNode* KShow::GlobalScene() const
{
    return m_play.SceneNode(KProgramPlay::Global);
}

KControllerNode* KShow::Screen() const
{
    return m_screen;
}

int KShow::GlobalLayerCount() const
{
    return m_play.GlobalLayerCount();
}

IFrameRender* KShow::FrameRender(KNode* node, bool global) const
{
    return m_play.Frame(node, global ? KProgramPlay::Global : KProgramPlay::Ordinary);
}

// ---- Scenes ------------------------------------------------------------------------------

void KShow::PauseRender()
{
    // Pauses the global and the ordinary scene, then records the Paused state that D3DLoseDev
    // reads when it saves.
    m_play.Pause(KProgramPlay::Global);
    m_play.Pause(KProgramPlay::Ordinary);
    m_play.SetState(KProgramPlay::Paused);
}

void KShow::AddOrdinaryScene(KNode* node)
{
    m_play.AddScene(node, KProgramPlay::Ordinary);
}

void KShow::AddGlobalScene(KNode* node)
{
    m_play.AddScene(node, KProgramPlay::Global);
}

void KShow::RemoveOrdinaryScene()
{
    m_play.RemoveScene(KProgramPlay::Ordinary);
}

void KShow::RemoveGlobalScene()
{
    m_play.RemoveScene(KProgramPlay::Global);
}

IFrameRender* KShow::AddFrame(KNode* area)
{
    return m_play.AddFrame(area);
}

void KShow::UpdateLayer()
{
    m_play.UpdateLayer();
}

void KShow::StartFrame(KNode* area)
{
    // Does nothing when the area has no renderer in the ordinary scene, which includes a null
    // area.
    if (IFrameRender* renderer = m_play.Frame(area, KProgramPlay::Ordinary))
        renderer->Start();
}

void KShow::SetFocusFrame(KNode* node)
{
    // Accepts any node and climbs to its frame node. Nodes without one, and null, change nothing.
    // m_focus is not set here; SelectNodeChang and mousePressEvent set it.
    KFrameNode* area = node ? node->GetFrameNode() : nullptr;
    if (IFrameRender* renderer = area ? m_play.EnsureFrame(area) : nullptr)
        SetAreaSessionHasFocus(renderer->GetSession());
}

// m_selected is stored even when null, so a device restore or the end of the screen test reselects
// whatever was last chosen.
void KShow::SelectNodeChang(KNode* node)
{
    m_selected = node;
    if (!node)
        return;
    KControllerNode* screen = node->GetScreenNode();
    KSceneNode* program = node->GetSceneNode();
    KFrameNode* area = node->GetFrameNode();
    const KLevel level = node->Level();
    // A node outside any screen changes nothing beyond m_selected.
    if (!screen)
        return;
    if (screen != m_screen) {
        // m_screen is not updated on this path. The next call therefore takes this branch again
        // and, with the sizes now equal, moves the window to the screen.
        if (screen->size() != size()) {
            RemoveOrdinaryScene();
            // The restore message of the render service comes back here at the new size.
            ScreenSizeChange(screen->size());
            return;
        }
        m_screen = screen;
        move(screen->GetPos());
        SwitchAlphaFun(KPluginManager::instance()->SuportAlphaBlend(screen));
    }
    bool sceneChanged = false;
    // A new program clears the focus before the scene is swapped, because the old focused area
    // belonged to the removed scene.
    if (program != OrdinaryScene()) {
        RemoveOrdinaryScene();
        m_focus = nullptr;
        AddOrdinaryScene(program);
        sceneChanged = true;
    }
    // Keeps the previous focus so its renderer can be restarted once the focus moves away from it.
    KFrameNode* old = m_focus;
    if (area) {
        SetFocusFrame(area);
    } else {
        CancelAreaSessionHasFocus();
        if (old)
            StartFrame(old);
        m_focus = nullptr;
    }
    switch (level) {
    // Selecting a screen itself leaves no ordinary scene shown.
    case LEVEL_SCREEN:
        RemoveOrdinaryScene();
        break;
    case LEVEL_AREA:
        // A scene added in this call is not started again. In an unchanged scene, the area's
        // renderer restarts.
        if (!sceneChanged)
            StartFrame(area);
        if (old && area != old)
            StartFrame(old);
        m_focus = area;
        break;
    case LEVEL_CONTENT:
        // The content index is the node's position among the area's children; for example, the
        // third child gives 2. With no area the index is -1.
        if (IFrameRender* renderer = m_play.Frame(area, KProgramPlay::Ordinary))
            renderer->ShowContent(area ? int(area->children().indexOf(node)) : -1);
        if (old && area != old)
            StartFrame(old);
        m_focus = area;
        break;
    default:
        break;
    }
}

// Handles a node leaving the tree. A removed program, or any of its ancestors, drops the whole
// ordinary scene. A removed area drops only its renderer. A removed content item tells its area's
// renderer that the content changed.
void KShow::RemoveNode(KNode* node)
{
    if (!node)
        return;
    const KLevel level = node->Level();
    // Within(scene, node) is true when node is the scene or any ancestor of it, such as its
    // screen.
    if (Within(OrdinaryScene(), node)) {
        RemoveOrdinaryScene();
    } else if (level == LEVEL_AREA && m_play.Frame(node, KProgramPlay::Ordinary)) {
        m_play.DropFrame(node);
    } else if (level == LEVEL_CONTENT) {
        if (IFrameRender* renderer = m_play.Frame(node->GetFrameNode(), KProgramPlay::Ordinary))
            renderer->ContentChanged();
    }
    // Nothing may keep showing or pointing at a node that leaves the tree, also when one of
    // its ancestors (a screen, a program) is what is removed.
    if (Within(GlobalScene(), node))
        RemoveGlobalScene();
    if (Within(m_savedOrdinary, node))
        m_savedOrdinary = nullptr;
    if (Within(m_savedGlobal, node))
        m_savedGlobal = nullptr;
    if (Within(m_focus, node)) {
        CancelAreaSessionHasFocus();
        m_focus = nullptr;
    }
    // Nor may a later restore bring it back as the selection.
    if (Within(m_selected, node))
        m_selected = nullptr;
}

void KShow::AreaPlayFinish(quint32 frameId, int pictureIndex)
{
    m_play.AreaPlayFinish(frameId, pictureIndex);
}

// ---- Device and window -------------------------------------------------------------------

void KShow::D3DLoseDev()
{
    // Drops the device handle first. It remembers the ordinary scene only when it was running or
    // paused, and the global scene in any state, so D3DResume can add them again. Both scenes are
    // then removed.
    SetDevice(0);
    // A second loss before the restore keeps what the first one saved.
    if (!m_savedOrdinary) {
        const int state = m_play.State();
        if (state == KProgramPlay::Running || state == KProgramPlay::Paused)
            m_savedOrdinary = OrdinaryScene();
        m_savedGlobal = GlobalScene();
        // Makes D3DResume pause the re-added scenes again.
        m_savedPaused = state == KProgramPlay::Paused;
    }
    RemoveOrdinaryScene();
    RemoveGlobalScene();
}

// Takes the new device and adds back the saved scenes and pause state. If stopped, it reapplies
// the selection; otherwise it resets the unfinished list. The saved pointers are cleared
// afterwards, so the next loss saves afresh.
void KShow::D3DResume()
{
    quint32 first = 0;
    quint32 second = 0;
    GetD3DDevice(&first, &second);
    SetDevice(second);
    if (m_savedOrdinary) {
        // Any ordinary scene still present is removed first, so the saved one is not added twice.
        RemoveOrdinaryScene();
        AddOrdinaryScene(m_savedOrdinary);
    }
    if (m_savedGlobal)
        AddGlobalScene(m_savedGlobal);
    if (m_savedPaused) {
        PauseRender();
        m_savedPaused = false;
    }
    if (PlayManager::instance()->GetPlayStatus() == PlayManager::Stopped)
        SelectNodeChang(m_selected);
    else if (m_savedOrdinary)
        m_play.InitUnfinishList(false); // the pass under way counts again from here
    m_savedOrdinary = nullptr;
    m_savedGlobal = nullptr;
    // The focus is restored last, after the scenes exist again, for a selection inside an area.
    if (m_selected && m_selected->GetFrameNode())
        SetFocusFrame(m_selected);
}

// The device is dropped before UpdateWindowSize, so the shown scenes are saved and come back with
// D3DResume when the service reports the restore.
void KShow::ScreenSizeChange(const QSize& size)
{
    if (!Previewable(size)) {
        qCWarning(lcPlayback) << "the preview cannot show a screen of" << size;
        return;
    }
    QPoint p = pos();
    const QScreen* desktop = QGuiApplication::primaryScreen();
    // Without a primary screen, a 1024×768 desktop is assumed.
    const QRect available = desktop ? desktop->availableGeometry() : QRect(0, 0, 1024, 768);
    const int Wa = available.width();
    const int Ha = available.height();
    // For example, width 1920 at x -100 on a 2560-wide desktop ends at 1820 < 2560, so x becomes
    // 0. Width 3000 at x -100 ends at 2900 and keeps its place. Any x past the right edge also
    // resets to 0.
    if ((p.x() < 0 && p.x() + size.width() < Wa) || p.x() > Wa)
        p.setX(0);
    if ((p.y() < 0 && p.y() + size.height() < Ha) || p.y() > Ha)
        p.setY(0);
    move(p);
    // The screen node stores the corrected position, so the next selection of that screen moves
    // the window there.
    if (m_screen)
        m_screen->SetPos(pos());
    resize(size);
    show();
    D3DLoseDev();
    UpdateWindowSize(size.width(), size.height());
}

void KShow::TopMost(bool on)
{
    // When the flag already matches, the native window is not rebuilt.
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on)
        return;
    // Changing the flag makes a new native window: keep the place and size, and do not take
    // the focus from the main window.
    const QRect geometry = this->geometry();
    const bool visible = isVisible();
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    setGeometry(geometry);
    if (visible)
        show();
    setAttribute(Qt::WA_ShowWithoutActivating, false);
}

// Entering clears both scenes and the focus session. Leaving reapplies the selection when stopped;
// otherwise it resumes playback through PlayManager.
void KShow::EnterScreenTest(bool enter)
{
    qCDebug(lcPlayback) << "EnterScreenTest" << enter;
    if (enter) {
        RemoveGlobalScene();
        RemoveOrdinaryScene();
        CancelAreaSessionHasFocus();
        return;
    }
    if (PlayManager::instance()->GetPlayStatus() == PlayManager::Stopped)
        SelectNodeChang(m_selected);
    else
        PlayManager::instance()->Play();
}

bool KShow::event(QEvent* event)
{
    // Every event is first offered to m_play, which classifies render-service messages. Device
    // loss and restore are handled here, and the event still goes on to QWidget::event.
    switch (m_play.HandleEvent(event)) {
    case KProgramPlay::Event::DeviceLost:
        KY_TRACE("D3DLoseDev\n");
        D3DLoseDev();
        break;
    case KProgramPlay::Event::DeviceRestored:
        KY_TRACE("D3DResume\n");
        D3DResume();
        break;
    case KProgramPlay::Event::Area:
    case KProgramPlay::Event::Other:
        break;
    }
    // A Control or button release after deactivation is not seen here, so both flags are cleared.
    // Otherwise the next mouse move would still drag the window.
    if (event->type() == QEvent::WindowDeactivate) {
        m_editor.control = false;
        m_editor.pressed = false;
    }
    return QWidget::event(event);
}

void KShow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QImage frame = CaptureRenderFrame();
    // The frame is the whole sign, opaque: a copy, not a blend.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (!frame.isNull())
        painter.drawImage(0, 0, frame);
    // Between a resize and the restore the frame may be smaller: the rest is an unlit sign.
    const QRect shown = frame.isNull() ? QRect() : frame.rect();
    if (!shown.contains(rect())) {
        const QRegion rest = QRegion(rect()).subtracted(shown);
        for (const QRect& r : rest)
            painter.fillRect(r, Qt::black);
    }
    // Fires only for a frame of the current screen's size. m_probe is cleared first, so repaints
    // before the quit print nothing more.
    if (m_probe && m_screen && frame.size() == m_screen->size()) {
        m_probe = false;
        std::fputs("startup-probe: first frame\n", stdout);
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
}

void KShow::closeEvent(QCloseEvent* event)
{
    // The preview lives as long as the main window; the operator cannot close it.
    event->ignore();
}

// ---- Area editing ------------------------------------------------------------------------

bool KShow::Editing() const
{
    // Area editing is allowed only while PlayManager reports Stopped.
    return PlayManager::instance()->GetPlayStatus() == PlayManager::Stopped;
}

// Checks only direct children of the shown program, in child order, so overlapping areas resolve
// to the earlier child.
KFrameNode* KShow::FindSelectFrame(const QPoint& point) const
{
    KSceneNode* program = OrdinaryScene();
    if (!program)
        return nullptr;
    for (KNode* child : program->children()) {
        auto* area = qobject_cast<KFrameNode*>(child);
        if (area && area->Rect().contains(point))
            return area;
    }
    return nullptr;
}

// Sets m_editor.zone from where the point falls on the focused area's rectangle. The press and
// move handlers read that zone to choose between moving and resizing.
void KShow::ChangeCursor(const QPoint& point)
{
    if (!m_focus) {
        m_editor.zone = KAreaEditor::NoDrag;
        setCursor(Qt::ArrowCursor);
        return;
    }
    m_editor.zone = KAreaEditor::HitZone(m_focus->Rect(), point);
    // A locked area cannot be resized, so its edges show no resize cursor.
    if (m_editor.zone == KAreaEditor::Interior || !m_focus->LockArea())
        setCursor(KAreaEditor::ZoneCursor(m_editor.zone));
}

void KShow::ChangeAreaLocation(const QPoint& point)
{
    if (m_focus)
        m_focus->SetRect(m_editor.Move(m_focus->Rect(), point));
}

void KShow::ChangeAreaSize(const QPoint& point)
{
    if (m_focus)
        m_focus->SetRect(
            m_editor.Resize(m_focus->Rect(), m_editor.zone, point, m_focus->MinSize()));
}

// dragOffset, taken at the press, keeps the grabbed point under the cursor. The screen node
// follows the new position.
void KShow::MoveWindow(const QPoint& globalPosition)
{
    move(globalPosition - m_editor.dragOffset);
    if (m_screen)
        m_screen->SetPos(pos());
}

void KShow::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    m_editor.pressed = true;
    m_editor.lastPosition = point;
    // Offset from the frame's top-left corner to the cursor in global coordinates, used by
    // MoveWindow.
    m_editor.dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    m_editor.zone = KAreaEditor::NoDrag;
    // With Control held or playback running, the press only prepares a window drag; no area is
    // picked.
    const bool control = m_editor.control || event->modifiers().testFlag(Qt::ControlModifier);
    if (control || !Editing()) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    // A press outside the focused area selects the area under the point and announces it through
    // NodeActive. A press on empty space keeps the old focus.
    if (!m_focus || !m_focus->Rect().contains(point)) {
        if (KFrameNode* area = FindSelectFrame(point)) {
            m_focus = area;
            Q_EMIT NodeActive(area);
        }
    }
    if (!m_focus)
        return;
    // Only a press inside the focused area can start a move or resize. Outside it, the zone stays
    // NoDrag and the drag moves the window.
    if (m_focus->Rect().contains(point))
        ChangeCursor(point);
    else
        m_editor.zone = KAreaEditor::NoDrag;
    if (m_editor.zone == KAreaEditor::Interior)
        setCursor(Qt::SizeAllCursor);
    else if (m_editor.zone == KAreaEditor::NoDrag)
        setCursor(Qt::ArrowCursor);
}

void KShow::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    const QPoint point = event->position().toPoint();
    const QPoint global = event->globalPosition().toPoint();
    const bool control = m_editor.control || event->modifiers().testFlag(Qt::ControlModifier);
    if (control || !Editing()) {
        setCursor(Qt::ArrowCursor);
        if (m_editor.pressed)
            MoveWindow(global);
        return;
    }
    // Hover cursors update only with no button down, so the zone chosen at the press stays fixed
    // through the drag.
    if (m_focus && !m_focus->LockArea() && !m_editor.pressed)
        ChangeCursor(point);
    if (!m_editor.pressed)
        return;
    KSceneNode* program = OrdinaryScene();
    if (m_focus && program && m_editor.zone != KAreaEditor::NoDrag) {
        const QSize content = program->ContentSize();
        // A full-size area cannot move: dragging it drags the window.
        if (m_focus->Size() == content && m_editor.zone == KAreaEditor::Interior) {
            MoveWindow(global);
            return;
        }
        // Hands the editor the program's content size and frame height before each Move or Resize.
        m_editor.SetRegion(content, program->FrameHeight());
        if (m_editor.zone == KAreaEditor::Interior)
            ChangeAreaLocation(point);
        else if (!m_focus->LockArea())
            ChangeAreaSize(point);
        return;
    }
    MoveWindow(global);
}

void KShow::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // Ends any drag. While editing, the cursor is recomputed for the release point.
    m_editor.pressed = false;
    if (Editing())
        ChangeCursor(event->position().toPoint());
}

void KShow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Control)
        m_editor.control = true;
    event->ignore();
}

void KShow::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Control)
        m_editor.control = false;
    event->ignore();
}

void KShow::contextMenuEvent(QContextMenuEvent* event)
{
    // Refreshes the enabled actions on each opening, from the play status, whether the current
    // screen has child nodes, and whether an area has focus.
    KControllerNode* screen = m_screen;
    m_menu->Update(PlayManager::instance()->GetPlayStatus(),
                   screen && !screen->children().isEmpty(), m_focus != nullptr);
    m_menu->menu()->popup(event->globalPos());
}

void KShow::Translate()
{
    m_menu->Translate();
}

void KShow::PlayAction()
{
    PlayManager* manager = PlayManager::instance();
    // A sender without a play tag gives -1 and falls to the default case.
    switch (KShowMenu::PlayCommandOf(sender())) {
    case KShowMenu::Play:
        manager->Play();
        break;
    case KShowMenu::Pause:
        manager->Pause();
        break;
    case KShowMenu::Stop:
        manager->Stop();
        break;
    case KShowMenu::PlayNext:
        manager->PlayNext();
        break;
    case KShowMenu::PlayPrevious:
        manager->PlayPrevious();
        break;
    default:
        break;
    }
}

void KShow::ChangeSizeAction()
{
    const int preset = KShowMenu::PresetOf(sender());
    // Missing or out-of-range values, such as -1 from an untagged sender, are ignored.
    if (preset >= 0 && preset < KSizePreset::PresetCount)
        ApplyPreset(KSizePreset::Preset(preset));
}

void KShow::ApplyPreset(KSizePreset::Preset preset)
{
    // Needs both a focused area and a shown program. KSizePreset::Apply takes the program's frame
    // height as the border.
    KSceneNode* program = OrdinaryScene();
    if (!m_focus || !program)
        return;
    // Presets place the area even when it is locked.
    m_focus->SetRect(KSizePreset::Apply(preset, m_focus->Rect(), program->ContentSize(),
                                        program->FrameHeight()));
}

void KShow::HFullScreen()
{
    ApplyPreset(KSizePreset::HorizontallyFull);
}

void KShow::VFullScreen()
{
    ApplyPreset(KSizePreset::VerticallyFull);
}

void KShow::FullScreen()
{
    ApplyPreset(KSizePreset::FullScreen);
}

} // namespace Ky
