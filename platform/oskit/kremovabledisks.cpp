/*
 * Lists, watches and ejects removable disks, taken either from the folders named in
 * KESTROVA_REMOVABLE_ROOTS or from UDisks2 over D-Bus. CurrentSource picks the backend on every
 * call, the environment variable winning, and List, Eject and the watchers all go through it. Each
 * disk is a KDiskInfo whose device field identifies it: the folder itself for listed folders, the
 * UDisks2 block object otherwise. Watching uses D-Bus signals for UDisks2 and a one-second poll
 * that compares device lists for the folders, and both emit Changed.
 */
#include "kremovabledisks.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStorageInfo>

namespace Ky {

Q_LOGGING_CATEGORY(lcDisks, "kestrova.oskit")

namespace {

const char* const kRootsVariable = "KESTROVA_REMOVABLE_ROOTS";
const QString kService = QStringLiteral("org.freedesktop.UDisks2");
const QString kManagerPath = QStringLiteral("/org/freedesktop/UDisks2/Manager");
const QString kRootPath = QStringLiteral("/org/freedesktop/UDisks2");
const QString kBlock = QStringLiteral("org.freedesktop.UDisks2.Block");
const QString kFilesystem = QStringLiteral("org.freedesktop.UDisks2.Filesystem");
const QString kDrive = QStringLiteral("org.freedesktop.UDisks2.Drive");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kObjectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
// Each blocking D-Bus call waits at most ten seconds.
constexpr int kCallTimeoutMs = 10000;

QDBusConnection Bus()
{
    // KESTROVA_UDISKS_BUS=session selects the session bus; any other value, or none, selects the
    // system bus.
    return qEnvironmentVariable("KESTROVA_UDISKS_BUS") == QLatin1String("session")
               ? QDBusConnection::sessionBus()
               : QDBusConnection::systemBus();
}

QString Clean(const QString& path)
{
    // Absolute, cleaned paths let DiskOf compare prefixes: "/media/usb/../usb/" becomes
    // "/media/usb".
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// --- stand-in directories --------------------------------------------------------------------

QStringList EnvironmentRoots()
{
    QStringList roots;
    // Colon-separated, with empty parts skipped: "/mnt/a::/mnt/b" gives two roots.
    const QStringList parts =
        qEnvironmentVariable(kRootsVariable).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& part : parts)
        roots << Clean(part);
    return roots;
}

QList<KDiskInfo> EnvironmentDisks()
{
    QList<KDiskInfo> disks;
    for (const QString& root : EnvironmentRoots()) {
        const QDir dir(root);
        // A missing folder, or one holding the ejected marker written by EjectEnvironment, is not
        // listed.
        if (!dir.exists() || QFileInfo::exists(dir.filePath(KRemovableDisks::kEjectedMarker)))
            continue;
        const QStorageInfo storage(root);
        KDiskInfo disk;
        disk.root = root;
        disk.name = KRemovableDisks::DisplayName(dir.dirName(), root);
        disk.fileSystem = QString::fromUtf8(storage.fileSystemType());
        // Negative storage values are clamped to zero so an unreadable size does not wrap in the
        // unsigned field.
        disk.free = quint64(qMax<qint64>(0, storage.bytesAvailable()));
        disk.total = quint64(qMax<qint64>(0, storage.bytesTotal()));
        disk.totalFree = quint64(qMax<qint64>(0, storage.bytesFree()));
        disk.device = root;
        // An optional facts file overrides the measured values with "key=value" lines: "fs=" sets
        // the file system, and "free=1024" sets both free and totalFree to 1024; free and total
        // values that are not numbers are ignored.
        QFile facts(dir.filePath(KRemovableDisks::kDiskFacts));
        if (facts.open(QIODevice::ReadOnly | QIODevice::Text)) {
            for (const QByteArray& raw : facts.readAll().split('\n')) {
                const QByteArray line = raw.trimmed();
                const int eq = line.indexOf('=');
                if (eq <= 0)
                    continue;
                const QByteArray key = line.left(eq).trimmed();
                const QByteArray value = line.mid(eq + 1).trimmed();
                bool ok = false;
                const quint64 number = value.toULongLong(&ok);
                if (key == "fs")
                    disk.fileSystem = QString::fromUtf8(value);
                else if (key == "free" && ok)
                    disk.free = disk.totalFree = number;
                else if (key == "total" && ok)
                    disk.total = number;
            }
        }
        disks << disk;
    }
    return disks;
}

KStatus EjectEnvironment(const KDiskInfo& disk)
{
    // QSaveFile writes the marker whole or not at all, and a failed open or commit is reported
    // with the disk's name.
    QSaveFile marker(QDir(disk.root).filePath(KRemovableDisks::kEjectedMarker));
    if (!marker.open(QIODevice::WriteOnly) || !marker.commit())
        return KStatus::failure(
            QCoreApplication::translate("Ky::KRemovableDisks", "Cannot eject %1: %2")
                .arg(disk.name, marker.errorString()));
    qCDebug(lcDisks) << "ejected" << disk.root;
    return KStatus();
}

// --- UDisks2 ---------------------------------------------------------------------------------

QVariantMap Properties(const QString& object, const QString& interface)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, object, kProperties, QStringLiteral("GetAll"));
    call << interface;
    const QDBusReply<QVariantMap> reply = Bus().call(call, QDBus::Block, kCallTimeoutMs);
    // A failed call yields an empty map, so later lookups return defaults (false or an empty
    // string).
    return reply.isValid() ? reply.value() : QVariantMap();
}

