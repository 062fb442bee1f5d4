#include "ktreewidget.h"

#include "icontrollerplugin.h"
#include "inodeplugin.h"
#include "kappconfig.h"
#include "kcontrollernode.h"
#include "kfileutil.h"
#include "klogging.h"
#include "kmodel.h"
#include "knode.h"
#include "knodeinserter.h"
#include "kpluginmanager.h"
#include "kprompt.h"
#include "ktranslation.h"
#include "kxmldataaccess.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace Ky {

KTreeWidget* KTreeWidget::instance_ = nullptr;

namespace {

QString Setting(const QString& key)
{
    return KAppConfig::s_setting ? KAppConfig::s_setting->value(key).toString() : QString();
}

void SetSetting(const QString& key, const QString& value)
{
    if (KAppConfig::s_setting)
        KAppConfig::s_setting->setValue(key, value);
}

// Device IDs are "<model>-<serial>": only devices of the screen's model stay associated.
void KeepDevicesOf(KControllerNode* screen, const QString& model)
{
    QList<DevInfo> devices;
    screen->GetDevAssociation(devices);
    QList<DevInfo> kept;
    for (const DevInfo& device : std::as_const(devices)) {
        if (device.id.startsWith(model + QLatin1Char('-')))
            kept << device;
    }
    if (kept.size() != devices.size())
        screen->SetDevAssociation(kept);
}

bool Fits(const QSize& outer, const QSize& inner)
{
    return outer.width() >= inner.width() && outer.height() >= inner.height();
}

QStringList LocalFiles(const QMimeData* mime)
{
    QStringList files;
    if (!mime || !mime->hasUrls())
        return files;
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile())
            files << url.toLocalFile();
    }
    return files;
}

} // namespace

KTreeWidget* KTreeWidget::instance()
{
    if (!instance_)
        instance_ = new KTreeWidget(new KXmlDataAccess);
    return instance_;
}

void KTreeWidget::Destroy()
{
    delete instance_;
    instance_ = nullptr;
}

KTreeWidget::KTreeWidget(IDataAccess* access) : m_access(access)
{
    header()->hide();
    m_model = new KModel(this);
    m_model->SetDataAccess(access);
    setDragDropMode(QAbstractItemView::DragDrop);
    setAcceptDrops(true);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);

    m_menu = new QMenu(this);
    m_close = MakeAction(QStringLiteral(":/images/close.png"), SLOT(OnClose()));
    m_send = MakeAction(QStringLiteral(":/images/send.png"), SLOT(Send()));
    m_rename = MakeAction(QString(), SLOT(Rename()));
    m_delete = MakeAction(QStringLiteral(":/images/delete.png"), SLOT(removeOne()));
    m_copy = MakeAction(QStringLiteral(":/images/copy.png"), SLOT(Copy()));
    m_paste = MakeAction(QStringLiteral(":/images/paste.png"), SLOT(Paste()));
    m_moveUp = MakeAction(QStringLiteral(":/images/up.png"), SLOT(MoveUp()));
    m_moveDown = MakeAction(QStringLiteral(":/images/down.png"), SLOT(MoveDown()));
    m_newScreen = MakeAction(QStringLiteral(":/images/screen_new.png"), SIGNAL(NewScreen()));
    m_addSourceFile = MakeAction(QStringLiteral(":/images/SourceFile.png"), SLOT(AddSourceFile()));
    for (QAction* action : {m_copy, m_paste, m_moveUp, m_moveDown, m_delete})
        action->setEnabled(false);
    FillPluginActions();
    // Setting the model reports a current change, which needs the actions.
    setModel(m_model);

    connect(KTranslation::instance(), &KTranslation::LanguageChanged, this,
            &KTreeWidget::Translate);
    connect(m_model, &KModel::refreshLevel, this, &KTreeWidget::RefreshLevel);
    Translate();
}

KTreeWidget::~KTreeWidget() = default;

QAction* KTreeWidget::MakeAction(const QString& icon, const char* slot)
{
    auto* action = icon.isEmpty() ? new QAction(this) : new QAction(QIcon(icon), QString(), this);
    connect(action, SIGNAL(triggered()), this, slot);
    return action;
}

