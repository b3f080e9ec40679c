#include "rowsources.h"

#include "columnreader.h"
#include "dberror.h"
#include "keyedselect.h"
#include "recordset.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <charconv>
#include <climits>
#include <utility>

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
        m_kinds = m_reader->kinds();
        m_count = learnCount();
    }

    RowPage read(int first, int n) override
    {
        RowPage page(m_kinds, n);
        for (int i = 0; i < n; ++i) {
            if (!reader().moveTo(first + i))
                throw DbError(DbError::QueryFailed,
                              QStringLiteral("No se pudo leer la fila %1 de la lista.").arg(first + i + 1));
            page.take(i, *m_reader, 0);
        }
        return page;
    }

    QVector<QVariant> column(int first, int n, int column) override
    {
        QVector<QVariant> values(n);
        for (int i = 0; i < n; ++i)
            if (reader().moveTo(first + i))
                values[i] = m_reader->value(column);
        return values;
    }

    Page pageOf(int row) const override
    {
        constexpr int kRows = 64;
        Page page;
        page.number = row / kRows;
        page.first = page.number * kRows;
        page.size = std::max(0, std::min(kRows, m_count - page.first));
        return page;
    }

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

// The rows of one table that a query selects. Opening counts them and reads the first page with its
// rowids, which is what a screen shows; the rowids of all the rows, in the query's order, are read in one
// piece only when a row beyond the first page is wanted, and rows beyond it a page at a time by rowid.
class KeyedRows : public RowSource {
public:
    // About a screenful of rows; then pages as long as a read by rowid is worth.
    static constexpr int kFirstRows = Recordset::kFirstPageRows;
    static constexpr int kPageRows = 256;

    KeyedRows(Connection &connection, const KeyedSelect &shape, const QVariantList &params)
        : RowSource(connection), m_shape(shape), m_params(params), m_rowsSql(shape.rowsSql())
    {
        m_count = countOf(connection, shape, params);
        readFirstPage(connection);
        if (m_keys.size() < kFirstRows) {
            m_count = int(m_keys.size()); // all of them, whatever the count said a moment before
        } else if (m_count < kFirstRows) {
            // More rows than counted were stored in between: the count cannot be trusted.
            const QVector<qint64> first = m_keys;
            adoptKeys(readAllKeys());
            if (m_keys.mid(0, first.size()) != first)
                m_first = RowPage();
        }
    }

    int knownRows() const override { return int(m_keys.size()); }

    QVector<qint64> readAllKeys() override
    {
        ColumnReader reader(connection().query(m_shape.keysSql(), m_params));
        QByteArray text;
        if (!reader.next() || !reader.appendRaw(0, &text))
            return {};
        QVector<qint64> keys;
        keys.reserve(text.count(',') + 1);
        const char *at = text.constData();
        const char *const end = at + text.size();
        while (at < end) {
            qint64 key = 0;
            const std::from_chars_result r = std::from_chars(at, end, key);
            if (r.ec != std::errc() || (r.ptr < end && *r.ptr != ','))
                throw DbError(DbError::QueryFailed, QStringLiteral("La lista devolvió una clave ilegible."));
            keys.append(key);
            at = r.ptr + 1;
        }
        return keys;
    }

    void adoptKeys(const QVector<qint64> &keys) override
    {
        m_keys = keys;
        m_count = int(keys.size());
    }

    Page pageOf(int row) const override
    {
        Page page;
        if (row >= kFirstRows) {
            page.number = 1 + (row - kFirstRows) / kPageRows;
            page.first = kFirstRows + (page.number - 1) * kPageRows;
        }
        page.size = std::max(0, std::min(page.number == 0 ? kFirstRows : kPageRows, m_count - page.first));
        return page;
    }

    RowPage takeFirstPage() override { return std::exchange(m_first, RowPage()); }

    // A row deleted since the list was opened is not found: its values read as Null.
    RowPage read(int first, int n) override
    {
        RowPage page(m_kinds, n);
        if (!m_pages)
            m_pages = std::make_unique<PreparedRead>(connection(), m_rowsSql);
        const QHash<qint64, int> index = indexOfPage(first, n);
        ColumnReader &reader = m_pages->run(keyList(first, n));
        while (reader.next()) {
            const int i = index.value(reader.integer(0), -1);
            if (i >= 0)
                page.take(i, reader, 1);
        }
        return page;
    }

