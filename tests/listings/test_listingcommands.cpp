#include "listingfixture.h"

#include "platform/hourglass.h"

#include <QDate>
#include <functional>

// The listing editors' commands: the save with its checks, one transaction and its ids, the save of the
// comforts tab, the comfort and service lists, the deletion, and the matching against interest profiles.
class TestListingCommands : public QObject, ListingFixture {
    Q_OBJECT

    const QString required = QStringLiteral("Los datos en rojo son requeridos.");
    // A client's interest profile that the listings of listing() suit.
    void profile(int cliente, int tipo = 1)
    {
        env->exec(QStringLiteral("INSERT INTO INTERESADOS (ClienteId, TipoInmId, TipoNegId, Moneda, Precio1, Precio2,"
                                 " Dormitorios, Banios, Garajes, Cochera) VALUES (?, ?, 1, 'U$S', 100000, 200000, 0, 2, 0, 1)"),
                  {cliente, tipo});
    }
    void wants(int cliente, const QList<int> &comodidades, const QList<int> &servicios, int zona)
    {
        for (int c : comodidades)
            env->exec(QStringLiteral("INSERT INTO BUSCACOMODIDADES (ClienteId, ComodidadId) VALUES (?, ?)"), {cliente, c});
        for (int s : servicios)
            env->exec(QStringLiteral("INSERT INTO BUSCASERVICIOS (ClienteId, ServicioId) VALUES (?, ?)"), {cliente, s});
        env->exec(QStringLiteral("INSERT INTO BUSCAZONAS (ZonaId, ClienteId) VALUES (?, ?)"), {zona, cliente});
    }

private slots:
    void init() { start(); }
    void cleanup() { stop(); }

    // Each value in the order the save asks for it: the refused save shows its tab and focuses its control,
    // then the value is given.
    void eachRequiredValueInTurn()
    {
        const struct {
            int tipo;
            const char *order;
        } cases[] = {{1, "calle blancos numero zona negocio moneda precio duenio aspira promotor visita"},
                     {3, "calle blancos numero zona negocio moneda precio duenio promotor aspira visita apartamento piso"},
                     {5, "calle blancos numero departamento zona negocio moneda precio duenio promotor visita"}};
        for (const auto &c : cases) {
            const int tipo = c.tipo;
            const auto boxName = [](int index) { return QStringLiteral("txtFields_%1").arg(index); };
            struct Value {
                int tab;
                QString control;
                std::function<bool()> give;
            };
            const QHash<QString, Value> values = {
                {"calle", {1, boxName(4), [&] { return typeInto(box(4), QStringLiteral("Rivera")); }}},
                {"blancos", {1, boxName(5), [&] { return typeInto(box(5), QStringLiteral("   ")); }}}, // no value
                {"numero", {1, boxName(5), [&] { return typeInto(box(5), QStringLiteral("10")); }}},
                {"departamento", {1, "dtcDepartamentos", [&] { return choose("dtcDepartamentos", QStringLiteral("Norte")); }}},
                {"zona", {1, "dtcZonas", [&] { return choose("dtcZonas", QStringLiteral("Centro")); }}},
                {"negocio", {2, "dtcTiposNegocios", [&] { return choose("dtcTiposNegocios", QStringLiteral("Venta")); }}},
                {"moneda", {2, "dtcMonedas", [&] { return choose("dtcMonedas", QStringLiteral("U$S")); }}},
                {"precio", {2, boxName(boxesOf(tipo).price), [&] { return typeInto(box(boxesOf(tipo).price), "100"); }}},
                {"duenio", {4, "dtgPropietarios", [&] { clickOwner(1); return true; }}},
                {"aspira", {4, boxName(boxesOf(tipo).asks), [&] { return typeInto(box(boxesOf(tipo).asks), "Vender"); }}},
                {"promotor", {5, "dtcPromotores", [&] { return choose("dtcPromotores", QStringLiteral("Propia")); }}},
                {"visita", {5, "dtcEmpleados", [&] { return choose("dtcEmpleados", QStringLiteral("(Nadie)")); }}},
                {"apartamento", {1, boxName(25), [&] { return typeInto(box(25), QStringLiteral("101")); }}},
                {"piso", {1, boxName(24), [&] { return typeInto(box(24), QStringLiteral("1")); }}}};
            QVERIFY(open(tipo));
            QVERIFY(press(0));
            QCOMPARE(tabs()->currentIndex(), 1);
            const QString code = box(0)->text();
            const auto written = [&] { return env->count(family(tipo).table) + env->count(QStringLiteral("PROPIETARIOS")); };
            const int before = written();
            for (const QString &name : QString::fromLatin1(c.order).split(QLatin1Char(' '))) {
                const QString at = QStringLiteral("type %1, %2").arg(tipo).arg(name);
                const Value value = values.value(name);
                QVERIFY2(value.give, qPrintable(at));
                env->dialogs().clear();
                QVERIFY(press(2));
                QVERIFY2(env->dialogs().messages() == QStringList{required}, qPrintable(at));
                const QWidget *focused = w->focusWidget();
                QVERIFY2(tabs()->currentIndex() == value.tab && focused && focused->objectName() == value.control, qPrintable(at));
                QVERIFY2(written() == before, qPrintable(at));
                QVERIFY(cmd(2)->isEnabled() && box(0)->text() == code); // still entering, the input kept
                QVERIFY2(value.give(), qPrintable(at));
            }
            env->dialogs().clear();
            QVERIFY(press(2));
            QVERIFY(env->dialogs().messages().isEmpty());
            QCOMPARE(written(), before + 2);
            // No visit: no visit date, however the picker stood.
            QVERIFY(env->scalar(QStringLiteral("SELECT Vista_Fec FROM %1").arg(family(tipo).table)).isNull());
            closeEditor();
        }
    }

