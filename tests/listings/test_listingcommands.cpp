#include "listingfixture.h"

#include <QDate>
#include <functional>

// The listing editors' commands: the save with its checks, its limits and its ids, the save of the comforts
// tab, the comfort and service lists, the deletion, and the matching against interest profiles.
class TestListingCommands : public QObject, ListingFixture {
    Q_OBJECT

    const QString all = "Nuevo Editar Imprimir Actualizar Eliminar Clientes Cerrar";

private slots:
    void init() { start(); }
    void cleanup() { stop(); }

    // Each value in the order the save asks for it: the refused save shows its tab and focuses its control,
    // then the value is given.
    void eachRequiredValueInTurn()
    {
        const struct { int tipo; const char *order; } cases[] = {
            {1, "calle blancos numero zona negocio moneda precio duenio aspira promotor visita"},
            {3, "calle blancos numero zona negocio moneda precio duenio promotor aspira visita apartamento piso"},
            {5, "calle blancos numero departamento zona negocio moneda precio duenio promotor visita"}};
        for (const auto &c : cases) {
            const int tipo = c.tipo;
            const auto boxName = [](int index) { return QStringLiteral("txtFields_%1").arg(index); };
            struct Value { int tab; QString control; std::function<bool()> give; };
            const QHash<QString, Value> values = {
                {"calle", {1, boxName(4), [&] { return typeInto(box(4), "Rivera"); }}},
                {"blancos", {1, boxName(5), [&] { return typeInto(box(5), "   "); }}}, // no value
                {"numero", {1, boxName(5), [&] { return typeInto(box(5), "10"); }}},
                {"departamento", {1, "dtcDepartamentos", [&] { return choose("dtcDepartamentos", "Norte"); }}},
                {"zona", {1, "dtcZonas", [&] { return choose("dtcZonas", "Centro"); }}},
                {"negocio", {2, "dtcTiposNegocios", [&] { return choose("dtcTiposNegocios", "Venta"); }}},
                {"moneda", {2, "dtcMonedas", [&] { return choose("dtcMonedas", "U$S"); }}},
                {"precio", {2, boxName(boxesOf(tipo).price), [&] { return typeInto(box(boxesOf(tipo).price), "100"); }}},
                {"duenio", {4, "dtgPropietarios", [&] { clickOwner(1); return true; }}},
                {"aspira", {4, boxName(boxesOf(tipo).asks), [&] { return typeInto(box(boxesOf(tipo).asks), "Vender"); }}},
                {"promotor", {5, "dtcPromotores", [&] { return choose("dtcPromotores", "Propia"); }}},
                {"visita", {5, "dtcEmpleados", [&] { return choose("dtcEmpleados", "(Nadie)"); }}},
                {"apartamento", {1, boxName(25), [&] { return typeInto(box(25), "101"); }}},
                {"piso", {1, boxName(24), [&] { return typeInto(box(24), "1"); }}}};
            QVERIFY(open(tipo) && press(0));
            const QString code = box(0)->text();
            const auto written = [&] { return env->count(family(tipo).table) + env->count("PROPIETARIOS"); };
            const int before = written();
            for (const QString &name : QString(c.order).split(' ')) {
                const QString at = QStringLiteral("type %1, %2").arg(tipo).arg(name);
                const Value value = values.value(name);
                env->dialogs().clear();
                QVERIFY(press(2));
                QVERIFY2(messages() == QStringList{"Los datos en rojo son requeridos."}, qPrintable(at));
                const QWidget *focused = w->focusWidget();
                QVERIFY2(tabs()->currentIndex() == value.tab && focused && focused->objectName() == value.control, qPrintable(at));
                QVERIFY2(written() == before, qPrintable(at));
                QVERIFY(cmd(2)->isEnabled() && box(0)->text() == code); // still entering, the input kept
                QVERIFY2(value.give(), qPrintable(at));
            }
            env->dialogs().clear();
            QVERIFY(press(2) && messages().isEmpty());
            QCOMPARE(written(), before + 2);
            // No visit: no visit date, however the picker stood.
            QVERIFY(env->scalar("SELECT Vista_Fec FROM " + family(tipo).table).isNull());
            closeEditor();
        }
    }

