/*
 * The main control's moveComplete calls follow, which binds the current row's key into every
 * registered detail query and refreshes each detail in turn.
 */
#include "detaillink.h"

#include "platform/datacontrol.h"
#include "platform/protegido.h"

DetailLink::DetailLink(DataControl *main, const QString &keyColumn, QObject *parent)
    : QObject(parent), m_main(main), m_key(keyColumn)
{
    connect(main, &DataControl::moveComplete, this, [this] { follow(); });
}

void DetailLink::addDetail(DataControl *detail, const QString &sql)
{
    m_details.append({detail, sql});
}

void DetailLink::follow()
{
    const Recordset *rs = m_main->recordsetOrNull();
    // With no open main control or no current row, the details keep their last rows instead of
    // being cleared.
    if (!m_main->isOpen() || !rs || !rs->hasCurrentRow())
        return;
    const QVariant key = m_main->value(m_key);
    for (const Detail &d : std::as_const(m_details)) {
        // A Null key matches no row: a new row shows no details.
        d.rows->setRecordSource(d.sql, {key});
        protegido([&] { d.rows->Refresh(); });
    }
}
