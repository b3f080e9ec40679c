/*
 * Builds and runs the SQL that reads one level of a command. The constructor probes the level with
 * a `LIMIT 0` statement to learn its column names and keeps only the wanted ones. `sqlOf` wraps
 * the level's SQL in an outer SELECT for each `Kind`, and `statement` prepares each kind and size
 * once and caches it. `run` binds padded key lists and executes. The public readers then turn the
 * result into a `DataRowset` or hand a `ColumnReader` to a callback. Key lists are padded to the
 * sizes in `kKeyCounts`, so few distinct statements are ever prepared and cached.
 */
#include "levelreader.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlRecord>

#include "dataenvironment.h"
#include "platform/columnreader.h"
#include "platform/connection.h"
#include "platform/dberror.h"

namespace {

// Statements are prepared for these numbers of keys only (a shorter list repeats its last key), so a
// level needs at most a handful of them.
const int kKeyCounts[] = {1, 4, 16, 64, 256, 512};

// Rounds a key count up to a prepared size: 5 keys give 16 and 0 gives 1. Counts above 512 give
// 512, so callers split longer lists first, as `rows` and `rowsWithKeys` do.
int statementSize(int keys)
{
    for (int size : kKeyCounts)
        if (keys <= size)
            return size;
    return kKeyCounts[std::size(kKeyCounts) - 1];
}

QString quoted(const QString &name)
{
    // Embedded quotes are doubled, so a"b becomes "a""b" and the name stays one identifier.
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString placeholders(int count)
{
    // For example, 3 gives "?, ?, ?" and 0 gives an empty string.
    QString marks;
    marks.reserve(count * 3);
    for (int i = 0; i < count; ++i)
        marks += i ? QLatin1String(", ?") : QLatin1String("?");
    return marks;
}

// The statement without the ORDER BY that ends it, where only its rows' number matters.
QString unordered(const QString &sql)
{
    const int at = int(sql.lastIndexOf(QLatin1String(" ORDER BY "), -1, Qt::CaseInsensitive));
    if (at < 0)
        return sql;
    // Only an ORDER BY of the whole statement: nothing after it opens or closes a parenthesis.
    const QStringView tail = QStringView(sql).mid(at);
    // "SELECT ... ORDER BY Nombre" loses its tail, but "... ORDER BY f(x)" is kept whole, because
    // a parenthesis in the tail may belong to a subquery's ORDER BY.
    return tail.contains(QLatin1Char('(')) || tail.contains(QLatin1Char(')')) ? sql : sql.left(at);
}

[[noreturn]] void failed(const QSqlQuery &query)
{
    // Carries the driver's message for the failed prepare or exec.
    throw DbError(DbError::QueryFailed, query.lastError().text());
}

} // namespace

int LevelReader::maxKeys()
{
    return kKeyCounts[std::size(kKeyCounts) - 1];
}

QString LevelReader::statementFor(const QString &sql, int keys)
{
    QString widened = sql;
    // Every "(?)" in the statement is widened, so a level with two parent lists gets two lists of
    // `keys` placeholders each.
    return widened.replace(QLatin1String("(?)"), QLatin1Char('(') + placeholders(keys) + QLatin1Char(')'));
}

QString LevelReader::underEveryParent(const QString &sql)
{
    static const QRegularExpression list(QStringLiteral("\\bIN\\s*\\(\\?\\)"), QRegularExpression::CaseInsensitiveOption);
    // For example, "WHERE ZonaId IN (?)" becomes "WHERE ZonaId IS NOT NULL", so the rows of every
    // parent come back except those that relate to nothing.
    return QString(sql).replace(list, QStringLiteral("IS NOT NULL"));
}

QString LevelReader::relationKey(const QVariant &value)
{
    // An empty key means the row relates to nothing, because no parent's key is empty.
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        // 'n' and 's' keep a number and a text with the same spelling apart.
        return QLatin1Char('n') + QString::number(value.toLongLong());
    default:
        break;
    }
    bool ok = false;
    // Any other value that reads as a number is keyed by its value, so 1.0 and " 1 " both give
    // "n1", the same as the integer 1.
    const double d = value.toString().trimmed().toDouble(&ok);
    if (ok) {
        if (d == double(qint64(d)))
            return QLatin1Char('n') + QString::number(qint64(d));
        // Fractions keep 17 significant digits, so distinct doubles give distinct keys.
        return QLatin1Char('n') + QString::number(d, 'g', 17);
    }
    return QLatin1Char('s') + value.toString().toCaseFolded();
}