void KTreeWidget::FillPluginActions()
{
    KPluginManager* plugins = KPluginManager::instance();
    const auto fill = [this](const QList<INodePlugin*>& list, QList<QAction*>& actions,
                             const char* slot) {
        for (INodePlugin* plugin : list) {
            if (!plugin->SupportSuffix().isEmpty())
                continue;
            QAction* action = MakeAction(QString(), slot);
            action->setIcon(plugin->icon());
            action->setData(plugin->type());
            actions << action;
        }
    };
    fill(plugins->GetScenePlugin(), m_programActions, SLOT(CreateNode()));
    fill(plugins->GetFramePlugin(), m_areaActions, SLOT(CreateNode()));
    fill(plugins->GetContentPlugin(), m_contentActions, SLOT(CreateNode()));
    for (INodePlugin* plugin : plugins->GetOverrideNewFilePlugin()) {
        QAction* action = MakeAction(QString(), SLOT(NewNode()));
        action->setIcon(plugin->icon());
        action->setData(plugin->type());
        m_newFileActions << action;
    }
}

void KTreeWidget::Translate()
{
    // These texts keep the context "KTreeWidget" that existing translations use.
    const KTranslation* texts = KTranslation::instance();
    const auto text = [texts](const char* source) {
        return texts->translate("KTreeWidget", source);
    };
    m_close->setText(text(QT_TRANSLATE_NOOP("KTreeWidget", "Close")));
    m_send->setText(text(QT_TRANSLATE_NOOP("KTreeWidget", "Send")));
    m_rename->setText(text(QT_TRANSLATE_NOOP("KTreeWidget", "Rename")));
    m_delete->setText(text(QT_TRANSLATE_NOOP("KTreeWidget", "Delete")));
    m_copy->setText(text(QT_TRANSLATE_NOOP("KTreeWidget", "Copy")));
    m_paste->setText(text(QT_TRANSLATE_NOOP("KTreeWidget", "Paste")));
    m_moveUp->setText(text(QT_TRANSLATE_NOOP("KTreeWidget", "Move Up")));
    m_moveDown->setText(text(QT_TRANSLATE_NOOP("KTreeWidget", "Move Down")));
    m_newScreen->setText(tr("New Screen"));
    m_addSourceFile->setText(tr("SourceFile"));
    KPluginManager* plugins = KPluginManager::instance();
    for (const QList<QAction*>* list : {&m_programActions, &m_areaActions, &m_contentActions}) {
        for (QAction* action : *list) {
            if (INodePlugin* plugin = plugins->GetPlugin(action->data().toString()))
                action->setText(tr("Add %1").arg(plugin->name()));
        }
    }
    for (QAction* action : std::as_const(m_newFileActions)) {
        if (INodePlugin* plugin = plugins->GetPlugin(action->data().toString()))
            action->setText(tr("New %1").arg(plugin->name()));
    }
}

QSize KTreeWidget::sizeHint() const
{
    const int width = KAppConfig::s_setting
                          ? KAppConfig::s_setting->value(QStringLiteral("TreeViewWidth")).toInt()
                          : 0;
    return {width < 20 ? 200 : width, 200};
}

KNode* KTreeWidget::CurrentNode() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? m_model->NodeFromIndex(index) : nullptr;
}

QList<KControllerNode*> KTreeWidget::Screens() const
{
    QList<KControllerNode*> screens;
    for (KNode* node : m_model->root()->children()) {
        if (auto* screen = qobject_cast<KControllerNode*>(node))
            screens << screen;
    }
    return screens;
}

KControllerNode* KTreeWidget::ScreenWithPath(const QString& path) const
{
    const QString wanted = QFileInfo(path).absoluteFilePath();
    for (KControllerNode* screen : Screens()) {
        if (QFileInfo(screen->filePath()).absoluteFilePath() == wanted)
            return screen;
    }
    return nullptr;
}

void KTreeWidget::SelectNode(KNode* node)
{
    const QModelIndex index = m_model->IndexFromNode(node);
    if (index.isValid() && index == currentIndex())
        Activated(index); // currentChanged does not fire for the same index
    else
        setCurrentIndex(index);
}

void KTreeWidget::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTreeView::currentChanged(current, previous);
    Activated(current);
}

bool KTreeWidget::CanPasteOn(KNode* node) const
{
    if (m_clipboard.isEmpty() || !node)
        return false;
    const int level = node->Level();
    if (m_clipboardLevel != level && m_clipboardLevel != level + 1)
        return false;
    KControllerNode* screen = node->GetScreenNode();
    return screen && Fits(screen->size(), m_clipboardSize);
}

