/*
 * Dialog that sends generated files to devices grouped under controller screens. Relist makes one
 * top-level item per KControllerNode, with a checked child row per associated device and an
 * unchecked one per found device of the same model. m_rows ties each row to its screen, device id,
 * progress bar and queue job. OnSend adds a KSendQueue job per checked row and emits AskSendReady
 * with one file list per chosen screen. NodeReady passes each filled list to that screen's waiting
 * jobs or fails them, and the queue's Started, Progress, Finished and Idle signals update the rows
 * and the summary.
 */
#include "kclustersend.h"

#include "kcontrollernode.h"
#include "kprompt.h"
#include "ksearchservice.h"
#include "ksendqueue.h"
#include "ktranslation.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Ky {

namespace {

// ColumnCount follows the last real column, so it gives the number of columns the tree is set to.
enum Column { NameColumn, IdColumn, ProgressColumn, ResultColumn, ColumnCount };

// Blue marks success or work in progress in result texts and the summary, and red marks failure.
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);

} // namespace

KClusterSend::KClusterSend(QWidget* parent) : QDialog(parent), m_queue(new KSendQueue(this))
{
    setObjectName(QStringLiteral("KClusterSend"));
    m_search = KSearchService::GetInstance();
    m_queue->SetSearchService(m_search);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("DeviceList"));
    m_list->setColumnCount(ColumnCount);
    m_list->setRootIsDecorated(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->header()->setStretchLastSection(true);
    m_all = new QCheckBox(this);
    m_all->setObjectName(QStringLiteral("SelectAll"));
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("Summary"));
    m_send = new QPushButton(this);
    m_send->setObjectName(QStringLiteral("SendButton"));
    m_send->setDefault(true);
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("CloseButton"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_all);
    buttons->addStretch(1);
    buttons->addWidget(m_send);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_summary);
    layout->addLayout(buttons);

    connect(m_send, &QPushButton::clicked, this, &KClusterSend::OnSend);
    connect(m_cancel, &QPushButton::clicked, this, &KClusterSend::OnCancel);
    connect(m_close, &QPushButton::clicked, this, &KClusterSend::close);
    // Only device rows carry check boxes, so this checks or unchecks every device at once; group
    // items are not touched.
    connect(m_all, &QCheckBox::toggled, this, [this](bool on) {
        for (const Row& row : std::as_const(m_rows))
            row.item->setCheckState(NameColumn, on ? Qt::Checked : Qt::Unchecked);
    });
    connect(m_queue, &KSendQueue::Started, this, &KClusterSend::OnStarted);
    connect(m_queue, &KSendQueue::Progress, this, &KClusterSend::OnProgress);
    connect(m_queue, &KSendQueue::Finished, this, &KClusterSend::OnFinished);
    connect(m_queue, &KSendQueue::Idle, this, &KClusterSend::OnIdle);
    connect(KTranslation::instance(), &KTranslation::LanguageChanged, this,
            &KClusterSend::Translate);

    // These run once here; Translate runs again on every language change.
    Translate();
    UpdateButtons();
}

KClusterSend::~KClusterSend() = default;

void KClusterSend::Translate()
{
    setWindowTitle(tr("Cluster Sending"));
    m_list->setHeaderLabels({tr("Device"), tr("ID"), tr("Progress"), tr("Result")});
    m_all->setText(tr("Select All"));
    m_send->setText(tr("Send"));
    m_cancel->setText(tr("Cancel"));
    m_close->setText(tr("Close"));
}

void KClusterSend::SetSearchService(KSearchService* service)
{
    // Removes every connection from the previous service to this dialog, the DeviceTableChanged
    // one included, before the new service is wired up.
    if (m_search)
        m_search->disconnect(this);
    m_search = service;
    m_queue->SetSearchService(service);
    if (service)
        connect(service, &KSearchService::DeviceTableChanged, this, &KClusterSend::Relist,
                Qt::QueuedConnection);
    Relist();
}

