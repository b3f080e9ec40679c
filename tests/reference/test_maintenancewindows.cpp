#include "platform/connection.h"
#include "reference/referencetable.h"
#include "reports/reportcatalog.h"
#include "support/ui.h"

// The reference-table editors and the employee editor, driven as a user would: buttons by index, boxes
// by typing.
class TestMaintenanceWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;

    static void click(QWidget *w, int index) { QMetaObject::invokeMethod(w, "cmdMenu_Click", Q_ARG(int, index)); }
    static BoundTextBox *box(QWidget *w, int i) { return child<BoundTextBox>(w, QStringLiteral("txtFields_%1").arg(i)); }
    static DataControl *datos(QWidget *w) { return child<DataControl>(w, "adcDatos"); }
    static void type(QWidget *w, int index, const QString &text) { typeInto(box(w, index), text); }
    // Which of Nuevo, Editar, Guardar, Cancelar are enabled, as "1101".
    static QString states(QWidget *w)
    {
        QString s;
        for (int i : {0, 1, 2, 6}) {
            auto *b = w->findChild<QPushButton *>(QStringLiteral("cmdMenu_%1").arg(i));
            s += b && b->isEnabled() ? '1' : '0';
        }
        return s;
    }
    static QStringList descriptions(QWidget *w) { return columnValues(datos(w), "Descripcion"); }
    QVariant clave(const QString &usuario) { return env->scalar("SELECT Clave FROM EMPLEADOS WHERE Usuario=?", {usuario}); }
    static void select(QWidget *w, const QString &usuario) { moveToRow(datos(w), "Usuario", usuario); }
    QWidget *addEmployee(const QString &usuario, const QString &password)
    {
        QWidget *w = Windows::show("frmMantEmpleados");
        click(w, 0);
        type(w, 0, usuario);
        type(w, 1, password);
        type(w, 2, "Nombre de " + usuario);
        click(w, 2);
        return w;
    }

