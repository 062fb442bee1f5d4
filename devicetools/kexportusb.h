#pragma once

#include "kdiskinfo.h"
#include "ksendfileinfo.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QTimer>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace Ky {

class KBrightSetting;
class KNode;

// The "Exporting to U-disk" dialog: writes one screen's programs, and optionally setting
// files, a clock correction, a brightness plan and firmware, into the export folder of a
// removable disk. Generation and the copy of the program files are asked for by the two
// Generator signals, which the output generator answers on its own thread.
class KExportUsb : public QDialog
{
    Q_OBJECT

public:
    explicit KExportUsb(QWidget* parent = nullptr);
    ~KExportUsb() override;

    void SetInfo(QList<KDiskInfo>& disks, KNode* node);

    qint64 NeededSize() const { return m_need; }
    const QList<KSendFileInfo>& SendFiles() const { return m_sendFiles; }
    // Watches for disks plugged in or pulled while the dialog is open.
    void SetWatchDisks(bool watch) { m_watchDisks = watch; }

Q_SIGNALS:
    void Generator(QString path, Ky::KNode* node, QList<Ky::KSendFileInfo>* files);
    void Generator(QList<Ky::KSendFileInfo>* files, QString folder);

public Q_SLOTS:
    void GeneratorFinish();
    void DirFileSize(qint64 need);
    void CopyByte(int bytes);
    void OnExport();
    void OnCancel();
    void OnDiskListChange(int index);
    void Translate();
    void Init();
    void ExportFinish();
    // The generation or the copy failed; reason names the file or the disk.
    void ExportFailed(QString reason);
    void Working();
    void ExportPort1SettingFile();
    void ExportPort2SettingFile();
    void ExportTime();
    void AdditionalSetting();
    void ExportBrightSetting();
    void BrightSettingClosed();
    void ExportFirmware();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void Build();
    void ShowStatus(const QString& base);
    void ShowShortage();
    void ChooseSettingFile(QCheckBox* box, QLabel* label, QString* path);
    void RefreshDisks();
    bool Busy() const { return m_timer.isActive(); }
    static QString BrightnessFile();

    QList<KDiskInfo> m_disks;
    QPointer<KNode> m_node;
    qint64 m_need = -1;
    qint64 m_copied = 0;
    int m_scale = 1; // bytes per progress step, so huge sets fit an int
    QList<KSendFileInfo> m_sendFiles;
    QString m_port1;
    QString m_port2;
    QString m_firmware;
    QString m_exportRoot;
    bool m_singlePort = false;
    bool m_watchDisks = true;
    QTimer m_timer;
    int m_dots = 0;
    QString m_base;
    QPointer<KBrightSetting> m_bright;
    class KRemovableDisks* m_watcher = nullptr;

    QComboBox* m_diskList = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_free = nullptr;
    QLabel* m_needLabel = nullptr;
    QLabel* m_totalCaption = nullptr;
    QLabel* m_freeCaption = nullptr;
    QLabel* m_needCaption = nullptr;
    QRadioButton* m_play = nullptr;
    QRadioButton* m_copy = nullptr;
    QLabel* m_playTips = nullptr;
    QLabel* m_copyTips = nullptr;
    QLabel* m_tips = nullptr;
    QProgressBar* m_progress = nullptr;
    QCheckBox* m_additional = nullptr;
    QGroupBox* m_settings = nullptr;
    QCheckBox* m_port1Box = nullptr;
    QLabel* m_port1Label = nullptr;
    QCheckBox* m_port2Box = nullptr;
    QLabel* m_port2Label = nullptr;
    QCheckBox* m_timeBox = nullptr;
    QDateTimeEdit* m_dateTime = nullptr;
    QLabel* m_timeNote = nullptr;
    QCheckBox* m_brightBox = nullptr;
    QCheckBox* m_firmwareBox = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace Ky
