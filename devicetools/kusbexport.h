#pragma once

#include "kresult.h"
#include "ksendfileinfo.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QImage>

namespace Ky {

class KModel;
class KNode;

// What a U-disk export writes beside the program files.
struct KUsbExportOptions
{
    bool copy = false;  // the controller copies the program into its flash
    QString port1;      // setting file of network port 1, empty for none
    QString port2;      // the same for port 2
    QDateTime time;     // time to correct the controller's clock to; invalid for none
    QString brightness; // brightness schedule file, empty for none
    QString firmware;   // firmware file, empty for none
};

// The folder layout of a U-disk export, shared by the export dialog and kestrova-cli: the
// export folder with its tip pictures and setting files, the space and file-system rules, and
// the generation of the program set.
class KUsbExport
{
    Q_DECLARE_TR_FUNCTIONS(Ky::KExportUsb)

public:
    // root + "/KestrovaUsbExport/".
    static QString ExportFolder(const QString& root);
    static QString TipsFolder(const QString& root)
    {
        return ExportFolder(root) + QStringLiteral("tips/");
    }

    // Rebuilds the export folder from empty and writes everything but the program files.
    static KStatus WriteLayout(const QString& root, const KUsbExportOptions& options);

    // Whether a video content under the screen reports files larger than 4 GB.
    static bool HasLargeVideo(KNode* screen);
    static bool IsNtfs(const QString& fileSystem);
    // Refuses a disk whose file system cannot hold a file of 4 GB or more (every file system
    // but NTFS, as the controllers read them) when the screen or the set needs one.
    static KStatus CheckFileSystem(const QString& fileSystem, KNode* screen,
                                   const KSendFileList& files);
    // The operator's texts for the space rules.
    static QString LargeFileText();
    static QString ShortageText(qint64 need, qint64 free);
    // Bytes at or above which the "Copy" mode is refused.
    static constexpr qint64 kCopyLimit = 8000LL * 1024 * 1024;
    static constexpr qint64 kFatFileLimit = (qint64(4) << 30) - 1;

    // "1023.00 B", "1.00 KB", ... "TB"; empty from 1024 TB on.
    static QString Size2String(qint64 bytes);

    // The tip picture: an icon and red text on white, saved in the format the suffix names.
    static QImage TipsImage(const QString& text);
    static KStatus DrawTipsImage(const QString& path, const QString& text);
};

} // namespace Ky
