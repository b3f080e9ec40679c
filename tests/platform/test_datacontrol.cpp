/*
 * Exercises DataControl against a test database that init refills with three clients before each
 * test and cleanup discards after it. Each test opens the control through open, which sets the SQL
 * and parameters and then calls Refresh. It then drives the control with moves, AddNew, setValue,
 * Update, CancelUpdate and Delete, sometimes through BoundTextBox editors bound to its fields.
 * Results are checked both through the control and by querying the tables directly through the
 * environment, so a test sees what was really written. Failures are expected as DbError
 * exceptions, and their description text is compared word for word.
 */
#include <QtTest>

#include "platform/bound.h"
#include "platform/datacontrol.h"
#include "platform/dberror.h"
#include "platform/sharedconnection.h"
#include "support/testenv.h"

namespace {
// Setting the record source alone loads no rows, as the base-table test shows by reading the table
// name without a Refresh. Every test that needs data therefore goes through this pair, in this
// order.
void open(DataControl &dc, const QString &sql, const QVariantList &params = {})
{
    dc.setRecordSource(sql, params);
    dc.Refresh();
}
const char *const kClientes = "SELECT * FROM CLIENTES ORDER BY Apellido";
}

class DataControlTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // A new environment is built for each test, so the three clients get ClienteId 1 to 3 in
        // surname order. The tests rely on this when they look rows up by key or expect Alvarez,
        // Bentancur and Castro as first, second and third.
        env = std::make_unique<TestEnvironment>();
        for (const char *apellido : {"Alvarez", "Bentancur", "Castro"})
            env->exec("INSERT INTO CLIENTES (Apellido, Nombre, FechaIngreso) VALUES (?, 'Ana', '2021-03-04')",
                      {QString::fromLatin1(apellido)});
    }
    void cleanup() { env.reset(); }

    void addNewWritesTheRowAndLearnsItsKey()
    {
        DataControl dc;
        open(dc, kClientes);
        dc.AddNew();
        QCOMPARE(dc.editMode(), DataControl::adEditAdd);
        QVERIFY(dc.value("Apellido").isNull());
        dc.setValue("Apellido", QStringLiteral("Señora Muñoz, Cádiz"));
        dc.setValue("FechaIngreso", QDate(2024, 2, 29));
        // The text uses a dot as thousands separator, so the test expects it stored as the integer
        // 1234, not as 1.234.
        dc.setValue("Codigo", QStringLiteral("1.234")); // typed text into a number column
        dc.Update();
        QCOMPARE(dc.editMode(), DataControl::adEditNone);
        const QVariant key = dc.lastInsertedKey();
        // Three rows exist from init, so the new row's key is expected to be 4, and the control is
        // expected to show it in ClienteId without a re-query.
        QCOMPARE(key.toInt(), 4);
        QCOMPARE(dc.value("ClienteId").toInt(), 4);
        QCOMPARE(dc.value("FechaIngreso").toDate(), QDate(2024, 2, 29));
        QCOMPARE(env->scalar("SELECT Apellido FROM CLIENTES WHERE ClienteId = ?", {key}).toString(),
                 QStringLiteral("Señora Muñoz, Cádiz"));
        QCOMPARE(env->scalar("SELECT Codigo FROM CLIENTES WHERE ClienteId = ?", {key}).toInt(), 1234);
        // The added row joins the open recordset: 3 rows read plus 1 added gives 4.
        QCOMPARE(dc.recordset().RecordCount(), 4);
    }

    // A table whose keys come from elsewhere gets them from the allocator, inside the save's own
    // transaction: a save that fails gives its key back.
    void newRowsTakeTheAllocatorsKey()
    {
        env->exec("CREATE TABLE SERIE (N INTEGER PRIMARY KEY AUTOINCREMENT)");
        env->exec("CREATE TABLE FICHAS (FichaId INTEGER PRIMARY KEY, Texto VARCHAR(20) NOT NULL)");
        DataControl dc;
        dc.setKeyAllocator([](Connection &c, const QString &table) {
            c.execute("INSERT INTO SERIE DEFAULT VALUES");
            // The key is derived: the failed save's SERIE row is rolled back, so the surviving one
            // has id 1. The table passed is FICHAS, six characters long, so 1 * 10 + 6 gives the
            // 16 the checks below expect.
            return NewRowKey{QStringLiteral("fichaid"), c.lastInsertId() * 10 + table.size()};
        });
        open(dc, "SELECT * FROM FICHAS");
        dc.AddNew();
        // Set only to show that the allocator's key replaces a value typed into the key column.
        dc.setValue("FichaId", 999); // the allocator's key wins
        // Texto is NOT NULL and was never set, so the insert fails. The SERIE row the allocator
        // added in the same transaction is rolled back too, which the next two checks confirm.
        QVERIFY_THROWS_EXCEPTION(DbError, dc.Update()); // no text
        QVERIFY(!Conexiones::Conexion().inTransaction());
        QCOMPARE(env->count("SERIE") + env->count("FICHAS"), 0);
        dc.setValue("Texto", "uno");
        dc.Update();
        QCOMPARE(dc.lastInsertedKey().toInt(), 16);
        QCOMPARE(dc.value("FichaId").toInt(), 16);
        QCOMPARE(env->scalar("SELECT Texto FROM FICHAS WHERE FichaId = 16").toString(), QStringLiteral("uno"));
    }

    // Only what was changed is written: a column changed meanwhile by someone else keeps that change.
    void boundEditsWriteOnlyChangedColumnsAndEmptyIsNull()
    {
        DataControl dc;
        open(dc, kClientes);
        BoundTextBox apellido, nombre;
        apellido.bind(&dc, "Apellido");
        nombre.bind(&dc, "Nombre");
        QCOMPARE(apellido.text(), QStringLiteral("Alvarez"));
        // Another writer changes Cedula after the row was read. Only Apellido and Nombre are
        // edited here, so Cedula must still hold this value after the save.
        env->exec("UPDATE CLIENTES SET Cedula = 'otra mano' WHERE Apellido = 'Alvarez'");
        apellido.setText("Álvarez");
        // An empty box is stored as NULL, not as an empty string.
        nombre.setText("");
        QVERIFY(dc.hasPendingChanges());
        dc.Update();
        QCOMPARE(env->scalar("SELECT Apellido FROM CLIENTES WHERE ClienteId = 1").toString(), QStringLiteral("Álvarez"));
        QVERIFY(env->scalar("SELECT Nombre FROM CLIENTES WHERE ClienteId = 1").isNull());
        QCOMPARE(env->scalar("SELECT Cedula FROM CLIENTES WHERE ClienteId = 1").toString(), QStringLiteral("otra mano"));
        QVERIFY(!apellido.isChanged());
        QVERIFY(!dc.hasPendingChanges());
        QCOMPARE(dc.value("Cedula").toString(), QStringLiteral("otra mano")); // the row was read back

        // A value set by code shows at once in the box bound to it, and is written.
        dc.AddNew();
        dc.setValue("Apellido", QStringLiteral("Zubiría"));
        QCOMPARE(apellido.text(), QStringLiteral("Zubiría"));
        dc.Update();
        QCOMPARE(env->count("CLIENTES WHERE Apellido = 'Zubiría'"), 1);
    }

    void movingOrCancellingNeverWrites()
    {
        DataControl dc;
        open(dc, kClientes);
        BoundTextBox apellido;
        apellido.bind(&dc, "Apellido");
        apellido.setText("Cambiado");
        // Moving away drops the pending box edit without writing it, and the box then shows the
        // next row.
        dc.MoveNext();
        QCOMPARE(apellido.text(), QStringLiteral("Bentancur"));
        dc.MovePrevious();
        QCOMPARE(apellido.text(), QStringLiteral("Alvarez"));
        apellido.setText("Otra vez");
        dc.CancelUpdate();
        QCOMPARE(apellido.text(), QStringLiteral("Alvarez"));
        dc.MoveLast();
        dc.AddNew();
        apellido.setText("Nuevo");
        dc.CancelUpdate();
        QCOMPARE(dc.recordset().RecordCount(), 3);
        QCOMPARE(apellido.text(), QStringLiteral("Castro"));
        dc.AddNew();
        // After AddNew, a move removes the unsaved new row from the recordset, so the count stays
        // at 3.
        dc.MoveFirst(); // a new row left unsaved is dropped
        QCOMPARE(dc.recordset().RecordCount(), 3);
        QCOMPARE(env->count("CLIENTES"), 3);
        QCOMPARE(env->count("CLIENTES WHERE Apellido IN ('Cambiado', 'Otra vez', 'Nuevo')"), 0);
    }

    void deleteMakesTheNextRowCurrent()
    {
        DataControl dc;
        open(dc, kClientes);
        // Exactly one recordChangeComplete is expected per Delete.
        QSignalSpy changes(&dc, &DataControl::recordChangeComplete);
        dc.Delete();
        QCOMPARE(changes.size(), 1); // the editors' commands follow the list
        QCOMPARE(dc.value("Apellido").toString(), QStringLiteral("Bentancur"));
        // Castro is the last row and has no row after it, so deleting it makes the row before it,
        // Bentancur, current.
        dc.MoveLast();
        dc.Delete();
        QCOMPARE(dc.value("Apellido").toString(), QStringLiteral("Bentancur"));
        dc.Delete();
        QCOMPARE(dc.recordset().RecordCount(), 0);
        QCOMPARE(env->count("CLIENTES"), 0);
        // With no rows left there is no current row, so reading a field and deleting both throw.
        QVERIFY_THROWS_EXCEPTION(DbError, dc.value("Apellido"));
        QVERIFY_THROWS_EXCEPTION(DbError, dc.Delete());
    }

    // Rows of a query without the key are found by the values they were read with; one row only.
    void filteredQueryWithoutKeyWritesOneRow()
    {
        // This adds a second Castro whose date text differs from the first one's. The lower-case
        // parameter is expected to match both rows, so each Update must locate its row by the
        // values it was read with and change exactly one.
        env->exec("INSERT INTO CLIENTES (Apellido, Nombre, FechaIngreso) VALUES ('Castro', 'Ana', '2021-03-04 00:00:00')");
        DataControl dc;
        open(dc, "SELECT Apellido, Nombre, FechaIngreso FROM CLIENTES WHERE Apellido = ?", {QStringLiteral("castro")});
        QCOMPARE(dc.recordset().RecordCount(), 2);
        dc.setValue("Nombre", QStringLiteral("Beatriz"));
        dc.Update();
        QCOMPARE(env->count("CLIENTES WHERE Nombre = 'Beatriz'"), 1);
        dc.MoveNext();
        dc.setValue("Nombre", QStringLiteral("Carla"));
        dc.Update();
        QCOMPARE(env->count("CLIENTES WHERE Nombre = 'Carla'"), 1);
    }

    void joinWritesTheFirstTableAndKeepsTheOthers()
    {
        env->exec("INSERT INTO INTERESADOS (ClienteId, TipoInmId, Precio1, Precio2) VALUES (2, 1, 1000, 2000)");
        DataControl dc;
        // Only CLIENTES, the first table after FROM, is written, and the INTERESADOS columns stay
        // readable after the save.
        open(dc, "SELECT C.*, I.* FROM CLIENTES C, INTERESADOS I WHERE C.CLIENTEID=I.CLIENTEID");
        QCOMPARE(dc.baseTable(), QStringLiteral("CLIENTES"));
        QCOMPARE(dc.value("Apellido").toString(), QStringLiteral("Bentancur"));
        dc.setValue("Apellido", QStringLiteral("Bentancor"));
        dc.Update();
        QCOMPARE(env->scalar("SELECT Apellido FROM CLIENTES WHERE ClienteId = 2").toString(), QStringLiteral("Bentancor"));
        QCOMPARE(dc.value("Precio2").toDouble(), 2000.0);
        QCOMPARE(dc.value("TipoInmId").toInt(), 1);

        // The profile table itself has no key: its row is found by its values.
        DataControl perfil;
        open(perfil, "SELECT * FROM INTERESADOS WHERE ClienteId = ?", {2});
        // The comma is read as the decimal mark and the dot as thousands, giving 1500.5.
        perfil.setValue("Precio1", QStringLiteral("1.500,5"));
        perfil.Update();
        QCOMPARE(env->scalar("SELECT Precio1 FROM INTERESADOS WHERE ClienteId = 2").toDouble(), 1500.5);
        // A double that the driver rounds on reading is still found.
        env->exec("INSERT INTO INTERESADOS (ClienteId, TipoInmId, Precio1) VALUES (3, 1, ?)", {1.0 / 3.0});
        DataControl tercio;
        // This row has no key and is matched by Precio1, whose value does not read back exactly,
        // so matching must still find it to write Precio2.
        open(tercio, "SELECT ClienteId, Precio1, Precio2 FROM INTERESADOS WHERE ClienteId = 3");
        tercio.setValue("Precio2", 9);
        tercio.Update();
        QCOMPARE(env->scalar("SELECT Precio2 FROM INTERESADOS WHERE ClienteId = 3").toDouble(), 9.0);
    }

    // Every refusal of a save reads as its own message; nothing is stored and the edit waits for a retry.
    void refusalsReadAsTheirMessages()
    {
        DataControl dc;
        open(dc, kClientes);
        // Turns a DbError into its description and a normal return into the marker (accepted), so
        // each case compares one string.
        const auto messageOf = [](const std::function<void()> &act) {
            try {
                act();
            } catch (const DbError &e) {
                return e.description();
            }
            return QStringLiteral("(accepted)");
        };
        // Each refusal must leave no open transaction and keep the typed value in the field for a
        // retry. CancelUpdate then clears it, so the next case starts from the stored row.
        const auto refused = [&](const QString &field, const QVariant &typed, const QString &says) {
            dc.setValue(field, typed);
            QCOMPARE(messageOf([&] { dc.Update(); }), says);
            QVERIFY(!Conexiones::Conexion().inTransaction());
            QCOMPARE(dc.value(field), typed);
            dc.CancelUpdate();
        };
        refused("FechaIngreso", "31/02/2024", "«31/02/2024» no es una fecha válida para FechaIngreso.");
        refused("Codigo", "12a", "«12a» no es un número válido para Codigo.");
        // Codigo takes whole numbers only, so a comma decimal is refused with its own wording,
        // distinct from the one for 12a.
        refused("Codigo", "2,5", "«2,5» no es un número entero válido para Codigo.");
        refused("Apellido", QString(256, QLatin1Char('a')),
                "El dato «Apellido» admite como máximo 255 caracteres y el texto escrito tiene 256: no se guardó "
                "nada. Acórtelo y vuelva a guardar.");
        // No refused save reached the table: Codigo is still empty and the date is still the one
        // init wrote.
        QCOMPARE(env->count("CLIENTES WHERE Codigo IS NOT NULL OR FechaIngreso <> '2021-03-04'"), 0);

        // A row found by the values it was read with, which another desk deleted meanwhile.
        open(dc, "SELECT DISTINCT Apellido, Nombre FROM CLIENTES ORDER BY Apellido");
        QCOMPARE(dc.value("Apellido").toString(), QStringLiteral("Alvarez"));
        // DISTINCT gives rows without a key, found by Apellido and Nombre. Deleting the row
        // outside the control leaves the save matching no row.
        env->exec("DELETE FROM CLIENTES WHERE Apellido = 'Alvarez'");
        refused("Nombre", "Eva", "Otro usuario modificó o eliminó este registro mientras usted lo tenía en pantalla, "
                                 "y no se guardó nada. Vuelva a leer la lista para ver los datos actuales.");
        // A query with no FROM has no base table to write to.
        open(dc, "SELECT 1 AS Apellido");
        refused("Apellido", "x", "No se puede determinar la tabla que se actualiza.");
        // An explicit base table replaces the derived one, and whether it exists is only checked
        // when saving.
        dc.setBaseTable("NO_EXISTE");
        refused("Apellido", "x", "No se puede actualizar: no existe la tabla NO_EXISTE.");
        // Moving past the end of the one-row result leaves no current row.
        dc.MoveNext();
        QCOMPARE(messageOf([&] { dc.value("Apellido"); }),
                 QStringLiteral("BOF o EOF es True, o el registro actual se eliminó. La operación solicitada requiere "
                                "un registro actual."));
    }

    void baseTableIsTheFirstAfterTheOuterFrom_data()
    {
        // The cases cover a FROM inside a sub-query, a bracketed name, a join in parentheses and
        // the word from inside a string literal. Only the outer FROM counts, and the name keeps
        // the case it was written in.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("table");
        QTest::newRow("plain") << "SELECT * FROM CASAS WHERE TIPOINMID=1" << "CASAS";
        QTest::newRow("sub-query first") << "select (select count(*) from VISTAS v) as n, c.* from clientes c" << "clientes";
        QTest::newRow("brackets") << "SELECT * FROM [APTOS] ORDER BY Codigo" << "APTOS";
        QTest::newRow("parenthesised join") << "SELECT * FROM (CLIENTES C INNER JOIN INTERESADOS I ON C.ClienteId = I.ClienteId)"
                                            << "CLIENTES";
        QTest::newRow("quoted from") << "SELECT 'desde from x' AS t, Descripcion FROM ZONAS" << "ZONAS";
    }
    void baseTableIsTheFirstAfterTheOuterFrom()
    {
        QFETCH(QString, sql);
        QFETCH(QString, table);
        DataControl dc;
        // There is no Refresh here, so the base table is derived from the SQL text alone.
        dc.setRecordSource(sql);
        QCOMPARE(dc.baseTable(), table);
    }

    void failedRefreshClosesWithoutEvents()
    {
        DataControl dc;
        // With no record source set yet, there is no recordset to return.
        QVERIFY_THROWS_EXCEPTION(DbError, dc.recordset());
        open(dc, "SELECT * FROM CLIENTES");
        QSignalSpy moves(&dc, &DataControl::moveComplete);
        QSignalSpy refreshes(&dc, &DataControl::refreshed);
        // A query on a missing table makes Refresh throw, and the checks expect the control closed
        // with neither moveComplete nor refreshed emitted.
        dc.setRecordSource("SELECT * FROM NO_EXISTE");
        QVERIFY_THROWS_EXCEPTION(DbError, dc.Refresh());
        QVERIFY(!dc.isOpen());
        QCOMPARE(moves.size(), 0);
        QCOMPARE(refreshes.size(), 0);
        QVERIFY_THROWS_EXCEPTION(DbError, dc.value("Apellido"));
    }

private:
    // Created in init and destroyed in cleanup, so each test gets its own database state.
    std::unique_ptr<TestEnvironment> env;
};

VARNOQUE_TEST_MAIN(DataControlTest)
#include "test_datacontrol.moc"
