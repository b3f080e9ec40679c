/*
 * Tests Recordset over the shared connection: moving and positions, the types values come back as,
 * rows of any length, rows read again, Find criteria, lists read by keys a page at a time against
 * the same query read whole, the queries KeyedSelect refuses, rows read late, and what happens
 * once the connection closes. One TestEnvironment serves every test, so each table a test creates
 * stays for the tests after it. Only LARGA is dropped and made again. The whole-read copy of a
 * query is made by appending LIMIT -1, which readWhole shows is never read by keys.
 */
#include <QtTest>

#include "platform/connection.h"
#include "platform/datacontrol.h"
#include "platform/dberror.h"
#include "platform/keyedselect.h"
#include "platform/recordset.h"
#include "platform/sharedconnection.h"
#include "support/testenv.h"

class RecordsetTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Made once here rather than per test; cleanupTestCase frees it.
        env = std::make_unique<TestEnvironment>();
        env->exec("CREATE TABLE LISTA (Id INTEGER PRIMARY KEY, Apellido VARCHAR(50), Alta DATETIME, Precio REAL)");
        // Case and accent variants (gomez Id 2, Gómez Id 3) and an inner quote (O'Neill Id 4) feed
        // the Find cases; Id i+1 gets date 2020-01-(i+1) and price 100*(i+1).
        const QStringList apellidos = {"Alvarez", "gomez", "Gómez", "O'Neill", "Pérez", "Zapata"};
        // The six rows are inserted inside one transaction on the shared connection, committed
        // after row 7.
        Conexiones::Conexion().beginTransaction();
        for (int i = 0; i < apellidos.size(); ++i)
            env->exec("INSERT INTO LISTA VALUES (?, ?, ?, ?)",
                      {i + 1, apellidos[i], QDate(2020, 1, i + 1), 100.0 * (i + 1)});
        // Row 7 is Null in every column but Id; the "not equal skips null" case starts on it.
        env->exec("INSERT INTO LISTA (Id, Apellido) VALUES (7, NULL)");
        Conexiones::Conexion().commit();
    }
    void cleanupTestCase() { env.reset(); }

    void navigationAndPositions()
    {
        Recordset rs;
        // The parameter 6 leaves row 7 out, so the list holds 6 rows and starts on the first,
        // position 1.
        rs.open(Conexiones::Conexion(), "SELECT * FROM LISTA WHERE Id <= ? ORDER BY Id", {6});
        QCOMPARE(rs.RecordCount(), 6);
        QCOMPARE(rs.AbsolutePosition(), 1);
        QCOMPARE(rs.value("apellido").toString(), QStringLiteral("Alvarez")); // names ignore case
        // Moving back from the first row reaches BOF: the position reports adPosBOF and reading a
        // value throws.
        rs.MovePrevious();
        QVERIFY(rs.isBOF());
        QCOMPARE(rs.AbsolutePosition(), int(Recordset::adPosBOF));
        QVERIFY_THROWS_EXCEPTION(DbError, rs.value(0));
        rs.MoveLast();
        QCOMPARE(rs.value("Id").toInt(), 6);
        // Moving past the last row reaches EOF; reading there fails with NoCurrentRecord.
        rs.MoveNext();
        QVERIFY(rs.isEOF());
        QCOMPARE(rs.AbsolutePosition(), int(Recordset::adPosEOF));
        expectFailure(DbError::NoCurrentRecord, [&] { rs.value("Id"); });
        // Positions count from 1 and valueAt rows from 0, so position 3 is Id 3 and row 5 is the
        // sixth row, Zapata.
        rs.setAbsolutePosition(3);
        QCOMPARE(rs.value("Id").toInt(), 3);
        QCOMPARE(rs.valueAt(5, rs.fieldIndex("Apellido")).toString(), QStringLiteral("Zapata"));
        QVERIFY_THROWS_EXCEPTION(DbError, rs.value("NoExiste"));
        // Precio is declared REAL, so 100.0 and the rest come as Double.
        QCOMPARE(rs.value("Precio").typeId(), QMetaType::Double);

        Recordset empty;
        // An empty list is at BOF and EOF at once, reports the BOF position, and Find finds
        // nothing.
        empty.open(Conexiones::Conexion(), "SELECT * FROM LISTA WHERE Id < 0");
        QCOMPARE(empty.RecordCount(), 0);
        QVERIFY(empty.isBOF() && empty.isEOF());
        QCOMPARE(empty.AbsolutePosition(), int(Recordset::adPosBOF));
        QVERIFY(!empty.Find("Apellido = 'x'"));

        // Once closed, the position is unknown and RecordCount throws.
        rs.close();
        QCOMPARE(rs.AbsolutePosition(), int(Recordset::adPosUnknown));
        QVERIFY_THROWS_EXCEPTION(DbError, rs.RecordCount());
    }

    // Values keep their types whatever way they were stored; Access-style declarations that the driver
    // hands over as text still read as numbers.
    void valuesKeepTheirTypes()
    {
        // LONG, YESNO, CURRENCY and LONGTEXT are the Access-style declarations the comment above
        // refers to.
        env->exec("CREATE TABLE TIPOS (Id INTEGER, Largo LONG, SiNo YESNO, Moneda CURRENCY, Memo LONGTEXT,"
                  " Cuando DATETIME, Grande INTEGER)");
        const QString longText = QString(3000, QChar(u'ñ')) + QStringLiteral("fin");
        // 3000 two-byte characters make a long memo; .5 seconds must come back as 500 ms;
        // 3000000000 does not fit in 32 bits.
        env->exec("INSERT INTO TIPOS VALUES (1, 70000, 1, 12.5, ?, '2021-05-06T07:08:09.5', 3000000000)", {longText});
        // Row 2 holds Nulls, text '0042' that must stay text rather than 42, and 'sin fecha',
        // which reads as Null.
        env->exec("INSERT INTO TIPOS VALUES (2, NULL, NULL, NULL, '0042', 'sin fecha', NULL)");
        Recordset rs;
        // Alias repeats Largo under another name and is read by that name.
        rs.open(Conexiones::Conexion(), "SELECT Largo, SiNo, Moneda, Memo, Cuando, Grande, Largo AS Alias FROM TIPOS ORDER BY Id");
        QCOMPARE(rs.value("Largo").typeId(), QMetaType::Int);
        QCOMPARE(rs.value("Largo").toInt(), 70000);
        QCOMPARE(rs.value("SiNo").toInt(), 1);
        QCOMPARE(rs.value("Moneda").typeId(), QMetaType::Double);
        QCOMPARE(rs.value("Memo").toString(), longText);
        QCOMPARE(rs.value("Cuando").toDateTime(), QDateTime(QDate(2021, 5, 6), QTime(7, 8, 9, 500)));
        QCOMPARE(rs.value("Grande").toLongLong(), 3000000000LL);
        QCOMPARE(rs.value("Alias").toInt(), 70000);
        rs.MoveNext();
        QVERIFY(rs.value("Largo").isNull());
        QCOMPARE(rs.value("Memo").toString(), QStringLiteral("0042"));
        QVERIFY(rs.value("Cuando").isNull()); // not a date
    }

    // Values of every length around the room that a row is fetched into come whole, in a list read by keys
    // (its first page and the pages after it) as in one read whole: text with a character of two bytes
    // across the edge, blobs, empty text, Null, integers beyond 32 bits.
    void valuesOfEveryLengthComeWhole()
    {
        env->exec("CREATE TABLE LARGOS (Id INTEGER PRIMARY KEY, Texto VARCHAR(255), Datos BLOB, Grande INTEGER)");
        QVector<QVector<QVariant>> expected;
        // Sizes 0 to 140; an odd size ends in 'ñ', so size 3 is "aañ" and a two-byte character
        // falls on each possible edge.
        for (int size = 0; size <= 140; ++size) {
            const QString text = size % 2 ? QString(size - 1, u'a') + QChar(u'ñ') : QString(size, u'b');
            QByteArray bytes(size, Qt::Uninitialized);
            for (int i = 0; i < size; ++i)
                bytes[i] = char(i * 7);
            // Size 3 holds a Null blob, size 5 a Null integer and size 1 a Null text; the check on
            // the type id shows these Nulls keep their types.
            const QVariant data = size == 3 ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(bytes);
            const QVariant big = size == 5 ? QVariant(QMetaType::fromType<int>()) : QVariant(5000000000LL + size);
            const QVariant shown = size == 1 ? QVariant() : QVariant(text);
            env->exec("INSERT INTO LARGOS VALUES (?, ?, ?, ?)", {size, shown, data, big});
            expected.append({size, shown, data, big});
        }
        // The first query is read by keys. The second is the same query read whole.
        for (const char *sql : {"SELECT * FROM LARGOS ORDER BY Id DESC", "SELECT * FROM LARGOS ORDER BY Id DESC LIMIT -1"}) {
            Recordset rs;
            rs.open(Conexiones::Conexion(), sql);
            QCOMPARE(rs.RecordCount(), expected.size());
            for (int row = 0; row < rs.RecordCount(); ++row) {
                // The order is descending, so row 0 is compared with expected[140].
                const QVector<QVariant> &want = expected[expected.size() - 1 - row];
                const QVector<QVariant> got = rs.rowAt(row);
                for (int c = 0; c < want.size(); ++c) {
                    QCOMPARE(got[c].typeId(), want[c].typeId());
                    QCOMPARE(got[c], want[c]);
                }
            }
        }
    }

    // Rows read long ago are read again correctly.
    void rowsReadLongAgoAreReadAgain()
    {
        Recordset rs;
        // 9000 rows from a WITH query, which is always read whole.
        rs.open(Conexiones::Conexion(),
                "WITH RECURSIVE s(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM s WHERE x < 9000) SELECT x, 'f' || x FROM s");
        QCOMPARE(rs.RecordCount(), 9000);
        for (int r = 0; r < 9000; ++r)
            QCOMPARE(rs.valueAt(r, 1).toString(), QStringLiteral("f%1").arg(r + 1));
        // After reading forward to row 8999, the first row and a middle one are read again;
        // zero-based row 4500 holds x = 4501.
        QCOMPARE(rs.valueAt(0, 1).toString(), QStringLiteral("f1"));
        QCOMPARE(rs.rowAt(4500).value(0).toInt(), 4501);
    }

    void findForwardFromCurrentRow_data()
    {
        QTest::addColumn<QString>("criterion");
        QTest::addColumn<int>("skip");
        QTest::addColumn<int>("startId");
        // skip is passed to Find. startId is set as the position, which matches the Id because the
        // list is ordered by Id 1 to 7.
        QTest::addColumn<int>("foundId"); // 0: not found, EOF
        // "case": GOMEZ matches gomez at Id 2. "accents differ": skipping Id 2, Gómez at Id 3 does
        // not equal gomez, so EOF. "greater or equal": gomez is below P whatever the case, so
        // Pérez at Id 5 is found.
        QTest::newRow("case") << "Apellido = 'GOMEZ'" << 0 << 1 << 2;
        QTest::newRow("accents differ") << "Apellido = 'gomez'" << 1 << 2 << 0;
        QTest::newRow("quote inside") << "Apellido = 'O'Neill'" << 0 << 1 << 4;
        QTest::newRow("greater or equal") << "APELLIDO >= 'P'" << 0 << 1 << 5;
        // "like star": from Id 4, none of O'Neill, Pérez, Zapata or Null starts with g.
        QTest::newRow("like star") << "Apellido LIKE 'g*'" << 0 << 4 << 0;
        QTest::newRow("like percent") << "Apellido LIKE '%ez'" << 0 << 2 << 2;
        QTest::newRow("skip current") << "Apellido LIKE 'g%'" << 1 << 2 << 3;
        QTest::newRow("number") << "Precio > 250" << 0 << 1 << 3;
        // Compared as text, "400" would sort above "1000"; compared as a number, 400 < 1000
        // matches at the start, Id 4.
        QTest::newRow("number not text") << "Precio < 1000" << 0 << 4 << 4;
        QTest::newRow("date") << "Alta = #2020-01-05#" << 0 << 1 << 5;
        // Starting on row 7, whose Apellido is Null, <> finds nothing.
        QTest::newRow("not equal skips null") << "Apellido <> 'x'" << 0 << 7 << 0;
        QTest::newRow("not found") << "Apellido = 'Nadie'" << 0 << 1 << 0;
    }
    void findForwardFromCurrentRow()
    {
        QFETCH(QString, criterion);
        QFETCH(int, skip);
        QFETCH(int, startId);
        QFETCH(int, foundId);
        Recordset rs;
        rs.open(Conexiones::Conexion(), "SELECT * FROM LISTA ORDER BY Id");
        rs.setAbsolutePosition(startId);
        QCOMPARE(rs.Find(criterion, skip), foundId != 0);
        if (foundId)
            QCOMPARE(rs.value("Id").toInt(), foundId);
        else
            QVERIFY(rs.isEOF());
    }

    // A list of one table's rows, read by keys a page at a time, holds the rows of its query in its order,
    // as the same query read whole does: aliases, sub-queries, parameters, quoted names, descending order.
    void listsReadByKeysHoldTheRowsOfTheirQuery_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("client editor") << "SELECT * FROM CLIENTES ORDER BY APELLIDO_ORDEN,NOMBRE_ORDEN ASC";
        QTest::newRow("alias, sub-query and parameter")
            << "select c.*, c.Apellido as Ap from Clientes c where c.ClienteId in (select ClienteId from CLIENTES "
               "where ClienteId % 3 > 0) and INSTR(c.Apellido_Orden,?)>0 order by c.Apellido_Orden desc;";
        QTest::newRow("quoted names, no order") << "SELECT [Codigo], \"Apellido\" AS 'Valor' FROM [CLIENTES]";
        QTest::newRow("a value of another table")
            << "SELECT c.*, (SELECT e.Usuario FROM EMPLEADOS e WHERE e.EmpleadoId = c.EmpleadoId) AS Usuario "
               "FROM CLIENTES c ORDER BY c.\"Apellido_Orden\", c.Nombre_Orden";
    }
    void listsReadByKeysHoldTheRowsOfTheirQuery()
    {
        QFETCH(QString, sql);
        // The 600 clients are inserted on the first data row only; later rows find the table
        // already filled.
        if (env->count("CLIENTES") == 0)
            env->exec("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 600) "
                      "INSERT INTO CLIENTES (ClienteId, Codigo, Apellido, Nombre, EmpleadoId) SELECT i, i * 7 % 600, "
                      "printf('%s %03d', CASE i % 4 WHEN 0 THEN 'Núñez' WHEN 1 THEN 'nunez' WHEN 2 THEN 'Álvarez' "
                      "ELSE 'Zapata' END, i * 37 % 600), CASE i % 2 WHEN 0 THEN 'Ana' ELSE 'Luis' END, i % 3 + 1 FROM s");
        // Only the sub-query row has a '?', and it is bound to "e".
        const QVariantList params = sql.contains('?') ? QVariantList{QStringLiteral("e")} : QVariantList();
        Recordset keyed, whole;
        keyed.open(Conexiones::Conexion(), sql, params);
        // section() drops the trailing semicolon so LIMIT -1 lands inside the statement.
        whole.open(Conexiones::Conexion(), sql.section(';', 0, 0) + " LIMIT -1", params);
        QCOMPARE(keyed.keyTable().toUpper(), QStringLiteral("CLIENTES"));
        // More rows than the first page plus 256 make the keyed list fetch pages after its first.
        QVERIFY(whole.keyTable().isEmpty() && whole.RecordCount() > Recordset::kFirstPageRows + 256);
        QCOMPARE(keyed.RecordCount(), whole.RecordCount());
        for (int row = 0; row < whole.RecordCount(); ++row)
            QCOMPARE(keyed.rowAt(row), whole.rowAt(row));
    }

    // Rows that are not one table's rows, one each, are read whole.
    void readWhole_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("join") << "SELECT C.*, I.* FROM CLIENTES C, INTERESADOS I WHERE C.CLIENTEID=I.CLIENTEID";
        QTest::newRow("join word") << "SELECT * FROM CLIENTES C INNER JOIN INTERESADOS I ON C.ClienteId = I.ClienteId";
        QTest::newRow("parenthesised from") << "SELECT * FROM (CLIENTES C INNER JOIN INTERESADOS I ON 1=1)";
        QTest::newRow("aggregate") << "select max(InmuebleId) from casas";
        QTest::newRow("expression") << "SELECT Precio * 2 FROM CASAS";
        QTest::newRow("unnamed sub-query") << "SELECT *, (SELECT 1) FROM CASAS";
        QTest::newRow("aggregate sub-query") << "SELECT *, count((SELECT 1)) AS n FROM CASAS";
        QTest::newRow("distinct") << "SELECT DISTINCT ZonaId FROM CASAS";
        QTest::newRow("group") << "SELECT ZonaId FROM CASAS GROUP BY ZonaId";
        QTest::newRow("limit") << "SELECT * FROM CASAS LIMIT 10";
        QTest::newRow("union") << "SELECT Codigo FROM CASAS UNION SELECT Codigo FROM APTOS";
        QTest::newRow("with") << "WITH x AS (SELECT 1) SELECT * FROM x";
        QTest::newRow("order by position") << "SELECT Codigo, Precio FROM CASAS ORDER BY 2 DESC";
        QTest::newRow("order by a rename") << "SELECT Precio AS Valor FROM CASAS ORDER BY Valor";
        QTest::newRow("two statements") << "SELECT * FROM CASAS; DELETE FROM CASAS";
        QTest::newRow("unclosed quote") << "SELECT * FROM CASAS WHERE Codigo = 'C1";
        QTest::newRow("schema table") << "SELECT * FROM main.CASAS";
        QTest::newRow("not a select") << "PRAGMA table_info(CASAS)";
    }
    void readWhole()
    {
        QFETCH(QString, sql);
        // Each of these queries must be refused for reading by keys.
        QVERIFY(!KeyedSelect::parse(sql));
    }

    // Rows of a long list are read when they are looked at, as they are then; the current row keeps what
    // it showed, a row deleted since the list was opened reads as Null, and a search reads one column of
    // a long stretch of rows.
    void longListsReadRowsWhenTheyAreLookedAt()
    {
        // LARGA holds N 1 to 3000 with texts t0001 to t3000; ordered by Texto descending, row 0 is
        // N 3000.
        makeLongList();
        Recordset rs;
        rs.open(Conexiones::Conexion(), "SELECT * FROM LARGA WHERE N > ? ORDER BY Texto DESC", {0});
        const QString first = rs.value("Texto").toString();
        // Only the keys are read here, so the changes made next show in rows read afterwards.
        rs.readAllKeys(); // the keys, not the rows
        Connection other;
        other.open("DSN=VARNOQUE;usr=admin;pwd=mirabel;");
        other.execute("UPDATE LARGA SET Texto = Texto || ' otra' WHERE N IN (?, ?)", {kLong, 1});
        other.execute("DELETE FROM LARGA WHERE N = 2");
        QCOMPARE(rs.RecordCount(), kLong);
        for (int r = 0; r < kLong; ++r)
            QCOMPARE(rs.valueAt(r, rs.fieldIndex("N")).toInt(), r == kLong - 2 ? 0 : kLong - r);
        // The current row keeps "t3000", its text from before the update.
        QCOMPARE(rs.value("Texto").toString(), first);
        rs.MoveLast();
        // The last row, N 1, is read after the update and shows the new text.
        QCOMPARE(rs.value("Texto").toString(), QStringLiteral("t0001 otra"));
        rs.MoveFirst();
        // From the first row the search passes 't3000 otra' and stops at t0500, N 500.
        QVERIFY(rs.Find("Texto <= 't0500'"));
        QCOMPARE(rs.value("N").toInt(), 500);
    }

    // A list never reads from a closed connection: what it has read stays, the rest is refused.
    void closedConnectionStopsTheList()
    {
        makeLongList();
        auto connection = std::make_unique<Connection>();
        connection->open("DSN=VARNOQUE;usr=admin;pwd=mirabel;");
        Recordset keyed, whole;
        // Ordered by N, this list is read by keys; the GROUP BY list is read whole.
        keyed.open(*connection, "SELECT * FROM LARGA ORDER BY N");
        whole.open(*connection, "SELECT N, COUNT(*) FROM LARGA GROUP BY N ORDER BY N");
        QCOMPARE(keyed.value("N").toInt(), 1);
        QCOMPARE(whole.value(0).toInt(), 1);
        // Destroying the connection closes it under both lists.
        connection.reset();
        // Row 0 was read before the close and stays readable.
        QCOMPARE(keyed.valueAt(0, keyed.fieldIndex("N")).toInt(), 1);
        for (Recordset *rs : {&keyed, &whole}) // a row never read cannot come from a closed connection
            expectFailure(DbError::NotOpen, [&] { rs->valueAt(kLong - 1, 0); });
        // A data control reads through the shared connection of the moment.
        DataControl dc;
        dc.setRecordSource("SELECT * FROM LARGA ORDER BY N");
        // The first Refresh runs before AbrirConexion opens a new shared connection; the second
        // reads through that new one, so MoveLast reaches N 3000.
        dc.Refresh();
        Conexiones::AbrirConexion("VARNOQUE", "mirabel");
        dc.Refresh();
        dc.MoveLast();
        QCOMPARE(dc.value("N").toInt(), kLong);
    }

private:
    static constexpr int kLong = 3000;

    // Fails the test if read returns; otherwise the DbError must carry the given number.
    static void expectFailure(long number, const std::function<void()> &read)
    {
        try {
            read();
            QFAIL("the read must fail");
        } catch (const DbError &e) {
            QCOMPARE(e.number(), number);
        }
    }

    // LARGA is dropped first because both long-list tests build it in the same environment.
    void makeLongList()
    {
        env->exec("DROP TABLE IF EXISTS LARGA");
        env->exec("CREATE TABLE LARGA (N INTEGER PRIMARY KEY, Texto VARCHAR(20))");
        // A descending index on Texto, the column the long-list query sorts by.
        env->exec("CREATE INDEX LARGA_Texto ON LARGA (Texto DESC)");
        env->exec("WITH RECURSIVE s(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM s WHERE x < ?) "
                  "INSERT INTO LARGA SELECT x, printf('t%04d', x) FROM s", {kLong});
    }

    std::unique_ptr<TestEnvironment> env;
};

VARNOQUE_TEST_MAIN(RecordsetTest)
#include "test_recordset.moc"
