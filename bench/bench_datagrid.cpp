// (1) Opening the client list up to its first screen shown, against plain ODBC doing the visible work.
//
// (a) A DataGrid on a DataControl with the client editor's query: refresh, the first screen painted,
//     then both destroyed.
// (b) Plain ODBC, in the same process: the count of the list's rows (the grid's scroll bar) and every
//     value of the rows the first screen shows (the query with LIMIT), each statement freed.
// (c) For comparison, plain ODBC running the statements the grid runs: the list's keys and the first
//     screen's rows by key.
//
// usage: bench_datagrid [--db FILE] [--scale N] [--seed N] [--runs N]
// Without --db a database is generated with generate_agency (built beside this program).

#include "benchsupport.h"

#include "clients/frmmantclientes.h"
#include "platform/datacontrol.h"
#include "platform/datagrid.h"
#include "platform/sharedconnection.h"

#include <cstdio>

namespace {

void openGrid(int *rows, int *shown)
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

}

int main(int argc, char **argv)
{
    Bench::WindowBench bench(argc, argv, false);
    Conexiones::AbrirConexion();
    Bench::PlainOdbc plain;
    const QString query = frmMantClientes::kDesignQuery;
    int rowsA = 0, rowsB = 0, rowsC = 0, shown = 0;
    openGrid(&rowsA, &shown); // learns how many rows one screen shows
    const Bench::Pair ab = Bench::measure(
        bench.options.runs, [&] { openGrid(&rowsA, &shown); },
        [&] {
            rowsB = int(plain.scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")));
            plain.readAll(query + QStringLiteral(" LIMIT %1").arg(shown));
        });
    const std::vector<double> c = Bench::measure(bench.options.runs, [&] { rowsC = plain.openList(query, shown); });
    if (rowsA != rowsB || rowsA != rowsC)
        Bench::fail(QStringLiteral("row counts differ: grid %1, plain ODBC %2 and %3").arg(rowsA).arg(rowsB).arg(rowsC));
    std::printf("(1) open to first rows shown: %s, %d rows, %d on screen\n", qPrintable(query), rowsA, shown);
    const int status = Bench::report("grid on a data control: refresh, first screen painted, destroyed", ab.a,
                                     "plain ODBC: the count, then the first screen's rows", ab.b, 1.0);
    std::printf("(c) plain ODBC running the grid's own statements (every key, the first screen by key): %.1f ms; "
                "the grid's share over them: %.1f ms\n",
                Bench::median(c), Bench::median(ab.a) - Bench::median(c));
    return bench.finish(status);
}
