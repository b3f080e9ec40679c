/*
 * Drives the four dwelling editors through ListingFixture and checks what their commands leave in
 * the database and on screen. The save is followed from its required-value checks to the stored
 * rows. Those checks refuse one missing value at a time and show its tab. The save then writes the
 * listing with its owner and loan rows in one transaction, taking ids and codes from one series
 * shared by houses, apartments and land. Other slots cover the early save on the comforts tab, the
 * comfort and service lists, deletion, the printed list and matching against clients' interest
 * profiles, whose rows profile() and wants() insert.
 */
#include "listingfixture.h"

#include "platform/bound.h"
#include "platform/dberror.h"
#include "platform/hourglass.h"
#include "reports/reportpreview.h"

#include <QDate>
#include <functional>

// The dwelling editors' commands: the save with its checks, one transaction and its ids, the save of the
// comforts tab, the comfort and service lists, the deletion, and the matching against interest profiles.
class TestDwellingCommands : public QObject, ListingFixture {
    Q_OBJECT

    const QString required = QStringLiteral("Los datos en rojo son requeridos.");
    // Compared with the first ten characters of stored timestamps, so a run that crosses midnight
    // between a save and its check would not match.
    QString today() const { return QDate::currentDate().toString(Qt::ISODate); }
    // A client's interest profile for houses that the listing of listing() suits.
    void profile(int cliente, int tipo = 1)
    {
        // The profile asks for business type 1 in U$S between 100000 and 200000, with two
        // bathrooms, Cochera 1, and zeros for bedrooms and garages; tipo defaults to 1, the house
        // type.
        env->exec(QStringLiteral("INSERT INTO INTERESADOS (ClienteId, TipoInmId, TipoNegId, Moneda, Precio1, Precio2,"
                                 " Dormitorios, Banios, Garajes, Cochera) VALUES (?, ?, 1, 'U$S', 100000, 200000, 0, 2, 0, 1)"),
                  {cliente, tipo});
    }
    // Adds one BUSCACOMODIDADES row per comfort, one BUSCASERVICIOS row per service and a single
    // BUSCAZONAS row, all for the same client; calling it twice for one client inserts the rows
    // again.
    void wants(int cliente, const QList<int> &comodidades, const QList<int> &servicios, int zona)
    {
        for (int c : comodidades)
            env->exec(QStringLiteral("INSERT INTO BUSCACOMODIDADES (ClienteId, ComodidadId) VALUES (?, ?)"), {cliente, c});
        for (int s : servicios)
            env->exec(QStringLiteral("INSERT INTO BUSCASERVICIOS (ClienteId, ServicioId) VALUES (?, ?)"), {cliente, s});
        env->exec(QStringLiteral("INSERT INTO BUSCAZONAS (ZonaId, ClienteId) VALUES (?, ?)"), {zona, cliente});
    }

private slots:
    // QtTest calls cleanup() even after a failed check, so each slot's start() is always paired
    // with stop().
    void init() { start(); }
    void cleanup() { stop(); }

