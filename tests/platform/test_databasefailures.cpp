#include <QtTest>

#include "platform/conexiones.h"
#include "platform/connection.h"
#include "platform/datacontrol.h"
#include "platform/dberror.h"
#include "support/dsnoptions.h"
#include "support/testenv.h"

// A save that the database refuses leaves the session sound: nothing half stored, no transaction left
// open, the input kept, and the next saves stored once each. Known failures read as Spanish advice.
class DatabaseFailuresTest : public QObject {
    Q_OBJECT
private slots:
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup()
    {
        DatabaseErrors::setBackupFolder(QString());
        env.reset();
    }

    void fullDiskThenTheNextSaves()
    {
        Connection &db = Conexiones::Conexion();
        DataControl clientes;
        open(clientes);
        db.execute(QStringLiteral("PRAGMA max_page_count = %1").arg(db.scalar("PRAGMA page_count").toInt()));
        clientes.AddNew();
        const QString apellido(20000, QLatin1Char('x')); // needs pages the disk no longer has
        clientes.setValue("Apellido", apellido);
        try {
            clientes.Update();
            QFAIL("a full disk must refuse the save");
        } catch (const DbError &e) {
            QCOMPARE(e.number(), 13L);
            QVERIFY2(e.description().contains("lleno") && e.description().contains(env->databasePath()),
                     qPrintable(e.description()));
            QVERIFY(e.detail().contains("full"));
        }
        verifyNoTransactionOpen(db);
        QCOMPARE(clientes.editMode(), DataControl::adEditAdd);
        QCOMPARE(clientes.value("Apellido").toString(), apellido);
        QCOMPARE(count(), 0);

        // Space again: the same save stores the row once; a second press has nothing left to store.
        db.execute("PRAGMA max_page_count = 1073741823");
        clientes.Update();
        clientes.Update();
        QCOMPARE(count(), 1);
        QCOMPARE(clientes.editMode(), DataControl::adEditNone);
        verifyNoTransactionOpen(db);
        // Any other save goes on as usual.
        clientes.setValue("Nombre", QStringLiteral("Ana"));
        clientes.Update();
        QCOMPARE(env->scalar("SELECT Nombre FROM CLIENTES").toString(), QStringLiteral("Ana"));
    }

    // Another user holding the write lock stops a save at its start; another reading stops its commit.
    // Neither stores anything, and the retry stores the row once.
    void busyAtStartOrAtCommitStoresNothing()
    {
        setDataSourceOption("Timeout", "100");
        Conexiones::AbrirConexion("VARNOQUE", "mirabel");
        Connection other;
        other.open("DSN=VARNOQUE;usr=admin;pwd=mirabel;");
        DataControl clientes;
        open(clientes);
        clientes.AddNew();
        clientes.setValue("Apellido", QStringLiteral("Nuevo"));

        other.beginTransaction();
        expectBusy(clientes);
        other.rollback();

        other.execute("BEGIN");
        other.scalar("SELECT COUNT(*) FROM CLIENTES");
        expectBusy(clientes);
        QCOMPARE(other.scalar("SELECT COUNT(*) FROM CLIENTES").toInt(), 0);
        other.execute("ROLLBACK");

        verifyNoTransactionOpen(Conexiones::Conexion());
        QCOMPARE(clientes.editMode(), DataControl::adEditAdd);
        clientes.Update();
        QCOMPARE(count(), 1);
    }

    // A statement that fails inside a caller's transaction ends it: nothing more runs in it unnoticed.
    void failedStatementEndsTheTransaction()
    {
        Connection &db = Conexiones::Conexion();
        db.beginTransaction();
        db.execute("INSERT INTO CLIENTES (Apellido) VALUES ('perdido')");
        QVERIFY_THROWS_EXCEPTION(DbError, db.execute("INSERT INTO NO_EXISTE VALUES (1)"));
        QVERIFY_THROWS_EXCEPTION(DbError, db.execute("INSERT INTO CLIENTES (Apellido) VALUES ('suelto')"));
        QVERIFY_THROWS_EXCEPTION(DbError, db.commit());
        db.rollback();
        verifyNoTransactionOpen(db);
        QCOMPARE(count(), 0);
    }

    void knownFailuresReadAsAdvice_data()
    {
        QTest::addColumn<long>("native");
        QTest::addColumn<QString>("says");
        QTest::newRow("busy") << 5L << "Otro usuario está guardando";
        QTest::newRow("locked") << 6L << "Otro usuario está guardando";
        QTest::newRow("read-only or moved") << 1032L << "solo lectura, o fue movido o eliminado.\n/datos/v.mdb";
        QTest::newRow("cannot open") << 14L << "No se puede abrir el archivo de la base de datos:\n/datos/v.mdb";
        QTest::newRow("disk full") << 13L << "está lleno";
        QTest::newRow("damaged") << 11L << "dañado:\n/datos/v.mdb\n";
        QTest::newRow("not a database") << 26L << "copia de seguridad más reciente, que está en la carpeta:\n/copias";
        QTest::newRow("disk error") << 10L << "error del disco";
    }
    void knownFailuresReadAsAdvice()
    {
        QFETCH(long, native);
        QFETCH(QString, says);
        DatabaseErrors::setBackupFolder("/copias");
        const DbError e = DatabaseErrors::fromDriver(native, "[SQLite]driver text", "/datos/v.mdb");
        QVERIFY2(e.description().contains(says), qPrintable(e.description()));
        QCOMPARE(e.detail(), QStringLiteral("[SQLite]driver text"));
        QCOMPARE(e.number(), native);
        // Anything else keeps the driver's words as they are.
        const DbError other = DatabaseErrors::fromDriver(1, "no such table: X", "/datos/v.mdb");
        QCOMPARE(other.description(), QStringLiteral("no such table: X"));
        QVERIFY(other.detail().isEmpty());
    }

