#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "platform/datacontrol.h"
#include "platform/datagrid.h"
#include "platform/windows.h"
#include "reports/reportpreview.h"
#include "support/testenv.h"

// The users' roads through several windows, driven through the controls as a user drives them.
namespace {

template <class T = QWidget> T *child(QWidget *w, const char *name)
{
    T *t = w ? w->findChild<T *>(QLatin1String(name)) : nullptr;
    if (!t)
        qFatal("missing %s in %s", name, w ? qPrintable(w->objectName()) : "no window");
    return t;
}

// A click that a user could make: the button or menu item is enabled.
template <class T = QPushButton> bool press(QWidget *w, const char *name)
{
    auto *c = child<T>(w, name);
    if (!c->isEnabled())
        return false;
    if constexpr (std::is_same_v<T, QAction>)
        c->trigger();
    else
        c->click();
    return true;
}

// Types into an empty box; keys only reach an enabled box.
bool type(QWidget *w, const char *box, const QString &text)
{
    auto *e = child<QLineEdit>(w, box);
    e->clear();
    for (const QChar ch : text) // keyClicks() takes Latin-1 only
        for (auto action : {QTest::Press, QTest::Release})
            QTest::sendKeyEvent(action, e, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    return e->text() == text;
}

bool choose(QWidget *w, const char *combo, const QString &item)
{
    auto *c = child<QComboBox>(w, combo);
    const int i = c->findText(item);
    if (!c->isEnabled() || i < 0)
        return false;
    c->setCurrentIndex(i);
    return true;
}

// Selects the grid row that shows `text` in some column.
bool selectRow(QWidget *w, const char *grid, const QString &text)
{
    auto *g = child<DataGrid>(w, grid);
    QAbstractItemModel *m = g->model();
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->index(r, c).data().toString() == text) {
                g->setCurrentIndex(m->index(r, c));
                return g->currentRowIndex() == r;
            }
    return false;
}

QStringList rows(QWidget *w, const char *dataControl, const char *field)
{
    QStringList values;
    if (const Recordset *rs = child<DataControl>(w, dataControl)->recordsetOrNull())
        for (int r = 0; r < rs->RecordCount(); ++r)
            values << rs->valueAt(r, rs->fieldIndex(QLatin1String(field))).toString();
    return values;
}

// The window made active, as a window manager makes a new window active (the offscreen platform does not).
QWidget *active(QWidget *w)
{
    if (w && w->isVisible()) {
        w->activateWindow();
        if (QTest::qWaitForWindowActive(w))
            return w;
    }
    qFatal("window %s not shown", w ? qPrintable(w->objectName()) : "never opened");
}

QWidget *shown(const char *name)
{
    return active(Windows::find(QLatin1String(name)));
}

} // namespace

class TestRoads : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;

    QString sql(const QString &query, const QVariantList &params = {}) { return env->scalar(query, params).toString(); }

    // A house for sale in U$S, with its comfort and service links.
    qlonglong casa(const QString &codigo, int zona, double precio, const QStringList &links, bool archivada = false,
                   int tipo = 1)
    {
        env->exec("INSERT INTO CASAS (Codigo, TipoInmId, ZonaId, Precio, Moneda, TipoNegId) VALUES (?, ?, ?, ?, 'U$S', 1)",
                  {codigo, tipo, zona, precio});
        const qlonglong id = env->scalar("SELECT InmuebleId FROM CASAS WHERE Codigo=?", {codigo}).toLongLong();
        for (const QString &link : links) // "C4": comfort 4, "S2": service 2
            env->exec("INSERT INTO CASASCOMODIDADESSERVICIOS VALUES (?, ?, ?)", {id, link.mid(1).toInt(), link.left(1)});
        if (archivada)
            env->exec("INSERT INTO CASASARCHIVO (InmuebleId, CausArchId) VALUES (?, 1)", {id});
        return id;
    }

    // The main window shown and active for an employee logged in.
    QWidget *principal(const QString &usuario, long empleado, long nivel)
    {
        env->login(usuario, empleado, nivel);
        return active(Windows::show(QStringLiteral("frmPrincipal")));
    }

