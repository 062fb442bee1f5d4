/*
 * Runs the U-disk export dialog in two phases. SetInfo resets the form and fills the disk list,
 * then Init, queued to the event loop, emits the three-argument Generator to build the send list;
 * GeneratorFinish or DirFileSize ends that phase, fixes m_need and decides whether Export and Copy
 * are allowed. OnExport writes the layout and option files to the chosen disk, emits the
 * two-argument Generator to copy the program, and follows CopyByte until ExportFinish or
 * ExportFailed. m_timer both animates the status dots and marks the dialog busy, so closing is
 * refused while either phase runs.
 */
#include "kexportusb.h"

#include "kappconfig.h"
#include "kbrightsetting.h"
#include "kcontrollernode.h"
#include "kdiskcopy.h"
#include "klogging.h"
#include "kmodel.h"
#include "knode.h"
#include "kprompt.h"
#include "kremovabledisks.h"
#include "ktranslation.h"
#include "kusbexport.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstdio>

namespace Ky {

namespace {

// Sets the object name and hands the same widget back, so a widget can be created, named and
// stored in one expression.
template <typename W> W* Named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

KExportUsb::KExportUsb(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                     Qt::WindowContextHelpButtonHint));
    Build();
    // The 100 ms timer animates the dots after m_base and, through Busy(), blocks closing; it runs
    // only while sizing or copying.
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, &KExportUsb::Working);
    connect(KTranslation::instance(), &KTranslation::LanguageChanged, this, &KExportUsb::Translate);
    Translate();
    // A plan left in the work dir by an earlier run is deleted, so it is not exported unless the
    // brightness dialog writes it again.
    QFile::remove(BrightnessFile());
}

KExportUsb::~KExportUsb() = default;

QString KExportUsb::BrightnessFile()
{
    // The single path that ExportBrightSetting clears, BrightSettingClosed tests and OnExport
    // passes on as options.brightness.
    return QDir(KAppConfig::WorkDir()).filePath(QStringLiteral("luminance_file"));
}

