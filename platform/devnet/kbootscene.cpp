/*
 * Sets or clears a device's boot scene by reusing the file transfer of KSendFiles. SetBootScene
 * hashes the file with MD5 and sends it. Once nothing is left to upload, FilesHeld asks the
 * controller to set the scene by that digest, or to remove it when m_remove is set.
 * RemoveBootScene sends an empty set, so the FileHave answer leaves nothing pending and FilesHeld
 * runs at once. The BootSet or BootRemove answer's status goes through Finish to StatusBack.
 */
#include "kbootscene.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace Ky {

using namespace protocol;

KBootScene::KBootScene(const QString& id, QObject* parent) : KSendFiles(id, parent)
{
    // Transfer failures and the final answer alike end in StatusBack.
    connect(this, &KSendFiles::SendStatus, this, &KBootScene::StatusBack);
}

void KBootScene::SetBootScene(const QString& file)
{
    QFile f(file);
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!f.open(QIODevice::ReadOnly) || !hash.addData(&f)) {
        // Deferred through the event loop, so the failure arrives after the call returns, as
        // transfer results do.
        QTimer::singleShot(0, this, [this] { Q_EMIT StatusBack(device_id, StatusOpenFileFailed); });
        return;
    }
    m_remove = false;
    m_md5 = QString::fromLatin1(hash.result().toHex());
    SendFiles({{file, m_md5}});
}

void KBootScene::RemoveBootScene()
{
    m_remove = true;
    SendFiles({});
}

void KBootScene::FilesHeld()
{
    if (m_remove) {
        SendRequest(BootRemove, {});
        return;
    }
    KWireWriter w;
    w.str(m_md5);
    SendRequest(BootSet, w.data());
}

void KBootScene::DisposeMessage(ProtocolCommand command, char* data, int length)
{
    if (command != BootSet && command != BootRemove) {
        KSendFiles::DisposeMessage(command, data, length);
        return;
    }
    KWireReader r(QByteArray::fromRawData(data, length));
    quint16 status = StatusParseFailed;
    Finish(r.u16(&status) ? int(status) : int(StatusParseFailed));
}

} // namespace Ky
