/*
 * Sends one block of screen-test bytes per request through KOneRequest, refusing null, empty or
 * over-kMaxPacket input. Both the Hello answer and each test answer come back only as StatusBack.
 */
#include "kscreentestnet.h"

namespace Ky {

using namespace protocol;

void KScreenTestNet::ConnectToDevice()
{
    Greet();
}

bool KScreenTestNet::SendScreenTestData(const char* bytes, int length)
{
    if (!bytes || length <= 0 || length > kMaxPacket)
        return false;
    KWireWriter w;
    w.bytes(QByteArray(bytes, length));
    return Ask(ScreenTest, w.data());
}

void KScreenTestNet::Answered(ProtocolCommand, int status, KWireReader&)
{
    Q_EMIT StatusBack(device_id, status);
}

} // namespace Ky
