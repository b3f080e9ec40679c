/*
 * Drives the client interest-profile window through its own buttons, boxes and lists as a user
 * would, checking which commands each state offers, what "Guardar" refuses and writes, the
 * matching statement built from the controls, and every message by text and title. Each test gets
 * a fresh TestEnvironment from init, seeded with two clients, business types, a currency, an
 * office-defined type 7, comforts, a service, departments, zones and a profile for client 2 only,
 * and cleanup drops it. The window under test is held in w, set by openFor or Windows::show, and
 * the scripted dialogs record each message so said can check it.
 */
#include "support/useractions.h"
#include "support/ui.h"

#include "platform/contracts/listingeditor.h"

using namespace Qt::Literals::StringLiterals;

namespace {
// Expected message texts, compared whole, so any change to the window's wording must be copied
// here.
const QString kRequired = u"Los datos en rojo son requeridos."_s;
const QString kBadPrice = u"Los precios deben ser números, por ejemplo 150000 o 1500,50."_s;
const QString kNegative = u"Los precios no pueden ser negativos."_s;
// 32767 is the largest signed 16-bit value; the tests accept 32767 and refuse 32768.
const QString kBadRooms = u"Dormitorios, baños y garajes deben ser números enteros de 0 a 32767."_s;
const QString kNone = u"Por el momento no hay propiedades que se ajusten a las preferencias de este cliente."_s;
// What enabledCommands gives while a saved profile is browsed: the usable captions joined by
// spaces.
const QString kBrowsing = u"Nuevo Editar Buscar Actualizar Eliminar Cerrar"_s;
// For example found(2) gives "Se ha encontrado 2 propiedades ...", the text asked for after a
// search with two matches.
QString found(int n)
{
    return u"Se ha encontrado %1 propiedades que se ajustan a las preferencias de este cliente. ¿ Desea verlas ahora ?"_s.arg(n);
}
} // namespace

