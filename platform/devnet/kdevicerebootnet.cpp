/*
 * Reads and writes a device's reboot plan as an opaque byte block, one KOneRequest at a time. A
 * get answer carries the plan, at most kMaxText bytes. Every other answer reports only its status
 * through SetStatus.
 */
#include "kdevicerebootnet.h"

namespace Ky {

using namespace protocol;

void KDeviceRebootNet::GetReboot()
{
    Ask(RebootGet);
}

void KDeviceRebootNet::SetReboot(const QByteArray& plan)
{
    KWireWriter w;
    w.bytes(plan);
    Ask(RebootSet, w.data());
}

void KDeviceRebootNet::Answered(ProtocolCommand command, int status, KWireReader& body)
{
    if (command != RebootGet) {
        Q_EMIT SetStatus(device_id, status);
        return;
    }
    QByteArray plan;
    if (status == StatusSuccess && !body.bytes(&plan, kMaxText))
        status = StatusParseFailed;
    Q_EMIT RebootPloy(device_id, status, plan);
}

} // namespace Ky
