// Schema steps: a file of an earlier version upgraded step by step ends up as a new one would be,
// with every row it held, and the triggers write the program's sort keys.
#include <QCryptographicHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include "platform/odbcdsn.h"
#include "platform/sharedconnection.h"
#include "shell/schemaupgrade.h"
#include "support/testenv.h"

namespace {

// A value of a column's declared kind.
QVariant sampleFor(const QString &declaredType)
{
    const QString type = declaredType.toUpper();
    if (type.contains("INT") || type.contains("REAL"))
        return type.contains("INT") ? QVariant(1) : QVariant(1234.5);
    if (type.contains("DATE"))
        return QDateTime(QDate(2024, 5, 6), QTime(10, 30));
    return QStringLiteral("Ñandú").left(type.contains('(') ? type.section('(', 1).section(')', 0, 0).toInt() : 5);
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

QStringList schemaOf(Connection &db)
{
    return QStringList{db.scalar("PRAGMA user_version").toString()}
        + column(db, "SELECT type || ' ' || name || ' ' || tbl_name || ' ' || coalesce(sql, '')"
                     " FROM sqlite_master ORDER BY type, name");
}

} // namespace

class TestSchemaUpgrade : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
    std::vector<std::unique_ptr<Connection>> files;

    // An empty database file (version 0), connected through a data source of its own.
    Connection &newFile(const QString &name)
    {
        const QString path = env->home() + "/" + name + ".mdb";
        QFile empty(path);
        if (!empty.open(QIODevice::WriteOnly) || !OdbcDsn::registerUserDsn(name, path))
            qFatal("cannot make %s", qPrintable(path));
        files.push_back(std::make_unique<Connection>());
        files.back()->open("DSN=" + name);
        return *files.back();
    }

private slots:
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup()
    {
        files.clear();
        env.reset();
    }

    void theFirstStepIsTheSchemaAgenciesHave()
    {
        // Agencies' files carry this schema without a version: a change of it belongs in a new step.
        const QByteArray sql = SchemaSteps::all().value(0).sql.toUtf8();
        QCOMPARE(QCryptographicHash::hash(sql, QCryptographicHash::Sha1).toHex(),
                 QByteArray("00cdcd8498e98836bbb6b4095a87f5b6071c6083"));
    }

    void anUpgradedFileKeepsItsRowsAndMatchesANewOne()
    {
        Connection &fresh = newFile("NUEVA");
        SchemaUpgrade(fresh).upgradeTo(SchemaUpgrade(fresh).latest());
        // The template the first run copies is that same new file.
        QCOMPARE(schemaOf(Conexiones::Conexion()), schemaOf(fresh));
        QCOMPARE(cellsOf(Conexiones::Conexion()), cellsOf(fresh));

        Connection &old = newFile("AGENCIA");
        SchemaUpgrade upgrade(old);
        upgrade.upgradeTo(1);
        fillEveryTable(old);
        const QSet<QString> before = cellsOf(old);
        upgrade.upgradeTo(upgrade.latest());
        QCOMPARE(upgrade.version(), upgrade.latest());
        QCOMPARE(schemaOf(old), schemaOf(fresh));
        QCOMPARE((before - cellsOf(old)).values(), QStringList()); // no row lost
        QCOMPARE((cellsOf(fresh) - cellsOf(old)).values(), QStringList()); // the fixed rows there
    }

    // Employee 3 is nobody again in a file where it was given a login, unless that would lock the office out.
    void nobodyLosesALoginItWasGiven()
    {
        for (const bool onlyAdministrator : {false, true}) {
            Connection &db = newFile(onlyAdministrator ? "SOLO" : "OTRO");
            SchemaUpgrade upgrade(db);
            upgrade.upgradeTo(3); // the file as it was before the step "0004_nobody_employee"
            db.execute("UPDATE EMPLEADOS SET Usuario='juan', Clave='x', Nombre='Juan', Acceso=5 WHERE EmpleadoId=3");
            if (onlyAdministrator)
                db.execute("UPDATE EMPLEADOS SET Acceso=1 WHERE EmpleadoId=1");
            upgrade.upgradeTo(upgrade.latest());
            QCOMPARE(db.scalar("SELECT coalesce(Usuario, Nombre) FROM EMPLEADOS WHERE EmpleadoId=3").toString(),
                     onlyAdministrator ? QStringLiteral("juan") : QStringLiteral("(Nadie)"));
        }
    }
};

VARNOQUE_TEST_MAIN(TestSchemaUpgrade)
#include "test_schemaupgrade.moc"
