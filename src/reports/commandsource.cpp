/*
 * Serves a report's walk over a data-environment command one group of sibling rows at a time. top
 * hands out the command's own rows, either whole or in slices of keys, and keeps only one slice at
 * a time. under finds the child level asked for, checks that it hangs under the parents' level,
 * and returns one parent's rows from that level's cache, calling readBatch when they are missing.
 * readBatch refills a level's cache for a run of following parents and sizes the next run from how
 * many rows came back. CommandKeys lets several sources share one key list across threads.
 */
#include "commandsource.h"

#include <QSet>

#include "dataenvironment.h"
#include "platform/connection.h"
#include "platform/dberror.h"

namespace {

// About how many rows one read brings: a read holds up whoever waits for the page.
const int kRowsPerRead = 2048;

} // namespace

std::shared_ptr<const QVector<QVariant>> CommandKeys::get() const
{
    QMutexLocker lock(&m_mutex);
    return m_keys;
}

void CommandKeys::set(std::shared_ptr<const QVector<QVariant>> keys)
{
    QMutexLocker lock(&m_mutex);
    m_keys = std::move(keys);
}

// Once a list is set, later callers get that same list and no further read happens.
std::shared_ptr<const QVector<QVariant>> CommandKeys::getOrRead(LevelReader &reader)
{
    std::shared_ptr<const QVector<QVariant>> keys = get();
    if (!keys) {
        keys = std::make_shared<const QVector<QVariant>>(reader.rowKeys());
        set(keys);
    }
    return keys;
}

// One level of the command with the rows read under the parents of the last batch, by relation key.
struct CommandSource::Level {
    const CommandLevel *command = nullptr;
    const CommandLevel *parent = nullptr;
    std::unique_ptr<LevelReader> reader;
    // Each key maps to its own rowset, which is empty when a parent has no rows. readBatch
    // replaces the whole map, while Siblings already handed out keep their rowsets alive through
    // the shared pointers.
    QHash<QString, std::shared_ptr<const DataRowset>> rows;
    QStringList order; // the parent keys of the batch, in the order the walk reaches them
    ColumnLookup parentColumn; // in the rows of the level above
    // Starting at 1 makes the first read of a level serve a single parent.
    int batch = 1; // parents per read, from the rows per parent read so far
};

namespace {

// Walks the tree depth first, parents before children, so a later level with a name already used
// replaces the earlier entry.
void indexLevels(const CommandLevel &level, const CommandLevel *parent,
                 QHash<QString, std::shared_ptr<CommandSource::Level>> &levels)
{
    auto entry = std::make_shared<CommandSource::Level>();
    entry->command = &level;
    entry->parent = parent;
    levels.insert(level.name.toCaseFolded(), entry);
    for (const CommandLevel &child : level.children)
        indexLevels(child, &level, levels);
}

} // namespace

CommandSource::CommandSource(const CommandLevel &command, Connection &connection, const QStringList &columns,
                             std::shared_ptr<CommandKeys> keys)
    : m_command(command), m_connection(connection), m_columns(columns), m_keys(std::move(keys))
{
    // Without a shared list, the source keeps a list of its own, so the keys are read for this
    // source alone.
    if (!m_keys)
        m_keys = std::make_shared<CommandKeys>();
    indexLevels(command, nullptr, m_levels);
}

CommandSource::CommandSource(const CommandLevel &command, std::unique_ptr<Connection> connection,
                             const QStringList &columns, std::shared_ptr<CommandKeys> keys)
    : CommandSource(command, *connection, columns, std::move(keys))
{
    // The delegated constructor already bound m_connection to this same object, so moving the
    // pointer keeps that reference valid.
    m_own = std::move(connection);
}

CommandSource::~CommandSource()
{
    m_levels.clear(); // the statements go before the connection
}

CommandSource::Level &CommandSource::levelNamed(const QString &name)
{
    // The name must be an indexed level, because a missing one dereferences a null pointer here.
    // Callers check m_levels first or pass names taken from the tree.
    return *m_levels.value(name.toCaseFolded());
}

LevelReader &CommandSource::readerOf(Level &level)
{
    // Readers are made on first use, so a level the walk never reaches runs no statement.
    if (!level.reader)
        level.reader = std::make_unique<LevelReader>(*level.command, m_connection, m_columns, m_log);
    return *level.reader;
}

