// (1) Opening the client list to its first screen, against plain ODBC doing the same visible work.
//
// (a) A DataControl with the client editor's query and a grid's model on it: refresh, then RecordCount (the
//     grid's scroll bar) and every value of the rows that the first screen of a 900 x 600 grid shows, as
//     the model reads them; then destroyed.
// (b) Plain ODBC, in the same process: the count of the list's rows (SELECT COUNT(*) of the list's
//     statement), then every value of the first screen's rows (the statement with LIMIT), each statement
//     freed.
// Painting, which plain ODBC cannot do, is measured apart: (p) the grid itself opened on the data control,
// its columns sized to their values, the first screen painted, both destroyed.
//
// usage: bench_datagrid [--db FILE] [--scale N] [--seed N] [--runs N]
// Without --db a database is generated with generate_agency (built beside this program).

#include "benchsupport.h"

#include "clients/frmmantclientes.h"
#include "platform/datacontrol.h"
#include "platform/datagrid.h"
#include "platform/keyedselect.h"
#include "platform/sharedconnection.h"

#include <cstdio>

namespace {

volatile qint64 g_sink = 0;

// The grid shown and painted; the rows on its first screen go to *shown.
void paintGrid(int *rows, int *shown)
{
    DataControl dc;
    dc.setRecordSource(frmMantClientes::kDesignQuery);
    DataGrid grid;
    grid.setDataSource(&dc);
    grid.resize(900, 600);
    grid.show();
    dc.Refresh();
    grid.grab();
    *rows = grid.model()->rowCount();
    *shown = grid.rowAt(grid.viewport()->height() - 1) + 1;
}

// What the grid reads to show its first screen: the count and the values of those rows.
void readFirstScreen(int screen, int *rows)
{
    DataControl dc;
    dc.setRecordSource(frmMantClientes::kDesignQuery);
    RecordsetModel model;
    model.setDataControl(&dc);
    dc.Refresh();
    const Recordset &rs = dc.recordset();
    *rows = model.rowCount();
    qint64 values = 0;
    for (int r = 0; r < std::min(screen, rs.RecordCount()); ++r)
        for (int c = 0; c < rs.fieldCount(); ++c)
            values += rs.valueAt(r, c).isNull() ? 0 : 1;
    g_sink = values;
}

}

int main(int argc, char **argv)
{
    Bench::WindowBench bench(argc, argv, false);
    Conexiones::AbrirConexion();
    Bench::PlainOdbc plain;
    const QString query = frmMantClientes::kDesignQuery;
    const QString count = KeyedSelect::parse(query)->countSql();
    int rowsA = 0, rowsB = 0, rowsP = 0, shown = 0;
    paintGrid(&rowsP, &shown); // learns how many rows one screen shows
    const Bench::Pair ab = Bench::measure(
        bench.options.runs, [&] { readFirstScreen(shown, &rowsA); },
        [&] {
            rowsB = int(plain.scalar(count));
            plain.readAll(query + QStringLiteral(" LIMIT %1").arg(shown));
        });
    const std::vector<double> painted = Bench::measure(bench.options.runs, [&] { paintGrid(&rowsP, &shown); });
    if (rowsA != rowsB || rowsA != rowsP)
        Bench::fail(QStringLiteral("row counts differ: grid %1 and %2, plain ODBC %3").arg(rowsA).arg(rowsP).arg(rowsB));
    std::printf("(1) open to the first screen: %s, %d rows, %d on screen\n", qPrintable(query), rowsA, shown);
    const int status = Bench::report("data control and grid model: refresh, count, first screen's values, destroyed",
                                     ab.a, "plain ODBC: the count, then the first screen's rows", ab.b, 1.5);
    std::printf("(p) the grid shown: refresh, columns sized, first screen painted, destroyed: %.1f ms (median); "
                "painting's share over (a): %.1f ms\n",
                Bench::median(painted), Bench::median(painted) - Bench::median(ab.a));
    return bench.finish(status);
}