    // A value stored blank and left as it was never blocks the save of a stored listing; one typed blank does.
    void storedBlankValuesDoNotBlockTheSave()
    {
        for (int tipo : {1, 3, 5}) {
            const QString &table = family(tipo).table;
            listing(tipo, QStringLiteral("X1"));
            env->exec(QStringLiteral("UPDATE %1 SET Aspira=NULL, PromotorId=NULL, Vista_Por=NULL").arg(table));
            QVERIFY(open(tipo));
            QVERIFY(press(1));
            box(boxesOf(tipo).price)->setText(QStringLiteral("99000"));
            QVERIFY(press(2));
            QVERIFY(env->dialogs().messages().isEmpty());
            QCOMPARE(sql(QStringLiteral("SELECT Precio||ifnull(Aspira,'-') FROM ") + table), QStringLiteral("99000.0-"));

            QVERIFY(press(1));
            box(4)->clear();
            QVERIFY(press(2));
            QCOMPARE(env->dialogs().messages(), QStringList{required});
            QCOMPARE(tabs()->currentIndex(), 1);
            QVERIFY(press(6));
            closeEditor();
            env->exec(QStringLiteral("DELETE FROM ") + table);
            env->dialogs().clear();
        }
    }

    // A text longer than its column is refused whole with the column's limit, in a shop's memo as in a
    // house's comforts comment; nothing is cut and nothing stored.
    void overlongTextIsRefusedWithItsLimit()
    {
        const QString tooLong(2001, QLatin1Char('m'));
        for (int tipo : {5, 1}) {
            listing(tipo, QStringLiteral("X1"));
            QVERIFY(open(tipo));
            QVERIFY(press(1));
            if (tipo == 5)
                memo(7)->setPlainText(tooLong);
            else
                box(16)->setText(tooLong);
            QVERIFY(press(2));
            QCOMPARE(env->dialogs().messages().size(), 1);
            QVERIFY2(env->dialogs().lastMessage().contains(QStringLiteral("«Comodidades» admite como máximo 2.000 caracteres")),
                     qPrintable(env->dialogs().lastMessage()));
            QCOMPARE((tipo == 5 ? memo(7)->toPlainText() : box(16)->text()).size(), tooLong.size());
            QVERIFY(cmd(2)->isEnabled());
            QVERIFY(sql(QStringLiteral("SELECT ifnull(Comodidades,'') FROM ") + family(tipo).table).size() < 10);
            QVERIFY(press(6));
            closeEditor();
            env->dialogs().clear();
        }
    }

