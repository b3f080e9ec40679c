#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

class ColumnReader;
class QSqlQuery;

// An ADO-style connection string ("DSN=VARNOQUE;usr=admin;pwd=mirabel;", "PROVIDER=MSDataShape;dsn=...")
// taken apart: keys compared without regard to case.
struct ConnectionString {
    QString dsn;
    QString user;
    QString password;
    QString driverOptions; // any other "key=value" parts, for the driver as they stand, ';' between
    static ConnectionString parse(const QString &text);
};

// What keeps reading through a connection after a call returns (an open recordset): told before the
// connection closes, so that it never reads from a closed one.
class ConnectionUser {
public:
    virtual void connectionClosing() = 0;
protected:
    ~ConnectionUser() = default;
};

// One connection to the data source through Qt's ODBC driver. Each object owns its own QSqlDatabase
// connection name and removes it when destroyed.
//
// Every connection writes safely against a power cut (SQLite's synchronous FULL with the rollback
// journal, set and verified at open) and waits for another connection's lock as long as its data
// source says. Transactions are SQLite's own (BEGIN IMMEDIATE / COMMIT / ROLLBACK) with the driver left
// in autocommit: a statement that fails inside a transaction rolls the whole transaction back and leaves
// the connection in a verified state, and the caller is told through DbError that nothing was stored.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Opens the data source named in an ADO-style string. Throws DbError on failure.
    void open(const QString &connectionString);
    // Closes; the recordsets reading through it are told first.
    void close();
    bool isOpen() const;
    // The database file this connection is open on (for messages); empty when closed.
    QString databaseFile() const { return m_databaseFile; }

    // Runs a statement with bound parameters ('?' placeholders). Throws DbError on failure.
    // Returns the number of rows affected.
    int execute(const QString &sql, const QVariantList &params = {});
    // The first column of the first row, or a null QVariant when there is no row. Throws DbError.
    QVariant scalar(const QString &sql, const QVariantList &params = {});
    // A prepared, executed query positioned before its first row. Throws DbError.
    QSqlQuery query(const QString &sql, const QVariantList &params = {});
    // The rowid that the last INSERT on this connection gave (the driver does not report it itself).
    qint64 lastInsertId();

    // Explicit transactions; nested use is not supported. A failed commit has stored nothing.
    // After a statement failed inside a transaction, further statements and commit() are refused until
    // rollback() (the Transaction guard's destructor) ends it.
    // Immediate takes the write lock at once (others still read until the commit); Exclusive takes the
    // file for itself: no other connection reads or writes it until the transaction ends.
    enum Lock { Immediate, Exclusive };
    void beginTransaction(Lock lock = Immediate);
    void commit();
    void rollback();
    bool inTransaction() const { return m_transaction != NoTransaction; }
    // The driver's autocommit as its handle reports it (on whenever no transaction of ours is open).
    bool autocommit() const;

    // Why this program cannot write to the database (read-only or moved file, read-only folder), in
    // Spanish for the user; empty when it can.
    QString writeProblem();

    void addUser(ConnectionUser *user);
    void removeUser(ConnectionUser *user);

    QSqlDatabase &database() { return m_db; }
    QString connectionName() const { return m_name; }
    // The provider errors of the last failure, one per line as the driver gave them.
    QStringList lastErrors() const { return m_lastErrors; }

private:
    friend class PreparedRead;
    enum TransactionState { NoTransaction, Open, Failed };
    void applySafeWrites();
    void requireUsable() const;
    [[noreturn]] void fail(const QString &what, const class QSqlError &error);
    [[noreturn]] void failStatement(QSqlQuery &q, const char *what);
    // Throws the first provider error of a statement; `release` closes it before a rollback.
    [[noreturn]] void failHandle(void *statement, const std::function<void()> &release);
    // The statement failed: roll back whatever the database still holds and prove the state.
    void abandonTransaction();
    bool runQuietly(const char *sql);
    void restoreKnownState();
    void reopen();
    void releaseUsers();
    void *odbcHandle() const;

    QString m_name;
    QString m_connectionString;
    QString m_databaseFile;
    QString m_reopenFailure; // why the connection could not be opened again after a failure
    QSqlDatabase m_db;
    TransactionState m_transaction = NoTransaction;
    QStringList m_lastErrors;
    QList<ConnectionUser *> m_users;
};

// Commits when commit() is called, rolls back when it goes out of scope without it.
class Transaction {
public:
    explicit Transaction(Connection &c, Connection::Lock lock = Connection::Immediate);
    ~Transaction();
    void commit();
private:
    Connection &m_c;
    bool m_done = false;
};

// A SELECT prepared once and run again and again, its rows read straight from its ODBC statement (a long
// list reads its pages through one). It is a live statement of the connection: whoever keeps one releases
// it when the connection closes (see ConnectionUser).
class PreparedRead {
public:
    PreparedRead(Connection &connection, const QString &sql); // throws DbError
    // The statement prepared, or none when it cannot be: nothing is thrown and no transaction is touched
    // (the caller runs the query another way, which reports what is wrong with it).
    static std::unique_ptr<PreparedRead> tryPrepare(Connection &connection, const QString &sql);
    ~PreparedRead();
    PreparedRead(const PreparedRead &) = delete;
    PreparedRead &operator=(const PreparedRead &) = delete;
    // Runs it with `params` bound to its '?' as Connection::query binds them; the reader stands before the
    // first row and serves until the next run or close(). Throws DbError.
    ColumnReader &run(const QVariantList &params);
    ColumnReader &run(const QString &parameter) { return run(QVariantList{parameter}); }
    // Ends a run whose rows were not all read, and with it the database's read lock.
    void close();
    // The reader of its rows, which knows the result's columns (names, kinds) once it is prepared.
    const ColumnReader &columns() const { return *m_reader; }
private:
    struct Parameter;
    explicit PreparedRead(Connection &connection);
    bool prepare(const QString &sql);
    Connection &m_connection;
    void *m_statement = nullptr;
    std::vector<Parameter> m_parameters; // bound in place while a run lasts
    std::unique_ptr<ColumnReader> m_reader;
};
