#include <QtTest>

#include "pdftext.h"
#include "printedpages.h"
#include "reports/reportcatalog.h"
#include "support/testenv.h"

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
