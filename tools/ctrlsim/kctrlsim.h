#pragma once

#include "kchunkhasher.h"
#include "kdeviceinfo.h"
#include "kdevnetprotocol.h"
#include "sthwconfig.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QList>
#include <QObject>
#include <QRandomGenerator>
#include <QSet>
#include <QTcpServer>
#include <QUdpSocket>

#include <functional>
#include <memory>

namespace Ky {
namespace sim {

struct Options
{
    int count = 1;
    QString model = QStringLiteral("KY-C16");
    QString stateDir;
    quint16 searchPort = 0;
    int width = 128;
    int height = 64;
    double loss = 0.0;       // probability that an answer is dropped
    int delayMs = 0;         // every answer waits this long
    int errorCode = 0;       // every request but HELLO is answered with this status
    QHash<int, int> errorOn; // the same for single controllers: 1-based number -> status
    QSet<int> mute;          // 1-based numbers of controllers that never answer
    qint64 cutAfter = 0;     // first connection of each controller cut after this many bytes
    qint64 rate = 0;         // bytes per second a controller reads; 0 unlimited
    quint32 seed = 1;
    int serialBase = 100001;
    int upgradeMs = 2000; // how long installing a firmware package takes
    bool quiet = false;   // no event lines but "ready" (benchmarks)
};

// One emulated controller and what it holds.
struct Controller
{
    int number = 0; // 1-based
    KDeviceInfo info;
    QString dir; // state directory of this controller
    QTcpServer server;
    bool mute = false;
    bool cutDone = false;
    QHash<QString, QString> held; // digest -> file name under dir/files
    qint64 clockOffsetMs = 0;
    bool dhcp = false;
    int errorCode = 0; // every request but HELLO answered with this status when not 0
    ST_HwConfig hw;    // the hardware configuration the controller runs with
    int macRenewals = 0;
    // The firmware being installed: the held package, its version, since when.
    QString upgradeName;
    QString upgradeVersion;
    QElapsedTimer upgradeClock;
    bool upgradeDone = false;

    QString filesDir() const { return dir + QStringLiteral("/files"); }
    QString partialPath(const QString& md5) const
    {
        return dir + QStringLiteral("/partial/") + md5;
    }
};

class Emulator;

// One TCP connection to one controller; the file being received lives here.
struct Session
{
    Emulator* emulator = nullptr;
    Controller* controller = nullptr;
    QString fileName;
    QString fileMd5;
    quint64 fileSize = 0;
    // The partial file, open while it grows, and the digest of what it holds so far, so the
    // end check need not read the file again.
    std::unique_ptr<QFile> partial;
    std::unique_ptr<KChunkHasher> hash;
    quint64 held = 0;
};

// A request handler: reads the request payload, appends answer fields after the status and
// returns the status. New requests only add an entry to the table.
using Handler = std::function<int(Session&, protocol::KWireReader&, protocol::KWireWriter&)>;
QHash<quint16, Handler> Handlers();
// Screen test, firmware, MAC and hardware documents; added to the table by Handlers().
void AddMaintenanceHandlers(QHash<quint16, Handler>& table);
// A request that names a transferred file by its digest: the digest and the held file's name;
// status 23 for a malformed digest, 5 when the file is not held.
int TakeHeld(Session& s, protocol::KWireReader& in, QString* md5, QString* name);
// Writes bytes to dir/name as a whole (never half a file); false when that fails.
bool WriteStateFile(const Controller& c, const QString& name, const QByteArray& bytes);

class Emulator : public QObject
{
    Q_OBJECT

public:
    explicit Emulator(const Options& options, QObject* parent = nullptr);
    bool Start(QString* error);
    // One line per event on standard output.
    void Event(const QString& line);
    bool Lose() { return m_options.loss > 0 && m_random.generateDouble() < m_options.loss; }
    const Options& options() const { return m_options; }

private:
    void OnSearch();
    void OnConnection(Controller* controller);
    void ScanHeld(Controller* controller);

    Options m_options;
    QRandomGenerator m_random;
    QUdpSocket m_search;
    QList<Controller*> m_controllers;
    QHash<quint16, Handler> m_handlers;
};

} // namespace sim
} // namespace Ky
