#include "commandsource.h"

#include <QSet>
#include <QThread>

#include "dataenvironment.h"
#include "platform/connection.h"
#include "platform/dberror.h"

namespace {

// About how many rows one read brings: a read holds up whoever waits for the page, and the driver keeps
// a copy of its rows until they are read. Rows read for the shape carry a column or two.
const int kContentRowsPerRead = 2048;
const int kShapeRowsPerRead = 16384;
// Batches of the shape read ahead of the count at most, and the batches a run of parents is shared
// into: enough to keep the reading threads busy, few enough that little waits in memory.
const int kBatchesAhead = 8;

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

// One level of the command with the rows read under the parents of the last batch, by relation key.
struct CommandSource::Level {
    const CommandLevel *command = nullptr;
    const CommandLevel *parent = nullptr;
    bool counted = false;
    std::unique_ptr<LevelReader> reader;
    QHash<QString, std::shared_ptr<const DataRowset>> rows;
    QStringList order; // the parent keys of the batch, in the order the walk reaches them
    ColumnLookup parentColumn; // in the rows of the level above
    // Batches read ahead: the parent keys of each and where they are read, by parent key.
    struct Ahead {
        QStringList keys;
        QVariantList values;
        std::shared_future<ReadAhead::Shape> shape; // not valid until it is asked for
    };
    QVector<Ahead> ahead;
    QHash<QString, int> aheadOf;
    int asked = 0; // batches asked for: a few are read ahead of the one the count is at
    QHash<QString, int> counts;
    int batch = 1; // parents per read, from the rows per parent read so far
};

namespace {

void indexLevels(const CommandLevel &level, const CommandLevel *parent,
                 QHash<QString, std::shared_ptr<CommandSource::Level>> &levels, const QString &counted)
{
    auto entry = std::make_shared<CommandSource::Level>();
    entry->command = &level;
    entry->parent = parent;
    entry->counted = level.name.toCaseFolded() == counted;
    levels.insert(level.name.toCaseFolded(), entry);
    for (const CommandLevel &child : level.children)
        indexLevels(child, &level, levels, counted);
}

} // namespace

CommandSource::CommandSource(const CommandLevel &command, Connection &connection, Reading reading,
                             const QStringList &walked, const QStringList &columns, std::shared_ptr<CommandKeys> keys)
    : m_command(command), m_connection(connection), m_reading(reading),
      m_counted(reading == Reading::Shape && !walked.isEmpty() ? lastLevelPart(walked.last()).toCaseFolded() : QString()),
      m_columns(reading == Reading::Content ? columns : QStringList()), m_keys(std::move(keys))
{
    if (!m_keys)
        m_keys = std::make_shared<CommandKeys>();
    for (const QString &level : walked)
        m_walked << lastLevelPart(level).toCaseFolded();
    indexLevels(command, nullptr, m_levels, m_counted);
}

void CommandSource::readAhead(ReadAhead::Connect connect)
{
    if (m_reading == Reading::Shape)
        m_ahead = std::make_unique<ReadAhead>(std::move(connect), qBound(1, QThread::idealThreadCount() / 2, 4));
}

// The level the report walks below a level, when it walks one.
CommandSource::Level *CommandSource::walkedBelow(const Level &level)
{
    const int at = int(m_walked.indexOf(level.command->name.toCaseFolded()));
    return at >= 0 && at + 1 < m_walked.size() ? m_levels.value(m_walked.at(at + 1)).get() : nullptr;
}

// Schedules the reads of the level walked below `parents`, for all of the given rows of it, when the
// level below that is the counted one (a read then brings the rows and their counts together). The
// rows are shared out among a few reads for each thread.
void CommandSource::scheduleUnder(const Level &parents, const QVector<const DataRow *> &rows)
{
    Level *level = m_ahead ? walkedBelow(parents) : nullptr;
    Level *counted = level ? walkedBelow(*level) : nullptr;
    if (!counted || !counted->counted || rows.isEmpty())
        return;
    const int chunk = qBound(1, int((rows.size() + kBatchesAhead - 1) / kBatchesAhead), LevelReader::maxKeys());
    ColumnLookup column;
    const int first = int(level->ahead.size());
    for (int from = 0; from < rows.size(); from += chunk) {
        Level::Ahead ahead;
        QVariantList keys;
        for (int i = from; i < std::min(int(rows.size()), from + chunk); ++i) {
            const QVariant value =
                rows.at(i)->values().value(column.indexIn(rows.at(i)->fieldList(), level->command->parentColumn));
            const QString key = LevelReader::relationKey(value);
            if (key.isEmpty() || level->aheadOf.contains(key) || ahead.keys.contains(key))
                continue;
            ahead.keys << key;
            ahead.values << value;
        }
        if (ahead.keys.isEmpty())
            continue;
        for (const QString &key : std::as_const(ahead.keys))
            level->aheadOf.insert(key, int(level->ahead.size()));
        level->ahead.append(std::move(ahead));
    }
    askAhead(*level, counted, first);
}

// Asks for the batches up to a few past `at`, so that the threads always have the next ones at hand
// but the batches waiting to be walked stay few.
void CommandSource::askAhead(Level &level, const Level *counted, int at)
{
    for (; level.asked < level.ahead.size() && level.asked <= at + kBatchesAhead; ++level.asked) {
        Level::Ahead &ahead = level.ahead[level.asked];
        if (!ahead.keys.isEmpty())
            ahead.shape = m_ahead->read(*level.command, counted->command, ahead.values);
    }
}

// Takes in a batch read ahead: the level's rows under its parent keys and the counts below them.
void CommandSource::install(Level &level, int job)
{
    Level *counted = walkedBelow(level);
    askAhead(level, counted, job);
    const Level::Ahead ahead = level.ahead.at(job);
    const ReadAhead::Shape &shape = ahead.shape.get();
    if (!shape.error.isEmpty())
        throw DbError(DbError::QueryFailed, shape.error);
    for (const QString &key : ahead.keys)
        level.aheadOf.remove(key);
    level.ahead[job] = Level::Ahead();
    level.rows.clear();
    level.order = ahead.keys;
    QHash<QString, DataRowset> grouped;
    for (const QString &key : ahead.keys)
        grouped.insert(key, DataRowset(level.command->name, shape.rows.fields()));
    const int column = shape.rows.fields() ? shape.rows.fields()->indexOf(level.command->childColumn) : -1;
    for (const DataRow &row : shape.rows.rows()) {
        auto it = grouped.find(LevelReader::relationKey(row.values().value(column)));
        if (it != grouped.end())
            it->append(row);
    }
    for (auto it = grouped.begin(); it != grouped.end(); ++it)
        level.rows.insert(it.key(), std::make_shared<const DataRowset>(std::move(it.value())));
    counted->rows.clear();
    counted->counts.clear();
    const int below = shape.rows.fields() ? shape.rows.fields()->indexOf(counted->command->parentColumn) : -1;
    for (const DataRow &row : shape.rows.rows()) {
        const QString key = LevelReader::relationKey(row.values().value(below));
        if (!key.isEmpty())
            counted->counts.insert(key, shape.counts.value(key));
    }
}

// Schedules the shape below the slices of the command's own rows from `from` on, a few slices ahead.
void CommandSource::scheduleSlices(int from)
{
    const std::shared_ptr<const QVector<QVariant>> keys = m_keys->get();
    Level &top = levelNamed(m_command.name);
    Level *level = m_ahead && keys ? walkedBelow(top) : nullptr;
    // Only where the rows below relate by the row key itself, which is all the slice's rows have.
    if (!level || level->command->parentColumn.compare(m_command.rowKey, Qt::CaseInsensitive) != 0)
        return;
    const int ahead = kBatchesAhead;
    auto fields = std::make_shared<const FieldList>(QStringList{m_command.rowKey});
    for (m_slicesAhead = std::max(m_slicesAhead, from); m_slicesAhead < from + ahead; ++m_slicesAhead) {
        const int first = m_slicesAhead * kSliceRows;
        if (first >= keys->size())
            break;
        std::vector<DataRow> rows;
        QVector<const DataRow *> pointers;
        rows.reserve(kSliceRows);
        for (int i = first; i < std::min(int(keys->size()), first + kSliceRows); ++i)
            rows.emplace_back(fields, QVector<QVariant>{keys->at(i)});
        for (const DataRow &row : rows)
            pointers << &row;
        scheduleUnder(top, pointers);
    }
}

CommandSource::CommandSource(const CommandLevel &command, std::unique_ptr<Connection> connection, Reading reading,
                             const QStringList &walked, const QStringList &columns, std::shared_ptr<CommandKeys> keys)
    : CommandSource(command, *connection, reading, walked, columns, std::move(keys))
{
    m_own = std::move(connection);
}

CommandSource::~CommandSource()
{
    m_levels.clear(); // the statements go before the connection
}

CommandSource::Level &CommandSource::levelNamed(const QString &name)
{
    return *m_levels.value(name.toCaseFolded());
}

LevelReader &CommandSource::readerOf(Level &level)
{
    if (!level.reader)
        level.reader = std::make_unique<LevelReader>(*level.command, m_connection, m_columns, m_log);
    return *level.reader;
}

std::shared_ptr<const QVector<QVariant>> CommandSource::rowKeys()
{
    std::shared_ptr<const QVector<QVariant>> keys = m_keys->get();
    if (!keys) {
        keys = std::make_shared<const QVector<QVariant>>(readerOf(levelNamed(m_command.name)).rowKeys());
        m_keys->set(keys);
    }
    return keys;
}

Siblings CommandSource::top(int ordinal)
{
    if (m_command.rowKey.isEmpty()) {
        if (m_sliceIndex != 0) {
            auto rows = std::make_shared<const DataRowset>(readerOf(levelNamed(m_command.name)).rows());
            m_slice = Siblings{rows, 0, rows->count()};
            m_sliceIndex = 0;
        }
        return ordinal > m_slice.count ? Siblings{nullptr, ordinal, 0} : m_slice;
    }
    return slice(ordinal / kSliceRows);
}

Siblings CommandSource::slice(int index)
{
    if (index == m_sliceIndex)
        return m_slice;
    LevelReader &reader = readerOf(levelNamed(m_command.name));
    const int first = index * kSliceRows;
    std::shared_ptr<const QVector<QVariant>> keys = m_keys->get();
    if (!keys && index == 0 && m_reading == Reading::Content) {
        // The first page does not wait for every key.
        auto rows = std::make_shared<const DataRowset>(reader.firstRows(kSliceRows));
        m_slice = Siblings{rows, 0, rows->count(), rows->count() == kSliceRows};
    } else {
        keys = rowKeys();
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
        m_slice = Siblings{shared, first, shared->count(), first + count < int(keys->size())};
    }
    m_sliceIndex = index;
    scheduleSlices(index);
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
    if (name.isEmpty()) {
        const CommandLevel *parent = m_levels.value(parentName) ? m_levels.value(parentName)->command : nullptr;
        if (parent && parent->children.size() == 1)
            level = &levelNamed(parent->children.first().name);
    } else if (m_levels.contains(name.toCaseFolded())) {
        level = &levelNamed(name);
    }
    if (!level || !level->parent || level->parent->name.toCaseFolded() != parentName)
        return none;

    const DataRow &parent = parents.row(ordinal);
    const int column = level->parentColumn.indexIn(parent.fieldList(), level->command->parentColumn);
    const QString key = LevelReader::relationKey(parent.values().value(column));
    if (key.isEmpty())
        return level->counted ? Siblings{nullptr, 0, 0}
                              : Siblings{std::make_shared<const DataRowset>(level->command->name, nullptr), 0, 0};
    if (level->counted ? !level->counts.contains(key) : !level->rows.contains(key)) {
        if (level->aheadOf.contains(key))
            install(*level, level->aheadOf.value(key));
        else
            readBatch(*level, parents, ordinal);
    }
    if (level->counted)
        return Siblings{nullptr, 0, level->counts.value(key)};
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
    take(*parents.rows, ordinal - parents.first);
    // The parents' cousins: the walk reaches them next.
    const Level *above = level.parent ? m_levels.value(level.parent->name.toCaseFolded()).get() : nullptr;
    if (above && !above->counted) {
        int at = 0;
        while (at < above->order.size() && above->rows.value(above->order.at(at)) != parents.rows)
            ++at;
        for (++at; at < above->order.size() && keys.size() < level.batch; ++at)
            take(*above->rows.value(above->order.at(at)), 0);
    }
    LevelReader &reader = readerOf(level);
    level.rows.clear();
    level.order = relationKeys;
    level.counts.clear();
    if (level.counted) {
        const QHash<QString, int> counts = reader.countsUnder(keys);
        for (const QString &key : relationKeys)
            level.counts.insert(key, counts.value(key));
        level.batch = LevelReader::maxKeys();
        return;
    }
    const DataRowset found = reader.rows(keys);
    QHash<QString, DataRowset> grouped;
    for (const QString &key : relationKeys)
        grouped.insert(key, DataRowset(level.command->name, found.fields()));
    const int column = found.fields() ? found.fields()->indexOf(level.command->childColumn) : -1;
    for (const DataRow &row : found.rows()) {
        auto it = grouped.find(LevelReader::relationKey(row.values().value(column)));
        if (it != grouped.end())
            it->append(row);
    }
    for (auto it = grouped.begin(); it != grouped.end(); ++it)
        level.rows.insert(it.key(), std::make_shared<const DataRowset>(std::move(it.value())));
    if (m_ahead) {
        QVector<const DataRow *> walkOrder;
        for (const QString &key : std::as_const(relationKeys))
            for (const DataRow &row : level.rows.value(key)->rows())
                walkOrder << &row;
        scheduleUnder(level, walkOrder);
    }
    const int perRead = m_reading == Reading::Content ? kContentRowsPerRead : kShapeRowsPerRead;
    const int perParent = std::max(1, int((found.count() + keys.size() - 1) / std::max<qsizetype>(1, keys.size())));
    level.batch = qBound(1, perRead / perParent, LevelReader::maxKeys());
}
