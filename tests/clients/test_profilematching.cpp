#include "support/testenv.h"

#include "clients/profilestatement.h"

#include "platform/conexiones.h"

#include <QSqlQuery>
#include <QtTest>

// The statement that matches an interest profile against the listings: golden texts, refusals, and
// what it selects from a seeded database.
class TestProfileMatching : public QObject {
    Q_OBJECT

    static ProfileWishes house()
    {
        ProfileWishes w;
        w.tipoInm = QStringLiteral("1");
        w.tipoNeg = QStringLiteral("2");
        return w;
    }
    static QString sql(const ProfileWishes &w)
    {
        const ProfileStatement s = buildProfileStatement(w);
        return s.ok() ? s.sql : QStringLiteral("problem %1").arg(s.problem);
    }
    static const QString kHouseStart;

private slots:
    void theWorkedExample()
    {
        ProfileWishes w = house();
        w.comodidades = {4, 7};
        w.usarZonas = true;
        w.zonas = {3, 9};
        w.precioDesde = QStringLiteral("900");
        w.precioHasta = QStringLiteral("0");
        w.dormitorios = QStringLiteral("3");
        w.garajes = QStringLiteral("1");
        w.cochera = true;
        QCOMPARE(sql(w), QStringLiteral(
            "SELECT * FROM CASAS WHERE TIPOINMID=1 AND INMUEBLEID NOT IN( SELECT INMUEBLEID FROM CASASARCHIVO) AND "
            "INMUEBLEID IN( SELECT INMUEBLEID FROM CASASCOMODIDADESSERVICIOS WHERE TIPCOMSER='C' AND COMSERID=4) AND "
            "INMUEBLEID IN( SELECT INMUEBLEID FROM CASASCOMODIDADESSERVICIOS WHERE TIPCOMSER='C' AND COMSERID=7) AND "
            "ZONAID IN(3,9) AND TIPONEGID=2 AND PRECIO>=900 AND DORMITORIOS=3 AND GARAJES > 0 AND COCHERA=TRUE"));
    }

    void shopsAndLandIgnoreRoomsAndLinks()
    {
        for (const char *tipo : {"5", "6"}) {
            ProfileWishes w = house();
            w.tipoInm = QString::fromLatin1(tipo);
            w.comodidades = {4};
            w.servicios = {2};
            w.dormitorios = QStringLiteral("x"); // not read, so not refused
            w.garajes = QStringLiteral("2");
            w.cochera = true;
            const QString table = w.tipoInm == QLatin1String("5") ? QStringLiteral("LOCALES") : QStringLiteral("TERRENOS");
            QCOMPARE(sql(w), QStringLiteral("SELECT * FROM %1 WHERE TIPOINMID=%2 AND INMUEBLEID NOT IN( SELECT INMUEBLEID "
                                            "FROM %1ARCHIVO) AND TIPONEGID=2").arg(table, w.tipoInm));
        }
        ProfileWishes apto = house();
        apto.tipoInm = QStringLiteral(" 4 ");
        apto.servicios = {2};
        QCOMPARE(sql(apto), QStringLiteral("SELECT * FROM APTOS WHERE TIPOINMID=4 AND INMUEBLEID NOT IN( SELECT INMUEBLEID "
                                           "FROM APTOSARCHIVO) AND INMUEBLEID IN( SELECT INMUEBLEID FROM "
                                           "APTOSCOMODIDADESSERVICIOS WHERE TIPCOMSER='S' AND COMSERID=2) AND TIPONEGID=2"));
    }

    void zonesOnlyWhenTickedAndChosen()
    {
        ProfileWishes w = house();
        w.zonas = {3};
        QVERIFY(!sql(w).contains(QStringLiteral("ZONAID")));
        w.usarZonas = true;
        w.zonas.clear();
        QVERIFY(!sql(w).contains(QStringLiteral("ZONAID")));
    }

