/*
 * Declares one thin subclass of ReferenceEditor per reference table. Each passes its own class
 * name as the window name, and ReferenceEditor looks that name up with ReferenceTables::forWindow.
 * The string must equal the window entry in kMembers exactly, or construction throws
 * std::out_of_range. Everything that differs between the windows comes from that table
 * description, not from these classes.
 */
#pragma once
#include "referenceeditor.h"

// The eleven reference-table windows, each the generic editor on its own table.
class frmMantOrigenes : public ReferenceEditor {
    Q_OBJECT
public:
    explicit frmMantOrigenes(QWidget *parent = nullptr) : ReferenceEditor(QStringLiteral("frmMantOrigenes"), parent) {}
};

class frmMantComodidades : public ReferenceEditor {
    Q_OBJECT
public:
    explicit frmMantComodidades(QWidget *parent = nullptr) : ReferenceEditor(QStringLiteral("frmMantComodidades"), parent) {}
};

class frmMantTiposInmuebles : public ReferenceEditor {
    Q_OBJECT
public:
    // The IgualQue field is range-checked from 1 to 6, and a hint note is shown under the fields.
    explicit frmMantTiposInmuebles(QWidget *parent = nullptr) : ReferenceEditor(QStringLiteral("frmMantTiposInmuebles"), parent) {}
};

class frmMantCausasArchivo : public ReferenceEditor {
    Q_OBJECT
public:
    explicit frmMantCausasArchivo(QWidget *parent = nullptr) : ReferenceEditor(QStringLiteral("frmMantCausasArchivo"), parent) {}
};

class frmMantDepartamentos : public ReferenceEditor {
    Q_OBJECT
public:
    explicit frmMantDepartamentos(QWidget *parent = nullptr) : ReferenceEditor(QStringLiteral("frmMantDepartamentos"), parent) {}
};

class frmMantMonedas : public ReferenceEditor {
    Q_OBJECT
public:
    // The only window without the Editar button.
    explicit frmMantMonedas(QWidget *parent = nullptr) : ReferenceEditor(QStringLiteral("frmMantMonedas"), parent) {}
};

class frmMantCompetencia : public ReferenceEditor {
    Q_OBJECT
public:
    // Five phone boxes and five matching grid columns.
    explicit frmMantCompetencia(QWidget *parent = nullptr) : ReferenceEditor(QStringLiteral("frmMantCompetencia"), parent) {}
};

class frmMantZonas : public ReferenceEditor {
    Q_OBJECT
public:
    // Adds the department lookup combo, which writes DepartamentoId.
    explicit frmMantZonas(QWidget *parent = nullptr) : ReferenceEditor(QStringLiteral("frmMantZonas"), parent) {}
};

class frmMantServicios : public ReferenceEditor {
    Q_OBJECT
public:
    explicit frmMantServicios(QWidget *parent = nullptr) : ReferenceEditor(QStringLiteral("frmMantServicios"), parent) {}
};

class frmMantTiposNegocios : public ReferenceEditor {
    Q_OBJECT
public:
    explicit frmMantTiposNegocios(QWidget *parent = nullptr) : ReferenceEditor(QStringLiteral("frmMantTiposNegocios"), parent) {}
};

class frmMantPromotores : public ReferenceEditor {
    Q_OBJECT
public:
    explicit frmMantPromotores(QWidget *parent = nullptr) : ReferenceEditor(QStringLiteral("frmMantPromotores"), parent) {}
};

namespace Reference {
// Registers the reference-table and employee windows.
void registerWindows();
}
