/*
 * Registers frmMantClientes as the window serving ClientEditor, and frmMantInteresados under its
 * own type.
 */
#include "clientwindows.h"

#include "frmmantclientes.h"
#include "frmmantinteresados.h"
#include "platform/windows.h"

namespace Clients {

void registerWindows()
{
    Windows::registerWindowFor<ClientEditor, frmMantClientes>();
    Windows::registerWindow<frmMantInteresados>();
}

} // namespace Clients
