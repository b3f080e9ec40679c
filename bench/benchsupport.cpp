#include "benchsupport.h"

#include "platform/connection.h"
#include "platform/datacontrol.h"
#include "platform/dberror.h"
#include "platform/odbcdsn.h"
#include "platform/sharedconnection.h"
#include "platform/windows.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sql.h>
#include <sqlext.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace Bench {

namespace {

bool ok(SQLRETURN r)
{
    return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO;
}

QString generateDatabase(const QString &folder, int scale, int seed)
{
    const QString generator = QCoreApplication::applicationDirPath() + QStringLiteral("/generate_agency");
    const QString out = folder + QStringLiteral("/agency.mdb");
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(generator, {QStringLiteral("--out"), out, QStringLiteral("--scale"), QString::number(scale),
                        QStringLiteral("--seed"), QString::number(seed)});
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        fail(QStringLiteral("generate_agency failed (%1)").arg(generator));
    return out;
}

} // namespace

void fail(const QString &message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    std::exit(2);
}

Options parseOptions(const QStringList &arguments)
{
    Options o;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (a == QLatin1String("--db") && hasValue)
            o.database = arguments[++i];
        else if (a == QLatin1String("--scale") && hasValue)
            o.scale = std::max(1, arguments[++i].toInt());
        else if (a == QLatin1String("--seed") && hasValue)
            o.seed = arguments[++i].toInt();
        else if (a == QLatin1String("--runs") && hasValue)
            o.runs = std::max(1, arguments[++i].toInt());
        else
            fail(QStringLiteral("usage: %1 [--db FILE] [--scale N] [--seed N] [--runs N]")
                     .arg(QFileInfo(arguments.value(0)).fileName()));
    }
    return o;
}

Sandbox::Sandbox(const Options &options, bool writes)
{
    qputenv("ODBCINI", QFile::encodeName(m_dir.path() + QStringLiteral("/odbc.ini")));
    if (options.database.isEmpty()) {
        m_database = generateDatabase(m_dir.path(), options.scale, options.seed);
    } else if (writes) {
        m_database = m_dir.path() + QStringLiteral("/agency.mdb");
        if (!QFile::copy(options.database, m_database))
            fail(QStringLiteral("cannot copy %1").arg(options.database));
        QFile::setPermissions(m_database, QFile::ReadOwner | QFile::WriteOwner);
    } else {
        m_database = options.database;
    }
    QString error;
    if (!OdbcDsn::registerUserDsn(QStringLiteral("VARNOQUE"), m_database, &error))
        fail(QStringLiteral("cannot register the data source: %1").arg(error));
}

PlainOdbc::PlainOdbc()
{
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    m_env = env;
    m_dbc = dbc;
    if (!ok(SQLConnect(dbc, (SQLCHAR *)"VARNOQUE", SQL_NTS, (SQLCHAR *)"admin", SQL_NTS, (SQLCHAR *)"mirabel",
                       SQL_NTS)))
        fail(QStringLiteral("SQLConnect failed"));
}

PlainOdbc::~PlainOdbc()
{
    SQLDisconnect(static_cast<SQLHDBC>(m_dbc));
    SQLFreeHandle(SQL_HANDLE_DBC, static_cast<SQLHDBC>(m_dbc));
    SQLFreeHandle(SQL_HANDLE_ENV, static_cast<SQLHENV>(m_env));
}

namespace {

// Runs `query`, then `read` on the statement, and frees it.
double timeStatement(void *dbc, const QString &query, const std::function<void(SQLHSTMT, SQLSMALLINT)> &read)
{
    QElapsedTimer t;
    t.start();
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(dbc), &stmt);
    const QByteArray text = query.toUtf8();
    if (!ok(SQLExecDirect(stmt, (SQLCHAR *)text.constData(), SQL_NTS)))
        fail(QStringLiteral("SQLExecDirect failed: %1").arg(query));
    SQLSMALLINT columns = 0;
    SQLNumResultCols(stmt, &columns);
    read(stmt, columns);
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return t.nsecsElapsed() / 1e6;
}

// Every column of the row fetched, as text; returns the bytes read (so the reads are not optimised away).
qint64 readRow(SQLHSTMT stmt, SQLSMALLINT columns)
{
    static std::vector<char> buffer(8192);
    qint64 bytes = 0;
    for (SQLUSMALLINT c = 1; c <= columns; ++c) {
        SQLLEN indicator = 0;
        if (ok(SQLGetData(stmt, c, SQL_C_CHAR, buffer.data(), SQLLEN(buffer.size()), &indicator)) && indicator > 0)
            bytes += indicator;
    }
    return bytes;
}

volatile qint64 g_sink = 0;

} // namespace

double PlainOdbc::timeReadAll(const QString &query, int *rows)
{
    return timeStatement(m_dbc, query, [&](SQLHSTMT stmt, SQLSMALLINT columns) {
        int n = 0;
        qint64 bytes = 0;
        while (ok(SQLFetch(stmt))) {
            bytes += readRow(stmt, columns);
            ++n;
        }
        *rows = n;
        g_sink = bytes;
    });
}

double PlainOdbc::timeFirstRows(const QString &query, int shown, int *rows)
{
    return timeStatement(m_dbc, query, [&](SQLHSTMT stmt, SQLSMALLINT columns) {
        int n = 0;
        qint64 bytes = 0;
        while (ok(SQLFetch(stmt))) {
            if (n < shown)
                bytes += readRow(stmt, columns);
            ++n;
        }
        *rows = n;
        g_sink = bytes;
    });
}

