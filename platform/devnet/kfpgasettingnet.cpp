/*
 * Sends one FPGA settings document to a device and returns its reply, on top of KOneRequest. Init
 * connects and greets. The Hello answer and each data answer both report through StatusBack, and a
 * successful non-empty reply also goes out through RecvDataBuffer. m_pending allows only one
 * document in flight.
 */
#include "kfpgasettingnet.h"

namespace Ky {

using namespace protocol;

bool KFPGASettingNet::Init()
{
    if (!KOneRequest::Init()) {
        const int why = GetConnectStatus();
        // Deferred, so the connect failure is reported after Init has returned false.
        QTimer::singleShot(0, this, [this, why] { Q_EMIT StatusBack(device_id, why); });
        return false;
    }
    Greet();
    return true;
}

bool KFPGASettingNet::SendDataBuffer(const QByteArray& document)
{
    // Room for the status, the length and the frame head within one frame.
    if (m_pending || document.isEmpty() || document.size() > qsizetype(kMaxPayload) - 16)
        return false;
    KWireWriter w;
    w.bytes(document);
    m_pending = Ask(FpgaData, w.data());
    return m_pending;
}

void KFPGASettingNet::Answered(ProtocolCommand command, int status, KWireReader& body)
{
    if (command == Hello) {
        Q_EMIT StatusBack(device_id, status);
        return;
    }
    m_pending = false;
    QByteArray answer;
    if (status == StatusSuccess && !body.bytes(&answer))
        status = StatusParseFailed;
    Q_EMIT StatusBack(device_id, status);
    if (status == StatusSuccess && !answer.isEmpty())
        Q_EMIT RecvDataBuffer(device_id, answer);
}

} // namespace Ky
