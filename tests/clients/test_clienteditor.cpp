#include "support/testenv.h"

#include "platform/bound.h"
#include "platform/conexiones.h"
#include "platform/datacontrol.h"
#include "platform/datagrid.h"
#include "platform/windows.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

// The client editor: numbering, required data, saving, searches, the type-ahead, the hand-over to the
// interest window, a handed-over join, and the home-phone check.
class TestClientEditor : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
    QWidget *w = nullptr;

    QPushButton *cmd(int i) { return w->findChild<QPushButton *>(QStringLiteral("cmdMenu_%1").arg(i)); }
    BoundTextBox *field(int i) { return w->findChild<BoundTextBox *>(QStringLiteral("txtFields_%1").arg(i)); }
    DataControl *adc() { return w->findChild<DataControl *>(QStringLiteral("adcClientes")); }
    DataGrid *grid() { return w->findChild<DataGrid *>(QStringLiteral("dtgClientes")); }
    QTabWidget *tabs() { return w->findChild<QTabWidget *>(QStringLiteral("sstAltasClientes")); }
    ScriptedDialogs &dialogs() { return env->dialogs(); }

    void addClient(int id, const QString &apellido, const QVariantList &more = {})
    {
        env->exec(QStringLiteral("INSERT INTO CLIENTES (ClienteId, Apellido, Nombre, Domicilio_calle, Domicilio_numero,"
                                 " OrigenId, EmpleadoId, Domicilio_Telefono, Trabajo_telefono, Telefono_Movil,"
                                 " Domicilio_Telefono2) VALUES (?, ?, 'Nom', 'Calle', '1', 1, 1, ?, ?, ?, ?)"),
                  QVariantList{id, apellido} + (more.isEmpty() ? QVariantList{QVariant(), QVariant(), QVariant(), QVariant()} : more));
    }
    void open()
    {
        w = Windows::show(QStringLiteral("frmMantClientes"));
        QVERIFY(w);
    }
    void leave(int index, const QString &text)
    {
        field(index)->setText(text);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(field(index), &out);
    }
    void typeInGrid(const QString &text, int key = 0)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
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

    void nuevoNumbersFromTheLastRowOfTheList()
    {
        open();
        cmd(0)->click(); // empty list
        QCOMPARE(adc()->value(QStringLiteral("Codigo")).toInt(), 2);
        QCOMPARE(field(0)->text(), QStringLiteral("2"));
        QVERIFY(field(0)->isEnabled() && !cmd(0)->isEnabled() && !cmd(7)->isEnabled() && cmd(2)->isEnabled());
        QCOMPARE(tabs()->currentIndex(), 1);
        cmd(6)->click(); // Cancelar: the new row is gone, Busca stays disabled
        QCOMPARE(adc()->recordset().RecordCount(), 0);
        QVERIFY(!cmd(7)->isEnabled() && cmd(0)->isEnabled());

        addClient(57, QStringLiteral("Zubiria"));
        addClient(90, QStringLiteral("Alvez"));
        addClient(12, QStringLiteral("Gomez"));
        cmd(5)->click();
        cmd(0)->click(); // last by surname is Zubiria (57), not the largest id
        QCOMPARE(adc()->value(QStringLiteral("Codigo")).toInt(), 58);
        cmd(6)->click();
        dialogs().answerInput(QStringLiteral("go"));
        cmd(4)->click(); // narrowed to Gomez
        QCOMPARE(adc()->recordset().RecordCount(), 1);
        cmd(0)->click();
        QCOMPARE(adc()->value(QStringLiteral("Codigo")).toInt(), 13);
    }

    void guardarChecksInOrderThenWrites()
    {
        open();
        cmd(0)->click();
        field(2)->setText(QStringLiteral("Pérez"));
        field(3)->setText(QStringLiteral("Ana"));
        field(4)->setText(QStringLiteral("Rambla"));
        // Número, origin and employee missing: one message, nothing written, still editing.
        cmd(2)->click();
        QCOMPARE(dialogs().messages(), QStringList{QStringLiteral("Todos los datos en rojo son requeridos.")});
        QCOMPARE(env->scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")).toInt(), 0);
        QVERIFY(cmd(2)->isEnabled());
        field(5)->setText(QStringLiteral("1234"));
        w->findChild<DataCombo *>(QStringLiteral("dtcOrigenes"))->setBoundText(1);
        cmd(2)->click(); // employee still missing
        QCOMPARE(dialogs().messages().size(), 2);
        w->findChild<DataCombo *>(QStringLiteral("dtcEmpleados"))->setBoundText(1);
        w->findChild<QComboBox *>(QStringLiteral("cboPrioridad"))->setCurrentIndex(2);
        auto *contacto = w->findChild<BoundDatePicker *>(QStringLiteral("dtpFecUltContacto"));
        contacto->setValue(QDate(2024, 3, 15));
        cmd(2)->click();
        QCOMPARE(dialogs().messages().size(), 2);
        QCOMPARE(env->scalar(QStringLiteral("SELECT Prioridad FROM CLIENTES")).toString(), QStringLiteral("Alta"));
        QCOMPARE(env->scalar(QStringLiteral("SELECT date(FechaUltimoContacto) FROM CLIENTES")).toString(),
                 QStringLiteral("2024-03-15"));
        QCOMPARE(env->scalar(QStringLiteral("SELECT date(FechaIngreso) FROM CLIENTES")).toString(),
                 QDate::currentDate().toString(Qt::ISODate));
        QCOMPARE(tabs()->currentIndex(), 0);
        QVERIFY(!cmd(2)->isEnabled() && cmd(7)->isEnabled() && !field(1)->isEnabled());
    }

    void refusedSaveIsReportedAndKeepsTheInput()
    {
        addClient(1, QStringLiteral("Alba"));
        env->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON CLIENTES BEGIN SELECT RAISE(ABORT, 'rechazado'); END"));
        open();
        cmd(1)->click();
        field(3)->setText(QStringLiteral("Ana"));
        cmd(2)->click();
        QCOMPARE(dialogs().messages().size(), 1);
        QVERIFY(dialogs().lastMessage().contains(QStringLiteral("rechazado")));
        QVERIFY(cmd(2)->isEnabled() && field(3)->isEnabled());
        QCOMPARE(field(3)->text(), QStringLiteral("Ana"));
        env->exec(QStringLiteral("DROP TRIGGER refuse"));
        cmd(2)->click();
        QCOMPARE(env->scalar(QStringLiteral("SELECT Nombre FROM CLIENTES")).toString(), QStringLiteral("Ana"));
        QVERIFY(!cmd(2)->isEnabled());
    }

    void emptyDatesAndPriorityAreNotInherited()
    {
        env->exec(QStringLiteral("INSERT INTO CLIENTES (ClienteId, Apellido, Nombre, Domicilio_calle, Domicilio_numero,"
                                 " OrigenId, EmpleadoId, Prioridad, FechaIngreso, FechaUltimoContacto)"
                                 " VALUES (1, 'Alba', 'A', 'c', '1', 1, 1, 'Alta', '2020-01-02', '2020-01-03')"));
        addClient(2, QStringLiteral("Borda")); // no dates, no priority
        open();
        adc()->moveTo(1);
        auto *prioridad = w->findChild<QComboBox *>(QStringLiteral("cboPrioridad"));
        QCOMPARE(prioridad->currentIndex(), -1);
        QVERIFY(!w->findChild<BoundDatePicker *>(QStringLiteral("dtpFecIngreso"))->hasDate());
        cmd(1)->click();
        field(3)->setText(QStringLiteral("Bruno"));
        cmd(2)->click();
        QVERIFY(env->scalar(QStringLiteral("SELECT FechaIngreso FROM CLIENTES WHERE ClienteId=2")).isNull());
        QVERIFY(env->scalar(QStringLiteral("SELECT Prioridad FROM CLIENTES WHERE ClienteId=2")).isNull());
        QCOMPARE(env->scalar(QStringLiteral("SELECT Nombre FROM CLIENTES WHERE ClienteId=2")).toString(), QStringLiteral("Bruno"));
    }

    void buscarIgnoresCaseAndTakesQuotesAsText()
    {
        addClient(1, QStringLiteral("Pérez"));
        addClient(2, QStringLiteral("O'Neill"));
        addClient(3, QStringLiteral("ÁLVAREZ"));
        open();
        dialogs().cancelInput();
        cmd(4)->click();
        QCOMPARE(adc()->recordset().RecordCount(), 3);
        dialogs().answerInput(QStringLiteral("   "));
        cmd(4)->click();
        QCOMPARE(adc()->recordset().RecordCount(), 3);
        dialogs().answerInput(QStringLiteral(" EZ "));
        cmd(4)->click();
        QCOMPARE(adc()->recordset().RecordCount(), 2);
        dialogs().answerInput(QStringLiteral("álv"));
        cmd(4)->click();
        QCOMPARE(adc()->recordset().RecordCount(), 1);
        dialogs().answerInput(QStringLiteral("o'n"));
        cmd(4)->click();
        QCOMPARE(adc()->recordset().RecordCount(), 1);
        QCOMPARE(adc()->value(QStringLiteral("ClienteId")).toInt(), 2);
        QVERIFY(dialogs().messages().isEmpty());
        // A search past the end leaves no current row; commands then do nothing harmful.
        dialogs().answerInput(QStringLiteral("zzz"));
        cmd(4)->click();
        cmd(1)->click();
        cmd(7)->click();
        QCOMPARE(dialogs().lastMessage(), QStringLiteral("Seleccione primero un cliente"));
        cmd(5)->click();
        QCOMPARE(adc()->recordset().RecordCount(), 3);
    }

    void typeAheadGoesToSurnames()
    {
        for (auto [id, name] : {std::pair{1, "Alonso"}, {2, "Gil"}, {3, "Gomez"}, {4, "Ruiz"}})
            addClient(id, QString::fromLatin1(name));
        open();
        typeInGrid(QStringLiteral("g"));
        QCOMPARE(adc()->value(QStringLiteral("ClienteId")).toInt(), 2);
        typeInGrid(QStringLiteral("o"));
        QCOMPARE(adc()->value(QStringLiteral("ClienteId")).toInt(), 3);
        QCOMPARE(grid()->caption(), QStringLiteral("Búsqueda: go (BackSapce comienza de nuevo)"));
        typeInGrid(QStringLiteral("\b"), Qt::Key_Backspace);
        QCOMPARE(adc()->value(QStringLiteral("ClienteId")).toInt(), 1);
        QVERIFY(!grid()->caption().startsWith(QStringLiteral("Búsqueda")));
        typeInGrid(QStringLiteral("z")); // no surname follows
        QVERIFY(!adc()->recordset().hasCurrentRow());
        typeInGrid(QStringLiteral("'")); // a key after a failed search does not fail
        QVERIFY(dialogs().messages().isEmpty());
        typeInGrid(QStringLiteral("\b"), Qt::Key_Backspace);
        typeInGrid(QStringLiteral("r"));
        QCOMPARE(adc()->value(QStringLiteral("ClienteId")).toInt(), 4);
    }

    void buscaOpensTheInterestWindow()
    {
        addClient(1, QStringLiteral("Alonso"));
        addClient(2, QStringLiteral("Borda"));
        env->exec(QStringLiteral("INSERT INTO INTERESADOS (ClienteId, TipoInmId, TipoNegId, Precio1, Precio2)"
                                 " VALUES (2, 1, 1, 0, 100)"));
        open();
        cmd(7)->click(); // Alonso: no profile, one is begun
        QWidget *interes = Windows::find(QStringLiteral("frmMantInteresados"));
        QVERIFY(interes);
        QCOMPARE(interes->property("clienteid").toInt(), 1);
        auto *adcInteresados = interes->findChild<DataControl *>(QStringLiteral("adcInteresados"));
        QCOMPARE(adcInteresados->editMode(), DataControl::adEditAdd);
        QCOMPARE(adcInteresados->value(QStringLiteral("ClienteId")).toInt(), 1);
        adc()->moveTo(1);
        cmd(7)->click(); // Borda: shown, not begun
        QCOMPARE(Windows::find(QStringLiteral("frmMantInteresados")), interes);
        QCOMPARE(interes->property("clienteid").toInt(), 2);
        QCOMPARE(adcInteresados->editMode(), DataControl::adEditNone);
        QCOMPARE(adcInteresados->value(QStringLiteral("TipoInmId")).toInt(), 1);
    }

    void handedOverJoinIsListedAndSavedToClientes()
    {
        addClient(1, QStringLiteral("Alonso"));
        addClient(2, QStringLiteral("Borda"));
        env->exec(QStringLiteral("INSERT INTO INTERESADOS (ClienteId, TipoInmId, TipoNegId, Precio1, Precio2)"
                                 " VALUES (2, 3, 1, 0, 100)"));
        open();
        adc()->setRecordSource(QStringLiteral("SELECT C.*, I.* FROM CLIENTES C, INTERESADOS I WHERE "
                                              "C.CLIENTEID=I.CLIENTEID AND I.TIPOINMID=3"));
        adc()->Refresh();
        QCOMPARE(adc()->recordset().RecordCount(), 1);
        QCOMPARE(field(2)->text(), QStringLiteral("Borda"));
        cmd(1)->click();
        field(3)->setText(QStringLiteral("Beatriz"));
        cmd(2)->click();
        QVERIFY(dialogs().messages().isEmpty());
        QCOMPARE(env->scalar(QStringLiteral("SELECT Nombre FROM CLIENTES WHERE ClienteId=2")).toString(),
                 QStringLiteral("Beatriz"));
        QCOMPARE(adc()->recordset().RecordCount(), 1); // the handed-over list is re-read, not replaced
        cmd(5)->click();
        QCOMPARE(adc()->recordset().RecordCount(), 2);
    }

    void phoneCheckNamesClientsThenCompetitors_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("client");
        for (const char *c : {"Domicilio_Telefono", "Domicilio_Telefono2", "Trabajo_telefono", "Telefono_Movil"})
            QTest::newRow(c) << QString::fromLatin1(c) << true;
        for (const char *c : {"Telefono1", "Telefono2", "Telefono3", "Telefono4", "Telefono5"})
            QTest::newRow(c) << QString::fromLatin1(c) << false;
    }
    void phoneCheckNamesClientsThenCompetitors()
    {
        QFETCH(QString, column);
        QFETCH(bool, client);
        if (client)
            env->exec(QStringLiteral("INSERT INTO CLIENTES (Apellido, Nombre, %1) VALUES (' Rey ', 'Luis ', '099 123')").arg(column));
        else
            env->exec(QStringLiteral("INSERT INTO COMPETENCIAS (Descripcion, %1) VALUES (' Inmo Sur ', '099 123')").arg(column));
        open();
        cmd(0)->click();
        leave(8, QStringLiteral("  099 123 "));
        QCOMPARE(dialogs().messages(),
                 QStringList{client ? QStringLiteral("El teléfono ya existe en la base de datos. Pertenece a: Rey, Luis")
                                    : QStringLiteral("El teléfono es de la competencia. Pertenece a: Inmo Sur")});
        QCOMPARE(dialogs().calls.last().title, QStringLiteral("Atención"));
        QCOMPARE(field(8)->text(), QStringLiteral("  099 123 ")); // the box keeps what was typed
    }

    void phoneCheckEdges()
    {
        env->exec(QStringLiteral("INSERT INTO CLIENTES (Apellido, Nombre, Trabajo_telefono, Fax) VALUES ('Rey', 'Luis', '5', '77')"));
        env->exec(QStringLiteral("INSERT INTO COMPETENCIAS (Descripcion, Telefono4, Telefono1) VALUES ('Inmo', '5', '')"));
        open();
        cmd(0)->click();
        leave(9, QStringLiteral("5")); // both, the client's first
        QCOMPARE(dialogs().messages().size(), 2);
        QVERIFY(dialogs().messages().at(0).startsWith(QStringLiteral("El teléfono ya existe")));
        QVERIFY(dialogs().messages().at(1).startsWith(QStringLiteral("El teléfono es de la competencia")));
        dialogs().clear();
        leave(8, QStringLiteral("77"));   // the fax is not compared
        leave(14, QStringLiteral("5"));   // the work phone box runs no check
        leave(19, QStringLiteral("5"));   // nor the mobile box
        leave(8, QStringLiteral("5-"));   // exact comparison only
        leave(8, QStringLiteral("x' OR '1'='1"));
        QVERIFY(dialogs().messages().isEmpty());
        leave(8, QString()); // the empty box finds the empty stored phone
        QCOMPARE(dialogs().messages(), QStringList{QStringLiteral("El teléfono es de la competencia. Pertenece a: Inmo")});

        // Without the database file the check reports and the editor goes on.
        dialogs().clear();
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
