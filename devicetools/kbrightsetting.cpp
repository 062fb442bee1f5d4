/*
 * Dialog that fetches a device's brightness plan, lets the operator edit it, and sends it back or
 * exports it. The constructor copies the device table and makes one KLuminance request per device,
 * keeping m_requests in the same order as m_devices and the device combo. Choosing a device asks
 * for its file; GetLuminanceFile moves the reply to a per-device path, picks a network-port
 * section and shows it through ShowPlan. Custom time strategies live in m_list, and three fixed
 * rows show a window of it starting at m_first. OK writes the Distinguish and plan sections, then
 * sends the file or, in export mode, copies it and closes.
 */
#include "kbrightsetting.h"

#include "kappconfig.h"
#include "klist.h"
#include "klistwidget.h"
#include "klogging.h"
#include "kluminance.h"
#include "kprompt.h"
#include "ksearchservice.h"
#include "ktabwidgethidetabbar.h"
#include "ktranslation.h"
#include "operatebrightnessxml.h"
#include "sthwconfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTimeEdit>
#include <QToolTip>
#include <QVBoxLayout>

namespace Ky {

namespace {

// Attribute names and values of a plan section: kSetting holds one of kDefault, kCustom or
// kAutomatic, and kDefaultBrightness holds the default level.
const QString kSetting = QStringLiteral("bs_setting");
const QString kDefault = QStringLiteral("bs_default");
const QString kCustom = QStringLiteral("bs_custom");
const QString kAutomatic = QStringLiteral("bs_automatic");
const QString kDefaultBrightness = QStringLiteral("bs_default_brightness");
// Name of the list of custom time strategies inside a section.
const QString kList = QStringLiteral("BrightSettingList");
// Section names in a plan file. kDistinguish carries the flags attribute telling whether the ports
// have separate plans; kOne and kTwo hold the plans for network ports 1 and 2.
const QString kDistinguish = QStringLiteral("Distinguish");
const QString kOne = QStringLiteral("One");
const QString kTwo = QStringLiteral("Two");
// Format of strategy times in the file, where they are stored after Local2UTC.
const QString kTimeFormat = QStringLiteral("hh:mm:ss");
constexpr int kDaySeconds = 24 * 60 * 60;

// A range of the clock as one or two closed intervals of seconds.
QList<QPair<int, int>> Spans(const KBrightSetting::Strategy& s)
{
    // Intervals are closed, so the end second counts. Start 22:00 and end 06:00 give a=79200 and
    // b=21600, which wrap into {79200, 86399} and {0, 21600}. Equal start and end cover the whole
    // day.
    const int a = QTime(0, 0).secsTo(s.start);
    const int b = QTime(0, 0).secsTo(s.end);
    if (a == b)
        return {{0, kDaySeconds - 1}};
    if (a < b)
        return {{a, b}};
    return {{a, kDaySeconds - 1}, {0, b}};
}

// Brightness is a percentage from 1 to 100 and starts at full.
QSlider* BrightnessSlider(QWidget* parent)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(1, 100);
    slider->setValue(100);
    return slider;
}

QLineEdit* ReadOnlyText(QWidget* parent)
{
    auto* text = new QLineEdit(parent);
    text->setReadOnly(true);
    text->setMaximumWidth(60);
    return text;
}

// 50 gives "50 %".
QString Percent(int value)
{
    return QString::number(value) + QStringLiteral(" %");
}

} // namespace

// Two strategies overlap when any interval of one meets any interval of the other. Because ends
// are included, 08:00–10:00 and 10:00–12:00 overlap at the 10:00 second.
bool KBrightSetting::Overlap(const Strategy& a, const Strategy& b)
{
    for (const auto& x : Spans(a))
        for (const auto& y : Spans(b))
            if (x.first <= y.second && y.first <= x.second)
                return true;
    return false;
}

