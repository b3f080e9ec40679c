/*
 * Provides the shared machinery of the benchmark programs: option parsing, a sandbox that prepares
 * a database file of the current schema and registers it as an ODBC data source, a plain ODBC
 * client used as the yardstick, and timing and reporting helpers. A benchmark builds its Sandbox,
 * or a WindowBench that makes one after starting an offscreen application, before opening any
 * connection, because both the program's connection and PlainOdbc open the data source that the
 * Sandbox registers. Each measurement runs once unmeasured, then repeats or alternates with the
 * heap trimmed before each run. The report functions print medians and return 0 for a met goal and
 * 1 for a missed one, so their results can be OR-ed into an exit status. Setup errors end the
 * process through fail with code 2.
 */
#include "benchsupport.h"

#include "platform/connection.h"
#include "platform/datacontrol.h"
#include "platform/dberror.h"
#include "platform/keyedselect.h"
#include "platform/odbcdsn.h"
#include "platform/session.h"
#include "platform/sharedconnection.h"
#include "platform/tabframestyle.h"
#include "platform/windows.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <sql.h>
#include <sqlite3.h>
#include <sqlext.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace Bench {

namespace {

// Plain success and success with diagnostic information both count. Every other return, including
// SQL_NO_DATA after the last row, is false, and that is what ends the fetch loops below.
bool ok(SQLRETURN r)
{
    return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO;
}

// Runs the generate_agency executable from this program's own directory and writes agency.mdb into
// `folder`. The generator's output is forwarded to this process, so its progress shows. It waits
// without a timeout, and a failure to start, a crash or a nonzero exit code ends the benchmark
// through fail.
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

// Never returns. Exit code 2 keeps setup failures apart from a missed goal, which the report
// functions give as 1.
void fail(const QString &message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    std::exit(2);
}

// Each known option consumes the argument after it. A known option in last place, or any unknown
// argument, prints the usage line and exits. --scale and --runs are clamped to at least 1; toInt
// gives 0 for non-numeric text, so "--runs x" becomes 1. A repeated option overrides the earlier
// one.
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

namespace {

// The first column of the first row of `sql` on a database file, read straight from it; -1 when it cannot
// be read.
double firstNumber(const QString &file, const char *sql)
{
    sqlite3 *db = nullptr;
    double number = -1;
    // The file is opened read-only, so reading the schema version or a count never changes it. The
    // close below runs on every path, because open may hand back a handle even when it fails.
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        // Only the first column of the first row is read. A statement that fails to prepare or
        // returns no rows leaves -1.
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            number = sqlite3_column_double(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return number;
}

int schemaVersion(const QString &file)
{
    return int(firstNumber(file, "PRAGMA user_version"));
}

} // namespace

// ODBCINI is pointed into m_dir before the data source is registered, so the registration is
// written to an odbc.ini that belongs to this sandbox. Without --db a database is generated there.
// With --db, a benchmark that writes works on a copy made readable and writable by the owner, so
// the given file stays untouched. One that only reads uses the file where it is.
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
    // The database must have the same user_version as the template database built into the
    // program. Otherwise the run stops and the message tells the user how to bring the file up to
    // date.
    const int version = schemaVersion(m_database);
    const int current = schemaVersion(QStringLiteral(VARNOQUE_TEMPLATE_DB));
    if (version != current)
        fail(QStringLiteral("%1 has schema version %2, the program %3: start the program once on a copy of it (it "
                            "upgrades the file) or make one with generate_agency")
                 .arg(options.database).arg(version).arg(current));
    // The scale is clients per 50000: a file with 100000 clients gives 2.0. If the count can't be
    // read, firstNumber's -1 gives a scale just below zero.
    m_scale = firstNumber(m_database, "SELECT COUNT(*) FROM CLIENTES") / 50000.0;
    QString error;
    if (!OdbcDsn::registerUserDsn(QStringLiteral("VARNOQUE"), m_database, &error))
        fail(QStringLiteral("cannot register the data source: %1").arg(error));
}

void Sandbox::printSetting() const
{
    std::printf("database: %s, an agency of scale %.1f (%.0f clients)\n", qPrintable(m_database), m_scale,
                m_scale * 50000);
    std::printf("cache: warm (each measurement runs once unmeasured first; every run opens its lists, statements "
                "and windows anew); clocks include teardown\n");
}

// Sets up an ODBC 3 environment and connects to the VARNOQUE data source, so a Sandbox must
// already have registered it. The handles are kept in untyped members and cast back where they are
// used.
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

// Every column of the row fetched, as text, in pieces of a buffer that fits the usual value (the driver
// fills the whole buffer on every read); returns the bytes read (so the reads are not optimised away).
qint64 readRow(SQLHSTMT stmt, SQLSMALLINT columns)
{
    // With SQL_C_CHAR, a value longer than the buffer comes back as SQL_SUCCESS_WITH_INFO, 255
    // bytes at a time plus the terminator, so the loop adds 255 for each full piece and the last
    // read adds its indicator. For a 600-byte value the reads give +255, +255 and then +90, which
    // is 600. A NULL value has a negative indicator and adds nothing.
    char buffer[256];
    qint64 bytes = 0;
    for (SQLUSMALLINT c = 1; c <= columns; ++c) {
        SQLLEN indicator = 0;
        SQLRETURN r;
        while ((r = SQLGetData(stmt, c, SQL_C_CHAR, buffer, sizeof buffer, &indicator)) == SQL_SUCCESS_WITH_INFO
               && (indicator == SQL_NO_TOTAL || indicator >= SQLLEN(sizeof buffer)))
            bytes += sizeof buffer - 1;
        if (ok(r) && indicator > 0)
            bytes += indicator;
    }
    return bytes;
}

// Volatile, so storing the byte total counts as a side effect and the reads that produce it are
// kept.
volatile qint64 g_sink = 0;

} // namespace

