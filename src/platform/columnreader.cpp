#include "columnreader.h"

#include <QDateTime>
#include <QSqlResult>

#include "values.h"

#include <sql.h>
#include <sqlext.h>

#include <charconv>
#include <climits>

namespace {

SQLHSTMT statementOf(const QSqlQuery &query)
{
    const QVariant v = query.result() ? query.result()->handle() : QVariant();
    if (!v.isValid() || v.metaType().sizeOf() != sizeof(SQLHANDLE))
        return nullptr;
    return *static_cast<SQLHANDLE const *>(v.constData());
}

// The type a column was declared with, as the driver reports it ("INTEGER", "LONG", "VARCHAR"...).
QString declaredTypeName(SQLHSTMT statement, int column)
{
    SQLWCHAR name[256] = {0};
    SQLSMALLINT bytes = 0;
    if (!statement
        || !SQL_SUCCEEDED(SQLColAttributeW(statement, SQLUSMALLINT(column + 1), SQL_DESC_TYPE_NAME, name,
                                           SQLSMALLINT(sizeof name), &bytes, nullptr)))
        return QString();
    const int length = qBound(0, int(bytes / sizeof(SQLWCHAR)), int(sizeof name / sizeof(SQLWCHAR)) - 1);
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(name), length);
}

// What a column holds, by the type the driver reports for it (as Qt's own ODBC driver maps them), and
// by its declared type where the driver reports text for Access-style declarations (LONG, YESNO...).
ColumnReader::Kind kindOfColumn(SQLHSTMT statement, int column)
{
    SQLSMALLINT type = SQL_UNKNOWN_TYPE;
    SQLULEN size = 0;
    SQLSMALLINT decimals = 0, nullable = 0;
    if (!SQL_SUCCEEDED(SQLDescribeColW(statement, SQLUSMALLINT(column + 1), nullptr, 0, nullptr, &type, &size,
                                       &decimals, &nullable)))
        return ColumnReader::Kind::Text;
    switch (type) {
    case SQL_SMALLINT: case SQL_INTEGER: case SQL_BIT: case SQL_TINYINT: case SQL_BIGINT:
        return ColumnReader::Kind::Integer;
    case SQL_DECIMAL: case SQL_NUMERIC: case SQL_REAL: case SQL_FLOAT: case SQL_DOUBLE:
        return ColumnReader::Kind::Real;
    case SQL_TIMESTAMP: case SQL_TYPE_TIMESTAMP:
        return ColumnReader::Kind::DateTime;
    case SQL_DATE: case SQL_TYPE_DATE:
        return ColumnReader::Kind::Date;
    case SQL_TIME: case SQL_TYPE_TIME:
        return ColumnReader::Kind::Time;
    case SQL_CHAR: case SQL_VARCHAR: case SQL_LONGVARCHAR: case SQL_WCHAR: case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR: case SQL_GUID:
        return ColumnReader::kindOfDeclaredType(declaredTypeName(statement, column));
    default:
        return ColumnReader::Kind::Binary;
    }
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A whole number or a decimal number written as the database writes it (a point, no grouping).
template <class T> bool parseNumber(const char *begin, const char *end, T *out)
{
    while (begin < end && isBlank(*begin))
        ++begin;
    while (end > begin && isBlank(end[-1]))
        --end;
    if (begin < end && *begin == '+')
        ++begin;
    const std::from_chars_result r = std::from_chars(begin, end, *out);
    return begin < end && r.ec == std::errc() && r.ptr == end;
}

}

QVariant ColumnReader::nullOf(Kind kind)
{
    switch (kind) {
    case Kind::Integer: return QVariant(QMetaType::fromType<int>());
    case Kind::Real: return QVariant(QMetaType::fromType<double>());
    case Kind::DateTime: return QVariant(QMetaType::fromType<QDateTime>());
    case Kind::Date: return QVariant(QMetaType::fromType<QDate>());
    case Kind::Time: return QVariant(QMetaType::fromType<QTime>());
    case Kind::Binary: return QVariant(QMetaType::fromType<QByteArray>());
    case Kind::Text: break;
    }
    return QVariant();
}

ColumnReader::Kind ColumnReader::kindOfDeclaredType(const QString &declared)
{
    const QString t = declared.toUpper();
    const auto has = [&t](const char *word) { return t.contains(QLatin1String(word)); };
    if (has("CHAR") || has("TEXT") || has("MEMO") || has("CLOB"))
        return Kind::Text;
    if (has("INT") || has("LONG") || has("COUNTER") || has("BIT") || has("BOOL") || has("YESNO")
        || has("LOGICAL") || t == QLatin1String("BYTE"))
        return Kind::Integer;
    if (has("REAL") || has("FLOA") || has("DOUB") || has("CURRENCY") || has("MONEY") || has("NUMERIC")
        || has("DECIMAL") || has("SINGLE") || has("NUMBER"))
        return Kind::Real;
    if (has("DATE") || has("TIME"))
        return Kind::DateTime;
    return Kind::Text;
}

