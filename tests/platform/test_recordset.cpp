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
        env = std::make_unique<TestEnvironment>();
        env->exec("CREATE TABLE LISTA (Id INTEGER PRIMARY KEY, Apellido VARCHAR(50), Alta DATETIME, Precio REAL)");
        const QStringList apellidos = {"Alvarez", "gomez", "Gómez", "O'Neill", "Pérez", "Zapata"};
        Conexiones::Conexion().beginTransaction();
        for (int i = 0; i < apellidos.size(); ++i)
            env->exec("INSERT INTO LISTA VALUES (?, ?, ?, ?)",
                      {i + 1, apellidos[i], QDate(2020, 1, i + 1), 100.0 * (i + 1)});
        env->exec("INSERT INTO LISTA (Id, Apellido) VALUES (7, NULL)");
        Conexiones::Conexion().commit();
    }
    void cleanupTestCase() { env.reset(); }

    void navigationAndPositions()
    {
        Recordset rs;
        rs.open(Conexiones::Conexion(), "SELECT * FROM LISTA WHERE Id <= ? ORDER BY Id", {6});
        QCOMPARE(rs.RecordCount(), 6);
        QCOMPARE(rs.AbsolutePosition(), 1);
        QCOMPARE(rs.value("apellido").toString(), QStringLiteral("Alvarez")); // names ignore case
        rs.MovePrevious();
        QVERIFY(rs.isBOF());
        QCOMPARE(rs.AbsolutePosition(), int(Recordset::adPosBOF));
        QVERIFY_THROWS_EXCEPTION(DbError, rs.value(0));
        rs.MoveLast();
        QCOMPARE(rs.value("Id").toInt(), 6);
        rs.MoveNext();
        QVERIFY(rs.isEOF());
        QCOMPARE(rs.AbsolutePosition(), int(Recordset::adPosEOF));
        expectFailure(DbError::NoCurrentRecord, [&] { rs.value("Id"); });
        rs.setAbsolutePosition(3);
        QCOMPARE(rs.value("Id").toInt(), 3);
        QCOMPARE(rs.valueAt(5, rs.fieldIndex("Apellido")).toString(), QStringLiteral("Zapata"));
        QVERIFY_THROWS_EXCEPTION(DbError, rs.value("NoExiste"));
        QCOMPARE(rs.value("Precio").typeId(), QMetaType::Double);

        Recordset empty;
        empty.open(Conexiones::Conexion(), "SELECT * FROM LISTA WHERE Id < 0");
        QCOMPARE(empty.RecordCount(), 0);
        QVERIFY(empty.isBOF() && empty.isEOF());
        QCOMPARE(empty.AbsolutePosition(), int(Recordset::adPosBOF));
        QVERIFY(!empty.Find("Apellido = 'x'"));

        rs.close();
        QCOMPARE(rs.AbsolutePosition(), int(Recordset::adPosUnknown));
        QVERIFY_THROWS_EXCEPTION(DbError, rs.RecordCount());
    }

    // Values keep their types whatever way they were stored; Access-style declarations that the driver
    // hands over as text still read as numbers.
    void valuesKeepTheirTypes()
    {
        env->exec("CREATE TABLE TIPOS (Id INTEGER, Largo LONG, SiNo YESNO, Moneda CURRENCY, Memo LONGTEXT,"
                  " Cuando DATETIME, Grande INTEGER)");
        const QString longText = QString(3000, QChar(u'ñ')) + QStringLiteral("fin");
        env->exec("INSERT INTO TIPOS VALUES (1, 70000, 1, 12.5, ?, '2021-05-06T07:08:09.5', 3000000000)", {longText});
        env->exec("INSERT INTO TIPOS VALUES (2, NULL, NULL, NULL, '0042', 'sin fecha', NULL)");
        Recordset rs;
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

    void countOfLargeResults()
    {
        // Row counts around the powers of two that the end is searched by.
        for (int n : {1, 2, 3, 1024, 1025, 5000}) {
            Recordset rs;
            rs.open(Conexiones::Conexion(),
                    "WITH RECURSIVE s(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM s WHERE x < ?) SELECT x FROM s", {n});
            QCOMPARE(rs.RecordCount(), n);
            rs.MoveLast();
            QCOMPARE(rs.value(0).toInt(), n);
            QCOMPARE(rs.valueAt(n / 2, 0).toInt(), n / 2 + 1);
        }
        // Rows read long ago are read again correctly.
        Recordset rs;
        rs.open(Conexiones::Conexion(),
                "WITH RECURSIVE s(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM s WHERE x < 9000) SELECT x, 'f' || x FROM s");
        for (int r = 0; r < rs.RecordCount(); ++r)
            QCOMPARE(rs.valueAt(r, 1).toString(), QStringLiteral("f%1").arg(r + 1));
        QCOMPARE(rs.valueAt(0, 1).toString(), QStringLiteral("f1"));
        QCOMPARE(rs.rowAt(4500).value(0).toInt(), 4501);
    }

    void findForwardFromCurrentRow_data()
    {
        QTest::addColumn<QString>("criterion");
        QTest::addColumn<int>("skip");
        QTest::addColumn<int>("startId");
        QTest::addColumn<int>("foundId"); // 0: not found, EOF
        QTest::newRow("case") << "Apellido = 'GOMEZ'" << 0 << 1 << 2;
        QTest::newRow("accents differ") << "Apellido = 'gomez'" << 1 << 2 << 0;
        QTest::newRow("quote inside") << "Apellido = 'O'Neill'" << 0 << 1 << 4;
        QTest::newRow("greater or equal") << "APELLIDO >= 'P'" << 0 << 1 << 5;
        QTest::newRow("like star") << "Apellido LIKE 'g*'" << 0 << 4 << 0;
        QTest::newRow("like percent") << "Apellido LIKE '%ez'" << 0 << 2 << 2;
        QTest::newRow("skip current") << "Apellido LIKE 'g%'" << 1 << 2 << 3;
        QTest::newRow("number") << "Precio > 250" << 0 << 1 << 3;
        QTest::newRow("number not text") << "Precio < 1000" << 0 << 4 << 4;
        QTest::newRow("date") << "Alta = #2020-01-05#" << 0 << 1 << 5;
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

    void rowsKeptInStepWithWrites()
    {
        Recordset rs;
        rs.open(Conexiones::Conexion(), "SELECT Id, Apellido FROM LISTA ORDER BY Id");
        rs.setCurrentRow(1);
        rs.replaceRow(1, {2, QStringLiteral("Cambiado")});
        QCOMPARE(rs.value("Apellido").toString(), QStringLiteral("Cambiado"));
        const int added = rs.appendRow({99, QStringLiteral("Nuevo")});
        QCOMPARE(added, 7);
        QCOMPARE(rs.RecordCount(), 8);
        QCOMPARE(rs.valueAt(7, 1).toString(), QStringLiteral("Nuevo"));
        rs.setCurrentRow(3);
        rs.removeRow(0);
        QCOMPARE(rs.value("Id").toInt(), 4); // the same row stays current
        QCOMPARE(rs.valueAt(0, 1).toString(), QStringLiteral("Cambiado"));
        QVERIFY(rs.Find("Apellido = 'nuevo'"));
        QCOMPARE(rs.AbsolutePosition(), 7);
    }

    // Which lists are opened by keys, and the statements that read them.
    void readByKeys_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("items"); // the columns that rows are read by key with (a plain * qualified)
        QTest::addColumn<QString>("sortedBy");
        QTest::newRow("client editor")
            << "SELECT * FROM CLIENTES ORDER BY APELLIDO_ORDEN,NOMBRE_ORDEN ASC"
            << "SELECT CLIENTES.rowid AS varnoque_key FROM CLIENTES ORDER BY APELLIDO_ORDEN,NOMBRE_ORDEN ASC, CLIENTES.rowid"
            << "CLIENTES.* FROM"
            << "APELLIDO_ORDEN";
        QTest::newRow("alias, sub-query and parameter")
            << "select c.*, c.Apellido as Ap from Clientes c where c.ClienteId in (select ClienteId from "
               "PROPIETARIOS group by ClienteId) and INSTR(lower(c.Apellido),?)>0 order by c.Apellido_Orden desc;"
            << "SELECT c.rowid AS varnoque_key FROM Clientes c where c.ClienteId in (select ClienteId from PROPIETARIOS "
               "group by ClienteId) and INSTR(lower(c.Apellido),?)>0 order by c.Apellido_Orden desc, c.rowid"
            << "c.*, c.Apellido as Ap FROM"
            << "";
        QTest::newRow("quoted names, no tail")
            << "SELECT [Codigo], \"Precio\" AS 'Valor' FROM [CASAS]"
            << "SELECT [CASAS].rowid AS varnoque_key FROM [CASAS] ORDER BY [CASAS].rowid"
            << "[Codigo], \"Precio\" AS 'Valor' FROM"
            << "";
        QTest::newRow("a value of another table")
            << "SELECT c.*, (SELECT e.Usuario FROM EMPLEADOS e WHERE e.EmpleadoId = c.EmpleadoId) AS Usuario "
               "FROM CLIENTES c ORDER BY c.\"Apellido_Orden\", c.Nombre_Orden"
            << "SELECT c.rowid AS varnoque_key FROM CLIENTES c ORDER BY c.\"Apellido_Orden\", c.Nombre_Orden, c.rowid"
            << "c.*, (SELECT e.Usuario FROM EMPLEADOS e WHERE e.EmpleadoId = c.EmpleadoId) AS Usuario FROM"
            << "Apellido_Orden";
    }
    void readByKeys()
    {
        QFETCH(QString, sql);
        const std::optional<KeyedSelect> s = KeyedSelect::parse(sql);
        QVERIFY(s);
        QFETCH(QString, keys);
        QFETCH(QString, items);
        QFETCH(QString, sortedBy);
        QCOMPARE(s->keysSql(), QStringLiteral("SELECT group_concat(varnoque_key) FROM (%1)").arg(keys));
        QVERIFY2(s->rowsSql().startsWith(QStringLiteral("SELECT varnoque_keys.varnoque_place, ") + items + QLatin1Char(' ')),
                 qPrintable(s->rowsSql()));
        QCOMPARE(s->firstOrderColumn(), sortedBy);
    }

    void tableAndWholeRows()
    {
        const auto s = KeyedSelect::parse("SELECT a.* FROM \"Zonas Viejas\" AS a WHERE a.X = 'FROM b, c'");
        QVERIFY(s);
        QCOMPARE(s->table(), QStringLiteral("Zonas Viejas"));
        QVERIFY(s->wholeRows());
        QCOMPARE(s->columnSql("Nom\"bre"), QStringLiteral("SELECT a.rowid, a.\"Nom\"\"bre\" FROM \"Zonas Viejas\" AS a "
                                                          "WHERE a.rowid IN (SELECT value FROM json_each(?))"));
        QVERIFY(!KeyedSelect::parse("SELECT Codigo FROM CASAS")->wholeRows());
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
        QVERIFY(!KeyedSelect::parse(sql));
    }

    // A list of one table's rows holds their keys and reads rows a page at a time, in the query's order.
    void longListsAreReadByKeys()
    {
        makeLongList();
        Recordset rs;
        rs.open(Conexiones::Conexion(), "SELECT * FROM LARGA WHERE N > ? ORDER BY Texto DESC", {0});
        QCOMPARE(rs.keyTable(), QStringLiteral("LARGA"));
        QCOMPARE(rs.RecordCount(), kLong);
        for (int r : {0, 1, 700})
            QCOMPARE(rs.valueAt(r, rs.fieldIndex("N")).toInt(), kLong - r);
        QCOMPARE(*rs.rowidAt(700), qint64(kLong - 700));
        const QString first = rs.value("Texto").toString();

        // Rows are read when they are looked at; the current row keeps what it showed.
        Connection other;
        other.open("DSN=VARNOQUE;usr=admin;pwd=mirabel;");
        other.execute("UPDATE LARGA SET Texto = Texto || ' otra' WHERE N IN (?, ?)", {kLong, 1});
        other.execute("DELETE FROM LARGA WHERE N = 2");
        for (int r = 0; r < kLong; ++r)
            rs.valueAt(r, 0);
        QCOMPARE(rs.value("Texto").toString(), first);
        rs.MoveLast();
        QCOMPARE(rs.value("Texto").toString(), QStringLiteral("t0001 otra"));
        QVERIFY(rs.valueAt(kLong - 2, rs.fieldIndex("Texto")).isNull()); // deleted since it was opened

        // Without an order of their own, rows come in the order they were stored (the keys alone would
        // come through the index).
        Recordset stored;
        stored.open(Conexiones::Conexion(), "SELECT * FROM LARGA");
        QCOMPARE(stored.value("N").toInt(), 1);

        // A search reads one column of a long stretch of rows.
        rs.MoveFirst();
        QVERIFY(rs.Find("Texto <= 't0500'"));
        QCOMPARE(rs.value("N").toInt(), 500);

        // The same rows read whole (a compound query) come in the same order.
        Recordset whole;
        whole.open(Conexiones::Conexion(), "SELECT * FROM LARGA WHERE N > 0 UNION ALL SELECT * FROM LARGA WHERE 0 "
                                           "ORDER BY Texto DESC");
        QVERIFY(whole.keyTable().isEmpty());
        QCOMPARE(whole.RecordCount(), kLong - 1);
        QCOMPARE(whole.valueAt(100, 0), rs.valueAt(100, 0));
    }

    // A list never reads from a closed connection: what it has read stays, the rest is refused.
    void closedConnectionStopsTheList()
    {
        makeLongList();
        auto connection = std::make_unique<Connection>();
        connection->open("DSN=VARNOQUE;usr=admin;pwd=mirabel;");
        Recordset keyed, whole;
        keyed.open(*connection, "SELECT * FROM LARGA ORDER BY N");
        whole.open(*connection, "SELECT N, COUNT(*) FROM LARGA GROUP BY N ORDER BY N");
        QCOMPARE(keyed.value("N").toInt(), 1);
        QCOMPARE(whole.value(0).toInt(), 1);
        connection.reset();
        QCOMPARE(keyed.valueAt(0, keyed.fieldIndex("N")).toInt(), 1);
        for (Recordset *rs : {&keyed, &whole}) // a row never read cannot come from a closed connection
            expectFailure(DbError::NotOpen, [&] { rs->valueAt(kLong - 1, 0); });
        // A data control reads through the shared connection of the moment.
        DataControl dc;
        dc.setRecordSource("SELECT * FROM LARGA ORDER BY N");
        dc.Refresh();
        Conexiones::AbrirConexion("VARNOQUE", "mirabel");
        dc.Refresh();
        dc.MoveLast();
        QCOMPARE(dc.value("N").toInt(), kLong);
    }

private:
    static constexpr int kLong = 3000;

    static void expectFailure(long number, const std::function<void()> &read)
    {
        try {
            read();
            QFAIL("the read must fail");
        } catch (const DbError &e) {
            QCOMPARE(e.number(), number);
        }
    }

    void makeLongList()
    {
        env->exec("DROP TABLE IF EXISTS LARGA");
        env->exec("CREATE TABLE LARGA (N INTEGER PRIMARY KEY, Texto VARCHAR(20))");
        env->exec("CREATE INDEX LARGA_Texto ON LARGA (Texto DESC)");
        env->exec("WITH RECURSIVE s(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM s WHERE x < ?) "
                  "INSERT INTO LARGA SELECT x, printf('t%04d', x) FROM s", {kLong});
    }

    std::unique_ptr<TestEnvironment> env;
};

VARNOQUE_TEST_MAIN(RecordsetTest)
#include "test_recordset.moc"