void PlainOdbc::run(const QString &query, const QStringList &params, const std::function<void(void *, short)> &read)
{
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(m_dbc), &stmt);
    // All UTF-8 copies are made before any binding, and `lengths` is sized in advance.
    // SQLBindParameter keeps pointers into both until SQLExecDirect, and a push_back after a bind
    // could move the data away from them.
    std::vector<QByteArray> values;
    std::vector<SQLLEN> lengths(size_t(params.size()));
    for (const QString &p : params)
        values.push_back(p.toUtf8());
    for (size_t i = 0; i < values.size(); ++i) {
        lengths[i] = SQLLEN(values[i].size());
        // Every parameter is bound as text with a column size of at least 1. This is why
        // textParams turns every value into a string first.
        SQLBindParameter(stmt, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                         SQLULEN(std::max<qsizetype>(1, values[i].size())), 0, values[i].data(), lengths[i],
                         &lengths[i]);
    }
    const QByteArray text = query.toUtf8();
    if (!ok(SQLExecDirect(stmt, (SQLCHAR *)text.constData(), SQL_NTS)))
        fail(QStringLiteral("SQLExecDirect failed: %1").arg(query));
    SQLSMALLINT columns = 0;
    SQLNumResultCols(stmt, &columns);
    // `read` gets the statement and its column count while the statement is still open. The handle
    // is freed only after `read` returns, so the callbacks must not keep it.
    read(stmt, columns);
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
}

// Fetches every row, reads every column of each through readRow and returns the number of rows.
int PlainOdbc::readAll(const QString &query, const QStringList &params)
{
    int rows = 0;
    run(query, params, [&](void *stmt, short columns) {
        qint64 bytes = 0;
        while (ok(SQLFetch(stmt))) {
            bytes += readRow(stmt, columns);
            ++rows;
        }
        g_sink = bytes;
    });
    return rows;
}

// The first column of the first row as a 64-bit integer. If there is no row or the value can't be
// read, the run stops.
qint64 PlainOdbc::scalar(const QString &query, const QStringList &params)
{
    SQLBIGINT n = 0;
    run(query, params, [&](void *stmt, short) {
        SQLLEN indicator = 0;
        if (!ok(SQLFetch(stmt)) || !ok(SQLGetData(stmt, 1, SQL_C_SBIGINT, &n, sizeof n, &indicator)))
            fail(QStringLiteral("no value from %1").arg(query));
    });
    return n;
}

