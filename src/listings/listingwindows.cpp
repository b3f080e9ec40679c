/*
 * Registers a window factory for each listing type. Types 1 to 4 build a DwellingEditor from that
 * type's DwellingVariant, and types 5 and 6 build a ShopLandEditor; each factory is keyed by its
 * family's editor. The type chooser maps to frmSelTipoInm.
 */
#include "listingwindows.h"

#include "dwellingeditor.h"
#include "dwellingvariant.h"
#include "frmseltipoinm.h"
#include "shoplandeditor.h"
#include "platform/contracts/listingfamily.h"
#include "platform/windows.h"

namespace Listings {

void registerWindows()
{
    for (long tipo = 1; tipo <= 4; ++tipo) {
        const DwellingVariant *variant = DwellingVariant::forType(tipo);
        Windows::registerFactory(variant->family->editor,
                                 [variant] { return static_cast<QWidget *>(new DwellingEditor(*variant)); });
    }
    for (long tipo = 5; tipo <= 6; ++tipo) {
        const ListingDescription *variant = ShopLandEditor::variantFor(tipo);
        Windows::registerFactory(variant->family->editor,
                                 [variant] { return static_cast<QWidget *>(new ShopLandEditor(*variant)); });
    }
    Windows::registerWindowFor<ListingTypeChooser, frmSelTipoInm>();
}

} // namespace Listings