// Compares only checked strategies, so unchecked ones may overlap freely. Returns the first
// overlapping pair of indexes in list order, or {-1, -1} when none overlap.
QPair<int, int> KBrightSetting::FindOverlap(const QList<Strategy>& list)
{
    for (int i = 0; i < list.size(); ++i) {
        if (!list.at(i).checked)
            continue;
        for (int j = i + 1; j < list.size(); ++j)
            if (list.at(j).checked && Overlap(list.at(i), list.at(j)))
                return {i, j};
    }
    return {-1, -1};
}

// A non-null search replaces the shared search service, both for the table copy and for every
// request.
KBrightSetting::KBrightSetting(bool exportMode, bool singlePort, QWidget* parent,
                               KSearchService* search)
    : QDialog(parent), m_exportMode(exportMode), m_singlePort(singlePort)
{
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                   ~Qt::WindowContextHelpButtonHint);
    // Translated once; Caption fills in each strategy's 1-based number.
    m_captionTemplate = tr("Time Strategy %1");
    // Must run before the device loop, which fills m_existing, created here.
    Build();
    KSearchService* table = search ? search : KSearchService::GetInstance();
    // The table is locked only while its entries are copied. m_devices keeps copies, so later
    // table changes don't reach this dialog.
    table->LockDeviceTable();
    for (const KDeviceInfo* info : table->GetDeviceInfo())
        m_devices << *info;
    table->UnLockDeviceTable();
    {
        // Blocked so that adding the first item, which makes it current, does not call
        // ExistingDevice before its request exists. The first device is loaded explicitly below.
        const QSignalBlocker block(m_existing);
        for (const KDeviceInfo& d : std::as_const(m_devices)) {
            m_existing->addItem(d.DisplayName());
            auto* request = new KLuminance(d.id, this);
            request->SetSearchService(table);
            // Queued, so replies arrive through the event loop after the current call has
            // returned.
            connect(request, &KLuminance::LuminanceFile, this, &KBrightSetting::GetLuminanceFile,
                    Qt::QueuedConnection);
            connect(request, &KLuminance::SetStatus, this, &KBrightSetting::SetStatusChanged,
                    Qt::QueuedConnection);
            request->Init();
            m_requests << request;
        }
    }
    ResetDefaults();
    // With no device in single-port export mode, the port choice stays at its first entry.
    if (m_exportMode && m_singlePort && m_devices.isEmpty())
        m_port->setEnabled(false);
    if (!m_devices.isEmpty())
        ExistingDevice(0);
    // The dialog's size is held at the layout's size hint and can't be changed by the user.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// Deletes the file downloaded for each device. The plain luminance_file, used without a device or
// for export, stays.
KBrightSetting::~KBrightSetting()
{
    for (const KDeviceInfo& d : std::as_const(m_devices))
        QFile::remove(DeviceFile(d.id));
}

// An id of "A1" gives WorkDir + "luminance_file_A1".
QString KBrightSetting::DeviceFile(const QString& id)
{
    return KAppConfig::WorkDir() + QStringLiteral("luminance_file_") + id;
}

// Empty when no device is listed or the combo has no current item.
QString KBrightSetting::SelectedId() const
{
    const int i = m_existing->currentIndex();
    return i >= 0 && i < m_devices.size() ? m_devices.at(i).id : QString();
}

// Without a selected device, the plan goes to the plain luminance_file, the same path that export
// mode copies to.
QString KBrightSetting::PlanFile() const
{
    const QString id = SelectedId();
    return id.isEmpty() ? KAppConfig::WorkDir() + QStringLiteral("luminance_file") : DeviceFile(id);
}

