/*
 * Shows the client editor as a modeless window through the window registry.
 */
#include "clienteditor.h"

#include "platform/windows.h"

ClientEditor *ClientEditor::show()
{
    return Windows::showFor<ClientEditor>();
}
