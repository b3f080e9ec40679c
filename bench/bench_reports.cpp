// The long reports at agency scale, through the program as a user meets them and against plain ODBC:
//
// - the preview: its first page shown, ">|" pressed at once until the last page shows (the pages being
//   counted meanwhile), the heap it takes at its peak and what is left once it is closed, and the longest
//   time the event loop stood still (a timer ticking every 10 ms records the largest gap);
// - the whole document: counted and every page laid out with its texts, as printing does before it
//   paints, against a plain ODBC program running exactly the statements the report ran (their
//   parameters written in), every column of every row read as text; both clocks include teardown;
// - the PDF export of the whole report, against the whole document, with its heap and its stalls.
//
// usage: bench_reports [--db FILE] [--scale N] [--seed N] [--runs N]
// (VARNOQUE_BENCH_REPORT=dtrVisitas measures that report alone.)
// Without --db a database of --scale N is generated with generate_agency (built beside this program);
// with --db, --scale states the scale of the given file (the goal of the last page is for 4x and less).
// Cache: warm. The database file is read whole before the runs, so every run finds it in the system's
// file cache, as an office computer that has the program open does.

#include "benchsupport.h"
#include "reportrows.h"

#include "platform/dberror.h"
#include "platform/windows.h"
#include "reports/reportcatalog.h"
#include "reports/reportoutput.h"
#include "reports/reportpreview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <malloc.h>

#include <cstdio>
#include <vector>

namespace {

const char *const kReports[] = {"dtrDepartamentosZonasCasas", "dtrVisitas"};
const double kFirstPageGoalMs = 300;   // at 8x
const double kLastPageGoalMs = 1000;   // at 4x
const double kExtraMemoryGoalMb = 100; // at 8x
const double kReturnedMemoryGoalMb = 5;
const double kWholeGoalRatio = 2;
const double kPdfGoalRatio = 2;
const double kStallGoalMs = 200;

double msSince(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

// The event loop's longest stand-still and the heap's peak while it watches. Asking malloc for the heap
// in use takes milliseconds on a large heap: it is asked four times a second, and that time is not
// counted as the event loop's.
class Watch {
public:
    // `base`: the heap before the work began.
    explicit Watch(long long base = Bench::heapInUse()) : m_base(base)
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start();
        m_since.start();
        m_sampled.start();
    }
    void tick()
    {
        m_stall = std::max(m_stall, msSince(m_since));
        if (m_sampled.hasExpired(250)) {
            m_peak = std::max(m_peak, Bench::heapInUse());
            m_sampled.restart();
        }
        m_since.restart();
    }
    double stall() const { return m_stall; }
    // The heap's peak, asked once more now.
    double extraMb()
    {
        m_peak = std::max(m_peak, Bench::heapInUse());
        return Bench::megabytes(std::max(0LL, m_peak - m_base));
    }
    long long base() const { return m_base; }

private:
    QTimer m_timer;
    QElapsedTimer m_since, m_sampled;
    double m_stall = 0;
    long long m_base;
    long long m_peak = 0;
};

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    malloc_trim(0);
}