ColumnReader::ColumnReader(QSqlQuery &&query) : m_owned(std::move(query))
{
    readColumns(statementOf(m_owned));
}

ColumnReader::ColumnReader(const QSqlQuery &query)
{
    readColumns(statementOf(query));
}

ColumnReader::ColumnReader(void *statement)
{
    readColumns(statement);
}

void ColumnReader::readColumns(void *statement)
{
    m_statement = statement;
    SQLSMALLINT columns = 0;
    if (!statement || !SQL_SUCCEEDED(SQLNumResultCols(statement, &columns)))
        return;
    for (int c = 0; c < columns; ++c)
        m_kinds.append(kindOfColumn(statement, c));
}

bool ColumnReader::moveTo(int row)
{
    if (!m_statement || row < 0)
        return false;
    return SQL_SUCCEEDED(SQLFetchScroll(m_statement, SQL_FETCH_ABSOLUTE, SQLLEN(row) + 1));
}

bool ColumnReader::next()
{
    if (!m_statement)
        return false;
    return SQL_SUCCEEDED(SQLFetch(m_statement));
}

qint64 ColumnReader::integer(int column)
{
    SQLBIGINT n = 0;
    SQLLEN indicator = 0;
    if (!m_statement || !SQL_SUCCEEDED(SQLGetData(m_statement, SQLUSMALLINT(column + 1), SQL_C_SBIGINT, &n,
                                                  sizeof n, &indicator))
        || indicator == SQL_NULL_DATA)
        return 0;
    return n;
}

// Reads the column in pieces into `to`: the driver's text (UTF-8), or the bytes of a binary column.
bool ColumnReader::appendRaw(int column, QByteArray *to)
{
    if (column < 0 || column >= m_kinds.size() || !m_statement)
        return false;
    const bool binary = m_kinds[column] == Kind::Binary;
    // A small buffer for text: the driver pads all of it with zeros on every read.
    char buffer[256];
    const int capacity = binary ? int(sizeof buffer) : int(sizeof buffer) - 1;
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN r = SQLGetData(m_statement, SQLUSMALLINT(column + 1), binary ? SQL_C_BINARY : SQL_C_CHAR,
                                       buffer, sizeof buffer, &indicator);
        if (r == SQL_NO_DATA)
            return true;
        if (!SQL_SUCCEEDED(r) || indicator == SQL_NULL_DATA)
            return false;
        const bool truncated = r == SQL_SUCCESS_WITH_INFO && (indicator == SQL_NO_TOTAL || indicator > capacity);
        to->append(buffer, truncated ? capacity : int(indicator));
        if (!truncated)
            return true;
        if (indicator != SQL_NO_TOTAL)
            return appendRest(column, binary, indicator - capacity, to);
    }
}

// The rest of a long value whose length the driver told, read in one piece straight into `to`.
bool ColumnReader::appendRest(int column, bool binary, qint64 rest, QByteArray *to)
{
    const qsizetype start = to->size();
    const qsizetype room = rest + (binary ? 0 : 1); // text ends with a zero the driver writes
    to->resize(start + room);
    SQLLEN indicator = 0;
    const SQLRETURN r = SQLGetData(m_statement, SQLUSMALLINT(column + 1), binary ? SQL_C_BINARY : SQL_C_CHAR,
                                   to->data() + start, SQLLEN(room), &indicator);
    if (!SQL_SUCCEEDED(r) || indicator == SQL_NULL_DATA || indicator == SQL_NO_TOTAL || indicator > rest) {
        to->resize(start);
        return false;
    }
    to->resize(start + indicator);
    return true;
}

QVariant ColumnReader::value(int column)
{
    if (column < 0 || column >= m_kinds.size() || !m_statement)
        return QVariant();
    m_text.clear();
    if (!appendRaw(column, &m_text))
        return nullOf(m_kinds[column]);
    return fromRaw(m_kinds[column], m_text.constData(), m_text.size());
}

QVariant ColumnReader::fromRaw(Kind kind, const char *data, int size)
{
    const char *end = data + size;
    switch (kind) {
    case Kind::Binary:
        return QByteArray(data, size);
    case Kind::Integer: {
        qlonglong n = 0;
        if (parseNumber(data, end, &n))
            return (n >= INT_MIN && n <= INT_MAX) ? QVariant(int(n)) : QVariant(n);
        double d = 0;
        if (parseNumber(data, end, &d)) // a REAL stored in an INTEGER column
            return d;
        break;
    }
    case Kind::Real: {
        double d = 0;
        if (parseNumber(data, end, &d))
            return d;
        break;
    }
    case Kind::DateTime:
    case Kind::Date: {
        const QDateTime dt = Values::parseIsoDateTime(QLatin1String(data, size));
        if (!dt.isValid())
            return nullOf(kind);
        return kind == Kind::Date ? QVariant(dt.date()) : QVariant(dt);
    }
    case Kind::Time: {
        const QTime t = Values::parseIsoTime(QLatin1String(data, size));
        return t.isValid() ? QVariant(t) : nullOf(kind);
    }
    case Kind::Text:
        break;
    }
    return QString::fromUtf8(data, size);
}