void KTreeWidget::Activated(const QModelIndex& index)
{
    KNode* node = index.isValid() ? m_model->NodeFromIndex(index) : nullptr;
    Q_EMIT SelectedNodeChanged(node);
    for (QAction* action : {m_copy, m_paste, m_moveUp, m_moveDown, m_delete})
        action->setEnabled(false);
    if (!node)
        return;
    m_delete->setEnabled(true);
    if (node->Level() != LEVEL_SCREEN) {
        m_copy->setEnabled(true);
        m_moveUp->setEnabled(index.row() > 0);
        m_moveDown->setEnabled(index.row() < m_model->rowCount(index.parent()) - 1);
    }
    m_paste->setEnabled(CanPasteOn(node));
}

void KTreeWidget::OnNodeActivate(KNode* node)
{
    SelectNode(node);
}

void KTreeWidget::RefreshLevel()
{
    Activated(currentIndex());
    Q_EMIT LayersChanged();
}

void KTreeWidget::contextMenuEvent(QContextMenuEvent* event)
{
    m_menu->clear();
    KNode* node = CurrentNode();
    const QModelIndex index = currentIndex();
    if (!node) {
        m_menu->addAction(m_newScreen);
    } else if (node->Level() == LEVEL_SCREEN) {
        m_menu->addActions({m_rename, m_delete, m_newScreen});
        m_menu->addActions(m_programActions);
        m_menu->addActions({m_send, m_close});
    } else {
        const QString model = KAppConfig::GetDevType(node);
        KPluginManager* plugins = KPluginManager::instance();
        for (const QList<QAction*>* list :
             {&m_programActions, &m_areaActions, &m_contentActions, &m_newFileActions}) {
            for (QAction* action : *list)
                action->setEnabled(plugins->SuportController(action->data().toString(), model));
        }
        m_menu->addActions({m_rename, m_delete});
        switch (node->Level()) {
        case LEVEL_PROGRAM:
            m_menu->addActions(m_programActions);
            m_menu->addActions(m_areaActions);
            break;
        case LEVEL_AREA:
            m_menu->addActions(m_areaActions);
            m_menu->addActions(m_newFileActions);
            m_menu->addActions(m_contentActions);
            break;
        default:
            m_menu->addActions(m_newFileActions);
            m_menu->addActions(m_contentActions);
            break;
        }
        if (index.row() > 0)
            m_menu->addAction(m_moveUp);
        if (index.row() < m_model->rowCount(index.parent()) - 1)
            m_menu->addAction(m_moveDown);
        m_menu->addAction(m_copy);
    }
    if (CanPasteOn(node))
        m_menu->addAction(m_paste);
    m_menu->popup(event->globalPos());
}

void KTreeWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        removeOne();
        return;
    }
    QTreeView::keyPressEvent(event);
}

// Media files dropped from outside become contents, like the add-source-file command.

void KTreeWidget::dragEnterEvent(QDragEnterEvent* event)
{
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
    const QModelIndex target = indexAt(event->position().toPoint());
    if (target.isValid())
        setCurrentIndex(target);
    event->acceptProposedAction();
    AddSourceFiles(files);
}

KNode* KTreeWidget::InsertNode(const QString& type, bool call_add, const QSize& screen_size)
{
    std::printf("[%s::%s::%d]InsertNode typ[%s]\n", __FILE__, __func__, __LINE__, qPrintable(type));
    std::fflush(stdout);
    INodePlugin* plugin = KPluginManager::instance()->GetPlugin(type);
    if (!plugin)
        return nullptr;
    KNodeInserter inserter(m_model);
    KNode* node = inserter.InsertNode(type, call_add, screen_size, CurrentNode());
    if (!node)
        return nullptr;
    if (plugin->level() == LEVEL_SCREEN) {
        if (KControllerNode* screen = node->GetScreenNode()) {
            QList<KNode*> open;
            for (KControllerNode* other : Screens()) {
                if (other != screen)
                    open << other;
            }
            const QString path = KNodeInserter::NewProjectPath(plugin->name(), open);
            screen->SetFilePath(path);
            screen->set_name(QFileInfo(path).completeBaseName());
        }
    }
    expandAll();
    SelectNode(node);
    Q_EMIT LayersChanged();
    return node;
}

void KTreeWidget::CreateNode()
{
    if (auto* action = qobject_cast<QAction*>(sender()))
        InsertNode(action->data().toString(), false);
}

