// (1) Opening the client list up to its first screen shown, against plain ODBC doing the same.
//
// (a) A DataGrid on a DataControl with the client editor's query: refresh, the first screen painted,
//     then both destroyed.
// (b) The same statement through SQLExecDirect / SQLFetch: every value of the rows that screen shows
//     read, the other rows fetched to learn how many there are (the grid knows it: its scroll bar),
//     the statement freed.
//
// usage: bench_datagrid [--db FILE] [--scale N] [--seed N] [--runs N]
// Without --db a database is generated with generate_agency (built beside this program).

#include "benchsupport.h"

#include "clients/frmmantclientes.h"
#include "platform/datacontrol.h"
#include "platform/datagrid.h"
#include "platform/sharedconnection.h"

#include <QElapsedTimer>
#include <QHeaderView>

#include <cstdio>

namespace {

double timeGrid(int *rows, int *shown)
{
    QElapsedTimer t;
    t.start();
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
    return t.nsecsElapsed() / 1e6;
}

}

int main(int argc, char **argv)
{
    Bench::WindowBench bench(argc, argv, false);
    const Bench::Options &options = bench.options;
    Conexiones::AbrirConexion(QStringLiteral("VARNOQUE"), QStringLiteral("mirabel"));
    Bench::PlainOdbc plain;
    std::vector<double> a, b;
    int rowsA = 0, rowsB = 0, shown = 31;
    timeGrid(&rowsA, &shown); // learns how many rows one screen shows
    Bench::alternate(options.runs, [&] { a.push_back(timeGrid(&rowsA, &shown)); },
                     [&] { b.push_back(plain.timeFirstRows(frmMantClientes::kDesignQuery, shown, &rowsB)); });
    Conexiones::CerrarConexion();
    if (rowsA != rowsB)
        Bench::fail(QStringLiteral("row counts differ: grid %1, plain ODBC %2").arg(rowsA).arg(rowsB));
    std::printf("(1) open to first rows shown: %s, %d rows, %d on screen\n", qPrintable(frmMantClientes::kDesignQuery),
                rowsA, shown);
    return Bench::report("grid on a data control: refresh, first screen painted, destroyed", a,
                         "plain ODBC: first screen read, the rest fetched to count", b, 1.0);
}
