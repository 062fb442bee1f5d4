#pragma once

#include "kworkbench_global.h"

#include "klevel.h"
#include "screensettinginfo.h"

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QStringList>
#include <QTreeView>

class QAction;
class QMenu;

namespace Ky {

class IDataAccess;
class KControllerNode;
class KExportUsb;
class KModel;
class KNode;
class KTreeCommands;

// The project tree: one top-level item per open project (a screen) with its programs, areas
// and contents. Owns the item model and the persistence object, carries the editing commands
// and hands the file commands to KTreeCommands. Every change of the current node is
// announced with SelectedNodeChanged.
class KWORKBENCH_EXPORT KTreeWidget : public QTreeView
{
    Q_OBJECT
    friend class KTreeCommands;

public:
    static KTreeWidget* instance();
    static void Destroy();

    KModel* GetModel() const { return m_model; }
    // The U-disk dialog, created once with the tree; its Generator signals go to the output
    // generator.
    KExportUsb* ExportUsbDialog() const;
    // The node of the current item, or null.
    KNode* CurrentNode() const;
    QList<KControllerNode*> Screens() const;
    // Offers to save each changed screen and remembers the open files; false when the
    // operator cancelled (then nothing was closed).
    bool CanClose();

    QAction* CopyAction() const { return m_copy; }
    QAction* PasteAction() const { return m_paste; }
    QAction* MoveUpAction() const { return m_moveUp; }
    QAction* MoveDownAction() const { return m_moveDown; }
    QAction* DeleteAction() const { return m_delete; }
    QAction* RenameAction() const { return m_rename; }
    QAction* CloseAction() const { return m_close; }
    QAction* SendAction() const { return m_send; }
    QAction* AddSourceFileAction() const { return m_addSourceFile; }
    QAction* NewScreenAction() const { return m_newScreen; }

    // Rebuilds the context menu for the current item; contextMenuEvent shows it.
    QMenu* ContextMenu();
    // Makes node current (expanding its ancestors) and announces it.
    void SelectNode(KNode* node);

    QSize sizeHint() const override;

Q_SIGNALS:
    void SelectedNodeChanged(Ky::KNode* node);
    // No current item is left.
    void RemoveAll();
    // The new-screen action: the main window opens the new-screen dialog.
    void NewScreen();
    // node is about to leave the tree.
    void RemoveNode(Ky::KNode* node);
    // The preview should rebuild its layers (nodes were added, moved or pasted).
    void LayersChanged();
    // A screen was created or changed from the new-screen dialog.
    void ScreenPlaced(const QPoint& pos);
    void ScreenSizeChange(const QSize& size);

public Q_SLOTS:
    void AddSourceFile();
    // Adds media files (chosen or dropped) as contents after the current node.
    void AddSourceFiles(const QStringList& files);
    void Open();
    void Open(const QStringList& files);
    void Save();
    void SaveAs();
    void Export();
    void Import();
    KNode* InsertNode(const QString& type, bool call_add = false, const QSize& screen_size = {});
    // From the new-screen dialog: a new screen of the controller plug-in pluginType with a
    // program and an area; the area becomes current. deviceId associates a found controller
    // of the model.
    KNode* CreateScreen(const QString& pluginType, const QString& model, const QSize& size,
                        const QPoint& pos, const QString& deviceId = {},
                        const QString& deviceName = {});
    // From the screen dialog in edit mode: changes the current screen's model, size and place.
    void EditScreen(const QString& model, const QSize& size, const QPoint& pos);
    // The new-screen dialog's answer: CreateScreen for a new screen, EditScreen when editing.
    void SetScreenInfo(const Ky::ScreenSettingInfo& info);
    void DeviceAssociate();
    // Sends every screen; SendCurrentScreen (the main window's send button) only the current
    // node's screen.
    void Send();
    void SendCurrentScreen();
    void ExportUsb();
    void OnClose();
    void OnNodeActivate(Ky::KNode* node);
    void RefreshLevel();
    // A plug-in action (its data is the type): insert through the plug-in's own flow.
    void CreateNode();
    void NewNode();

private Q_SLOTS:
    void Copy();
    void Paste();
    void MoveUp();
    void MoveDown();
    void removeOne();
    void Translate();
    void Activated(const QModelIndex& index);
    void OnRemoveOne(Ky::KNode* node);
    void Rename();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    explicit KTreeWidget(IDataAccess* access);
    ~KTreeWidget() override;

    QAction* MakeAction(const char* icon, const char* slot);
    void FillPluginActions();
    bool CanPasteOn(KNode* node) const;
    // The parent for message boxes: the main window when there is one.
    QWidget* Owner();
    // After a removal: announce the new current item, or that none is left.
    void AfterRemoval();
    void Move(bool up);
    // With a current screen true; otherwise tells the operator to create one first.
    bool HasScreenOrWarn();

    KModel* m_model = nullptr;
    IDataAccess* m_access = nullptr;
    KTreeCommands* m_commands = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_close = nullptr;
    QAction* m_send = nullptr;
    QAction* m_rename = nullptr;
    QAction* m_delete = nullptr;
    QAction* m_copy = nullptr;
    QAction* m_paste = nullptr;
    QAction* m_moveUp = nullptr;
    QAction* m_moveDown = nullptr;
    QAction* m_newScreen = nullptr;
    QList<QAction*> m_newFileActions;
    QList<QAction*> m_programActions;
    QList<QAction*> m_areaActions;
    QList<QAction*> m_contentActions;
    QAction* m_addSourceFile = nullptr;
    QByteArray m_clipboard;
    KLevel m_clipboardLevel = LEVEL_NONE;
    QString m_clipboardType;
    QSize m_clipboardSize{-1, -1};
    // The screens of the last send command; an open send dialog reads it.
    QList<KNode*> m_sendList;

    static KTreeWidget* instance_;
};

} // namespace Ky
