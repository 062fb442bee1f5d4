/*
 * Runs the screen parameters dialog: the user picks a controller model offered by the plug-ins,
 * optionally an online device to take model and size from, and the screen's position and size.
 * Each model item carries its plug-in type as item data, and CurrentPlugin resolves it to the
 * plug-in whose picture, size limits and pixel budget OnModule, Width and Height apply. OnOK folds
 * the form into a copy of the ScreenSettingInfo given to SetScreenInfo, emits CreateScreen and
 * closes; any other way of closing is refused unless m_canCancel is set.
 */
#include "kscreensetting.h"

#include "icontrollerplugin.h"
#include "kpluginmanager.h"
#include "kprompt.h"
#include "ksearchservice.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>

#include <algorithm>

namespace Ky {

namespace {

QSpinBox* SpinBox(const QString& objectName, int minimum, int maximum, int value, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(objectName);
    box->setRange(minimum, maximum);
    box->setValue(value);
    return box;
}

// Drops an odd remainder, rounding toward zero: 641 gives 640 and 640 stays; OnOK applies it to
// width and height.
int Even(int value)
{
    return value - value % 2;
}

} // namespace

KScreenSetting::KScreenSetting(QWidget* parent) : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowModal);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    setWindowTitle(tr("Screen Parameters Setting"));
    BuildForm();
    FillModels();
    // setCurrentIndex(0) emits nothing when the index is already 0, so OnModule is called directly
    // to load the first model's picture and limits.
    if (m_models->count() > 0) {
        m_models->setCurrentIndex(0);
        OnModule(0);
    }
    // No device search yet: the list stays empty and says so.
    SetFoundDevices(DevicesFound());
    adjustSize();
    CenterOnParent();
}

void KScreenSetting::BuildForm()
{
    auto* grid = new QGridLayout;
    int row = 0;

    m_existingLabel = new QLabel(tr("Connected Device"), this);
    m_existing = new QComboBox(this);
    m_existing->setObjectName(QStringLiteral("ExistingDevice"));
    m_existing->setPlaceholderText(tr("No controller found"));
    m_idLabel = new QLabel(this);
    m_idLabel->setObjectName(QStringLiteral("DeviceId"));
    grid->addWidget(m_existingLabel, row, 0);
    grid->addWidget(m_existing, row, 1);
    grid->addWidget(m_idLabel, row++, 2, 1, 2);

    m_useDev = new QCheckBox(tr("Use Device Setting"), this);
    m_useDev->setObjectName(QStringLiteral("UseDev"));
    grid->addWidget(m_useDev, row++, 1, 1, 3);

    m_models = new QComboBox(this);
    m_models->setObjectName(QStringLiteral("DevType"));
    grid->addWidget(new QLabel(tr("Device Type"), this), row, 0);
    grid->addWidget(m_models, row++, 1, 1, 3);

    // Until a model is chosen the size boxes allow 40 to 4096; OnModule replaces those limits with
    // the plug-in's.
    m_x = SpinBox(QStringLiteral("X"), -4096, 4096, 640, this);
    m_y = SpinBox(QStringLiteral("Y"), -4096, 4096, 480, this);
    m_width = SpinBox(QStringLiteral("Width"), 40, 4096, 640, this);
    m_height = SpinBox(QStringLiteral("Height"), 40, 4096, 480, this);
    grid->addWidget(new QLabel(tr("X"), this), row, 0);
    grid->addWidget(m_x, row, 1);
    grid->addWidget(new QLabel(tr("Y"), this), row, 2);
    grid->addWidget(m_y, row++, 3);
    grid->addWidget(new QLabel(tr("Width"), this), row, 0);
    grid->addWidget(m_width, row, 1);
    grid->addWidget(new QLabel(tr("Height"), this), row, 2);
    grid->addWidget(m_height, row++, 3);

    m_pixmap = new QLabel(this);
    m_pixmap->setObjectName(QStringLiteral("Pixmap"));
    m_pixmap->setFixedSize(150, 150);
    m_pixmap->setMaximumSize(150, 250);
    m_infoText = new QTextEdit(this);
    m_infoText->setObjectName(QStringLiteral("Info"));
    m_infoText->setReadOnly(true);
    m_infoText->setMinimumWidth(220);
    auto* modelRow = new QHBoxLayout;
    modelRow->addWidget(m_pixmap);
    modelRow->addWidget(m_infoText, 1);

    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("OK"));
    // With autoDefault off a focused button does not take Return as its own click, so Return
    // reaches keyPressEvent and means OK.
    ok->setAutoDefault(false);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(modelRow);
    layout->addLayout(buttons);

    // highlighted only shows the id while browsing the list; activated is the real choice and
    // takes the device's model and size.
    connect(m_models, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &KScreenSetting::OnModule);
    connect(m_existing, qOverload<int>(&QComboBox::activated), this,
            &KScreenSetting::ExistingDevice);
    connect(m_existing, qOverload<int>(&QComboBox::highlighted), this,
            &KScreenSetting::on_ExistingDevice_highlighted);
    connect(m_useDev, &QCheckBox::clicked, this, &KScreenSetting::UseDev);
    // editingFinished rather than valueChanged, so the pixel budget is checked once an edit ends,
    // not on every digit.
    connect(m_width, &QSpinBox::editingFinished, this, &KScreenSetting::Width);
    connect(m_height, &QSpinBox::editingFinished, this, &KScreenSetting::Height);
    connect(ok, &QPushButton::clicked, this, &KScreenSetting::OnOK);
    connect(cancel, &QPushButton::clicked, this, &KScreenSetting::OnCancel);
}