    // For houses (1) and apartments (3), the save is pressed once before each value is supplied.
    // Every such press must give exactly the required-values message, switch to the tab of the
    // value still missing and store nothing. Only the press after the last value stores a row.
    void eachRequiredValueInTurn()
    {
        for (int tipo : {1, 3}) {
            QVERIFY(open(tipo));
            // Beginning a new listing lands on tab 1, where the first required value is.
            QVERIFY(press(0));
            QCOMPARE(tabs()->currentIndex(), 1);
            // Apartments ask for the promoter before the objective in box 17 and need two more
            // tab-1 values at the end, so their step list is built in another order.
            const bool apartment = tipo == 3;
            // Each value as the save asks for it: the tab it shows, and the value then given.
            QVector<QPair<int, std::function<void()>>> steps = {
                {1, [&] { box(4)->setText(QStringLiteral("Rivera")); }},
                {1, [&] { box(5)->setText(QStringLiteral("   ")); }}, // blanks are no value
                {1, [&] { box(5)->setText(QStringLiteral("10")); }},
                {1, [&] { QVERIFY(choose("dtcZonas", QStringLiteral("Centro"))); }},
                {2, [&] { QVERIFY(choose("dtcTiposNegocios", QStringLiteral("Venta"))); }},
                {2, [&] { QVERIFY(choose("dtcMonedas", QStringLiteral("U$S"))); }},
                {2, [&] { box(19)->setText(QStringLiteral("100")); }},
                {4, [&] { clickOwner(1); }}};
            if (apartment)
                steps.append({{5, [&] { QVERIFY(choose("dtcPromotores", QStringLiteral("Propia"))); }},
                              {4, [&] { box(17)->setText(QStringLiteral("Vender")); }}});
            else
                steps.append({{4, [&] { box(17)->setText(QStringLiteral("Vender")); }},
                              {5, [&] { QVERIFY(choose("dtcPromotores", QStringLiteral("Propia"))); }}});
            steps.append({5, [&] { QVERIFY(choose("dtcEmpleados", QStringLiteral("(Nadie)"))); }});
            if (apartment)
                steps.append({{1, [&] { box(25)->setText(QStringLiteral("101")); }},
                              {1, [&] { box(24)->setText(QStringLiteral("1")); }}});
            // Dialogs are cleared before each press so the comparison sees only that press's
            // message; the step's value is supplied after the checks, so the next press meets the
            // next gap.
            for (int i = 0; i < steps.size(); ++i) {
                env->dialogs().clear();
                QVERIFY(press(2));
                QCOMPARE(env->dialogs().messages(), QStringList{required});
                QCOMPARE(tabs()->currentIndex(), steps[i].first);
                // A refused save writes nothing, not even part of the listing.
                QCOMPARE(count(table(tipo)), 0);
                steps[i].second();
            }
            // With every value given, the same press succeeds without a message and stores one row
            // in the type's table.
            env->dialogs().clear();
            QVERIFY(press(2));
            QVERIFY(env->dialogs().messages().isEmpty());
            QCOMPARE(count(table(tipo)), 1);
            // No visit: no visit date, however the picker stood.
            QVERIFY(env->scalar(QStringLiteral("SELECT Vista_Fec FROM %1").arg(table(tipo))).isNull());
            closeEditor();
        }
    }

