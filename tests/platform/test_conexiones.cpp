#include <QtTest>

#include "platform/appinfo.h"
#include "platform/conexiones.h"
#include "platform/dialogs.h"
#include "platform/hourglass.h"
#include "support/testenv.h"

#include <QApplication>

class ConexionesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { env = std::make_unique<TestEnvironment>(); }
    void cleanupTestCase() { env.reset(); }
    void init() { env->dialogs().clear(); }

    void failedOpenShowsEachProviderErrorAndLeavesClosedRecordset()
    {
        std::unique_ptr<Recordset> rs;
        QVERIFY(!Conexiones::AbrirRecordset("SELECT * FROM TABLA_AUSENTE", rs));
        QVERIFY(rs);
        QCOMPARE(rs->State(), int(Recordset::adStateClosed));
        const QList<DialogCall> calls = env->dialogs().calls;
        QVERIFY(!calls.isEmpty());
        for (const DialogCall &call : calls) {
            QCOMPARE(call.kind, DialogCall::Message);
            QVERIFY2(QRegularExpression("^Error número: -?\\d+\r.*TABLA_AUSENTE").match(call.text).hasMatch(),
                     qPrintable(call.text));
            QCOMPARE(call.style, int(Msg::OKOnly));
            QVERIFY(call.title.isEmpty() || call.title == AppInfo::title());
        }
        // The caller can go on and close it.
        Conexiones::CerrarRecordset(rs, true);
        QVERIFY(!rs);
    }

    void openedRecordsetIsReadable()
    {
        env->exec("INSERT INTO ORIGENES (Descripcion) VALUES (?)", {QStringLiteral("Señora Muñoz, Cádiz")});
        std::unique_ptr<Recordset> rs;
        QVERIFY(Conexiones::AbrirRecordset("SELECT Descripcion FROM ORIGENES WHERE Descripcion = ?", rs,
                                           {QStringLiteral("Señora Muñoz, Cádiz")}));
        QCOMPARE(rs->RecordCount(), 1);
        QCOMPARE(rs->value(0).toString(), QStringLiteral("Señora Muñoz, Cádiz"));
        QVERIFY(env->dialogs().calls.isEmpty());
        Conexiones::CerrarRecordset(rs, false);
        QVERIFY(rs); // kept for reuse
        QCOMPARE(rs->State(), int(Recordset::adStateClosed));
    }

    void closingNothingOrClosedIsQuiet()
    {
        std::unique_ptr<Recordset> never;
        Conexiones::CerrarRecordset(never, false);
        Conexiones::CerrarRecordset(never, true);
        QVERIFY(!never);
        auto closed = std::make_unique<Recordset>();
        Conexiones::CerrarRecordset(closed, false);
        QVERIFY(closed);
        Conexiones::CerrarRecordset(closed, true);
        QVERIFY(!closed);
        QVERIFY(env->dialogs().calls.isEmpty());
    }

    void maxInmuebleId()
    {
        QCOMPARE(MaxInmuebleId("terrenos"), 0L);
        for (int id : {1, 5, 3}) {
            env->exec("INSERT INTO INMUEBLES (InmuebleId, Tabla) VALUES (?, 'TERRENOS')", {id});
            env->exec("INSERT INTO TERRENOS (InmuebleId, TipoInmId, Codigo) VALUES (?, 6, ?)", {id, QStringLiteral("T%1").arg(id)});
        }
        QCOMPARE(MaxInmuebleId("terrenos"), 5L);
        QCOMPARE(MaxInmuebleId("TERRENOS"), 5L);
        QVERIFY(env->dialogs().calls.isEmpty());
        // A query that cannot run has been reported, and the caller learns it failed.
        QVERIFY_THROWS_EXCEPTION(DbError, MaxInmuebleId("no_hay"));
        QVERIFY(env->dialogs().lastMessage().startsWith("Error número: "));
        QVERIFY_THROWS_EXCEPTION(DbError, MaxInmuebleId("casas; DELETE FROM CLIENTES"));
    }

    void errorReporterRestoresThePointer_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("style");
        QTest::newRow("no current record") << 3021 << "Seleccione primero una empresa" << int(Msg::OKOnly);
        QTest::newRow("other") << -1 << "Algo falló" << int(Msg::OKOnly | Msg::Exclamation);
    }
    void errorReporterRestoresThePointer()
    {
        QFETCH(int, number);
        QFETCH(QString, expected);
        QFETCH(int, style);
        auto hourglass = std::make_unique<Hourglass>();
        QVERIFY(Hourglass::isShowing());
        MostrarError(DbError(number, QStringLiteral("Algo falló")));
        QVERIFY(!Hourglass::isShowing());
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(env->dialogs().calls.size(), 1);
        QCOMPARE(env->dialogs().lastMessage(), expected);
        QCOMPARE(env->dialogs().calls.last().style, style);
        QVERIFY(env->dialogs().calls.last().title.isEmpty());
        hourglass.reset(); // must not disturb the restored pointer
        QVERIFY(!QApplication::overrideCursor());
    }

    void sharedConnectionLifecycle()
    {
        QVERIFY(Conexiones::conexionAbierta());
        Conexiones::CerrarConexion();
        QVERIFY(!Conexiones::conexionAbierta());
        QVERIFY_THROWS_EXCEPTION(DbError, Conexiones::Conexion());
        std::unique_ptr<Recordset> rs;
        QVERIFY(!Conexiones::AbrirRecordset("SELECT 1", rs)); // shown, not thrown
        QVERIFY(env->dialogs().lastMessage().startsWith("Error número: "));
        QVERIFY_THROWS_EXCEPTION(DbError, Conexiones::AbrirConexion("NO_EXISTE", "mirabel"));
        QVERIFY(!Conexiones::conexionAbierta());
        Conexiones::AbrirConexion("VARNOQUE", "mirabel");
        QCOMPARE(Conexiones::Conexion().scalar("SELECT 7").toInt(), 7);
    }

    void captionCompletesTheDesign()
    {
        QCOMPARE(AppInfo::caption("Clientes"), QStringLiteral("Clientes - Varnoque Gestión Inmobiliaria - Versión: 2.2.0"));
    }

private:
    std::unique_ptr<TestEnvironment> env;
};

VARNOQUE_TEST_MAIN(ConexionesTest)
#include "test_conexiones.moc"