Siblings CommandSource::top(int ordinal)
{
    // Without a row key, the command's own rows are read whole once and kept as slice 0.
    // m_sliceIndex starts at -1, which makes the first call read.
    if (m_command.rowKey.isEmpty()) {
        if (m_sliceIndex != 0) {
            auto rows = std::make_shared<const DataRowset>(readerOf(levelNamed(m_command.name)).rows());
            m_slice = Siblings{rows, 0, rows->count()};
            m_sliceIndex = 0;
        }
        // An ordinal beyond the count gets an empty group that starts at that ordinal.
        return ordinal > m_slice.count ? Siblings{nullptr, ordinal, 0} : m_slice;
    }
    // Example: ordinal 600 falls in slice 2, which covers ordinals 512 to 767.
    return slice(ordinal / kSliceRows);
}

Siblings CommandSource::slice(int index)
{
    // Only the last slice is kept, so walking back and forth between two slices reads each of them
    // again.
    if (index == m_sliceIndex)
        return m_slice;
    LevelReader &reader = readerOf(levelNamed(m_command.name));
    const int first = index * kSliceRows;
    std::shared_ptr<const QVector<QVariant>> keys = m_keys->get();
    if (!keys && index == 0) {
        // The first page does not wait for every key.
        auto rows = std::make_shared<const DataRowset>(reader.firstRows(kSliceRows));
        // A full slice of 256 rows is taken to mean that more rows may follow. The keys stay
        // unread until a later slice needs them.
        m_slice = Siblings{rows, 0, rows->count(), rows->count() == kSliceRows};
    } else {
        keys = m_keys->getOrRead(reader);
        // With 600 keys, slice 2 gives first 512, count 88 and start 512. Slice 3 gives count 0
        // and start 600, an empty slice.
        const int count = std::max(0, std::min(kSliceRows, int(keys->size()) - first));
        const int start = std::min(first, int(keys->size()));
        const QVariantList part(keys->begin() + start, keys->begin() + start + count);
        DataRowset rows(m_command.name, nullptr);
        const QStringList &columns = reader.columns();
        if (columns.size() == 1 && columns.first().compare(m_command.rowKey, Qt::CaseInsensitive) == 0) {
            // Only the key is wanted: the rows are the keys.
            auto fields = std::make_shared<const FieldList>(columns);
            rows = DataRowset(m_command.name, fields);
            for (const QVariant &key : part)
                rows.append(DataRow(fields, {key}));
        } else {
            // In the order of the keys, which is the command's (a row gone meanwhile is left out).
            const DataRowset found = reader.rowsWithKeys(part);
            // Found rows are indexed by relation key so they can be put back in key order. With
            // duplicate keys, the later row wins.
            QHash<QString, int> byKey;
            for (int i = 0; i < found.count(); ++i)
                byKey.insert(LevelReader::relationKey(found.rows().at(i).value(m_command.rowKey)), i);
            rows = DataRowset(m_command.name, found.fields());
            for (const QVariant &key : part) {
                const int at = byKey.value(LevelReader::relationKey(key), -1);
                if (at >= 0)
                    rows.append(found.rows().at(at));
            }
        }
        auto shared = std::make_shared<const DataRowset>(std::move(rows));
        // first counts keys, so a slice still starts at its ordinal even when some of its rows are
        // gone. The last value is true while keys remain beyond this slice.
        m_slice = Siblings{shared, first, shared->count(), first + count < int(keys->size())};
    }
    m_sliceIndex = index;
    return m_slice;
}

