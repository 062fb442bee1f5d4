#pragma once

#include "kresult.h"
#include "ksendfileinfo.h"
#include "oskit_global.h"

#include <QCoreApplication>

#include <functional>

namespace Ky {

// Copies a generated file set into a folder on a removable disk. Each file goes to folder +
// digest + "." + its suffix, through a temporary name, so a pulled disk never leaves a file that
// looks complete. A disk that goes away (its folder vanishes or a write fails) ends the copy at
// once with an error that says so; nothing waits on the device.
class KOSKIT_EXPORT KDiskCopy
{
    Q_DECLARE_TR_FUNCTIONS(Ky::KDiskCopy)

public:
    // Called after every piece written, with the bytes of that piece.
    using Progress = std::function<void(qint64 bytes)>;

    static KStatus CopySet(const KSendFileList& files, const QString& folder,
                           const Progress& progress = {});
    // CopySet, then KRemovableDisks::Eject of the disk that holds the folder. The disk is
    // ejected after a failed copy too (the operator pulls it either way); the copy's failure is
    // what is reported then.
    static KStatus CopyAndEject(const KSendFileList& files, const QString& folder,
                                const Progress& progress = {});
    // Sum of the sizes of the listed files.
    static qint64 SetSize(const KSendFileList& files);
    // Name of a set entry on the disk: digest + "." + suffix of the generated file.
    static QString TargetName(const KSendFileInfo& file);

    static constexpr qint64 kPiece = 1 << 20;
};

} // namespace Ky
