#include "datacontrol.h"
#include "values.h"

#include "bound.h"
#include "columnreader.h"
#include "conexiones.h"
#include "connection.h"
#include "dberror.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSet>
#include <QSqlRecord>

#include <climits>

namespace {

const QString kNoCurrentRecord = QStringLiteral(
    "BOF o EOF es True, o el registro actual se eliminó. La operación solicitada requiere un registro actual.");
const long kRowNotLocated = -2147217864L;

// The four listing tables draw their InmuebleId from one series (INMUEBLES) so that an id names one
// listing in every table that refers to listings.
bool isListingTable(const QString &table)
{
    static const QSet<QString> listings = {QStringLiteral("CASAS"), QStringLiteral("APTOS"),
                                           QStringLiteral("LOCALES"), QStringLiteral("TERRENOS")};
    return listings.contains(table.toUpper());
}

QString quoted(const QString &identifier)
{
    QString s = identifier;
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// The first table after the outermost FROM: a FROM inside a sub-query or a quoted text does not count.
QString tableAfterFrom(const QString &sql)
{
    int depth = 0;
    QChar quote;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            quote = c;
        } else if (c == QLatin1Char('[')) {
            quote = QLatin1Char(']');
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (depth == 0 && sql.mid(i, 4).compare(QLatin1String("FROM"), Qt::CaseInsensitive) == 0
                   && (i == 0 || !(sql[i - 1].isLetterOrNumber() || sql[i - 1] == QLatin1Char('_')))
                   && (i + 4 == sql.size() || !(sql[i + 4].isLetterOrNumber() || sql[i + 4] == QLatin1Char('_')))) {
            static const QRegularExpression name(
                QStringLiteral("^[\\s(]*(\\[[^\\]]+\\]|\"[^\"]+\"|`[^`]+`|\\w+)"));
            const QRegularExpressionMatch m = name.match(QStringView(sql).mid(i + 4));
            if (!m.hasMatch())
                return QString();
            QString table = m.captured(1);
            if (table.size() > 1 && !table[0].isLetterOrNumber() && table[0] != QLatin1Char('_'))
                table = table.mid(1, table.size() - 2);
            return table;
        }
    }
    return QString();
}

enum class ColumnKind { Other, Integer, Real, Date };

// What a typed text must become to be stored in a column of this declared type.
ColumnKind kindOfDeclaredType(const QString &declared)
{
    switch (ColumnReader::kindOfDeclaredType(declared)) {
    case ColumnReader::Kind::Integer: return ColumnKind::Integer;
    case ColumnReader::Kind::Real: return ColumnKind::Real;
    case ColumnReader::Kind::DateTime:
    case ColumnReader::Kind::Date:
    case ColumnReader::Kind::Time: return ColumnKind::Date;
    case ColumnReader::Kind::Text:
    case ColumnReader::Kind::Binary: break;
    }
    return ColumnKind::Other;
}

// The value as the column stores it. Text typed into a box bound to a number or date column is
// parsed here so that nothing but a number or a date reaches such a column.
QVariant storableValue(const QVariant &v, ColumnKind kind, const QString &column)
{
    if (v.isNull() || !v.isValid())
        return QVariant();
    if (v.typeId() != QMetaType::QString)
        return v;
    const QString text = v.toString();
    if (kind == ColumnKind::Other)
        return text;
    if (text.trimmed().isEmpty())
        return QVariant();
    if (kind == ColumnKind::Date) {
        const QDateTime dt = Values::parseDate(text);
        if (!dt.isValid())
            throw DbError(DbError::QueryFailed,
                          QStringLiteral("«%1» no es una fecha válida para %2.").arg(text, column));
        return dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(dt);
    }
    const std::optional<double> parsed = Values::parseNumber(text);
    if (!parsed)
        throw DbError(DbError::QueryFailed, QStringLiteral("«%1» no es un número válido para %2.").arg(text, column));
    const double d = *parsed;
    if (kind == ColumnKind::Integer) {
        if (d != double(qint64(d)))
            throw DbError(DbError::QueryFailed,
                          QStringLiteral("«%1» no es un número entero válido para %2.").arg(text, column));
        return QVariant(qint64(d));
    }
    return QVariant(d);
}

}

