#include "searchwindows.h"

#include "platform/windows.h"

namespace Search {

void registerWindows()
{
    Windows::registerPlaceholder(QStringLiteral("frmBusquedaPropiedades"));
    Windows::registerPlaceholder(QStringLiteral("frmEstadisticas"));
}

} // namespace Search
