/*
 * Carries out the project tree's file commands for KTreeWidget, working through its model, its
 * current node and its list of top-level screens. Opening reads each project through the model,
 * clamps the screen size to the controller plugin's limits, drops device associations of another
 * model and reports missing media in one warning. Saving, closing and quitting share SaveScreen
 * and OfferSave, so a failed write leaves the screen open and unsaved. The U-disk dialog is made
 * once in the constructor and wired to the shared generator with queued connections, so results
 * reach the dialog through its own event loop.
 */
#include "ktreecommands.h"

#include "icontrollerplugin.h"
#include "inodeplugin.h"
#include "kappconfig.h"
#include "kclustersend.h"
#include "kcontrollernode.h"
#include "kexportusb.h"
#include "kfileutil.h"
#include "kgenerator.h"
#include "kkeys.h"
#include "klist.h"
#include "klogging.h"
#include "kmodel.h"
#include "knode.h"
#include "knodeinserter.h"
#include "kpluginmanager.h"
#include "kprompt.h"
#include "krelevance.h"
#include "kremovabledisks.h"
#include "ktreewidget.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <functional>

namespace Ky {

namespace {

// Reads a string from the application settings; with no settings object every key reads as an
// empty string.
QString Setting(const char* key)
{
    return KAppConfig::s_setting ? KAppConfig::s_setting->value(QLatin1String(key)).toString()
                                 : QString();
}

// Writes only when the settings object exists; otherwise the value is dropped.
void SetSetting(const char* key, const QString& value)
{
    if (KAppConfig::s_setting)
        KAppConfig::s_setting->setValue(QLatin1String(key), value);
}

// Pre-order walk: the node itself first, then each child's whole subtree in child order.
void WalkTree(KNode* node, const std::function<void(KNode*)>& visit)
{
    visit(node);
    for (KNode* child : node->children())
        WalkTree(child, visit);
}

// Same file on disk, whatever way the path was written.
bool SamePath(const QString& a, const QString& b)
{
    // An empty a never matches, so a screen without a file path is never taken for the file being
    // looked for; both paths are made absolute against the current directory before the string
    // comparison.
    return !a.isEmpty() && QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

// The export dialog lives as long as this object, and its signals are connected to the generator
// right away, so every later ExportUsb call reuses the same dialog and wiring.
KTreeCommands::KTreeCommands(KTreeWidget* tree) : m_tree(tree)
{
    m_exportUsb = new KExportUsb;
    ConnectExportToGenerator();
}

// The disk export generates and copies on the output generator's thread; the generator
// ejects the disk that holds the folder once the copy is over.
void KTreeCommands::ConnectExportToGenerator()
{
    // Installs the ejector on the shared generator; the lambda only forwards the folder to
    // KRemovableDisks::Eject and returns its result.
    KGenerator* generator = KGenerator::instance();
    generator->SetEjector([](const QString& folder) { return KRemovableDisks::Eject(folder); });
    // Captured by value in the lambdas below; dialog is also their context object, so Qt drops
    // those connections when the dialog is deleted.
    KExportUsb* dialog = m_exportUsb;
    // qOverload picks one of the overloaded Generator signals and slots by parameter list; this
    // pair takes a string, a node and a file list pointer.
    QObject::connect(
        dialog, qOverload<QString, KNode*, QList<KSendFileInfo>*>(&KExportUsb::Generator),
        generator, qOverload<QString, KNode*, QList<KSendFileInfo>*>(&KGenerator::Generator),
        Qt::QueuedConnection);
    // The second pair, with the file list first and the string second, is wired the same way.
    QObject::connect(dialog, qOverload<QList<KSendFileInfo>*, QString>(&KExportUsb::Generator),
                     generator, qOverload<QList<KSendFileInfo>*, QString>(&KGenerator::Generator),
                     Qt::QueuedConnection);
    // A KStatus that converts to false means making the folder failed; the dialog then gets the
    // error text instead of the finish notice.
    QObject::connect(
        generator, qOverload<KStatus>(&KGenerator::GeneratorDirFinish), dialog,
        [dialog](const KStatus& made) {
            if (made)
                dialog->GeneratorFinish();
            else
                dialog->ExportFailed(made.error());
        },
        Qt::QueuedConnection);
    // The same for the copy step: success ends the export in the dialog, failure hands it the
    // error.
    QObject::connect(
        generator, &KGenerator::ExportFinish, dialog,
        [dialog](const KStatus& copied) {
            if (copied)
                dialog->ExportFinish();
            else
                dialog->ExportFailed(copied.error());
        },
        Qt::QueuedConnection);
    // Copy progress is relayed straight to the dialog, queued like the rest.
    QObject::connect(generator, &KGenerator::CopyByte, dialog, &KExportUsb::CopyByte,
                     Qt::QueuedConnection);
}

KTreeCommands::~KTreeCommands()
{
    // The dialog was made without a parent, so it is deleted by hand; that also removes the
    // connections made to it.
    delete m_exportUsb;
}

void KTreeCommands::ExportUsb()
{
    KControllerNode* screen = CurrentScreen();
    if (!screen)
        return;
    // A screen whose NodeAlready is false is not exported; the operator is asked to wait instead.
    if (!screen->NodeAlready()) {
        Prompt::Warning(m_tree->Owner(), tr("Warning"),
                        tr("The project is not ready, please wait..."));
        return;
    }
    QString note;
    // List may fill note with an extra explanation; that text goes under the warning when no disk
    // is found.
    QList<KDiskInfo> disks = KRemovableDisks::List(&note);
    if (disks.isEmpty()) {
        QString text = tr("No U-disk detected!");
        if (!note.isEmpty())
            text += QLatin1Char('\n') + note;
        Prompt::Warning(m_tree->Owner(), tr("Warning"), text);
        return;
    }
    // The dialog receives the found disks and the screen and takes over from here.
    m_exportUsb->SetInfo(disks, screen);
}

KControllerNode* KTreeCommands::CurrentScreen() const
{
    // No current node gives no screen; otherwise the screen the current node belongs to.
    KNode* node = m_tree->CurrentNode();
    return node ? node->GetScreenNode() : nullptr;
}

KControllerNode* KTreeCommands::ScreenWithPath(const QString& path) const
{
    // Linear search over the open screens; the first one whose file is the same file as path is
    // returned, which lets Open and Import avoid opening a project twice.
    for (KControllerNode* screen : m_tree->Screens()) {
        if (SamePath(screen->filePath(), path))
            return screen;
    }
    return nullptr;
}

QStringList KTreeCommands::MissingMedia(KNode* node)
{
    QStringList missing;
    // A null node has no media: the list stays empty.
    if (!node)
        return missing;
    WalkTree(node, [&missing](KNode* item) {
        // Both the plain file list and the HTML image path list of each node are checked; a node
        // with neither is skipped.
        for (const QLatin1StringView listName : {Keys::FileList, Keys::HtmlImagePathList}) {
            const KList* list = item->lists().value(listName);
            if (!list)
                continue;
            for (const KList::Item* row : list->items()) {
                const QString file = row->value(Keys::FileName);
                // An empty file name is not reported, and a file already listed is not added
                // again; names are stored with native separators.
                if (!file.isEmpty() && !QFileInfo(file).isFile() && !missing.contains(file))
                    missing << QDir::toNativeSeparators(file);
            }
        }
    });
    return missing;
}

void KTreeCommands::Open()
{
    KAppConfig* config = KAppConfig::instance();
    // The chooser starts in the last project folder and shows only .boo project files.
    const QStringList files = Prompt::OpenFileNames(
        m_tree, tr("Open File"), config->GetLastProjectDir(), QStringLiteral("*.boo"));
    if (files.isEmpty())
        return;
    // The first chosen file is handed to SetLastProjectDir for the next chooser, even if some
    // files failed to open.
    Open(files);
    config->SetLastProjectDir(files.first());
}

void KTreeCommands::Open(const QStringList& files)
{
    // Only the last screen that opened is selected at the end; if none opened, the tree is left as
    // it was.
    KControllerNode* last = nullptr;
    for (const QString& file : files) {
        // Empty entries and files already open as a screen are skipped without a message.
        if (file.isEmpty() || ScreenWithPath(file))
            continue;
        // A project of the last session that was moved or deleted since is left out quietly.
        if (!QFileInfo::exists(file)) {
            qCInfo(lcModel) << "project file no longer exists:" << file;
            continue;
        }
        // The absolute path is passed on, so the screen's path does not depend on the current
        // directory.
        if (KControllerNode* screen = OpenOne(QFileInfo(file).absoluteFilePath()))
            last = screen;
    }
    if (!last)
        return;
    // Expanding everything before selecting makes the whole tree of the opened screens visible.
    m_tree->expandAll();
    m_tree->SelectNode(last);
}

KControllerNode* KTreeCommands::OpenOne(const QString& path)
{
    QWidget* owner = m_tree->Owner();
    // The model reads the file; a failed KResult carries the reason, which is logged and shown
    // once under the model's own title and text.
    KResult<KNode*> opened = m_tree->m_model->Open(path);
    if (!opened) {
        qCWarning(lcModel) << "cannot open" << path << opened.error();
        Prompt::Warning(owner, KModel::OpenErrorTitle(),
                        KModel::OpenErrorText(path) + QStringLiteral("\n\n") + opened.error());
        return nullptr;
    }
    // The opened node may or may not have a screen; CheckOpenedScreen runs only when one is found.
    KControllerNode* screen = opened.value()->GetScreenNode();
    if (screen)
        CheckOpenedScreen(screen);
    // Warnings the model collected while reading come first, the missing media after them, all in
    // one message separated by blank lines.
    QStringList notes = opened.warnings();
    const QStringList missing = MissingMedia(opened.value());
    if (!missing.isEmpty())
        notes << tr("These media files of %1 are missing:\n%2").arg(path, missing.join('\n'));
    if (!notes.isEmpty())
        Prompt::Warning(owner, tr("Warning"), notes.join(QStringLiteral("\n\n")));
    // Null even after a successful read when the node has no screen; Open and Import then treat
    // the file as not opened.
    return screen;
}

void KTreeCommands::CheckOpenedScreen(KControllerNode* screen)
{
    // A screen type without a controller plugin is left unchecked, device associations included.
    IControllerPlugin* plugin = KPluginManager::instance()->GetControllerPlugin(screen->Type());
    if (!plugin)
        return;
    const QString model = screen->GetDeviceModel();
    const QSize max = plugin->MaxScreenSize(model);
    const QSize min = plugin->MinScreenSize(model);
    const QSize old = screen->size();
    // Each side is first capped by max, then raised to min, each only when that bound is valid;
    // e.g. 5000x300 with max 4096x2048 and min 320x320 becomes 4096x300, then 4096x320.
    QSize clamped = old;
    if (max.isValid())
        clamped = clamped.boundedTo(max);
    if (min.isValid())
        clamped = clamped.expandedTo(min);
    // SetSize gets the old size too, and is called only when the size really changed.
    if (clamped != old)
        screen->SetSize(clamped, old);
    KeepDevicesOf(screen, model);
}

void KTreeCommands::KeepDevicesOf(KControllerNode* screen, const QString& model)
{
    QList<DevInfo> devices;
    screen->GetDevAssociation(devices);
    QList<DevInfo> kept;
    for (const DevInfo& device : std::as_const(devices)) {
        // The dash is part of the test: for model X1 the ID X1-0007 is kept but X10-0007 is
        // dropped.
        if (device.id.startsWith(model + QLatin1Char('-')))
            kept << device;
    }
    // SetDevAssociation is called only when something was dropped.
    if (kept.size() != devices.size())
        screen->SetDevAssociation(kept);
}

void KTreeCommands::DropUnsupported(KControllerNode* screen, const QString& model)
{
    KPluginManager* plugins = KPluginManager::instance();
    KModel* itemModel = m_tree->m_model;
    // Goes through a std::function so the lambda can call itself; supported children are descended
    // into, unsupported ones are removed with everything below them.
    std::function<void(KNode*)> prune = [&](KNode* parent) {
        // A copy of the child list is walked, since removing rows changes the parent's children
        // during the loop.
        const QList<KNode*> children = parent->children();
        for (KNode* child : children) {
            if (plugins->SuportController(child->Type(), model)) {
                prune(child);
                continue;
            }
            // The node is marked deleted and listeners are told before its model row is removed,
            // while its index can still be looked up.
            child->Delete();
            Q_EMIT m_tree->RemoveNode(child);
            const QModelIndex index = itemModel->IndexFromNode(child);
            itemModel->removeRows(index.row(), 1, index.parent());
        }
    };
    prune(screen);
}

bool KTreeCommands::SaveScreen(KControllerNode* screen)
{
    const QString path = screen->filePath();
    // The file's folder is created first, so a project whose folder does not exist yet can still
    // be written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const KStatus saved = m_tree->m_model->Save(screen, path);
    if (!saved) {
        Prompt::Warning(m_tree->Owner(), tr("Warning"), saved.error());
        return false;
    }
    // The changed flag is cleared only after a successful write.
    screen->CleanDataChange();
    return true;
}

void KTreeCommands::Save()
{
    if (KControllerNode* screen = CurrentScreen())
        SaveScreen(screen);
}

void KTreeCommands::SaveAs()
{
    KControllerNode* screen = CurrentScreen();
    if (!screen)
        return;
    KAppConfig* config = KAppConfig::instance();
    const QString path = Prompt::SaveFileName(m_tree, tr("Save as ..."),
                                              config->GetLastProjectDir(), QStringLiteral("*.boo"));
    if (path.isEmpty())
        return;
    config->SetLastProjectDir(path);
    const QString old = screen->filePath();
    screen->SetFilePath(path);
    // A screen that could not be written keeps the file it came from.
    if (!SaveScreen(screen))
        screen->SetFilePath(old);
}

bool KTreeCommands::OfferSave(KControllerNode* screen, const QString& question)
{
    // An unchanged screen needs no question and counts as handled.
    if (!screen->DataHasChang())
        return true;
    // Yes saves and then closes, No closes without saving, and any other answer, such as Cancel,
    // stops the whole operation.
    const int answer = KAppConfig::instance()->QuerySave(question, m_tree->Owner());
    if (answer == QMessageBox::Yes) {
        if (!SaveScreen(screen))
            return false;
        screen->Close(true);
    } else if (answer == QMessageBox::No) {
        screen->Close(false);
    } else {
        return false;
    }
    return true;
}

void KTreeCommands::OnClose()
{
    KControllerNode* screen = CurrentScreen();
    // Nothing happens without a current screen, or when the operator cancels, or when the save
    // fails.
    if (!screen || !OfferSave(screen, tr("Save %1 ?").arg(screen->name())))
        return;
    // Listeners hear of the screen before its row leaves the model's top level; AfterRemoval then
    // refreshes the actions or reports an empty tree.
    Q_EMIT m_tree->RemoveNode(screen);
    KModel* model = m_tree->m_model;
    model->removeRows(model->IndexFromNode(screen).row(), 1);
    m_tree->AfterRemoval();
}

bool KTreeCommands::CanClose()
{
    QStringList paths;
    // Screens are asked in turn; the first cancel or failed save stops quitting and leaves the
    // remaining screens unasked.
    for (KControllerNode* screen : m_tree->Screens()) {
        if (!OfferSave(screen, tr("%1 is changed save it?").arg(screen->name())))
            return false;
    }
    // The paths of all still-open screens are stored for the next session; Open(files) later skips
    // those that were moved or deleted.
    for (KControllerNode* screen : m_tree->Screens())
        paths << screen->filePath();
    KAppConfig::instance()->SetLastProjectFile(paths);
    return true;
}

void KTreeCommands::Import()
{
    // Import keeps its own folder under ImportDir, apart from the project folder used by Open.
    const QString file =
        Prompt::OpenFileName(m_tree, tr("Import"), Setting("ImportDir"), QStringLiteral("*.boo"));
    if (file.isEmpty())
        return;
    // A project that is already open is only selected, not imported again.
    if (KControllerNode* open = ScreenWithPath(file)) {
        m_tree->SelectNode(open);
        return;
    }
    KControllerNode* screen = OpenOne(QFileInfo(file).absoluteFilePath());
    if (!screen)
        return;
    const QString dir = QFileInfo(file).absolutePath();
    // The screen's Import gets the file's folder with a trailing slash.
    screen->Import(dir + QLatin1Char('/'));
    m_tree->expandAll();
    m_tree->SelectNode(screen);
    // The folder is remembered only after a successful open.
    SetSetting("ImportDir", dir);
}

void KTreeCommands::Export()
{
    KNode* node = m_tree->CurrentNode();
    // HasScreenOrWarn is called here only for its warning.
    if (!node || !node->GetScreenNode()) {
        m_tree->HasScreenOrWarn();
        return;
    }
    const QString dir = Prompt::ExistingDirectory(m_tree, tr("Export"), Setting("ExportDir"));
    if (dir.isEmpty())
        return;
    // The export always goes into a TessalyExport subfolder of the chosen folder.
    const QString target = dir + QStringLiteral("/TessalyExport");
    // These warnings are parented to the tree's parent widget when it has one, not to Owner as
    // elsewhere in this file.
    QWidget* owner = m_tree->parentWidget() ? m_tree->parentWidget() : m_tree;
    if (QFileInfo::exists(target)) {
        const auto answer = Prompt::Warning(
            owner, tr("Warning"),
            tr("Directory \"TessalyExport\" is not empty, select \"OK\" will delete its contents, "
               "select \"Cancel\" will terminate the export!"),
            QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
        if (answer != QMessageBox::Ok)
            return;
        // An existing folder is emptied only after OK; Cancel or closing the box ends the export.
        removeDirectory(target);
    }
    QDir().mkpath(target);
    // The model writes the node's data into the freshly made folder; its error text is shown as it
    // is.
    if (const KStatus exported = m_tree->m_model->Export(node, target); !exported) {
        Prompt::Warning(owner, tr("Warning"), exported.error());
        return;
    }
    // The folder is remembered only after a successful export.
    SetSetting("ExportDir", dir);
}

void KTreeCommands::AddSourceFile()
{
    // Builds a Qt file filter: with suffixes A and B from plugins P and Q the result reads "All
    // suport( A  B );;P(A);;Q(B);;All (*.*)"; plugins without a suffix are left out.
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
    const QStringList files =
        Prompt::OpenFileNames(m_tree, tr("Open File"), Setting("LastAddSourceFileDir"), filter);
    // A cancelled chooser gives an empty list, which AddSourceFiles ignores.
    AddSourceFiles(files);
}

KNode* KTreeCommands::TargetForContents()
{
    KNode* node = m_tree->CurrentNode();
    // Without a current screen the warning is shown and null is returned.
    if (!node || !node->GetScreenNode()) {
        m_tree->HasScreenOrWarn();
        return nullptr;
    }
    // From a screen or a program the contents go into its first area.
    while (node && node->Level() < LEVEL_AREA)
        node = node->children().isEmpty() ? nullptr : node->children().first();
    // Following first children, a screen without programs or a program without areas ends at null;
    // an area or a deeper node is returned as it is.
    if (!node)
        Prompt::Warning(m_tree->Owner(), tr("Warning"), tr("Please add an area first."));
    return node;
}

void KTreeCommands::AddSourceFiles(const QStringList& files)
{
    if (files.isEmpty())
        return;
    KNode* from = TargetForContents();
    if (!from)
        return;
    KModel* model = m_tree->m_model;
    // PositionFor picks the parent and the first row for new content relative to from; each
    // accepted file then takes the next row.
    const KNodeInserter::Position at = KNodeInserter(model).PositionFor(LEVEL_CONTENT, from);
    const QList<INodePlugin*> kinds = KPluginManager::instance()->GetContentPlugin();
    KNode* last = nullptr;
    QStringList refused;
    int row = at.row;
    for (const QString& file : files) {
        KNode* made = nullptr;
        if (QFileInfo(file).isFile()) {
            // The first content plugin that returns a node takes the file; a path that is not a
            // regular file, or one no plugin accepts, is refused.
            for (INodePlugin* kind : kinds) {
                if ((made = kind->AddFileBasisSuffix(file, model, at.parent, row)))
                    break;
            }
        }
        // The contents keep the order in which the files were chosen.
        if (made) {
            last = made;
            ++row;
        } else
            refused << QDir::toNativeSeparators(file);
    }
    // Selection, the stored LastAddSourceFileDir (the first chosen file's absolute path) and the
    // layers signal happen only when at least one file was added.
    if (last) {
        m_tree->SelectNode(last);
        SetSetting("LastAddSourceFileDir", QFileInfo(files.first()).absoluteFilePath());
        Q_EMIT m_tree->LayersChanged();
    }
    // Refused files are listed together in one warning after the others were added.
    if (!refused.isEmpty())
        Prompt::Warning(m_tree->Owner(), tr("Warning"),
                        tr("No content kind takes these files:\n%1").arg(refused.join('\n')));
}

void KTreeCommands::Send(bool currentOnly)
{
    KControllerNode* current = CurrentScreen();
    if (!current)
        return;
    // The send list lives in the tree widget, so it outlives this call; the dialog gets a pointer
    // to it.
    QList<KNode*>& list = m_tree->m_sendList;
    list.clear();
    if (currentOnly)
        list << current;
    else
        for (KControllerNode* screen : m_tree->Screens())
            list << screen;
    QStringList notReady;
    // Screens whose DataReady is false are taken out and named in the message; erase returns the
    // next iterator, so the loop stays valid.
    for (auto it = list.begin(); it != list.end();) {
        auto* screen = qobject_cast<KControllerNode*>(*it);
        if (screen && !screen->DataReady()) {
            notReady << screen->name();
            it = list.erase(it);
        } else {
            ++it;
        }
    }
    if (!notReady.isEmpty()) {
        QString text = tr("Program: %1 is not ready.").arg(notReady.join(QStringLiteral(", ")));
        // With nothing left to send only the warning is shown; otherwise the operator may go on
        // with the rest, OK being the default.
        if (list.isEmpty()) {
            Prompt::Warning(m_tree->Owner(), tr("Warning"), text);
            return;
        }
        text += QStringLiteral("\n\n") + tr("Do you want to send other programs?");
        if (Prompt::Warning(m_tree->Owner(), tr("Warning"), text,
                            QMessageBox::Ok | QMessageBox::Cancel,
                            QMessageBox::Ok) != QMessageBox::Ok)
            return;
    }
    // A new dialog, parented to the tree, is made on every send; its requests reach the generator
    // queued, and each prepared node comes back to NodeReady the same way.
    auto* dialog = new KClusterSend(m_tree);
    KGenerator* generator = KGenerator::instance();
    QObject::connect(
        dialog, &KClusterSend::AskSendReady, generator,
        qOverload<QList<KNode*>*, QList<QList<KSendFileInfo>*>*>(&KGenerator::Generator),
        Qt::QueuedConnection);
    QObject::connect(
        generator,
        qOverload<KNode*, QList<KSendFileInfo>*, KStatus>(&KGenerator::GeneratorDirFinish), dialog,
        &KClusterSend::NodeReady, Qt::QueuedConnection);
    dialog->set_nodes(&list);
    dialog->show();
    // When only one screen is sent, the dialog's focus is put on it.
    if (currentOnly)
        dialog->NodeHasFocus(current);
}

void KTreeCommands::DeviceAssociate()
{
    KControllerNode* current = CurrentScreen();
    if (!current)
        return;
    // The dialog gets every open screen and starts on the current one.
    auto* dialog = new KRelevance(m_tree);
    QList<KNode*> screens;
    for (KControllerNode* screen : m_tree->Screens())
        screens << screen;
    dialog->set_node(screens);
    dialog->SetCurrentNode(current);
    dialog->show();
}

} // namespace Ky