void KExportUsb::Build()
{
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_diskList = Named(new QComboBox(this), "DiskList");
    m_diskList->setMinimumWidth(280);
    grid->addWidget(m_diskList, 0, 0, 1, 2);
    m_totalCaption = new QLabel(this);
    m_freeCaption = new QLabel(this);
    m_needCaption = new QLabel(this);
    m_total = Named(new QLabel(this), "TotalSpace");
    m_free = Named(new QLabel(this), "FreeSpace");
    m_needLabel = Named(new QLabel(this), "NeedSpace");
    grid->addWidget(m_totalCaption, 1, 0);
    grid->addWidget(m_total, 1, 1);
    grid->addWidget(m_freeCaption, 2, 0);
    grid->addWidget(m_free, 2, 1);
    grid->addWidget(m_needCaption, 3, 0);
    grid->addWidget(m_needLabel, 3, 1);
    m_play = Named(new QRadioButton(this), "radioButton");
    m_playTips = new QLabel(this);
    m_copy = Named(new QRadioButton(this), "OfflinePlay");
    m_copyTips = Named(new QLabel(this), "CopyTisp");
    m_play->setChecked(true);
    for (QLabel* l : {m_playTips, m_copyTips})
        l->setWordWrap(true);
    grid->addWidget(m_play, 4, 0);
    grid->addWidget(m_playTips, 4, 1);
    grid->addWidget(m_copy, 5, 0);
    grid->addWidget(m_copyTips, 5, 1);
    layout->addLayout(grid);

    m_tips = Named(new QLabel(this), "Tips");
    m_tips->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    m_tips->setWordWrap(true);
    layout->addWidget(m_tips);
    m_progress = Named(new QProgressBar(this), "progressBar");
    layout->addWidget(m_progress);

    m_additional = Named(new QCheckBox(this), "AdditionalSetting");
    layout->addWidget(m_additional);
    m_settings = Named(new QGroupBox(this), "AdditionalSettingBox");
    auto* sg = new QGridLayout(m_settings);
    m_port1Box = Named(new QCheckBox(m_settings), "ExportPort1Setting");
    m_port1Label = Named(new QLabel(m_settings), "Setting1File");
    m_port2Box = Named(new QCheckBox(m_settings), "ExportPort2Setting");
    m_port2Label = Named(new QLabel(m_settings), "Setting2File");
    m_timeBox = Named(new QCheckBox(m_settings), "ExportTime");
    m_dateTime = Named(new QDateTimeEdit(m_settings), "dateTimeEdit");
    m_dateTime->setDisplayFormat(QStringLiteral("yyyy-M-d HH:mm:ss"));
    m_timeNote = new QLabel(m_settings);
    m_brightBox = Named(new QCheckBox(m_settings), "ExportBrightSetting");
    m_firmwareBox = Named(new QCheckBox(m_settings), "ExportFirmware");
    sg->addWidget(m_port1Box, 0, 0);
    sg->addWidget(m_port1Label, 0, 1);
    sg->addWidget(m_port2Box, 1, 0);
    sg->addWidget(m_port2Label, 1, 1);
    sg->addWidget(m_timeBox, 2, 0);
    sg->addWidget(m_dateTime, 2, 1);
    sg->addWidget(m_timeNote, 3, 0, 1, 2);
    sg->addWidget(m_brightBox, 4, 0, 1, 2);
    sg->addWidget(m_firmwareBox, 5, 0, 1, 2);
    layout->addWidget(m_settings);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_export = Named(new QPushButton(this), "Export");
    m_cancel = Named(new QPushButton(this), "Cancel");
    buttons->addWidget(m_export);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    // The disk list's signals are blocked while SetInfo and RefreshDisks refill it, so
    // OnDiskListChange runs for user choices and for the explicit calls made after each refill.
    connect(m_diskList, &QComboBox::currentIndexChanged, this, &KExportUsb::OnDiskListChange);
    connect(m_export, &QPushButton::clicked, this, &KExportUsb::OnExport);
    connect(m_cancel, &QPushButton::clicked, this, &KExportUsb::OnCancel);
    connect(m_additional, &QCheckBox::toggled, this, &KExportUsb::AdditionalSetting);
    // clicked rather than toggled: these handlers uncheck their own box when a file dialog is
    // cancelled, and setChecked does not emit clicked, so they are not re-entered.
    connect(m_port1Box, &QCheckBox::clicked, this, &KExportUsb::ExportPort1SettingFile);
    connect(m_port2Box, &QCheckBox::clicked, this, &KExportUsb::ExportPort2SettingFile);
    connect(m_timeBox, &QCheckBox::clicked, this, &KExportUsb::ExportTime);
    connect(m_brightBox, &QCheckBox::clicked, this, &KExportUsb::ExportBrightSetting);
    connect(m_firmwareBox, &QCheckBox::clicked, this, &KExportUsb::ExportFirmware);
}

void KExportUsb::Translate()
{
    setWindowTitle(tr("Exporting to U-disk"));
    m_totalCaption->setText(tr("Total Space"));
    m_freeCaption->setText(tr("Free Space"));
    m_needCaption->setText(tr("Need Space"));
    m_play->setText(tr("Play"));
    m_copy->setText(tr("Copy"));
    m_playTips->setText(
        tr("Plug and play. While pull out, program in the Flash on board will go on playing."));
    // The copy hint follows the Copy button's state, which DirFileSize sets from the program size.
    if (m_copy->isEnabled())
        m_copyTips->setText(tr("Copy the program from U-disk to Flash on board."));
    else
        m_copyTips->setText(tr("The program is too large to \"Copy\", select \"Play\"!"));
    m_additional->setText(tr("Other Setting"));
    m_port1Box->setText(tr("Export Port 1 Setting File"));
    m_port2Box->setText(tr("Export Port 2 Setting File"));
    m_timeBox->setText(tr("Correct Time by U-disk"));
    m_timeNote->setText(tr("Set this time for LED display system time."));
    m_brightBox->setText(tr("Export Brightness Setting File"));
    m_firmwareBox->setText(tr("Export Firmware"));
    m_export->setText(tr("Export"));
    m_cancel->setText(tr("Cancel"));
}

