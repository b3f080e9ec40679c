#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>
#include <functional>
#include <memory>

#include "connection.h"

// Where the rows of an open recordset come from. Rows are numbered 0..count()-1 in the query's order;
// a source reads them on demand through its connection and stops reading when that connection closes.
class RowSource : public ConnectionUser {
public:
    // Runs the query: by keys when it is a SELECT over one table's rows (see KeyedSelect), else whole.
    static std::unique_ptr<RowSource> open(Connection &connection, const QString &sql, const QVariantList &params);

    virtual ~RowSource();
    int count() const { return m_count; }
    const QStringList &names() const { return m_names; }
    // Reads rows [first, first + n): `take(row, values)` for each, in order.
    using Take = std::function<void(int row, QVector<QVariant> &&values)>;
    virtual void read(int first, int n, const Take &take) = 0;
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

private:
    Connection *m_connection;
};
