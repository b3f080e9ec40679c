#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>
#include <memory>

#include "columnreader.h"
#include "connection.h"

// Rows as the driver gave them, held as their text and turned into values when they are read: a page
// of a list is one block of memory, not an object per value.
class RowPage {
public:
    RowPage() = default;
    RowPage(const QVector<ColumnReader::Kind> &kinds, int rows);
    int rows() const { return m_rows; }
    // Keeps the first `rows` rows only.
    void truncate(int rows);
    // Takes the current row of `reader`, its columns from `firstColumn` on, as row `row`. Rows never
    // taken read as Null.
    void take(int row, ColumnReader &reader, int firstColumn);
    QVariant value(int row, int column) const
    {
        if (uint(row) >= uint(m_rows) || uint(column) >= uint(m_kinds.size()))
            return QVariant();
        const Span &span = m_spans[row * m_kinds.size() + column];
        if (span.size < 0)
            return ColumnReader::nullOf(m_kinds[column]);
        return ColumnReader::fromRaw(m_kinds[column], m_text.constData() + span.start, span.size);
    }
    QVector<QVariant> row(int row) const;

private:
    struct Span {
        qint32 start = 0;
        qint32 size = -1; // -1: Null
    };
    QVector<ColumnReader::Kind> m_kinds;
    int m_rows = 0;
    QByteArray m_text;     // room for the values, used up to m_used
    qsizetype m_used = 0;
    QVector<Span> m_spans; // row by row, column by column
};

// Where the rows of an open recordset come from. Rows are numbered 0..count()-1 in the query's order;
// a source reads them on demand through its connection and stops reading when that connection closes.
//
// A source may name none of its rows at first (a list of one table's rows opens by counting them): its
// first page is read with its keys when a row of it is wanted (readFirstPage()), and the keys of every row
// when a row beyond is wanted (readAllKeys()); rows [knownRows(), count()) cannot be read until the list
// has given the source their keys (adoptKeys()).
class RowSource : public ConnectionUser {
public:
    // Runs the query: by keys when it is a SELECT over one table's rows (see KeyedSelect), else whole.
    static std::unique_ptr<RowSource> open(Connection &connection, const QString &sql, const QVariantList &params);

    virtual ~RowSource();
    int count() const { return m_count; }
    const QStringList &names() const { return m_names; }
    // Rows [0, knownRows()) can be read.
    virtual int knownRows() const { return m_count; }
    // The rows of a full first page (see pageOf()).
    virtual int firstPageRows() const { return pageOf(0).size; }
    // The first page as it is now, with the keys of its rows in `keys`, for a source that names none of
    // its rows yet; the source is left as it was.
    virtual RowPage readFirstPage(QVector<qint64> *keys);
    // The keys of every row in the query's order as they are now (one statement); the source is left
    // as it was.
    virtual QVector<qint64> readAllKeys() { return {}; }
    // Takes `keys` as the keys of its first rows, in that order, and `count` as its number of rows.
    virtual void adoptKeys(const QVector<qint64> &, int) {}

    // A page of rows: its number and the rows it covers.
    struct Page {
        int number = 0;
        int first = 0;
        int size = 0;
    };
    virtual Page pageOf(int row) const = 0;
    // Reads rows [first, first + n).
    virtual RowPage read(int first, int n) = 0;
    // Column `column` of rows [first, first + n), for a search that looks at one column of many rows.
    virtual QVector<QVariant> column(int first, int n, int column);
    // The table whose rowids name the rows, and a row's rowid; empty / false when rows are read whole.
    virtual QString keyTable() const { return QString(); }
    virtual bool rowid(int, qint64 *) const { return false; }

    void connectionClosing() override;

protected:
    explicit RowSource(Connection &connection);
    Connection &connection() const; // throws DbError 3704 once the connection closed
    int m_count = 0;
    QStringList m_names;
    QVector<ColumnReader::Kind> m_kinds;

private:
    Connection *m_connection;
};
