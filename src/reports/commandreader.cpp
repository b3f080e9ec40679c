#include "commandreader.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "dataenvironment.h"
#include "platform/columnreader.h"
#include "platform/connection.h"
#include "platform/dberror.h"

namespace {

// Statements are prepared for these numbers of keys only (a shorter list repeats its last key), so a
// level needs at most a handful of them. A batch has at most kMaxBatch parents, so as many keys.
const int kBatchSizes[] = {1, 4, 16, 64, 256, 512};
const int kMaxBatch = 512;
// Batches stop growing once a read brings more rows than this: a read is a pause of the window that
// lays the report out.
const int kRowsPerRead = 4096;

int statementSize(int keys)
{
    for (int size : kBatchSizes)
        if (keys <= size)
            return size;
    return kMaxBatch;
}

// The key that relates a child row to its parent: equal values give equal keys, text compared without
// regard to case and numbers by value (1, 1.0 and "1" alike). Null relates to nothing.
QString relationKey(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    bool ok = false;
    const double d = value.toString().trimmed().toDouble(&ok);
    if (ok)
        return QLatin1Char('n') + QString::number(d, 'g', 17);
    return QLatin1Char('s') + value.toString().toCaseFolded();
}

void indexLevels(const CommandLevel &level, QHash<QString, const CommandLevel *> &levels, QSet<QString> &relateColumns)
{
    levels.insert(level.name.toCaseFolded(), &level);
    for (const CommandLevel &child : level.children) {
        relateColumns.insert(child.parentColumn.toCaseFolded());
        relateColumns.insert(child.childColumn.toCaseFolded());
        indexLevels(child, levels, relateColumns);
    }
}

} // namespace

CommandReader::CommandReader(const CommandLevel &command, const QStringList &columns)
    : m_command(command), m_own(std::make_unique<Connection>()), m_connection(m_own.get())
{
    m_own->open(dteVarnoque::connectionString());
    start(columns);
}

CommandReader::CommandReader(const CommandLevel &command, Connection &connection, const QStringList &columns)
    : m_command(command), m_connection(&connection)
{
    start(columns);
}

void CommandReader::start(const QStringList &columns)
{
    QSet<QString> relateColumns;
    indexLevels(m_command, m_levels, relateColumns);
    for (const QString &c : columns)
        m_columns.insert(c.toCaseFolded());
    if (!m_columns.isEmpty())
        m_columns.unite(relateColumns);
    m_rows = readRows(m_command, {});
    queue(m_command, m_rows);
}

CommandReader::~CommandReader()
{
    finish();
}

void CommandReader::finish()
{
    m_statements.clear();
    m_pending.clear();
    if (m_own)
        m_own->close();
}

QString CommandReader::statementFor(const QString &sql, int keys)
{
    QStringList marks;
    for (int i = 0; i < keys; ++i)
        marks << QStringLiteral("?");
    QString widened = sql;
    return widened.replace(QLatin1String("(?)"), QLatin1Char('(') + marks.join(QLatin1String(", ")) + QLatin1Char(')'));
}

QSqlQuery &CommandReader::statementOf(const CommandLevel &level, int keys)
{
    std::shared_ptr<QSqlQuery> &statement = m_statements[qMakePair(&level, keys)];
    if (!statement) {
        if (!m_connection || !m_connection->isOpen())
            throw DbError(DbError::NotOpen, QStringLiteral("La conexión no está abierta."));
        statement = std::make_shared<QSqlQuery>(m_connection->database());
        // Scrollable: the column reader positions on each row by number.
        statement->setForwardOnly(false);
        if (!statement->prepare(statementFor(level.sql, keys))) {
            const QString error = statement->lastError().text();
            statement.reset();
            throw DbError(DbError::QueryFailed, error);
        }
    }
    return *statement;
}

