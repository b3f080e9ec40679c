/*
 * Drives the visits register of the main window through its named child controls and checks the
 * results. Each test runs against a database rebuilt by init(), and the checks cover labels,
 * enabled buttons, recorded dialogs and rows of VISTAS. The helpers add interested clients of
 * employee 2 and one property per table, log in at a given access level and find controls by
 * object name. A test adds its rows with vista() and only then calls abrir(), which loads the
 * window. Any answer to a question has to be queued before the click that asks it.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "platform/bound.h"
#include "platform/datacontrol.h"
#include "platform/datagrid.h"
#include "platform/windows.h"
#include "shell/frmprincipal.h"
#include "shell/visitas.h"
#include "support/testenv.h"

// The visits register on the "Mis Interesados" tab of the main window.
class TestVisitas : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
    qlonglong ana = 0, bea = 0;      // interested clients of employee 2
    // Property ids returned by inmueble(). casa and apto share the code X1, which lets the tests
    // check which table the code lookup searches first.
    qlonglong casa = 0, apto = 0, terreno = 0, local = 0;
    // Set by abrir(). It is null until a test opens the window, so c(), b() and habilitados() work
    // only after that call.
    frmPrincipal *w = nullptr;

    // Finds a control by object name anywhere under the main window. A missing name stops the
    // whole run with qFatal instead of failing a single test, because every later step would
    // dereference the pointer.
    template <class T> T *c(const char *nombre)
    {
        T *t = w->findChild<T *>(QLatin1String(nombre));
        if (!t)
            qFatal("missing control %s", nombre);
        return t;
    }
    QPushButton *b(const char *nombre) { return c<QPushButton>(nombre); }
    // Adds a client assigned to employee 2 and marks it as interested. The new id is read back as
    // max(ClienteId) on the same connection.
    qlonglong interesado(const QString &apellido)
    {
        env->exec(QStringLiteral("INSERT INTO CLIENTES (Apellido, Nombre, EmpleadoId) VALUES (?, 'N', 2)"), {apellido});
        const qlonglong id = env->scalar(QStringLiteral("SELECT max(ClienteId) FROM CLIENTES")).toLongLong();
        env->exec(QStringLiteral("INSERT INTO INTERESADOS (ClienteId) VALUES (?)"), {id});
        return id;
    }
    // Adds a property with this code to the named property table and returns max(InmuebleId) of
    // that table. The table name is pasted into the SQL, while the code is bound as a parameter.
    qlonglong inmueble(const QString &tabla, const QString &codigo)
    {
        env->exec(QStringLiteral("INSERT INTO %1 (Codigo, TipoInmId) VALUES (?, 1)").arg(tabla), {codigo});
        return env->scalar(QStringLiteral("SELECT max(InmuebleId) FROM %1").arg(tabla)).toLongLong();
    }
    // Records a visit by cliente on a fixed day, not bought and shown by employee 2. InmuebleId is
    // always casa, whatever codigo is stored as text.
    void vista(qlonglong cliente, const QString &codigo, const QString &opinion)
    {
        env->exec(QStringLiteral("INSERT INTO VISTAS (Codigo, InmuebleId, ClienteId, Fec_Vista, Opinion, Compra, EmpleadoId)"
                                 " VALUES (?, ?, ?, '2026-01-15', ?, 0, 2)"),
                  {codigo, casa, cliente, opinion});
    }
    // Logs employee 2 in at access level nivel without the login dialog, then runs Form_Activate
    // so the interested-clients grid and the visits of its first row load.
    void abrir(long nivel)
    {
        env->login(QStringLiteral("pedro"), 2, nivel);
        w = qobject_cast<frmPrincipal *>(Windows::instance(QStringLiteral("frmPrincipal")));
        w->Form_Activate();
    }
    int cuantasVistas() { return env->scalar(QStringLiteral("SELECT count(*) FROM VISTAS")).toInt(); }
    // Names of the enabled command buttons, in this fixed order. The access-level test compares
    // this list to its expected list element by element, so the order matters.
    QStringList habilitados()
    {
        QStringList r;
        for (const char *n : {"cmdAgregarVista", "cmdEditarVista", "cmdEliminarVista", "cmdImprimirVista",
                              "cmdGuardarVista", "cmdCancelarVista", "cmdAnterior", "cmdSiguiente"})
            if (b(n)->isEnabled())
                r << QLatin1String(n);
        return r;
    }
    // Fills the entry fields. An invalid QVariant for empleado leaves the employee combo without a
    // selection, which the save-validation test relies on.
    void escribir(const QString &codigo, const QVariant &empleado, const QString &opinion = QString())
    {
        c<QLineEdit>("txtCodigo")->setText(codigo);
        c<DataCombo>("dtcEmpleados")->setBoundText(empleado);
        c<QLineEdit>("txtOpinion")->setText(opinion);
    }

private slots:
    void initTestCase() { env = std::make_unique<TestEnvironment>(); }
    void cleanupTestCase() { env.reset(); }
    // Each test starts from a fresh database holding employee 2, two interested clients and one
    // property per table. The quote in the code L'7 exercises how the lookup builds its SQL, and
    // clearing the dialog record afterwards leaves only the calls made by the test itself.
    void init()
    {
        env->resetDatabase();
        env->exec(QStringLiteral("INSERT INTO EMPLEADOS (EmpleadoId, Usuario, Nombre, Acceso) VALUES (2, 'pedro', 'Pedro', 2)"));
        ana = interesado(QStringLiteral("Ana"));
        bea = interesado(QStringLiteral("Bea"));
        casa = inmueble(QStringLiteral("CASAS"), QStringLiteral("X1"));
        apto = inmueble(QStringLiteral("APTOS"), QStringLiteral("X1"));
        terreno = inmueble(QStringLiteral("TERRENOS"), QStringLiteral("T5"));
        local = inmueble(QStringLiteral("LOCALES"), QStringLiteral("L'7"));
        env->dialogs().clear();
    }

    // The code lookup ignores surrounding blanks, copes with a quote inside the code, returns 0
    // for an unknown code and never shows a dialog.
    void findsACodeInTheRightTable()
    {
        QCOMPARE(RegistroVisitas::BuscarInmuebleId(QStringLiteral("X1")), long(casa)); // houses before apartments
        QCOMPARE(RegistroVisitas::BuscarInmuebleId(QStringLiteral("  T5 ")), long(terreno));
        QCOMPARE(RegistroVisitas::BuscarInmuebleId(QStringLiteral("L'7")), long(local));
        QCOMPARE(RegistroVisitas::BuscarInmuebleId(QStringLiteral("Z0")), 0L);
        QVERIFY(env->dialogs().calls.isEmpty());
    }

    // The first client has three visits and the second has one. The window opens on the first
    // client, so the labels read 3 and 1/3.
    void countsAndNavigation()
    {
        vista(ana, QStringLiteral("X1"), QStringLiteral("primera"));
        vista(ana, QStringLiteral("X1"), QStringLiteral("segunda"));
        vista(ana, QStringLiteral("X1"), QStringLiteral("tercera"));
        vista(bea, QStringLiteral("X1"), QStringLiteral("sola"));
        abrir(5);
        QCOMPARE(c<QLabel>("lblCantidadVistas")->text(), QStringLiteral("3"));
        QCOMPARE(c<QLabel>("lblActual")->text(), QStringLiteral("1/3"));

        // Moving past either end only warns and leaves the position and the fields unchanged.
        b("cmdAnterior")->click();
        QCOMPARE(env->dialogs().lastMessage(), QStringLiteral("Ya esta en la primera propiedad vista"));
        QCOMPARE(env->dialogs().calls.last().title, QStringLiteral("Atención"));
        QCOMPARE(c<QLineEdit>("txtOpinion")->text(), QStringLiteral("primera"));
        b("cmdSiguiente")->click();
        b("cmdSiguiente")->click();
        QCOMPARE(c<QLabel>("lblActual")->text(), QStringLiteral("3/3"));
        QCOMPARE(c<QLineEdit>("txtOpinion")->text(), QStringLiteral("tercera"));
        b("cmdSiguiente")->click();
        QCOMPARE(env->dialogs().lastMessage(), QStringLiteral("Ya esta en la última propiedad vista"));
        QCOMPARE(c<QLabel>("lblActual")->text(), QStringLiteral("3/3"));

        // Moving the clients data control reloads the visits of the next client. With a single
        // visit, both arrows are disabled.
        c<DataControl>("adcInteresados")->MoveNext(); // Bea
        QCOMPARE(c<QLabel>("lblActual")->text(), QStringLiteral("1/1"));
        QCOMPARE(c<QLineEdit>("txtOpinion")->text(), QStringLiteral("sola"));
        QVERIFY(!b("cmdAnterior")->isEnabled() && !b("cmdSiguiente")->isEnabled());
    }

    // Save checks that a code is present, then that an employee is chosen, then that the code
    // exists. Each failure warns, inserts nothing and keeps what was typed.
    void saveChecksInOrderAndWritesNothingOnFailure()
    {
        abrir(5);
        // A client without visits: nothing to show, only "Nueva" offered.
        QCOMPARE(c<QLabel>("lblCantidadVistas")->text(), QStringLiteral("0"));
        // With no visit to show, the date picker falls back to today.
        QCOMPARE(c<BoundDatePicker>("dtpFechaVista")->date(), QDate::currentDate());
        QCOMPARE(habilitados(), QStringList({"cmdAgregarVista"}));
        b("cmdAgregarVista")->click();
        escribir(QString(), QVariant());
        b("cmdGuardarVista")->click();
        QCOMPARE(env->dialogs().lastMessage(), QStringLiteral("El Código del inmueble es requerido."));
        QCOMPARE(env->dialogs().calls.last().title, QStringLiteral("Atención"));
        escribir(QStringLiteral("Z0"), QVariant());
        b("cmdGuardarVista")->click();
        QCOMPARE(env->dialogs().lastMessage(), QStringLiteral("Debe seleccionar el Empleado que mostró la propiedad."));
        escribir(QStringLiteral("Z0"), 2);
        b("cmdGuardarVista")->click();
        QCOMPARE(env->dialogs().lastMessage(), QStringLiteral("El Código del inmueble no es correcto."));
        QCOMPARE(cuantasVistas(), 0);
        QCOMPARE(c<QLineEdit>("txtCodigo")->text(), QStringLiteral("Z0")); // the input is still there
    }

    // The code is stored with its blanks, but the lookup still resolves it to the house. The
    // opinion, which contains quotes and a semicolon, must come back unchanged.
    void newVisitStoresWhatWasTyped()
    {
        abrir(5);
        b("cmdAgregarVista")->click();
        escribir(QStringLiteral(" X1 "), 2, QStringLiteral("Le gustó l'entrada; dijo 'caro'"));
        c<BoundDatePicker>("dtpFechaVista")->setDate(QDate(2026, 4, 3));
        c<QCheckBox>("chkCompra")->setChecked(true);
        b("cmdGuardarVista")->click();
        QVERIFY(env->dialogs().calls.isEmpty());

        QCOMPARE(cuantasVistas(), 1);
        const QString fila = QStringLiteral("SELECT %1 FROM VISTAS");
        QCOMPARE(env->scalar(fila.arg("Codigo")).toString(), QStringLiteral(" X1 "));
        QCOMPARE(env->scalar(fila.arg("InmuebleId")).toLongLong(), casa);
        QCOMPARE(env->scalar(fila.arg("ClienteId")).toLongLong(), ana);
        QCOMPARE(env->scalar(fila.arg("Opinion")).toString(), QStringLiteral("Le gustó l'entrada; dijo 'caro'"));
        QCOMPARE(env->scalar(fila.arg("Compra")).toInt(), 1);
        QCOMPARE(env->scalar(fila.arg("EmpleadoId")).toInt(), 2);
        // Only the day and month are compared, read through strftime from the stored value.
        QCOMPARE(env->scalar(fila.arg("strftime('%d/%m', Fec_Vista)")).toString(), QStringLiteral("03/04"));

        // Read back as the same day.
        QCOMPARE(c<QLabel>("lblActual")->text(), QStringLiteral("1/1"));
        QCOMPARE(c<BoundDatePicker>("dtpFechaVista")->date(), QDate(2026, 4, 3));
    }

    // While the second visit is being edited, adding, moving between visits and the clients grid
    // are all locked. Re-activating the window must not reload the entry, and saving updates that
    // row in place with its original date.
    void editUpdatesTheSameVisitAndKeepsItsDate()
    {
        vista(ana, QStringLiteral("X1"), QStringLiteral("primera"));
        vista(ana, QStringLiteral("X1"), QStringLiteral("segunda"));
        abrir(5);
        b("cmdSiguiente")->click();
        b("cmdEditarVista")->click();
        QCOMPARE(c<BoundDatePicker>("dtpFechaVista")->date(), QDate(2026, 1, 15));
        QVERIFY(!b("cmdAgregarVista")->isEnabled());
        // The entry cannot be moved onto another visit or another client.
        QVERIFY(!b("cmdAnterior")->isEnabled() && !b("cmdSiguiente")->isEnabled());
        QVERIFY(!c<DataGrid>("dtgInteresados")->isEnabled());
        c<QLineEdit>("txtOpinion")->setText(QStringLiteral("cambiada"));
        c<QCheckBox>("chkCompra")->setChecked(true);
        w->Form_Activate(); // coming back to the window keeps the entry
        QCOMPARE(c<QLineEdit>("txtOpinion")->text(), QStringLiteral("cambiada"));
        b("cmdGuardarVista")->click();

        QCOMPARE(cuantasVistas(), 2);
        QCOMPARE(env->scalar(QStringLiteral("SELECT Opinion FROM VISTAS ORDER BY VistaId")).toString(),
                 QStringLiteral("primera"));
        // The last row's Opinion, Compra and day/month are joined into one string: cambiada, then
        // 1, then the unchanged day and month.
        QCOMPARE(env->scalar(QStringLiteral("SELECT Opinion || Compra || strftime('%d/%m', Fec_Vista) FROM VISTAS"
                                            " ORDER BY VistaId DESC")).toString(),
                 QStringLiteral("cambiada115/01"));
        // After a save the first visit of the list is shown.
        QCOMPARE(c<QLabel>("lblActual")->text(), QStringLiteral("1/2"));
        QVERIFY(c<DataGrid>("dtgInteresados")->isEnabled());
    }

    // Runs at access level 2, the lowest level at which the delete command is enabled according to
    // the data rows below.
    void cancelDropsTheEntryAndDeleteAsksFirst()
    {
        vista(ana, QStringLiteral("X1"), QStringLiteral("primera"));
        vista(ana, QStringLiteral("X1"), QStringLiteral("segunda"));
        abrir(2);
        b("cmdAgregarVista")->click();
        escribir(QStringLiteral("T5"), 2, QStringLiteral("no"));
        // Cancel drops the new entry, shows the first visit again and locks the entry fields.
        b("cmdCancelarVista")->click();
        QCOMPARE(c<QLineEdit>("txtOpinion")->text(), QStringLiteral("primera"));
        QVERIFY(!b("cmdGuardarVista")->isEnabled() && !c<QLineEdit>("txtCodigo")->isEnabled());

        b("cmdSiguiente")->click();
        // The answer is queued before the click because the question is asked inside it. A
        // question with nothing queued would fail the test.
        env->dialogs().answerMessage(Msg::No);
        b("cmdEliminarVista")->click();
        QCOMPARE(env->dialogs().lastMessage(), QStringLiteral("Esta seguro ?"));
        QCOMPARE(env->dialogs().calls.last().title, QStringLiteral("Verifique"));
        QCOMPARE(cuantasVistas(), 2);
        env->dialogs().answerMessage(Msg::Yes);
        b("cmdEliminarVista")->click();
        QCOMPARE(env->scalar(QStringLiteral("SELECT group_concat(Opinion) FROM VISTAS")).toString(),
                 QStringLiteral("primera"));
        QCOMPARE(c<QLabel>("lblCantidadVistas")->text(), QStringLiteral("1"));
    }

    // Two visits at position 1/2, so both arrows are enabled. Level 1 adds edit and print to the
    // base set, level 2 adds delete, and save and cancel stay disabled outside an entry.
    void commandsFollowTheAccessLevel_data()
    {
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QStringList>("esperados");
        const QStringList base{"cmdAgregarVista", "cmdAnterior", "cmdSiguiente"};
        QTest::newRow("0") << 0 << base;
        QTest::newRow("1") << 1 << QStringList{"cmdAgregarVista", "cmdEditarVista", "cmdImprimirVista", "cmdAnterior",
                                              "cmdSiguiente"};
        QTest::newRow("2") << 2 << QStringList{"cmdAgregarVista", "cmdEditarVista", "cmdEliminarVista",
                                              "cmdImprimirVista", "cmdAnterior", "cmdSiguiente"};
    }
    void commandsFollowTheAccessLevel()
    {
        QFETCH(int, nivel);
        QFETCH(QStringList, esperados);
        vista(ana, QStringLiteral("X1"), QStringLiteral("primera"));
        vista(ana, QStringLiteral("X1"), QStringLiteral("segunda"));
        abrir(nivel);
        QCOMPARE(habilitados(), esperados);
    }

    // Builds the register on its own, without the main window or any loaded client.
    void nothingToEditBeforeAClientIsLoaded()
    {
        DataControl sinCargar;
        RegistroVisitas registro(&sinCargar);
        for (const char *n : {"cmdAgregarVista", "cmdEditarVista", "cmdEliminarVista", "cmdImprimirVista",
                              "cmdGuardarVista"})
            QVERIFY2(!registro.findChild<QPushButton *>(QLatin1String(n))->isEnabled(), n);
    }
};

// Expands to QTEST_MAIN. The .moc include is needed because the Q_OBJECT class is declared in this
// source file.
VARNOQUE_TEST_MAIN(TestVisitas)
#include "test_visitas.moc"
