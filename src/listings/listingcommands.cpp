/*
 * Holds the access rule by level, and EditingCommands. On enter it records whether each shared
 * command is enabled, then leaves only Guardar, Cancelar and Cerrar usable. On leave it puts every
 * recorded state back. Calls must pair up: a second enter before leave records the editing states,
 * and leave then restores those.
 */
#include "listingcommands.h"

#include "platform/contracts/listingeditor.h"

using Rule = EditorWindow::Rule;

Rule ListingCommandRule::operator()(long level, int index) const
{
    switch (level) {
    case 1:
        switch (index) {
        case ListingEditor::Imprimir:
        case ListingEditor::Actualizar: return Rule::On;
        case ListingEditor::Nuevo:
        case ListingEditor::Editar:
        case ListingEditor::Guardar:
        case ListingEditor::Cancelar:
        case ListingEditor::Eliminar: return Rule::Off;
        default: return Rule::Unchanged;
        }
    case 2:
    case 3:
    case 5:
        switch (index) {
        case ListingEditor::Nuevo: return Rule::On;
        case ListingEditor::Editar: return Rule::OnIfRow;
        case ListingEditor::Guardar:
        case ListingEditor::Cancelar: return Rule::Off;
        case ListingEditor::Eliminar: return level != 2 || m_levelTwoDeletes ? Rule::OnIfRow : Rule::Off;
        default: return Rule::Unchanged;
        }
    default: return Rule::Unchanged;
    }
}

namespace {
// The nine commands that enter records and sets; any command outside this list keeps its state
// through editing.
const int kCommands[] = {ListingEditor::Nuevo,    ListingEditor::Editar,   ListingEditor::Guardar,
                         ListingEditor::Imprimir, ListingEditor::Actualizar, ListingEditor::Cancelar,
                         ListingEditor::Eliminar, ListingEditor::Clientes, ListingEditor::CerrarCmd};
}

void EditingCommands::enter(EditorWindow &window)
{
    m_before.clear();
    for (int index : kCommands)
        m_before.insert(index, window.commandEnabled(index));
    for (int index : kCommands)
        window.setCommandEnabled(index, index == ListingEditor::Guardar || index == ListingEditor::Cancelar
                                            || index == ListingEditor::CerrarCmd);
}

void EditingCommands::leave(EditorWindow &window)
{
    // Replays only what enter recorded, so a leave with nothing recorded changes no button;
    // clearing afterwards makes a repeated leave do nothing.
    for (auto it = m_before.cbegin(); it != m_before.cend(); ++it)
        window.setCommandEnabled(it.key(), it.value());
    m_before.clear();
}
