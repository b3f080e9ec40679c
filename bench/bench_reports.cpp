// The dwelling lists and the visits report at agency scale: from the catalog to the first page ready and
// to the whole document laid out, against the sqlite3 command-line tool fetching the report's rows with
// the same statements (each child level's "(?)" filled with every parent key at once).
//
// usage: bench_reports [--db FILE] [--seed N] [--runs N]
// Without --db a database is generated with generate_agency (built beside this program).

#include "benchsupport.h"
#include "reportrows.h"

#include "platform/dberror.h"
#include "reports/reportcatalog.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <vector>

namespace {

const char *const kReports[] = {"dtrDepartamentosZonasCasas", "dtrDepartamentosZonasCasasBHU",
                                "dtrDepartamentosZonasAptos", "dtrDepartamentosZonasAptosBHU", "dtrVisitas"};
const double kFirstPageGoalMs = 500;
const double kWholeGoalRatio = 5;

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Bench::Options options = Bench::parseOptions(app.arguments());
    Bench::Sandbox sandbox(options, false);
    const QString database = sandbox.database();

    ReportCatalog::registerAll();
    int status = 0;
    try {
        for (const char *name : kReports) {
            const ReportDefinition *definition = ReportCatalog::find(QString::fromLatin1(name));
            if (!definition)
                Bench::fail(QStringLiteral("no report %1").arg(QString::fromLatin1(name)));
            const std::vector<Bench::LevelFetch> levels = Bench::reportLevels(definition->dataMember);
            Bench::checkRowCounts(database, levels);
            int rows = 0;
            const QString script = Bench::fetchScript(levels, &rows);

            std::vector<double> first, whole, fetch;
            int pages = 0;
            Bench::alternate(
                options.runs,
                [&] {
                    QElapsedTimer t;
                    t.start();
                    ReportDocument document = ReportCatalog::open(*definition);
                    document.layoutPages(1);
                    first.push_back(t.nsecsElapsed() / 1e6);
                    document.layoutAll();
                    whole.push_back(t.nsecsElapsed() / 1e6);
                    pages = document.pageCount();
                },
                [&] { fetch.push_back(Bench::timeSqlite3(database, script)); });

            const double firstPage = Bench::median(first);
            std::printf("\n%s: %d pages, %d rows in %zu levels\n", name, pages, rows, levels.size());
            std::printf("first page ready: %.1f ms (goal < %.0f ms): %s\n", firstPage, kFirstPageGoalMs,
                        firstPage < kFirstPageGoalMs ? "met" : "MISSED");
            if (firstPage >= kFirstPageGoalMs)
                status = 1;
            status |= Bench::report("whole document laid out", whole, "sqlite3 command line fetching the rows", fetch,
                                    kWholeGoalRatio);
        }
    } catch (const DbError &e) {
        Bench::fail(QStringLiteral("database error %1: %2").arg(e.number()).arg(e.description()));
    }
    return status;
}
