#include "datacontrol.h"

#include "bound.h"
#include "columnreader.h"
#include "connection.h"
#include "dberror.h"
#include "sharedconnection.h"
#include "values.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>
#include <functional>
#include <optional>
#include <utility>

namespace {

const QString kNoCurrentRecord = QStringLiteral(
    "BOF o EOF es True, o el registro actual se eliminó. La operación solicitada requiere un registro actual.");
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

// What a column holds as declared: its kind and, for text, its size in characters (0: any).
struct ColumnType {
    ColumnKind kind = ColumnKind::Other;
    int length = 0;
};

ColumnType columnTypeOf(const QString &declared)
{
    ColumnType type;
    type.kind = kindOfDeclaredType(declared);
    if (ColumnReader::kindOfDeclaredType(declared) == ColumnReader::Kind::Text) {
        static const QRegularExpression size(QStringLiteral("\\(\\s*(\\d+)\\s*\\)"));
        const QRegularExpressionMatch m = size.match(declared);
        if (m.hasMatch())
            type.length = m.captured(1).toInt();
    }
    return type;
}

// Characters as the user counts them: a character beyond the basic plane is one, not two.
qsizetype characters(const QString &text)
{
    qsizetype n = 0;
    for (const QChar c : text)
        n += c.isLowSurrogate() ? 0 : 1;
    return n;
}

// The value as the column stores it. Text typed into a box bound to a number or date column is
// parsed here so that nothing but a number or a date reaches such a column; text is stored composed
// (NFC), so that it compares with what is typed later, and whole or not at all.
QVariant storableValue(const QVariant &v, const ColumnType &type, const QString &column)
{
    if (v.isNull() || !v.isValid())
        return QVariant();
    if (v.typeId() != QMetaType::QString)
        return v;
    const QString text = v.toString();
    if (type.kind == ColumnKind::Other) {
        const QString composed = text.normalized(QString::NormalizationForm_C);
        const qsizetype length = characters(composed);
        if (type.length > 0 && length > type.length)
            throw DbError(DbError::QueryFailed,
                          QStringLiteral("El dato «%1» admite como máximo %2 caracteres y el texto escrito tiene "
                                         "%3: no se guardó nada. Acórtelo y vuelva a guardar.")
                              .arg(column, Values::number(type.length, 0), Values::number(double(length), 0)));
        return composed;
    }
    if (text.trimmed().isEmpty())
        return QVariant();
    if (type.kind == ColumnKind::Date) {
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
    if (type.kind == ColumnKind::Integer) {
        if (d != double(qint64(d)))
            throw DbError(DbError::QueryFailed,
                          QStringLiteral("«%1» no es un número entero válido para %2.").arg(text, column));
        return QVariant(qint64(d));
    }
    return QVariant(d);
}

// Whether a value to store is the one the column was read with.
bool sameAsRead(const QVariant &stored, const QVariant &read, ColumnKind kind)
{
    if (Values::isNull(stored) || Values::isNull(read))
        return Values::isNull(stored) && Values::isNull(read);
    switch (kind) {
    case ColumnKind::Date: {
        const QDateTime a = Values::asDateTime(stored);
        return a.isValid() && a == Values::asDateTime(read);
    }
    case ColumnKind::Integer:
    case ColumnKind::Real: {
        double a = 0, b = 0;
        // The driver hands doubles over with 15 significant digits.
        return Values::asNumber(stored, &a) && Values::asNumber(read, &b)
               && (a == b || std::abs(a - b) <= 1e-13 * std::abs(b));
    }
    case ColumnKind::Other:
        break;
    }
    if (stored.typeId() == QMetaType::QString && read.typeId() == QMetaType::QString)
        return stored.toString() == read.toString();
    return stored == read;
}

}

// Runs `write` in a transaction of its own, or inside the caller's when one is open (the caller commits).
void writeInTransaction(Connection &db, const std::function<void()> &write)
{
    std::optional<Transaction> own;
    if (!db.inTransaction())
        own.emplace(db);
    write();
    if (own)
        own->commit();
}

// A condition that holds while `column` still holds `read`, the value it was read with.
QString stillHolds(const QString &column, const QVariant &read, QVariantList *params)
{
    if (read.typeId() == QMetaType::QDate || read.typeId() == QMetaType::QDateTime) {
        // Dates may be stored with or without the time of day.
        params->append(read);
        return QStringLiteral("datetime(%1) IS datetime(?)").arg(column);
    }
    if (read.typeId() == QMetaType::Double && !read.isNull()) {
        // The driver hands doubles over with 15 significant digits.
        params->append(read);
        params->append(read);
        return QStringLiteral("abs(%1 - ?) <= 1e-13 * abs(?)").arg(column);
    }
    params->append(read);
    return QStringLiteral("%1 IS ?").arg(column);
}

const QString kChangedByOther = QStringLiteral(
    "Otro usuario modificó este registro mientras usted lo tenía en pantalla. Para no perder esos cambios, los "
    "suyos no se guardaron: siguen en pantalla. Pulse «Cancelar» para ver los datos actuales y repita "
    "sus cambios.");
const QString kDeletedByOther = QStringLiteral(
    "Otro usuario eliminó este registro mientras usted lo tenía en pantalla: sus cambios no se guardaron.");
const QString kChangedBeforeDelete = QStringLiteral(
    "Otro usuario modificó este registro mientras usted lo tenía en pantalla, y no se eliminó. Vuelva a leer "
    "el registro para ver los datos actuales antes de eliminarlo.");
const QString kDeletedBeforeDelete = QStringLiteral("Otro usuario ya había eliminado este registro.");
const QString kNotFound = QStringLiteral(
    "Otro usuario modificó o eliminó este registro mientras usted lo tenía en pantalla, y no se guardó nada. "
    "Vuelva a leer la lista para ver los datos actuales.");

// The base table as the database declares it.
struct DataControl::TableInfo {
    QString table;
    QString key; // empty: rows are found by their values
    QStringList columns;
    QHash<QString, int> indexByName; // lower-case name -> column
    QVector<ColumnType> types;

