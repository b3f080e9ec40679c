/*
 * Counts a report's pages. `PageCounter` walks the report one page at a time with a `PageWalker`
 * over a `RowSource` and stores the position where each next page begins in a `PageIndex`.
 * `PageCountThread` builds that counter on its own thread and repeats until the count ends or is
 * interrupted. Progress is reported through the `progressed` signal, and errors are stored in the
 * shared index.
 */
#include "pagecounter.h"

#include <QElapsedTimer>

#include "platform/dberror.h"

namespace {

// How often the thread tells how far it got: often enough for the page count on screen to move.
const int kProgressMsecs = 100;

} // namespace

PageCounter::PageCounter(const ReportDefinition &definition, const PageSetup &setup, std::unique_ptr<RowSource> source,
                         PageIndex &index)
    : m_source(std::move(source)), m_walker(definition, setup, *m_source, false), m_index(index)
{
}

bool PageCounter::countPage()
{
    // A walk that stops or ends the report marks the index complete and adds no further position.
    if (!m_walker.walkPage() || m_walker.finished()) {
        m_index.finish();
        return false;
    }
    m_index.add(m_walker.position());
    return true;
}

PageCountThread::PageCountThread(std::shared_ptr<const ReportDefinition> definition, const PageSetup &setup,
                                 RowSourceFactory sources, std::shared_ptr<PageIndex> index)
    : m_definition(std::move(definition)), m_setup(setup), m_sources(std::move(sources)), m_index(std::move(index))
{
}

PageCountThread::~PageCountThread()
{
    // The loop checks for interruption between pages, so `wait` returns after at most one more
    // page.
    requestInterruption();
    wait();
}

void PageCountThread::run()
{
    try {
        // The source is made here, on the counting thread, where its connection will be used.
        PageCounter counter(*m_definition, m_setup, m_sources(), *m_index);
        QElapsedTimer clock;
        clock.start();
        while (!isInterruptionRequested() && counter.countPage()) {
            if (clock.hasExpired(kProgressMsecs)) {
                emit progressed();
                clock.restart();
            }
        }
    } catch (const DbError &e) {
        m_index->fail(e.description());
    } catch (const std::exception &e) {
        m_index->fail(QString::fromLocal8Bit(e.what()));
    }
    // Emitted once more after the loop ends, so listeners see the final state, whether the count
    // completed, failed or was stopped.
    emit progressed();
}
