/*
 * Checks buildProfileStatement, which turns a ProfileWishes into a ProfileStatement holding either
 * SQL text or a problem code. Golden texts pin the clause order: the type's table without archived
 * listings, comfort and service subqueries, zones, business type, price, rooms, garages and car
 * port. Further tests cover which wishes each type reads, price forms and refusals, and the last
 * runs statements on a seeded TestEnvironment through the shared connection.
 */
#include "support/testenv.h"

#include "clients/profilestatement.h"

#include "platform/sharedconnection.h"

#include <QSqlQuery>
#include <QtTest>

// The statement that matches an interest profile against the listings: golden texts, refusals, and
// what it selects from a seeded database.
class TestProfileMatching : public QObject {
    Q_OBJECT

    static ProfileWishes house()
    {
        // Type 1 (CASAS) for rent, every other wish left at its default.
        ProfileWishes w;
        w.tipoInm = QStringLiteral("1");
        w.tipoNeg = QStringLiteral("2");
        return w;
    }
    static QString sql(const ProfileWishes &w)
    {
        const ProfileStatement s = buildProfileStatement(w);
        // A refusal comes back as "problem N" so a failed QCOMPARE shows the code instead of an
        // empty string.
        return s.ok() ? s.sql : QStringLiteral("problem %1").arg(s.problem);
    }
    // The part every statement begins with: the type's table without its archived listings.
    static QString start(const QString &table, const QString &tipo)
    {
        // %1 is used twice, for example CASAS and CASASARCHIVO.
        return QStringLiteral("SELECT * FROM %1 WHERE TIPOINMID=%2 AND INMUEBLEID NOT IN( SELECT INMUEBLEID FROM %1ARCHIVO)")
            .arg(table, tipo);
    }

private slots:
    void everyClauseInItsPlace()
    {
        ProfileWishes w = house();
        w.comodidades = {4, 7};
        w.usarZonas = true;
        w.zonas = {3, 9};
        w.precioDesde = QStringLiteral("900");
        w.precioHasta = QStringLiteral("0");
        w.dormitorios = QStringLiteral("0"); // 0 is asked for; any garages value asks for one
        // Blanks around a number are trimmed, giving BANIOS=2.
        w.banios = QStringLiteral(" 2 ");
        w.garajes = QStringLiteral("0");
        w.cochera = true;
        QCOMPARE(sql(w), start(QStringLiteral("CASAS"), QStringLiteral("1")) + QStringLiteral(
            " AND INMUEBLEID IN( SELECT INMUEBLEID FROM CASASCOMODIDADESSERVICIOS WHERE TIPCOMSER='C' AND COMSERID=4) AND "
            "INMUEBLEID IN( SELECT INMUEBLEID FROM CASASCOMODIDADESSERVICIOS WHERE TIPCOMSER='C' AND COMSERID=7) AND "
            "ZONAID IN(3,9) AND TIPONEGID=2 AND PRECIO>=900 AND DORMITORIOS=0 AND BANIOS=2 AND GARAJES > 0 AND COCHERA=TRUE"));
    }

    void shopsAndLandIgnoreRoomsAndLinks()
    {
        // Shops (5) and land (6) leave out rooms, garages, car port, comforts and services, and an
        // unreadable bedroom count is not refused because it is never read.
        for (auto [tipo, table] : {std::pair{"5", "LOCALES"}, {"6", "TERRENOS"}}) {
            ProfileWishes w = house();
            w.tipoInm = QString::fromLatin1(tipo);
            w.comodidades = {4};
            w.servicios = {2};
            w.dormitorios = QStringLiteral("x"); // not read, so not refused
            w.garajes = QStringLiteral("2");
            w.cochera = true;
            QCOMPARE(sql(w), start(QString::fromLatin1(table), w.tipoInm) + QStringLiteral(" AND TIPONEGID=2"));
        }
        ProfileWishes apto = house();
        // The blanks are trimmed, and an apartment keeps its services, marked TIPCOMSER='S'.
        apto.tipoInm = QStringLiteral(" 4 ");
        apto.servicios = {2};
        QCOMPARE(sql(apto), start(QStringLiteral("APTOS"), QStringLiteral("4")) + QStringLiteral(
            " AND INMUEBLEID IN( SELECT INMUEBLEID FROM APTOSCOMODIDADESSERVICIOS WHERE TIPCOMSER='S' AND COMSERID=2)"
            " AND TIPONEGID=2"));
    }

    void priceClauses_data()
    {
        QTest::addColumn<QString>("desde");
        QTest::addColumn<QString>("hasta");
        QTest::addColumn<QString>("clause");
        QTest::newRow("both") << "100" << "2000" << " AND PRECIO BETWEEN 100 AND 2000";
        QTest::newRow("lowest only") << "900" << "0" << " AND PRECIO>=900";
        QTest::newRow("highest only") << "0" << "500" << " AND PRECIO<=500";
        QTest::newRow("empty reads 0") << "" << "500" << " AND PRECIO<=500";
        // Zero on both sides asks nothing, and a negative lowest price drops the whole clause
        // instead of being refused.
        QTest::newRow("both 0") << "0" << "0" << "";
        QTest::newRow("negative") << "-1" << "1000" << "";
        // A comma marks decimals and dots mark thousands, so "1500,50" reads as 1500.5 and "
        // 150.000 " as 150000.
        QTest::newRow("decimal comma") << "1500,50" << " 150.000 " << " AND PRECIO BETWEEN 1500.5 AND 150000";
    }
    void priceClauses()
    {
        QFETCH(QString, desde);
        QFETCH(QString, hasta);
        QFETCH(QString, clause);
        ProfileWishes w = house();
        w.precioDesde = desde;
        w.precioHasta = hasta;
        QCOMPARE(sql(w), start(QStringLiteral("CASAS"), QStringLiteral("1")) + QStringLiteral(" AND TIPONEGID=2") + clause);
    }