void KClusterSend::SetMaxParallel(int n)
{
    m_queue->SetMaxParallel(n);
}

void KClusterSend::SetRetries(int n)
{
    m_queue->SetRetries(n);
}

void KClusterSend::SetRequestTimeout(int ms)
{
    m_queue->SetRequestTimeout(ms);
}

void KClusterSend::SetStallLimit(int ms)
{
    m_queue->SetStallLimit(ms);
}

void KClusterSend::set_nodes(QList<KNode*>* nodes)
{
    m_nodes = nodes;
    // UniqueConnection keeps repeated calls from connecting Relist more than once to the same
    // service.
    if (m_search)
        connect(m_search, &KSearchService::DeviceTableChanged, this, &KClusterSend::Relist,
                Qt::UniqueConnection);
    Relist();
}

void KClusterSend::NodeHasFocus(KNode* screen)
{
    // Relist comes first so the group of the screen exists. Afterwards only that group is bold,
    // expanded, current and scrolled to.
    Relist();
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = m_list->topLevelItem(i);
        const bool focus = group->data(NameColumn, Qt::UserRole).value<QObject*>() == screen;
        QFont font = group->font(NameColumn);
        font.setBold(focus);
        group->setFont(NameColumn, font);
        if (focus) {
            group->setExpanded(true);
            m_list->setCurrentItem(group);
            m_list->scrollToItem(group);
        }
    }
}

void KClusterSend::Relist()
{
    // Groups and rows are only ever added or updated here, never removed. A device already listed
    // under a screen keeps its row and its check state.
    if (!m_nodes)
        return;
    const QList<KDeviceInfo> found = m_search ? m_search->Devices() : QList<KDeviceInfo>();
    for (KNode* node : std::as_const(*m_nodes)) {
        auto* screen = qobject_cast<KControllerNode*>(node);
        if (!screen)
            continue;
        QTreeWidgetItem* group = nullptr;
        // Groups are found by the screen pointer stored in the UserRole data of the name column.
        for (int i = 0; i < m_list->topLevelItemCount() && !group; ++i)
            if (m_list->topLevelItem(i)->data(NameColumn, Qt::UserRole).value<QObject*>() == screen)
                group = m_list->topLevelItem(i);
        if (!group) {
            group = new QTreeWidgetItem(m_list);
            group->setData(NameColumn, Qt::UserRole, QVariant::fromValue<QObject*>(screen));
            group->setFlags(Qt::ItemIsEnabled);
            group->setExpanded(true);
        }
        const QString model = screen->GetDeviceModel();
        group->setText(NameColumn, screen->name());
        group->setText(IdColumn, model);
        QList<DevInfo> associated;
        screen->GetDevAssociation(associated);
        // Returns a pointer into found, which is valid only while found lives in this call.
        auto lookup = [&found](const QString& id) -> const KDeviceInfo* {
            for (const KDeviceInfo& d : found)
                if (d.id == id)
                    return &d;
            return nullptr;
        };
        // Associated devices come first and start checked. Their name and online state come from
        // the search when it found the device, and otherwise the association's name is shown as
        // offline.
        for (const DevInfo& d : std::as_const(associated)) {
            const KDeviceInfo* info = lookup(d.id);
            AddDevice(group, screen, d.id, info ? info->DisplayName() : d.name,
                      info && info->online, true);
        }
        // Found devices of the screen's model are added unchecked. Those already associated are
        // skipped by the duplicate check in AddDevice.
        for (const KDeviceInfo& d : found)
            if (d.model == model)
                AddDevice(group, screen, d.id, d.DisplayName(), d.online, false);
    }
    m_list->resizeColumnToContents(NameColumn);
    m_list->resizeColumnToContents(IdColumn);
    m_list->setColumnWidth(ProgressColumn, 100);
    UpdateButtons();
}