    // Apartment means tipo above 2, and a bank loan goes with 2 and 4: 1 is a house, 2 a house
    // with loan, 3 an apartment, 4 an apartment with loan. The four saves share one id series, so
    // the n-th save gets id n; type 3's code is its prefix followed by 3 and its id is 3.
    void fullSaveOfEachVariant()
    {
        for (int tipo = 1; tipo <= 4; ++tipo) {
            const ListingFamily *family = ListingFamilies::forType(tipo);
            const bool apartment = tipo > 2, bank = tipo == 2 || tipo == 4;
            QVERIFY(open(tipo));
            QVERIFY(press(0));
            const QString code = family->codePrefix + QString::number(tipo); // the series: 1, 2, 3, 4
            QCOMPARE(box(0)->text(), code);
            // fillRequired supplies the values the concatenated row below expects, such as D'Amico
            // and 12'B; their apostrophes check that quoted text is stored as typed.
            fillRequired(apartment);
            check(0)->setChecked(true);
            box(14)->setText(QStringLiteral("4"));
            // The padded " 2 " is stored as 2, so surrounding blanks are dropped before the number
            // is read.
            box(12)->setText(QStringLiteral(" 2 "));
            check(apartment ? 11 : 6)->setChecked(true);
            box(16)->setText(QStringLiteral("Con 'estufa'"));
            // The services box is 23 on apartments and loan variants and 7 on the plain house; the
            // loan proposal box is 26 on apartments and 24 on houses.
            box(apartment || bank ? 23 : 7)->setText(QStringLiteral("Cable 'fibra'"));
            if (bank) {
                box(apartment ? 26 : 24)->setText(QStringLiteral("P'1"));
                // Dots group thousands and the comma marks decimals, so "1.200,50" is stored as
                // 1200.5.
                box(28)->setText(QStringLiteral("1.200,50"));
                QVERIFY(choose("dtcMonedaBhu", QStringLiteral("$")));
            }
            QVERIFY(child<QWidget>(QStringLiteral("dtpFields_2"))->isEnabled()); // a visit: dated today
            QVERIFY(press(2));
            QVERIFY(env->dialogs().messages().isEmpty());

            const qlonglong id = this->id(tipo, code);
            QCOMPARE(id, qlonglong(tipo));
            // One concatenated select checks every field at once, so any single differing field
            // fails the comparison; the %1 at its end is the type id written into TipoInmId.
            QCOMPARE(sql(QStringLiteral("SELECT Direccion_calle||'|'||Direccion_numero||'|'||ZonaId||'|'||TipoNegId||'|'||"
                                        "Moneda||'|'||Precio||'|'||ClienteId||'|'||Aspira||'|'||PromotorId||'|'||Vista_Por"
                                        "||'|'||TipoInmId||'|'||Ing_User||'|'||Frente||'|'||Dormitorios||'|'||Banios||'|'||"
                                        "Garajes||'|'||Cochera||'|'||Comodidades||'|'||Servicios FROM %1 WHERE InmuebleId=?")
                             .arg(family->table),
                         {id}),
                     QStringLiteral("D'Amico|12'B|4|1|U$S|1500.5|2|Vender 'ya'|1|1|%1|1|1|4|2|0|1|Con 'estufa'|Cable 'fibra'").arg(tipo));
            // Entry, update and visit dates are all stamped with today's date by the save.
            for (const char *date : {"Ing_Fec", "Fec_Update", "Vista_Fec"})
                QCOMPARE(sql(QStringLiteral("SELECT substr(%1,1,10) FROM %2").arg(QLatin1String(date), family->table)), today());
            // Floor and apartment number are both stored with their apostrophes.
            if (apartment)
                QCOMPARE(sql(QStringLiteral("SELECT Piso||Apartamento FROM APTOS WHERE InmuebleId=?"), {id}), QStringLiteral("3''A'"));
            // The owner chosen with clickOwner is linked by exactly one PROPIETARIOS row.
            QCOMPARE(count(QStringLiteral("PROPIETARIOS WHERE ClienteId=2 AND InmuebleId=?"), {id}), 1);
            if (bank)
                QCOMPARE(sql(QStringLiteral("SELECT NPropuesta||'|'||Cuota||'|'||Moneda FROM BHU WHERE InmuebleId=?"), {id}),
                         QStringLiteral("P'1|1200.5|$"));
            // Browsing again, on the listing saved.
            QCOMPARE(tabs()->currentIndex(), 0);
            // After a successful save the editor is back to browsing, with inputs disabled and the
            // saved code still shown.
            QCOMPARE(commandStates(), QStringLiteral("110110111"));
            QVERIFY(!box(4)->isEnabled() && !check(0)->isEnabled() && !box(2)->isEnabled());
            QCOMPARE(box(0)->text(), code);
            closeEditor();
        }
        // Only the two loan variants wrote BHU rows.
        QCOMPARE(count(QStringLiteral("BHU")), 2);
    }

