/*
 * Implements the usb command in one pass. It parses the options into a KUsbExportOptions and opens
 * the screen of FILE.boo through a KProjectSession. It then generates the screen's program files
 * into the factory directory and checks free room, copy size and file system. Only then does it
 * write the layout and copy the files under DIR. Every refusal returns through Fail before
 * WriteLayout, so a refused DIR gets nothing written. After the copy, one "name md5" line per file
 * goes to standard output, and --eject runs last.
 */
#include "kusbcommand.h"

#include "kappconfig.h"
#include "kcontrollernode.h"
#include "kdiskcopy.h"
#include "kmodel.h"
#include "kprojectsession.h"
#include "kremovabledisks.h"
#include "kscreenoutput.h"
#include "kusbexport.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace Ky::Cli {

QString KUsbCommand::summary() const
{
    return QStringLiteral("write the U-disk export of a project into a directory");
}

// This text restates the checks Run makes (room, copy limit, file system) and its options, so
// change both together.
QString KUsbCommand::help() const
{
    return QStringLiteral(
        "Usage: kestrova-cli usb [options] FILE.boo DIR\n"
        "\n"
        "Writes what a controller takes from a U-disk into DIR/KestrovaUsbExport/ (rebuilt from\n"
        "empty): the program files of the screen of FILE.boo, the same bytes a network send\n"
        "carries, the tip pictures and the chosen extras. Prints one line \"name md5\" per\n"
        "program file. Refuses a DIR without room for the program (an exactly full disk counts\n"
        "as short), and a file of 4 GB or more on a disk that is not NTFS.\n"
        "\n"
        "Options:\n"
        "  --copy               the controller copies the program into its flash\n"
        "  --time T             correct the controller's clock to T (local time,\n"
        "                       \"yyyy-MM-dd HH:mm:ss\" or ISO 8601)\n"
        "  --brightness FILE    a brightness schedule file\n"
        "  --firmware FILE      a firmware file\n"
        "  --setting1 FILE      the setting file of network port 1\n"
        "  --setting2 FILE      the setting file of network port 2\n"
        "  --eject              eject the removable disk that holds DIR afterwards\n"
        "  -h, --help           this text\n");
}

namespace {

// The fixed "yyyy-MM-dd HH:mm:ss" form is tried first, and ISO 8601 only when it fails. When both
// fail the invalid result goes back to Run, which turns it into a usage error.
QDateTime ParseTime(const QString& text)
{
    QDateTime t = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!t.isValid())
        t = QDateTime::fromString(text, Qt::ISODate);
    return t;
}

} // namespace

// Returns the code of Parse or Positionals when it is not Continue, Usage for a bad --time, the
// code of Fail for any failed step, and ExitOk otherwise.
int KUsbCommand::Run(const QStringList& args, Streams& io)
{
    QCommandLineParser parser;
    const QCommandLineOption copy(QStringLiteral("copy"));
    const QCommandLineOption eject(QStringLiteral("eject"));
    const QCommandLineOption time(QStringLiteral("time"), QString(), QStringLiteral("T"));
    const QCommandLineOption brightness(QStringLiteral("brightness"), QString(),
                                        QStringLiteral("FILE"));
    const QCommandLineOption firmware(QStringLiteral("firmware"), QString(),
                                      QStringLiteral("FILE"));
    const QCommandLineOption setting1(QStringLiteral("setting1"), QString(),
                                      QStringLiteral("FILE"));
    const QCommandLineOption setting2(QStringLiteral("setting2"), QString(),
                                      QStringLiteral("FILE"));
    parser.addOptions({copy, eject, time, brightness, firmware, setting1, setting2});
    int code = Parse(parser, args, io);
    if (code != Continue)
        return code;
    QStringList positional;
    code =
        Positionals(parser, {QStringLiteral("FILE.boo"), QStringLiteral("DIR")}, io, &positional);
    if (code != Continue)
        return code;
    // DIR is made absolute first, so the disk lookup, QStorageInfo, the layout and the eject all
    // see the same path whatever the working directory is.
    const QString root = QFileInfo(positional.at(1)).absoluteFilePath();
    if (!QFileInfo(root).isDir())
        return Fail(io, QStringLiteral("%1 is not a directory").arg(positional.at(1)));

    KUsbExportOptions options;
    options.copy = parser.isSet(copy);
    // Only a given --time is parsed, and an unparsable one counts as a wrong command line (Usage),
    // not as a failed command.
    if (parser.isSet(time)) {
        options.time = ParseTime(parser.value(time));
        if (!options.time.isValid())
            return Usage(
                io, QStringLiteral("--time: %1 is not a date and time").arg(parser.value(time)));
    }
    // The file options are passed on as given; an option that is not set yields an empty string.
    options.brightness = parser.value(brightness);
    options.firmware = parser.value(firmware);
    options.port1 = parser.value(setting1);
    options.port2 = parser.value(setting2);

    KProjectSession session;
    QString error;
    KControllerNode* screen = session.OpenScreen(positional.at(0), &error);
    if (!screen)
        return Fail(io, error);

    // Generated where the program generates it: the project description names the
    // directory, so only the same place gives the same bytes as the program's export.
    KSendFileList files;
    if (const KStatus made =
            PrepareAndGenerateScreen(session.model(), screen, KAppConfig::FactoryDir(), files);
        !made)
        return Fail(io, made.error());

    // The disk as the disk list reports it, else the file system that holds DIR.
    const QList<KDiskInfo> disks = KRemovableDisks::List();
    const KDiskInfo* disk = KRemovableDisks::DiskOf(disks, root);
    const QStorageInfo storage(root);
    const QString fileSystem =
        disk ? disk->fileSystem : QString::fromUtf8(storage.fileSystemType());
    // Both the file system and the free room come from the listed removable disk when DIR is on
    // one, so the two figures always describe the same disk.
    const qint64 free = disk ? qint64(disk->free) : storage.bytesAvailable();
    const qint64 need = KDiskCopy::SetSize(files);
    // Equal counts as short: with need 500, a free of 500 is refused and only 501 or more passes.
    if (free <= need)
        return Fail(io, KUsbExport::ShortageText(need, free));
    // Only --copy meets this limit; a play export of the same size passes.
    if (options.copy && need >= KUsbExport::kCopyLimit)
        return Fail(io, QStringLiteral("The program is too large to \"Copy\", select \"Play\"!"));
    if (const KStatus fs = KUsbExport::CheckFileSystem(fileSystem, screen, files); !fs)
        return Fail(io, fs.error());

    // The layout is written before the program files, so a failed layout stops before any file is
    // copied.
    if (const KStatus laid = KUsbExport::WriteLayout(root, options); !laid)
        return Fail(io, laid.error());
    const QString folder = KUsbExport::ExportFolder(root);
    if (const KStatus copied = KDiskCopy::CopySet(files, folder); !copied)
        return Fail(io, copied.error());
    // The lines are printed only after CopySet succeeds, so a failed copy prints no md5 lines.
    for (const KSendFileInfo& file : std::as_const(files))
        io.out << KDiskCopy::TargetName(file) << ' ' << file.md5 << '\n';
    io.out.flush();
    // The md5 lines are flushed before ejecting, so they are out even when the eject fails,
    // although that failure still sets the exit code.
    if (parser.isSet(eject)) {
        if (const KStatus ejected = KRemovableDisks::Eject(root); !ejected)
            return Fail(io, ejected.error());
    }
    return ExitOk;
}

} // namespace Ky::Cli