    // Every number a save takes, on each side of its limits, with its message and tab; a text longer than its
    // column; a value typed blank. Values stored blank and left so never block the save, and a stored bank
    // listing without a loan row gets one once loan data is typed.
    void typedValuesWithinTheirLimits()
    {
        const qlonglong id = listing(4, "AB1");
        env->exec("UPDATE APTOS SET Aspira=NULL, PromotorId=NULL, Vista_Por=NULL");
        QVERIFY(open(4));
        const char *rooms = "Dormitorios, baños y garajes deben ser números enteros de 0 a 32767.";
        const struct { int box; QString typed; const char *message; int tab; } refused[] = {
            {16, QString(2001, 'm'), "El dato «Comodidades» admite como máximo 2.000 caracteres y el texto escrito tiene "
                                     "2.001: no se guardó nada. Acórtelo y vuelva a guardar.", 0},
            {14, "32768", rooms, 6}, {12, "-1", rooms, 6}, {13, "tres", rooms, 6}, {13, "1,5", rooms, 6},
            {19, "mil", "El precio debe ser un número, por ejemplo 150000 o 1500,50.", 2},
            {19, "-0,01", "El precio no puede ser negativo.", 2},
            {28, "una", "La cuota debe ser un número, por ejemplo 1500 o 1500,50.", 2},
            {28, "-1", "La cuota no puede ser negativa.", 2},
            {4, "", "Los datos en rojo son requeridos.", 1}};
        for (const auto &r : refused) {
            QVERIFY(press(1));
            box(r.box)->setText(r.typed);
            env->dialogs().clear();
            QVERIFY(press(2));
            QCOMPARE(messages(), QStringList{r.message});
            QCOMPARE(tabs()->currentIndex(), r.tab);
            QVERIFY(cmd(2)->isEnabled() && box(r.box)->text() == r.typed);
            QVERIFY(press(6));
        }
        const QString stored = "SELECT Dormitorios||'|'||Banios||'|'||Garajes||'|'||Precio||'|'||Comodidades FROM APTOS";
        QCOMPARE(sql(stored), "3|2|1|150000.0|Amplia");
        env->dialogs().clear();
        QVERIFY(press(1));
        box(14)->setText("32767");
        box(12)->setText("0");
        box(13)->clear();
        box(19)->setText("0");
        QVERIFY(press(2) && messages().isEmpty());
        QCOMPARE(sql(stored), "32767|0|0|0.0|Amplia");
        QCOMPARE(env->count("BHU"), 0);
        QVERIFY(press(1));
        box(28)->setText("0");
        QVERIFY(press(2));
        QCOMPARE(sql("SELECT InmuebleId||'|'||Cuota FROM BHU"), QStringLiteral("%1|0.0").arg(id));
    }

