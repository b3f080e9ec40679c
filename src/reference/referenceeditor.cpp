/*
 * Builds a generic reference-table editor from the description that ReferenceTables gives for a
 * window name, and checks rows before they are written. The constructor calls the
 * MaintenanceWindow builders in order: list, grid, fields, optional department lookup and note,
 * buttons, then openList. checkRow rejects a blank description and then range-checks each extra
 * field with a maximum. imprimir shows the table's report, and buscar swaps the data control's
 * query for a description search.
 */
#include "referenceeditor.h"

#include <QLabel>

#include "platform/bound.h"
#include "platform/datacontrol.h"
#include "platform/dialogs.h"
#include "platform/spanishorder.h"
#include "platform/values.h"
#include "reports/reportcatalog.h"

namespace {
constexpr int kTextLength = 50;
}

// forWindow runs while the base class's arguments are evaluated, so an unknown window name throws
// std::out_of_range before any widget exists.
ReferenceEditor::ReferenceEditor(const QString &windowName, QWidget *parent)
    : MaintenanceWindow(windowName, ReferenceTables::forWindow(windowName).designCaption, parent)
    , m_table(ReferenceTables::forWindow(windowName))
{
    // m_table refers into the vector held by ReferenceTables::all(), a function-local static that
    // is never changed afterwards, so the reference stays valid for the window's life.
    const ReferenceTable &table = m_table;
    setList(ReferenceTables::listSql(table), table.table, table.idColumn);

    QVector<GridColumn> columns = {{table.idColumn, QStringLiteral("Código"), 70, QString()},
                                   {QStringLiteral("Descripcion"), QStringLiteral("Descripción"), 300, QString()}};
    columns += table.extraGridColumns;
    setGrid(table.gridCaption, columns);

    // Box 0 shows the key and is read-only. Extra fields take their own indices, e.g. box 2 for
    // IgualQue, or boxes 6 down to 2 for the five phones.
    addField(0, table.idColumn, QStringLiteral("Código:"), kTextLength, false);
    addField(1, QStringLiteral("Descripcion"), QStringLiteral("Descripción:"), kTextLength);
    for (const ReferenceExtraField &extra : table.extraFields)
        addField(extra.index, extra.column, extra.label, kTextLength);
    // Only the zones table sets departmentCombo and has no extra fields, so label index 2 is free
    // for the lookup's label.
    if (table.departmentCombo)
        addLookup({QStringLiteral("adcDepartamentos"), QStringLiteral("SELECT * FROM DEPARTAMENTOS") + SpanishOrder::orderBy(QStringLiteral("DESCRIPCION")),
                   QStringLiteral("dtcDepartamentos"), 2, QStringLiteral("Departamento/Provincia/Estado:"),
                   QStringLiteral("Descripcion"), QStringLiteral("DepartamentoId"), QStringLiteral("DepartamentoId")});
    if (!table.note.isEmpty()) {
        auto *note = new QLabel(table.note, this);
        note->setObjectName(QStringLiteral("lblNota"));
        addNote(note);
    }

    QVector<CommandButton> buttons;
    buttons.append({0, Command::Nuevo, QStringLiteral("Nuevo"), table.tipNuevo});
    // Button indices are fixed, so leaving out Editar (for MONEDAS) leaves a gap at index 1 rather
    // than shifting the others.
    if (table.hasEditar)
        buttons.append({1, Command::Editar, QStringLiteral("Editar"), table.tipEditar});
    buttons.append({2, Command::Guardar, QStringLiteral("Guardar"), QStringLiteral("Guardar los cambios")});
    buttons.append({3, Command::Imprimir, QStringLiteral("Imprimir"), table.tipImprimir});
    buttons.append({4, Command::Buscar, QStringLiteral("Buscar"), QStringLiteral("Buscar por la descripción")});
    buttons.append({5, Command::Actualizar, QStringLiteral("Actualizar"), QStringLiteral("Muestra todos los datos")});
    buttons.append({6, Command::Cancelar, QStringLiteral("Cancelar"), QStringLiteral("Cancela la operación")});
    buttons.append({7, Command::Cerrar, QStringLiteral("Cerrar"), QStringLiteral("Volver al menú principal")});
    setButtons(buttons);

    // Called last, once every bound field and button exists, as the build order requires.
    openList();
}

MaintenanceWindow::Verdict ReferenceEditor::checkRow()
{
    // A description of blanks only is no description.
    if (field(1)->boundValue().toString().trimmed().isEmpty()) {
        // A missing description discards the row instead of keeping it for correction.
        MsgBox(m_table.missingDescriptionMessage, Msg::OKOnly);
        return Verdict::Discard;
    }
    // Checks stop at the first field out of range, so the user sees one message at a time.
    for (const ReferenceExtraField &extra : m_table.extraFields) {
        if (extra.maximum > 0 && !checkRange(extra))
            return Verdict::Keep;
    }
    return Verdict::Write;
}

// A whole number in range, or nothing; the box is left holding the number as it will be stored.
bool ReferenceEditor::checkRange(const ReferenceExtraField &extra)
{
    BoundTextBox *box = field(extra.index);
    // An unchanged box passes unchecked, even if the stored value would fail the range.
    if (!box->isChanged())
        return true;
    const QString typed = box->text().trimmed();
    // Blanks are turned into an empty text, so a box holding only spaces stores nothing.
    if (typed.isEmpty()) {
        box->setText(QString());
        return true;
    }
    const std::optional<long> value = Values::parseWhole(typed);
    // For IgualQue (1 to 6), typing "7" shows the message, selects the box and keeps the row,
    // while typing " 4 " passes and leaves "4" in the box.
    if (!value || *value < extra.minimum || *value > extra.maximum) {
        MsgBox(extra.rangeMessage, Msg::OKOnly | Msg::Exclamation, QStringLiteral("Atención"));
        box->setFocus();
        box->selectAll();
        return false;
    }
    box->setText(QString::number(*value));
    return true;
}

void ReferenceEditor::imprimir()
{
    // The report reads the whole table itself; re-reading the list would drop a pending row.
    if (!hasPendingInput())
        requery();
    // The report is shown even when the requery fails, since requery reports its own failure.
    ReportCatalog::show(m_table.report);
}

void ReferenceEditor::buscar()
{
    const InputBoxResult answer = InputBox(QStringLiteral("Ingrese el texto a buscar:"), QStringLiteral("Buscar"));
    // A cancelled box or empty text leaves the current list and query untouched.
    if (!answer.accepted || answer.text.isEmpty())
        return;
    datos()->setRecordSource(ReferenceTables::searchSql(m_table), {ReferenceTables::searchParameter(answer.text)});
    requery();
}
