#include "connection.h"

#include "columnreader.h"
#include "dberror.h"

#include <QAtomicInt>
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>

#include <sql.h>
#include <sqlext.h>

namespace {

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
        return d.isValid() ? QVariant(d.toString(QStringLiteral("yyyy-MM-dd"))) : nullParameter();
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.isValid() ? QVariant(dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : nullParameter();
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
    const ConnectionString cs = ConnectionString::parse(connectionString);
    if (cs.dsn.isEmpty()) {
        m_lastErrors = {QStringLiteral("La cadena de conexión no nombra un origen de datos.")};
        throw DbError(DbError::QueryFailed, m_lastErrors.first());
    }
    if (!m_db.isValid())
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_name);
    // The driver puts "DSN=" in front of a bare name itself.
    m_db.setDatabaseName(cs.dsn);
    m_db.setUserName(cs.user);
    m_db.setPassword(cs.password);
    if (!m_db.open())
        fail(QStringLiteral("open"), m_db.lastError());
    m_lastErrors.clear();
}

void Connection::close()
{
    if (m_db.isValid() && m_db.isOpen()) {
        if (m_inTransaction)
            m_db.rollback();
        m_db.close();
    }
    m_inTransaction = false;
}

bool Connection::isOpen() const
{
    return m_db.isValid() && m_db.isOpen();
}

QSqlQuery Connection::query(const QString &sql, const QVariantList &params)
{
    if (!isOpen()) {
        m_lastErrors = {QStringLiteral("La conexión no está abierta.")};
        throw DbError(DbError::NotOpen, m_lastErrors.first());
    }
    QSqlQuery q(m_db);
    q.setForwardOnly(false);
    const auto failWithStatement = [&](const char *what) {
        const auto records = diagnosticsOf(SQL_HANDLE_STMT, handleOf(q.result()->handle()));
        if (records.isEmpty()) {
            m_lastErrors.clear();
            fail(QString::fromLatin1(what), q.lastError());
        }
        m_lastErrors.clear();
        for (const auto &r : records)
            m_lastErrors.append(r.second);
        const long number = records.first().first != 0 ? records.first().first : long(DbError::QueryFailed);
        throw DbError(number, records.first().second);
    };
    if (!q.prepare(sql))
        failWithStatement("prepare");
    for (const QVariant &p : params)
        q.addBindValue(normalizedParameter(p));
    if (!q.exec())
        failWithStatement("execute");
    m_lastErrors.clear();
    return q;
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

void Connection::beginTransaction()
{
    if (!isOpen())
        throw DbError(DbError::NotOpen, QStringLiteral("La conexión no está abierta."));
    if (m_inTransaction)
        throw DbError(DbError::QueryFailed, QStringLiteral("Ya hay una transacción en curso."));
    if (!m_db.transaction()) {
        fail(QStringLiteral("begin transaction"), m_db.lastError());
    }
    m_inTransaction = true;
}

void Connection::commit()
{
    if (!m_inTransaction)
        return;
    if (!m_db.commit()) {
        const QSqlError error = m_db.lastError();
        m_db.rollback();
        m_inTransaction = false;
        fail(QStringLiteral("commit"), error);
    }
    m_inTransaction = false;
}

void Connection::rollback()
{
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    m_db.rollback();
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
    throw DbError(number, m_lastErrors.isEmpty() ? text : m_lastErrors.first());
}

Transaction::Transaction(Connection &c) : m_c(c)
{
    m_c.beginTransaction();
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
