/*
 * Maps an access level and a command index to the rule the editor window applies to that command's
 * button. Unknown levels and commands give Unchanged.
 */
#include "listingcommandrule.h"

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
        // Levels 3 and 5 always get OnIfRow. Level 2 gets it only when the rule was built with
        // levelTwoDeletes, so ListingCommandRule() at level 2 gives Off.
        case ListingEditor::Eliminar: return level != 2 || m_levelTwoDeletes ? Rule::OnIfRow : Rule::Off;
        default: return Rule::Unchanged;
        }
    default: return Rule::Unchanged;
    }
}
