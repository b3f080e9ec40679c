/*
 * Registers each window class of the reference module with the window registry, one template call
 * per class. The eleven reference-table editors come first, then the employee window, which comes
 * from a header of its own.
 */
#include "referencewindows.h"

#include "frmmantempleados.h"
#include "platform/windows.h"

namespace Reference {

void registerWindows()
{
    Windows::registerWindow<frmMantOrigenes>();
    Windows::registerWindow<frmMantComodidades>();
    Windows::registerWindow<frmMantTiposInmuebles>();
    Windows::registerWindow<frmMantCausasArchivo>();
    Windows::registerWindow<frmMantDepartamentos>();
    Windows::registerWindow<frmMantMonedas>();
    Windows::registerWindow<frmMantCompetencia>();
    Windows::registerWindow<frmMantZonas>();
    Windows::registerWindow<frmMantServicios>();
    Windows::registerWindow<frmMantTiposNegocios>();
    Windows::registerWindow<frmMantPromotores>();
    Windows::registerWindow<frmMantEmpleados>();
}

} // namespace Reference
