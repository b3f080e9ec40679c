#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// A SELECT whose rows are rows of one table, each named by that table's rowid. Such a list is opened
// by counting its rows and reading its first rows with their keys; the rest of its keys, in the query's
// order, are read when a row beyond those is wanted, and rows are read by key when they are shown: a list
// of 200,000 clients then holds 200,000 numbers, not 200,000 rows.
//
// Accepted: SELECT [ALL] items FROM table [[AS] alias] [WHERE ...] [ORDER BY ...], where each item is
// *, alias.*, a column or alias.column, optionally renamed, or a renamed (SELECT ...) of one value. Anything
// else (joins, grouping, DISTINCT, LIMIT, compound selects, other computed items, ORDER BY a result
// position or a renamed item) is read whole.
class KeyedSelect {
public:
    static std::optional<KeyedSelect> parse(const QString &sql);

    QString table() const { return m_table; }
    // The rowids in the query's order, rows that the order leaves level (or a query without ORDER BY) in
    // the order they were stored, as one text of numbers separated by commas (Null for no row); takes
    // the query's own parameters.
    QString keysSql() const;
    // The number of rows; takes the query's own parameters.
    QString countSql() const;
    // The rowid, then the query's columns, of the first `rows` rows in the order of keysSql(); takes the
    // query's own parameters.
    QString firstRowsSql(int rows) const;
    // For each rowid that the one parameter lists as a JSON array: its place in the array, then the query's
    // columns of its row (Null when there is no such row).
    QString rowsSql() const;
    // The rowid and one column of the table for the rows the JSON array lists (searching a long list
    // reads one column, not whole rows). Only when wholeRows().
    QString columnSql(const QString &column) const;
    // Every item is * or alias.*: the result's columns are the table's, by name.
    bool wholeRows() const { return m_wholeRows; }
    // The column that the query sorts by first, ascending (written plain or after the table's name or
    // alias, unquoted); empty when the first sort term is anything else.
    QString firstOrderColumn() const { return m_firstOrderColumn; }

private:
    QString inOrder(const QString &columns) const;
    QString m_items;     // the select list as written
    QString m_qualifiedItems; // the same with a plain * written alias.* (the keys are joined to the table)
    QString m_from;      // table and alias as written
    QString m_qualifier; // alias, else table
    QString m_table;     // unquoted
    QString m_tail;      // WHERE ... ORDER BY ... as written
    QString m_countTail; // the tail without its ORDER BY (kept when that holds a parameter)
    bool m_wholeRows = false;
    bool m_ordered = false; // the tail ends with ORDER BY
    QString m_firstOrderColumn;
};