LevelReader::LevelReader(const CommandLevel &level, Connection &connection, const QStringList &columns, ReadLog *log)
    : m_level(level), m_connection(connection), m_log(log)
{
    // The wanted set adds every column the relations need (the level's relate column, its row key
    // and each child's parent column), so rows can still be joined when the report asks for none
    // of them.
    const bool every = columns == everyColumn();
    QSet<QString> wanted;
    for (const QString &c : columns)
        wanted.insert(c.toCaseFolded());
    for (const QString &c : {level.childColumn, level.rowKey})
        if (!c.isEmpty())
            wanted.insert(c.toCaseFolded());
    for (const CommandLevel &child : level.children)
        wanted.insert(child.parentColumn.toCaseFolded());

    // The level's own column names, from a statement that returns no row.
    const bool underParents = level.sql.contains(QLatin1String("(?)"));
    QSqlQuery probe(m_connection.database());
    // The probe widens each "(?)" to one placeholder and binds Null to it. The query returns no
    // rows but still reports the column names.
    if (!probe.prepare(QStringLiteral("SELECT * FROM (%1) LIMIT 0").arg(statementFor(level.sql, 1))))
        failed(probe);
    for (int i = 0, lists = int(level.sql.count(QLatin1String("(?)"))); underParents && i < lists; ++i)
        probe.bindValue(i, QVariant());
    if (!probe.exec())
        failed(probe);
    const QSqlRecord record = probe.record();
    QSet<QString> taken;
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i);
        const QString folded = name.toCaseFolded();
        // Where a name repeats, the first column is the one the report means.
        if ((every || wanted.contains(folded)) && !taken.contains(folded)) {
            taken.insert(folded);
            m_columns << name;
        }
    }
    // A single `FieldList` is shared by every row this reader produces, so a `ColumnLookup`
    // resolves a name once per reader.
    m_fields = std::make_shared<const FieldList>(m_columns);
}

LevelReader::~LevelReader() = default;

QString LevelReader::sqlOf(Kind kind, int size) const
{
    const bool underParents = m_level.sql.contains(QLatin1String("(?)"));
    // A level without "(?)" has nothing to widen, so size 0 leaves its SQL unchanged.
    const QString from = statementFor(m_level.sql, underParents ? size : 0);
    QStringList selected;
    for (const QString &c : m_columns)
        selected << quoted(c);
    // "1" keeps the SELECT valid when no column is wanted.
    const QString list = selected.isEmpty() ? QStringLiteral("1") : selected.join(QLatin1String(", "));
    switch (kind) {
    case Rows:
        return QStringLiteral("SELECT %1 FROM (%2)").arg(list, from);
    case First:
        return QStringLiteral("SELECT %1 FROM (%2) LIMIT ?").arg(list, from);
    case WithKeys:
        return QStringLiteral("SELECT %1 FROM (%2) WHERE %3 IN (%4)")
            .arg(list, from, quoted(m_level.rowKey), placeholders(size));
    case Keys:
        // The `Keys`, `Every` and `CountEvery` kinds read from `wholeStatement`, which covers
        // every parent at once and takes no parent keys.
        return QStringLiteral("SELECT %1 FROM (%2)").arg(quoted(m_level.rowKey), wholeStatement());
    case Every:
        return QStringLiteral("SELECT %1 FROM (%2)").arg(list, wholeStatement());
    case CountEvery:
        // Groups the rows of every parent by the relate column and counts each group, giving
        // `countEvery` one row per relate value. The ORDER BY is dropped because the counts do not
        // depend on it.
        return QStringLiteral("SELECT %1, COUNT(*) FROM (%2) GROUP BY 1")
            .arg(quoted(m_level.childColumn), unordered(wholeStatement()));
    }
    return QString();
}

QString LevelReader::wholeStatement() const
{
    // An explicit `wholeSql` is preferred; otherwise the level's own SQL is turned into an IS NOT
    // NULL form.
    return m_level.wholeSql.isEmpty() ? underEveryParent(m_level.sql) : m_level.wholeSql;
}

QSqlQuery &LevelReader::statement(Kind kind, int size)
{
    // Prepared queries are cached by kind and padded size and reused by later calls. If prepare
    // throws, the slot stays empty and the next call prepares again.
    std::shared_ptr<QSqlQuery> &q = m_statements[qMakePair(int(kind), size)];
    if (!q) {
        if (!m_connection.isOpen())
            throw DbError(DbError::NotOpen, QStringLiteral("La conexión no está abierta."));
        auto prepared = std::make_shared<QSqlQuery>(m_connection.database());
        prepared->setForwardOnly(true);
        if (!prepared->prepare(sqlOf(kind, size)))
            failed(*prepared);
        q = std::move(prepared);
    }
    return *q;
}

