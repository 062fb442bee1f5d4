/*
 * Shows the projects as a tree view over KModel, one top-level row per screen, and owns the
 * actions of the context menu and the button bar. The constructor builds the model over the given
 * data access, hands it to the shared generator and creates KTreeCommands, to which the file
 * commands are passed on. Activated is where the selection is announced and copy, paste, move and
 * delete are enabled for the current node; selecting, renaming, moving, pasting and removing all
 * end there. Copy keeps a serialized node with its level and screen size, and CanPasteOn decides
 * where it fits.
 */
#include "ktreewidget.h"

#include "inodeplugin.h"
#include "kappconfig.h"
#include "kcontrollernode.h"
#include "kgenerator.h"
#include "klogging.h"
#include "kmodel.h"
#include "knode.h"
#include "knodeinserter.h"
#include "kpluginmanager.h"
#include "kprompt.h"
#include "ktrace.h"
#include "ktranslation.h"
#include "ktreecommands.h"
#include "kxmldataaccess.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QTimer>
#include <QUrl>

namespace Ky {

// Made on the first instance() call and deleted by Destroy.
KTreeWidget* KTreeWidget::instance_ = nullptr;

namespace {

// The local files among dropped URLs; empty when the drag carries none.
QStringList LocalFiles(const QMimeData* data)
{
    // Only local files count; other URLs, such as web links, are skipped.
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    return files;
}

} // namespace

KTreeWidget* KTreeWidget::instance()
{
    // The first call builds the tree over a new XML data access; later calls return the same
    // widget.
    if (!instance_)
        instance_ = new KTreeWidget(new KXmlDataAccess);
    return instance_;
}

void KTreeWidget::Destroy()
{
    delete instance_;
    // Reset so a later instance() builds a fresh tree.
    instance_ = nullptr;
}

KTreeWidget::KTreeWidget(IDataAccess* access) : m_access(access)
{
    header()->hide();
    // Parented to the widget, yet deleted explicitly in the destructor.
    m_model = new KModel(this);
    m_model->SetDataAccess(access);
    setModel(m_model);
    // KTreeCommands's constructor also wires the U-disk dialog to the shared generator.
    m_commands = new KTreeCommands(this);
    // The shared generator works on this model until the destructor takes it back.
    KGenerator::instance()->set_model(m_model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setAcceptDrops(true);
    // Editing starts only by the edit key or Rename, not by clicking.
    setEditTriggers(QAbstractItemView::EditKeyPressed);

    m_menu = new QMenu(this);
    // Connections use SIGNAL/SLOT strings; m_newScreen is tied to the NewScreen signal, so
    // triggering it simply re-emits that signal.
    m_close = MakeAction(":/images/close.png", SLOT(OnClose()));
    m_send = MakeAction(":/images/send.png", SLOT(Send()));
    // Rename has no icon.
    m_rename = MakeAction(nullptr, SLOT(Rename()));
    m_delete = MakeAction(":/images/delete.png", SLOT(removeOne()));
    m_copy = MakeAction(":/images/copy.png", SLOT(Copy()));
    m_paste = MakeAction(":/images/paste.png", SLOT(Paste()));
    m_moveUp = MakeAction(":/images/up.png", SLOT(MoveUp()));
    m_moveDown = MakeAction(":/images/down.png", SLOT(MoveDown()));
    m_newScreen = MakeAction(":/images/screen_new.png", SIGNAL(NewScreen()));
    m_addSourceFile = MakeAction(":/images/SourceFile.png", SLOT(AddSourceFile()));
    // These stay disabled until Activated sees a current node.
    for (QAction* action : {m_copy, m_paste, m_moveUp, m_moveDown, m_delete})
        action->setEnabled(false);
    FillPluginActions();

    // Texts are set now and again on every language change.
    connect(KTranslation::instance(), &KTranslation::LanguageChanged, this,
            &KTreeWidget::Translate);
    connect(m_model, &KModel::refreshLevel, this, &KTreeWidget::RefreshLevel);
    // A finished rename is a change of the current node as the panels see it.
    connect(itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this] { Activated(currentIndex()); });
    Translate();
}

KTreeWidget::~KTreeWidget()
{
    // Nobody is told about a selection that goes away with the whole tree.
    blockSignals(true);
    // The view is detached first, so it stops using the model before the model is deleted.
    setModel(nullptr);
    // The generator's model is cleared only when it is still this tree's model.
    KGenerator* generator = KGenerator::existing();
    if (generator && generator->model() == m_model)
        generator->set_model(nullptr);
    delete m_commands;
    delete m_model; // and the persistence object, which it owns
}

QAction* KTreeWidget::MakeAction(const char* icon, const char* slot)
{
    auto* action = new QAction(this);
    // An icon of a missing resource would draw nothing; the text stands in for it.
    if (icon && QFile::exists(QString::fromLatin1(icon)))
        action->setIcon(QIcon(QString::fromLatin1(icon)));
    // With string-based connect a wrong slot name fails only at run time, with a Qt warning.
    connect(action, SIGNAL(triggered()), this, slot);
    return action;
}

void KTreeWidget::FillPluginActions()
{
    KPluginManager* plugins = KPluginManager::instance();
    // Kinds that work on files are reached by adding source files, not by an add action.
    auto fill = [this](const QList<INodePlugin*>& list, QList<QAction*>& actions, const char* slot,
                       bool fileKinds) {
        for (INodePlugin* plugin : list) {
            // With fileKinds false, plugins that have a suffix get no action; with true, as for
            // new-file plugins, every plugin gets one.
            if (!fileKinds && !plugin->SupportSuffix().isEmpty())
                continue;
            QAction* action = MakeAction(nullptr, slot);
            action->setIcon(plugin->icon());
            // The data is the plugin type; CreateNode, NewNode, Translate and ContextMenu read it
            // back.
            action->setData(plugin->type());
            actions << action;
        }
    };
    fill(plugins->GetScenePlugin(), m_programActions, SLOT(CreateNode()), false);
    fill(plugins->GetFramePlugin(), m_areaActions, SLOT(CreateNode()), false);
    fill(plugins->GetContentPlugin(), m_contentActions, SLOT(CreateNode()), false);
    fill(plugins->GetOverrideNewFilePlugin(), m_newFileActions, SLOT(NewNode()), true);
}

void KTreeWidget::Translate()
{
    const KTranslation* translation = KTranslation::instance();
    m_close->setText(translation->translate("KTreeWidget", "Close"));
    m_send->setText(translation->translate("KTreeWidget", "Send"));
    m_rename->setText(translation->translate("KTreeWidget", "Rename"));
    m_delete->setText(translation->translate("KTreeWidget", "Delete"));
    m_copy->setText(translation->translate("KTreeWidget", "Copy"));
    m_paste->setText(translation->translate("KTreeWidget", "Paste"));
    m_moveUp->setText(translation->translate("KTreeWidget", "Move Up"));
    m_moveDown->setText(translation->translate("KTreeWidget", "Move Down"));
    // These two texts come from tr rather than from KTranslation.
    m_newScreen->setText(tr("New Screen"));
    m_addSourceFile->setText(tr("SourceFile"));
    KPluginManager* plugins = KPluginManager::instance();
    auto name = [plugins](QAction* action) {
        INodePlugin* plugin = plugins->GetPlugin(action->data().toString());
        // An action whose plugin is not found shows its type string instead of a name.
        return plugin ? plugin->name() : action->data().toString();
    };
    for (const QList<QAction*>* list : {&m_programActions, &m_areaActions, &m_contentActions}) {
        for (QAction* action : *list)
            action->setText(tr("Add %1").arg(name(action)));
    }
    for (QAction* action : std::as_const(m_newFileActions))
        action->setText(tr("New %1").arg(name(action)));
}

KNode* KTreeWidget::CurrentNode() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? m_model->NodeFromIndex(index) : nullptr;
}

