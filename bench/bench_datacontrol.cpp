// Opening the client list through a data control against reading it whole with the plain ODBC API.
//
// (a) DataControl on the client editor's list, every client in Spanish order of surname and name: until
//     RecordCount is known and the first 30 rows can be shown, then MoveLast and read that row.
// (b) The same query through SQLExecDirect / SQLFetch / SQLGetData of every column of every row.
//
// usage: bench_datacontrol [--db FILE] [--seed N] [--runs N]
// Without --db a database is generated with generate_agency (built beside this program).

#include "benchsupport.h"

#include "platform/connection.h"
#include "platform/datacontrol.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

const char *const kQuery = "SELECT * FROM CLIENTES ORDER BY APELLIDO_ORDEN, NOMBRE_ORDEN";

// Milliseconds; *rows gets RecordCount.
double timeDataControl(Connection &connection, int *rows)
{
    QElapsedTimer t;
    t.start();
    DataControl dc;
    dc.setConnection(&connection);
    dc.setRecordSource(QString::fromLatin1(kQuery));
    dc.Refresh();
    Recordset &rs = dc.recordset();
    *rows = rs.RecordCount();
    qint64 touched = Bench::touchFirstRows(rs, 30);
    dc.MoveLast();
    for (int c = 0; c < rs.fieldCount(); ++c)
        touched += dc.value(rs.fieldName(c)).isNull() ? 0 : 1;
    const double ms = t.nsecsElapsed() / 1e6;
    if (touched < 0) // keeps the reads from being optimised away
        std::puts("");
    return ms;
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return Bench::againstPlainOdbc(app.arguments(), kQuery,
                                   "data control, first 30 rows + count + last row", timeDataControl);
}
