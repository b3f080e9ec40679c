/*
 * Captures and replays the current row of a data control. of() copies every field's value, the key
 * and whether the row is being added. restore() optionally runs the query again, then begins the
 * new row again or finds the stored one by key, and writes back only the values that differ.
 */
#include "rowdraft.h"

#include "platform/datacontrol.h"

RowDraft RowDraft::of(const DataControl &rows, const QString &keyColumn)
{
    RowDraft d;
    d.m_keyColumn = keyColumn;
    const Recordset *rs = rows.recordsetOrNull();
    // With no recordset or no current row the draft stays empty, and restore() then only rereads.
    if (!rs || !rs->hasCurrentRow())
        return d;
    d.m_hadRow = true;
    d.m_new = rows.editMode() == DataControl::adEditAdd;
    for (const QString &field : rs->fieldNames())
        d.m_values.append({field, rows.value(field)});
    if (rs->hasField(keyColumn))
        d.m_key = rows.value(keyColumn);
    return d;
}

void RowDraft::restore(DataControl &rows, bool reread) const
{
    if (reread)
        rows.Refresh();
    if (!m_hadRow || !rows.isOpen())
        return;
    if (m_new) {
        rows.AddNew();
    } else {
        Recordset &rs = rows.recordset();
        // An empty result, or a key no longer found, leaves the rows where they are and writes
        // nothing.
        if (rs.RecordCount() == 0)
            return;
        rs.MoveFirst();
        if (!rs.find(m_keyColumn, QStringLiteral("="), m_key))
            return;
        rows.moveTo(rs.currentRow());
    }
    for (const auto &field : m_values) {
        // A new row's key is the database's to give.
        if (m_new && field.first.compare(m_keyColumn, Qt::CaseInsensitive) == 0)
            continue;
        // Comparing first keeps values the row already holds from being set again.
        if (rows.value(field.first) != field.second)
            rows.setValue(field.first, field.second);
    }
}