void KBrightSetting::Build()
{
    setWindowTitle(tr("Brightness Setting"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("Connected Device:"), this));
    m_existing = new QComboBox(this);
    m_existing->setObjectName(QStringLiteral("ExistingDevice"));
    m_existing->setMinimumWidth(180);
    top->addWidget(m_existing);
    m_idLabel = new QLabel(this);
    m_idLabel->setObjectName(QStringLiteral("DeviceId"));
    top->addWidget(m_idLabel, 1);
    layout->addLayout(top);

    auto* middle = new QHBoxLayout;
    m_modes = new KListWidget(this);
    m_modes->setObjectName(QStringLiteral("listWidgetOpt"));
    // Row order must match the order of the tabs added below, because the list's current row
    // becomes the tab index and is read as the mode by ShowPlan and WritePlan.
    m_modes->addItems({tr("Default"), tr("Custom"), tr("Automatic")});
    m_modes->setMaximumWidth(110);
    middle->addWidget(m_modes);
    m_tabs = new KTabWidgetHideTabBar(this);
    m_tabs->setObjectName(QStringLiteral("tabWidget"));

    auto* page = new QWidget(m_tabs);
    auto* pl = new QGridLayout(page);
    pl->addWidget(new QLabel(tr("Select the default settings:"), page), 0, 0, 1, 2);
    m_defaultSlider = BrightnessSlider(page);
    m_defaultSlider->setObjectName(QStringLiteral("sliderDefaultBrightness"));
    m_defaultText = ReadOnlyText(page);
    m_defaultText->setObjectName(QStringLiteral("lineEditDefaultTips"));
    pl->addWidget(m_defaultSlider, 1, 0);
    pl->addWidget(m_defaultText, 1, 1);
    pl->setRowStretch(2, 1);
    // Tabs get no titles; the page is chosen through the mode list.
    m_tabs->addTab(page, QString());
    m_tabs->addTab(BuildCustomPage(), QString());
    auto* automatic = new QWidget(m_tabs);
    auto* al = new QVBoxLayout(automatic);
    auto* note = new QLabel(
        tr("This feature requires an external light sensor, make sure you are connected!"),
        automatic);
    note->setWordWrap(true);
    al->addWidget(note);
    al->addStretch();
    m_tabs->addTab(automatic, QString());
    middle->addWidget(m_tabs, 1);
    layout->addLayout(middle);

    auto* port = new QHBoxLayout;
    port->addWidget(new QLabel(tr("network port:"), this));
    m_port = new QComboBox(this);
    m_port->setObjectName(QStringLiteral("cmbNetPort"));
    // Index 0 means one plan for both ports; 1 and 2 mean a plan for that port only.
    m_port->addItems(
        {tr("not distinguish network port"), tr("network port 1"), tr("network port 2")});
    port->addWidget(m_port, 1);
    layout->addLayout(port);

    m_tips = new QLabel(this);
    m_tips->setObjectName(QStringLiteral("Tips"));
    layout->addWidget(m_tips);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(tr("OK"), this);
    m_ok->setObjectName(QStringLiteral("OK"));
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("Cancel"));
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    connect(m_modes, &KListWidget::CurrentRowChanged, m_tabs, &QTabWidget::setCurrentIndex);
    connect(m_existing, &QComboBox::currentIndexChanged, this, &KBrightSetting::ExistingDevice);
    connect(m_existing, &QComboBox::highlighted, this, &KBrightSetting::OnDeviceIDHighlighted);
    connect(m_port, &QComboBox::currentIndexChanged, this, &KBrightSetting::cmbNetPortChanged);
    connect(m_defaultSlider, &QSlider::valueChanged, this,
            [this](int v) { m_defaultText->setText(Percent(v)); });
    connect(m_ok, &QPushButton::clicked, this, &KBrightSetting::OK);
    connect(m_cancel, &QPushButton::clicked, this, &KBrightSetting::Cancel);
}