    // Every kind saved with all its values, a quote in every text; land as a type of the agency's own.
    void fullSaveOfEachKind()
    {
        env->exec(QStringLiteral("INSERT INTO TIPOINM (TipoInmId, Descripcion, IgualQue) VALUES (8, 'Chacra', 6)"));
        for (int tipo : {1, 2, 3, 4, 5, 8}) {
            const int builtIn = tipo == 8 ? 6 : tipo;
            const ListingFamily &f = family(builtIn);
            const bool apartment = tipo == 3 || tipo == 4;
            w = ListingEditors::open(f, tipo, QStringLiteral("SELECT * FROM %1 WHERE TIPOINMID=%2").arg(f.table).arg(tipo));
            QVERIFY(press(0));
            const qlonglong expectedId = builtIn; // the series: 1 to 6
            const QString code = f.codePrefix + QString::number(expectedId);
            QCOMPARE(box(0)->text(), code);
            fillRequired(builtIn);
            check(0)->setChecked(true);
            if (f.dwelling())
                box(boxesOf(builtIn).comment)->setText(QStringLiteral("Con 'nota'"));
            else
                memo(boxesOf(builtIn).comment)->setPlainText(QStringLiteral("Con 'nota'"));
            if (f.dwelling()) {
                box(14)->setText(QStringLiteral("4"));
                box(12)->setText(QStringLiteral(" 2 "));
                check(apartment ? 11 : 6)->setChecked(true);
                box(16)->setText(QStringLiteral("Con 'estufa'"));
                box(apartment || f.bank() ? 23 : 7)->setText(QStringLiteral("Cable 'fibra'"));
            }
            if (f.bank()) {
                box(apartment ? 26 : 24)->setText(QStringLiteral("P'1"));
                box(28)->setText(QStringLiteral("1.200,50"));
                QVERIFY(choose("dtcMonedaBhu", QStringLiteral("$")));
            }
            if (tipo == 5) {
                box(15)->setText(QStringLiteral("Sí 'techada'"));
                box(9)->setText(QStringLiteral("120"));
                memo(7)->setPlainText(QStringLiteral("Vidriera 'doble'"));
                memo(8)->setPlainText(QStringLiteral("Agua\nLuz"));
            }
            QVERIFY(child<QWidget>(QStringLiteral("dtpFields_2"))->isEnabled()); // a visit: dated today
            QVERIFY(press(2));
            QVERIFY(env->dialogs().messages().isEmpty());

            const QVariantList key{expectedId};
            QCOMPARE(id(builtIn, code), expectedId);
            QCOMPARE(sql(QStringLiteral("SELECT Direccion_calle||'|'||Direccion_numero||'|'||ZonaId||'|'||TipoNegId||'|'||Moneda"
                                        "||'|'||Precio||'|'||ClienteId||'|'||Aspira||'|'||PromotorId||'|'||Vista_Por||'|'||"
                                        "TipoInmId||'|'||Ing_User||'|'||Frente||'|'||Comentario||'|'||substr(Ing_Fec,1,10)||"
                                        "substr(Fec_Update,1,10)||substr(Vista_Fec,1,10) FROM %1 WHERE InmuebleId=?").arg(f.table),
                         key),
                     QStringLiteral("D'Amico|12'B|4|1|U$S|1500.5|2|Vender 'ya'|1|1|%1|1|1|Con 'nota'|").arg(tipo)
                         + QDate::currentDate().toString(Qt::ISODate).repeated(3));
            QCOMPARE(env->count(QStringLiteral("PROPIETARIOS WHERE ClienteId=2 AND InmuebleId=?"), key), 1);
            if (f.dwelling())
                QCOMPARE(sql(QStringLiteral("SELECT Dormitorios||'|'||Banios||'|'||Garajes||'|'||Cochera||'|'||Comodidades||'|'||"
                                            "Servicios FROM %1 WHERE InmuebleId=?").arg(f.table), key),
                         QStringLiteral("4|2|0|1|Con 'estufa'|Cable 'fibra'"));
            if (apartment)
                QCOMPARE(sql(QStringLiteral("SELECT Piso||Apartamento FROM APTOS WHERE InmuebleId=?"), key), QStringLiteral("3''A'"));
            if (f.bank())
                QCOMPARE(sql(QStringLiteral("SELECT NPropuesta||'|'||Cuota||'|'||Moneda FROM BHU WHERE InmuebleId=?"), key),
                         QStringLiteral("P'1|1200.5|$"));
            if (tipo == 5)
                QCOMPARE(sql(QStringLiteral("SELECT Galeria||'|'||Mts_total||'|'||Comodidades||'|'||Servicios FROM LOCALES")),
                         QStringLiteral("Sí 'techada'|120|Vidriera 'doble'|Agua\nLuz"));
            // Browsing again, on the listing saved.
            QCOMPARE(tabs()->currentIndex(), 0);
            QCOMPARE(commandStates(), QStringLiteral("110110111"));
            QVERIFY(!box(4)->isEnabled() && !check(0)->isEnabled() && !box(2)->isEnabled());
            QCOMPARE(box(0)->text(), code);
            closeEditor();
        }
        QCOMPARE(env->count(QStringLiteral("BHU")), 2);
    }

