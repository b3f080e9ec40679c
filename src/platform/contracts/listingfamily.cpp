/*
 * Holds a fixed table of the six built-in listing families and looks them up by numeric type or
 * text code. Types 1 and 2 share the CASAS tables, and types 3 and 4 share the APTOS tables; each
 * pair differs only in editor and code prefix. Shops and land have an empty links table, so
 * dwelling() is false for them.
 */
#include "listingfamily.h"

namespace {

// Static and ordered. Each tipo appears exactly once, so a lookup has only one possible match.
const ListingFamily kFamilies[] = {
    {1, QStringLiteral("CASAS"), QStringLiteral("CASASARCHIVO"), QStringLiteral("CASASCOMODIDADESSERVICIOS"),
     QStringLiteral("frmMantCasas"), QStringLiteral("adcCasas"), QStringLiteral("dtgCasas"), QStringLiteral("C")},
    {2, QStringLiteral("CASAS"), QStringLiteral("CASASARCHIVO"), QStringLiteral("CASASCOMODIDADESSERVICIOS"),
     QStringLiteral("frmMantCasasBHU"), QStringLiteral("adcCasas"), QStringLiteral("dtgCasas"), QStringLiteral("CB")},
    {3, QStringLiteral("APTOS"), QStringLiteral("APTOSARCHIVO"), QStringLiteral("APTOSCOMODIDADESSERVICIOS"),
     QStringLiteral("frmMantAptos"), QStringLiteral("adcAptos"), QStringLiteral("dtgApartamentos"), QStringLiteral("A")},
    {4, QStringLiteral("APTOS"), QStringLiteral("APTOSARCHIVO"), QStringLiteral("APTOSCOMODIDADESSERVICIOS"),
     QStringLiteral("frmMantAptosBHU"), QStringLiteral("adcAptos"), QStringLiteral("dtgApartamentos"),
     QStringLiteral("AB")},
    {5, QStringLiteral("LOCALES"), QStringLiteral("LOCALESARCHIVO"), QString(), QStringLiteral("frmMantLocales"),
     QStringLiteral("adcLocales"), QStringLiteral("dtgLocales"), QStringLiteral("L")},
    {6, QStringLiteral("TERRENOS"), QStringLiteral("TERRENOSARCHIVO"), QString(), QStringLiteral("frmMantTerrenos"),
     QStringLiteral("adcTerrenos"), QStringLiteral("dtgTerrenos"), QStringLiteral("T")},
};

} // namespace

namespace ListingFamilies {

const ListingFamily *forType(long tipo)
{
    // A linear scan; the pointer returned refers into the static array and stays valid. Any tipo
    // other than 1 to 6 gives nullptr.
    for (const ListingFamily &f : kFamilies) {
        if (f.tipo == tipo)
            return &f;
    }
    return nullptr;
}

const ListingFamily *forTypeCode(const QString &tipoInm)
{
    bool ok = false;
    // Blanks are trimmed before parsing and again before the check below. For example, " 4 "
    // becomes 4, and "4" matches, so the frmMantAptosBHU family is returned. "7" passes the check,
    // but forType returns nullptr.
    const long tipo = tipoInm.trimmed().toLong(&ok);
    // Only the plain digits "1" to "6" name a built-in type ("+1" or "01" do not).
    if (!ok || tipoInm.trimmed() != QString::number(tipo))
        return nullptr;
    return forType(tipo);
}

} // namespace ListingFamilies
