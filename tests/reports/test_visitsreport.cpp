#include <QtTest>

#include "pdftext.h"
#include "printedpages.h"
#include "platform/connection.h"
#include "reports/dataenvironment.h"
#include "reports/levelreader.h"
#include "reports/reportcatalog.h"
#include "support/testenv.h"

namespace {

QStringList rowsOf(Connection &connection, const QString &sql, const QStringList &columns)
{
    QSqlQuery q = connection.query(QStringLiteral("SELECT %1 FROM (%2)").arg(columns.join(", "), sql));
    QStringList rows;
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < columns.size(); ++i)
            values << (q.isNull(i) ? QStringLiteral("-") : q.value(i).toString());
        rows << values.join('|');
    }
    return rows;
}

// Where a level is read whole through a statement of its own, that statement finds the rows the level's
// statement finds under every parent, with the same relate values (and a command's own rows in the same
// order).
void checkReadWhole(Connection &connection, const CommandLevel &level, int *checked)
{
    QStringList columns;
    for (const QString &c : QStringList{level.childColumn, level.rowKey})
        if (!c.isEmpty() && !columns.contains(c, Qt::CaseInsensitive))
            columns << c;
    for (const CommandLevel &child : level.children)
        if (!columns.contains(child.parentColumn, Qt::CaseInsensitive))
            columns << child.parentColumn;
    if (!level.wholeSql.isEmpty()) {
        QStringList whole = rowsOf(connection, level.wholeSql, columns);
        QStringList own = rowsOf(connection, LevelReader::underEveryParent(level.sql), columns);
        QVERIFY(!own.isEmpty());
        if (!level.childColumn.isEmpty()) {
            whole.sort();
            own.sort();
        }
        QCOMPARE(whole, own);
        ++*checked;
    }
    for (const CommandLevel &child : level.children)
        checkReadWhole(connection, child, checked);
}

} // namespace

