#pragma once
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

#include "levelreader.h"
#include "readahead.h"
#include "rowsource.h"

class Connection;
struct CommandLevel;

// The row keys of a long command's own rows, read once and shared by whoever reads the command for one
// document, on any thread.
class CommandKeys {
public:
    std::shared_ptr<const QVector<QVariant>> get() const;
    void set(std::shared_ptr<const QVector<QVariant>> keys);
private:
    mutable QMutex m_mutex;
    std::shared_ptr<const QVector<QVariant>> m_keys;
};

// The rows of a data-environment command as a report walks them, read from the database a batch at a
// time and forgotten once the walk has gone past them, so that a report needs about as much memory
// for ten thousand pages as for ten.
// The rows under a parent are read with those under the parents that follow it in one statement, as
// many parents as keep a read to about `kRowsPerRead` rows. A long command's own rows (one with a
// row key) are read in slices of `kSliceRows` by their keys.
// Read for the content, the rows carry the columns the report prints; read for the shape only (to
// count the pages), they carry only what relates them and the deepest level walked is only counted.
class CommandSource : public RowSource {
public:
    enum class Reading { Content, Shape };
    static const int kSliceRows = 256;

    // `walked`: the levels the report walks, outermost first (the command's own level first);
    // `columns`: the columns the report prints. The connection must outlive the source, unless it is
    // handed over. Throws DbError.
    CommandSource(const CommandLevel &command, Connection &connection, Reading reading, const QStringList &walked,
                  const QStringList &columns, std::shared_ptr<CommandKeys> keys);
    CommandSource(const CommandLevel &command, std::unique_ptr<Connection> connection, Reading reading,
                  const QStringList &walked, const QStringList &columns, std::shared_ptr<CommandKeys> keys);
    ~CommandSource() override;

    // Reading for the shape, the batches that come next are read on threads of their own, each on a
    // connection that `connect` opens.
    void readAhead(ReadAhead::Connect connect);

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
    std::shared_ptr<const QVector<QVariant>> rowKeys();
    Level *walkedBelow(const Level &level);
    void install(Level &level, int job);
    void scheduleUnder(const Level &parents, const QVector<const DataRow *> &rows);
    void askAhead(Level &level, const Level *counted, int at);
    void scheduleSlices(int from);

    const CommandLevel &m_command;
    std::unique_ptr<Connection> m_own;
    Connection &m_connection;
    const Reading m_reading;
    const QString m_counted; // the level only counted when reading for the shape (case-folded)
    const QStringList m_columns;
    std::shared_ptr<CommandKeys> m_keys;
    ReadLog *m_log = nullptr;
    QHash<QString, std::shared_ptr<Level>> m_levels; // by case-folded name
    QStringList m_walked; // case-folded
    Siblings m_slice;
    int m_sliceIndex = -1;
    std::unique_ptr<ReadAhead> m_ahead;
    int m_slicesAhead = 0; // slices of the command's rows whose shape below is being read ahead
};
