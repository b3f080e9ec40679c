#include <QSqlQuery>
#include <QtTest>

#include "platform/connection.h"
#include "platform/sharedconnection.h"
#include "search/statisticscounts.h"
#include "support/testenv.h"

// The counts the statistics window reads are those of the one-row-per-listing (or client) views they stand
// for, on rows that test every way a listing can be counted, left out or named.
class TestStatisticsCounts : public QObject {
    Q_OBJECT

    static QStringList rows(const QString &sql)
    {
        QStringList out;
        QSqlQuery q = Conexiones::Conexion().query(sql);
        while (q.next()) // a pair spelt in two cases is one pair, named by either spelling
            out << QStringLiteral("%1|%2|%3").arg(q.value(0).toString().toLower(), q.value(1).toString().toLower(),
                                                  q.value(2).toString());
        return out;
    }

private slots:
    void countsAreThoseOfTheirViews()
    {
        TestEnvironment env;
        for (const char *sql : {
                 "INSERT INTO TIPONEG (TipoNegId, Descripcion) VALUES (1, 'Venta'), (2, 'Alquiler'), (3, 'VENTA')",
                 "INSERT INTO EMPLEADOS (EmpleadoId, Usuario, Nombre, Acceso) VALUES (2, 'ana', 'Ana', 2)",
                 "INSERT INTO ORIGENES (OrigenId, Descripcion) VALUES (1, 'Diario'), (2, 'diario'), (3, 'Web')",
                 "INSERT INTO DEPARTAMENTOS (DepartamentoId, Descripcion) VALUES (1, 'Montevideo'), (2, 'Canelones')",
                 "INSERT INTO ZONAS (ZonaId, Descripcion, DepartamentoId) VALUES (1, 'Pocitos', 1), (2, 'Centro', 1),"
                 " (3, 'Centro', 2), (4, 'Atlántida', 2), (5, 'Sola', 7)",
                 // Business, employee and zone: known, spelt otherwise, none, gone.
                 "INSERT INTO CASAS (TipoInmId, TipoNegId, Ing_User, ZonaId) VALUES (1, 1, 1, 1), (1, 3, 2, 1),"
                 " (1, 2, 1, 2), (2, NULL, NULL, NULL), (1, 77, 55, 99), (2, 1, 2, 3), (1, 1, 1, 4)",
                 "INSERT INTO APTOS (TipoInmId, TipoNegId, Ing_User, ZonaId) VALUES (3, 1, 1, 1), (4, 2, 2, 5), (3, 3, 1, 4)",
                 "INSERT INTO LOCALES (TipoInmId, TipoNegId, Ing_User, ZonaId) VALUES (5, 2, 2, 2), (5, 2, 2, 2)",
                 "INSERT INTO TERRENOS (TipoInmId, TipoNegId, Ing_User, ZonaId) VALUES (6, 1, 1, 3)",
                 // Archived: every listing of zone 4 (one of them twice), a listing of zone 1, and a listing
                 // that is gone.
                 "INSERT INTO CASASARCHIVO (InmuebleId) SELECT InmuebleId FROM CASAS WHERE ZonaId IN (4, 99)",
                 "INSERT INTO CASASARCHIVO (InmuebleId) SELECT InmuebleId FROM CASAS WHERE ZonaId = 4",
                 "INSERT INTO CASASARCHIVO (InmuebleId) VALUES (NULL), (123456)",
                 "INSERT INTO APTOSARCHIVO (InmuebleId) SELECT InmuebleId FROM APTOS WHERE ZonaId IN (1, 4)",
                 "INSERT INTO TERRENOSARCHIVO (InmuebleId) SELECT InmuebleId FROM TERRENOS",
                 "INSERT INTO CLIENTES (ClienteId, FechaIngreso, OrigenId) VALUES (1, '2024-01-15', 1),"
                 " (2, '2024-01-20 18:30:00', 2), (3, '2024-02-03', 3), (4, NULL, NULL), (5, '2023-12-31', 8)",
             })
            env.exec(QString::fromUtf8(sql));
        const auto compareAll = [] {
            for (const StatisticsCount &count : statisticsCounts()) {
                const QStringList counted = rows(count.sql());
                QVERIFY2(!counted.isEmpty(), qPrintable(count.cuentas));
                QCOMPARE(counted, rows(count.sqlOverRows()));
            }
        };
        compareAll();
        // Zone 4 has only archived listings: no pair for it.
        QVERIFY(!rows(statisticsCounts()[3].sql()).join(QLatin1Char(';')).contains(QStringLiteral("atlántida")));

        // Archived listings moved, taken out (once of twice, then all), renumbered and deleted; a listing of
        // the agency's archive entered again.
        for (const char *sql : {
                 "UPDATE CASAS SET ZonaId = 2 WHERE ZonaId = 4",
                 "DELETE FROM CASASARCHIVO WHERE rowid = (SELECT MIN(rowid) FROM CASASARCHIVO WHERE InmuebleId ="
                 " (SELECT InmuebleId FROM CASAS WHERE ZonaId = 2 AND TipoInmId = 1 AND TipoNegId = 1))",
                 "DELETE FROM APTOSARCHIVO WHERE InmuebleId = (SELECT InmuebleId FROM APTOS WHERE ZonaId = 1)",
                 "UPDATE TERRENOSARCHIVO SET InmuebleId = 123456",
                 "DELETE FROM CASAS WHERE ZonaId = 99",
                 "INSERT INTO LOCALESARCHIVO (InmuebleId) SELECT MIN(InmuebleId) FROM LOCALES",
                 "UPDATE LOCALES SET ZonaId = 1 WHERE InmuebleId = (SELECT MIN(InmuebleId) FROM LOCALES)",
             })
            env.exec(QString::fromUtf8(sql));
        compareAll();
    }
};

QTEST_MAIN(TestStatisticsCounts)
#include "test_statisticscounts.moc"
