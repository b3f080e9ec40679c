// Schema steps: a file of an earlier version upgraded step by step ends up as a new one would be,
// with every row it held; a failing step undoes the whole upgrade; two starts at once upgrade it once.
#include <QCryptographicHash>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QtTest>

#include "platform/odbcdsn.h"
#include "platform/sharedconnection.h"
#include "shell/cqueryreg.h"
#include "shell/frmlogin.h"
#include "shell/principal.h"
#include "shell/schemaupgrade.h"
#include "shell/startup.h"
#include "support/testenv.h"

namespace {

SchemaStep step(int version, const QString &sql, std::function<void(Connection &)> code = {})
{
    return {version, QStringLiteral("%1_prueba").arg(version, 4, 10, QLatin1Char('0')), sql, std::move(code)};
}

// The program's steps and two more of the kinds later work adds: a column that code fills in for the
// rows already there, and a table with a fixed row.
QList<SchemaStep> withLaterSteps()
{
    QList<SchemaStep> steps = SchemaSteps::all();
    const int next = int(steps.size()) + 1;
    steps << step(next, "ALTER TABLE CLIENTES ADD COLUMN ApellidoOrden VARCHAR(255) COLLATE NOCASE;\n"
                        "CREATE INDEX CLIENTES_ApellidoOrden ON CLIENTES (ApellidoOrden);",
                  [](Connection &db) {
                      QSqlQuery q = db.query("SELECT ClienteId, Apellido FROM CLIENTES");
                      while (q.next())
                          db.execute("UPDATE CLIENTES SET ApellidoOrden=? WHERE ClienteId=?",
                                     {q.value(1).toString().toUpper(), q.value(0)});
                  });
    steps << step(next + 1, "CREATE TABLE PRUEBA (PruebaId INTEGER PRIMARY KEY, Texto VARCHAR(20) COLLATE NOCASE);\n"
                            "INSERT INTO PRUEBA VALUES (1, 'fija; con punto y coma');");
    return steps;
}

QVariant sampleFor(const QString &declaredType)
{
    const QString type = declaredType.toUpper();
    if (type.contains("INT"))
        return 1;
    if (type.contains("REAL"))
        return 1234.5;
    if (type.contains("DATE"))
        return QDateTime(QDate(2024, 5, 6), QTime(10, 30));
    const int length = type.section('(', 1).section(')', 0, 0).toInt();
    return QStringLiteral("Ñandú").left(length > 0 ? length : 5);
}

QStringList column(Connection &db, const QString &sql)
{
    QStringList values;
    QSqlQuery q = db.query(sql);
    while (q.next())
        values << q.value(0).toString();
    return values;
}

QStringList tablesOf(Connection &db)
{
    return column(db, "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite%' ORDER BY 1");
}

// One row in every table, each column given a value of its kind (keys are left to the file).
void fillEveryTable(Connection &db)
{
    for (const QString &table : tablesOf(db)) {
        QStringList columns;
        QVariantList values;
        QSqlQuery q = db.query(QStringLiteral("PRAGMA table_info(%1)").arg(table));
        while (q.next()) {
            if (q.value(5).toInt() == 0) {
                columns << q.value(1).toString();
                values << sampleFor(q.value(2).toString());
            }
        }
        db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(table, columns.join(','), QStringList(columns.size(), "?").join(',')),
                   values);
    }
}

// Every stored value as "TABLE#rowid.Column=value", to find what one file holds and another lacks.
QSet<QString> cellsOf(Connection &db)
{
    QSet<QString> cells;
    for (const QString &table : tablesOf(db)) {
        QSqlQuery q = db.query(QStringLiteral("SELECT rowid AS fila_, * FROM %1").arg(table));
        while (q.next())
            for (int i = 1; i < q.record().count(); ++i)
                cells << QStringLiteral("%1#%2.%3=%4")
                             .arg(table, q.value(0).toString(), q.record().fieldName(i),
                                  q.isNull(i) ? QStringLiteral("NULL") : q.value(i).toString());
    }
    return cells;
}

// What `expected` holds and `actual` lacks.
QStringList missing(const QSet<QString> &expected, const QSet<QString> &actual)
{
    QStringList lacking = (expected - actual).values();
    lacking.sort();
    return lacking;
}