void KExportUsb::SetInfo(QList<KDiskInfo>& disks, KNode* node)
{
    // setEnabled(true) undoes the disable of an earlier OnExport; each option box, chosen file and
    // the Copy state are reset so nothing carries over from the last export.
    setEnabled(true);
    m_node = node;
    m_progress->hide();
    m_port1.clear();
    m_port2.clear();
    m_firmware.clear();
    m_port1Label->clear();
    m_port2Label->clear();
    for (QCheckBox* box :
         {m_port1Box, m_port2Box, m_brightBox, m_timeBox, m_additional, m_firmwareBox})
        box->setChecked(false);
    m_copy->setEnabled(true);
    m_copyTips->setEnabled(true);
    m_copyTips->setText(tr("Copy the program from U-disk to Flash on board."));
    m_settings->setVisible(m_additional->isChecked());

    KControllerNode* screen = node ? node->GetScreenNode() : nullptr;
    const QString model = screen ? screen->GetDeviceModel() : QString();
    // Models V7 and N5 count as single-port: the port 2 file box is disabled and the flag is
    // handed to the brightness dialog.
    m_singlePort = model == QLatin1String("V7") || model == QLatin1String("N5");
    m_port2Box->setEnabled(!m_singlePort);
    if (node)
        node->SetAttribute(QStringLiteral("ExportUsb"), QStringLiteral("1"));

    m_disks = disks;
    {
        const QSignalBlocker block(m_diskList);
        m_diskList->clear();
        for (const KDiskInfo& disk : std::as_const(m_disks))
            m_diskList->addItem(disk.name);
    }
    m_timer.stop();
    // -1 means the program size is not known yet; OnDiskListChange keeps Export disabled while it
    // holds.
    m_need = -1;
    ShowStatus(tr("Calculating the space of the U-disk"));
    m_export->setEnabled(false);
    m_sendFiles.clear();
    // Init runs from the event loop once SetInfo has returned, and shows the dialog and asks for
    // generation there.
    QTimer::singleShot(0, this, &KExportUsb::Init);
}

void KExportUsb::Init()
{
    if (QWidget* main = KAppConfig::instance()->GetWorkbench()) {
        adjustSize();
        move(main->geometry().center() - rect().center());
    }
    setWindowModality(Qt::ApplicationModal);
    m_timer.start();
    // Asks for the send list to be generated into m_sendFiles; the answer arrives later through
    // GeneratorFinish or DirFileSize, and the timer started above keeps the dialog busy until
    // then.
    Q_EMIT Generator(KAppConfig::FactoryDir(), m_node.data(), &m_sendFiles);
    // Shows the first disk's sizes; with m_need still -1 Export stays disabled.
    OnDiskListChange(0);
    show();
    // The watcher is made once, on the first Init with watching on, and reused; later Init calls
    // only restart it.
    if (m_watchDisks && !m_watcher) {
        m_watcher = new KRemovableDisks(this);
        connect(m_watcher, &KRemovableDisks::Changed, this, &KExportUsb::RefreshDisks);
    }
    if (m_watcher)
        m_watcher->StartWatching();
}

void KExportUsb::GeneratorFinish()
{
    // KDiskCopy::SetSize totals the generated files; that total becomes the needed space.
    DirFileSize(KDiskCopy::SetSize(m_sendFiles));
}

