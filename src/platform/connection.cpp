#include "connection.h"

#include "columnreader.h"
#include "dberror.h"
#include "odbcdsn.h"
#include "values.h"

#include <QAtomicInt>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>

#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

namespace {

// The SQLite library under the driver counts every allocation under one lock of the whole process: the
// connections that read side by side (a report's page count) then spend their time waiting on each
// other. Nothing here asks for those counts. The library takes the setting only before it first
// starts, so it is given as the program loads.
const bool kWithoutMemoryCounts = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;

// Each provider error of an ODBC handle, as (native number, message) pairs in the driver's order.
QList<QPair<long, QString>> diagnosticsOf(SQLSMALLINT handleType, SQLHANDLE handle)
{
    QList<QPair<long, QString>> out;
    if (!handle)
        return out;
    for (SQLSMALLINT record = 1; record < 50; ++record) {
        SQLWCHAR state[SQL_SQLSTATE_SIZE + 1] = {0};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        SQLRETURN r = SQLGetDiagRecW(handleType, handle, record, state, &native, nullptr, 0, &length);
        if (r != SQL_SUCCESS && r != SQL_SUCCESS_WITH_INFO)
            break;
        QVector<SQLWCHAR> text(length + 1);
        r = SQLGetDiagRecW(handleType, handle, record, state, &native, text.data(), SQLSMALLINT(text.size()), &length);
        if (r != SQL_SUCCESS && r != SQL_SUCCESS_WITH_INFO)
            break;
        out.append({long(native), QString::fromUtf16(reinterpret_cast<const char16_t *>(text.constData()),
                                                     qMin<int>(length, text.size() - 1))});
    }
    return out;
}

SQLHANDLE handleOf(const QVariant &v)
{
    if (!v.isValid() || v.metaType().sizeOf() != sizeof(SQLHANDLE))
        return nullptr;
    return *static_cast<SQLHANDLE const *>(v.constData());
}

QVariant nullParameter()
{
    return QVariant(QMetaType::fromType<QString>());
}

// Dates travel as ISO text so that every module stores them alike and SQLite compares them as text.
QVariant normalizedParameter(const QVariant &v)
{
    if (v.isNull()) // a typed null (a Null read from the database, say) stays Null, never 0
        return nullParameter();
    switch (v.typeId()) {
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        return d.isValid() ? QVariant(Values::isoDate(d)) : nullParameter();
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.isValid() ? QVariant(Values::isoDateTime(dt)) : nullParameter();
    }
    case QMetaType::Bool:
        return QVariant(v.toBool() ? 1 : 0);
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QVariant(v.toLongLong());
    case QMetaType::Float:
        return QVariant(v.toDouble());
    case QMetaType::UnknownType:
        return nullParameter();
    default:
        return v;
    }
}

QAtomicInt connectionCounter;

const int kSynchronousFull = 2;
// A statement that finds the file locked is waited for twice over: inside each attempt SQLite waits the
// data source's timeout, and the SQLite ODBC driver attempts the statement again until that timeout has
// passed since the first attempt failed. SQLite's own wait is cut to a millisecond, so that the driver's
// attempts alone make the wait: the data source's timeout in all.
const int kSqliteLockWaitMs = 1;
const long kSqliteReadOnly = 8;
const long kSqliteCantOpen = 14;

}

ConnectionString ConnectionString::parse(const QString &text)
{
    ConnectionString cs;
    const QStringList parts = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const int eq = part.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = part.left(eq).trimmed().toLower();
        const QString value = part.mid(eq + 1).trimmed();
        if (key == QLatin1String("dsn"))
            cs.dsn = value;
        else if (key == QLatin1String("uid") || key == QLatin1String("usr") || key == QLatin1String("user")
                 || key == QLatin1String("user id"))
            cs.user = value;
        else if (key == QLatin1String("pwd") || key == QLatin1String("password"))
            cs.password = value;
        // ADO's own keys are not the driver's.
        else if (key != QLatin1String("provider") && key != QLatin1String("data provider"))
            cs.driverOptions += (cs.driverOptions.isEmpty() ? QString() : QStringLiteral(";")) + part.trimmed();
    }
    return cs;
}