// The first column of the first row as bytes. A read into a one-byte buffer only gives the total
// length. The second read uses length + 1 bytes to make room for the terminator, which is then
// trimmed: an 11-byte value is read into 12 bytes and resized to 11. No row, a NULL or an empty
// value gives an empty array.
QByteArray PlainOdbc::text(const QString &query, const QStringList &params)
{
    QByteArray value;
    run(query, params, [&](void *stmt, short) {
        if (!ok(SQLFetch(stmt)))
            return;
        SQLLEN length = 0;
        char none[1];
        SQLGetData(stmt, 1, SQL_C_CHAR, none, sizeof none, &length); // the length only
        if (length <= 0)
            return;
        value.resize(length + 1);
        SQLLEN read = 0;
        SQLGetData(stmt, 1, SQL_C_CHAR, value.data(), length + 1, &read);
        value.resize(length);
    });
    return value;
}

// Does the work the program's list does: it reads all keys as one comma-separated text, then the
// rows of the first `screen` keys. If the query doesn't parse as a KeyedSelect, it reads the whole
// result, and the number of rows stands in for the count.
int PlainOdbc::openList(const QString &query, int screen, const QStringList &params)
{
    const std::optional<KeyedSelect> shape = KeyedSelect::parse(query);
    if (!shape)
        return readAll(query, params); // held whole by the driver, as the program's list is
    const QByteArray keys = text(shape->keysSql(), params);
    // The number of keys is one more than the number of commas, and an empty text means none.
    const int listed = keys.isEmpty() ? 0 : int(keys.count(',')) + 1;
    int commas = 0, end = 0;
    // Stops just past the `screen`-th comma. For keys "4,9,12,20" and a screen of 2, it stops with
    // end at 4 and left(3) gives "4,9". If there are fewer keys than the screen holds, the whole
    // text is used.
    while (end < keys.size() && commas < screen)
        if (keys[end++] == ',')
            ++commas;
    const QByteArray first = commas < screen ? keys : keys.left(end - 1);
    // The chosen keys go in as a single bracketed text parameter, such as "[4,9]", to the
    // KeyedSelect's rows statement.
    readAll(shape->rowsSql(), {QLatin1Char('[') + QString::fromLatin1(first) + QLatin1Char(']')});
    return listed;
}

// Runs the list's count statement, then the query itself with " LIMIT screen" appended, and
// returns the count. A query that doesn't parse as a KeyedSelect is read whole.
int PlainOdbc::countAndFirstRows(const QString &query, int screen, const QStringList &params)
{
    const std::optional<KeyedSelect> shape = KeyedSelect::parse(query);
    if (!shape)
        return readAll(query, params);
    const int count = int(scalar(shape->countSql(), params));
    readAll(query + QStringLiteral(" LIMIT %1").arg(screen), params);
    return count;
}

// The count is run only for its cost and then discarded. The result is the number of rows read.
int PlainOdbc::countAndAllRows(const QString &query, const QStringList &params)
{
    if (const std::optional<KeyedSelect> shape = KeyedSelect::parse(query))
        scalar(shape->countSql(), params);
    return readAll(query, params);
}

// Records the text and answers No to every question the program asks during a run. finish then
// treats any recorded message as a failed run.
int SilentDialogs::message(const QString &text, int, const QString &)
{
    messages.append(text);
    return Msg::No;
}

// Ownership passes to Dialogs, so the reference is taken before the move. It refers to the object
// Dialogs now holds.
SilentDialogs &installSilentDialogs()
{
    auto dialogs = std::make_unique<SilentDialogs>();
    SilentDialogs &installed = *dialogs;
    Dialogs::install(std::move(dialogs));
    return installed;
}

// offscreen runs inside the initialisation of `app`, so the platform variable is set before the
// application reads it. Options come from the application's arguments, and the sandbox needs those
// options.
WindowBench::WindowBench(int &argc, char **argv, bool writes)
    : app(offscreen(argc), argv)
    , options(parseOptions(app.arguments()))
    , sandbox(options, writes)
    , dialogs(installSilentDialogs())
{
    TabFrameStyle::install();
    sandbox.printSetting();
}