// Runs the event loop until `done` (the preview works while the user waits).
void waitUntil(const std::function<bool()> &done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

struct PreviewFigures {
    double first = 0, last = 0, stall = 0, extraMb = 0, leftMb = 0;
    int pages = 0;
};

PreviewFigures measurePreview(const QString &name)
{
    PreviewFigures f;
    settle();
    const long long before = Bench::heapInUse();
    {
        QElapsedTimer t;
        t.start();
        auto *preview = qobject_cast<ReportPreview *>(ReportCatalog::show(name));
        if (!preview || !preview->loaded() || preview->document().knownPages() < 1)
            Bench::fail(QStringLiteral("%1 showed no first page").arg(name));
        f.first = msSince(t);
        // Showing the first page holds the event loop (that is its time); what follows is watched.
        Watch watch(before);
        t.restart();
        preview->lastPage();
        waitUntil([&] { return preview->document().isComplete() && preview->currentPage() == preview->pageCount(); });
        f.last = msSince(t);
        f.pages = preview->pageCount();
        f.stall = watch.stall();
        f.extraMb = watch.extraMb();
        Windows::unload(name);
    }
    settle();
    f.leftMb = Bench::megabytes(std::max(0LL, Bench::heapInUse() - before));
    return f;
}

// Counted and every page laid out with its texts, on this thread.
double wholeDocument(const ReportDefinition &definition, ReadLog *log, int *pages)
{
    QElapsedTimer t;
    t.start();
    {
        ReportDocument document = ReportCatalog::open(definition, log);
        document.layoutAll();
        ReportDocument::Run run = document.pages(0);
        QVector<PlacedElement> items;
        qint64 texts = 0;
        *pages = 0;
        while (run.next(&items)) {
            ++*pages;
            texts += items.size();
        }
        if (texts == 0)
            Bench::fail(QStringLiteral("%1 laid out nothing").arg(definition.name));
    }
    return msSince(t);
}

double exportPdf(const ReportDefinition &definition, const QString &path, double *stall, double *extraMb)
{
    settle();
    Watch watch;
    QElapsedTimer t;
    t.start();
    {
        // As the preview does: counted on the count's own thread while the window waits, then written.
        ReportDocument document = ReportCatalog::open(definition);
        QObject receiver;
        document.countInBackground(&receiver, [] {});
        waitUntil([&] { return document.isComplete(); });
        QString error;
        if (ReportOutput::writePdf(document, path, nullptr, &error) != ReportOutput::Result::Done)
            Bench::fail(QStringLiteral("the PDF of %1 failed: %2").arg(definition.name, error));
    }
    const double ms = msSince(t);
    *stall = watch.stall();
    *extraMb = watch.extraMb();
    QFile::remove(path);
    return ms;
}

int verdict(bool met)
{
    return met ? 0 : 1;
}

const char *said(bool met)
{
    return met ? "met" : "MISSED";
}

int measure(const ReportDefinition &definition, const Bench::Options &options, Bench::PlainOdbc &odbc)
{
    const QString name = definition.name;
    int status = 0;
    std::printf("\n%s (%s), %dx\n", qPrintable(name), qPrintable(definition.caption), options.scale);

    // The preview: first page, ">|" at once, memory, stalls.
    std::vector<double> first, last, stalls, extra, left;
    int pages = 0;
    for (int run = 0; run < options.runs; ++run) {
        const PreviewFigures f = measurePreview(name);
        first.push_back(f.first);
        last.push_back(f.last);
        stalls.push_back(f.stall);
        extra.push_back(f.extraMb);
        left.push_back(f.leftMb);
        pages = f.pages;
    }
    const double firstMs = Bench::median(first), lastMs = Bench::median(last);
    const double extraMb = *std::max_element(extra.begin(), extra.end());
    const double leftMb = Bench::median(left);
    const double stall = *std::max_element(stalls.begin(), stalls.end());
    std::printf("pages: %d\n", pages);
    std::printf("preview, first page shown: %.0f ms (goal < %.0f ms at 8x): %s\n", firstMs, kFirstPageGoalMs,
                said(firstMs < kFirstPageGoalMs));
    status |= verdict(firstMs < kFirstPageGoalMs);
    const bool lastGoal = options.scale <= 4;
    std::printf("preview, \">|\" at once to the last page shown: %.0f ms (goal < %.0f ms at 4x)%s%s\n", lastMs,
                kLastPageGoalMs, lastGoal ? ": " : " (no goal at this scale)", lastGoal ? said(lastMs < kLastPageGoalMs) : "");
    if (lastGoal)
        status |= verdict(lastMs < kLastPageGoalMs);
    std::printf("preview, heap at its peak: +%.1f MB (goal < %.0f MB at 8x): %s\n", extraMb, kExtraMemoryGoalMb,
                said(extraMb < kExtraMemoryGoalMb));
    status |= verdict(extraMb < kExtraMemoryGoalMb);
    std::printf("preview closed, heap left: +%.1f MB (goal < %.0f MB): %s\n", leftMb, kReturnedMemoryGoalMb,
                said(leftMb < kReturnedMemoryGoalMb));
    status |= verdict(leftMb < kReturnedMemoryGoalMb);

    // The whole document against plain ODBC running the same statements.
    Bench::StatementLog log;
    wholeDocument(definition, &log, &pages);
    std::vector<double> whole, plain;
    qint64 rows = 0;
    Bench::alternate(
        options.runs, [&] { whole.push_back(wholeDocument(definition, nullptr, &pages)); },
        [&] { plain.push_back(Bench::timePlainStatements(odbc, log.statements, &rows)); });
    std::printf("whole document: %d pages, %lld rows in %lld statements\n", pages, static_cast<long long>(rows),
                static_cast<long long>(log.statements.size()));
    status |= Bench::report("whole document counted and laid out", whole,
                            "plain ODBC, the same statements, every column as text", plain, kWholeGoalRatio);

    // The PDF export against the whole document.
    QTemporaryDir dir;
    std::vector<double> pdf;
    double pdfStall = 0, pdfExtra = 0;
    for (int run = 0; run < options.runs; ++run) {
        double runStall = 0, runExtra = 0;
        pdf.push_back(exportPdf(definition, dir.filePath(QStringLiteral("informe.pdf")), &runStall, &runExtra));
        pdfStall = std::max(pdfStall, runStall);
        pdfExtra = std::max(pdfExtra, runExtra);
    }
    status |= Bench::report("\"Exportar PDF\" of the whole report", pdf, "whole document counted and laid out", whole,
                            kPdfGoalRatio);
    std::printf("PDF export, heap at its peak: +%.1f MB (goal < %.0f MB): %s\n", pdfExtra, kExtraMemoryGoalMb,
                said(pdfExtra < kExtraMemoryGoalMb));
    status |= verdict(pdfExtra < kExtraMemoryGoalMb);
    const double firstMax = *std::max_element(first.begin(), first.end());
    const double longest = std::max({firstMax, stall, pdfStall});
    std::printf("longest stall of the event loop: %.0f ms (goal < %.0f ms): %s (first page shown %.0f ms, "
                "\">|\" until the last page %.0f ms, export %.0f ms)\n",
                longest, kStallGoalMs, said(longest < kStallGoalMs), firstMax, stall, pdfStall);
    status |= verdict(longest < kStallGoalMs);
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    Bench::WindowBench bench(argc, argv, false);
    ReportCatalog::registerAll();
    int status = 0;
    try {
        // Warm: the whole file in the system's cache before any run.
        QFile file(bench.sandbox.database());
        if (file.open(QIODevice::ReadOnly))
            while (!file.read(1 << 20).isEmpty()) {
            }
        Bench::PlainOdbc odbc;
        const QString only = qEnvironmentVariable("VARNOQUE_BENCH_REPORT");
        for (const char *name : kReports) {
            if (!only.isEmpty() && only != QLatin1String(name))
                continue;
            const ReportDefinition *definition = ReportCatalog::find(QString::fromLatin1(name));
            if (!definition)
                Bench::fail(QStringLiteral("no report %1").arg(QString::fromLatin1(name)));
            status |= measure(*definition, bench.options, odbc);
        }
    } catch (const DbError &e) {
        Bench::fail(QStringLiteral("database error %1: %2").arg(e.number()).arg(e.description()));
    }
    return bench.finish(status);
}
