// The statistics window at agency scale, against plain ODBC in the same process running the same counting
// statement and reading every row of it:
// (a) opening the window until its first chart is drawn, window destroyed, against plain ODBC connecting,
//     counting as the first tab does and disconnecting (the window opens a connection of its own); goal:
//     at most 1.1x. The plain side runs on the thread the window counts on, as the window's count does: on
//     this machine two threads of one process can run at speeds a tenth or more apart for the whole run,
//     which would weigh in the ratio as much as the window's own work. Which way it goes changes from one
//     process to the next, so the ratio is taken in five processes, each comparing both sides in itself,
//     and judged by their median. The same plain count on the main thread is printed beside it;
// (b) each tab switch until the tab's chart is drawn (the tab is left first, unmeasured): every switch counts
//     anew; goal: under 300 ms, and the event loop never stalls 200 ms or more on a switch.
// The window counts on a thread apart: a chart is drawn once its count has come and what that changed
// is laid out and its view painted, over the turns of the event loop that follow.
// Before measuring, each tab's count is checked against counting the rows of its one-row-per-listing view.
//
// usage: bench_statistics [--db FILE] [--seed N] [--runs N]
// Without --db a database is generated with generate_agency (built beside this program).

#include "benchsupport.h"

#include "platform/connection.h"
#include "platform/sharedconnection.h"
#include "platform/windows.h"
#include "search/frmestadisticas.h"
#include "search/searchwindows.h"
#include "search/chartplot.h"
#include "search/chartview.h"
#include "search/statisticschart.h"
#include "search/statisticscounter.h"
#include "search/statisticscounts.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSqlQuery>
#include <QTabWidget>
#include <QThreadPool>

#include <cstdio>

namespace {

const double kFirstChartGoal = 1.1;
// Two threads of one process can run at speeds apart for the whole process, one way or the other: the
// first chart is measured in this many processes, each comparing both sides in itself.
const int kProcesses = 5;
// Set in the processes that measure the first chart only, for the one that started them.
const char *const kFirstChartOnly = "VARNOQUE_BENCH_FIRST_CHART_ONLY";
const double kSwitchLimitMs = 300;
const double kStallLimitMs = 200;

// Tells when a widget is painted.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget *widget) { widget->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        painted = painted || event->type() == QEvent::Paint;
        return false;
    }
};

// Until the count asked for last (the tab shown's) is drawn: the chart is laid out and painted over the
// turns of the event loop that follow its count.
void waitForCount(frmEstadisticas *w)
{
    QEventLoop loop;
    QObject::connect(w, &frmEstadisticas::countShown, &loop, &QEventLoop::quit);
    if (w->isCounting())
        loop.exec();
    const int tab = w->findChild<QTabWidget *>(QStringLiteral("sstSuperUsuario"))->currentIndex();
    const auto *chart = w->findChild<StatisticsChart *>(QStringLiteral("chtReport_%1").arg(tab));
    const auto *plot = qobject_cast<CategoryPlot *>(chart->drawing());
    if (!plot)
        Bench::fail(QStringLiteral("the chart of tab %1 is not drawn in bars").arg(tab));
    PaintWatch view(plot->view()->viewport());
    QElapsedTimer waited;
    waited.start();
    while (!view.painted) {
        if (waited.elapsed() > 10000)
            Bench::fail(QStringLiteral("the chart of tab %1 was never painted").arg(tab));
        QCoreApplication::processEvents(); // the paint ends before it returns
    }
}

// What the window's count does, the plain way.
void countPlainly(const QString &sql)
{
    Bench::PlainOdbc plain;
    // What every connection of the program sets and checks when it opens (Connection::open).
    for (const char *pragma : {"PRAGMA busy_timeout = 1", "PRAGMA synchronous = FULL", "PRAGMA synchronous",
                               "PRAGMA database_list", "PRAGMA journal_mode = DELETE"})
        plain.readAll(QLatin1String(pragma));
    plain.readAll(sql);
}

// Runs the work on the thread the window counts on, and waits for it.
void onCountingThread(const std::function<void()> &work)
{
    QSemaphore done;
    StatisticsCounter::countingThread().start([&] {
        work();
        done.release();
    });
    done.acquire();
}

// The first chart's ratio measured in a process of its own, on the same database.
double firstChartInAnotherProcess(const Bench::WindowBench &bench)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kFirstChartOnly), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--db"), bench.sandbox.database(), QStringLiteral("--runs"),
                   QString::number(bench.options.runs)});
    process.waitForFinished(-1);
    const QString output = QString::fromLocal8Bit(process.readAllStandardOutput());
    const QRegularExpressionMatch found =
        QRegularExpression(QLatin1String(kFirstChartOnly) + QStringLiteral(" ([0-9.]+)")).match(output);
    if (process.exitCode() != 0 || !found.hasMatch())
        Bench::fail(QStringLiteral("the first chart could not be measured in another process:\n%1").arg(output));
    return found.captured(1).toDouble();
}

