#include "referencetable.h"

namespace ReferenceTables {

namespace {
ReferenceTable make(const QString &window, const QString &table, const QString &id, const QString &caption,
                    const QString &gridCaption, const QString &message, const QString &report,
                    const QString &tipNuevo, const QString &tipEditar, const QString &tipImprimir)
{
    ReferenceTable t;
    t.windowName = window;
    t.table = table;
    t.idColumn = id;
    t.designCaption = caption;
    t.gridCaption = gridCaption;
    t.missingDescriptionMessage = message;
    t.report = report;
    t.tipNuevo = tipNuevo;
    t.tipEditar = tipEditar;
    t.tipImprimir = tipImprimir;
    return t;
}
}

const ReferenceTable &origenes()
{
    static const ReferenceTable t = make(
        "frmMantOrigenes", "ORIGENES", "OrigenId", "Mantenimiento de Orígenes", "LISTA DE ORIGENES",
        "Debe ingresar la descripción del Orígen", "dtrOrigenes", "Ingresar un nuevo orígen",
        "Modificar el orígen seleccionado", "Imprimir la lista de orígenes");
    return t;
}

const ReferenceTable &comodidades()
{
    static const ReferenceTable t = make(
        "frmMantComodidades", "COMODIDADES", "ComodidadId", "Mantenimiento de Comodidades",
        "LISTA DE COMODIDADES", "Debe ingresar la descripción de la comodidad", "dtrComodidades",
        "Ingresar una nueva comodidad", "Modificar la comodidad seleccionada", "Imprimir la lista de comodidades");
    return t;
}

const ReferenceTable &tiposInmuebles()
{
    static const ReferenceTable t = [] {
        ReferenceTable r = make(
            "frmMantTiposInmuebles", "TIPOINM", "TipoInmId", "Mantenimiento de Tipos de Inmuebles",
            "LISTA DE TIPOS DE INMUEBLES", "Debe ingresar la descripción del Tipo de Inmueble", "dtrTipoInm",
            "Ingresar un nuevo tipo de inmueble", "Modificar el tipo de inmueble seleccionado",
            "Imprimir la lista de tipos de inmuebles");
        ReferenceExtraField igualQue;
        igualQue.index = 2;
        igualQue.column = "IgualQue";
        igualQue.label = "Igual que:";
        igualQue.minimum = 1;
        igualQue.maximum = 6;
        igualQue.rangeMessage = "\"Igual que:\" debe ser el código de un tipo de inmueble del 1 al 6 "
                                "(un número entero), o quedar vacío.";
        r.extraFields = {igualQue};
        r.note = "ingrese el codigo del tipo de inmueble  (casa,apto,local o terreno) mas parecido";
        return r;
    }();
    return t;
}

const ReferenceTable &causasArchivo()
{
    static const ReferenceTable t = make(
        "frmMantCausasArchivo", "CAUSARCH", "CausArchId", "Mantenimiento de Causas de Archivo",
        "LISTA DE CAUSAS DE ARCHIVO", "Debe ingresar la descripción de la Causa de Archivo", "dtrCausArch",
        "Ingresar una nueva causa de archivo", "Modificar la causa de archivo seleccionada",
        "Imprimir la lista de causas de archivo");
    return t;
}

const ReferenceTable &departamentos()
{
    static const ReferenceTable t = make(
        "frmMantDepartamentos", "DEPARTAMENTOS", "DepartamentoId", "Mantenimiento de Departamentos/Provincias/Estados",
        "LISTA DE DEPARTAMENTOS/PROVINCIAS/ESTADOS", "Debe ingresar la descripción del Departamento/Provincia/Estado",
        "dtrDepartamentos", "Ingresar un nuevo departamento/provincia/estado",
        "Modificar el departamento/provincia/estado seleccionado",
        "Imprimir la lista de departamentos/provincias/estados");
    return t;
}

const ReferenceTable &monedas()
{
    static const ReferenceTable t = [] {
        ReferenceTable r = make("frmMantMonedas", "MONEDAS", "MonId", "Mantenimiento de Monedas", "LISTA DE MONEDAS",
                                "Debe ingresar la descripción de la Moneda", "dtrMonedas", "Ingresar una nueva moneda",
                                QString(), "Imprimir la lista de monedas");
        r.hasEditar = false;
        return r;
    }();
    return t;
}

const ReferenceTable &competencia()
{
    static const ReferenceTable t = [] {
        ReferenceTable r = make(
            "frmMantCompetencia", "COMPETENCIAS", "CompetenciaId", "Mantenimiento de Inmobiliarias Competencia",
            "LISTA DE INMOBILIARIAS COMPETENCIA", "Debe ingresar la descripción de la Competencia", "dtrCompetencias",
            "Ingresar una nueva inmobiliaria competencia", "Modificar la inmobiliaria competencia seleccionada",
            "Imprimir la lista de inmobiliarias competencia");
        // Telefono1 sits in box 6, Telefono5 in box 2.
        for (int n = 1; n <= 5; ++n) {
            ReferenceExtraField phone;
            phone.index = 7 - n;
            phone.column = QStringLiteral("Telefono%1").arg(n);
            phone.label = QStringLiteral("Teléfono %1:").arg(n);
            r.extraFields.append(phone);
            r.extraGridColumns.append({phone.column, QStringLiteral("Teléfono %1").arg(n), 110, QString()});
        }
        return r;
    }();
    return t;
}

const ReferenceTable &zonas()
{
    static const ReferenceTable t = [] {
        ReferenceTable r = make("frmMantZonas", "ZONAS", "ZonaId", "Mantenimiento de Zonas", "LISTA DE ZONAS",
                                "Debe ingresar la descripción de la Zona", "dtrZonas", "Ingresar una nueva zona",
                                "Modificar la zona seleccionada", "Imprimir la lista de zonas");
        r.departmentCombo = true;
        return r;
    }();
    return t;
}

const ReferenceTable &servicios()
{
    static const ReferenceTable t = make(
        "frmMantServicios", "SERVICIOS", "ServicioId", "Mantenimiento de Servicios", "LISTA DE SERVICIOS",
        "Debe ingresar la descripción del Servicio", "dtrServicios", "Ingresar un nuevo servicio",
        "Modificar el servicio seleccionado", "Imprimir la lista de servicios");
    return t;
}

const ReferenceTable &tiposNegocios()
{
    static const ReferenceTable t = make(
        "frmMantTiposNegocios", "TIPONEG", "TipoNegId", "Mantenimiento de Tipos de Negocios",
        "LISTA DE TIPOS DE NEGOCIOS", "Debe ingresar la descripción del Tipo de Negocio", "dtrTipoNeg",
        "Ingresar un nuevo tipo de negocio", "Modificar el tipo de negocio seleccionado",
        "Imprimir la lista de tipos de negocios");
    return t;
}

const ReferenceTable &promotores()
{
    static const ReferenceTable t = make(
        "frmMantPromotores", "PROMOTORES", "PromotorId", "Mantenimiento de Promotores", "LISTA DE PROMOTORES",
        "Debe ingresar la descripción del Promotor", "dtrPromotores", "Ingresar un nuevo promotor",
        "Modificar el promotor seleccionado", "Imprimir la lista de promotores");
    return t;
}

QVector<const ReferenceTable *> all()
{
    return {&origenes(), &comodidades(), &tiposInmuebles(), &causasArchivo(), &departamentos(), &monedas(),
            &competencia(), &zonas(), &servicios(), &tiposNegocios(), &promotores()};
}

QString listSql(const ReferenceTable &t)
{
    return QStringLiteral("SELECT * FROM ") + t.table + QStringLiteral(" ORDER BY DESCRIPCION ASC");
}

QString searchSql(const ReferenceTable &t)
{
    // The database folds only ASCII letters; the accented Spanish ones are raised here first.
    static const char *const pairs[][2] = {{"á", "Á"}, {"é", "É"}, {"í", "Í"}, {"ó", "Ó"},
                                           {"ú", "Ú"}, {"ü", "Ü"}, {"ñ", "Ñ"}};
    QString folded = QStringLiteral("DESCRIPCION");
    for (const auto &p : pairs)
        folded = QStringLiteral("REPLACE(%1,'%2','%3')").arg(folded, QString::fromUtf8(p[0]), QString::fromUtf8(p[1]));
    return QStringLiteral("SELECT * FROM ") + t.table + QStringLiteral(" WHERE INSTR(UPPER(") + folded
        + QStringLiteral("),?)>0");
}

QString searchParameter(const QString &typed)
{
    return typed.trimmed().toUpper();
}

}
