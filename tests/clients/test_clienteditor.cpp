#include "support/ui.h"

#include <QFocusEvent>
#include <QKeyEvent>

// The client editor: numbering, required data, saving, searches, the type-ahead, the hand-over to the
// interest window, a handed-over join, and the home-phone check.
class TestClientEditor : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
    QWidget *w = nullptr;

    QPushButton *cmd(int i) { return child<QPushButton>(w, QStringLiteral("cmdMenu_%1").arg(i)); }
    BoundTextBox *field(int i) { return child<BoundTextBox>(w, QStringLiteral("txtFields_%1").arg(i)); }
    DataControl *adc() { return child<DataControl>(w, "adcClientes"); }
    DataGrid *grid() { return child<DataGrid>(w, "dtgClientes"); }
    int current() { return adc()->value(QStringLiteral("ClienteId")).toInt(); }
    int rows() { return adc()->recordset().RecordCount(); }
    ScriptedDialogs &dialogs() { return env->dialogs(); }
    QVariant stored(const QString &column, int id)
    {
        return env->scalar(QStringLiteral("SELECT %1 FROM CLIENTES WHERE ClienteId=?").arg(column), {id});
    }

    void addClient(int id, const QString &apellido, const QString &extra = QStringLiteral("Codigo=Codigo"))
    {
        env->exec(QStringLiteral("INSERT INTO CLIENTES (ClienteId, Apellido, Nombre, Domicilio_calle, Domicilio_numero,"
                                 " OrigenId, EmpleadoId) VALUES (?, ?, 'Nom', 'Calle', '1', 1, 1)"), {id, apellido});
        env->exec(QStringLiteral("UPDATE CLIENTES SET %1 WHERE ClienteId=?").arg(extra), {id});
    }
    void open() { QVERIFY((w = Windows::show(QStringLiteral("frmMantClientes")))); }
    void leave(int index, const QString &text)
    {
        field(index)->setText(text);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(field(index), &out);
    }
    void typeInGrid(const QString &text)
    {
        QKeyEvent press(QEvent::KeyPress, text == QLatin1String("\b") ? Qt::Key_Backspace : 0, Qt::NoModifier, text);
        QCoreApplication::sendEvent(grid(), &press);
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        env->login(QStringLiteral("Admin"), 1, 5);
        env->exec(QStringLiteral("INSERT INTO ORIGENES (OrigenId, Descripcion) VALUES (1, 'Diario')"));
    }
    void cleanup()
    {
        w = nullptr;
        env.reset();
    }

    void nuevoProposesANumberNoClientHas()
    {
        open();
        cmd(0)->click(); // empty table
        QCOMPARE(field(0)->text(), QStringLiteral("1"));
        cmd(6)->click(); // Cancelar: the new row is gone
        QVERIFY(rows() == 0 && cmd(0)->isEnabled());

        addClient(57, QStringLiteral("Zubiria"), QStringLiteral("Codigo=57"));
        addClient(90, QStringLiteral("Alvez"), QStringLiteral("Codigo=120, Prioridad='Alta'"));
        addClient(12, QStringLiteral("Gomez"), QStringLiteral("Codigo=12"));
        dialogs().answerInput(QStringLiteral("gom"));
        cmd(4)->click(); // whatever the list shows: the largest number plus one
        cmd(0)->click();
        QCOMPARE(adc()->value(QStringLiteral("Codigo")).toInt(), 121);
        QCOMPARE(child<QComboBox>(w, "cboPrioridad")->currentIndex(), -1);
        cmd(6)->click();
        QCOMPARE(current(), 12);
    }

    // A refused save shows the tab of the first missing value; an origin entered meanwhile is offered.
    void guardarChecksRequiredDataThenWrites()
    {
        open();
        env->exec(QStringLiteral("INSERT INTO ORIGENES (Descripcion) VALUES ('Feria')"));
        cmd(0)->click();
        auto *origen = child<DataCombo>(w, "dtcOrigenes");
        QVERIFY(origen->findText(QStringLiteral("Feria")) >= 0);
        field(2)->setText(QStringLiteral("Pérez"));
        field(3)->setText(QStringLiteral("Ana"));
        field(4)->setText(QStringLiteral("Rambla"));
        auto *tabs = child<QTabWidget>(w, "sstAltasClientes");
        tabs->setCurrentIndex(0);
        cmd(2)->click(); // Número, origin and employee missing
        QCOMPARE(tabs->currentIndex(), 1);
        field(5)->setText(QStringLiteral("1234"));
        origen->setBoundText(1);
        cmd(2)->click(); // the employee still missing
        QCOMPARE(tabs->currentIndex(), 3);
        QCOMPARE(dialogs().messages(), QStringList(2, QStringLiteral("Todos los datos en rojo son requeridos.")));
        QCOMPARE(env->count(QStringLiteral("CLIENTES")), 0);
        child<DataCombo>(w, "dtcEmpleados")->setBoundText(1);
        child<BoundDatePicker>(w, "dtpFecUltContacto")->setValue(QDate(2024, 3, 15));
        cmd(2)->click();
        QCOMPARE(dialogs().messages().size(), 2);
        const int id = env->scalar(QStringLiteral("SELECT ClienteId FROM CLIENTES")).toInt();
        QCOMPARE(stored(QStringLiteral("date(FechaUltimoContacto)"), id).toString(), QStringLiteral("2024-03-15"));
        QCOMPARE(stored(QStringLiteral("date(FechaIngreso)"), id).toString(), QDate::currentDate().toString(Qt::ISODate));
        QVERIFY(!cmd(2)->isEnabled() && cmd(7)->isEnabled() && !field(1)->isEnabled() && grid()->isEnabled());
    }

    // An edit of a stored client is neither lost nor given another client's values.
    void editingKeepsTheInput()
    {
        addClient(1, QStringLiteral("Alba"), QStringLiteral("Prioridad='Alta', FechaIngreso='2020-01-02'"));
        addClient(2, QStringLiteral("Borda")); // no dates, no priority
        env->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON CLIENTES BEGIN SELECT RAISE(ABORT, 'rechazado'); END"));
        open();
        adc()->moveTo(1);
        cmd(1)->click();
        QVERIFY(!grid()->isEnabled()); // choosing another row would drop the edit
        field(3)->setText(QStringLiteral("Bruno"));
        for (int refused : {3, 4, 5})
            cmd(refused)->click();
        QCOMPARE(dialogs().messages().size(), 3);
        QVERIFY(dialogs().lastMessage().startsWith(QStringLiteral("Guarde o cancele")));
        cmd(2)->click(); // the database refuses: reported, still editing
        QVERIFY(dialogs().lastMessage().contains(QStringLiteral("rechazado")));
        QVERIFY(cmd(2)->isEnabled() && field(3)->text() == QStringLiteral("Bruno"));
        env->exec(QStringLiteral("DROP TRIGGER refuse"));
        cmd(0)->click(); // "Nuevo" saves the edit first
        QCOMPARE(stored(QStringLiteral("Nombre"), 2).toString(), QStringLiteral("Bruno"));
        QVERIFY(stored(QStringLiteral("FechaIngreso"), 2).isNull() && stored(QStringLiteral("Prioridad"), 2).isNull());
        QCOMPARE(adc()->editMode(), DataControl::adEditAdd);
    }

    void buscarIgnoresCaseAndAccentsAndTakesQuotesAsText()
    {
        addClient(1, QStringLiteral("Pérez"));
        addClient(2, QStringLiteral("O'Neill"));
        addClient(3, QStringLiteral("ÁLVAREZ"));
        addClient(4, QStringLiteral("Alvarado"));
        open();
        const QString ordered = adc()->RecordSource();
        dialogs().answerInput(QStringLiteral("   "));
        cmd(4)->click();
        QCOMPARE(adc()->RecordSource(), ordered); // nothing asked: the list keeps its order
        for (auto [typed, found] : {std::pair{" EZ ", "3 1"}, {"álv", "4 3"}, {"o'n", "2"}}) {
            dialogs().answerInput(QString::fromUtf8(typed));
            cmd(4)->click();
            QCOMPARE(columnValues(adc(), QStringLiteral("ClienteId")).join(QLatin1Char(' ')), QLatin1String(found));
        }
        QVERIFY(dialogs().messages().isEmpty());
        // A search that finds nothing leaves no current row; commands then do nothing harmful.
        dialogs().answerInput(QStringLiteral("zzz"));
        cmd(4)->click();
        cmd(1)->click();
        cmd(7)->click();
        QCOMPARE(dialogs().messages(), QStringList{QStringLiteral("Seleccione primero un cliente")});
        cmd(5)->click();
        QCOMPARE(rows(), 4);
    }

    void typeAheadGoesToSurnamesInSpanishOrder()
    {
        for (auto [id, name] : {std::pair{1, "Alonso"}, {2, "Gil"}, {3, "Gomez"}, {4, "Ruiz"}, {5, "Álvarez"},
                                {6, "Ñandú"}, {7, "Núñez Viera"}, {8, "Núñez Álvarez"}})
            addClient(id, QString::fromUtf8(name));
        open();
        QCOMPARE(columnValues(adc(), QStringLiteral("ClienteId")).join(QLatin1Char(' ')), QStringLiteral("1 5 2 3 8 7 6 4"));
        for (auto [typed, found] : {std::pair{"ál", 1}, {"v", 5}, {"\b", 1}, {"N", 8}, {"\b", 1}, {"ñ", 6}, {"\b", 1},
                                    {"g", 2}, {"o", 3}}) {
            typeInGrid(QString::fromUtf8(typed));
            QCOMPARE(current(), found);
        }
        QCOMPARE(grid()->caption(), QStringLiteral("Búsqueda: go (BackSapce comienza de nuevo)"));
        typeInGrid(QStringLiteral("\b"));
        QVERIFY(!grid()->caption().startsWith(QStringLiteral("Búsqueda")));
        typeInGrid(QStringLiteral("z")); // no surname follows
        QVERIFY(!adc()->recordset().hasCurrentRow());
        typeInGrid(QStringLiteral("'")); // a key after a failed search does not fail
        QVERIFY(dialogs().messages().isEmpty());
    }

    // The matching's join is listed, hands its client over to "Busca" and saves to CLIENTES.
    void interestWindowAndHandedOverJoin()
    {
        addClient(1, QStringLiteral("Alonso"));
        addClient(2, QStringLiteral("Borda"));
        env->exec(QStringLiteral("INSERT INTO INTERESADOS (ClienteId, TipoInmId, TipoNegId, Precio1, Precio2)"
                                 " VALUES (2, 3, 1, 0, 100)"));
        open();
        adc()->setRecordSource(QStringLiteral("SELECT C.*, I.* FROM CLIENTES C, INTERESADOS I WHERE "
                                              "C.CLIENTEID=I.CLIENTEID AND I.TIPOINMID=3"));
        adc()->Refresh();
        QCOMPARE(field(2)->text(), QStringLiteral("Borda"));
        cmd(7)->click(); // shown on the profile, none begun
        QWidget *interes = Windows::find(QStringLiteral("frmMantInteresados"));
        QCOMPARE(interes->property("clienteid").toInt(), 2);
        auto *adcInteresados = child<DataControl>(interes, "adcInteresados");
        QCOMPARE(adcInteresados->editMode(), DataControl::adEditNone);
        QCOMPARE(adcInteresados->value(QStringLiteral("TipoInmId")).toInt(), 3);
        cmd(1)->click();
        field(3)->setText(QStringLiteral("Beatriz"));
        cmd(2)->click();
        QVERIFY(dialogs().messages().isEmpty());
        QCOMPARE(stored(QStringLiteral("Nombre"), 2).toString(), QStringLiteral("Beatriz"));
        QCOMPARE(rows(), 1); // the handed-over list is re-read, not replaced
        cmd(5)->click();
        QCOMPARE(rows(), 2);
    }

    // Every phone column of clients and competitors is compared, exactly and as a bound value; both
    // warnings can apply, the client's first.
    void phoneCheckNamesClientsThenCompetitors()
    {
        const QString cliente = QStringLiteral("El teléfono ya existe en la base de datos. Pertenece a: Rey, Luis");
        const QString rival = QStringLiteral("El teléfono es de la competencia. Pertenece a: Inmo Sur");
        int n = 0;
        for (const char *c : {"Domicilio_Telefono", "Domicilio_Telefono2", "Trabajo_telefono", "Telefono_Movil"})
            env->exec(QStringLiteral("INSERT INTO CLIENTES (Apellido, Nombre, Fax, %1) VALUES (' Rey ', 'Luis ', '77', ?)")
                          .arg(QLatin1String(c)), {QStringLiteral("09%1").arg(n++)});
        for (const char *c : {"Telefono1", "Telefono2", "Telefono3", "Telefono4", "Telefono5"})
            env->exec(QStringLiteral("INSERT INTO COMPETENCIAS (Descripcion, %1) VALUES (' Inmo Sur ', ?)").arg(QLatin1String(c)),
                      {QStringLiteral("09%1").arg(n++)});
        env->exec(QStringLiteral("INSERT INTO CLIENTES (Apellido, Nombre, Trabajo_telefono) VALUES ('Rey', 'Luis', '5')"));
        env->exec(QStringLiteral("INSERT INTO COMPETENCIAS (Descripcion, Telefono4, Telefono1) VALUES ('Inmo', '5', '')"));
        open();
        cmd(0)->click();
        for (int i = 0; i < n; ++i) {
            dialogs().clear();
            leave(8, QStringLiteral("  09%1 ").arg(i));
            QCOMPARE(dialogs().messages(), QStringList{i < 4 ? cliente : rival});
        }
        QCOMPARE(dialogs().calls.last().title, QStringLiteral("Atención"));
        dialogs().clear();
        leave(9, QStringLiteral("5")); // both, the client's first
        QCOMPARE(dialogs().messages(), (QStringList{cliente, QStringLiteral("El teléfono es de la competencia. Pertenece a: Inmo")}));
        dialogs().clear();
        leave(8, QStringLiteral("77"));   // the fax is not compared
        leave(14, QStringLiteral("5"));   // the work phone box runs no check
        leave(8, QStringLiteral("5-"));   // exact comparison only
        leave(8, QStringLiteral("x' OR '1'='1"));
        QVERIFY(dialogs().messages().isEmpty());

        // Without the database file the check reports and the editor goes on.
        const QString db = env->databasePath();
        QVERIFY(QFile::rename(db, db + QStringLiteral(".away")));
        leave(8, QStringLiteral("5"));
        QVERIFY(QFile::rename(db + QStringLiteral(".away"), db));
        QCOMPARE(dialogs().messages().size(), 1);
        QVERIFY(dialogs().lastMessage().startsWith(QStringLiteral("No se pudo verificar")));
        QVERIFY(cmd(2)->isEnabled() && field(8)->isEnabled());
    }
};

VARNOQUE_TEST_MAIN(TestClientEditor)
#include "test_clienteditor.moc"
