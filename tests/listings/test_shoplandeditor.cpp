/*
 * Drives the shop and land listing editors end to end against the test database, through the
 * ListingFixture helpers. Those helpers seed listings, open an editor into w, press its numbered
 * menu commands and read its boxes, checks, combos and command states. A test reaches the editor
 * through the type chooser, through the clients window's matching, or by open(tipo). After each
 * command it checks the tables by direct SQL. init starts and cleanup stops the fixture around
 * every test.
 */
#include "listingfixture.h"

#include "listings/frmseltipoinm.h"
#include "platform/bound.h"
#include "platform/contracts/listingtypechooser.h"
#include "platform/widgets/photobox.h"
#include "reports/reportpreview.h"

#include <QDate>
#include <QGroupBox>
#include <QImage>
#include <QPlainTextEdit>
#include <functional>

// The shop and land editors: opened by each opener, the listing shown, the commands each access level
// gets, the save with its checks, the deletion and the matching.
class TestShopLandEditor : public QObject, ListingFixture {
    Q_OBJECT

    QPlainTextEdit *memo(int index) const { return child<QPlainTextEdit>(QStringLiteral("txtFields_%1").arg(index)); }
    // True only when the send and take-out buttons match the two flags and both the save and
    // cancel archive buttons are off.
    bool archiveButtons(bool send, bool takeOut)
    {
        return button("cmdHistoricos")->isEnabled() == send && button("cmdSacarHistoricos")->isEnabled() == takeOut
               && !button("cmdGuardarHistoricos")->isEnabled() && !button("cmdCancelarHistoricos")->isEnabled();
    }
    // Opens the type chooser as the maintenance menu does, sets its type combo by bound value and
    // accepts, which hands the listing to the family's editor.
    void chooseType(int tipo)
    {
        ListingTypeChooser::open(QStringLiteral("Mantenimiento"));
        auto *chooser = Windows::findAs<frmSelTipoInm>();
        chooser->findChild<DataCombo *>(QStringLiteral("dtcTipoInm"))->setBoundText(tipo);
        chooser->cmdAceptar_Click();
        // The chooser goes by deferred deletion. Flushing it lets callers check that frmSelTipoInm
        // is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    int rows() const { return listingData()->recordset().RecordCount(); }

private slots:
    void init() { start(); }
    void cleanup() { stop(); }

    void everyOpenerHandsOver()
    {
        // Types 7 and 8 are user types declared like 5 and 6 through IgualQue. Each table thus
        // gets one listing of a base type and one of a user type.
        env->exec(QStringLiteral("INSERT INTO TIPOINM (TipoInmId, Descripcion, IgualQue) VALUES (7, 'Galpón', 5), (8, 'Chacra', 6)"));
        listing(5, QStringLiteral("L1"));
        listing(6, QStringLiteral("T2"));
        env->exec(QStringLiteral("INSERT INTO LOCALES (Codigo, TipoInmId) VALUES ('G3', 7)"));
        env->exec(QStringLiteral("INSERT INTO TERRENOS (Codigo, TipoInmId) VALUES ('Ch4', 8)"));
        const QString shopTabs = QStringLiteral("Locales General Precio Construido Propietario Inmobiliaria Comodidades Servicios Publicidad");
        const QString landTabs = QStringLiteral("Terrenos General Precio Construido Propietario Inmobiliaria Publicidad");
        for (int tipo : {5, 7, 6, 8}) {
            // User types map to their base family: 7 gives family 5, 8 gives family 6.
            const ListingFamily *family = ListingFamilies::forType(tipo < 7 ? tipo : tipo - 2);
            chooseType(tipo);
            w = Windows::findAs<ListingEditor>(family->editor);
            QVERIFY(w && w->isVisible() && !Windows::find(QStringLiteral("frmSelTipoInm")));
            QCOMPARE(w->tipoinm(), long(tipo));
            // The filter uses the chosen type, not the family's. Type 7 gives SELECT * FROM
            // LOCALES WHERE TIPOINMID=7, which holds only G3.
            QCOMPARE(w->mainData()->RecordSource(), QStringLiteral("SELECT * FROM %1 WHERE TIPOINMID=%2").arg(family->table).arg(tipo));
            QCOMPARE(rows(), 1);
            QStringList captions;
            for (int i = 0; i < tabs()->count(); ++i)
                captions << tabs()->tabText(i);
            // The family decides the tabs, so type 7 shows the shop tabs with Comodidades and
            // Servicios, which land lacks.
            QCOMPARE(captions.join(QLatin1Char(' ')), family->tipo == 5 ? shopTabs : landTabs);
            QVERIFY(press(5)); // "Actualizar": every type of the table
            // The type filter is dropped, so the editor shows L1 with G3, or T2 with Ch4.
            QCOMPARE(rows(), 2);
        }

        // The matching of a client's land profile shows the land it found.
        env->exec(QStringLiteral("INSERT INTO INTERESADOS (ClienteId, TipoInmId, TipoNegId, Precio1, Precio2) VALUES (1, 6, 1, 0, 0)"));
        // Each editor window exists once. Closing it here makes the land editor found below the
        // one the matching opened.
        closeEditor();
        QWidget *clientes = Windows::show(QStringLiteral("frmMantClientes"));
        pick(clientes->findChild<DataControl *>(QStringLiteral("adcClientes")), "ClienteId", 1);
        // The clients window's cmdMenu_7, then cmdMenu_4 of frmMantInteresados, lead to the land
        // editor opened on the land fitting client 1's profile.
        clientes->findChild<QPushButton *>(QStringLiteral("cmdMenu_7"))->click();
        env->dialogs().answerMessage(Msg::Yes);
        Windows::find(QStringLiteral("frmMantInteresados"))->findChild<QPushButton *>(QStringLiteral("cmdMenu_4"))->click();
        w = Windows::findAs<ListingEditor>(QStringLiteral("frmMantTerrenos"));
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->tipoinm(), 6L);
        QCOMPARE(rows(), 1);
        // T2 is the only land of type 6, so it is the single row shown.
        QCOMPARE(box(0)->text(), QStringLiteral("T2"));
    }

