/*
 * Exercises the shared widgets against a test database seeded once in initTestCase().
 * DepartmentZoneFilter keeps a department combo and a zone list in step, TwoListPicker runs over a
 * link table and over an in-memory list, PhotoBox loads files, and DetailLink requeries a detail
 * control from its master's key. Results are read through the database, the dialogs the
 * environment records and the widgets' own state.
 */
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "platform/bound.h"
#include "platform/datacontrol.h"
#include "platform/widgets/detaillink.h"
#include "platform/widgets/lookupcombo.h"
#include "platform/widgets/photobox.h"
#include "platform/widgets/twolistpicker.h"
#include "support/testenv.h"

// The shared pieces the listing windows are built from.
class TestWidgets : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;

    // Makes a data control under the given parent and reads its rows at once, so a case can use
    // the recordset straight away.
    DataControl *rows(QObject *parent, const QString &sql)
    {
        auto *dc = new DataControl(parent);
        dc->setRecordSource(sql);
        dc->Refresh();
        return dc;
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnvironment>();
        // Zones 3 and 4 belong to department 1 and zone 9 to department 2. Comfort 5 and service 5
        // share an id, so only the kind column tells their links apart.
        for (const char *sql :
             {"INSERT INTO DEPARTAMENTOS (DepartamentoId, Descripcion) VALUES (1, 'Norte'), (2, 'Sur')",
              "INSERT INTO ZONAS (ZonaId, Descripcion, DepartamentoId) VALUES (3, 'Centro', 1), (9, 'Puerto', 2), (4, 'Cerro', 1)",
              "INSERT INTO COMODIDADES (ComodidadId, Descripcion) VALUES (5, 'Estufa'), (6, 'Piscina')",
              "INSERT INTO SERVICIOS (ServicioId, Descripcion) VALUES (5, 'Cable')"})
            env->exec(QString::fromLatin1(sql));
    }
    void cleanupTestCase() { env.reset(); }

    // A zone of any department shows with its own department, whatever the zone list was narrowed to.
    void departmentFollowsTheZone()
    {
        QWidget w;
        LookupCombo departamentos({QStringLiteral("dtcDepartamentos"), QStringLiteral("adcDepartamentos"),
                                   QStringLiteral("SELECT * FROM DEPARTAMENTOS"), QStringLiteral("Descripcion"),
                                   QStringLiteral("DepartamentoId")},
                                  &w);
        DataControl *zonas = rows(&w, QStringLiteral("SELECT * FROM ZONAS"));
        DataCombo zona(&w);
        zona.setRowSource(zonas, QStringLiteral("Descripcion"), QStringLiteral("ZonaId"));
        DepartmentZoneFilter filter(&departamentos, zonas, &w);

        // Zone 3 sets department 1 and narrows the zones to that department's two, while the zone
        // combo keeps showing Centro.
        zona.setBoundText(3);
        filter.showZone(3);
        QCOMPARE(departamentos.BoundText().toInt(), 1);
        QCOMPARE(zonas->recordset().RecordCount(), 2);
        QCOMPARE(zona.currentText(), QStringLiteral("Centro"));
        zona.setBoundText(9);
        filter.showZone(9); // another department: both combos follow
        QCOMPARE(departamentos.BoundText().toInt(), 2);
        QCOMPARE(zona.currentText(), QStringLiteral("Puerto"));
        // Zone 77 exists nowhere, so the department is cleared and the list widens back to all
        // three zones.
        filter.showZone(77); // unknown: no department, every zone offered
        QVERIFY(departamentos.BoundText().isNull());
        QCOMPARE(zonas->recordset().RecordCount(), 3);
    }

    // A link table keeps one row per owner, item and kind; other owners and kinds are never touched.
    void linkTablePicker()
    {
        // Owner 8's comfort and owner 7's service are rows the picker must leave alone.
        env->exec(QStringLiteral("INSERT INTO CASASCOMODIDADESSERVICIOS (InmuebleId, ComSerId, TipComSer) VALUES (8, 5, 'C'), (7, 5, 'S')"));
        QWidget w;
        // Ordered by description, so the current row after reading is Estufa, id 5.
        DataControl *catalogo = rows(&w, QStringLiteral("SELECT * FROM COMODIDADES ORDER BY Descripcion"));
        auto *store = new LinkTableStore({QStringLiteral("CASASCOMODIDADESSERVICIOS"), QStringLiteral("InmuebleId"),
                                          QStringLiteral("ComSerId"), QStringLiteral("TipComSer"), QStringLiteral("C"),
                                          QStringLiteral("COMODIDADES"), QStringLiteral("ComodidadId")},
                                         &w);
        // The texts give the duplicate warning and the start of the removal question.
        TwoListPicker picker(catalogo, QStringLiteral("ComodidadId"), QStringLiteral("Descripcion"), store,
                             {QStringLiteral("dtgComodidades"), QString(), QStringLiteral("dtgComodidadesSeleccionadas"),
                              QString(), QStringLiteral("cmdRightOne_1"), QStringLiteral("cmdLeftOne_1"), QString(),
                              QString()},
                             {QStringLiteral("La comodidad seleccionada ya fue agregada"),
                              QStringLiteral("Confirma que desea quitar la comodidad "), QString()},
                             &w);
        picker.addCurrent(); // no owner yet (a listing not stored): nothing written
        QCOMPARE(env->scalar(QStringLiteral("SELECT COUNT(*) FROM CASASCOMODIDADESSERVICIOS")).toInt(), 2);
        store->setOwner(7);
        picker.reload();
        QVERIFY(picker.chosenIds().isEmpty()); // the service 5 of this listing is not a comfort
        picker.addCurrent(); // Estufa
        // The second add of Estufa is refused with the warning and leaves a single chosen id.
        picker.addCurrent();
        QCOMPARE(env->dialogs().lastMessage(), QStringLiteral("La comodidad seleccionada ya fue agregada"));
        QCOMPARE(picker.chosenIds(), QList<qlonglong>{5});
        QVERIFY(picker.removeButton()->isEnabled());
        // The answer is queued before removeCurrent() asks, so the removal goes ahead.
        env->dialogs().answerMessage(Msg::Yes);
        picker.removeCurrent();
        // The question is the given text, then the item's description, then " ?".
        QCOMPARE(env->dialogs().lastMessage(), QStringLiteral("Confirma que desea quitar la comodidad Estufa ?"));
        QVERIFY(picker.chosenIds().isEmpty() && !picker.removeButton()->isEnabled());
        // Only the comfort row added for owner 7 was removed; the other owner's row and the other
        // kind's row remain.
        QCOMPARE(env->scalar(QStringLiteral("SELECT group_concat(InmuebleId||TipComSer) FROM CASASCOMODIDADESSERVICIOS")).toString(),
                 QStringLiteral("8C,7S"));
    }

    void memoryPickerKeepsIdAndDescription()
    {
        QWidget w;
        DataControl *catalogo = rows(&w, QStringLiteral("SELECT * FROM COMODIDADES ORDER BY Descripcion"));
        // Chosen items are kept in the store's list widget, not in a table.
        auto *store = new MemoryListStore;
        TwoListPicker picker(catalogo, QStringLiteral("ComodidadId"), QStringLiteral("Descripcion"), store,
                             {QStringLiteral("dtlComodidades"), QString(), QStringLiteral("lstComodidadesSeleccionadas"),
                              QString(), QStringLiteral("cmdAgregarComodidad"), QStringLiteral("cmdQuitarComodidad"),
                              QString(), QString(), true},
                             {QStringLiteral("ya"), QString(), QStringLiteral("Seleccione primero una comodidad")}, &w);
        picker.addCurrent(); // nothing chosen in the list: nothing added
        QVERIFY(picker.chosenIds().isEmpty());
        auto *lista = w.findChild<DataList *>(QStringLiteral("dtlComodidades"));
        // Chooses Piscina by its bound id in the catalogue list, found by its object name.
        lista->setBoundText(6);
        picker.addCurrent();
        // Entries show as the id, a dash and the description.
        QCOMPARE(store->list()->item(0)->text(), QStringLiteral("6 - Piscina"));
        picker.removeCurrent(); // no entry selected: nothing removed, and the user is told
        QCOMPARE(picker.chosenIds(), QList<qlonglong>{6});
        QCOMPARE(env->dialogs().lastMessage(), QStringLiteral("Seleccione primero una comodidad"));
        store->list()->setCurrentRow(0);
        picker.removeCurrent();
        // With the only entry gone, this remove again finds nothing selected and repeats the
        // message.
        picker.removeCurrent();
        QCOMPARE(env->dialogs().lastMessage(), QStringLiteral("Seleccione primero una comodidad"));
    }

    void photoAndDetails()
    {
        PhotoBox photo;
        QVERIFY(!photo.showFile(QStringLiteral("/no/existe.jpg")));
        const QString file = env->home() + QStringLiteral("/foto.png");
        // A real 8x8 picture on disk for the box to load.
        QImage(8, 8, QImage::Format_RGB32).save(file);
        QVERIFY(photo.showFile(file) && photo.hasPhoto());
        QVERIFY(!photo.showFile(env->home())); // a folder is not a picture
        // A failed load also drops the photo shown before.
        QVERIFY(!photo.hasPhoto());

        env->exec(QStringLiteral("INSERT INTO TERRENOS (Codigo, TipoInmId) VALUES ('T1', 6)"));
        env->exec(QStringLiteral("INSERT INTO TERRENOSARCHIVO (InmuebleId) SELECT InmuebleId FROM TERRENOS"));
        QWidget w;
        DataControl *terrenos = rows(&w, QStringLiteral("SELECT * FROM TERRENOS"));
        auto *archivo = new DataControl(&w);
        DetailLink link(terrenos, QStringLiteral("InmuebleId"), &w);
        // The detail statement takes the master's InmuebleId as its one parameter.
        link.addDetail(archivo, QStringLiteral("SELECT * FROM TERRENOSARCHIVO WHERE INMUEBLEID=?"));
        // Requeries the detail for the current master row, whose one archive row was inserted
        // above.
        link.follow();
        QCOMPARE(archivo->recordset().RecordCount(), 1);
        terrenos->AddNew(); // a row not stored yet has no details
        QCOMPARE(archivo->recordset().RecordCount(), 0);
    }
};

// QTEST_MAIN creates the application object the widgets need.
QTEST_MAIN(TestWidgets)
#include "test_widgets.moc"
