/*
 * Runs reads on a fixed pool of worker threads fed from one mutex-guarded queue. read() queues a
 * job holding a promise and returns its shared future. A worker takes jobs first-in first-out and
 * reads the level's rows and, optionally, the counts of a child level below them. It uses its own
 * lazily opened connection and one reader per level, then fulfils the promise with the rows, the
 * counts or an error text. The destructor stops every worker and joins it.
 */
#include "readahead.h"

#include "dataenvironment.h"
#include "levelreader.h"
#include "platform/connection.h"
#include "platform/dberror.h"

ReadAhead::ReadAhead(Connect connect, int threads) : m_connect(std::move(connect))
{
    // The threads start in the body, after every member they use, the mutex and queue included,
    // has been constructed.
    for (int i = 0; i < threads; ++i)
        m_threads.emplace_back([this] { work(); });
}

ReadAhead::~ReadAhead()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        // A dropped job's promise is destroyed unfulfilled, so a get() on its future throws
        // std::future_error with broken_promise.
        m_jobs.clear();
    }
    m_queued.notify_all();
    for (std::thread &t : m_threads)
        t.join();
}

std::shared_future<ReadAhead::Shape> ReadAhead::read(const CommandLevel &level, const CommandLevel *counted,
                                                    QVariantList keys)
{
    std::promise<Shape> result;
    // Shared so that several callers can wait on the same read.
    std::shared_future<Shape> future = result.get_future().share();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Only the levels' addresses are queued, so both CommandLevels must outlive the job.
        m_jobs.push_back(Job{&level, counted, std::move(keys), std::move(result)});
    }
    m_queued.notify_one();
    return future;
}

// A thread's own connection and statements, opened at its first read and closed when it ends.
void ReadAhead::work()
{
    std::unique_ptr<Connection> connection;
    QHash<const CommandLevel *, std::shared_ptr<LevelReader>> readers;
    // One reader per level per thread, built on first use over this thread's connection and reused
    // by later jobs; it is only called after the connection below is open.
    const auto readerOf = [&](const CommandLevel &level) -> LevelReader & {
        std::shared_ptr<LevelReader> &reader = readers[&level];
        if (!reader)
            reader = std::make_shared<LevelReader>(level, *connection, QStringList());
        return *reader;
    };
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_queued.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping)
                break;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        Shape shape;
        try {
            // Opened inside the try, so a failing connect becomes this job's error; the connection
            // stays null and the next job tries again.
            if (!connection)
                connection = m_connect();
            shape.rows = readerOf(*job.level).rows(job.keys);
            if (job.counted) {
                // With no field list the column is -1, and value(-1) gives a null QVariant for
                // every row.
                const int column = shape.rows.fields() ? shape.rows.fields()->indexOf(job.counted->parentColumn) : -1;
                QVariantList below;
                for (const DataRow &row : shape.rows.rows())
                    below << row.values().value(column);
                // The parent keys go in batches of at most maxKeys(): if that were 500, 1200 keys
                // would be sent as 0–499, 500–999 and 1000–1199.
                for (int from = 0; from < below.size(); from += LevelReader::maxKeys()) {
                    const QHash<QString, int> counts = readerOf(*job.counted).countsUnder(below.mid(from, LevelReader::maxKeys()));
                    // A key that appears in a later batch overwrites its earlier count.
                    shape.counts.insert(counts);
                }
            }
        } catch (const DbError &e) {
            shape.error = e.description();
        } catch (const std::exception &e) {
            shape.error = QString::fromLocal8Bit(e.what());
        }
        job.result.set_value(std::move(shape));
    }
    readers.clear(); // the statements go before the connection
}