    // Every kind saved with all its values, a quote in every text, under the code "Nuevo" proposed; land as a
    // type of the agency's own. Then "Nuevo" and "Cancelar" on the one listing the editor holds.
    void fullSaveOfEachKind()
    {
        env->exec("INSERT INTO TIPOINM (TipoInmId, Descripcion, IgualQue) VALUES (8, 'Chacra', 6)");
        const struct { int tipo, tipoinm; const char *code, *next; } kinds[] = {
            {1, 1, "C1", "C2"}, {2, 2, "CB2", "CB3"}, {3, 3, "A3", "A4"}, {4, 4, "AB4", "AB5"}, {5, 5, "L5", "L6"}, {6, 8, "T6", "T7"}};
        for (const auto &[tipo, tipoinm, code, next] : kinds) {
            const ListingFamily &f = family(tipo);
            QVERIFY(open(tipo, tipoinm) && press(0));
            QCOMPARE(tabs()->currentIndex(), 1);
            QCOMPARE(box(0)->text(), code);
            fillRequired(tipo);
            check(0)->setChecked(true);
            if (f.dwelling()) {
                box(boxesOf(tipo).comment)->setText("Con 'nota'");
                box(14)->setText("4");
                box(12)->setText(" 2 ");
                check(carPortBox(tipo))->setChecked(true);
                box(16)->setText("Con 'estufa'");
                box(apartment(tipo) || f.bank() ? 23 : 7)->setText("Cable 'fibra'");
            } else {
                memo(boxesOf(tipo).comment)->setPlainText("Con 'nota'");
            }
            if (f.bank()) {
                box(apartment(tipo) ? 26 : 24)->setText("P'1");
                box(28)->setText("1.200,50");
                QVERIFY(choose("dtcMonedaBhu", "$"));
            }
            QVERIFY(child("dtpFields_2")->isEnabled()); // a visit: dated today
            QVERIFY(press(2) && messages().isEmpty());

            const QVariantList key{tipo}; // the one series of ids: 1 to 6
            QCOMPARE(id(tipo, code), qlonglong(tipo));
            QCOMPARE(sql(QStringLiteral("SELECT Direccion_calle||'|'||Direccion_numero||'|'||ZonaId||'|'||TipoNegId||'|'||Moneda"
                                        "||'|'||Precio||'|'||ClienteId||'|'||Aspira||'|'||PromotorId||'|'||Vista_Por||'|'||"
                                        "TipoInmId||'|'||Ing_User||'|'||Frente||'|'||Comentario||'|'||substr(Ing_Fec,1,10)||"
                                        "substr(Fec_Update,1,10)||substr(Vista_Fec,1,10) FROM %1 WHERE InmuebleId=?").arg(f.table),
                         key),
                     QStringLiteral("D'Amico|12'B|4|1|U$S|1500.5|2|Vender 'ya'|1|1|%1|1|1|Con 'nota'|").arg(tipoinm)
                         + QDate::currentDate().toString(Qt::ISODate).repeated(3));
            QCOMPARE(env->count("PROPIETARIOS WHERE ClienteId=2 AND InmuebleId=?", key), 1);
            if (f.dwelling())
                QCOMPARE(sql(QStringLiteral("SELECT Dormitorios||'|'||Banios||'|'||Garajes||'|'||Cochera||'|'||Comodidades||'|'||"
                                            "Servicios FROM %1 WHERE InmuebleId=?").arg(f.table), key),
                         "4|2|0|1|Con 'estufa'|Cable 'fibra'");
            if (apartment(tipo))
                QCOMPARE(sql("SELECT Piso||Apartamento FROM APTOS WHERE InmuebleId=?", key), "3''A'");
            if (f.bank())
                QCOMPARE(sql("SELECT NPropuesta||'|'||Cuota||'|'||Moneda FROM BHU WHERE InmuebleId=?", key), "P'1|1200.5|$");
            // Browsing again, on the listing saved.
            QVERIFY(tabs()->currentIndex() == 0 && usable() == all && box(0)->text() == code);
            QVERIFY(!box(4)->isEnabled() && !check(0)->isEnabled() && !box(2)->isEnabled());

            // "Cancelar" drops the listing begun and shows the one listing again; the house editor its list.
            QVERIFY(press(0) && box(0)->text() == next && press(6));
            QVERIFY(rows() == 1 && box(0)->text() + box(4)->text() == code + QStringLiteral("D'Amico"));
            QVERIFY(tabs()->currentIndex() == (tipo == 1 ? 0 : 1) && !box(4)->isEnabled() && usable() == all);
            closeEditor();
        }
        QCOMPARE(env->count("BHU"), 2);
    }