// Binds the parent keys to every "(?)" list of the level and the row keys to the outer list, each list
// padded with its last key to the prepared size, and runs the statement.
QSqlQuery &LevelReader::run(Kind kind, const QVariantList &parentKeys, const QVariantList &rowKeys)
{
    // `WithKeys` is sized by its row keys; every other kind is sized by its parent keys, or 0 when
    // there are none.
    const QVariantList &sized = kind == WithKeys ? rowKeys : parentKeys;
    const int size = sized.isEmpty() ? 0 : statementSize(int(sized.size()));
    QSqlQuery &q = statement(kind, size);
    QVariantList parameters;
    const int lists = parentKeys.isEmpty() ? 0 : int(m_level.sql.count(QLatin1String("(?)")));
    const int parentSize = parentKeys.isEmpty() ? 0 : statementSize(int(parentKeys.size()));
    // Each "(?)" list gets its own copy of the parent keys. For example, 5 keys and two lists give
    // 16 slots per list, 32 parameters in all, with slots 6 to 16 repeating the fifth key.
    // Repeating a key leaves the IN result unchanged.
    for (int list = 0; list < lists; ++list)
        for (int i = 0; i < parentSize; ++i)
            parameters << parentKeys.at(std::min(i, int(parentKeys.size()) - 1));
    for (int i = 0; i < (rowKeys.isEmpty() ? 0 : size); ++i)
        parameters << rowKeys.at(std::min(i, int(rowKeys.size()) - 1));
    for (int i = 0; i < parameters.size(); ++i)
        q.bindValue(i, parameters.at(i));
    // The statement is logged before it runs, with the exact padded parameters, so a failing
    // statement is logged too.
    if (m_log)
        m_log->statement(q.lastQuery(), parameters);
    if (!q.exec())
        failed(q);
    return q;
}

DataRowset LevelReader::read(QSqlQuery &query)
{
    DataRowset rows(m_level.name, m_fields);
    ColumnReader reader(std::as_const(query));
    const int columns = int(m_columns.size());
    while (reader.next()) {
        // Values follow the order of `m_columns`, the same order as the shared `FieldList`.
        QVector<QVariant> values(columns);
        for (int i = 0; i < columns; ++i)
            values[i] = reader.value(i);
        rows.append(DataRow(m_fields, std::move(values)));
    }
    // Frees the driver's copy of the result now rather than at the next run.
    query.finish();
    return rows;
}

DataRowset LevelReader::rows(const QVariantList &parentKeys)
{
    // A list that fits one statement is read directly. A longer one is split: 1200 keys are read
    // as 512, 512 and 176, and the rows are appended in that order.
    if (parentKeys.size() <= maxKeys())
        return read(run(Rows, parentKeys));
    // More keys than a statement takes: one statement for each share, the rows one after another.
    DataRowset all(m_level.name, m_fields);
    for (int from = 0; from < parentKeys.size(); from += maxKeys()) {
        DataRowset share = rows(parentKeys.mid(from, maxKeys()));
        for (DataRow &row : share.rows())
            all.append(std::move(row));
    }
    return all;
}

DataRowset LevelReader::firstRows(int limit)
{
    QSqlQuery &q = statement(First, 0);
    // Binds the single placeholder of the `First` statement's LIMIT.
    q.bindValue(0, limit);
    if (m_log)
        m_log->statement(q.lastQuery(), {limit});
    if (!q.exec())
        failed(q);
    return read(q);
}

DataRowset LevelReader::rowsWithKeys(const QVariantList &keys)
{
    // An empty key list returns no rows without running a query, since "IN ()" would not be valid
    // SQL.
    if (keys.isEmpty())
        return DataRowset(m_level.name, m_fields);
    // The first 512 keys are read here and the remainder recursively, so 1000 keys run as 512 and
    // then 488.
    DataRowset all = read(run(WithKeys, {}, keys.mid(0, maxKeys())));
    if (keys.size() > maxKeys()) {
        DataRowset rest = rowsWithKeys(keys.mid(maxKeys()));
        for (DataRow &row : rest.rows())
            all.append(std::move(row));
    }
    return all;
}

QVector<QVariant> LevelReader::rowKeys()
{
    // Returns the row-key column of the whole statement, in that statement's row order.
    QSqlQuery &q = run(Keys, {});
    QVector<QVariant> keys;
    ColumnReader reader(std::as_const(q));
    while (reader.next())
        keys.append(reader.value(0));
    q.finish();
    return keys;
}

void LevelReader::readEvery(const std::function<void(ColumnReader &)> &take)
{
    QSqlQuery &q = run(Every, {});
    ColumnReader reader(std::as_const(q));
    reader.bindColumns(); // a level read whole is read a row per call
    while (reader.next())
        take(reader);
    q.finish();
}

void LevelReader::countEvery(const std::function<void(ColumnReader &, int)> &take)
{
    QSqlQuery &q = run(CountEvery, {});
    ColumnReader reader(std::as_const(q));
    reader.bindColumns();
    // Column 1 is the COUNT(*) and column 0 is the relate value.
    while (reader.next())
        take(reader, int(reader.integer(1)));
    q.finish();
}
