#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

class Connection;
class RecordsetRows;

// A read-only result of a SELECT, in the manner of a client-side recordset: RecordCount is known once
// it is open, the current row moves freely, and values are read on demand, a page at a time, so that a
// large list opens at once and holds little. A SELECT over one table's rows is opened by its count and
// its first page; it reads all its keys (not its rows) the first time a row beyond that page is wanted,
// and each further page by key (a row shows its values as they are when its page is read). Any other
// result is held whole by the driver. The current row keeps the values it was read with while it is
// current.
//
// When the keys, read after the count, show that another desk added or deleted rows meanwhile, the list
// follows them: RecordCount becomes their number, the current row stays the same row, and the listener
// given to onRenumbered() hears how the rows moved.
class Recordset {
public:
    enum State { adStateClosed = 0, adStateOpen = 1 };
    enum Position { adPosUnknown = -1, adPosBOF = -2, adPosEOF = -3 };
    // The rows that opening a list of one table's rows reads: about a screenful.
    static constexpr int kFirstPageRows = 30;

    // How the rows moved: rows [first, first + removed) gave way to `inserted` rows, all others keeping
    // their place (rows beyond the first page, which no one had seen, were more or fewer); or, `reordered`,
    // any row may stand elsewhere now.
    struct Renumbering {
        int first = 0;
        int removed = 0;
        int inserted = 0;
        bool reordered = false;
    };

    Recordset();
    ~Recordset();
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    // Runs the query; on success the first row is current (or BOF and EOF when there is none).
    // Throws DbError on failure and stays closed.
    void open(Connection &connection, const QString &sql, const QVariantList &params = {});
    void close();
    int State() const;
    bool isOpen() const { return State() == adStateOpen; }
    QString Source() const { return m_sql; }

    int RecordCount() const;
    // 1-based position of the current row, or adPosBOF / adPosEOF / adPosUnknown (closed).
    int AbsolutePosition() const;
    void setAbsolutePosition(int position);
    bool isBOF() const;
    bool isEOF() const;
    bool hasCurrentRow() const { return !isBOF() && !isEOF(); }
    void MoveFirst();
    void MoveLast();
    void MoveNext();     // past the last row gives EOF
    void MovePrevious(); // before the first row gives BOF

    // Columns. Names are compared without regard to case; where a join repeats a name, the first wins.
    int fieldCount() const;
    QString fieldName(int column) const;
    QStringList fieldNames() const;
    int fieldIndex(const QString &name) const; // -1 when there is none
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }

    // Values of the current row. Throw DbError 3021 with no current row, 3265 for an unknown name.
    QVariant value(const QString &name) const;
    QVariant value(int column) const;
    // Any row, by 0-based row index (for grids and lists).
    QVariant valueAt(int row, int column) const;
    QVector<QVariant> rowAt(int row) const;
    // The same value read on its own when its page is not held: a search that looks at a few rows far
    // apart (halving a sorted list) reads those rows, not their pages.
    QVariant probeAt(int row, int column) const;

    // Searches forward from the current row (skipping `skip` rows first) for the first row that meets
    // a criterion such as "APELLIDO >= 'Go'" or "CODIGO = 'C12'": field, operator (=, <>, <, >, <=, >=,
    // LIKE with * or % wildcards) and a value. Everything between the first and the last quote is the value,
    // so a quote inside it is an ordinary character. Text compares without regard to case; numbers as
    // numbers. Not found: EOF. Returns whether a row was found.
    bool Find(const QString &criterion, int skip = 0);
    // The same without a criterion to parse.
    bool find(const QString &field, const QString &op, const QVariant &value, int skip = 0);

    // 0-based index of the current row (valid only with a current row).
    int currentRow() const;
    void setCurrentRow(int row); // clamps to BOF/EOF

    // Reads the rest of the keys now (nothing when every row is named): a reader of every row, or a
    // search that halves the list, wants its final count first. The list may be renumbered.
    void readAllKeys() const;
    void onRenumbered(std::function<void(const Renumbering &)> listener);
    // The row whose rowid is `rowid`, -1 when none (reads every key).
    int rowWithRowid(qint64 rowid) const;

    // The table whose rows the result lists, when they are named by its rowids (else empty), and the
    // rowid of a row when it is known.
    QString keyTable() const;
    std::optional<qint64> rowidAt(int row) const;

    // Used by the data control to keep the result in step with what it wrote.
    void replaceRow(int row, const QVector<QVariant> &values, std::optional<qint64> rowid = std::nullopt);
    int appendRow(const QVector<QVariant> &values); // returns its index
    void removeRow(int row);

private:
    // Throws for a closed list. Inline: every value read asks for the rows first.
    RecordsetRows &rows() const
    {
        if (!m_rows)
            throwClosed();
        return *m_rows;
    }
    [[noreturn]] static void throwClosed();
    // Throws for a closed list or a row it lacks; false for a column it lacks.
    bool hasValueAt(int row, int column) const;
    std::unique_ptr<RecordsetRows> m_rows;
    QString m_sql;
};
