#include "columnreader.h"

#include <QDateTime>
#include <QSqlResult>

#include "values.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <charconv>
#include <emmintrin.h>
#include <climits>
#include <cstring>
#include <vector>

namespace {

SQLHSTMT statementOf(const QSqlQuery &query)
{
    const QVariant v = query.result() ? query.result()->handle() : QVariant();
    if (!v.isValid() || v.metaType().sizeOf() != sizeof(SQLHANDLE))
        return nullptr;
    return *static_cast<SQLHANDLE const *>(v.constData());
}

// A text attribute of a column as the driver gives it (UTF-8), empty when it gives none.
QString columnText(SQLHSTMT statement, int column, SQLUSMALLINT attribute)
{
    char text[256] = {0};
    SQLSMALLINT bytes = 0;
    if (!statement
        || !SQL_SUCCEEDED(SQLColAttribute(statement, SQLUSMALLINT(column + 1), attribute, text, SQLSMALLINT(sizeof text),
                                          &bytes, nullptr)))
        return QString();
    return QString::fromUtf8(text, qBound(0, int(bytes), int(sizeof text) - 1));
}

// The type a column was declared with, as the driver reports it ("INTEGER", "LONG", "VARCHAR"...).
QString declaredTypeName(SQLHSTMT statement, int column)
{
    return columnText(statement, column, SQL_DESC_TYPE_NAME);
}

// What a column holds, by the type the driver reports for it (as Qt's own ODBC driver maps them), and
// by its declared type where the driver reports text for Access-style declarations (LONG, YESNO...);
// its name goes to `name`.
ColumnReader::Kind kindOfColumn(SQLHSTMT statement, int column, QString *name)
{
    SQLCHAR text[256] = {0};
    SQLSMALLINT length = 0;
    SQLSMALLINT type = SQL_UNKNOWN_TYPE;
    SQLULEN size = 0;
    SQLSMALLINT decimals = 0, nullable = 0;
    if (!SQL_SUCCEEDED(SQLDescribeCol(statement, SQLUSMALLINT(column + 1), text, SQLSMALLINT(sizeof text), &length,
                                      &type, &size, &decimals, &nullable)))
        return ColumnReader::Kind::Text;
    *name = QString::fromUtf8(reinterpret_cast<const char *>(text), qBound(0, int(length), int(sizeof text) - 1));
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

// Pieces of a small buffer's size, which most values fit: the driver pads all of the room it is given with
// zeros on every read.
constexpr qsizetype kPiece = 64;
// What copyBound() tells of a value that the fetch did not write whole.
constexpr qsizetype kNotBound = -2;

// The bytes of a value that a piece holds whole: text ends with a zero that the driver writes.
constexpr qsizetype wholeInPiece(bool binary)
{
    return binary ? kPiece : kPiece - 1;
}

// The room that the driver writes each fetched row into: a first piece per column, and its length.
struct ColumnReader::BoundRow {
    std::vector<char> room;
    std::vector<SQLLEN> lengths;
};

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

ColumnReader::~ColumnReader()
{
    if (m_bound && m_statement) // the statement may be run again without this reader's room
        SQLFreeStmt(m_statement, SQL_UNBIND);
}

void ColumnReader::readColumns(void *statement)
{
    m_statement = statement;
    SQLSMALLINT columns = 0;
    if (!statement || !SQL_SUCCEEDED(SQLNumResultCols(statement, &columns)))
        return;
    for (int c = 0; c < columns; ++c) {
        QString name;
        m_kinds.append(kindOfColumn(statement, c, &name));
        m_names.append(name);
    }
}

QString ColumnReader::baseTable(int column) const
{
    return column >= 0 && column < m_kinds.size() ? columnText(m_statement, column, SQL_DESC_BASE_TABLE_NAME) : QString();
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
    qint64 n = 0;
    if (m_bound && wholeNumber(column, &n))
        return n;
    driverInteger(column, &n);
    return n;
}

bool ColumnReader::wholeNumber(int column, qint64 *n)
{
    if (column < 0 || column >= columnCount())
        return false;
    // Read as text: the driver cuts a fraction off without a word when asked for a whole number.
    char piece[kPiece];
    const char *text = piece;
    qsizetype size = kNotBound;
    if (m_bound) {
        size = copyBound(column, piece); // longer than its room, it is no number
    } else {
        size = readRaw(column, m_text, 0);
        text = m_text.constData();
    }
    qlonglong whole = 0;
    if (size < 0 || !parseNumber(text, text + size, &whole))
        return false; // value() reads it as what it is
    *n = whole;
    return true;
}

// The driver's whole number for a column, a fraction cut off: false for Null or a value it cannot give
// as one.
bool ColumnReader::driverInteger(int column, qint64 *n)
{
    SQLBIGINT value = 0;
    SQLLEN indicator = 0;
    if (!m_statement)
        return false;
    const SQLRETURN r = SQLGetData(m_statement, SQLUSMALLINT(column + 1), SQL_C_SBIGINT, &value, sizeof value, &indicator);
    if (!SQL_SUCCEEDED(r) || indicator == SQL_NULL_DATA)
        return false;
    *n = value;
    return true;
}

void ColumnReader::bindColumns()
{
    if (m_bound || !m_statement)
        return;
    auto bound = std::make_unique<BoundRow>();
    const int columns = columnCount();
    bound->room.resize(size_t(columns * kPiece));
    bound->lengths.resize(size_t(columns));
    for (int c = 0; c < columns; ++c) {
        const bool binary = m_kinds[c] == Kind::Binary;
        if (!SQL_SUCCEEDED(SQLBindCol(m_statement, SQLUSMALLINT(c + 1), binary ? SQL_C_BINARY : SQL_C_CHAR,
                                      bound->room.data() + c * kPiece, kPiece, &bound->lengths[size_t(c)]))) {
            SQLFreeStmt(m_statement, SQL_UNBIND); // each value is then read on its own
            return;
        }
    }
    m_bound = std::move(bound);
}

// Copies the value of `column` that the fetch wrote into the bound room to `to`: its size, -1 for Null, or
// kNotBound when it is longer than its room (or nothing is bound) and must be read from the driver.
qsizetype ColumnReader::copyBound(int column, char *to) const
{
    if (!m_bound)
        return kNotBound;
    const SQLLEN length = m_bound->lengths[size_t(column)];
    if (length == SQL_NULL_DATA)
        return -1;
    if (length < 0 || length > wholeInPiece(m_kinds[column] == Kind::Binary))
        return kNotBound;
    std::memcpy(to, m_bound->room.data() + column * kPiece, size_t(length));
    return length;
}

qsizetype ColumnReader::readRaw(int column, QByteArray &to, qsizetype at)
{
    if (column < 0 || column >= m_kinds.size() || !m_statement)
        return -1;
    if (to.size() < at + kPiece)
        to.resize(std::max(at + kPiece, 2 * to.size()));
    if (const qsizetype size = copyBound(column, to.data() + at); size != kNotBound)
        return size < 0 ? -1 : at + size;
    const bool binary = std::as_const(m_kinds)[column] == Kind::Binary;
    SQLLEN indicator = 0;
    const SQLRETURN r = SQLGetData(m_statement, SQLUSMALLINT(column + 1), binary ? SQL_C_BINARY : SQL_C_CHAR,
                                   to.data() + at, kPiece, &indicator);
    return finishRaw(column, binary, to, at, r, indicator);
}

void ColumnReader::readRaw(int first, int count, QByteArray &to, qsizetype *used, qsizetype *ends)
{
    // Room for every value of the row as a first piece, made once: a value that fits its first piece
    // (most do) takes no more than that piece.
    const auto makeRoom = [&](qsizetype at, int columns) {
        if (to.size() < at + columns * kPiece)
            to.resize(std::max(at + columns * kPiece, 2 * to.size()));
        return to.data();
    };
    qsizetype at = *used;
    char *base = makeRoom(at, count);
    for (int c = 0; c < count; ++c) {
        const int column = first + c;
        if (const qsizetype size = copyBound(column, base + at); size != kNotBound) {
            if (size >= 0)
                at += size;
            ends[c] = size < 0 ? -1 : at;
            continue;
        }
        const bool binary = std::as_const(m_kinds)[column] == Kind::Binary;
        SQLLEN indicator = 0;
        const SQLRETURN r = SQLGetData(m_statement, SQLUSMALLINT(column + 1), binary ? SQL_C_BINARY : SQL_C_CHAR,
                                       base + at, kPiece, &indicator);
        if (r == SQL_SUCCESS) {
            if (indicator != SQL_NULL_DATA)
                at += indicator;
            ends[c] = indicator == SQL_NULL_DATA ? -1 : at;
            continue;
        }
        ends[c] = finishRaw(column, binary, to, at, r, indicator);
        if (ends[c] >= 0)
            at = ends[c];
        base = makeRoom(at, count - c - 1); // a long value may have taken the room of the rest
    }
    *used = at;
}

// What a first piece read tells: the end of the value in `to`, read to the end if it is longer, or -1 for Null.
qsizetype ColumnReader::finishRaw(int column, bool binary, QByteArray &to, qsizetype at, short result, long indicator)
{
    if (result == SQL_NO_DATA)
        return at;
    if (!SQL_SUCCEEDED(result) || indicator == SQL_NULL_DATA)
        return -1;
    const qsizetype capacity = wholeInPiece(binary);
    if (result == SQL_SUCCESS || (indicator != SQL_NO_TOTAL && indicator <= capacity))
        return at + indicator;
    at += capacity;
    if (indicator != SQL_NO_TOTAL)
        return readRest(column, binary, indicator - capacity, to, at);
    return readRaw(column, to, at); // a length the driver does not tell: piece after piece
}

// The rest of a long value whose length the driver told, read in one piece.
qsizetype ColumnReader::readRest(int column, bool binary, qint64 rest, QByteArray &to, qsizetype at)
{
    const qsizetype room = rest + (binary ? 0 : 1);
    if (to.size() < at + room)
        to.resize(at + room);
    SQLLEN indicator = 0;
    const SQLRETURN r = SQLGetData(m_statement, SQLUSMALLINT(column + 1), binary ? SQL_C_BINARY : SQL_C_CHAR,
                                   to.data() + at, SQLLEN(room), &indicator);
    if (!SQL_SUCCEEDED(r) || indicator == SQL_NULL_DATA || indicator == SQL_NO_TOTAL || indicator > rest)
        return -1;
    return at + indicator;
}

bool ColumnReader::appendRaw(int column, QByteArray *to)
{
    const qsizetype start = to->size();
    const qsizetype end = readRaw(column, *to, start);
    to->resize(end < 0 ? start : end);
    return end >= 0;
}

QVariant ColumnReader::value(int column)
{
    if (column < 0 || column >= m_kinds.size() || !m_statement)
        return QVariant();
    const qsizetype end = readRaw(column, m_text, 0);
    if (end < 0)
        return nullOf(m_kinds[column]);
    return fromRaw(m_kinds[column], m_text.constData(), int(end));
}

namespace {

// Text as the driver gives it (UTF-8). Plain ASCII, as most values are, is widened eight bytes at a time
// as it is checked; anything else is decoded.
QString textOf(const char *data, int size)
{
    QString text(size, Qt::Uninitialized);
    char16_t *to = reinterpret_cast<char16_t *>(text.data());
    int i = 0;
    for (; i + 8 <= size; i += 8) {
        const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(data + i));
        if (_mm_movemask_epi8(bytes) != 0)
            return QString::fromUtf8(data, size);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to + i), _mm_unpacklo_epi8(bytes, _mm_setzero_si128()));
    }
    for (; i < size; ++i) {
        const uchar c = uchar(data[i]);
        if (c >= 0x80)
            return QString::fromUtf8(data, size);
        to[i] = c;
    }
    return text;
}

} // namespace

QVariant ColumnReader::fromRaw(Kind kind, const char *data, int size)
{
    if (kind == Kind::Text) // most values are
        return textOf(data, size);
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
    return textOf(data, size);
}
