// A stand-in UDisks2 service for tests, on the session bus. Arguments: one
// "name:label:fstype:mountdir:usb|internal" per disk. Answers GetBlockDevices, Properties.GetAll
// of the block, filesystem and drive objects, Filesystem.Unmount and Drive.PowerOff; a power-off
// removes the disk and announces InterfacesRemoved. Prints "ready" once the name is taken and
// one line per call it served.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QMap>
#include <QTextStream>

#include <cstdio>

namespace {

// One disk from the command line; mounted starts true and only Unmount clears it, after which the
// Filesystem properties report no mount point while the disk stays listed.
struct Disk
{
    // name is both the map key and the last segment of the disk's block and drive object paths;
    // label, fs and mount are answered as IdLabel, IdType and the one mount point.
    QString name, label, fs, mount;
    bool usb = false;
    bool mounted = true;
};

// Block and drive paths are these prefixes plus the disk name, so block_devices/sdb1 and
// drives/sdb1 share the segment sdb1 that handleMessage finds the disk by.
const QString kRoot = QStringLiteral("/org/freedesktop/UDisks2");
const QString kBlocks = kRoot + "/block_devices/";
const QString kDrives = kRoot + "/drives/";

// Flushes after every line so a parent reading the pipe sees "ready" and each served call at once
// rather than when the buffer fills.
void Say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Registered with SubPath, so a message to the root or any path below it lands in handleMessage,
// which dispatches by member name and the path's last segment.
class FakeUDisks : public QDBusVirtualObject
{
public:
    QMap<QString, Disk> disks;

    QString introspect(const QString&) const override { return QString(); }

    // Every message is logged and answered with a reply or an error, so the return is always true.
    bool handleMessage(const QDBusMessage& m, const QDBusConnection& bus) override
    {
        const QString path = m.path();
        const QString member = m.member();
        Say(member + " " + path);
        if (member == "GetBlockDevices") {
            QList<QDBusObjectPath> paths;
            for (const Disk& d : std::as_const(disks))
                paths << QDBusObjectPath(kBlocks + d.name);
            // loop0 has no Disk entry; GetAll answers it with an empty IdUsage, which marks it as
            // no filesystem.
            paths << QDBusObjectPath(kBlocks + "loop0"); // not a filesystem: skipped
            bus.send(m.createReply(QVariant::fromValue(paths)));
            return true;
        }
        // For ".../drives/sdb1" this gives "sdb1", the same key as for the block object.
        const QString name = path.section('/', -1);
        if (member == "GetAll") {
            // Only the suffix is matched; an interface matching none of the three gets an empty
            // map, not an error.
            const QString interface = m.arguments().value(0).toString();
            QVariantMap props;
            // Checked before the lookup, since loop0 is not in disks and would otherwise get
            // UnknownObject.
            if (path == kBlocks + "loop0") {
                props["IdUsage"] = QString();
            } else if (!disks.contains(name)) {
                bus.send(m.createErrorReply("org.freedesktop.DBus.Error.UnknownObject", path));
                return true;
            } else {
                const Disk& d = disks[name];
                if (interface.endsWith(".Block")) {
                    props["IdUsage"] = QStringLiteral("filesystem");
                    props["IdLabel"] = d.label;
                    props["IdType"] = d.fs;
                    props["HintIgnore"] = false;
                    props["Drive"] = QVariant::fromValue(QDBusObjectPath(kDrives + d.name));
                } else if (interface.endsWith(".Filesystem")) {
                    QByteArrayList mounts;
                    if (d.mounted)
                        mounts << d.mount.toUtf8() + '\0';
                    props["MountPoints"] = QVariant::fromValue(mounts);
                } else if (interface.endsWith(".Drive")) {
                    // An internal drive reports not removable, sata and no power-off.
                    props["Removable"] = d.usb;
                    props["MediaRemovable"] = false;
                    props["ConnectionBus"] = d.usb ? QStringLiteral("usb") : QStringLiteral("sata");
                    props["CanPowerOff"] = d.usb;
                }
            }
            bus.send(m.createReply(QVariant(props)));
            return true;
        }
        // Unmount, PowerOff and any other member on an unknown disk all get Failed here, before
        // the UnknownMethod answer below.
        if (!disks.contains(name)) {
            bus.send(m.createErrorReply("org.freedesktop.UDisks2.Error.Failed", "no such disk"));
            return true;
        }
        if (member == "Unmount") {
            disks[name].mounted = false;
            bus.send(m.createReply());
            return true;
        }
        if (member == "PowerOff") {
            disks.remove(name);
            // The reply goes before the signal, so the caller's PowerOff returns before the
            // removal is announced.
            bus.send(m.createReply());
            QDBusMessage gone = QDBusMessage::createSignal(
                kRoot, "org.freedesktop.DBus.ObjectManager", "InterfacesRemoved");
            gone << QVariant::fromValue(QDBusObjectPath(kBlocks + name))
                 << QStringList{"org.freedesktop.UDisks2.Block"};
            bus.send(gone);
            return true;
        }
        bus.send(m.createErrorReply("org.freedesktop.DBus.Error.UnknownMethod", member));
        return true;
    }
};

} // namespace

// Exits with 2 on a malformed disk argument and with 1 when the object or the service name cannot
// be registered.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qDBusRegisterMetaType<QList<QDBusObjectPath>>();
    qDBusRegisterMetaType<QByteArrayList>();
    FakeUDisks service;
    for (const QString& arg : app.arguments().mid(1)) {
        const QStringList f = arg.split(':');
        // An empty label is allowed: "sdc1::exfat:/m/card:usb" splits into five fields with field
        // 1 empty, while a mount path containing ':' gives more than five and is refused.
        if (f.size() != 5)
            return 2;
        // Any last field other than exactly "usb" means internal; a repeated name replaces the
        // earlier disk.
        service.disks.insert(f[0], Disk{f[0], f[1], f[2], f[3], f[4] == "usb"});
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object is registered before the name is taken, so every path answers once the name can
    // be found; "ready" comes only after both.
    if (!bus.registerVirtualObject(kRoot, &service, QDBusConnection::SubPath) ||
        !bus.registerService("org.freedesktop.UDisks2"))
        return 1;
    Say("ready");
    return app.exec();
}