Connection::Connection()
    : m_name(QStringLiteral("varnoque_connection_%1").arg(connectionCounter.fetchAndAddRelaxed(1) + 1))
{
}

Connection::~Connection()
{
    close();
    m_db = QSqlDatabase();
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
}

void Connection::open(const QString &connectionString)
{
    close();
    m_reopenFailure.clear();
    const ConnectionString cs = ConnectionString::parse(connectionString);
    if (cs.dsn.isEmpty()) {
        m_lastErrors = {QStringLiteral("La cadena de conexión no nombra un origen de datos.")};
        throw DbError(DbError::QueryFailed, m_lastErrors.first());
    }
    if (!m_db.isValid())
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_name);
    // The driver puts "DSN=" in front of a bare name itself, and hands what follows it to the driver.
    m_db.setDatabaseName(cs.driverOptions.isEmpty() ? cs.dsn : cs.dsn + QLatin1Char(';') + cs.driverOptions);
    m_db.setUserName(cs.user);
    m_db.setPassword(cs.password);
    m_connectionString = connectionString;
    m_databaseFile = OdbcDsn::databaseOf(cs.dsn);
    if (!m_db.open())
        fail(QStringLiteral("open"), m_db.lastError());
    try {
        applySafeWrites();
    } catch (...) {
        m_db.close();
        throw;
    }
    m_lastErrors.clear();
}

