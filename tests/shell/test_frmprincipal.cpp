#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "clients/frmmantclientes.h"
#include "platform/appinfo.h"
#include "platform/bound.h"
#include "platform/datacontrol.h"
#include "platform/datagrid.h"
#include "platform/windows.h"
#include "platform/contracts/listingtypechooser.h"
#include "search/frmbusquedapropiedades.h"
#include "shell/frmprincipal.h"
#include "support/testenv.h"

namespace {

// A modal window that closes as soon as it shows, so that a menu item opening it cannot hang the test.
class DialogoQueSeCierra : public QDialog {
protected:
    void showEvent(QShowEvent *e) override
    {
        QDialog::showEvent(e);
        QTimer::singleShot(0, this, &QDialog::reject);
    }
};

QStringList columna(DataControl *dc, const char *campo)
{
    QStringList valores;
    if (const Recordset *rs = dc->recordsetOrNull())
        for (int fila = 0; fila < rs->RecordCount(); ++fila)
            valores << rs->valueAt(fila, rs->fieldIndex(QLatin1String(campo))).toString();
    return valores;
}

QString apellidoActual(DataControl *dc)
{
    const Recordset *rs = dc->recordsetOrNull();
    return rs && rs->hasCurrentRow() ? dc->value(QStringLiteral("Apellido")).toString() : QString();
}

} // namespace

