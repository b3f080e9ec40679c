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
#include <vector>

#include "recordset.h"
#include "rowsources.h"

// Which row stands at each position of a list: a row of its source (>= 0) or one of the list's own,
// -(index + 1). Until the list changes it, the source's own order, held without a vector as long as the
// list (a list of 400,000 rows that no one writes to holds no 400,000 numbers).
class RowOrder {
public:
    explicit RowOrder(int rows = 0) : m_plain(rows) {}
    int size() const { return m_plain >= 0 ? m_plain : int(m_order.size()); }
    int operator[](int row) const { return m_plain >= 0 ? row : m_order[row]; }
    bool isPlain() const { return m_plain >= 0; }
    void setPlain(int rows);
    void assign(QVector<int> order);
    void set(int row, int where);
    void append(int where);
    void remove(int row);
    int indexOf(int where) const;
    QVector<int> mid(int from, int n = -1) const;

private:
    void spell();
    int m_plain; // >= 0: row r is the source's row r, for so many rows; -1: m_order says
    QVector<int> m_order;
};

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

    int count() const { return m_order.size(); }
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
    // Names every row, the count then final, as nameAll() does; a short list reads its first page instead.
    void nameEvery();
    // Names every row to the end: the first page of a list no longer than that, else every key (rows
    // added through the list at its end need none, but the rows before them may have changed).
    void nameToEnd();

    // A row that went away while the keys were read reads as Null.
    QVariant value(int row, int column)
    {
        if (row >= 0 && row < count()) { // a list is mostly read row after row, from the page read last
            const int where = m_order[row];
            if (where >= m_last.first && where < m_last.end)
                return m_last.rows->value(where - m_last.first, column);
        }
        return valueRead(row, column);
    }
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
    struct HeldPage {
        int number;
        RowPage rows;
    };
    struct LocalRow {
        QVector<QVariant> values;
        std::optional<qint64> rowid;
        bool appended = false; // added through the list, not written over a row it read
    };

    QVariant valueRead(int row, int column);
    bool unnamed(int row) const { return m_order[row] >= m_source->knownRows(); }
    qint64 keyOf(int sourceRow) const;
    void nameFirstPage();
    void reconcile(const QVector<qint64> &fresh);
    bool extend(const QVector<qint64> &fresh, Recordset::Renumbering *change);
    void rebuild(const QVector<qint64> &fresh);
    QSet<qint64> keysHeldHere() const;
    void keepAsRead(int row);

    const RowPage &pageOf(int sourceRow, int *index);
    void dropPages();
    const HeldPage *findPage(int number) const;
    void hold(int number, RowPage rows);
    void pin(int row);
    std::optional<QVariant> held(int row, int column) const;

    std::unique_ptr<RowSource> m_source;
    mutable QHash<QString, int> m_indexByName; // lower-case name -> first column of that name
    RowOrder m_order;
    QVector<LocalRow> m_local;
    QSet<qint64> m_removedKeys;        // rows removed through the list
    int m_current = -1;
    std::function<void(const Recordset::Renumbering &)> m_listener;

    // A screenful or two of pages: scrolling through a long list keeps a bounded memory.
    static constexpr int kCachedRows = 2048;
    std::vector<HeldPage> m_pages; // least recently used first
    int m_pinnedPage = -1;         // the current row's page is never dropped
    // The page last looked at, found again without a search (a list is mostly read row after row).
    struct LastPage {
        int first = 0;
        int end = 0; // one past its last source row
        const RowPage *rows = nullptr;
    } m_last;

    // One column of many rows for a search, read a long stretch at a time without caching whole rows.
    static constexpr int kSearchStretch = 4096;
    struct Stretch {
        int column = -1;
        int first = 0;
        QVector<QVariant> values;
    } m_stretch;
};
