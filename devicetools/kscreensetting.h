#pragma once

#include "screensettinginfo.h"

#include <QDialog>
#include <QList>
#include <QPoint>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class QTextEdit;

namespace Ky {

class IControllerPlugin;

// The dialog in which the operator picks the controller model and the pixel size of a new
// screen, or changes those of an existing one. It leaves the project alone: OK emits
// CreateScreen and the caller applies it. Deletes itself when closed.
class KScreenSetting : public QDialog
{
    Q_OBJECT
public:
    // One controller found on the network, as far as this dialog needs it.
    struct FoundDevice
    {
        QString id;
        QString name;
        QString ip;
        QString model;
        int width = 0;
        int height = 0;
    };

    explicit KScreenSetting(QWidget* parent = nullptr);

    // Edit mode: the found-controller choice is hidden and the record's values are shown.
    void SetScreenInfo(ScreenSettingInfo& info);
    void SetScreenPos(const QPoint& pos);
    // False: Escape, the close button and "Cancel" do nothing; only OK leaves.
    void SetCanCancel(bool canCancel) { m_canCancel = canCancel; }
    bool CanCancel() const { return m_canCancel; }

    // Offers these controllers (those of a model some controller plug-in supports).
    void SetFoundDevices(const QList<FoundDevice>& devices);
    // The controllers the device search finds now, copied under the table's lock.
    static QList<FoundDevice> DevicesFound();

Q_SIGNALS:
    void CreateScreen(Ky::ScreenSettingInfo info);

public Q_SLOTS:
    void OnModule(int index);
    void ExistingDevice(int index);
    void on_ExistingDevice_highlighted(int index);
    void UseDev();
    void Width();
    void Height();
    void OnOK();
    void OnCancel();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void BuildForm();
    void FillModels();
    void CenterOnParent();
    // The plug-in behind the current model item when it supports that model, else null.
    IControllerPlugin* CurrentPlugin(QString* model = nullptr) const;
    bool ModelSupported(const QString& model) const;
    void ShowDeviceId(int index);

    ScreenSettingInfo m_info;
    QList<FoundDevice> m_devices;
    bool m_canCancel = true;
    bool m_leaving = false; // OK was accepted; the close that follows may pass

    QComboBox* m_existing = nullptr;
    QLabel* m_existingLabel = nullptr;
    QCheckBox* m_useDev = nullptr;
    QComboBox* m_models = nullptr;
    QSpinBox* m_x = nullptr;
    QSpinBox* m_y = nullptr;
    QSpinBox* m_width = nullptr;
    QSpinBox* m_height = nullptr;
    QLabel* m_pixmap = nullptr;
    QTextEdit* m_infoText = nullptr;
    QLabel* m_idLabel = nullptr;
};

} // namespace Ky