QStringList schemaOf(Connection &db)
{
    return QStringList{db.scalar("PRAGMA user_version").toString()}
        + column(db, "SELECT type || ' ' || name || ' ' || tbl_name || ' ' || coalesce(sql, '')"
                     " FROM sqlite_master ORDER BY type, name");
}

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Another computer starting the program on a database: its own data sources and settings in `folder`.
// It starts when `go` appears, gives up at the login, and ends with 0 when it got there without a message.
int anotherStart(const QStringList &arguments)
{
    const QString go = arguments.value(0), database = arguments.value(1), folder = arguments.value(2);
    qputenv("ODBCINI", QFile::encodeName(folder + "/odbc.ini"));
    qputenv("VARNOQUE_REGISTRY_DIR", QFile::encodeName(folder));
    cQueryReg().SetReg(Principal::claveConfiguracion(), "db_path", database, Reg::HKEY_CURRENT_USER);
    auto scripted = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs &dialogs = *scripted;
    Dialogs::install(std::move(scripted));
    dialogs.answerMessage(Msg::Cancel); // a wait that asks the user ends this start as a failure
    Startup::Opciones options;
    options.plantilla = arguments.value(3);
    options.mostrarLogin = [](frmLogin &login) { login.cmdCancel_Click(); };
    std::fputs("listo\n", stdout);
    std::fflush(stdout);
    while (!QFile::exists(go))
        QThread::msleep(1);
    const Startup::Resultado result = Startup::Main(options);
    return result == Startup::Resultado::LoginCancelado && dialogs.calls.isEmpty() ? 0 : 1;
}

} // namespace

class TestSchemaUpgrade : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
    std::vector<std::unique_ptr<Connection>> files;

    // A connection to the file at `path` under a data source of its own.
    Connection &connectTo(const QString &name, const QString &path)
    {
        if (!OdbcDsn::registerUserDsn(name, path))
            qFatal("cannot register %s", qPrintable(path));
        files.push_back(std::make_unique<Connection>());
        files.back()->open("DSN=" + name);
        return *files.back();
    }
    // An empty database file (version 0), connected.
    Connection &newFile(const QString &name)
    {
        const QString path = env->home() + "/" + name + ".mdb";
        QFile empty(path);
        if (!empty.open(QIODevice::WriteOnly))
            qFatal("cannot make %s", qPrintable(path));
        return connectTo(name, path);
    }

