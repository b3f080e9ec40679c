#include "rowsources.h"

#include "columnreader.h"
#include "dberror.h"
#include "keyedselect.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

#include <climits>

namespace {

QStringList namesOf(const QSqlRecord &record, int from)
{
    QStringList names;
    for (int c = from; c < record.count(); ++c)
        names.append(record.fieldName(c));
    return names;
}

// Any result, held whole by the driver in a scrollable statement; rows are read from it on demand.
class StaticRows : public RowSource {
public:
    StaticRows(Connection &connection, const QString &sql, const QVariantList &params) : RowSource(connection)
    {
        QSqlQuery query = connection.query(sql, params);
        m_names = namesOf(query.record(), 0);
        m_reader = std::make_unique<ColumnReader>(std::move(query));
        m_count = learnCount();
    }

    void read(int first, int n, const Take &take) override
    {
        for (int r = first; r < first + n; ++r) {
            QVector<QVariant> row(m_names.size());
            if (!reader().moveTo(r))
                throw DbError(DbError::QueryFailed, QStringLiteral("No se pudo leer la fila %1 de la lista.").arg(r + 1));
            for (int c = 0; c < row.size(); ++c)
                row[c] = m_reader->value(c);
            take(r, std::move(row));
        }
    }

    QVector<QVariant> column(int first, int n, int column) override
    {
        QVector<QVariant> values(n);
        for (int i = 0; i < n; ++i)
            if (reader().moveTo(first + i))
                values[i] = m_reader->value(column);
        return values;
    }

    int pageSize() const override { return 64; }

    void connectionClosing() override
    {
        m_reader.reset(); // its statement goes before the connection does
        RowSource::connectionClosing();
    }

private:
    ColumnReader &reader()
    {
        connection(); // throws once it closed
        return *m_reader;
    }

    // The driver reports neither the row count nor the row number after a move to the last row, so
    // find the end by probing absolute positions (a few dozen cheap moves for any size).
    int learnCount()
    {
        if (!m_reader->moveTo(0))
            return 0;
        int low = 0, high = 1; // row `low` exists
        while (m_reader->moveTo(high)) {
            low = high;
            if (high > (INT_MAX >> 1)) {
                high = INT_MAX;
                break;
            }
            high *= 2;
        }
        while (high - low > 1) {
            const int mid = low + (high - low) / 2;
            if (m_reader->moveTo(mid))
                low = mid;
            else
                high = mid;
        }
        return low + 1;
    }

    std::unique_ptr<ColumnReader> m_reader;
};

// The rows of one table that a query selects: their rowids in the query's order are read at once, the
// rows themselves a page at a time by rowid.
class KeyedRows : public RowSource {
public:
    KeyedRows(Connection &connection, const KeyedSelect &shape, const QVariantList &params)
        : RowSource(connection), m_shape(shape), m_rowsSql(shape.rowsSql())
    {
        ColumnReader keys(connection.query(shape.keysSql(), params));
        while (keys.next())
            m_keys.append(keys.integer(0));
        m_keys.squeeze();
        m_count = m_keys.size();
        m_names = namesOf(connection.query(m_rowsSql, {QStringLiteral("[]")}).record(), 1);
    }

    void read(int first, int n, const Take &take) override
    {
        QVector<QVector<QVariant>> rows(n);
        readPage(m_rowsSql, first, n, [&](int i, ColumnReader &reader) {
            QVector<QVariant> row(m_names.size());
            for (int c = 0; c < row.size(); ++c)
                row[c] = reader.value(c + 1);
            rows[i] = std::move(row);
        });
        for (int i = 0; i < n; ++i) {
            if (rows[i].isEmpty()) // deleted since the list was opened: its values read as Null
                rows[i].resize(m_names.size());
            take(first + i, std::move(rows[i]));
        }
    }

    QVector<QVariant> column(int first, int n, int column) override
    {
        if (!m_shape.wholeRows())
            return RowSource::column(first, n, column);
        QVector<QVariant> values(n);
        readPage(m_shape.columnSql(m_names.value(column)), first, n,
                 [&](int i, ColumnReader &reader) { values[i] = reader.value(1); });
        return values;
    }

    QString keyTable() const override { return m_shape.table(); }

    bool rowid(int row, qint64 *id) const override
    {
        if (row < 0 || row >= m_keys.size())
            return false;
        *id = m_keys[row];
        return true;
    }

    int pageSize() const override { return 256; }

private:
    // Runs a by-rowid statement for rows [first, first + n) and hands each row read to `each` with its
    // index in the page.
    void readPage(const QString &sql, int first, int n, const std::function<void(int, ColumnReader &)> &each)
    {
        QString list;
        list.reserve(n * 8 + 2);
        list += QLatin1Char('[');
        QHash<qint64, int> index;
        index.reserve(n);
        for (int i = 0; i < n; ++i) {
            if (i > 0)
                list += QLatin1Char(',');
            list += QString::number(m_keys[first + i]);
            index.insert(m_keys[first + i], i);
        }
        list += QLatin1Char(']');
        ColumnReader reader(connection().query(sql, {list}));
        while (reader.next()) {
            const int i = index.value(reader.integer(0), -1);
            if (i >= 0)
                each(i, reader);
        }
    }

    KeyedSelect m_shape;
    QString m_rowsSql;
    QVector<qint64> m_keys;
};

// Only a table of its own rowids (not a view, not WITHOUT ROWID) can be read by keys.
bool isRowidTable(Connection &connection, const QString &table)
{
    const QVariant sql = connection.scalar(
        QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE "
                       "UNION ALL SELECT sql FROM sqlite_temp_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
        {table, table});
    return sql.isValid() && !sql.isNull()
           && !sql.toString().simplified().contains(QLatin1String("WITHOUT ROWID"), Qt::CaseInsensitive);
}

} // namespace

std::unique_ptr<RowSource> RowSource::open(Connection &connection, const QString &sql, const QVariantList &params)
{
    const std::optional<KeyedSelect> shape = KeyedSelect::parse(sql);
    if (shape && isRowidTable(connection, shape->table()))
        return std::make_unique<KeyedRows>(connection, *shape, params);
    return std::make_unique<StaticRows>(connection, sql, params);
}

RowSource::RowSource(Connection &connection) : m_connection(&connection)
{
    connection.addUser(this);
}

RowSource::~RowSource()
{
    if (m_connection)
        m_connection->removeUser(this);
}

Connection &RowSource::connection() const
{
    if (!m_connection || !m_connection->isOpen())
        throw DbError(DbError::NotOpen, QStringLiteral("La conexión con la base de datos se cerró: vuelva a leer la lista."));
    return *m_connection;
}

void RowSource::connectionClosing()
{
    m_connection = nullptr;
}

QVector<QVariant> RowSource::column(int first, int n, int column)
{
    QVector<QVariant> values(n);
    read(first, n, [&](int row, QVector<QVariant> &&rowValues) { values[row - first] = rowValues.value(column); });
    return values;
}