    // A code still as proposed follows the id the listing really got; a code typed by the user is kept. An
    // opener handing the editor other listings while one is entered asks first.
    void codesFollowTheIdGiven()
    {
        QVERIFY(open(3) && press(0));
        QCOMPARE(box(0)->text(), "A1");
        fillRequired(3);
        env->exec("INSERT INTO TERRENOS (Codigo, TipoInmId) VALUES ('T1', 6)"); // another user takes id 1
        tabs()->setCurrentIndex(7); // stored: the box shows the code as stored
        QCOMPARE(box(0)->text(), "A2");
        QVERIFY(press(2));
        QCOMPARE(sql("SELECT InmuebleId||Codigo FROM APTOS"), "2A2");
        closeEditor();

        env->exec("DELETE FROM APTOS");
        QVERIFY(open(1) && press(0));
        QCOMPARE(box(0)->text(), "C3"); // ids are never given twice
        fillRequired(1);
        box(0)->setText("Quinta");
        env->dialogs().answerMessage(Msg::No);
        QVERIFY(!ListingEditors::open(family(1), 1, "SELECT * FROM CASAS"));
        QCOMPARE(env->dialogs().lastMessage(), "Hay cambios sin guardar. ¿Desea descartarlos?");
        QVERIFY(cmd(2)->isEnabled());
        env->exec("INSERT INTO TERRENOS (Codigo, TipoInmId) VALUES ('T3', 6)");
        QVERIFY(press(2));
        QCOMPARE(sql("SELECT InmuebleId||Codigo FROM CASAS"), "4Quinta");
    }

    // A save the database refuses writes nothing, gives back the id drawn and keeps everything typed; saved
    // again, the listing is whole. A save writes only what its user changed, checked against what was read:
    // another user's change of other columns, the rooms and comforts of the "Comodidades" tab included, stays;
    // a change of what it writes refuses the save, the input kept; a retry after a refused save is checked
    // against what was read, not against what the refused save wrote.
    void savesThatDoNotGoThrough()
    {
        const char *noOwners = "CREATE TRIGGER sin_duenio BEFORE INSERT ON PROPIETARIOS BEGIN SELECT RAISE(ABORT, "
                               "'no se aceptan propietarios'); END";
        env->exec(noOwners);
        QVERIFY(open(2) && press(0));
        fillRequired(2);
        box(24)->setText("P-9");
        box(14)->setText("3");
        QVERIFY(press(2));
        QVERIFY(messages().size() == 1 && env->dialogs().lastMessage().contains("no se aceptan propietarios"));
        QCOMPARE(env->count("CASAS") + env->count("BHU") + env->count("INMUEBLES"), 0);
        QVERIFY(cmd(2)->isEnabled() && box(0)->text() + box(18)->text() + box(24)->text() + box(14)->text() == "CB12P-93");
        env->exec("DROP TRIGGER sin_duenio");
        QVERIFY(press(2)); // the id given back is drawn again
        QCOMPARE(sql("SELECT C.InmuebleId||C.Codigo||'|'||C.Dormitorios||'|'||B.NPropuesta||'|'||P.ClienteId FROM CASAS C"
                     " JOIN BHU B ON B.InmuebleId=C.InmuebleId JOIN PROPIETARIOS P ON P.InmuebleId=C.InmuebleId"),
                 "1CB1|3|P-9|2");

        env->exec("UPDATE CASAS SET TipoInmId=1, Comodidades='Amplia'");
        QVERIFY(open(1));
        const auto house = [&] {
            return sql("SELECT Dormitorios||'|'||Comodidades||'|'||ifnull(Comentario,'-')||'|'||Padron||'|'||Precio FROM CASAS");
        };
        QVERIFY(press(1));
        env->exec("UPDATE CASAS SET Dormitorios=9, Padron='P-77'"); // another user
        box(22)->setText("Con vista");
        env->dialogs().clear();
        QVERIFY(press(2) && messages().isEmpty());
        QCOMPARE(house(), "9|Amplia|Con vista|P-77|1500.5");

        QVERIFY(press(1));
        env->exec("UPDATE CASAS SET Dormitorios=7, Comodidades='Reformada'");
        box(14)->setText("4");
        box(16)->setText("Con estufa");
        QVERIFY(press(2));
        QCOMPARE(messages(), QStringList{"Otro usuario modificó este registro mientras usted lo tenía en pantalla. Para no "
                                         "perder esos cambios, los suyos no se guardaron: siguen en pantalla. Pulse "
                                         "«Cancelar» para ver los datos actuales y repita sus cambios."});
        QCOMPARE(house(), "7|Reformada|Con vista|P-77|1500.5");
        QVERIFY(cmd(2)->isEnabled() && box(14)->text() + box(16)->text() == "4Con estufa");
        QVERIFY(press(6));

        QVERIFY(press(1));
        env->exec("UPDATE CASAS SET Comentario='de B'");
        env->exec(noOwners); // the owner link is refused after the listing row
        box(19)->setText("200000");
        clickOwner(3);
        QVERIFY(press(2));
        QVERIFY(env->dialogs().lastMessage().contains("no se aceptan propietarios"));
        QVERIFY(house() == "7|Reformada|de B|P-77|1500.5" && box(19)->text() == "200000");
        env->exec("DROP TRIGGER sin_duenio");
        env->dialogs().clear();
        QVERIFY(press(2) && messages().isEmpty());
        QCOMPARE(house(), "7|Reformada|de B|P-77|200000.0");
        QCOMPARE(env->count("PROPIETARIOS WHERE ClienteId=3"), 1);
    }

