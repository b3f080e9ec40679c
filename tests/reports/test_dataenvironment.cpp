#include <QtTest>

#include "platform/dberror.h"
#include "reports/commandreader.h"
#include "reports/dataenvironment.h"
#include "smallagency.h"
#include "support/testenv.h"

// The commands of the data environment against a small agency: grouping and order at every level,
// empty child levels, columns kept apart, archived listings left out, partners outer-joined, and
// visits related to the listing visited.
class TestDataEnvironment : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
    QVariant houseC1, houseC2, houseBhu, houseNoOwner, aptA1;
    QVariant ownerA, visitor1, visitor2;

    QVariant addListing(const QString &table, int type, const QString &codigo, int zona, double precio,
                        const QVariant &cliente, const QVariant &promotor)
    {
        return ::addListing(*env, table, type, codigo, zona, precio, cliente, promotor);
    }

    QVariant addClient(int codigo, const QString &apellido, const QVariant &origen)
    {
        env->exec(QStringLiteral("INSERT INTO CLIENTES (Codigo, Apellido, Nombre, OrigenId) VALUES (?, ?, 'Ana', ?)"),
                  {codigo, apellido, origen});
        return env->scalar(QStringLiteral("SELECT ClienteId FROM CLIENTES WHERE Codigo=?"), {codigo});
    }

    static QStringList column(const DataRowset &rows, const QString &name)
    {
        QStringList out;
        for (const DataRow &r : rows.rows())
            out << r.value(name).toString();
        return out;
    }

    static const DataRow *rowWhere(const DataRowset &rows, const QString &field, const QString &value)
    {
        for (const DataRow &r : rows.rows())
            if (r.value(field).toString() == value)
                return &r;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnvironment>();
        seedPlaces(*env);

        ownerA = addClient(501, QStringLiteral("Pérez"), 3);
        const QVariant ownerB = addClient(502, QStringLiteral("Gómez"), QVariant()); // no origin
        visitor1 = addClient(601, QStringLiteral("Suárez"), 1);
        visitor2 = addClient(602, QStringLiteral("Rodríguez"), 1);

        houseC1 = addListing("CASAS", 1, "C1", 10, 200000, ownerA, 1);
        houseC2 = addListing("CASAS", 1, "C2", 10, 100000, ownerB, QVariant()); // no promoter
        const QVariant archived = addListing("CASAS", 1, "C3", 10, 50000, ownerA, 1);
        houseBhu = addListing("CASAS", 2, "CB4", 10, 70000, ownerA, 1);
        addListing("CASAS", 7, "C5", 10, 60000, ownerA, 1); // a type of the user's that behaves like houses
        houseNoOwner = addListing("CASAS", 1, "C6", 11, 10, 999, 1); // owner missing
        aptA1 = addListing("APTOS", 3, "A1", 13, 90000, ownerA, 1);
        env->exec("UPDATE CASAS SET Aspira='lo de la casa' WHERE InmuebleId=?", {houseC1});
        env->exec("UPDATE CLIENTES SET Aspira='lo del cliente' WHERE ClienteId=?", {ownerA});
        env->exec("INSERT INTO CASASARCHIVO (InmuebleId, CausArchId) VALUES (?, 1)", {archived});

        env->exec("INSERT INTO CASASCOMODIDADESSERVICIOS (InmuebleId, ComSerId, TipComSer) VALUES "
                  "(?,1,'S'),(?,1,'C'),(?,2,'S'),(?,2,'C')", {houseC1, houseC1, houseC1, houseC1});

        env->exec("INSERT INTO PROPIETARIOS (ClienteId, InmuebleId) VALUES (?, ?), (?, ?)",
                  {ownerA, houseC1, ownerA, aptA1});
        env->exec("INSERT INTO VISTAS (Codigo, InmuebleId, ClienteId, Fec_Vista) VALUES "
                  "('C1', ?, ?, '2026-03-01 00:00:00'), ('C1', ?, ?, '2026-01-15 00:00:00')",
                  {houseC1, visitor1, houseC1, visitor2});
    }

    void cleanupTestCase() { env.reset(); }

    void plainCommandsComeInTheirOrder()
    {
        QCOMPARE(column(dteVarnoque::run("Origenes"), "Descripcion"),
                 QStringList({"anuncio", "Diario", "Radio"}));
        QCOMPARE(column(dteVarnoque::run("Zonas"), "Descripcion"),
                 QStringList({"Pocitos", "Centro", "Las Piedras", "Carrasco"}));
        // EMPLEADOS has no description column; the command still runs, ordered by name.
        const DataRowset employees = dteVarnoque::run("Empleados");
        QVERIFY(employees.count() > 0);
        QStringList names = column(employees, "Nombre");
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        QCOMPARE(names, sorted);
        QVERIFY_THROWS_EXCEPTION(DbError, dteVarnoque::run("NoSuchCommand"));
        for (const QString &name : dteVarnoque::commandNames()) // every text runs as written
            QCOMPARE(dteVarnoque::run(name).name(), name);
    }

    void listingHierarchyGroupsEveryLevel()
    {
        const DataRowset departments = dteVarnoque::run("DepartamentosZonasCasas");
        QCOMPARE(departments.name(), QString("DepartamentosZonasCasas"));
        QCOMPARE(column(departments, "Descripcion"), QStringList({"Artigas", "Canelones", "Montevideo"}));

        // A department without zones and a zone without listings give empty levels.
        QCOMPARE(departments.rows().at(0).child("ZonasCasas")->count(), 0);
        const DataRowset &zones = *departments.rows().at(2).child("zonascasas");
        QCOMPARE(column(zones, "Descripcion"), QStringList({"Carrasco", "Centro", "Pocitos"}));
        QCOMPARE(zones.rows().at(0).child("Casas")->count(), 0);

        // Current houses of type 1 only, cheapest first; the archived one, the bank one and the
        // user-type one are left out, the one without promoter and the one without owner are kept.
        const DataRowset &pocitos = *zones.rows().at(2).child("Casas");
        QCOMPARE(column(pocitos, "Codigo"), QStringList({"C2", "C1"}));
        QCOMPARE(column(*zones.rows().at(1).child("Casas"), "Codigo"), QStringList({"C6"}));
        QVERIFY(pocitos.rows().at(0).value("PROMOTOR").isNull());

        // The listing's columns and the owner's are kept apart.
        const DataRow &c1 = pocitos.rows().at(1);
        QCOMPARE(c1.value("InmuebleId").toLongLong(), houseC1.toLongLong());
        QCOMPARE(c1.value("ClienteId").toLongLong(), ownerA.toLongLong());
        QCOMPARE(c1.value("CLIENTE_CODIGO").toInt(), 501);
        QCOMPARE(c1.value("Aspira").toString(), QString("lo de la casa"));
        QCOMPARE(c1.value("CLIENTE_ASPIRA").toString(), QString("lo del cliente"));
        QCOMPARE(c1.value("Apellido").toString(), QString("Pérez"));
        QCOMPARE(c1.value("ORIGEN").toString(), QString("Diario"));
        QCOMPARE(c1.value("PROMOTOR").toString(), QString("Promo Sur"));

        // Comforts before services, each in description order; a house without any has none.
        const DataRowset &extras = *c1.child("CasasComodidadesServicios");
        QCOMPARE(column(extras, "TipComSer"), QStringList({"C", "C", "S", "S"}));
        QCOMPARE(column(extras, "COMSER"), QStringList({"Calefacción", "Parrillero", "Agua", "Cable"}));
        QCOMPARE(pocitos.rows().at(0).child("CasasComodidadesServicios")->count(), 0);
    }

    void otherListingCommandsTakeTheirOwnTypeAndTable()
    {
        const DataRowset bank = dteVarnoque::run("DepartamentosZonasCasasBHU");
        const DataRow *montevideo = rowWhere(bank, "Descripcion", "Montevideo");
        QVERIFY(montevideo);
        const DataRow *pocitos = rowWhere(*montevideo->child("ZonasCasasBHU"), "Descripcion", "Pocitos");
        QCOMPARE(column(*pocitos->child("CasasBHU"), "Codigo"), QStringList({"CB4"}));

        const DataRowset apts = dteVarnoque::run("DepartamentosZonasAptos");
        montevideo = rowWhere(apts, "Descripcion", "Montevideo");
        const DataRow *carrasco = rowWhere(*montevideo->child("ZonasAptos"), "Descripcion", "Carrasco");
        QCOMPARE(column(*carrasco->child("Aptos"), "Codigo"), QStringList({"A1"}));
        QVERIFY(carrasco->child("Aptos")->rows().at(0).child("AptosComodidadesServicios"));
        QVERIFY(dteVarnoque::run("DepartamentosZonasAptosBHU").rows().at(2).child("ZonasAptosBHU"));
    }

    void childStatementsWidenToTheirBatchOfParents()
    {
        QCOMPARE(CommandReader::statementFor("SELECT * FROM A WHERE X IN (?) UNION SELECT * FROM B WHERE Y IN (?)", 3),
                 QString("SELECT * FROM A WHERE X IN (?, ?, ?) UNION SELECT * FROM B WHERE Y IN (?, ?, ?)"));
        QCOMPARE(CommandReader::statementFor("SELECT * FROM A WHERE X IN (?)", 1), QString("SELECT * FROM A WHERE X IN (?)"));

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

    void visitsStandUnderTheListingVisited()
    {
        const DataRowset clients = dteVarnoque::run("Propietarios_Visitas");
        // The owner of the visited house is there although he visited nothing; the visitors too.
        const DataRow *owner = rowWhere(clients, "ClienteId", ownerA.toString());
        QVERIFY(owner);
        QVERIFY(rowWhere(clients, "ClienteId", visitor1.toString()));

        const DataRowset &listings = *owner->child("Propiedades");
        QCOMPARE(listings.count(), 2);
        const DataRow *c1 = rowWhere(listings, "CODIGO", "C1");
        const DataRow *a1 = rowWhere(listings, "CODIGO", "A1");
        QVERIFY(c1 && a1);
        const DataRowset &visits = *c1->child("Visitas");
        QCOMPARE(column(visits, "ClienteId"), QStringList({visitor2.toString(), visitor1.toString()}));
        QCOMPARE(a1->child("Visitas")->count(), 0);

        // A visitor who owns nothing has an empty listing level.
        QCOMPARE(rowWhere(clients, "ClienteId", visitor2.toString())->child("Propiedades")->count(), 0);
    }
};

VARNOQUE_TEST_MAIN(TestDataEnvironment)
#include "test_dataenvironment.moc"