    void handOverWhileEnteringAsksFirst()
    {
        QVERIFY(open(1));
        QVERIFY(press(0));
        box(4)->setText(QStringLiteral("Rivera"));
        const ListingFamily &houses = family(1);
        env->dialogs().answerMessage(Msg::No);
        QVERIFY(!ListingEditors::open(houses, 1, QStringLiteral("SELECT * FROM CASAS")));
        QCOMPARE(env->dialogs().lastMessage(), QStringLiteral("Hay cambios sin guardar. ¿Desea descartarlos?"));
        QVERIFY(cmd(2)->isEnabled() && box(4)->text() == QStringLiteral("Rivera"));
        env->dialogs().answerMessage(Msg::Yes);
        QVERIFY(ListingEditors::open(houses, 1, QStringLiteral("SELECT * FROM CASAS")));
        QCOMPARE(commandStates(), QStringLiteral("110110111"));
        QCOMPARE(env->count(QStringLiteral("CASAS")), 0);
    }

    void idsAndCodesFollowTheSeries()
    {
        QVERIFY(open(1));
        QVERIFY(press(0));
        fillRequired(1);
        QVERIFY(press(2));
        closeEditor();
        QVERIFY(open(3));
        QVERIFY(press(0));
        QCOMPARE(box(0)->text(), QStringLiteral("A2"));
        fillRequired(3);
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
        QCOMPARE(box(0)->text(), QStringLiteral("C4"));
        fillRequired(1);
        box(0)->setText(QStringLiteral("Quinta"));
        env->exec(QStringLiteral("INSERT INTO TERRENOS (Codigo, TipoInmId) VALUES ('T4', 6)"));
        QVERIFY(press(2));
        QCOMPARE(sql(QStringLiteral("SELECT InmuebleId||Codigo FROM CASAS")), QStringLiteral("5Quinta"));
    }

