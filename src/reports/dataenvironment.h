#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

#include "datarows.h"

class Connection;

// One level of a data-environment command: its SQL, its relation to the parent level (columns compared
// without regard to case) and its child levels, each named after its level. A child level's SQL selects
// the rows under given parent rows: each "IN (?)" in it stands for the list of their relate values, which
// the reader widens to one placeholder per parent row it reads for (or drops, to read the rows under
// every parent at once).
// Every level but the last one a report walks orders its rows one way only (ties broken by a key), so
// that the rows come in the same order however many of them are read at once.
struct CommandLevel {
    QString name;
    QString sql;
    QString parentColumn; // column of the parent level's rows
    QString childColumn;  // column of this level's rows
    QVector<CommandLevel> children;
    // A command with many rows of its own names the column that identifies each (never Null): its rows
    // are then read a slice at a time by their keys instead of all at once.
    QString rowKey = {};
    // The same rows under every parent at once (a command's own rows: all of them, in their order), in a
    // statement written to be read whole: sets looked up in memory instead of a row looked up for each row.
    // It names the columns as `sql` does; only the relate columns and the row key are read from it. Empty:
    // `sql` with its parent list dropped.
    QString wholeSql = {};
};

// The data environment behind every printed report: named, read-only commands, plain or hierarchical.
class dteVarnoque {
public:
    // The connection string of the environment's own connections to the data source.
    static QString connectionString();

    static QStringList commandNames();
    // The command of that name (compared without regard to case), or nullptr.
    static const CommandLevel *command(const QString &name);

    // Runs a command whole on a connection of its own, opened for the run and closed afterwards, so a
    // report always reads the database as it stands. Throws DbError when the connection or a query
    // fails (an unknown command name too). (A report reads its command a batch at a time instead.)
    static DataRowset run(const QString &name);
    // Runs a command description whole on a given open connection. Throws DbError.
    static DataRowset run(const CommandLevel &command, Connection &connection);
};
