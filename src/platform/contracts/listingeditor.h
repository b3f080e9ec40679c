#pragma once
#include <QString>
#include <QVariantList>

#include "platform/editorwindow.h"

class DataGrid;
struct ListingFamily;

// What every listing editor offers the windows that open it (the listing-type chooser, the matching of an
// interest profile, the search): the listing type it works on, its main data control and list grid, its
// command buttons cmdMenu_0 to cmdMenu_9 (no 4), and the hand-over that gives it a type and a query.
class ListingEditor : public EditorWindow {
    Q_OBJECT
    Q_PROPERTY(long tipoinm READ tipoinm)
public:
    enum Command { Nuevo = 0, Editar = 1, Guardar = 2, Imprimir = 3, Actualizar = 5, Cancelar = 6, Eliminar = 7,
                   Clientes = 8, CerrarCmd = 9 };

    // The TipoInmId of the listings worked on; 0 until an opener sets it.
    long tipoinm() const { return m_tipoinm; }
    // The main data control, whose query the openers set, and the list grid bound to it.
    using EditorWindow::mainData;
    virtual DataGrid *listGrid() const = 0;

    // Hands the editor a type and the query of its listings (typed values bound to its '?'), and reads them.
    // A row being entered or edited is not dropped without asking: false when the user keeps it (nothing
    // is handed over then).
    bool retarget(long tipo, const QString &query, const QVariantList &values = {});
    // Leaves only "Cerrar" usable until the editor is closed: the result of a search is only browsed.
    void browseOnly();
    bool isBrowseOnly() const { return m_browseOnly; }
    // Brings the tab of the list grid forward: the listings handed over are in sight.
    void showList();
    // Unloads the editor.
    void Cerrar();

protected:
    ListingEditor(const QString &name, const QString &designCaption, QWidget *parent = nullptr);
    void setTipoinm(long tipo) { m_tipoinm = tipo; }
    // Reads the main data control's design query once the opener has had its turn: an editor opened to
    // show its opener's listings does not read its whole table first.
    void openDesignQueryLater();
    // Runs after a hand-over has read the new listings.
    virtual void onRetargeted() {}

private:
    long m_tipoinm = 0;
    bool m_browseOnly = false;
    bool m_handedOver = false;
};

namespace ListingEditors {
// Shows the editor of a family, loading it when needed.
ListingEditor *show(const ListingFamily &family);
// Shows the editor of a family and hands it the type and query; nullptr when nothing was handed over.
ListingEditor *open(const ListingFamily &family, long tipo, const QString &query, const QVariantList &values = {});
}
