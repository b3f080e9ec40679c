/*
 * Tests buildListingSearch, which turns the search form's SearchCriteria into SQL with '?' marks
 * and bound values, or into a stop with a message and a title. goldenQueries compares whole
 * statements, using sql() to show each bound value in braces. stops checks the message each
 * incomplete or malformed form gets. findsOnADatabase seeds a TestEnvironment database, runs each
 * statement through the shared connection and compares the sorted codes that come back. Ids from
 * lists and combos are written into the SQL, while typed prices, codes, amounts and currency are
 * bound.
 */
#include "support/testenv.h"

#include "search/searchquery.h"

#include "platform/sharedconnection.h"

#include <QSqlQuery>
#include <QtTest>

#include <functional>
#include <tuple>

// The listing search: golden queries, the stops, and what each query finds on a seeded database.
class TestSearchQuery : public QObject {
    Q_OBJECT

    static SearchCriteria ofType(const char *tipo)
    {
        // Every other field keeps its default, which for type 1 gives current houses only, with no
        // further clause.
        SearchCriteria c;
        c.dtcTipoInm = QString::fromLatin1(tipo);
        return c;
    }
    // The query with each bound value shown in braces where its '?' stands.
    static QString sql(const SearchCriteria &c)
    {
        const ListingSearch s = buildListingSearch(c);
        // A stop returns its message, so a failed comparison shows why no SQL was built.
        if (!s.ok())
            return s.message;
        QString shown;
        int next = 0;
        // Each '?' takes the next value in order; value() gives an empty QVariant past the end, so
        // a surplus mark shows as {} here.
        for (const QChar ch : s.sql)
            shown += ch == QLatin1Char('?') ? QLatin1Char('{') + s.params.value(next++).toString() + QLatin1Char('}') : QString(ch);
        // Marks and values must match one to one: two values against three marks give "2 values
        // for 3 marks" instead of the statement.
        return next == s.params.size() ? shown : QStringLiteral("%1 values for %2 marks").arg(s.params.size()).arg(next);
    }
    static QString houses(const QString &clauses)
    {
        // The start of every current type-1 house search, which leaves archived houses out through
        // CASASARCHIVO.
        return QStringLiteral("SELECT * FROM CASAS WHERE TIPOINMID=1 AND INMUEBLEID NOT IN( SELECT INMUEBLEID FROM "
                              "CASASARCHIVO)") + clauses;
    }
    static QStringList list(std::initializer_list<const char *> texts)
    {
        QStringList l;
        for (const char *t : texts)
            l << QString::fromLatin1(t);
        return l;
    }
    static QStringList codes(const SearchCriteria &c)
    {
        const ListingSearch s = buildListingSearch(c);
        // A stop comes back as a one-element list so the comparison shows the message.
        if (!s.ok())
            return {s.message};
        QStringList found;
        QSqlQuery q = Conexiones::Conexion().query(s.sql, s.params);
        while (q.next())
            found << q.value(QStringLiteral("Codigo")).toString();
        // Sorted so the check does not depend on the query's row order; by UTF-16 units "CB14"
        // sorts before "CB😀12", because the digit comes before the emoji's surrogate.
        found.sort();
        return found;
    }

private slots:
    void goldenQueries()
    {
        SearchCriteria c = ofType("1");
        QCOMPARE(sql(c), houses(QString()));

        c.chkTipoNeg = c.chkPromotor = true; // a code search reads nothing else, not even empty combos
        c.chkCodigo = true;
        c.txtCodigo = QStringLiteral(" O'C12 ");
        // The code is trimmed and bound with its quote, and no archive clause is added, so a code
        // search also finds archived listings.
        QCOMPARE(sql(c), QStringLiteral("SELECT * FROM CASAS WHERE TIPOINMID=1 AND CODIGO={O'C12}"));

        c = ofType("3");
        // Not current: the archive subquery turns from NOT IN to IN, so only archived apartments
        // are searched.
        c.vigente = false;
        // Only the number before the first " - " is kept, so "5 - Cable - TV" gives 5.
        c.lstComodidadesSeleccionadas = QStringList{QStringLiteral("3 - Piscina"), QStringLiteral("12 - Parrillero")};
        c.lstServiciosSeleccionados = QStringList{QStringLiteral("2 - Gas"), QStringLiteral("5 - Cable - TV")};
        // With any comfort allowed, the comforts share one IN(3,12) subquery, while each service
        // still gets its own subquery and so must be present.
        c.todasLasComodidades = false;
        c.chkDepartamento = true; // the zones win, and an empty zone list adds nothing
        c.dtcDepartamentos = QStringLiteral("1");
        c.chkZonas = true;
        c.chkPrecioDesde = true;
        // A dot marks thousands and a comma marks decimals: "1.500,5" is bound as 1500.5.
        c.txtPrecioDesde = QStringLiteral("1.500,5");
        // The garage-or-car-port box replaces the two separate boxes with one OR clause, and no
        // garage count is read.
        c.chkGarajeOCochera = c.chkGaraje = c.chkCochera = true;
        c.txtGarajes = QStringLiteral("x"); // not read
        const QString links = QStringLiteral(" AND INMUEBLEID IN( SELECT INMUEBLEID FROM APTOSCOMODIDADESSERVICIOS WHERE ");
        QCOMPARE(sql(c), QStringLiteral("SELECT * FROM APTOS WHERE TIPOINMID=3 AND INMUEBLEID IN( SELECT INMUEBLEID FROM "
                                        "APTOSARCHIVO)") + links + QStringLiteral("TIPCOMSER='C' AND COMSERID IN(3,12))")
                             + links + QStringLiteral("TIPCOMSER='S' AND COMSERID=2)") + links
                             + QStringLiteral("TIPCOMSER='S' AND COMSERID=5) AND PRECIO>={1500.5} AND (GARAJES>0 OR COCHERA=TRUE)"));


        c = ofType("2");
        c.chkZonas = true;
        c.lstZonasSeleccionadas = QStringList{QStringLiteral("4 - Centro"), QStringLiteral("9 - Cordón")};
        c.chkTipoNeg = c.chkPromotor = c.chkVistaPor = true;
        c.dtcTipoNeg = QStringLiteral("1");
        c.dtcPromotores = QStringLiteral("2");
        c.dtcVistaPor = QStringLiteral("3");
        c.chkPrecioHasta = c.chkCuotaHasta = c.chkDormitorios = c.chkBanios = c.chkGaraje = c.chkCochera = true;
        c.txtPrecioHasta = c.txtCuotaHasta = QStringLiteral("500");
        c.moneda = QStringLiteral("Dólares");
        c.txtDormitorios = QStringLiteral("3");
        // Typed numbers are trimmed: " 1 " is bound as 1 for both baths and garages.
        c.txtBanios = c.txtGarajes = QStringLiteral(" 1 ");
        // For this type the instalment limit and its currency are both bound inside a BHU
        // subquery.
        QCOMPARE(sql(c), QStringLiteral("SELECT * FROM CASAS WHERE TIPOINMID=2 AND INMUEBLEID NOT IN( SELECT INMUEBLEID FROM "
                                        "CASASARCHIVO) AND ZONAID IN(4,9) AND TIPONEGID=1 AND PROMOTORID=2 AND VISTA_POR=3"
                                        " AND PRECIO<={500} AND INMUEBLEID IN( SELECT INMUEBLEID FROM BHU WHERE CUOTA<={500}"
                                        " AND MONEDA={Dólares}) AND DORMITORIOS={3} AND BANIOS={1} AND GARAJES={1} AND COCHERA=TRUE"));
        c.dtcTipoInm = QStringLiteral("1"); // no instalment for plain houses
        QVERIFY(!sql(c).contains(QStringLiteral("BHU")));
    }

