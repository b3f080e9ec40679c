#include "gridtypeahead.h"

#include <QKeyEvent>

#include "platform/datacontrol.h"
#include "platform/datagrid.h"
#include "platform/protegido.h"
#include "platform/spanishorder.h"

GridTypeAhead::GridTypeAhead(DataGrid *grid, DataControl *rows, const QString &column, const QString &hint,
                             QObject *parent)
    : QObject(parent ? parent : grid), m_grid(grid), m_rows(rows), m_column(column), m_hint(hint)
{
    connect(grid, &DataGrid::keyPressed, this, &GridTypeAhead::keyPressed);
}

void GridTypeAhead::keyPressed(QKeyEvent *event, bool &handled)
{
    if (event->key() == Qt::Key_Backspace) {
        handled = true;
        m_typed.clear();
        protegido([this] {
            const Recordset *rs = m_rows->recordsetOrNull();
            if (rs && rs->isOpen() && rs->RecordCount() > 0)
                m_rows->MoveFirst();
        });
        m_grid->setCaption(m_hint);
        return;
    }
    const QString text = event->text();
    // Keys without a printable character (arrows, page keys, Enter...) keep their meaning in the grid.
    if (text.isEmpty() || !text.at(0).isPrint())
        return;
    handled = true;
    m_typed += text;
    search();
    m_grid->setCaption(QStringLiteral("Búsqueda: ") + m_typed + QStringLiteral(" (BackSapce comienza de nuevo)"));
}

void GridTypeAhead::search()
{
    protegido([this] {
        const Recordset *rs = m_rows->recordsetOrNull();
        if (!rs || !rs->isOpen() || rs->RecordCount() == 0 || m_rows->editMode() == DataControl::adEditAdd)
            return; // no row to search from, or a new row that must not be left
        const int count = rs->RecordCount();
        const int column = rs->fieldIndex(m_column);
        if (column < 0)
            return;
        const int from = rs->isBOF() ? 0 : rs->isEOF() ? count : rs->currentRow();
        const QString typed = SpanishOrder::sortKey(m_typed);
        for (int row = from; row < count; ++row) {
            if (SpanishOrder::compareKeys(SpanishOrder::sortKey(rs->valueAt(row, column).toString()), typed) >= 0) {
                m_rows->moveTo(row);
                return;
            }
        }
        m_rows->moveTo(count); // after the last row, as a search that finds nothing leaves it
    });
}
