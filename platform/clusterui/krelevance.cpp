/*
 * Dialog for editing which devices belong to each controller screen. set_node copies each screen's
 * current association into m_edits. The combo box picks a screen, ShowScreen lists its edited
 * associations, and RefreshFound lists the search service's devices of the same model that are not
 * yet associated. Add and Remove change only m_edits and rebuild both lists; OK writes back only
 * the screens whose list changed, and Cancel drops the copies.
 */
#include "krelevance.h"

#include "kcontrollernode.h"
#include "ksearchservice.h"
#include "ktranslation.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace Ky {

namespace {

constexpr int kIdRole = Qt::UserRole;
constexpr int kNameRole = Qt::UserRole + 1;

// The text is "name (id)", or only the id when the name is empty. Id and name are kept in roles so
// DeviceOf can rebuild the entry, and offline devices are shown grey.
QListWidgetItem* DeviceItem(const DevInfo& device, bool online)
{
    auto* item = new QListWidgetItem(
        device.name.isEmpty() ? device.id : device.name + QStringLiteral(" (") + device.id + ')');
    item->setData(kIdRole, device.id);
    item->setData(kNameRole, device.name);
    if (!online)
        item->setForeground(QColor(128, 128, 128));
    return item;
}

// Only id and name come back; every other DevInfo field keeps its default.
DevInfo DeviceOf(const QListWidgetItem* item)
{
    DevInfo device;
    device.id = item->data(kIdRole).toString();
    device.name = item->data(kNameRole).toString();
    return device;
}

} // namespace

KRelevance::KRelevance(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("KRelevance"));
    // With this flag set, both Cancel, through close(), and OK, through accept(), delete the
    // dialog.
    setAttribute(Qt::WA_DeleteOnClose);
    m_search = KSearchService::GetInstance();

    m_screens = new QComboBox(this);
    m_screens->setObjectName(QStringLiteral("Screens"));
    m_found = new QListWidget(this);
    m_found->setObjectName(QStringLiteral("FoundDevices"));
    m_found->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_associated = new QListWidget(this);
    m_associated->setObjectName(QStringLiteral("AssociatedDevices"));
    m_associated->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_add = new QPushButton(this);
    m_add->setObjectName(QStringLiteral("AddButton"));
    m_remove = new QPushButton(this);
    m_remove->setObjectName(QStringLiteral("RemoveButton"));
    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));

    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    middle->addWidget(m_add);
    middle->addWidget(m_remove);
    middle->addStretch(1);
    auto* grid = new QGridLayout;
    auto* screenLabel = new QLabel(this);
    screenLabel->setObjectName(QStringLiteral("ScreenLabel"));
    auto* foundLabel = new QLabel(this);
    foundLabel->setObjectName(QStringLiteral("FoundLabel"));
    auto* associatedLabel = new QLabel(this);
    associatedLabel->setObjectName(QStringLiteral("AssociatedLabel"));
    grid->addWidget(screenLabel, 0, 0);
    grid->addWidget(m_screens, 0, 1, 1, 2);
    grid->addWidget(foundLabel, 1, 0);
    grid->addWidget(associatedLabel, 1, 2);
    grid->addWidget(m_found, 2, 0);
    grid->addLayout(middle, 2, 1);
    grid->addWidget(m_associated, 2, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);

    connect(m_add, &QPushButton::clicked, this, &KRelevance::OnAdd);
    connect(m_remove, &QPushButton::clicked, this, &KRelevance::OnRemove);
    connect(m_ok, &QPushButton::clicked, this, &KRelevance::OnOK);
    connect(m_cancel, &QPushButton::clicked, this, &KRelevance::close);
    connect(m_screens, &QComboBox::currentIndexChanged, this, &KRelevance::ShowScreen);
    connect(m_found, &QListWidget::itemSelectionChanged, this, &KRelevance::UpdateButtons);
    connect(m_associated, &QListWidget::itemSelectionChanged, this, &KRelevance::UpdateButtons);
    connect(m_found, &QListWidget::itemDoubleClicked, this, &KRelevance::OnAdd);
    connect(m_associated, &QListWidget::itemDoubleClicked, this, &KRelevance::OnRemove);
    // Queued, so the found list is rebuilt from the event loop rather than inside the service's
    // emission of the signal.
    if (m_search)
        connect(m_search, &KSearchService::DeviceTableChanged, this, &KRelevance::RefreshFound,
                Qt::QueuedConnection);
    connect(KTranslation::instance(), &KTranslation::LanguageChanged, this, &KRelevance::Translate);

    resize(640, 360);
    Translate();
    UpdateButtons();
}

KRelevance::~KRelevance() = default;

void KRelevance::Translate()
{
    setWindowTitle(tr("Device Association"));
    // The labels are looked up by object name, so these names must match the ones set in the
    // constructor.
    findChild<QLabel*>(QStringLiteral("ScreenLabel"))->setText(tr("Screen"));
    findChild<QLabel*>(QStringLiteral("FoundLabel"))->setText(tr("Found devices"));
    findChild<QLabel*>(QStringLiteral("AssociatedLabel"))->setText(tr("Associated devices"));
    m_add->setText(tr("Add >>"));
    m_remove->setText(tr("<< Remove"));
    m_ok->setText(tr("OK"));
    m_cancel->setText(tr("Cancel"));
}

