#include "shapesource.h"

#include "commandsource.h"
#include "dataenvironment.h"
#include "keyedvalues.h"
#include "levelreader.h"
#include "platform/columnreader.h"
#include "platform/connection.h"

#include <QMutex>

#include <algorithm>
#include <future>
#include <vector>

// Relate values in eight bytes, equal where LevelReader::relationKey makes them equal: a whole number as
// twice itself, any other value as an odd number, its place among the others met (on any thread).
class ShapeSource::Keys {
public:
    static const qint64 kNone = -1; // Null relates to nothing

    qint64 of(const QVariant &value)
    {
        if (!value.isValid() || value.isNull())
            return kNone;
        if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong) {
            const qint64 n = value.toLongLong();
            return fits(n) ? n * 2 : other(LevelReader::relationKey(value));
        }
        const QString key = LevelReader::relationKey(value);
        if (key.isEmpty())
            return kNone;
        bool number = false;
        const qint64 n = key.startsWith(QLatin1Char('n')) ? QStringView(key).mid(1).toLongLong(&number) : 0;
        return number && fits(n) ? n * 2 : other(key);
    }

    // The relate value in a column of the row a reader is on (none for column -1): a whole number read
    // as one.
    qint64 of(ColumnReader &row, int column)
    {
        if (column < 0)
            return kNone;
        qint64 n = 0;
        if (row.kinds().at(column) == ColumnReader::Kind::Integer && row.wholeNumber(column, &n) && fits(n))
            return n * 2;
        return of(row.value(column));
    }

private:
    static bool fits(qint64 n) { return n > -(qint64(1) << 61) && n < (qint64(1) << 61); }
    qint64 other(const QString &key)
    {
        QMutexLocker lock(&m_mutex);
        auto it = m_others.constFind(key);
        if (it == m_others.constEnd())
            it = m_others.insert(key, qint64(m_others.size()) * 2 + 1);
        return it.value();
    }
    QMutex m_mutex;
    QHash<QString, qint64> m_others;
};

// The statements of the levels read side by side, told to the report's log one at a time.
class ShapeSource::Log : public ReadLog {
public:
    explicit Log(ReadLog *log) : m_log(log) {}
    void statement(const QString &sql, const QVariantList &parameters) override
    {
        QMutexLocker lock(&m_mutex);
        m_log->statement(sql, parameters);
    }
private:
    QMutex m_mutex;
    ReadLog *m_log;
};

// A level as the count walks it: the relate value of the level below for each of its rows, gathered
// by parent, or (the deepest level) only how many rows each parent has.
struct ShapeSource::Level {
    const CommandLevel *command = nullptr;
    QString name; // case-folded
    bool counted = false;
    int rows = 0; // the command's own level: its rows
    QVector<qint64> relate; // the relate value of the level below for each row, in the level's order
    struct Run {
        int start = 0;
        int count = 0;
    };
    KeyedValues<Run> runs;   // by the parent's relate value: where its rows are in `relate`
    KeyedValues<int> counts; // the level only counted: its rows by the parent's relate value
};

namespace {

const CommandLevel *childNamed(const CommandLevel &parent, const QString &folded)
{
    for (const CommandLevel &child : parent.children)
        if (child.name.toCaseFolded() == folded)
            return &child;
    return nullptr;
}

int columnOf(const LevelReader &reader, const QString &name)
{
    return FieldList(reader.columns()).indexOf(name);
}

} // namespace

ShapeSource::ShapeSource(const CommandLevel &command, Connect connect, const QStringList &walked,
                         std::shared_ptr<CommandKeys> keys, ReadLog *log)
    : m_connect(std::move(connect)), m_keys(std::move(keys)), m_log(log ? std::make_unique<Log>(log) : nullptr),
      m_compact(std::make_unique<Keys>())
{
    if (!m_keys)
        m_keys = std::make_shared<CommandKeys>();
    const CommandLevel *parent = nullptr;
    for (const QString &path : walked) {
        const QString name = lastLevelPart(path).toCaseFolded();
        const CommandLevel *level = parent ? childNamed(*parent, name)
                                           : command.name.toCaseFolded() == name ? &command : nullptr;
        if (!level)
            break;
        auto entry = std::make_shared<Level>();
        entry->command = level;
        entry->name = name;
        m_levels.append(entry);
        parent = level;
    }
    if (m_levels.size() > 1)
        m_levels.last()->counted = true;
}

ShapeSource::~ShapeSource() = default;

void ShapeSource::read()
{
    if (m_read || m_levels.isEmpty())
        return;
    std::vector<std::future<void>> reads;
    for (int i = 0; i < m_levels.size(); ++i)
        reads.push_back(std::async(std::launch::async, [this, i] { readLevel(i); }));
    for (std::future<void> &level : reads)
        level.wait();
    for (std::future<void> &level : reads)
        level.get(); // the first failure, if any
    m_read = true;
}

// A level through a connection of this thread.
void ShapeSource::readLevel(int level)
{
    const std::unique_ptr<Connection> connection = m_connect();
    Level &l = *m_levels[level];
    if (level == 0)
        readTop(l, m_levels.size() > 1 ? m_levels.at(1)->command : nullptr, *connection);
    else if (l.counted)
        readCounts(l, *connection);
    else
        readRuns(l, *m_levels.at(level + 1)->command, *connection);
}

