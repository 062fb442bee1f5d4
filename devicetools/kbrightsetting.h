#pragma once

#include "kdeviceinfo.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QTime>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QCheckBox;
class QSlider;
class QTimeEdit;

namespace Ky {

class KListWidget;
class KLuminance;
class KSearchService;
class KTabWidgetHideTabBar;
class OperateBrightnessXml;

// The "Brightness Setting" dialog: reads, edits and sends the brightness plan of a controller
// (fixed brightness, timed strategies, or the light sensor), one plan per network port where
// the controller has two; in export mode it prepares the plan file of a U-disk export.
class KBrightSetting : public QDialog
{
    Q_OBJECT

public:
    // One timed strategy; times are local times of day.
    struct Strategy
    {
        int checked = 0;
        QTime start = QTime(0, 0, 0);
        QTime end = QTime(0, 0, 0);
        int brightness = 100;
    };
    enum Mode { ModeDefault = 0, ModeCustom = 1, ModeAutomatic = 2 };
    static constexpr int kMinStrategies = 3;
    static constexpr int kMaxStrategies = 48;

    // search: the device table to take the controllers from; KSearchService::GetInstance()
    // when null.
    KBrightSetting(bool exportMode, bool singlePort, QWidget* parent = nullptr,
                   KSearchService* search = nullptr);
    ~KBrightSetting() override;

    // Whether two ranges of the 24-hour clock share an instant (ends included; a start after
    // its end runs past midnight; a start equal to its end is the whole day).
    static bool Overlap(const Strategy& a, const Strategy& b);
    // The first checked pair (i, j > i) that overlaps, or (-1, -1).
    static QPair<int, int> FindOverlap(const QList<Strategy>& list);

    const QList<Strategy>& strategies() const { return m_list; }
    QString PlanFile() const;

public Q_SLOTS:
    void ExistingDevice(int index);
    void OnDeviceIDHighlighted(int index);
    void cmbNetPortChanged(int index);
    void ScrollBarValueChanged(int value);
    void btnAddClicked();
    void btnRemoveClicked();
    void OnSliderChange();
    void OnCheckBoxChange();
    void OnTimeChange();
    void OK();
    void Cancel();
    void GetLuminanceFile(QString id, int status, QString file);
    void SetStatusChanged(QString id, int status);

private:
    struct Row
    {
        QCheckBox* check = nullptr;
        QTimeEdit* start = nullptr;
        QTimeEdit* end = nullptr;
        QSlider* slider = nullptr;
        QLineEdit* text = nullptr;
    };

    void Build();
    QWidget* BuildCustomPage();
    void ResetDefaults();
    void Pad();
    void ShowRows();
    void LockRow(int row);
    bool CheckCtrlInfo();
    QString Caption(int index) const;
    void LoadSection(OperateBrightnessXml& xml, const QString& path, const QString& section);
    void ShowPlan(const OperateBrightnessXml& xml);
    bool WritePlan(const QString& path, const QString& section);
    void SetControlsEnabled(bool enabled);
    void ShowTips(const QString& text, bool ok);
    int RowOf(QObject* sender) const;
    QString SelectedId() const;
    static QString DeviceFile(const QString& id);

    bool m_exportMode = false;
    bool m_singlePort = false;
    QList<KDeviceInfo> m_devices;
    QList<KLuminance*> m_requests;
    QList<Strategy> m_list;
    int m_first = 0;
    bool m_filling = false;
    QString m_captionTemplate;

    QComboBox* m_existing = nullptr;
    QLabel* m_idLabel = nullptr;
    KListWidget* m_modes = nullptr;
    KTabWidgetHideTabBar* m_tabs = nullptr;
    QSlider* m_defaultSlider = nullptr;
    QLineEdit* m_defaultText = nullptr;
    Row m_rows[3];
    QScrollBar* m_scroll = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    QComboBox* m_port = nullptr;
    QLabel* m_tips = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace Ky
