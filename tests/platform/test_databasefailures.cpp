#include <QtTest>

#include "platform/bound.h"
#include "platform/connection.h"
#include "platform/datacontrol.h"
#include "platform/dberror.h"
#include "platform/sharedconnection.h"
#include "support/dsnoptions.h"
#include "support/testenv.h"

// A save that the database refuses leaves the session sound: nothing half stored, no transaction left
// open, the input kept, and the next saves stored once each. Known failures read as Spanish advice, and
// neither of two users overwrites or deletes what the other saved after they read it.
class DatabaseFailuresTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;

    void open(DataControl &dc)
    {
        dc.setRecordSource("SELECT * FROM CLIENTES ORDER BY Apellido");
        dc.Refresh();
    }
    int count() { return env->count("CLIENTES"); }
    QString stored(const char *column)
    {
        return env->scalar(QStringLiteral("SELECT %1 FROM CLIENTES WHERE Apellido IN ('Pérez', 'Paz')").arg(column)).toString();
    }

    // The write fails with a description that says this (and with this number, when one is given).
    void expectRefusal(const std::function<void()> &write, const QString &says, long number = 0)
    {
        try {
            write();
            QFAIL("the write must be refused");
        } catch (const DbError &e) {
            QVERIFY2(e.description().contains(says), qPrintable(e.description()));
            if (number)
                QCOMPARE(e.number(), number);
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
        const QString apellido(255, QLatin1Char('x'));
        // Every text as long as its column holds: the row needs pages the disk no longer has.
        for (const char *column : {"Cedula", "Apellido", "Nombre", "Domicilio_calle", "Domicilio_numero",
                                   "Domicilio_Apartamento", "Domicilio_CodigoPostal", "Domicilio_Telefono",
                                   "Domicilio_Telefono2", "EmailPersonal", "Trabajo_calle", "Trabajo_numero",
                                   "Trabajo_Apartamento", "Trabajo_CodigoPostal", "Trabajo_telefono", "Empresa",
                                   "AreaODepto", "Cargo", "Telefono_Movil", "Fax", "OtroTelefono", "EmailTrabajo", "URL"})
            clientes.setValue(QLatin1String(column), apellido);
        expectRefusal([&] { clientes.Update(); }, "está lleno", 13);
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
        const auto save = [&] { clientes.Update(); };

        other.beginTransaction();
        expectRefusal(save, "Otro usuario está guardando", 5);
        other.rollback();
        other.execute("BEGIN");
        other.scalar("SELECT COUNT(*) FROM CLIENTES");
        expectRefusal(save, "Otro usuario está guardando", 5);
        QCOMPARE(other.scalar("SELECT COUNT(*) FROM CLIENTES").toInt(), 0);
        other.execute("ROLLBACK");

        verifyNoTransactionOpen(Conexiones::Conexion());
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
        QTest::addColumn<QString>("backups");
        QTest::addColumn<QString>("says");
        QTest::newRow("locked") << 6L << "" << "Otro usuario está guardando cambios en la base de datos en este momento.\n"
                                              "Espere unos segundos y vuelva a intentarlo.";
        QTest::newRow("read-only or moved") << 1032L << "" << "No se pueden guardar cambios: el archivo de la base de datos es "
            "de solo lectura, o fue movido o eliminado.\n/datos/v.mdb\nVerifique que el archivo esté en esa ubicación y "
            "que se pueda modificar, y vuelva a abrir el programa.";
        QTest::newRow("cannot open") << 14L << "" << "No se puede abrir el archivo de la base de datos:\n/datos/v.mdb\n"
                                                    "Verifique que el archivo y su carpeta existan y que se puedan modificar.";
        QTest::newRow("disk full") << 13L << "" << "El disco donde está la base de datos está lleno: los cambios no se "
                                                  "guardaron.\n/datos/v.mdb\nLibere espacio en ese disco y vuelva a intentarlo.";
        QTest::newRow("damaged") << 11L << "" << "El archivo de la base de datos está dañado:\n/datos/v.mdb\nCierre el programa "
            "y reemplace el archivo por la última copia de seguridad que tenga de él (no hay una carpeta de copias de "
            "seguridad configurada en Opciones).";
        QTest::newRow("not a database") << 26L << "/copias" << "El archivo de la base de datos está dañado:\n/datos/v.mdb\n"
            "Cierre el programa y reemplace el archivo por la copia de seguridad más reciente, que está en la carpeta:\n/copias";
        QTest::newRow("disk error") << 10L << "" << "No se pudo leer o escribir el archivo de la base de datos (error del "
                                                   "disco):\n/datos/v.mdb\nVerifique el disco y vuelva a intentarlo.";
        QTest::newRow("repeated row") << 2067L << "" << "Ya está guardado un registro con esos mismos datos (otro usuario "
                                                       "puede haberlo guardado hace un momento): no se guardó otra vez.";
    }
    void knownFailuresReadAsAdvice()
    {
        QFETCH(long, native);
        QFETCH(QString, backups);
        QFETCH(QString, says);
        DatabaseErrors::setBackupFolder(backups);
        const DbError e = DatabaseErrors::fromDriver(native, "[SQLite]UNIQUE constraint failed", "/datos/v.mdb");
        QCOMPARE(e.description(), says);
        QCOMPARE(e.detail(), QStringLiteral("[SQLite]UNIQUE constraint failed"));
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
        expectRefusal([&] { clientes.Update(); }, "fue movido");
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
        Connection c;
        expectRefusal([&] {
            c.open("DSN=VARNOQUE;usr=admin;pwd=mirabel;");
            c.scalar("SELECT COUNT(*) FROM CLIENTES");
        }, "/respaldos/varnoque");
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
        QVERIFY(c.scalar("SELECT COUNT(*) FROM EMPLEADOS").toInt() > 0); // reading still works
        QVERIFY_THROWS_EXCEPTION(DbError, c.execute("DELETE FROM CLIENTES"));
    }

    // Every connection the program opens writes safely against a power cut, whatever the data source says.
    void everyConnectionSyncsFully_data()
    {
        QTest::addColumn<QString>("connectionString");
        QTest::newRow("editors, short-lived") << "DSN=VARNOQUE;usr=admin;pwd=mirabel;";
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

    // Another desk's change of a column is neither written over nor deleted, whatever the column holds;
    // each save runs on its own, outside any transaction of its caller.
    void aChangeOfAnyKindOfColumnIsNeverOverwritten_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("theirs");
        QTest::addColumn<QString>("typed");
        QTest::newRow("text") << "Texto" << QVariant("de otro") << "mío";
        QTest::newRow("date") << "Fecha" << QVariant(QDate(2024, 3, 5)) << "6/3/2024";
        QTest::newRow("date and time") << "Fecha" << QVariant(QDateTime(QDate(2024, 3, 4), QTime(9, 30))) << "7/3/2024";
        QTest::newRow("whole number") << "Cantidad" << QVariant(8) << "9";
        QTest::newRow("price 5 % higher") << "Precio" << QVariant(105.0) << "110";
    }
    void aChangeOfAnyKindOfColumnIsNeverOverwritten()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, theirs);
        QFETCH(QString, typed);
        env->exec("CREATE TABLE FICHA (Id INTEGER PRIMARY KEY, Texto VARCHAR(20), Fecha DATETIME, Cantidad INTEGER, "
                  "Precio REAL)");
        env->exec("INSERT INTO FICHA VALUES (1, 'leído', '2024-03-04', 7, 100.0)");
        Connection other;
        other.open("DSN=VARNOQUE;usr=admin;pwd=mirabel;");
        DataControl mine, theirsDc;
        theirsDc.setConnection(&other);
        for (DataControl *dc : {&mine, &theirsDc}) {
            dc->setRecordSource("SELECT * FROM FICHA");
            dc->Refresh();
            QCOMPARE(dc->value("Texto").toString(), QStringLiteral("leído")); // shown
        }
        theirsDc.setValue(column, theirs);
        theirsDc.Update();
        const QVariant stored = env->scalar(QStringLiteral("SELECT %1 FROM FICHA").arg(column));

        mine.setValue(column, typed);
        expectRefusal([&] { mine.Update(); },
                      "Otro usuario modificó este registro mientras usted lo tenía en pantalla. Para no perder esos "
                      "cambios, los suyos no se guardaron: siguen en pantalla. Pulse «Cancelar» para ver los datos "
                      "actuales y repita sus cambios.",
                      DbError::RowConflict);
        mine.CancelUpdate();
        expectRefusal([&] { mine.Delete(); },
                      "Otro usuario modificó este registro mientras usted lo tenía en pantalla, y no se eliminó. "
                      "Vuelva a leer el registro para ver los datos actuales antes de eliminarlo.",
                      DbError::RowConflict);
        QCOMPARE(env->scalar(QStringLiteral("SELECT %1 FROM FICHA").arg(column)), stored);
        verifyNoTransactionOpen(Conexiones::Conexion());
    }

    // Two employees on the same client, each through a connection of their own.
    void anotherUsersChangeOrDeletionIsNeverOverwritten()
    {
        env->exec("INSERT INTO CLIENTES (Apellido, Nombre, Cedula) VALUES ('Pérez', 'Ana', '1'), ('Suárez', 'Luis', '2')");
        Connection other;
        other.open("DSN=VARNOQUE;usr=admin;pwd=mirabel;");
        DataControl mine, theirs;
        theirs.setConnection(&other);
        open(mine);
        open(theirs);
        BoundTextBox nombre;
        nombre.bind(&mine, "Nombre");
        const long conflict = DbError::RowConflict;

        theirs.setValue("Nombre", QStringLiteral("Beatriz"));
        theirs.Update();
        nombre.setText("Carla");
        expectRefusal([&] { mine.Update(); }, "Otro usuario modificó este registro", conflict);
        QCOMPARE(stored("Nombre"), QStringLiteral("Beatriz"));
        QVERIFY(nombre.text() == QStringLiteral("Carla") && mine.hasPendingChanges()); // the typed input stays
        QVERIFY(!Conexiones::Conexion().inTransaction());
        // Read again: the other user's name shows, and a new change is stored over it.
        mine.Resync();
        QCOMPARE(nombre.text(), QStringLiteral("Beatriz"));
        nombre.setText("Carla");
        mine.Update();
        QCOMPARE(stored("Nombre"), QStringLiteral("Carla"));
        // Columns the other user did not change are written all the same.
        theirs.setValue("Cedula", QStringLiteral("99"));
        theirs.Update();
        QCOMPARE(stored("Cedula") + stored("Nombre"), QStringLiteral("99Carla"));

        theirs.Delete();
        nombre.setText("Dora");
        expectRefusal([&] { mine.Update(); }, "Otro usuario eliminó este registro mientras usted lo tenía en pantalla: "
                                              "sus cambios no se guardaron.", conflict);
        expectRefusal([&] { mine.Delete(); }, "Otro usuario ya había eliminado este registro.", conflict);
        QCOMPARE(count(), 1);
        mine.Resync(); // read again, the deleted row leaves the list
        QCOMPARE(mine.recordset().RecordCount(), 1);
        QCOMPARE(mine.value("Apellido").toString(), QStringLiteral("Suárez"));
        nombre.unbind();
    }
};

VARNOQUE_TEST_MAIN(DatabaseFailuresTest)
#include "test_databasefailures.moc"