// Builds three fixed rows, each showing one entry of m_list. All rows share the same slots, which
// find their row through RowOf.
QWidget* KBrightSetting::BuildCustomPage()
{
    auto* page = new QWidget(m_tabs);
    auto* grid = new QGridLayout(page);
    grid->addWidget(new QLabel(tr("You can customize the brightness of the time period"), page), 0,
                    0, 1, 5);
    const char* const names[] = {"One", "Two", "Three"};
    for (int r = 0; r < 3; ++r) {
        Row& row = m_rows[r];
        row.check = new QCheckBox(page);
        row.check->setObjectName(QStringLiteral("cbTime") + QLatin1String(names[r]));
        row.start = new QTimeEdit(page);
        row.start->setObjectName(QStringLiteral("timeStart") + QLatin1String(names[r]));
        row.end = new QTimeEdit(page);
        row.end->setObjectName(QStringLiteral("timeEnd") + QLatin1String(names[r]));
        for (QTimeEdit* edit : {row.start, row.end}) {
            edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
            connect(edit, &QTimeEdit::timeChanged, this, &KBrightSetting::OnTimeChange);
        }
        row.slider = BrightnessSlider(page);
        row.slider->setObjectName(QStringLiteral("slider") + QLatin1String(names[r]));
        row.text = ReadOnlyText(page);
        grid->addWidget(row.check, r + 1, 0);
        grid->addWidget(row.start, r + 1, 1);
        grid->addWidget(row.end, r + 1, 2);
        grid->addWidget(row.slider, r + 1, 3);
        grid->addWidget(row.text, r + 1, 4);
        connect(row.check, &QCheckBox::clicked, this, &KBrightSetting::OnCheckBoxChange);
        connect(row.slider, &QSlider::valueChanged, this, &KBrightSetting::OnSliderChange);
    }
    // Spans the three row lines of the grid and scrolls the window over m_list.
    m_scroll = new QScrollBar(Qt::Vertical, page);
    m_scroll->setObjectName(QStringLiteral("timeScrollBar"));
    grid->addWidget(m_scroll, 1, 5, 3, 1);
    connect(m_scroll, &QScrollBar::valueChanged, this, &KBrightSetting::ScrollBarValueChanged);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_add = new QPushButton(tr("Add"), page);
    m_add->setObjectName(QStringLiteral("btnAdd"));
    m_remove = new QPushButton(tr("Remove"), page);
    m_remove->setObjectName(QStringLiteral("btnRemove"));
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    grid->addLayout(buttons, 4, 0, 1, 6);
    connect(m_add, &QPushButton::clicked, this, &KBrightSetting::btnAddClicked);
    connect(m_remove, &QPushButton::clicked, this, &KBrightSetting::btnRemoveClicked);
    return page;
}

// Numbers from 1: index 0 gives "Time Strategy 1".
QString KBrightSetting::Caption(int index) const
{
    return m_captionTemplate.arg(index + 1);
}

// Puts the form back to default mode at 100 % with a fresh list of blank strategies, shown from
// the top.
void KBrightSetting::ResetDefaults()
{
    m_modes->setCurrentRow(ModeDefault);
    m_defaultSlider->setValue(100);
    m_defaultText->setText(Percent(100));
    m_list.clear();
    Pad();
    m_first = 0;
    ShowRows();
}

// Fills the list with blank strategies up to kMinStrategies; longer lists are left as they are.
void KBrightSetting::Pad()
{
    while (m_list.size() < kMinStrategies)
        m_list.append(Strategy());
}

// The range is the entry count minus three, so five entries give 0..2, and the bar is hidden when
// all entries fit. Signals are blocked while range and value are set, so the rows are filled once,
// by the explicit call below. That call uses the value the bar accepted, which also pulls an
// out-of-range m_first back inside.
void KBrightSetting::ShowRows()
{
    const int count = int(m_list.size());
    {
        const QSignalBlocker block(m_scroll);
        m_scroll->setRange(0, qMax(0, count - 3));
        m_scroll->setValue(m_first);
    }
    m_scroll->setVisible(count > 3);
    ScrollBarValueChanged(m_scroll->value());
}

void KBrightSetting::ScrollBarValueChanged(int value)
{
    // Needs three entries from value onward; otherwise the rows are left untouched.
    if (value < 0 || value + 3 > m_list.size())
        return;
    m_first = value;
    // While set, the change slots ignore signals caused by filling the rows. Without it, setting a
    // row's start time would store that time together with the end time still shown from the
    // previous entry.
    m_filling = true;
    for (int r = 0; r < 3; ++r) {
        const Strategy& s = m_list.at(value + r);
        Row& row = m_rows[r];
        row.check->setText(Caption(value + r));
        row.check->setChecked(s.checked);
        row.start->setTime(s.start);
        row.end->setTime(s.end);
        row.slider->setValue(s.brightness);
        row.text->setText(Percent(s.brightness));
        LockRow(r);
    }
    m_filling = false;
}