void KScreenSetting::FillModels()
{
    // A model offered by two plug-ins is listed twice, once per plug-in.
    for (IControllerPlugin* plugin : KPluginManager::instance()->GetControllerPlugin()) {
        const QString type = plugin->type();
        for (const QString& model : plugin->DeviceModels())
            m_models->addItem(model, type);
    }
}

void KScreenSetting::CenterOnParent()
{
    QWidget* owner = parentWidget();
    if (!owner)
        return;
    const QRect outer = owner->geometry();
    move(outer.x() + (outer.width() - width()) / 2, outer.y() + (outer.height() - height()) / 2);
}

bool KScreenSetting::ModelSupported(const QString& model) const
{
    // A found device is kept if any plug-in supports its model.
    const QList<IControllerPlugin*> plugins = KPluginManager::instance()->GetControllerPlugin();
    return std::any_of(plugins.begin(), plugins.end(),
                       [&model](IControllerPlugin* plugin) { return plugin->SuportModel(model); });
}

void KScreenSetting::SetFoundDevices(const QList<FoundDevice>& devices)
{
    // m_devices and the combo entries are filled in step, so a combo index is also an index into
    // m_devices; devices no plug-in supports are left out of both.
    m_devices.clear();
    m_existing->clear();
    for (const FoundDevice& device : devices) {
        if (!ModelSupported(device.model))
            continue;
        m_devices.append(device);
        m_existing->addItem(device.name.isEmpty() ? device.ip : device.name);
    }
    // Nothing is selected after a refill, so the placeholder shows and no device counts as chosen
    // until the user activates one.
    m_existing->setCurrentIndex(-1);
    m_idLabel->clear();
}

QList<KScreenSetting::FoundDevice> KScreenSetting::DevicesFound()
{
    QList<FoundDevice> devices;
    KSearchService* search = KSearchService::GetInstance();
    // The table stays locked for the whole walk; only online devices are copied, field by field,
    // into values that outlive the unlock.
    search->LockDeviceTable();
    for (const KDeviceInfo* info : search->GetDeviceInfo()) {
        if (info->online)
            devices << FoundDevice{info->id,    info->name,  info->ip,
                                   info->model, info->width, info->height};
    }
    search->UnLockDeviceTable();
    return devices;
}

IControllerPlugin* KScreenSetting::CurrentPlugin(QString* model) const
{
    // Returns null when no model is selected, when no plug-in has the stored type, or when that
    // plug-in does not support the model; *model is written only on success.
    const int index = m_models->currentIndex();
    if (index < 0)
        return nullptr;
    const QString name = m_models->itemText(index);
    IControllerPlugin* plugin =
        KPluginManager::instance()->GetControllerPlugin(m_models->itemData(index).toString());
    if (!plugin || !plugin->SuportModel(name))
        return nullptr;
    if (model)
        *model = name;
    return plugin;
}

void KScreenSetting::OnModule(int index)
{
    // Signals for an index that is no longer current are ignored.
    if (index < 0 || index != m_models->currentIndex())
        return;
    QString model;
    IControllerPlugin* plugin = CurrentPlugin(&model);
    if (!plugin)
        return;
    const QImage picture = plugin->ModelPicture(model);
    if (!picture.isNull())
        m_pixmap->setPixmap(QPixmap::fromImage(picture.scaled(m_pixmap->size())));
    m_infoText->setPlainText(plugin->ModelDescription(model));
    const QSize maxSize = plugin->MaxScreenSize(model);
    const QSize minSize = plugin->MinScreenSize(model);
    m_width->setMaximum(maxSize.width());
    m_height->setMaximum(maxSize.height());
    m_width->setMinimum(minSize.width());
    m_height->setMinimum(minSize.height());
    // The new limits may leave width times height over the model's pixel budget; Width trims the
    // width first, then Height checks against that width.
    Width();
    Height();
}

void KScreenSetting::Width()
{
    QString model;
    IControllerPlugin* plugin = CurrentPlugin(&model);
    if (!plugin)
        return;
    // Example: budget 2,000,000, height 1,000 and width 2,500 give 2,500,000 pixels, so the width
    // becomes 2,000; the product is taken in 64 bits so it cannot overflow int.
    const qint64 budget = plugin->MaxPixelCount(model);
    const int height = m_height->value();
    if (height > 0 && qint64(m_width->value()) * height > budget)
        m_width->setValue(int(budget / height));
}

