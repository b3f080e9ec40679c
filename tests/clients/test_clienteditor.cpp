#include "support/useractions.h"
#include "support/ui.h"

#include <QFocusEvent>
#include <QKeyEvent>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kBrowsing = u"Nuevo Editar Imprimir Buscar Actualizar Busca Cerrar"_s;
const QString kRequired = u"Todos los datos en rojo son requeridos."_s;
}

// The client editor: numbering, required data, saving, searches, the type-ahead, a handed-over join and the
// home-phone check.
class TestClientEditor : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
    QWidget *w = nullptr;

    void press(const QString &caption) { ::press(w, caption); }
    QString on() { return enabledCommands(w); }
    BoundTextBox *field(int i) { return child<BoundTextBox>(w, u"txtFields_%1"_s.arg(i)); }
    DataControl *adc() { return child<DataControl>(w, "adcClientes"); }
    DataGrid *grid() { return child<DataGrid>(w, "dtgClientes"); }
    QString ids() { return columnValues(adc(), u"ClienteId"_s).join(QLatin1Char(' ')); }
    int current() { return adc()->value(u"ClienteId"_s).toInt(); }
    ScriptedDialogs &dialogs() { return env->dialogs(); }
    QString stored(const QString &column, int id)
    {
        return env->scalar(u"SELECT coalesce(%1, '-') FROM CLIENTES WHERE ClienteId=?"_s.arg(column), {id}).toString();
    }
    void addClient(int id, const QString &apellido, const QString &extra = u"Codigo=Codigo"_s)
    {
        env->exec(u"INSERT INTO CLIENTES (ClienteId, Apellido, Nombre, Domicilio_calle, Domicilio_numero, OrigenId, EmpleadoId)"
                  " VALUES (?, ?, 'Nom', 'Calle', '1', 1, 1)"_s, {id, apellido});
        env->exec(u"UPDATE CLIENTES SET %1 WHERE ClienteId=?"_s.arg(extra), {id});
    }
    void open() { QVERIFY((w = Windows::show(u"frmMantClientes"_s))); }
    void leave(int index, const QString &text)
    {
        field(index)->setText(text);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(field(index), &out);
    }
    void typeInGrid(const QString &text)
    {
        QKeyEvent key(QEvent::KeyPress, text == QLatin1String("\b") ? Qt::Key_Backspace : 0, Qt::NoModifier, text);
        QCoreApplication::sendEvent(grid(), &key);
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        env->login(u"Admin"_s, 1, 5);
        env->exec(u"INSERT INTO ORIGENES (OrigenId, Descripcion) VALUES (1, 'Diario')"_s);
    }
    void cleanup()
    {
        w = nullptr;
        env.reset();
    }

    // A new client gets a number no client has, whatever list is shown; "Cancelar" drops him.
    void nuevoProposesANumberNoClientHas()
    {
        addClient(57, u"Zubiria"_s, u"Codigo=57"_s);
        addClient(90, u"Alvez"_s, u"Codigo=120, Prioridad='Alta'"_s);
        addClient(12, u"Gomez"_s, u"Codigo=12"_s);
        open();
        QCOMPARE(on(), kBrowsing);
        dialogs().answerInput(u"gom"_s);
        act(w, u"Buscar|Nuevo"_s);
        QCOMPARE(on(), u"Editar Guardar Imprimir Buscar Actualizar Cancelar Cerrar"_s);
        QVERIFY(field(0)->isEnabled() && field(0)->text() == u"121"_s);
        QCOMPARE(child<QComboBox>(w, "cboPrioridad")->currentIndex(), -1); // not the shown client's "Alta"
        press(u"Cancelar"_s);
        QCOMPARE(ids() + ' ' + QString::number(current()), u"12 12"_s);
        QCOMPARE(on(), kBrowsing);
    }

    // Each required value in turn: the message, the box to complete; then the row is written.
    void guardarChecksRequiredDataThenWrites()
    {
        open();
        env->exec(u"INSERT INTO ORIGENES (Descripcion) VALUES ('Feria')"_s);
        press(u"Nuevo"_s);
        auto *tabs = child<QTabWidget>(w, "sstAltasClientes");
        const std::pair<QWidget *, QString> required[] = {
            {field(2), u"Pérez"_s}, {field(3), u"Ana"_s}, {field(4), u"Rambla"_s}, {field(5), u"1234"_s},
            {child<DataCombo>(w, "dtcOrigenes"), u"Feria"_s}, // entered after the window opened
            {child<DataCombo>(w, "dtcEmpleados"), u"Administrador"_s}};
        for (const auto &[missing, value] : required) {
            tabs->setCurrentIndex(0);
            press(u"Guardar"_s);
            said(dialogs(), kRequired);
            QVERIFY(w->focusWidget() == missing && tabs->currentWidget()->isAncestorOf(missing));
            act(w, missing->objectName() + '=' + value);
        }
        QCOMPARE(env->count(u"CLIENTES"_s), 0);
        child<BoundDatePicker>(w, "dtpFecUltContacto")->setValue(QDate(2024, 3, 15));
        press(u"Guardar"_s);
        QVERIFY(dialogs().messages().isEmpty());
        const int id = env->scalar(u"SELECT ClienteId FROM CLIENTES"_s).toInt();
        QCOMPARE(stored(u"date(FechaUltimoContacto)"_s, id), u"2024-03-15"_s);
        QCOMPARE(stored(u"date(FechaIngreso)"_s, id), QDate::currentDate().toString(Qt::ISODate));
        QCOMPARE(stored(u"Prioridad"_s, id), u"-"_s); // none chosen
        QCOMPARE(on(), kBrowsing);
        QVERIFY(!field(1)->isEnabled() && grid()->isEnabled() && tabs->currentIndex() == 0);
    }

    // An edit is neither lost nor given another client's values, also in the join of clients and profiles
    // that a listing's matching hands over, which is re-read as it is until "Actualizar".
    void editingKeepsTheInput()
    {
        addClient(1, u"Alba"_s, u"Prioridad='Alta', FechaIngreso='2020-01-02'"_s);
        addClient(2, u"Borda"_s); // no dates, no priority
        addClient(3, u"Cano"_s);
        env->exec(u"INSERT INTO INTERESADOS (ClienteId, TipoInmId) VALUES (1, 3), (2, 3)"_s);
        env->exec(u"CREATE TRIGGER refuse BEFORE UPDATE ON CLIENTES BEGIN SELECT RAISE(ABORT, 'rechazado'); END"_s);
        open();
        adc()->setRecordSource(u"SELECT C.*, I.* FROM CLIENTES C, INTERESADOS I WHERE C.CLIENTEID=I.CLIENTEID AND I.TIPOINMID=3"_s);
        adc()->Refresh();
        adc()->moveTo(1);
        press(u"Editar"_s);
        QCOMPARE(on(), u"Nuevo Guardar Imprimir Buscar Actualizar Cancelar Cerrar"_s);
        QVERIFY(!grid()->isEnabled()); // choosing another row would drop the edit
        typeInto(field(3), u"Bruno"_s);
        press(u"Guardar"_s); // the database refuses: reported, still editing
        QVERIFY(dialogs().lastMessage().contains(u"rechazado"_s));
        QVERIFY(on().contains(u"Guardar"_s) && field(3)->text() == u"Bruno"_s);
        env->exec(u"DROP TRIGGER refuse"_s);
        press(u"Nuevo"_s); // saves the edit first
        QCOMPARE(stored(u"Nombre"_s, 2) + stored(u"FechaIngreso"_s, 2) + stored(u"Prioridad"_s, 2), u"Bruno--"_s);
        QCOMPARE(adc()->editMode(), DataControl::adEditAdd);
        press(u"Cancelar"_s);
        QCOMPARE(ids(), u"1 2"_s);
        press(u"Actualizar"_s);
        QCOMPARE(ids(), u"1 2 3"_s);
    }

    void buscarIgnoresCaseAndAccentsAndTakesQuotesAsText()
    {
        addClient(1, u"Pérez"_s);
        addClient(2, u"O'Neill"_s);
        addClient(3, u"ÁLVAREZ"_s);
        addClient(4, u"alvarado"_s);
        open();
        dialogs().answerInput(u"   "_s);
        press(u"Buscar"_s);
        QCOMPARE(dialogs().calls.last().text + dialogs().calls.last().title, u"Ingrese el texto a buscar:Buscar"_s);
        QCOMPARE(ids(), u"4 3 2 1"_s); // nothing asked: the list as it was
        for (auto [typed, found] : {std::pair{" EZ ", "3 1"}, {"álv", "4 3"}, {"o'n", "2"}, {"zzz", ""}}) {
            dialogs().answerInput(QString::fromUtf8(typed));
            press(u"Buscar"_s);
            QCOMPARE(ids(), QLatin1String(found));
        }
        QVERIFY(dialogs().messages().isEmpty());
        press(u"Editar"_s); // no current row: nothing to edit, no profile to open
        press(u"Busca"_s);
        said(dialogs(), u"Seleccione primero un cliente"_s, u"Atención"_s);
        press(u"Actualizar"_s);
        QCOMPARE(ids(), u"4 3 2 1"_s);
    }

    // Surnames, then given names, in Spanish order: accents and small letters do not count, "ñ" after "n".
    void typeAheadGoesToSurnamesInSpanishOrder()
    {
        for (auto [id, apellido, nombre] : {std::tuple{1, "Alonso", "Luis"}, {2, "gil", "Luis"}, {3, "Gomez", "Luis"},
                                            {4, "Ruiz", "Luis"}, {5, "Álvarez", "Luis"}, {6, "Ñandú", "Luis"},
                                            {7, "Núñez", "Beatriz"}, {8, "Núñez", "ana"}, {9, "Núñez", "Álvaro"}})
            addClient(id, QString::fromUtf8(apellido), u"Nombre='%1'"_s.arg(QString::fromUtf8(nombre)));
        open();
        QCOMPARE(ids(), u"1 5 2 3 9 8 7 6 4"_s);
        for (auto [typed, found] : {std::pair{"ál", 1}, {"v", 5}, {"\b", 1}, {"N", 9}, {"\b", 1}, {"ñ", 6}, {"\b", 1},
                                    {"G", 2}, {"o", 3}}) {
            typeInGrid(QString::fromUtf8(typed));
            QCOMPARE(current(), found);
        }
        QCOMPARE(grid()->caption(), u"Búsqueda: Go (BackSapce comienza de nuevo)"_s);
        typeInGrid(u"\b"_s);
        QCOMPARE(grid()->caption(), u"Escriba las primeras letras del apellido para ir al cliente"_s);
        typeInGrid(u"z"_s); // no surname follows
        QVERIFY(!adc()->recordset().hasCurrentRow());
        typeInGrid(u"'"_s); // a key after a failed search does not fail
        QVERIFY(dialogs().messages().isEmpty());
    }

    // Every phone column of clients and competitors is compared, exactly and as a bound value; both
    // warnings can apply, the client's first.
    void phoneCheckNamesClientsThenCompetitors()
    {
        const QString cliente = u"El teléfono ya existe en la base de datos. Pertenece a: Rey, Luis"_s;
        const QString rival = u"El teléfono es de la competencia. Pertenece a: Inmo Sur"_s;
        env->exec(u"INSERT INTO CLIENTES (Apellido, Nombre, Fax, Domicilio_Telefono, Domicilio_Telefono2, Trabajo_telefono, "
                  "Telefono_Movil) VALUES (' Rey ', 'Luis ', '77', '090', '091', '092', '093')"_s);
        env->exec(u"INSERT INTO COMPETENCIAS (Descripcion, Telefono1, Telefono2, Telefono3, Telefono4, Telefono5) VALUES "
                  "(' Inmo Sur ', '094', '095', '096', '097', '098')"_s);
        env->exec(u"INSERT INTO CLIENTES (Apellido, Nombre, Trabajo_telefono) VALUES ('Rey', 'Luis', '5')"_s);
        env->exec(u"INSERT INTO COMPETENCIAS (Descripcion, Telefono4, Telefono1) VALUES ('Inmo', '5', '')"_s);
        open();
        press(u"Nuevo"_s);
        for (int i = 0; i < 9; ++i) {
            leave(8 + i % 2, u"  09%1 "_s.arg(i)); // "Telefono 1:" and "Telefono 2:"
            said(dialogs(), i < 4 ? cliente : rival, u"Atención"_s);
        }
        leave(9, u"5"_s); // both, the client's first
        QCOMPARE(dialogs().messages(), (QStringList{cliente, u"El teléfono es de la competencia. Pertenece a: Inmo"_s}));
        dialogs().clear();
        leave(8, u"77"_s);   // the fax is not compared
        leave(14, u"5"_s);   // the work phone box runs no check
        leave(8, u"5-"_s);   // exact comparison only
        leave(8, u"x' OR '1'='1"_s);
        QVERIFY(dialogs().messages().isEmpty());

        // Without the database file the check reports and the editor goes on.
        const QString db = env->databasePath();
        QVERIFY(QFile::rename(db, db + u".away"_s));
        leave(8, u"5"_s);
        QVERIFY(QFile::rename(db + u".away"_s, db));
        QCOMPARE(dialogs().messages().size(), 1);
        QVERIFY(dialogs().lastMessage().startsWith(u"No se pudo verificar si el teléfono ya existe: "_s));
        QVERIFY(on().contains(u"Guardar"_s) && field(8)->isEnabled());
    }
};

VARNOQUE_TEST_MAIN(TestClientEditor)
#include "test_clienteditor.moc"
