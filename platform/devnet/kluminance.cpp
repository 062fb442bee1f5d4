/*
 * Reads and sets a device's luminance data on top of KSendFiles. SetLuminance uploads a file by
 * MD5, then FilesHeld sends LuminanceSet, and that answer ends the transfer through SetStatus.
 * GetLuminance connects and, while m_getting is set, sends LuminanceGet in place of a transfer.
 * The returned bytes are written to a temporary file whose name LuminanceFile reports. Connection
 * errors go to the get when one is waiting, and to the transfer otherwise.
 */
#include "kluminance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSaveFile>
#include <QTemporaryFile>

namespace Ky {

using namespace protocol;

KLuminance::KLuminance(const QString& id, QObject* parent) : KSendFiles(id, parent)
{
    // Transfer failures and the final answer of a set alike end in SetStatus.
    connect(this, &KSendFiles::SendStatus, this, &KLuminance::SetStatus);
}

KLuminance::~KLuminance() = default;

void KLuminance::GetLuminance()
{
    // A second get while one is waiting is ignored. AnswerGet clears the flag on every outcome.
    if (m_getting)
        return;
    m_getting = true;
    if (!Start())
        return; // Start reports why through ErrorBack
}

void KLuminance::SetLuminance(const QString& file)
{
    QFile f(file);
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!f.open(QIODevice::ReadOnly) || !hash.addData(&f)) {
        QTimer::singleShot(0, this, [this] { Q_EMIT SetStatus(device_id, StatusOpenFileFailed); });
        return;
    }
    m_md5 = QString::fromLatin1(hash.result().toHex());
    SendFiles({{file, m_md5}});
}

void KLuminance::SendServiceAsk()
{
    // The get is sent only while Busy() is false; otherwise the file-transfer handshake of the
    // base runs.
    if (m_getting && !Busy()) {
        SendRequest(LuminanceGet, {});
        return;
    }
    KSendFiles::SendServiceAsk();
}

void KLuminance::FilesHeld()
{
    KWireWriter w;
    w.str(m_md5);
    SendRequest(LuminanceSet, w.data());
}

void KLuminance::AnswerGet(int status, const QString& file)
{
    m_getting = false;
    Q_EMIT LuminanceFile(device_id, status, file);
}

void KLuminance::DisposeMessage(ProtocolCommand command, char* data, int length)
{
    // The set answer ends the upload job, and SendStatus then reaches SetStatus.
    if (command == LuminanceSet) {
        KWireReader r(QByteArray::fromRawData(data, length));
        quint16 status = StatusParseFailed;
        Finish(r.u16(&status) ? int(status) : int(StatusParseFailed));
        return;
    }
    if (command != LuminanceGet) {
        KSendFiles::DisposeMessage(command, data, length);
        return;
    }
    KWireReader r(QByteArray::fromRawData(data, length));
    quint16 status = StatusParseFailed;
    if (!r.u16(&status)) {
        AnswerGet(StatusParseFailed);
        return;
    }
    if (status != StatusSuccess) {
        AnswerGet(status);
        return;
    }
    QByteArray plan;
    // The plan is capped at kMaxFile bytes.
    if (!r.bytes(&plan, kMaxFile)) {
        AnswerGet(StatusParseFailed);
        return;
    }
    // The receiver moves the file where it wants it, so it must outlive this object.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/kestrova-luminance-XXXXXX"));
    file.setAutoRemove(false);
    // Auto-remove is off, so a partly written file has to be removed here by hand.
    if (!file.open() || file.write(plan) != plan.size() || !file.flush()) {
        file.remove();
        AnswerGet(StatusWriteFileFailed);
        return;
    }
    file.close();
    AnswerGet(StatusSuccess, file.fileName());
}

void KLuminance::ErrorBack(KTcpClient::ErrorCode code)
{
    if (m_getting) {
        // The client error code is passed on as the get's status.
        AnswerGet(code);
        return;
    }
    KSendFiles::ErrorBack(code);
}

} // namespace Ky