    void stops()
    {
        const QString atencion = QStringLiteral("Atención");
        // Each case puts one problem on a form of the given type. When two ticked boxes are both
        // unfilled, such as business and promoter on type 1, the message names the one checked
        // first.
        const struct {
            const char *tipo;
            std::function<void(SearchCriteria &)> set;
            const char *message;
        } cases[] = {
            {"", [](SearchCriteria &) {}, "Debe seleccionar el tipo de inmueble"},
            {"7", [](SearchCriteria &) {}, "Debe seleccionar el tipo de inmueble"}, // a type the user defined
            {"1", [](SearchCriteria &c) { c.chkCodigo = true; c.txtCodigo = QStringLiteral(" "); }, "Debe ingresar el Código"},
            {"1", [](SearchCriteria &c) { c.chkTipoNeg = c.chkPromotor = true; }, "Debe seleccionar el Tipo de Negocio"},
            {"5", [](SearchCriteria &c) { c.chkPromotor = c.chkVistaPor = true; }, "Debe seleccionar el Promotor"},
            {"6", [](SearchCriteria &c) { c.chkVistaPor = true; }, "Debe seleccionar el Empleado"},
            {"1", [](SearchCriteria &c) { c.chkDepartamento = true; }, "Debe seleccionar el Departamento"},
            {"1", [](SearchCriteria &c) { c.chkZonas = true; c.lstZonasSeleccionadas = {QStringLiteral(" - Centro")}; },
             "Hay una entrada no válida en la lista de Zonas"},
            {"1", [](SearchCriteria &c) { c.chkPrecioDesde = true; }, "Debe ingresar el Precio Desde"},
            {"1", [](SearchCriteria &c) { c.chkPrecioHasta = true; c.txtPrecioHasta = QStringLiteral("0 OR 1=1"); },
             "El Precio Hasta debe ser un número"},
            {"4", [](SearchCriteria &c) { c.chkCuotaHasta = true; c.txtCuotaHasta = QStringLiteral("10"); },
             "Debe seleccionar la Moneda de la cuota"},
            {"3", [](SearchCriteria &c) { c.chkBanios = true; c.txtBanios = QStringLiteral("1,5"); },
             "Los Baños deben ser un número entero"},
            {"5", [](SearchCriteria &c) { c.chkDireccion = true; }, "Debe ingresar la Dirección"},
            {"1", [](SearchCriteria &c) { c.chkPrecioDesde = true; c.txtPrecioDesde = QStringLiteral("-50"); },
             "El Precio Desde no puede ser negativo"},
            {"2", [](SearchCriteria &c) { c.chkCuotaHasta = true; c.txtCuotaHasta = QStringLiteral("-0,5");
                                          // The currency is given, so the stop comes from the
                                          // amount's sign alone.
                                          c.moneda = QStringLiteral("U$S"); }, "La Cuota Hasta no puede ser negativa"},
        };
        for (const auto &k : cases) {
            SearchCriteria c = ofType(k.tipo);
            k.set(c);
            const ListingSearch s = buildListingSearch(c);
            // A stop leaves no SQL and no family. Its title is "Atención" except for the
            // missing-type stop, whose title stays empty.
            QCOMPARE(s.message, QString::fromUtf8(k.message));
            QVERIFY(s.sql.isEmpty() && !s.family);
            QCOMPARE(s.title, s.stop == ListingSearch::NoType ? QString() : atencion);
        }
    }

