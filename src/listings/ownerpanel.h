#pragma once
#include <QWidget>
#include <functional>

#include "platform/changewatch.h"

class BoundTextBox;
class DataControl;
class DataGrid;
class QLabel;

// The owner of a listing, on the tab "Propietario": every client in a grid, in Spanish order of surname
// and name, with a type-ahead by surname, the button that opens the client editor to add one, the owner's
// id and what the owner asks. A client becomes the owner only by a click in the grid while the listing is
// entered or edited; the id box is never typed into.
class OwnerPanel : public QWidget {
    Q_OBJECT
public:
    struct Layout {
        int ownerBox;         // txtFields index bound to ClienteId
        int asksBox;          // txtFields index bound to Aspira
        QString gridCaption;  // the grid's caption when the window opens
        bool headedColumns;   // fifteen columns with headings instead of thirty named after their columns
    };
    // The grid's caption that tells how to find an owner, and the one the type-ahead puts back.
    static const QString kTypeAheadHint;
    // `choosing` tells whether the listing is being entered or edited.
    OwnerPanel(const Layout &layout, DataControl *listing, std::function<bool()> choosing, QWidget *parent);

    DataControl *owners() const { return m_owners; }
    // Clients may have been added meanwhile: the list is read again now when it is shown, else as soon as
    // it is, unless nothing was written to the database since it was read. The agency's whole client file
    // is listed only when somebody looks at it, and only the rows on screen are read.
    void markStale();
    DataGrid *grid() const { return m_grid; }
    BoundTextBox *ownerBox() const { return m_ownerBox; }
    BoundTextBox *asksBox() const { return m_asksBox; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ownerClicked();
    void reread();

    DataControl *m_listing;
    std::function<bool()> m_choosing;
    DataControl *m_owners;
    DataGrid *m_grid;
    BoundTextBox *m_ownerBox;
    BoundTextBox *m_asksBox;
    bool m_stale = true;
    ChangeWatch m_read; // the moment the list was read
};