    void connectionClosing() override
    {
        m_pages.reset(); // its statement goes before the connection does
        RowSource::connectionClosing();
    }

    QVector<QVariant> column(int first, int n, int column) override
    {
        if (!m_shape.wholeRows())
            return RowSource::column(first, n, column);
        QVector<QVariant> values(n);
        const QHash<qint64, int> index = indexOfPage(first, n);
        ColumnReader reader(connection().query(m_shape.columnSql(m_names.value(column)), {keyList(first, n)}));
        while (reader.next()) {
            const int i = index.value(reader.integer(0), -1);
            if (i >= 0)
                values[i] = reader.value(1);
        }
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

private:
    static int countOf(Connection &connection, const KeyedSelect &shape, const QVariantList &params)
    {
        ColumnReader reader(connection.query(shape.countSql(), params));
        return reader.next() ? int(reader.integer(0)) : 0;
    }

    // The first rows with their rowids, in the query's order; the names and kinds of the columns with them.
    void readFirstPage(Connection &connection)
    {
        QSqlQuery query = connection.query(m_shape.firstRowsSql(kFirstRows), m_params);
        m_names = namesOf(query.record(), 1);
        ColumnReader reader(std::move(query));
        m_kinds = reader.kinds().mid(1);
        m_first = RowPage(m_kinds, kFirstRows);
        m_keys.reserve(kFirstRows);
        while (m_keys.size() < kFirstRows && reader.next()) {
            m_first.take(int(m_keys.size()), reader, 1);
            m_keys.append(reader.integer(0));
        }
        m_first.truncate(int(m_keys.size()));
    }

    // The rowids of rows [first, first + n) as the JSON array the by-rowid statements take.
    QString keyList(int first, int n) const
    {
        QString list;
        list.reserve(n * 8 + 2);
        list += QLatin1Char('[');
        for (int i = 0; i < n; ++i) {
            if (i > 0)
                list += QLatin1Char(',');
            list += QString::number(m_keys[first + i]);
        }
        list += QLatin1Char(']');
        return list;
    }

    // Where each rowid of rows [first, first + n) goes in the page (the database returns them in any order).
    QHash<qint64, int> indexOfPage(int first, int n) const
    {
        QHash<qint64, int> index;
        index.reserve(n);
        for (int i = 0; i < n; ++i)
            index.insert(m_keys[first + i], i);
        return index;
    }

    KeyedSelect m_shape;
    QVariantList m_params;
    QString m_rowsSql;
    QVector<qint64> m_keys; // the first page's, until all are read
    RowPage m_first;        // the first page, until the list takes it
    std::unique_ptr<PreparedRead> m_pages; // the by-rowid statement, prepared once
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
    const RowPage page = read(first, n);
    QVector<QVariant> values(n);
    for (int i = 0; i < n; ++i)
        values[i] = page.value(i, column);
    return values;
}

RowPage::RowPage(const QVector<ColumnReader::Kind> &kinds, int rows)
    : m_kinds(kinds), m_rows(rows), m_spans(rows * kinds.size())
{
    m_text.reserve(qsizetype(rows) * kinds.size() * 12); // most values are short: the page grows once or twice
}

void RowPage::truncate(int rows)
{
    if (rows >= m_rows)
        return;
    m_rows = std::max(0, rows);
    m_spans.resize(qsizetype(m_rows) * m_kinds.size());
}

void RowPage::take(int row, ColumnReader &reader, int firstColumn)
{
    Span *span = m_spans.data() + row * m_kinds.size();
    for (int c = 0; c < m_kinds.size(); ++c, ++span) {
        const qsizetype start = m_text.size();
        if (reader.appendRaw(c + firstColumn, &m_text))
            *span = {qint32(start), qint32(m_text.size() - start)};
        else
            *span = Span();
    }
}

QVariant RowPage::value(int row, int column) const
{
    if (row < 0 || row >= m_rows || column < 0 || column >= m_kinds.size())
        return QVariant();
    const Span &span = m_spans[row * m_kinds.size() + column];
    if (span.size < 0)
        return ColumnReader::nullOf(m_kinds[column]);
    return ColumnReader::fromRaw(m_kinds[column], m_text.constData() + span.start, span.size);
}

QVector<QVariant> RowPage::row(int row) const
{
    QVector<QVariant> values(m_kinds.size());
    for (int c = 0; c < values.size(); ++c)
        values[c] = value(row, c);
    return values;
}