void KTreeWidget::NewNode()
{
    if (auto* action = qobject_cast<QAction*>(sender()))
        InsertNode(action->data().toString(), true);
}

void KTreeWidget::SetScreenInfo(const ScreenSettingInfo& info)
{
    KControllerNode* screen = nullptr;
    if (!info.editing) {
        KNode* node = InsertNode(info.plugin_type, false, QSize(info.width, info.height));
        screen = node ? node->GetScreenNode() : nullptr;
        if (!screen)
            return;
        if (info.device_id.startsWith(info.model + QLatin1Char('-')))
            screen->SetDevAssociation({DevInfo{info.device_name, info.device_id}});
        screen->SetDeviceModel(info.model);
        screen->SetSize(QSize(info.width, info.height), QSize(0, 0));
        SelectNode(node);
    } else {
        KNode* current = CurrentNode();
        screen = current ? current->GetScreenNode() : nullptr;
        if (!screen)
            return;
        const bool modelChanged = screen->GetDeviceModel() != info.model;
        if (modelChanged)
            KeepDevicesOf(screen, info.model);
        const QSize size(info.width, info.height);
        if (size != screen->size()) {
            screen->SetSize(size, screen->size());
            Q_EMIT ScreenSizeChange(size);
        }
        if (modelChanged) {
            screen->SetDeviceModel(info.model);
            screen->ControllerChange();
            // Nodes of kinds the new model cannot play leave the screen.
            KPluginManager* plugins = KPluginManager::instance();
            const std::function<void(KNode*)> prune = [&](KNode* parent) {
                for (int row = int(parent->children().size()) - 1; row >= 0; --row) {
                    KNode* child = parent->children().at(row);
                    if (!plugins->SuportController(child->Type(), info.model)) {
                        child->Delete();
                        Q_EMIT RemoveNode(child);
                        m_model->removeRows(row, 1, m_model->IndexFromNode(parent));
                    } else {
                        prune(child);
                    }
                }
            };
            prune(screen);
        }
        Q_EMIT SelectedNodeChanged(CurrentNode());
    }
    screen->SetPos(QPoint(info.x, info.y));
    Q_EMIT ScreenPlaced(QPoint(info.x, info.y));
}

void KTreeWidget::AddSourceFile()
{
    QString perPlugin;
    QString suffixes;
    for (INodePlugin* plugin : KPluginManager::instance()->GetContentPlugin()) {
        const QString suffix = plugin->SupportSuffix();
        if (suffix.isEmpty())
            continue;
        perPlugin += plugin->name() + QLatin1Char('(') + suffix + QStringLiteral(");;");
        suffixes += QLatin1Char(' ') + suffix + QLatin1Char(' ');
    }
    const QString filter = tr("All suport") + QLatin1Char('(') + suffixes + QStringLiteral(");;") +
                           perPlugin + tr("All (*.*)");
    const QStringList files = Prompt::OpenFileNames(
        this, tr("Open File"), Setting(QStringLiteral("LastAddSourceFileDir")), filter);
    AddSourceFiles(files);
}

void KTreeWidget::AddSourceFiles(const QStringList& files)
{
    if (files.isEmpty())
        return;
    const KNodeInserter::Position at =
        KNodeInserter(m_model).PositionFor(LEVEL_CONTENT, CurrentNode());
    KNode* last = nullptr;
    for (const QString& file : files) {
        for (INodePlugin* plugin : KPluginManager::instance()->GetContentPlugin()) {
            if (KNode* node = plugin->AddFileBasisSuffix(file, m_model, at.parent, at.row)) {
                last = node;
                break;
            }
        }
    }
    if (!last)
        return;
    SelectNode(last);
    SetSetting(QStringLiteral("LastAddSourceFileDir"), QFileInfo(files.first()).absoluteFilePath());
    Q_EMIT LayersChanged();
}

void KTreeWidget::Open()
{
    const QStringList files =
        Prompt::OpenFileNames(this, tr("Open File"), KAppConfig::instance()->GetLastProjectDir(),
                              QStringLiteral("*.boo"));
    Open(files);
    if (!files.isEmpty())
        KAppConfig::instance()->SetLastProjectDir(files.first());
}

void KTreeWidget::Open(const QStringList& files)
{
    KNode* last = nullptr;
    for (const QString& file : files) {
        const QString path = QFileInfo(file).absoluteFilePath();
        if (path.isEmpty() || ScreenWithPath(path))
            continue;
        KNode* node = OpenProject(path);
        if (KControllerNode* screen = node ? node->GetScreenNode() : nullptr) {
            CheckOpenedScreen(screen);
            last = screen;
        }
    }
    if (!last)
        return;
    expandAll();
    SelectNode(last);
}