// The interest window driven through its own controls: commands by state, "Guardar" and the numbers it
// takes, the matching of what the window shows, the wanted lists, and the messages it gives.
class TestInterestWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
    // Null between tests; every helper below reads it, so it must be set before they are called.
    QWidget *w = nullptr;

    template <class T = QWidget> T *c(const QString &name) { return child<T>(w, name); }
    void press(const QString &caption) { ::press(w, caption); }
    void tick(const QString &box) { c<QCheckBox>(box)->click(); }
    // Moves the named data control's current row to the one whose column holds id.
    void pick(const QString &rows, const QString &column, int id) { moveToRow(c<DataControl>(rows), column, id); }
    ScriptedDialogs &dialogs() { return env->dialogs(); }
    void said(const QString &text, const QString &title = QString()) { ::said(env->dialogs(), text, title); }
    // What "Buscar" counted, when nothing matches.
    QString statement(const QString &command = u"Buscar"_s)
    {
        press(command);
        // No listings are seeded for the tests that call this, so the no-match message must come
        // before the statement is read back from the match control's RecordSource.
        said(kNone, u"Coincidencias"_s);
        return c<DataControl>(u"adcCoincidencias"_s)->RecordSource();
    }
    // As a user opens it: "Busca" on the client's row of the client editor.
    void openFor(int clienteId)
    {
        // Goes through the client editor instead of opening the window directly, so the window is
        // bound to that client's row.
        QWidget *clientes = Windows::show(u"frmMantClientes"_s);
        moveToRow(child<DataControl>(clientes, u"adcClientes"_s), u"ClienteId"_s, clienteId);
        ::press(clientes, u"Busca"_s);
        w = Windows::find(u"frmMantInteresados"_s);
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        env->login(u"Admin"_s, 1, 5);
        // Client 1 has no profile and client 2 has one (type 1, business 1, prices 0); type 7 is
        // the office's own type that matching refuses.
        for (const char *sql : {"INSERT INTO CLIENTES (ClienteId, Apellido) VALUES (1, 'Uno'), (2, 'Dos')",
                                "INSERT INTO TIPONEG (TipoNegId, Descripcion) VALUES (1, 'Venta'), (2, 'Alquiler')",
                                "INSERT INTO MONEDAS (Descripcion) VALUES ('U$S')",
                                "INSERT INTO TIPOINM (TipoInmId, Descripcion, IgualQue) VALUES (7, 'Chacra', 1)",
                                "INSERT INTO COMODIDADES (ComodidadId, Descripcion) VALUES (4, 'Estufa'), (7, 'Parrillero')",
                                "INSERT INTO SERVICIOS (ServicioId, Descripcion) VALUES (2, 'Cable')",
                                "INSERT INTO DEPARTAMENTOS (DepartamentoId, Descripcion) VALUES (1, 'Norte'), (2, 'Sur')",
                                "INSERT INTO ZONAS (ZonaId, Descripcion, DepartamentoId) VALUES (3, 'Centro', 1), (9, 'Puerto', 2)",
                                "INSERT INTO INTERESADOS (ClienteId, TipoInmId, TipoNegId, Moneda, Precio1, Precio2) VALUES "
                                "(2, 1, 1, 'U$S', 0, 0)"})
            env->exec(QString::fromUtf8(sql));
    }
    void cleanup()
    {
        // Cleared so no test can reach a window left from the previous environment.
        w = nullptr;
        env.reset();
    }

    // A client without a profile gets one begun; "Guardar" wants business type, currency and both prices,
    // in that order, then prices of 0 or more and room counts from 0 to 32767.
    void guardarTakesNumbersWithinTheirLimits()
    {
        // Client 1 has no profile, so the window opens already editing, with Guardar and Cancelar
        // offered and the zone and list buttons enabled.
        openFor(1);
        QCOMPARE(enabledCommands(w), u"Guardar Buscar Actualizar Cancelar Cerrar"_s);
        QVERIFY(c(u"chkZonas"_s)->isEnabled() && c(u"cmdRightOne_1"_s)->isEnabled());
        auto *tabs = c<QTabWidget>(u"sstApartamentos"_s);
        // The bare save is refused and switches the tabs to index 1.
        press(u"Guardar"_s);
        QCOMPARE(tabs->currentIndex(), 1);
        // Two more refusals follow, after business type only and after currency and lowest price,
        // giving three kRequired in all; the highest price is typed last, unsaved, with a dot for
        // thousands and a comma for decimals.
        act(w, u"dtcTiposNegocios=Venta|Guardar|dtcMonedas=U$S|txtPrecioDesde=0|Guardar|txtPrecioHasta=1.500,5"_s);
        QCOMPARE(dialogs().messages(), QStringList(3, kRequired));
        dialogs().clear();
        // Each case saves one bad box, expects its message and the tab holding that box, then puts
        // the box's earlier text back so the next case fails only on its own box; for example
        // "txtDormitorios=2,5" is refused as not whole.
        for (auto [step, message] : {std::pair{"txtPrecioDesde=mucho", kBadPrice}, {"txtPrecioDesde=-0,01", kNegative},
                                     {"txtPrecioHasta=-1", kNegative}, {"txtDormitorios=2,5", kBadRooms},
                                     {"txtDormitorios=-1", kBadRooms}, {"txtBanios=32768", kBadRooms}, {"txtGarajes=x", kBadRooms}}) {
            const QString box = QString::fromUtf8(step).section(u'=', 0, 0);
            // For example "txtPrecioDesde=0", the text it had before this case.
            const QString kept = box + '=' + c<QLineEdit>(box)->text();
            act(w, QString::fromUtf8(step) + u"|Guardar"_s);
            said(message);
            QVERIFY2(tabs->currentWidget()->isAncestorOf(c(box)), step); // the box to correct is shown
            act(w, kept);
        }
        // Every save so far was refused, so nothing was written for client 1.
        QCOMPARE(env->count(u"INTERESADOS WHERE ClienteId=1"_s), 0);
        // 0 and 32767 are the two ends of the accepted room range.
        act(w, u"txtDormitorios=0|txtBanios=32767|Guardar"_s); // written; no type chosen, so nothing is matched
        QVERIFY(dialogs().messages().isEmpty());
        // Traced: "0" is stored as 0.0, "1.500,5" as 1500.5, and the empty garages box as NULL,
        // shown by coalesce as "-".
        QCOMPARE(env->scalar("SELECT Precio1 || '|' || Precio2 || '|' || Dormitorios || '|' || Banios || '|' || "
                             "coalesce(Garajes, '-') FROM INTERESADOS WHERE ClienteId=1").toString(), u"0.0|1500.5|0|32767|-"_s);
        QCOMPARE(enabledCommands(w), kBrowsing);
        // A saved profile returns the window to the first tab with its boxes locked.
        QVERIFY(tabs->currentIndex() == 0 && !c(u"txtPrecioDesde"_s)->isEnabled() && !c(u"chkZonas"_s)->isEnabled());
        press(u"Editar"_s);
        QCOMPARE(enabledCommands(w), u"Nuevo Guardar Buscar Actualizar Cancelar Cerrar"_s);
        QVERIFY(c(u"txtPrecioDesde"_s)->isEnabled() && !c(u"chkZonas"_s)->isEnabled()); // "Zonas:" as it was
        press(u"Cancelar"_s);
        QCOMPARE(enabledCommands(w), kBrowsing);
    }

    // The statement is built from the controls as they stand, saved or not (the matching's own example);
    // the zones count only while "Zonas:" is ticked; land leaves rooms, garages and comforts out.
    void matchingReadsTheWindow()
    {
        // Client 2's wanted comforts and zones, stored directly instead of through the lists.
        env->exec(u"INSERT INTO BUSCACOMODIDADES (ClienteId, ComodidadId) VALUES (2, 4), (2, 7)"_s);
        env->exec(u"INSERT INTO BUSCAZONAS (ZonaId, ClienteId) VALUES (3, 2), (9, 2)"_s);
        openFor(2);
        // Edited and not saved: the statement below must still carry rent, 900, 3 bedrooms and the
        // garage.
        act(w, u"Editar|dtcTiposNegocios=Alquiler|txtPrecioDesde=900|txtDormitorios=3|txtGarajes=1"_s);
        tick(u"chkFields_10"_s); // "Cochera"
        tick(u"chkFields_9"_s);  // "Duplex": not matched
        // %1 marks where the zones clause goes; comforts come as one IN subquery each, in id
        // order, and garages typed as 1 give "GARAJES > 0".
        const QString example = u"SELECT * FROM CASAS WHERE TIPOINMID=1 AND INMUEBLEID NOT IN( SELECT INMUEBLEID FROM "
            "CASASARCHIVO) AND INMUEBLEID IN( SELECT INMUEBLEID FROM CASASCOMODIDADESSERVICIOS WHERE TIPCOMSER='C' AND "
            "COMSERID=4) AND INMUEBLEID IN( SELECT INMUEBLEID FROM CASASCOMODIDADESSERVICIOS WHERE TIPCOMSER='C' AND "
            "COMSERID=7)%1 AND TIPONEGID=2 AND PRECIO>=900 AND DORMITORIOS=3 AND GARAJES > 0 AND COCHERA=TRUE"_s;
        // The zones are stored, but while "Zonas:" is unticked arg(QString()) leaves no clause.
        QCOMPARE(statement(), example.arg(QString())); // zones listed, "Zonas:" not ticked
        act(w, u"dtcDepartamentos=Norte"_s);     // offers "Zonas:"
        tick(u"chkZonas"_s);
        // Guardar also runs the matching, so the same no-match message follows it, now with the
        // ticked zones after the comforts.
        QCOMPARE(statement(u"Guardar"_s), example.arg(u" AND ZONAID IN(3,9)"_s));

        // Land is type 6 in TERRENOS; comforts, rooms, garages and car port drop out, but the
        // still-ticked zones stay.
        act(w, u"Editar|dtcTipoInm=Terreno"_s);
        // The same price cases as the statement's own price table: 0 or empty means not asked, a
        // negative lowest drops the whole price clause, and "1500,50" with " 150.000 " reads as
        // 1500.5 and 150000.
        for (auto [desde, hasta, clause] : {std::tuple{"100", "2000", " AND PRECIO BETWEEN 100 AND 2000"}, {"900", "0", " AND PRECIO>=900"},
                                            {"0", "500", " AND PRECIO<=500"}, {"", "500", " AND PRECIO<=500"}, {"0", "0", ""},
                                            {"-1", "1000", ""}, {"1500,50", " 150.000 ", " AND PRECIO BETWEEN 1500.5 AND 150000"}}) {
            // Both boxes are written each time so no case inherits an earlier one's price.
            act(w, u"txtPrecioDesde=%1|txtPrecioHasta=%2"_s.arg(QString::fromUtf8(desde), QString::fromUtf8(hasta)));
            QCOMPARE(statement(), u"SELECT * FROM TERRENOS WHERE TIPOINMID=6 AND INMUEBLEID NOT IN( SELECT INMUEBLEID FROM "
                                  "TERRENOSARCHIVO) AND ZONAID IN(3,9) AND TIPONEGID=2"_s + QString::fromUtf8(clause));
        }
    }

    // Counted on the listings stored: archived ones and those of another type or business never match; the
    // matches are handed to the editor of their type.
    void matchingCountsAndHandsOver()
    {
        // Five houses priced 100: C1 to C3 type 1 sale, C4 type 1 rent, CB5 type 2 sale; the last
        // value is Cochera.
        for (auto [codigo, tipo, neg, cochera] : {std::tuple{"C1", 1, 1, 1}, {"C2", 1, 1, 0}, {"C3", 1, 1, 1}, {"C4", 1, 2, 1},
                                                  {"CB5", 2, 1, 1}})
            env->exec(u"INSERT INTO CASAS (Codigo, TipoInmId, TipoNegId, Precio, Cochera) VALUES (?, ?, ?, 100, ?)"_s,
                      {QString::fromLatin1(codigo), tipo, neg, cochera});
        env->exec(u"INSERT INTO CASASARCHIVO (InmuebleId, CausArchId) SELECT InmuebleId, 1 FROM CASAS WHERE Codigo='C3'"_s);
        // Client 2's profile is type 1 sale with no prices, so C1 and C2 match; C3 is archived, C4
        // is rent and CB5 another type.
        openFor(2);
        // The answer is scripted before the press; No to "see them now" keeps the editor closed.
        dialogs().answerMessage(Msg::No);
        press(u"Buscar"_s);
        said(found(2), u"Coincidencias"_s);
        press(u"Editar"_s);
        // With the car port asked, C2 (Cochera 0) no longer matches.
        tick(u"chkFields_10"_s); // "Cochera": a ticked box reads as the database's TRUE
        dialogs().answerMessage(Msg::No);
        press(u"Buscar"_s);
        said(found(1), u"Coincidencias"_s);
        dialogs().answerMessage(Msg::Yes);
        // Changing to Casa BHU (type 2) leaves CB5 as the one match, which Yes hands to the BHU
        // editor with tipoinm 2, while the plain house editor stays closed.
        act(w, u"dtcTipoInm=Casa BHU|Buscar"_s);
        auto *editor = Windows::findAs<ListingEditor>(u"frmMantCasasBHU"_s);
        QVERIFY(editor && editor->isVisible() && editor->tipoinm() == 2 && !Windows::find(u"frmMantCasas"_s));
        QCOMPARE(columnValues(child<DataControl>(editor, u"adcCasas"_s), u"Codigo"_s), QStringList{u"CB5"_s});
    }

    // The other messages, by text and title, through a user's session.
    void messages()
    {
        // Opened directly, so no client is bound yet.
        w = Windows::show(u"frmMantInteresados"_s);
        QCOMPARE(enabledCommands(w), kBrowsing);
        press(u"Nuevo"_s); // before a client is chosen
        said(u"Seleccione primero un cliente"_s, u"Atención"_s);
        // Closed so openFor finds the window newly bound to client 2.
        w->close();

        openFor(2);
        act(w, u"Editar|dtcTipoInm=Chacra|Buscar"_s); // a type of the office's own
        said(u"Debe seleccionar el tipo de inmueble"_s);
        QCOMPARE(c<QTabWidget>(u"sstApartamentos"_s)->currentIndex(), 0);
        // The search checks numbers as Guardar does, before building any statement.
        act(w, u"dtcTipoInm=Casa|txtPrecioHasta=mil|Buscar"_s);
        said(kBadPrice);
        act(w, u"txtPrecioHasta=|txtBanios=1,5|Buscar"_s);
        said(kBadRooms);
        press(u"Nuevo"_s); // would drop the edit
        said(u"Guarde o cancele los cambios antes de continuar."_s, u"Atención"_s);
        // No to discarding keeps client 2's unsaved edit in the same window, which the lists and
        // the deletion below rely on.
        dialogs().answerMessage(Msg::No);
        openFor(1);
        said(u"Hay cambios sin guardar. ¿Desea descartarlos?"_s, u"Atención"_s);

        // The wanted lists: an item already chosen, a removal asked first, a zone to remove chosen first.
        for (auto [list, rows, column, id, already, question] :
             {std::tuple{"1", "Comodidades", "ComodidadId", 4, "La comodidad seleccionada ya fue agregada",
                         "Confirma que desea quitar la comodidad Estufa ?"},
              {"0", "Servicios", "ServicioId", 2, "El servicio seleccionado ya fue agregado",
               "Confirma que desea quitar el servicio Cable ?"}}) {
            pick(u"adc"_s + rows, column, id);
            for (int i = 0; i < 2; ++i)
                c<QPushButton>(u"cmdRightOne_"_s + list)->click();
            said(QString::fromUtf8(already), u"Atención"_s);
            dialogs().answerMessage(Msg::No);
            c<QPushButton>(u"cmdLeftOne_"_s + list)->click();
            said(QString::fromUtf8(question));
        }
        // Choosing a department is what makes "Zonas:" available.
        act(w, u"dtcDepartamentos=Norte"_s);
        tick(u"chkZonas"_s);
        c<QPushButton>(u"cmdQuitarZona"_s)->click();
        said(u"Seleccione primero una Zona"_s, u"Atención"_s);
        pick(u"adcZonas"_s, u"ZonaId"_s, 3);
        for (int i = 0; i < 2; ++i)
            c<QPushButton>(u"cmdAgregarZona"_s)->click();
        said(u"La zona ya esta agregada a la lista"_s, u"Atención"_s);
        press(u"Cancelar"_s); // what the lists wrote stays
        // Traced: zone 3 is the one zone added; the cross join of one comfort row (4) and one
        // service row (2) concatenates to "42", giving "3/42".
        QCOMPARE(env->scalar("SELECT group_concat(ZonaId) || '/' || (SELECT group_concat(ComodidadId || ServicioId) FROM "
                             "BUSCACOMODIDADES, BUSCASERVICIOS) FROM BUSCAZONAS WHERE ClienteId=2").toString(), u"3/42"_s);

        // A second profile, so after client 2's deletion exactly client 1's remains.
        env->exec(u"INSERT INTO INTERESADOS (ClienteId, TipoNegId) VALUES (1, 1)"_s);
        dialogs().answerMessage(Msg::No);
        // No to the confirmation leaves the profile in place.
        press(u"Eliminar"_s);
        said(u"Confirma que desea eliminar el perfil de interés de este cliente ?"_s, u"Atención"_s);
        dialogs().answerMessage(Msg::Yes);
        press(u"Eliminar"_s);
        QCOMPARE(dialogs().messages().last(), u"El perfil de interés ha sido eliminado con éxito"_s);
        // The success message is the only one here shown without a title.
        QCOMPARE(dialogs().calls.last().title, QString());
        QCOMPARE(env->scalar("SELECT group_concat(ClienteId) FROM INTERESADOS").toString(), u"1"_s);
    }
};

VARNOQUE_TEST_MAIN(TestInterestWindow)
#include "test_interestwindow.moc"
