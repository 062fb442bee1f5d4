// The controller side of the maintenance requests: screen test, firmware, MAC address and
// hardware configuration documents. Everything received lands in the controller's directory.
#include "kctrlsim.h"
#include "kupgradenet.h"

#include <QFile>

namespace Ky {
namespace sim {

using namespace protocol;

namespace {

// The last packet in screentest.bin, every packet as a hex line in screentest.log.
int ScreenTest(Session& s, KWireReader& in, KWireWriter&)
{
    QByteArray packet;
    if (!in.bytes(&packet, kMaxText) || packet.isEmpty())
        return StatusParseFailed;
    Controller& c = *s.controller;
    QFile log(c.dir + QStringLiteral("/screentest.log"));
    if (!WriteStateFile(c, QStringLiteral("screentest.bin"), packet) ||
        !log.open(QIODevice::Append) || log.write(packet.toHex() + '\n') < 0)
        return StatusWriteFileFailed;
    s.emulator->Event(QStringLiteral("screen-test %1 %2 bytes").arg(c.info.id).arg(packet.size()));
    return StatusSuccess;
}

// A held package is checked and then installed for upgradeMs; UPGRADE_STATE reports the
// progress. At the end the package is firmware.bin and its version the main version.
int UpgradeStart(Session& s, KWireReader& in, KWireWriter&)
{
    QString md5, name;
    if (const int status = TakeHeld(s, in, &md5, &name); status != StatusSuccess)
        return status;
    Controller& c = *s.controller;
    if (!c.upgradeName.isEmpty() && !c.upgradeDone)
        return StatusBusy;
    QFile package(c.filesDir() + QLatin1Char('/') + name);
    if (!package.open(QIODevice::ReadOnly))
        return StatusReadFileFailed;
    KUpgradeInfo info;
    const bool parsed = ParseUpgradeHeader(package.read(KUpgradeNet::kMaxHeader + 2), &info);
    const QStringList models = info.models.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (!parsed || info.version.isEmpty() || info.version == QLatin1String("0.0.0.0") ||
        !models.contains(c.info.model)) {
        s.emulator->Event(QStringLiteral("upgrade %1 %2 refused").arg(c.info.id, name));
        return StatusPackageError;
    }
    c.upgradeName = name;
    c.upgradeVersion = info.version;
    c.upgradeDone = false;
    c.upgradeClock.start();
    s.emulator->Event(
        QStringLiteral("upgrade %1 %2 version %3").arg(c.info.id, name, info.version));
    return StatusSuccess;
}

int UpgradeState(Session& s, KWireReader&, KWireWriter& out)
{
    Controller& c = *s.controller;
    if (c.upgradeName.isEmpty())
        return StatusUpgradeFailed;
    const qint64 total = qMax(1, s.emulator->options().upgradeMs);
    const qint64 elapsed = c.upgradeClock.elapsed();
    if (!c.upgradeDone && elapsed >= total) {
        QFile::remove(c.dir + QStringLiteral("/firmware.bin"));
        if (!QFile::copy(c.filesDir() + QLatin1Char('/') + c.upgradeName,
                         c.dir + QStringLiteral("/firmware.bin")))
            return StatusUpgradeFailed;
        c.info.mainVersion = c.upgradeVersion;
        c.upgradeDone = true;
        s.emulator->Event(
            QStringLiteral("upgrade %1 installed version %2").arg(c.info.id, c.upgradeVersion));
    }
    out.u8(quint8(c.upgradeDone ? 100 : elapsed * 100 / total)).u8(c.upgradeDone ? 1 : 0);
    return StatusSuccess;
}

// A new locally administered address; mac.txt holds it.
int MacUpdate(Session& s, KWireReader&, KWireWriter& out)
{
    Controller& c = *s.controller;
    ++c.macRenewals;
    QByteArray mac = QByteArray::fromHex("024b59");
    mac += char(c.number & 0xff);
    mac += char((c.macRenewals >> 8) & 0xff);
    mac += char(c.macRenewals & 0xff);
    const QByteArray text = mac.toHex(':').toUpper();
    if (!WriteStateFile(c, QStringLiteral("mac.txt"), text + '\n'))
        return StatusWriteFileFailed;
    c.info.mac = mac;
    s.emulator->Event(QStringLiteral("mac %1 %2").arg(c.info.id, QString::fromLatin1(text)));
    out.raw(mac);
    return StatusSuccess;
}

QByteArray Document(unsigned int netCard, const QString& element, const QString& value)
{
    QByteArray doc;
    BeginGeneratorBuf(doc, static_cast<unsigned char>(netCard));
    GeneratorBuf(doc, element, value);
    EndGeneratorBuf(doc);
    return doc;
}

// The document goes through the controller side of the reader with this controller's Box
// directory as the root (a "Save" lands in Box/config/); the last one is kept in
// hwconfig-last.xml. Questions are answered with a document.
int FpgaData(Session& s, KWireReader& in, KWireWriter& out)
{
    QByteArray document;
    if (!in.bytes(&document) || document.isEmpty())
        return StatusParseFailed;
    Controller& c = *s.controller;
    if (!WriteStateFile(c, QStringLiteral("hwconfig-last.xml"), document))
        return StatusWriteFileFailed;
    SetControllerRoot(c.dir + QStringLiteral("/Box"));
    unsigned int groups = 0;
    unsigned int netCard = 1;
    const bool read = bool(AnalyzeHwInfo(document, c.hw, groups, netCard));
    SetControllerRoot(QString());
    s.emulator->Event(QStringLiteral("hwconfig %1 groups 0x%2%3")
                          .arg(c.info.id)
                          .arg(groups, 3, 16, QLatin1Char('0'))
                          .arg(read ? QString() : QStringLiteral(" unreadable")));
    if (!read)
        return StatusParseFailed;
    QByteArray answer;
    const unsigned char port = static_cast<unsigned char>(netCard);
    if (groups & HWG_GetSetting) {
        GeneratorConfig(answer, c.hw, port, QStringLiteral("GetSetting"), HWG_AllWritable);
    } else if (groups & HWG_Readback) {
        switch (c.hw.ReadbackState) {
        case 0: // probing started: no receiving card answers here
            answer = Document(netCard, QStringLiteral("Probe"), QStringLiteral("Stop"));
            break;
        case 3:
            GeneratorConfig(answer, c.hw, port, QStringLiteral("ParaReadbackOK"), HWG_AllWritable);
            break;
        case 6:
            GeneratorConfig(answer, c.hw, port, QStringLiteral("ReadConnectFinish"), HWG_CardInfo);
            break;
        default:
            break;
        }
    }
    out.bytes(answer);
    return StatusSuccess;
}

} // namespace

void AddMaintenanceHandlers(QHash<quint16, Handler>& table)
{
    table.insert(protocol::ScreenTest, ScreenTest);
    table.insert(protocol::UpgradeStart, UpgradeStart);
    table.insert(protocol::UpgradeState, UpgradeState);
    table.insert(protocol::MacUpdate, MacUpdate);
    table.insert(protocol::FpgaData, FpgaData);
}

} // namespace sim
} // namespace Ky
