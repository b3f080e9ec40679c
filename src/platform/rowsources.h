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
    // Takes the current row of `reader`, its columns from `firstColumn` on, as row `row`. Rows never
    // taken read as Null.
    void take(int row, ColumnReader &reader, int firstColumn);
    QVariant value(int row, int column) const;
    QVector<QVariant> row(int row) const;

private:
    struct Span {
        qint32 start = 0;
        qint32 size = -1; // -1: Null
    };
    QVector<ColumnReader::Kind> m_kinds;
    int m_rows = 0;
    QByteArray m_text;
    QVector<Span> m_spans; // row by row, column by column
};

// Where the rows of an open recordset come from. Rows are numbered 0..count()-1 in the query's order;
// a source reads them on demand through its connection and stops reading when that connection closes.
class RowSource : public ConnectionUser {
public:
    // Runs the query: by keys when it is a SELECT over one table's rows (see KeyedSelect), else whole.
    static std::unique_ptr<RowSource> open(Connection &connection, const QString &sql, const QVariantList &params);

    virtual ~RowSource();
    int count() const { return m_count; }
    const QStringList &names() const { return m_names; }
    // Reads rows [first, first + n).
    virtual RowPage read(int first, int n) = 0;
    // Column `column` of rows [first, first + n), for a search that looks at one column of many rows.
    virtual QVector<QVariant> column(int first, int n, int column);
    // The table whose rowids name the rows, and a row's rowid; empty / false when rows are read whole.
    virtual QString keyTable() const { return QString(); }
    virtual bool rowid(int, qint64 *) const { return false; }
    // How many rows one read should cover.
    virtual int pageSize() const = 0;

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