    // Moving to tab 6 while entering stores the listing so the comfort buttons have an id to link
    // to. That early store leaves Dormitorios unset. A later save updates the same row instead of
    // inserting a second listing or owner link.
    void comfortsTabSavesWhileEntering()
    {
        QVERIFY(open(1));
        QVERIFY(press(0));
        fillRequired(false);
        box(14)->setText(QStringLiteral("5"));
        QVERIFY(!button("cmdRightOne_1")->isEnabled()); // nothing to link to yet
        tabs()->setCurrentIndex(6);
        // The tab change alone stored the house.
        QCOMPARE(count(QStringLiteral("CASAS")), 1);
        const qlonglong id = this->id(1, QStringLiteral("C1"));
        QVERIFY(env->scalar(QStringLiteral("SELECT Dormitorios FROM CASAS")).isNull()); // the full save writes it
        QVERIFY(cmd(2)->isEnabled() && button("cmdRightOne_1")->isEnabled());
        QCOMPARE(box(14)->text(), QStringLiteral("5"));
        pick("adcComodidades", "ComodidadId", 3);
        button("cmdRightOne_1")->click();
        QCOMPARE(count(QStringLiteral("CASASCOMODIDADESSERVICIOS WHERE InmuebleId=? AND ComSerId=3 AND TipComSer='C'"), {id}), 1);
        tabs()->setCurrentIndex(7); // saved again: the owner link is there already
        QVERIFY(press(2));
        // Still one house and one owner row: the second save updated them.
        QCOMPARE(count(QStringLiteral("CASAS")), 1);
        QCOMPARE(count(QStringLiteral("PROPIETARIOS")), 1);
        QCOMPARE(sql(QStringLiteral("SELECT Dormitorios FROM CASAS")), QStringLiteral("5"));

        tabs()->setCurrentIndex(6); // browsing: no save
        QVERIFY(env->dialogs().messages().isEmpty());
    }

    // Opening the house editor on another source while a listing is being entered asks first. No
    // returns false and leaves the entry as typed; Yes drops it unsaved and returns to browsing.
    void handOverWhileEnteringAsksFirst()
    {
        QVERIFY(open(1));
        QVERIFY(press(0));
        box(4)->setText(QStringLiteral("Rivera"));
        const ListingFamily &houses = *ListingFamilies::forType(1);
        env->dialogs().answerMessage(Msg::No);
        QVERIFY(!ListingEditors::open(houses, 1, QStringLiteral("SELECT * FROM CASAS")));
        QCOMPARE(env->dialogs().lastMessage(), QStringLiteral("Hay cambios sin guardar. ¿Desea descartarlos?"));
        QVERIFY(cmd(2)->isEnabled() && box(4)->text() == QStringLiteral("Rivera"));
        env->dialogs().answerMessage(Msg::Yes);
        QVERIFY(ListingEditors::open(houses, 1, QStringLiteral("SELECT * FROM CASAS")));
        QCOMPARE(commandStates(), QStringLiteral("110110111"));
        QCOMPARE(count(QStringLiteral("CASAS")), 0);
    }

    // A code's number follows the next id. The house takes id 1 and another user's land row takes
    // id 2, so the apartment first shown as A2 is stored with id 3 and code A3.
    void idsAndCodesFollowTheSeries()
    {
        QVERIFY(open(1));
        QVERIFY(press(0));
        fillRequired(false);
        QVERIFY(press(2));
        closeEditor();
        QVERIFY(open(3));
        QVERIFY(press(0));
        QCOMPARE(box(0)->text(), QStringLiteral("A2"));
        fillRequired(true);
        // Another user stores a listing meanwhile and takes id 2.
        env->exec(QStringLiteral("INSERT INTO TERRENOS (Codigo, TipoInmId) VALUES ('T2', 6)"));
        tabs()->setCurrentIndex(7); // stored: the box shows the code as stored
        QCOMPARE(box(0)->text(), QStringLiteral("A3"));
        QVERIFY(press(2));
        QCOMPARE(sql(QStringLiteral("SELECT InmuebleId||Codigo FROM APTOS")), QStringLiteral("3A3"));
        closeEditor();

        // Ids are never given twice, and a code typed by the user is kept.
        env->exec(QStringLiteral("DELETE FROM CASAS"));
        QVERIFY(open(1));
        QVERIFY(press(0));
        // After every house is deleted the next id is still 4, not 1, so C4 is offered. The land
        // row inserted next takes id 4, so the save gets 5 and keeps the typed code Quinta.
        QCOMPARE(box(0)->text(), QStringLiteral("C4"));
        fillRequired(false);
        box(0)->setText(QStringLiteral("Quinta"));
        env->exec(QStringLiteral("INSERT INTO TERRENOS (Codigo, TipoInmId) VALUES ('T4', 6)"));
        QVERIFY(press(2));
        QCOMPARE(sql(QStringLiteral("SELECT InmuebleId||Codigo FROM CASAS")), QStringLiteral("5Quinta"));
    }

