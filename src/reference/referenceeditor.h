#pragma once
#include "maintenancewindow.h"
#include "referencetable.h"

class DataCombo;

// The editor of one reference table: identifier and description, the table's extra fields, and the
// commands "Imprimir" (its list report) and "Buscar" (by description).
class ReferenceEditor : public MaintenanceWindow {
    Q_OBJECT
public:
    explicit ReferenceEditor(const ReferenceTable &table, QWidget *parent = nullptr);
    const ReferenceTable &table() const { return m_table; }

protected:
    Verdict checkRow() override;
    void imprimir() override;
    void buscar() override;

private:
    bool checkRange(const ReferenceExtraField &extra);
    void addDepartmentCombo();

    const ReferenceTable &m_table;
};
