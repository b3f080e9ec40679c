#include "support/useractions.h"
#include "support/ui.h"

using namespace Qt::Literals::StringLiterals;

namespace {
// The eleven reference editors: window, table, the message for a missing description, the list report.
const char *const kMembers[][4] = {
    {"frmMantOrigenes", "ORIGENES", "Debe ingresar la descripción del Orígen", "dtrOrigenes"},
    {"frmMantComodidades", "COMODIDADES", "Debe ingresar la descripción de la comodidad", "dtrComodidades"},
    {"frmMantTiposInmuebles", "TIPOINM", "Debe ingresar la descripción del Tipo de Inmueble", "dtrTipoInm"},
    {"frmMantCausasArchivo", "CAUSARCH", "Debe ingresar la descripción de la Causa de Archivo", "dtrCausArch"},
    {"frmMantDepartamentos", "DEPARTAMENTOS", "Debe ingresar la descripción del Departamento/Provincia/Estado", "dtrDepartamentos"},
    {"frmMantMonedas", "MONEDAS", "Debe ingresar la descripción de la Moneda", "dtrMonedas"},
    {"frmMantCompetencia", "COMPETENCIAS", "Debe ingresar la descripción de la Competencia", "dtrCompetencias"},
    {"frmMantZonas", "ZONAS", "Debe ingresar la descripción de la Zona", "dtrZonas"},
    {"frmMantServicios", "SERVICIOS", "Debe ingresar la descripción del Servicio", "dtrServicios"},
    {"frmMantTiposNegocios", "TIPONEG", "Debe ingresar la descripción del Tipo de Negocio", "dtrTipoNeg"},
    {"frmMantPromotores", "PROMOTORES", "Debe ingresar la descripción del Promotor", "dtrPromotores"},
};
const QString kAtencion = u"Atención"_s;
} // namespace

// The reference-table editors and the employee editor, driven as a user would: commands by caption, boxes
// by typing.
class TestMaintenanceWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;

    static BoundTextBox *box(QWidget *w, int i) { return child<BoundTextBox>(w, u"txtFields_%1"_s.arg(i)); }
    static DataControl *datos(QWidget *w) { return child<DataControl>(w, u"adcDatos"_s); }
    static QString descriptions(QWidget *w) { return columnValues(datos(w), u"Descripcion"_s).join(u' '); }
    ScriptedDialogs &dialogs() { return env->dialogs(); }
    QString stored(const QString &sql) { return env->scalar(sql).toString(); }
    QString employee(const QString &login) // password as stored and access level
    {
        return stored("SELECT coalesce(Clave, '-') || ' ' || coalesce(Acceso, '-') FROM EMPLEADOS WHERE Usuario='" + login + "'");
    }
    QWidget *employees(const QString &row = QString(), const QString &steps = QString())
    {
        QWidget *w = Windows::show(u"frmMantEmpleados"_s);
        if (!row.isEmpty())
            moveToRow(datos(w), u"Usuario"_s, row);
        if (!steps.isEmpty())
            act(w, steps);
        return w;
    }

