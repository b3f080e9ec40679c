#include "rowsources.h"

#include "columnreader.h"
#include "dberror.h"
#include "keyedselect.h"
#include "recordset.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVarLengthArray>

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
        m_reader->bindColumns();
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

// The rows of one table that a query selects. Opening counts them, which is all that a count shown to
// someone needs; the first page is read with the rowids of its rows when one of them is wanted, the
// rowids of all the rows in the query's order in one piece when a row beyond it is wanted, and the
// rows beyond it a page at a time by rowid.
class KeyedRows : public RowSource {
public:
    // About a screenful of rows; then pages as long as a read by rowid is worth.
    static constexpr int kFirstRows = Recordset::kFirstPageRows;
    static constexpr int kPageRows = 256;

    // The statement of the first page, prepared, when the query is one of a table of rowids: it tells the
    // names and kinds of the columns, and is run when the first page is wanted. None otherwise.
    static std::unique_ptr<PreparedRead> firstPage(Connection &connection, const KeyedSelect &shape)
    {
        std::unique_ptr<PreparedRead> first = PreparedRead::tryPrepare(connection, shape.firstRowsSql(kFirstRows));
        // A view's rowid (Null) comes from no table; a WITHOUT ROWID table has none to prepare.
        if (first && first->columns().baseTable(0).compare(shape.table(), Qt::CaseInsensitive) != 0)
            first.reset();
        return first;
    }

    KeyedRows(Connection &connection, const KeyedSelect &shape, const QVariantList &params,
              std::unique_ptr<PreparedRead> firstPage)
        : RowSource(connection), m_shape(shape), m_params(params), m_firstPage(std::move(firstPage))
    {
        m_names = m_firstPage->columns().names().mid(1);
        m_kinds = m_firstPage->columns().kinds().mid(1);
        PreparedRead count(connection, shape.countSql());
        ColumnReader &reader = count.run(params);
        m_count = reader.next() ? int(reader.integer(0)) : 0;
    }

    int knownRows() const override { return int(m_keys.size()); }
    int firstPageRows() const override { return kFirstRows; }

    RowPage readFirstPage(QVector<qint64> *keys) override
    {
        if (!m_firstPage)
            m_firstPage = std::make_unique<PreparedRead>(connection(), m_shape.firstRowsSql(kFirstRows));
        ColumnReader &reader = m_firstPage->run(m_params);
        reader.bindColumns();
        RowPage page(m_kinds, kFirstRows);
        keys->clear();
        while (keys->size() < kFirstRows && reader.next()) {
            page.take(int(keys->size()), reader, 1);
            keys->append(reader.integer(0));
        }
        m_firstPage.reset(); // read once; its end frees the database's read lock
        page.truncate(int(keys->size()));
        return page;
    }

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

    void adoptKeys(const QVector<qint64> &keys, int count) override
    {
        m_keys = keys;
        m_count = count;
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

    // A row deleted since the list was opened is not found: its values read as Null.
    RowPage read(int first, int n) override
    {
        RowPage page(m_kinds, n);
        if (!m_pages)
            m_pages = std::make_unique<PreparedRead>(connection(), m_shape.rowsSql());
        ColumnReader &reader = m_pages->run(keyList(first, n));
        reader.bindColumns(); // bound once: the statement is run again for every page
        while (reader.next()) {
            const qint64 place = reader.integer(0);
            if (place >= 0 && place < n)
                page.take(int(place), reader, 1);
        }
        return page;
    }

    void connectionClosing() override
    {
        m_firstPage.reset(); // their statements go before the connection does
        m_pages.reset();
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
    QVector<qint64> m_keys; // none, then the first page's, then all
    std::unique_ptr<PreparedRead> m_firstPage; // until the first page is read
    std::unique_ptr<PreparedRead> m_pages;     // the by-rowid statement, prepared once
};

} // namespace

std::unique_ptr<RowSource> RowSource::open(Connection &connection, const QString &sql, const QVariantList &params)
{
    if (const std::optional<KeyedSelect> shape = KeyedSelect::parse(sql))
        if (std::unique_ptr<PreparedRead> first = KeyedRows::firstPage(connection, *shape))
            return std::make_unique<KeyedRows>(connection, *shape, params, std::move(first));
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

RowPage RowSource::readFirstPage(QVector<qint64> *)
{
    return read(0, firstPageRows());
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
    m_text.resize(qsizetype(rows) * kinds.size() * 12); // most values are short: the page grows once or twice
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
    const int columns = m_kinds.size();
    QVarLengthArray<qsizetype, 64> ends(columns);
    qsizetype start = m_used;
    reader.readRaw(firstColumn, columns, m_text, &m_used, ends.data());
    Span *span = m_spans.data() + row * columns;
    for (int c = 0; c < columns; ++c, ++span) {
        if (ends[c] < 0) {
            *span = Span();
        } else {
            *span = {qint32(start), qint32(ends[c] - start)};
            start = ends[c];
        }
    }
}

QVector<QVariant> RowPage::row(int row) const
{
    QVector<QVariant> values(m_kinds.size());
    for (int c = 0; c < values.size(); ++c)
        values[c] = value(row, c);
    return values;
}