    void showsEachListingWhileBrowsing()
    {
        // A real JPG in the environment's home gives the photo box a file to load.
        const QString photo = env->home() + QStringLiteral("/local.jpg");
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QVERIFY(image.save(photo, "JPG"));
        // L1 and L2 get 3 and 9 as third argument and show below as Norte/Centro and Sur/Puerto.
        // L2 is also archived.
        const qlonglong shown = listing(5, QStringLiteral("L1"), 3);
        env->exec(QStringLiteral("UPDATE LOCALES SET Foto=?, Galeria='Sí', Comodidades='Vidriera', Servicios='Agua',"
                                 " Comentario='Con depósito', Esquina=1 WHERE InmuebleId=?"),
                  {photo, shown});
        const qlonglong archived = listing(5, QStringLiteral("L2"), 9);
        env->exec(QStringLiteral("INSERT INTO LOCALESARCHIVO (InmuebleId, CausArchId, Usuario) VALUES (?, 1, 'Admin')"), {archived});
        env->login(QStringLiteral("Admin"), 1, 1);
        QVERIFY(open(5));
        // Box 15 and memos 7, 8 and 11 show Galeria, Comodidades, Servicios and Comentario written
        // by the UPDATE above.
        QCOMPARE(QStringList({box(0)->text(), box(4)->text(), box(12)->text(), box(14)->text(), box(15)->text(),
                              memo(7)->toPlainText(), memo(8)->toPlainText(), memo(11)->toPlainText()}),
                 QStringList({"L1", "Rivera", "150000", "Vender", "Sí", "Vidriera", "Agua", "Con depósito"}));
        // Esquina=1 is the only flag set, and check 1 is the only one on.
        QVERIFY(check(1)->isChecked() && !check(0)->isChecked());
        QCOMPARE(combo("dtcDepartamentos")->currentText() + combo("dtcZonas")->currentText(), QStringLiteral("NorteCentro"));
        QVERIFY(child<PhotoBox>(QStringLiteral("picFoto"))->hasPhoto());
        // L1 is not archived, so only sending to the archive is offered.
        QVERIFY(!child<QGroupBox>(QStringLiteral("fraHistoricos"))->isHidden() && archiveButtons(true, false));
        // While browsing, every input is locked, down to the photo's browse button.
        for (QWidget *field : std::initializer_list<QWidget *>{box(4), memo(7), check(0), combo("dtcZonas"), box(2),
                                                                button("cmdExaminar")})
            QVERIFY2(!field->isEnabled(), qPrintable(field->objectName()));

        // Across departments, and archived: taken out at any level.
        pick(listingData(), "Codigo", QStringLiteral("L2"));
        QCOMPARE(combo("dtcDepartamentos")->currentText() + combo("dtcZonas")->currentText(), QStringLiteral("SurPuerto"));
        // Moving to L2 clears the photo and the memo rather than keeping L1's.
        QVERIFY(!child<PhotoBox>(QStringLiteral("picFoto"))->hasPhoto() && memo(7)->toPlainText().isEmpty());
        QVERIFY(archiveButtons(false, true));
        // Printing leaves the editor on the same listing and raises no message.
        QVERIFY(press(3)); // "Imprimir": the comforts list
        auto *report = qobject_cast<ReportPreview *>(Windows::find(QStringLiteral("dtrComodidades")));
        QVERIFY(report && report->isVisible());
        QCOMPARE(box(0)->text(), QStringLiteral("L2"));
        QVERIFY(env->dialogs().messages().isEmpty());
    }