    void movedFileIsNamedWithItsPath()
    {
        DataControl clientes;
        open(clientes);
        const QString moved = env->databasePath() + ".movida";
        QVERIFY(QFile::rename(env->databasePath(), moved));
        clientes.AddNew();
        clientes.setValue("Apellido", QStringLiteral("Nuevo"));
        try {
            clientes.Update();
            QFAIL("a moved file must refuse the save");
        } catch (const DbError &e) {
            QCOMPARE(e.number() & 0xff, 8L);
            QVERIFY2(e.description().contains("fue movido") && e.description().contains(env->databasePath()),
                     qPrintable(e.description()));
        }
        verifyNoTransactionOpen(Conexiones::Conexion());
        QVERIFY(QFile::rename(moved, env->databasePath()));
    }

    void damagedFileNamesTheBackups()
    {
        DatabaseErrors::setBackupFolder("/respaldos/varnoque");
        Conexiones::CerrarConexion();
        QFile file(env->databasePath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(8192, 'z'));
        file.close();
        try {
            Connection c;
            c.open("DSN=VARNOQUE;usr=admin;pwd=mirabel;");
            c.scalar("SELECT COUNT(*) FROM CLIENTES");
            QFAIL("a damaged file cannot be read");
        } catch (const DbError &e) {
            QVERIFY2(e.description().contains("dañado") && e.description().contains("/respaldos/varnoque"),
                     qPrintable(e.description()));
        }
    }

    // A file that can only be read is known right after connecting, before anything is typed.
    void readOnlyFileIsKnownBeforeTheFirstSave()
    {
        QCOMPARE(Conexiones::Conexion().writeProblem(), QString());
        setDataSourceOption("Database", "file:" + env->databasePath() + "?mode=ro");
        Connection c;
        c.open("DSN=VARNOQUE;usr=admin;pwd=mirabel;");
        const QString problem = c.writeProblem();
        QVERIFY2(problem.contains("solo lectura") && problem.contains(env->databasePath()), qPrintable(problem));
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM EMPLEADOS").toInt() > 0, true); // reading still works
        QVERIFY_THROWS_EXCEPTION(DbError, c.execute("DELETE FROM CLIENTES"));
    }

    // Every connection the program opens writes safely against a power cut, whatever the data source says.
    void everyConnectionSyncsFully_data()
    {
        QTest::addColumn<QString>("connectionString");
        QTest::newRow("shared") << "DSN=VARNOQUE;PWD=mirabel";
        QTest::newRow("editors, short-lived") << "DSN=VARNOQUE;usr=admin;pwd=mirabel;";
        QTest::newRow("data environment") << "DSN=VARNOQUE;UID=admin;PWD=mirabel;";
        QTest::newRow("statistics") << "PROVIDER=MSDataShape;dsn=VARNOQUE;uid=admin;pwd=mirabel;Data Provider=MSDASQL";
    }
    void everyConnectionSyncsFully()
    {
        QFETCH(QString, connectionString);
        setDataSourceOption("SyncPragma", "OFF");
        Connection c;
        c.open(connectionString);
        QCOMPARE(c.scalar("PRAGMA synchronous").toInt(), 2);
        Conexiones::AbrirConexion("VARNOQUE", "mirabel");
        DataControl dc;
        QCOMPARE(dc.connection().scalar("PRAGMA synchronous").toInt(), 2);
    }

private:
    void open(DataControl &dc)
    {
        dc.setRecordSource("SELECT * FROM CLIENTES ORDER BY Apellido");
        dc.Refresh();
    }

    int count() { return env->scalar("SELECT COUNT(*) FROM CLIENTES").toInt(); }

    void expectBusy(DataControl &dc)
    {
        try {
            dc.Update();
            QFAIL("the save must wait for the other user and give up");
        } catch (const DbError &e) {
            QCOMPARE(e.number(), 5L);
            QVERIFY2(e.description().startsWith("Otro usuario está guardando"), qPrintable(e.description()));
        }
    }

    // Checked through the driver's handle and the database itself, not through our own flag alone.
    void verifyNoTransactionOpen(Connection &db)
    {
        QVERIFY(!db.inTransaction());
        QVERIFY(db.autocommit());
        db.execute("BEGIN"); // fails while a transaction is open
        db.execute("ROLLBACK");
    }

    std::unique_ptr<TestEnvironment> env;
};

VARNOQUE_TEST_MAIN(DatabaseFailuresTest)
#include "test_databasefailures.moc"