    void refusals()
    {
        // Each case sets only type, business, lowest price and bedrooms; SQL must be empty exactly
        // when a problem is reported.
        const struct {
            const char *tipo, *neg, *precio, *dormitorios;
            ProfileStatement::Problem problem;
        } cases[] = {{"", "2", "", "", ProfileStatement::NoType},
                     {"7", "2", "", "", ProfileStatement::UnknownType}, // a user-defined type
                     {"1", "", "", "", ProfileStatement::NoBusinessType},
                     {"1", "2", "mil", "", ProfileStatement::BadPrice},
                     {"1", "2", "1 OR 1=1", "", ProfileStatement::BadPrice},
                     {"1", "2", "", "2,5", ProfileStatement::BadRooms},
                     {"1", "2", "", "   ", ProfileStatement::None}}; // blanks only: not asked
        for (const auto &c : cases) {
            ProfileWishes w;
            w.tipoInm = QString::fromLatin1(c.tipo);
            w.tipoNeg = QString::fromLatin1(c.neg);
            w.precioDesde = QString::fromLatin1(c.precio);
            w.dormitorios = QString::fromLatin1(c.dormitorios);
            const ProfileStatement s = buildProfileStatement(w);
            // The message prints the four inputs so a failing case can be told apart.
            QVERIFY2(s.problem == c.problem && s.sql.isEmpty() == (c.problem != ProfileStatement::None),
                     qPrintable(QStringLiteral("%1/%2/%3/%4").arg(w.tipoInm, w.tipoNeg, w.precioDesde, w.dormitorios)));
        }
    }

    // The statement run on a database: archived listings, comforts, services and prices.
    void selectsFromASeededDatabase()
    {
        TestEnvironment env;
        // Rent listings in zone 3; a null QVariant price stores no price, and the generated id is
        // returned.
        auto addCasa = [&](const QString &codigo, QVariant precio, int tipo = 1) {
            env.exec(QStringLiteral("INSERT INTO CASAS (Codigo, TipoInmId, TipoNegId, Precio, ZonaId) VALUES (?, ?, 2, ?, 3)"),
                     {codigo, tipo, precio});
            return env.scalar(QStringLiteral("SELECT InmuebleId FROM CASAS WHERE Codigo=?"), {codigo}).toLongLong();
        };
        auto link = [&](qlonglong id, int item, const char *kind) {
            env.exec(QStringLiteral("INSERT INTO CASASCOMODIDADESSERVICIOS (InmuebleId, ComSerId, TipComSer) VALUES (?, ?, ?)"),
                     {id, item, QString::fromLatin1(kind)});
        };
        // C1 has comforts 4 and 7, C2 only 4, C3 has 4 as a service plus 7, C4 both but archived,
        // C5 both with no price, CB6 is type 2.
        const qlonglong both = addCasa(QStringLiteral("C1"), 1000);
        const qlonglong one = addCasa(QStringLiteral("C2"), 1000);
        const qlonglong service = addCasa(QStringLiteral("C3"), 1000);
        const qlonglong archived = addCasa(QStringLiteral("C4"), 1000);
        const qlonglong noPrice = addCasa(QStringLiteral("C5"), QVariant());
        addCasa(QStringLiteral("CB6"), 1000, 2);
        for (qlonglong id : {both, archived, noPrice}) {
            link(id, 4, "C");
            link(id, 7, "C");
        }
        link(one, 4, "C");
        link(service, 4, "S");
        link(service, 7, "C");
        env.exec(QStringLiteral("INSERT INTO CASASARCHIVO (InmuebleId, CausArchId) VALUES (?, 1)"), {archived});

        auto codes = [&](const ProfileWishes &w) {
            QStringList found;
            QSqlQuery q = Conexiones::Conexion().query(buildProfileStatement(w).sql);
            while (q.next())
                found << q.value(QStringLiteral("Codigo")).toString();
            found.sort();
            return found;
        };
        ProfileWishes w = house();
        w.comodidades = {4, 7};
        // With no price asked, C5's missing price does not exclude it.
        QCOMPARE(codes(w), (QStringList{QStringLiteral("C1"), QStringLiteral("C5")}));
        w.precioDesde = QStringLiteral("500");
        w.zonas = {8, 9}; // zones count only when "Zonas:" is ticked and some are chosen
        // C5's null price fails PRECIO>=500, and zones 8 and 9 are ignored while usarZonas is
        // false.
        QCOMPARE(codes(w), QStringList{QStringLiteral("C1")});
        w.usarZonas = true;
        // Ticked, zones 8 and 9 exclude C1, which lies in zone 3.
        QVERIFY(codes(w).isEmpty());
        w.zonas.clear();
        QCOMPARE(codes(w), QStringList{QStringLiteral("C1")});
        w.zonas = {3};
        w.cochera = true;
        w.garajes = QStringLiteral("0");
        // The car port and garages "0" add COCHERA=TRUE and GARAJES > 0, which C1 does not meet
        // yet.
        QVERIFY(codes(w).isEmpty());
        env.exec(QStringLiteral("UPDATE CASAS SET Cochera=1, Garajes=1 WHERE Codigo='C1'"));
        QCOMPARE(codes(w), QStringList{QStringLiteral("C1")}); // the statement's TRUE reads a ticked box
    }
};

VARNOQUE_TEST_MAIN(TestProfileMatching)
#include "test_profilematching.moc"
