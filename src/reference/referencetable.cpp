/*
 * Builds the descriptions of the eleven reference tables once, then serves lookups by window name
 * and the SQL text the editors run. Each entry of kMembers is a row of ten strings, which
 * fromMember copies into a ReferenceTable. build then adds the extras of the few tables that
 * differ: the IgualQue range field, the five phone fields, the department combo, and no Editar
 * command. all() keeps the result for the life of the program. listSql, searchSql and
 * searchParameter build on SpanishOrder's ordering and matching.
 */
#include "referencetable.h"

#include <stdexcept>

#include "platform/spanishorder.h"

namespace ReferenceTables {

namespace {

// The members that share the plain design: identifier and description only.
struct Member {
    // The strings are given by position in kMembers, so each initializer must follow this field
    // order.
    const char *window, *table, *id, *caption, *gridCaption, *message, *report, *tipNuevo, *tipEditar,
        *tipImprimir;
};

// Eleven entries, one per window class; MONEDAS leaves tipEditar empty because it gets no Editar
// button.
const Member kMembers[] = {
    {"frmMantOrigenes", "ORIGENES", "OrigenId", "Mantenimiento de Orígenes", "LISTA DE ORIGENES",
     "Debe ingresar la descripción del Orígen", "dtrOrigenes", "Ingresar un nuevo orígen",
     "Modificar el orígen seleccionado", "Imprimir la lista de orígenes"},
    {"frmMantComodidades", "COMODIDADES", "ComodidadId", "Mantenimiento de Comodidades", "LISTA DE COMODIDADES",
     "Debe ingresar la descripción de la comodidad", "dtrComodidades", "Ingresar una nueva comodidad",
     "Modificar la comodidad seleccionada", "Imprimir la lista de comodidades"},
    {"frmMantTiposInmuebles", "TIPOINM", "TipoInmId", "Mantenimiento de Tipos de Inmuebles",
     "LISTA DE TIPOS DE INMUEBLES", "Debe ingresar la descripción del Tipo de Inmueble", "dtrTipoInm",
     "Ingresar un nuevo tipo de inmueble", "Modificar el tipo de inmueble seleccionado",
     "Imprimir la lista de tipos de inmuebles"},
    {"frmMantCausasArchivo", "CAUSARCH", "CausArchId", "Mantenimiento de Causas de Archivo",
     "LISTA DE CAUSAS DE ARCHIVO", "Debe ingresar la descripción de la Causa de Archivo", "dtrCausArch",
     "Ingresar una nueva causa de archivo", "Modificar la causa de archivo seleccionada",
     "Imprimir la lista de causas de archivo"},
    {"frmMantDepartamentos", "DEPARTAMENTOS", "DepartamentoId", "Mantenimiento de Departamentos/Provincias/Estados",
     "LISTA DE DEPARTAMENTOS/PROVINCIAS/ESTADOS", "Debe ingresar la descripción del Departamento/Provincia/Estado",
     "dtrDepartamentos", "Ingresar un nuevo departamento/provincia/estado",
     "Modificar el departamento/provincia/estado seleccionado", "Imprimir la lista de departamentos/provincias/estados"},
    {"frmMantMonedas", "MONEDAS", "MonId", "Mantenimiento de Monedas", "LISTA DE MONEDAS",
     "Debe ingresar la descripción de la Moneda", "dtrMonedas", "Ingresar una nueva moneda", "",
     "Imprimir la lista de monedas"},
    {"frmMantCompetencia", "COMPETENCIAS", "CompetenciaId", "Mantenimiento de Inmobiliarias Competencia",
     "LISTA DE INMOBILIARIAS COMPETENCIA", "Debe ingresar la descripción de la Competencia", "dtrCompetencias",
     "Ingresar una nueva inmobiliaria competencia", "Modificar la inmobiliaria competencia seleccionada",
     "Imprimir la lista de inmobiliarias competencia"},
    {"frmMantZonas", "ZONAS", "ZonaId", "Mantenimiento de Zonas", "LISTA DE ZONAS",
     "Debe ingresar la descripción de la Zona", "dtrZonas", "Ingresar una nueva zona", "Modificar la zona seleccionada",
     "Imprimir la lista de zonas"},
    {"frmMantServicios", "SERVICIOS", "ServicioId", "Mantenimiento de Servicios", "LISTA DE SERVICIOS",
     "Debe ingresar la descripción del Servicio", "dtrServicios", "Ingresar un nuevo servicio",
     "Modificar el servicio seleccionado", "Imprimir la lista de servicios"},
    {"frmMantTiposNegocios", "TIPONEG", "TipoNegId", "Mantenimiento de Tipos de Negocios",
     "LISTA DE TIPOS DE NEGOCIOS", "Debe ingresar la descripción del Tipo de Negocio", "dtrTipoNeg",
     "Ingresar un nuevo tipo de negocio", "Modificar el tipo de negocio seleccionado",
     "Imprimir la lista de tipos de negocios"},
    {"frmMantPromotores", "PROMOTORES", "PromotorId", "Mantenimiento de Promotores", "LISTA DE PROMOTORES",
     "Debe ingresar la descripción del Promotor", "dtrPromotores", "Ingresar un nuevo promotor",
     "Modificar el promotor seleccionado", "Imprimir la lista de promotores"},
};

ReferenceTable fromMember(const Member &m)
{
    ReferenceTable t;
    // fromUtf8 because several literals carry accented letters, such as "Orígenes".
    t.windowName = QString::fromUtf8(m.window);
    t.table = QString::fromUtf8(m.table);
    t.idColumn = QString::fromUtf8(m.id);
    t.designCaption = QString::fromUtf8(m.caption);
    t.gridCaption = QString::fromUtf8(m.gridCaption);
    t.missingDescriptionMessage = QString::fromUtf8(m.message);
    t.report = QString::fromUtf8(m.report);
    t.tipNuevo = QString::fromUtf8(m.tipNuevo);
    t.tipEditar = QString::fromUtf8(m.tipEditar);
    t.tipImprimir = QString::fromUtf8(m.tipImprimir);
    return t;
}

void addIgualQue(ReferenceTable &t)
{
    ReferenceExtraField igualQue;
    // Box 2 comes right after the description box, 1.
    igualQue.index = 2;
    igualQue.column = QStringLiteral("IgualQue");
    igualQue.label = QStringLiteral("Igual que:");
    igualQue.minimum = 1;
    igualQue.maximum = 6;
    igualQue.rangeMessage = QStringLiteral("\"Igual que:\" debe ser el código de un tipo de inmueble del 1 al 6 "
                                           "(un número entero), o quedar vacío.");
    // Assignment, not append: IgualQue is the only extra field of TIPOINM.
    t.extraFields = {igualQue};
    t.note = QStringLiteral("ingrese el codigo del tipo de inmueble  (casa,apto,local o terreno) mas parecido");
}

void addPhones(ReferenceTable &t)
{
    // Telefono1 sits in box 6, Telefono5 in box 2.
    for (int n = 1; n <= 5; ++n) {
        ReferenceExtraField phone;
        // Appending n = 1..5 keeps the extraFields order Telefono1 to Telefono5, while the boxes
        // run from 6 down to 2.
        phone.index = 7 - n;
        phone.column = QStringLiteral("Telefono%1").arg(n);
        phone.label = QStringLiteral("Teléfono %1:").arg(n);
        t.extraFields.append(phone);
        // Each phone also becomes a grid column 110 wide, after "Código" and "Descripción".
        t.extraGridColumns.append({phone.column, QStringLiteral("Teléfono %1").arg(n), 110, QString()});
    }
}

QVector<ReferenceTable> build()
{
    QVector<ReferenceTable> tables;
    for (const Member &m : kMembers) {
        ReferenceTable t = fromMember(m);
        // The cases are matched by table name and are exclusive, so a table gets at most one kind
        // of extra. Every other table keeps the plain design.
        if (t.table == QLatin1String("TIPOINM"))
            addIgualQue(t);
        else if (t.table == QLatin1String("COMPETENCIAS"))
            addPhones(t);
        else if (t.table == QLatin1String("ZONAS"))
            t.departmentCombo = true;
        else if (t.table == QLatin1String("MONEDAS"))
            t.hasEditar = false;
        // Tables keep the order of kMembers.
        tables.append(t);
    }
    return tables;
}

}

const QVector<ReferenceTable> &all()
{
    // Built on the first call only; C++ makes this initialization happen once even when several
    // threads call it at the same time.
    static const QVector<ReferenceTable> tables = build();
    return tables;
}

const ReferenceTable &forWindow(const QString &windowName)
{
    // Exact, case-sensitive match on the name that the window classes pass in.
    for (const ReferenceTable &t : all()) {
        if (t.windowName == windowName)
            return t;
    }
    throw std::out_of_range("no reference table for window " + windowName.toStdString());
}

QString listSql(const ReferenceTable &t)
{
    // Ordered by DESCRIPCION through SpanishOrder, the same order that searchSql uses.
    return QStringLiteral("SELECT * FROM ") + t.table + SpanishOrder::orderBy(QStringLiteral("DESCRIPCION"));
}

QString searchSql(const ReferenceTable &t)
{
    // The condition carries one bound value, which must be built by searchParameter so that it
    // matches containsCondition.
    return QStringLiteral("SELECT * FROM ") + t.table + QStringLiteral(" WHERE ")
        + SpanishOrder::containsCondition(QStringLiteral("DESCRIPCION")) + SpanishOrder::orderBy(QStringLiteral("DESCRIPCION"));
}

QString searchParameter(const QString &typed)
{
    // Hands the typed text to SpanishOrder::searchValue, the pair of containsCondition.
    return SpanishOrder::searchValue(typed);
}

}
