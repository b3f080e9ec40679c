#include "columnreader.h"

#include <QDateTime>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>

#include <sql.h>
#include <sqlext.h>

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

ColumnReader::Kind kindOfField(const QSqlField &field, const QString &declared)
{
    switch (field.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char: case QMetaType::UChar:
    case QMetaType::SChar: case QMetaType::Bool: case QMetaType::Long: case QMetaType::ULong:
        return ColumnReader::Kind::Integer;
    case QMetaType::Double: case QMetaType::Float:
        return ColumnReader::Kind::Real;
    case QMetaType::QDateTime:
        return ColumnReader::Kind::DateTime;
    case QMetaType::QDate:
        return ColumnReader::Kind::Date;
    case QMetaType::QTime:
        return ColumnReader::Kind::Time;
    case QMetaType::QByteArray:
        return ColumnReader::Kind::Binary;
    default:
        // Access-style declarations (LONG, YESNO, CURRENCY...) that the driver reports as text.
        return ColumnReader::kindOfDeclaredType(declared);
    }
}

int digits(QStringView s, int from, int count)
{
    if (from + count > s.size())
        return -1;
    int n = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

QVariant nullOf(ColumnReader::Kind kind)
{
    switch (kind) {
    case ColumnReader::Kind::Integer: return QVariant(QMetaType::fromType<int>());
    case ColumnReader::Kind::Real: return QVariant(QMetaType::fromType<double>());
    case ColumnReader::Kind::DateTime: return QVariant(QMetaType::fromType<QDateTime>());
    case ColumnReader::Kind::Date: return QVariant(QMetaType::fromType<QDate>());
    case ColumnReader::Kind::Time: return QVariant(QMetaType::fromType<QTime>());
    case ColumnReader::Kind::Binary: return QVariant(QMetaType::fromType<QByteArray>());
    case ColumnReader::Kind::Text: break;
    }
    return QVariant();
}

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

QDateTime ColumnReader::parseIsoDateTime(QStringView text)
{
    const QStringView s = text.trimmed();
    const int y = digits(s, 0, 4), mo = digits(s, 5, 2), d = digits(s, 8, 2);
    if (y < 0 || mo < 0 || d < 0 || s[4] != u'-' || s[7] != u'-')
        return QDateTime();
    const QDate date(y, mo, d);
    if (!date.isValid())
        return QDateTime();
    if (s.size() == 10)
        return date.startOfDay();
    if (s.size() < 16 || (s[10] != u' ' && s[10] != u'T') || s[13] != u':')
        return QDateTime();
    const int h = digits(s, 11, 2), mi = digits(s, 14, 2);
    int sec = 0, ms = 0;
    if (s.size() >= 19) {
        if (s[16] != u':' || (sec = digits(s, 17, 2)) < 0)
            return QDateTime();
        if (s.size() > 20 && s[19] == u'.') {
            const int fraction = qMin<int>(3, s.size() - 20);
            ms = digits(s, 20, fraction);
            for (int i = fraction; i < 3; ++i)
                ms *= 10;
        }
    }
    const QTime time(h, mi, sec, qMax(ms, 0));
    return time.isValid() ? QDateTime(date, time) : QDateTime();
}

ColumnReader::ColumnReader(QSqlQuery &&query) : m_owned(std::move(query)), m_query(&m_owned)
{
    describeColumns();
}

ColumnReader::ColumnReader(const QSqlQuery &query) : m_query(&query)
{
    describeColumns();
}

void ColumnReader::describeColumns()
{
    m_statement = statementOf(*m_query);
    const QSqlRecord record = m_query->record();
    for (int c = 0; c < record.count(); ++c)
        m_kinds.append(kindOfField(record.field(c), declaredTypeName(m_statement, c)));
}

bool ColumnReader::moveTo(int row)
{
    if (!m_statement || row < 0 || !m_query->isActive())
        return false;
    return SQL_SUCCEEDED(SQLFetchScroll(m_statement, SQL_FETCH_ABSOLUTE, SQLLEN(row) + 1));
}

bool ColumnReader::readText(int column, QString *text)
{
    SQLWCHAR buffer[1024];
    text->clear();
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN r = SQLGetData(m_statement, SQLUSMALLINT(column + 1), SQL_C_WCHAR, buffer,
                                       sizeof buffer, &indicator);
        if (r == SQL_NO_DATA)
            return true;
        if (!SQL_SUCCEEDED(r) || indicator == SQL_NULL_DATA)
            return false;
        const int capacity = int(sizeof buffer / sizeof(SQLWCHAR)) - 1;
        const bool truncated = r == SQL_SUCCESS_WITH_INFO
                               && (indicator == SQL_NO_TOTAL || indicator / SQLLEN(sizeof(SQLWCHAR)) > capacity);
        const int chars = truncated ? capacity : int(indicator / SQLLEN(sizeof(SQLWCHAR)));
        text->append(QString::fromUtf16(reinterpret_cast<const char16_t *>(buffer), chars));
        if (!truncated)
            return true;
    }
}

QVariant ColumnReader::value(int column)
{
    if (column < 0 || column >= m_kinds.size() || !m_statement)
        return QVariant();
    const Kind kind = m_kinds[column];
    if (kind == Kind::Binary) {
        QByteArray bytes;
        char buffer[4096];
        for (;;) {
            SQLLEN indicator = 0;
            const SQLRETURN r = SQLGetData(m_statement, SQLUSMALLINT(column + 1), SQL_C_BINARY, buffer,
                                           sizeof buffer, &indicator);
            if (r == SQL_NO_DATA)
                break;
            if (!SQL_SUCCEEDED(r) || indicator == SQL_NULL_DATA)
                return nullOf(kind);
            const bool truncated = r == SQL_SUCCESS_WITH_INFO
                                   && (indicator == SQL_NO_TOTAL || indicator > SQLLEN(sizeof buffer));
            bytes.append(buffer, truncated ? int(sizeof buffer) : int(indicator));
            if (!truncated)
                break;
        }
        return bytes;
    }
    QString text;
    if (!readText(column, &text))
        return nullOf(kind);
    bool ok = false;
    switch (kind) {
    case Kind::Integer: {
        const qlonglong n = text.trimmed().toLongLong(&ok);
        if (ok)
            return (n >= INT_MIN && n <= INT_MAX) ? QVariant(int(n)) : QVariant(n);
        const double d = text.trimmed().toDouble(&ok); // a REAL stored in an INTEGER column
        return ok ? QVariant(d) : QVariant(text);
    }
    case Kind::Real: {
        const double d = text.trimmed().toDouble(&ok);
        return ok ? QVariant(d) : QVariant(text);
    }
    case Kind::DateTime: {
        const QDateTime dt = parseIsoDateTime(text);
        return dt.isValid() ? QVariant(dt) : nullOf(kind);
    }
    case Kind::Date: {
        const QDateTime dt = parseIsoDateTime(text);
        return dt.isValid() ? QVariant(dt.date()) : nullOf(kind);
    }
    case Kind::Time: {
        const QTime t = QTime::fromString(text.trimmed(), Qt::ISODate);
        return t.isValid() ? QVariant(t) : nullOf(kind);
    }
    case Kind::Text:
    case Kind::Binary:
        break;
    }
    return text;
}
