/*
 * Registers every report and window of the program: first the report catalogue, then the
 * reference, client, listing and search modules, then the shell's own windows, with frmAcercaDe
 * registered for AboutBox. A static flag makes only the first call do the work.
 */
#include "programwindows.h"

#include "clients/clientwindows.h"
#include "frmacercade.h"
#include "frmopciones.h"
#include "frmpresentacion.h"
#include "frmprincipal.h"
#include "frmtip.h"
#include "listings/listingwindows.h"
#include "platform/contracts/aboutbox.h"
#include "platform/windows.h"
#include "reference/referencewindows.h"
#include "reports/reportcatalog.h"
#include "search/searchwindows.h"

namespace Program {

void registerWindows()
{
    static bool done = false;
    // The flag is set before any registration, so a call made during registration, or after one
    // that threw, returns at once.
    if (done)
        return;
    done = true;
    ReportCatalog::registerAll();
    Reference::registerWindows();
    Clients::registerWindows();
    Listings::registerWindows();
    Search::registerWindows();
    Windows::registerWindow<frmPrincipal>();
    Windows::registerWindow<frmOpciones>();
    Windows::registerWindowFor<AboutBox, frmAcercaDe>();
    Windows::registerWindow<frmPresentacion>();
    Windows::registerWindow<frmTip>();
}

} // namespace Program