    // Every type on one database, with the counts worked out by hand.
    void findsOnADatabase()
    {
        TestEnvironment env;
        // Zone 2 is in department 2, so the department-2 case finds only C3.
        env.exec(QStringLiteral("INSERT INTO ZONAS (ZonaId, Descripcion, DepartamentoId) VALUES (1, 'Centro', 1), (2, 'Cerro', 2)"));
        // Inserts a listing with business 1 and the promoter set equal to the zone, then reads its
        // InmuebleId back by code; a null number is stored as NULL.
        auto add = [&](const char *table, const char *codigo, int tipo, int zona, double precio, const char *calle,
                       const char *numero) {
            env.exec(QStringLiteral("INSERT INTO %1 (Codigo, TipoInmId, ZonaId, Precio, Direccion_calle, Direccion_numero,"
                                    " TipoNegId, PromotorId) VALUES (?, ?, ?, ?, ?, ?, 1, ?)").arg(QLatin1String(table)),
                     {QString::fromUtf8(codigo), tipo, zona, precio, QString::fromUtf8(calle),
                      numero ? QVariant(QString::fromUtf8(numero)) : QVariant(), zona});
            return env.scalar(QStringLiteral("SELECT InmuebleId FROM %1 WHERE Codigo=?").arg(QLatin1String(table)),
                              {QString::fromUtf8(codigo)});
        };
        auto link = [&](const QVariant &id, int comSer, const char *kind) {
            env.exec(QStringLiteral("INSERT INTO CASASCOMODIDADESSERVICIOS (InmuebleId, ComSerId, TipComSer) VALUES (?, ?, ?)"),
                     {id, comSer, QString::fromLatin1(kind)});
        };
        // Type 1: C1 and C2 cost 1000 in zone 1, and C3 costs 2000 in zone 2.
        const QVariant c1 = add("CASAS", "C1", 1, 1, 1000, "Rivera Ñandú", "1234");
        const QVariant c2 = add("CASAS", "C2", 1, 1, 1000, "Rivera", nullptr);
        const QVariant c3 = add("CASAS", "C3", 1, 2, 2000, "O'Higgins", nullptr);
        const QVariant cb4 = add("CASAS", "CB4", 2, 1, 1000, "", "");
        const QVariant cb5 = add("CASAS", "CB5", 2, 1, 1000, "", "");
        add("APTOS", "A6", 3, 1, 1000, "", "");
        // AB7 shares APTOS with A6 but is type 4, so the type-3 search leaves it out.
        add("APTOS", "AB7", 4, 1, 1000, "", "");
        add("LOCALES", "L8", 5, 1, 1000, "", "");
        const QVariant t9 = add("TERRENOS", "T9", 6, 1, 1000, "", "");
        add("TERRENOS", "T10", 6, 2, 1000, "", "");
        // Bank houses with addresses in other letters, none with an instalment.
        add("CASAS", "CB11", 2, 1, 1000, "Plaza Françoise", "5");
        add("CASAS", "CB😀12", 2, 1, 1000, "Paysandú 😀", "*?[");
        add("CASAS", "CB13", 2, 1, 1000, "Łódź", "Ωmega");
        add("CASAS", "CB14", 2, 1, 1000, "Paysandu", "9");
        // C2 and T9 are archived, which leaves C1, C3 and T10 current for their types.
        for (const char *archive : {"CASASARCHIVO", "TERRENOSARCHIVO"})
            env.exec(QStringLiteral("INSERT INTO %1 (InmuebleId) VALUES (?)").arg(QLatin1String(archive)),
                     {QLatin1String(archive) == QLatin1String("CASASARCHIVO") ? c2 : t9});
        // C1 has comforts 3 and 12 and service 2; C3 has comfort 3 and service 12.
        for (auto [id, comSer, kind] : {std::tuple{c1, 3, "C"}, {c1, 12, "C"}, {c1, 2, "S"}, {c3, 3, "C"}, {c3, 12, "S"}})
            link(id, comSer, kind);
        env.exec(QStringLiteral("UPDATE CASAS SET Dormitorios=3, Garajes=0, Cochera=1 WHERE Codigo='C1'"));
        env.exec(QStringLiteral("UPDATE CASAS SET Dormitorios=2, Garajes=1, Cochera=0 WHERE Codigo='C3'"));
        // An instalment of up to 500 Dólares finds CB4 at 400 but not CB5 at 600; CB11 to CB14
        // have no BHU row and stay out.
        env.exec(QStringLiteral("INSERT INTO BHU (InmuebleId, Cuota, Moneda) VALUES (?, 400, 'Dólares'), (?, 600, 'Dólares')"),
                 {cb4, cb5});

        // Asking for all comforts finds only C1, since C3 holds 12 as a service; allowing any
        // comfort adds C3. Promoter 2 finds C3 because its promoter was set to its zone.
        const struct {
            const char *tipo;
            std::function<void(SearchCriteria &)> set;
            QStringList expected;
        } cases[] = {
            {"1", [](SearchCriteria &) {}, list({"C1", "C3"})},
            {"1", [](SearchCriteria &c) { c.vigente = false; }, list({"C2"})},
            {"1", [](SearchCriteria &c) { c.chkCodigo = true; c.txtCodigo = QStringLiteral("c2"); }, list({"C2"})},
            {"1", [](SearchCriteria &c) { c.lstComodidadesSeleccionadas = list({"3 - A", "12 - B"}); }, list({"C1"})},
            {"1", [](SearchCriteria &c) { c.lstComodidadesSeleccionadas = list({"3 - A", "12 - B"});
                                          c.todasLasComodidades = false; }, list({"C1", "C3"})},
            {"1", [](SearchCriteria &c) { c.lstServiciosSeleccionados = list({"12 - B"}); }, list({"C3"})},
            {"1", [](SearchCriteria &c) { c.chkDepartamento = true; c.dtcDepartamentos = QStringLiteral("2"); }, list({"C3"})},
            {"1", [](SearchCriteria &c) { c.chkZonas = true; c.lstZonasSeleccionadas = list({"1 - Centro"}); }, list({"C1"})},
            {"1", [](SearchCriteria &c) { c.chkPromotor = true; c.dtcPromotores = QStringLiteral("2"); }, list({"C3"})},
            {"1", [](SearchCriteria &c) { c.chkPrecioDesde = c.chkPrecioHasta = true; c.txtPrecioDesde = QStringLiteral("1000");
                                          // 1.999,99 reads as 1999.99, so C3 at 2000 is out and
                                          // the archived C2 stays out.
                                          c.txtPrecioHasta = QStringLiteral("1.999,99"); }, list({"C1"})},
            {"1", [](SearchCriteria &c) { c.chkCochera = c.chkDormitorios = true; c.txtDormitorios = QStringLiteral("3"); },
             list({"C1"})},
            {"1", [](SearchCriteria &c) { c.chkDireccion = true; c.txtDireccion = QStringLiteral("ñANDÚ 12"); }, list({"C1"})},
            {"2", [](SearchCriteria &c) { c.chkCuotaHasta = true; c.txtCuotaHasta = QStringLiteral("500");
                                          c.moneda = QStringLiteral("Dólares"); }, list({"CB4"})},
            {"3", [](SearchCriteria &) {}, list({"A6"})},
            {"5", [](SearchCriteria &c) { c.chkDormitorios = true; c.txtDormitorios = QStringLiteral("9"); }, list({"L8"})},
            {"6", [](SearchCriteria &) {}, list({"T10"})},
            {"6", [](SearchCriteria &c) { c.vigente = false; }, list({"T9"})},
        };
        const auto address = [](const char *typed) {
            return [typed](SearchCriteria &c) { c.chkDireccion = true; c.txtDireccion = QString::fromUtf8(typed); };
        };
        const QString emojiCode = QString::fromUtf8("CB😀12");
        // Address matching ignores letter case and accents, so both "paysandu" and "paysandú" find
        // "Paysandu" and "Paysandú 😀". '?', '*' and '[' match only themselves, so "Pa?sandu" finds
        // nothing.
        const struct {
            std::function<void(SearchCriteria &)> set;
            QStringList expected;
        } typed[] = {
            {address("FRANÇOISE"), list({"CB11"})},
            {address("paysandu"), QStringList{"CB14", emojiCode}},
            {address("paysandú"), QStringList{"CB14", emojiCode}},
            {address("😀"), QStringList{emojiCode}},
            {address("*?["), QStringList{emojiCode}}, // GLOB's signs as typed
            {address("Pa?sandu"), QStringList()},
            {address("ŁÓDŹ ωMEGA"), list({"CB13"})},
            {[](SearchCriteria &c) { c.chkCodigo = true; c.txtCodigo = QString::fromUtf8(" cb😀12 "); }, QStringList{emojiCode}},
        };
        for (const auto &k : typed) {
            // Type 2 is used because CB11 to CB14 were added as type 2; no instalment is asked, so
            // their missing BHU rows do not matter.
            SearchCriteria c = ofType("2");
            k.set(c);
            QCOMPARE(codes(c), k.expected);
        }
        // A decomposed "ñ" finds the composed one the lists hold.
        SearchCriteria decomposed = ofType("1");
        // The typed text is upper case and uses a combining tilde, yet it still matches C1's
        // lower-case composed street name.
        address("N\u0303AND\u00DA")(decomposed);
        QCOMPARE(codes(decomposed), list({"C1"}));
        // A shop search asking for 9 rooms still finds L8, so rooms ask nothing of shops; the
        // archived T9 is found only when vigente is false.
        for (const auto &k : cases) {
            SearchCriteria c = ofType(k.tipo);
            k.set(c);
            QCOMPARE(codes(c), k.expected);
        }
    }
};

VARNOQUE_TEST_MAIN(TestSearchQuery)
#include "test_searchquery.moc"