    // The comfort and service lists write at once: while entering, the comforts tab stores the listing
    // first; "Cancelar" leaves what they wrote.
    void comfortAndServiceLists()
    {
        links(1, listing(1, "C1"), {"C3"}); // another listing's row
        QVERIFY(open(1));
        auto *addComfort = button("cmdRightOne_1"), *removeComfort = button("cmdLeftOne_1");
        QVERIFY(press(0));
        fillRequired(1);
        box(14)->setText("5");
        QVERIFY(!addComfort->isEnabled()); // nothing to link to yet
        tabs()->setCurrentIndex(6);
        const qlonglong id = this->id(1, "C2");
        const QString rooms = "SELECT Dormitorios FROM CASAS WHERE InmuebleId=?";
        QVERIFY(id > 0 && env->scalar(rooms, {id}).isNull()); // the full save writes the rooms
        QVERIFY(cmd(2)->isEnabled() && addComfort->isEnabled() && button("cmdRightOne_0")->isEnabled() && box(14)->text() == "5");
        const QString mine = "CASASCOMODIDADESSERVICIOS WHERE InmuebleId=?";
        pick("adcComodidades", "ComodidadId", 3);
        addComfort->click();
        addComfort->click();
        pick("adcServicios", "ServicioId", 3); // a service with the comfort's number is another row
        button("cmdRightOne_0")->click();
        button("cmdRightOne_0")->click();
        QCOMPARE(messages(), QStringList({"La comodidad seleccionada ya fue agregada", "El servicio seleccionado ya fue agregado"}));
        QCOMPARE(env->count(mine, {id}), 2);
        tabs()->setCurrentIndex(7); // stored again: the owner link is there already
        QVERIFY(press(2));
        QVERIFY(env->count("CASAS") == 2 && env->count("PROPIETARIOS") == 1);
        QCOMPARE(sql(rooms, {id}), "5");
        tabs()->setCurrentIndex(6); // browsing: no save

        QVERIFY(press(1));
        pick("rsComodidadesSeleccionadas", "ComSerId", 3);
        env->dialogs().answerMessage(Msg::No);
        removeComfort->click();
        QCOMPARE(env->count(mine, {id}), 2);
        env->dialogs().answerMessage(Msg::Yes);
        removeComfort->click();
        QCOMPARE(env->dialogs().lastMessage(), "Confirma que desea quitar la comodidad Estufa ?");
        QCOMPARE(sql("SELECT TipComSer||ComSerId FROM " + mine, {id}), "S3");
        QVERIFY(env->count("CASASCOMODIDADESSERVICIOS") == 2 && !removeComfort->isEnabled());
        pick("rsServiciosSeleccionados", "ComSerId", 3);
        env->dialogs().answerMessage(Msg::Yes);
        button("cmdLeftOne_0")->click();
        QCOMPARE(env->dialogs().lastMessage(), "Confirma que desea quitar el servicio Agua ?");
        QVERIFY(press(6));
        QVERIFY(!addComfort->isEnabled() && env->count(mine, {id}) == 0);
    }