    void commandStatesByLevel()
    {
        // One land listing gives the commands a row to act on at load.
        listing(6, QStringLiteral("T1"));
        // At load level 2 may delete too; after "Cancelar" it may not.
        const struct {
            long level;
            const char *atLoad, *afterCancel;
        } levels[] = {{1, "000110011", nullptr},       {2, "110110111", "110110011"}, {3, "110110111", "110110111"},
                      {4, "110110111", "110110111"}, {5, "110110111", "110110111"}};
        for (const auto &l : levels) {
            env->login(QStringLiteral("Admin"), 1, l.level);
            QVERIFY(open(6));
            QCOMPARE(commandStates(), QLatin1String(l.atLoad));
            if (l.afterCancel) {
                // Nuevo hides the archive frame and leaves only cmdMenu_2, cmdMenu_6 and cmdMenu_9
                // on.
                QVERIFY(press(0) && child<QGroupBox>(QStringLiteral("fraHistoricos"))->isHidden());
                QCOMPARE(commandStates(), QStringLiteral("001001001"));
                QVERIFY(press(6));
                // At level 2 the only change from load is cmdMenu_7, the delete, going off. From
                // level 3 on, it stays.
                QCOMPARE(commandStates(), QLatin1String(l.afterCancel));
            }
            closeEditor();
        }
        env->login(QStringLiteral("Admin"), 1, 2);
        // With no shop rows, the commands that need a row are off from the start.
        QVERIFY(open(5)); // no shops at all
        QCOMPARE(commandStates(), QStringLiteral("100110011"));
        QVERIFY(press(0) && press(6));
        QCOMPARE(rows(), 0);
        // Modificar with no row refuses with a message instead of entering edit.
        QVERIFY(press(1));
        QCOMPARE(env->dialogs().lastMessage(), QStringLiteral("Seleccione primero una propiedad"));
    }

