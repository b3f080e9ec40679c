// The template database as the program meets it through the data source: views, the shared listing
// id series, text and value handling, and the fixed rows.
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include "platform/conexiones.h"
#include "platform/dberror.h"
#include "support/testenv.h"

namespace {

Connection &db() { return Conexiones::Conexion(); }

// Columns of the first row of a query, for comparing a whole view row at once.
QVariantList row(const QString &sql, const QVariantList &params = {})
{
    QSqlQuery q = db().query(sql, params);
    QVariantList values;
    if (q.next())
        for (int i = 0; i < q.record().count(); ++i)
            values << q.value(i);
    return values;
}

QList<qint64> column(const QString &sql)
{
    QList<qint64> values;
    QSqlQuery q = db().query(sql);
    while (q.next())
        values << q.value(0).toLongLong();
    return values;
}

int count(const QString &sql, const QVariantList &params = {})
{
    return db().scalar(sql, params).toInt();
}

} // namespace

class TestSchema : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;

    // A listing of table `tabla` through the program's way: allocate the id, then insert with it.
    qint64 addListing(const QString &tabla, int tipo, const QString &codigo, const QVariant &zona = QVariant())
    {
        db().execute("INSERT INTO INMUEBLES (Tabla) VALUES (?)", {tabla});
        const qint64 id = db().scalar("SELECT max(InmuebleId) FROM INMUEBLES").toLongLong();
        db().execute(QStringLiteral("INSERT INTO %1 (InmuebleId, TipoInmId, Codigo, ZonaId, Precio) VALUES (?,?,?,?,?)")
                         .arg(tabla),
                     {id, tipo, codigo, zona, 1000.0 * id});
        return id;
    }

