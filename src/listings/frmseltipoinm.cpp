#include "frmseltipoinm.h"

#include <QLabel>
#include <QVBoxLayout>

#include "platform/bound.h"
#include "platform/contracts/listingeditor.h"
#include "platform/contracts/listingfamily.h"
#include "platform/datacontrol.h"
#include "platform/hourglass.h"
#include "platform/protegido.h"
#include "platform/sharedconnection.h"
#include "reports/reportcatalog.h"

namespace {
enum { Aceptar, Cancelar };
const QString kVolver = QStringLiteral("Volver al menú principal");
} // namespace

frmSelTipoInm::frmSelTipoInm(QWidget *parent)
    : ListingTypeChooser(QStringLiteral("frmSelTipoInm"), QStringLiteral("Seleccione el tipo de inmueble"), parent)
{
    adcTiposInmuebles = new DataControl(this);
    adcTiposInmuebles->setObjectName(QStringLiteral("adcTiposInmuebles"));
    adcTiposInmuebles->setRecordSource(QStringLiteral("SELECT * FROM TIPOINM"));
    addLookup(adcTiposInmuebles);

    auto *label = new QLabel(QStringLiteral("Seleccione el tipo de inmueble que desea tratar:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    // A list to choose from, bound to no row: choosing never writes to TIPOINM.
    dtcTipoInm = new DataCombo(this);
    dtcTipoInm->setObjectName(QStringLiteral("dtcTipoInm"));
    label->setBuddy(dtcTipoInm);
    protegido([this] {
        adcTiposInmuebles->Refresh();
        dtcTipoInm->setRowSource(adcTiposInmuebles, QStringLiteral("Descripcion"), QStringLiteral("TipoInmId"));
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(dtcTipoInm);
    layout->addWidget(addCommands(
        {{Aceptar, QStringLiteral("Aceptar"), kVolver, [this] { cmdAceptar_Click(); }, Effect::Plain,
          QStringLiteral("cmdAceptar")},
         {Cancelar, QStringLiteral("Cerrar"), kVolver, [this] { cmdCancelar_Click(); }, Effect::Plain,
          QStringLiteral("cmdCancelar")}}));
    // As tall as its contents: nothing but room to breathe below the buttons.
    resize(420, sizeHint().height());
}

void frmSelTipoInm::cmdCancelar_Click()
{
    close();
}

void frmSelTipoInm::cmdAceptar_Click()
{
    const QVariant elegido = dtcTipoInm->BoundText();
    if (elegido.isNull())
        return; // nothing chosen yet: the window stays for a choice
    {
        Hourglass busy;
        // Whatever happens to the choice, the chooser's job is done.
        protegido([&] { elegir(elegido.toString().trimmed()); });
    }
    close();
}

void frmSelTipoInm::elegir(const QString &codigo)
{
    if (tipo == QLatin1String("Mantenimiento"))
        abrirEditor(codigo);
    else if (tipo == QLatin1String("Reporte"))
        mostrarReporte(codigo);
}

const ListingFamily *frmSelTipoInm::familiaDe(const QString &codigo, long *tipoinm)
{
    if (const ListingFamily *family = ListingFamilies::forTypeCode(codigo)) {
        *tipoinm = family->tipo;
        return family;
    }
    // A type of the agency's own: the row of the chosen type, looked up by its identifier.
    Recordset &rs = adcTiposInmuebles->recordset();
    rs.MoveFirst();
    if (!rs.find(QStringLiteral("TipoInmId"), QStringLiteral("="), codigo.toLongLong()))
        return nullptr;
    const QVariant igualQue = rs.value(QStringLiteral("IgualQue"));
    *tipoinm = rs.value(QStringLiteral("TipoInmId")).toLongLong();
    return igualQue.isNull() ? nullptr : ListingFamilies::forType(igualQue.toLongLong());
}

void frmSelTipoInm::abrirEditor(const QString &codigo)
{
    long tipoinm = 0;
    const ListingFamily *family = familiaDe(codigo, &tipoinm);
    if (!family)
        return; // a type like none of the six opens nothing
    ListingEditors::open(*family, tipoinm,
                         QStringLiteral("SELECT * FROM %1 WHERE TIPOINMID=%2").arg(family->table).arg(tipoinm));
}

void frmSelTipoInm::mostrarReporte(const QString &codigo)
{
    if (codigo == QLatin1String("1"))
        ReportCatalog::show(QStringLiteral("dtrDepartamentosZonasCasas"));
    else if (codigo == QLatin1String("2"))
        ReportCatalog::show(QStringLiteral("dtrDepartamentosZonasCasasBHU"));
}
