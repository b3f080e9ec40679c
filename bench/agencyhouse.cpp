/*
 * Picks the house that the matching benchmarks use and makes part of the client file want it.
 * firstHouse reads the first current type-1 house in a fixed price band, with one garage and the
 * car-port box ticked, that has exactly three comfort links and two service links. It copies that
 * row and its linked ids into a ListingForMatching. addWishes then rewrites every eighth profile
 * in one transaction to match that listing. matchedAgencyHouse reads the house before writing, so
 * the wishes copy the listing that is returned.
 */
#include "agencyhouse.h"

#include "benchsupport.h"

#include "platform/connection.h"

#include <QSqlQuery>

namespace {

// Returns the ids linked to the house under one link kind ('C' or 'S'), in ascending order.
QList<long> linked(Connection &c, const QVariant &id, const char *kind)
{
    QList<long> ids;
    QSqlQuery q = c.query(QStringLiteral("SELECT ComSerId FROM CASASCOMODIDADESSERVICIOS WHERE InmuebleId=? AND "
                                         "TipComSer=? ORDER BY ComSerId"),
                          {id, QString::fromLatin1(kind)});
    while (q.next())
        ids << q.value(0).toLongLong();
    return ids;
}

Bench::AgencyHouse firstHouse(Connection &c)
{
    // A correlated count of one link kind, filled in below with 'C' and with 'S' to require
    // exactly three comforts and two services.
    const QString links = QStringLiteral(
        "(SELECT COUNT(*) FROM CASASCOMODIDADESSERVICIOS L WHERE L.InmuebleId=CASAS.InmuebleId AND L.TipComSer='%1')");
    QSqlQuery q = c.query(QStringLiteral(
        "SELECT InmuebleId, ZonaId, TipoNegId, Precio, Dormitorios, Banios, Garajes, Cochera FROM CASAS WHERE "
        "TipoInmId=1 AND Precio BETWEEN 100000 AND 300000 AND Garajes=1 AND Cochera=1 AND InmuebleId NOT IN (SELECT InmuebleId FROM CASASARCHIVO) "
        "AND %1=3 AND %2=2 LIMIT 1")
        .arg(links.arg(QLatin1Char('C')), links.arg(QLatin1Char('S'))));
    if (!q.next())
        Bench::fail(QStringLiteral("no current house with three comforts and two services"));
    Bench::AgencyHouse house;
    house.inmuebleId = q.value(0).toLongLong();
    ListingForMatching &l = house.listing;
    l.tipoInm = 1;
    l.zona = q.value(1);
    l.tipoNeg = q.value(2);
    l.precio = q.value(3);
    l.dormitorios = q.value(4);
    l.banios = q.value(5);
    l.garajes = q.value(6);
    // Only a stored 1 counts as the car-port box ticked.
    l.cochera = q.value(7).toInt() == 1;
    l.comodidades = linked(c, q.value(0), "C");
    l.servicios = linked(c, q.value(0), "S");
    return house;
}

// One profile in eight becomes a house profile that the house meets (any price up to its own and above,
// any number of rooms, the car port), with the house's comforts, one of its services and its zone.
void addWishes(Connection &c, const ListingForMatching &l)
{
    // Each insert below reuses this subquery, so the same rowid filter as the UPDATE picks the
    // clients that receive the wishes.
    const QString chosen = QStringLiteral("SELECT ClienteId FROM INTERESADOS WHERE rowid % 8 = 0");
    Transaction t(c);
    // Precio2 is twice the house's price, so a 200000 house falls inside every chosen profile's
    // range of 0 to 400000.
    c.execute(QStringLiteral("UPDATE INTERESADOS SET TipoInmId = 1, TipoNegId = ?, Precio1 = 0, Precio2 = ? * 2, "
                             "Dormitorios = 0, Banios = 0, Garajes = 0, Cochera = 1 WHERE rowid % 8 = 0"),
              {l.tipoNeg, l.precio});
    // One insert per comfort, so each chosen client wants all three of the house's comforts.
    for (long id : l.comodidades)
        c.execute(QStringLiteral("INSERT INTO BUSCACOMODIDADES (ClienteId, ComodidadId) SELECT ClienteId, ? FROM (%1)")
                      .arg(chosen),
                  {qlonglong(id)});
    // Clients with an even ClienteId want the first service and the others the second. Both exist
    // because firstHouse requires two services.
    c.execute(QStringLiteral("INSERT INTO BUSCASERVICIOS (ClienteId, ServicioId) SELECT ClienteId, "
                             "CASE ClienteId % 2 WHEN 0 THEN ? ELSE ? END FROM (%1)").arg(chosen),
              {qlonglong(l.servicios.value(0)), qlonglong(l.servicios.value(1))});
    c.execute(QStringLiteral("INSERT INTO BUSCAZONAS (ZonaId, ClienteId) SELECT ?, ClienteId FROM (%1)").arg(chosen),
              {l.zona});
    t.commit();
}

} // namespace

namespace Bench {

AgencyHouse matchedAgencyHouse(Connection &connection)
{
    const AgencyHouse house = firstHouse(connection);
    addWishes(connection, house.listing);
    return house;
}

} // namespace Bench