QByteArrayList ByteArrays(const QVariant& value)
{
    // A D-Bus array of byte arrays can arrive as an unconverted QDBusArgument and must be
    // demarshalled.
    if (value.canConvert<QDBusArgument>())
        return qdbus_cast<QByteArrayList>(value.value<QDBusArgument>());
    return value.value<QByteArrayList>();
}

QString CString(const QByteArray& bytes)
{
    // UDisks2 ends its byte-string paths with a NUL.
    return QString::fromUtf8(
        bytes.left(bytes.indexOf('\0') < 0 ? bytes.size() : bytes.indexOf('\0')));
}

QString ObjectPath(const QVariant& value)
{
    return value.value<QDBusObjectPath>().path();
}

QList<KDiskInfo> UDisksDisks()
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        kService, kManagerPath, QStringLiteral("org.freedesktop.UDisks2.Manager"),
        QStringLiteral("GetBlockDevices"));
    call << QVariantMap();
    const QDBusReply<QList<QDBusObjectPath>> reply = Bus().call(call, QDBus::Block, kCallTimeoutMs);
    QList<KDiskInfo> disks;
    if (!reply.isValid()) {
        qCWarning(lcDisks) << "UDisks2 block devices:" << reply.error().message();
        return disks;
    }
    for (const QDBusObjectPath& object : reply.value()) {
        const QVariantMap block = Properties(object.path(), kBlock);
        // Only blocks carrying a filesystem, and not marked to be ignored, are considered.
        if (block.value(QStringLiteral("IdUsage")).toString() != QLatin1String("filesystem") ||
            block.value(QStringLiteral("HintIgnore")).toBool())
            continue;
        const QString drivePath = ObjectPath(block.value(QStringLiteral("Drive")));
        // An empty path or "/" means the block has no drive object.
        if (drivePath.isEmpty() || drivePath == QLatin1String("/"))
            continue;
        const QVariantMap drive = Properties(drivePath, kDrive);
        // Any of the three signs is enough to count the drive as removable.
        const bool removable =
            drive.value(QStringLiteral("Removable")).toBool() ||
            drive.value(QStringLiteral("MediaRemovable")).toBool() ||
            drive.value(QStringLiteral("ConnectionBus")).toString() == QLatin1String("usb");
        if (!removable)
            continue;
        const QByteArrayList mounts =
            ByteArrays(Properties(object.path(), kFilesystem).value(QStringLiteral("MountPoints")));
        if (mounts.isEmpty())
            continue; // not mounted: nothing to copy to
        KDiskInfo disk;
        // Only the first mount point is used as the disk's root.
        disk.root = Clean(CString(mounts.first()));
        const QStorageInfo storage(disk.root);
        if (!storage.isValid())
            continue; // like a drive whose free space cannot be read
        disk.name = KRemovableDisks::DisplayName(block.value(QStringLiteral("IdLabel")).toString(),
                                                 disk.root);
        disk.fileSystem = block.value(QStringLiteral("IdType")).toString();
        disk.free = quint64(qMax<qint64>(0, storage.bytesAvailable()));
        disk.total = quint64(qMax<qint64>(0, storage.bytesTotal()));
        disk.totalFree = quint64(qMax<qint64>(0, storage.bytesFree()));
        // The block object path is kept so EjectUDisks can unmount it later.
        disk.device = object.path();
        disks << disk;
    }
    return disks;
}

