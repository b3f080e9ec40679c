/*
 * Shows the about box modally through the shared window registry.
 */
#include "aboutbox.h"

#include "platform/windows.h"

void AboutBox::showModal()
{
    Windows::showModalFor<AboutBox>();
}