private slots:
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup()
    {
        files.clear();
        env.reset();
    }

    void statementsSplitWhereSQLiteEndsThem()
    {
        const QString script = "-- Header; with a ; and a quote's mark\n\n"
                               "CREATE TABLE T (a VARCHAR(5), -- inner; comment\n b INTEGER);\n"
                               "/* block; */ INSERT INTO T VALUES ('x;y', 1);\n"
                               "CREATE TRIGGER T_I AFTER INSERT ON T BEGIN UPDATE T SET b = 2; DELETE FROM T; END;\n"
                               "UPDATE T SET b = 3\n-- trailing comment\n";
        QCOMPARE(sqlStatements(script),
                 (QStringList{"CREATE TABLE T (a VARCHAR(5), -- inner; comment\n b INTEGER);",
                              "INSERT INTO T VALUES ('x;y', 1);",
                              "CREATE TRIGGER T_I AFTER INSERT ON T BEGIN UPDATE T SET b = 2; DELETE FROM T; END;",
                              "UPDATE T SET b = 3\n-- trailing comment"}));
    }

    void theFirstStepIsTheSchemaAgenciesHave()
    {
        // Agencies' files carry this schema without a version: a change of it belongs in a new step.
        const QByteArray sql = SchemaSteps::all().value(0).sql.toUtf8();
        QCOMPARE(QCryptographicHash::hash(sql, QCryptographicHash::Sha1).toHex(),
                 QByteArray("00cdcd8498e98836bbb6b4095a87f5b6071c6083"));
        // Such a file reads as version 1.
        Connection &legacy = newFile("ANTIGUA");
        SchemaUpgrade(legacy).upgradeTo(1);
        legacy.execute("PRAGMA user_version = 0");
        QCOMPARE(SchemaUpgrade(legacy).version(), 1);
    }

    void anUpgradedFileKeepsItsRowsAndMatchesANewOne_data()
    {
        QTest::addColumn<bool>("later");
        QTest::newRow("this program's steps") << false;
        QTest::newRow("with later steps") << true;
    }
    void anUpgradedFileKeepsItsRowsAndMatchesANewOne()
    {
        QFETCH(bool, later);
        const QList<SchemaStep> steps = later ? withLaterSteps() : SchemaSteps::all();
        Connection &fresh = newFile("NUEVA");
        SchemaUpgrade(fresh, steps).upgradeTo(int(steps.size()));
        if (!later) {
            // The template the first run copies is that same new file.
            QCOMPARE(schemaOf(Conexiones::Conexion()), schemaOf(fresh));
            QCOMPARE(cellsOf(Conexiones::Conexion()), cellsOf(fresh));
        }

        Connection &old = newFile("AGENCIA");
        SchemaUpgrade upgrade(old, steps);
        upgrade.upgradeTo(1);
        fillEveryTable(old);
        const QSet<QString> before = cellsOf(old);
        upgrade.upgradeTo(upgrade.latest());

        QCOMPARE(upgrade.version(), upgrade.latest());
        QCOMPARE(schemaOf(old), schemaOf(fresh));
        QCOMPARE(missing(before, cellsOf(old)), QStringList());
        QCOMPARE(missing(cellsOf(fresh), cellsOf(old)), QStringList());
        if (later)
            QCOMPARE(old.scalar("SELECT ApellidoOrden FROM CLIENTES").toString(), QStringLiteral("ÑANDÚ"));
    }

    // Employee 3 is nobody again in a file where it was given a login, unless that would lock the office out.
    void nobodyLosesALoginItWasGiven()
    {
        int nobodyStep = 0;
        for (const SchemaStep &s : SchemaSteps::all())
            if (s.name.endsWith("_nobody_employee"))
                nobodyStep = s.version;
        QVERIFY(nobodyStep > 0);
        for (const bool onlyAdministrator : {false, true}) {
            Connection &db = newFile(onlyAdministrator ? "SOLO" : "OTRO");
            SchemaUpgrade upgrade(db);
            upgrade.upgradeTo(nobodyStep - 1);
            db.execute("UPDATE EMPLEADOS SET Usuario='juan', Clave='x', Nombre='Juan', Acceso=5 WHERE EmpleadoId=3");
            if (onlyAdministrator)
                db.execute("UPDATE EMPLEADOS SET Acceso=1 WHERE EmpleadoId=1");
            upgrade.upgradeTo(upgrade.latest());
            QCOMPARE(db.scalar("SELECT coalesce(Usuario, Nombre) FROM EMPLEADOS WHERE EmpleadoId=3").toString(),
                     onlyAdministrator ? QStringLiteral("juan") : QStringLiteral("(Nadie)"));
        }
    }

    void aFailingStepUndoesTheWholeUpgrade_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("codeFails");
        QTest::newRow("a statement") << "CREATE TABLE MEDIO (x INTEGER);\nINSERT INTO NO_EXISTE VALUES (1);" << false;
        QTest::newRow("its code") << "CREATE TABLE MEDIO (x INTEGER);" << true;
    }
    void aFailingStepUndoesTheWholeUpgrade()
    {
        QFETCH(QString, sql);
        QFETCH(bool, codeFails);
        QList<SchemaStep> steps = withLaterSteps();
        const int failing = int(steps.size()) + 1;
        steps << step(failing, sql, [codeFails](Connection &db) {
            db.execute("INSERT INTO PRUEBA VALUES (2, 'de más')");
            if (codeFails)
                throw std::runtime_error("sin espacio");
        });
        steps << step(failing + 1, "CREATE TABLE DESPUES (x INTEGER);");
        Connection &db = newFile("AGENCIA");
        SchemaUpgrade upgrade(db, steps);
        upgrade.upgradeTo(1);
        fillEveryTable(db);
        const QStringList schema = schemaOf(db);
        const QSet<QString> cells = cellsOf(db);

        try {
            upgrade.upgradeTo(upgrade.latest());
            QFAIL("the upgrade went through");
        } catch (const SchemaStepError &e) {
            QCOMPARE(e.version(), failing);
            QCOMPARE(e.stepName(), steps[failing - 1].name);
            QVERIFY(!e.reason().isEmpty());
        }
        QVERIFY(!db.inTransaction());
        QCOMPARE(schemaOf(db), schema);
        QCOMPARE(cellsOf(db), cells);
    }

    // Two computers start the program on a file of the first schema at the same moment: one upgrades it,
    // the other waits and finds it upgraded; neither says a word. Run a few times, as a race is.
    void twoStartsAtOnceUpgradeTheFileOnce()
    {
        Connection &fresh = newFile("NUEVA");
        SchemaUpgrade(fresh).upgradeTo(SchemaUpgrade(fresh).latest());
        for (int round = 1; round <= 3; ++round) {
            const QString name = QStringLiteral("AGENCIA%1").arg(round);
            const QString path = env->home() + "/" + name + ".mdb";
            Connection &old = newFile(name);
            SchemaUpgrade(old).upgradeTo(1);
            fillEveryTable(old);
            old.close();
            const QByteArray original = contentOf(path);

            const QString go = path + ".ya";
            std::unique_ptr<QProcess> starts[2];
            for (int i = 0; i < 2; ++i) {
                const QString folder = QStringLiteral("%1/equipo%2-%3").arg(env->home()).arg(round).arg(i);
                QVERIFY(QDir().mkpath(folder));
                starts[i] = startOwnProcess({go, path, folder, env->templatePath()});
            }
            for (auto &start : starts)
                QVERIFY(start->waitForReadyRead(60000)); // waiting for the word
            QFile(go).open(QIODevice::WriteOnly);
            for (auto &start : starts) {
                QVERIFY(start->waitForFinished(60000));
                QCOMPARE(start->exitStatus(), QProcess::NormalExit);
                QCOMPARE(start->exitCode(), 0);
            }

            old.open("DSN=" + name);
            QCOMPARE(schemaOf(old), schemaOf(fresh));
            // The copy is of the file as it was, and the only one.
            QCOMPARE(contentOf(env->home() + "/" + name + "-esquema1.mdb"), original);
            QCOMPARE(QDir(env->home()).entryList({name + "*"}, QDir::Files),
                     (QStringList{name + "-esquema1.mdb", name + ".mdb", name + ".mdb.ya"}));
        }
    }
};

VARNOQUE_TEST_MAIN_WITH_PROCESS(TestSchemaUpgrade, anotherStart)
#include "test_schemaupgrade.moc"
