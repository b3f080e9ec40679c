#include "listingtypechooser.h"

#include <stdexcept>

#include "platform/windows.h"

void ListingTypeChooser::open(const QString &tipo)
{
    auto *chooser = Windows::instanceAs<ListingTypeChooser>(QStringLiteral("frmSelTipoInm"));
    if (!chooser)
        throw std::logic_error("frmSelTipoInm is not a listing-type chooser");
    chooser->tipo = tipo;
    Windows::show(QStringLiteral("frmSelTipoInm"));
}
