#include "searchwindows.h"

#include "platform/windows.h"
#include "search/frmestadisticas.h"

namespace Search {

void registerWindows()
{
    Windows::registerPlaceholder(QStringLiteral("frmBusquedaPropiedades"));
    Windows::registerWindow<frmEstadisticas>();
}

} // namespace Search
