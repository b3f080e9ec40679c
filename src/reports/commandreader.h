#pragma once
#include <QHash>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

#include "datarows.h"

class Connection;
class QSqlQuery;
struct CommandLevel;

// Reads the rows of a data-environment command as a report reaches them: the command's own rows at
// once, and the rows under a row (one rowset per child level) when they are first asked for. Rows are
// asked for in the order a report prints them, so the reader reads ahead: the rows under the row asked
// for and under the rows of its level that follow it, with one statement per child level. The batches
// start small, so that a first page needs little, and grow, so that a whole report needs few statements,
// but not past a few thousand rows a read, so that no read holds the window up for long.
class CommandReader {
public:
    // `columns`: the only columns kept (compared without regard to case; the relate columns are always
    // kept); empty keeps every column. Opens a connection of its own to the data environment's source.
    // Throws DbError.
    explicit CommandReader(const CommandLevel &command, const QStringList &columns = {});
    // The same on an open connection that outlives the reader.
    CommandReader(const CommandLevel &command, Connection &connection, const QStringList &columns = {});
    ~CommandReader();
    CommandReader(const CommandReader &) = delete;
    CommandReader &operator=(const CommandReader &) = delete;

    // The command's own rows, read on construction.
    const DataRowset &rows() const { return m_rows; }
    // Reads the child levels of a row handed out by this reader (of the level named `level`) unless
    // they are read already or the level has none. Throws DbError.
    void readChildren(const DataRow &row, const QString &level);
    // Reads every level under every row.
    void readAll();
    // Releases the statements and the connection once nothing more will be read.
    void finish();

    // The statement of a child level for `keys` parent rows: each "(?)" widened to that many
    // placeholders.
    static QString statementFor(const QString &sql, int keys);

private:
    // Rows of one level whose children are not read yet, in the order the report reaches them.
    struct Pending {
        QVector<const DataRow *> rows;
        int head = 0;
        int batch = 1;
    };

    void start(const QStringList &columns);
    void queue(const CommandLevel &level, const DataRowset &rowset);
    // Reads the child levels of the parents; the number of rows read.
    int readBatch(const CommandLevel &level, const QVector<const DataRow *> &parents);
    DataRowset readRows(const CommandLevel &level, const QVariantList &keys);
    QSqlQuery &statementOf(const CommandLevel &level, int keys);
    void readAllUnder(const DataRowset &rowset);

    const CommandLevel &m_command;
    std::unique_ptr<Connection> m_own;
    Connection *m_connection = nullptr;
    QSet<QString> m_columns; // case-folded; empty: all
    QHash<QString, const CommandLevel *> m_levels; // by case-folded name
    QHash<const CommandLevel *, Pending> m_pending;
    QHash<QPair<const CommandLevel *, int>, std::shared_ptr<QSqlQuery>> m_statements;
    DataRowset m_rows;
};