private slots:
    void initTestCase() { env = std::make_unique<TestEnvironment>(); }
    void init()
    {
        Windows::unloadAll();
        env->resetDatabase();
        dialogs().clear();
    }
    void cleanupTestCase()
    {
        Windows::unloadAll();
        env.reset();
    }

    // One design for all eleven: the commands by state, the member's message for a missing description, a
    // row added, changed and dropped, and the member's own list printed.
    void everyEditorFollowsOneDesign()
    {
        for (auto [window, tableName, missingDescription, report] : kMembers) {
            const QString table = tableName;
            const QString editar = table == "MONEDAS" ? "" : "Editar "; // the currency window has none
            const QString browsing = "Nuevo " + editar + "Imprimir Buscar Actualizar Cerrar";
            QWidget *w = Windows::show(window);
            QCOMPARE(enabledCommands(w), browsing);
            const int rows = env->count(table);
            press(w, u"Nuevo"_s);
            QCOMPARE(enabledCommands(w), editar + "Guardar Imprimir Buscar Actualizar Cancelar Cerrar");
            QVERIFY(!box(w, 0)->isEnabled());
            act(w, u"1=   |Guardar"_s);
            said(dialogs(), QString::fromUtf8(missingDescription));
            QCOMPARE(enabledCommands(w), browsing);
            act(w, u"Nuevo|1=Añadida|Guardar"_s);
            if (!editar.isEmpty()) {
                moveToRow(datos(w), u"Descripcion"_s, u"Añadida"_s);
                press(w, u"Editar"_s);
                QCOMPARE(enabledCommands(w), u"Nuevo Guardar Imprimir Buscar Actualizar Cerrar"_s);
                act(w, u"1=Cambiada|Guardar"_s);
            }
            act(w, u"Nuevo|1=Descartada|Cancelar"_s);
            QCOMPARE(enabledCommands(w), browsing);
            QVERIFY(!box(w, 1)->isEnabled());
            QCOMPARE(env->count(table), rows + 1);
            QCOMPARE(env->count(table + " WHERE Descripcion=?", {editar.isEmpty() ? u"Añadida"_s : u"Cambiada"_s}), 1);
            press(w, u"Imprimir"_s);
            QVERIFY2(Windows::find(report), report);
        }
    }

    // Spanish order, searches that ignore case and accents, printing under a search, "Nuevo" while editing.
    void searchOrderAndPrinting()
    {
        for (const char *d : {"Montevideo", "canelones", "Peñarol", "O'Higgins", "Álava", "avila", "Nueva Palmira", "Ñeembucú"})
            env->exec(u"INSERT INTO ORIGENES (Descripcion) VALUES (?)"_s, {QString::fromUtf8(d)});
        QWidget *w = Windows::show(u"frmMantOrigenes"_s);
        const QString all = u"Álava avila canelones Montevideo Nueva Palmira Ñeembucú O'Higgins Peñarol"_s;
        QCOMPARE(descriptions(w), all);
        dialogs().answerInput(QString());
        press(w, u"Buscar"_s);
        QCOMPARE(dialogs().calls.last().text + '|' + dialogs().calls.last().title, u"Ingrese el texto a buscar:|Buscar"_s);
        for (auto [typed, found] : {std::pair{"", all}, {"ÁV", u"Álava avila"_s}, {" o'hig ", u"O'Higgins"_s},
                                    {"ñ", u"Ñeembucú Peñarol"_s}, {"CANE", u"canelones"_s}, {"nada de esto", QString()}}) {
            if (*typed) // else the box is cancelled
                dialogs().answerInput(QString::fromUtf8(typed));
            press(w, u"Buscar"_s);
            QCOMPARE(descriptions(w), found);
        }
        // Printing keeps the search; a row saved outside it leaves the list; "Actualizar" brings it back.
        dialogs().answerInput(u"monte"_s);
        act(w, u"Buscar|Imprimir"_s);
        QCOMPARE(descriptions(w), u"Montevideo"_s);
        act(w, u"Editar|1=Maldonado|Guardar"_s);
        QCOMPARE(descriptions(w), QString());
        press(w, u"Actualizar"_s);
        QCOMPARE(columnValues(datos(w), u"Descripcion"_s).at(3), u"Maldonado"_s);
        QVERIFY(dialogs().messages().isEmpty());

        moveToRow(datos(w), u"Descripcion"_s, u"Peñarol"_s);
        act(w, u"Editar|1=|Nuevo"_s); // saves first, with the description check
        said(dialogs(), u"Debe ingresar la descripción del Orígen"_s);
        QCOMPARE(env->count(u"ORIGENES WHERE Descripcion='Peñarol'"_s), 1);
    }

    // "Igual que:" takes a listing type from 1 to 6, or nothing; the competitors' phones and the zone's
    // department go to their own columns.
    void extraFields()
    {
        QWidget *w = Windows::show(u"frmMantTiposInmuebles"_s);
        QCOMPARE(child<QLabel>(w, u"lblLabels_2"_s)->text(), u"Igual que:"_s);
        act(w, u"Nuevo|1=Chacra|2=0|Guardar|2=7|Guardar|2=2,5|Guardar|2= 1 |Guardar|Nuevo|1=Galpón|2=6|Guardar|Nuevo|1=Quinta|Guardar"_s);
        QCOMPARE(dialogs().messages(),
                 QStringList(3, u"\"Igual que:\" debe ser el código de un tipo de inmueble del 1 al 6 (un número entero), o quedar vacío."_s));
        QCOMPARE(dialogs().calls.last().title, kAtencion);
        QCOMPARE(stored(u"SELECT group_concat(Descripcion || '=' || coalesce(IgualQue, '-'), ' ') FROM TIPOINM WHERE TipoInmId > 6"_s),
                 u"Chacra=1 Galpón=6 Quinta=-"_s);

        w = Windows::show(u"frmMantCompetencia"_s);
        QCOMPARE(child<QLabel>(w, u"lblLabels_6"_s)->text() + child<QLabel>(w, u"lblLabels_2"_s)->text(), u"Teléfono 1:Teléfono 5:"_s);
        act(w, u"Nuevo|1=Inmobiliaria Sur|6=111|5=222|4=333|3=444|2=555|Guardar"_s);
        QCOMPARE(stored(u"SELECT Telefono1 || Telefono2 || Telefono3 || Telefono4 || Telefono5 FROM COMPETENCIAS"_s),
                 u"111222333444555"_s);

        // A department added while the zones window is open is offered by the row begun afterwards.
        w = Windows::show(u"frmMantZonas"_s);
        env->exec(u"INSERT INTO DEPARTAMENTOS (DepartamentoId, Descripcion) VALUES (7, 'Rocha')"_s);
        QVERIFY(!child<QComboBox>(w, u"dtcDepartamentos"_s)->isEnabled());
        act(w, u"Nuevo|1=La Paloma|dtcDepartamentos=Rocha|Guardar"_s);
        QVERIFY(!child<QComboBox>(w, u"dtcDepartamentos"_s)->isEnabled());
        QCOMPARE(stored(u"SELECT DepartamentoId FROM ZONAS WHERE Descripcion='La Paloma'"_s), u"7"_s);
    }

    // A typed password is stored encoded, once, also after a refused write; one left alone stays as it was.
    // A login is required and belongs to one employee, whatever its letter case.
    void employeesAndPasswords()
    {
        QWidget *w = employees({}, u"Nuevo|0=maria|1=secreta|Guardar"_s);
        QCOMPARE(box(w, 1)->echoMode(), QLineEdit::Password);
        QCOMPARE(enabledCommands(w), u"Nuevo Editar Actualizar Cerrar"_s);
        employees(u"maria"_s, u"Editar|2=María Pérez|dtcAccesos=3 - Supervisor"_s);
        QCOMPARE(enabledCommands(w), u"Nuevo Guardar Actualizar Cerrar"_s);
        press(w, u"Guardar"_s);
        QCOMPARE(employee(u"maria"_s), u"tfdsfub 3"_s);
        env->exec(u"CREATE TRIGGER refuse BEFORE UPDATE ON EMPLEADOS BEGIN SELECT RAISE(ABORT, 'rechazado'); END"_s);
        employees(u"maria"_s, u"Editar|1=nueva|Guardar"_s);
        QVERIFY(dialogs().lastMessage().contains(u"rechazado"_s));
        QCOMPARE(box(w, 1)->text(), u"nueva"_s);
        env->exec(u"DROP TRIGGER refuse"_s);
        press(w, u"Guardar"_s);
        QCOMPARE(employee(u"maria"_s), u"ovfwb 3"_s);
        employees({}, u"Nuevo|0=sinclave|Guardar"_s);
        QCOMPARE(employee(u"sinclave"_s), u"- -"_s);
        dialogs().clear();

        const int before = env->count(u"EMPLEADOS"_s);
        employees({}, u"Nuevo|1=x|Guardar"_s);
        QCOMPARE(dialogs().calls.last().title, QString());
        employees({}, u"Nuevo|0=ADMIN|Guardar"_s);
        QCOMPARE(enabledCommands(w), u"Editar Guardar Actualizar Cancelar Cerrar"_s); // to be corrected
        employees({}, u"Cancelar|Nuevo|0=pedro|1=clavÿ|Guardar"_s); // a character the encoding cannot raise
        QCOMPARE(dialogs().messages(), (QStringList{u"Debe ingresar el Login del usuario"_s,
                                                    u"Ya existe otro empleado con el login \"ADMIN\". Ingrese un login distinto."_s,
                                                    u"El password no puede contener el carácter \"ÿ\". Ingrese otro password."_s}));
        QCOMPARE(dialogs().calls.last().title, kAtencion);
        QCOMPARE(env->count(u"EMPLEADOS"_s), before);
        employees({}, u"1=clave|Guardar"_s);
        employees(u"Admin"_s, u"Editar|0=admin|Guardar"_s); // his own login in another case
        QCOMPARE(dialogs().messages().size(), 3);
        QCOMPARE(employee(u"pedro"_s) + ' ' + employee(u"admin"_s), u"dmbwf - benjo 5"_s);
    }

    // Someone keeps access level 5, the level of the setup; level 4 is not enough.
    void theLastAdministratorStays()
    {
        QWidget *w = employees();
        QCOMPARE(datos(w)->recordset().RecordCount(), 1); // "nobody" is no employee to edit
        act(w, u"Nuevo|0=jefa|1=x|Guardar"_s);
        employees(u"jefa"_s, u"Editar|dtcAccesos=4 - Gerencia|Guardar"_s);
        employees(u"Admin"_s, u"Editar|dtcAccesos=4 - Gerencia|Guardar"_s);
        said(dialogs(), u"Debe quedar al menos un empleado con nivel de acceso 5 (Administrador)."_s, kAtencion);
        QCOMPARE(enabledCommands(w), u"Nuevo Guardar Actualizar Cerrar"_s); // still editing, to be corrected
        QCOMPARE(employee(u"jefa"_s) + ' ' + employee(u"Admin"_s), u"y 4 benjo 5"_s);
        act(w, u"dtcAccesos=5 - Administrador|Guardar"_s);
        employees(u"jefa"_s, u"Editar|dtcAccesos=5 - Administrador|Guardar"_s);
        employees(u"Admin"_s, u"Editar|dtcAccesos=4 - Gerencia|Guardar"_s);
        QCOMPARE(employee(u"jefa"_s) + ' ' + employee(u"Admin"_s), u"y 5 benjo 4"_s);
        QVERIFY(dialogs().messages().isEmpty());
    }
};

VARNOQUE_TEST_MAIN(TestMaintenanceWindows)
#include "test_maintenancewindows.moc"
