#include "dataenvironment.h"

#include "levelreader.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/sharedconnection.h"
#include "platform/spanishorder.h"

namespace {

CommandLevel plain(const QString &name, const QString &sql)
{
    return CommandLevel{name, sql, {}, {}, {}};
}

// A level related to its parent by a column of the same name on both sides.
CommandLevel child(const QString &name, const QString &sql, const QString &column, QVector<CommandLevel> children = {})
{
    return CommandLevel{name, sql, column, column, std::move(children)};
}

CommandLevel referenceList(const QString &name, const QString &table)
{
    return plain(name, QStringLiteral("SELECT * FROM ") + table + SpanishOrder::orderBy(QStringLiteral("DESCRIPCION")));
}

// The owner's client columns beside the listing's own. CLIENTES shares ClienteId, Codigo and Aspira with
// the listing tables: the listing keeps those names, and the owner's number and wishes come as
// CLIENTE_CODIGO and CLIENTE_ASPIRA.
const char *const kOwnerColumns =
    "P.Codigo AS CLIENTE_CODIGO, P.Cedula, P.Apellido, P.Nombre, P.Domicilio_calle, P.Domicilio_numero, "
    "P.Domicilio_Apartamento, P.Domicilio_CodigoPostal, P.Domicilio_Telefono, P.Domicilio_Telefono2, "
    "P.EmailPersonal, P.Trabajo_calle, P.Trabajo_numero, P.Trabajo_Apartamento, P.Trabajo_CodigoPostal, "
    "P.Trabajo_telefono, P.Trabajo_Interno, P.Empresa, P.AreaODepto, P.Cargo, P.Telefono_Movil, P.Fax, "
    "P.OtroTelefono, P.EmailTrabajo, P.URL, P.OrigenId, P.EmpleadoId, P.Prioridad, P.FechaIngreso, "
    "P.FechaUltimoContacto, P.Aspira AS CLIENTE_ASPIRA";

// Departments > zones > current listings of one type > their comforts and services.
// The partners of a listing are outer-joined so that a listing lacking one is still listed. A listing's
// comfort and service rows are distinct (one row per comfort or service), so their two halves are put
// together as they are.
CommandLevel listingsByDepartmentAndZone(const QString &command, const QString &zones, const QString &listings,
                                         const QString &comforts, const QString &table, int type)
{
    const QString listingSql =
        QStringLiteral("SELECT C.*, %1, O.DESCRIPCION AS ORIGEN, R.DESCRIPCION AS PROMOTOR FROM %2 C "
                       "LEFT JOIN CLIENTES P ON P.CLIENTEID=C.CLIENTEID "
                       "LEFT JOIN ORIGENES O ON O.ORIGENID=P.ORIGENID "
                       "LEFT JOIN PROMOTORES R ON R.PROMOTORID=C.PROMOTORID "
                       "WHERE C.ZONAID IN (?) AND C.TIPOINMID=%3 "
                       "AND NOT EXISTS (SELECT 1 FROM %2ARCHIVO A WHERE A.INMUEBLEID=C.INMUEBLEID) "
                       "ORDER BY C.PRECIO ASC, C.INMUEBLEID ASC")
            .arg(QLatin1String(kOwnerColumns), table)
            .arg(type);
    const QString comfortSql =
        QStringLiteral("SELECT CCS.*, C.DESCRIPCION AS COMSER FROM %1COMODIDADESSERVICIOS CCS, COMODIDADES C "
                       "WHERE CCS.INMUEBLEID IN (?) AND CCS.TIPCOMSER='C' AND CCS.COMSERID=C.COMODIDADID "
                       "UNION ALL "
                       "SELECT CCS.*, S.DESCRIPCION AS COMSER FROM %1COMODIDADESSERVICIOS CCS, SERVICIOS S "
                       "WHERE CCS.INMUEBLEID IN (?) AND CCS.TIPCOMSER='S' AND CCS.COMSERID=S.SERVICIOID "
                       "ORDER BY TIPCOMSER, COMSER")
            .arg(table);
    return CommandLevel{
        command,
        QStringLiteral("SELECT * FROM DEPARTAMENTOS") + SpanishOrder::orderBy(QStringLiteral("DESCRIPCION"))
            + QStringLiteral(", DEPARTAMENTOID"),
        {}, {},
        {child(zones,
               QStringLiteral("SELECT * FROM ZONAS WHERE DEPARTAMENTOID IN (?)")
                   + SpanishOrder::orderBy(QStringLiteral("DESCRIPCION")) + QStringLiteral(", ZONAID"),
               QStringLiteral("DepartamentoId"),
               {child(listings, listingSql, QStringLiteral("ZonaId"),
                      {child(comforts, comfortSql, QStringLiteral("InmuebleId"))})})}};
}

// Clients with their listings and, under each listing, the visits made to it. The clients are those who
// made a visit and those whose listing was visited, so no visit of an owned listing is left out; they
// come by surname and name, as a printed list of people is looked through (tested client by client
// along the surname index, so the first ones come at once), and a client's listings in the order they
// were entered.
// Read whole (the count of the report's pages), each level is the same rows taken as sets: the clients
// of the visits and of the visited listings gathered once, a client's listings found in the listing
// tables without their reference names, and a listing's visits counted without reading their visitors.
CommandLevel ownersAndVisits()
{
    CommandLevel visits = child(QStringLiteral("Visitas"),
                                QStringLiteral("SELECT C.*, V.OPINION, V.FEC_VISTA, V.COMPRA, V.INMUEBLEID "
                                               "FROM CLIENTES C, VISTAS V WHERE V.INMUEBLEID IN (?) AND C.CLIENTEID=V.CLIENTEID "
                                               "ORDER BY V.FEC_VISTA, V.VISTAID"),
                                QStringLiteral("INMUEBLEID"));
    // Whether every visitor is on file is asked once, of each visitor; only when one is not is every
    // visit's visitor looked for.
    visits.wholeSql = QStringLiteral("SELECT V.INMUEBLEID AS INMUEBLEID FROM VISTAS V "
                                     "WHERE V.INMUEBLEID IS NOT NULL "
                                     "AND (NOT EXISTS (SELECT 1 FROM (SELECT DISTINCT CLIENTEID FROM VISTAS) O "
                                     "WHERE NOT EXISTS (SELECT 1 FROM CLIENTES C WHERE C.CLIENTEID=O.CLIENTEID)) "
                                     "OR +V.CLIENTEID IN (SELECT +CLIENTEID FROM CLIENTES))");
    CommandLevel listings = child(QStringLiteral("Propiedades"),
                                  QStringLiteral("SELECT * FROM CONPROPIEDADES WHERE CLIENTEID IN (?) ORDER BY INMUEBLEID"),
                                  QStringLiteral("ClienteId"), {visits});
    listings.wholeSql = QStringLiteral("SELECT P.CLIENTEID AS CLIENTEID, P.INMUEBLEID AS INMUEBLEID FROM PROPIETARIOS P "
                                       "WHERE P.CLIENTEID IS NOT NULL "
                                       "AND (+P.INMUEBLEID IN (SELECT INMUEBLEID FROM CASAS) "
                                       "OR +P.INMUEBLEID IN (SELECT INMUEBLEID FROM APTOS) "
                                       "OR +P.INMUEBLEID IN (SELECT INMUEBLEID FROM LOCALES) "
                                       "OR +P.INMUEBLEID IN (SELECT INMUEBLEID FROM TERRENOS)) "
                                       "ORDER BY P.INMUEBLEID");
    const QString order = QStringLiteral(" ORDER BY CLI.APELLIDO_ORDEN, CLI.NOMBRE_ORDEN, CLI.CLIENTEID");
    CommandLevel owners{QStringLiteral("Propietarios_Visitas"),
                        QStringLiteral("SELECT CLI.* FROM CLIENTES CLI "
                                       "WHERE EXISTS (SELECT 1 FROM VISTAS V WHERE V.CLIENTEID=CLI.CLIENTEID) "
                                       "OR EXISTS (SELECT 1 FROM PROPIETARIOS P JOIN VISTAS V ON V.INMUEBLEID=P.INMUEBLEID "
                                       "WHERE P.CLIENTEID=CLI.CLIENTEID)")
                            + order,
                        {}, {}, {listings}, QStringLiteral("ClienteId")};
    owners.wholeSql = QStringLiteral("SELECT CLI.CLIENTEID AS CLIENTEID FROM CLIENTES CLI "
                                     "WHERE +CLI.CLIENTEID IN (SELECT DISTINCT V.CLIENTEID FROM VISTAS V UNION ALL "
                                     "SELECT P.CLIENTEID FROM PROPIETARIOS P WHERE +P.INMUEBLEID IN (SELECT INMUEBLEID FROM VISTAS))")
        + order;
    return owners;
}

// The reference tables' lists, each in description order (the zones in the table's own order).
struct ReferenceCommand {
    const char *name;
    const char *table;
};
const ReferenceCommand kReferenceCommands[] = {
    {"Comodidades", "COMODIDADES"}, {"Servicios", "SERVICIOS"},       {"Monedas", "MONEDAS"},
    {"Promotores", "PROMOTORES"},   {"CausasArchivo", "CAUSARCH"},    {"TiposNegocios", "TIPONEG"},
    {"Origenes", "ORIGENES"},       {"TiposInmuebles", "TIPOINM"},    {"Comptetencias", "COMPETENCIAS"},
    {"Zonas", nullptr},             {"Departamentos", "DEPARTAMENTOS"},
};

// The four listing hierarchies: command (level 1), its zone, listing and comfort levels, table and type.
struct ListingCommand {
    const char *command, *zones, *listings, *comforts, *table;
    int type;
};
const ListingCommand kListingCommands[] = {
    {"DepartamentosZonasCasas", "ZonasCasas", "Casas", "CasasComodidadesServicios", "CASAS", 1},
    {"DepartamentosZonasCasasBHU", "ZonasCasasBHU", "CasasBHU", "CasasBHUComodidadesServicios", "CASAS", 2},
    {"DepartamentosZonasAptos", "ZonasAptos", "Aptos", "AptosComodidadesServicios", "APTOS", 3},
    {"DepartamentosZonasAptosBHU", "ZonasAptosBHU", "ApatosBHU", "AptosBHUComodidadesServicios", "APTOS", 4},
};

QVector<CommandLevel> allCommands()
{
    QVector<CommandLevel> all;
    for (const ReferenceCommand &c : kReferenceCommands)
        all << (c.table ? referenceList(QString::fromLatin1(c.name), QString::fromLatin1(c.table))
                        : plain(QString::fromLatin1(c.name), QStringLiteral("select * from zonas")));
    // EMPLEADOS has no description column: its name column orders it.
    all << plain(QStringLiteral("Empleados"), QStringLiteral("SELECT * FROM EMPLEADOS") + SpanishOrder::orderBy(QStringLiteral("NOMBRE")));
    for (const ListingCommand &c : kListingCommands)
        all << listingsByDepartmentAndZone(QString::fromLatin1(c.command), QString::fromLatin1(c.zones),
                                           QString::fromLatin1(c.listings), QString::fromLatin1(c.comforts),
                                           QString::fromLatin1(c.table), c.type);
    all << ownersAndVisits();
    all << CommandLevel{QStringLiteral("ClientesInteresados"),
                        QStringLiteral("SELECT * FROM CLIENTES WHERE CLIENTEID IN (SELECT CLIENTEID FROM INTERESADOS)"),
                        {}, {},
                        {child(QStringLiteral("Interesados"), QStringLiteral("SELECT * FROM INTERESADOS WHERE CLIENTEID IN (?)"),
                               QStringLiteral("ClienteId"))}};
    return all;
}

const QVector<CommandLevel> &commands()
{
    static const QVector<CommandLevel> all = allCommands();
    return all;
}

} // namespace

