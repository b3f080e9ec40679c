#include "support/ui.h"

#include "platform/contracts/listingeditor.h"
#include "platform/contracts/listingfamily.h"
#include "platform/hourglass.h"

// The interest window: enabling, "Guardar", the wanted lists, the count messages.
class TestInterestWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
    QWidget *w = nullptr;

    template <class T = QWidget> T *c(const char *name) { return child<T>(w, name); }
    QPushButton *cmd(int i) { return child<QPushButton>(w, QStringLiteral("cmdMenu_%1").arg(i)); }
    BoundTextBox *box(const char *name) { return c<BoundTextBox>(name); }
    DataCombo *combo(const char *name) { return c<DataCombo>(name); }
    ScriptedDialogs &dialogs() { return env->dialogs(); }

    // As a user opens it: "Busca" on the client's row of the client editor.
    void openFor(int clienteId)
    {
        QWidget *clientes = Windows::show(QStringLiteral("frmMantClientes"));
        moveToRow(child<DataControl>(clientes, "adcClientes"), QStringLiteral("ClienteId"), clienteId);
        child<QPushButton>(clientes, "cmdMenu_7")->click();
        w = Windows::find(QStringLiteral("frmMantInteresados"));
    }
    void pick(const char *control, const char *column, int id) { moveToRow(c<DataControl>(control), column, id); }
    void addProfile(int cliente, int tipo)
    {
        env->exec(QStringLiteral("INSERT INTO INTERESADOS (ClienteId, TipoInmId, TipoNegId, Moneda, Precio1, Precio2)"
                                 " VALUES (?, ?, 1, 'U$S', 0, 0)"), {cliente, tipo});
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        env->login(QStringLiteral("Admin"), 1, 5);
        for (const char *sql : {"INSERT INTO CLIENTES (ClienteId, Apellido) VALUES (1, 'Uno'), (2, 'Dos')",
                                "INSERT INTO TIPONEG (TipoNegId, Descripcion) VALUES (1, 'Venta'), (2, 'Alquiler')",
                                "INSERT INTO MONEDAS (Descripcion) VALUES ('U$S')",
                                "INSERT INTO TIPOINM (TipoInmId, Descripcion, IgualQue) VALUES (7, 'Chacra', 1)",
                                "INSERT INTO COMODIDADES (ComodidadId, Descripcion) VALUES (4, 'Estufa'), (7, 'Parrillero')",
                                "INSERT INTO SERVICIOS (ServicioId, Descripcion) VALUES (2, 'Cable')",
                                "INSERT INTO DEPARTAMENTOS (DepartamentoId, Descripcion) VALUES (1, 'Norte'), (2, 'Sur')",
                                "INSERT INTO ZONAS (ZonaId, Descripcion, DepartamentoId) VALUES (3, 'Centro', 1), (9, 'Puerto', 2)"})
            env->exec(QString::fromLatin1(sql));
    }
    void cleanup()
    {
        w = nullptr;
        env.reset();
    }

    void enablingAndGuardarInOrder()
    {
        w = Windows::show(QStringLiteral("frmMantInteresados"));
        for (const char *name : {"txtPrecioDesde", "chkFields_0", "chkZonas", "cmdAgregarZona", "cmdRightOne_1", "cmdMenu_2"})
            QVERIFY2(!c(name)->isEnabled(), name);
        // Before the opener sets clienteid nothing is written for anybody.
        combo("dtcDepartamentos")->setBoundText(1);
        c<QCheckBox>("chkZonas")->click();
        c<QPushButton>("cmdAgregarZona")->click();
        cmd(0)->click();
        QCOMPARE(env->count("BUSCAZONAS") + env->count("INTERESADOS"), 0);
        dialogs().clear();
        w->close();

        openFor(1); // no profile: one is begun for this client
        QCOMPARE(c<DataControl>("adcInteresados")->editMode(), DataControl::adEditAdd);
        QVERIFY(c("txtPrecioDesde")->isEnabled() && c("chkZonas")->isEnabled());
        QVERIFY(!cmd(0)->isEnabled() && !cmd(7)->isEnabled() && cmd(2)->isEnabled());

        // Business type first, shown on its tab; then currency; then both prices; a price must be a number.
        BoundTextBox *desde = box("txtPrecioDesde");
        cmd(2)->click();
        QCOMPARE(c<QTabWidget>("sstApartamentos")->currentIndex(), 1);
        combo("dtcTiposNegocios")->setBoundText(1);
        cmd(2)->click();
        combo("dtcMonedas")->setBoundText(QStringLiteral("U$S"));
        desde->setText(QStringLiteral("100"));
        cmd(2)->click();
        QCOMPARE(dialogs().messages(), QStringList(3, QStringLiteral("Los datos en rojo son requeridos.")));
        box("txtPrecioHasta")->setText(QStringLiteral("mucho"));
        box("txtDormitorios")->setText(QStringLiteral("2"));
        cmd(2)->click();
        QCOMPARE(dialogs().messages().size(), 4);
        box("txtPrecioHasta")->setText(QStringLiteral("-5"));
        cmd(2)->click();
        QCOMPARE(dialogs().lastMessage(), QStringLiteral("Los precios no pueden ser negativos."));
        QCOMPARE(env->count("INTERESADOS"), 0);

        box("txtPrecioHasta")->setText(QStringLiteral("1.500,5"));
        cmd(2)->click(); // written; no type chosen, so the matching says nothing
        QCOMPARE(dialogs().messages().size(), 5);
        QCOMPARE(env->scalar("SELECT Precio2 || '|' || Dormitorios || '|' || coalesce(Garajes, 'nulo') FROM INTERESADOS"
                             " WHERE ClienteId=1").toString(), QStringLiteral("1500.5|2|nulo"));
        QVERIFY(!desde->isEnabled() && cmd(0)->isEnabled() && cmd(7)->isEnabled() && !cmd(2)->isEnabled());

        cmd(1)->click();
        desde->setText(QStringLiteral("50,5"));
        cmd(0)->click(); // beginning another profile would drop the edit: refused
        QCOMPARE(dialogs().lastMessage(), QStringLiteral("Guarde o cancele los cambios antes de continuar."));
        QCOMPARE(desde->text(), QStringLiteral("50,5"));
        cmd(2)->click(); // the stored row, empty columns and all, is found and changed
        QCOMPARE(dialogs().messages().size(), 6);
        QCOMPARE(env->scalar("SELECT Precio1 FROM INTERESADOS").toDouble(), 50.5);
    }

    // The window stays open between clients: another client's "Busca" does not drop a profile being typed.
    void switchingClientsAsksFirst()
    {
        openFor(1);
        box("txtPrecioDesde")->setText(QStringLiteral("100"));
        dialogs().answerMessage(Msg::No);
        openFor(2);
        QCOMPARE(dialogs().lastMessage(), QStringLiteral("Hay cambios sin guardar. ¿Desea descartarlos?"));
        QCOMPARE(w->property("clienteid").toInt(), 1);
        QCOMPARE(box("txtPrecioDesde")->text(), QStringLiteral("100"));
        dialogs().answerMessage(Msg::Yes);
        openFor(2);
        QCOMPARE(w->property("clienteid").toInt(), 2);
        QCOMPARE(env->count("INTERESADOS"), 0);
    }

    // A saved profile counts its matches and hands them to the editor of the type; "Clientes" counts what
    // the values shown ask for, saved or not.
    void matchingCountsAndHandsOver()
    {
        for (auto [codigo, tipo] : {std::pair{"CB1", 2}, {"CB2", 2}, {"C3", 1}})
            env->exec(QStringLiteral("INSERT INTO CASAS (Codigo, TipoInmId, TipoNegId, Precio) VALUES (?, ?, 1, 100)"),
                      {QString::fromLatin1(codigo), tipo});
        addProfile(1, 2);
        openFor(1);
        cmd(1)->click();
        box("txtPrecioDesde")->setText(QStringLiteral("50"));
        dialogs().answerMessage(Msg::Yes);
        cmd(2)->click();
        QCOMPARE(dialogs().lastMessage(), QStringLiteral("Se ha encontrado 2 propiedades que se ajustan a las preferencias "
                                                         "de este cliente. ¿ Desea verlas ahora ?"));
        QCOMPARE(dialogs().calls.last().title, QStringLiteral("Coincidencias"));
        const ListingFamily *bhu = ListingFamilies::forType(2);
        auto *editor = Windows::findAs<ListingEditor>(bhu->editor);
        QVERIFY(editor && editor->isVisible() && editor->tipoinm() == 2);
        QCOMPARE(columnValues(child<DataControl>(editor, bhu->dataControl), "Codigo"), QStringList({"CB1", "CB2"}));
        Windows::unload(bhu->editor);

        cmd(1)->click();
        box("txtPrecioDesde")->setText(QStringLiteral("200"));
        cmd(4)->click();
        QCOMPARE(dialogs().lastMessage(),
                 QStringLiteral("Por el momento no hay propiedades que se ajusten a las preferencias de este cliente."));
        combo("dtcTipoInm")->setBoundText(7);
        cmd(4)->click(); // a user-defined type is not matched
        QCOMPARE(dialogs().lastMessage(), QStringLiteral("Debe seleccionar el tipo de inmueble"));
        QVERIFY(!Hourglass::isShowing() && !Windows::find(bhu->editor));
    }

    // The wanted comforts and zones are this client's rows, written as they are added or removed.
    void wantedComfortsAndZones()
    {
        addProfile(1, 1);
        env->exec(QStringLiteral("INSERT INTO BUSCACOMODIDADES (ClienteId, ComodidadId) VALUES (2, 4)"));
        env->exec(QStringLiteral("INSERT INTO BUSCAZONAS (ZonaId, ClienteId) VALUES (3, 2)"));
        openFor(1);
        // The window stays open between clients: a department added meanwhile is offered by an edit.
        env->exec(QStringLiteral("INSERT INTO DEPARTAMENTOS (DepartamentoId, Descripcion) VALUES (5, 'Este')"));
        cmd(1)->click();
        QVERIFY(combo("dtcDepartamentos")->findText(QStringLiteral("Este")) >= 0);
        auto *add = c<QPushButton>("cmdRightOne_1");
        auto *remove = c<QPushButton>("cmdLeftOne_1");
        pick("adcComodidades", "ComodidadId", 4);
        add->click();
        pick("adcComodidades", "ComodidadId", 7);
        add->click();
        pick("adcComodidades", "ComodidadId", 4);
        pick("rsComodidadesSeleccionadas", "ComodidadId", 7);
        add->click(); // already there, though another row is picked on the right
        QCOMPARE(dialogs().messages(), QStringList{QStringLiteral("La comodidad seleccionada ya fue agregada")});
        pick("rsComodidadesSeleccionadas", "ComodidadId", 4);
        dialogs().answerMessage(Msg::Yes);
        remove->click();
        QCOMPARE(env->scalar("SELECT group_concat(ClienteId || ':' || ComodidadId) FROM BUSCACOMODIDADES").toString(),
                 QStringLiteral("2:4,1:7"));

        auto *zonas = c<QCheckBox>("chkZonas");
        auto *agregar = c<QPushButton>("cmdAgregarZona");
        auto *quitar = c<QPushButton>("cmdQuitarZona");
        combo("dtcDepartamentos")->setBoundText(2);
        QCOMPARE(c<DataControl>("adcZonas")->recordset().RecordCount(), 1);
        combo("dtcDepartamentos")->setBoundText(QVariant());
        zonas->click();
        quitar->click();
        QCOMPARE(dialogs().lastMessage(), QStringLiteral("Seleccione primero una Zona"));
        pick("adcZonas", "ZonaId", 3);
        agregar->click();
        agregar->click();
        QCOMPARE(dialogs().lastMessage(), QStringLiteral("La zona ya esta agregada a la lista"));
        pick("adcZonas", "ZonaId", 9);
        agregar->click();
        pick("rsZonasSeleccionadas", "ZonaId", 3);
        quitar->click();
        QCOMPARE(env->scalar("SELECT group_concat(ClienteId || ':' || ZonaId) FROM BUSCAZONAS").toString(),
                 QStringLiteral("2:3,1:9"));
        cmd(6)->click(); // "Cancelar" keeps what the lists wrote
        QCOMPARE(env->count("BUSCAZONAS"), 2);
        zonas->click();
        QVERIFY(!agregar->isEnabled());
    }

    void eliminarDeletesOnlyThisProfile()
    {
        addProfile(1, 1);
        addProfile(2, 1);
        openFor(1);
        dialogs().answerMessage(Msg::No);
        cmd(7)->click();
        QCOMPARE(dialogs().calls.last().title, QStringLiteral("Atención"));
        QCOMPARE(env->count("INTERESADOS"), 2);
        dialogs().answerMessage(Msg::Yes);
        cmd(7)->click();
        QCOMPARE(env->count("INTERESADOS WHERE ClienteId=2"), 1);
        QCOMPARE(env->count("INTERESADOS"), 1);
        QVERIFY(dialogs().lastMessage().contains(QStringLiteral("eliminado")));
        const int shown = dialogs().messages().size();
        cmd(7)->click(); // no row left: nothing
        cmd(1)->click();
        QCOMPARE(dialogs().messages().size(), shown);
    }
};

VARNOQUE_TEST_MAIN(TestInterestWindow)
#include "test_interestwindow.moc"