QList<KControllerNode*> KTreeWidget::Screens() const
{
    QList<KControllerNode*> screens;
    // Only direct children of the root that are KControllerNode count, in row order.
    for (KNode* node : m_model->root()->children()) {
        if (auto* screen = qobject_cast<KControllerNode*>(node))
            screens << screen;
    }
    return screens;
}

QWidget* KTreeWidget::Owner()
{
    QWidget* workbench = KAppConfig::instance()->GetWorkbench();
    // Prompts are parented to the workbench when one is registered, otherwise to the tree.
    return workbench ? workbench : this;
}

void KTreeWidget::SelectNode(KNode* node)
{
    // The invisible root is never selected.
    if (!node || node == m_model->root())
        return;
    const QModelIndex index = m_model->IndexFromNode(node);
    // Every ancestor is expanded so the node is visible.
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        expand(up);
    // Setting the index that is already current would not trigger currentChanged, so Activated is
    // called directly to refresh the actions and tell listeners again.
    if (index == currentIndex())
        Activated(index);
    else
        setCurrentIndex(index);
}

bool KTreeWidget::CanPasteOn(KNode* node) const
{
    if (m_clipboard.isEmpty() || !node || node == m_model->root())
        return false;
    const int level = node->Level();
    // The copy fits either at the target's own level, going after it, or one level deeper, going
    // inside it.
    if (m_clipboardLevel != level && m_clipboardLevel != level + 1)
        return false;
    KControllerNode* screen = node->GetScreenNode();
    // The target's screen must be at least as wide and as tall as the copy's screen; a copy
    // without a screen has size -1x-1 and fits any screen.
    return screen && screen->Width() >= m_clipboardSize.width() &&
           screen->Height() >= m_clipboardSize.height();
}

