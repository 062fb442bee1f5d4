/*
 * Keeps, for each sensor type, whether collection is on and its last value, in one lazily created
 * instance; Destroy deletes it so that the next Instance call makes a fresh one. Setters ignore
 * types that Known rejects and emit their signal on every call, whether the value changed or not.
 */
#include "ksensorinterface.h"

namespace {
KSensorInterface* s_instance = nullptr;
} // namespace

KSensorInterface* KSensorInterface::Instance()
{
    if (!s_instance)
        s_instance = new KSensorInterface;
    return s_instance;
}

void KSensorInterface::Destroy()
{
    delete s_instance;
    s_instance = nullptr;
}

void KSensorInterface::SetCollectionEnabled(SensorType type, bool enabled)
{
    if (!Known(type))
        return;
    m_enabled[type] = enabled;
    Q_EMIT CollectionEnabled(type, enabled);
}

void KSensorInterface::SetSensorValue(SensorType type, int value)
{
    if (!Known(type))
        return;
    m_value[type] = value;
    Q_EMIT SensorValueChanged(type, value);
}

int KSensorInterface::GetSensorValue(SensorType type) const
{
    return Known(type) ? m_value[type] : -1;
}

bool KSensorInterface::IsCollectionEnabled(SensorType type) const
{
    return Known(type) && m_enabled[type];
}
