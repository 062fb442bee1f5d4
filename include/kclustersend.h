#pragma once

#include "clusterui_global.h"
#include "kdeviceinfo.h"
#include "kresult.h"
#include "ksearchservice.h"
#include "ksendfileinfo.h"

#include <QDialog>
#include <QList>
#include <QPointer>

#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace Ky {

class KNode;
class KSendQueue;

// The multi-device send dialog: for each screen, the controllers of its model (its associated
// devices first, then the others the search found), each with a check box. Send asks for the
// screens' file sets (AskSendReady, answered per screen by NodeReady) and sends each set to
// the chosen controllers, a bounded number at a time, with a progress bar and a final result
// per controller. Every controller ends with a result: one that shows no progress for the
// stall limit (30 s unless set) is given up. Deletes itself when closed.
class KCLUSTERUI_EXPORT KClusterSend : public QDialog
{
    Q_OBJECT

public:
    explicit KClusterSend(QWidget* parent = nullptr);
    ~KClusterSend() override;

    // The screens to offer; the list is read now and whenever it is relisted.
    void set_nodes(QList<KNode*>* nodes);
    // Marks screen as the one the operator is sending; its controllers come first.
    void NodeHasFocus(KNode* screen);

    // Where the controllers come from; default the program's search service.
    void SetSearchService(KSearchService* service);
    void SetMaxParallel(int n);
    void SetRetries(int n);
    void SetRequestTimeout(int ms);
    void SetStallLimit(int ms);

    // The controllers' rows, for tests: the check box, the progress bar and the result text.
    QTreeWidget* DeviceList() const { return m_list; }
    QTreeWidgetItem* DeviceItem(const QString& id, KNode* screen = nullptr) const;
    QProgressBar* ProgressOf(QTreeWidgetItem* item) const;
    bool Sending() const;

    QSize sizeHint() const override { return QSize(800, 440); }

Q_SIGNALS:
    // Asks the generator for the set of each screen; the lists live until every answer came.
    void AskSendReady(QList<Ky::KNode*>* screens, QList<QList<Ky::KSendFileInfo>*>* file_lists);
    // Every chosen controller has its result.
    void SendFinished();

public Q_SLOTS:
    // The generator's answer for one screen of the current send.
    void NodeReady(Ky::KNode* screen, QList<Ky::KSendFileInfo>* file_list, Ky::KStatus status = {});
    // Lists the screens and their controllers again (checks are kept).
    void Relist();
    void OnSend();
    void OnCancel();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct Row
    {
        QPointer<KNode> screen;
        QString id;
        QTreeWidgetItem* item = nullptr;
        QProgressBar* bar = nullptr;
        int job = -1;
    };

    void Translate();
    void AddDevice(QTreeWidgetItem* group, KNode* screen, const QString& id, const QString& name,
                   bool online, bool associated);
    void ShowResult(Row& row, const QString& text, bool success);
    void OnStarted(int job);
    void OnProgress(int job, int percent);
    void OnFinished(int job, int status);
    void OnIdle();
    void UpdateButtons();
    Row* RowOfJob(int job);

    QList<KNode*>* m_nodes = nullptr;
    QPointer<KSearchService> m_search;
    KSendQueue* m_queue = nullptr;
    QList<Row> m_rows;
    QList<KNode*> m_screens; // of the send under way
    std::vector<std::unique_ptr<QList<KSendFileInfo>>> m_lists;
    QList<QList<KSendFileInfo>*> m_listPointers;
    int m_generating = 0; // screens whose set has not come back yet
    bool m_closing = false;

    QTreeWidget* m_list = nullptr;
    QCheckBox* m_all = nullptr;
    QLabel* m_summary = nullptr;
    QPushButton* m_send = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace Ky