void KClusterSend::AddDevice(QTreeWidgetItem* group, KNode* screen, const QString& id,
                             const QString& name, bool online, bool associated)
{
    // There is one row per screen and device id. For an existing row only the Offline mark is
    // refreshed, and only while the row is outside the current send, so a shown result is not
    // overwritten.
    for (Row& row : m_rows) {
        if (row.screen == screen && row.id == id) {
            if (row.job < 0)
                row.item->setText(ResultColumn, online ? QString() : tr("Offline"));
            return;
        }
    }
    Row row;
    row.screen = screen;
    row.id = id;
    row.item = new QTreeWidgetItem(group);
    row.item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    row.item->setText(NameColumn, name);
    row.item->setText(IdColumn, id);
    row.item->setText(ResultColumn, online ? QString() : tr("Offline"));
    row.item->setCheckState(NameColumn, associated ? Qt::Checked : Qt::Unchecked);
    // The bar is created without a parent; setItemWidget hands it to the tree.
    row.bar = new QProgressBar;
    row.bar->setRange(0, 100);
    row.bar->setValue(0);
    m_list->setItemWidget(row.item, ProgressColumn, row.bar);
    m_rows << row;
}

// A null screen matches the first row with this id under any screen.
QTreeWidgetItem* KClusterSend::DeviceItem(const QString& id, KNode* screen) const
{
    for (const Row& row : m_rows)
        if (row.id == id && (!screen || row.screen == screen))
            return row.item;
    return nullptr;
}

QProgressBar* KClusterSend::ProgressOf(QTreeWidgetItem* item) const
{
    for (const Row& row : m_rows)
        if (row.item == item)
            return row.bar;
    return nullptr;
}

bool KClusterSend::Sending() const
{
    // A send counts as running while screen lists are still being generated or the queue still has
    // unfinished jobs.
    return m_generating > 0 || m_queue->Busy();
}

void KClusterSend::OnSend()
{
    if (Sending())
        return;
    QList<Row*> chosen;
    for (Row& row : m_rows) {
        // Every row drops its old job first, because the queue clear below numbers jobs from 0
        // again and a stale number would route events to the wrong row.
        row.job = -1;
        if (row.screen && row.item->checkState(NameColumn) == Qt::Checked)
            chosen << &row;
    }
    if (chosen.isEmpty()) {
        Prompt::Warning(this, tr("Warning"), tr("Please select a device!"));
        return;
    }
    // The queue is not busy here, since Sending() returned false above, so this clear does empty
    // it.
    m_queue->Clear();
    m_screens.clear();
    m_lists.clear();
    m_listPointers.clear();
    // The screens go in the order of the tree; each gets a list of its own.
    for (KNode* node : std::as_const(*m_nodes)) {
        bool wanted = false;
        for (const Row* row : std::as_const(chosen))
            wanted = wanted || row->screen == node;
        if (!wanted)
            continue;
        m_screens << node;
        // Each list sits behind a unique_ptr, so the pointer emitted to the generator stays put.
        // m_listPointers[i] belongs to m_screens[i].
        m_lists.push_back(std::make_unique<QList<KSendFileInfo>>());
        m_listPointers << m_lists.back().get();
    }
    for (Row& row : m_rows) {
        row.bar->setValue(0);
        row.item->setText(ResultColumn, QString());
    }
    for (Row* row : std::as_const(chosen)) {
        // The job stays Waiting until NodeReady supplies the files of its screen.
        row->job = m_queue->Add(row->id);
        ShowResult(*row, tr("Generating..."), true);
    }
    m_summary->clear();
    // One answer is expected per screen. For example, 5 checked rows under 2 screens give
    // m_generating 2.
    m_generating = int(m_screens.size());
    UpdateButtons();
    Q_EMIT AskSendReady(&m_screens, &m_listPointers);
}

