// Registering the user data source: where it points, updates, and that a wrong path never creates
// an empty database.
#include <QDir>
#include <QFile>
#include <QtTest>

#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/odbcdsn.h"
#include "support/testenv.h"

class TestOdbcDsn : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;

private slots:
    void init() { env = std::make_unique<TestEnvironment>(false); }
    void cleanup() { env.reset(); }

    void registersInTheSandboxAndUpdates()
    {
        // Folders with blanks and accents, as a documents folder may have; a relative path is stored absolute.
        const QString first = env->home() + QStringLiteral("/Mis Documentos/Año 1/varnoquedb.mdb");
        const QString second = env->home() + QStringLiteral("/rel.mdb");
        for (const QString &path : {first, second}) {
            QDir().mkpath(QFileInfo(path).path());
            QVERIFY(QFile::copy(env->templatePath(), path));
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        }
        QString error;
        QVERIFY2(OdbcDsn::registerUserDsn(QStringLiteral("VARNOQUE_PRUEBA"), first, &error), qPrintable(error));
        QCOMPARE(OdbcDsn::databaseOf(QStringLiteral("VARNOQUE_PRUEBA")), first);
        Connection c;
        c.open(QStringLiteral("DSN=VARNOQUE_PRUEBA;usr=admin;pwd=mirabel;"));
        c.execute(QStringLiteral("INSERT INTO ORIGENES (Descripcion) VALUES ('primera')"));
        c.close();

        const QString before = QDir::currentPath();
        QDir::setCurrent(env->home());
        auto restore = qScopeGuard([&] { QDir::setCurrent(before); });
        QVERIFY(OdbcDsn::registerUserDsn(QStringLiteral("VARNOQUE_PRUEBA"), QStringLiteral("rel.mdb")));
        QCOMPARE(OdbcDsn::databaseOf(QStringLiteral("VARNOQUE_PRUEBA")), second);
        c.open(QStringLiteral("DSN=VARNOQUE_PRUEBA"));
        QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM ORIGENES")).toInt(), 0);
        // In the sandbox's own ini, beside the program's data source, which stays: tests never touch the user's.
        QVERIFY(qEnvironmentVariable("ODBCINI").startsWith(QFileInfo(env->home()).path()));
        QCOMPARE(OdbcDsn::databaseOf(QStringLiteral("VARNOQUE")), env->databasePath());
        QVERIFY(OdbcDsn::databaseOf(QStringLiteral("NO_EXISTE")).isEmpty());
    }

    void missingDatabaseFailsWithoutCreatingIt()
    {
        const QString missing = env->home() + QStringLiteral("/no-esta/varnoquedb.mdb");
        QDir().mkpath(QFileInfo(missing).path());
        QVERIFY(OdbcDsn::registerUserDsn(QStringLiteral("VARNOQUE_PRUEBA"), missing));
        Connection c;
        // Some drivers only notice on first use.
        const auto openAndRead = [&] {
            c.open(QStringLiteral("DSN=VARNOQUE_PRUEBA"));
            c.scalar(QStringLiteral("SELECT count(*) FROM EMPLEADOS"));
        };
        QVERIFY_THROWS_EXCEPTION(DbError, openAndRead());
        QVERIFY(!QFile::exists(missing));
    }
};

VARNOQUE_TEST_MAIN(TestOdbcDsn)
#include "test_odbcdsn.moc"
