#pragma once
// The owner tab ("Propietario") of the house editor as the benchmarks of the owner grid drive it.
class ListingEditor;
class OwnerPanel;
class QTabWidget;

namespace Bench {
struct OwnerTab {
    ListingEditor *editor = nullptr;
    QTabWidget *tabs = nullptr;
    int index = -1;
    OwnerPanel *panel = nullptr;

    // The house editor listing every house, as the listing-type chooser opens it, on its first tab.
    static OwnerTab openHouseEditor();
    static void closeHouseEditor();
    // Shows the tab and paints its grid.
    void show() const;
    int listed() const;
};
}