// The base table as the database declares it.
struct DataControl::TableInfo {
    QString table;
    QString key; // empty: rows are found by their values
    QStringList columns;
    QHash<QString, int> indexByName; // lower-case name -> column
    QVector<ColumnKind> kinds;

    int indexOf(const QString &name) const { return indexByName.value(name.toLower(), -1); }
    bool has(const QString &name) const { return indexOf(name) >= 0; }
    ColumnKind kindOf(const QString &name) const
    {
        const int i = indexOf(name);
        return i < 0 ? ColumnKind::Other : kinds[i];
    }
};

DataControl::DataControl(QObject *parent) : QObject(parent) {}

DataControl::~DataControl()
{
    const QList<Binding *> bindings = m_bindings;
    m_bindings.clear();
    for (Binding *b : bindings)
        b->unbind();
}

void DataControl::setConnection(Connection *connection)
{
    m_connection = connection;
}

Connection &DataControl::connection() const
{
    return m_connection ? *m_connection : Conexiones::Conexion();
}

void DataControl::setRecordSource(const QString &sql, const QVariantList &params)
{
    m_sql = sql;
    m_params = params;
    if (!m_baseTableExplicit)
        m_info.reset();
}

void DataControl::setBaseTable(const QString &table, const QString &keyColumn)
{
    m_baseTable = table;
    m_keyColumn = keyColumn;
    m_baseTableExplicit = !table.isEmpty();
    m_info.reset();
}

QString DataControl::baseTable() const
{
    return m_baseTableExplicit ? m_baseTable : tableAfterFrom(m_sql);
}

void DataControl::Refresh()
{
    auto rs = std::make_unique<Recordset>();
    m_pending.clear();
    m_editMode = adEditNone;
    m_rowBeforeAdd = -1;
    try {
        rs->open(connection(), m_sql, m_params);
    } catch (...) {
        m_rs.reset();
        loadBindings();
        throw;
    }
    m_rs = std::move(rs);
    emit refreshed();
    afterMove();
}

bool DataControl::isOpen() const
{
    return m_rs && m_rs->isOpen();
}

Recordset &DataControl::recordset()
{
    if (!isOpen())
        throw DbError(DbError::NotOpen, QStringLiteral("La operación no está permitida si el objeto está cerrado."));
    return *m_rs;
}

const Recordset *DataControl::recordsetOrNull() const
{
    return isOpen() ? m_rs.get() : nullptr;
}

// Moving never writes: a pending edit is dropped, and a new row that was never stored goes away.
void DataControl::discardPending()
{
    m_pending.clear();
    if (m_editMode == adEditAdd && isOpen()) {
        m_rs->removeRow(m_rs->RecordCount() - 1);
        m_rs->setCurrentRow(m_rowBeforeAdd);
        emit rowsChanged();
    }
    m_editMode = adEditNone;
    m_rowBeforeAdd = -1;
}

void DataControl::afterMove()
{
    loadBindings();
    emit moveComplete();
}

void DataControl::MoveFirst()
{
    discardPending();
    recordset().MoveFirst();
    afterMove();
}

void DataControl::MoveLast()
{
    discardPending();
    recordset().MoveLast();
    afterMove();
}

void DataControl::MoveNext()
{
    discardPending();
    recordset().MoveNext();
    afterMove();
}

void DataControl::MovePrevious()
{
    discardPending();
    recordset().MovePrevious();
    afterMove();
}

void DataControl::moveTo(int row)
{
    discardPending();
    recordset().setCurrentRow(row);
    afterMove();
}

void DataControl::requireCurrentRow() const
{
    if (!m_rs || !m_rs->isOpen() || !m_rs->hasCurrentRow())
        throw DbError(DbError::NoCurrentRecord, kNoCurrentRecord);
}

QVariant DataControl::value(const QString &field) const
{
    requireCurrentRow();
    for (const auto &p : m_pending)
        if (p.first.compare(field, Qt::CaseInsensitive) == 0)
            return p.second;
    return m_rs->value(field);
}

