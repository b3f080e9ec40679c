#pragma once
#include <QHash>
#include <QPair>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

#include "datarows.h"

class ColumnReader;
class Connection;
struct CommandLevel;

// Told of every statement a report runs, with its parameters (a benchmark runs the same ones).
class ReadLog {
public:
    virtual void statement(const QString &sql, const QVariantList &parameters) = 0;
protected:
    ~ReadLog() = default;
};

// The statements of one level of a data-environment command as a report reads it: the level's SQL
// wrapped so that only the columns the report needs come back (every column left out is time saved).
// The rows under parent rows are read for a list of parent keys, each "(?)" widened to that many
// placeholders; a command's own rows whole, by the first ones or by their keys; and, where the shape of
// the rows is all that matters, the rows and the counts of a level under every parent at once.
class LevelReader {
public:
    // `columns`: the columns wanted, compared without regard to case; those the level has are read,
    // with its relate columns and its row key always. Learns the level's columns from the database.
    // Throws DbError.
    LevelReader(const CommandLevel &level, Connection &connection, const QStringList &columns, ReadLog *log = nullptr);
    ~LevelReader();
    LevelReader(const LevelReader &) = delete;
    LevelReader &operator=(const LevelReader &) = delete;

    const CommandLevel &level() const { return m_level; }
    // The columns read, as the level names them.
    const QStringList &columns() const { return m_columns; }
    // The rows: the command's own (no keys) or those under the parent keys (any number of them: a long list
    // is read in shares). Throws DbError.
    DataRowset rows(const QVariantList &parentKeys = {});
    // The command's own rows: the first `limit`, or those with the given row keys. Throws DbError.
    DataRowset firstRows(int limit);
    DataRowset rowsWithKeys(const QVariantList &keys);
    // The row keys of the command's own rows, in their order. Throws DbError.
    QVector<QVariant> rowKeys();
    // The rows under every parent at once (of a command's own level: all its rows), in the level's
    // order, each handed to `take` with the reader on it, its columns those of columns(). Throws DbError.
    void readEvery(const std::function<void(ColumnReader &)> &take);
    // How many rows the level has under every parent at once: each relate value, as column 0 of the
    // reader, with its count. Throws DbError.
    void countEvery(const std::function<void(ColumnReader &, int)> &take);

    // The `columns` that stand for every column of the level.
    static QStringList everyColumn() { return {QStringLiteral("*")}; }
    // The largest list of keys one statement takes.
    static int maxKeys();
    // The statement for `keys` parent rows: each "(?)" widened to that many placeholders.
    static QString statementFor(const QString &sql, int keys);
    // The statement for the rows under any parent: each "IN (?)" taken as "IS NOT NULL".
    static QString underEveryParent(const QString &sql);
    // The key that relates a child row to its parent: equal values give equal keys, text compared
    // without regard to case and numbers by value (1, 1.0 and "1" alike). Null relates to nothing.
    static QString relationKey(const QVariant &value);

private:
    enum Kind { Rows, First, WithKeys, Keys, Every, CountEvery };
    QString sqlOf(Kind kind, int size) const;
    QString wholeStatement() const;
    QSqlQuery &statement(Kind kind, int size);
    QSqlQuery &run(Kind kind, const QVariantList &parentKeys, const QVariantList &rowKeys = {});
    DataRowset read(QSqlQuery &query);

    const CommandLevel &m_level;
    Connection &m_connection;
    ReadLog *m_log;
    QStringList m_columns; // as the level names them
    std::shared_ptr<const FieldList> m_fields;
    QHash<QPair<int, int>, std::shared_ptr<QSqlQuery>> m_statements;
};
