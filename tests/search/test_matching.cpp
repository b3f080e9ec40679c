#include "support/testenv.h"

#include "clients/profilestatement.h"
#include "listings/listingmatch.h"
#include "platform/sharedconnection.h"

#include <QSqlQuery>
#include <QtTest>

// Matching both ways on one seeded database: the listings an interest profile finds, and the clients whose
// profiles a listing suits. A profile's 0 rooms or garages means any to a listing, while a profile asking
// for garages (any number typed, 0 too) finds only listings that have some.
class TestMatching : public QObject {
    Q_OBJECT

    static QStringList column(const QString &sql, const char *name)
    {
        QStringList out;
        QSqlQuery q = Conexiones::Conexion().query(sql);
        while (q.next())
            out << q.value(QLatin1String(name)).toString();
        out.sort();
        return out;
    }

private slots:
    void bothWays()
    {
        TestEnvironment env;
        for (const char *sql : {
                 "INSERT INTO CASAS (InmuebleId, Codigo, TipoInmId, ZonaId, TipoNegId, Precio, Dormitorios, Banios,"
                 " Garajes, Cochera) VALUES (1, 'H1', 1, 4, 1, 1000, 3, 1, 0, 1), (2, 'H2', 1, 4, 1, 2000, 2, 2, 1, 0),"
                 " (3, 'H3', 1, 4, 1, 1500, 3, 1, 2, 1), (4, 'H4', 1, 9, 2, 1500, 3, 1, 2, 1)",
                 "INSERT INTO LOCALES (InmuebleId, Codigo, TipoInmId, ZonaId, TipoNegId, Precio) VALUES (5, 'L5', 5, 4, 1, 9)",
                 "INSERT INTO CASASARCHIVO (InmuebleId) VALUES (3)",
                 "INSERT INTO CASASCOMODIDADESSERVICIOS (InmuebleId, ComSerId, TipComSer) VALUES (1, 3, 'C'),"
                 " (2, 3, 'C'), (2, 12, 'C'), (2, 5, 'S')",
                 "INSERT INTO CLIENTES (ClienteId, Apellido) VALUES (1, 'Pérez'), (2, 'Gómez'), (3, 'Díaz')",
                 "INSERT INTO INTERESADOS (ClienteId, TipoInmId, TipoNegId, Precio1, Precio2, Dormitorios, Banios,"
                 " Garajes, Cochera) VALUES (1, 1, 1, 1000, 1500, 3, 0, 0, 1), (2, 1, 1, 1500, 2000, 0, 0, 1, 0),"
                 " (3, 1, 1, 500, 2500, 2, 2, 2, 0)",
                 "INSERT INTO BUSCAZONAS (ClienteId, ZonaId) VALUES (1, 4), (2, 4), (3, 4)",
                 "INSERT INTO BUSCACOMODIDADES (ClienteId, ComodidadId) VALUES (1, 3), (2, 3), (2, 12), (3, 3), (3, 12)",
                 "INSERT INTO BUSCASERVICIOS (ClienteId, ServicioId) VALUES (2, 5), (3, 6)"})
            env.exec(QString::fromUtf8(sql));

        // What a profile finds: the current houses of its business, price range (both ends included), rooms,
        // garages, car port, comforts and zones.
        const struct {
            ProfileWishes wishes;
            QStringList codes;
        } profiles[] = {
            {{"1", "1", "1000", "2.000"}, {"H1", "H2"}},
            {{"1", "1", "1000", ""}, {"H1", "H2"}},
            {{"1", "1", "", "1000"}, {"H1"}},
            {{"1", "1", "-1", "1000"}, {"H1", "H2"}}, // a negative bound asks no price
            {{"1", "1", "", "", "3"}, {"H1"}},
            {{"1", "1", "", "", "0"}, {}},
            {{"1", "1", "", "", "", "2"}, {"H2"}},
            {{"1", "1", "", "", "", "", "0"}, {"H2"}},
            {{"1", "1", "", "", "", "", "", true}, {"H1"}},
            {{"1", "1", "", "", "", "", "", false, false, {3, 12}}, {"H2"}},
            {{"1", "1", "", "", "", "", "", false, true, {}, {5}, {4}}, {"H2"}},
            {{"1", "1", "", "", "", "", "", false, true, {}, {}, {9}}, {}},
            {{"1", "1", "", "", "", "", "", false, false, {}, {}, {9}}, {"H1", "H2"}}, // zones unticked
            {{"1", "2"}, {"H4"}},
            {{"5", "1", "", "", "3", "", "1", true, false, {3}}, {"L5"}}, // rooms and comforts ask nothing of a shop
        };
        for (const auto &p : profiles) {
            const ProfileStatement s = buildProfileStatement(p.wishes);
            QVERIFY(s.ok());
            QCOMPARE(column(s.sql, "Codigo"), p.codes);
        }

        // Whose profiles a listing suits: its comforts all wanted, any of its services, its zone wanted, its
        // business, its price in the range, its rooms as wanted or any, its car port when it has one.
        const struct {
            ListingForMatching listing;
            QStringList clients;
        } listings[] = {
            {{1, 4, 1, QStringLiteral("1.000"), {3}, {}, 3, 1, 0, true}, {"Pérez"}},
            {{1, 4, 1, 999.99, {3}, {}, 3, 1, 0, true}, {}},
            {{1, 4, 1, QStringLiteral("1.500"), {3}, {}, 3, 1, 1, false}, {"Gómez", "Pérez"}}, // both ends included
            {{1, 4, 1, 2000, {3, 12}, {5}, 2, 2, 1, false}, {"Gómez"}},
            {{1, 4, 1, 2000, {3, 12}, {}, 2, 2, 2, false}, {"Díaz"}},
            {{1, 4, 1, 1500, {3}, {}, 3, 1, 2, true}, {"Pérez"}}, // 0 garages wanted is any number, 1 is not 2
        };
        for (const auto &l : listings)
            QCOMPARE(column(buildListingMatch(l.listing).sql, "Apellido"), l.clients);
    }
};

QTEST_MAIN(TestMatching)
#include "test_matching.moc"