void DataControl::setValue(const QString &field, const QVariant &value)
{
    requireCurrentRow();
    for (auto &p : m_pending) {
        if (p.first.compare(field, Qt::CaseInsensitive) == 0) {
            p.second = value;
            showInBindings(field, value);
            return;
        }
    }
    m_pending.append({field, value});
    if (m_editMode == adEditNone)
        m_editMode = adEditInProgress;
    showInBindings(field, value);
}

// A value set by code shows at once in the controls bound to that field (the control that handed the
// value over already shows it and is left alone).
void DataControl::showInBindings(const QString &field, const QVariant &value)
{
    const QList<Binding *> bindings = m_bindings;
    for (Binding *b : bindings) {
        if (b->dataField().compare(field, Qt::CaseInsensitive) != 0 || b->boundValue() == value)
            continue;
        const bool changed = b->isChanged();
        b->loadValue(value);
        if (!changed)
            b->clearChanged();
    }
}

void DataControl::AddNew()
{
    Recordset &rs = recordset();
    discardPending();
    m_rowBeforeAdd = rs.currentRow();
    const int row = rs.appendRow(QVector<QVariant>(rs.fieldCount()));
    rs.setCurrentRow(row);
    m_editMode = adEditAdd;
    emit rowsChanged();
    afterMove();
    emit recordChangeComplete(adRsnAddNew);
}

bool DataControl::hasPendingChanges() const
{
    if (m_editMode == adEditAdd || !m_pending.isEmpty())
        return true;
    for (Binding *b : m_bindings)
        if (b->isChanged())
            return true;
    return false;
}

void DataControl::collectBindings()
{
    for (Binding *b : m_bindings) {
        if (!b->isChanged() || b->dataField().isEmpty())
            continue;
        bool found = false;
        for (auto &p : m_pending) {
            if (p.first.compare(b->dataField(), Qt::CaseInsensitive) == 0) {
                p.second = b->boundValue();
                found = true;
            }
        }
        if (!found)
            m_pending.append({b->dataField(), b->boundValue()});
    }
}

const DataControl::TableInfo &DataControl::tableInfo()
{
    if (m_info)
        return *m_info;
    const QString table = baseTable();
    if (table.isEmpty())
        throw DbError(DbError::CannotWrite, QStringLiteral("No se puede determinar la tabla que se actualiza."));
    auto info = std::make_unique<TableInfo>();
    QStringList primaryKey;
    QSqlQuery q = connection().query(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table)));
    while (q.next()) {
        const QString name = q.value(1).toString();
        info->indexByName.insert(name.toLower(), info->columns.size());
        info->columns.append(name);
        info->kinds.append(kindOfDeclaredType(q.value(2).toString()));
        if (q.value(5).toInt() > 0)
            primaryKey.append(name);
    }
    if (info->columns.isEmpty())
        throw DbError(DbError::CannotWrite, QStringLiteral("No se puede actualizar: no existe la tabla %1.").arg(table));
    info->table = table;
    if (m_baseTableExplicit && !m_keyColumn.isEmpty() && info->has(m_keyColumn))
        info->key = info->columns[info->indexOf(m_keyColumn)];
    else if (primaryKey.size() == 1)
        info->key = primaryKey.first();
    m_info = std::move(info);
    return *m_info;
}