// A checked row can't be edited: its times and brightness stay as they were when it passed the
// overlap check, until it is unchecked.
void KBrightSetting::LockRow(int r)
{
    const bool open = !m_rows[r].check->isChecked();
    m_rows[r].start->setEnabled(open);
    m_rows[r].end->setEnabled(open);
    m_rows[r].slider->setEnabled(open);
}

// Returns -1 for any sender outside the three rows.
int KBrightSetting::RowOf(QObject* sender) const
{
    for (int r = 0; r < 3; ++r) {
        const Row& row = m_rows[r];
        if (sender == row.check || sender == row.start || sender == row.end || sender == row.slider)
            return r;
    }
    return -1;
}

void KBrightSetting::OnSliderChange()
{
    const int r = RowOf(sender());
    if (r < 0 || m_filling)
        return;
    const int v = m_rows[r].slider->value();
    m_list[m_first + r].brightness = v;
    m_rows[r].text->setText(Percent(v));
    // Shows the new value at the mouse pointer.
    QToolTip::showText(QCursor::pos(), Percent(v), m_rows[r].slider);
}

// Copies both times of the row, whichever edit changed.
void KBrightSetting::OnTimeChange()
{
    const int r = RowOf(sender());
    if (r < 0 || m_filling)
        return;
    m_list[m_first + r].start = m_rows[r].start->time();
    m_list[m_first + r].end = m_rows[r].end->time();
}

// Runs only on user clicks, since setChecked does not emit clicked. Checking marks the entry first
// so CheckCtrlInfo sees it, and undoes both the entry and the box if that check fails. Unchecking
// is never refused.
void KBrightSetting::OnCheckBoxChange()
{
    const int r = RowOf(sender());
    if (r < 0 || m_filling)
        return;
    Strategy& s = m_list[m_first + r];
    if (m_rows[r].check->isChecked()) {
        s.checked = 1;
        if (!CheckCtrlInfo()) {
            s.checked = 0;
            m_rows[r].check->setChecked(false);
        }
    } else {
        s.checked = 0;
    }
    LockRow(r);
}

// Overlap is reported first, naming the first pair found; only after that must at least one entry
// be checked. Returns true only when both rules hold.
bool KBrightSetting::CheckCtrlInfo()
{
    const QPair<int, int> hit = FindOverlap(m_list);
    if (hit.first >= 0) {
        Prompt::Warning(this, tr("Warning"),
                        tr("%1 and %2 have overlap region. Please reset!")
                            .arg(Caption(hit.first), Caption(hit.second)));
        return false;
    }
    for (const Strategy& s : std::as_const(m_list))
        if (s.checked)
            return true;
    Prompt::Warning(this, tr("Warning"), tr("Please select one or more of the time!"));
    return false;
}

// Appends a blank strategy, up to kMaxStrategies, and scrolls so the new one is the bottom row:
// four entries become five, with m_first 2.
void KBrightSetting::btnAddClicked()
{
    if (m_list.size() >= kMaxStrategies) {
        Prompt::Warning(this, tr("Warning"),
                        tr("The maximum strategy is not more than %1.").arg(kMaxStrategies));
        return;
    }
    m_list.append(Strategy());
    m_first = int(m_list.size()) - 3;
    ShowRows();
}

// Removes every checked strategy, warns when none was checked, then refills to the minimum. The
// window is clamped to the new size: six entries shown from 3, minus two, leave four shown from 1.
void KBrightSetting::btnRemoveClicked()
{
    const qsizetype before = m_list.size();
    m_list.removeIf([](const Strategy& s) { return s.checked != 0; });
    if (m_list.size() == before)
        Prompt::Warning(this, tr("Warning"), tr("Please select one or more of the time!"));
    Pad();
    m_first = m_list.size() == 3 ? 0 : qBound(0, m_first, int(m_list.size()) - 3);
    ShowRows();
}