    // Each editor deletes its listing with the rows of its own and its owner links; other listings' rows,
    // archive rows and visits stay. Refused by the database, nothing is half deleted.
    void eliminarTakesOnlyItsOwnRows()
    {
        const qlonglong house = listing(2, "CB1"), flat = listing(3, "A2"), shop = listing(5, "L3"), land = listing(6, "T4");
        links(2, house, {"C3", "S2"});
        links(3, flat, {"C3"});
        env->exec("INSERT INTO PROPIETARIOS (ClienteId, InmuebleId) SELECT 1, InmuebleId FROM INMUEBLES");
        env->exec("INSERT INTO BHU (InmuebleId, NPropuesta) VALUES (?, 'P'), (?, 'P')", {house, flat});
        for (const QString table : {"INMUEBLESCOMODIDADES", "INMUEBLESSERVICIOS"})
            env->exec("INSERT INTO " + table + " VALUES (?), (?)", {shop, land});
        env->exec("INSERT INTO CASASARCHIVO (InmuebleId, CausArchId) VALUES (?, 1)", {house});
        env->exec("INSERT INTO VISTAS (Codigo, InmuebleId, ClienteId) VALUES ('CB1', ?, 2)", {house});
        const auto rowsLeft = [&] {
            QStringList left;
            for (qlonglong id : {house, flat, shop, land})
                left << QString::number(env->count(
                    "(SELECT InmuebleId FROM CASASCOMODIDADESSERVICIOS UNION ALL SELECT InmuebleId FROM APTOSCOMODIDADESSERVICIOS"
                    " UNION ALL SELECT InmuebleId FROM PROPIETARIOS UNION ALL SELECT InmuebleId FROM BHU UNION ALL SELECT"
                    " InmuebleId FROM INMUEBLESCOMODIDADES UNION ALL SELECT InmuebleId FROM INMUEBLESSERVICIOS) WHERE InmuebleId=?",
                    {id}));
            return left.join(' ');
        };
        QVERIFY(open(2));
        env->dialogs().answerMessage(Msg::No);
        QVERIFY(press(7));
        QCOMPARE(env->dialogs().lastMessage(), "Confirma que desea eliminar el Inmueble: CB1");
        QCOMPARE(lastTitle(), "Atención");
        QCOMPARE(rowsLeft(), "4 3 3 3");
        for (int tipo : {2, 5, 6}) {
            QVERIFY(open(tipo));
            env->dialogs().answerMessage(Msg::Yes);
            QVERIFY(press(7));
            QCOMPARE(env->dialogs().lastMessage(), "El inmueble ha sido eliminado con éxito");
            QVERIFY(env->count(family(tipo).table) == 0 && rows() == 0);
            closeEditor();
        }
        QCOMPARE(rowsLeft(), "0 3 0 2"); // land takes only its owner links
        QCOMPARE(env->count("CASASARCHIVO") + env->count("VISTAS"), 2);

        env->exec("CREATE TRIGGER se_queda BEFORE DELETE ON APTOS BEGIN SELECT RAISE(ABORT, 'se queda'); END");
        QVERIFY(open(3));
        env->dialogs().clear();
        env->dialogs().answerMessage(Msg::Yes);
        QVERIFY(press(7));
        QCOMPARE(messages().size(), 2); // no success is told
        QVERIFY(env->dialogs().lastMessage().contains("se queda"));
        QVERIFY(rowsLeft() == "0 3 0 2" && rows() == 1);
    }

