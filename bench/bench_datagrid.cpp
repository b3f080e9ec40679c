// A data grid over the whole client list against reading that list whole with the plain ODBC API.
//
// (a) DataGrid bound to a DataControl on "SELECT * FROM CLIENTES": refresh, paint the first page,
//     move to the last row (the grid scrolls there) and paint again.
// (b) The same query through SQLExecDirect / SQLFetch / SQLGetData of every column of every row.
// The grid reads only the rows it shows, so (a) must not cost more than (b).
//
// usage: bench_datagrid [--db FILE] [--seed N] [--runs N]
// Without --db a database is generated with generate_agency (built beside this program).

#include "platform/connection.h"
#include "platform/datacontrol.h"
#include "platform/datagrid.h"
#include "platform/dberror.h"
#include "platform/odbcdsn.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const char *const kQuery = "SELECT * FROM CLIENTES";

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool ok(SQLRETURN r)
{
    return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO;
}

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
    if (grid.currentRowIndex() != *rows - 1) {
        std::fprintf(stderr, "the grid did not follow the move to the last row\n");
        std::exit(2);
    }
    return t.nsecsElapsed() / 1e6;
}

double timePlainOdbc(SQLHDBC dbc, int *rows)
{
    QElapsedTimer t;
    t.start();
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
    if (!ok(SQLExecDirect(stmt, (SQLCHAR *)kQuery, SQL_NTS))) {
        std::fprintf(stderr, "SQLExecDirect failed\n");
        std::exit(2);
    }
    SQLSMALLINT columns = 0;
    SQLNumResultCols(stmt, &columns);
    std::vector<char> buffer(8192);
    int n = 0;
    qint64 bytes = 0;
    while (ok(SQLFetch(stmt))) {
        for (SQLUSMALLINT c = 1; c <= columns; ++c) {
            SQLLEN indicator = 0;
            if (ok(SQLGetData(stmt, c, SQL_C_CHAR, buffer.data(), SQLLEN(buffer.size()), &indicator)) && indicator > 0)
                bytes += indicator;
        }
        ++n;
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    *rows = n;
    const double ms = t.nsecsElapsed() / 1e6;
    if (bytes < 0)
        std::puts("");
    return ms;
}

QString generateDatabase(const QString &folder, int seed)
{
    const QString generator = QCoreApplication::applicationDirPath() + QStringLiteral("/generate_agency");
    const QString out = folder + QStringLiteral("/agency.mdb");
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(generator, {QStringLiteral("--out"), out, QStringLiteral("--seed"), QString::number(seed)});
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "generate_agency failed (%s)\n", qPrintable(generator));
        std::exit(2);
    }
    return out;
}

}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString database;
    int seed = 1, runs = 5;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--db") && i + 1 < args.size())
            database = args[++i];
        else if (args[i] == QLatin1String("--seed") && i + 1 < args.size())
            seed = args[++i].toInt();
        else if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else {
            std::fprintf(stderr, "usage: bench_datagrid [--db FILE] [--seed N] [--runs N]\n");
            return 2;
        }
    }

    // A data source of its own, so the user's settings are left alone.
    QTemporaryDir sandbox;
    qputenv("ODBCINI", QFile::encodeName(sandbox.path() + QStringLiteral("/odbc.ini")));
    if (database.isEmpty())
        database = generateDatabase(sandbox.path(), seed);
    QString error;
    if (!OdbcDsn::registerUserDsn(QStringLiteral("VARNOQUE"), database, &error)) {
        std::fprintf(stderr, "cannot register the data source: %s\n", qPrintable(error));
        return 2;
    }

    try {
        Connection connection;
        connection.open(QStringLiteral("DSN=VARNOQUE;usr=admin;pwd=mirabel;"));

        SQLHENV env = SQL_NULL_HENV;
        SQLHDBC dbc = SQL_NULL_HDBC;
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
        SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
        SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
        if (!ok(SQLConnect(dbc, (SQLCHAR *)"VARNOQUE", SQL_NTS, (SQLCHAR *)"admin", SQL_NTS, (SQLCHAR *)"mirabel", SQL_NTS))) {
            std::fprintf(stderr, "SQLConnect failed\n");
            return 2;
        }

        std::vector<double> a, b;
        int rowsA = 0, rowsB = 0;
        for (int run = 0; run < runs; ++run) {
            // Alternate the order so neither side always runs on a warmer cache.
            if (run % 2 == 0) {
                a.push_back(timeGrid(connection, &rowsA));
                b.push_back(timePlainOdbc(dbc, &rowsB));
            } else {
                b.push_back(timePlainOdbc(dbc, &rowsB));
                a.push_back(timeGrid(connection, &rowsA));
            }
        }
        SQLDisconnect(dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, env);

        if (rowsA != rowsB) {
            std::fprintf(stderr, "row counts differ: grid %d, plain ODBC %d\n", rowsA, rowsB);
            return 1;
        }
        const double ma = median(a), mb = median(b);
        const double ratio = ma / mb;
        std::printf("rows: %d (median of %d runs)\n", rowsA, runs);
        std::printf("(a) grid: refresh, first page, last row, painted: %.1f ms\n", ma);
        std::printf("(b) plain ODBC, every value of every row:        %.1f ms\n", mb);
        std::printf("a/b = %.3f (goal <= 1): %s\n", ratio, ratio <= 1.0 ? "met" : "MISSED");
        return ratio <= 1.0 ? 0 : 1;
    } catch (const DbError &e) {
        std::fprintf(stderr, "database error %ld: %s\n", e.number(), qPrintable(e.description()));
        return 2;
    }
}