void KTreeWidget::Activated(const QModelIndex& index)
{
    if (!m_delete)
        return; // the view reports a current item while it is being built
    KNode* node = index.isValid() ? m_model->NodeFromIndex(index) : nullptr;
    // Listeners hear of every call, even when the node is the same as before.
    Q_EMIT SelectedNodeChanged(node);
    for (QAction* action : {m_copy, m_paste, m_moveUp, m_moveDown, m_delete})
        action->setEnabled(false);
    if (!node)
        return;
    m_delete->setEnabled(true);
    // Screens can be deleted but not copied or moved; other nodes move up unless first and down
    // unless last among their siblings.
    if (node->Level() != LEVEL_SCREEN) {
        m_copy->setEnabled(true);
        const int last = int(m_model->rowCount(index.parent())) - 1;
        m_moveUp->setEnabled(index.row() > 0);
        m_moveDown->setEnabled(index.row() < last);
    }
    m_paste->setEnabled(CanPasteOn(node));
}

void KTreeWidget::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // The base class updates the view first; then actions and listeners follow.
    QTreeView::currentChanged(current, previous);
    Activated(current);
}

void KTreeWidget::OnNodeActivate(KNode* node)
{
    SelectNode(node);
}

void KTreeWidget::RefreshLevel()
{
    Activated(currentIndex());
    // Actions are refreshed for the current node before listeners learn the layers changed.
    Q_EMIT LayersChanged();
}

KNode* KTreeWidget::InsertNode(const QString& type, bool call_add, const QSize& screen_size)
{
    KY_TRACE("InsertNode typ[%s]\n", qPrintable(type));
    INodePlugin* plugin = KPluginManager::instance()->GetPlugin(type);
    // An unknown type inserts nothing.
    if (!plugin)
        return nullptr;
    KNodeInserter inserter(m_model);
    // KNodeInserter places the node relative to the current node.
    KNode* node = inserter.InsertNode(type, call_add, screen_size, CurrentNode());
    if (!node)
        return nullptr;
    // A new screen gets a project path chosen against every other open screen, and its name from
    // that file's base name; a path ending in name.boo names it name.
    if (plugin->level() == LEVEL_SCREEN) {
        if (KControllerNode* screen = node->GetScreenNode()) {
            QList<KNode*> others;
            for (KControllerNode* open : Screens()) {
                if (open != screen)
                    others << open;
            }
            const QString path = KNodeInserter::NewProjectPath(plugin->name(), others);
            screen->SetFilePath(path);
            screen->set_name(QFileInfo(path).completeBaseName());
        }
    }
    SelectNode(node);
    Q_EMIT LayersChanged();
    return node;
}

