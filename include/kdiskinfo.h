#pragma once

#include <QMetaType>
#include <QString>

namespace Ky {

// One removable disk, as the disk list shows it.
struct KDiskInfo
{
    QString name;       // volume label, or "Removable Disk", then " (" + root + ")"
    QString root;       // where the disk is mounted; files go below it
    QString fileSystem; // as the system names it ("vfat", "exfat", "ntfs", ...)
    quint64 free = 0;   // bytes free for the current user
    quint64 total = 0;  // size of the volume in bytes
    quint64 totalFree = 0;
    QString device; // what ejects it: the UDisks2 block object, or the stand-in directory
};

} // namespace Ky

Q_DECLARE_METATYPE(Ky::KDiskInfo)