    // "Clientes" matches the listing as its editor stored it: the garages typed and the car port box of its
    // own editor (an apartment's "Ascensor" is no car port), its type, zone, business type and price, every
    // comfort and any service; the profiles matched are listed in the client editor. A listing without the
    // values the matching needs is told which one.
    void clientesMatchesTheListingAsEdited()
    {
        env->exec("INSERT INTO CLIENTES (ClienteId, Apellido, EmpleadoId) VALUES (4, 'Durán', 1), (5, 'Ferrer', 1),"
                  " (6, 'Gil', 1)");
        for (int tipo : {1, 3}) {
            links(tipo, listing(tipo, "X1"), {"C3", "S2", "S5"});
            env->exec("UPDATE " + family(tipo).table + " SET Cochera=0");
        }
        // Abella wants 4 garages and a car port; O'Neil 2 garages; Zubiría any garages and no car port; Durán a
        // comfort the listing lacks; Ferrer another business; Gil a higher price.
        const struct { int cliente, garajes, cochera, comodidad, negocio, desde; } profiles[] = {
            {1, 4, 1, 3, 1, 150000}, {2, 2, 1, 3, 1, 150000}, {3, 0, 0, 3, 1, 150000},
            {4, 4, 1, 7, 1, 150000}, {5, 4, 1, 3, 2, 150000}, {6, 4, 1, 3, 1, 150001}};
        for (const auto &p : profiles) {
            for (int tipo : {1, 3})
                env->exec("INSERT INTO INTERESADOS (ClienteId, TipoInmId, TipoNegId, Precio1, Precio2, Dormitorios, Banios,"
                          " Garajes, Cochera) VALUES (?, ?, ?, ?, 200000, 3, 0, ?, ?)",
                          {p.cliente, tipo, p.negocio, p.desde, p.garajes, p.cochera});
            env->exec("INSERT INTO BUSCAZONAS (ZonaId, ClienteId) VALUES (3, ?)", {p.cliente});
            env->exec("INSERT INTO BUSCACOMODIDADES (ClienteId, ComodidadId) VALUES (?, ?)", {p.cliente, p.comodidad});
            env->exec("INSERT INTO BUSCASERVICIOS (ClienteId, ServicioId) VALUES (?, 5)", {p.cliente});
        }
        const auto matched = [&] {
            env->dialogs().answerMessage(Msg::Yes);
            QWidget *clientes = press(8) ? Windows::find("frmMantClientes") : nullptr;
            return clientes ? columnValues(::child<DataControl>(clientes, "adcClientes"), "Apellido") : QStringList();
        };
        for (int tipo : {1, 3}) {
            QVERIFY(open(tipo) && press(1));
            box(13)->setText("4");
            check(6)->setChecked(true); // the car port of a house, the lift of an apartment
            QVERIFY(press(2));
            QCOMPARE(matched(), tipo == 1 ? QStringList{"Abella"} : QStringList({"Abella", "Zubiría"}));
            QCOMPARE(env->dialogs().lastMessage(), QStringLiteral("Se ha encontrado %1 clientes a los que podría servirles "
                                                                  "esta propiedad. ¿ Desea verlos ahora ?").arg(tipo == 1 ? 1 : 2));
            QCOMPARE(lastTitle(), "Coincidencias");
            if (tipo == 3) {
                QVERIFY(press(1));
                check(carPortBox(tipo))->setChecked(true);
                QVERIFY(press(2));
                QCOMPARE(matched(), QStringList{"Abella"});
            }
            Windows::unload("frmMantClientes");
            closeEditor();
        }
        QVERIFY(open(1));
        const struct { const char *stored, *message, *title; } stored[] = {
            {"ZonaId=NULL", "Debe seleccionar la Zona del inmueble", "Atención"},
            {"ZonaId=3, TipoNegId=NULL", "Debe seleccionar el Tipo de Negocio del inmueble", "Atención"},
            {"TipoNegId=1, Precio=NULL", "Debe ingresar el Precio del inmueble", "Atención"},
            {"Precio='mil'", "El Precio del inmueble debe ser un número", "Atención"},
            {"Precio=150000, Garajes=2.5", "Dormitorios, baños y garajes deben ser números enteros.", "Atención"},
            {"Garajes=77", "Por el momento no hay clientes que necesiten una propiedad de estas características.", "Coincidencias"},
            {"Garajes=NULL, Precio=0", "Se ha encontrado 3 clientes a los que podría servirles esta propiedad. ¿ Desea verlos ahora ?",
             "Coincidencias"}};
        for (const auto &s : stored) {
            env->exec(QStringLiteral("UPDATE CASAS SET ") + s.stored);
            env->dialogs().answerMessage(Msg::No);
            QVERIFY(press(5) && press(8));
            QCOMPARE(env->dialogs().lastMessage(), s.message);
            QCOMPARE(lastTitle(), s.title);
        }
        QVERIFY(!Windows::find("frmMantClientes")); // answered "No"
    }
};

VARNOQUE_TEST_MAIN(TestListingCommands)
#include "test_listingcommands.moc"