    void guardarChecksThenSavesInOneGo()
    {
        // The house takes InmuebleId 1, so the new shop's code is L2. The code number follows the
        // id series shared by every table.
        listing(1, QStringLiteral("C1"));
        QVERIFY(open(5));
        QVERIFY(press(0));
        QCOMPARE(box(0)->text(), QStringLiteral("L2")); // the series' next id
        // Nuevo moves to tab 1, where the first inputs are.
        QCOMPARE(tabs()->currentIndex(), 1);
        // Each step pairs the tab Guardar must jump to with the input that fills the field it
        // complains about, in the order the checks run. A blank-only value counts as missing, so
        // tab 1 is expected again after it.
        const QVector<QPair<int, std::function<void()>>> steps = {
            {1, [&] { box(4)->setText(QStringLiteral("D'Amico")); }},
            {1, [&] { box(5)->setText(QStringLiteral("   ")); }}, // blanks are no value
            {1, [&] { box(5)->setText(QStringLiteral("12'B")); }},
            {1, [&] { QVERIFY(choose("dtcDepartamentos", QStringLiteral("Norte"))); }},
            {1, [&] { QVERIFY(choose("dtcZonas", QStringLiteral("Cerro"))); }},
            {2, [&] { QVERIFY(choose("dtcTiposNegocios", QStringLiteral("Venta"))); }},
            {2, [&] { QVERIFY(choose("dtcMonedas", QStringLiteral("U$S"))); }},
            {2, [&] { box(12)->setText(QStringLiteral("1.500,50")); }},
            {4, [&] { clickOwner(2); }},
            {5, [&] { QVERIFY(choose("dtcPromotores", QStringLiteral("Propia"))); }},
            {5, [&] { QVERIFY(choose("dtcEmpleados", QStringLiteral("Administrador"))); }}};
        for (const auto &step : steps) {
            env->dialogs().clear();
            // With one required field still missing, Guardar gives a single message, jumps to that
            // field's tab and writes nothing to LOCALES or PROPIETARIOS.
            QVERIFY(press(2));
            QCOMPARE(env->dialogs().messages(), QStringList{QStringLiteral("Los datos en rojo son requeridos.")});
            QCOMPARE(tabs()->currentIndex(), step.first);
            QVERIFY(cmd(2)->isEnabled() && box(0)->text() == QStringLiteral("L2")); // still entering, input kept
            QCOMPARE(count(QStringLiteral("LOCALES")) + count(QStringLiteral("PROPIETARIOS")), 0);
            step.second();
        }
        // Quotes in text go through as typed, as the stored row shows.
        box(14)->setText(QStringLiteral("Vender 'ya'"));
        box(15)->setText(QStringLiteral("Sí 'techada'"));
        box(9)->setText(QStringLiteral("120"));
        memo(7)->setPlainText(QStringLiteral("Vidriera 'doble'"));
        memo(8)->setPlainText(QStringLiteral("Agua\nLuz"));
        memo(11)->setPlainText(QStringLiteral("Con 'depósito'"));
        check(2)->setChecked(true);
        // Once every required field is filled, a non-number price is refused with its own message.
        box(12)->setText(QStringLiteral("mil"));
        QVERIFY(press(2));
        QCOMPARE(env->dialogs().lastMessage(), QStringLiteral("El precio debe ser un número, por ejemplo 150000 o 1500,50."));
        box(12)->setText(QStringLiteral("1.500,50"));
        QVERIFY(press(2));
        const qlonglong id = this->id(5, QStringLiteral("L2"));
        // C1 had id 1, so the shop takes 2.
        QCOMPARE(id, qlonglong(2));
        // Worked: Cerro is zone 4, Venta is business 1 and the owner clicked is client 2. 1.500,50
        // is stored as 1500.5, Interior and Frente read 10, and all three dates are today.
        QCOMPARE(sql(QStringLiteral("SELECT Direccion_calle||'|'||Direccion_numero||'|'||ZonaId||'|'||TipoNegId||'|'||Moneda||'|'||"
                                    "Precio||'|'||ClienteId||'|'||Aspira||'|'||PromotorId||'|'||Vista_Por||'|'||TipoInmId||'|'||"
                                    "Ing_User||'|'||Interior||Frente||'|'||Galeria||'|'||Mts_total||'|'||Comodidades||'|'||"
                                    "Servicios||'|'||Comentario||'|'||substr(Ing_Fec,1,10)||substr(Fec_Update,1,10)||"
                                    "substr(Vista_Fec,1,10) FROM LOCALES")),
                 QStringLiteral("D'Amico|12'B|4|1|U$S|1500.5|2|Vender 'ya'|1|1|5|1|10|Sí 'techada'|120|Vidriera 'doble'|"
                                "Agua\nLuz|Con 'depósito'|")
                     + QDate::currentDate().toString(Qt::ISODate).repeated(3));
        // The owner chosen on tab 4 is linked to the new listing.
        QCOMPARE(count(QStringLiteral("PROPIETARIOS WHERE ClienteId=2 AND InmuebleId=?"), {id}), 1);
        QCOMPARE(tabs()->currentIndex(), 0);
        // After saving, the editor is back to browsing with the load-time command states.
        QCOMPARE(commandStates(), QStringLiteral("110110111"));
        QVERIFY(!check(2)->isEnabled() && !memo(7)->isEnabled());
        QCOMPARE(box(0)->text(), QStringLiteral("L2"));
        closeEditor();

        // Land: a user type's listing, its own boxes.
        env->exec(QStringLiteral("INSERT INTO TIPOINM (TipoInmId, Descripcion, IgualQue) VALUES (8, 'Chacra', 6)"));
        // Opened straight for user type 8 of the land family, without the chooser.
        w = ListingEditors::open(*ListingFamilies::forType(6), 8, QStringLiteral("SELECT * FROM TERRENOS WHERE TIPOINMID=8"));
        QVERIFY(press(0));
        // The id series stands at 3 after C1 and L2, so the land gets T3.
        QCOMPARE(box(0)->text(), QStringLiteral("T3"));
        // Tab-2 steps are skipped, since land takes its price in box 11. Business and currency are
        // chosen below with other values.
        for (const auto &step : steps)
            if (step.first != 2)
                step.second();
        QVERIFY(choose("dtcTiposNegocios", QStringLiteral("Alquiler")) && choose("dtcMonedas", QStringLiteral("$")));
        box(11)->setText(QStringLiteral("5000"));
        box(7)->setText(QStringLiteral("Permuta"));
        memo(8)->setPlainText(QStringLiteral("Llano"));
        QVERIFY(press(2));
        // Worked: InmuebleId 3 with code T3, type 8, price 5000 stored as 5000.0, and owner client
        // 2 from the replayed steps.
        QCOMPARE(sql(QStringLiteral("SELECT InmuebleId||Codigo||'|'||TipoInmId||'|'||Precio||'|'||Aspira||'|'||Comentario||'|'||"
                                    "ClienteId FROM TERRENOS")),
                 QStringLiteral("3T3|8|5000.0|Permuta|Llano|2"));
    }

