/*
 * Tests buildListingMatch, which turns a ListingForMatching into an SQL statement finding the
 * INTERESADOS profiles a listing suits, or into a problem text and title when an input is missing
 * or malformed. start and tail are the fixed head and the zone and business-type clauses that the
 * golden texts wrap around the variable middle. sql returns the statement or its problem, and
 * count runs the statement on the shared connection and counts the rows. The seeded test then
 * checks, clause by clause, which profiles pass.
 */
#include "support/testenv.h"

#include "listings/listingmatch.h"

#include "platform/sharedconnection.h"

#include <QSqlQuery>
#include <QtTest>

// The statement that finds the interest profiles a listing suits: golden texts, refusals, and the
// profile rows it counts on a seeded database.
class TestListingMatch : public QObject {
    Q_OBJECT

    static QString start()
    {
        return QStringLiteral("SELECT C.*, I.* FROM CLIENTES C, INTERESADOS I WHERE C.CLIENTEID=I.CLIENTEID AND I.TIPOINMID=1");
    }
    static QString tail(const QString &zone = QStringLiteral("4"))
    {
        // The zone goes in unquoted; the default "4" is the zone of house().
        return QStringLiteral(" AND C.CLIENTEID IN(SELECT CLIENTEID FROM BUSCAZONAS WHERE ZONAID=%1) AND I.TIPONEGID=1")
            .arg(zone);
    }
    // The smallest valid listing; a price of 0 adds no price clause, as the first golden text
    // shows.
    static ListingForMatching house()
    {
        ListingForMatching l;
        l.tipoInm = 1;
        l.zona = 4;
        l.tipoNeg = QStringLiteral("1");
        l.precio = 0.0;
        return l;
    }
    static QString sql(const ListingForMatching &l)
    {
        const ListingMatchStatement s = buildListingMatch(l);
        return s.ok() ? s.sql : s.problem;
    }
    static int count(const ListingForMatching &l)
    {
        QSqlQuery q = Conexiones::Conexion().query(buildListingMatch(l).sql);
        int n = 0;
        while (q.next())
            ++n;
        return n;
    }

private slots:
    void goldenStatements()
    {
        QCOMPARE(sql(house()), start() + tail()); // no comforts, services, price, rooms or car port

        ListingForMatching l = house();
        // Each comfort gets its own IN subquery, so a client must want both; the services share
        // one IN(2,5), so wanting either is enough.
        l.comodidades = {3, 7};
        l.servicios = {2, 5};
        // "150.000,50" reads the dot as thousands and the comma as decimal, giving 150000.5; " 3 "
        // is trimmed to 3; garajes 0 still adds its clause.
        l.precio = QStringLiteral("150.000,50");
        l.dormitorios = QStringLiteral(" 3 ");
        l.banios = QStringLiteral("   "); // blanks only ask nothing
        l.garajes = 0;
        l.cochera = true;
        QCOMPARE(sql(l), start() + QStringLiteral(
            " AND C.CLIENTEID IN( SELECT CLIENTEID FROM BUSCACOMODIDADES WHERE COMODIDADID IN(3))"
            " AND C.CLIENTEID IN( SELECT CLIENTEID FROM BUSCACOMODIDADES WHERE COMODIDADID IN(7))"
            " AND C.CLIENTEID IN( SELECT CLIENTEID FROM BUSCASERVICIOS WHERE SERVICIOID IN(2,5))") + tail()
            + QStringLiteral(" AND 150000.5 BETWEEN I.PRECIO1 AND I.PRECIO2 AND (I.DORMITORIOS=3 OR I.DORMITORIOS=0)"
                             " AND (I.GARAJES=0 OR I.GARAJES=0) AND I.COCHERA=TRUE"));

        ListingForMatching shop = house();
        shop.tipoInm = 5;
        shop.zona = QStringLiteral("12");
        shop.precio = 5000;
        // chopped(1) drops the type digit 1 from the head so that 5 replaces it.
        QCOMPARE(sql(shop), start().chopped(1) + QStringLiteral("5") + tail(QStringLiteral("12"))
                                + QStringLiteral(" AND 5000 BETWEEN I.PRECIO1 AND I.PRECIO2"));
    }

