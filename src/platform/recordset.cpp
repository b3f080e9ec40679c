#include "recordset.h"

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
    Criterion(const QString &op, const QVariant &wanted) : m_op(op.trimmed().toUpper()), m_text(wanted.toString())
    {
        if (isNumber(wanted)) {
            m_number = wanted.toDouble();
            m_isNumber = true;
        } else if (const std::optional<double> typed = Values::parseNumber(m_text)) {
            m_number = *typed;
            m_isNumber = true;
        }
        m_date = Values::dateTimeOf(wanted);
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
        if (m_isNumber && isNumber(stored)) {
            const double s = stored.toDouble();
            return s < m_number ? -1 : (s > m_number ? 1 : 0);
        }
        if (m_date.isValid() && isDate(stored)) {
            const QDateTime s = Values::asDateTime(stored);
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

// The rows of an open recordset: the source's rows in pages read on demand (a bounded number kept),
// and the rows that the data control wrote, kept here in their place.
class Recordset::Rows {
public:
    explicit Rows(std::unique_ptr<RowSource> from) : source(std::move(from))
    {
        const QStringList &names = source->names();
        for (int c = 0; c < names.size(); ++c) {
            const QString key = names[c].toLower();
            if (!indexByName.contains(key))
                indexByName.insert(key, c);
        }
        order.resize(source->count());
        std::iota(order.begin(), order.end(), 0);
    }

    struct LocalRow {
        QVector<QVariant> values;
        std::optional<qint64> rowid;
    };

    std::unique_ptr<RowSource> source;
    QHash<QString, int> indexByName; // lower-case name -> first column of that name
    QVector<int> order;              // recordset row -> source row (>= 0) or -(local index + 1)
    QVector<LocalRow> local;

    int count() const { return order.size(); }
    const QStringList &names() const { return source->names(); }

    // A screenful or two of pages: scrolling through a long list keeps a bounded memory.
    static constexpr int kCachedRows = 2048;
    QHash<int, RowPage> pages;  // page -> its rows
    QVector<int> recentPages;   // least recently used first
    int pinnedPage = -1;        // the current row's page is never dropped
    // The page last looked at, found again without a search (a list is mostly read row after row).
    int lastPage = -1;
    const RowPage *lastRows = nullptr;

    // The page that holds source row `row`, and the row's place in it.
    const RowPage &pageOf(int row, int *index)
    {
        const int size = source->pageSize();
        const int page = row / size;
        if (page != lastPage) {
            auto it = pages.find(page);
            if (it == pages.end()) {
                const int first = page * size;
                RowPage read = source->read(first, std::min(size, source->count() - first));
                dropOldPages(size);
                it = pages.insert(page, read);
            } else {
                recentPages.removeOne(page);
            }
            recentPages.append(page);
            lastPage = page;
            lastRows = &it.value();
        }
        *index = row - page * size;
        return *lastRows;
    }

    void dropOldPages(int pageSize)
    {
        lastPage = -1;
        for (int i = 0; i < recentPages.size() && (recentPages.size() + 1) * pageSize > kCachedRows;) {
            if (recentPages[i] == pinnedPage) {
                ++i;
                continue;
            }
            pages.remove(recentPages[i]);
            recentPages.removeAt(i);
        }
    }

    // Keeps the page of `row` once it is read: the current row's values stay as they were read.
    void pin(int row)
    {
        const int where = row >= 0 && row < count() ? order[row] : -1;
        pinnedPage = where >= 0 ? where / source->pageSize() : -1;
    }

    QVector<QVariant> row(int r)
    {
        const int where = order[r];
        if (where < 0)
            return local[-where - 1].values;
        int index = 0;
        return pageOf(where, &index).row(index);
    }

    QVariant value(int r, int column)
    {
        const int where = order[r];
        if (where < 0)
            return local[-where - 1].values.value(column);
        int index = 0;
        return pageOf(where, &index).value(index, column);
    }

    std::optional<qint64> rowid(int r) const
    {
        const int where = order[r];
        if (where < 0)
            return local[-where - 1].rowid;
        qint64 id = 0;
        return source->rowid(where, &id) ? std::optional<qint64>(id) : std::nullopt;
    }

    // One column of many rows for a search, read a long stretch at a time without caching whole rows.
    static constexpr int kSearchStretch = 4096;
    struct Stretch {
        int column = -1;
        int first = 0;
        QVector<QVariant> values;
    } stretch;

    // A value that is held already: a row written here, or one of a page read before.
    std::optional<QVariant> held(int r, int column) const
    {
        const int where = order[r];
        if (where < 0)
            return local[-where - 1].values.value(column);
        const auto cached = pages.constFind(where / source->pageSize());
        if (cached != pages.constEnd())
            return cached.value().value(where % source->pageSize(), column);
        return std::nullopt;
    }

    QVariant probe(int r, int column)
    {
        if (const std::optional<QVariant> value = held(r, column))
            return *value;
        return source->read(order[r], 1).value(0, column);
    }

    QVariant peek(int r, int column)
    {
        if (const std::optional<QVariant> value = held(r, column))
            return *value;
        const int where = order[r];
        if (stretch.column != column || where < stretch.first || where >= stretch.first + stretch.values.size()) {
            const int n = std::min(kSearchStretch, source->count() - where);
            stretch.values = source->column(where, n, column);
            stretch.column = column;
            stretch.first = where;
        }
        return stretch.values.value(where - stretch.first);
    }
};

Recordset::Recordset() = default;
Recordset::~Recordset() = default;

void Recordset::open(Connection &connection, const QString &sql, const QVariantList &params)
{
    close();
    m_rows = std::make_unique<Rows>(RowSource::open(connection, sql, params));
    m_sql = sql;
    setCurrentRow(0);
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
    m_rows->pin(m_current);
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
    return m_rows ? m_rows->indexByName.value(name.trimmed().toLower(), -1) : -1;
}

QVariant Recordset::value(const QString &name) const
{
    if (!m_rows)
        throw DbError(DbError::NotOpen, kClosed);
    const int column = fieldIndex(name);
    if (column < 0)
        throw itemNotFound(name);
    return value(column);
}

QVariant Recordset::value(int column) const
{
    if (!m_rows)
        throw DbError(DbError::NotOpen, kClosed);
    if (!hasCurrentRow())
        throw DbError(DbError::NoCurrentRecord, kNoCurrentRecord);
    if (column < 0 || column >= fieldCount())
        throw itemNotFound(column);
    return m_rows->value(m_current, column);
}

bool Recordset::hasValueAt(int row, int column) const
{
    if (!m_rows)
        throw DbError(DbError::NotOpen, kClosed);
    if (row < 0 || row >= m_rows->count())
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
        throw badArguments(criterion);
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
        throw itemNotFound(field);
    const Criterion criterion(op, value);
    if (!criterion.isValidOperator())
        throw badArguments(op);
    const int count = m_rows->count();
    const int start = std::max(m_current, 0) + std::max(skip, 0);
    m_rows->stretch = {}; // values read for an earlier search may have changed since
    for (int r = start; r < count; ++r) {
        if (criterion.matches(m_rows->peek(r, column))) {
            setCurrentRow(r);
            return true;
        }
    }
    setCurrentRow(count);
    return false;
}

QString Recordset::keyTable() const
{
    return m_rows ? m_rows->source->keyTable() : QString();
}

std::optional<qint64> Recordset::rowidAt(int row) const
{
    if (!m_rows || row < 0 || row >= m_rows->count())
        return std::nullopt;
    return m_rows->rowid(row);
}

void Recordset::replaceRow(int row, const QVector<QVariant> &values, std::optional<qint64> rowid)
{
    if (!m_rows || row < 0 || row >= m_rows->count())
        return;
    QVector<QVariant> copy = values;
    copy.resize(fieldCount());
    if (!rowid)
        rowid = m_rows->rowid(row);
    const int where = m_rows->order[row];
    if (where < 0) {
        m_rows->local[-where - 1] = {copy, rowid};
    } else {
        m_rows->local.append({copy, rowid});
        m_rows->order[row] = -m_rows->local.size();
    }
}

int Recordset::appendRow(const QVector<QVariant> &values)
{
    if (!m_rows)
        throw DbError(DbError::NotOpen, kClosed);
    QVector<QVariant> copy = values;
    copy.resize(fieldCount());
    m_rows->local.append({copy, std::nullopt});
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