Siblings CommandSource::under(const Siblings &parents, int ordinal, const QString &levelName)
{
    const Siblings none{nullptr, 0, 0, false, false};
    if (!parents.hasRow(ordinal))
        return none;
    const QString parentName = parents.rows->name().toCaseFolded();
    Level *level = nullptr;
    const QString name = lastLevelPart(levelName);
    // An empty last part means the parents' level's only child; a level with several children has
    // to be named.
    if (name.isEmpty()) {
        const CommandLevel *parent = m_levels.value(parentName) ? m_levels.value(parentName)->command : nullptr;
        if (parent && parent->children.size() == 1)
            level = &levelNamed(parent->children.first().name);
    } else if (m_levels.contains(name.toCaseFolded())) {
        level = &levelNamed(name);
    }
    // The level must hang directly under the level the parents came from, otherwise no rows are
    // given.
    if (!level || !level->parent || level->parent->name.toCaseFolded() != parentName)
        return none;

    const DataRow &parent = parents.row(ordinal);
    // The index is cached per field list, so parents sharing one list look it up once.
    const int column = level->parentColumn.indexIn(parent.fieldList(), level->command->parentColumn);
    const QString key = LevelReader::relationKey(parent.values().value(column));
    // A parent with an empty relation key gets an empty group and causes no read.
    if (key.isEmpty())
        return Siblings{std::make_shared<const DataRowset>(level->command->name, nullptr), 0, 0};
    // The parent at ordinal is the first row readBatch takes, so its key is in the map after the
    // read, even if only as an empty rowset.
    if (!level->rows.contains(key))
        readBatch(*level, parents, ordinal);
    const std::shared_ptr<const DataRowset> rows = level->rows.value(key);
    return Siblings{rows, 0, rows->count()};
}

// Reads the rows under the parent at `ordinal` and under as many of the parents after it as the batch
// takes (those under the following rows of the level above too, as far as they are read), forgetting
// those of the batch before.
void CommandSource::readBatch(Level &level, const Siblings &parents, int ordinal)
{
    QVariantList keys;
    QStringList relationKeys;
    QSet<QString> seen;
    // Collects up to batch distinct, non-empty keys. It keeps the raw values for the statement and
    // their string forms for grouping.
    const auto take = [&](const DataRowset &rows, int from) {
        const int column = rows.fields() ? rows.fields()->indexOf(level.command->parentColumn) : -1;
        for (int i = from; i < rows.count() && keys.size() < level.batch; ++i) {
            const QVariant value = rows.rows().at(i).values().value(column);
            const QString key = LevelReader::relationKey(value);
            if (key.isEmpty() || seen.contains(key))
                continue;
            seen.insert(key);
            keys << value;
            relationKeys << key;
        }
    };
    // ordinal counts over the whole command, while rows are indexed within the slice. With first
    // 512, ordinal 600 starts at row 88.
    take(*parents.rows, ordinal - parents.first);
    // The parents' cousins: the walk reaches them next.
    const Level *above = level.parent ? m_levels.value(level.parent->name.toCaseFolded()).get() : nullptr;
    if (above) {
        int at = 0;
        // The parents' rowset is found in the level above's last batch by pointer. When it is not
        // there, as with a top slice, at ends past the list and no cousins are taken.
        while (at < above->order.size() && above->rows.value(above->order.at(at)) != parents.rows)
            ++at;
        for (++at; at < above->order.size() && keys.size() < level.batch; ++at)
            take(*above->rows.value(above->order.at(at)), 0);
    }
    const DataRowset found = readerOf(level).rows(keys);
    // The old batch is forgotten only after the read has returned, so a read that throws leaves
    // the old cache in place.
    level.rows.clear();
    level.order = relationKeys;
    QHash<QString, DataRowset> grouped;
    // Each key gets a rowset up front, so a parent with no rows caches an empty group instead of
    // causing another read.
    for (const QString &key : relationKeys)
        grouped.insert(key, DataRowset(level.command->name, found.fields()));
    const int column = found.fields() ? found.fields()->indexOf(level.command->childColumn) : -1;
    for (const DataRow &row : found.rows()) {
        auto it = grouped.find(LevelReader::relationKey(row.values().value(column)));
        // Rows whose child column matches no requested key are dropped.
        if (it != grouped.end())
            it->append(row);
    }
    for (auto it = grouped.begin(); it != grouped.end(); ++it)
        level.rows.insert(it.key(), std::make_shared<const DataRowset>(std::move(it.value())));
    // Rows per parent, rounded up and at least 1. For example, 95 rows for 10 parents gives 10, so
    // the next batch takes 2048 / 10 = 204 parents, bounded by 1 and maxKeys.
    const int perParent = std::max(1, int((found.count() + keys.size() - 1) / std::max<qsizetype>(1, keys.size())));
    level.batch = qBound(1, kRowsPerRead / perParent, LevelReader::maxKeys());
}
