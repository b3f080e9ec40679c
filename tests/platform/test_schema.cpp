// The template database as the program meets it through the data source: tables, columns, views,
// the shared listing id series, text and value handling, and the fixed rows.
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include "platform/conexiones.h"
#include "platform/dberror.h"
#include "support/testenv.h"

namespace {

Connection &db() { return Conexiones::Conexion(); }

QStringList columnsOf(const QString &table)
{
    QStringList names;
    QSqlQuery q = db().query(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    while (q.next())
        names << q.value(1).toString().toUpper();
    return names;
}

QStringList upper(QStringList names)
{
    for (QString &n : names)
        n = n.toUpper();
    return names;
}

QStringList words(const char *text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Columns of one row of a query, for comparing a whole view row at once.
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

const char *const kListingCommon =
    "InmuebleId TipoInmId Codigo Padron Proximo Direccion_calle Direccion_numero Orientacion ZonaId Precio "
    "Moneda TipoNegId ClienteId Aspira PromotorId Vista_Por Vista_Fec Ing_Fec Ing_User Fec_Update Foto "
    "Comentario MtsFrente Mts_total Frente Interior Esquina";
const char *const kDwelling =
    "Escalera ContraFrente Pb Fondo Patio Jardin Construido Antiguedad Dormitorios Banios Garajes Cochera "
    "Comodidades Servicios";
const char *const kArchive = "InmuebleId CausArchId Arch_Fec EmpleadoId Usuario";

} // namespace

class TestSchema : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;

    // A listing of table `tabla` through the program's way: allocate the id, then insert with it.
    qint64 addListing(const QString &tabla, int tipo, const QString &codigo, const QVariant &zona = QVariant())
    {
        db().execute(QStringLiteral("INSERT INTO INMUEBLES (Tabla) VALUES (?)"), {tabla});
        const qint64 id = db().scalar(QStringLiteral("SELECT max(InmuebleId) FROM INMUEBLES")).toLongLong();
        db().execute(QStringLiteral("INSERT INTO %1 (InmuebleId, TipoInmId, Codigo, ZonaId, Precio) VALUES (?,?,?,?,?)")
                         .arg(tabla),
                     {id, tipo, codigo, zona, 1000.0 * id});
        return id;
    }

private slots:
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup() { env.reset(); }

    void everyTableHasExactlyItsColumns_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        const QString ref = QStringLiteral("Descripcion");
        auto add = [](const char *table, const QStringList &cols) { QTest::newRow(table) << table << cols; };
        add("ORIGENES", {"OrigenId", ref});
        add("COMODIDADES", {"ComodidadId", ref});
        add("TIPOINM", {"TipoInmId", ref, "IgualQue"});
        add("CAUSARCH", {"CausArchId", ref});
        add("DEPARTAMENTOS", {"DepartamentoId", ref});
        add("MONEDAS", {"MonId", ref});
        add("COMPETENCIAS", QStringList{"CompetenciaId", ref} + words("Telefono1 Telefono2 Telefono3 Telefono4 Telefono5"));
        add("ZONAS", {"ZonaId", ref, "DepartamentoId"});
        add("SERVICIOS", {"ServicioId", ref});
        add("TIPONEG", {"TipoNegId", ref});
        add("PROMOTORES", {"PromotorId", ref});
        add("EMPLEADOS", words("EmpleadoId Usuario Clave Nombre Acceso"));
        add("ACCESOS", words("AccesoId Descripcion"));
        add("CLIENTES", words("ClienteId Codigo Cedula Apellido Nombre Domicilio_calle Domicilio_numero "
                              "Domicilio_Apartamento Domicilio_CodigoPostal Domicilio_Telefono Domicilio_Telefono2 "
                              "EmailPersonal Trabajo_calle Trabajo_numero Trabajo_Apartamento Trabajo_CodigoPostal "
                              "Trabajo_telefono Trabajo_Interno Empresa AreaODepto Cargo Telefono_Movil Fax "
                              "OtroTelefono EmailTrabajo URL OrigenId EmpleadoId Prioridad FechaIngreso "
                              "FechaUltimoContacto Aspira"));
        add("INTERESADOS", words("ClienteId TipoInmId TipoNegId Moneda Precio1 Precio2 Frente Escalera Interior "
                                 "ContraFrente Pb Esquina Ascensor PHouse UnAmbiente Duplex Dormitorios Banios "
                                 "Garajes Cochera"));
        add("BUSCAZONAS", words("ZonaId ClienteId"));
        add("BUSCACOMODIDADES", words("ClienteId ComodidadId"));
        add("BUSCASERVICIOS", words("ClienteId ServicioId"));
        add("CASAS", words(kListingCommon) + words(kDwelling));
        add("APTOS", words(kListingCommon) + words(kDwelling)
                         + words("Edificio Piso Apartamento Ascensor PHouse UnAmbiente Duplex Oficina"));
        add("LOCALES", words(kListingCommon) + words("Comodidades Servicios Galeria"));
        add("TERRENOS", words(kListingCommon));
        add("BHU", words("InmuebleId NPropuesta Serie Numero Saldos Cuota Plazo Categoria Clase Colgamento Moneda"));
        for (const char *t : {"CASASARCHIVO", "APTOSARCHIVO", "LOCALESARCHIVO", "TERRENOSARCHIVO"})
            add(t, words(kArchive));
        for (const char *t : {"CASASCOMODIDADESSERVICIOS", "APTOSCOMODIDADESSERVICIOS"})
            add(t, words("InmuebleId ComSerId TipComSer"));
        add("INMUEBLESCOMODIDADES", {"InmuebleId"});
        add("INMUEBLESSERVICIOS", {"InmuebleId"});
        add("PROPIETARIOS", words("ClienteId InmuebleId"));
        add("VISTAS", words("VistaId Codigo InmuebleId ClienteId Fec_Vista Opinion Compra EmpleadoId"));
        add("CONPROPIEDADES", words("CLIENTEID CODIGO TIPO DEPARTAMENTO ZONA PRECIO INMUEBLEID"));
        add("ESTNEGINM", words("INMUEBLE NEGOCIO INMUEBLEID"));
        add("ESTVENUSU", words("INMUEBLE USUARIO INMUEBLEID"));
        add("ESTDEPTOZONA", words("DEPTO ZONA INMUEBLEID"));
        add("ESTCLIMESORIG", words("MES ORIGEN CLIENTEID"));
    }
    void everyTableHasExactlyItsColumns()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        QStringList actual = columnsOf(table);
        QStringList expected = upper(columns);
        actual.sort();
        expected.sort();
        QCOMPARE(actual, expected);
    }

    void namesAndTextIgnoreCase()
    {
        db().execute(QStringLiteral("insert into clientes (Apellido, Nombre) values (?, ?)"),
                     {QStringLiteral("GOMEZ"), QStringLiteral("Ana")});
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM Clientes WHERE apellido='gomez'")).toInt(), 1);
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM CLIENTES WHERE NOMBRE = ?"), {QStringLiteral("ANA")})
                     .toInt(), 1);
        // Joins on text (the currency description) ignore case as well.
        db().execute(QStringLiteral("INSERT INTO MONEDAS (Descripcion) VALUES ('Dólares')"));
        addListing(QStringLiteral("CASAS"), 1, QStringLiteral("C1"));
        db().execute(QStringLiteral("UPDATE CASAS SET Moneda='DóLARES'"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM CASAS C JOIN MONEDAS M ON M.Descripcion=C.Moneda"))
                     .toInt(), 1);
    }

    void listingIdsFormOneSeriesNeverReused()
    {
        const qint64 casa = addListing(QStringLiteral("CASAS"), 1, QStringLiteral("C1"));
        // Table names in any case, as the program writes them.
        const qint64 apto = addListing(QStringLiteral("aptos"), 3, QStringLiteral("A2"));
        // A plain insert without an id, and one that names an id of another table, still get fresh ids.
        db().execute(QStringLiteral("INSERT INTO LOCALES (TipoInmId, Codigo) VALUES (5, 'L')"));
        db().execute(QStringLiteral("INSERT INTO TERRENOS (InmuebleId, TipoInmId, Codigo) VALUES (?, 6, 'T')"), {casa});
        const qint64 local = db().scalar(QStringLiteral("SELECT InmuebleId FROM LOCALES")).toLongLong();
        const qint64 terreno = db().scalar(QStringLiteral("SELECT InmuebleId FROM TERRENOS")).toLongLong();
        QSet<qint64> ids{casa, apto, local, terreno};
        QCOMPARE(ids.size(), 4);
        QVERIFY(terreno != casa);

        // Deleting the newest row of a table does not free its id, whichever way the next row comes:
        // a plain insert would naturally take max+1, the deleted id.
        const qint64 bajo = addListing(QStringLiteral("TERRENOS"), 6, QStringLiteral("T2"));
        const qint64 alto = addListing(QStringLiteral("TERRENOS"), 6, QStringLiteral("T3"));
        QCOMPARE(alto, bajo + 1);
        ids << bajo << alto;
        db().execute(QStringLiteral("DELETE FROM TERRENOS WHERE InmuebleId=?"), {alto});
        db().execute(QStringLiteral("INSERT INTO TERRENOS (TipoInmId, Codigo) VALUES (6, 'T4')"));
        const qint64 plain = db().scalar(QStringLiteral("SELECT InmuebleId FROM TERRENOS WHERE Codigo='T4'")).toLongLong();
        QVERIFY(!ids.contains(plain));
        ids << plain;
        db().execute(QStringLiteral("DELETE FROM TERRENOS WHERE InmuebleId=?"), {plain});
        const qint64 allocated = addListing(QStringLiteral("TERRENOS"), 6, QStringLiteral("T5"));
        QVERIFY(!ids.contains(allocated));
        // Explicitly inserting a deleted listing's id again gets a fresh one instead.
        db().execute(QStringLiteral("INSERT INTO TERRENOS (InmuebleId, Codigo) VALUES (?, 'T6')"), {alto});
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM TERRENOS WHERE InmuebleId=?"), {alto}).toInt(), 0);

        // An id cannot be moved onto one the series did not give to this table.
        QVERIFY_THROWS_EXCEPTION(DbError, db().execute(QStringLiteral("UPDATE CASAS SET InmuebleId=? WHERE InmuebleId=?"),
                                                       {apto, casa}));
        // Rewriting a row with its own id (as a data control does) is fine.
        QCOMPARE(db().execute(QStringLiteral("UPDATE CASAS SET InmuebleId=?, Codigo='C9' WHERE InmuebleId=?"),
                              {casa, casa}), 1);
        QCOMPARE(db().scalar(QStringLiteral("SELECT max(InmuebleId) FROM CASAS")).toLongLong(), casa);
    }

    void yesNoColumnsAreZeroOrOne()
    {
        db().execute(QStringLiteral("INSERT INTO VISTAS (Codigo) VALUES ('C1')"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT Compra FROM VISTAS")).toInt(), 0);
        db().execute(QStringLiteral("UPDATE VISTAS SET Compra=?"), {true});
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM VISTAS WHERE Compra=1")).toInt(), 1);
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM VISTAS WHERE COMPRA=TRUE")).toInt(), 1);
        QVERIFY_THROWS_EXCEPTION(DbError, db().execute(QStringLiteral("UPDATE VISTAS SET Compra=NULL")));
        QVERIFY_THROWS_EXCEPTION(DbError, db().execute(QStringLiteral("UPDATE VISTAS SET Compra=2")));
    }

    void valuesRoundTripThroughTheDataSource()
    {
        const QString text = QStringLiteral("Señora Muñoz, Cádiz");
        const QDate ingreso(2024, 2, 29);
        const QDateTime contacto(QDate(2024, 12, 31), QTime(23, 59, 58));
        db().execute(QStringLiteral("INSERT INTO CLIENTES (Apellido, FechaIngreso, FechaUltimoContacto) VALUES (?,?,?)"),
                     {text, ingreso, contacto});
        const QVariantList r = row(QStringLiteral("SELECT Apellido, FechaIngreso, FechaUltimoContacto FROM CLIENTES"));
        QCOMPARE(r.value(0).toString(), text);
        QCOMPARE(r.value(1).toDate(), ingreso);
        QCOMPARE(r.value(2).toDateTime(), contacto);

        const double precio = 1234567.89;
        const qint64 id = addListing(QStringLiteral("APTOS"), 4, QStringLiteral("AB1"));
        db().execute(QStringLiteral("UPDATE APTOS SET Precio=?, Ascensor=?, Comentario=? WHERE InmuebleId=?"),
                     {precio, true, text, id});
        const QVariantList a = row(QStringLiteral("SELECT Precio, Ascensor, Duplex, Comentario FROM APTOS"));
        QCOMPARE(a.value(0).toDouble(), precio);
        QCOMPARE(a.value(1).toInt(), 1);
        QCOMPARE(a.value(2).toInt(), 0);
        QCOMPARE(a.value(3).toString(), text);
        // Numeric comparison of the bank instalment, as the listing search does.
        db().execute(QStringLiteral("INSERT INTO BHU (InmuebleId, Cuota) VALUES (?, ?)"), {id, QStringLiteral("1500")});
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM BHU WHERE CUOTA<=?"), {900.5}).toInt(), 0);
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM BHU WHERE CUOTA<=2000")).toInt(), 1);
    }

    void ownedListingsShowFromEveryTable()
    {
        db().execute(QStringLiteral("INSERT INTO DEPARTAMENTOS (Descripcion) VALUES ('Montevideo')"));
        db().execute(QStringLiteral("INSERT INTO ZONAS (Descripcion, DepartamentoId) VALUES ('Pocitos', 1)"));
        db().execute(QStringLiteral("INSERT INTO CLIENTES (Apellido) VALUES ('Pérez')"));
        const QList<QPair<QString, int>> listings{{"CASAS", 2}, {"APTOS", 3}, {"LOCALES", 5}, {"TERRENOS", 6}};
        QList<qint64> ids;
        for (const auto &l : listings) {
            // The land has no zone: it must still show, with empty department and zone.
            const QVariant zona = l.first == QLatin1String("TERRENOS") ? QVariant() : QVariant(1);
            ids << addListing(l.first, l.second, l.first.left(1) + QString::number(ids.size()), zona);
            db().execute(QStringLiteral("INSERT INTO PROPIETARIOS (CLIENTEID, INMUEBLEID) VALUES (1, ?)"), {ids.last()});
        }
        addListing(QStringLiteral("CASAS"), 1, QStringLiteral("Csin dueño"), 1);

        QCOMPARE(column(QStringLiteral("SELECT INMUEBLEID FROM CONPROPIEDADES WHERE CLIENTEID=1 ORDER BY INMUEBLEID")),
                 ids);
        QCOMPARE(row(QStringLiteral("SELECT CODIGO, TIPO, DEPARTAMENTO, ZONA, PRECIO FROM CONPROPIEDADES WHERE INMUEBLEID=?"),
                     {ids[1]}),
                 (QVariantList{QStringLiteral("A1"), QStringLiteral("Apartamento"), QStringLiteral("Montevideo"),
                               QStringLiteral("Pocitos"), 1000.0 * ids[1]}));
        const QVariantList land = row(QStringLiteral("SELECT TIPO, DEPARTAMENTO, ZONA FROM CONPROPIEDADES WHERE INMUEBLEID=?"),
                                      {ids[3]});
        QCOMPARE(land.value(0).toString(), QStringLiteral("Terreno"));
        QVERIFY(land.value(1).isNull() && land.value(2).isNull());
    }

    void statisticsViewsCountTheRightRows()
    {
        db().execute(QStringLiteral("INSERT INTO DEPARTAMENTOS (Descripcion) VALUES ('Canelones')"));
        db().execute(QStringLiteral("INSERT INTO ZONAS (Descripcion, DepartamentoId) VALUES ('Atlántida', 1)"));
        db().execute(QStringLiteral("INSERT INTO TIPONEG (Descripcion) VALUES ('Venta')"));
        const qint64 vigente = addListing(QStringLiteral("LOCALES"), 5, QStringLiteral("L1"), 1);
        const qint64 archivado = addListing(QStringLiteral("CASAS"), 1, QStringLiteral("C2"), 1);
        db().execute(QStringLiteral("UPDATE LOCALES SET TipoNegId=1, Ing_User=1"));
        db().execute(QStringLiteral("INSERT INTO CASASARCHIVO (InmuebleId, CausArchId) VALUES (?, 1)"), {archivado});
        // A stray archive row without a listing id must not hide every listing.
        db().execute(QStringLiteral("INSERT INTO APTOSARCHIVO (CausArchId) VALUES (1)"));
        addListing(QStringLiteral("APTOS"), 3, QStringLiteral("A3"), 1);

        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM ESTDEPTOZONA")).toInt(), 2);
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM ESTDEPTOZONA WHERE INMUEBLEID=?"), {archivado}).toInt(), 0);
        QCOMPARE(row(QStringLiteral("SELECT DEPTO, ZONA FROM ESTDEPTOZONA WHERE INMUEBLEID=?"), {vigente}),
                 (QVariantList{QStringLiteral("Canelones"), QStringLiteral("Atlántida")}));
        QCOMPARE(row(QStringLiteral("SELECT INMUEBLE, NEGOCIO FROM ESTNEGINM WHERE INMUEBLEID=?"), {vigente}),
                 (QVariantList{QStringLiteral("Local"), QStringLiteral("Venta")}));
        QCOMPARE(row(QStringLiteral("SELECT INMUEBLE, USUARIO FROM ESTVENUSU WHERE INMUEBLEID=?"), {vigente}),
                 (QVariantList{QStringLiteral("Local"), QStringLiteral("Admin")}));
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM ESTNEGINM")).toInt(), 3);

        db().execute(QStringLiteral("INSERT INTO ORIGENES (Descripcion) VALUES ('Prensa')"));
        db().execute(QStringLiteral("INSERT INTO CLIENTES (OrigenId, FechaIngreso) VALUES (1, ?)"),
                     {QDateTime(QDate(2023, 3, 7), QTime(10, 30))});
        QCOMPARE(row(QStringLiteral("SELECT MES, ORIGEN FROM ESTCLIMESORIG")),
                 (QVariantList{QStringLiteral("2023-03"), QStringLiteral("Prensa")}));
    }

    void fixedRows()
    {
        QSqlQuery tipos = db().query(QStringLiteral("SELECT TipoInmId, IgualQue, Descripcion FROM TIPOINM ORDER BY 1"));
        QStringList descripciones;
        int n = 0;
        while (tipos.next()) {
            ++n;
            QCOMPARE(tipos.value(0).toInt(), n);
            QCOMPARE(tipos.value(1).toInt(), n);
            descripciones << tipos.value(2).toString();
        }
        QCOMPARE(descripciones, (QStringList{"Casa", "Casa BHU", "Apartamento", "Apartamento BHU", "Local", "Terreno"}));
        QCOMPARE(column(QStringLiteral("SELECT AccesoId FROM ACCESOS ORDER BY Descripcion")), (QList<qint64>{1, 2, 3, 4, 5}));

        // The login looks the user up by name and compares the encoded password.
        QCOMPARE(row(QStringLiteral("SELECT EmpleadoId, Clave, Acceso FROM EMPLEADOS WHERE Usuario=?"), {QStringLiteral("admin")}),
                 (QVariantList{1, QStringLiteral("benjo"), 5}));
        // Row 3 is "nobody" of a listing's inspection and no way in.
        const QVariantList nadie = row(QStringLiteral("SELECT Usuario, Clave, Nombre FROM EMPLEADOS WHERE EmpleadoId=3"));
        QVERIFY(nadie.value(0).isNull() && nadie.value(1).isNull());
        QVERIFY(!nadie.value(2).toString().isEmpty());
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM EMPLEADOS WHERE Usuario=''")).toInt(), 0);
        db().execute(QStringLiteral("INSERT INTO EMPLEADOS (Usuario, Nombre) VALUES ('ana', 'Ana')"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT EmpleadoId FROM EMPLEADOS WHERE Usuario='ana'")).toInt(), 4);

        for (const char *t : {"ORIGENES", "DEPARTAMENTOS", "ZONAS", "MONEDAS", "CLIENTES", "CASAS", "PROPIETARIOS"})
            QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM %1").arg(t)).toInt(), 0);
    }
};

VARNOQUE_TEST_MAIN(TestSchema)
#include "test_schema.moc"