void KScreenSetting::Height()
{
    QString model;
    IControllerPlugin* plugin = CurrentPlugin(&model);
    if (!plugin)
        return;
    const qint64 budget = plugin->MaxPixelCount(model);
    const int width = m_width->value();
    // Same rule, trimming the height against the current width.
    if (width > 0 && qint64(width) * m_height->value() > budget)
        m_height->setValue(int(budget / width));
}

void KScreenSetting::SetScreenInfo(ScreenSettingInfo& info)
{
    // Editing an existing screen: the device picker is hidden, which OnOK reads as no device
    // chosen, and model and size become editable again.
    m_existing->hide();
    m_existingLabel->hide();
    m_idLabel->hide();
    m_useDev->setChecked(false);
    m_useDev->hide();
    m_models->setEnabled(true);
    m_width->setEnabled(true);
    m_height->setEnabled(true);
    // m_info is the base OnOK copies and the reference for its size-changed check.
    m_info = info;
    for (int i = 0; i < m_models->count(); ++i) {
        // The model is matched ignoring case and chosen before the values are set, so the spin
        // boxes clamp the stored size to that model's limits; with no match the current model
        // stays.
        if (m_models->itemText(i).compare(info.model, Qt::CaseInsensitive) == 0) {
            m_models->setCurrentIndex(i);
            break;
        }
    }
    m_width->setValue(info.width);
    m_height->setValue(info.height);
    m_x->setValue(info.x);
    m_y->setValue(info.y);
}

void KScreenSetting::SetScreenPos(const QPoint& pos)
{
    m_x->setValue(pos.x());
    m_y->setValue(pos.y());
}

void KScreenSetting::ShowDeviceId(int index)
{
    if (index >= 0 && index < m_devices.size())
        m_idLabel->setText(m_devices.at(index).id);
}

void KScreenSetting::ExistingDevice(int index)
{
    if (index < 0 || index >= m_devices.size())
        return;
    m_useDev->setChecked(true);
    // This match is exact, so a device model written with other capitalisation leaves the current
    // model selected.
    const int model = m_models->findText(m_devices.at(index).model, Qt::MatchExactly);
    if (model >= 0)
        m_models->setCurrentIndex(model);
    ShowDeviceId(index);
    UseDev();
}

void KScreenSetting::on_ExistingDevice_highlighted(int index)
{
    ShowDeviceId(index);
}

void KScreenSetting::UseDev()
{
    const bool use = m_useDev->isChecked();
    m_models->setEnabled(!use);
    m_width->setEnabled(!use);
    m_height->setEnabled(!use);
    const int index = m_existing->currentIndex();
    // Unticking re-enables the fields but keeps the device's size in them.
    if (use && index >= 0 && index < m_devices.size()) {
        m_width->setValue(m_devices.at(index).width);
        m_height->setValue(m_devices.at(index).height);
    }
}

void KScreenSetting::OnOK()
{
    // Starting from m_info keeps each field the form does not edit.
    ScreenSettingInfo info = m_info;
    const int index = m_models->currentIndex();
    if (index >= 0) {
        info.model = m_models->itemText(index);
        info.plugin_type = m_models->itemData(index).toString();
    }
    // Controllers drive even sizes only.
    const int width = Even(m_width->value());
    const int height = Even(m_height->value());
    // The change is judged after rounding, so a width of 641 against a stored 640 counts as
    // unchanged.
    if (width != m_info.width || height != m_info.height) {
        if (m_info.editing) {
            // The box has only OK; closing it counts as OK too.
            Prompt::Warning(this, tr("Warning"),
                            tr("The Screen Size Has Changed, Synchronized To The Project ?"),
                            QMessageBox::Ok);
        }
        info.width = width;
        info.height = height;
    }
    // The picker is hidden when editing an existing screen, so then m_info's device id and name
    // stay as they were.
    const int device = m_existing->isHidden() ? -1 : m_existing->currentIndex();
    if (device >= 0 && device < m_devices.size()) {
        info.device_id = m_devices.at(device).id;
        info.device_name = m_devices.at(device).name;
    }
    // Example: width 640 and x -700 end at -60, so x becomes -639 and the screen reaches column 0.
    info.x = m_x->value();
    info.y = m_y->value();
    // At least one column and one row stay on the positive side.
    if (info.x + info.width <= 0)
        info.x = 1 - info.width;
    if (info.y + info.height <= 0)
        info.y = 1 - info.height;

    // m_leaving lets closeEvent and reject accept this close; the dialog is hidden before
    // CreateScreen is emitted and closed, and so deleted, after it.
    m_leaving = true;
    hide();
    Q_EMIT CreateScreen(info);
    close();
}

void KScreenSetting::OnCancel()
{
    close();
}

void KScreenSetting::reject()
{
    // Outside OnOK a reject is dropped unless m_canCancel is set, so the dialog cannot be
    // dismissed without a choice.
    if (m_canCancel || m_leaving)
        QDialog::reject();
}

void KScreenSetting::closeEvent(QCloseEvent* event)
{
    if (!m_canCancel && !m_leaving) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void KScreenSetting::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter always mean OK and Escape goes through close(), so QDialog's own handling
    // of these keys is bypassed.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OnOK();
        return;
    case Qt::Key_Escape:
        OnCancel();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

} // namespace Ky
