#include "listingwindows.h"

#include "frmseltipoinm.h"
#include "placeholderlistingeditor.h"
#include "platform/contracts/listingfamily.h"
#include "platform/windows.h"

namespace Listings {

void registerWindows()
{
    for (long tipo = 1; tipo <= 6; ++tipo) {
        const ListingFamily *family = ListingFamilies::forType(tipo);
        Windows::registerFactory(family->editor, [family] { return static_cast<QWidget *>(new PlaceholderListingEditor(*family)); });
    }
    Windows::registerWindow<frmSelTipoInm>();
}

} // namespace Listings
