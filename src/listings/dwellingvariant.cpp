#include "dwellingvariant.h"

#include "platform/contracts/listingfamily.h"

#include <climits>

namespace {

const QString kOwnerHint = QStringLiteral("PARA IR A UN PROPIETARIO DIGITE LAS PRIMERAS LETRAS DEL APELLIDO");

// Built on first use: the families are tables of another file.
const DwellingVariant *variants()
{
    static const DwellingVariant all[] = {
    {ListingFamilies::forType(1), QStringLiteral("Mantenimiento de Casas"), QStringLiteral("LISTA DE CASAS"), QString(),
     QString(), QString(), QStringLiteral("Seleccionar una imágen"), QStringLiteral("dtrDepartamentosZonasCasas"),
     kOwnerHint, false, LONG_MIN, true},
    {ListingFamilies::forType(2), QStringLiteral("Mantenimiento de Casas con Banco"),
     QStringLiteral("LISTA DE CASAS CON BANCO"), QStringLiteral("Ingresar una nueva Casa con Banco"),
     QStringLiteral("Modificar la Casa seleccionada"), QStringLiteral("Imprimir la lista de Casas con Banco"), QString(),
     QStringLiteral("dtrDepartamentosZonasCasasBHU"), kOwnerHint, false, LONG_MIN, false},
    {ListingFamilies::forType(3), QStringLiteral("Mantenimiento de Apartamentos"), QStringLiteral("LISTA DE APARTAMENTOS"),
     QStringLiteral("Ingresar un nuevo Apartamento"), QStringLiteral("Modificar el Apartamento seleccionado"),
     QStringLiteral("Imprimir la lista de Apartamentos"), QString(), QStringLiteral("dtrDepartamentosZonasAptos"),
     QStringLiteral("PARA IR A UN CLIENTE DIGITE LAS PRIMERAS LETRAS DEL APELLIDO"), true, 1, false},
    {ListingFamilies::forType(4), QStringLiteral("Mantenimiento de Apartamentos con Banco"),
     QStringLiteral("LISTA DE APARTAMENTOS CON BANCO"), QStringLiteral("Ingresar un nuevo Apartamento con Banco"),
     QStringLiteral("Modificar el Apartamento seleccionado"), QStringLiteral("Imprimir la lista de Apartamentos"),
     QString(), QStringLiteral("dtrDepartamentosZonasAptosBHU"), kOwnerHint, false, LONG_MIN, false},
    };
    return all;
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

QString DwellingVariant::tabStrip() const
{
    return apartment() ? QStringLiteral("sstApartamentos") : QStringLiteral("sstCasas");
}

QString DwellingVariant::listTab() const
{
    return apartment() ? QStringLiteral("Apartamentos") : QStringLiteral("Casas");
}

QString DwellingVariant::listFrame() const
{
    return apartment() ? QStringLiteral("fraApartamentos") : QStringLiteral("fraCasas");
}

int DwellingVariant::carPortBox() const
{
    return apartment() ? 11 : 6;
}

int DwellingVariant::servicesBox() const
{
    return apartment() || bank() ? 23 : 7;
}

QVector<DwellingVariant::Required> DwellingVariant::required() const
{
    QVector<Required> r = {{QStringLiteral("Direccion_calle"), 1}, {QStringLiteral("Direccion_numero"), 1},
                           {QStringLiteral("ZonaId"), 1},          {QStringLiteral("TipoNegId"), 2},
                           {QStringLiteral("Moneda"), 2},          {QStringLiteral("Precio"), 2},
                           {QStringLiteral("ClienteId"), 4}};
    if (apartment())
        r << Required{QStringLiteral("PromotorId"), 5} << Required{QStringLiteral("Aspira"), 4};
    else
        r << Required{QStringLiteral("Aspira"), 4} << Required{QStringLiteral("PromotorId"), 5};
    r << Required{QStringLiteral("Vista_Por"), 5};
    if (apartment())
        r << Required{QStringLiteral("Apartamento"), 1} << Required{QStringLiteral("Piso"), 1};
    return r;
}

const DwellingVariant *DwellingVariant::forType(long tipo)
{
    return tipo >= 1 && tipo <= 4 ? &variants()[tipo - 1] : nullptr;
}
