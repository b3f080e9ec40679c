#include "dwellingvariant.h"

#include "ownerpanel.h"

#include "platform/contracts/listingfamily.h"

namespace {

DwellingVariant variant(long tipo)
{
    DwellingVariant v;
    v.family = ListingFamilies::forType(tipo);
    const bool apartment = v.apartment();
    v.tabStrip = apartment ? QStringLiteral("sstApartamentos") : QStringLiteral("sstCasas");
    v.listTab = apartment ? QStringLiteral("Apartamentos") : QStringLiteral("Casas");
    v.listFrame = apartment ? QStringLiteral("fraApartamentos") : QStringLiteral("fraCasas");
    v.ownerGridCaption = OwnerPanel::kTypeAheadHint;
    v.ownerBox = 18;
    v.asksBox = 17;
    v.priceBox = 19;
    v.commentBox = 22;
    v.archiveLevels.takeOut = 2;
    v.deletedWithListing = {v.family->linksTable};
    if (v.bank())
        v.deletedWithListing << QStringLiteral("BHU");
    switch (tipo) {
    case 1:
        v.caption = QStringLiteral("Mantenimiento de Casas");
        v.listCaption = QStringLiteral("LISTA DE CASAS");
        v.examinarToolTip = QStringLiteral("Seleccionar una imágen");
        v.report = QStringLiteral("dtrDepartamentosZonasCasas");
        v.cancelShowsList = true;
        break;
    case 2:
        v.caption = QStringLiteral("Mantenimiento de Casas con Banco");
        v.listCaption = QStringLiteral("LISTA DE CASAS CON BANCO");
        v.nuevoToolTip = QStringLiteral("Ingresar una nueva Casa con Banco");
        v.editarToolTip = QStringLiteral("Modificar la Casa seleccionada");
        v.imprimirToolTip = QStringLiteral("Imprimir la lista de Casas con Banco");
        v.report = QStringLiteral("dtrDepartamentosZonasCasasBHU");
        break;
    case 3:
        v.caption = QStringLiteral("Mantenimiento de Apartamentos");
        v.listCaption = QStringLiteral("LISTA DE APARTAMENTOS");
        v.nuevoToolTip = QStringLiteral("Ingresar un nuevo Apartamento");
        v.editarToolTip = QStringLiteral("Modificar el Apartamento seleccionado");
        v.imprimirToolTip = QStringLiteral("Imprimir la lista de Apartamentos");
        v.report = QStringLiteral("dtrDepartamentosZonasAptos");
        v.ownerGridCaption = QStringLiteral("PARA IR A UN CLIENTE DIGITE LAS PRIMERAS LETRAS DEL APELLIDO");
        v.headedOwnerColumns = true;
        v.archiveLevels.send = 1;
        break;
    default:
        v.caption = QStringLiteral("Mantenimiento de Apartamentos con Banco");
        v.listCaption = QStringLiteral("LISTA DE APARTAMENTOS CON BANCO");
        v.nuevoToolTip = QStringLiteral("Ingresar un nuevo Apartamento con Banco");
        v.editarToolTip = QStringLiteral("Modificar el Apartamento seleccionado");
        v.imprimirToolTip = QStringLiteral("Imprimir la lista de Apartamentos");
        v.report = QStringLiteral("dtrDepartamentosZonasAptosBHU");
        break;
    }

    using R = ListingDescription::Required;
    v.required = {R{QStringLiteral("Direccion_calle"), 1}, R{QStringLiteral("Direccion_numero"), 1},
                  R{QStringLiteral("ZonaId"), 1},          R{QStringLiteral("TipoNegId"), 2},
                  R{QStringLiteral("Moneda"), 2},          R{QStringLiteral("Precio"), 2},
                  R{QStringLiteral("ClienteId"), 4}};
    if (apartment)
        v.required << R{QStringLiteral("PromotorId"), 5} << R{QStringLiteral("Aspira"), 4};
    else
        v.required << R{QStringLiteral("Aspira"), 4} << R{QStringLiteral("PromotorId"), 5};
    v.required << R{QStringLiteral("Vista_Por"), 5};
    if (apartment)
        v.required << R{QStringLiteral("Apartamento"), 1} << R{QStringLiteral("Piso"), 1};
    return v;
}

} // namespace

bool DwellingVariant::apartment() const
{
    return family->table == QLatin1String("APTOS");
}

bool DwellingVariant::bank() const
{
    return family->bank();
}

int DwellingVariant::carPortBox() const
{
    return apartment() ? 11 : 6;
}

int DwellingVariant::servicesBox() const
{
    return apartment() || bank() ? 23 : 7;
}

const DwellingVariant *DwellingVariant::forType(long tipo)
{
    // Built on first use: the families are tables of another file.
    static const DwellingVariant all[] = {variant(1), variant(2), variant(3), variant(4)};
    return tipo >= 1 && tipo <= 4 ? &all[tipo - 1] : nullptr;
}
