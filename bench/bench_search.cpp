// A listing search with three comforts (all of them), a price range and two zones, opened through a data
// control to its first rows and RecordCount, against the sqlite3 command-line tool running the same query
// on the same file.
//
// The criteria: the three comforts most frequent among the current houses, the two zones where houses
// with all three are most frequent, and sale prices from 100.000 to 600.000.
//
// usage: bench_search [--db FILE] [--seed N] [--runs N]
// Without --db a database is generated with generate_agency (built beside this program).

#include "benchsupport.h"

#include "search/searchquery.h"

#include "platform/connection.h"

#include <QCoreApplication>
#include <QSqlQuery>

namespace {

// The first column of each row, as the wizard's list entries show an id ("3 - ...").
QStringList entries(Connection &c, const QString &sql)
{
    QStringList out;
    QSqlQuery q = c.query(sql);
    while (q.next())
        out << q.value(0).toString() + QStringLiteral(" - ") + q.value(1).toString();
    return out;
}

QString chooseQuery(Connection &c)
{
    const QString current = QStringLiteral(
        "SELECT InmuebleId FROM CASAS WHERE TipoInmId=1 AND InmuebleId NOT IN (SELECT InmuebleId FROM CASASARCHIVO)");
    SearchCriteria criteria;
    criteria.dtcTipoInm = QStringLiteral("1");
    criteria.lstComodidadesSeleccionadas = entries(c, QStringLiteral(
        "SELECT ComSerId, COUNT(*) FROM CASASCOMODIDADESSERVICIOS WHERE TipComSer='C' AND InmuebleId IN (%1) "
        "GROUP BY ComSerId ORDER BY COUNT(*) DESC LIMIT 3").arg(current));
    QString withAll = current;
    for (const QString &entry : criteria.lstComodidadesSeleccionadas)
        withAll += QStringLiteral(" AND InmuebleId IN (SELECT InmuebleId FROM CASASCOMODIDADESSERVICIOS WHERE "
                                  "TipComSer='C' AND ComSerId=%1)").arg(entry.section(QLatin1Char(' '), 0, 0));
    criteria.chkZonas = true;
    criteria.lstZonasSeleccionadas = entries(c, QStringLiteral(
        "SELECT ZonaId, COUNT(*) FROM CASAS WHERE InmuebleId IN (%1) GROUP BY ZonaId ORDER BY COUNT(*) DESC LIMIT 2")
        .arg(withAll));
    criteria.chkPrecioDesde = criteria.chkPrecioHasta = true;
    criteria.txtPrecioDesde = QStringLiteral("100.000");
    criteria.txtPrecioHasta = QStringLiteral("600.000");
    const ListingSearch search = buildListingSearch(criteria);
    if (!search.ok())
        Bench::fail(search.message);
    return search.sql;
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return Bench::dataControlAgainstSqlite3(app.arguments(), "search query through a data control", false,
                                            chooseQuery, 1.5);
}
