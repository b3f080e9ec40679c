/*
 * Checks the data environment's named commands against one small agency seeded once in
 * initTestCase: the order rows come back in, the nesting of child levels (empty ones included) and
 * the listing's columns kept apart from the owner's. It then checks the readers a report walks
 * with. CommandSource fetches only the listed columns, one level at a time. ShapeSource only
 * counts rows. LevelReader splits long key lists across statements. Every slot reads the same
 * database, and the last one removes the rows it adds before it ends.
 */
#include <QtTest>

#include "platform/dberror.h"
#include "platform/columnreader.h"
#include "platform/connection.h"
#include "reports/commandsource.h"
#include "reports/levelreader.h"
#include "reports/dataenvironment.h"
#include "reports/shapesource.h"
#include "smallagency.h"
#include "support/testenv.h"

// The commands of the data environment against a small agency: order, empty child levels, the listing's
// and the owner's columns kept apart, and rows read as the report reaches them.
class TestDataEnvironment : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
    // Ids from initTestCase, kept so later slots can compare against the real generated keys.
    QVariant houseC1, ownerA;

    // Takes the named field of each row, in row order, so a QCOMPARE checks both the values and
    // their order.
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
        // A scalar without WHERE works here because CLIENTES holds just this one row at this
        // point.
        ownerA = env->scalar("SELECT ClienteId FROM CLIENTES");
        houseC1 = addListing(*env, "CASAS", 1, "C1", 10, 200000, ownerA);
        // C2 costs 100000 against C1's 200000 and has no promoter, so it should come first with a
        // null PROMOTOR.
        addListing(*env, "CASAS", 1, "C2", 10, 100000, ownerA, QVariant()); // no promoter
        // Gives the house its own Aspira so it differs from the client's, letting the test tell
        // the two columns apart.
        env->exec("UPDATE CASAS SET Aspira='lo de la casa' WHERE InmuebleId=?", {houseC1});
        // Each id appears as both 'S' and 'C', which gives C1 four extras rows.
        env->exec("INSERT INTO CASASCOMODIDADESSERVICIOS (InmuebleId, ComSerId, TipComSer) VALUES "
                  "(?,1,'S'),(?,1,'C'),(?,2,'S'),(?,2,'C')", {houseC1, houseC1, houseC1, houseC1});
    }

    void cleanupTestCase() { env.reset(); }

    void plainCommandsComeInTheirOrder()
    {
        // Origins are expected without regard to case ("anuncio" before "Diario"); zones come in
        // id order 10 to 13.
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
        // Alphabetical order puts Artigas at index 0 and Montevideo at index 2.
        QCOMPARE(column(departments, "Descripcion"), QStringList({"Artigas", "Canelones", "Montevideo"}));
        // A department without zones and a zone without listings give empty levels.
        QCOMPARE(departments.rows().at(0).child("ZonasCasas")->count(), 0);
        // The level is asked for in lower case, so child lookup is expected to ignore case.
        // Montevideo's zones sort as Carrasco, Centro, Pocitos.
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
        // Each "IN (?)" gets as many placeholders as the batch holds, here 3, in every branch of
        // the UNION.
        QCOMPARE(LevelReader::statementFor("SELECT * FROM A WHERE X IN (?) UNION SELECT * FROM B WHERE Y IN (?)", 3),
                 QString("SELECT * FROM A WHERE X IN (?, ?, ?) UNION SELECT * FROM B WHERE Y IN (?, ?, ?)"));

        // A report reads only the columns it prints, the levels below a row when it reaches the row.
        Connection connection;
        connection.open(dteVarnoque::connectionString());
        const QStringList walked{"DepartamentosZonasCasas", "ZonasCasas", "Casas", "CasasComodidadesServicios"};
        // Only "Descripcion" and "Codigo" are requested, which is why the zone rows below lack
        // Precio.
        CommandSource source(*dteVarnoque::command("DepartamentosZonasCasas"), connection, {"Descripcion", "Codigo"},
                             nullptr);
        const Siblings departments = source.top(0);
        QCOMPARE(departments.count, 3);
        // Index 2 of the departments is Montevideo, whose zones are read only now.
        const Siblings zones = source.under(departments, 2, "ZonasCasas");
        QCOMPARE(column(*zones.rows, "Descripcion"), QStringList({"Carrasco", "Centro", "Pocitos"}));
        QVERIFY(!zones.rows->rows().at(0).hasField("Precio"));
        QCOMPARE(column(*source.under(zones, 2, "Casas").rows, "Codigo"), QStringList({"C2", "C1"}));
        // An unknown level reports found as false rather than throwing.
        QVERIFY(!source.under(zones, 2, "NoSuchLevel").found);

        // Read for the shape, the rows are only counted, in the order they print.
        const auto connect = [] {
            auto own = std::make_unique<Connection>();
            own->open(dteVarnoque::connectionString());
            return own;
        };
        // ShapeSource opens its own connections through the factory and walks the levels named in
        // `walked`.
        ShapeSource shape(*dteVarnoque::command("DepartamentosZonasCasas"), connect, walked, nullptr);
        const Siblings shapeZones = shape.under(shape.top(0), 2, "ZonasCasas");
        QCOMPARE(shapeZones.count, 3);
        const Siblings houses = shape.under(shapeZones, 2, "Casas");
        QCOMPARE(houses.count, 2);
        QVERIFY(!houses.rows);
        // C2 sorts first, so index 1 is C1 with its four extras.
        QCOMPARE(shape.under(houses, 1, "CasasComodidadesServicios").count, 4); // C1, the dearer
        QCOMPARE(shape.under(houses, 0, "CasasComodidadesServicios").count, 0);
        QCOMPARE(shape.under(shape.top(0), 0, "ZonasCasas").count, 0); // Artigas
    }

    void longKeyListsAreReadInShares()
    {
        // More parents than one statement takes: every row and every count comes back all the same.
        env->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1300) "
                  "INSERT INTO CASASCOMODIDADESSERVICIOS (InmuebleId, ComSerId, TipComSer) SELECT 100000 + i, 1, 'C' FROM n");
        QVariantList keys;
        for (int i = 1; i <= 1300; ++i)
            keys << 100000 + i;
        keys << houseC1;
        Connection connection;
        connection.open(dteVarnoque::connectionString());
        const CommandLevel &extras = dteVarnoque::command("DepartamentosZonasCasas")->children.at(0).children.at(0).children.at(0);
        LevelReader reader(extras, connection, {"COMSER"});
        // 1300 keys with one row each, plus C1's 4 rows, gives 1304.
        QCOMPARE(reader.rows(keys).count(), 1300 + 4);
        QHash<QString, int> counts; // under every parent at once
        // relationKey gives one form for a key, so houseC1's QVariant and the plain int 101300
        // both find their entries.
        reader.countEvery([&](ColumnReader &row, int rows) { counts.insert(LevelReader::relationKey(row.value(0)), rows); });
        QCOMPARE(counts.size(), 1301);
        QCOMPARE(counts.value(LevelReader::relationKey(houseC1)), 4);
        QCOMPARE(counts.value(LevelReader::relationKey(101300)), 1);
        // Removes the rows added above so the shared database is back to its seeded state.
        env->exec("DELETE FROM CASASCOMODIDADESSERVICIOS WHERE InmuebleId > 100000");
    }
};

VARNOQUE_TEST_MAIN(TestDataEnvironment)
#include "test_dataenvironment.moc"