    // A trigger refusing owner rows makes the whole save fail: one message carrying the trigger's
    // text, no house, loan or INMUEBLES row left, and the editor still entering with every typed
    // value and the chosen zone.
    void refusedSaveKeepsEverythingTyped()
    {
        env->exec(QStringLiteral("CREATE TRIGGER sin_duenio BEFORE INSERT ON PROPIETARIOS BEGIN SELECT RAISE(ABORT, "
                                 "'no se aceptan propietarios'); END"));
        QVERIFY(open(2));
        QVERIFY(press(0));
        fillRequired(false);
        box(24)->setText(QStringLiteral("P-9"));
        box(14)->setText(QStringLiteral("3"));
        QVERIFY(press(2));
        QCOMPARE(env->dialogs().messages().size(), 1);
        QVERIFY(env->dialogs().lastMessage().contains(QStringLiteral("no se aceptan propietarios")));
        // Zero across all three tables shows that the rows written before the owner insert were
        // undone with it.
        QCOMPARE(count(QStringLiteral("CASAS")) + count(QStringLiteral("BHU")) + count(QStringLiteral("INMUEBLES")), 0);
        QVERIFY(cmd(2)->isEnabled() && box(4)->isEnabled());
        QCOMPARE(QStringList({box(0)->text(), box(4)->text(), box(18)->text(), box(24)->text(), box(14)->text(),
                              combo("dtcZonas")->currentText()}),
                 QStringList({"CB1", "D'Amico", "2", "P-9", "3", "Cerro"}));

        env->exec(QStringLiteral("DROP TRIGGER sin_duenio"));
        QVERIFY(press(2));
        QCOMPARE(sql(QStringLiteral("SELECT C.Codigo||'|'||C.Dormitorios||'|'||B.NPropuesta||'|'||P.ClienteId FROM CASAS C"
                                    " JOIN BHU B ON B.InmuebleId=C.InmuebleId JOIN PROPIETARIOS P ON P.InmuebleId=C.InmuebleId")),
                 QStringLiteral("CB1|3|P-9|2"));
        // A single BHU row: the refused attempt left no loan row behind.
        QCOMPARE(count(QStringLiteral("BHU")), 1);

        // An edit refused by the last statement: the stored listing is as before, the input as typed.
        env->exec(QStringLiteral("CREATE TRIGGER sin_cambios BEFORE UPDATE OF Dormitorios ON CASAS BEGIN SELECT "
                                 "RAISE(ABORT, 'sin cambios'); END"));
        // The update trigger fires on the Dormitorios change; the stored row keeps D'Amico and 3,
        // while the boxes keep Otra and 7 and the save command stays enabled.
        QVERIFY(press(1));
        box(4)->setText(QStringLiteral("Otra"));
        box(14)->setText(QStringLiteral("7"));
        QVERIFY(press(2));
        QCOMPARE(sql(QStringLiteral("SELECT Direccion_calle||Dormitorios FROM CASAS")), QStringLiteral("D'Amico3"));
        QCOMPARE(box(4)->text() + box(14)->text(), QStringLiteral("Otra7"));
        QVERIFY(cmd(2)->isEnabled());
    }

