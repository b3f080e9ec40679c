/*
 * Tests KeyedSelect::parse. It accepts a SELECT over one table's rows and builds two statements
 * from it: one that lists that table's rowids in the list's order, and one that reads the rows for
 * a JSON array of rowids bound to a parameter. Any other query gives an empty optional, which
 * means the list is read whole. Data-driven rows pair each input with its expected statements.
 * Further tests check the table name, wholeRows and columnSql.
 */
#include <QtTest>

#include "platform/keyedselect.h"

// Which lists are opened by keys, and the statements that read them.
class KeyedSelectTest : public QObject {
    Q_OBJECT
private slots:
    void readByKeys_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("rows");
        // The keys statement keeps the ORDER BY and adds rowid as a final tiebreak. The rows
        // statement puts rowid first in the select list and replaces the tail with a rowid IN
        // json_each(?) filter.
        QTest::newRow("client editor")
            << "SELECT * FROM CLIENTES ORDER BY APELLIDO,NOMBRE ASC"
            << "SELECT CLIENTES.rowid FROM CLIENTES ORDER BY APELLIDO,NOMBRE ASC, CLIENTES.rowid"
            << "SELECT CLIENTES.rowid, * FROM CLIENTES WHERE CLIENTES.rowid IN (SELECT value FROM json_each(?))";
        // The alias c qualifies rowid, and the trailing semicolon is dropped. The WHERE clause
        // with its ? stays in the keys statement only. With no ORDER BY, rowid alone orders the
        // keys.
        QTest::newRow("alias, sub-query and parameter")
            << "select c.*, c.Apellido as Ap from Clientes c where c.ClienteId in (select ClienteId from "
               "PROPIETARIOS group by ClienteId) and INSTR(lower(c.Apellido),?)>0;"
            << "SELECT c.rowid FROM Clientes c where c.ClienteId in (select ClienteId from PROPIETARIOS group by "
               "ClienteId) and INSTR(lower(c.Apellido),?)>0 ORDER BY c.rowid"
            << "SELECT c.rowid, c.*, c.Apellido as Ap FROM Clientes c WHERE c.rowid IN (SELECT value FROM json_each(?))";
        // Bracket- and quote-delimited names are kept exactly as written.
        QTest::newRow("quoted names, no tail")
            << "SELECT [Codigo], \"Precio\" AS 'Valor' FROM [CASAS]"
            << "SELECT [CASAS].rowid FROM [CASAS] ORDER BY [CASAS].rowid"
            << "SELECT [CASAS].rowid, [Codigo], \"Precio\" AS 'Valor' FROM [CASAS] WHERE [CASAS].rowid IN (SELECT value "
               "FROM json_each(?))";
    }
    void readByKeys()
    {
        QFETCH(QString, sql);
        // An empty optional would mean the query is not readable by keys.
        const std::optional<KeyedSelect> s = KeyedSelect::parse(sql);
        QVERIFY(s);
        QFETCH(QString, keys);
        QFETCH(QString, rows);
        QCOMPARE(s->keysSql(), keys);
        QCOMPARE(s->rowsSql(), rows);
    }

    void tableAndWholeRows()
    {
        // The "FROM b, c" inside the string literal must not be taken as a clause. The table name
        // comes back without its quotes.
        const auto s = KeyedSelect::parse("SELECT a.* FROM \"Zonas Viejas\" AS a WHERE a.X = 'FROM b, c'");
        QVERIFY(s);
        QCOMPARE(s->table(), QStringLiteral("Zonas Viejas"));
        QVERIFY(s->wholeRows());
        // columnSql reads one column by rowid. The column is qualified with the alias, and its
        // embedded quote is doubled: Nom"bre becomes "Nom""bre".
        QCOMPARE(s->columnSql("Nom\"bre"), QStringLiteral("SELECT a.rowid, a.\"Nom\"\"bre\" FROM \"Zonas Viejas\" AS a "
                                                          "WHERE a.rowid IN (SELECT value FROM json_each(?))"));
        // An explicit column list is not whole rows.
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
        QTest::newRow("distinct") << "SELECT DISTINCT ZonaId FROM CASAS";
        QTest::newRow("group") << "SELECT ZonaId FROM CASAS GROUP BY ZonaId";
        QTest::newRow("limit") << "SELECT * FROM CASAS LIMIT 10";
        QTest::newRow("union") << "SELECT Codigo FROM CASAS UNION SELECT Codigo FROM APTOS";
        QTest::newRow("with") << "WITH x AS (SELECT 1) SELECT * FROM x";
        // An ORDER BY that names a column position or an output alias is refused, as is the rename
        // row below.
        QTest::newRow("order by position") << "SELECT Codigo, Precio FROM CASAS ORDER BY 2 DESC";
        QTest::newRow("order by a rename") << "SELECT Precio AS Valor FROM CASAS ORDER BY Valor";
        QTest::newRow("two statements") << "SELECT * FROM CASAS; DELETE FROM CASAS";
        QTest::newRow("unclosed quote") << "SELECT * FROM CASAS WHERE Codigo = 'C1";
        // A schema-qualified table is refused.
        QTest::newRow("schema table") << "SELECT * FROM main.CASAS";
        QTest::newRow("not a select") << "PRAGMA table_info(CASAS)";
    }
    void readWhole()
    {
        QFETCH(QString, sql);
        // Each of these queries must give an empty optional.
        QVERIFY(!KeyedSelect::parse(sql));
    }
};

QTEST_GUILESS_MAIN(KeyedSelectTest)
#include "test_keyedselect.moc"
