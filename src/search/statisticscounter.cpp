#include "search/statisticscounter.h"

#include <QMutex>
#include <QRunnable>
#include <QThreadPool>
#include <QWaitCondition>
#include <optional>

#include "platform/connection.h"
#include "platform/sharedconnection.h"
#include "search/statisticscounts.h"

namespace {

// One thread takes every count, one at a time, and waits for the next once idle. A thread started for each
// window would wait for a core: a new thread starts beside the busy one that made it and moves only later,
// milliseconds after, while a thread that waits is woken at once.
class OneThread : public QThreadPool {
public:
    OneThread()
    {
        setObjectName(QStringLiteral("StatisticsCounter"));
        setMaxThreadCount(1);
    }
};

} // namespace

QThreadPool &StatisticsCounter::countingThread()
{
    static OneThread thread;
    return thread;
}

// What a counter and its counts on the counting thread share, under the mutex.
struct StatisticsCounter::Shared {
    QMutex mutex;
    QWaitCondition idle;
    StatisticsCounter *owner = nullptr; // none once the counter goes
    quint64 wanted = 0;                 // the serial of the count asked for last; 0 once no count is wanted
    int unfinished = 0;                 // counts queued or running
    bool openFailed = false;            // a connection that failed to open is not tried again
};

class StatisticsCounter::Count : public QRunnable {
public:
    Count(std::shared_ptr<Shared> shared, quint64 serial, int tab)
        : m_shared(std::move(shared)), m_serial(serial), m_tab(tab)
    {
    }

    void run() override
    {
        if (stillWanted()) {
            std::unique_ptr<Connection> connection; // closed once the answer is on its way
            ChartGrid grid;
            const std::optional<DbError> error = take(connection, grid);
            QMutexLocker lock(&m_shared->mutex);
            // Taken up on the counter's own thread (the signals are queued), where it can go meanwhile.
            if (StatisticsCounter *owner = m_shared->owner) {
                if (error)
                    emit owner->failureArrived(m_serial, m_tab, *error, QPrivateSignal());
                else
                    emit owner->countArrived(m_serial, m_tab, grid, QPrivateSignal());
            }
        }
        QMutexLocker lock(&m_shared->mutex);
        if (--m_shared->unfinished == 0)
            m_shared->idle.wakeAll();
    }

private:
    // One asked for after it, before it began, takes its place.
    bool stillWanted()
    {
        QMutexLocker lock(&m_shared->mutex);
        return m_shared->wanted == m_serial;
    }

    std::optional<DbError> take(std::unique_ptr<Connection> &connection, ChartGrid &grid)
    {
        try {
            if (m_shared->openFailed) // written on the counting thread alone
                throw DbError(DbError::NotOpen, QStringLiteral("La conexión con la base de datos no está abierta."));
            try {
                connection = Conexiones::NuevaConexion();
            } catch (...) {
                m_shared->openFailed = true;
                throw;
            }
            grid = statisticsCounts().at(m_tab).read(*connection);
            return std::nullopt;
        } catch (const DbError &e) {
            return e;
        } catch (const std::exception &e) {
            return DbError(DbError::QueryFailed, QString::fromLocal8Bit(e.what()));
        } catch (...) {
            return DbError(DbError::QueryFailed, QStringLiteral("Error al contar."));
        }
    }

    const std::shared_ptr<Shared> m_shared;
    const quint64 m_serial;
    const int m_tab;
};

StatisticsCounter::StatisticsCounter(QObject *parent) : QObject(parent), m_shared(std::make_shared<Shared>())
{
    m_shared->owner = this;
    connect(this, &StatisticsCounter::countArrived, this, &StatisticsCounter::takeCount, Qt::QueuedConnection);
    connect(this, &StatisticsCounter::failureArrived, this, &StatisticsCounter::takeFailure, Qt::QueuedConnection);
}

StatisticsCounter::~StatisticsCounter()
{
    QMutexLocker lock(&m_shared->mutex);
    m_shared->owner = nullptr;
    m_shared->wanted = 0;
    while (m_shared->unfinished > 0)
        m_shared->idle.wait(&m_shared->mutex);
}

void StatisticsCounter::count(int tab)
{
    ++m_asked;
    {
        QMutexLocker lock(&m_shared->mutex);
        m_shared->wanted = m_asked;
        ++m_shared->unfinished;
    }
    countingThread().start(new Count(m_shared, m_asked, tab));
}

void StatisticsCounter::finish()
{
    QMutexLocker lock(&m_shared->mutex);
    m_shared->wanted = 0;
}

// The answer of the count asked for last ends the wait; one asked for before it is no longer wanted.
bool StatisticsCounter::isLastAsked(quint64 serial)
{
    if (serial != m_asked)
        return false;
    m_answered = serial;
    return true;
}

void StatisticsCounter::takeCount(quint64 serial, int tab, const ChartGrid &grid)
{
    if (isLastAsked(serial))
        emit counted(tab, grid);
}

void StatisticsCounter::takeFailure(quint64 serial, int tab, const DbError &error)
{
    if (isLastAsked(serial))
        emit failed(tab, error);
}