// The rowid of the current row: by its key when the result holds it, else by the values it was read with.
qint64 DataControl::locateRowid(const TableInfo &info)
{
    Recordset &rs = *m_rs;
    QString sql;
    QVariantList params;
    if (!info.key.isEmpty() && rs.hasField(info.key)) {
        sql = QStringLiteral("SELECT rowid FROM %1 WHERE %2 = ? LIMIT 1").arg(quoted(info.table), quoted(info.key));
        params.append(rs.value(info.key));
    } else {
        QStringList conditions;
        for (int c = 0; c < rs.fieldCount(); ++c) {
            const QString name = rs.fieldName(c);
            if (rs.fieldIndex(name) != c || !info.has(name))
                continue;
            const QString column = quoted(info.columns[info.indexOf(name)]);
            const QVariant v = rs.value(c);
            if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) {
                // Dates may be stored with or without the time of day.
                conditions.append(QStringLiteral("datetime(%1) IS datetime(?)").arg(column));
                params.append(v);
            } else if (v.typeId() == QMetaType::Double && !v.isNull()) {
                // The driver hands doubles over with 15 significant digits.
                conditions.append(QStringLiteral("abs(%1 - ?) <= 1e-13 * abs(?)").arg(column));
                params.append(v);
                params.append(v);
            } else {
                conditions.append(QStringLiteral("%1 IS ?").arg(column));
                params.append(v);
            }
        }
        if (conditions.isEmpty())
            throw DbError(DbError::CannotWrite,
                          QStringLiteral("No se puede actualizar: la consulta no tiene columnas de %1.").arg(info.table));
        sql = QStringLiteral("SELECT rowid FROM %1 WHERE %2 LIMIT 1").arg(quoted(info.table), conditions.join(QStringLiteral(" AND ")));
    }
    const QVariant rowid = connection().scalar(sql, params);
    if (rowid.isNull() || !rowid.isValid())
        throw DbError(kRowNotLocated, QStringLiteral("No se encuentra la fila para actualizar. Algunos valores "
                                                     "pueden haber cambiado desde la última lectura."));
    return rowid.toLongLong();
}

QVector<QVariant> DataControl::reloadRow(const QVariant &rowid)
{
    const TableInfo &info = tableInfo();
    Recordset stored;
    stored.open(connection(), QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(quoted(info.table)), {rowid});
    const QVector<QVariant> values = stored.RecordCount() > 0 ? stored.rowAt(0) : QVector<QVariant>();
    const QVector<QVariant> previous = m_rs->hasCurrentRow() ? m_rs->rowAt(m_rs->currentRow())
                                                              : QVector<QVariant>(m_rs->fieldCount());
    return mergedRow(values, stored.fieldNames(), previous);
}

// The stored row in the recordset's column order; columns that are not the base table's keep their values.
QVector<QVariant> DataControl::mergedRow(const QVector<QVariant> &stored, const QStringList &storedNames,
                                         const QVector<QVariant> &previous) const
{
    QVector<QVariant> row = previous;
    row.resize(m_rs->fieldCount());
    if (stored.isEmpty())
        return row;
    QHash<QString, int> storedIndex;
    for (int i = 0; i < storedNames.size(); ++i)
        storedIndex.insert(storedNames[i].toLower(), i);
    for (int c = 0; c < m_rs->fieldCount(); ++c) {
        const QString name = m_rs->fieldName(c);
        if (m_rs->fieldIndex(name) != c)
            continue; // a repeated name of a join belongs to another table
        const int s = storedIndex.value(name.toLower(), -1);
        if (s >= 0)
            row[c] = stored[s];
    }
    return row;
}

