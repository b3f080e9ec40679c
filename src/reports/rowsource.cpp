/*
 * Serves a report's walk from rows held in memory: the command's level is one run of every row,
 * and a child level is found on its parent row by the last part of its path.
 */
#include "rowsource.h"

QString lastLevelPart(const QString &path)
{
    return path.section(QLatin1Char('.'), -1);
}

Siblings MemorySource::top(int ordinal)
{
    Siblings all{m_rows, 0, m_rows->count()};
    if (ordinal > all.count)
        return Siblings{nullptr, ordinal, 0};
    return all;
}

Siblings MemorySource::under(const Siblings &parents, int ordinal, const QString &level)
{
    if (!parents.hasRow(ordinal))
        return Siblings{nullptr, 0, 0, false, false};
    const DataRow &row = parents.row(ordinal);
    const QString name = lastLevelPart(level);
    const DataRowset *child = nullptr;
    // An empty name takes the row's only child level, and finds nothing when it has none or
    // several.
    if (name.isEmpty())
        child = row.children().size() == 1 ? &row.children().first() : nullptr;
    else
        child = row.child(name);
    if (!child)
        return Siblings{nullptr, 0, 0, false, false};
    // Shares the ownership of the whole tree, which holds the child rows.
    return Siblings{std::shared_ptr<const DataRowset>(parents.rows, child), 0, child->count()};
}
