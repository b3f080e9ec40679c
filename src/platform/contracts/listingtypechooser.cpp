/*
 * Opens the chooser after storing its mode on the window instance.
 */
#include "listingtypechooser.h"

#include "platform/windows.h"

void ListingTypeChooser::open(const QString &tipo)
{
    Windows::instanceFor<ListingTypeChooser>()->tipo = tipo;
    Windows::showFor<ListingTypeChooser>();
}
