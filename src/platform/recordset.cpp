/*
 * Wraps a RecordsetRows, built over the RowSource that RowSource::open returns for the query,
 * behind cursor-style members. Most members reach the rows through rows(), which throws for a
 * closed list, while the column getters, rowidAt, replaceRow and removeRow test m_rows themselves
 * and quietly give an empty answer instead. Movement turns 1-based positions and BOF/EOF into
 * 0-based rows and leaves clamping and key reading to RecordsetRows. Find splits a text criterion
 * into field, operator and value for find, which tests each row against a Criterion prepared once
 * per search.
 */
#include "recordset.h"

#include "recordsetrows.h"

#include "connection.h"
#include "rowsources.h"
#include "dberror.h"
#include "values.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <climits>
#include <numeric>

namespace {

const QString kNoCurrentRecord = QStringLiteral(
    "BOF o EOF es True, o el registro actual se eliminó. La operación solicitada requiere un registro actual.");
const QString kClosed = QStringLiteral("La operación no está permitida si el objeto está cerrado.");

// A field name or number that the recordset does not have.
DbError itemNotFound(const QVariant &nameOrNumber)
{
    return DbError(3265, QStringLiteral("No se encontró el elemento en la colección que corresponde con el nombre o "
                                        "el ordinal solicitado (%1).").arg(nameOrNumber.toString()));
}

// A criterion of Find that cannot be read.
DbError badArguments(const QString &what)
{
    return DbError(3001, QStringLiteral("Los argumentos son de tipo incorrecto, están fuera del intervalo aceptable o "
                                        "están en conflicto con los demás (%1).").arg(what));
}

using Values::isNumber;

bool isDate(const QVariant &v)
{
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

// One criterion of Find, with the searched value prepared once for every kind of column.
class Criterion {
public:
    // The operator is trimmed and upper-cased so " like " and "LIKE" both pass isValidOperator. A
    // value that is a number, or text that parses as one, also compares numerically: the text "12"
    // becomes 12.0, so a stored 9 is less than it, whereas as text "9" sorts after "12".
    Criterion(const QString &op, const QVariant &wanted) : m_op(op.trimmed().toUpper()), m_text(wanted.toString())
    {
        if (isNumber(wanted)) {
            m_number = wanted.toDouble();
            m_isNumber = true;
        } else if (const std::optional<double> typed = Values::parseNumber(m_text)) {
            m_number = *typed;
            m_isNumber = true;
        }
        // compare uses this only when it is valid and the stored value is a date or date-time.
        m_date = Values::dateTimeOf(wanted);
        if (m_op == QLatin1String("LIKE")) {
            // * and % stand for any text, ? and _ for one character.
            QString pattern;
            // Every other character is escaped, and the pattern is anchored to the whole value:
            // "C*1_" becomes C.*1. and matches "C201A" but not "XC201A".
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
        // A null stored value meets no operator, not even <>.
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
        // Tried in turn: numbers, then dates, then case-insensitive text. A numeric criterion
        // against a text column therefore compares as text.
        if (m_isNumber && isNumber(stored)) {
            const double s = stored.toDouble();
            return s < m_number ? -1 : (s > m_number ? 1 : 0);
        }
        if (m_date.isValid() && isDate(stored)) {
            const QDateTime s = Values::asDateTime(stored);
            return s < m_date ? -1 : (s > m_date ? 1 : 0);
        }
        // QString::compare may return any magnitude; it is reduced to -1, 0 or 1 like the other
        // branches.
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

Recordset::Recordset() = default;
Recordset::~Recordset() = default;

void Recordset::throwClosed()
{
    throw DbError(DbError::NotOpen, kClosed);
}

void Recordset::open(Connection &connection, const QString &sql, const QVariantList &params)
{
    // Closing first means a throw from RowSource::open leaves the recordset closed. m_sql changes
    // only after the open succeeds.
    close();
    m_rows = std::make_unique<RecordsetRows>(RowSource::open(connection, sql, params));
    m_sql = sql;
}

void Recordset::close()
{
    m_rows.reset();
}

int Recordset::State() const
{
    return m_rows ? adStateOpen : adStateClosed;
}

int Recordset::RecordCount() const
{
    return rows().count();
}

// The one position query that answers for a closed list instead of throwing.
int Recordset::AbsolutePosition() const
{
    if (!m_rows)
        return adPosUnknown;
    if (isBOF())
        return adPosBOF;
    if (isEOF())
        return adPosEOF;
    return m_rows->current() + 1;
}

void Recordset::setAbsolutePosition(int position)
{
    setCurrentRow(position - 1);
}

bool Recordset::isBOF() const
{
    const RecordsetRows &r = rows();
    // With no rows, BOF and EOF are both true, and current is -1.
    return r.current() < 0 || r.count() == 0;
}

bool Recordset::isEOF() const
{
    const RecordsetRows &r = rows();
    // setCurrent lets current equal count(): that past-the-end row is EOF.
    return r.current() >= r.count() || r.count() == 0;
}

void Recordset::MoveFirst()
{
    setCurrentRow(0);
}

void Recordset::MoveLast()
{
    // The rest of the keys are read first, so count() is final before the last row is chosen. With
    // no rows, setCurrent(-1) leaves BOF and EOF.
    RecordsetRows &r = rows();
    r.nameToEnd();
    r.setCurrent(r.count() - 1);
}

void Recordset::MoveNext()
{
    // isEOF throws for a closed list, so m_rows is set here. At EOF the call does nothing.
    if (!isEOF())
        m_rows->moveBy(1);
}

void Recordset::MovePrevious()
{
    // Likewise, at BOF nothing moves.
    if (!isBOF())
        m_rows->moveBy(-1);
}

int Recordset::currentRow() const
{
    return m_rows ? m_rows->current() : -1;
}

void Recordset::setCurrentRow(int row)
{
    rows().setCurrent(row);
}

void Recordset::readAllKeys() const
{
    rows().nameEvery();
}

void Recordset::onRenumbered(std::function<void(const Renumbering &)> listener)
{
    rows().setListener(std::move(listener));
}

int Recordset::rowWithRowid(qint64 rowid) const
{
    return rows().rowWithRowid(rowid);
}

int Recordset::fieldCount() const
{
    return m_rows ? m_rows->names().size() : 0;
}

QString Recordset::fieldName(int column) const
{
    return m_rows ? m_rows->names().value(column) : QString();
}

QStringList Recordset::fieldNames() const
{
    return m_rows ? m_rows->names() : QStringList();
}

int Recordset::fieldIndex(const QString &name) const
{
    return m_rows ? m_rows->fieldIndex(name) : -1;
}

QVariant Recordset::value(const QString &name) const
{
    // Called only for its throw: a closed list reports being closed instead of the item-not-found
    // that fieldIndex's -1 would give.
    rows();
    const int column = fieldIndex(name);
    if (column < 0)
        throw itemNotFound(name);
    return value(column);
}

QVariant Recordset::value(int column) const
{
    RecordsetRows &r = rows();
    const int row = r.current();
    // A past-the-end or before-first position has no row to read.
    if (row < 0 || row >= r.count())
        throw DbError(DbError::NoCurrentRecord, kNoCurrentRecord);
    if (column < 0 || column >= r.names().size())
        throw itemNotFound(column);
    return r.value(row, column);
}

bool Recordset::hasValueAt(int row, int column) const
{
    // A missing row throws, but a missing column only makes valueAt and probeAt return an invalid
    // QVariant.
    if (row < 0 || row >= rows().count())
        throw DbError(DbError::NoCurrentRecord, kNoCurrentRecord);
    return column >= 0 && column < fieldCount();
}

QVariant Recordset::valueAt(int row, int column) const
{
    return hasValueAt(row, column) ? m_rows->value(row, column) : QVariant();
}

QVariant Recordset::probeAt(int row, int column) const
{
    return hasValueAt(row, column) ? m_rows->probe(row, column) : QVariant();
}

QVector<QVariant> Recordset::rowAt(int row) const
{
    if (row < 0 || row >= rows().count())
        throw DbError(DbError::NoCurrentRecord, kNoCurrentRecord);
    return m_rows->row(row);
}

bool Recordset::Find(const QString &criterion, int skip)
{
    // The field may be bracketed. Two-character operators are tried before < and > so "<=" is not
    // read as "<". For example, "[APELLIDO] >= 'Go'" gives APELLIDO, >= and 'Go'.
    static const QRegularExpression form(
        QStringLiteral("^\\s*\\[?([^\\s\\]=<>]+)\\]?\\s*(<=|>=|<>|=|<|>|\\bLIKE\\b)\\s*(.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = form.match(criterion);
    if (!m.hasMatch())
        throw badArguments(criterion);
    const QString field = m.captured(1);
    const QString op = m.captured(2).toUpper();
    QString text = m.captured(3).trimmed();
    // Quotes and #...# delimiters are stripped; any other text passes unchanged, and Criterion
    // still reads it as a number when it parses as one. Taking the first and the last quote makes
    // "'O'Neil'" yield O'Neil.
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
    RecordsetRows &r = rows();
    // The field is checked before the operator, because find may be called directly with an
    // operator the regular expression never saw.
    const int column = fieldIndex(field);
    if (column < 0)
        throw itemNotFound(field);
    const Criterion criterion(op, value);
    if (!criterion.isValidOperator())
        throw badArguments(op);
    // This may renumber the rows, so the count and the current row are read only after it.
    r.nameAll(); // the search runs over the list as it finally stands
    const int count = r.count();
    // BOF counts as row 0 and a negative skip as none. With current 4 and skip 1, the search
    // starts at row 5. At EOF, start is count() and the loop does not run.
    const int start = std::max(r.current(), 0) + std::max(skip, 0);
    r.forgetStretch(); // values read for an earlier search may have changed since
    for (int row = start; row < count; ++row) {
        // peek serves held values and otherwise reads one column over a stretch of rows, not whole
        // pages.
        if (criterion.matches(r.peek(row, column))) {
            setCurrentRow(row);
            return true;
        }
    }
    // Not found leaves the recordset at EOF, as setCurrent allows count() as the past-the-end row.
    setCurrentRow(count);
    return false;
}

QString Recordset::keyTable() const
{
    return m_rows ? m_rows->keyTable() : QString();
}

std::optional<qint64> Recordset::rowidAt(int row) const
{
    // Out-of-range rows and a closed list give no rowid instead of throwing.
    if (!m_rows || row < 0 || row >= m_rows->count())
        return std::nullopt;
    return m_rows->rowid(row);
}

void Recordset::replaceRow(int row, const QVector<QVariant> &values, std::optional<qint64> rowid)
{
    // Out-of-range rows and a closed list are ignored here and in removeRow, while appendRow
    // throws for a closed list.
    if (m_rows && row >= 0 && row < m_rows->count())
        m_rows->replace(row, values, rowid);
}

int Recordset::appendRow(const QVector<QVariant> &values)
{
    return rows().append(values);
}

void Recordset::removeRow(int row)
{
    if (m_rows && row >= 0 && row < m_rows->count())
        m_rows->remove(row);
}
