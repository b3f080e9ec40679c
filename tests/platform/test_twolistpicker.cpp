/*
 * Drives TwoListPicker against the test database. One case adds an item that another desk stored
 * after the picker read its list; the other builds the picker with its lists deferred until the
 * window is shown. The picker takes a catalogue DataControl, the id and description columns, a
 * store for the chosen items, and names and texts. The store here is a LinkTableStore over the
 * link table, narrowed to one listing by setOwner(). The checks read the database, the dialogs the
 * test environment records, the changed signal, and the widgets' places and focus order.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include "platform/datacontrol.h"
#include "platform/datagrid.h"
#include "platform/widgets/twolistpicker.h"
#include "support/testenv.h"
#include "support/ui.h"

// A picker whose list another desk changed since it was read.
class TwoListPickerTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;

    // The comforts ("C") or services ("S") of a listing, kept in the link table.
    static LinkTableStore *linksOf(qlonglong listing, DataControl *catalogue, bool comforts)
    {
        // The store is told the link table, its owner, item and kind columns, the kind letter to
        // write, and the catalogue table with its id column, and is given the catalogue control.
        auto *store = new LinkTableStore({"CASASCOMODIDADESSERVICIOS", "InmuebleId", "ComSerId", "TipComSer",
                                          comforts ? "C" : "S", comforts ? "COMODIDADES" : "SERVICIOS",
                                          comforts ? "ComodidadId" : "ServicioId"},
                                         catalogue);
        // Until an owner is set the store has no listing to read or write.
        store->setOwner(listing);
        return store;
    }

private slots:
    void initTestCase() { env = std::make_unique<TestEnvironment>(); }
    void cleanupTestCase() { env.reset(); }

    void anItemAnotherDeskAddedIsSaidToBeThereAndShown()
    {
        env->exec("INSERT INTO COMODIDADES (ComodidadId, Descripcion) VALUES (2, 'Parrillero'), (3, 'Estufa')");
        DataControl comodidades;
        comodidades.setRecordSource("SELECT ComodidadId, Descripcion FROM COMODIDADES ORDER BY ComodidadId");
        comodidades.Refresh();
        LinkTableStore *store = linksOf(7, &comodidades, true);
        TwoListPicker::Texts texts;
        texts.alreadyAdded = QStringLiteral("La comodidad seleccionada ya fue agregada");
        TwoListPicker picker(&comodidades, "ComodidadId", "Descripcion", store, {}, texts);
        // Reads the chosen list while listing 7 still has no comforts, so comfort 3 is not yet
        // shown as chosen.
        picker.reload();
        // The spy starts after reload(), so only what the click causes is counted.
        QSignalSpy changed(&picker, &TwoListPicker::changed);

        // The other desk stores comfort 3 for the same listing after this list was read.
        env->exec("INSERT INTO CASASCOMODIDADESSERVICIOS (InmuebleId, ComSerId, TipComSer) VALUES (7, 3, 'C')");
        moveToRow(&comodidades, "ComodidadId", 3);
        picker.addButton()->click();

        // The add is refused with the alreadyAdded text in a dialog titled Atención, yet the list
        // is brought up to date. Comfort 3 shows as chosen and can be removed, changed fires once,
        // and the table still holds one row for the listing.
        QCOMPARE(env->dialogs().messages(), QStringList{texts.alreadyAdded});
        QCOMPARE(env->dialogs().calls.first().title, QStringLiteral("Atención"));
        QCOMPARE(picker.chosenIds(), QList<qlonglong>{3});
        QVERIFY(picker.removeButton()->isEnabled());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(env->count("CASASCOMODIDADESSERVICIOS WHERE InmuebleId=7"), 1);
    }

    // A picker whose lists wait to be shown works through its data controls meanwhile; once shown, its
    // lists stand where they would have been built, in the layout and in the tab order.
    void listsBuiltWhenShownKeepTheirPlaces()
    {
        // Clears the rows the case above left, since both cases share one database.
        env->exec("DELETE FROM CASASCOMODIDADESSERVICIOS");
        DataControl servicios;
        servicios.setRecordSource("SELECT ServicioId, Descripcion FROM SERVICIOS ORDER BY ServicioId");
        // Inserted after the record source is set but before Refresh(), so the catalogue reads
        // Gas.
        env->exec("INSERT INTO SERVICIOS (ServicioId, Descripcion) VALUES (4, 'Gas')");
        servicios.Refresh();
        LinkTableStore *store = linksOf(8, &servicios, false);
        TwoListPicker::Names names;
        names.catalogueView = QStringLiteral("dtgServicios");
        names.chosenView = QStringLiteral("dtgServiciosSeleccionados");
        names.addButton = QStringLiteral("cmdRightOne_0");
        // The catalogue and chosen views are only built the first time the picker is shown.
        names.viewsWhenShown = true;
        QWidget window;
        auto *before = new QLineEdit(&window);
        auto *picker = new TwoListPicker(&servicios, "ServicioId", "Descripcion", store, names, {}, &window);
        auto *after = new QLineEdit(&window);
        auto *layout = new QVBoxLayout(&window);
        for (QWidget *w : {static_cast<QWidget *>(before), static_cast<QWidget *>(picker), static_cast<QWidget *>(after)})
            layout->addWidget(w);
        moveToRow(&servicios, "ServicioId", 4);
        // Adding works with no view built: the id goes through the data control and the store.
        picker->addButton()->click();
        QVERIFY(!picker->catalogueView() && !window.findChild<QWidget *>("dtgServiciosSeleccionados"));
        QCOMPARE(picker->chosenIds(), QList<qlonglong>{4});

        // Showing the window builds both views.
        window.show();
        auto *chosen = window.findChild<DataGrid *>("dtgServiciosSeleccionados");
        QVERIFY(picker->catalogueView() && picker->catalogueView()->isVisible() && chosen && chosen->isVisible());

        // The built views keep the picker's left-to-right order: catalogue, add button, chosen
        // list.
        QVERIFY(picker->catalogueView()->x() < picker->addButton()->x() && picker->addButton()->x() < chosen->x());
        // The chosen view shows the service that was added before the view existed.
        QCOMPARE(chosen->model()->rowCount(), 1);
        QList<QWidget *> order;
        // Walks the focus chain from the first line edit, keeping only widgets that can take
        // focus, until six are found.
        for (QWidget *w = before; order.size() < 6; w = w->nextInFocusChain())
            if (w->focusPolicy() != Qt::NoFocus)
                order << w;
        QCOMPARE(order, QList<QWidget *>({before, picker->catalogueView(), picker->addButton(), picker->removeButton(),
                                           chosen, after}));
    }
};

VARNOQUE_TEST_MAIN(TwoListPickerTest)
#include "test_twolistpicker.moc"