    void eliminarTakesOnlyItsOwnRows()
    {
        const qlonglong house = listing(1, QStringLiteral("C1"));
        const qlonglong shop = listing(5, QStringLiteral("L2"));
        const qlonglong land = listing(6, QStringLiteral("T3"));
        // Each listing gets one owner, comfort and service row, 9 in all, so the counts below show
        // whose rows a delete takes.
        for (qlonglong id : {house, shop, land})
            for (const char *table : {"PROPIETARIOS (ClienteId, InmuebleId) VALUES (1, ?)", "INMUEBLESCOMODIDADES VALUES (?)",
                                      "INMUEBLESSERVICIOS VALUES (?)"})
                env->exec(QStringLiteral("INSERT INTO ") + QLatin1String(table), {id});
        // An archive row for the shop, which the delete leaves in place.
        env->exec(QStringLiteral("INSERT INTO LOCALESARCHIVO (InmuebleId, CausArchId) VALUES (?, 1)"), {shop});
        const QString rowsOf = QStringLiteral("(SELECT InmuebleId FROM PROPIETARIOS UNION ALL SELECT InmuebleId FROM "
                                              "INMUEBLESCOMODIDADES UNION ALL SELECT InmuebleId FROM INMUEBLESSERVICIOS) "
                                              "WHERE InmuebleId=?");
        QVERIFY(open(5));
        env->dialogs().answerMessage(Msg::Yes);
        // After Yes, the shop and its three linked rows go, while the house and the land keep
        // their six.
        QVERIFY(press(7));
        QCOMPARE(env->dialogs().messages(), QStringList({QStringLiteral("Confirma que desea eliminar el Inmueble: L2"),
                                                         QStringLiteral("El inmueble ha sido eliminado con éxito")}));
        QCOMPARE(count(QStringLiteral("LOCALES")) + count(rowsOf, {shop}), 0);
        QCOMPARE(count(rowsOf, {house}) + count(rowsOf, {land}), 6);
        QCOMPARE(count(QStringLiteral("LOCALESARCHIVO")), 1);
        closeEditor();

        // Land takes only its owner links; refused by the database, nothing goes and no success is told.
        env->exec(QStringLiteral("CREATE TRIGGER se_queda BEFORE DELETE ON TERRENOS BEGIN SELECT RAISE(ABORT, 'se queda'); END"));
        QVERIFY(open(6));
        env->dialogs().clear();
        env->dialogs().answerMessage(Msg::Yes);
        QVERIFY(press(7));
        QVERIFY(env->dialogs().lastMessage().contains(QStringLiteral("se queda")));
        // One listing plus three linked rows remain: nothing went, owner link included.
        QCOMPARE(count(QStringLiteral("TERRENOS")) + count(rowsOf, {land}), 4);
        env->exec(QStringLiteral("DROP TRIGGER se_queda"));
        env->dialogs().answerMessage(Msg::Yes);
        QVERIFY(press(7));
        // Only the TERRENOS row and its owner link go. The comfort and service rows stay, giving
        // 2.
        QCOMPARE(count(QStringLiteral("TERRENOS")) + count(rowsOf, {land}), 2);
        // The deleted land leaves the listing empty.
        QCOMPARE(rows(), 0);
    }