void KExportUsb::DirFileSize(qint64 need)
{
    // Stopping the timer ends the sizing phase: the dots stop and Busy() no longer blocks closing.
    m_timer.stop();
    m_need = need;
    const int i = m_diskList->currentIndex();
    if (i < 0 || i >= m_disks.size()) {
        std::printf("[%s::%s::%d]index error!\n", "kexportusb.cpp", "DirFileSize", __LINE__);
        std::fflush(stdout);
    } else {
        m_needLabel->setText(KUsbExport::Size2String(need));
        // Free space must be strictly larger: 500 MB free for a 500 MB program counts as a
        // shortage.
        if (qint64(m_disks.at(i).free) > need) {
            m_export->setEnabled(true);
            m_tips->hide();
        } else {
            ShowShortage();
        }
    }
    // Programs of kCopyLimit bytes or more can only be played from the disk, so a checked Copy
    // falls back to Play.
    const bool tooLarge = need >= KUsbExport::kCopyLimit;
    m_copy->setEnabled(!tooLarge);
    if (tooLarge && m_copy->isChecked())
        m_play->setChecked(true);
    m_copyTips->setText(tooLarge ? tr("The program is too large to \"Copy\", select \"Play\"!")
                                 : tr("Copy the program from U-disk to Flash on board."));
}

void KExportUsb::ShowShortage()
{
    // Reads the current disk by index, so callers validate that index first.
    const KDiskInfo& disk = m_disks.at(m_diskList->currentIndex());
    m_tips->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    m_tips->setText(KUsbExport::ShortageText(m_need, qint64(disk.free)));
    m_tips->show();
    m_export->setEnabled(false);
}

void KExportUsb::OnDiskListChange(int index)
{
    if (index < 0 || index >= m_disks.size()) {
        std::printf("[%s::%s::%d]error index[%d]\n", "kexportusb.cpp", "OnDiskListChange", __LINE__,
                    index);
        std::fflush(stdout);
        return;
    }
    const KDiskInfo& disk = m_disks.at(index);
    m_free->setText(KUsbExport::Size2String(qint64(disk.free)));
    m_total->setText(KUsbExport::Size2String(qint64(disk.total)));
    // During sizing any non-negative free space exceeds -1, so this early return keeps the
    // calculation status showing and Export disabled.
    if (qint64(disk.free) > m_need) {
        if (m_need == -1)
            return;
        m_export->setEnabled(true);
        m_tips->hide();
    } else {
        ShowShortage();
    }
}

void KExportUsb::RefreshDisks()
{
    // A hidden dialog ignores disk changes as well; SetInfo supplies a fresh list before the next
    // use.
    if (!isVisible() || !isEnabled())
        return; // the list stays as it is while exporting
    // The selection is remembered by device, not index, so the same disk stays selected when
    // others are added or removed; if it is gone, entry 0 is selected.
    const QString current =
        m_diskList->currentIndex() >= 0 && m_diskList->currentIndex() < m_disks.size()
            ? m_disks.at(m_diskList->currentIndex()).device
            : QString();
    m_disks = KRemovableDisks::List();
    int keep = 0;
    {
        const QSignalBlocker block(m_diskList);
        m_diskList->clear();
        for (int i = 0; i < m_disks.size(); ++i) {
            m_diskList->addItem(m_disks.at(i).name);
            if (m_disks.at(i).device == current)
                keep = i;
        }
        m_diskList->setCurrentIndex(keep);
    }
    if (m_disks.isEmpty()) {
        m_export->setEnabled(false);
        m_tips->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
        m_tips->setText(tr("No U-disk detected!"));
        m_tips->show();
        return;
    }
    // One explicit update stands in for the blocked index signal, refreshing sizes and the
    // shortage check for the kept disk.
    OnDiskListChange(keep);
}

