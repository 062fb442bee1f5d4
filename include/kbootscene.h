#pragma once

#include "ksendfiles.h"

namespace Ky {

// Sets or removes a controller's boot picture: the picture travels by the file transfer, then
// the controller is told to show it at start.
class KDEVNET_EXPORT KBootScene : public KSendFiles
{
    Q_OBJECT

public:
    explicit KBootScene(const QString& id = QString(), QObject* parent = nullptr);

    void SetBootScene(const QString& file);
    void RemoveBootScene();

Q_SIGNALS:
    void StatusBack(QString id, int status);

protected:
    void FilesHeld() override;
    void DisposeMessage(protocol::ProtocolCommand command, char* data, int length) override;

private:
    QString m_md5;
    bool m_remove = false;
};

} // namespace Ky