private slots:
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup() { env.reset(); }

    void namesAndTextIgnoreCase()
    {
        db().execute("insert into clientes (Apellido, Nombre) values (?, ?)", {"GOMEZ", "Ana"});
        QCOMPARE(count("SELECT count(*) FROM Clientes WHERE apellido='gomez'"), 1);
        QCOMPARE(count("SELECT count(*) FROM CLIENTES WHERE NOMBRE = ?", {"ANA"}), 1);
        // Joins on text (the currency description) ignore case as well.
        db().execute("INSERT INTO MONEDAS (Descripcion) VALUES ('Dólares')");
        addListing("CASAS", 1, "C1");
        db().execute("UPDATE CASAS SET Moneda='DóLARES'");
        QCOMPARE(count("SELECT count(*) FROM CASAS C JOIN MONEDAS M ON M.Descripcion=C.Moneda"), 1);
    }

    void listingIdsFormOneSeriesNeverReused()
    {
        const qint64 casa = addListing("CASAS", 1, "C1");
        // Table names in any case, as the program writes them.
        const qint64 apto = addListing("aptos", 3, "A2");
        // A plain insert without an id, and one that names an id of another table, still get fresh ids.
        db().execute("INSERT INTO LOCALES (TipoInmId, Codigo) VALUES (5, 'L')");
        db().execute("INSERT INTO TERRENOS (InmuebleId, TipoInmId, Codigo) VALUES (?, 6, 'T')", {casa});
        QSet<qint64> ids{casa, apto, db().scalar("SELECT InmuebleId FROM LOCALES").toLongLong(),
                         db().scalar("SELECT InmuebleId FROM TERRENOS").toLongLong()};
        QCOMPARE(ids.size(), 4);

        // Deleting the newest row of a table does not free its id, whichever way the next row comes:
        // a plain insert would naturally take max+1, the deleted id.
        const qint64 alto = addListing("TERRENOS", 6, "T3");
        ids << alto;
        db().execute("DELETE FROM TERRENOS WHERE InmuebleId=?", {alto});
        db().execute("INSERT INTO TERRENOS (TipoInmId, Codigo) VALUES (6, 'T4')");
        const qint64 plain = db().scalar("SELECT InmuebleId FROM TERRENOS WHERE Codigo='T4'").toLongLong();
        QVERIFY(!ids.contains(plain));
        ids << plain;
        db().execute("DELETE FROM TERRENOS WHERE InmuebleId=?", {plain});
        QVERIFY(!ids.contains(addListing("TERRENOS", 6, "T5")));
        // Explicitly inserting a deleted listing's id again gets a fresh one instead.
        db().execute("INSERT INTO TERRENOS (InmuebleId, Codigo) VALUES (?, 'T6')", {alto});
        QCOMPARE(count("SELECT count(*) FROM TERRENOS WHERE InmuebleId=?", {alto}), 0);

        // An id cannot be moved onto one the series did not give to this table.
        QVERIFY_THROWS_EXCEPTION(DbError, db().execute("UPDATE CASAS SET InmuebleId=? WHERE InmuebleId=?", {apto, casa}));
        // Rewriting a row with its own id (as a data control does) is fine.
        QCOMPARE(db().execute("UPDATE CASAS SET InmuebleId=?, Codigo='C9' WHERE InmuebleId=?", {casa, casa}), 1);
    }

    void columnsKeepTheirKinds()
    {
        // Yes/no columns hold 0 or 1, 0 by default.
        db().execute("INSERT INTO VISTAS (Codigo) VALUES ('C1')");
        QCOMPARE(db().scalar("SELECT Compra FROM VISTAS").toInt(), 0);
        db().execute("UPDATE VISTAS SET Compra=?", {true});
        QCOMPARE(count("SELECT count(*) FROM VISTAS WHERE COMPRA=TRUE"), 1);
        QVERIFY_THROWS_EXCEPTION(DbError, db().execute("UPDATE VISTAS SET Compra=NULL"));
        QVERIFY_THROWS_EXCEPTION(DbError, db().execute("UPDATE VISTAS SET Compra=2"));

        // The bank instalment compares as a number, as the listing search does.
        const qint64 id = addListing("APTOS", 4, "AB1");
        db().execute("INSERT INTO BHU (InmuebleId, Cuota) VALUES (?, ?)", {id, "1500"});
        QCOMPARE(count("SELECT count(*) FROM BHU WHERE CUOTA<=?", {900.5}), 0);
        QCOMPARE(count("SELECT count(*) FROM BHU WHERE CUOTA<=2000"), 1);
    }

    void ownedListingsShowFromEveryTable()
    {
        db().execute("INSERT INTO DEPARTAMENTOS (Descripcion) VALUES ('Montevideo')");
        db().execute("INSERT INTO ZONAS (Descripcion, DepartamentoId) VALUES ('Pocitos', 1)");
        db().execute("INSERT INTO CLIENTES (Apellido) VALUES ('Pérez')");
        QList<qint64> ids;
        for (const auto &l : QList<QPair<QString, int>>{{"CASAS", 2}, {"APTOS", 3}, {"LOCALES", 5}, {"TERRENOS", 6}}) {
            // The land has no zone: it must still show, with empty department and zone.
            const QVariant zona = l.first == QLatin1String("TERRENOS") ? QVariant() : QVariant(1);
            ids << addListing(l.first, l.second, l.first.left(1) + QString::number(ids.size()), zona);
            db().execute("INSERT INTO PROPIETARIOS (CLIENTEID, INMUEBLEID) VALUES (1, ?)", {ids.last()});
        }
        addListing("CASAS", 1, "Csin dueño", 1);

        QCOMPARE(column("SELECT INMUEBLEID FROM CONPROPIEDADES WHERE CLIENTEID=1 ORDER BY 1"), ids);
        QCOMPARE(row("SELECT CODIGO, TIPO, DEPARTAMENTO, ZONA, PRECIO FROM CONPROPIEDADES WHERE INMUEBLEID=?", {ids[1]}),
                 (QVariantList{"A1", "Apartamento", "Montevideo", "Pocitos", 1000.0 * ids[1]}));
        const QVariantList land = row("SELECT TIPO, DEPARTAMENTO, ZONA FROM CONPROPIEDADES WHERE INMUEBLEID=?", {ids[3]});
        QCOMPARE(land.value(0).toString(), QStringLiteral("Terreno"));
        QVERIFY(land.value(1).isNull() && land.value(2).isNull());
    }

    void statisticsViewsCountTheRightRows()
    {
        db().execute("INSERT INTO DEPARTAMENTOS (Descripcion) VALUES ('Canelones')");
        db().execute("INSERT INTO ZONAS (Descripcion, DepartamentoId) VALUES ('Atlántida', 1)");
        db().execute("INSERT INTO TIPONEG (Descripcion) VALUES ('Venta')");
        const qint64 vigente = addListing("LOCALES", 5, "L1", 1);
        const qint64 archivado = addListing("CASAS", 1, "C2", 1);
        db().execute("UPDATE LOCALES SET TipoNegId=1, Ing_User=1");
        db().execute("INSERT INTO CASASARCHIVO (InmuebleId, CausArchId) VALUES (?, 1)", {archivado});
        // A stray archive row without a listing id must not hide every listing.
        db().execute("INSERT INTO APTOSARCHIVO (CausArchId) VALUES (1)");
        addListing("APTOS", 3, "A3", 1);

        QCOMPARE(count("SELECT count(*) FROM ESTDEPTOZONA"), 2);
        QCOMPARE(count("SELECT count(*) FROM ESTDEPTOZONA WHERE INMUEBLEID=?", {archivado}), 0);
        QCOMPARE(row("SELECT DEPTO, ZONA FROM ESTDEPTOZONA WHERE INMUEBLEID=?", {vigente}),
                 (QVariantList{"Canelones", "Atlántida"}));
        QCOMPARE(row("SELECT INMUEBLE, NEGOCIO FROM ESTNEGINM WHERE INMUEBLEID=?", {vigente}), (QVariantList{"Local", "Venta"}));
        QCOMPARE(row("SELECT INMUEBLE, USUARIO FROM ESTVENUSU WHERE INMUEBLEID=?", {vigente}), (QVariantList{"Local", "Admin"}));
        QCOMPARE(count("SELECT count(*) FROM ESTNEGINM"), 3);

        db().execute("INSERT INTO ORIGENES (Descripcion) VALUES ('Prensa')");
        db().execute("INSERT INTO CLIENTES (OrigenId, FechaIngreso) VALUES (1, ?)", {QDateTime(QDate(2023, 3, 7), QTime(10, 30))});
        QCOMPARE(row("SELECT MES, ORIGEN FROM ESTCLIMESORIG"), (QVariantList{"2023-03", "Prensa"}));
    }

    void fixedRows()
    {
        // The login looks the user up by name and compares the encoded password.
        QCOMPARE(row("SELECT EmpleadoId, Clave, Acceso FROM EMPLEADOS WHERE Usuario=?", {"admin"}),
                 (QVariantList{1, "benjo", 5}));
        // Row 3 is "nobody" of a listing's inspection and no way in; employees added later never take it.
        const QVariantList nadie = row("SELECT Usuario, Clave, Nombre FROM EMPLEADOS WHERE EmpleadoId=3");
        QVERIFY(nadie.value(0).isNull() && nadie.value(1).isNull());
        QCOMPARE(nadie.value(2).toString(), QStringLiteral("(Nadie)"));
        db().execute("INSERT INTO EMPLEADOS (Usuario, Nombre) VALUES ('ana', 'Ana')");
        QCOMPARE(count("SELECT EmpleadoId FROM EMPLEADOS WHERE Usuario='ana'"), 4);
    }
};

VARNOQUE_TEST_MAIN(TestSchema)
#include "test_schema.moc"
