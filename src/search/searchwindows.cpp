#include "searchwindows.h"

#include "platform/windows.h"
#include "search/frmbusquedapropiedades.h"
#include "search/frmestadisticas.h"

namespace Search {

void registerWindows()
{
    Windows::registerWindow<frmBusquedaPropiedades>();
    Windows::registerWindow<frmEstadisticas>();
    // The statistics window opens the visits report by name: a stand-in until the report is built.
    if (!Windows::hasFactory(QStringLiteral("dtrVisitas")))
        Windows::registerPlaceholder(QStringLiteral("dtrVisitas"));
}

} // namespace Search
