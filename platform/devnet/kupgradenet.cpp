/*
 * Upgrades a device's firmware from a package file. The header is checked, the MD5 digest is
 * computed on a worker thread, and the package is sent through KSendFiles. When the controller
 * holds it, UpgradeStart carries the digest, and its answer settles the send, which OnSent
 * receives through SendStatus. The controller is then polled with UpgradeState until it reports
 * finished or an error, or the give-up time passes. m_phase (Idle, Sending, Installing) gates each
 * callback so results that come after a cancel or in another phase are ignored, and End returns to
 * Idle and reports.
 */
#include "kupgradenet.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace Ky {

using namespace protocol;

namespace {

const QByteArray kMagicLine = QByteArrayLiteral("KESTROVA-FIRMWARE 1");

} // namespace

bool ParseUpgradeHeader(const QByteArray& head, KUpgradeInfo* info)
{
    *info = KUpgradeInfo();
    // The header ends at the first blank line, which must start within kMaxHeader bytes.
    const qsizetype end = head.indexOf("\n\n");
    if (end < 0 || end > KUpgradeNet::kMaxHeader)
        return false;
    const QList<QByteArray> lines = head.left(end).split('\n');
    if (lines.first() != kMagicLine)
        return false;
    // Fields collect in a local copy and reach *info only on success, so any rejection leaves it
    // default.
    KUpgradeInfo read;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype eq = lines[i].indexOf('=');
        // A line with no '=' or starting with '=' rejects the whole header.
        if (eq <= 0)
            return false;
        const QByteArray key = lines[i].left(eq);
        const QString value = QString::fromUtf8(lines[i].mid(eq + 1));
        if (key == "Type")
            read.text = value;
        else if (key == "Version")
            read.version = value;
        else if (key == "Models")
            read.models = value;
        else if (key.startsWith('L'))
            read.notes.insert(QString::fromLatin1(key), value);
        // other keys belong to later package versions
    }
    *info = read;
    return true;
}

KUpgradeNet::KUpgradeNet(const QString& id, QObject* parent) : KSendFiles(id, parent)
{
    m_poll.setSingleShot(true);
    connect(&m_poll, &QTimer::timeout, this, &KUpgradeNet::Poll);
    // The transfer's percent, held below 100 until the controller took the package.
    connect(this, &KSendFiles::Progress, this, [this](const QString& device, int percent) {
        if (m_phase == Phase::Sending)
            Q_EMIT Processed(device, qMin(percent, 99));
    });
    // Send results count only while Sending, so a result arriving after a cancel is dropped.
    connect(this, &KSendFiles::SendStatus, this, [this](const QString&, int status) {
        if (m_phase == Phase::Sending)
            OnSent(status);
    });
}

bool KUpgradeNet::GetUpgradeInfo(KUpgradeInfo* info) const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        *info = KUpgradeInfo();
        return false;
    }
    // Reading two bytes past kMaxHeader still finds a "\n\n" that starts exactly at the limit.
    return ParseUpgradeHeader(file.read(kMaxHeader + 2), info);
}

void KUpgradeNet::StartUpgrade()
{
    // A call while an upgrade is already under way is ignored.
    if (m_phase != Phase::Idle)
        return;
    KUpgradeInfo info;
    int refused = StatusSuccess;
    if (!QFileInfo(m_path).isFile())
        refused = StatusOpenFileFailed;
    else if (!GetUpgradeInfo(&info) || info.version.isEmpty() ||
             info.version == QLatin1String("0.0.0.0"))
        refused = StatusPackageError;
    if (refused != StatusSuccess) {
        // The refusal is emitted from the event loop, after this returns, like every other result.
        QTimer::singleShot(0, this, [this, refused] { Q_EMIT UpgradeStatus(device_id, refused); });
        return;
    }
    // A package is megabytes: its digest is taken away from the caller's (GUI) thread.
    m_phase = Phase::Sending;
    const QString path = m_path;
    auto* watcher = new QFutureWatcher<QString>(this);
    // The watcher is a child of this object and is deleted once its result is taken.
    connect(watcher, &QFutureWatcher<QString>::finished, this, [this, watcher, path] {
        const QString md5 = watcher->result();
        watcher->deleteLater();
        if (m_phase != Phase::Sending)
            return; // cancelled meanwhile
        if (md5.isEmpty()) {
            End(StatusOpenFileFailed);
            return;
        }
        m_md5 = md5;
        SendFiles({{path, md5}});
    });
    watcher->setFuture(QtConcurrent::run([path] {
        QFile file(path);
        QCryptographicHash hash(QCryptographicHash::Md5);
        // An empty string reports that the file could not be opened or read.
        if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
            return QString();
        return QString::fromLatin1(hash.result().toHex());
    }));
}

