/*
 * Builds a browse-only listing window from a ListingFamily. One data control reads the family's
 * whole table, and a five-column grid shows it. A command bar holds the usual listing commands,
 * but only "Actualizar" and "Cerrar" are wired and enabled. Actualizar rebuilds the query and runs
 * it again, narrowing dwelling families to the window's current type. The family is held by
 * reference, so it must outlive the editor, since actualizar reads its table long after
 * construction.
 */
#include "placeholderlistingeditor.h"

#include "platform/contracts/listingfamily.h"
#include "platform/datacontrol.h"
#include "platform/datagrid.h"

#include <QVBoxLayout>

PlaceholderListingEditor::PlaceholderListingEditor(const ListingFamily &family, QWidget *parent)
    : ListingEditor(family.editor, family.editor, parent)
    , m_family(family)
{
    m_data = new DataControl(this);
    m_data->setObjectName(family.dataControl);
    m_data->setConnectionString(QStringLiteral("DSN=VARNOQUE"));
    // The first query lists every row of the family's table, whatever the type; only actualizar
    // narrows it.
    m_data->setRecordSource(QStringLiteral("SELECT * FROM ") + family.table);
    setMainData(m_data);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(family.grid);
    m_grid->setDataSource(m_data);
    // Columns name the table's fields as stored; only Precio carries a display format.
    m_grid->setColumns({{QStringLiteral("Codigo"), QStringLiteral("Código"), 70, QString()},
                        {QStringLiteral("Direccion_calle"), QStringLiteral("Calle"), 160, QString()},
                        {QStringLiteral("Direccion_numero"), QStringLiteral("Número"), 60, QString()},
                        {QStringLiteral("Precio"), QStringLiteral("Precio"), 90, QStringLiteral("#,##0.00")},
                        {QStringLiteral("Moneda"), QStringLiteral("Moneda"), 70, QString()}});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addWidget(addCommands({
        {Nuevo, QStringLiteral("Nuevo"), QString(), {}},
        {Editar, QStringLiteral("Editar"), QString(), {}},
        {Guardar, QStringLiteral("Guardar"), QString(), {}},
        {Imprimir, QStringLiteral("Imprimir"), QString(), {}},
        {Actualizar, QStringLiteral("Actualizar"), QString(), [this] { actualizar(); }},
        {Cancelar, QStringLiteral("Cancelar"), QString(), {}},
        {Eliminar, QStringLiteral("Eliminar"), QString(), {}},
        {Clientes, QStringLiteral("Clientes"), QString(), {}},
        {CerrarCmd, QStringLiteral("Cerrar"), QStringLiteral("Volver al menú principal"), [this] { Cerrar(); }},
    }));
    // Only browsing is offered until the real editor replaces this one.
    for (int index : {Nuevo, Editar, Guardar, Imprimir, Cancelar, Eliminar, Clientes})
        setCommandEnabled(index, false);
    resize(640, 400);
    openDesignQueryLater();
}

void PlaceholderListingEditor::actualizar()
{
    QString sql = QStringLiteral("SELECT * FROM ") + m_family.table;
    // Only dwelling families filter by type: with tipoinm() at 3 the query becomes "SELECT * FROM
    // <table> WHERE TIPOINMID=3", while other families keep listing the whole table.
    if (m_family.dwelling())
        sql += QStringLiteral(" WHERE TIPOINMID=") + QString::number(tipoinm());
    // The record source is replaced before Refresh so that the re-read runs the new query.
    m_data->setRecordSource(sql);
    m_data->Refresh();
}