KStatus CallUDisks(const QString& object, const QString& interface, const QString& method)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, object, interface, method);
    // The method gets an empty options dictionary, and any error reply becomes a failure carrying
    // its message.
    call << QVariantMap();
    const QDBusMessage reply = Bus().call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage)
        return KStatus::failure(reply.errorMessage());
    return KStatus();
}

KStatus EjectUDisks(const KDiskInfo& disk)
{
    auto failed = [&](const KStatus& why) {
        return KStatus::failure(
            QCoreApplication::translate("Ky::KRemovableDisks", "Cannot eject %1: %2")
                .arg(disk.name, why.error()));
    };
    // Unmounting comes first, and if it fails the drive is left untouched.
    if (const KStatus unmounted = CallUDisks(disk.device, kFilesystem, QStringLiteral("Unmount"));
        !unmounted)
        return failed(unmounted);
    // The drive is looked up again from the block, since KDiskInfo keeps only the block path.
    const QString drivePath = ObjectPath(Properties(disk.device, kBlock).value("Drive"));
    const QVariantMap drive = Properties(drivePath, kDrive);
    // Power-off lets the operator pull the stick; drives that cannot do it are ejected.
    const QString method = drive.value(QStringLiteral("CanPowerOff")).toBool()
                               ? QStringLiteral("PowerOff")
                               : QStringLiteral("Eject");
    if (const KStatus off = CallUDisks(drivePath, kDrive, method); !off)
        return failed(off);
    qCDebug(lcDisks) << "ejected" << disk.device << "by" << method;
    return KStatus();
}

} // namespace

KRemovableDisks::KRemovableDisks(QObject* parent) : QObject(parent)
{
    m_poll.setInterval(1000);
    connect(&m_poll, &QTimer::timeout, this, &KRemovableDisks::Poll);
}

KRemovableDisks::~KRemovableDisks()
{
    StopWatching();
}

KRemovableDisks::Source KRemovableDisks::CurrentSource(QString* note)
{
    // The note is cleared first, so callers see an empty note when a source is available.
    auto say = [note](const QString& text) {
        if (note)
            *note = text;
    };
    say(QString());
    // The variable only has to be set: set but empty, it yields no roots and no UDisks2 lookup.
    if (qEnvironmentVariableIsSet(kRootsVariable))
        return Source::Environment;
    const QDBusConnection bus = Bus();
    if (!bus.isConnected()) {
        say(QCoreApplication::translate(
            "Ky::KRemovableDisks",
            "No system bus: removable disks cannot be detected. Set KESTROVA_REMOVABLE_ROOTS to "
            "the mounted folders of the disks."));
        return Source::None;
    }
    if (!bus.interface() || !bus.interface()->isServiceRegistered(kService)) {
        // UDisks2 is usually started on demand by the bus.
        if (!bus.interface() || !bus.interface()->startService(kService).isValid()) {
            say(QCoreApplication::translate(
                "Ky::KRemovableDisks",
                "UDisks2 is not running: removable disks cannot be detected. Set "
                "KESTROVA_REMOVABLE_ROOTS to the mounted folders of the disks."));
            return Source::None;
        }
    }
    return Source::UDisks2;
}

QList<KDiskInfo> KRemovableDisks::List(QString* note)
{
    switch (CurrentSource(note)) {
    case Source::Environment:
        return EnvironmentDisks();
    case Source::UDisks2:
        return UDisksDisks();
    case Source::None:
        break;
    }
    return {};
}

