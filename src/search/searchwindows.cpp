/*
 * Hands frmBusquedaPropiedades, then frmEstadisticas, to Windows::registerWindow.
 */
#include "searchwindows.h"

#include "platform/windows.h"
#include "search/frmbusquedapropiedades.h"
#include "search/frmestadisticas.h"

namespace Search {

void registerWindows()
{
    Windows::registerWindow<frmBusquedaPropiedades>();
    Windows::registerWindow<frmEstadisticas>();
}

} // namespace Search
