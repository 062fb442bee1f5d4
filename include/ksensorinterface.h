#pragma once

#include "kcore_global.h"

#include <QObject>

// The two sensor readings a content can show (0 and 1) and whether each is being collected.
// One per process; meant for the GUI thread.
class KCORE_EXPORT KSensorInterface : public QObject
{
    Q_OBJECT
public:
    using SensorType = int;

    static KSensorInterface* Instance();
    static void Destroy();

    // Types other than 0 and 1 are ignored.
    void SetCollectionEnabled(SensorType type, bool enabled);
    void SetSensorValue(SensorType type, int value);
    // The stored value, -1 for an unknown type.
    int GetSensorValue(SensorType type) const;
    bool IsCollectionEnabled(SensorType type) const;

Q_SIGNALS:
    void CollectionEnabled(KSensorInterface::SensorType type, bool enabled);
    void SensorValueChanged(KSensorInterface::SensorType type, int value);

private:
    KSensorInterface() = default;
    static bool Known(SensorType type) { return type == 0 || type == 1; }

    static constexpr int kInitialValue = 25;
    bool m_enabled[2] = {false, false};
    int m_value[2] = {kInitialValue, kInitialValue};
};
