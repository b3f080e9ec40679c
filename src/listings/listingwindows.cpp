#include "listingwindows.h"

#include <QLabel>
#include <QVBoxLayout>

#include "placeholderlistingeditor.h"
#include "platform/contracts/listingfamily.h"
#include "platform/contracts/listingtypechooser.h"
#include "platform/windows.h"

namespace {

// Stands in for the listing-type chooser until the real one exists.
class PlaceholderChooser : public ListingTypeChooser {
public:
    PlaceholderChooser()
    {
        setObjectName(QStringLiteral("frmSelTipoInm"));
        setWindowTitle(QStringLiteral("frmSelTipoInm"));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Esta ventana todavía no está disponible."), this));
    }
};

} // namespace

namespace Listings {

void registerWindows()
{
    for (long tipo = 1; tipo <= 6; ++tipo) {
        const ListingFamily *family = ListingFamilies::forType(tipo);
        Windows::registerFactory(family->editor, [family] { return static_cast<QWidget *>(new PlaceholderListingEditor(*family)); });
    }
    Windows::registerFactory(QStringLiteral("frmSelTipoInm"), [] { return static_cast<QWidget *>(new PlaceholderChooser); });
}

} // namespace Listings
