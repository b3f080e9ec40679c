#pragma once
#include <QString>
#include <memory>

#include "datarows.h"

// A run of rows of one level: the rows under one parent row, or a slice of a long command's own rows.
// Positions ("ordinals") count the rows of the level under the same parent, from 0.
struct Siblings {
    std::shared_ptr<const DataRowset> rows; // null when the rows are only counted
    int first = 0;     // the ordinal of the run's first row
    int count = 0;     // rows in the run
    bool more = false; // the level goes on past the run (a slice of the command's own rows)
    bool found = true; // false: the parent row has no level of that name
    int offset = 0;    // where the run begins among a level's rows kept without their values (a shape)

    int end() const { return first + count; }
    const DataRow &row(int ordinal) const { return rows->rows().at(ordinal - first); }
    bool hasRow(int ordinal) const { return rows && ordinal >= first && ordinal < end(); }
};

// Where a report's walk takes its rows from. A walk asks for the rows of each level in the order it
// prints them, so a source may read ahead and forget what lies behind.
class RowSource {
public:
    virtual ~RowSource() = default;
    // The command's own rows: the run that holds the row at `ordinal` (every row, or a slice); empty
    // past the last row. Throws DbError.
    virtual Siblings top(int ordinal) = 0;
    // The rows of the child level `level` (the last part of a dotted path) under the row at `ordinal`
    // of `parents`. Throws DbError.
    virtual Siblings under(const Siblings &parents, int ordinal, const QString &level) = 0;
};

// Rows held in memory, each row with its child levels.
class MemorySource : public RowSource {
public:
    explicit MemorySource(std::shared_ptr<const DataRowset> rows) : m_rows(std::move(rows)) {}
    Siblings top(int ordinal) override;
    Siblings under(const Siblings &parents, int ordinal, const QString &level) override;
private:
    std::shared_ptr<const DataRowset> m_rows;
};

// The last part of a dotted level path ("Casas" of "DepartamentosZonasCasas.ZonasCasas.Casas").
QString lastLevelPart(const QString &path);