// The data source asks for this too, but a driver may ignore it silently: set it here and check it.
// A file left in another journal mode (WAL, by another SQLite tool) is brought back to the rollback
// journal, which keeps the whole database in its one file.
void Connection::applySafeWrites()
{
    execute(QStringLiteral("PRAGMA busy_timeout = %1").arg(kSqliteLockWaitMs));
    execute(QStringLiteral("PRAGMA synchronous = FULL"));
    const QVariant mode = scalar(QStringLiteral("PRAGMA synchronous"));
    if (mode.toInt() != kSynchronousFull)
        throw DbError(DbError::CannotWrite,
                      QStringLiteral("La base de datos no acepta la escritura segura (modo %1); no se abrió para no "
                                     "arriesgar los datos ante un corte de luz.")
                          .arg(mode.toString()));
    {
        QSqlQuery files = query(QStringLiteral("PRAGMA database_list"));
        while (files.next())
            if (files.value(1).toString() == QLatin1String("main") && !files.value(2).toString().isEmpty())
                m_databaseFile = files.value(2).toString();
    }
    const QString journal = scalar(QStringLiteral("PRAGMA journal_mode = DELETE")).toString();
    if (journal.compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
        throw DbError(DbError::CannotWrite,
                      QStringLiteral("Otro programa tiene abierta la base de datos en un modo de escritura que Varnoque "
                                     "no usa (%1):\n%2\nCierre ese programa y vuelva a abrir Varnoque.")
                          .arg(journal, QDir::toNativeSeparators(m_databaseFile)));
}

void Connection::close()
{
    releaseUsers();
    if (m_db.isValid() && m_db.isOpen()) {
        if (m_transaction != NoTransaction)
            runQuietly("ROLLBACK");
        m_db.close();
    }
    m_transaction = NoTransaction;
}

void Connection::releaseUsers()
{
    const QList<ConnectionUser *> users = m_users;
    m_users.clear();
    for (ConnectionUser *user : users)
        user->connectionClosing();
}

void Connection::addUser(ConnectionUser *user)
{
    if (user && !m_users.contains(user))
        m_users.append(user);
}

void Connection::removeUser(ConnectionUser *user)
{
    m_users.removeAll(user);
}

bool Connection::isOpen() const
{
    return m_db.isValid() && m_db.isOpen();
}

void Connection::requireUsable() const
{
    if (!isOpen() && !m_reopenFailure.isEmpty())
        throw DbError(DbError::NotOpen, QStringLiteral("Se perdió la conexión con la base de datos y no se pudo "
                                                       "abrir de nuevo: ") + m_reopenFailure);
    if (!isOpen())
        throw DbError(DbError::NotOpen, QStringLiteral("La conexión no está abierta."));
    if (m_transaction == Failed)
        throw DbError(DbError::QueryFailed,
                      QStringLiteral("La operación anterior falló y se deshizo: no se guardó nada. Vuelva a intentarlo."));
}

QSqlQuery Connection::query(const QString &sql, const QVariantList &params)
{
    try {
        requireUsable();
    } catch (const DbError &e) {
        m_lastErrors = {e.description()};
        throw;
    }
    QSqlQuery q(m_db);
    q.setForwardOnly(false);
    if (!q.prepare(sql))
        failStatement(q, "prepare");
    for (const QVariant &p : params)
        q.addBindValue(normalizedParameter(p));
    if (!q.exec())
        failStatement(q, "execute");
    m_lastErrors.clear();
    return q;
}

// Throws the statement's first provider error; inside a transaction, the transaction is rolled back first.
void Connection::failStatement(QSqlQuery &q, const char *what)
{
    if (!diagnosticsOf(SQL_HANDLE_STMT, handleOf(q.result()->handle())).isEmpty())
        failHandle(handleOf(q.result()->handle()), [&q] { q = QSqlQuery(); });
    const QSqlError error = q.lastError();
    q = QSqlQuery();
    abandonTransaction();
    fail(QString::fromLatin1(what), error);
}

void Connection::failHandle(void *statement, const std::function<void()> &release)
{
    const auto records = diagnosticsOf(SQL_HANDLE_STMT, statement);
    m_lastErrors.clear();
    for (const auto &r : records)
        m_lastErrors.append(r.second);
    const DbError error = records.isEmpty()
                              ? DbError(DbError::QueryFailed, QStringLiteral("Error de la base de datos."))
                              : DatabaseErrors::fromDriver(records.first().first, records.first().second, m_databaseFile);
    release(); // the failed statement goes before the rollback
    abandonTransaction();
    throw error;
}

int Connection::execute(const QString &sql, const QVariantList &params)
{
    QSqlQuery q = query(sql, params);
    return q.numRowsAffected();
}

QVariant Connection::scalar(const QString &sql, const QVariantList &params)
{
    // Read as a recordset reads, so that a value is typed alike wherever it is read.
    ColumnReader reader(query(sql, params));
    if (reader.columnCount() == 0 || !reader.moveTo(0))
        return QVariant();
    return reader.value(0);
}

qint64 Connection::lastInsertId()
{
    return scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

void Connection::beginTransaction(Lock lock)
{
    requireUsable();
    if (m_transaction != NoTransaction)
        throw DbError(DbError::QueryFailed, QStringLiteral("Ya hay una transacción en curso."));
    // Either takes the write lock now: a save waits for another user's save at its start instead of
    // failing half-way.
    execute(lock == Exclusive ? QStringLiteral("BEGIN EXCLUSIVE") : QStringLiteral("BEGIN IMMEDIATE"));
    m_transaction = Open;
}

void Connection::commit()
{
    if (m_transaction == NoTransaction)
        return;
    requireUsable();
    try {
        execute(QStringLiteral("COMMIT")); // a failure rolls back and proves the state (failStatement)
    } catch (...) {
        m_transaction = NoTransaction; // over either way: nothing of it was stored
        throw;
    }
    m_transaction = NoTransaction;
}

void Connection::rollback()
{
    if (m_transaction == NoTransaction)
        return;
    const bool failed = m_transaction == Failed;
    m_transaction = NoTransaction;
    if (!failed && isOpen() && !runQuietly("ROLLBACK"))
        restoreKnownState();
}

void Connection::abandonTransaction()
{
    if (m_transaction != Open)
        return;
    m_transaction = Failed;
    restoreKnownState();
}

// Runs a statement of our own, reporting only whether it succeeded.
bool Connection::runQuietly(const char *sql)
{
    QSqlQuery q(m_db);
    return q.exec(QString::fromLatin1(sql));
}

// After a failure inside a transaction the database may or may not have rolled back by itself (a full
// disk does), and the driver may have lost track: roll back whatever is left, make sure the driver is in
// autocommit, and prove through the database that no transaction is open. A connection that cannot be
// proven sound is opened again.
void Connection::restoreKnownState()
{
    const auto sound = [this] {
        runQuietly("ROLLBACK"); // fails harmlessly when the database already rolled back
        SQLHDBC dbc = static_cast<SQLHDBC>(odbcHandle());
        if (!dbc)
            return false;
        if (!autocommit())
            SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
        // BEGIN succeeds only when no transaction is open.
        return autocommit() && runQuietly("BEGIN") && runQuietly("ROLLBACK");
    };
    if (isOpen() && sound())
        return;
    try {
        reopen();
    } catch (const DbError &e) {
        // Closed: the next statement is refused with the reason, so that the user learns it.
        m_reopenFailure = e.description();
    }
}

void Connection::reopen()
{
    const QString connectionString = m_connectionString;
    const TransactionState state = m_transaction;
    open(connectionString);
    m_transaction = state;
}

bool Connection::autocommit() const
{
    SQLHDBC dbc = static_cast<SQLHDBC>(odbcHandle());
    SQLULEN value = SQL_AUTOCOMMIT_OFF;
    if (!dbc || !SQL_SUCCEEDED(SQLGetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, &value, 0, nullptr)))
        return false;
    return value == SQL_AUTOCOMMIT_ON;
}

void *Connection::odbcHandle() const
{
    if (!isOpen() || !m_db.driver())
        return nullptr;
    return handleOf(m_db.driver()->handle());
}

QString Connection::writeProblem()
{
    if (!isOpen() || m_transaction != NoTransaction)
        return QString();
    const QFileInfo file(m_databaseFile);
    // SQLite writes its journal beside the file.
    if (!m_databaseFile.isEmpty() && file.exists() && !QFileInfo(file.absolutePath()).isWritable())
        return QStringLiteral("La carpeta de la base de datos no se puede modificar:\n%1\nPodrá consultar los datos, "
                              "pero no se guardará ningún cambio hasta que se pueda escribir en ella.")
            .arg(QDir::toNativeSeparators(file.absolutePath()));
    // A write that changes nothing still needs the file writable (taking the write lock does not).
    const QVariant table = scalar(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' LIMIT 1"));
    if (table.isNull())
        return QString();
    QString quotedTable = table.toString();
    quotedTable.replace(QLatin1Char('"'), QLatin1String("\"\""));
    QSqlQuery probe(m_db);
    if (probe.exec(QStringLiteral("DELETE FROM \"%1\" WHERE 0").arg(quotedTable)))
        return QString();
    const auto records = diagnosticsOf(SQL_HANDLE_STMT, handleOf(probe.result()->handle()));
    probe = QSqlQuery();
    restoreKnownState();
    const long native = records.isEmpty() ? 0 : records.first().first;
    if ((native & 0xff) != kSqliteReadOnly && (native & 0xff) != kSqliteCantOpen)
        return QString(); // busy or the like: nothing to say about the file
    return DatabaseErrors::fromDriver(native, records.first().second, m_databaseFile).description()
        + QStringLiteral("\n\nPodrá consultar los datos, pero no se guardará ningún cambio.");
}

// Throws the error with the native number and the driver's description; the provider errors, which
// the driver joined with spaces, are split again for lastErrors().
void Connection::fail(const QString &what, const QSqlError &error)
{
    bool ok = false;
    const QString nativeCode = error.nativeErrorCode().section(QLatin1Char(';'), 0, 0).trimmed();
    long number = nativeCode.toLong(&ok);
    if (!ok || number == 0)
        number = DbError::QueryFailed;
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("Error de la base de datos (%1)").arg(what);
    static const QRegularExpression providerBoundary(QStringLiteral("\\s+(?=\\[)"));
    m_lastErrors = text.split(providerBoundary, Qt::SkipEmptyParts);
    throw DatabaseErrors::fromDriver(number, m_lastErrors.isEmpty() ? text : m_lastErrors.first(), m_databaseFile);
}

PreparedRead::PreparedRead(Connection &connection) : m_connection(connection)
{
    connection.requireUsable();
    SQLHSTMT statement = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(connection.odbcHandle()), &statement)))
        throw DbError(DbError::NotOpen, QStringLiteral("La conexión no está abierta."));
    m_statement = statement;
}

