/*
 * Lets other windows point a listing editor at a listing type and query, limit it to browsing, and
 * bring its list tab forward. Openers call ListingEditors::open, which finds the family's editor
 * by window name and calls retarget on it. Retarget sets m_handedOver, so the deferred
 * design-query read queued by openDesignQueryLater is skipped.
 */
#include "listingeditor.h"

#include "listingfamily.h"
#include "platform/datacontrol.h"
#include "platform/datagrid.h"
#include "platform/hourglass.h"
#include "platform/protegido.h"
#include "platform/windows.h"

#include <QTabWidget>
#include <QTimer>
#include <stdexcept>

ListingEditor::ListingEditor(const QString &name, const QString &designCaption, QWidget *parent)
    : EditorWindow(name, designCaption, parent)
{
}

bool ListingEditor::retarget(long tipo, const QString &query, const QVariantList &values)
{
    // On refusal, the type, query and hand-over flag are all left untouched.
    if (!confirmDiscard())
        return false;
    Hourglass busy;
    // Set before Refresh, so if Refresh throws, the flag and type still stand and the exception
    // reaches the caller.
    m_handedOver = true;
    m_tipoinm = tipo;
    mainData()->setRecordSource(query, values);
    mainData()->Refresh();
    onRetargeted();
    return true;
}

void ListingEditor::openDesignQueryLater()
{
    // A zero timer runs after the opener's call chain has returned. With `this` as context, the
    // call is dropped if the editor is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (!m_handedOver)
            protegido([this] { mainData()->Refresh(); });
    });
}

void ListingEditor::browseOnly()
{
    m_browseOnly = true;
    // CerrarCmd is left out of the list. Nothing here clears m_browseOnly.
    for (int index : {Nuevo, Editar, Guardar, Imprimir, Actualizar, Cancelar, Eliminar, Clientes})
        setCommandEnabled(index, false);
}

void ListingEditor::showList()
{
    // A tab page's direct parent is not its QTabWidget, so every ancestor up to the editor is
    // checked. Each tab widget on the way is switched, which also works for nested tabs.
    for (QWidget *page = listGrid(); page && page != this; page = page->parentWidget()) {
        for (QWidget *above = page->parentWidget(); above && above != this; above = above->parentWidget()) {
            if (auto *tabs = qobject_cast<QTabWidget *>(above); tabs && tabs->indexOf(page) >= 0)
                tabs->setCurrentWidget(page);
        }
    }
}

void ListingEditor::Cerrar()
{
    close();
}

namespace ListingEditors {

ListingEditor *show(const ListingFamily &family)
{
    // A window of that name that is not a ListingEditor gives null here.
    auto *editor = Windows::showAs<ListingEditor>(family.editor);
    if (!editor)
        throw std::logic_error(family.editor.toStdString() + " is not a listing editor");
    return editor;
}

ListingEditor *open(const ListingFamily &family, long tipo, const QString &query, const QVariantList &values)
{
    ListingEditor *editor = show(family);
    // The editor stays shown even when the user keeps their row and nullptr is returned.
    return editor->retarget(tipo, query, values) ? editor : nullptr;
}

} // namespace ListingEditors
