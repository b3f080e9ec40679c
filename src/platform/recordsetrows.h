#pragma once
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

#include "recordset.h"
#include "rowsources.h"

// The rows of an open recordset in their order, and its current row: the source's rows, read a page at a
// time when they are wanted (a bounded number of pages kept), and the rows that the data control wrote,
// kept here in their place.
//
// A source that names only its first rows (a list opened by its count and its first page) is asked for all
// its keys the first time a row beyond them is wanted. Another desk may have added or deleted rows since
// the count: the rows then follow the keys, and the count with them. Rows written or deleted through this
// list stay as they are, and the current row stays the same row (kept with the values it showed when
// another desk deleted it); the listener hears how the rows moved.
class RecordsetRows {
public:
    explicit RecordsetRows(std::unique_ptr<RowSource> source);
    ~RecordsetRows();
    RecordsetRows(const RecordsetRows &) = delete;
    RecordsetRows &operator=(const RecordsetRows &) = delete;

    int count() const { return int(m_order.size()); }
    const QStringList &names() const { return m_source->names(); }
    int fieldIndex(const QString &name) const; // -1 when there is none
    QString keyTable() const { return m_source->keyTable(); }

    // -1 before the first row, count() past the last.
    int current() const { return m_current; }
    // Makes `row` current, clamped to before the first row or past the last.
    void setCurrent(int row);
    // Makes current the row `step` rows from the current one, as the rows stand once every row on the way
    // is named.
    void moveBy(int step);

    // When `row` is a row not named yet, reads every key first; false when no row `row` remains then.
    bool name(int row);
    void nameAll();

    // A row that went away while the keys were read reads as Null.
    QVariant value(int row, int column);
    QVector<QVariant> row(int row);
    std::optional<qint64> rowid(int row);
    // The value read on its own when its page is not held (a search that looks at a few rows far apart).
    QVariant probe(int row, int column);
    // The value read with a long stretch of its column (a search row after row).
    QVariant peek(int row, int column);
    void forgetStretch() { m_stretch = {}; }
    int rowWithRowid(qint64 rowid);

    void replace(int row, const QVector<QVariant> &values, std::optional<qint64> rowid);
    int append(const QVector<QVariant> &values);
    void remove(int row);

    void setListener(std::function<void(const Recordset::Renumbering &)> listener) { m_listener = std::move(listener); }

private:
    struct LocalRow {
        QVector<QVariant> values;
        std::optional<qint64> rowid;
        bool appended = false; // added through the list, not written over a row it read
    };

    bool unnamed(int row) const { return m_order[row] >= m_source->knownRows(); }
    qint64 keyOf(int sourceRow) const;
    void reconcile(const QVector<qint64> &fresh);
    bool extend(const QVector<qint64> &fresh, Recordset::Renumbering *change);
    void rebuild(const QVector<qint64> &fresh);
    QSet<qint64> keysHeldHere() const;
    void keepAsRead(int row);

    const RowPage &pageOf(int sourceRow, int *index);
    void dropOldPages(int incoming);
    void dropPages();
    void pin(int row);
    std::optional<QVariant> held(int row, int column) const;

    std::unique_ptr<RowSource> m_source;
    QHash<QString, int> m_indexByName; // lower-case name -> first column of that name
    QVector<int> m_order;              // row -> source row (>= 0) or -(local index + 1)
    QVector<LocalRow> m_local;
    QSet<qint64> m_removedKeys;        // rows removed through the list
    int m_current = -1;
    std::function<void(const Recordset::Renumbering &)> m_listener;

    // A screenful or two of pages: scrolling through a long list keeps a bounded memory.
    static constexpr int kCachedRows = 2048;
    QHash<int, RowPage> m_pages; // page number -> its rows
    QVector<int> m_recentPages;  // least recently used first
    int m_pinnedPage = -1;       // the current row's page is never dropped
    // The page last looked at, found again without a search (a list is mostly read row after row).
    int m_lastPage = -1;
    const RowPage *m_lastRows = nullptr;

    // One column of many rows for a search, read a long stretch at a time without caching whole rows.
    static constexpr int kSearchStretch = 4096;
    struct Stretch {
        int column = -1;
        int first = 0;
        QVector<QVariant> values;
    } m_stretch;
};