PreparedRead::PreparedRead(Connection &connection, const QString &sql) : PreparedRead(connection)
{
    if (!prepare(sql))
        connection.failHandle(m_statement, [this] {
            SQLFreeHandle(SQL_HANDLE_STMT, static_cast<SQLHSTMT>(m_statement));
            m_statement = nullptr;
        });
}

std::unique_ptr<PreparedRead> PreparedRead::tryPrepare(Connection &connection, const QString &sql)
{
    std::unique_ptr<PreparedRead> read(new PreparedRead(connection));
    if (!read->prepare(sql))
        read.reset();
    return read;
}

bool PreparedRead::prepare(const QString &sql)
{
    // The driver's own entry takes the UTF-8 text as it stands (the wide one is turned into it on the way).
    QByteArray text = sql.toUtf8();
    if (!SQL_SUCCEEDED(SQLPrepare(static_cast<SQLHSTMT>(m_statement), reinterpret_cast<SQLCHAR *>(text.data()),
                                  SQLINTEGER(text.size()))))
        return false;
    m_reader = std::make_unique<ColumnReader>(m_statement);
    return true;
}

PreparedRead::~PreparedRead()
{
    m_reader.reset(); // it lets go of the statement first
    if (m_statement)
        SQLFreeHandle(SQL_HANDLE_STMT, static_cast<SQLHSTMT>(m_statement));
}