DataRowset CommandReader::readRows(const CommandLevel &level, const QVariantList &keys)
{
    const int size = keys.isEmpty() ? 0 : statementSize(keys.size());
    QSqlQuery &statement = statementOf(level, size);
    const int lists = size > 0 ? int(level.sql.count(QLatin1String("(?)"))) : 0;
    for (int list = 0; list < lists; ++list)
        for (int i = 0; i < size; ++i)
            statement.bindValue(list * size + i, keys.at(std::min(i, int(keys.size()) - 1)));
    if (!statement.exec())
        throw DbError(DbError::QueryFailed, statement.lastError().text());

    // Only the columns asked for are read and kept: a listing row has some seventy, a report prints
    // thirty.
    QVector<int> kept;
    QStringList names;
    const QSqlRecord record = statement.record();
    for (int i = 0; i < record.count(); ++i) {
        if (m_columns.isEmpty() || m_columns.contains(record.fieldName(i).toCaseFolded())) {
            kept << i;
            names << record.fieldName(i);
        }
    }
    auto fields = std::make_shared<const FieldList>(names);
    DataRowset rows(level.name, fields);
    ColumnReader reader(std::as_const(statement));
    for (int r = 0; reader.moveTo(r); ++r) {
        QVector<QVariant> values(kept.size());
        for (int i = 0; i < kept.size(); ++i)
            values[i] = reader.value(kept[i]);
        rows.append(DataRow(fields, std::move(values)));
    }
    return rows;
}

void CommandReader::queue(const CommandLevel &level, const DataRowset &rowset)
{
    if (level.children.isEmpty())
        return;
    Pending &pending = m_pending[&level];
    for (const DataRow &row : rowset.rows())
        pending.rows.append(&row);
}

void CommandReader::readChildren(const DataRow &row, const QString &level)
{
    const CommandLevel *command = m_levels.value(level.toCaseFolded());
    if (!command || command->children.isEmpty() || !row.children().isEmpty())
        return;
    Pending &pending = m_pending[command];
    const int at = int(pending.rows.indexOf(&row, pending.head));
    if (at < 0) {
        readBatch(*command, {&row});
        return;
    }
    const QVector<const DataRow *> batch = pending.rows.mid(at, pending.batch);
    pending.head = at + int(batch.size());
    if (pending.head == pending.rows.size()) {
        pending.rows.clear();
        pending.head = 0;
    }
    const int rows = readBatch(*command, batch);
    pending.batch = rows > kRowsPerRead ? std::max(1, pending.batch / 2) : std::min(pending.batch * 4, kMaxBatch);
}

int CommandReader::readBatch(const CommandLevel &level, const QVector<const DataRow *> &parents)
{
    int read = 0;
    for (const DataRow *parent : parents)
        // The rows belong to this reader: their child levels are filled in place, once.
        const_cast<DataRow *>(parent)->children().reserve(level.children.size());
    for (const CommandLevel &child : level.children) {
        QVariantList keys;
        QSet<QString> seen;
        for (const DataRow *parent : parents) {
            const QVariant value = parent->value(child.parentColumn);
            const QString key = relationKey(value);
            if (!key.isEmpty() && !seen.contains(key)) {
                seen.insert(key);
                keys << value;
            }
        }
        const DataRowset found = keys.isEmpty() ? DataRowset(child.name, nullptr) : readRows(child, keys);
        read += found.count();
        QHash<QString, QVector<int>> byKey;
        for (int i = 0; i < found.count(); ++i) {
            const QString key = relationKey(found.rows().at(i).value(child.childColumn));
            if (!key.isEmpty())
                byKey[key].append(i);
        }
        for (const DataRow *parent : parents) {
            DataRowset mine(child.name, found.fields());
            const QString key = relationKey(parent->value(child.parentColumn));
            for (int i : byKey.value(key))
                mine.append(found.rows().at(i));
            const_cast<DataRow *>(parent)->children().append(std::move(mine));
        }
    }
    // Queued once every child level is in place, so that the rows stay where they are.
    for (int c = 0; c < level.children.size(); ++c)
        for (const DataRow *parent : parents)
            queue(level.children.at(c), parent->children().at(c));
    return read;
}

void CommandReader::readAll()
{
    readAllUnder(m_rows);
}

void CommandReader::readAllUnder(const DataRowset &rowset)
{
    for (const DataRow &row : rowset.rows()) {
        readChildren(row, rowset.name());
        for (const DataRowset &child : row.children())
            readAllUnder(child);
    }
}
