#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTimer>

#include "clients/frmmantclientes.h"
#include "platform/contracts/listingtypechooser.h"
#include "search/frmbusquedapropiedades.h"
#include "shell/frmprincipal.h"
#include "support/ui.h"

// The main window, and the visits register on its "Mis Interesados" tab.
class TestFrmPrincipal : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
    frmPrincipal *w = nullptr;
    int salidas = 0;
    qlonglong ana = 0, bea = 0, casa = 0; // the visits' interested clients and their house

    template <class T = DataControl> T *c(const char *nombre) { return child<T>(w, nombre); }
    QPushButton *b(const char *nombre) { return c<QPushButton>(nombre); }
    QString texto(const char *nombre) { return c<QLineEdit>(nombre)->text(); }
    QString etiqueta(const char *nombre) { return c<QLabel>(nombre)->text(); }
    QStringList lista(const char *datos, const char *campo) { return columnValues(c(datos), campo); }
    QString propietario()
    {
        return c("adcPropietarios")->recordset().hasCurrentRow() ? c("adcPropietarios")->value("Apellido").toString() : "";
    }

    qlonglong cliente(const QString &apellido, long empleado = 2, const QString &vinculo = QStringLiteral("PROPIETARIOS"))
    {
        env->exec(QStringLiteral("INSERT INTO CLIENTES (Apellido, EmpleadoId) VALUES (?, ?)"), {apellido, qlonglong(empleado)});
        const qlonglong id = env->scalar(QStringLiteral("SELECT max(ClienteId) FROM CLIENTES")).toLongLong();
        env->exec(QStringLiteral("INSERT INTO %1 (ClienteId) VALUES (?)").arg(vinculo), {id});
        return id;
    }
    // A listing, linked to its owner when one is given.
    qlonglong inmueble(const QString &codigo, const QString &tabla = QStringLiteral("CASAS"), qlonglong dueno = 0)
    {
        env->exec(QStringLiteral("INSERT INTO %1 (Codigo, TipoInmId, ClienteId) VALUES (?, 1, ?)").arg(tabla), {codigo, dueno});
        const qlonglong id = env->scalar(QStringLiteral("SELECT max(InmuebleId) FROM %1").arg(tabla)).toLongLong();
        if (dueno)
            env->exec(QStringLiteral("INSERT INTO PROPIETARIOS VALUES (?, ?)"), {dueno, id});
        return id;
    }
    void abrir(long nivel = 5)
    {
        env->login(QStringLiteral("pedro"), 2, nivel);
        w = qobject_cast<frmPrincipal *>(Windows::instance(QStringLiteral("frmPrincipal")));
        w->Form_Activate();
    }

    // Ana and Bea are interested; Ana visited the house "X'1" (an apartment has the same code).
    void visitantes(int visitasDeAna)
    {
        ana = cliente(QStringLiteral("Ana"), 2, QStringLiteral("INTERESADOS"));
        bea = cliente(QStringLiteral("Bea"), 2, QStringLiteral("INTERESADOS"));
        casa = inmueble(QStringLiteral("X'1"));
        inmueble(QStringLiteral("X'1"), QStringLiteral("APTOS")); // a code is looked up in the houses first
        for (int i = 1; i <= visitasDeAna; ++i)
            env->exec(QStringLiteral("INSERT INTO VISTAS (Codigo, InmuebleId, ClienteId, Fec_Vista, Opinion, Compra,"
                                     " EmpleadoId) VALUES ('X''1', ?, ?, '2026-01-15', ?, 1, 2)"),
                      {casa, ana, QStringLiteral("v%1").arg(i)});
    }
    QString vistas(const QString &campos)
    {
        return env->scalar(QStringLiteral("SELECT group_concat(%1, ';') FROM (SELECT * FROM VISTAS ORDER BY VistaId)")
                               .arg(campos)).toString();
    }
    QStringList habilitados()
    {
        QStringList r;
        for (const char *n : {"cmdAgregarVista", "cmdEditarVista", "cmdEliminarVista", "cmdImprimirVista",
                              "cmdGuardarVista", "cmdCancelarVista", "cmdAnterior", "cmdSiguiente"})
            if (b(n)->isEnabled())
                r << QLatin1String(n);
        return r;
    }
    void escribir(const QString &codigo, const QVariant &empleado, const QString &opinion = QString())
    {
        c<QLineEdit>("txtCodigo")->setText(codigo);
        c<DataCombo>("dtcEmpleados")->setBoundText(empleado);
        c<QLineEdit>("txtOpinion")->setText(opinion);
    }
    void verificarMensaje(const QString &texto, const QString &titulo = QStringLiteral("Atención"))
    {
        QCOMPARE(env->dialogs().lastMessage(), texto);
        QCOMPARE(env->dialogs().calls.last().title, titulo);
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnvironment>();
        frmPrincipal::setSalirHandler([this] { ++salidas; });
        // Modal windows close as soon as they show, so that a menu item opening one cannot hang the test.
        for (const char *modal : {"frmOpciones", "frmAcercaDe"})
            Windows::registerFactory(QLatin1String(modal), [] {
                auto *d = new QDialog;
                QTimer::singleShot(0, d, &QDialog::reject);
                return d;
            });
    }
    void init()
    {
        env->resetDatabase();
        env->exec(QStringLiteral("INSERT INTO EMPLEADOS (EmpleadoId, Usuario, Acceso) VALUES (2, 'pedro', 2)"));
        env->dialogs().clear();
    }
    void cleanupTestCase()
    {
        Windows::unloadAll();
        env.reset();
    }

    void accessLevelGatesMenusAndVisitCommands_data()
    {
        QTest::addColumn<int>("nivel");
        for (int nivel : {0, 1, 2, 3, 4, 5, 6})
            QTest::addRow("nivel %d", nivel) << nivel;
    }
    void accessLevelGatesMenusAndVisitCommands()
    {
        QFETCH(int, nivel);
        visitantes(2);
        abrir(nivel);
        QCOMPARE(c<QAction>("mnuHerramientasDatosBasicos")->isEnabled(), nivel == 5);
        QCOMPARE(c<QAction>("mnuHerramientasOpciones")->isEnabled(), nivel == 5);
        QCOMPARE(c<QAction>("mnuHerramientasEstadisticas")->isEnabled(), nivel == 4);
        QVERIFY(c<QAction>("mnuHerramientasCompetencia")->isEnabled());
        QCOMPARE(w->windowTitle(), QStringLiteral("Menú Principal - Varnoque Gestión Inmobiliaria - Versión: 2.2.0"));
        // A shown visit: "Nueva" always, "Editar" and "Imprimir" above level 0, "Eliminar" above level 1.
        QStringList esperados{"cmdAgregarVista"};
        if (nivel > 0)
            esperados << (nivel > 1 ? QStringList{"cmdEditarVista", "cmdEliminarVista"} : QStringList{"cmdEditarVista"})
                      << "cmdImprimirVista";
        QCOMPARE(habilitados(), esperados << "cmdAnterior" << "cmdSiguiente");
    }

    void menusAndToolbarOpenTheirWindowsAndEnd()
    {
        abrir(5);
        // Every plain item opens a window of its own (real or stand-in), modal ones included.
        const QStringList sinVentana{"mnuArchivoSalir", "mnuAyudaSitioWeb"};
        for (QAction *a : w->findChildren<QAction *>())
            if (a->objectName().startsWith(QLatin1String("mnu")) && !a->menu() && !sinVentana.contains(a->objectName()))
                a->trigger();
        QCoreApplication::processEvents();
        int ventanas = 0;
        for (QWidget *t : QApplication::topLevelWidgets())
            ventanas += t != w && t->objectName().startsWith(QLatin1String("frm"));
        QCOMPARE(ventanas, 17); // "Reportes" shows the chooser again; "Estadísticas" is off at level 5
        QVERIFY(Windows::findAs<frmBusquedaPropiedades>());

        // The chooser's mode is set before each showing.
        auto tipo = [] { return Windows::findAs<ListingTypeChooser>(QStringLiteral("frmSelTipoInm"))->tipo; };
        c<QAction>("mnuArchivoNuevo")->trigger();
        QCOMPARE(tipo(), QStringLiteral("Reporte"));
        c<QAction>("inmuebles")->trigger();
        QCOMPARE(tipo(), QStringLiteral("Mantenimiento"));

        env->dialogs().clear();
        c<QAction>("mnuAyudaSitioWeb")->trigger();
        QVERIFY(env->dialogs().calls.size() == 1 && env->dialogs().calls[0].kind == DialogCall::OpenWithDesktop);

        salidas = 0;
        c<QAction>("mnuArchivoSalir")->trigger();
        c<QAction>("salir")->trigger();
        w->tbrBarraHerramientas_ButtonClick(QStringLiteral("otra"));
        QCOMPARE(salidas, 2);
    }

    // The program ends with its main window, and no typed input goes without asking.
    void closingTheMainWindowEndsTheProgramAskingFirst()
    {
        abrir();
        w->show();
        auto *clientes = Windows::showAs<frmMantClientes>();
        clientes->cmdMenu_Click(0);
        salidas = 0;
        env->dialogs().answerMessage(Msg::No);
        QVERIFY(!w->close());
        QCOMPARE(salidas, 0);
        QCOMPARE(clientes->state(), EditorWindow::State::Adding);
        env->dialogs().answerMessage(Msg::Yes);
        c<QAction>("mnuArchivoSalir")->trigger();
        QCOMPARE(salidas, 1);
        QVERIFY(!Windows::findAs<frmMantClientes>());
        QCOMPARE(env->dialogs().messages().size(), 2);
    }

    // The employee's own clients, read again when the user comes back from another window; the current owner's
    // listings.
    void listsTheEmployeesClientsAndTheCurrentOwnersListings()
    {
        // Another employee's owner has listings: none of them may show for an employee without owners.
        inmueble(QStringLiteral("C9"), QStringLiteral("CASAS"), cliente(QStringLiteral("Ajeno"), 4));
        abrir();
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(lista("adcPropiedades", "CODIGO"), QStringList());
        QCOMPARE(habilitados(), QStringList()); // no interested client to add a visit to

        // Each owner has a house and an apartment coded by his surname.
        for (const char *apellido : {"lopez", "Gomez", "Garcia", "O'Neil"}) {
            const qlonglong id = cliente(QLatin1String(apellido));
            for (const char *tabla : {"CASAS", "APTOS"})
                inmueble(QLatin1String(apellido), QLatin1String(tabla), id);
        }
        cliente(QStringLiteral("Int"), 2, QStringLiteral("INTERESADOS"));
        QVERIFY(QTest::qWaitForWindowActive(Windows::show(QStringLiteral("frmMantZonas"))));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(lista("adcPropietarios", "Apellido"), QStringList({"Garcia", "Gomez", "lopez", "O'Neil"}));
        QCOMPARE(lista("adcInteresados", "Apellido"), QStringList({"Int"}));
        QCOMPARE(lista("adcPropiedades", "CODIGO"), QStringList({"Garcia", "Garcia"}));

        auto *grilla = c<DataGrid>("dtgPropietarios");
        QTest::keyClicks(grilla, "Go");
        QCOMPARE(propietario(), QStringLiteral("Gomez"));
        QCOMPARE(lista("adcPropiedades", "CODIGO"), QStringList({"Gomez", "Gomez"}));
        // Past every surname: no current owner, and no listings shown.
        QTest::keyClick(grilla, Qt::Key_Backspace);
        QTest::keyClick(grilla, 'Z');
        QCOMPARE(propietario(), QString());
        QCOMPARE(lista("adcPropiedades", "CODIGO"), QStringList());
    }

    void browsesEditsCancelsAndDeletesVisits()
    {
        visitantes(3);
        env->exec(QStringLiteral("INSERT INTO VISTAS (ClienteId, Opinion) VALUES (?, 'sola')"), {bea});
        abrir();
        QCOMPARE(etiqueta("lblCantidadVistas"), QStringLiteral("3"));
        QCOMPARE(etiqueta("lblActual"), QStringLiteral("1/3"));
        QVERIFY(c<QCheckBox>("chkCompra")->isChecked());
        b("cmdAnterior")->click();
        verificarMensaje(QStringLiteral("Ya esta en la primera propiedad vista"));
        for (int i = 0; i < 3; ++i)
            b("cmdSiguiente")->click();
        verificarMensaje(QStringLiteral("Ya esta en la última propiedad vista"));
        QCOMPARE(etiqueta("lblActual"), QStringLiteral("3/3"));

        // An edit cannot be moved onto another visit or another client; coming back to the window keeps it.
        b("cmdEditarVista")->click();
        QCOMPARE(habilitados(), QStringList({"cmdEditarVista", "cmdGuardarVista", "cmdCancelarVista"}));
        QVERIFY(!c<DataGrid>("dtgInteresados")->isEnabled());
        c<QLineEdit>("txtOpinion")->setText(QStringLiteral("cambiada"));
        c<QCheckBox>("chkCompra")->setChecked(false);
        w->Form_Activate();
        b("cmdGuardarVista")->click();
        QCOMPARE(vistas(QStringLiteral("Opinion||Compra||strftime('%d/%m', Fec_Vista)")),
                 QStringLiteral("v1115/01;v2115/01;cambiada015/01"));
        QCOMPARE(etiqueta("lblActual"), QStringLiteral("1/3")); // after a save the first visit is shown
        QVERIFY(c<DataGrid>("dtgInteresados")->isEnabled());

        // "Cancelar" drops what was typed and shows the first visit.
        b("cmdSiguiente")->click();
        b("cmdAgregarVista")->click();
        escribir(QStringLiteral("X1"), 2, QStringLiteral("no"));
        b("cmdCancelarVista")->click();
        QCOMPARE(texto("txtOpinion"), QStringLiteral("v1"));
        QVERIFY(!b("cmdGuardarVista")->isEnabled() && !c<QLineEdit>("txtCodigo")->isEnabled());

        b("cmdSiguiente")->click();
        env->dialogs().answerMessage(Msg::No);
        b("cmdEliminarVista")->click();
        verificarMensaje(QStringLiteral("Esta seguro ?"), QStringLiteral("Verifique"));
        env->dialogs().answerMessage(Msg::Yes);
        b("cmdEliminarVista")->click();
        QCOMPARE(vistas(QStringLiteral("Opinion")), QStringLiteral("v1;cambiada;sola"));
        QCOMPARE(etiqueta("lblCantidadVistas"), QStringLiteral("2"));

        c("adcInteresados")->MoveNext(); // Bea
        QCOMPARE(etiqueta("lblActual"), QStringLiteral("1/1"));
        QCOMPARE(texto("txtOpinion"), QStringLiteral("sola"));
        QVERIFY(!b("cmdAnterior")->isEnabled() && !b("cmdSiguiente")->isEnabled());
    }

    void savesANewVisitAfterTheChecksInOrder()
    {
        visitantes(0);
        abrir();
        // A visit is shown by someone: nobody is not offered; an employee added meanwhile is.
        auto *empleados = c<DataCombo>("dtcEmpleados");
        QCOMPARE(empleados->count(), 2);
        env->exec(QStringLiteral("INSERT INTO EMPLEADOS (Usuario, Acceso) VALUES ('luis', 1)"));
        QCOMPARE(etiqueta("lblCantidadVistas"), QStringLiteral("0"));
        QCOMPARE(c<BoundDatePicker>("dtpFechaVista")->date(), QDate::currentDate());
        QCOMPARE(habilitados(), QStringList({"cmdAgregarVista"}));
        b("cmdAgregarVista")->click();
        QCOMPARE(empleados->count(), 3);
        b("cmdGuardarVista")->click();
        verificarMensaje(QStringLiteral("El Código del inmueble es requerido."));
        escribir(QStringLiteral("Z0"), QVariant());
        b("cmdGuardarVista")->click();
        verificarMensaje(QStringLiteral("Debe seleccionar el Empleado que mostró la propiedad."));
        escribir(QStringLiteral("Z0"), 2);
        b("cmdGuardarVista")->click();
        verificarMensaje(QStringLiteral("El Código del inmueble no es correcto."));
        QCOMPARE(env->count("VISTAS"), 0);
        QCOMPARE(texto("txtCodigo"), QStringLiteral("Z0")); // the input is still there

        // Stored as typed: a code in other letters, with spaces and a quote, quotes in the opinion, the chosen day.
        env->dialogs().clear();
        escribir(QStringLiteral(" x'1 "), 2, QStringLiteral("Le gustó l'entrada; dijo 'caro'"));
        QCOMPARE(empleados->currentText(), QStringLiteral("pedro")); // the visits list the login names
        c<BoundDatePicker>("dtpFechaVista")->setDate(QDate(2026, 4, 3));
        c<QCheckBox>("chkCompra")->setChecked(true);
        b("cmdGuardarVista")->click();
        QVERIFY(env->dialogs().calls.isEmpty());
        QCOMPARE(vistas(QStringLiteral("Codigo||'|'||InmuebleId||'|'||ClienteId||'|'||Opinion||'|'||Compra||'|'||"
                                       "EmpleadoId||'|'||strftime('%d/%m', Fec_Vista)")),
                 QStringLiteral(" x'1 |%1|%2|Le gustó l'entrada; dijo 'caro'|1|2|03/04").arg(casa).arg(ana));
        QCOMPARE(etiqueta("lblActual"), QStringLiteral("1/1"));
    }
};

VARNOQUE_TEST_MAIN(TestFrmPrincipal)
#include "test_frmprincipal.moc"