void WindowBench::logIn()
{
    // The program's connection opens the data source that the sandbox registered, so logIn only
    // works after the constructor has run.
    Conexiones::AbrirConexion();
    Sesion::establecer(QStringLiteral("Admin"), 1, 5);
}

// Any message the program showed fails the run with 2, before any teardown. Otherwise the windows
// are unloaded before the connection is closed, and the benchmark's own status is returned.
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

// Takes argc by reference and returns it, so it can run inside the application's initialiser. An
// existing QT_QPA_PLATFORM is left alone.
int &WindowBench::offscreen(int &argc)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return argc;
}

double timeMs(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    // Nanoseconds divided by 1e6, which keeps fractions of a millisecond.
    return t.nsecsElapsed() / 1e6;
}

// Even runs go a then b, odd runs b then a, so neither side always comes second. With 3 runs the
// order is a b, b a, a b.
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

Pair measure(int runs, const std::function<void()> &a, const std::function<void()> &b)
{
    // One unmeasured run of each side warms caches and statements. After that, each side records
    // exactly `runs` times.
    a();
    b();
    Pair times;
    alternate(runs, [&] { times.a.push_back(timeMs(a)); }, [&] { times.b.push_back(timeMs(b)); });
    return times;
}

// The same as the pair version for a single action: one warm-up run, then `runs` timed runs, each
// on a trimmed heap.
std::vector<double> measure(int runs, const std::function<void()> &work)
{
    work();
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        malloc_trim(0);
        times.push_back(timeMs(work));
    }
    return times;
}

// Takes a copy, so sorting leaves the caller's data alone. With an even count it takes the upper
// of the two middle values: for 1, 2, 3, 4 it gives 3. An empty list gives 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double slowest(const std::vector<double> &v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

int report(const char *labelA, const std::vector<double> &a, const char *labelB, const std::vector<double> &b,
           double goal)
{
    const double ma = median(a), mb = median(b);
    // The goal is met when the ratio of medians is at or below `goal`. reportBelow and
    // reportFigure instead need a value strictly below their limit.
    const double ratio = ma / mb;
    std::printf("(a) %s: %.1f ms (median of %zu runs)\n", labelA, ma, a.size());
    std::printf("(b) %s: %.1f ms\n", labelB, mb);
    std::printf("a/b = %.3f (goal <= %g): %s\n", ratio, goal, ratio <= goal ? "met" : "MISSED");
    return ratio <= goal ? 0 : 1;
}

int reportBelow(const char *label, const std::vector<double> &ms, double limitMs)
{
    const double m = median(ms);
    std::printf("%s: %.1f ms (median of %zu runs, slowest %.1f; goal < %.0f ms): %s\n", label, m, ms.size(), slowest(ms),
                limitMs, m < limitMs ? "met" : "MISSED");
    return m < limitMs ? 0 : 1;
}

int reportFigure(const char *label, double value, const char *unit, double limit)
{
    std::printf("%s: %.1f %s (goal < %g %s): %s\n", label, value, unit, limit, unit, value < limit ? "met" : "MISSED");
    return value < limit ? 0 : 1;
}

