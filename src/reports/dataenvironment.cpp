#include "dataenvironment.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "platform/connection.h"
#include "platform/dberror.h"

namespace {

CommandLevel plain(const QString &name, const QString &sql)
{
    return CommandLevel{name, sql, {}, {}, {}};
}

CommandLevel child(const QString &name, const QString &sql, const QString &parentColumn,
                   const QString &childColumn, QVector<CommandLevel> children = {})
{
    return CommandLevel{name, sql, parentColumn, childColumn, std::move(children)};
}

CommandLevel referenceList(const QString &name, const QString &table)
{
    return plain(name, QStringLiteral("SELECT * FROM %1 ORDER BY DESCRIPCION ASC").arg(table));
}

// The owner's columns beside the listing's own, named so that the listing's ClienteId and Codigo keep
// their meaning (the owner's number comes as CLIENTE_CODIGO). Only what a listing report may print is
// read: every column costs time over the driver.
const char *const kOwnerColumns =
    "P.Codigo AS CLIENTE_CODIGO, P.Cedula, P.Apellido, P.Nombre, P.Domicilio_Telefono, P.Domicilio_Telefono2, "
    "P.Telefono_Movil, P.OrigenId";

// Departments > zones > current listings of one type > their comforts and services.
// The partners of a listing are outer-joined so that a listing lacking one is still listed.
CommandLevel listingsByDepartmentAndZone(const QString &command, const QString &zones, const QString &listings,
                                         const QString &comforts, const QString &table, int type)
{
    const QString listingSql =
        QStringLiteral("SELECT C.*, %1, O.DESCRIPCION AS ORIGEN, R.DESCRIPCION AS PROMOTOR FROM %2 C "
                       "LEFT JOIN CLIENTES P ON P.CLIENTEID=C.CLIENTEID "
                       "LEFT JOIN ORIGENES O ON O.ORIGENID=P.ORIGENID "
                       "LEFT JOIN PROMOTORES R ON R.PROMOTORID=C.PROMOTORID "
                       "WHERE C.TIPOINMID=%3 "
                       "AND NOT EXISTS (SELECT 1 FROM %2ARCHIVO A WHERE A.INMUEBLEID=C.INMUEBLEID) "
                       "ORDER BY C.PRECIO ASC, C.INMUEBLEID ASC")
            .arg(QLatin1String(kOwnerColumns), table)
            .arg(type);
    const QString comfortSql =
        QStringLiteral("SELECT CCS.*, C.DESCRIPCION AS COMSER FROM %1COMODIDADESSERVICIOS CCS, COMODIDADES C "
                       "WHERE CCS.TIPCOMSER='C' AND CCS.COMSERID=C.COMODIDADID "
                       "UNION "
                       "SELECT CCS.*, S.DESCRIPCION AS COMSER FROM %1COMODIDADESSERVICIOS CCS, SERVICIOS S "
                       "WHERE CCS.TIPCOMSER='S' AND CCS.COMSERID=S.SERVICIOID "
                       "ORDER BY TIPCOMSER, COMSER")
            .arg(table);
    return CommandLevel{
        command, QStringLiteral("SELECT * FROM DEPARTAMENTOS ORDER BY DESCRIPCION ASC"), {}, {},
        {child(zones, QStringLiteral("SELECT * FROM ZONAS ORDER BY DESCRIPCION ASC"), QStringLiteral("DepartamentoId"),
               QStringLiteral("DepartamentoId"),
               {child(listings, listingSql, QStringLiteral("ZonaId"), QStringLiteral("ZonaId"),
                      {child(comforts, comfortSql, QStringLiteral("InmuebleId"), QStringLiteral("InmuebleId"))})})}};
}

// Clients with their listings and, under each listing, the visits made to it. The clients are those who
// made a visit and those whose listing was visited, so no visit of an owned listing is left out.
CommandLevel ownersAndVisits()
{
    return CommandLevel{
        QStringLiteral("Propietarios_Visitas"),
        QStringLiteral("SELECT CLI.* FROM CLIENTES CLI WHERE CLI.CLIENTEID IN (SELECT V.CLIENTEID FROM VISTAS V) "
                       "OR CLI.CLIENTEID IN (SELECT P.CLIENTEID FROM PROPIETARIOS P "
                       "WHERE P.INMUEBLEID IN (SELECT V.INMUEBLEID FROM VISTAS V))"),
        {}, {},
        {child(QStringLiteral("Propiedades"), QStringLiteral("SELECT * FROM CONPROPIEDADES"),
               QStringLiteral("CLIENTEID"), QStringLiteral("ClienteId"),
               {child(QStringLiteral("Visitas"),
                      QStringLiteral("SELECT C.*, V.OPINION, V.FEC_VISTA, V.COMPRA, V.INMUEBLEID "
                                     "FROM CLIENTES C, VISTAS V WHERE C.CLIENTEID=V.CLIENTEID "
                                     "ORDER BY V.FEC_VISTA"),
                      QStringLiteral("INMUEBLEID"), QStringLiteral("INMUEBLEID"))})}};
}

const QVector<CommandLevel> &commands()
{
    static const QVector<CommandLevel> all = {
        referenceList(QStringLiteral("Comodidades"), QStringLiteral("COMODIDADES")),
        referenceList(QStringLiteral("Servicios"), QStringLiteral("SERVICIOS")),
        referenceList(QStringLiteral("Monedas"), QStringLiteral("MONEDAS")),
        referenceList(QStringLiteral("Promotores"), QStringLiteral("PROMOTORES")),
        referenceList(QStringLiteral("CausasArchivo"), QStringLiteral("CAUSARCH")),
        referenceList(QStringLiteral("TiposNegocios"), QStringLiteral("TIPONEG")),
        referenceList(QStringLiteral("Origenes"), QStringLiteral("ORIGENES")),
        referenceList(QStringLiteral("TiposInmuebles"), QStringLiteral("TIPOINM")),
        referenceList(QStringLiteral("Comptetencias"), QStringLiteral("COMPETENCIAS")),
        plain(QStringLiteral("Zonas"), QStringLiteral("select * from zonas")),
        referenceList(QStringLiteral("Departamentos"), QStringLiteral("DEPARTAMENTOS")),
        // EMPLEADOS has no description column: its name column orders it.
        plain(QStringLiteral("Empleados"), QStringLiteral("SELECT * FROM EMPLEADOS ORDER BY NOMBRE ASC")),
        listingsByDepartmentAndZone(QStringLiteral("DepartamentosZonasCasas"), QStringLiteral("ZonasCasas"),
                                    QStringLiteral("Casas"), QStringLiteral("CasasComodidadesServicios"),
                                    QStringLiteral("CASAS"), 1),
        listingsByDepartmentAndZone(QStringLiteral("DepartamentosZonasCasasBHU"), QStringLiteral("ZonasCasasBHU"),
                                    QStringLiteral("CasasBHU"), QStringLiteral("CasasBHUComodidadesServicios"),
                                    QStringLiteral("CASAS"), 2),
        listingsByDepartmentAndZone(QStringLiteral("DepartamentosZonasAptos"), QStringLiteral("ZonasAptos"),
                                    QStringLiteral("Aptos"), QStringLiteral("AptosComodidadesServicios"),
                                    QStringLiteral("APTOS"), 3),
        listingsByDepartmentAndZone(QStringLiteral("DepartamentosZonasAptosBHU"), QStringLiteral("ZonasAptosBHU"),
                                    QStringLiteral("ApatosBHU"), QStringLiteral("AptosBHUComodidadesServicios"),
                                    QStringLiteral("APTOS"), 4),
        ownersAndVisits(),
        CommandLevel{QStringLiteral("ClientesInteresados"),
                     QStringLiteral("SELECT * FROM CLIENTES WHERE CLIENTEID IN (SELECT CLIENTEID FROM INTERESADOS)"),
                     {}, {},
                     {child(QStringLiteral("Interesados"), QStringLiteral("SELECT * FROM INTERESADOS"),
                            QStringLiteral("ClienteId"), QStringLiteral("ClienteId"))}},
    };
    return all;
}

DataRowset readLevel(const CommandLevel &level, Connection &connection)
{
    // Read once from first to last: a forward-only cursor spares the driver a scrollable copy.
    QSqlQuery q(connection.database());
    q.setForwardOnly(true);
    if (!q.exec(level.sql))
        throw DbError(DbError::QueryFailed, q.lastError().text());
    const QSqlRecord record = q.record();
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    auto fields = std::make_shared<const FieldList>(names);
    DataRowset rows(level.name, fields);
    while (q.next()) {
        QVector<QVariant> values(names.size());
        for (int i = 0; i < names.size(); ++i)
            values[i] = q.value(i);
        rows.append(DataRow(fields, std::move(values)));
    }
    return rows;
}

} // namespace

QString dteVarnoque::connectionString()
{
    return QStringLiteral("DSN=VARNOQUE;UID=admin;PWD=mirabel;");
}

QStringList dteVarnoque::commandNames()
{
    QStringList names;
    for (const CommandLevel &c : commands())
        names << c.name;
    return names;
}

const CommandLevel *dteVarnoque::command(const QString &name)
{
    for (const CommandLevel &c : commands())
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

DataRowset dteVarnoque::run(const CommandLevel &command, Connection &connection)
{
    DataRowset rows = readLevel(command, connection);
    for (const CommandLevel &sub : command.children) {
        const DataRowset children = run(sub, connection);
        DataRowset::relate(rows, sub.parentColumn, children, sub.childColumn);
    }
    return rows;
}

DataRowset dteVarnoque::run(const QString &name)
{
    const CommandLevel *c = command(name);
    if (!c)
        throw DbError(DbError::QueryFailed, QStringLiteral("No existe el comando \"%1\".").arg(name));
    Connection connection;
    connection.open(connectionString());
    return run(*c, connection);
}
