// The dwelling editors' "Clientes" and "Imprimir" at agency scale, each against plain ODBC in the same
// process running the same statements:
// (a) "Clientes" on the house of Bench::matchedAgencyHouse (three comforts, two services), from the click to
//     the count's message, against plain ODBC reading the statement's rows as the window's list does (goal:
//     at most 1.5x);
// (b) "Imprimir" in each of the four editors, listing all the listings of its type, from the click to the
//     report's first page ready (goal: under 0.5 s) and to the whole document laid out, against plain ODBC
//     reading every row of the report's statements (goal: under 5x).
//
// usage: bench_dwellingeditor [--db FILE] [--seed N] [--runs N]
// Without --db a database is generated with generate_agency (built beside this program); a given one is
// copied first, since wanted comforts, services and zones are added.

#include "agencyhouse.h"
#include "benchsupport.h"
#include "reportrows.h"

#include "clients/clientwindows.h"
#include "listings/dwellingvariant.h"
#include "listings/listingwindows.h"
#include "platform/contracts/listingeditor.h"
#include "platform/contracts/listingfamily.h"
#include "platform/datacontrol.h"
#include "platform/sharedconnection.h"
#include "platform/windows.h"
#include "reports/reportcatalog.h"
#include "reports/reportpreview.h"

#include <QElapsedTimer>

#include <cstdio>
#include <vector>

namespace {

const double kClientesGoal = 1.5;
const double kFirstPageGoalMs = 500;
const double kWholeGoalRatio = 5;

double elapsedMs(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

// The editor of a built-in type listing all the listings of that type, as the listing-type chooser opens it.
ListingEditor *openEditor(int tipo)
{
    const ListingFamily &family = *ListingFamilies::forType(tipo);
    ListingEditor *editor = ListingEditors::open(
        family, tipo, QStringLiteral("SELECT * FROM %1 WHERE TIPOINMID=%2").arg(family.table).arg(tipo));
    if (!editor)
        Bench::fail(QStringLiteral("%1 did not open").arg(family.editor));
    return editor;
}

int measureClientes(Bench::WindowBench &bench, const Bench::AgencyHouse &house)
{
    const QString statement = buildListingMatch(house.listing).sql;
    ListingEditor *editor = openEditor(1);
    Recordset &rows = editor->mainData()->recordset();
    if (!rows.find(QStringLiteral("InmuebleId"), QStringLiteral("="), house.inmuebleId))
        Bench::fail(QStringLiteral("the house %1 is not listed").arg(house.inmuebleId));
    editor->mainData()->moveTo(rows.currentRow());

    Bench::PlainOdbc plain;
    int profiles = 0;
    const Bench::Pair times = Bench::measure(
        bench.options.runs, [&] { editor->cmdMenu_Click(ListingEditor::Clientes); },
        [&] { profiles = plain.openList(statement, 30); });
    const QString expected = matchNotice(profiles).text;
    if (bench.dialogs.messages.isEmpty() || bench.dialogs.messages.last() != expected)
        Bench::fail(QStringLiteral("\"Clientes\" said \"%1\", expected \"%2\"")
                        .arg(bench.dialogs.messages.value(bench.dialogs.messages.size() - 1), expected));
    bench.dialogs.messages.clear();
    std::printf("statement: %s\nprofiles: %d\n", qPrintable(statement), profiles);
    return Bench::report("\"Clientes\" to the count's message", times.a,
                         "plain ODBC: the statement read as the window's list reads it", times.b, kClientesGoal);
}

int measureImprimir(Bench::WindowBench &bench, int tipo)
{
    const DwellingVariant &variant = *DwellingVariant::forType(tipo);
    const ReportDefinition *definition = ReportCatalog::find(variant.report);
    const std::vector<Bench::LevelFetch> levels = Bench::reportLevels(definition->dataMember);
    ListingEditor *editor = openEditor(tipo);

    Bench::PlainOdbc plain;
    std::vector<double> first, whole, fetch;
    int pages = 0, rows = 0;
    const auto readLevels = [&] {
        rows = 0;
        for (const Bench::LevelFetch &level : levels)
            rows += plain.readAll(level.statement);
    };
    readLevels();
    for (const Bench::LevelFetch &level : levels)
        if (plain.readAll(level.statement) != level.rows)
            Bench::fail(QStringLiteral("the report read %1 rows of \"%2\", plain ODBC another number")
                            .arg(level.rows).arg(level.statement));
    Bench::alternate(
        bench.options.runs,
        [&] {
            Windows::unload(variant.report);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QElapsedTimer t;
            t.start();
            editor->cmdMenu_Click(ListingEditor::Imprimir);
            auto *preview = Windows::findAs<ReportPreview>(variant.report);
            if (!preview || !preview->isVisible() || preview->document().knownPages() < 1)
                Bench::fail(QStringLiteral("\"Imprimir\" showed no first page of %1").arg(variant.report));
            first.push_back(elapsedMs(t));
            while (!preview->document().isComplete())
                QCoreApplication::processEvents();
            whole.push_back(elapsedMs(t));
            pages = preview->pageCount();
        },
        [&] { fetch.push_back(Bench::timeMs(readLevels)); });

    const double firstPage = Bench::median(first);
    std::printf("\n%s, \"Imprimir\" on %d listings: %s, %d pages, %d rows in %zu levels\n",
                qPrintable(variant.family->editor), editor->mainData()->recordset().RecordCount(), qPrintable(variant.report), pages, rows,
                levels.size());
    std::printf("first page ready: %.1f ms (goal < %.0f ms): %s\n", firstPage, kFirstPageGoalMs,
                firstPage < kFirstPageGoalMs ? "met" : "MISSED");
    const int status = firstPage < kFirstPageGoalMs ? 0 : 1;
    return status | Bench::report("whole document laid out", whole, "plain ODBC reading the report's rows", fetch,
                                  kWholeGoalRatio);
}

} // namespace

int main(int argc, char **argv)
{
    Bench::WindowBench bench(argc, argv, true);
    ReportCatalog::registerAll();
    Clients::registerWindows();
    Listings::registerWindows();
    try {
        bench.logIn();
        const Bench::AgencyHouse house = Bench::matchedAgencyHouse(Conexiones::Conexion());
        int status = measureClientes(bench, house);
        for (int tipo = 1; tipo <= 4; ++tipo)
            status |= measureImprimir(bench, tipo);
        return bench.finish(status);
    } catch (const DbError &e) {
        Bench::fail(QStringLiteral("database error %1: %2").arg(e.number()).arg(e.description()));
    }
}
