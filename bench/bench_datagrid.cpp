// A data grid over the whole client list against reading that list whole with the plain ODBC API.
//
// (a) DataGrid bound to a DataControl on "SELECT * FROM CLIENTES": refresh, paint the first page,
//     move to the last row (the grid scrolls there) and paint again.
// (b) The same query through SQLExecDirect / SQLFetch / SQLGetData of every column of every row.
// The grid reads only the rows it shows, so (a) must not cost more than (b).
//
// usage: bench_datagrid [--db FILE] [--seed N] [--runs N]
// Without --db a database is generated with generate_agency (built beside this program).

#include "benchsupport.h"

#include "platform/connection.h"
#include "platform/datacontrol.h"
#include "platform/datagrid.h"

#include <QApplication>
#include <QElapsedTimer>


namespace {

const char *const kQuery = "SELECT * FROM CLIENTES";

double timeGrid(Connection &connection, int *rows)
{
    QElapsedTimer t;
    t.start();
    DataControl dc;
    dc.setConnection(&connection);
    dc.setRecordSource(QString::fromLatin1(kQuery));
    DataGrid grid;
    grid.setDataSource(&dc);
    grid.resize(900, 600);
    grid.show();
    dc.Refresh();
    grid.grab();
    dc.MoveLast();
    grid.grab();
    *rows = grid.model()->rowCount();
    if (grid.currentRowIndex() != *rows - 1)
        Bench::fail(QStringLiteral("the grid did not follow the move to the last row"));
    return t.nsecsElapsed() / 1e6;
}

}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return Bench::againstPlainOdbc(app.arguments(), kQuery,
                                   "grid: refresh, first page, last row, painted", timeGrid);
}