void KTreeWidget::CheckOpenedScreen(KControllerNode* screen)
{
    IControllerPlugin* plugin = KPluginManager::instance()->GetControllerPlugin(screen->Type());
    if (!plugin)
        return;
    const QString model = screen->GetDeviceModel();
    const QSize old = screen->size();
    const QSize clamped =
        old.boundedTo(plugin->MaxScreenSize(model)).expandedTo(plugin->MinScreenSize(model));
    if (clamped != old)
        screen->SetSize(clamped, old);
    KeepDevicesOf(screen, model);
}

void KTreeWidget::Save()
{
    KNode* node = CurrentNode();
    KControllerNode* screen = node ? node->GetScreenNode() : nullptr;
    if (!screen)
        return;
    const KStatus saved = m_model->Save(screen, screen->filePath());
    if (!saved) {
        // The screen stays marked changed, so closing still offers to save it.
        Prompt::Warning(this, tr("Warning"), saved.error());
        return;
    }
    screen->CleanDataChange();
}

KNode* KTreeWidget::OpenProject(const QString& path)
{
    const KResult<KNode*> opened = m_model->Open(path);
    if (!opened) {
        Prompt::Warning(this, KModel::OpenErrorTitle(),
                        KModel::OpenErrorText(path) + QLatin1Char('\n') + opened.error());
        return nullptr;
    }
    if (!opened.warnings().isEmpty())
        Prompt::Warning(this, KModel::OpenErrorTitle(), opened.warnings().join(QLatin1Char('\n')));
    return *opened;
}

void KTreeWidget::SaveAs()
{
    KNode* node = CurrentNode();
    KControllerNode* screen = node ? node->GetScreenNode() : nullptr;
    if (!screen)
        return;
    const QString file =
        Prompt::SaveFileName(this, tr("Save as ..."), KAppConfig::instance()->GetLastProjectDir(),
                             QStringLiteral("*.boo"));
    if (file.isEmpty())
        return;
    KAppConfig::instance()->SetLastProjectDir(file);
    screen->SetFilePath(file);
    Save();
}

bool KTreeWidget::OfferSave(KControllerNode* screen, const QString& question)
{
    if (!screen->DataHasChang())
        return true;
    const int answer =
        KAppConfig::instance()->QuerySave(question, KAppConfig::instance()->GetWorkbench());
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::Yes) {
        m_model->Save(screen, screen->filePath());
        screen->Close(true);
    } else {
        screen->Close(false);
    }
    return true;
}

void KTreeWidget::OnClose()
{
    KNode* node = CurrentNode();
    KControllerNode* screen = node ? node->GetScreenNode() : nullptr;
    if (!screen || !OfferSave(screen, tr("Save %1 ?").arg(screen->name())))
        return;
    const QModelIndex index = m_model->IndexFromNode(screen);
    Q_EMIT RemoveNode(screen);
    m_model->removeRows(index.row(), 1, QModelIndex());
    if (currentIndex().isValid())
        Activated(currentIndex());
    else
        Q_EMIT RemoveAll();
}

bool KTreeWidget::CanClose()
{
    QStringList files;
    for (KControllerNode* screen : Screens()) {
        if (!OfferSave(screen, tr("%1 is changed save it?").arg(screen->name())))
            return false;
        files << screen->filePath();
    }
    KAppConfig::instance()->SetLastProjectFile(files);
    return true;
}

