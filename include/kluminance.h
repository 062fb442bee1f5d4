#pragma once

#include "ksendfiles.h"

namespace Ky {

// Reads and sets a controller's brightness plan. The plan travels as the brightness schedule
// file: GetLuminance saves what the controller answers into a file of its own and names it in
// LuminanceFile; SetLuminance sends the file by the file transfer, then names it.
class KDEVNET_EXPORT KLuminance : public KSendFiles
{
    Q_OBJECT

public:
    explicit KLuminance(const QString& id = QString(), QObject* parent = nullptr);
    ~KLuminance() override;

    void GetLuminance();
    void SetLuminance(const QString& file);

    // Largest plan file accepted from a controller.
    static constexpr int kMaxFile = 256 * 1024;

Q_SIGNALS:
    void LuminanceFile(QString id, int status, QString file);
    void SetStatus(QString id, int status);

protected:
    void FilesHeld() override;
    void SendServiceAsk() override;
    void DisposeMessage(protocol::ProtocolCommand command, char* data, int length) override;
    void ErrorBack(KTcpClient::ErrorCode code) override;

private:
    void AnswerGet(int status, const QString& file = QString());

    QString m_md5;
    bool m_getting = false;
};

} // namespace Ky