QString KRemovableDisks::DisplayName(const QString& label, const QString& root)
{
    // An empty label on root "/media/a" shows as "Removable Disk (/media/a)", each piece
    // translated.
    const QString shown =
        label.isEmpty() ? QCoreApplication::translate("Ky::KTreeWidget", "Removable Disk") : label;
    return shown + QCoreApplication::translate("Ky::KTreeWidget", " (") + root +
           QCoreApplication::translate("Ky::KTreeWidget", ")");
}

const KDiskInfo* KRemovableDisks::DiskOf(const QList<KDiskInfo>& disks, const QString& path)
{
    const QString target = Clean(path);
    const KDiskInfo* best = nullptr;
    for (const KDiskInfo& disk : disks) {
        const QString root = Clean(disk.root);
        // The '/' check keeps "/media/usb2" out of "/media/usb"; a root of "/" contains every
        // path.
        const bool inside = target == root || root == QLatin1String("/") ||
                            target.startsWith(root + QLatin1Char('/'));
        // The longest containing root wins: with disks at "/media" and "/media/usb", the path
        // "/media/usb/out" maps to "/media/usb".
        if (inside && (!best || root.size() > Clean(best->root).size()))
            best = &disk;
    }
    return best;
}

KStatus KRemovableDisks::Eject(const QString& path)
{
    QString note;
    const Source source = CurrentSource(&note);
    const QList<KDiskInfo> disks = List();
    const KDiskInfo* disk = DiskOf(disks, path);
    if (!disk) {
        const QString why =
            note.isEmpty()
                ? QCoreApplication::translate("Ky::KRemovableDisks", "it is on no removable disk")
                : note;
        return KStatus::failure(
            QCoreApplication::translate("Ky::KRemovableDisks", "Cannot eject the disk of %1: %2")
                .arg(QDir::toNativeSeparators(path), why));
    }
    return source == Source::Environment ? EjectEnvironment(*disk) : EjectUDisks(*disk);
}

void KRemovableDisks::StartWatching()
{
    // The current device list is the baseline that Poll compares against.
    m_lastRoots.clear();
    for (const KDiskInfo& disk : List())
        m_lastRoots << disk.device;
    if (CurrentSource() == Source::UDisks2 && !m_busWatch) {
        QDBusConnection bus = Bus();
        // m_busWatch records whether either ObjectManager connection succeeded and prevents
        // connecting twice.
        for (const char* member : {"InterfacesAdded", "InterfacesRemoved"})
            m_busWatch |= bus.connect(kService, kRootPath, kObjectManager,
                                      QString::fromLatin1(member), this, SLOT(OnBusSignal()));
        // Mounting and unmounting change properties, not interfaces.
        bus.connect(kService, QString(), kProperties, QStringLiteral("PropertiesChanged"), this,
                    SLOT(OnBusSignal()));
    }
    // The stand-in directories change without telling anyone.
    if (CurrentSource() == Source::Environment)
        m_poll.start();
}

void KRemovableDisks::StopWatching()
{
    m_poll.stop();
    // The three bus connections are undone only when StartWatching marked them as made.
    if (m_busWatch) {
        QDBusConnection bus = Bus();
        for (const char* member : {"InterfacesAdded", "InterfacesRemoved"})
            bus.disconnect(kService, kRootPath, kObjectManager, QString::fromLatin1(member), this,
                           SLOT(OnBusSignal()));
        bus.disconnect(kService, QString(), kProperties, QStringLiteral("PropertiesChanged"), this,
                       SLOT(OnBusSignal()));
        m_busWatch = false;
    }
}

void KRemovableDisks::OnBusSignal()
{
    Q_EMIT Changed();
}

void KRemovableDisks::Poll()
{
    QStringList roots;
    for (const KDiskInfo& disk : List())
        roots << disk.device;
    // Lists are compared in order, so a change of order also emits Changed; an unchanged list
    // emits nothing.
    if (roots == m_lastRoots)
        return;
    m_lastRoots = roots;
    Q_EMIT Changed();
}

} // namespace Ky
