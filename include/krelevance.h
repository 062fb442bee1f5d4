#pragma once

#include "clusterui_global.h"
#include "devinfo.h"
#include "ksearchservice.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>

class QComboBox;
class QListWidget;
class QPushButton;

namespace Ky {

class KControllerNode;
class KNode;

// Edits the devices associated with each screen: on the left the controllers of the screen's
// model that the search found and that are not associated yet, on the right the associated
// ones. OK writes every edited screen's list into the screen (so it is saved with the
// project); Cancel leaves the screens as they were. Deletes itself when closed.
class KCLUSTERUI_EXPORT KRelevance : public QDialog
{
    Q_OBJECT

public:
    explicit KRelevance(QWidget* parent = nullptr);
    ~KRelevance() override;

    // The screens to choose from.
    void set_node(const QList<KNode*>& screens);
    // The screen shown first.
    void SetCurrentNode(KNode* screen);
    // Where found controllers come from; default the program's search service.
    void SetSearchService(KSearchService* service);

    QComboBox* ScreenChoice() const { return m_screens; }
    QListWidget* FoundList() const { return m_found; }
    QListWidget* AssociatedList() const { return m_associated; }

public Q_SLOTS:
    void OnAdd();
    void OnRemove();
    void OnOK();
    // Lists the found controllers of the shown screen again.
    void RefreshFound();

private:
    void Translate();
    void ShowScreen(int index);
    KControllerNode* CurrentScreen() const;
    void UpdateButtons();

    QList<QPointer<KControllerNode>> m_nodes;
    QHash<KControllerNode*, QList<DevInfo>> m_edits;
    QPointer<KSearchService> m_search;

    QComboBox* m_screens = nullptr;
    QListWidget* m_found = nullptr;
    QListWidget* m_associated = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace Ky
