/*
 * Builds the four dwelling variants, one per built-in type 1 to 4, from the listing family of each
 * type and the row of kTexts at the same position. forType makes all four in a function-local
 * static array on its first call, so `variant` runs once per type, after the families exist. The
 * small accessors derive boxes and kinds from the family: apartment from its table, bank from the
 * family itself.
 */
#include "dwellingvariant.h"

#include "ownerpanel.h"

#include "platform/contracts/listingfamily.h"

namespace {

struct WindowTexts {
    const char *caption, *listCaption, *nuevo, *editar, *imprimir, *report;
};
// The rows follow the types 1 to 4: houses, houses with bank, apartments, apartments with bank;
// the plain house row leaves its three tool tips empty.
const WindowTexts kTexts[] = {
    {"Mantenimiento de Casas", "LISTA DE CASAS", "", "", "", "dtrDepartamentosZonasCasas"},
    {"Mantenimiento de Casas con Banco", "LISTA DE CASAS CON BANCO", "Ingresar una nueva Casa con Banco",
     "Modificar la Casa seleccionada", "Imprimir la lista de Casas con Banco", "dtrDepartamentosZonasCasasBHU"},
    {"Mantenimiento de Apartamentos", "LISTA DE APARTAMENTOS", "Ingresar un nuevo Apartamento",
     "Modificar el Apartamento seleccionado", "Imprimir la lista de Apartamentos", "dtrDepartamentosZonasAptos"},
    {"Mantenimiento de Apartamentos con Banco", "LISTA DE APARTAMENTOS CON BANCO", "Ingresar un nuevo Apartamento con Banco",
     "Modificar el Apartamento seleccionado", "Imprimir la lista de Apartamentos", "dtrDepartamentosZonasAptosBHU"},
};

DwellingVariant variant(long tipo)
{
    DwellingVariant v;
    // Set first: apartment() and bank() read the family, and everything below depends on them.
    v.family = ListingFamilies::forType(tipo);
    const bool apartment = v.apartment();
    v.tabStrip = apartment ? QStringLiteral("sstApartamentos") : QStringLiteral("sstCasas");
    v.listTab = apartment ? QStringLiteral("Apartamentos") : QStringLiteral("Casas");
    v.listFrame = apartment ? QStringLiteral("fraApartamentos") : QStringLiteral("fraCasas");
    v.ownerGridCaption = OwnerPanel::kTypeAheadHint;
    using B = ListingDescription::Box;
    v.boxes = {B{QStringLiteral("Aspira"), 17}, B{QStringLiteral("ClienteId"), 18}, B{QStringLiteral("Precio"), 19},
               B{QStringLiteral("Comentario"), 22}};
    // Every dwelling needs level 2 to take a listing out of the archive; sending stays open to any
    // level except on plain apartments, which need 1.
    v.archiveLevels.takeOut = 2;
    // The links table holding chosen comforts and services goes with the listing, and on bank
    // variants the BHU loan row too.
    v.deletedWithListing = {v.family->linksTable};
    if (v.bank())
        v.deletedWithListing << QStringLiteral("BHU");
    // tipo must be 1 to 4 here; forType only calls this with those values.
    const WindowTexts &t = kTexts[tipo - 1];
    v.caption = QString::fromUtf8(t.caption);
    v.listCaption = QString::fromUtf8(t.listCaption);
    v.nuevoToolTip = QString::fromUtf8(t.nuevo);
    v.editarToolTip = QString::fromUtf8(t.editar);
    v.imprimirToolTip = QString::fromUtf8(t.imprimir);
    v.report = QString::fromUtf8(t.report);
    // The few habits in which the plain house and apartment editors differ from the others.
    if (tipo == 1) {
        v.examinarToolTip = QStringLiteral("Seleccionar una imágen");
        v.cancelShowsList = true;
    } else if (tipo == 3) {
        v.ownerGridCaption = QStringLiteral("PARA IR A UN CLIENTE DIGITE LAS PRIMERAS LETRAS DEL APELLIDO");
        v.headedOwnerColumns = true;
        v.archiveLevels.send = 1;
    }

    using R = ListingDescription::Required;
    using T = ListingTabs;
    v.required = {R{QStringLiteral("Direccion_calle"), T::General}, R{QStringLiteral("Direccion_numero"), T::General},
                  R{QStringLiteral("ZonaId"), T::General},          R{QStringLiteral("TipoNegId"), T::Precio},
                  R{QStringLiteral("Moneda"), T::Precio},           R{QStringLiteral("Precio"), T::Precio},
                  R{QStringLiteral("ClienteId"), T::Propietario}};
    // Houses and apartments require the same fields here; only the order of Aspira and PromotorId
    // differs.
    if (apartment)
        v.required << R{QStringLiteral("PromotorId"), T::Inmobiliaria} << R{QStringLiteral("Aspira"), T::Propietario};
    else
        v.required << R{QStringLiteral("Aspira"), T::Propietario} << R{QStringLiteral("PromotorId"), T::Inmobiliaria};
    v.required << R{QStringLiteral("Vista_Por"), T::Inmobiliaria};
    // Apartments also require an apartment and a floor, listed last.
    if (apartment)
        v.required << R{QStringLiteral("Apartamento"), T::General} << R{QStringLiteral("Piso"), T::General};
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
    // The services comment is box 23 on apartments and on bank houses, and box 7 only on plain
    // houses.
    return apartment() || bank() ? 23 : 7;
}

const DwellingVariant *DwellingVariant::forType(long tipo)
{
    // Built on first use: the families are tables of another file.
    static const DwellingVariant all[] = {variant(1), variant(2), variant(3), variant(4)};
    // Any other type, custom or out of range, gets nullptr.
    return tipo >= 1 && tipo <= 4 ? &all[tipo - 1] : nullptr;
}
