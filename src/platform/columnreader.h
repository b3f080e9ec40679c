#pragma once
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVector>

// Reads the rows of an executed scrollable query straight from its ODBC statement. Qt's driver reads
// every column before the one asked for, converts each value on its own and keeps INTEGER columns in
// 32 bits; reading the statement directly is several times faster and keeps every integer whole.
// Values are typed by the column's declared type: integers (int, or qlonglong when larger), doubles,
// QDateTime / QDate / QTime for ISO date text, QByteArray for blobs, QString for the rest.
class ColumnReader {
public:
    explicit ColumnReader(QSqlQuery &&query);
    // Reads a query that its owner keeps, such as a statement prepared once and run again for each
    // key; the query must outlive the reader.
    explicit ColumnReader(const QSqlQuery &query);
    ColumnReader(const ColumnReader &) = delete;
    ColumnReader &operator=(const ColumnReader &) = delete;
    int columnCount() const { return m_kinds.size(); }
    // Positions on a row (0-based); false past the end or when the statement is gone.
    bool moveTo(int row);
    // A value of the row moved to.
    QVariant value(int column);
    // ISO "yyyy-MM-dd[( |T)HH:mm[:ss[.zzz]]]" as stored; invalid when the text is not one.
    static QDateTime parseIsoDateTime(QStringView text);

    enum class Kind { Text, Integer, Real, DateTime, Date, Time, Binary };
    static Kind kindOfDeclaredType(const QString &declared);

private:
    bool readText(int column, QString *text);
    void describeColumns();
    QSqlQuery m_owned; // keeps the statement alive when the reader owns it
    const QSqlQuery *m_query;
    void *m_statement = nullptr;
    QVector<Kind> m_kinds;
};