private slots:
    void initTestCase() { env = std::make_unique<TestEnvironment>(); }
    void init()
    {
        env->resetDatabase();
        env->exec("INSERT INTO EMPLEADOS (EmpleadoId, Usuario, Nombre, Acceso) VALUES (2, 'pedro', 'Pedro', 2)");
        env->exec("INSERT INTO ORIGENES (OrigenId, Descripcion) VALUES (1, 'Diario')");
        env->exec("INSERT INTO TIPONEG (TipoNegId, Descripcion) VALUES (1, 'Venta'), (2, 'Alquiler')");
        env->exec("INSERT INTO MONEDAS (Descripcion) VALUES ('$'), ('U$S')");
        env->exec("INSERT INTO DEPARTAMENTOS (DepartamentoId, Descripcion) VALUES (1, 'Norte'), (2, 'Sur')");
        env->exec("INSERT INTO ZONAS (ZonaId, Descripcion, DepartamentoId) VALUES (3, 'Centro', 1), (4, 'Cerro', 1),"
                  " (9, 'Puerto', 2)");
        env->exec("INSERT INTO COMODIDADES (ComodidadId, Descripcion) VALUES (4, 'Estufa'), (7, 'Parrillero')");
        env->exec("INSERT INTO SERVICIOS (ServicioId, Descripcion) VALUES (2, 'Cable'), (5, 'Gas')");
        env->dialogs().clear();
    }
    void cleanupTestCase()
    {
        Windows::unloadAll();
        env.reset();
    }

    void newClientWithProfileShowsItsMatchesAndJoinsMyInterested()
    {
        // Another employee's interested client, listed first by surname.
        env->exec("INSERT INTO CLIENTES (ClienteId, Apellido, Nombre, EmpleadoId) VALUES (1, 'Aaron', 'Ajeno', 1)");
        env->exec("INSERT INTO INTERESADOS (ClienteId, TipoInmId, TipoNegId) VALUES (1, 1, 1)");
        const QStringList buscado{"C4", "S2"};
        casa("C1", 3, 120000, buscado);
        casa("C2", 3, 110000, buscado, true);              // archived
        casa("C3", 9, 120000, buscado);                    // another zone
        casa("C5", 3, 120000, {"C4", "S5"});               // another service
        casa("C6", 3, 150001, buscado);                    // dearer
        casa("C7", 3, 130000, buscado, false, 2);          // bank-financed

        QWidget *w = principal("pedro", 2, 2);
        QVERIFY(press<QAction>(w, "mnuArchivoMantClientes"));
        QWidget *clientes = shown("frmMantClientes");

        QVERIFY(press(clientes, "cmdMenu_0"));
        QVERIFY(type(clientes, "txtFields_2", "Zubiría"));
        QVERIFY(type(clientes, "txtFields_3", "Ana"));
        QVERIFY(type(clientes, "txtFields_4", "Rivera"));
        QVERIFY(type(clientes, "txtFields_5", "1234"));
        QVERIFY(press(clientes, "cmdMenu_2"));
        QCOMPARE(env->dialogs().lastMessage(), QStringLiteral("Todos los datos en rojo son requeridos."));
        QVERIFY(choose(clientes, "dtcOrigenes", "Diario"));
        QVERIFY(choose(clientes, "dtcEmpleados", "Pedro"));
        QVERIFY(choose(clientes, "cboPrioridad", "Alta"));
        env->dialogs().clear();
        QVERIFY(press(clientes, "cmdMenu_2"));
        QCOMPARE(env->dialogs().messages(), QStringList());
        QCOMPARE(sql("SELECT Nombre||'|'||Domicilio_calle||'|'||Domicilio_numero||'|'||OrigenId||'|'||EmpleadoId||'|'||"
                     "Prioridad FROM CLIENTES WHERE Apellido='Zubiría'"),
                 QStringLiteral("Ana|Rivera|1234|1|2|Alta"));
        const int id = env->scalar("SELECT ClienteId FROM CLIENTES WHERE Apellido='Zubiría'").toInt();

        // "Busca" on the new client: no profile yet, so one is begun.
        QVERIFY(selectRow(clientes, "dtgClientes", "Zubiría"));
        QVERIFY(press(clientes, "cmdMenu_7"));
        QWidget *perfil = shown("frmMantInteresados");
        QCOMPARE(perfil->property("clienteid").toInt(), id);
        QCOMPARE(child<DataControl>(perfil, "adcInteresados")->editMode(), DataControl::adEditAdd);

        QVERIFY(choose(perfil, "dtcTipoInm", "Casa"));
        QVERIFY(choose(perfil, "dtcTiposNegocios", "Venta"));
        QVERIFY(choose(perfil, "dtcMonedas", "U$S"));
        QVERIFY(type(perfil, "txtPrecioDesde", "100000"));
        QVERIFY(type(perfil, "txtPrecioHasta", "150000,50"));
        // Zones of the chosen department only; each wanted item is written as it is added.
        QVERIFY(choose(perfil, "dtcDepartamentos", "Norte"));
        QCOMPARE(rows(perfil, "adcZonas", "Descripcion"), QStringList({"Centro", "Cerro"}));
        child<QCheckBox>(perfil, "chkZonas")->click();
        QVERIFY(selectRow(perfil, "dtgZonas", "Centro"));
        QVERIFY(press(perfil, "cmdAgregarZona"));
        QVERIFY(selectRow(perfil, "dtgComodidades", "Estufa"));
        QVERIFY(press(perfil, "cmdRightOne_1"));
        QVERIFY(selectRow(perfil, "dtgServicios", "Cable"));
        QVERIFY(press(perfil, "cmdRightOne_0"));
        QStringList buscados;
        for (const char *t : {"ZonaId) FROM BUSCAZONAS", "ComodidadId) FROM BUSCACOMODIDADES", "ServicioId) FROM BUSCASERVICIOS"})
            buscados << sql(QStringLiteral("SELECT group_concat(%1 WHERE ClienteId=?").arg(QLatin1String(t)), {id});
        QCOMPARE(buscados, QStringList({"3", "4", "2"}));
        QCOMPARE(sql("SELECT count(*) FROM INTERESADOS WHERE ClienteId=?", {id}), QStringLiteral("0"));

        env->dialogs().clear();
        env->dialogs().answerMessage(Msg::Yes);
        QVERIFY(press(perfil, "cmdMenu_2"));
        QCOMPARE(sql("SELECT TipoInmId||'|'||TipoNegId||'|'||Moneda||'|'||Precio1||'|'||Precio2 FROM INTERESADOS "
                     "WHERE ClienteId=?", {id}),
                 QStringLiteral("1|1|U$S|100000.0|150000.5"));
        QCOMPARE(env->dialogs().messages(),
                 QStringList({"Se ha encontrado 1 propiedades que se ajustan a las preferencias de este cliente. "
                              "¿ Desea verlas ahora ?"}));
        QCOMPARE(env->dialogs().calls.last().title, QStringLiteral("Coincidencias"));
        QWidget *casas = shown("frmMantCasas");
        QCOMPARE(casas->property("tipoinm").toInt(), 1);
        QCOMPARE(rows(casas, "adcCasas", "Codigo"), QStringList({"C1"}));

        // Later the saved profile is shown again, not begun anew, and its matches counted from what it reads.
        QVERIFY(press(perfil, "cmdMenu_8"));
        casa("C9", 3, 150000.5, buscado); // at the upper bound
        shown("frmMantClientes");
        QVERIFY(press(clientes, "cmdMenu_7"));
        perfil = shown("frmMantInteresados");
        QCOMPARE(child<DataControl>(perfil, "adcInteresados")->editMode(), DataControl::adEditNone);
        QCOMPARE(child<QComboBox>(perfil, "dtcMonedas")->currentText(), QStringLiteral("U$S"));
        QCOMPARE(rows(perfil, "rsZonasSeleccionadas", "Descripcion"), QStringList({"Centro"}));
        env->dialogs().clear();
        env->dialogs().answerMessage(Msg::No);
        QVERIFY(press(perfil, "cmdMenu_4")); // C1, C9 and, as "Zonas:" is not stored and starts unticked, C3
        QCOMPARE(env->dialogs().messages(),
                 QStringList({"Se ha encontrado 3 propiedades que se ajustan a las preferencias de este cliente. "
                              "¿ Desea verlas ahora ?"}));

        // Coming back to the main window lists the employee's new interested client, and only his.
        active(w);
        QCOMPARE(rows(w, "adcInteresados", "Apellido"), QStringList({"Zubiría"}));
    }

    void administratorAddsReferenceDataUsedElsewhereAndPrinted()
    {
        env->exec("INSERT INTO CLIENTES (ClienteId, Apellido, EmpleadoId) VALUES (5, 'Vera', 1)");
        QWidget *w = principal("Admin", 1, 5);
        // A client's interest window left open, its profile not begun.
        QVERIFY(press<QAction>(w, "mnuArchivoMantClientes"));
        QWidget *clientes = shown("frmMantClientes");
        QVERIFY(selectRow(clientes, "dtgClientes", "Vera"));
        QVERIFY(press(clientes, "cmdMenu_7"));
        QWidget *perfil = shown("frmMantInteresados");
        QVERIFY(press(perfil, "cmdMenu_6"));

        QVERIFY(child<QAction>(w, "mnuHerramientasDatosBasicos")->isEnabled());
        // Both windows open before either is used, as a user has them side by side.
        QVERIFY(press<QAction>(w, "mnuHerramientasMantDepartamentos"));
        QVERIFY(press<QAction>(w, "mnuHerramientasMantZonas"));
        QWidget *deptos = shown("frmMantDepartamentos");
        QWidget *zonas = shown("frmMantZonas");

        QVERIFY(press(deptos, "cmdMenu_0"));
        QVERIFY(type(deptos, "txtFields_1", "Litoral"));
        QVERIFY(press(deptos, "cmdMenu_2"));
        const QString litoral = sql("SELECT DepartamentoId FROM DEPARTAMENTOS WHERE Descripcion='Litoral'");
        QVERIFY(!litoral.isEmpty());
        QVERIFY(rows(deptos, "adcDatos", "Descripcion").contains("Litoral"));

        QVERIFY(press(zonas, "cmdMenu_0"));
        QVERIFY(type(zonas, "txtFields_1", "Playa"));
        QVERIFY(choose(zonas, "dtcDepartamentos", "Litoral")); // the department added meanwhile is offered
        QVERIFY(press(zonas, "cmdMenu_2"));
        QCOMPARE(env->dialogs().messages(), QStringList());
        QCOMPARE(sql("SELECT DepartamentoId FROM ZONAS WHERE Descripcion='Playa'"), litoral);
        const QString playa = sql("SELECT ZonaId FROM ZONAS WHERE Descripcion='Playa'");

        QVERIFY(press(zonas, "cmdMenu_3"));
        auto *informe = qobject_cast<ReportPreview *>(shown("dtrZonas"));
        QVERIFY(informe && informe->loaded());
        const QStringList textos = informe->document().pageTexts(0);
        QVERIFY(textos.contains("LISTA DE ZONAS"));
        const int fila = textos.indexOf(playa);
        QVERIFY(fila >= 0 && textos.value(fila + 1) == QStringLiteral("Playa"));

        // The interest window offers the new zone under its new department when a profile is begun.
        shown("frmMantInteresados");
        QVERIFY(press(perfil, "cmdMenu_0"));
        QVERIFY(choose(perfil, "dtcDepartamentos", "Litoral"));
        QCOMPARE(rows(perfil, "adcZonas", "Descripcion"), QStringList({"Playa"}));
    }

    void visitOfMyInterestedClientStoresTheListing()
    {
        env->exec("INSERT INTO CLIENTES (ClienteId, Apellido, EmpleadoId) VALUES (5, 'Vera', 2), (6, 'Otro', 1)");
        env->exec("INSERT INTO INTERESADOS (ClienteId) VALUES (5), (6)");
        env->exec("INSERT INTO APTOS (Codigo, TipoInmId) VALUES ('A1', 3)"); // the house is not listing 1
        const qlonglong id = casa("C8", 3, 90000, {});

        QWidget *w = principal("pedro", 2, 2);
        child<QTabWidget>(w, "sstUsuarios")->setCurrentIndex(1);
        QCOMPARE(rows(w, "adcInteresados", "Apellido"), QStringList({"Vera"}));
        QVERIFY(press(w, "cmdAgregarVista"));
        QVERIFY(type(w, "txtCodigo", "c8"));
        QVERIFY(choose(w, "dtcEmpleados", "pedro")); // the visits list the login names
        QVERIFY(type(w, "txtOpinion", "Le gustó"));
        child<QCheckBox>(w, "chkCompra")->click();
        QVERIFY(press(w, "cmdGuardarVista"));
        QCOMPARE(env->dialogs().messages(), QStringList());
        QCOMPARE(sql("SELECT Codigo||'|'||InmuebleId||'|'||ClienteId||'|'||EmpleadoId||'|'||Compra||'|'||Opinion "
                     "FROM VISTAS"),
                 QStringLiteral("c8|%1|5|2|1|Le gustó").arg(id));
        QCOMPARE(child<QLabel>(w, "lblCantidadVistas")->text(), QStringLiteral("1"));
    }
};

VARNOQUE_TEST_MAIN(TestRoads)
#include "test_roads.moc"
