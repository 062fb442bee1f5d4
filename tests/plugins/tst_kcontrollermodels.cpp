/*
 * Checks how controller model names are read back from device ids, and which models cascade,
 * against the tables in KControllerModels. The data slot feeds id and expected-model rows to
 * ModelOfDeviceId. The cascading slot cross-checks the model table itself.
 */
#include "kcontrollermodels.h"
#include "ktestmain.h"

using namespace Ky;

class TestKControllerModels : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void modelOfDeviceId_data();
    void modelOfDeviceId();
    void cascading();
};

void TestKControllerModels::modelOfDeviceId_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("model");
    // This id is built by DeviceId, so the row checks that ModelOfDeviceId reads back the model
    // DeviceId was given.
    QTest::newRow("Q743") << KControllerModels::DeviceId("Q743", "00A1F3") << "Q743";
    QTest::newRow("N5") << "N5-77"
                        << "N5";
    QTest::newRow("serial with dashes") << "V7-12-34"
                                        << "V7";
    // The rows below expect an empty model whenever the text before the first dash is not an
    // exact, case-matching model name followed by a non-empty serial.
    QTest::newRow("no serial") << "Q741-"
                               << "";
    QTest::newRow("no dash") << "Q7410001"
                             << "";
    QTest::newRow("family prefix only") << "Q74-0001"
                                        << "";
    QTest::newRow("case differs") << "q742-0001"
                                  << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestKControllerModels::modelOfDeviceId()
{
    QFETCH(QString, id);
    QFETCH(QString, model);
    QCOMPARE(KControllerModels::ModelOfDeviceId(id), model);
}

void TestKControllerModels::cascading()
{
    QStringList cascading;
    for (const QString& name : KControllerModels::Names()) {
        if (KControllerModels::Cascading(name))
            cascading << name;
    }
    // QCOMPARE on lists compares element by element, so Names() must yield these three cascading
    // models in this very order.
    QCOMPARE(cascading, (QStringList{"Q741", "Q742", "Q743"}));
    // Single-port models are exactly the ones that cannot scale pictures.
    for (const KControllerModel& model : KControllerModels::All())
        QCOMPARE(model.ports == 1, !model.scalesPictures);
}

KESTROVA_TEST_MAIN(TestKControllerModels)
#include "tst_kcontrollermodels.moc"