void KClusterSend::NodeReady(KNode* screen, QList<KSendFileInfo>* file_list, KStatus status)
{
    // The answer is matched by its list pointer and by the screen at the same index. Lists from an
    // earlier send are no longer in m_listPointers.
    const int index = int(m_listPointers.indexOf(file_list));
    if (index < 0 || m_screens.value(index) != screen)
        return; // the answer of an earlier send
    --m_generating;
    if (!status)
        qCWarning(lcClusterUi) << "no send set for" << screen->name() << status.error();
    for (Row& row : m_rows) {
        // Only jobs still Waiting are handled; jobs cancelled in the meantime are Done and stay
        // that way.
        if (row.job < 0 || row.screen != screen || m_queue->StateOf(row.job) != KSendQueue::Waiting)
            continue;
        if (status) {
            m_queue->SetFiles(row.job, *file_list);
        } else {
            ShowResult(row, status.error(), false);
            // Status -1 makes OnFinished leave the error text shown just above in place.
            m_queue->Finish(row.job, -1);
        }
    }
    // Completes a close that closeEvent put off until every screen had answered.
    if (m_closing && m_generating == 0)
        deleteLater();
    UpdateButtons();
}

void KClusterSend::OnCancel()
{
    // Ends all unfinished jobs. m_generating is not touched, so Cancel stays enabled until the
    // outstanding NodeReady answers arrive.
    m_queue->Cancel();
    UpdateButtons();
}

KClusterSend::Row* KClusterSend::RowOfJob(int job)
{
    // Rows outside a send hold -1, which never equals a queue index, so they never match.
    for (Row& row : m_rows)
        if (row.job == job)
            return &row;
    return nullptr;
}

void KClusterSend::ShowResult(Row& row, const QString& text, bool success)
{
    row.item->setText(ResultColumn, text);
    row.item->setForeground(ResultColumn, success ? kBlue : kRed);
    row.item->setToolTip(ResultColumn, text);
}

void KClusterSend::OnStarted(int job)
{
    if (Row* row = RowOfJob(job))
        ShowResult(*row, tr("Sending..."), true);
}

void KClusterSend::OnProgress(int job, int percent)
{
    if (Row* row = RowOfJob(job))
        row->bar->setValue(qBound(0, percent, 100));
}

void KClusterSend::OnFinished(int job, int status)
{
    Row* row = RowOfJob(job);
    // Negative statuses are skipped, such as the -1 that NodeReady uses after it has already shown
    // the cause.
    if (!row || status < 0)
        return; // a cause of our own is shown already
    QString text = KTranslation::instance()->translateFromErrorCode(status);
    if (text.isEmpty())
        text = tr("Error %1").arg(status);
    // Status 0 is success: the bar is filled and the text is blue.
    if (status == 0)
        row->bar->setValue(100);
    ShowResult(*row, text, status == 0);
}

void KClusterSend::OnIdle()
{
    // Only rows of the last send are counted. For example, 3 of 4 succeeded shows "3 of 4" in red,
    // and 4 of 4 shows it in blue.
    int done = 0;
    int total = 0;
    for (const Row& row : std::as_const(m_rows)) {
        if (row.job < 0)
            continue;
        ++total;
        if (m_queue->StatusOf(row.job) == 0)
            ++done;
    }
    m_summary->setText(tr("%1 of %2 controllers received the program.").arg(done).arg(total));
    QPalette colours = m_summary->palette();
    colours.setColor(QPalette::WindowText, done == total ? kBlue : kRed);
    m_summary->setPalette(colours);
    UpdateButtons();
    Q_EMIT SendFinished();
}

void KClusterSend::UpdateButtons()
{
    const bool sending = Sending();
    // Send also needs at least one device row to exist.
    m_send->setEnabled(!sending && !m_rows.isEmpty());
    m_cancel->setEnabled(sending);
}

void KClusterSend::closeEvent(QCloseEvent* event)
{
    // Jobs are cancelled at once. If the generator may still write into the lists, the dialog only
    // hides, and NodeReady deletes it after the last answer.
    m_queue->Cancel();
    // The generator may still be writing into our lists: stay until it has answered.
    if (m_generating > 0) {
        m_closing = true;
        hide();
        event->ignore();
        return;
    }
    event->accept();
    deleteLater();
}

} // namespace Ky