    void refusedSaveKeepsEverythingTyped()
    {
        env->exec(QStringLiteral("CREATE TRIGGER sin_duenio BEFORE INSERT ON PROPIETARIOS BEGIN SELECT RAISE(ABORT, "
                                 "'no se aceptan propietarios'); END"));
        QVERIFY(open(2));
        QVERIFY(press(0));
        fillRequired(2);
        box(24)->setText(QStringLiteral("P-9"));
        box(14)->setText(QStringLiteral("3"));
        QVERIFY(press(2));
        QCOMPARE(env->dialogs().messages().size(), 1);
        QVERIFY(env->dialogs().lastMessage().contains(QStringLiteral("no se aceptan propietarios")));
        QCOMPARE(env->count(QStringLiteral("CASAS")) + env->count(QStringLiteral("BHU")) + env->count(QStringLiteral("INMUEBLES")), 0);
        QVERIFY(cmd(2)->isEnabled() && box(4)->isEnabled());
        QCOMPARE(QStringList({box(0)->text(), box(4)->text(), box(18)->text(), box(24)->text(), box(14)->text(), zoneShown()}),
                 QStringList({"CB1", "D'Amico", "2", "P-9", "3", "Norte/Cerro"}));

        env->exec(QStringLiteral("DROP TRIGGER sin_duenio"));
        QVERIFY(press(2)); // the id given back is drawn again
        QCOMPARE(sql(QStringLiteral("SELECT C.InmuebleId||C.Codigo||'|'||C.Dormitorios||'|'||B.NPropuesta||'|'||P.ClienteId"
                                    " FROM CASAS C JOIN BHU B ON B.InmuebleId=C.InmuebleId JOIN PROPIETARIOS P"
                                    " ON P.InmuebleId=C.InmuebleId")),
                 QStringLiteral("1CB1|3|P-9|2"));
        QCOMPARE(env->count(QStringLiteral("BHU")), 1);

        // An edit refused by the last statement: the stored listing is as before, the input as typed.
        env->exec(QStringLiteral("CREATE TRIGGER sin_cambios BEFORE UPDATE OF Dormitorios ON CASAS BEGIN SELECT "
                                 "RAISE(ABORT, 'sin cambios'); END"));
        QVERIFY(press(1));
        box(4)->setText(QStringLiteral("Otra"));
        box(14)->setText(QStringLiteral("7"));
        QVERIFY(press(2));
        QCOMPARE(sql(QStringLiteral("SELECT Direccion_calle||Dormitorios FROM CASAS")), QStringLiteral("D'Amico3"));
        QCOMPARE(box(4)->text() + box(14)->text(), QStringLiteral("Otra7"));
        QVERIFY(cmd(2)->isEnabled());
    }

    void typedNumbersAreChecked()
    {
        QVERIFY(open(1));
        QVERIFY(press(0));
        fillRequired(1);
        const struct {
            int box;
            const char *typed, *message;
            int tab;
        } refused[] = {{13, "tres", "Dormitorios, baños y garajes deben ser números enteros de 0 a 32767.", 6},
                       {13, "40000", "Dormitorios, baños y garajes deben ser números enteros de 0 a 32767.", 6},
                       {13, "-1", "Dormitorios, baños y garajes deben ser números enteros de 0 a 32767.", 6},
                       {19, "mil", "El precio debe ser un número, por ejemplo 150000 o 1500,50.", 2},
                       {19, "-5", "El precio no puede ser negativo.", 2}};
        for (const auto &r : refused) {
            box(r.box)->setText(QLatin1String(r.typed));
            QVERIFY(press(2));
            QCOMPARE(env->dialogs().lastMessage(), QString::fromUtf8(r.message));
            QCOMPARE(tabs()->currentIndex(), r.tab);
            box(r.box)->clear();
        }
        QCOMPARE(env->count(QStringLiteral("CASAS")), 0);
        box(19)->setText(QStringLiteral("2.000.000"));
        QVERIFY(press(2));
        QCOMPARE(sql(QStringLiteral("SELECT Precio||'|'||Garajes FROM CASAS")), QStringLiteral("2000000.0|0"));
    }

