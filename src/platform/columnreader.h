#pragma once
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

// Reads the rows of an executed query straight from its ODBC statement. Qt's driver reads every column
// before the one asked for, converts each value on its own and keeps INTEGER columns in 32 bits;
// reading the statement directly is several times faster and keeps every integer whole.
// Values are typed by the column's declared type: integers (int, or qlonglong when larger), doubles,
// QDateTime / QDate / QTime for ISO date text, QByteArray for blobs, QString for the rest.
class ColumnReader {
public:
    explicit ColumnReader(QSqlQuery &&query);
    // Reads a query that its owner keeps, such as a statement prepared once and run again for each
    // key; the query must outlive the reader.
    explicit ColumnReader(const QSqlQuery &query);
    // Reads an executed statement that someone else keeps (a PreparedRead).
    explicit ColumnReader(void *statement);
    ~ColumnReader();
    ColumnReader(const ColumnReader &) = delete;
    ColumnReader &operator=(const ColumnReader &) = delete;
    int columnCount() const { return m_kinds.size(); }
    // The names of the columns as the statement gives them.
    const QStringList &names() const { return m_names; }
    // The table that a column comes from as it is stored, empty for a computed column or a view's.
    QString baseTable(int column) const;
    // Positions on a row (0-based); false past the end or when the statement is gone.
    bool moveTo(int row);
    // Positions on the next row; false past the end.
    bool next();
    // Has the driver write every column of each row it fetches from then on into room of the reader's
    // own, in one call per row instead of one per value: for a reader of whole rows. A value longer than
    // its room is read apart. Call it before the first move.
    void bindColumns();
    // A value of the row moved to.
    QVariant value(int column);
    // The raw value of a column of the row moved to, appended to `to`: the driver's text (UTF-8), or
    // the bytes of a binary column. False, with nothing appended, for Null.
    bool appendRaw(int column, QByteArray *to);
    // The same written into `to` from `at` on, `to` taken as room (grown as needed, its size never
    // shrunk): the end of the value in `to`, or -1 for Null.
    qsizetype readRaw(int column, QByteArray &to, qsizetype at);
    // The same for `count` columns from `first` on, one after another from *used on: ends[i] is the end
    // of the i-th value or -1, and *used the end of the last one.
    void readRaw(int first, int count, QByteArray &to, qsizetype *used, qsizetype *ends);
    // A whole number of the row moved to, read as one (0 for Null).
    qint64 integer(int column);
    // The same for a value that is a whole number, into *n: false for Null or any other value, which
    // value() then reads (its column's kind need not be Integer, but only then is this quicker).
    bool wholeNumber(int column, qint64 *n);

    enum class Kind { Text, Integer, Real, DateTime, Date, Time, Binary };
    static Kind kindOfDeclaredType(const QString &declared);
    const QVector<Kind> &kinds() const { return m_kinds; }
    // A raw value as a value of its column's kind; the Null of that kind.
    static QVariant fromRaw(Kind kind, const char *data, int size);
    static QVariant nullOf(Kind kind);

private:
    struct BoundRow;
    void readColumns(void *statement);
    qsizetype copyBound(int column, char *to) const;
    bool driverInteger(int column, qint64 *n);
    qsizetype finishRaw(int column, bool binary, QByteArray &to, qsizetype at, short result, long indicator);
    qsizetype readRest(int column, bool binary, qint64 rest, QByteArray &to, qsizetype at);
    QSqlQuery m_owned; // keeps the statement alive when the reader owns it
    void *m_statement = nullptr;
    QVector<Kind> m_kinds;
    QStringList m_names;
    QByteArray m_text; // room reused for every value read
    std::unique_ptr<BoundRow> m_bound; // the room of bindColumns()
};