// The main window, and the visits register on its "Mis Interesados" tab.
class TestFrmPrincipal : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
    frmPrincipal *w = nullptr;
    int salidas = 0;
    qlonglong ana = 0, bea = 0, casa = 0; // the visits' interested clients and their house

    template <class T = DataControl> T *c(const char *nombre)
    {
        T *t = w->findChild<T *>(QLatin1String(nombre));
        if (!t)
            qFatal("missing control %s", nombre);
        return t;
    }
    QPushButton *b(const char *nombre) { return c<QPushButton>(nombre); }
    QString texto(const char *nombre) { return c<QLineEdit>(nombre)->text(); }
    QString etiqueta(const char *nombre) { return c<QLabel>(nombre)->text(); }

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
        env->exec(QStringLiteral("INSERT INTO %1 (Codigo, TipoInmId, ClienteId) VALUES (?, 1, ?)").arg(tabla),
                  {codigo, dueno});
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

    // Visits register.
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
        for (const char *modal : {"frmOpciones", "frmAcercaDe"})
            Windows::registerFactory(QLatin1String(modal), [] { return new DialogoQueSeCierra; });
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
        c<QAction>("mnuAyudaSitioWeb")->trigger(); // the address the about box shows
        QCOMPARE(env->dialogs().calls.size(), 1);
        QCOMPARE(env->dialogs().calls.first().kind, DialogCall::OpenWithDesktop);
        QCOMPARE(env->dialogs().calls.first().text, AppInfo::webSite());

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
        QCOMPARE(Windows::findAs<frmMantClientes>(), clientes);
        QCOMPARE(clientes->state(), EditorWindow::State::Adding);
        env->dialogs().answerMessage(Msg::Yes);
        c<QAction>("mnuArchivoSalir")->trigger();
        QCOMPARE(salidas, 1);
        QVERIFY(!Windows::findAs<frmMantClientes>());
        QCOMPARE(env->dialogs().messages().size(), 2);
    }

    void listsTheEmployeesClientsAndRereadsThemOnActivation()
    {
        abrir();
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(habilitados(), QStringList()); // no interested client to add a visit to
        // Keys in an empty list only change the caption.
        auto *grilla = c<DataGrid>("dtgInteresados");
        QTest::keyClick(grilla, 'a');
        QTest::keyClick(grilla, Qt::Key_Backspace);
        QCOMPARE(grilla->caption(), QStringLiteral("PARA IR A UN INTERESADO DIGITE LAS PRIMERAS LETRAS DEL APELLIDO"));

        cliente(QStringLiteral("Zapata"));
        cliente(QStringLiteral("alvarez"));
        cliente(QStringLiteral("Int"), 2, QStringLiteral("INTERESADOS"));
        // Coming back from another window of the program re-reads the lists, ordered by surname.
        QVERIFY(QTest::qWaitForWindowActive(Windows::show(QStringLiteral("frmMantZonas"))));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(columna(c("adcPropietarios"), "Apellido"), QStringList({"alvarez", "Zapata"}));
        QCOMPARE(columna(c("adcInteresados"), "Apellido"), QStringList({"Int"}));

        // A message box does not leave the window: the current owner stays where it was.
        c("adcPropietarios")->MoveNext();
        QMessageBox aviso(QMessageBox::NoIcon, QString(), QStringLiteral("aviso"), QMessageBox::Ok, w);
        aviso.show();
        aviso.activateWindow();
        QTRY_VERIFY(aviso.windowHandle() && QGuiApplication::focusWindow() == aviso.windowHandle());
        aviso.close();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(apellidoActual(c("adcPropietarios")), QStringLiteral("Zapata"));
    }

    void showsTheCurrentOwnersListingsAndFindsSurnames()
    {
        // Another employee's owner has listings: none of them may show for an employee without owners.
        inmueble(QStringLiteral("C9"), QStringLiteral("CASAS"), cliente(QStringLiteral("Ajeno"), 4));
        abrir();
        QCOMPARE(columna(c("adcPropiedades"), "CODIGO"), QStringList());

        // Each owner has a house and an apartment coded by his surname.
        for (const char *apellido : {"Lopez", "Gomez", "Garcia", "Goyena", "O'Neil", "Otero"}) {
            const qlonglong id = cliente(QLatin1String(apellido));
            for (const char *tabla : {"CASAS", "APTOS"})
                inmueble(QLatin1String(apellido), QLatin1String(tabla), id);
        }
        w->Form_Activate();
        QCOMPARE(columna(c("adcPropiedades"), "CODIGO"), QStringList({"Garcia", "Garcia"}));

        auto *grilla = c<DataGrid>("dtgPropietarios");
        DataControl *propietarios = c("adcPropietarios");

        QTest::keyClick(grilla, 'G');
        QCOMPARE(apellidoActual(propietarios), QStringLiteral("Garcia"));
        QTest::keyClick(grilla, 'o');
        QCOMPARE(apellidoActual(propietarios), QStringLiteral("Gomez"));
        QCOMPARE(grilla->caption(), QStringLiteral("Búsqueda: Go (BackSapce comienza de nuevo)"));
        QCOMPARE(columna(c("adcPropiedades"), "CODIGO"), QStringList({"Gomez", "Gomez"}));

        QTest::keyClick(grilla, Qt::Key_Backspace);
        QCOMPARE(apellidoActual(propietarios), QStringLiteral("Garcia"));
        QCOMPARE(grilla->caption(), QStringLiteral("PARA IR A UN PROPIETARIO DIGITE LAS PRIMERAS LETRAS DEL APELLIDO"));

        // Past every surname: no current owner, and no listings shown.
        QTest::keyClick(grilla, Qt::Key_Backspace);
        QTest::keyClick(grilla, 'Z');
        QCOMPARE(apellidoActual(propietarios), QString());
        QCOMPARE(columna(c("adcPropiedades"), "CODIGO"), QStringList());
    }

    void browsesCancelsAndDeletesVisits()
    {
        visitantes(3);
        env->exec(QStringLiteral("INSERT INTO VISTAS (ClienteId, Opinion) VALUES (?, 'sola')"), {bea});
        abrir();
        QCOMPARE(etiqueta("lblCantidadVistas"), QStringLiteral("3"));
        QCOMPARE(etiqueta("lblActual"), QStringLiteral("1/3"));
        QVERIFY(c<QCheckBox>("chkCompra")->isChecked());
        b("cmdAnterior")->click();
        verificarMensaje(QStringLiteral("Ya esta en la primera propiedad vista"));
        QCOMPARE(texto("txtOpinion"), QStringLiteral("v1"));
        b("cmdSiguiente")->click();
        b("cmdSiguiente")->click();
        QCOMPARE(texto("txtOpinion"), QStringLiteral("v3"));
        b("cmdSiguiente")->click();
        verificarMensaje(QStringLiteral("Ya esta en la última propiedad vista"));
        QCOMPARE(etiqueta("lblActual"), QStringLiteral("3/3"));

        // "Cancelar" drops what was typed and shows the first visit.
        b("cmdAgregarVista")->click();
        escribir(QStringLiteral("X1"), 2, QStringLiteral("no"));
        b("cmdCancelarVista")->click();
        QCOMPARE(texto("txtOpinion"), QStringLiteral("v1"));
        QVERIFY(!b("cmdGuardarVista")->isEnabled() && !c<QLineEdit>("txtCodigo")->isEnabled());

        b("cmdSiguiente")->click();
        env->dialogs().answerMessage(Msg::No);
        b("cmdEliminarVista")->click();
        verificarMensaje(QStringLiteral("Esta seguro ?"), QStringLiteral("Verifique"));
        QCOMPARE(vistas(QStringLiteral("Opinion")), QStringLiteral("v1;v2;v3;sola"));
        env->dialogs().answerMessage(Msg::Yes);
        b("cmdEliminarVista")->click();
        QCOMPARE(vistas(QStringLiteral("Opinion")), QStringLiteral("v1;v3;sola"));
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
        // A client without visits: nothing to show, only "Nueva" offered.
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
        QCOMPARE(vistas(QStringLiteral("VistaId")), QString());
        QCOMPARE(texto("txtCodigo"), QStringLiteral("Z0")); // the input is still there

        // Stored as typed: a code with spaces and a quote, quotes in the opinion, the chosen day.
        env->dialogs().clear();
        escribir(QStringLiteral(" X'1 "), 2, QStringLiteral("Le gustó l'entrada; dijo 'caro'"));
        c<BoundDatePicker>("dtpFechaVista")->setDate(QDate(2026, 4, 3));
        c<QCheckBox>("chkCompra")->setChecked(true);
        b("cmdGuardarVista")->click();
        QVERIFY(env->dialogs().calls.isEmpty());
        QCOMPARE(vistas(QStringLiteral("Codigo||'|'||InmuebleId||'|'||ClienteId||'|'||Opinion||'|'||Compra||'|'||"
                                       "EmpleadoId||'|'||strftime('%d/%m', Fec_Vista)")),
                 QStringLiteral(" X'1 |%1|%2|Le gustó l'entrada; dijo 'caro'|1|2|03/04").arg(casa).arg(ana));
        QCOMPARE(etiqueta("lblActual"), QStringLiteral("1/1"));
        QCOMPARE(c<BoundDatePicker>("dtpFechaVista")->date(), QDate(2026, 4, 3));
    }

    void editUpdatesTheSameVisitAndKeepsItsDate()
    {
        visitantes(2);
        abrir();
        b("cmdSiguiente")->click();
        b("cmdEditarVista")->click();
        QCOMPARE(c<BoundDatePicker>("dtpFechaVista")->date(), QDate(2026, 1, 15));
        // The entry cannot be moved onto another visit or another client.
        QCOMPARE(habilitados(), QStringList({"cmdEditarVista", "cmdGuardarVista", "cmdCancelarVista"}));
        QVERIFY(!c<DataGrid>("dtgInteresados")->isEnabled());
        c<QLineEdit>("txtOpinion")->setText(QStringLiteral("cambiada"));
        c<QCheckBox>("chkCompra")->setChecked(false);
        w->Form_Activate(); // coming back to the window keeps the entry
        QCOMPARE(texto("txtOpinion"), QStringLiteral("cambiada"));
        b("cmdGuardarVista")->click();

        QCOMPARE(vistas(QStringLiteral("Opinion||Compra||strftime('%d/%m', Fec_Vista)")),
                 QStringLiteral("v1115/01;cambiada015/01"));
        // After a save the first visit of the list is shown.
        QCOMPARE(etiqueta("lblActual"), QStringLiteral("1/2"));
        QVERIFY(c<DataGrid>("dtgInteresados")->isEnabled());
    }
};

VARNOQUE_TEST_MAIN(TestFrmPrincipal)
#include "test_frmprincipal.moc"
