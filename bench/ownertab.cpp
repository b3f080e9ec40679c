/*
 * Opens the editor for listing type 1 over every house with type 1, finds the tab page holding its
 * owner panel, and records that page's index. The benchmarks then switch to that page with show()
 * and count the panel's rows with listed(). closeHouseEditor unloads the editor again.
 */
#include "ownertab.h"

#include "benchsupport.h"

#include "listings/ownerpanel.h"
#include "platform/contracts/listingeditor.h"
#include "platform/contracts/listingfamily.h"
#include "platform/datacontrol.h"
#include "platform/datagrid.h"
#include "platform/windows.h"

#include <QTabWidget>

namespace Bench {

OwnerTab OwnerTab::openHouseEditor()
{
    const ListingFamily &family = *ListingFamilies::forType(1);
    OwnerTab tab;
    tab.editor = ListingEditors::open(family, 1, QStringLiteral("SELECT * FROM CASAS WHERE TIPOINMID=1"));
    if (!tab.editor)
        fail(QStringLiteral("the house editor did not open"));
    tab.panel = tab.editor->findChild<OwnerPanel *>();
    tab.tabs = tab.editor->findChild<QTabWidget *>();
    // The loop does not run if tabs or panel is null, so index stays -1 and the check below fails;
    // if several pages qualify, the last one wins.
    for (int i = 0; tab.tabs && tab.panel && i < tab.tabs->count(); ++i)
        if (tab.tabs->widget(i)->isAncestorOf(tab.panel))
            tab.index = i;
    if (tab.index < 0)
        fail(QStringLiteral("the house editor has no owner tab"));
    // Leaves the editor painted on its first tab, so a later show() has to switch pages.
    tab.tabs->setCurrentIndex(0);
    tab.editor->repaint();
    return tab;
}

void OwnerTab::closeHouseEditor()
{
    Windows::unload(ListingFamilies::forType(1)->editor);
    // Delivers pending deferred deletes now, so the unloaded editor's widgets are destroyed before
    // this returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void OwnerTab::show() const
{
    tabs->setCurrentIndex(index);
    panel->grid()->repaint();
}

int OwnerTab::listed() const
{
    return panel->owners()->recordset().RecordCount();
}

}
