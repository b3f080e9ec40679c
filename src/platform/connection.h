#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

class QSqlQuery;

// An ADO-style connection string ("DSN=VARNOQUE;usr=admin;pwd=mirabel;", "PROVIDER=MSDataShape;dsn=...")
// taken apart: keys compared without regard to case.
struct ConnectionString {
    QString dsn;
    QString user;
    QString password;
    static ConnectionString parse(const QString &text);
};

// One connection to the data source through Qt's ODBC driver. Each object owns its own QSqlDatabase
// connection name and removes it when destroyed.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Opens the data source named in an ADO-style string. Throws DbError on failure.
    void open(const QString &connectionString);
    void close();
    bool isOpen() const;

    // Runs a statement with bound parameters ('?' placeholders). Throws DbError on failure.
    // Returns the number of rows affected.
    int execute(const QString &sql, const QVariantList &params = {});
    // The first column of the first row, or a null QVariant when there is no row. Throws DbError.
    QVariant scalar(const QString &sql, const QVariantList &params = {});
    // A prepared, executed query positioned before its first row. Throws DbError.
    QSqlQuery query(const QString &sql, const QVariantList &params = {});
    // The rowid that the last INSERT on this connection gave (the driver does not report it itself).
    qint64 lastInsertId();

    // Explicit transactions; nested use is not supported.
    void beginTransaction();
    void commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

    QSqlDatabase &database() { return m_db; }
    QString connectionName() const { return m_name; }
    // The provider errors of the last failure, one per line as the driver gave them.
    QStringList lastErrors() const { return m_lastErrors; }

private:
    void fail(const QString &what, const class QSqlError &error);
    QString m_name;
    QSqlDatabase m_db;
    bool m_inTransaction = false;
    QStringList m_lastErrors;
};

// Commits when commit() is called, rolls back when it goes out of scope without it.
class Transaction {
public:
    explicit Transaction(Connection &c);
    ~Transaction();
    void commit();
private:
    Connection &m_c;
    bool m_done = false;
};