    // The comfort and service lists write at once: while entering, the comforts tab stores the listing
    // first; "Cancelar" leaves what they wrote.
    void comfortAndServiceLists()
    {
        links(1, listing(1, QStringLiteral("C1")), {QStringLiteral("C3")}); // another listing's row
        QVERIFY(open(1));
        auto *addComfort = button("cmdRightOne_1");
        auto *removeComfort = button("cmdLeftOne_1");
        QVERIFY(!addComfort->isEnabled());
        QVERIFY(press(0));
        fillRequired(1);
        box(14)->setText(QStringLiteral("5"));
        QVERIFY(!addComfort->isEnabled()); // nothing to link to yet
        tabs()->setCurrentIndex(6);
        const qlonglong id = this->id(1, QStringLiteral("C2"));
        const QString rooms = QStringLiteral("SELECT Dormitorios FROM CASAS WHERE InmuebleId=?");
        QVERIFY(id > 0 && env->scalar(rooms, {id}).isNull()); // the full save writes the rooms
        QVERIFY(cmd(2)->isEnabled() && addComfort->isEnabled() && button("cmdRightOne_0")->isEnabled());
        QCOMPARE(box(14)->text(), QStringLiteral("5"));
        const QString mine = QStringLiteral("CASASCOMODIDADESSERVICIOS WHERE InmuebleId=?");
        pick("adcComodidades", "ComodidadId", 3);
        addComfort->click();
        addComfort->click();
        QCOMPARE(env->dialogs().messages(), QStringList{QStringLiteral("La comodidad seleccionada ya fue agregada")});
        pick("adcServicios", "ServicioId", 3); // a service with the comfort's number is another row
        button("cmdRightOne_0")->click();
        QCOMPARE(env->count(mine, {id}), 2);
        tabs()->setCurrentIndex(7); // stored again: the owner link is there already
        QVERIFY(press(2));
        QVERIFY(env->count(QStringLiteral("CASAS")) == 2 && env->count(QStringLiteral("PROPIETARIOS")) == 1);
        QCOMPARE(sql(rooms, {id}), QStringLiteral("5"));
        tabs()->setCurrentIndex(6); // browsing: no save

        QVERIFY(press(1));
        pick("rsComodidadesSeleccionadas", "ComSerId", 3);
        env->dialogs().answerMessage(Msg::No);
        removeComfort->click();
        QCOMPARE(env->count(mine, {id}), 2);
        env->dialogs().answerMessage(Msg::Yes);
        removeComfort->click();
        QCOMPARE(env->dialogs().lastMessage(), QStringLiteral("Confirma que desea quitar la comodidad Estufa ?"));
        QCOMPARE(sql(QStringLiteral("SELECT TipComSer||ComSerId FROM ") + mine, {id}), QStringLiteral("S3"));
        QCOMPARE(env->count(QStringLiteral("CASASCOMODIDADESSERVICIOS")), 2);
        QVERIFY(!removeComfort->isEnabled());
        QVERIFY(press(6));
        QVERIFY(!addComfort->isEnabled());
        QCOMPARE(env->count(mine, {id}), 1);
    }