// A value bound to a '?', kept where the driver reads it during the run.
struct PreparedRead::Parameter {
    QByteArray bytes;
    qint64 integer = 0;
    double real = 0;
    SQLLEN length = 0;
};

ColumnReader &PreparedRead::run(const QVariantList &params)
{
    m_connection.requireUsable();
    SQLHSTMT statement = static_cast<SQLHSTMT>(m_statement);
    SQLFreeStmt(statement, SQL_CLOSE);
    SQLFreeStmt(statement, SQL_RESET_PARAMS);
    m_parameters.assign(size_t(params.size()), Parameter());
    bool bound = true;
    for (int i = 0; i < params.size() && bound; ++i) {
        const QVariant value = normalizedParameter(params[i]);
        Parameter &p = m_parameters[size_t(i)];
        const SQLUSMALLINT number = SQLUSMALLINT(i + 1);
        SQLRETURN r;
        if (value.isNull()) {
            p.length = SQL_NULL_DATA;
            r = SQLBindParameter(statement, number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, nullptr, 0, &p.length);
        } else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong) {
            p.integer = value.toLongLong();
            r = SQLBindParameter(statement, number, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &p.integer, 0, nullptr);
        } else if (value.typeId() == QMetaType::Double) {
            p.real = value.toDouble();
            r = SQLBindParameter(statement, number, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &p.real, 0, nullptr);
        } else if (value.typeId() == QMetaType::QByteArray) {
            p.bytes = value.toByteArray();
            p.length = SQLLEN(p.bytes.size());
            r = SQLBindParameter(statement, number, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_LONGVARBINARY,
                                 SQLULEN(std::max<qsizetype>(1, p.bytes.size())), 0, p.bytes.data(), p.length, &p.length);
        } else {
            const QString text = value.toString();
            p.bytes = QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * qsizetype(sizeof(char16_t)));
            p.length = SQLLEN(p.bytes.size());
            r = SQLBindParameter(statement, number, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR,
                                 SQLULEN(std::max<qsizetype>(1, text.size())), 0, p.bytes.data(), p.length, &p.length);
        }
        bound = SQL_SUCCEEDED(r);
    }
    if (!bound || !SQL_SUCCEEDED(SQLExecute(statement)))
        m_connection.failHandle(statement, [statement] { SQLFreeStmt(statement, SQL_CLOSE); });
    return *m_reader;
}

void PreparedRead::close()
{
    SQLFreeStmt(static_cast<SQLHSTMT>(m_statement), SQL_CLOSE);
}

Transaction::Transaction(Connection &c, Connection::Lock lock) : m_c(c)
{
    m_c.beginTransaction(lock);
}

Transaction::~Transaction()
{
    if (!m_done) {
        try {
            m_c.rollback();
        } catch (...) {
        }
    }
}

void Transaction::commit()
{
    m_c.commit();
    m_done = true;
}
