#include <QtTest>

#include "reports/datarows.h"
#include "reports/keyedvalues.h"
#include "reports/reportdocument.h"
#include "reports/reportformat.h"
#include "reports/reportrenderer.h"
#include "printedpages.h"

using namespace ReportElements;

namespace {

DataRowset rowset(const QString &name, const QStringList &fields, const QList<QVariantList> &rows)
{
    auto list = std::make_shared<const FieldList>(fields);
    DataRowset set(name, list);
    for (const QVariantList &r : rows)
        set.append(DataRow(list, QVector<QVariant>(r.begin(), r.end())));
    return set;
}

// A list in the manner of the reference lists: title and captions on every page, date and numbering
// at the foot.
ReportDefinition plainList()
{
    ReportDefinition d;
    d.name = "dtrPrueba";
    d.caption = "Prueba";
    d.dataMember = "Prueba";
    d.pageHeader.name = "PageHeader";
    d.pageHeader.height = 1005;
    d.pageHeader.elements << label("Titulo", "LISTA DE PRUEBA", 2835, 0, 4395, 450)
                          << label("Cod", "Código:", 0, 567, 705, 240) << hline("Linea", 0, 900, 9345);
    d.detail.name = "Detail";
    d.detail.height = 435;
    d.detail.elements << field("Id", "Id", 0, 0, 705, 240) << field("Desc", "Descripcion", 1701, 0, 6803, 240);
    d.pageFooter.name = "PageFooter";
    d.pageFooter.height = 435;
    d.pageFooter.elements << label("Fecha", "%D", 100, 150, 3975, 240) << label("Pag", "%p", 7370, 150, 570, 240)
                          << label("De", "de", 7937, 150, 570, 240) << label("Total", "%P", 8504, 150, 555, 240);
    d.reportFooter.height = 360;
    return d;
}

// Owners > listings > visits, each owner with `listings` listings of `visits` visits: a report with group
// headers and footers that counts its rows, long enough for many pages.
DataRowset owners(int count, int listings, int visits)
{
    DataRowset all = rowset("Duenios", {"ClienteId", "Apellido"}, {});
    for (int o = 0; o < count; ++o) {
        all.append(DataRow(all.fields(), {o, QString("Dueño %1").arg(o)}));
        DataRowset props = rowset("Props", {"CLIENTEID", "INMUEBLEID", "CODIGO"}, {});
        for (int l = 0; l < listings; ++l) {
            props.append(DataRow(props.fields(), {o, o * 100 + l, QString("C%1-%2").arg(o).arg(l)}));
            DataRowset seen = rowset("Visitas", {"INMUEBLEID", "Opinion"}, {});
            for (int v = 0; v < visits; ++v)
                seen.append(DataRow(seen.fields(), {o * 100 + l, QString("Visita %1-%2-%3").arg(o).arg(l).arg(v)}));
            props.rows()[l].children() << seen;
        }
        all.rows()[o].children() << props;
    }
    return all;
}

ReportDefinition ownersReport()
{
    ReportDefinition d = plainList();
    d.dataMember = "Duenios";
    ReportGroup owner{"Duenios", {}, {}};
    owner.header = {"OwnerHeader", 300, {field("Ape", "Apellido", 0, 0, 2000, 240)}};
    owner.footer = {"OwnerFooter", 300, {label("L", "Propiedades:", 0, 0, 2000, 240), rowCount("N", "Props", 2000, 0, 500, 240)}};
    ReportGroup listing{"Duenios.Props", {}, {}};
    listing.header = {"PropHeader", 600, {field("Cod", "CODIGO", 0, 0, 1000, 240)}};
    listing.footer = {"PropFooter", 300, {label("L", "Visitas:", 0, 0, 2000, 240), rowCount("N", "Visitas", 2000, 0, 500, 240)}};
    d.groups << owner << listing;
    d.detailLevel = "Duenios.Props.Visitas";
    d.detail = {"VisitDetail", 435, {field("Op", "Opinion", 0, 0, 3000, 240), field("Dueño", "Apellido", 3000, 0, 2000, 240)}};
    return d;
}

} // namespace

class TestReportEngine : public QObject {
    Q_OBJECT
private slots:
    // The page count keeps what it relates rows by in a table indexed by the key where it can: ids close
    // together and the last of them, an odd key (a text's), a negative and a far one each find their own.
    void keyedValuesKeepEveryKeyApart()
    {
        KeyedValues<int> values;
        values.reserve(2 * 1000, 1000);
        const QList<qint64> keys{0, 2, 2000, 2002, 3, 1, -2, qint64(1) << 60};
        int n = 0;
        for (qint64 key : keys)
            values[key] += ++n;
        values[2] += 100;
        n = 0;
        for (qint64 key : keys)
            QCOMPARE(values.value(key), ++n + (key == 2 ? 100 : 0));
        QCOMPARE(values.value(4), 0);
        QCOMPARE(values.value(5), 0);
        int sum = 0;
        values.forEach([&](int &v) { sum += v; });
        QCOMPARE(sum, 1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 100);
    }