void KRelevance::SetSearchService(KSearchService* service)
{
    if (m_search)
        m_search->disconnect(this);
    m_search = service;
    if (service)
        connect(service, &KSearchService::DeviceTableChanged, this, &KRelevance::RefreshFound,
                Qt::QueuedConnection);
    RefreshFound();
}

void KRelevance::set_node(const QList<KNode*>& screens)
{
    // Blocks currentIndexChanged while the combo is cleared and refilled, so ShowScreen runs once
    // at the end instead of once per added item.
    const QSignalBlocker blocker(m_screens);
    m_nodes.clear();
    m_edits.clear();
    m_screens->clear();
    for (KNode* node : screens) {
        auto* screen = qobject_cast<KControllerNode*>(node);
        // Non-controller nodes are skipped, which keeps combo index i paired with m_nodes[i].
        if (!screen)
            continue;
        m_nodes << screen;
        QList<DevInfo> devices;
        screen->GetDevAssociation(devices);
        m_edits.insert(screen, devices);
        m_screens->addItem(screen->name() + QStringLiteral(" (") + screen->GetDeviceModel() + ')');
    }
    m_screens->setCurrentIndex(m_nodes.isEmpty() ? -1 : 0);
    ShowScreen(m_screens->currentIndex());
}

void KRelevance::SetCurrentNode(KNode* screen)
{
    // Changing the index emits currentIndexChanged, which runs ShowScreen. A screen that is not
    // listed leaves the selection as it is.
    for (int i = 0; i < m_nodes.size(); ++i)
        if (m_nodes.at(i) == screen)
            m_screens->setCurrentIndex(i);
}

KControllerNode* KRelevance::CurrentScreen() const
{
    const int index = m_screens->currentIndex();
    // m_nodes holds QPointers, so a screen deleted meanwhile gives null, the same as index -1.
    return index >= 0 && index < m_nodes.size() ? m_nodes.at(index).data() : nullptr;
}

void KRelevance::ShowScreen(int)
{
    m_associated->clear();
    KControllerNode* screen = CurrentScreen();
    if (screen) {
        const QList<KDeviceInfo> found = m_search ? m_search->Devices() : QList<KDeviceInfo>();
        for (const DevInfo& device : m_edits.value(screen)) {
            bool online = false;
            // A device counts as online only if a found entry with the same id is online.
            // Associated devices that the search did not find are shown grey.
            for (const KDeviceInfo& info : found)
                online = online || (info.id == device.id && info.online);
            m_associated->addItem(DeviceItem(device, online));
        }
    }
    RefreshFound();
}

void KRelevance::RefreshFound()
{
    m_found->clear();
    KControllerNode* screen = CurrentScreen();
    if (screen && m_search) {
        const QList<DevInfo> associated = m_edits.value(screen);
        for (const KDeviceInfo& info : m_search->Devices()) {
            // Only devices of the screen's model are offered, and only those not already in its
            // edited association.
            if (info.model != screen->GetDeviceModel())
                continue;
            bool taken = false;
            for (const DevInfo& d : associated)
                taken = taken || d.id == info.id;
            if (!taken)
                m_found->addItem(DeviceItem({info.DisplayName(), info.id}, info.online));
        }
    }
    UpdateButtons();
}

void KRelevance::OnAdd()
{
    KControllerNode* screen = CurrentScreen();
    if (!screen)
        return;
    // The found list never holds associated devices, so appending its selection creates no
    // duplicates. ShowScreen then moves them into the associated list.
    QList<DevInfo>& devices = m_edits[screen];
    for (int i = 0; i < m_found->count(); ++i)
        if (m_found->item(i)->isSelected())
            devices << DeviceOf(m_found->item(i));
    ShowScreen(m_screens->currentIndex());
}

void KRelevance::OnRemove()
{
    KControllerNode* screen = CurrentScreen();
    if (!screen)
        return;
    QList<DevInfo> kept;
    // Unselected items keep their displayed order, which is the order stored in m_edits.
    for (int i = 0; i < m_associated->count(); ++i)
        if (!m_associated->item(i)->isSelected())
            kept << DeviceOf(m_associated->item(i));
    m_edits[screen] = kept;
    ShowScreen(m_screens->currentIndex());
}

void KRelevance::OnOK()
{
    for (const QPointer<KControllerNode>& screen : std::as_const(m_nodes)) {
        // Screens deleted while the dialog was open are skipped.
        if (!screen)
            continue;
        QList<DevInfo> before;
        screen->GetDevAssociation(before);
        const QList<DevInfo> after = m_edits.value(screen);
        // The lists are compared position by position, so the same devices in another order count
        // as a change.
        bool same = before.size() == after.size();
        for (int i = 0; same && i < before.size(); ++i)
            same = before.at(i).id == after.at(i).id && before.at(i).name == after.at(i).name;
        // Only a real change marks the project as changed.
        if (!same)
            screen->SetDevAssociation(after);
    }
    accept(); // deletes the dialog
}

void KRelevance::UpdateButtons()
{
    // Each button is enabled only while its source list has a selection.
    m_add->setEnabled(!m_found->selectedItems().isEmpty());
    m_remove->setEnabled(!m_associated->selectedItems().isEmpty());
}

} // namespace Ky
