#include "placeholderlistingeditor.h"

#include "platform/appinfo.h"
#include "platform/conexiones.h"
#include "platform/datacontrol.h"
#include "platform/datagrid.h"
#include "platform/dberror.h"
#include "platform/windows.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

enum { Nuevo = 0, Editar, Guardar, Imprimir, Actualizar = 5, Cancelar, Eliminar, Clientes, CerrarCmd };

const PlaceholderListingEditor::Kind kKinds[] = {
    {QStringLiteral("frmMantCasas"), QStringLiteral("Mantenimiento de Casas"), QStringLiteral("CASAS"),
     QStringLiteral("adcCasas"), QStringLiteral("dtgCasas")},
    {QStringLiteral("frmMantCasasBHU"), QStringLiteral("Mantenimiento de Casas BHU"), QStringLiteral("CASAS"),
     QStringLiteral("adcCasas"), QStringLiteral("dtgCasas")},
    {QStringLiteral("frmMantAptos"), QStringLiteral("Mantenimiento de Apartamentos"), QStringLiteral("APTOS"),
     QStringLiteral("adcAptos"), QStringLiteral("dtgApartamentos")},
    {QStringLiteral("frmMantAptosBHU"), QStringLiteral("Mantenimiento de Apartamentos BHU"), QStringLiteral("APTOS"),
     QStringLiteral("adcAptos"), QStringLiteral("dtgApartamentos")},
    {QStringLiteral("frmMantLocales"), QStringLiteral("Mantenimiento de Locales"), QStringLiteral("LOCALES"),
     QStringLiteral("adcLocales"), QStringLiteral("dtgLocales")},
    {QStringLiteral("frmMantTerrenos"), QStringLiteral("Mantenimiento de Terrenos"), QStringLiteral("TERRENOS"),
     QStringLiteral("adcTerrenos"), QStringLiteral("dtgTerrenos")},
};

// Registered only where no real editor has taken the name.
const bool kRegistered = [] {
    for (const auto &kind : kKinds) {
        if (!Windows::hasFactory(kind.window))
            Windows::registerFactory(kind.window, [kind] { return static_cast<QWidget *>(new PlaceholderListingEditor(kind)); });
    }
    return true;
}();

} // namespace

PlaceholderListingEditor::PlaceholderListingEditor(const Kind &kind, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
{
    setObjectName(kind.window);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(AppInfo::caption(kind.caption));

    m_data = new DataControl(this);
    m_data->setObjectName(kind.dataControl);
    m_data->setConnectionString(QStringLiteral("DSN=VARNOQUE"));
    m_data->setRecordSource(QStringLiteral("SELECT * FROM ") + kind.table);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(kind.grid);
    m_grid->setDataSource(m_data);
    m_grid->setColumns({{QStringLiteral("Codigo"), QStringLiteral("Código"), 70, QString()},
                        {QStringLiteral("Direccion_calle"), QStringLiteral("Calle"), 160, QString()},
                        {QStringLiteral("Direccion_numero"), QStringLiteral("Número"), 60, QString()},
                        {QStringLiteral("Precio"), QStringLiteral("Precio"), 90, QStringLiteral("#,##0.00")},
                        {QStringLiteral("Moneda"), QStringLiteral("Moneda"), 70, QString()}});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    auto *bar = new QHBoxLayout;
    const struct {
        int index;
        const char *caption;
    } commands[] = {{Nuevo, "Nuevo"},         {Editar, "Editar"},     {Guardar, "Guardar"},
                    {Imprimir, "Imprimir"},   {Actualizar, "Actualizar"}, {Cancelar, "Cancelar"},
                    {Eliminar, "Eliminar"},   {Clientes, "Clientes"}, {CerrarCmd, "Cerrar"}};
    for (const auto &c : commands) {
        auto *b = new QPushButton(QString::fromUtf8(c.caption), this);
        b->setObjectName(QStringLiteral("cmdMenu_%1").arg(c.index));
        const int index = c.index;
        connect(b, &QPushButton::clicked, this, [this, index] { cmdMenu_Click(index); });
        // Only browsing is offered until the real editor replaces this one.
        b->setEnabled(index == Actualizar || index == CerrarCmd);
        cmdMenu[index] = b;
        bar->addWidget(b);
    }
    cmdMenu[CerrarCmd]->setToolTip(QStringLiteral("Volver al menú principal"));
    layout->addLayout(bar);
    resize(640, 400);

    try {
        m_data->Refresh();
    } catch (const DbError &e) {
        MostrarError(e);
    }
}

void PlaceholderListingEditor::cmdMenu_Click(int Index)
{
    if (Index == Actualizar)
        actualizar();
    else if (Index == CerrarCmd)
        Cerrar();
}

void PlaceholderListingEditor::Cerrar()
{
    close();
}

void PlaceholderListingEditor::actualizar()
{
    QString sql = QStringLiteral("SELECT * FROM ") + m_kind.table;
    if (m_kind.table == QLatin1String("CASAS") || m_kind.table == QLatin1String("APTOS"))
        sql += QStringLiteral(" WHERE TIPOINMID=") + QString::number(m_tipoinm);
    m_data->setRecordSource(sql);
    try {
        m_data->Refresh();
    } catch (const DbError &e) {
        MostrarError(e);
    }
}