    void valuesPrintNullSafeAndPagesAreNumbered()
    {
        for (FieldFormat f : {FieldFormat::General, FieldFormat::Date, FieldFormat::YesNo, FieldFormat::Number})
            QCOMPARE(ReportFormat::value(QVariant(), f), QString());
        QCOMPARE(ReportFormat::substitute("%p de %P - %D - 100%", QDate(2026, 1, 2), 3, 7),
                 QString("3 de 7 - viernes, 2 de enero de 2026 - 100%"));
    }

    void longListRepeatsHeaderAndNumbersEveryPage()
    {
        QList<QVariantList> rows;
        for (int i = 1; i <= 100; ++i)
            rows << QVariantList{i, QString("Fila %1").arg(i)};
        const QDate day(2026, 12, 6);
        const ReportDocument doc = ReportDocument::layout(plainList(), rowset("Prueba", {"Id", "Descripcion"}, rows), day);

        // 12518 twips between header and footer of an A4 page hold 28 rows of 435.
        QCOMPARE(doc.pageCount(), 4);
        QStringList printed;
        for (int p = 0; p < doc.pageCount(); ++p) {
            const QStringList texts = doc.pageTexts(p);
            QCOMPARE(texts.first(), QString("LISTA DE PRUEBA"));
            QCOMPARE(texts.mid(texts.size() - 4),
                     QStringList({"domingo, 6 de diciembre de 2026", QString::number(p + 1), "de", "4"}));
            for (const QString &t : texts)
                if (t.startsWith("Fila "))
                    printed << t;
            // Nothing of the body runs into the footer.
            for (const PlacedElement &item : doc.pageItems(p))
                if (item.element->kind == ReportElement::Field)
                    QVERIFY(item.y + item.element->twips.height() <= doc.pageSetup().printableHeight() - 435);
        }
        QCOMPARE(printed.size(), 100);
        QCOMPARE(printed.last(), QString("Fila 100"));
        QCOMPARE(printed.removeDuplicates(), 0);

        // An empty list is one page with its header and footer.
        const ReportDocument empty = ReportDocument::layout(plainList(), rowset("Prueba", {"Id", "Descripcion"}, {}), day);
        QCOMPARE(empty.pageCount(), 1);
        QVERIFY(empty.pageTexts(0).contains("LISTA DE PRUEBA"));

        // A page filled by its rows is the last one: the blank report footer opens no page of its own.
        const ReportDocument full =
            ReportDocument::layout(plainList(), rowset("Prueba", {"Id", "Descripcion"}, rows.mid(0, 28)), day);
        QCOMPARE(full.pageCount(), 1);
        QCOMPARE(full.pageTexts(0).last(), QString("1"));
    }

    void sectionThatFitsExactlyStaysOnItsPage()
    {
        // 12518 twips between header and footer: two rows of 6259 fill a page to the last twip.
        ReportDefinition d = plainList();
        d.detail.height = 6259;
        d.reportFooter = ReportSection();
        const auto laidOut = [&](int count) {
            QList<QVariantList> rows;
            for (int i = 1; i <= count; ++i)
                rows << QVariantList{i, QString("Fila %1").arg(i)};
            return ReportDocument::layout(d, rowset("Prueba", {"Id", "Descripcion"}, rows), QDate(2026, 1, 1));
        };
        const ReportDocument two = laidOut(2);
        QCOMPARE(two.pageCount(), 1);
        QCOMPARE(two.pageSections(0), QStringList({"PageHeader", "Detail", "Detail", "PageFooter"}));
        const ReportDocument three = laidOut(3);
        QCOMPARE(three.pageCount(), 2);
        QVERIFY(three.pageTexts(1).contains("Fila 3") && !three.pageTexts(0).contains("Fila 3"));
        QCOMPARE(three.pageTexts(1).last(), QString("2"));
        // One twip more and the second row goes to the next page.
        d.detail.height = 6260;
        QCOMPARE(laidOut(2).pageCount(), 2);
        // A row taller than a page gets a page of its own instead of breaking for ever.
        d.detail.height = 20000;
        QCOMPARE(laidOut(2).pageCount(), 2);
    }