void KTreeWidget::CreateNode()
{
    // The plugin type comes from the triggering action's data; CreateNode passes call_add false,
    // NewNode true.
    if (auto* action = qobject_cast<QAction*>(sender()))
        InsertNode(action->data().toString(), false);
}

void KTreeWidget::NewNode()
{
    if (auto* action = qobject_cast<QAction*>(sender()))
        InsertNode(action->data().toString(), true);
}

KNode* KTreeWidget::CreateScreen(const QString& pluginType, const QString& model, const QSize& size,
                                 const QPoint& pos, const QString& deviceId,
                                 const QString& deviceName)
{
    // The requested size goes to the inserter as well as to SetSize below.
    KNode* node = InsertNode(pluginType, false, size);
    KControllerNode* screen = node ? node->GetScreenNode() : nullptr;
    if (!screen)
        return nullptr;
    // The device is associated only when its ID begins with the model and a dash; an empty model
    // associates none.
    if (!model.isEmpty() && deviceId.startsWith(model + QLatin1Char('-')))
        screen->SetDevAssociation({DevInfo{deviceName, deviceId}});
    screen->SetDeviceModel(model);
    // The old size given is 0x0.
    screen->SetSize(size, QSize(0, 0));
    screen->SetPos(pos);
    SelectNode(node);
    Q_EMIT ScreenPlaced(pos);
    return node;
}

void KTreeWidget::SetScreenInfo(const ScreenSettingInfo& info)
{
    const QSize size(info.width, info.height);
    const QPoint pos(info.x, info.y);
    // editing changes the current screen; otherwise a new screen is made with the given plugin and
    // device.
    if (info.editing)
        EditScreen(info.model, size, pos);
    else
        CreateScreen(info.plugin_type, info.model, size, pos, info.device_id, info.device_name);
}

void KTreeWidget::EditScreen(const QString& model, const QSize& size, const QPoint& pos)
{
    KNode* current = CurrentNode();
    KControllerNode* screen = current ? current->GetScreenNode() : nullptr;
    if (!screen)
        return;
    // When the model changes, the old model's devices go first, then the size is set, then the
    // controller change and the removal of unsupported kinds follow.
    const bool modelChanged = screen->GetDeviceModel() != model;
    if (modelChanged)
        m_commands->KeepDevicesOf(screen, model);
    if (size != screen->size()) {
        screen->SetSize(size, screen->size());
        Q_EMIT ScreenSizeChange(size);
    }
    if (modelChanged) {
        screen->SetDeviceModel(model);
        screen->ControllerChange();
        m_commands->DropUnsupported(screen, model);
    }
    screen->SetPos(pos);
    Q_EMIT ScreenPlaced(pos);
    // If nothing is current after the pruning, the screen itself is selected.
    SelectNode(CurrentNode() ? CurrentNode() : screen);
}

void KTreeWidget::Rename()
{
    // Opens the editor on the current item; closeEditor then triggers Activated.
    if (currentIndex().isValid())
        edit(currentIndex());
}

void KTreeWidget::removeOne()
{
    if (KNode* node = CurrentNode()) {
        // OnRemoveOne asks first; AfterRemoval runs whether or not the operator confirmed.
        OnRemoveOne(node);
        AfterRemoval();
    }
}

void KTreeWidget::AfterRemoval()
{
    // A tree left without a current item reports RemoveAll.
    if (currentIndex().isValid())
        Activated(currentIndex());
    else
        Q_EMIT RemoveAll();
}

void KTreeWidget::OnRemoveOne(KNode* node)
{
    if (!node || node == m_model->root())
        return;
    // Nothing changes unless the operator confirms.
    if (!KAppConfig::instance()->QueryDelete(tr("Delete %1 ?").arg(node->name()), Owner()))
        return;
    // Marked deleted and announced before its model row is removed, while the index can still be
    // found.
    node->Delete();
    Q_EMIT RemoveNode(node);
    const QModelIndex index = m_model->IndexFromNode(node);
    m_model->removeRows(index.row(), 1, index.parent());
}