void KExportUsb::OnExport()
{
    const int i = m_diskList->currentIndex();
    if (i < 0 || i >= m_disks.size()) {
        qCWarning(lcCore, "OnExport error index [%d]", i);
        return;
    }
    const KDiskInfo disk = m_disks.at(i);
    // The file system is checked before anything is written; a failure leaves the dialog as it was
    // apart from the warning.
    if (const KStatus fs = KUsbExport::CheckFileSystem(disk.fileSystem, m_node, m_sendFiles); !fs) {
        Prompt::Warning(this, tr("Warning"), fs.error());
        return;
    }
    KUsbExportOptions options;
    options.copy = m_copy->isChecked();
    options.port1 = m_port1;
    options.port2 = m_port2;
    if (m_timeBox->isChecked())
        options.time = m_dateTime->dateTime();
    // A ticked brightness box needs the plan file to exist by now; otherwise the export stops
    // before the dialog is disabled.
    if (m_brightBox->isChecked()) {
        options.brightness = BrightnessFile();
        if (!QFileInfo::exists(options.brightness)) {
            Prompt::Warning(this, tr("warning"),
                            tr("Brightness configuration file does not exist!"));
            return;
        }
    }
    options.firmware = m_firmware;

    // The dialog stays disabled, which also makes RefreshDisks ignore disk changes, until
    // ExportFinish, ExportFailed or a layout failure enables it.
    setEnabled(false);
    m_copied = 0;
    // Keeps the bar's range inside int: 5,000,000,000 bytes gives 5,000,000,000 / 2,147,483,647 +
    // 1 = 3 and a range of 0 to 1,666,666,666; sizes below 2,147,483,647 give a scale of 1, and an
    // unknown size of -1 gives a range of 0 to 0.
    m_scale = int(qMax<qint64>(1, m_need / std::numeric_limits<int>::max() + 1));
    m_progress->setRange(0, int(qMax<qint64>(0, m_need) / m_scale));
    m_progress->setValue(0);
    m_progress->show();
    // The layout and option files go onto the disk before the program copy is asked for; on
    // failure the dialog is restored and nothing is emitted.
    if (const KStatus laid = KUsbExport::WriteLayout(disk.root, options); !laid) {
        setEnabled(true);
        m_progress->hide();
        Prompt::Warning(this, tr("Warning"), laid.error());
        return;
    }
    m_exportRoot = disk.root;
    const QString folder = KUsbExport::ExportFolder(disk.root);
    // The second Generator asks for m_sendFiles to be copied into the export folder; progress
    // comes back through CopyByte, the end through ExportFinish or ExportFailed.
    Q_EMIT Generator(&m_sendFiles, folder);
    ShowStatus(tr("Exporting"));
    m_export->setEnabled(false);
    m_dots = 0;
    m_timer.start();
    QDir::setCurrent(KAppConfig::AppDir());
}

void KExportUsb::CopyByte(int bytes)
{
    // With m_scale 3, 3,000 copied bytes advance the bar 1,000 steps; the clamp holds it at the
    // maximum if more bytes arrive than were sized.
    m_copied += bytes;
    m_progress->setValue(int(qMin<qint64>(m_copied / m_scale, m_progress->maximum())));
}

void KExportUsb::ExportFinish()
{
    setEnabled(true);
    m_timer.stop();
    if (m_watcher)
        m_watcher->StopWatching();
    Prompt::Warning(this, tr("Warning"), tr("Export finish,Please pull out U disk!"));
    // hide() does not go through closeEvent, so the finished dialog disappears even though
    // closeEvent always ignores.
    hide();
}

void KExportUsb::ExportFailed(QString reason)
{
    setEnabled(true);
    m_timer.stop();
    m_progress->hide();
    m_tips->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    m_tips->setText(reason);
    m_tips->show();
    // Export stays disabled after a failure until another disk is chosen or the space check runs
    // again.
    m_export->setEnabled(false);
    Prompt::Warning(this, tr("Warning"), reason);
}

