#include <QApplication>
#include <QProcess>
#include <QSqlQuery>
#include <QtTest>

#include "platform/appinfo.h"
#include "platform/columnreader.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/hourglass.h"
#include "platform/recordset.h"
#include "platform/sharedconnection.h"
#include "support/dsnoptions.h"
#include "support/testenv.h"

namespace {
// As the program ends when its display goes away: exit() with the shared connection open and a list
// reading through it, no teardown of the application.
int endWithoutTeardown(const QStringList &)
{
    Conexiones::AbrirConexion("VARNOQUE", "mirabel");
    static std::unique_ptr<Recordset> list;
    if (!Conexiones::AbrirRecordset("SELECT * FROM EMPLEADOS", list))
        return 2;
    std::exit(3);
}
}

// Connections, the shared one and the procedures that read through it and report its errors.
class ConnectionTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnvironment>();
        env->exec("CREATE TABLE MUESTRA (Id INTEGER PRIMARY KEY AUTOINCREMENT, Texto VARCHAR(50), Fecha DATETIME,"
                  " Importe REAL, Activo INTEGER NOT NULL DEFAULT 0, Cantidad INTEGER)");
    }
    void cleanupTestCase() { env.reset(); }
    void init() { env->dialogs().clear(); }

    void connectionStringsOfEveryCaller_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("parsed"); // data source, user, password, the driver's own options
        QTest::newRow("shared") << "DSN=VARNOQUE;PWD=mirabel" << QStringList{"VARNOQUE", "", "mirabel", ""};
        QTest::newRow("shape") << "PROVIDER=MSDataShape;dsn=VARNOQUE;uid=admin;pwd=mirabel;Data Provider=MSDASQL"
                               << QStringList{"VARNOQUE", "admin", "mirabel", ""};
        QTest::newRow("spaced keys") << " Dsn = VARNOQUE ; User=Admin; Password=x=y" << QStringList{"VARNOQUE", "Admin", "x=y", ""};
        QTest::newRow("reports") << "DSN=VARNOQUE;PWD=mirabel;StepAPI=1" << QStringList{"VARNOQUE", "", "mirabel", "StepAPI=1"};
    }
    void connectionStringsOfEveryCaller()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, parsed);
        const ConnectionString cs = ConnectionString::parse(text);
        QCOMPARE((QStringList{cs.dsn, cs.user, cs.password, cs.driverOptions}), parsed);
    }

    // Every kind of value the windows store comes back as it went in.
    void valuesRoundTrip()
    {
        Connection c;
        c.open("DSN=VARNOQUE;usr=admin;pwd=mirabel;");
        const QDateTime when(QDate(2023, 2, 28), QTime(17, 45, 12));
        const QString quoted = QStringLiteral("O'Brien'; DROP TABLE MUESTRA; --"); // a quote is an ordinary character
        c.execute("INSERT INTO MUESTRA (Texto, Fecha, Importe, Activo, Cantidad) VALUES (?, ?, ?, ?, ?)",
                  {quoted, when, 1234.5625, true, qlonglong(3000000000LL)});
        const qint64 id = c.lastInsertId();
        const auto read = [&](const char *expr) {
            return c.scalar(QStringLiteral("SELECT %1 FROM MUESTRA WHERE Id = ?").arg(QLatin1String(expr)), {id});
        };
        QCOMPARE(read("Texto").toString(), quoted);
        QCOMPARE(read("Fecha").toDateTime(), when);
        // Stored as ISO text, so every module writes dates alike.
        QCOMPARE(read("CAST(Fecha AS TEXT)").toString(), QStringLiteral("2023-02-28 17:45:12"));
        QCOMPARE(read("Importe").toDouble(), 1234.5625);
        QCOMPARE(read("Activo").toInt(), 1);
        QCOMPARE(read("Cantidad").toLongLong(), 3000000000LL);

        QCOMPARE(c.execute("UPDATE MUESTRA SET Fecha = ?, Texto = ?, Activo = ? WHERE Id = ?",
                           {QDate(2024, 1, 5), QVariant(), false, id}), 1);
        QVERIFY(c.scalar("SELECT ? IS NULL", {QDate()}).toBool());
        QCOMPARE(read("CAST(Fecha AS TEXT)").toString(), QStringLiteral("2024-01-05"));
        QVERIFY(read("Texto").isNull());
        QCOMPARE(read("Activo").toInt(), 0);
    }

    // A reader that has the driver write each row into its own room finds the same whole numbers as one
    // that asks the driver for each value: Null, a fraction and words are none.
    void wholeNumbersReadAlikeFromBoundRows()
    {
        Connection c;
        c.open("DSN=VARNOQUE");
        const char *sql = "SELECT 7, NULL, 1.5, '12', 'doce', 9007199254740993, -3";
        const auto numbers = [&](bool bound) {
            ColumnReader row(c.query(QLatin1String(sql)));
            if (bound)
                row.bindColumns();
            QStringList found;
            if (!row.next())
                return found;
            for (int column = 0; column < row.columnCount(); ++column) {
                qint64 n = 0;
                found << (row.wholeNumber(column, &n) ? QString::number(n) : QStringLiteral("-"));
            }
            return found;
        };
        const QStringList expected{"7", "-", "-", "12", "-", "9007199254740993", "-3"};
        QCOMPARE(numbers(false), expected);
        QCOMPARE(numbers(true), expected);
    }

    // A failed statement leaves the connection usable.
    void failedOpenShowsEachProviderErrorAndLeavesClosedRecordset()
    {
        std::unique_ptr<Recordset> rs;
        QVERIFY(!Conexiones::AbrirRecordset("SELECT * FROM TABLA_AUSENTE", rs));
        QCOMPARE(Conexiones::Conexion().scalar("SELECT 1 + 1").toInt(), 2);
        QCOMPARE(rs->State(), int(Recordset::adStateClosed));
        QVERIFY(!env->dialogs().calls.isEmpty());
        for (const DialogCall &call : env->dialogs().calls) {
            QVERIFY2(QRegularExpression("^Error número: -?\\d+\r.*TABLA_AUSENTE").match(call.text).hasMatch(),
                     qPrintable(call.text));
            QCOMPARE(call.style, int(Msg::OKOnly));
        }
        Conexiones::CerrarRecordset(rs, true);
        QVERIFY(!rs);
    }

    void openedRecordsetIsReadableAndClosesQuietly()
    {
        env->exec("INSERT INTO ORIGENES (Descripcion) VALUES ('Señora Muñoz')");
        std::unique_ptr<Recordset> rs;
        QVERIFY(Conexiones::AbrirRecordset("SELECT Descripcion FROM ORIGENES WHERE Descripcion = ?", rs, {"Señora Muñoz"}));
        QCOMPARE(rs->RecordCount(), 1);
        Conexiones::CerrarRecordset(rs, false);
        QCOMPARE(rs->State(), int(Recordset::adStateClosed)); // kept for reuse
        // Closing what is closed already, or nothing at all, is quiet.
        Conexiones::CerrarRecordset(rs, true);
        Conexiones::CerrarRecordset(rs, true);
        QVERIFY(!rs && env->dialogs().calls.isEmpty());
    }

    void errorReporterRestoresThePointer()
    {
        Hourglass outer, inner; // nested, as when one handler calls another
        MostrarError(DbError(3021, QStringLiteral("Algo falló")));
        QVERIFY(!QApplication::overrideCursor());
        MostrarError(DbError(-1, QStringLiteral("Algo falló")));
        const QList<DialogCall> &calls = env->dialogs().calls;
        QCOMPARE(env->dialogs().messages(), (QStringList{"Seleccione primero una empresa", "Algo falló"}));
        QCOMPARE(calls[1].style, int(Msg::OKOnly | Msg::Exclamation));
        QVERIFY(calls[0].title.isEmpty() && calls[1].title.isEmpty());
    }

    // A file another SQLite tool left in WAL mode is written through the rollback journal again, so the
    // database stays one file.
    void aFileLeftInWalModeGoesBackToTheRollbackJournal()
    {
        Conexiones::CerrarConexion();
        {
            Connection tool;
            tool.open("DSN=VARNOQUE");
            QSqlQuery(tool.database()).exec("PRAGMA journal_mode = WAL");
            QCOMPARE(tool.scalar("PRAGMA journal_mode").toString(), QStringLiteral("wal"));
        }
        Conexiones::AbrirConexion("VARNOQUE", "mirabel");
        env->exec("INSERT INTO MUESTRA (Texto) VALUES ('sin wal')");
        QCOMPARE(env->scalar("PRAGMA journal_mode").toString(), QStringLiteral("delete"));
        QVERIFY(!QFile::exists(env->databasePath() + "-wal") && !QFile::exists(env->databasePath() + "-shm"));
    }

    // Another user's lock is waited for as long as the data source says in all, not once per attempt.
    void aLockIsWaitedForTheConfiguredTime()
    {
        setDataSourceOption("Timeout", "1000");
        Connection holder, waiter;
        holder.open("DSN=VARNOQUE");
        waiter.open("DSN=VARNOQUE");
        setDataSourceOption("Timeout", "5000");
        Transaction saving(holder);
        QElapsedTimer clock;
        clock.start();
        QVERIFY_THROWS_EXCEPTION(DbError, waiter.beginTransaction());
        const qint64 waited = clock.elapsed();
        // The driver waits the configured time once; it used to wait it twice.
        QVERIFY2(waited >= 800 && waited < 1800, qPrintable(QStringLiteral("waited %1 ms").arg(waited)));
    }

    void aProcessEndingWithTheSharedConnectionOpenEndsCleanly()
    {
        const auto other = startOwnProcess({});
        QVERIFY(other->waitForFinished());
        QCOMPARE(other->exitStatus(), QProcess::NormalExit);
        QCOMPARE(other->exitCode(), 3);
    }

    // Runs last: it closes the shared connection.
    void sharedConnectionLifecycle()
    {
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
};

VARNOQUE_TEST_MAIN_WITH_PROCESS(ConnectionTest, endWithoutTeardown)
#include "test_connection.moc"