void KTreeWidget::Copy()
{
    KNode* node = CurrentNode();
    if (!node)
        return;
    QByteArray data;
    // The data access serializes the node; the clipboard changes only on success, so a failed copy
    // keeps the previous one.
    if (const KStatus written = m_access->WriteNode(node, data); !written) {
        Prompt::Warning(Owner(), tr("Warning"), written.error());
        return;
    }
    m_clipboard = data;
    m_clipboardLevel = node->Level();
    m_clipboardType = node->Type();
    KControllerNode* screen = node->GetScreenNode();
    // A node without a screen stores -1x-1, which fits every screen in CanPasteOn.
    m_clipboardSize = screen ? screen->size() : QSize(-1, -1);
    // Paste is re-evaluated for the node just copied, which may itself be a paste target.
    m_paste->setEnabled(CanPasteOn(node));
}

void KTreeWidget::Paste()
{
    KNode* target = CurrentNode();
    // The same rule that enables the command: a stale shortcut pastes nothing that does
    // not fit.
    if (!CanPasteOn(target))
        return;
    // A fresh node is read from the bytes each time, so one clipboard can be pasted many times.
    KResult<KNode*> read = m_access->ReadNode(m_clipboard, nullptr);
    if (!read) {
        Prompt::Warning(Owner(), tr("Warning"), read.error());
        return;
    }
    KNode* copy = read.value();
    KNode* parent = target;
    int row = 0;
    // Same level: the copy goes right after the target among its siblings; otherwise it becomes
    // the target's first child.
    if (copy->Level() == target->Level()) {
        parent = target->parent();
        row = int(parent->children().indexOf(target)) + 1;
    }
    m_model->insertRows(row, copy, parent);
    SelectNode(copy);
    // RefreshLevel runs from the event loop shortly after, not during this call.
    QTimer::singleShot(2, this, &KTreeWidget::RefreshLevel);
}

void KTreeWidget::MoveUp()
{
    Move(true);
}

void KTreeWidget::MoveDown()
{
    Move(false);
}

void KTreeWidget::Move(bool up)
{
    const QModelIndex index = currentIndex();
    KNode* node = CurrentNode();
    // Screens are never moved.
    if (!node || node->Level() == LEVEL_SCREEN)
        return;
    const int last = m_model->rowCount(index.parent()) - 1;
    // Moving past either end does nothing, matching the disabled actions.
    if (up ? index.row() <= 0 : index.row() >= last)
        return;
    if (up)
        m_model->MoveUp(index);
    else
        m_model->MoveDown(index);
    // Selected again because the move changed its row.
    SelectNode(node);
    RefreshLevel();
}

bool KTreeWidget::HasScreenOrWarn()
{
    KNode* node = CurrentNode();
    if (node && node->GetScreenNode())
        return true;
    Prompt::Warning(Owner(), tr("Warning"), tr("Please Create A Screen First!"));
    return false;
}

void KTreeWidget::Send()
{
    // Sends every open screen.
    if (HasScreenOrWarn())
        m_commands->Send(false);
}

void KTreeWidget::SendCurrentScreen()
{
    // Sends only the current screen.
    if (HasScreenOrWarn())
        m_commands->Send(true);
}

void KTreeWidget::ExportUsb()
{
    if (HasScreenOrWarn())
        m_commands->ExportUsb();
}

KExportUsb* KTreeWidget::ExportUsbDialog() const
{
    return m_commands->ExportUsbDialog();
}

void KTreeWidget::DeviceAssociate()
{
    if (HasScreenOrWarn())
        m_commands->DeviceAssociate();
}