    int indexOf(const QString &name) const { return indexByName.value(name.toLower(), -1); }
    bool has(const QString &name) const { return indexOf(name) >= 0; }
};

// The new values of the changed columns, as the columns store them.
struct DataControl::PendingWrite {
    QStringList columns;
    QVariantList values;
};

// A row as the base table holds it, in the recordset's columns.
struct DataControl::StoredRow {
    qint64 rowid = 0;
    QVector<QVariant> values;
    QVariant key; // the table's key, else the rowid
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
    m_unannounced.reset();
    m_rs->onRenumbered([this](const Recordset::Renumbering &change) { renumbered(change); });
    emit refreshed();
    afterMove();
}

void DataControl::renumbered(const Recordset::Renumbering &change)
{
    if (m_rowBeforeAdd >= 0) {
        if (change.reordered)
            m_rowBeforeAdd = m_rowidBeforeAdd ? m_rs->rowWithRowid(*m_rowidBeforeAdd) : -1;
        else if (m_rowBeforeAdd >= change.first + change.removed)
            m_rowBeforeAdd += change.inserted - change.removed;
    }
    m_unannounced = change;
    if (!m_moving)
        QMetaObject::invokeMethod(this, &DataControl::announceRenumbering, Qt::QueuedConnection);
}

void DataControl::announceRenumbering()
{
    if (!m_unannounced)
        return;
    const Recordset::Renumbering change = *std::exchange(m_unannounced, std::nullopt);
    if (change.reordered)
        emit rowsReordered();
    else
        emit rowsSpliced(change.first, change.removed, change.inserted);
    emit rowsChanged();
}

void DataControl::readAllKeys()
{
    const QScopedValueRollback<bool> moving(m_moving, true);
    recordset().readAllKeys();
    announceRenumbering();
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
// The state is settled before anyone hears of it (a grid may move the row while it repaints).
void DataControl::discardPending()
{
    m_pending.clear();
    const bool dropAdded = m_editMode == adEditAdd && isOpen();
    const int rowBeforeAdd = m_rowBeforeAdd;
    m_editMode = adEditNone;
    m_rowBeforeAdd = -1;
    if (dropAdded) {
        const int added = m_rs->RecordCount() - 1;
        m_rs->removeRow(added);
        m_rs->setCurrentRow(rowBeforeAdd);
        emit rowRemoved(added);
        emit rowsChanged();
    }
}

void DataControl::afterMove()
{
    loadBindings();
    emit moveComplete();
}

// A move may read the rest of the keys: the views hear how the rows moved before they hear of the move.
void DataControl::move(const std::function<void(Recordset &)> &step)
{
    discardPending();
    Recordset &rs = recordset();
    {
        const QScopedValueRollback<bool> moving(m_moving, true);
        step(rs);
    }
    announceRenumbering();
    afterMove();
}

void DataControl::MoveFirst()
{
    move([](Recordset &rs) { rs.MoveFirst(); });
}

void DataControl::MoveLast()
{
    move([](Recordset &rs) { rs.MoveLast(); });
}

void DataControl::MoveNext()
{
    move([](Recordset &rs) { rs.MoveNext(); });
}

void DataControl::MovePrevious()
{
    move([](Recordset &rs) { rs.MovePrevious(); });
}

void DataControl::moveTo(int row)
{
    move([row](Recordset &rs) { rs.setCurrentRow(row); });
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
    m_rowidBeforeAdd = rs.rowidAt(m_rowBeforeAdd);
    const int row = rs.appendRow(QVector<QVariant>(rs.fieldCount()));
    rs.setCurrentRow(row);
    m_editMode = adEditAdd;
    emit rowInserted(row);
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

// The pending values with those of the bound controls changed since, each control's value winning.
QVector<QPair<QString, QVariant>> DataControl::pendingWithBindings() const
{
    QVector<QPair<QString, QVariant>> pending = m_pending;
    for (Binding *b : m_bindings) {
        if (!b->isChanged() || b->dataField().isEmpty())
            continue;
        bool found = false;
        for (auto &p : pending) {
            if (p.first.compare(b->dataField(), Qt::CaseInsensitive) == 0) {
                p.second = b->boundValue();
                found = true;
            }
        }
        if (!found)
            pending.append({b->dataField(), b->boundValue()});
    }
    return pending;
}

void DataControl::collectBindings()
{
    m_pending = pendingWithBindings();
}

bool DataControl::isChanged(const QString &field) const
{
    for (const auto &p : m_pending)
        if (p.first.compare(field, Qt::CaseInsensitive) == 0)
            return true;
    for (Binding *b : m_bindings)
        if (b->isChanged() && b->dataField().compare(field, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

DataControl::EditSnapshot DataControl::editSnapshot() const
{
    EditSnapshot s;
    if (!isOpen() || !m_rs->hasCurrentRow())
        return s;
    s.hasRow = true;
    s.row = m_rs->currentRow();
    s.read = m_rs->rowAt(s.row);
    s.rowid = m_rs->rowidAt(s.row);
    s.mode = m_editMode;
    s.pending = pendingWithBindings();
    s.rowBeforeAdd = m_rowBeforeAdd;
    return s;
}

void DataControl::restoreEdit(const EditSnapshot &s)
{
    if (!isOpen())
        return;
    Recordset &rs = *m_rs;
    if (!s.hasRow || s.row >= rs.RecordCount()) {
        // A row begun by the failed save itself goes with it.
        if (m_editMode == adEditAdd) {
            discardPending();
            loadBindings();
        }
        return;
    }
    int row = s.row;
    if (s.mode == adEditAdd) {
        // Stored and rolled back: a new row again, without the rowid the failed save gave it.
        rs.removeRow(row);
        emit rowRemoved(row);
        row = rs.appendRow(s.read);
        emit rowInserted(row);
    } else {
        rs.replaceRow(row, s.read, s.rowid);
        emit rowChanged(row);
    }
    rs.setCurrentRow(row);
    m_pending = s.pending;
    m_editMode = s.mode;
    m_rowBeforeAdd = s.rowBeforeAdd;
    emit rowsChanged();
    loadBindings();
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
        info->types.append(columnTypeOf(q.value(2).toString()));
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

// The current row as it was read and shown: the list keeps a current row's values as they were read.
QVector<QVariant> DataControl::readRow() const
{
    return m_rs->hasCurrentRow() ? m_rs->rowAt(m_rs->currentRow()) : QVector<QVariant>(m_rs->fieldCount());
}

// The rowid of the current row: known to the list, else found by the table's key, else by the values
// the row was read with. None when no stored row answers to it any more.
std::optional<qint64> DataControl::currentRowid(Connection &db, const TableInfo &info) const
{
    const Recordset &rs = *m_rs;
    const QString keyTable = rs.keyTable();
    if (keyTable.isEmpty() || keyTable.compare(info.table, Qt::CaseInsensitive) == 0)
        if (const std::optional<qint64> rowid = rs.rowidAt(rs.currentRow()))
            return rowid;
    QString sql;
    QVariantList params;
    const int keyColumn = info.key.isEmpty() ? -1 : rs.fieldIndex(info.key);
    if (keyColumn >= 0) {
        sql = QStringLiteral("SELECT rowid FROM %1 WHERE %2 = ? LIMIT 1").arg(quoted(info.table), quoted(info.key));
        params.append(readRow().value(keyColumn));
    } else {
        const QString condition = readValuesCondition(info, info.columns, &params);
        if (condition.isEmpty())
            throw DbError(DbError::CannotWrite,
                          QStringLiteral("No se puede actualizar: la consulta no tiene columnas de %1.").arg(info.table));
        sql = QStringLiteral("SELECT rowid FROM %1 WHERE %2 LIMIT 1").arg(quoted(info.table), condition);
    }
    const QVariant rowid = db.scalar(sql, params);
    if (rowid.isNull() || !rowid.isValid())
        return std::nullopt;
    return rowid.toLongLong();
}

// "column still holds its read value" for each of `columns` that the result shows, joined with AND.
QString DataControl::readValuesCondition(const TableInfo &info, const QStringList &columns, QVariantList *params) const
{
    const QVector<QVariant> read = readRow();
    QStringList conditions;
    for (const QString &column : columns) {
        const int c = m_rs->fieldIndex(column);
        if (c < 0 || !info.has(column))
            continue;
        conditions.append(stillHolds(quoted(info.columns[info.indexOf(column)]), read.value(c), params));
    }
    return conditions.join(QStringLiteral(" AND "));
}

void DataControl::conflict(Connection &db, const TableInfo &info, std::optional<qint64> rowid, bool deleting) const
{
    if (!rowid)
        throw DbError(DbError::RowConflict, kNotFound);
    const bool exists = rowExists(db, info, *rowid);
    if (deleting)
        throw DbError(DbError::RowConflict, exists ? kChangedBeforeDelete : kDeletedBeforeDelete);
    throw DbError(DbError::RowConflict, exists ? kChangedByOther : kDeletedByOther);
}

bool DataControl::rowExists(Connection &db, const TableInfo &info, qint64 rowid) const
{
    return !db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ?").arg(quoted(info.table)), {rowid}).isNull();
}

// The stored row in the recordset's column order; columns that are not the base table's keep the
// values they were read with.
DataControl::StoredRow DataControl::readStoredRow(Connection &db, const TableInfo &info, qint64 rowid) const
{
    QSqlQuery query = db.query(QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(quoted(info.table)), {rowid});
    const QSqlRecord record = query.record();
    ColumnReader reader(std::move(query));
    if (!reader.moveTo(0))
        throw DbError(DbError::CannotWrite,
                      QStringLiteral("La fila no se pudo leer de %1 después de guardarla: no se guardó.").arg(info.table));
    StoredRow stored;
    stored.rowid = rowid;
    stored.key = rowid;
    stored.values = readRow();
    stored.values.resize(m_rs->fieldCount());
    for (int s = 0; s < record.count(); ++s) {
        const QString name = record.fieldName(s);
        const QVariant value = reader.value(s);
        const int c = m_rs->fieldIndex(name);
        if (c >= 0)
            stored.values[c] = value; // a repeated name of a join belongs to another table: first wins
        if (!info.key.isEmpty() && name.compare(info.key, Qt::CaseInsensitive) == 0)
            stored.key = value;
    }
    return stored;
}

// The changed columns of the base table with their values converted; throws before anything is written
// when a typed value does not fit its column. A stored row's column given the value it was read with is
// left out: it is no change.
DataControl::PendingWrite DataControl::pendingWrite(const TableInfo &info) const
{
    const bool adding = m_editMode == adEditAdd;
    const QVector<QVariant> read = adding ? QVector<QVariant>() : readRow();
    PendingWrite write;
    QStringList seen;
    for (const auto &p : m_pending) {
        const int i = info.indexOf(p.first);
        if (i < 0)
            continue; // a column of another table of the query
        if (seen.contains(info.columns[i], Qt::CaseInsensitive))
            continue;
        seen.append(info.columns[i]);
        // A new row leaves unset columns to their defaults (yes/no columns are NOT NULL DEFAULT 0).
        if (adding && (p.second.isNull() || !p.second.isValid()))
            continue;
        const QVariant value = storableValue(p.second, info.types[i], info.columns[i]);
        const int c = adding ? -1 : m_rs->fieldIndex(info.columns[i]);
        if (c >= 0 && sameAsRead(value, read.value(c), info.types[i].kind))
            continue;
        write.columns.append(info.columns[i]);
        write.values.append(value);
    }
    return write;
}

DataControl::StoredRow DataControl::insertRow(Connection &db, const TableInfo &info, PendingWrite write)
{
    if (m_keyAllocator) {
        const NewRowKey key = m_keyAllocator(db, info.table);
        const int i = info.indexOf(key.column);
        if (i < 0)
            throw DbError(DbError::CannotWrite,
                          QStringLiteral("La tabla %1 no tiene la columna %2.").arg(info.table, key.column));
        const int given = write.columns.indexOf(QRegularExpression(
            QRegularExpression::anchoredPattern(QRegularExpression::escape(info.columns[i])),
            QRegularExpression::CaseInsensitiveOption));
        if (given >= 0) {
            write.columns.removeAt(given);
            write.values.removeAt(given);
        }
        write.columns.prepend(info.columns[i]);
        write.values.prepend(key.value);
    }
    if (write.columns.isEmpty()) {
        db.execute(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(info.table)));
    } else {
        QStringList quotedColumns, marks;
        for (const QString &c : std::as_const(write.columns)) {
            quotedColumns.append(quoted(c));
            marks.append(QStringLiteral("?"));
        }
        db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(quoted(info.table), quotedColumns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                   write.values);
    }
    return readStoredRow(db, info, db.lastInsertId());
}

DataControl::StoredRow DataControl::updateRow(Connection &db, const TableInfo &info, const PendingWrite &write)
{
    const std::optional<qint64> rowid = currentRowid(db, info);
    if (!rowid)
        conflict(db, info, rowid, false);
    if (!write.columns.isEmpty()) {
        QStringList assignments;
        for (const QString &c : write.columns)
            assignments.append(quoted(c) + QStringLiteral(" = ?"));
        QVariantList params = write.values;
        params.append(*rowid);
        QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                          .arg(quoted(info.table), assignments.join(QStringLiteral(", ")));
        const QString unchanged = readValuesCondition(info, write.columns, &params);
        if (!unchanged.isEmpty())
            sql += QStringLiteral(" AND ") + unchanged;
        if (db.execute(sql, params) == 0)
            conflict(db, info, rowid, false);
    } else if (!rowExists(db, info, *rowid)) {
        conflict(db, info, rowid, false);
    }
    return readStoredRow(db, info, *rowid);
}

void DataControl::Update()
{
    Recordset &rs = recordset();
    collectBindings();
    if (m_editMode == adEditNone && m_pending.isEmpty())
        return;
    requireCurrentRow();
    const TableInfo &info = tableInfo();
    const PendingWrite write = pendingWrite(info);
    const bool adding = m_editMode == adEditAdd;
    const int row = rs.currentRow();

    Connection &db = connection();
    StoredRow stored;
    writeInTransaction(db, [&] { stored = adding ? insertRow(db, info, write) : updateRow(db, info, write); });

    // Stored: nothing below can fail, so the edit is never left pending over a stored row.
    if (adding)
        m_lastInsertedKey = stored.key;
    rs.replaceRow(row, stored.values, stored.rowid);
    m_pending.clear();
    m_editMode = adEditNone;
    m_rowBeforeAdd = -1;
    emit rowChanged(row);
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

// A new row that was never stored has nothing to delete or read again: it is dropped instead.
bool DataControl::droppedNewRow()
{
    recordset();
    requireCurrentRow();
    if (m_editMode != adEditAdd)
        return false;
    CancelUpdate();
    return true;
}

void DataControl::Delete()
{
    if (droppedNewRow())
        return;
    const TableInfo &info = tableInfo();
    Connection &db = connection();
    writeInTransaction(db, [&] {
        const std::optional<qint64> rowid = currentRowid(db, info);
        if (!rowid)
            conflict(db, info, rowid, true);
        QVariantList params{*rowid};
        QString sql = QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoted(info.table));
        const QString unchanged = readValuesCondition(info, m_rs->fieldNames(), &params);
        if (!unchanged.isEmpty())
            sql += QStringLiteral(" AND ") + unchanged;
        if (db.execute(sql, params) == 0)
            conflict(db, info, rowid, true);
    });
    m_pending.clear();
    m_editMode = adEditNone;
    removeCurrentRow();
    emit recordChangeComplete(adRsnDelete);
    afterMove();
}

void DataControl::Resync()
{
    if (droppedNewRow())
        return;
    Recordset &rs = *m_rs;
    const TableInfo &info = tableInfo();
    Connection &db = connection();
    const std::optional<qint64> rowid = currentRowid(db, info);
    const bool exists = rowid && rowExists(db, info, *rowid);
    const StoredRow stored = exists ? readStoredRow(db, info, *rowid) : StoredRow();
    m_pending.clear();
    m_editMode = adEditNone;
    if (exists) {
        const int row = rs.currentRow();
        rs.replaceRow(row, stored.values, stored.rowid);
        emit rowChanged(row);
        emit rowsChanged();
        loadBindings();
    } else {
        removeCurrentRow();
        afterMove();
    }
    emit recordChangeComplete(adRsnResynch);
}

// The current row leaves the list; the next one (or the new last one) becomes current.
void DataControl::removeCurrentRow()
{
    Recordset &rs = *m_rs;
    const int row = rs.currentRow();
    rs.removeRow(row);
    {
        const QScopedValueRollback<bool> moving(m_moving, true);
        rs.setCurrentRow(qMin(row, rs.RecordCount() - 1));
    }
    emit rowRemoved(row);
    announceRenumbering();
    emit rowsChanged();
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
