/*
 * Tests the KSensorInterface singleton. Instance returns one shared object until Destroy, after
 * which a new one starts from defaults. Types 0 and 1 start at 25 with collection off. Any other
 * type reads -1. Setting a known type stores the value and emits one signal. Setting an unknown
 * type changes nothing and emits nothing. The cleanup slot destroys the instance after every test
 * function and every data row, so no test sees values left by another.
 */
#include "ksensorinterface.h"
#include "ktestmain.h"

#include <QSignalSpy>

class TestKSensorInterface : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // knownTypesStoreAndSignal depends on this: its second row expects type 0 back at 25 after the
    // first row set it to -7.
    void cleanup() { KSensorInterface::Destroy(); }
    void freshValues();
    void knownTypesStoreAndSignal_data();
    void knownTypesStoreAndSignal();
    void unknownTypesAreIgnored();
    void destroyStartsOver();
};

// Defaults of a fresh instance: 25 for types 0 and 1, -1 for any other type, and collection
// disabled.
void TestKSensorInterface::freshValues()
{
    KSensorInterface* sensors = KSensorInterface::Instance();
    QCOMPARE(KSensorInterface::Instance(), sensors);
    QCOMPARE(sensors->GetSensorValue(0), 25);
    QCOMPARE(sensors->GetSensorValue(1), 25);
    QCOMPARE(sensors->GetSensorValue(2), -1);
    QCOMPARE(sensors->GetSensorValue(-1), -1);
    QVERIFY(!sensors->IsCollectionEnabled(0));
    QVERIFY(!sensors->IsCollectionEnabled(1));
}

void TestKSensorInterface::knownTypesStoreAndSignal_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("0") << 0;
    QTest::newRow("1") << 1;
}

void TestKSensorInterface::knownTypesStoreAndSignal()
{
    QFETCH(int, type);
    KSensorInterface* sensors = KSensorInterface::Instance();
    // The spies are attached before any change, so their counts include only this row's two calls.
    QSignalSpy values(sensors, &KSensorInterface::SensorValueChanged);
    QSignalSpy enabled(sensors, &KSensorInterface::CollectionEnabled);
    sensors->SetSensorValue(type, -7);
    sensors->SetCollectionEnabled(type, true);
    QCOMPARE(sensors->GetSensorValue(type), -7);
    // 1 - type picks the other known type: 0 for 1 and 1 for 0.
    QCOMPARE(sensors->GetSensorValue(1 - type), 25); // the other one is untouched
    QVERIFY(sensors->IsCollectionEnabled(type));
    QVERIFY(!sensors->IsCollectionEnabled(1 - type));
    QCOMPARE(values.size(), 1);
    // SensorValueChanged carries (type, value), and CollectionEnabled below carries (type,
    // enabled), in that order.
    QCOMPARE(values[0], (QVariantList{type, -7}));
    QCOMPARE(enabled.size(), 1);
    QCOMPARE(enabled[0], (QVariantList{type, true}));
}

void TestKSensorInterface::unknownTypesAreIgnored()
{
    KSensorInterface* sensors = KSensorInterface::Instance();
    QSignalSpy values(sensors, &KSensorInterface::SensorValueChanged);
    QSignalSpy enabled(sensors, &KSensorInterface::CollectionEnabled);
    // One value below the range, the first value past it, and one far past it.
    for (int type : {-1, 2, 100}) {
        sensors->SetSensorValue(type, 3);
        sensors->SetCollectionEnabled(type, true);
        QCOMPARE(sensors->GetSensorValue(type), -1);
    }
    QVERIFY(values.isEmpty());
    QVERIFY(enabled.isEmpty());
    // Writes to unknown types leave the known ones at their defaults.
    QCOMPARE(sensors->GetSensorValue(0), 25);
}

void TestKSensorInterface::destroyStartsOver()
{
    KSensorInterface::Instance()->SetSensorValue(0, 90);
    KSensorInterface::Destroy();
    KSensorInterface::Destroy(); // twice is harmless
    // Instance after Destroy builds a new object, so the 90 written before is gone.
    QCOMPARE(KSensorInterface::Instance()->GetSensorValue(0), 25);
}

KESTROVA_TEST_MAIN(TestKSensorInterface)
#include "tst_ksensorinterface.moc"