void DataControl::Update()
{
    Recordset &rs = recordset();
    collectBindings();
    if (m_editMode == adEditNone && m_pending.isEmpty())
        return;
    requireCurrentRow();
    const TableInfo &info = tableInfo();

    QStringList columns;
    QVariantList values;
    for (const auto &p : m_pending) {
        const int i = info.indexOf(p.first);
        if (i < 0)
            continue; // a column of another table of the query
        if (m_editMode == adEditAdd && isListingTable(info.table) && info.columns[i].compare(QLatin1String("InmuebleId"), Qt::CaseInsensitive) == 0)
            continue; // the series assigns it
        if (columns.contains(info.columns[i], Qt::CaseInsensitive))
            continue;
        // A new row leaves unset columns to their defaults (yes/no columns are NOT NULL DEFAULT 0).
        if (m_editMode == adEditAdd && (p.second.isNull() || !p.second.isValid()))
            continue;
        columns.append(info.columns[i]);
        values.append(storableValue(p.second, info.kinds[i], info.columns[i]));
    }

    Connection &db = connection();
    const bool ownTransaction = !db.inTransaction();
    if (ownTransaction)
        db.beginTransaction();
    try {
        qint64 rowid = 0;
        if (m_editMode == adEditAdd) {
            QVariant newKey;
            if (isListingTable(info.table) && info.has(QStringLiteral("InmuebleId"))) {
                db.execute(QStringLiteral("INSERT INTO INMUEBLES(Tabla) VALUES(?)"), {info.table.toUpper()});
                newKey = db.lastInsertId();
                columns.prepend(info.columns[info.indexOf(QStringLiteral("InmuebleId"))]);
                values.prepend(newKey);
            }
            if (columns.isEmpty()) {
                db.execute(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(info.table)));
            } else {
                QStringList quotedColumns, marks;
                for (const QString &c : columns) {
                    quotedColumns.append(quoted(c));
                    marks.append(QStringLiteral("?"));
                }
                db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(quoted(info.table), quotedColumns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                           values);
            }
            // A listing's rowid is the id it was given (the series' triggers may renumber others).
            rowid = newKey.isValid() ? newKey.toLongLong() : db.lastInsertId();
        } else {
            rowid = locateRowid(info);
            if (!columns.isEmpty()) {
                QStringList assignments;
                for (const QString &c : columns)
                    assignments.append(quoted(c) + QStringLiteral(" = ?"));
                QVariantList params = values;
                params.append(rowid);
                db.execute(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                               .arg(quoted(info.table), assignments.join(QStringLiteral(", "))),
                           params);
            }
        }
        const QVector<QVariant> row = reloadRow(rowid);
        if (ownTransaction)
            db.commit();
        if (m_editMode == adEditAdd) {
            const int keyColumn = info.key.isEmpty() ? -1 : rs.fieldIndex(info.key);
            m_lastInsertedKey = keyColumn >= 0 ? row.value(keyColumn)
                                               : (info.key.isEmpty() ? QVariant(rowid)
                                                                     : db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                                                                                     .arg(quoted(info.key), quoted(info.table)),
                                                                                 {rowid}));
        }
        rs.replaceRow(rs.currentRow(), row);
    } catch (...) {
        if (ownTransaction)
            db.rollback();
        throw;
    }
    m_pending.clear();
    m_editMode = adEditNone;
    m_rowBeforeAdd = -1;
    emit rowsChanged();
    loadBindings();
    emit recordChangeComplete(adRsnUpdate);
}

void DataControl::CancelUpdate()
{
    if (!isOpen())
        return;
    const bool wasAdding = m_editMode == adEditAdd;
    discardPending();
    loadBindings();
    if (wasAdding) {
        emit moveComplete();
        emit recordChangeComplete(adRsnUndoAddNew);
    } else {
        emit recordChangeComplete(adRsnUndoUpdate);
    }
}

void DataControl::Delete()
{
    Recordset &rs = recordset();
    requireCurrentRow();
    if (m_editMode == adEditAdd) {
        // A new row that was never stored has nothing to delete.
        CancelUpdate();
        return;
    }
    const TableInfo &info = tableInfo();
    const qint64 rowid = locateRowid(info);
    connection().execute(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoted(info.table)), {rowid});
    m_pending.clear();
    m_editMode = adEditNone;
    const int row = rs.currentRow();
    rs.removeRow(row);
    rs.setCurrentRow(qMin(row, rs.RecordCount() - 1));
    emit rowsChanged();
    emit recordChangeComplete(adRsnDelete);
    afterMove();
}

void DataControl::addBinding(Binding *binding)
{
    if (!binding || m_bindings.contains(binding))
        return;
    m_bindings.append(binding);
    if (isOpen()) {
        QVariant v;
        if (m_rs->hasCurrentRow() && m_rs->hasField(binding->dataField()))
            v = value(binding->dataField());
        binding->loadValue(v);
        binding->clearChanged();
    }
}

void DataControl::removeBinding(Binding *binding)
{
    m_bindings.removeAll(binding);
}

void DataControl::loadBindings()
{
    const bool current = isOpen() && m_rs->hasCurrentRow();
    const QList<Binding *> bindings = m_bindings;
    for (Binding *b : bindings) {
        QVariant v;
        if (current && m_rs->hasField(b->dataField()))
            v = value(b->dataField());
        b->loadValue(v);
        b->clearChanged();
    }
}