// The combo index is also the index into m_devices and m_requests.
void KBrightSetting::ExistingDevice(int index)
{
    if (index < 0 || index >= m_devices.size())
        return;
    const KDeviceInfo& d = m_devices.at(index);
    // Only models that support cascading offer a port choice. For others, the port is set back to
    // 0 with signals blocked, so cmbNetPortChanged does not reload the previous file.
    const bool cascade = KAppConfig::instance()->SuportCascade(d.model);
    m_port->setEnabled(cascade);
    if (!cascade && m_port->currentIndex() != 0) {
        const QSignalBlocker block(m_port);
        m_port->setCurrentIndex(0);
    }
    m_idLabel->setText(QStringLiteral("ID:") + d.id);
    // Controls stay disabled until GetLuminanceFile answers for this device.
    ShowTips(tr("Getting Bright..."), true);
    SetControlsEnabled(false);
    m_requests.at(index)->GetLuminance();
}

// Shows the ID of the item under the pointer in the open list, before it is chosen.
void KBrightSetting::OnDeviceIDHighlighted(int index)
{
    if (index >= 0 && index < m_devices.size())
        m_idLabel->setText(QStringLiteral("ID:") + m_devices.at(index).id);
}

void KBrightSetting::SetControlsEnabled(bool enabled)
{
    for (QWidget* w : {static_cast<QWidget*>(m_modes), static_cast<QWidget*>(m_tabs),
                       static_cast<QWidget*>(m_ok), static_cast<QWidget*>(m_existing)})
        w->setEnabled(enabled);
    // An out-of-range current index reads a default-constructed device through value().
    const bool portOpen =
        !m_devices.isEmpty() &&
        KAppConfig::instance()->SuportCascade(m_devices.value(m_existing->currentIndex()).model);
    m_port->setEnabled(enabled && portOpen);
}

void KBrightSetting::ShowTips(const QString& text, bool ok)
{
    // Blue for progress and success, red for errors.
    m_tips->setStyleSheet(ok ? QStringLiteral("color: rgb(0, 0, 255);")
                             : QStringLiteral("color: rgb(255, 0, 0);"));
    m_tips->setText(text);
}

void KBrightSetting::LoadSection(OperateBrightnessXml& xml, const QString& path,
                                 const QString& section)
{
    // A section that can't be read is only logged, and the caller goes on with the object as it
    // stands.
    if (const KStatus read = xml.read(path, section); !read)
        qCWarning(lcController) << read.error();
}

void KBrightSetting::GetLuminanceFile(QString id, int status, QString file)
{
    // A reply for a device that is no longer selected is dropped.
    if (id != SelectedId())
        return;
    SetControlsEnabled(true);
    // Status 0 is success; other codes are device result codes, which translateFromErrorCode turns
    // into text.
    if (status == 0)
        ShowTips(tr("Get Bright Success!"), true);
    else
        ShowTips(KTranslation::instance()->translateFromErrorCode(status), false);
    {
        const QSignalBlocker block(m_port);
        m_port->setCurrentIndex(0);
    }
    // The form is reset even when the fetch failed, so no earlier device's plan stays on screen.
    ResetDefaults();
    if (status != 0)
        return;
    const QString target = DeviceFile(id);
    QDir().mkpath(KAppConfig::WorkDir());
    // QFile::rename does not overwrite, so any old copy is removed first.
    QFile::remove(target);
    if (!QFile::rename(file, target)) {
        // Across file systems a rename fails; copy and drop the source instead.
        QFile::copy(file, target);
        QFile::remove(file);
    }
    // With one section, that section is shown, with the port taken from its name (One gives 1, Two
    // gives 2, anything else 0). With Distinguish, flags above 0 mean separate port plans: port 2
    // is shown when no One section exists, else port 1. Flags of 0 show One as the shared plan on
    // port 0. Without Distinguish, One is shown at port 0. Sections {Distinguish, Two} with flags
    // 1 give port 2.
    const QStringList sections = OperateBrightnessXml::GetPortTypeList(target);
    OperateBrightnessXml xml;
    int port = 0;
    if (sections.size() == 1) {
        LoadSection(xml, target, sections.first());
        port = sections.first() == kOne ? 1 : sections.first() == kTwo ? 2 : 0;
    } else if (sections.contains(kDistinguish)) {
        LoadSection(xml, target, kDistinguish);
        const int flags = xml.GetAttribute(QStringLiteral("flags")).toInt();
        if (flags > 0 && !sections.contains(kOne)) {
            LoadSection(xml, target, kTwo);
            port = 2;
        } else {
            LoadSection(xml, target, kOne);
            port = flags > 0 ? 1 : 0;
        }
    } else if (!sections.isEmpty()) {
        LoadSection(xml, target, kOne);
    }
    {
        // Blocked so that cmbNetPortChanged does not reset and reload while the port is set to
        // match the file.
        const QSignalBlocker block(m_port);
        m_port->setCurrentIndex(port);
    }
    // Called even when no section was read; ShowPlan then falls to its default-mode branch.
    ShowPlan(xml);
}