frmEstadisticas *openWindow()
{
    frmEstadisticas *w = Windows::showAs<frmEstadisticas>();
    waitForCount(w);
    return w;
}

void closeWindow()
{
    Windows::unloadAs<frmEstadisticas>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList rowsOf(Connection &c, const QString &sql)
{
    QStringList rows;
    QSqlQuery q = c.query(sql);
    while (q.next())
        rows << QStringLiteral("%1|%2|%3").arg(q.value(0).toString().toLower(), q.value(1).toString().toLower(),
                                               q.value(2).toString());
    return rows;
}

// The counts the window reads are those of the views they stand for.
void checkCounts()
{
    Connection c;
    c.open(Conexiones::textoConexion());
    for (const StatisticsCount &count : statisticsCounts())
        if (rowsOf(c, count.sql()) != rowsOf(c, count.sqlOverRows()))
            Bench::fail(QStringLiteral("%1 does not count %2 as it is").arg(count.cuentas, count.vista));
}

} // namespace

int main(int argc, char **argv)
{
    Bench::WindowBench bench(argc, argv, false);
    Search::registerWindows();
    checkCounts();
    const auto &counts = statisticsCounts();

    const Bench::Pair first = Bench::measure(
        bench.options.runs,
        [] {
            openWindow();
            closeWindow();
        },
        [&] { onCountingThread([&] { countPlainly(counts[0].sql()); }); });
    const double ratio = Bench::median(first.a) / Bench::median(first.b);
    if (qEnvironmentVariableIsSet(kFirstChartOnly)) {
        std::printf("%s %.6f\n", kFirstChartOnly, ratio);
        return bench.finish(0);
    }
    std::printf("(a) opening the window to its first chart drawn, closed: %.1f ms (median of %zu runs)\n",
                Bench::median(first.a), first.a.size());
    std::printf("(b) plain ODBC on the counting thread: connecting as the program does, the first tab's count, "
                "disconnecting: %.1f ms\n",
                Bench::median(first.b));
    const std::vector<double> onMain = Bench::measure(bench.options.runs, [&] { countPlainly(counts[0].sql()); });
    std::printf("the same plain ODBC on the main thread: %.1f ms (the window takes %.2fx)\n", Bench::median(onMain),
                Bench::median(first.a) / Bench::median(onMain));
    std::vector<double> ratios{ratio};
    for (int process = 1; process < kProcesses; ++process)
        ratios.push_back(firstChartInAnotherProcess(bench));
    std::printf("a/b in %d processes:", kProcesses);
    for (double r : ratios)
        std::printf(" %.3f", r);
    std::printf("\n");
    const double typical = Bench::median(ratios);
    std::printf("a/b = %.3f, the median of the processes (goal <= %g): %s\n", typical, kFirstChartGoal,
                typical <= kFirstChartGoal ? "met" : "MISSED");
    int status = typical <= kFirstChartGoal ? 0 : 1;

    frmEstadisticas *w = openWindow();
    auto *tabs = w->findChild<QTabWidget *>(QStringLiteral("sstSuperUsuario"));
    Bench::PlainOdbc plain;
    double longest = 0;
    for (int tab : {1, 2, 3, 0}) {
        int rows = 0;
        const auto switchTo = [&](int to) {
            tabs->setCurrentIndex(to);
            waitForCount(w);
        };
        const auto leave = [&] { switchTo((tab + 1) % 4); };
        const auto show = [&] { switchTo(tab); };
        const auto count = [&] { rows = plain.readAll(counts[tab].sql()); };
        leave();
        show();
        count();
        std::vector<double> switches, queries;
        for (int run = 0; run < bench.options.runs; ++run) {
            leave(); // unmeasured
            switches.push_back(Bench::timeMs(show));
            queries.push_back(Bench::timeMs(count));
        }
        leave();
        // The loop turns while the window waits for the count, as it does with no one waiting.
        longest = std::max(longest, Bench::longestStall(show));
        const auto *chart = w->findChild<StatisticsChart *>(QStringLiteral("chtReport_%1").arg(tab));
        std::printf("\ntab %d \"%s\": %d counted pairs, a chart of %d rows x %d columns\n", tab,
                    qPrintable(counts[tab].pestana), rows, chart->grid().rowCount(), chart->grid().columnCount());
        status |= Bench::reportBelow("switching to the tab to its chart drawn", switches, kSwitchLimitMs);
        std::printf("plain ODBC, the tab's count read: %.1f ms (the switch takes %.2fx)\n", Bench::median(queries),
                    Bench::median(switches) / Bench::median(queries));
    }
    closeWindow();
    std::printf("\n");
    status |= Bench::reportFigure("longest stall of the event loop on a tab switch", longest, "ms", kStallLimitMs);
    return bench.finish(status);
}
