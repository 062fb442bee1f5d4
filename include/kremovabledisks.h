#pragma once

#include "kdiskinfo.h"
#include "kresult.h"
#include "oskit_global.h"

#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

namespace Ky {

// The removable disks of this machine and their ejection.
//
// Users get UDisks2 over the system D-Bus: mounted filesystems on removable or USB-attached
// drives. Tests and machines without UDisks2 set KESTROVA_REMOVABLE_ROOTS to a ':'-separated
// list of directories, each standing for one mounted disk: its label is the directory name,
// ejecting writes the marker file ".kestrova-ejected" into it, which takes it off the list. A
// file ".kestrova-disk" in such a directory may give "fs=", "free=" and "total=" lines that
// stand in for what a real disk reports (a small or a FAT disk). KESTROVA_UDISKS_BUS=session
// looks for UDisks2 on the session bus (the tests' stand-in service).
class KOSKIT_EXPORT KRemovableDisks : public QObject
{
    Q_OBJECT

public:
    enum class Source { Environment, UDisks2, None };

    explicit KRemovableDisks(QObject* parent = nullptr);
    ~KRemovableDisks() override;

    // Where the disks come from on this machine, and a sentence for the operator when that is
    // not UDisks2 (no system bus, UDisks2 not running); empty otherwise.
    static Source CurrentSource(QString* note = nullptr);
    static QList<KDiskInfo> List(QString* note = nullptr);
    // Unmounts and powers off the disk that holds `path` (its root or anything below it).
    static KStatus Eject(const QString& path);
    // The disk among `disks` whose root holds `path` (the deepest root wins); null when none.
    static const KDiskInfo* DiskOf(const QList<KDiskInfo>& disks, const QString& path);
    // "DATA (/media/op/DATA)", or "Removable Disk (...)" without a label.
    static QString DisplayName(const QString& label, const QString& root);

    static constexpr const char* kEjectedMarker = ".kestrova-ejected";
    static constexpr const char* kDiskFacts = ".kestrova-disk";

    // Reports plugged or pulled disks by Changed() until StopWatching() or destruction.
    void StartWatching();
    void StopWatching();

Q_SIGNALS:
    void Changed();

private Q_SLOTS:
    void OnBusSignal();

private:
    void Poll();

    QTimer m_poll;
    QStringList m_lastRoots;
    bool m_busWatch = false;
};

} // namespace Ky
