/*
 * Tests the shared-connection helpers: opening and closing recordsets through the shared
 * connection, reporting database errors as dialogs, the highest id of a property table, and
 * closing and reopening the shared connection. One TestEnvironment serves the whole case, so rows
 * one test inserts stay visible to the tests after it, and the empty-table check in maxInmuebleId
 * depends on running before anything fills INMUEBLES or TERRENOS. Before each test, init only
 * clears the dialog calls the environment has recorded. Tests then read each recorded call's kind,
 * text, style and title.
 */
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

    // A failed open returns false but still hands back a closed recordset, so the caller can pass
    // it to CerrarRecordset. Each driver error becomes its own message: the number, a carriage
    // return, then text naming the missing table.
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

    void openedRecordsetIsReadableAndClosesQuietly()
    {
        const QString text = QStringLiteral("Señora Muñoz, Cádiz");
        env->exec("INSERT INTO ORIGENES (Descripcion) VALUES (?)", {text});
        std::unique_ptr<Recordset> rs;
        // The accented text goes in as a bound parameter and must come back unchanged.
        QVERIFY(Conexiones::AbrirRecordset("SELECT Descripcion FROM ORIGENES WHERE Descripcion = ?", rs, {text}));
        QCOMPARE(rs->RecordCount(), 1);
        QCOMPARE(rs->value(0).toString(), text);
        // Passing false closes the recordset but keeps the object. Passing true also releases the
        // pointer, and repeating either call shows no dialog.
        Conexiones::CerrarRecordset(rs, false);
        QVERIFY(rs); // kept for reuse
        QCOMPARE(rs->State(), int(Recordset::adStateClosed));
        // Closing what is closed already, or nothing at all, is quiet.
        Conexiones::CerrarRecordset(rs, false);
        Conexiones::CerrarRecordset(rs, true);
        QVERIFY(!rs);
        Conexiones::CerrarRecordset(rs, true);
        QVERIFY(env->dialogs().calls.isEmpty());
    }

    void maxInmuebleId()
    {
        // With no rows yet, the maximum reads 0. Upper and lower case table names give the same
        // result.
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
        // A name carrying a second statement throws instead of running it.
        QVERIFY_THROWS_EXCEPTION(DbError, MaxInmuebleId("casas; DELETE FROM CLIENTES"));
    }

    void errorReporterRestoresThePointer()
    {
        // Two hourglasses are pending, so the reporter must clear the override cursor even when
        // they are nested.
        Hourglass outer, inner; // nested, as when one handler calls another
        MostrarError(DbError(3021, QStringLiteral("Algo falló")));
        QVERIFY(!QApplication::overrideCursor());
        MostrarError(DbError(-1, QStringLiteral("Algo falló")));
        const QList<DialogCall> &calls = env->dialogs().calls;
        // Number 3021 is shown with a fixed prompt in place of its description, styled OKOnly.
        // Number -1 shows its own description with an exclamation style.
        QCOMPARE(env->dialogs().messages(), (QStringList{"Seleccione primero una empresa", "Algo falló"}));
        QCOMPARE(calls[0].style, int(Msg::OKOnly));
        QCOMPARE(calls[1].style, int(Msg::OKOnly | Msg::Exclamation));
        QVERIFY(calls[0].title.isEmpty() && calls[1].title.isEmpty());
    }

    void sharedConnectionLifecycle()
    {
        QVERIFY(Conexiones::conexionAbierta());
        Conexiones::CerrarConexion();
        QVERIFY(!Conexiones::conexionAbierta());
        // Once the connection is closed, Conexion() throws, but AbrirRecordset reports the failure
        // by dialog and returns false.
        QVERIFY_THROWS_EXCEPTION(DbError, Conexiones::Conexion());
        std::unique_ptr<Recordset> rs;
        QVERIFY(!Conexiones::AbrirRecordset("SELECT 1", rs)); // shown, not thrown
        QVERIFY(env->dialogs().lastMessage().startsWith("Error número: "));
        // A failed open leaves the connection closed. The reopen after it leaves the shared
        // connection usable again.
        QVERIFY_THROWS_EXCEPTION(DbError, Conexiones::AbrirConexion("NO_EXISTE", "mirabel"));
        QVERIFY(!Conexiones::conexionAbierta());
        Conexiones::AbrirConexion("VARNOQUE", "mirabel");
        QCOMPARE(Conexiones::Conexion().scalar("SELECT 7").toInt(), 7);
    }

    void captionCompletesTheDesign()
    {
        // The caption joins the window name, the application title and the version with dashes.
        QCOMPARE(AppInfo::caption("Clientes"), QStringLiteral("Clientes - Varnoque Gestión Inmobiliaria - Versión: 2.2.0"));
    }

private:
    std::unique_ptr<TestEnvironment> env;
};

VARNOQUE_TEST_MAIN(ConexionesTest)
#include "test_conexiones.moc"
