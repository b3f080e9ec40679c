#pragma once
#include "platform/contracts/listingeditor.h"

class DataControl;
struct ListingFamily;

// Stands in for a listing editor until the real one exists: it takes what an opener hands over and
// lists the rows; only "Actualizar" and "Cerrar" work.
class PlaceholderListingEditor : public ListingEditor {
    Q_OBJECT
public:
    explicit PlaceholderListingEditor(const ListingFamily &family, QWidget *parent = nullptr);
    DataGrid *listGrid() const override { return m_grid; }

private:
    void actualizar();

    const ListingFamily &m_family;
    DataControl *m_data;
    DataGrid *m_grid;
};

