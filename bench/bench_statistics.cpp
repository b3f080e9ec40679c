// The statistics window at agency scale, against the sqlite3 command-line tool running the same grouping
// query on the same file:
// (a) opening the window until its first chart is drawn, against the first tab's query;
// (b) each tab switch until the tab's chart is drawn (the tab is left first, unmeasured), against that
//     tab's query. Every switch must also stay under 300 ms.
//
// usage: bench_statistics [--db FILE] [--seed N] [--runs N]
// Without --db a database is generated with generate_agency (built beside this program).

#include "benchsupport.h"

#include "platform/windows.h"
#include "search/frmestadisticas.h"
#include "search/searchwindows.h"
#include "search/statisticschart.h"
#include "search/statisticscounts.h"

#include <QElapsedTimer>
#include <QTabWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const double kGoal = 2.0;
const double kSwitchLimitMs = 300;

double elapsedMs(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

QWidget *openWindow()
{
    QWidget *w = Windows::showAs<frmEstadisticas>();
    w->repaint();
    return w;
}

void closeWindow()
{
    Windows::unloadAs<frmEstadisticas>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}

int main(int argc, char **argv)
{
    Bench::WindowBench bench(argc, argv, false);
    Search::registerWindows();
    const auto &counts = statisticsCounts();
    auto commandLine = [&](int tab) { return Bench::timeSqlite3(bench.sandbox.database(), counts[tab].sql()); };

    std::vector<double> a, b;
    Bench::alternate(
        bench.options.runs,
        [&] {
            closeWindow();
            QElapsedTimer t;
            t.start();
            openWindow();
            a.push_back(elapsedMs(t));
        },
        [&] { b.push_back(commandLine(0)); });
    int status = Bench::report("opening the window to its first chart drawn", a,
                               "sqlite3 command line, the first tab's query", b, kGoal);

    QWidget *w = openWindow();
    auto *tabs = w->findChild<QTabWidget *>(QStringLiteral("sstSuperUsuario"));
    for (int tab : {1, 2, 3, 0}) {
        std::vector<double> switches, queries;
        Bench::alternate(
            bench.options.runs,
            [&] {
                tabs->setCurrentIndex((tab + 1) % 4);
                QElapsedTimer t;
                t.start();
                tabs->setCurrentIndex(tab);
                w->repaint();
                switches.push_back(elapsedMs(t));
            },
            [&] { queries.push_back(commandLine(tab)); });
        const auto *chart = w->findChild<StatisticsChart *>(QStringLiteral("chtReport_%1").arg(tab));
        std::printf("\ntab %d \"%s\": %d rows x %d columns\n", tab, qPrintable(counts[tab].pestana),
                    chart->grid().rowCount(), chart->grid().columnCount());
        status |= Bench::report("switching to the tab to its chart drawn", switches,
                                "sqlite3 command line, the tab's query", queries, kGoal);
        const double slowest = *std::max_element(switches.begin(), switches.end());
        std::printf("slowest switch %.1f ms (limit %.0f ms): %s\n", slowest, kSwitchLimitMs,
                    slowest < kSwitchLimitMs ? "met" : "MISSED");
        if (slowest >= kSwitchLimitMs)
            status |= 1;
    }
    closeWindow();
    if (!bench.dialogs.messages.isEmpty()) {
        std::fprintf(stderr, "the window said: %s\n", qPrintable(bench.dialogs.messages.join(QStringLiteral(" / "))));
        return 2;
    }
    return status;
}
