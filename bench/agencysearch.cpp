/*
 * Builds the search criteria used by the search benchmark from the agency database itself. It asks
 * for type-1 houses, for the three comforts most often linked to current houses, and for the
 * twenty zones holding the most current houses with any of those comforts. It fills in a fixed
 * price range. List fields take the wizard's "id - text" entry form; each comfort id is read back
 * from its entry to build the zone query.
 */
#include "agencysearch.h"

#include "platform/connection.h"

#include <QSqlQuery>

namespace Bench {

namespace {

// The first column of each row as the wizard's list entries show an id, then the second as description.
QStringList entries(Connection &c, const QString &sql)
{
    QStringList out;
    QSqlQuery q = c.query(sql);
    // In these queries the second column is a count, so entries read like "14 - 523".
    while (q.next())
        out << q.value(0).toString() + QStringLiteral(" - ") + q.value(1).toString();
    return out;
}

} // namespace

SearchCriteria agencySearchCriteria(Connection &c)
{
    const QString current = QStringLiteral(
        "SELECT InmuebleId FROM CASAS WHERE TipoInmId=1 AND InmuebleId NOT IN (SELECT InmuebleId FROM CASASARCHIVO)");
    SearchCriteria criteria;
    criteria.dtcTipoInm = QStringLiteral("1");
    criteria.lstComodidadesSeleccionadas = entries(c, QStringLiteral(
        "SELECT ComSerId, COUNT(*) FROM CASASCOMODIDADESSERVICIOS WHERE TipComSer='C' AND InmuebleId IN (%1) "
        "GROUP BY ComSerId ORDER BY COUNT(*) DESC LIMIT 3").arg(current));
    criteria.todasLasComodidades = false;
    QStringList comforts;
    for (const QString &entry : criteria.lstComodidadesSeleccionadas)
        comforts << entry.section(QLatin1Char(' '), 0, 0);
    // current already ends in a WHERE clause, so this adds a further condition: the house must
    // have at least one of the three comforts.
    const QString withAny = current + QStringLiteral(" AND InmuebleId IN (SELECT InmuebleId FROM CASASCOMODIDADESSERVICIOS "
                                                     "WHERE TipComSer='C' AND ComSerId IN (%1))").arg(comforts.join(QLatin1Char(',')));
    criteria.chkZonas = true;
    criteria.lstZonasSeleccionadas = entries(c, QStringLiteral(
        "SELECT ZonaId, COUNT(*) FROM CASAS WHERE InmuebleId IN (%1) GROUP BY ZonaId ORDER BY COUNT(*) DESC LIMIT 20")
        .arg(withAny));
    criteria.chkPrecioDesde = criteria.chkPrecioHasta = true;
    // Prices are given as the wizard's text, with a dot grouping the thousands.
    criteria.txtPrecioDesde = QStringLiteral("50.000");
    criteria.txtPrecioHasta = QStringLiteral("900.000");
    return criteria;
}

} // namespace Bench