void KExportUsb::Working()
{
    // Ticks show m_base with 0 to 5 dots; the next shows it bare and sets m_dots to 1, so the
    // pattern repeats every six ticks, 0.6 s at 100 ms.
    if (m_dots < 6) {
        m_tips->setText(m_base + QString(m_dots, QLatin1Char('.')));
    } else {
        m_tips->setText(m_base);
        m_dots = 0;
    }
    ++m_dots;
}

void KExportUsb::ShowStatus(const QString& base)
{
    // m_base is the text Working decorates; blue marks a status, while ShowShortage and the
    // failure paths use red.
    m_base = base;
    m_tips->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    m_tips->setText(base);
    m_tips->show();
}

void KExportUsb::ChooseSettingFile(QCheckBox* box, QLabel* label, QString* path)
{
    // Path and label are cleared first, so unticking also drops the chosen file; a cancelled file
    // dialog gives an empty path and unticks the box again.
    path->clear();
    label->clear();
    if (!box->isChecked())
        return;
    *path = Prompt::OpenFileName(this, tr("Please select a setting file"), KAppConfig::SettingDir(),
                                 tr("Setting file(*)"));
    if (path->isEmpty()) {
        box->setChecked(false);
        return;
    }
    label->setText(QLatin1Char('[') + *path + QLatin1Char(']'));
}

void KExportUsb::ExportPort1SettingFile()
{
    ChooseSettingFile(m_port1Box, m_port1Label, &m_port1);
}

void KExportUsb::ExportPort2SettingFile()
{
    ChooseSettingFile(m_port2Box, m_port2Label, &m_port2);
}

void KExportUsb::ExportTime()
{
    // Ticking fills in the current time as a starting value; OnExport ignores the value while the
    // box is clear.
    if (m_timeBox->isChecked())
        m_dateTime->setDateTime(QDateTime::currentDateTime());
}

void KExportUsb::AdditionalSetting()
{
    m_settings->setVisible(m_additional->isChecked());
    adjustSize();
}

void KExportUsb::ExportBrightSetting()
{
    if (!m_brightBox->isChecked())
        return;
    // The old plan is deleted before the brightness dialog opens, so BrightSettingClosed ticks the
    // box only if a new plan is written.
    QFile::remove(BrightnessFile());
    m_bright = new KBrightSetting(true, m_singlePort, this);
    // Delete-on-close destroys the brightness dialog when it closes, which emits destroyed and
    // runs BrightSettingClosed; the QPointer m_bright becomes null then.
    m_bright->setAttribute(Qt::WA_DeleteOnClose);
    m_bright->setWindowModality(Qt::ApplicationModal);
    connect(m_bright, &QObject::destroyed, this, &KExportUsb::BrightSettingClosed);
    m_bright->show();
}

void KExportUsb::BrightSettingClosed()
{
    m_brightBox->setChecked(QFileInfo::exists(BrightnessFile()));
}

void KExportUsb::ExportFirmware()
{
    // Same pattern as ChooseSettingFile: unticking drops the file, and a cancelled file dialog
    // unticks the box.
    m_firmware.clear();
    if (!m_firmwareBox->isChecked())
        return;
    m_firmware =
        Prompt::OpenFileName(this, tr("Firmware"), KAppConfig::BinDir(), tr("Firmware (*.bin)"));
    if (m_firmware.isEmpty())
        m_firmwareBox->setChecked(false);
}

void KExportUsb::OnCancel()
{
    close();
}

void KExportUsb::reject()
{
    // Esc and Cancel both go through close(), so closeEvent can refuse while busy.
    close();
}

void KExportUsb::closeEvent(QCloseEvent* event)
{
    // The event is always ignored: the dialog is hidden rather than closed, and while the timer
    // runs it stays open with a warning.
    event->ignore();
    if (Busy()) {
        Prompt::Warning(this, tr("Warning"),
                        tr("Data is currently being processed, please wait. . ."));
        return;
    }
    if (m_watcher)
        m_watcher->StopWatching();
    hide();
}

} // namespace Ky