void KUpgradeNet::CancelGetResult()
{
    if (m_phase == Phase::Idle)
        return;
    // The phase goes Idle first, so SendStatus and install-phase handling triggered by Cancel and
    // Disconnect are skipped.
    m_phase = Phase::Idle;
    m_poll.stop();
    Cancel();
    Disconnect();
}

void KUpgradeNet::FilesHeld()
{
    KWireWriter w;
    w.str(m_md5);
    SendRequest(UpgradeStart, w.data());
}

void KUpgradeNet::OnSent(int status)
{
    if (status != StatusSuccess) {
        End(status);
        return;
    }
    m_phase = Phase::Installing;
    // The give-up time in Poll is measured from the moment the controller took the package.
    m_installing.start();
    Q_EMIT Processed(device_id, 100);
    m_poll.start(m_pollMs);
}

void KUpgradeNet::Poll()
{
    if (m_phase != Phase::Installing)
        return;
    // Past m_giveUpMs since the transfer ended, the upgrade fails even if the controller is
    // unreachable.
    if (m_installing.elapsed() > m_giveUpMs) {
        End(StatusUpgradeFailed);
        return;
    }
    Init(); // the controller may serve on another port after its restart
    Start();
}

void KUpgradeNet::SendServiceAsk()
{
    if (m_phase == Phase::Installing) {
        // During installation a connection asks only for the state; before that the file transfer
        // carries on as KSendFiles does it.
        if (!Busy())
            SendRequest(UpgradeState, {});
        return;
    }
    KSendFiles::SendServiceAsk();
}

void KUpgradeNet::DisposeMessage(ProtocolCommand command, char* data, int length)
{
    KWireReader r(QByteArray::fromRawData(data, length));
    quint16 status = StatusParseFailed;
    if (command == UpgradeStart) {
        // The UpgradeStart answer's status settles the transfer.
        Finish(r.u16(&status) ? int(status) : int(StatusParseFailed));
        return;
    }
    if (command != UpgradeState) {
        KSendFiles::DisposeMessage(command, data, length);
        return;
    }
    if (m_phase != Phase::Installing)
        return;
    quint8 percent = 0, finished = 0;
    // A state answer holds a status and, only on success, a percent and a finished flag.
    if (!r.u16(&status) || (status == StatusSuccess && !(r.u8(&percent) && r.u8(&finished)))) {
        End(StatusParseFailed);
        return;
    }
    if (status != StatusSuccess || finished) {
        End(status);
        return;
    }
    // Not finished yet: ask again after m_pollMs.
    m_poll.start(m_pollMs);
}

void KUpgradeNet::ErrorBack(KTcpClient::ErrorCode code)
{
    if (m_phase != Phase::Installing) {
        KSendFiles::ErrorBack(code);
        return;
    }
    // Unreachable while it restarts: ask again later.
    if (code == ConnectFailed || code == Disconnected)
        m_poll.start(m_pollMs);
    else
        End(code);
}

void KUpgradeNet::End(int status)
{
    // Idle before emitting, so a listener may start a new upgrade from the signal.
    m_phase = Phase::Idle;
    m_poll.stop();
    Q_EMIT UpgradeStatus(device_id, status);
}

} // namespace Ky
