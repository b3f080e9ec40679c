// The template database as the program meets it through the data source: views, the shared listing
// id series, text and value handling, the sort keys its triggers keep, and the fixed rows.
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include "platform/dberror.h"
#include "platform/sharedconnection.h"
#include "platform/spanishorder.h"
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

int count(const QString &sql, const QVariantList &params = {}) { return db().scalar(sql, params).toInt(); }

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
        QCOMPARE(count("SELECT count(*) FROM Clientes WHERE apellido='gomez' AND NOMBRE = ?", {"ANA"}), 1);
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
        QVERIFY_THROWS_EXCEPTION(DbError, db().execute("UPDATE VISTAS SET Compra=2"));

        // The bank instalment compares as a number, as the listing search does.
        const qint64 id = addListing("APTOS", 4, "AB1");
        db().execute("INSERT INTO BHU (InmuebleId, Cuota) VALUES (?, ?)", {id, "1500"});
        QCOMPARE(count("SELECT count(*) FROM BHU WHERE CUOTA<=?", {900.5}), 0);
        QCOMPARE(count("SELECT count(*) FROM BHU WHERE CUOTA<=2000"), 1);
    }

    void viewsShowEveryTablesRows()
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
        QCOMPARE(count("SELECT count(*) FROM CONPROPIEDADES WHERE CLIENTEID=1"), 4);
        QCOMPARE(row("SELECT CODIGO, TIPO, DEPARTAMENTO, ZONA, PRECIO FROM CONPROPIEDADES WHERE INMUEBLEID=?", {ids[1]}),
                 (QVariantList{"A1", "Apartamento", "Montevideo", "Pocitos", 1000.0 * ids[1]}));
        const QVariantList land = row("SELECT TIPO, DEPARTAMENTO, ZONA FROM CONPROPIEDADES WHERE INMUEBLEID=?", {ids[3]});
        QVERIFY(land.value(0) == "Terreno" && land.value(1).isNull() && land.value(2).isNull());

        // A stray archive row without a listing id must not hide every listing from the statistics.
        db().execute("INSERT INTO APTOSARCHIVO (CausArchId) VALUES (1)");
        QCOMPARE(count("SELECT count(*) FROM ESTDEPTOZONA WHERE INMUEBLEID=?", {ids[1]}), 1);
    }

    void fixedRows()
    {
        // The login looks the user up by name and compares the encoded password.
        QCOMPARE(row("SELECT EmpleadoId, Clave, Acceso FROM EMPLEADOS WHERE Usuario=?", {"admin"}),
                 (QVariantList{1, "benjo", 5}));
        // Row 3 is "nobody" of a listing's inspection; employees added later never take it.
        QCOMPARE(row("SELECT coalesce(Usuario, Clave, Nombre) FROM EMPLEADOS WHERE EmpleadoId=3"), QVariantList{"(Nadie)"});
        db().execute("INSERT INTO EMPLEADOS (Usuario, Nombre) VALUES ('ana', 'Ana')");
        QCOMPARE(count("SELECT EmpleadoId FROM EMPLEADOS WHERE Usuario='ana'"), 4);
    }

    // Accents and capitals do not count, "ñ" comes after "n", letters of other tongues stay as they are
    // (after "z"); typed text finds a text with or without its accents.
    void spanishOrderAsAReaderExpectsIt()
    {
        QCOMPARE(SpanishOrder::sortKey(QString::fromUtf8("Núñez ÁLVAREZ")), QStringLiteral("nun~ez alvarez"));
        QCOMPARE(SpanishOrder::sortKey(QString::fromUtf8("Güemes FRANÇOISE Ærø")), QString::fromUtf8("guemes francoise Ærø"));
        QVERIFY(SpanishOrder::sortKey(QString()).isNull());
        QStringList names = QString::fromUtf8("Zapata Ærø Ñandú nuzzo Núñez Nunez oliva Azul Álvarez alvarez Águeda "
                                              "Çelik cabrera Üriarte Urquiza").split(' ');
        std::stable_sort(names.begin(), names.end(),
                         [](const QString &a, const QString &b) { return SpanishOrder::compare(a, b) < 0; });
        QCOMPARE(names.join(' '), QString::fromUtf8("Águeda Álvarez alvarez Azul cabrera Çelik Nunez Núñez nuzzo Ñandú "
                                                    "oliva Üriarte Urquiza Zapata Ærø"));
        const QList<std::tuple<const char *, const char *, bool>> searches = {
            {"paysandu", "Calle Paysandú 1020", true}, {"FRANÇOISE", "Françoise Dupont", true},
            {"muñ", "MUÑOZ", true}, {"mun", "Muñoz", false}, {"a*b", "xa*by", true}, {"a*b", "axxb", false}};
        for (const auto &[typed, text, found] : searches)
            QVERIFY2(db().scalar("SELECT ? GLOB ?", {QString::fromUtf8(text), SpanishOrder::containsPattern(QString::fromUtf8(typed))})
                             .toBool() == found, typed);
    }

    // The triggers of every table write the key sortKey() computes, and the database sorts the keys as
    // compare() does: every letter the keys fold, in both cases, and texts around them.
    void sortKeysAgreeWithTheProgram()
    {
        QCOMPARE(SpanishOrder::orderBy("APELLIDO, Nombre"), QStringLiteral(" ORDER BY APELLIDO_ORDEN, NOMBRE_ORDEN"));
        QCOMPARE(SpanishOrder::containsCondition("DESCRIPCION"), QStringLiteral("INSTR(DESCRIPCION_ORDEN,?)>0"));
        QCOMPARE(SpanishOrder::searchValue(QString::fromUtf8(" Peñ ")), QStringLiteral("pen~"));
        QCOMPARE(SpanishOrder::searchValue(QString::fromUtf8("Pen\u0303")), QStringLiteral("pen~")); // typed decomposed

        QStringList texts;
        for (const QChar c : QString::fromUtf8("áàâäãéèêëíìîïóòôöõúùûüçñ"))
            texts << QString(c) << QString(c).toUpper() + QStringLiteral("x");
        texts << QString::fromUtf8("Núñez Álvarez") << QString::fromUtf8("Núñez Viera") << "Nuzzo" << "Oliva" << "alvarez"
              << "ZAPATA" << "O'Neil" << "  espacios " << QString::fromUtf8("Ærø ß Ø") << "123"
              << QString::fromUtf8("emoji 😀 y \uE000") << QString::fromUtf8("a\u0301 combinado") << "";
        for (const QString &t : texts)
            env->exec("INSERT INTO CLIENTES (Apellido, Nombre) VALUES (?, ?)", {t, t + QStringLiteral("ñ")});
        QSqlQuery q = db().query("SELECT Apellido, Apellido_Orden, Nombre, Nombre_Orden FROM CLIENTES"
                                 + SpanishOrder::orderBy("APELLIDO"));
        QStringList byDatabase;
        while (q.next()) {
            QCOMPARE(q.value(1).toString(), SpanishOrder::sortKey(q.value(0).toString()));
            QCOMPARE(q.value(3).toString(), SpanishOrder::sortKey(q.value(2).toString()));
            byDatabase << q.value(0).toString();
        }
        QStringList byProgram = texts;
        std::stable_sort(byProgram.begin(), byProgram.end(),
                         [](const QString &a, const QString &b) { return SpanishOrder::compare(a, b) < 0; });
        QCOMPARE(byDatabase.size(), byProgram.size());
        for (int i = 0; i < byProgram.size(); ++i)
            QCOMPARE(SpanishOrder::compare(byDatabase[i], byProgram[i]), 0);


        // Every sorted text of every table, entered and then edited.
        const QString entered = QString::fromUtf8("Cañada ") + texts.mid(0, 48).join(QString());
        const QString edited = QString::fromUtf8("Üñé Ç");
        QSqlQuery sorted = db().query("SELECT m.name, p.name FROM sqlite_master m, pragma_table_info(m.name) p "
                                      "WHERE m.type = 'table' AND p.name LIKE '%\\_Orden' ESCAPE '\\'");
        QStringList checked;
        while (sorted.next()) {
            const QString table = sorted.value(0).toString(), key = sorted.value(1).toString();
            const QString text = key.chopped(6);
            const QString holds = QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ? AND %3 = ?").arg(table, text, key);
            env->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, text), {entered});
            QCOMPARE(count(holds, {entered, SpanishOrder::sortKey(entered)}), 1);
            env->exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(table, text), {edited, entered});
            QCOMPARE(count(holds, {edited, QString::fromUtf8("un~e c")}), 1);
            checked << table + '.' + text;
        }
        QCOMPARE(checked.size(), 15);
    }
};

VARNOQUE_TEST_MAIN(TestSchema)
#include "test_schema.moc"
