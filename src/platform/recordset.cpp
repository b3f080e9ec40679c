#include "recordset.h"

#include "connection.h"
#include "dberror.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <climits>
#include <numeric>

namespace {

const QString kNoCurrentRecord = QStringLiteral(
    "BOF o EOF es True, o el registro actual se eliminó. La operación solicitada requiere un registro actual.");
const QString kClosed = QStringLiteral("La operación no está permitida si el objeto está cerrado.");

// How a column's text is turned into a typed value when the driver did not recognise its declared type
// (LONG, YESNO, CURRENCY... come back as text).
enum class Conversion { None, Integer, Real, DateTime };

SQLHANDLE statementHandle(const QSqlQuery &query)
{
    const QVariant v = query.result() ? query.result()->handle() : QVariant();
    if (!v.isValid() || v.metaType().sizeOf() != sizeof(SQLHANDLE))
        return nullptr;
    return *static_cast<SQLHANDLE const *>(v.constData());
}

// The type a column was declared with, as the driver reports it ("INTEGER", "LONG", "VARCHAR"...).
QString declaredTypeName(SQLHANDLE statement, int column)
{
    if (!statement)
        return QString();
    SQLWCHAR name[256] = {0};
    SQLSMALLINT bytes = 0;
    if (!SQL_SUCCEEDED(SQLColAttributeW(statement, SQLUSMALLINT(column + 1), SQL_DESC_TYPE_NAME, name,
                                        SQLSMALLINT(sizeof name), &bytes, nullptr)))
        return QString();
    const int length = qBound(0, int(bytes / sizeof(SQLWCHAR)), int(sizeof name / sizeof(SQLWCHAR)) - 1);
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(name), length);
}

Conversion conversionForDeclaredType(const QString &declared)
{
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT")) || t.contains(QLatin1String("MEMO")))
        return Conversion::None;
    if (t.contains(QLatin1String("INT")) || t.contains(QLatin1String("LONG")) || t.contains(QLatin1String("COUNTER"))
        || t.contains(QLatin1String("BIT")) || t.contains(QLatin1String("BOOL")) || t.contains(QLatin1String("YESNO"))
        || t.contains(QLatin1String("LOGICAL")) || t == QLatin1String("BYTE"))
        return Conversion::Integer;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB"))
        || t.contains(QLatin1String("CURRENCY")) || t.contains(QLatin1String("MONEY")) || t.contains(QLatin1String("NUMERIC"))
        || t.contains(QLatin1String("DECIMAL")) || t.contains(QLatin1String("SINGLE")) || t.contains(QLatin1String("NUMBER")))
        return Conversion::Real;
    if (t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME")))
        return Conversion::DateTime;
    return Conversion::None;
}

QVariant parseIsoDateTime(const QString &text)
{
    const QString s = text.trimmed();
    for (const char *format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz",
                               "yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        const QDateTime dt = QDateTime::fromString(s, QString::fromLatin1(format));
        if (dt.isValid())
            return dt;
    }
    return QVariant();
}

QVariant convert(const QVariant &v, Conversion c)
{
    if (c == Conversion::None || v.isNull() || v.typeId() != QMetaType::QString)
        return v;
    const QString s = v.toString().trimmed();
    bool ok = false;
    switch (c) {
    case Conversion::Integer: {
        const qlonglong n = s.toLongLong(&ok);
        if (ok)
            return (n >= INT_MIN && n <= INT_MAX) ? QVariant(int(n)) : QVariant(n);
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return QVariant(1);
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return QVariant(0);
        return v;
    }
    case Conversion::Real: {
        const double d = s.toDouble(&ok);
        return ok ? QVariant(d) : v;
    }
    case Conversion::DateTime: {
        const QVariant dt = parseIsoDateTime(s);
        return dt.isValid() ? dt : v;
    }
    case Conversion::None:
        break;
    }
    return v;
}