    void priceClauses_data()
    {
        QTest::addColumn<QString>("desde");
        QTest::addColumn<QString>("hasta");
        QTest::addColumn<QString>("clause");
        QTest::newRow("both") << "100" << "2000" << " AND PRECIO BETWEEN 100 AND 2000";
        QTest::newRow("reversed kept") << "2000" << "100" << " AND PRECIO BETWEEN 2000 AND 100";
        QTest::newRow("lowest only") << "900" << "0" << " AND PRECIO>=900";
        QTest::newRow("highest only") << "0" << "500" << " AND PRECIO<=500";
        QTest::newRow("empty reads 0") << "" << "500" << " AND PRECIO<=500";
        QTest::newRow("both 0") << "0" << "0" << "";
        QTest::newRow("negative") << "-1" << "1000" << "";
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
        QCOMPARE(sql(w), kHouseStart + QStringLiteral(" AND TIPONEGID=2") + clause);
    }

    void roomsAndGarages()
    {
        ProfileWishes w = house();
        w.dormitorios = QStringLiteral("0");
        w.banios = QStringLiteral(" 2 ");
        w.garajes = QStringLiteral("0");
        QVERIFY(sql(w).endsWith(QStringLiteral(" AND DORMITORIOS=0 AND BANIOS=2 AND GARAJES > 0")));
    }

    void refusals()
    {
        const struct {
            const char *tipo, *neg, *precio, *dormitorios;
            ProfileStatement::Problem problem;
        } cases[] = {{"", "2", "", "", ProfileStatement::NoType},
                     {"7", "2", "", "", ProfileStatement::UnknownType}, // a user-defined type
                     {"01", "2", "", "", ProfileStatement::UnknownType},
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
            QVERIFY2(s.problem == c.problem && s.sql.isEmpty() == (c.problem != ProfileStatement::None),
                     qPrintable(QStringLiteral("%1/%2/%3/%4").arg(w.tipoInm, w.tipoNeg, w.precioDesde, w.dormitorios)));
        }
    }

    // The statement run on a database: archived listings, comforts, services and prices.
    void selectsFromASeededDatabase()
    {
        TestEnvironment env;
        auto addCasa = [&](const QString &codigo, QVariant precio, int tipo = 1) {
            env.exec(QStringLiteral("INSERT INTO CASAS (Codigo, TipoInmId, TipoNegId, Precio, ZonaId) VALUES (?, ?, 2, ?, 3)"),
                     {codigo, tipo, precio});
            return env.scalar(QStringLiteral("SELECT InmuebleId FROM CASAS WHERE Codigo=?"), {codigo}).toLongLong();
        };
        auto link = [&](qlonglong id, int item, const char *kind) {
            env.exec(QStringLiteral("INSERT INTO CASASCOMODIDADESSERVICIOS (InmuebleId, ComSerId, TipComSer) VALUES (?, ?, ?)"),
                     {id, item, QString::fromLatin1(kind)});
        };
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
        QCOMPARE(codes(w), (QStringList{QStringLiteral("C1"), QStringLiteral("C5")}));
        w.precioDesde = QStringLiteral("500");
        QCOMPARE(codes(w), QStringList{QStringLiteral("C1")});
        w.usarZonas = true;
        w.zonas = {8, 9};
        QVERIFY(codes(w).isEmpty());
        w.zonas = {3};
        w.cochera = true;
        w.garajes = QStringLiteral("0");
        QVERIFY(codes(w).isEmpty());
        env.exec(QStringLiteral("UPDATE CASAS SET Cochera=1, Garajes=1 WHERE Codigo='C1'"));
        QCOMPARE(codes(w), QStringList{QStringLiteral("C1")}); // the statement's TRUE reads a ticked box
    }
};

const QString TestProfileMatching::kHouseStart =
    QStringLiteral("SELECT * FROM CASAS WHERE TIPOINMID=1 AND INMUEBLEID NOT IN( SELECT INMUEBLEID FROM CASASARCHIVO)");

VARNOQUE_TEST_MAIN(TestProfileMatching)
#include "test_profilematching.moc"
