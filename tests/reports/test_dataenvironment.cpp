#include <QtTest>

#include "platform/dberror.h"
#include "reports/commandreader.h"
#include "reports/dataenvironment.h"
#include "smallagency.h"
#include "support/testenv.h"

// The commands of the data environment against a small agency: order, empty child levels, the listing's
// and the owner's columns kept apart, and rows read as the report reaches them.
class TestDataEnvironment : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
    QVariant houseC1, ownerA;

    static QStringList column(const DataRowset &rows, const QString &name)
    {
        QStringList out;
        for (const DataRow &r : rows.rows())
            out << r.value(name).toString();
        return out;
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnvironment>();
        seedPlaces(*env);
        env->exec("INSERT INTO CLIENTES (Codigo, Apellido, Nombre, OrigenId, Aspira) VALUES (501, 'Pérez', 'Ana', 3, 'lo del cliente')");
        ownerA = env->scalar("SELECT ClienteId FROM CLIENTES");
        houseC1 = addListing(*env, "CASAS", 1, "C1", 10, 200000, ownerA);
        addListing(*env, "CASAS", 1, "C2", 10, 100000, ownerA, QVariant()); // no promoter
        env->exec("UPDATE CASAS SET Aspira='lo de la casa' WHERE InmuebleId=?", {houseC1});
        env->exec("INSERT INTO CASASCOMODIDADESSERVICIOS (InmuebleId, ComSerId, TipComSer) VALUES "
                  "(?,1,'S'),(?,1,'C'),(?,2,'S'),(?,2,'C')", {houseC1, houseC1, houseC1, houseC1});
    }

    void cleanupTestCase() { env.reset(); }

    void plainCommandsComeInTheirOrder()
    {
        QCOMPARE(column(dteVarnoque::run("Origenes"), "Descripcion"), QStringList({"anuncio", "Diario", "Radio"}));
        QCOMPARE(column(dteVarnoque::run("Zonas"), "Descripcion"),
                 QStringList({"Pocitos", "Centro", "Las Piedras", "Carrasco"}));
        QVERIFY_THROWS_EXCEPTION(DbError, dteVarnoque::run("NoSuchCommand"));
        for (const QString &name : dteVarnoque::commandNames()) // every text runs as written
            QCOMPARE(dteVarnoque::run(name).name(), name);
    }

    void listingHierarchyKeepsEveryLevelAndColumn()
    {
        const DataRowset departments = dteVarnoque::run("DepartamentosZonasCasas");
        QCOMPARE(column(departments, "Descripcion"), QStringList({"Artigas", "Canelones", "Montevideo"}));
        // A department without zones and a zone without listings give empty levels.
        QCOMPARE(departments.rows().at(0).child("ZonasCasas")->count(), 0);
        const DataRowset &zones = *departments.rows().at(2).child("zonascasas");
        QCOMPARE(zones.rows().at(0).child("Casas")->count(), 0);
        const DataRowset &pocitos = *zones.rows().at(2).child("Casas");
        QCOMPARE(column(pocitos, "Codigo"), QStringList({"C2", "C1"}));
        QVERIFY(pocitos.rows().at(0).value("PROMOTOR").isNull());

        // The listing's columns and the owner's are kept apart.
        const DataRow &c1 = pocitos.rows().at(1);
        QCOMPARE(c1.value("InmuebleId").toLongLong(), houseC1.toLongLong());
        QCOMPARE(c1.value("ClienteId").toLongLong(), ownerA.toLongLong());
        QCOMPARE(c1.value("CLIENTE_CODIGO").toInt(), 501);
        QCOMPARE(c1.value("Aspira").toString(), QString("lo de la casa"));
        QCOMPARE(c1.value("CLIENTE_ASPIRA").toString(), QString("lo del cliente"));
        QCOMPARE(c1.value("ORIGEN").toString(), QString("Diario"));
        QCOMPARE(c1.value("PROMOTOR").toString(), QString("Promo Sur"));
        QCOMPARE(column(*c1.child("CasasComodidadesServicios"), "COMSER"),
                 QStringList({"Calefacción", "Parrillero", "Agua", "Cable"}));
    }

    void childStatementsWidenToTheirBatchOfParents()
    {
        QCOMPARE(CommandReader::statementFor("SELECT * FROM A WHERE X IN (?) UNION SELECT * FROM B WHERE Y IN (?)", 3),
                 QString("SELECT * FROM A WHERE X IN (?, ?, ?) UNION SELECT * FROM B WHERE Y IN (?, ?, ?)"));

        // Rows are read as they are asked for: the command's own at once, the levels below a row when
        // the row is reached (with the rows of its level that follow it).
        CommandReader reader(*dteVarnoque::command("DepartamentosZonasCasas"), {"Descripcion", "Codigo"});
        const DataRowset &departments = reader.rows();
        QCOMPARE(departments.count(), 3);
        QVERIFY(departments.rows().at(2).children().isEmpty());
        reader.readChildren(departments.rows().at(0), departments.name());
        QVERIFY(departments.rows().at(0).child("ZonasCasas"));
        reader.readChildren(departments.rows().at(2), departments.name());
        const DataRowset &zones = *departments.rows().at(2).child("ZonasCasas");
        QCOMPARE(column(zones, "Descripcion"), QStringList({"Carrasco", "Centro", "Pocitos"}));
        QVERIFY(!zones.rows().at(0).hasField("Precio")); // only the columns asked for
        reader.readAll();
        QCOMPARE(column(*zones.rows().at(2).child("Casas"), "Codigo"), QStringList({"C2", "C1"}));
    }
};

VARNOQUE_TEST_MAIN(TestDataEnvironment)
#include "test_dataenvironment.moc"
