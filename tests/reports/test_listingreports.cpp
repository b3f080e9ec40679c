#include "support/ui.h"

#include "reports/reportcatalog.h"
#include "reports/reportformat.h"
#include "reports/reportpreview.h"
#include "smallagency.h"

// The four lists of houses and apartments by department and zone, on a small agency: what each prints
// and in which order, what it leaves out, the owner lines of the bank ones, and the preview that shows
// the first page before the rest is laid out.
class TestListingReports : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;

    // The texts of the whole report, page after page, without the page footers.
    static QStringList printed(const QString &report)
    {
        const ReportDocument doc = ReportCatalog::build(report);
        QStringList texts;
        for (int p = 0; p < doc.pageCount(); ++p)
            texts << doc.pageTexts(p).mid(0, doc.pageTexts(p).size() - 4);
        return texts;
    }

    // What stands after each caption, in print order: "Código:" gives the codes of the listings.
    static QStringList after(const QStringList &texts, const QString &caption)
    {
        QStringList values;
        for (int i = 0; i + 1 < texts.size(); ++i)
            if (texts.at(i) == caption)
                values << texts.at(i + 1);
        return values;
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnvironment>();
        seedPlaces(*env);
        env->exec("INSERT INTO CLIENTES (ClienteId, Codigo, Apellido, Nombre, Domicilio_Telefono) VALUES "
                  "(501, 9001, 'Pérez', 'Ana', '2600 1234'), (502, 9002, 'Gómez', 'Luis', '099 123 456')");

        const QVariant c1 = addListing(*env, "CASAS", 1, "C1", 10, 200000, 501);
        addListing(*env, "CASAS", 1, "C2", 10, 100000, 502, QVariant()); // without promoter: still printed
        addListing(*env, "CASAS", 1, "C3", 12, 80000, 501);
        const QVariant archived = addListing(*env, "CASAS", 1, "C4", 10, 50000, 501);
        env->exec("INSERT INTO CASASARCHIVO (InmuebleId, CausArchId) VALUES (?, 1)", {archived});
        addListing(*env, "CASAS", 7, "C5", 10, 60000, 501); // a type of the user's that behaves like houses
        addListing(*env, "CASAS", 2, "CB6", 11, 90000, 502);
        addListing(*env, "APTOS", 3, "A7", 13, 70000, 501);
        addListing(*env, "APTOS", 4, "AB8", 13, 75000, 501);
        env->exec("INSERT INTO CASASCOMODIDADESSERVICIOS (InmuebleId, ComSerId, TipComSer) VALUES "
                  "(?,1,'S'),(?,1,'C'),(?,2,'S'),(?,2,'C')", {c1, c1, c1, c1});
    }

    void cleanupTestCase()
    {
        Windows::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        env.reset();
    }

    void housesByDepartmentZoneAndPrice()
    {
        const QStringList texts = printed("dtrDepartamentosZonasCasas");
        QCOMPARE(texts.first(), QString("LISTADO DE CASAS"));
        // Every department and zone is headed, with listings or without.
        QCOMPARE(after(texts, "DEPTO/ESTADO/PROV:"), QStringList({"Artigas", "Canelones", "Montevideo"}));
        QCOMPARE(after(texts, "ZONA:"), QStringList({"Las Piedras", "Carrasco", "Centro", "Pocitos"}));
        // Current plain houses only, cheapest first within a zone.
        QCOMPARE(after(texts, "Código:"), QStringList({"C3", "C2", "C1"}));
        QVERIFY(texts.indexOf("Las Piedras") < texts.indexOf("C3") && texts.indexOf("Pocitos") < texts.indexOf("C2"));
        // Comforts before services, each in alphabetical order, under their house.
        const QStringList extras = texts.mid(texts.indexOf("C1")).filter(QRegularExpression("^(Calefacción|Parrillero|Agua|Cable)$"));
        QCOMPARE(extras, QStringList({"Calefacción", "Parrillero", "Agua", "Cable"}));
        // Yes/no and dates read as Spanish users write them; the plain lists name no owner.
        QCOMPARE(after(texts, "Fecha Ingreso:").first(), QString("01/03/2026"));
        QCOMPARE(after(texts, "Frente:").mid(0, 2), QStringList({"Mts.total:", "Sí"})); // no length, facing the street
        QCOMPARE(after(texts, "Dormitorios:").first(), QString("3"));
        QVERIFY(!texts.contains("Propietario:") && !texts.contains("Pérez"));
    }

    void otherTypesListTheirOwnWithOwnersOnTheBankOnes()
    {
        const struct {
            const char *report, *title, *code, *owner, *phone;
        } lists[] = {{"dtrDepartamentosZonasCasasBHU", "LISTADO DE CASAS CON BANCO", "CB6", "Gómez", "099 123 456"},
                     {"dtrDepartamentosZonasAptos", "LISTADO DE APARTAMENTOS", "A7", nullptr, nullptr},
                     {"dtrDepartamentosZonasAptosBHU", "LISTADO DE APARTAMENTOS CON BANCO", "AB8", "Pérez", "2600 1234"}};
        for (const auto &l : lists) {
            const QStringList texts = printed(l.report);
            QCOMPARE(texts.first(), QString(l.title));
            QCOMPARE(after(texts, "Código:"), QStringList{l.code});
            QCOMPARE(after(texts, "Propietario:"), l.owner ? QStringList{QString::fromUtf8(l.owner)} : QStringList());
            QCOMPARE(after(texts, "Teléfono:"), l.phone ? QStringList{QString::fromUtf8(l.phone)} : QStringList());
        }
    }

    void captionsStandClearOfTheirValues()
    {
        // Each caption ends a tenth of an inch (144 twips) or more before the value it names, in the
        // faces the reports print with.
        const QVector<ReportDefinition> all = dwellingListReports() + visitsReports() + referenceListReports();
        int pairs = 0;
        for (const ReportDefinition &d : all) {
            QVector<const ReportSection *> sections{&d.reportHeader, &d.pageHeader, &d.detail, &d.pageFooter, &d.reportFooter};
            for (const ReportGroup &g : d.groups)
                sections << &g.header << &g.footer;
            for (const ReportSection *section : sections)
                for (const ReportElement &caption : section->elements)
                    for (const ReportElement &value : section->elements) {
                        if (caption.kind != ReportElement::Label || value.kind != ReportElement::Field
                            || !caption.name.startsWith("lbl") || caption.name.mid(3) != value.name.mid(3))
                            continue;
                        const QFontMetricsF metrics(ReportFormat::font(caption.hasFont ? caption.font : d.font, 1.0));
                        const double end = caption.twips.x() + metrics.horizontalAdvance(caption.text);
                        QVERIFY2(end + 144 <= value.twips.x(), qPrintable(d.name + ": " + caption.text));
                        ++pairs;
                    }
        }
        QVERIFY(pairs > 100);
    }

    // Runs last: it adds houses.
    void longReportHasItsFirstPageBeforeTheRest()
    {
        for (int i = 0; i < 40; ++i)
            addListing(*env, "CASAS", 1, QString("L%1").arg(i), 11, 1000 + i, 501);
        const QString report = "dtrDepartamentosZonasCasas";
        const ReportDocument whole = ReportCatalog::build(report);
        QVERIFY(whole.pageCount() > 5);

        ReportDocument lazy = ReportCatalog::open(*ReportCatalog::find(report));
        lazy.layoutPages(1);
        QCOMPARE(lazy.pageCount(), 1);
        QVERIFY(!lazy.isComplete());
        QCOMPARE(lazy.pageTexts(0).last(), QString("…")); // the count is not known yet
        QCOMPARE(lazy.pageTexts(0).mid(0, 10), whole.pageTexts(0).mid(0, 10));
        lazy.layoutAll();
        QCOMPARE(lazy.pageCount(), whole.pageCount());
        for (int p = 0; p < whole.pageCount(); ++p)
            QCOMPARE(lazy.pageTexts(p), whole.pageTexts(p));

        // The preview shows the report whole, once, and lays it out afresh when shown again.
        auto *preview = qobject_cast<ReportPreview *>(Windows::show(report));
        QVERIFY(preview && preview->loaded());
        QTRY_VERIFY(preview->document().isComplete());
        QCOMPARE(preview->pageCount(), whole.pageCount());
        preview->lastPage();
        QCOMPARE(preview->currentPage(), whole.pageCount());
        QCOMPARE(Windows::show(report), preview);
        Windows::unload(report);
    }
};

VARNOQUE_TEST_MAIN(TestListingReports)
#include "test_listingreports.moc"
