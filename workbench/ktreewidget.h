#pragma once

#include "kworkbench_global.h"

#include "klevel.h"
#include "screensettinginfo.h"

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QStringList>
#include <QTreeView>

class QAction;
class QMenu;

namespace Ky {

class IDataAccess;
class KControllerNode;
class KModel;
class KNode;

// The project tree: one top-level item per open project (a screen) with its programs, areas
// and contents. Owns the item model and carries the document commands; every change of the
// current node is announced with SelectedNodeChanged.
class KWORKBENCH_EXPORT KTreeWidget : public QTreeView
{
    Q_OBJECT
public:
    static KTreeWidget* instance();
    static void Destroy();

    KModel* GetModel() const { return m_model; }
    KNode* CurrentNode() const;
    QList<KControllerNode*> Screens() const;
    // Offers to save each changed screen and remembers the open files; false when cancelled.
    bool CanClose();

    QAction* CopyAction() const { return m_copy; }
    QAction* PasteAction() const { return m_paste; }
    QAction* MoveUpAction() const { return m_moveUp; }
    QAction* MoveDownAction() const { return m_moveDown; }
    QAction* DeleteAction() const { return m_delete; }
    QAction* AddSourceFileAction() const { return m_addSourceFile; }
    QAction* NewScreenAction() const { return m_newScreen; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void SelectedNodeChanged(Ky::KNode* node);
    void RemoveAll();
    void NewScreen();
    void RemoveNode(Ky::KNode* node);
    // The preview should rebuild its layers (nodes were added, moved or pasted).
    void LayersChanged();
    // A screen was created or changed from the new-screen dialog.
    void ScreenPlaced(const QPoint& pos);
    void ScreenSizeChange(const QSize& size);

public Q_SLOTS:
    void AddSourceFile();
    void AddSourceFiles(const QStringList& files);
    void Open();
    void Open(const QStringList& files);
    void Save();
    void SaveAs();
    void Export();
    void Import();
    KNode* InsertNode(const QString& type, bool call_add = false, const QSize& screen_size = {});
    void DeviceAssociate();
    void Send();
    void ExportUsb();
    void OnClose();
    void OnNodeActivate(Ky::KNode* node);
    void RefreshLevel();
    void SetScreenInfo(const Ky::ScreenSettingInfo& info);

private Q_SLOTS:
    void CreateNode();
    void NewNode();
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

    QAction* MakeAction(const QString& icon, const char* slot);
    void FillPluginActions();
    bool CanPasteOn(KNode* node) const;
    // Opens a project file; shows the cause of a failure, and the warnings, once.
    KNode* OpenProject(const QString& path);
    // Asks to save a changed screen; false when the operator cancelled.
    bool OfferSave(KControllerNode* screen, const QString& question);
    void SelectNode(KNode* node);
    void CheckOpenedScreen(KControllerNode* screen);
    KControllerNode* ScreenWithPath(const QString& path) const;
    void NotAvailable();
    // True with a current node; otherwise tells the operator to create a screen first.
    bool HasScreenOrWarn();
    void Move(void (KModel::*move)(const QModelIndex&));

    KModel* m_model = nullptr;
    IDataAccess* m_access = nullptr;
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

    static KTreeWidget* instance_;
};

} // namespace Ky