private slots:
    void initTestCase() { env = std::make_unique<TestEnvironment>(); }
    void init()
    {
        Windows::unloadAll();
        env->resetDatabase();
        env->dialogs().clear();
        for (const char *d : {"Montevideo", "Canelones", "Peñarol", "O'Higgins"})
            env->exec("INSERT INTO ORIGENES (Descripcion) VALUES (?)", {QString::fromUtf8(d)});
    }
    void cleanupTestCase()
    {
        Windows::unloadAll();
        env.reset();
    }

    // Each window opens browsing its whole table, adds and cancels, and "Imprimir" shows its own list.
    void everyWindowOpensBrowsingAndPrintsItsList()
    {
        for (const ReferenceTable &t : ReferenceTables::all()) {
            QWidget *w = Windows::show(t.windowName);
            const QString browsing = t.hasEditar ? "1100" : "1000"; // the currency window has no "Editar"
            QCOMPARE(states(w), browsing);
            QVERIFY(!box(w, 1)->isEnabled());
            click(w, 1);
            click(w, 0);
            QCOMPARE(states(w), t.hasEditar ? QString("0111") : QString("0011"));
            click(w, 6); // some tables are empty: nothing to move to
            QCOMPARE(states(w), browsing);
            click(w, 3);
            QWidget *report = Windows::find(t.report);
            QVERIFY2(report, qPrintable(t.report));
            QCOMPARE(ReportCatalog::find(t.report)->detail.elements.first().field, t.idColumn); // the table's list
        }
        QVERIFY(env->dialogs().messages().isEmpty());
    }

    void addEditAndCancel()
    {
        QWidget *w = Windows::show("frmMantOrigenes");
        for (const char *blank : {"", "   "}) { // no description: the message under the application title
            click(w, 0);
            type(w, 1, blank);
            click(w, 2);
            QCOMPARE(env->dialogs().lastMessage(), QString("Debe ingresar la descripción del Orígen"));
            QCOMPARE(env->dialogs().calls.last().title, QString());
            QCOMPARE(states(w), QString("1100"));
        }
        QCOMPARE(env->count("ORIGENES"), 4);

        click(w, 0);
        type(w, 1, "Artigas");
        click(w, 2);
        QCOMPARE(box(w, 0)->text(), env->scalar("SELECT OrigenId FROM ORIGENES WHERE Descripcion='Artigas'").toString());
        datos(w)->MoveLast();
        click(w, 1);
        type(w, 1, "Cambiado");
        click(w, 2);
        QCOMPARE(env->count("ORIGENES WHERE Descripcion IN ('Cambiado', 'Peñarol')"), 1);

        // Cancelling drops what was typed, an addition or a change, and makes the first row current.
        click(w, 0);
        type(w, 1, "Descartado");
        click(w, 6);
        datos(w)->MoveLast();
        click(w, 1);
        type(w, 1, "Tampoco");
        click(w, 6);
        QCOMPARE(env->count("ORIGENES WHERE Descripcion IN ('Descartado', 'Tampoco')"), 0);
        QCOMPARE(datos(w)->recordset().AbsolutePosition(), 1);
    }

    // Another user changed the row: the save is refused, the input kept, and "Cancelar" shows the row as
    // it is stored now.
    void anotherUsersChangeIsNotOverwritten()
    {
        QWidget *w = Windows::show("frmMantOrigenes");
        const QString first = box(w, 1)->text();
        click(w, 1);
        type(w, 1, "Mío");
        Connection otro;
        otro.open("DSN=VARNOQUE");
        otro.execute("UPDATE ORIGENES SET Descripcion='Del otro' WHERE Descripcion=?", {first});
        click(w, 2);
        QVERIFY(env->dialogs().lastMessage().startsWith("Otro usuario modificó este registro"));
        QCOMPARE(box(w, 1)->text(), QString("Mío"));
        click(w, 6);
        QCOMPARE(box(w, 1)->text(), QString("Del otro"));
    }

    // Nothing reaches the table without the description check: "Nuevo" while editing saves first, a
    // pending row survives the commands that re-read the list, and closing drops it.
    void onlyCheckedRowsAreWritten()
    {
        QWidget *w = Windows::show("frmMantOrigenes");
        const QString first = box(w, 1)->text();
        click(w, 1);
        type(w, 1, "");
        click(w, 0);
        QCOMPARE(env->dialogs().messages(), QStringList{"Debe ingresar la descripción del Orígen"});
        QCOMPARE(env->count("ORIGENES WHERE Descripcion=?", {first}), 1);

        click(w, 1);
        type(w, 1, "Editado");
        click(w, 0);
        QCOMPARE(env->count("ORIGENES WHERE Descripcion='Editado'"), 1);
        QCOMPARE(states(w), QString("0111")); // now adding
        type(w, 1, "Sin guardar");
        env->dialogs().clear();
        click(w, 5); // re-reading the list would drop the row: refused
        click(w, 4);
        click(w, 3); // the report opens all the same
        QCOMPARE(env->dialogs().messages().size(), 2);
        env->dialogs().answerMessage(Msg::No); // closing asks first: No keeps the window and the input
        click(w, 7);
        QCOMPARE(Windows::find("frmMantOrigenes"), w);
        QCOMPARE(box(w, 1)->text(), QString("Sin guardar"));
        env->dialogs().answerMessage(Msg::Yes);
        click(w, 7);
        QVERIFY(!Windows::find("frmMantOrigenes"));
        QCOMPARE(env->count("ORIGENES"), 4);
    }

    void search()
    {
        QWidget *w = Windows::show("frmMantOrigenes");
        DataControl *dc = datos(w);
        const QString all = dc->RecordSource();
        auto &dialogs = env->dialogs();
        dialogs.answerInput("");
        click(w, 4);
        QCOMPARE(dialogs.calls.last().text, QString("Ingrese el texto a buscar:"));
        QCOMPARE(dc->RecordSource(), all);
        for (auto [typed, found] : {std::pair{"   ", "CanelonesMontevideoO'HigginsPeñarol"}, {" o'hig ", "O'Higgins"},
                                    {"PEÑA", "Peñarol"}, {"nada de esto", ""}}) {
            dialogs.answerInput(QString::fromUtf8(typed));
            click(w, 4);
            QCOMPARE(descriptions(w).join(""), QString::fromUtf8(found));
        }
        click(w, 1); // no current row: nothing to edit or save
        click(w, 2);
        QCOMPARE(states(w), QString("1100"));

        // Printing keeps the search; a row saved outside it leaves the list; "Actualizar" brings it back.
        dialogs.answerInput("monte");
        click(w, 4);
        click(w, 3);
        QCOMPARE(descriptions(w), QStringList{"Montevideo"});
        click(w, 1);
        type(w, 1, "Maldonado");
        click(w, 2);
        QCOMPARE(dc->recordset().RecordCount(), 0);
        click(w, 5);
        QCOMPARE(descriptions(w), (QStringList{"Canelones", "Maldonado", "O'Higgins", "Peñarol"}));
        QVERIFY(dialogs.messages().isEmpty());
    }

    void listsAndSearchesFollowSpanishOrder()
    {
        for (const char *d : {"Rocha", "Ñeembucú", "Álava", "avila", "Nueva Palmira", "Zárate"})
            env->exec("INSERT INTO DEPARTAMENTOS (Descripcion) VALUES (?)", {QString::fromUtf8(d)});
        QWidget *w = Windows::show("frmMantDepartamentos");
        QCOMPARE(descriptions(w), (QStringList{"Álava", "avila", "Nueva Palmira", "Ñeembucú", "Rocha", "Zárate"}));
        for (auto [typed, found] : {std::pair{"ÁV", "Álava avila"}, {"rate", "Zárate"}, {"ñ", "Ñeembucú"}}) {
            env->dialogs().answerInput(QString::fromUtf8(typed));
            click(w, 4);
            QCOMPARE(descriptions(w).join(' '), QString::fromUtf8(found));
        }
        // A description changed outside the program's windows is sorted by its new text too.
        env->exec("UPDATE DEPARTAMENTOS SET Descripcion='Artigas' WHERE Descripcion='Zárate'");
        click(w, 5);
        QCOMPARE(descriptions(w).at(1), QString("Artigas"));
    }

    void competitorsPhonesAndZonesDepartment()
    {
        QWidget *w = Windows::show("frmMantCompetencia");
        click(w, 0);
        type(w, 1, "Inmobiliaria Sur");
        type(w, 6, "111");
        type(w, 2, "555");
        click(w, 2);
        QCOMPARE(env->scalar("SELECT Telefono1 || '/' || coalesce(Telefono3, '-') || '/' || Telefono5 FROM COMPETENCIAS")
                     .toString(), QString("111/-/555"));

        // A department added while the zones window is open is offered by the row begun afterwards.
        QWidget *z = Windows::show("frmMantZonas");
        env->exec("INSERT INTO DEPARTAMENTOS (DepartamentoId, Descripcion) VALUES (7, 'Rocha')");
        auto *combo = child<QComboBox>(z, "dtcDepartamentos");
        QVERIFY(!combo->isEnabled());
        click(z, 0);
        type(z, 1, "La Paloma");
        QVERIFY(chooseItem(combo, "Rocha"));
        click(z, 2);
        QVERIFY(!combo->isEnabled());
        QCOMPARE(env->scalar("SELECT DepartamentoId FROM ZONAS WHERE Descripcion='La Paloma'").toInt(), 7);
    }

    void igualQueTakesOneToSixOrNothing()
    {
        QWidget *w = Windows::show("frmMantTiposInmuebles");
        click(w, 0);
        type(w, 1, "Chacra");
        for (const char *bad : {"7", "0", "2,5"}) {
            type(w, 2, bad);
            click(w, 2);
        }
        QCOMPARE(env->dialogs().messages().size(), 3);
        QCOMPARE(env->count("TIPOINM"), 6);
        type(w, 2, " 6 ");
        click(w, 2);
        QCOMPARE(env->scalar("SELECT IgualQue FROM TIPOINM WHERE Descripcion='Chacra'").toInt(), 6);
        click(w, 0);
        type(w, 1, "Galpón");
        click(w, 2);
        QVERIFY(env->scalar("SELECT IgualQue FROM TIPOINM WHERE Descripcion='Galpón'").isNull());
        QCOMPARE(env->dialogs().messages().size(), 3);
    }

    void passwordIsEncodedOnceAndKept()
    {
        QWidget *w = addEmployee("maria", "secreta");
        QCOMPARE(box(w, 1)->echoMode(), QLineEdit::Password);
        QCOMPARE(states(w), QString("1100")); // browsing again
        QCOMPARE(clave("maria").toString(), QString("tfdsfub"));

        // Editing the name and level only leaves the stored password as it was.
        auto *combo = child<DataCombo>(w, "dtcAccesos");
        select(w, "maria");
        click(w, 1);
        type(w, 2, "María Pérez");
        combo->setCurrentIndex(combo->findText("3 - Supervisor"));
        click(w, 2);
        QCOMPARE(clave("maria").toString(), QString("tfdsfub"));
        QCOMPARE(env->scalar("SELECT Acceso FROM EMPLEADOS WHERE Usuario='maria'").toInt(), 3);

        // A new password typed while editing is encoded once.
        select(w, "maria");
        click(w, 1);
        type(w, 1, "nueva");
        click(w, 2);
        QCOMPARE(clave("maria").toString(), QString("ovfwb"));

        addEmployee("sinclave", QString());
        QVERIFY(clave("sinclave").isNull());
        QVERIFY(env->dialogs().messages().isEmpty());
    }

    void employeeRefusals()
    {
        const int before = env->count("EMPLEADOS");
        QWidget *w = addEmployee("", "x");
        QCOMPARE(env->dialogs().lastMessage(), QString("Debe ingresar el Login del usuario"));
        QCOMPARE(env->dialogs().calls.last().title, QString());
        QCOMPARE(env->count("EMPLEADOS"), before);

        // The same login in another letter case would never reach the second employee.
        env->dialogs().clear();
        addEmployee("ADMIN", "otra");
        QCOMPARE(env->dialogs().messages().size(), 1);
        QCOMPARE(env->count("EMPLEADOS"), before);
        QCOMPARE(box(w, 0)->text(), QString("ADMIN")); // still there to be corrected
        click(w, 4);

        // A character without a successor in the code page would store an empty password.
        env->dialogs().clear();
        addEmployee("pedro", QString::fromUtf8("clavÿ"));
        QCOMPARE(env->dialogs().messages().size(), 1);
        QCOMPARE(env->count("EMPLEADOS"), before);
        type(w, 1, "clave");
        click(w, 2);
        QCOMPARE(clave("pedro").toString(), QString("dmbwf"));

        // An employee keeps his own login when edited.
        env->dialogs().clear();
        select(w, "Admin");
        click(w, 1);
        type(w, 0, "admin");
        click(w, 2);
        QVERIFY(env->dialogs().messages().isEmpty());
        QCOMPARE(clave("admin").toString(), QString("benjo"));
    }

    // The office never loses its last administrator; "nobody" is no employee to edit.
    void theLastAdministratorStays()
    {
        QWidget *w = Windows::show("frmMantEmpleados");
        QCOMPARE(datos(w)->recordset().RecordCount(), 1);
        auto *acceso = child<DataCombo>(w, "dtcAccesos");
        auto demote = [&](const QString &usuario) {
            select(w, usuario);
            click(w, 1);
            acceso->setCurrentIndex(acceso->findText("3 - Supervisor"));
            click(w, 2);
        };
        demote("Admin");
        QCOMPARE(env->dialogs().messages(),
                 QStringList{"Debe quedar al menos un empleado con nivel de acceso 5 (Administrador)."});
        QCOMPARE(states(w), QString("1010")); // still editing, to be corrected
        QCOMPARE(env->scalar("SELECT Acceso FROM EMPLEADOS WHERE Usuario='Admin'").toInt(), 5);
        acceso->setCurrentIndex(acceso->findText("5 - Administrador"));
        click(w, 2);

        addEmployee("jefa", "x");
        select(w, "jefa");
        click(w, 1);
        acceso->setCurrentIndex(acceso->findText("5 - Administrador"));
        click(w, 2);
        demote("Admin");
        QCOMPARE(env->dialogs().messages().size(), 1);
        QCOMPARE(env->scalar("SELECT Acceso FROM EMPLEADOS WHERE Usuario='Admin'").toInt(), 3);
    }
};

VARNOQUE_TEST_MAIN(TestMaintenanceWindows)
#include "test_maintenancewindows.moc"