// The report of visits on a small agency: each owner's listings with their visits by date and the two
// counts, a listing nobody visited, and the title and numbering of every PDF page.
class TestVisitsReport : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnvironment>();
        env->exec("INSERT INTO DEPARTAMENTOS (DepartamentoId, Descripcion) VALUES (1,'Montevideo')");
        env->exec("INSERT INTO ZONAS (ZonaId, Descripcion, DepartamentoId) VALUES (10,'Pocitos',1)");
        env->exec("INSERT INTO CLIENTES (ClienteId, Cedula, Apellido, Nombre) VALUES "
                  "(501, '1.234.567-8', 'Pérez', 'Ana'), (601, '2.222.222-2', 'Suárez', 'Eva'), "
                  "(602, '3.333.333-3', 'Rodríguez', 'Juan')");
        env->exec("INSERT INTO CASAS (InmuebleId, TipoInmId, Codigo, ZonaId, Precio, ClienteId) VALUES "
                  "(1, 1, 'C1', 10, 150000, 501)");
        env->exec("INSERT INTO APTOS (InmuebleId, TipoInmId, Codigo, ZonaId, Precio, ClienteId) VALUES "
                  "(2, 3, 'A2', 10, 98500.5, 501)");
        env->exec("INSERT INTO PROPIETARIOS (ClienteId, InmuebleId) VALUES (501, 1), (501, 2)");
        env->exec("INSERT INTO VISTAS (Codigo, InmuebleId, ClienteId, Fec_Vista, Opinion) VALUES "
                  "('C1', 1, 601, '2026-03-01 00:00:00', 'Le gustó'), ('C1', 1, 602, '2026-01-15 00:00:00', 'Cara')");
    }

    void cleanupTestCase() { env.reset(); }

    void ownersListingsVisitsAndCounts()
    {
        const ReportDocument doc = ReportCatalog::build("dtrVisitas");
        QCOMPARE(doc.pageCount(), 1);
        const QStringList texts = doc.pageTexts(0);
        QCOMPARE(texts.first(), QString("REPORTE DE VISITAS"));
        const QString all = texts.join('|');
        // The owner, then his house with its visits oldest first and their count, then his apartment
        // that nobody visited, then his count of listings.
        QVERIFY2(all.contains("Cédula:|1.234.567-8|Apellido:|Pérez|Nombre:|Ana|"
                              "Código Inmueble:|C1|Tipo:|Casa|Depto/Est/Prov:|Montevideo|Zona:|Pocitos|Precio:|150.000,00|"
                              "Código de Cliente:|602|Vista el día:|15/01/2026|Opinión:|Cara|"
                              "Código de Cliente:|601|Vista el día:|01/03/2026|Opinión:|Le gustó|"
                              "TOTAL DE PERSONAS QUE VISITARON LA PROPIEDAD:|2|"
                              "Código Inmueble:|A2|Tipo:|Apartamento|Depto/Est/Prov:|Montevideo|Zona:|Pocitos|"
                              "Precio:|98.500,50|TOTAL DE PERSONAS QUE VISITARON LA PROPIEDAD:|0|"
                              "TOTAL DE PROPIEDADES VISITADAS:|2"),
                 qPrintable(all));
        // Clients by surname; a visitor who owns nothing is headed with no listings.
        QVERIFY(all.indexOf("Pérez") < all.indexOf("Rodríguez") && all.indexOf("Rodríguez") < all.indexOf("Suárez"));
        QVERIFY(all.contains("Apellido:|Suárez|Nombre:|Eva|TOTAL DE PROPIEDADES VISITADAS:|0"));
    }

    void everyPdfPageIsTitledAndNumbered()
    {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext (poppler-utils) is needed to read the PDF text");
        // Enough visits of one house for three pages.
        for (int i = 0; i < 60; ++i)
            env->exec("INSERT INTO VISTAS (Codigo, InmuebleId, ClienteId, Fec_Vista) VALUES ('C1', 1, 602, ?)",
                      {QDate(2025, 1, 1).addDays(i)});
        const QStringList pages = renderedPages("dtrVisitas", dir.path());
        QVERIFY(pages.size() >= 2);
        for (int i = 0; i < pages.size(); ++i) {
            QVERIFY(pages.at(i).contains("REPORTE DE VISITAS"));
            QVERIFY(pages.at(i).trimmed().contains(pageFooter(i + 1, int(pages.size()))));
        }
        QVERIFY(pages.join("").contains(QRegularExpression("LA PROPIEDAD:\\s+62\\b")));
    }

    // The page count reads each level whole through statements of its own. With a visit of a client who
    // is gone, a visit without listing, a visited listing nobody owns, an owner's row whose listing is
    // gone, and owned shops and land, they find the rows that print.
    void pagesAreCountedFromTheRowsThatPrint()
    {
        env->exec("INSERT INTO CLIENTES (ClienteId, Apellido, Nombre) VALUES (603, 'Álvarez', 'Luis'), (604, 'Ibáñez', 'Rosa')");
        env->exec("INSERT INTO LOCALES (InmuebleId, TipoInmId, Codigo, Precio) VALUES (3, 5, 'L3', 5000)");
        env->exec("INSERT INTO TERRENOS (InmuebleId, TipoInmId, Codigo, Precio) VALUES (4, 6, 'T4', 7000)");
        env->exec("INSERT INTO PROPIETARIOS (ClienteId, InmuebleId) VALUES (604, 3), (604, 4), (603, 88), (NULL, 2)");
        env->exec("INSERT INTO VISTAS (Codigo, InmuebleId, ClienteId) VALUES ('X', NULL, 602), "
                  "('X', 77, 601), ('X', 88, 601), ('L3', 3, 602), ('T4', 4, 604)");
        Connection connection;
        connection.open(dteVarnoque::connectionString());
        int checked = 0;
        checkReadWhole(connection, *dteVarnoque::command("Propietarios_Visitas"), &checked);
        QCOMPARE(checked, 3);
        // A visit by a client no longer on file, then one with no client.
        env->exec("INSERT INTO VISTAS (Codigo, InmuebleId, ClienteId) VALUES ('C1', 1, 9999)");
        checkReadWhole(connection, *dteVarnoque::command("Propietarios_Visitas"), &checked);
        env->exec("INSERT INTO VISTAS (Codigo, InmuebleId, ClienteId) VALUES ('X', 1, NULL)");
        checkReadWhole(connection, *dteVarnoque::command("Propietarios_Visitas"), &checked);
        QCOMPARE(checked, 9);

        const ReportDocument doc = ReportCatalog::build("dtrVisitas");
        const QVector<QStringList> pages = printedPages(doc);
        QCOMPARE(doc.pageCount(), int(pages.size()));
        QStringList texts;
        for (const QStringList &page : pages)
            texts += page.filter(QRegularExpression("."));
        const QString all = texts.join('|');
        QVERIFY2(all.contains("Apellido:|Álvarez|Nombre:|Luis|TOTAL DE PROPIEDADES VISITADAS:|0"), qPrintable(all));
        QVERIFY(all.contains("Apellido:|Ibáñez|Nombre:|Rosa|Código Inmueble:|L3|"));

        connection.close();
        env->exec("DELETE FROM VISTAS WHERE Codigo IN ('X', 'L3', 'T4') OR ClienteId=9999 OR ClienteId IS NULL");
        env->exec("DELETE FROM PROPIETARIOS WHERE ClienteId IN (603, 604) OR ClienteId IS NULL");
        env->exec("DELETE FROM LOCALES");
        env->exec("DELETE FROM TERRENOS");
        env->exec("DELETE FROM CLIENTES WHERE ClienteId IN (603, 604)");
    }

    // It adds clients. More clients than one read takes: they come in surname order all
    // through (one without a surname first), and each page walked again is the page as printed.
    void manyClientsInSurnameOrderOnEveryPage()
    {
        env->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 700) "
                  "INSERT INTO CLIENTES (ClienteId, Apellido, Nombre) SELECT 1000 + i, printf('Vidal %04d', 800 - i), 'X' FROM n");
        env->exec("INSERT INTO CLIENTES (ClienteId, Nombre) VALUES (1999, 'Sin Apellido')");
        env->exec("INSERT INTO VISTAS (Codigo, InmuebleId, ClienteId, Fec_Vista) "
                  "SELECT 'C1', 1, ClienteId, '2026-02-01' FROM CLIENTES WHERE ClienteId >= 1000");
        const ReportDocument doc = ReportCatalog::build("dtrVisitas");
        const QVector<QStringList> pages = printedPages(doc);
        QCOMPARE(pages.size(), doc.pageCount());
        QStringList printed;
        for (int p = doc.pageCount() - 1; p >= 0; --p) {
            QCOMPARE(pageWalkedAgain(doc, p), pages.at(p));
            printed = pages.at(p) + printed;
        }
        QStringList surnames;
        for (int i = 0; i + 1 < printed.size(); ++i)
            if (printed.at(i) == "Apellido:")
                surnames << printed.at(i + 1);
        QCOMPARE(surnames.size(), 3 + 701);
        QCOMPARE(surnames.first(), QString()); // no surname sorts first
        QCOMPARE(surnames.filter("Vidal").first(), QString("Vidal 0100"));
        QStringList sorted = surnames.filter("Vidal");
        sorted.sort();
        QCOMPARE(surnames.filter("Vidal"), sorted);
    }

    // Runs last: it starts from an empty database. The report with its sections set to heights that a page
    // holds to the last twip with six visits: an owner who visited his own house six times prints on one
    // page, the seventh visit and the totals after it go to a second, and each page is numbered of two.
    void visitsThatFillAPageToTheLastTwipAndOneMore()
    {
        ReportDefinition d = *ReportCatalog::find("dtrVisitas");
        const int room = PageSetup().printableHeight() - d.pageHeader.height - d.pageFooter.height;
        const int fill = 6;
        d.detail.height = 1500;
        d.groups[1].header.height = 675;
        d.groups[0].footer.height = d.groups[1].footer.height = 480;
        d.groups[0].header.height = room - 675 - 2 * 480 - fill * 1500;

        env->resetDatabase();
        env->exec("INSERT INTO CLIENTES (ClienteId, Apellido, Nombre) VALUES (501, 'Pérez', 'Ana')");
        env->exec("INSERT INTO CASAS (InmuebleId, TipoInmId, Codigo, ClienteId) VALUES (1, 1, 'C1', 501)");
        env->exec("INSERT INTO PROPIETARIOS (ClienteId, InmuebleId) VALUES (501, 1)");
        QStringList days;
        for (int visits : {fill, fill + 1}) {
            while (days.size() < visits) {
                const QDate day = QDate(2025, 1, 1).addDays(int(days.size()));
                env->exec("INSERT INTO VISTAS (Codigo, InmuebleId, ClienteId, Fec_Vista) VALUES ('C1', 1, 501, ?)", {day});
                days << day.toString("dd/MM/yyyy");
            }
            ReportDocument doc = ReportCatalog::open(d);
            doc.layoutAll();
            const QVector<QStringList> pages = printedPages(doc);
            const int expected = visits == fill ? 1 : 2;
            QCOMPARE(doc.pageCount(), expected);
            QCOMPARE(pages.size(), expected);
            for (int p = 0; p < expected; ++p) {
                const QStringList texts = pages.at(p).filter(QRegularExpression("."));
                QCOMPARE(texts.mid(texts.size() - 3), QStringList({QString::number(p + 1), "de", QString::number(expected)}));
                QStringList onPage;
                for (int i = 0; i + 1 < texts.size(); ++i)
                    if (texts.at(i) == "Vista el día:")
                        onPage << texts.at(i + 1);
                QCOMPARE(onPage, days.mid(p * fill, fill));
                if (p == expected - 1)
                    QVERIFY(texts.join('|').contains(
                        QString("LA PROPIEDAD:|%1|TOTAL DE PROPIEDADES VISITADAS:|1").arg(visits)));
            }
        }
    }
};

VARNOQUE_TEST_MAIN(TestVisitsReport)
#include "test_visitsreport.moc"
