#include <QHeaderView>
#include <QListWidget>
#include <QKeyEvent>
#include <QSignalSpy>
#include <memory>

#include "platform/connection.h"
#include "platform/sharedconnection.h"
#include "platform/widgets/gridtypeahead.h"
#include "platform/widgets/spanishkeysearch.h"
#include "support/ui.h"

class TestDataGrid : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;

    QString cell(DataGrid &g, int row, int column)
    {
        return g.model()->index(row, column).data().toString();
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnvironment>();
        env->exec("DELETE FROM ORIGENES");
        env->exec("INSERT INTO ORIGENES (OrigenId, Descripcion) VALUES (1, 'Aviso'), (2, 'Diario'), (3, 'Dato'), (4, 'Web')");
    }
    void cleanupTestCase() { env.reset(); }

    void gridAndDataControlFollowEachOther()
    {
        DataControl dc;
        dc.setRecordSource("SELECT * FROM ORIGENES ORDER BY OrigenId");
        DataGrid grid;
        grid.setDataSource(&dc);
        grid.setColumns({{"origenid", "Código", 60, {}}, {"Descripcion", "Descripción", 0, {}}});
        grid.resize(400, 300);
        grid.show();
        QCOMPARE(grid.model()->rowCount(), 0); // not refreshed yet
        dc.Refresh();
        QCOMPARE(grid.model()->rowCount(), 4);
        QCOMPARE(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Descripción"));
        QCOMPARE(cell(grid, 1, 1), QStringLiteral("Diario"));
        QCOMPARE(grid.currentRowIndex(), 0);

        // The data control moves: the grid selects that row; a click in the grid makes that row current.
        dc.MoveLast();
        QCOMPARE(grid.currentRowIndex(), 3);
        const QRect r = grid.visualRect(grid.model()->index(2, 1));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(dc.value("Descripcion").toString(), QStringLiteral("Dato"));

        // A row written, added or dropped repaints that row only; the rest of the grid stays as it is.
        QAbstractItemModel *model = grid.model();
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
        dc.setValue("Descripcion", "Datos");
        dc.Update();
        QCOMPARE(cell(grid, 2, 1), QStringLiteral("Datos"));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed[0][0].toModelIndex().row(), 2);
        QCOMPARE(changed[0][1].toModelIndex().row(), 2);
        dc.AddNew();
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(grid.currentRowIndex(), 4);
        dc.CancelUpdate();
        QCOMPARE(removed.size(), 1);
        QCOMPARE(grid.currentRowIndex(), 2); // back on the row it left
        QCOMPARE(resets.size(), 0);
        dc.setValue("Descripcion", "Dato");
        dc.Update();

        // A new query replaces the rows; no current row clears the selection.
        dc.setRecordSource("SELECT * FROM ORIGENES WHERE OrigenId > 100");
        dc.Refresh();
        QCOMPARE(grid.model()->rowCount(), 0);
        QCOMPARE(grid.currentRowIndex(), -1);
    }

    void keyHookRunsFirstAndMayKeepTheKey()
    {
        DataControl dc;
        dc.setRecordSource("SELECT OrigenId, Descripcion FROM ORIGENES ORDER BY OrigenId");
        dc.Refresh();
        DataGrid grid;
        grid.setDataSource(&dc);
        grid.show();
        // Without columns of its own the grid shows every field under its name.
        QCOMPARE(grid.model()->columnCount(), 2);
        QCOMPARE(grid.model()->headerData(0, Qt::Horizontal).toString().toLower(), QStringLiteral("origenid"));
        QString typed;
        bool swallow = true;
        connect(&grid, &DataGrid::keyPressed, this, [&](QKeyEvent *e, bool &handled) {
            typed += e->text();
            handled = swallow;
        });
        QTest::keyClick(&grid, Qt::Key_Down);
        QTest::keyClicks(&grid, "go");
        QCOMPARE(typed, QStringLiteral("go"));
        QCOMPARE(dc.recordset().currentRow(), 0);
        swallow = false;
        QTest::keyClick(&grid, Qt::Key_Down);
        QCOMPARE(dc.recordset().currentRow(), 1);
        // Letters the window lets through do not move the row behind its back.
        grid.setCurrentIndex(grid.model()->index(1, 1));
        QTest::keyClicks(&grid, "w");
        QCOMPARE(dc.recordset().currentRow(), 1);
    }

    void columnsFitTheirValuesWithinReason()
    {
        DataControl dc;
        dc.setRecordSource("SELECT Descripcion, OrigenId, 'x' AS Fin FROM ORIGENES UNION ALL SELECT ?, 9, 'x'",
                           {QString(300, QLatin1Char('m'))});
        dc.Refresh();
        DataGrid grid;
        grid.setDataSource(&dc);
        grid.resize(3000, 300);
        grid.setColumns({{"Descripcion", "Descripción", 0, {}}, {"OrigenId", "Código", 80, {}}, {"Fin", "Fin", 0, {}}});
        grid.show();
        const int widest = grid.fontMetrics().averageCharWidth() * 40;
        QVERIFY(grid.columnWidth(0) > grid.fontMetrics().horizontalAdvance("Descripción"));
        QCOMPARE(grid.columnWidth(0), widest); // the long value, measured among short ones, takes the most a column gets
        QCOMPARE(grid.columnWidth(1), 80); // a given width is the least one
        QVERIFY(grid.columnWidth(2) > 1000); // the last column takes the rest

        // Rows read while the grid is out of sight (a tab behind) size it once it is shown again.
        grid.hide();
        dc.setRecordSource("SELECT Descripcion, ? AS OrigenId, 'x' AS Fin FROM ORIGENES", {QString(30, QLatin1Char('9'))});
        dc.Refresh();
        QCOMPARE(grid.columnWidth(1), 80);
        grid.show();
        QVERIFY(grid.columnWidth(1) > grid.fontMetrics().horizontalAdvance(QString(30, QLatin1Char('9'))));
    }

    // A row that cannot be read shows as an error, and the person is told once, not once per cell; rows
    // read again are told about again.
    void failedReadIsReported()
    {
        env->exec("CREATE TABLE LARGA (N INTEGER PRIMARY KEY)");
        env->exec("WITH RECURSIVE s(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM s WHERE x < 5000) "
                  "INSERT INTO LARGA SELECT x FROM s");
        Connection connection;
        connection.open(Conexiones::textoConexion());
        DataControl dc;
        dc.setConnection(&connection);
        dc.setRecordSource("SELECT * FROM LARGA ORDER BY N");
        dc.Refresh();
        DataGrid grid;
        grid.setDataSource(&dc);
        QCOMPARE(cell(grid, 0, 0), QStringLiteral("1"));
        env->dialogs().clear();
        connection.close(); // the rows not read yet can no longer be
        for (int row : {4999, 4998, 4000})
            QCOMPARE(cell(grid, row, 0), QStringLiteral("#Error"));
        QCOMPARE(cell(grid, 0, 0), QStringLiteral("1")); // what was read stays
        QTRY_COMPARE(env->dialogs().messages().size(), 1);
        QTest::qWait(10);
        QCOMPARE(env->dialogs().messages().size(), 1);
        QCOMPARE(env->dialogs().lastMessage(), QStringLiteral("La conexión con la base de datos se cerró: vuelva a leer la lista."));

        connection.open(Conexiones::textoConexion());
        dc.Refresh();
        QCOMPARE(cell(grid, 4999, 0), QStringLiteral("5000"));
        connection.close();
        QCOMPARE(cell(grid, 4000, 0), QStringLiteral("#Error"));
        QTRY_COMPARE(env->dialogs().messages().size(), 2);
    }

    // A list sorted by the surname's key is searched by halving it: the row found is the first at or after
    // the typed text from the current row on, on either side of the edge of two pages the list reads (the
    // first page, then pages of 256 rows).
    void typeAheadFindsSurnamesAcrossPageEdges()
    {
        const int edge = Recordset::kFirstPageRows + 256;
        env->exec("DELETE FROM CLIENTES");
        env->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
                  "INSERT INTO CLIENTES (ClienteId, Apellido) SELECT i, CASE WHEN i < ? THEN printf('Abad %03d', i) "
                  "WHEN i = ? THEN 'Álvarez' WHEN i = ? THEN 'alvez' ELSE printf('Zapata %03d', i) END FROM n",
                  {edge, edge, edge + 1});
        DataControl dc;
        dc.setRecordSource("SELECT * FROM CLIENTES ORDER BY Apellido_Orden, Nombre_Orden");
        dc.Refresh();
        DataGrid grid;
        grid.setDataSource(&dc);
        new GridTypeAhead(&grid, &dc, "Apellido", "hint");
        const auto type = [&](const QString &keys) {
            for (const QChar key : keys) {
                QKeyEvent press(QEvent::KeyPress, key == QLatin1Char('\b') ? Qt::Key_Backspace : 0, Qt::NoModifier, QString(key));
                QCoreApplication::sendEvent(&grid, &press);
            }
            return dc.recordset().hasCurrentRow() ? dc.recordset().currentRow() : -1;
        };
        QCOMPARE(type(QString::fromUtf8("ÁL")), edge - 1); // the last row of a page
        QCOMPARE(type("ve"), edge);                         // the first of the next
        QCOMPARE(grid.caption(), QString::fromUtf8("Búsqueda: ÁLve (BackSapce comienza de nuevo)"));
        QCOMPARE(type("\b"), 0);
        QCOMPARE(grid.caption(), QStringLiteral("hint"));
        QCOMPARE(type("a"), 0);
        QCOMPARE(type("lvf"), edge + 1);
        QCOMPARE(type("\bz"), edge + 1);
        QCOMPARE(type("apata 600"), 599);
        QCOMPARE(type("1"), -1); // past every surname
        type("\b");
        dc.moveTo(300);
        QCOMPARE(type("a"), 300); // from the current row on, never back

        // A list in another order is searched row by row, in its own order.
        dc.setRecordSource("SELECT * FROM CLIENTES ORDER BY ClienteId % 7, ClienteId");
        dc.Refresh();
        QCOMPARE(edge, 286);
        QCOMPARE(type("\balvez"), 40); // clients 7, 14 ... 280, then 287
        QCOMPARE(dc.value("Apellido").toString(), QStringLiteral("alvez"));
    }

    // Letters typed over a list find its items with accents and capitals not counting.
    void listsAreSearchedInSpanishOrder()
    {
        QListWidget list;
        list.addItems({"Agua", "Ómnibus en la puerta", "Oficina", "Teléfono"});
        SpanishKeySearch::attach(&list);
        list.show();
        QTest::keyClicks(&list, "tel");
        QCOMPARE(list.currentItem()->text(), QStringLiteral("Teléfono"));
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
        QTest::keyClicks(&list, "o");
        QCOMPARE(list.currentItem()->text(), QStringLiteral("Ómnibus en la puerta")); // the next one, round
        QTest::keyClicks(&list, "o");
        QCOMPARE(list.currentItem()->text(), QStringLiteral("Oficina")); // the same letter again
        QTest::keyClicks(&list, "x");
        QCOMPARE(list.currentItem()->text(), QStringLiteral("Oficina")); // nothing begins so
    }
};

QTEST_MAIN(TestDataGrid)
#include "test_datagrid.moc"