    // Bedroom, bathroom and garage boxes must hold whole numbers 0 to 32767, so "tres" and 40000
    // are both refused on tab 6. A price that is no number is refused on tab 2. "2.000.000" is
    // read with dots as thousand separators as 2000000.0, and the cleared box 13 is stored as 0
    // garages.
    void typedNumbersAreChecked()
    {
        QVERIFY(open(1));
        QVERIFY(press(0));
        fillRequired(false);
        box(13)->setText(QStringLiteral("tres"));
        QVERIFY(press(2));
        QCOMPARE(env->dialogs().lastMessage(),
                 QStringLiteral("Dormitorios, baños y garajes deben ser números enteros de 0 a 32767."));
        QCOMPARE(tabs()->currentIndex(), 6);
        box(13)->setText(QStringLiteral("40000"));
        QVERIFY(press(2));
        QCOMPARE(tabs()->currentIndex(), 6);
        box(13)->clear();
        box(19)->setText(QStringLiteral("mil"));
        QVERIFY(press(2));
        QCOMPARE(env->dialogs().lastMessage(), QStringLiteral("El precio debe ser un número, por ejemplo 150000 o 1500,50."));
        QCOMPARE(tabs()->currentIndex(), 2);
        QCOMPARE(count(QStringLiteral("CASAS")), 0);
        box(19)->setText(QStringLiteral("2.000.000"));
        QVERIFY(press(2));
        QCOMPARE(sql(QStringLiteral("SELECT Precio||'|'||Garajes FROM CASAS")), QStringLiteral("2000000.0|0"));
    }

    // Both lists are written at once while editing. A second add of the same comfort is refused
    // with a message. A service numbered like the comfort is another row because TipComSer tells
    // them apart, and the database rejects a repeated (id, 3, 'C') row.
    void comfortAndServiceLists()
    {
        const qlonglong id = listing(1, QStringLiteral("C1"));
        const qlonglong other = listing(1, QStringLiteral("C2"));
        links(1, other, {QStringLiteral("C3")});
        QVERIFY(open(1));
        auto *addComfort = button("cmdRightOne_1");
        auto *removeComfort = button("cmdLeftOne_1");
        QVERIFY(!addComfort->isEnabled());
        // The add buttons are enabled only once the listing is being edited.
        QVERIFY(press(1));
        QVERIFY(addComfort->isEnabled() && button("cmdRightOne_0")->isEnabled());
        const QString mine = QStringLiteral("CASASCOMODIDADESSERVICIOS WHERE InmuebleId=?");
        pick("adcComodidades", "ComodidadId", 3);
        addComfort->click();
        addComfort->click();
        QCOMPARE(env->dialogs().messages(), QStringList{QStringLiteral("La comodidad seleccionada ya fue agregada")});
        pick("adcServicios", "ServicioId", 3); // a service with the comfort's number is another row
        button("cmdRightOne_0")->click();
        QCOMPARE(count(mine, {id}), 2);
        QVERIFY_THROWS_EXCEPTION(DbError, env->exec(QStringLiteral("INSERT INTO CASASCOMODIDADESSERVICIOS VALUES (?, 3, 'C')"), {id}));

        pick("rsComodidadesSeleccionadas", "ComSerId", 3);
        // A No answer keeps the row; Yes removes only this listing's comfort 3, leaving its
        // service S3 and the other listing's C3.
        env->dialogs().answerMessage(Msg::No);
        removeComfort->click();
        QCOMPARE(count(mine, {id}), 2);
        env->dialogs().answerMessage(Msg::Yes);
        removeComfort->click();
        QCOMPARE(env->dialogs().lastMessage(), QStringLiteral("Confirma que desea quitar la comodidad Estufa ?"));
        QCOMPARE(sql(QStringLiteral("SELECT TipComSer||ComSerId FROM ") + mine, {id}), QStringLiteral("S3"));
        QCOMPARE(count(QStringLiteral("CASASCOMODIDADESSERVICIOS WHERE InmuebleId=?"), {other}), 1);
        QVERIFY(!removeComfort->isEnabled());

        QVERIFY(press(6)); // the lists were written at once; cancelling leaves them
        QVERIFY(!addComfort->isEnabled());
        QCOMPARE(count(mine, {id}), 1);
    }