    void pageWalkedAgainIsThePageAsPrinted()
    {
        // Pages are walked again from where each begins: in any order, each must come out as the
        // pages printed one after another do, its footers counting rows that began pages before.
        const ReportDocument doc = ReportDocument::layout(ownersReport(), owners(25, 3, 4), QDate(2026, 1, 1));
        QVERIFY(doc.pageCount() > 10);
        const QVector<QStringList> printed = printedPages(doc);
        QCOMPARE(printed.size(), doc.pageCount());
        for (int p = doc.pageCount() - 1; p >= 0; --p)
            QCOMPARE(pageWalkedAgain(doc, p), printed.at(p));
        // Every owner's footer counts his three listings and every listing's its four visits.
        QStringList everything;
        for (const QStringList &texts : std::as_const(printed))
            everything << texts;
        const QString all = everything.join('|');
        QCOMPARE(all.count("Propiedades:|3"), 25);
        QCOMPARE(all.count("Visitas:|4"), 75);
        // A run from a later page goes on from there.
        ReportDocument::Run fromFifth = doc.pages(4);
        QVector<PlacedElement> items;
        QVERIFY(fromFifth.next(&items));
        QCOMPARE(doc.pageItems(4).size(), items.size());
    }

    void groupsRepeatPerLevelAndCountTheirRows()
    {
        // Owners > listings > visits, with a count of visits per listing and of listings per owner.
        DataRowset owners = rowset("Duenios", {"ClienteId", "Apellido"}, {{1, "Pérez"}, {2, "Gómez"}});
        DataRowset listings = rowset("Props", {"CLIENTEID", "INMUEBLEID", "CODIGO"}, {{1, 10, "C10"}, {1, 11, "A11"}});
        listings.rows()[0].children() << rowset("Visitas", {"INMUEBLEID", "Opinion", "Fec_Vista"},
                                                {{10, "Linda", "2026-01-02 00:00:00"}, {10, QVariant(), QVariant()}});
        listings.rows()[1].children() << rowset("Visitas", {"INMUEBLEID", "Opinion", "Fec_Vista"}, {});
        owners.rows()[0].children() << listings;
        owners.rows()[1].children() << rowset("Props", {"CLIENTEID", "INMUEBLEID", "CODIGO"}, {});

        ReportDefinition d;
        d.dataMember = "Duenios";
        ReportGroup owner{"Duenios", {}, {}};
        owner.header = {"OwnerHeader", 300, {field("Ape", "Apellido", 0, 0, 2000, 240)}};
        owner.footer = {"OwnerFooter", 300, {label("L", "Propiedades:", 0, 0, 2000, 240),
                                              rowCount("N", "Props", 2000, 0, 500, 240)}};
        ReportGroup listing{"Duenios.Props", {}, {}};
        listing.header = {"PropHeader", 300, {field("Cod", "CODIGO", 0, 0, 1000, 240)}};
        listing.footer = {"PropFooter", 300, {label("L", "Visitas:", 0, 0, 2000, 240),
                                               rowCount("N", "Visitas", 2000, 0, 500, 240)}};
        d.groups << owner << listing;
        d.detailLevel = "Duenios.Props.Visitas";
        ReportElement outer = field("Dueño", "Apellido", 3000, 0, 2000, 240);
        d.detail = {"VisitDetail", 300, {field("Op", "Opinion", 0, 0, 2000, 240),
                                          field("F", "Fec_Vista", 2000, 0, 1000, 240, FieldFormat::Date), outer}};

        const ReportDocument doc = ReportDocument::layout(d, owners, QDate(2026, 1, 1));
        QCOMPARE(doc.pageCount(), 1);
        QCOMPARE(doc.pageSections(0),
                 QStringList({"OwnerHeader", "PropHeader", "VisitDetail", "VisitDetail", "PropFooter", "PropHeader",
                              "PropFooter", "OwnerFooter", "OwnerHeader", "OwnerFooter"}));
        QCOMPARE(doc.pageTexts(0),
                 QStringList({"Pérez", "C10", "Linda", "02/01/2026", "Pérez", "Pérez", "Visitas:", "2", "A11",
                              "Visitas:", "0", "Propiedades:", "2", "Gómez", "Propiedades:", "0"}));
    }

    void pageImageIsInkOnWhitePaper()
    {
        const ReportDocument doc =
            ReportDocument::layout(plainList(), rowset("Prueba", {"Id", "Descripcion"}, {{1, "Única"}}), QDate(2026, 1, 1));
        const QImage page = ReportRenderer::pageImage(doc, 0, 96);
        QCOMPARE(page.size(), QSize(794, 1123)); // A4
        QVERIFY(page.pixelColor(1, 1) == Qt::white);
        bool ink = false;
        for (int x = 96; x < 720 && !ink; ++x)
            for (int y = 96; y < 120 && !ink; ++y)
                ink = page.pixelColor(x, y).lightness() < 128;
        QVERIFY(ink);
    }
};

QTEST_MAIN(TestReportEngine)
#include "test_reportengine.moc"