bool isNumeric(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool isDate(const QVariant &v)
{
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

QDateTime toDateTime(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    const QString s = v.toString().trimmed();
    const QVariant iso = parseIsoDateTime(s);
    if (iso.isValid())
        return iso.toDateTime();
    for (const char *format : {"d/M/yyyy", "d/M/yy", "M/d/yyyy"}) {
        const QDate d = QDate::fromString(s, QString::fromLatin1(format));
        if (d.isValid())
            return d.startOfDay();
    }
    return QDateTime();
}

// One criterion of Find, with the searched value prepared once for every kind of column.
class Criterion {
public:
    Criterion(const QString &op, const QVariant &wanted) : m_op(op.trimmed().toUpper()), m_text(wanted.toString())
    {
        if (isNumeric(wanted)) {
            m_number = wanted.toDouble();
            m_isNumber = true;
        } else {
            m_number = m_text.trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&m_isNumber);
        }
        m_date = isDate(wanted) ? toDateTime(wanted) : toDateTime(QVariant(m_text));
        if (m_op == QLatin1String("LIKE")) {
            // * and % stand for any text, ? and _ for one character.
            QString pattern;
            for (const QChar ch : m_text) {
                if (ch == QLatin1Char('*') || ch == QLatin1Char('%'))
                    pattern += QLatin1String(".*");
                else if (ch == QLatin1Char('?') || ch == QLatin1Char('_'))
                    pattern += QLatin1Char('.');
                else
                    pattern += QRegularExpression::escape(QString(ch));
            }
            m_like.setPattern(QRegularExpression::anchoredPattern(pattern));
            m_like.setPatternOptions(QRegularExpression::CaseInsensitiveOption
                                     | QRegularExpression::DotMatchesEverythingOption);
        }
    }

    bool isValidOperator() const
    {
        static const QStringList ops = {QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<"),
                                        QStringLiteral(">"), QStringLiteral("<="), QStringLiteral(">="),
                                        QStringLiteral("LIKE")};
        return ops.contains(m_op);
    }

    bool matches(const QVariant &stored) const
    {
        if (stored.isNull() || !stored.isValid())
            return false;
        if (m_op == QLatin1String("LIKE"))
            return m_like.match(stored.toString()).hasMatch();
        const int c = compare(stored);
        if (m_op == QLatin1String("="))
            return c == 0;
        if (m_op == QLatin1String("<>"))
            return c != 0;
        if (m_op == QLatin1String("<"))
            return c < 0;
        if (m_op == QLatin1String(">"))
            return c > 0;
        if (m_op == QLatin1String("<="))
            return c <= 0;
        if (m_op == QLatin1String(">="))
            return c >= 0;
        return false;
    }

private:
    // Numbers as numbers and dates as dates when the searched value reads as one; text without case.
    int compare(const QVariant &stored) const
    {
        if (m_isNumber && isNumeric(stored)) {
            const double s = stored.toDouble();
            return s < m_number ? -1 : (s > m_number ? 1 : 0);
        }
        if (m_date.isValid() && isDate(stored)) {
            const QDateTime s = toDateTime(stored);
            return s < m_date ? -1 : (s > m_date ? 1 : 0);
        }
        const int c = QString::compare(stored.toString(), m_text, Qt::CaseInsensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }

    QString m_op;
    QString m_text;
    double m_number = 0;
    bool m_isNumber = false;
    QDateTime m_date;
    QRegularExpression m_like;
};

}

// The rows of an open recordset. The driver holds the whole result in memory once the statement has
// run, so positioning is cheap; values are read from it only for the rows that are asked for, and
// rows that the data control rewrote live here beside the driver's.
class Recordset::Rows {
public:
    QSqlQuery query;
    int sourceCount = 0;
    QStringList names;
    QHash<QString, int> indexByName; // lower-case name -> first column of that name
    QVector<Conversion> conversions;
    QVector<QVector<QVariant>> fetched; // by driver row; empty = not read yet
    QVector<int> order;                 // recordset row -> driver row (>= 0) or -(local index + 1)
    QVector<QVector<QVariant>> local;

    int count() const { return order.size(); }

    void learnCount()
    {
        // The driver reports neither the row count nor the row number after a move to the last row,
        // so find the end by probing absolute positions (a few dozen cheap moves for any size).
        if (!query.seek(0)) {
            sourceCount = 0;
            return;
        }
        int low = 0, high = 1; // row `low` exists
        while (query.seek(high)) {
            low = high;
            if (high > (INT_MAX >> 1)) {
                high = INT_MAX;
                break;
            }
            high *= 2;
        }
        while (high - low > 1) {
            const int mid = low + (high - low) / 2;
            if (query.seek(mid))
                low = mid;
            else
                high = mid;
        }
        sourceCount = low + 1;
    }

    QVector<QVariant> readSourceRow(int source)
    {
        QVector<QVector<QVariant>>::reference cached = fetched[source];
        if (!cached.isEmpty())
            return cached;
        QVector<QVariant> row(names.size());
        if (!query.seek(source))
            return row; // connection gone: the row reads as Null and is tried again later
        for (int c = 0; c < names.size(); ++c)
            row[c] = convert(query.value(c), conversions[c]);
        cached = row;
        return row;
    }

    QVariant readSourceValue(int source, int column)
    {
        const QVector<QVariant> &cached = fetched[source];
        if (!cached.isEmpty())
            return cached[column];
        if (!query.seek(source))
            return QVariant();
        return convert(query.value(column), conversions[column]);
    }

    QVector<QVariant> row(int r)
    {
        const int where = order[r];
        return where >= 0 ? readSourceRow(where) : local[-where - 1];
    }

    QVariant value(int r, int column)
    {
        const int where = order[r];
        return where >= 0 ? readSourceValue(where, column) : local[-where - 1].value(column);
    }
};

Recordset::Recordset() = default;
Recordset::~Recordset() = default;

void Recordset::open(Connection &connection, const QString &sql, const QVariantList &params)
{
    close();
    auto rows = std::make_unique<Rows>();
    rows->query = connection.query(sql, params);
    const QSqlRecord record = rows->query.record();
    const SQLHANDLE statement = statementHandle(rows->query);
    for (int c = 0; c < record.count(); ++c) {
        const QSqlField field = record.field(c);
        rows->names.append(field.name());
        const QString key = field.name().toLower();
        if (!rows->indexByName.contains(key))
            rows->indexByName.insert(key, c);
        // Declared types the driver does not map (LONG, YESNO, CURRENCY...) arrive as text.
        Conversion conversion = Conversion::None;
        if (field.metaType().id() == QMetaType::QString)
            conversion = conversionForDeclaredType(declaredTypeName(statement, c));
        rows->conversions.append(conversion);
    }
    rows->learnCount();
    rows->fetched.resize(rows->sourceCount);
    rows->order.resize(rows->sourceCount);
    std::iota(rows->order.begin(), rows->order.end(), 0);
    m_rows = std::move(rows);
    m_sql = sql;
    m_current = m_rows->count() > 0 ? 0 : -1;
}

void Recordset::close()
{
    m_rows.reset();
    m_current = -1;
}

int Recordset::State() const
{
    return m_rows ? adStateOpen : adStateClosed;
}

int Recordset::RecordCount() const
{
    if (!m_rows)
        throw DbError(DbError::NotOpen, kClosed);
    return m_rows->count();
}

int Recordset::AbsolutePosition() const
{
    if (!m_rows)
        return adPosUnknown;
    if (isBOF())
        return adPosBOF;
    if (isEOF())
        return adPosEOF;
    return m_current + 1;
}

void Recordset::setAbsolutePosition(int position)
{
    setCurrentRow(position - 1);
}

bool Recordset::isBOF() const
{
    if (!m_rows)
        throw DbError(DbError::NotOpen, kClosed);
    return m_current < 0 || m_rows->count() == 0;
}

bool Recordset::isEOF() const
{
    if (!m_rows)
        throw DbError(DbError::NotOpen, kClosed);
    return m_current >= m_rows->count() || m_rows->count() == 0;
}

void Recordset::MoveFirst()
{
    setCurrentRow(0);
}

void Recordset::MoveLast()
{
    setCurrentRow(RecordCount() - 1);
}

void Recordset::MoveNext()
{
    if (isEOF())
        return;
    setCurrentRow(m_current + 1);
}

void Recordset::MovePrevious()
{
    if (isBOF())
        return;
    setCurrentRow(m_current - 1);
}

void Recordset::setCurrentRow(int row)
{
    const int count = RecordCount();
    if (count == 0)
        m_current = -1;
    else if (row < 0)
        m_current = -1;
    else if (row >= count)
        m_current = count;
    else
        m_current = row;
}

int Recordset::fieldCount() const
{
    return m_rows ? m_rows->names.size() : 0;
}

QString Recordset::fieldName(int column) const
{
    return m_rows ? m_rows->names.value(column) : QString();
}

QStringList Recordset::fieldNames() const
{
    return m_rows ? m_rows->names : QStringList();
}

int Recordset::fieldIndex(const QString &name) const
{
    return m_rows ? m_rows->indexByName.value(name.trimmed().toLower(), -1) : -1;
}

QVariant Recordset::value(const QString &name) const
{
    if (!m_rows)
        throw DbError(DbError::NotOpen, kClosed);
    const int column = fieldIndex(name);
    if (column < 0)
        throw DbError(3265, QStringLiteral("No se encontró el elemento en la colección que corresponde con el "
                                           "nombre o el ordinal solicitado (%1).").arg(name));
    return value(column);
}

QVariant Recordset::value(int column) const
{
    if (!m_rows)
        throw DbError(DbError::NotOpen, kClosed);
    if (!hasCurrentRow())
        throw DbError(DbError::NoCurrentRecord, kNoCurrentRecord);
    if (column < 0 || column >= fieldCount())
        throw DbError(3265, QStringLiteral("No se encontró el elemento en la colección que corresponde con el "
                                           "nombre o el ordinal solicitado (%1).").arg(column));
    return m_rows->value(m_current, column);
}

QVariant Recordset::valueAt(int row, int column) const
{
    if (!m_rows)
        throw DbError(DbError::NotOpen, kClosed);
    if (row < 0 || row >= m_rows->count())
        throw DbError(DbError::NoCurrentRecord, kNoCurrentRecord);
    if (column < 0 || column >= fieldCount())
        return QVariant();
    return m_rows->value(row, column);
}

QVector<QVariant> Recordset::rowAt(int row) const
{
    if (!m_rows)
        throw DbError(DbError::NotOpen, kClosed);
    if (row < 0 || row >= m_rows->count())
        throw DbError(DbError::NoCurrentRecord, kNoCurrentRecord);
    return m_rows->row(row);
}

bool Recordset::Find(const QString &criterion, int skip)
{
    static const QRegularExpression form(
        QStringLiteral("^\\s*\\[?([^\\s\\]=<>]+)\\]?\\s*(<=|>=|<>|=|<|>|\\bLIKE\\b)\\s*(.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = form.match(criterion);
    if (!m.hasMatch())
        throw DbError(3001, QStringLiteral("Los argumentos son de tipo incorrecto, están fuera del intervalo "
                                           "aceptable o están en conflicto con los demás (%1).").arg(criterion));
    const QString field = m.captured(1);
    const QString op = m.captured(2).toUpper();
    QString text = m.captured(3).trimmed();
    const int firstQuote = text.indexOf(QLatin1Char('\''));
    const int lastQuote = text.lastIndexOf(QLatin1Char('\''));
    if (firstQuote >= 0 && lastQuote > firstQuote)
        text = text.mid(firstQuote + 1, lastQuote - firstQuote - 1);
    else if (text.size() >= 2 && text.startsWith(QLatin1Char('#')) && text.endsWith(QLatin1Char('#')))
        text = text.mid(1, text.size() - 2);
    return find(field, op, text, skip);
}

bool Recordset::find(const QString &field, const QString &op, const QVariant &value, int skip)
{
    if (!m_rows)
        throw DbError(DbError::NotOpen, kClosed);
    const int column = fieldIndex(field);
    if (column < 0)
        throw DbError(3265, QStringLiteral("No se encontró el elemento en la colección que corresponde con el "
                                           "nombre o el ordinal solicitado (%1).").arg(field));
    const Criterion criterion(op, value);
    if (!criterion.isValidOperator())
        throw DbError(3001, QStringLiteral("Los argumentos son de tipo incorrecto, están fuera del intervalo "
                                           "aceptable o están en conflicto con los demás (%1).").arg(op));
    const int count = m_rows->count();
    const int start = std::max(m_current, 0) + std::max(skip, 0);
    for (int r = start; r < count; ++r) {
        if (criterion.matches(m_rows->value(r, column))) {
            m_current = r;
            return true;
        }
    }
    m_current = count;
    return false;
}

void Recordset::replaceRow(int row, const QVector<QVariant> &values)
{
    if (!m_rows || row < 0 || row >= m_rows->count())
        return;
    QVector<QVariant> copy = values;
    copy.resize(m_rows->names.size());
    const int where = m_rows->order[row];
    if (where < 0) {
        m_rows->local[-where - 1] = copy;
    } else {
        m_rows->local.append(copy);
        m_rows->order[row] = -m_rows->local.size();
    }
}

int Recordset::appendRow(const QVector<QVariant> &values)
{
    if (!m_rows)
        throw DbError(DbError::NotOpen, kClosed);
    QVector<QVariant> copy = values;
    copy.resize(m_rows->names.size());
    m_rows->local.append(copy);
    m_rows->order.append(-m_rows->local.size());
    return m_rows->count() - 1;
}

void Recordset::removeRow(int row)
{
    if (!m_rows || row < 0 || row >= m_rows->count())
        return;
    m_rows->order.remove(row);
    if (row < m_current)
        --m_current;
    if (m_rows->count() == 0)
        m_current = -1;
}