QMenu* KTreeWidget::ContextMenu()
{
    // The menu is rebuilt from the shared actions on each call.
    m_menu->clear();
    KNode* node = CurrentNode();
    // Empty space offers only New Screen.
    if (!node) {
        m_menu->addAction(m_newScreen);
        return m_menu;
    }
    const QModelIndex index = currentIndex();
    auto addAll = [this](const QList<QAction*>& actions) {
        for (QAction* action : actions)
            m_menu->addAction(action);
    };
    // Kinds the screen's controller model cannot play are offered but disabled.
    KPluginManager* plugins = KPluginManager::instance();
    // With no screen above, the model is empty and SuportController decides on that.
    const QString model =
        node->GetScreenNode() ? node->GetScreenNode()->GetDeviceModel() : QString();
    for (const QList<QAction*>* list :
         {&m_programActions, &m_areaActions, &m_contentActions, &m_newFileActions}) {
        for (QAction* action : *list)
            action->setEnabled(plugins->SuportController(action->data().toString(), model));
    }
    if (node->Level() == LEVEL_SCREEN) {
        m_menu->addActions({m_rename, m_delete, m_newScreen});
        addAll(m_programActions);
        m_menu->addActions({m_send, m_close});
    } else {
        m_menu->addActions({m_rename, m_delete});
        const KLevel level = node->Level();
        if (level == LEVEL_PROGRAM) {
            addAll(m_programActions);
            addAll(m_areaActions);
        } else if (level == LEVEL_AREA) {
            addAll(m_areaActions);
            addAll(m_newFileActions);
            addAll(m_contentActions);
        } else if (level == LEVEL_CONTENT) {
            addAll(m_newFileActions);
            addAll(m_contentActions);
        }
        // Move entries appear only where a move is possible.
        const int last = m_model->rowCount(index.parent()) - 1;
        if (index.row() > 0)
            m_menu->addAction(m_moveUp);
        if (index.row() < last)
            m_menu->addAction(m_moveDown);
        m_menu->addAction(m_copy);
    }
    if (CanPasteOn(node))
        m_menu->addAction(m_paste);
    return m_menu;
}

void KTreeWidget::contextMenuEvent(QContextMenuEvent* event)
{
    // Right-clicking an item makes it current first, so the menu is built for it.
    const QModelIndex under = indexAt(event->pos());
    if (under.isValid() && under != currentIndex())
        setCurrentIndex(under);
    ContextMenu()->popup(event->globalPos());
}

void KTreeWidget::keyPressEvent(QKeyEvent* event)
{
    // Delete and Backspace remove the current node, except while an item is being renamed, where
    // they edit its text.
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) &&
        state() != QAbstractItemView::EditingState) {
        removeOne();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void KTreeWidget::dragEnterEvent(QDragEnterEvent* event)
{
    // Drags carrying local files are accepted anywhere; others go to the view's own item dragging.
    if (!LocalFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    QTreeView::dragEnterEvent(event);
}

void KTreeWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (!LocalFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    QTreeView::dragMoveEvent(event);
}

void KTreeWidget::dropEvent(QDropEvent* event)
{
    const QStringList files = LocalFiles(event->mimeData());
    if (files.isEmpty()) {
        QTreeView::dropEvent(event);
        return;
    }
    // Files from the desktop go after the item they were dropped on.
    const QModelIndex under = indexAt(event->position().toPoint());
    if (under.isValid() && under != currentIndex())
        setCurrentIndex(under);
    // Copy, not move, so the drag source keeps its files.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The files go where AddSourceFiles puts them, starting from the node now current.
    AddSourceFiles(files);
}

QSize KTreeWidget::sizeHint() const
{
    // Width comes from TreeViewWidth; a missing value or one below 20 gives 200.
    int width = 200;
    if (KAppConfig::s_setting) {
        width = KAppConfig::s_setting->value(QStringLiteral("TreeViewWidth")).toInt();
        if (width < 20)
            width = 200;
    }
    return QSize(width, 200);
}

// File commands live in KTreeCommands.

bool KTreeWidget::CanClose()
{
    return m_commands->CanClose();
}

void KTreeWidget::AddSourceFile()
{
    m_commands->AddSourceFile();
}

void KTreeWidget::AddSourceFiles(const QStringList& files)
{
    m_commands->AddSourceFiles(files);
}

void KTreeWidget::Open()
{
    m_commands->Open();
}

void KTreeWidget::Open(const QStringList& files)
{
    m_commands->Open(files);
}

void KTreeWidget::Save()
{
    m_commands->Save();
}

void KTreeWidget::SaveAs()
{
    m_commands->SaveAs();
}

void KTreeWidget::Export()
{
    m_commands->Export();
}

void KTreeWidget::Import()
{
    m_commands->Import();
}

void KTreeWidget::OnClose()
{
    m_commands->OnClose();
}

} // namespace Ky
