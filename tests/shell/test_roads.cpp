/*
 * End-to-end tests that drive several windows through their controls as a user would, then check
 * the database and the lists the windows show. The helpers act only as a user could: press refuses
 * a disabled control, type and choose return whether the input was taken, and selectRow returns
 * whether the grid really moved. Because of this, QVERIFY fails at the first step a user could not
 * take. Windows are found by name and made active explicitly, since coming back to a window relies
 * on its activation. init reseeds lookup tables with fixed ids before each test.
 */
#include "support/ui.h"

// The users' roads through several windows, driven through the controls as a user drives them.
namespace {

// A click that a user could make: the button or menu item is enabled.
template <class T = QPushButton> bool press(QWidget *w, const char *name)
{
    // Looks the control up by name; a disabled one is not clicked, and false is returned. QAction
    // has no click, so if constexpr picks trigger for actions and click for buttons at compile
    // time.
    auto *c = child<T>(w, name);
    if (!c->isEnabled())
        return false;
    if constexpr (std::is_same_v<T, QAction>)
        c->trigger();
    else
        c->click();
    return true;
}

bool type(QWidget *w, const char *box, const QString &text) { return typeInto(child<QLineEdit>(w, box), text); }
bool choose(QWidget *w, const char *combo, const QString &item) { return chooseItem(child<QComboBox>(w, combo), item); }

// Selects the grid row that shows `text` in some column.
bool selectRow(QWidget *w, const char *grid, const QString &text)
{
    // Scans the columns left to right and takes the first exact match of the display text in each;
    // the first column holding the text decides. The result is true only if the grid's current row
    // is then the matched row, and false when no column holds the text.
    auto *g = child<DataGrid>(w, grid);
    const QAbstractItemModel *m = g->model();
    for (int c = 0; c < m->columnCount(); ++c)
        for (const QModelIndex &hit : m->match(m->index(0, c), Qt::DisplayRole, text, 1, Qt::MatchExactly)) {
            g->setCurrentIndex(hit);
            return g->currentRowIndex() == hit.row();
        }
    return false;
}

QStringList rows(QWidget *w, const char *dataControl, const char *field)
{
    // Values of one field over the records of a named data control, for comparing a whole list at
    // once.
    return columnValues(child<DataControl>(w, dataControl), field);
}

// The window made active, as a window manager makes a new window active (the offscreen platform does not).
QWidget *active(QWidget *w)
{
    // qFatal ends the whole test run, not only the current test, when the window is missing,
    // hidden or never becomes active.
    if (!w || !w->isVisible())
        qFatal("window not shown");
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w))
        qFatal("window %s not active", qPrintable(w->objectName()));
    return w;
}

// The window must already have been shown by the step before; this only finds it by name and
// activates it.
QWidget *shown(const char *name) { return active(Windows::find(QLatin1String(name))); }

} // namespace

class TestRoads : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;

    // The query's single value as text, so fields joined with || compare as one string.
    QString sql(const QString &query, const QVariantList &params = {}) { return env->scalar(query, params).toString(); }

    // A house for sale in U$S with its comfort and service links ("C4": comfort 4, "S2": service 2).
    void casa(const QString &codigo, int zona, double precio, const QStringList &links, int tipo = 1)
    {
        // Every house is for sale (TipoNegId 1) in U$S. Each link is split into its kind and id,
        // so "S2" gives 'S' and 2, and tied to the house found by its code; that code must already
        // be inserted and must be unique.
        env->exec("INSERT INTO CASAS (Codigo, TipoInmId, ZonaId, Precio, Moneda, TipoNegId) VALUES (?, ?, ?, ?, 'U$S', 1)",
                  {codigo, tipo, zona, precio});
        for (const QString &link : links)
            env->exec("INSERT INTO CASASCOMODIDADESSERVICIOS SELECT InmuebleId, ?, ? FROM CASAS WHERE Codigo=?",
                      {link.mid(1).toInt(), link.left(1), codigo});
    }

    QWidget *principal(const QString &usuario, long empleado, long nivel)
    {
        env->login(usuario, empleado, nivel);
        // Logs the user in with the given employee id and access level, then shows the main window
        // and waits until it is active.
        return active(Windows::show(QStringLiteral("frmPrincipal")));
    }