// Re-reads the already downloaded file for the chosen port. Port 0 shows the One section only when
// the Distinguish flags are 0, meaning the file holds one shared plan. Otherwise, and for a
// section without a setting, the form stays at its reset defaults.
void KBrightSetting::cmbNetPortChanged(int index)
{
    if (m_devices.isEmpty())
        return;
    const QString path = DeviceFile(SelectedId());
    if (!QFile::exists(path))
        return;
    ResetDefaults();
    OperateBrightnessXml xml;
    if (index == 0) {
        OperateBrightnessXml distinguish;
        LoadSection(distinguish, path, kDistinguish);
        if (distinguish.GetAttribute(QStringLiteral("flags")).toInt() == 0)
            LoadSection(xml, path, kOne);
    } else {
        LoadSection(xml, path, index == 1 ? kOne : kTwo);
    }
    if (xml.attributes().contains(kSetting))
        ShowPlan(xml);
}

// Any setting other than custom or automatic, including none, is read as default mode. A missing
// or non-numeric default brightness reads as 0 and is raised to 1, and 150 becomes 100.
void KBrightSetting::ShowPlan(const OperateBrightnessXml& xml)
{
    const QString setting = xml.GetAttribute(kSetting);
    if (setting == kCustom) {
        m_modes->setCurrentRow(ModeCustom);
        m_list.clear();
        if (const KList* rows = xml.lists().value(kList)) {
            // List items past kMaxStrategies are ignored.
            for (int i = 0; i < rows->count() && m_list.size() < kMaxStrategies; ++i) {
                Strategy s;
                // Any non-zero Check value counts as checked.
                s.checked = rows->GetItemAttribute(i, QStringLiteral("Check")).toInt() ? 1 : 0;
                const QTime start = QTime::fromString(
                    rows->GetItemAttribute(i, QStringLiteral("StartTime")), kTimeFormat);
                const QTime end = QTime::fromString(
                    rows->GetItemAttribute(i, QStringLiteral("EndTime")), kTimeFormat);
                // File times go through UTC2Local; an unreadable time becomes 00:00 unconverted.
                // Brightness is clamped like the default: 0 gives 1.
                s.start = start.isValid() ? UTC2Local(start) : QTime(0, 0);
                s.end = end.isValid() ? UTC2Local(end) : QTime(0, 0);
                s.brightness =
                    qBound(1, rows->GetItemAttribute(i, QStringLiteral("Brightness")).toInt(), 100);
                m_list.append(s);
            }
        }
    } else if (setting == kAutomatic) {
        m_modes->setCurrentRow(ModeAutomatic);
    } else {
        m_modes->setCurrentRow(ModeDefault);
        const int value = qBound(1, xml.GetAttribute(kDefaultBrightness).toInt(), 100);
        m_defaultSlider->setValue(value);
        m_defaultText->setText(Percent(value));
    }
    Pad();
    m_first = 0;
    ShowRows();
}