    void refusals()
    {
        // Each case changes only zone, business type, price or bedrooms from house(); a blank
        // business type counts as none, and "1 OR 1=1" is refused as not a number.
        const struct {
            QVariant zona, negocio, precio, dormitorios;
            const char *message;
        } cases[] = {{QVariant(), 1, 0, QVariant(), "Debe seleccionar la Zona del inmueble"},
                     {4, QStringLiteral(" "), 0, QVariant(), "Debe seleccionar el Tipo de Negocio del inmueble"},
                     {4, 1, QVariant(), QVariant(), "Debe ingresar el Precio del inmueble"},
                     {4, 1, QStringLiteral("1 OR 1=1"), QVariant(), "El Precio del inmueble debe ser un número"},
                     {4, 1, 0, 2.5, "Dormitorios, baños y garajes deben ser números enteros."}};
        for (const auto &c : cases) {
            ListingForMatching l = house();
            l.zona = c.zona;
            l.tipoNeg = c.negocio;
            l.precio = c.precio;
            l.dormitorios = c.dormitorios;
            const ListingMatchStatement s = buildListingMatch(l);
            QCOMPARE(s.problem, QString::fromUtf8(c.message));
            QVERIFY(s.sql.isEmpty() && s.problemTitle == QStringLiteral("Atención"));
        }
    }

    // Each profile of clients 2 to 6 fails one clause; client 1's two profiles both pass.
    void countsProfileRowsOnADatabase()
    {
        TestEnvironment env;
        // Clients 1 to 6 all search zone 4 except client 4 (zone 5), want comforts 3, 7 and 9
        // except client 2 (no 7), and want service 5 except client 3.
        for (int id = 1; id <= 6; ++id) {
            env.exec(QStringLiteral("INSERT INTO CLIENTES (ClienteId, Apellido) VALUES (?, 'C')"), {id});
            env.exec(QStringLiteral("INSERT INTO BUSCAZONAS (ZonaId, ClienteId) VALUES (?, ?)"), {id == 4 ? 5 : 4, id});
            for (int comodidad : {3, 7, 9}) {
                if (!(id == 2 && comodidad == 7))
                    env.exec(QStringLiteral("INSERT INTO BUSCACOMODIDADES (ClienteId, ComodidadId) VALUES (?, ?)"),
                             {id, comodidad});
            }
            if (id != 3)
                env.exec(QStringLiteral("INSERT INTO BUSCASERVICIOS (ClienteId, ServicioId) VALUES (?, 5)"), {id});
        }
        auto profile = [&](int cliente, int tipo, int negocio, double desde, double hasta, int dormitorios, int cochera) {
            env.exec(QStringLiteral("INSERT INTO INTERESADOS (ClienteId, TipoInmId, TipoNegId, Precio1, Precio2,"
                                    " Dormitorios, Garajes, Cochera) VALUES (?, ?, ?, ?, ?, ?, 0, ?)"),
                     {cliente, tipo, negocio, desde, hasta, dormitorios, cochera});
        };
        // Clients 1 to 4 each get a profile for type 1, business 1, prices 500 to 2000, 3 bedrooms
        // and a car port.
        for (int cliente = 1; cliente <= 4; ++cliente)
            profile(cliente, 1, 1, 500, 2000, 3, 1);
        profile(1, 1, 1, 1000, 1000, 0, 1); // bounds included, 0 bedrooms is any
        profile(5, 1, 2, 500, 2000, 3, 1);  // business type
        profile(5, 3, 1, 500, 2000, 3, 1);  // listing type
        profile(5, 1, 1, 1500, 3000, 3, 1); // price
        profile(5, 1, 1, 500, 2000, 2, 1);  // bedrooms
        profile(6, 1, 1, 500, 2000, 3, 0);  // car port

        ListingForMatching l = house();
        l.comodidades = {3, 7};
        l.servicios = {2, 5};
        l.precio = QStringLiteral("1.000");
        l.dormitorios = 3;
        l.cochera = true;
        // Price "1.000" is 1000: only client 1's two profiles pass, since client 2 lacks comfort
        // 7, client 3 lacks service 5, client 4 has another zone, and clients 5 and 6 each fail
        // one clause.
        QCOMPARE(count(l), 2);
        l.cochera = false;
        // Without a car port the COCHERA clause goes, so client 6's profile joins: 2 + 1 = 3.
        QCOMPARE(count(l), 3);
        l.comodidades = {3};
        l.servicios.clear();
        QCOMPARE(count(l), 5); // clients 2 and 3 join

        // A shop asks only type, zone, business type and price.
        for (int cliente : {2, 4})
            profile(cliente, 5, 1, 0, 900, 4, 1);
        ListingForMatching shop = house();
        shop.tipoInm = 5;
        shop.precio = 900;
        // Only client 2's shop profile passes, as client 4 searches zone 5; the bounds include
        // 900, so 901 finds none.
        QCOMPARE(count(shop), 1);
        shop.precio = 901;
        QCOMPARE(count(shop), 0);
    }
};

VARNOQUE_TEST_MAIN(TestListingMatch)
#include "test_listingmatch.moc"