    void clientesMatchesTypeZoneBusinessAndPrice()
    {
        // L1 is priced 150000 and given 3, the zone the profiles search below.
        listing(5, QStringLiteral("L1"), 3, 150000);
        const char *profiles[] = {
            "(1, 5, 1, 100000, 200000, 4)", // wants rooms, which a shop does not ask
            "(1, 5, 1, 140000, 160000, 0)", // a second profile of the same client counts again
            "(2, 5, 2, 100000, 200000, 0)", // another business
            "(3, 5, 1, 0, 1000, 0)",        // another price
            "(1, 6, 1, 100000, 200000, 0)"}; // land
        for (const char *p : profiles)
            env->exec(QStringLiteral("INSERT INTO INTERESADOS (ClienteId, TipoInmId, TipoNegId, Precio1, Precio2, Dormitorios)"
                                     " VALUES ") + QLatin1String(p));
        // All three clients search zone 3, so the zone alone excludes none of them.
        env->exec(QStringLiteral("INSERT INTO BUSCAZONAS (ZonaId, ClienteId) VALUES (3, 1), (3, 2), (3, 3)"));
        env->exec(QStringLiteral("INSERT INTO BUSCACOMODIDADES (ClienteId, ComodidadId) VALUES (1, 7)"));
        QVERIFY(open(5));
        env->dialogs().answerMessage(Msg::Yes);
        QVERIFY(press(8));
        // Rooms and comforts are not in the query. Only type, zone, business and price filter the
        // profiles.
        QCOMPARE(data("adcCoincidencias")->RecordSource(),
                 QStringLiteral("SELECT C.*, I.* FROM CLIENTES C, INTERESADOS I WHERE C.CLIENTEID=I.CLIENTEID AND I.TIPOINMID=5"
                                " AND C.CLIENTEID IN(SELECT CLIENTEID FROM BUSCAZONAS WHERE ZONAID=3) AND I.TIPONEGID=1"
                                " AND 150000 BETWEEN I.PRECIO1 AND I.PRECIO2"));
        // Worked: both profiles of client 1 fit. Client 2 differs in business, client 3's 0 to
        // 1000 misses 150000, and the last profile asks for type 6.
        QCOMPARE(env->dialogs().lastMessage(), QStringLiteral("Se ha encontrado 2 clientes a los que podría servirles esta "
                                                              "propiedad. ¿ Desea verlos ahora ?"));
        auto *adcClientes = Windows::find(QStringLiteral("frmMantClientes"))->findChild<DataControl *>(QStringLiteral("adcClientes"));
        QCOMPARE(adcClientes->recordset().RecordCount(), 2);

        QVERIFY(press(1)); // the stored listing is matched, not one being typed
        // While editing, matching is off.
        QVERIFY(!cmd(8)->isEnabled());
        QVERIFY(press(6));
        env->exec(QStringLiteral("UPDATE LOCALES SET Precio=0")); // no price: any range
        QVERIFY(press(5));
        env->dialogs().answerMessage(Msg::No);
        QVERIFY(press(8));
        // With price 0 the price condition goes, so client 3's profile counts too: 3.
        QVERIFY(env->dialogs().lastMessage().startsWith(QStringLiteral("Se ha encontrado 3 clientes")));
        env->exec(QStringLiteral("UPDATE LOCALES SET ZonaId=NULL"));
        QVERIFY(press(5) && press(8));
        // A listing without a zone is refused before matching.
        QCOMPARE(env->dialogs().lastMessage(), QStringLiteral("Debe seleccionar la Zona del inmueble"));
    }
};

VARNOQUE_TEST_MAIN(TestShopLandEditor)
#include "test_shoplandeditor.moc"
