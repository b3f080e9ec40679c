/*
 * Holds fetched rows with their column names. A FieldList resolves names without regard to case,
 * DataRow reads values and child rowsets by name, and DataRowset counts rows down a path of child
 * levels. ColumnLookup caches one column's index for the last field list it saw.
 */
#include "datarows.h"

FieldList::FieldList(QStringList names) : m_names(std::move(names))
{
    for (const QString &n : m_names)
        m_folded << n.toCaseFolded();
}

int FieldList::indexOf(const QString &name) const
{
    return m_folded.indexOf(name.toCaseFolded());
}

int ColumnLookup::indexIn(const std::shared_ptr<const FieldList> &fields, const QString &name)
{
    if (!fields)
        return -1;
    // Lists count as the same only when they share an owner, not when their names are equal. The
    // cache ignores the name, so each lookup object must always be asked for the same column.
    const bool same = !m_fields.expired() && !m_fields.owner_before(fields) && !fields.owner_before(m_fields);
    if (!same) {
        m_fields = fields;
        m_index = fields->indexOf(name);
    }
    return m_index;
}

DataRow::DataRow(std::shared_ptr<const FieldList> fields, QVector<QVariant> values)
    : m_fields(std::move(fields)), m_values(std::move(values))
{
}

const FieldList &DataRow::fields() const
{
    static const FieldList none;
    return m_fields ? *m_fields : none;
}

bool DataRow::hasField(const QString &name) const
{
    return fields().indexOf(name) >= 0;
}

QVariant DataRow::value(const QString &name) const
{
    const int i = fields().indexOf(name);
    // A missing column, or a row shorter than its field list, gives an invalid QVariant.
    if (i < 0 || i >= m_values.size())
        return QVariant();
    return m_values.at(i);
}

const DataRowset *DataRow::child(const QString &name) const
{
    for (const DataRowset &c : m_children)
        if (c.name().compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

DataRowset::DataRowset(QString name, std::shared_ptr<const FieldList> fields)
    : m_name(std::move(name)), m_fields(std::move(fields))
{
}

int DataRowset::countAt(const QStringList &path) const
{
    // Example: the path {Zonas, Casas} sums the Casas rows under every zone of every row. Rows
    // without a child of that name add nothing.
    if (path.isEmpty())
        return m_rows.size();
    const QStringList rest = path.mid(1);
    int total = 0;
    for (const DataRow &r : m_rows)
        if (const DataRowset *c = r.child(path.first()))
            total += c->countAt(rest);
    return total;
}
