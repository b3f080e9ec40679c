/*
 * Answers what the editor windows ask of a data control (whether it stands on a row, how many rows
 * it has), tests required values, colours required captions and creates named data controls.
 */
#include "formhelpers.h"

#include "platform/datacontrol.h"

#include <QLabel>

namespace FormHelpers {

bool hasCurrentRow(const DataControl *dc)
{
    if (!dc)
        return false;
    // An AddNew row counts even when no recordset is open.
    if (dc->editMode() == DataControl::adEditAdd)
        return true;
    const Recordset *rs = dc->recordsetOrNull();
    return rs && rs->isOpen() && rs->hasCurrentRow();
}

int rowCount(const DataControl *dc)
{
    const Recordset *rs = dc ? dc->recordsetOrNull() : nullptr;
    return rs && rs->isOpen() ? rs->RecordCount() : 0;
}

bool isBlank(const QVariant &v)
{
    return v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty();
}

void markRequired(QLabel *label)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(192, 0, 0));
    label->setPalette(p);
}

DataControl *dataControl(QObject *parent, const QString &name, const QString &sql)
{
    auto *dc = new DataControl(parent);
    dc->setObjectName(name);
    // Without a query the record source is left untouched.
    if (!sql.isEmpty())
        dc->setRecordSource(sql);
    return dc;
}

}
