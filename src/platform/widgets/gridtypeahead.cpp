#include "gridtypeahead.h"

#include <QKeyEvent>

#include "platform/datacontrol.h"
#include "platform/datagrid.h"
#include "platform/keyedselect.h"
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

// The list is in the Spanish order of the searched text when its first sort key is that text's key.
bool GridTypeAhead::sortedByText(const Recordset &rs) const
{
    const std::optional<KeyedSelect> shape = KeyedSelect::parse(rs.Source());
    return shape && shape->firstOrderColumn().compare(SpanishOrder::keyColumn(m_column), Qt::CaseInsensitive) == 0;
}

void GridTypeAhead::search()
{
    protegido([this] {
        const Recordset *rs = m_rows->recordsetOrNull();
        if (!rs || !rs->isOpen() || rs->RecordCount() == 0 || m_rows->editMode() == DataControl::adEditAdd)
            return; // no row to search from, or a new row that must not be left
        m_rows->readAllKeys(); // the search runs over the list as it finally stands
        const int count = rs->RecordCount();
        const int column = rs->fieldIndex(m_column);
        if (column < 0)
            return;
        const int from = rs->isBOF() ? 0 : rs->isEOF() ? count : rs->currentRow();
        const QString typed = SpanishOrder::sortKey(m_typed);
        const auto before = [&](const QVariant &text) {
            return SpanishOrder::compareKeys(SpanishOrder::sortKey(text.toString()), typed) < 0;
        };
        int row = from;
        if (sortedByText(*rs)) {
            // Halving the rows from the current one on finds the first at or after the typed text by reading
            // a score of rows, whatever the length of the list.
            int end = count;
            while (row < end) {
                const int middle = row + (end - row) / 2;
                if (before(rs->probeAt(middle, column)))
                    row = middle + 1;
                else
                    end = middle;
            }
        } else {
            while (row < count && before(rs->valueAt(row, column)))
                ++row;
        }
        m_rows->moveTo(row); // past the last row when none is at or after it, as a search that finds nothing leaves it
    });
}