// Only checked strategies are written, each marked Check 1 with its times passed through
// Local2UTC, so unchecked rows do not reach the file. A write failure is shown in red and returns
// false.
bool KBrightSetting::WritePlan(const QString& path, const QString& section)
{
    OperateBrightnessXml xml;
    const int mode = m_modes->currentRow();
    if (mode == ModeAutomatic) {
        xml.SetAttribute(kSetting, kAutomatic);
    } else if (mode == ModeCustom) {
        xml.SetAttribute(kSetting, kCustom);
        KList* rows = xml.GetList(kList);
        for (const Strategy& s : std::as_const(m_list)) {
            if (!s.checked)
                continue;
            const int row = rows->count();
            rows->AddItem();
            rows->SetItemAttribute(row, QStringLiteral("Check"), QStringLiteral("1"));
            rows->SetItemAttribute(row, QStringLiteral("StartTime"),
                                   Local2UTC(s.start).toString(kTimeFormat));
            rows->SetItemAttribute(row, QStringLiteral("EndTime"),
                                   Local2UTC(s.end).toString(kTimeFormat));
            rows->SetItemAttribute(row, QStringLiteral("Brightness"), s.brightness);
        }
    } else {
        xml.SetAttribute(kSetting, kDefault);
        xml.SetAttribute(kDefaultBrightness, m_defaultSlider->value());
    }
    const KStatus written = xml.writer(path, section, true);
    if (!written)
        ShowTips(written.error(), false);
    return bool(written);
}

void KBrightSetting::OK()
{
    const QString file = PlanFile();
    m_tips->clear();
    // A custom plan that fails its check is not sent: the controller would keep a plan the
    // operator did not make. The message is shown once.
    if (m_modes->currentRow() == ModeCustom && !CheckCtrlInfo())
        return;
    QDir().mkpath(KAppConfig::WorkDir());
    const int port = m_port->currentIndex();
    OperateBrightnessXml distinguish;
    // Flags of 0 mark one plan for both ports; 1 marks a plan for the chosen port.
    distinguish.SetAttribute(QStringLiteral("flags"), port == 0 ? 0 : 1);
    if (const KStatus written = distinguish.writer(file, kDistinguish, true); !written) {
        ShowTips(written.error(), false);
        return;
    }
    // Port 0 writes the same plan into both port sections; a chosen port writes only its own
    // section. A failed write stops here, with its message shown.
    const bool ok = port == 0 ? WritePlan(file, kOne) && WritePlan(file, kTwo)
                              : WritePlan(file, port == 1 ? kOne : kTwo);
    if (!ok)
        return;
    const int selected = m_existing->currentIndex();
    // Sending is asynchronous: controls stay disabled until SetStatusChanged reports for this
    // device, and the dialog stays open.
    if (!m_exportMode && selected >= 0 && selected < m_requests.size()) {
        ShowTips(tr("Sending Bright..."), true);
        SetControlsEnabled(false);
        m_requests.at(selected)->SetLuminance(file);
        return;
    }
    // Export copies the plan to the plain luminance_file, removing the old one first since
    // QFile::copy does not overwrite, then closes. Outside export mode with no device selected,
    // nothing is sent and the dialog stays open.
    if (m_exportMode) {
        const QString exported = KAppConfig::WorkDir() + QStringLiteral("luminance_file");
        if (file != exported) {
            QFile::remove(exported);
            QFile::copy(file, exported);
        }
        close();
    }
}

// Ignores results for a device that is no longer selected. Status 0 shows success; other codes are
// shown as translated error texts.
void KBrightSetting::SetStatusChanged(QString id, int status)
{
    if (id != SelectedId())
        return;
    SetControlsEnabled(true);
    if (status == 0)
        ShowTips(tr("Set Bright Success!"), true);
    else
        ShowTips(KTranslation::instance()->translateFromErrorCode(status), false);
}

// Closes without writing or sending anything.
void KBrightSetting::Cancel()
{
    close();
}

} // namespace Ky
