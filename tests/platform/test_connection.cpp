#include <QtTest>

#include "platform/conexiones.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/recordset.h"
#include "support/testenv.h"

#include <QSqlQuery>

class ConnectionTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnvironment>();
        env->exec("CREATE TABLE MUESTRA (Id INTEGER PRIMARY KEY AUTOINCREMENT, Texto VARCHAR(50), Fecha DATETIME,"
                  " Importe REAL, Activo INTEGER NOT NULL DEFAULT 0, Cantidad INTEGER)");
    }
    void cleanupTestCase() { env.reset(); }

    void connectionStringsOfEveryCaller_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("dsn");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("shared") << "DSN=VARNOQUE;PWD=mirabel" << "VARNOQUE" << "" << "mirabel";
        QTest::newRow("editors") << "DSN=VARNOQUE;usr=admin;pwd=mirabel;" << "VARNOQUE" << "admin" << "mirabel";
        QTest::newRow("shape") << "PROVIDER=MSDataShape;dsn=VARNOQUE;uid=admin;pwd=mirabel;Data Provider=MSDASQL"
                               << "VARNOQUE" << "admin" << "mirabel";
        QTest::newRow("spaced keys") << " Dsn = VARNOQUE ; User=Admin; Password=x=y" << "VARNOQUE" << "Admin" << "x=y";
    }
    void connectionStringsOfEveryCaller()
    {
        QFETCH(QString, text);
        const ConnectionString cs = ConnectionString::parse(text);
        QFETCH(QString, dsn);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QCOMPARE(cs.dsn, dsn);
        QCOMPARE(cs.user, user);
        QCOMPARE(cs.password, password);
    }

    // Every kind of value the windows store comes back as it went in.
    void valuesRoundTrip()
    {
        Connection c;
        c.open("DSN=VARNOQUE;usr=admin;pwd=mirabel;");
        const QDateTime when(QDate(2023, 2, 28), QTime(17, 45, 12));
        c.execute("INSERT INTO MUESTRA (Texto, Fecha, Importe, Activo, Cantidad) VALUES (?, ?, ?, ?, ?)",
                  {QStringLiteral("Señora Muñoz, Cádiz"), when, 1234.5625, true, qlonglong(3000000000LL)});
        const qint64 id = c.lastInsertId();
        QVERIFY(id > 0);
        const auto read = [&](const char *expr) {
            return c.scalar(QStringLiteral("SELECT %1 FROM MUESTRA WHERE Id = ?").arg(QLatin1String(expr)), {id});
        };
        QCOMPARE(read("Texto").toString(), QStringLiteral("Señora Muñoz, Cádiz"));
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
        QCOMPARE(read("Fecha").toDate(), QDate(2024, 1, 5));
        QVERIFY(read("Texto").isNull());
        QCOMPARE(read("Activo").toInt(), 0);
        // A quote inside a bound value is an ordinary character.
        const QString quoted = QStringLiteral("O'Brien'; DROP TABLE MUESTRA; --");
        c.execute("UPDATE MUESTRA SET Texto = ? WHERE Id = ?", {quoted, id});
        QCOMPARE(read("Texto").toString(), quoted);
        QVERIFY(c.scalar("SELECT Texto FROM MUESTRA WHERE Id = ?", {id + 1000}).isNull());
    }

    void failuresCarryTheProviderError()
    {
        Connection c;
        try {
            c.open("DSN=NOEXISTE;PWD=x");
            QFAIL("opening an unknown data source must fail");
        } catch (const DbError &e) {
            QVERIFY(!e.description().isEmpty());
            QVERIFY(!c.lastErrors().isEmpty());
        }
        QVERIFY(!c.isOpen());
        c.open("DSN=VARNOQUE;PWD=mirabel");
        try {
            c.execute("SELECT * FROM TABLA_QUE_NO_ESTA");
            QFAIL("a missing table must fail");
        } catch (const DbError &e) {
            QVERIFY2(e.description().contains("TABLA_QUE_NO_ESTA"), qPrintable(e.description()));
            QVERIFY(e.number() != 0);
            QCOMPARE(c.lastErrors().size(), 1);
        }
        // The connection stays usable after a failure.
        QCOMPARE(c.scalar("SELECT 1 + 1").toInt(), 2);
        QVERIFY(c.lastErrors().isEmpty());
    }

    void transactionsCommitOrRollBack()
    {
        Connection &c = Conexiones::Conexion();
        const int before = c.scalar("SELECT COUNT(*) FROM MUESTRA").toInt();
        {
            Transaction t(c);
            c.execute("INSERT INTO MUESTRA (Texto) VALUES ('perdido')");
            QVERIFY(c.inTransaction());
        } // no commit: rolled back
        QVERIFY(!c.inTransaction());
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM MUESTRA").toInt(), before);
        {
            Transaction t(c);
            c.execute("INSERT INTO MUESTRA (Texto) VALUES ('guardado')");
            t.commit();
        }
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM MUESTRA").toInt(), before + 1);
        c.beginTransaction();
        QVERIFY_THROWS_EXCEPTION(DbError, c.beginTransaction());
        c.rollback();
    }

    // An open recordset holds no lock and keeps its rows, as they were read, across writes and
    // transactions on either connection.
    void openRecordsetBlocksNobody()
    {
        Connection &shared = Conexiones::Conexion();
        for (int i = 0; i < 5; ++i)
            shared.execute("INSERT INTO MUESTRA (Texto) VALUES (?)", {QStringLiteral("fila %1").arg(i)});
        Recordset rs;
        rs.open(shared, "SELECT * FROM MUESTRA ORDER BY Id");
        const int count = rs.RecordCount();
        const QString first = rs.value("Texto").toString();
        rs.MoveNext();

        Connection other;
        other.open("DSN=VARNOQUE;usr=admin;pwd=mirabel;");
        Transaction t(other);
        other.execute("UPDATE MUESTRA SET Texto = 'otra' WHERE Id = (SELECT MIN(Id) FROM MUESTRA)");
        other.execute("INSERT INTO MUESTRA (Texto) VALUES ('nueva')");
        t.commit();

        shared.beginTransaction();
        shared.execute("INSERT INTO MUESTRA (Texto) VALUES ('propia')");
        shared.commit();

        QCOMPARE(rs.RecordCount(), count);
        QCOMPARE(rs.AbsolutePosition(), 2);
        rs.MoveFirst();
        QCOMPARE(rs.value("Texto").toString(), first);
    }

private:
    std::unique_ptr<TestEnvironment> env;
};

VARNOQUE_TEST_MAIN(ConnectionTest)
#include "test_connection.moc"