QString dteVarnoque::connectionString()
{
    // The driver hands a result over row by row as it is read (its step reading) instead of copying it
    // whole first: a level read whole takes no memory of the driver's, and its first rows come at once.
    return Conexiones::textoConexion() + QStringLiteral(";StepAPI=1");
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

namespace {

// Fills in the child levels of every row, reading each level for as many parents at a time as one
// statement takes.
void readChildren(const CommandLevel &level, QVector<DataRow *> parents, Connection &connection)
{
    for (DataRow *parent : parents)
        parent->children().reserve(level.children.size());
    for (const CommandLevel &child : level.children) {
        LevelReader reader(child, connection, LevelReader::everyColumn());
        QVector<DataRow *> found;
        for (int from = 0; from < parents.size(); from += LevelReader::maxKeys()) {
            const QVector<DataRow *> batch = parents.mid(from, LevelReader::maxKeys());
            QVariantList keys;
            for (DataRow *parent : batch)
                if (!LevelReader::relationKey(parent->value(child.parentColumn)).isEmpty())
                    keys << parent->value(child.parentColumn);
            const DataRowset rows = keys.isEmpty() ? DataRowset(child.name, nullptr) : reader.rows(keys);
            QHash<QString, QVector<int>> byKey;
            for (int i = 0; i < rows.count(); ++i)
                byKey[LevelReader::relationKey(rows.rows().at(i).value(child.childColumn))].append(i);
            for (DataRow *parent : batch) {
                DataRowset mine(child.name, rows.fields());
                const QString key = LevelReader::relationKey(parent->value(child.parentColumn));
                if (!key.isEmpty())
                    for (int i : byKey.value(key))
                        mine.append(rows.rows().at(i));
                parent->children().append(std::move(mine));
            }
        }
        for (DataRow *parent : parents)
            for (DataRow &row : parent->children().last().rows())
                found << &row;
        readChildren(child, found, connection);
    }
}

} // namespace

DataRowset dteVarnoque::run(const CommandLevel &command, Connection &connection)
{
    DataRowset rows = LevelReader(command, connection, LevelReader::everyColumn()).rows();
    QVector<DataRow *> parents;
    for (DataRow &row : rows.rows())
        parents << &row;
    readChildren(command, parents, connection);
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