    // Deleting the house must take its two links, owner and loan rows, four in all, and nothing of
    // the apartment with the next id; its archive and visit rows stay. A No answer deletes
    // nothing.
    void eliminarTakesOnlyItsOwnRows()
    {
        const qlonglong house = listing(2, QStringLiteral("CB1"));
        const qlonglong flat = listing(3, QStringLiteral("A2"));
        QCOMPARE(flat, house + 1); // one series of ids
        links(2, house, {QStringLiteral("C3"), QStringLiteral("S2")});
        links(3, flat, {QStringLiteral("C3")});
        for (qlonglong id : {house, flat}) {
            env->exec(QStringLiteral("INSERT INTO PROPIETARIOS (ClienteId, InmuebleId) VALUES (1, ?)"), {id});
            env->exec(QStringLiteral("INSERT INTO BHU (InmuebleId, NPropuesta) VALUES (?, 'P')"), {id});
        }
        env->exec(QStringLiteral("INSERT INTO CASASARCHIVO (InmuebleId, CausArchId) VALUES (?, 1)"), {house});
        env->exec(QStringLiteral("INSERT INTO VISTAS (Codigo, InmuebleId, ClienteId) VALUES ('CB1', ?, 2)"), {house});
        // Every table keyed by InmuebleId that the deletion clears, joined so one count covers
        // them per id.
        const QString rowsOf = QStringLiteral("(SELECT InmuebleId FROM CASASCOMODIDADESSERVICIOS UNION ALL SELECT InmuebleId "
                                              "FROM APTOSCOMODIDADESSERVICIOS UNION ALL SELECT InmuebleId FROM PROPIETARIOS "
                                              "UNION ALL SELECT InmuebleId FROM BHU) WHERE InmuebleId=?");
        QVERIFY(open(2));
        env->dialogs().answerMessage(Msg::No);
        QVERIFY(press(7));
        QCOMPARE(env->dialogs().lastMessage(), QStringLiteral("Confirma que desea eliminar el Inmueble: CB1"));
        QCOMPARE(env->dialogs().calls.last().title, QStringLiteral("Atención"));
        QCOMPARE(count(rowsOf, {house}), 4);
        env->dialogs().answerMessage(Msg::Yes);
        QVERIFY(press(7));
        QCOMPARE(env->dialogs().lastMessage(), QStringLiteral("El inmueble ha sido eliminado con éxito"));
        QCOMPARE(count(QStringLiteral("CASAS")) + count(rowsOf, {house}), 0);
        // The flat's own link, owner and loan rows remain: 3.
        QCOMPARE(count(rowsOf, {flat}), 3);
        QCOMPARE(count(QStringLiteral("CASASARCHIVO")) + count(QStringLiteral("VISTAS")), 2);
        QCOMPARE(listingData()->recordset().RecordCount(), 0);

        // Refused by the database: nothing is half deleted, and the listing is listed again.
        closeEditor();
        // With the apartment delete refused, its linked rows stay too (one APTOS row plus three
        // others makes 4), and the editor still lists it.
        env->exec(QStringLiteral("CREATE TRIGGER se_queda BEFORE DELETE ON APTOS BEGIN SELECT RAISE(ABORT, 'se queda'); END"));
        QVERIFY(open(3));
        env->dialogs().answerMessage(Msg::Yes);
        QVERIFY(press(7));
        QVERIFY(env->dialogs().lastMessage().contains(QStringLiteral("se queda")));
        QCOMPARE(count(QStringLiteral("APTOS")) + count(rowsOf, {flat}), 4);
        QCOMPARE(listingData()->recordset().RecordCount(), 1);
    }

