// (2) A whole pass over every value of the client list through a data control, against the plain ODBC
//     full read of the same statement.
// (3) The memory an open client list holds.
//
// (2a) DataControl on the client editor's query: refresh, then from the first row to the last (MoveNext)
//      every field of every row read, then destroyed.
// (2b) What the data control's open tells first, its count (SELECT COUNT(*) of the statement), then the
//      statement through SQLExecDirect / SQLFetch / SQLGetData of every column of every row.
// (3)  The heap held by an open list (refreshed, first rows read, moved to the last row).
//
// usage: bench_datacontrol [--db FILE] [--scale N] [--seed N] [--runs N]
// Without --db a database is generated with generate_agency (built beside this program).

#include "benchsupport.h"

#include "clients/frmmantclientes.h"
#include "platform/datacontrol.h"
#include "platform/sharedconnection.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>

namespace {

volatile qint64 g_sink = 0;

void wholePass(int *rows)
{
    DataControl dc;
    dc.setRecordSource(frmMantClientes::kDesignQuery);
    dc.Refresh();
    Recordset &rs = dc.recordset();
    const int columns = rs.fieldCount();
    qint64 values = 0;
    int n = 0;
    for (; !rs.isEOF(); dc.MoveNext(), ++n)
        for (int c = 0; c < columns; ++c)
            values += rs.value(c).isNull() ? 0 : 1;
    *rows = n;
    g_sink = values;
}

// Bytes held while the list is open.
long long heldByOpenList(int *rows)
{
    const long long before = Bench::heapInUse();
    auto dc = std::make_unique<DataControl>();
    dc->setRecordSource(frmMantClientes::kDesignQuery);
    dc->Refresh();
    Recordset &rs = dc->recordset();
    for (int r = 0; r < std::min(31, rs.RecordCount()); ++r)
        for (int c = 0; c < rs.fieldCount(); ++c)
            g_sink = g_sink + (rs.valueAt(r, c).isNull() ? 0 : 1);
    dc->MoveLast();
    *rows = rs.RecordCount();
    const long long held = Bench::heapInUse() - before;
    dc.reset();
    return held;
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const Bench::Options options = Bench::parseOptions(app.arguments());
    Bench::Sandbox sandbox(options, false);
    sandbox.printSetting();
    Conexiones::AbrirConexion();

    int listed = 0, rowsA = 0, rowsB = 0;
    heldByOpenList(&listed); // the first open also loads what every later one shares
    const long long held = heldByOpenList(&listed);

    Bench::PlainOdbc plain;
    const Bench::Pair times = Bench::measure(options.runs, [&] { wholePass(&rowsA); },
                                             [&] { rowsB = plain.countAndAllRows(frmMantClientes::kDesignQuery); });
    Conexiones::CerrarConexion();
    if (rowsA != rowsB)
        Bench::fail(QStringLiteral("row counts differ: data control %1, plain ODBC %2").arg(rowsA).arg(rowsB));

    std::printf("(2) whole pass: %s, %d rows\n", qPrintable(frmMantClientes::kDesignQuery), rowsA);
    int status = Bench::report("data control, every value of every row, destroyed", times.a,
                               "plain ODBC, the count, then every value of every row", times.b, 1.2);
    std::printf("(3) an open list of %d clients\n", listed);
    status |= Bench::reportFigure("heap held by the open list", Bench::megabytes(held), "MB", 20);
    return status;
}
