#pragma once

#include "ksendfiles.h"

#include <QElapsedTimer>
#include <QMap>

namespace Ky {

// What a firmware package says about itself (its header, see docs/PROTOCOL.md).
struct KUpgradeInfo
{
    QString text;                 // display text: what the package holds
    QString version;              // "0.0.0.0" or empty: not firmware
    QString models;               // comma-separated controller models
    QMap<QString, QString> notes; // "L" + language code -> notes
};

// Reads a package header: true and info filled when head starts with one, else false.
KDEVNET_EXPORT bool ParseUpgradeHeader(const QByteArray& head, KUpgradeInfo* info);

// Upgrades a controller's firmware: the package travels by the file transfer (Processed
// reports its percent), the controller is told to install it, and the request then asks for
// the installation's progress until the controller reports the end (UpgradeStatus), however
// long it is unreachable while it restarts, until CancelGetResult or the give-up time.
class KDEVNET_EXPORT KUpgradeNet : public KSendFiles
{
    Q_OBJECT

public:
    static constexpr qint64 kMaxHeader = 64 * 1024;

    explicit KUpgradeNet(const QString& id = QString(), QObject* parent = nullptr);

    void SetUpgradeFile(const QString& path) { m_path = path; }
    QString UpgradeFile() const { return m_path; }
    // Reads the chosen file's header; false (info cleared) when it is not a package.
    bool GetUpgradeInfo(KUpgradeInfo* info) const;
    void StartUpgrade();
    // Stops waiting for the result; no further signal.
    void CancelGetResult();

    // How often the installation is asked for (default 1000 ms), and how long the request keeps
    // asking at most once the package was sent (default 180 s).
    void SetPollInterval(int ms) { m_pollMs = qMax(1, ms); }
    void SetGiveUpAfter(int ms) { m_giveUpMs = ms; }

Q_SIGNALS:
    void Processed(QString id, int percent);
    void UpgradeStatus(QString id, int status);

protected:
    void FilesHeld() override;
    void SendServiceAsk() override;
    void DisposeMessage(protocol::ProtocolCommand command, char* data, int length) override;
    void ErrorBack(KTcpClient::ErrorCode code) override;

private:
    enum class Phase { Idle, Sending, Installing };
    void OnSent(int status);
    void Poll();
    void End(int status);

    QString m_path;
    QString m_md5;
    Phase m_phase = Phase::Idle;
    QTimer m_poll;
    QElapsedTimer m_installing;
    int m_pollMs = 1000;
    int m_giveUpMs = 180000;
};

} // namespace Ky