// A 1 ms precise timer records the largest gap between two of its ticks; an action that blocks the
// loop for 45 ms leaves a gap of about 45 ms. The action is queued with singleShot so it runs from
// the event loop, the way a real key press does. `last` is reset after the first processEvents, so
// starting the timer isn't counted as a stall.
double longestStall(const std::function<void()> &action)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, longest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    bool done = false;
    tick.start();
    QCoreApplication::processEvents();
    last = clock.nsecsElapsed();
    QTimer::singleShot(0, [&] {
        action();
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents();
    // What the action set off (a repaint, posted events) runs on the turns that follow.
    const qint64 settled = clock.nsecsElapsed() + 30'000'000;
    // WaitForMoreEvents blocks until something arrives, and the ticking timer delivers an event
    // every millisecond, so the deadline is checked again each time.
    while (clock.nsecsElapsed() < settled)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    tick.stop();
    return longest / 1e6;
}

long long heapInUse()
{
    // Bytes in use in ordinary heap blocks plus bytes in blocks mapped separately, as glibc's
    // mallinfo2 reports them.
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
}

double megabytes(long long bytes)
{
    // Binary megabytes: 1048576 bytes give 1.0.
    return bytes / (1024.0 * 1024.0);
}

// Starts the sqlite3 shell read-only on the database and writes the statement, followed by a
// semicolon and a newline, to its input. Closing the input lets the shell finish. The time
// includes starting the process, and the output is thrown away unless `output` is given.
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

// Reads every field of the first `rows` rows, or of fewer if the recordset is shorter. Counting
// the non-null values keeps the reads from being optimised away.
qint64 touchFirstRows(Recordset &rs, int rows)
{
    qint64 touched = 0;
    for (int r = 0; r < std::min(rows, rs.RecordCount()); ++r)
        for (int c = 0; c < rs.fieldCount(); ++c)
            touched += rs.valueAt(r, c).isNull() ? 0 : 1;
    return touched;
}

// Each parameter as QVariant text, because PlainOdbc binds every parameter as text.
QStringList textParams(const Statement &statement)
{
    QStringList texts;
    for (const QVariant &v : statement.params)
        texts << v.toString();
    return texts;
}

QString describe(const Statement &statement)
{
    return statement.params.isEmpty() ? statement.sql
                                      : statement.sql + QStringLiteral("  [") + textParams(statement).join(QStringLiteral(", ")) + QLatin1Char(']');
}

namespace {

// A data control opened on the chosen statement to its RecordCount and first screen, against `plain` doing
// its part of the work on that statement (the rows it lists come back) and described by `plainLabel`.
int dataControlAgainst(const QStringList &arguments, const char *label, bool writes,
                       const std::function<Statement(Connection &)> &choose, double goal, const char *plainLabel,
                       int (PlainOdbc::*plainWork)(const QString &, int, const QStringList &))
{
    // Makes its own sandbox and connection and opens the chosen statement in a new DataControl on
    // each run. `plainWork` gets the same SQL and parameters with a 30-row screen. Both sides must
    // agree on the row count, and there must be at least 1000 rows. Both checks run after the
    // timing, and a failure of either exits with 2.
    const Options options = parseOptions(arguments);
    Sandbox sandbox(options, writes);
    sandbox.printSetting();
    try {
        Connection connection;
        connection.open(Conexiones::textoConexion());
        const Statement statement = choose(connection);
        PlainOdbc plain;
        const int screen = 30;
        int rowsA = 0, rowsB = 0;
        const Pair times = measure(
            options.runs,
            [&] {
                DataControl dc;
                dc.setConnection(&connection);
                dc.setRecordSource(statement.sql, statement.params);
                dc.Refresh();
                rowsA = dc.recordset().RecordCount();
                touchFirstRows(dc.recordset(), screen);
            },
            [&] { rowsB = (plain.*plainWork)(statement.sql, screen, textParams(statement)); });
        if (rowsA != rowsB)
            fail(QStringLiteral("row counts differ: data control %1, plain ODBC %2").arg(rowsA).arg(rowsB));
        if (rowsA < 1000)
            fail(QStringLiteral("only %1 rows: the measure is meant for thousands").arg(rowsA));
        std::printf("statement: %s\nrows: %d\n", qPrintable(describe(statement)), rowsA);
        return report(label, times.a, plainLabel, times.b, goal);
    } catch (const DbError &e) {
        fail(QStringLiteral("database error %1: %2").arg(e.number()).arg(e.description()));
    }
}

} // namespace

// The plain side reads all the list's keys, then the first screen's rows by key.
int dataControlAgainstPlainOdbc(const QStringList &arguments, const char *label, bool writes,
                                const std::function<Statement(Connection &)> &choose, double goal)
{
    return dataControlAgainst(arguments, label, writes, choose, goal,
                              "plain ODBC: the same statements (the list's keys, the first screen's rows)", &PlainOdbc::openList);
}

// The plain side counts the rows, then reads the first screen with LIMIT.
int dataControlAgainstCountAndFirstRows(const QStringList &arguments, const char *label, bool writes,
                                        const std::function<Statement(Connection &)> &choose, double goal)
{
    return dataControlAgainst(arguments, label, writes, choose, goal,
                              "plain ODBC: the list's count, then the first screen's rows", &PlainOdbc::countAndFirstRows);
}

} // namespace Bench