void KTreeWidget::Export()
{
    KNode* node = CurrentNode();
    if (!node)
        return;
    const QString dir =
        Prompt::ExistingDirectory(this, tr("Export"), Setting(QStringLiteral("ExportDir")));
    if (dir.isEmpty())
        return;
    const QString target = dir + QStringLiteral("/TessalyExport");
    if (QFileInfo::exists(target)) {
        const auto answer = Prompt::Warning(
            parentWidget(), tr("Warning"),
            tr("Directory \"TessalyExport\" is not empty, select \"OK\" will delete its "
               "contents, select \"Cancel\" will terminate the export!"),
            QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
        if (answer != QMessageBox::Ok)
            return;
        removeDirectory(target);
    }
    QDir().mkpath(target);
    if (!m_model->Export(node, target))
        Prompt::Warning(this, tr("Warning"), tr("Cannot export to %1.").arg(target));
    SetSetting(QStringLiteral("ExportDir"), dir);
}

void KTreeWidget::Import()
{
    const QString file =
        Prompt::OpenFileName(this, tr("Import"), Setting(QStringLiteral("ImportDir")));
    if (file.isEmpty())
        return;
    if (KControllerNode* open = ScreenWithPath(file)) {
        SelectNode(open);
        return;
    }
    KNode* node = OpenProject(file);
    KControllerNode* screen = node ? node->GetScreenNode() : nullptr;
    if (!screen)
        return;
    const QString dir = QFileInfo(file).absolutePath();
    screen->Import(dir + QLatin1Char('/'));
    SelectNode(screen);
    expandAll();
    SetSetting(QStringLiteral("ImportDir"), dir);
}

void KTreeWidget::Rename()
{
    if (currentIndex().isValid())
        edit(currentIndex());
}

void KTreeWidget::removeOne()
{
    KNode* node = CurrentNode();
    if (!node)
        return;
    OnRemoveOne(node);
    if (currentIndex().isValid())
        Activated(currentIndex());
    else
        Q_EMIT RemoveAll();
}

void KTreeWidget::OnRemoveOne(KNode* node)
{
    if (!KAppConfig::instance()->QueryDelete(tr("Delete %1 ?").arg(node->name()),
                                             KAppConfig::instance()->GetWorkbench()))
        return;
    const QModelIndex index = m_model->IndexFromNode(node);
    node->Delete();
    Q_EMIT RemoveNode(node);
    m_model->removeRows(index.row(), 1, index.parent());
}

void KTreeWidget::Copy()
{
    KNode* node = CurrentNode();
    if (!node || node == m_model->root())
        return;
    m_clipboardLevel = node->Level();
    m_clipboardType = node->Type();
    KControllerNode* screen = node->GetScreenNode();
    m_clipboardSize = screen ? screen->size() : QSize(-1, -1);
    m_access->WriteNode(node, m_clipboard);
    m_paste->setEnabled(CanPasteOn(node));
}

void KTreeWidget::Paste()
{
    KNode* target = CurrentNode();
    if (m_clipboard.isEmpty() || !CanPasteOn(target))
        return;
    KNode* copy = m_access->ReadNode(m_clipboard, nullptr).valueOr(nullptr);
    if (!copy)
        return;
    if (copy->Level() == target->Level()) {
        KNode* parent = target->parent();
        m_model->insertRows(int(parent->children().indexOf(target)) + 1, copy, parent);
    } else {
        m_model->insertRows(0, copy, target);
    }
    SelectNode(copy);
    QTimer::singleShot(2, this, &KTreeWidget::RefreshLevel);
}

void KTreeWidget::MoveUp()
{
    Move(&KModel::MoveUp);
}

void KTreeWidget::MoveDown()
{
    Move(&KModel::MoveDown);
}

void KTreeWidget::Move(void (KModel::*move)(const QModelIndex&))
{
    KNode* node = CurrentNode();
    if (!node)
        return;
    (m_model->*move)(currentIndex());
    SelectNode(node);
    RefreshLevel();
}

void KTreeWidget::NotAvailable()
{
    Prompt::Information(KAppConfig::instance()->GetWorkbench(), tr("Information"),
                        tr("This function is not available yet."));
}

// Sending, the U-disk export and the device association need the device services, which do
// not exist yet; the commands check what they can and say so.

bool KTreeWidget::HasScreenOrWarn()
{
    KNode* node = CurrentNode();
    if (node && node != m_model->root())
        return true;
    Prompt::Warning(KAppConfig::instance()->GetWorkbench(), tr("Warning"),
                    tr("Please Create A Screen First!"));
    return false;
}

void KTreeWidget::Send()
{
    if (HasScreenOrWarn())
        NotAvailable();
}

void KTreeWidget::ExportUsb()
{
    KNode* node = CurrentNode();
    KControllerNode* screen = node ? node->GetScreenNode() : nullptr;
    if (!screen)
        return;
    if (!screen->NodeAlready()) {
        Prompt::Warning(KAppConfig::instance()->GetWorkbench(), tr("Warning"),
                        tr("The project is not ready, please wait..."));
        return;
    }
    NotAvailable();
}

void KTreeWidget::DeviceAssociate()
{
    if (HasScreenOrWarn())
        NotAvailable();
}

} // namespace Ky