double PlainOdbc::timeScalar(const QString &query, qint64 *value)
{
    return timeStatement(m_dbc, query, [&](SQLHSTMT stmt, SQLSMALLINT) {
        SQLBIGINT n = 0;
        SQLLEN indicator = 0;
        if (!ok(SQLFetch(stmt)) || !ok(SQLGetData(stmt, 1, SQL_C_SBIGINT, &n, sizeof n, &indicator)))
            fail(QStringLiteral("no value from %1").arg(query));
        *value = n;
    });
}

int SilentDialogs::message(const QString &text, int, const QString &)
{
    messages.append(text);
    return Msg::No;
}

SilentDialogs &installSilentDialogs()
{
    auto dialogs = std::make_unique<SilentDialogs>();
    SilentDialogs &installed = *dialogs;
    Dialogs::install(std::move(dialogs));
    return installed;
}

WindowBench::WindowBench(int &argc, char **argv, bool writes)
    : app(offscreen(argc), argv)
    , options(parseOptions(app.arguments()))
    , sandbox(options, writes)
    , dialogs(installSilentDialogs())
{
}

int WindowBench::finish(int status)
{
    if (!dialogs.messages.isEmpty()) {
        std::fprintf(stderr, "the program said: %s\n", qPrintable(dialogs.messages.join(QStringLiteral(" / "))));
        return 2;
    }
    Windows::unloadAll();
    Conexiones::CerrarConexion();
    return status;
}

int &WindowBench::offscreen(int &argc)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return argc;
}

void alternate(int runs, const std::function<void()> &a, const std::function<void()> &b)
{
    // Each measurement starts on a settled heap, not on the freed memory of the one before.
    const auto settled = [](const std::function<void()> &measure) {
        malloc_trim(0);
        measure();
    };
    for (int run = 0; run < runs; ++run) {
        if (run % 2 == 0) {
            settled(a);
            settled(b);
        } else {
            settled(b);
            settled(a);
        }
    }
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

int report(const char *labelA, const std::vector<double> &a, const char *labelB, const std::vector<double> &b,
           double goal)
{
    const double ma = median(a), mb = median(b);
    const double ratio = ma / mb;
    std::printf("(a) %s: %.1f ms (median of %zu runs)\n", labelA, ma, a.size());
    std::printf("(b) %s: %.1f ms\n", labelB, mb);
    std::printf("a/b = %.3f (goal <= %g): %s\n", ratio, goal, ratio <= goal ? "met" : "MISSED");
    return ratio <= goal ? 0 : 1;
}

long long heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
}

long long peakResident()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

double megabytes(long long bytes)
{
    return bytes / (1024.0 * 1024.0);
}

double timeSqlite3(const QString &database, const QString &statement, QByteArray *output)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    if (!output)
        p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QStringLiteral(VARNOQUE_SQLITE3), {QStringLiteral("-readonly"), database});
    p.write(statement.toUtf8() + ";\n");
    p.closeWriteChannel();
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        fail(QStringLiteral("sqlite3 failed: %1").arg(QString::fromLocal8Bit(p.readAllStandardError())));
    if (output)
        *output = p.readAllStandardOutput();
    return t.nsecsElapsed() / 1e6;
}

qint64 touchFirstRows(Recordset &rs, int rows)
{
    qint64 touched = 0;
    for (int r = 0; r < std::min(rows, rs.RecordCount()); ++r)
        for (int c = 0; c < rs.fieldCount(); ++c)
            touched += rs.valueAt(r, c).isNull() ? 0 : 1;
    return touched;
}

QString withLiterals(const Statement &statement)
{
    QString out;
    int next = 0;
    QChar quote;
    for (const QChar c : statement.sql) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('?') && next < statement.params.size()) {
            const QVariant v = statement.params.at(next++);
            if (v.typeId() == QMetaType::QString) {
                QString text = v.toString();
                out += QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
            } else {
                out += QString::number(v.toDouble(), 'g', 17);
            }
            continue;
        }
        out += c;
    }
    return out;
}

int dataControlAgainstSqlite3(const QStringList &arguments, const char *label, bool writes,
                              const std::function<Statement(Connection &)> &choose, double goal)
{
    const Options options = parseOptions(arguments);
    Sandbox sandbox(options, writes);
    try {
        Connection connection;
        connection.open(QStringLiteral("DSN=VARNOQUE;usr=admin;pwd=mirabel;"));
        const Statement chosen = choose(connection);
        const QString statement = withLiterals(chosen);
        std::vector<double> a, b;
        int rows = 0;
        qint64 touched = 0;
        alternate(
            options.runs,
            [&] {
                QElapsedTimer t;
                t.start();
                DataControl dc;
                dc.setConnection(&connection);
                dc.setRecordSource(chosen.sql, chosen.params);
                dc.Refresh();
                rows = dc.recordset().RecordCount();
                touched += touchFirstRows(dc.recordset(), 30);
                a.push_back(t.nsecsElapsed() / 1e6);
            },
            [&] { b.push_back(timeSqlite3(sandbox.database(), statement)); });
        QByteArray counted;
        timeSqlite3(sandbox.database(), QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(statement), &counted);
        if (counted.trimmed().toInt() != rows) {
            std::fprintf(stderr, "row counts differ: data control %d, sqlite3 %s\n", rows, counted.trimmed().constData());
            return 1;
        }
        std::printf("statement: %s\nrows: %d (%lld values shown)\n", qPrintable(statement), rows,
                    static_cast<long long>(touched / options.runs));
        return report(label, a, "sqlite3 command line, same statement", b, goal);
    } catch (const DbError &e) {
        fail(QStringLiteral("database error %1: %2").arg(e.number()).arg(e.description()));
    }
}

} // namespace Bench
