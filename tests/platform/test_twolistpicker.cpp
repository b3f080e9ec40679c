#include <QPushButton>
#include <QtTest>

#include "platform/datacontrol.h"
#include "platform/widgets/twolistpicker.h"
#include "support/testenv.h"
#include "support/ui.h"

// A picker whose list another desk changed since it was read.
class TwoListPickerTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;

private slots:
    void initTestCase() { env = std::make_unique<TestEnvironment>(); }
    void cleanupTestCase() { env.reset(); }

    void anItemAnotherDeskAddedIsSaidToBeThereAndShown()
    {
        env->exec("INSERT INTO COMODIDADES (ComodidadId, Descripcion) VALUES (2, 'Parrillero'), (3, 'Estufa')");
        DataControl comodidades;
        comodidades.setRecordSource("SELECT ComodidadId, Descripcion FROM COMODIDADES ORDER BY ComodidadId");
        comodidades.Refresh();
        auto *store = new LinkTableStore({"CASASCOMODIDADESSERVICIOS", "InmuebleId", "ComSerId", "TipComSer", "C",
                                          "COMODIDADES", "ComodidadId"},
                                         &comodidades);
        store->setOwner(7);
        TwoListPicker::Texts texts;
        texts.alreadyAdded = QStringLiteral("La comodidad seleccionada ya fue agregada");
        TwoListPicker picker(&comodidades, "ComodidadId", "Descripcion", store, {}, texts);
        picker.reload();
        QSignalSpy changed(&picker, &TwoListPicker::changed);

        // The other desk stores comfort 3 for the same listing after this list was read.
        env->exec("INSERT INTO CASASCOMODIDADESSERVICIOS (InmuebleId, ComSerId, TipComSer) VALUES (7, 3, 'C')");
        moveToRow(&comodidades, "ComodidadId", 3);
        picker.addButton()->click();

        QCOMPARE(env->dialogs().messages(), QStringList{texts.alreadyAdded});
        QCOMPARE(env->dialogs().calls.first().title, QStringLiteral("Atención"));
        QCOMPARE(picker.chosenIds(), QList<qlonglong>{3});
        QVERIFY(picker.removeButton()->isEnabled());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(env->count("CASASCOMODIDADESSERVICIOS WHERE InmuebleId=7"), 1);
    }
};

VARNOQUE_TEST_MAIN(TwoListPickerTest)
#include "test_twolistpicker.moc"