void ShapeSource::readCounts(Level &level, Connection &connection)
{
    LevelReader reader(*level.command, connection, {}, m_log.get());
    QVector<QPair<qint64, int>> counted; // the parent's relate value and its rows
    qint64 largest = -1;
    reader.countEvery([&](ColumnReader &row, int rows) {
        const qint64 key = m_compact->of(row, 0);
        if (key != Keys::kNone) {
            counted.append({key, rows});
            largest = std::max(largest, key);
        }
    });
    level.counts.reserve(largest, counted.size());
    for (const auto &parent : std::as_const(counted))
        level.counts[parent.first] += parent.second;
}

// The command's own rows: how many, and what relates each to the level below.
void ShapeSource::readTop(Level &top, const CommandLevel *below, Connection &connection)
{
    const CommandLevel &command = *top.command;
    if (below && !command.rowKey.isEmpty() && below->parentColumn.compare(command.rowKey, Qt::CaseInsensitive) == 0) {
        // The keys are shared with the content; the walk asks for each of them as a relate value.
        std::shared_ptr<const QVector<QVariant>> keys = m_keys->get();
        if (!keys) {
            LevelReader reader(command, connection, {}, m_log.get());
            keys = m_keys->getOrRead(reader);
        }
        top.relate.reserve(keys->size());
        for (const QVariant &key : *keys)
            top.relate.append(m_compact->of(key));
        top.rows = int(keys->size());
        return;
    }
    LevelReader reader(command, connection, below ? QStringList{below->parentColumn} : QStringList(), m_log.get());
    const int column = below ? columnOf(reader, below->parentColumn) : -1;
    reader.readEvery([&](ColumnReader &row) {
        if (below)
            top.relate.append(m_compact->of(row, column));
        ++top.rows;
    });
}

// A level's rows under every parent, gathered by parent in the level's order.
void ShapeSource::readRuns(Level &level, const CommandLevel &below, Connection &connection)
{
    LevelReader reader(*level.command, connection, {below.parentColumn}, m_log.get());
    const int parentColumn = columnOf(reader, level.command->childColumn);
    const int relateColumn = columnOf(reader, below.parentColumn);
    QVector<QPair<qint64, qint64>> rows; // the parent's relate value and the row's own
    qint64 largest = -1;
    reader.readEvery([&](ColumnReader &row) {
        const qint64 parent = m_compact->of(row, parentColumn);
        if (parent != Keys::kNone) {
            rows.append({parent, m_compact->of(row, relateColumn)});
            largest = std::max(largest, parent);
        }
    });
    level.runs.reserve(largest, rows.size());
    for (const auto &row : std::as_const(rows))
        ++level.runs[row.first].count;
    int start = 0;
    level.runs.forEach([&](Level::Run &run) {
        run.start = start;
        start += run.count;
        run.count = 0;
    });
    level.relate.resize(start);
    for (const auto &row : std::as_const(rows)) {
        Level::Run &run = level.runs[row.first];
        level.relate[run.start + run.count++] = row.second;
    }
}

qint64 ShapeSource::relateOf(int level, int row)
{
    return m_levels.at(level)->relate.value(row, Keys::kNone);
}

Siblings ShapeSource::top(int ordinal)
{
    read();
    const int rows = m_levels.isEmpty() ? 0 : m_levels.first()->rows;
    return ordinal > rows ? Siblings{nullptr, ordinal, 0} : Siblings{nullptr, 0, rows};
}

// The walk asks for a level by name once per group row: the name's place is worked out once.
int ShapeSource::levelAt(const QString &levelName)
{
    // The walk passes the same few strings again and again: they are told apart by their data first.
    for (const NamedLevel &named : m_lastNames)
        if (named.at >= 0 && named.name.constData() == levelName.constData())
            return named.at;
    auto known = m_levelAt.constFind(levelName);
    if (known != m_levelAt.constEnd()) {
        remember(levelName, known.value());
        return known.value();
    }
    const QString name = lastLevelPart(levelName).toCaseFolded();
    int at = 1;
    while (at < m_levels.size() && m_levels.at(at)->name != name)
        ++at;
    m_levelAt.insert(levelName, at);
    remember(levelName, at);
    return at;
}

// A name kept holds its data, so no other string can come to have that address.
void ShapeSource::remember(const QString &levelName, int at)
{
    m_lastNames[m_nextName] = NamedLevel{levelName, at};
    m_nextName = (m_nextName + 1) % int(m_lastNames.size());
}

Siblings ShapeSource::under(const Siblings &parents, int ordinal, const QString &levelName)
{
    read();
    const int at = levelAt(levelName);
    if (at >= m_levels.size() || ordinal < parents.first || ordinal >= parents.end())
        return Siblings{nullptr, 0, 0, false, false};
    const qint64 key = relateOf(at - 1, parents.offset + ordinal - parents.first);
    const Level &level = *m_levels.at(at);
    if (key == Keys::kNone)
        return Siblings{nullptr, 0, 0};
    if (level.counted)
        return Siblings{nullptr, 0, level.counts.value(key)};
    const Level::Run run = level.runs.value(key);
    return Siblings{nullptr, 0, run.count, false, true, run.start};
}
