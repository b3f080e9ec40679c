#pragma once
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

#include "levelreader.h"
#include "rowsource.h"

class Connection;
struct CommandLevel;

// The row keys of a long command's own rows, read once and shared by whoever reads the command for one
// document, on any thread.
class CommandKeys {
public:
    std::shared_ptr<const QVector<QVariant>> get() const;
    void set(std::shared_ptr<const QVector<QVariant>> keys);
    // The keys, read through `reader` (of the command's own level) when nobody has yet. Throws DbError.
    std::shared_ptr<const QVector<QVariant>> getOrRead(LevelReader &reader);
private:
    mutable QMutex m_mutex;
    std::shared_ptr<const QVector<QVariant>> m_keys;
};

// The rows of a data-environment command as a report walks them to print them, read from the database a
// batch at a time and forgotten once the walk has gone past them, so that a report needs about as much
// memory for ten thousand pages as for ten. The rows carry the columns the report prints.
// The rows under a parent are read with those under the parents that follow it in one statement, as
// many parents as keep a read to about `kRowsPerRead` rows. A long command's own rows (one with a
// row key) are read in slices of `kSliceRows` by their keys.
class CommandSource : public RowSource {
public:
    static const int kSliceRows = 256;

    // `columns`: the columns the report prints. The connection must outlive the source, unless it is
    // handed over. Throws DbError.
    CommandSource(const CommandLevel &command, Connection &connection, const QStringList &columns,
                  std::shared_ptr<CommandKeys> keys);
    CommandSource(const CommandLevel &command, std::unique_ptr<Connection> connection, const QStringList &columns,
                  std::shared_ptr<CommandKeys> keys);
    ~CommandSource() override;

    Siblings top(int ordinal) override;
    Siblings under(const Siblings &parents, int ordinal, const QString &level) override;

    // Every statement run from now on is told to the log.
    void setLog(ReadLog *log) { m_log = log; }

    struct Level;

private:
    Level &levelNamed(const QString &name);
    LevelReader &readerOf(Level &level);
    void readBatch(Level &level, const Siblings &parents, int ordinal);
    Siblings slice(int index);

    const CommandLevel &m_command;
    std::unique_ptr<Connection> m_own;
    Connection &m_connection;
    const QStringList m_columns;
    std::shared_ptr<CommandKeys> m_keys;
    ReadLog *m_log = nullptr;
    QHash<QString, std::shared_ptr<Level>> m_levels; // by case-folded name
    Siblings m_slice;
    int m_sliceIndex = -1;
};