    // Each type's print opens the report in reports[tipo - 1]; QTRY_VERIFY polls because the
    // document completes after the preview is shown, and its first page must contain the listing's
    // code.
    void imprimirShowsTheListOfItsKind()
    {
        const char *reports[] = {"dtrDepartamentosZonasCasas", "dtrDepartamentosZonasCasasBHU", "dtrDepartamentosZonasAptos",
                                 "dtrDepartamentosZonasAptosBHU"};
        for (int tipo = 1; tipo <= 4; ++tipo) {
            listing(tipo, QStringLiteral("L%1").arg(tipo));
            QVERIFY(open(tipo));
            QVERIFY(press(3));
            auto *preview = qobject_cast<ReportPreview *>(Windows::find(QLatin1String(reports[tipo - 1])));
            QVERIFY(preview && preview->isVisible() && preview->loaded());
            QTRY_VERIFY(preview->document().isComplete());
            QVERIFY(preview->document().pageTexts(0).contains(QStringLiteral("L%1").arg(tipo)));
            QCOMPARE(box(0)->text(), QStringLiteral("L%1").arg(tipo)); // the list read again, on the same listing
            Windows::unload(QLatin1String(reports[tipo - 1]));
            closeEditor();
        }
        QVERIFY(env->dialogs().messages().isEmpty());
    }

    // The house has comforts 3 and 7 and services 2 and 5. Client 1 holds two profiles and client
    // 3 asks for apartments, so the reported 2 counts client 1 once per profile.
    void clientesMatchesTheStoredListing()
    {
        const qlonglong house = listing(1, QStringLiteral("C1"));
        links(1, house, {QStringLiteral("C3"), QStringLiteral("C7"), QStringLiteral("S2"), QStringLiteral("S5")});
        profile(1);
        profile(1); // two profiles of one client: counted twice
        wants(1, {3, 7}, {5}, 3);
        profile(2);
        wants(2, {3}, {2}, 3); // not every comfort
        profile(3, 3);
        wants(3, {3, 7}, {5}, 3); // wants an apartment
        QVERIFY(open(1));
        // No shows the count under the title Coincidencias and opens no client editor; Yes opens
        // frmMantClientes on the same record source as adcCoincidencias, with Abella current.
        env->dialogs().answerMessage(Msg::No);
        QVERIFY(press(8));
        QCOMPARE(env->dialogs().lastMessage(), QStringLiteral("Se ha encontrado 2 clientes a los que podría servirles esta "
                                                              "propiedad. ¿ Desea verlos ahora ?"));
        QCOMPARE(env->dialogs().calls.last().title, QStringLiteral("Coincidencias"));
        QVERIFY(!Windows::find(QStringLiteral("frmMantClientes")));

        env->dialogs().answerMessage(Msg::Yes);
        QVERIFY(press(8));
        QWidget *clientes = Windows::find(QStringLiteral("frmMantClientes"));
        QVERIFY(clientes && clientes->isVisible());
        auto *adcClientes = clientes->findChild<DataControl *>(QStringLiteral("adcClientes"));
        QCOMPARE(adcClientes->RecordSource(), data("adcCoincidencias")->RecordSource());
        QCOMPARE(adcClientes->recordset().RecordCount(), 2);
        QCOMPARE(adcClientes->value(QStringLiteral("Apellido")).toString(), QStringLiteral("Abella"));

        // While the listing is edited it is not matched; a listing without a business type is refused.
        QVERIFY(press(1));
        QVERIFY(!cmd(8)->isEnabled());
        QVERIFY(press(6));
        env->exec(QStringLiteral("UPDATE CASAS SET TipoNegId=NULL, Precio=1"));
        QVERIFY(press(5));
        QVERIFY(press(8));
        QCOMPARE(env->dialogs().lastMessage(), QStringLiteral("Debe seleccionar el Tipo de Negocio del inmueble"));
        env->exec(QStringLiteral("UPDATE CASAS SET TipoNegId=1"));
        QVERIFY(press(5));
        QVERIFY(press(8));
        QCOMPARE(env->dialogs().lastMessage(),
                 QStringLiteral("Por el momento no hay clientes que necesiten una propiedad de estas características."));
        // The hourglass is gone after the refusals as well.
        QVERIFY(!Hourglass::isShowing());
    }
};

VARNOQUE_TEST_MAIN(TestDwellingCommands)
#include "test_dwellingcommands.moc"
