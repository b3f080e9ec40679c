// A list of one table's rows opens with its count and its first page, and reads the rest of its keys when a
// row beyond that page is wanted. Another desk ("other") adds and deletes rows in between: the list
// follows the keys it reads, the grid hears of it, and the current row stays the same row.
#include <QSignalSpy>
#include <memory>

#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/sharedconnection.h"
#include "support/ui.h"

namespace {

const int kPage = Recordset::kFirstPageRows;
const int kKeyPage = 256; // rows read by key at a time beyond the first page
const int kWholePage = 64; // rows of a list read whole, taken from the driver at a time
const char *const kList = "SELECT * FROM LISTA ORDER BY Texto";

// The value of N in every row, in the list's order.
QList<int> numbers(const Recordset &rs)
{
    QList<int> out;
    for (int row = 0; row < rs.RecordCount(); ++row)
        out << rs.valueAt(row, rs.fieldIndex("N")).toInt();
    return out;
}

// The list in a data control with a grid shown on it, as a window shows it.
struct ShownList {
    DataControl dc;
    DataGrid grid;
    ShownList()
    {
        dc.setRecordSource(kList);
        grid.setDataSource(&dc);
        grid.resize(400, 300);
        grid.show();
        dc.Refresh();
    }
};

}

class LazyListTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<Connection> other;

    // Rows N = 1..rows, sorted by Texto ("t00010", "t00020"...), which leaves room between any two.
    void makeList(int rows)
    {
        env->exec("DROP TABLE IF EXISTS LISTA");
        env->exec("CREATE TABLE LISTA (N INTEGER PRIMARY KEY, Texto VARCHAR(20))");
        env->exec("WITH RECURSIVE s(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM s WHERE x < ?) "
                  "INSERT INTO LISTA SELECT x, printf('t%05d', x * 10) FROM s", {rows});
    }
    void otherAdds(int n, int sortsAfter) // sorts right after row `sortsAfter`
    {
        other->execute("INSERT INTO LISTA VALUES (?, printf('t%05d', ? * 10 + 5))", {n, sortsAfter});
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnvironment>();
        other = std::make_unique<Connection>();
        other->open(Conexiones::textoConexion());
    }
    void cleanupTestCase()
    {
        other.reset();
        env.reset();
    }

    // Rows added and deleted beyond the first page: Ctrl+End in the grid reaches the true last row, the
    // count follows the keys, the grid grows at once, and the rows before keep their places.
    void rowsBeyondTheFirstPageFollowTheKeys()
    {
        makeList(200);
        ShownList list;
        DataControl &dc = list.dc;
        DataGrid &grid = list.grid;
        QCOMPARE(grid.model()->rowCount(), 200);
        dc.moveTo(5);
        otherAdds(1001, 150);
        otherAdds(1002, 199);
        otherAdds(1003, 200);
        other->execute("DELETE FROM LISTA WHERE N = 100");
        QCOMPARE(dc.recordset().RecordCount(), 200); // nothing read beyond the first page yet

        QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
        const Recordset &rs = dc.recordset();
        QCOMPARE(rs.RecordCount(), 202);
        QCOMPARE(dc.value("N").toInt(), 1003);
        QCOMPARE(rs.AbsolutePosition(), 202);
        QCOMPARE(grid.model()->rowCount(), 202);
        QCOMPARE(grid.currentRowIndex(), 201);
        QList<int> expected;
        for (int n = 1; n <= 200; ++n) {
            if (n != 100)
                expected << n;
            if (n == 150)
                expected << 1001;
            if (n == 199)
                expected << 1002;
        }
        expected << 1003;
        QCOMPARE(numbers(rs), expected);
        dc.moveTo(5);
        QCOMPARE(dc.value("N").toInt(), 6);
    }

    // A list shorter than its first page, read whole as a combo reads its items, ends with the rows as
    // they are now.
    void shortListReadWholeFollowsTheRows()
    {
        makeList(10);
        DataControl dc;
        dc.setRecordSource(kList);
        dc.Refresh();
        otherAdds(1001, 3);
        otherAdds(1002, 10);
        other->execute("DELETE FROM LISTA WHERE N = 7");
        dc.readAllKeys();
        QCOMPARE(numbers(dc.recordset()), (QList<int>{1, 2, 3, 1001, 4, 5, 6, 8, 9, 10, 1002}));
    }

    // Rows added and deleted within the first page shown: the current row stays the same row at its new
    // place, the grid reads its rows again, and a current row that another desk deleted stays as it was
    // shown, so that a save says so instead of writing another row.
    void currentRowStaysTheSameRow()
    {
        makeList(100);
        ShownList list;
        DataControl &dc = list.dc;
        DataGrid &grid = list.grid;
        dc.moveTo(10);
        QCOMPARE(dc.value("N").toInt(), 11);
        otherAdds(1001, 0);
        otherAdds(1002, 2);
        other->execute("DELETE FROM LISTA WHERE N = 90");
        QSignalSpy resets(grid.model(), &QAbstractItemModel::modelReset);
        dc.readAllKeys();
        QCOMPARE(dc.value("N").toInt(), 11);
        QCOMPARE(dc.recordset().AbsolutePosition(), 13);
        QCOMPARE(dc.recordset().RecordCount(), 101);
        QCOMPARE(resets.size(), 1);
        QCOMPARE(grid.model()->rowCount(), 101);
        QCOMPARE(grid.currentRowIndex(), 12);

        makeList(100);
        dc.Refresh();
        dc.moveTo(20);
        const QString shown = dc.value("Texto").toString();
        other->execute("DELETE FROM LISTA WHERE N IN (5, 21)");
        dc.readAllKeys();
        QCOMPARE(dc.recordset().RecordCount(), 99); // the deleted current row is still shown, where it was
        QCOMPARE(dc.recordset().AbsolutePosition(), 21);
        QCOMPARE(dc.value("Texto").toString(), shown);
        dc.setValue("Texto", "cambiado");
        try {
            dc.Update();
            QFAIL("a row another desk deleted must not be written");
        } catch (const DbError &e) {
            QCOMPARE(e.number(), long(DbError::RowConflict));
        }
        QCOMPARE(env->count("LISTA WHERE Texto = 'cambiado'"), 0);
    }

    // Another desk's rows at the edge of the first page: a list as long as its first page never reads more;
    // one row longer reads the rest at its end; a short list shorter when its first page is read follows.
    void anotherDesksRowsAtTheFirstPageEdge_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("last");
        QTest::newRow("one page, one more") << kPage << "INSERT INTO LISTA VALUES (1001, 'u')" << kPage << kPage;
        QTest::newRow("one more, one more") << kPage + 1 << "INSERT INTO LISTA VALUES (1001, 'u')" << kPage + 2 << 1001;
        QTest::newRow("one more, one less") << kPage + 1 << "DELETE FROM LISTA WHERE N = 31" << kPage << kPage;
        QTest::newRow("short, shorter") << 10 << "DELETE FROM LISTA WHERE N > 7" << 7 << 7;
    }
    void anotherDesksRowsAtTheFirstPageEdge()
    {
        QFETCH(int, rows);
        QFETCH(QString, change);
        QFETCH(int, count);
        QFETCH(int, last);
        makeList(rows);
        Recordset rs;
        rs.open(Conexiones::Conexion(), kList);
        QCOMPARE(rs.RecordCount(), rows);
        other->execute(change);
        QCOMPARE(rs.valueAt(0, 0).toInt(), 1); // the first page is read
        rs.MoveLast();
        QCOMPARE(rs.RecordCount(), count);
        QCOMPARE(rs.value("N").toInt(), last);
        rs.MoveNext();
        QVERIFY(rs.isEOF());
    }

    // Lists as long as a page, one row shorter and one longer, at each page edge: every row once and in
    // order, read from the top, from the end, or row after row. LIMIT -1 makes a list that is read whole.
    void rowsAtPageEdges_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("sql");
        for (int edge : {kPage, kPage + kKeyPage, kPage + 2 * kKeyPage})
            for (int rows : {edge - 1, edge, edge + 1})
                QTest::addRow("by keys, %d rows", rows) << rows << "SELECT * FROM LISTA ORDER BY Texto DESC";
        // Read whole, the list is counted by halving: powers of two are edges too.
        for (int rows : {1, 2, 3, kWholePage - 1, kWholePage, kWholePage + 1, 2 * kWholePage - 1, 2 * kWholePage,
                         2 * kWholePage + 1, 1024, 1025})
            QTest::addRow("whole, %d rows", rows) << rows << "SELECT * FROM LISTA ORDER BY Texto DESC LIMIT -1";
    }
    void rowsAtPageEdges()
    {
        QFETCH(int, rows);
        QFETCH(QString, sql);
        makeList(rows);
        QList<int> expected;
        for (int n = rows; n >= 1; --n)
            expected << n;
        Recordset fromTop, fromEnd, walked;
        fromTop.open(Conexiones::Conexion(), sql);
        QCOMPARE(numbers(fromTop), expected);
        fromEnd.open(Conexiones::Conexion(), sql);
        fromEnd.MoveLast();
        QCOMPARE(fromEnd.value("N").toInt(), 1);
        QCOMPARE(numbers(fromEnd), expected);
        walked.open(Conexiones::Conexion(), sql);
        QList<int> seen;
        for (; !walked.isEOF(); walked.MoveNext())
            seen << walked.value("N").toInt();
        QCOMPARE(seen, expected);
    }

    // Rows written through the data control before the rest of the keys is read stay as they were written,
    // where they were, once and only once.
    void writesBeforeTheKeysAreRead()
    {
        makeList(100);
        DataControl dc;
        dc.setRecordSource(kList);
        dc.Refresh();
        dc.moveTo(1);
        dc.setValue("Texto", "zz"); // now sorts last
        dc.Update();
        dc.moveTo(3);
        dc.Delete();
        dc.AddNew();
        dc.setValue("N", 500);
        dc.setValue("Texto", "t00015"); // sorts second
        dc.Update();
        otherAdds(1001, 60);

        dc.MoveLast();
        const Recordset &rs = dc.recordset();
        QCOMPARE(rs.RecordCount(), 101);
        QCOMPARE(dc.value("N").toInt(), 500); // added here: still last
        const QList<int> n = numbers(rs);
        QCOMPARE(n.count(500), 1);
        QCOMPARE(n.count(2), 1);
        QCOMPARE(n.indexOf(2), 1);
        QVERIFY(!n.contains(4));
        QCOMPARE(n.indexOf(1001), 59);

        dc.moveTo(1);
        dc.Delete();
        QCOMPARE(rs.RecordCount(), 100);
        QCOMPARE(env->count("LISTA"), 100);
    }

    // A grid scrolled beyond the first page reads the keys while it paints, and hears of more rows after.
    void gridPaintingBeyondTheFirstPage()
    {
        makeList(300);
        ShownList list;
        DataGrid &grid = list.grid;
        otherAdds(1001, 250);
        grid.scrollToBottom();
        grid.grab();
        QTRY_COMPARE(grid.model()->rowCount(), 301);
        QCOMPARE(grid.model()->index(300, 0).data().toInt(), 300);
        QCOMPARE(grid.currentRowIndex(), 0);
    }

    // Only a table of its own rowids is read by keys.
    void whatIsReadByKeys()
    {
        makeList(50);
        env->exec("CREATE VIEW IF NOT EXISTS VISTA AS SELECT * FROM LISTA");
        env->exec("CREATE TABLE IF NOT EXISTS SINROWID (K TEXT PRIMARY KEY, V INTEGER) WITHOUT ROWID");
        env->exec("INSERT OR REPLACE INTO SINROWID VALUES ('a', 1), ('b', 2)");
        Recordset rs;
        for (const char *sql : {"SELECT * FROM VISTA ORDER BY Texto", "SELECT * FROM SINROWID ORDER BY K"}) {
            rs.open(Conexiones::Conexion(), sql);
            QVERIFY(rs.keyTable().isEmpty());
            QVERIFY(rs.RecordCount() > 0);
        }
    }
};

QTEST_MAIN(LazyListTest)
#include "test_lazylist.moc"