private slots:
    void initTestCase() { env = std::make_unique<TestEnvironment>(); }
    void init()
    {
        // Fixed ids let the tests refer to these rows: zones 3 and 4 lie in department Norte (1)
        // and zone 9 in Sur, while comfort 4, service 2, sale type 1 and origin 1 are the ones the
        // profile below picks.
        env->resetDatabase();
        for (const char *sql :
             {"INSERT INTO EMPLEADOS (EmpleadoId, Usuario, Nombre, Acceso) VALUES (2, 'pedro', 'Pedro', 2)",
              "INSERT INTO ORIGENES (OrigenId, Descripcion) VALUES (1, 'Diario')",
              "INSERT INTO TIPONEG (TipoNegId, Descripcion) VALUES (1, 'Venta'), (2, 'Alquiler')",
              "INSERT INTO MONEDAS (Descripcion) VALUES ('$'), ('U$S')",
              "INSERT INTO DEPARTAMENTOS (DepartamentoId, Descripcion) VALUES (1, 'Norte'), (2, 'Sur')",
              "INSERT INTO ZONAS (ZonaId, Descripcion, DepartamentoId) VALUES (3, 'Centro', 1), (4, 'Cerro', 1), (9, 'Puerto', 2)",
              "INSERT INTO COMODIDADES (ComodidadId, Descripcion) VALUES (4, 'Estufa'), (7, 'Parrillero')",
              "INSERT INTO SERVICIOS (ServicioId, Descripcion) VALUES (2, 'Cable'), (5, 'Gas')"})
            env->exec(QString::fromUtf8(sql));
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
        env->exec("INSERT INTO CLIENTES (ClienteId, Apellido, EmpleadoId) VALUES (1, 'Aaron', 1)");
        env->exec("INSERT INTO INTERESADOS (ClienteId, TipoInmId, TipoNegId) VALUES (1, 1, 1)");
        // Only C1 meets the profile built below (zone 3, comfort 4, service 2, type 1, sale,
        // 100000 to 150000,50 U$S); each other house misses exactly one condition, hence a single
        // match.
        const QStringList buscado{"C4", "S2"};
        casa("C1", 3, 120000, buscado);
        casa("C3", 9, 120000, buscado);       // another zone
        casa("C5", 3, 120000, {"C4", "S5"});  // another service
        casa("C6", 3, 150001, buscado);       // dearer
        casa("C7", 3, 130000, buscado, 2);    // bank-financed

        QWidget *w = principal("pedro", 2, 2);
        QVERIFY(press<QAction>(w, "mnuArchivoMantClientes"));
        QWidget *clientes = shown("frmMantClientes");
        QVERIFY(press(clientes, "cmdMenu_0"));
        QVERIFY(type(clientes, "txtFields_2", "Zubiría"));
        QVERIFY(type(clientes, "txtFields_3", "Ana"));
        QVERIFY(type(clientes, "txtFields_4", "Rivera"));
        QVERIFY(type(clientes, "txtFields_5", "1234"));
        // The first save, with origin, employee and priority still unchosen, only shows the
        // required-fields message; the second save adds none, as the count of 1 shows.
        QVERIFY(press(clientes, "cmdMenu_2"));
        QCOMPARE(env->dialogs().lastMessage(), QStringLiteral("Todos los datos en rojo son requeridos."));
        QVERIFY(choose(clientes, "dtcOrigenes", "Diario"));
        QVERIFY(choose(clientes, "dtcEmpleados", "Pedro"));
        QVERIFY(choose(clientes, "cboPrioridad", "Alta"));
        QVERIFY(press(clientes, "cmdMenu_2"));
        QCOMPARE(env->dialogs().messages().size(), 1);
        QCOMPARE(sql("SELECT Nombre||'|'||Domicilio_calle||'|'||Domicilio_numero||'|'||OrigenId||'|'||EmpleadoId||'|'||"
                     "Prioridad FROM CLIENTES WHERE Apellido='Zubiría'"),
                 QStringLiteral("Ana|Rivera|1234|1|2|Alta"));
        const int id = env->scalar("SELECT ClienteId FROM CLIENTES WHERE Apellido='Zubiría'").toInt();

        // "Busca" on the new client: no profile yet, so one is begun.
        QVERIFY(selectRow(clientes, "dtgClientes", "Zubiría"));
        QVERIFY(press(clientes, "cmdMenu_7"));
        // The profile window opens for the selected client: its clienteid property is the new
        // client's id.
        QWidget *perfil = shown("frmMantInteresados");
        QCOMPARE(perfil->property("clienteid").toInt(), id);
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
        QCOMPARE(env->count("BUSCAZONAS WHERE ClienteId=? AND ZonaId=3", {id})
                     + env->count("BUSCACOMODIDADES WHERE ClienteId=? AND ComodidadId=4", {id})
                     + env->count("BUSCASERVICIOS WHERE ClienteId=? AND ServicioId=2", {id}),
                 3);
        // The chosen zone, comfort and service are already stored, while the profile itself has no
        // INTERESADOS row until it is saved.
        QCOMPARE(env->count("INTERESADOS WHERE ClienteId=?", {id}), 0);

        // Saved, it counts its matches and hands them to the houses' editor.
        env->dialogs().clear();
        // The Yes answer is queued for the question about the matches, which is what opens the
        // houses' editor.
        env->dialogs().answerMessage(Msg::Yes);
        QVERIFY(press(perfil, "cmdMenu_2"));
        // The comma in 150000,50 is taken as the decimal separator, and both prices come back as
        // reals.
        QCOMPARE(sql("SELECT TipoInmId||'|'||TipoNegId||'|'||Moneda||'|'||Precio1||'|'||Precio2 FROM INTERESADOS "
                     "WHERE ClienteId=?", {id}),
                 QStringLiteral("1|1|U$S|100000.0|150000.5"));
        QCOMPARE(env->dialogs().messages(),
                 QStringList({"Se ha encontrado 1 propiedades que se ajustan a las preferencias de este cliente. "
                              "¿ Desea verlas ahora ?"}));
        QWidget *casas = shown("frmMantCasas");
        QCOMPARE(casas->property("tipoinm").toInt(), 1);
        QCOMPARE(rows(casas, "adcCasas", "Codigo"), QStringList({"C1"}));

        // Coming back to the main window lists the employee's new interested client, and only his.
        active(w);
        // Aaron, though first by surname and also interested, belongs to employee 1 and is left
        // out.
        QCOMPARE(rows(w, "adcInteresados", "Apellido"), QStringList({"Zubiría"}));
    }
};

VARNOQUE_TEST_MAIN(TestRoads)
#include "test_roads.moc"