    // Each editor deletes its listing with the rows of its own and its owner links; other listings' rows,
    // archive rows and visits stay. Refused by the database, nothing is half deleted.
    void eliminarTakesOnlyItsOwnRows()
    {
        const qlonglong house = listing(2, QStringLiteral("CB1")), flat = listing(3, QStringLiteral("A2"));
        const qlonglong shop = listing(5, QStringLiteral("L3")), land = listing(6, QStringLiteral("T4"));
        QCOMPARE(land, house + 3); // one series of ids
        links(2, house, {QStringLiteral("C3"), QStringLiteral("S2")});
        links(3, flat, {QStringLiteral("C3")});
        for (qlonglong id : {house, flat, shop, land})
            env->exec(QStringLiteral("INSERT INTO PROPIETARIOS (ClienteId, InmuebleId) VALUES (1, ?)"), {id});
        for (qlonglong id : {house, flat})
            env->exec(QStringLiteral("INSERT INTO BHU (InmuebleId, NPropuesta) VALUES (?, 'P')"), {id});
        for (qlonglong id : {shop, land})
            for (const char *table : {"INMUEBLESCOMODIDADES", "INMUEBLESSERVICIOS"})
                env->exec(QStringLiteral("INSERT INTO %1 VALUES (?)").arg(QLatin1String(table)), {id});
        env->exec(QStringLiteral("INSERT INTO CASASARCHIVO (InmuebleId, CausArchId) VALUES (?, 1)"), {house});
        env->exec(QStringLiteral("INSERT INTO VISTAS (Codigo, InmuebleId, ClienteId) VALUES ('CB1', ?, 2)"), {house});
        const auto rowsLeft = [&] {
            QStringList left;
            for (qlonglong id : {house, flat, shop, land})
                left << QString::number(env->count(
                    QStringLiteral("(SELECT InmuebleId FROM CASASCOMODIDADESSERVICIOS UNION ALL SELECT InmuebleId FROM "
                                   "APTOSCOMODIDADESSERVICIOS UNION ALL SELECT InmuebleId FROM PROPIETARIOS UNION ALL "
                                   "SELECT InmuebleId FROM BHU UNION ALL SELECT InmuebleId FROM INMUEBLESCOMODIDADES UNION "
                                   "ALL SELECT InmuebleId FROM INMUEBLESSERVICIOS) WHERE InmuebleId=?"),
                    {id}));
            return left.join(QLatin1Char(' '));
        };
        QCOMPARE(rowsLeft(), QStringLiteral("4 3 3 3"));
        QVERIFY(open(2));
        env->dialogs().answerMessage(Msg::No);
        QVERIFY(press(7));
        QCOMPARE(env->dialogs().lastMessage(), QStringLiteral("Confirma que desea eliminar el Inmueble: CB1"));
        QCOMPARE(env->dialogs().calls.last().title, QStringLiteral("Atención"));
        QCOMPARE(rowsLeft(), QStringLiteral("4 3 3 3"));
        for (int tipo : {2, 5, 6}) {
            if (tipo != 2)
                QVERIFY(open(tipo));
            env->dialogs().answerMessage(Msg::Yes);
            QVERIFY(press(7));
            QCOMPARE(env->dialogs().lastMessage(), QStringLiteral("El inmueble ha sido eliminado con éxito"));
            QCOMPARE(env->count(family(tipo).table), 0);
            QCOMPARE(rows(), 0);
            closeEditor();
        }
        QCOMPARE(rowsLeft(), QStringLiteral("0 3 0 2")); // land takes only its owner links
        QCOMPARE(env->count(QStringLiteral("CASASARCHIVO")) + env->count(QStringLiteral("VISTAS")), 2);

        env->exec(QStringLiteral("CREATE TRIGGER se_queda BEFORE DELETE ON APTOS BEGIN SELECT RAISE(ABORT, 'se queda'); END"));
        QVERIFY(open(3));
        env->dialogs().clear();
        env->dialogs().answerMessage(Msg::Yes);
        QVERIFY(press(7));
        QCOMPARE(env->dialogs().messages().size(), 2); // no success is told
        QVERIFY(env->dialogs().lastMessage().contains(QStringLiteral("se queda")));
        QCOMPARE(rowsLeft(), QStringLiteral("0 3 0 2"));
        QCOMPARE(rows(), 1);
    }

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
        auto *adcClientes = ::child<DataControl>(clientes, QStringLiteral("adcClientes"));
        QCOMPARE(adcClientes->RecordSource(), data("adcCoincidencias")->RecordSource());
        QCOMPARE(columnValues(adcClientes, QStringLiteral("Apellido")), QStringList({"Abella", "Abella"}));

        // A listing without a business type is refused.
        env->exec(QStringLiteral("UPDATE CASAS SET TipoNegId=NULL, Precio=1"));
        QVERIFY(press(5) && press(8));
        QCOMPARE(env->dialogs().lastMessage(), QStringLiteral("Debe seleccionar el Tipo de Negocio del inmueble"));
        env->exec(QStringLiteral("UPDATE CASAS SET TipoNegId=1"));
        QVERIFY(press(5) && press(8));
        QCOMPARE(env->dialogs().lastMessage(),
                 QStringLiteral("Por el momento no hay clientes que necesiten una propiedad de estas características."));
        QVERIFY(!Hourglass::isShowing());
        closeEditor();

        // A shop asks only type, zone, business type and price: the rooms and comforts wanted do not count.
        listing(5, QStringLiteral("L2"));
        profile(2, 5);
        QVERIFY(open(5));
        env->dialogs().answerMessage(Msg::No);
        QVERIFY(press(8));
        QCOMPARE(data("adcCoincidencias")->RecordSource(),
                 QStringLiteral("SELECT C.*, I.* FROM CLIENTES C, INTERESADOS I WHERE C.CLIENTEID=I.CLIENTEID AND I.TIPOINMID=5"
                                " AND C.CLIENTEID IN(SELECT CLIENTEID FROM BUSCAZONAS WHERE ZONAID=3) AND I.TIPONEGID=1"
                                " AND 150000 BETWEEN I.PRECIO1 AND I.PRECIO2"));
        QVERIFY(env->dialogs().lastMessage().startsWith(QStringLiteral("Se ha encontrado 1 clientes")));
    }
};

VARNOQUE_TEST_MAIN(TestListingCommands)
#include "test_listingcommands.moc"
