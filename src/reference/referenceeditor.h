#pragma once
#include "maintenancewindow.h"
#include "referencetable.h"

// The editor of one reference table: identifier and description, the table's extra fields, and the
// commands "Imprimir" (its list report) and "Buscar" (by description).
class ReferenceEditor : public MaintenanceWindow {
    Q_OBJECT
public:
    // The editor of the table that ReferenceTables describes for this window name.
    explicit ReferenceEditor(const QString &windowName, QWidget *parent = nullptr);
    const ReferenceTable &table() const { return m_table; }

protected:
    Verdict checkRow() override;
    void imprimir() override;
    void buscar() override;

private:
    bool checkRange(const ReferenceExtraField &extra);

    const ReferenceTable &m_table;
};
