#include "search/statisticscounter.h"

#include <QMutex>
#include <QRunnable>
#include <QThreadPool>
#include <QWaitCondition>
#include <optional>

#include "platform/connection.h"
#include "platform/sharedconnection.h"
#include "search/statisticscounts.h"

// One thread takes every count, one at a time, and waits for the next once idle. A thread started for each
// window would wait for a core: a new thread starts beside the busy one that made it and moves only later,
// milliseconds after, while a thread that waits is woken at once.
QThreadPool &StatisticsCounter::countingThread()
{
    static QThreadPool pool;
    static const bool once = [] {
        pool.setObjectName(QStringLiteral("StatisticsCounter"));
        pool.setMaxThreadCount(1);
        return true;
    }();
    Q_UNUSED(once)
    return pool;
}

struct StatisticsCounter::Answer {
    quint64 serial = 0;
    int tab = 0;
    ChartGrid grid;
    std::optional<DbError> error;
};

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
            const Answer answer = take(connection);
            QMutexLocker lock(&m_shared->mutex);
            if (StatisticsCounter *owner = m_shared->owner)
                QMetaObject::invokeMethod(owner, [owner, answer] { owner->answer(answer); }, Qt::QueuedConnection);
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

    Answer take(std::unique_ptr<Connection> &connection)
    {
        Answer answer{m_serial, m_tab, {}, {}};
        try {
            if (m_shared->openFailed) // written on the counting thread alone
                throw DbError(DbError::NotOpen, QStringLiteral("La conexión con la base de datos no está abierta."));
            try {
                connection = Conexiones::NuevaConexion();
            } catch (...) {
                m_shared->openFailed = true;
                throw;
            }
            answer.grid = statisticsCounts().at(m_tab).read(*connection);
        } catch (const DbError &e) {
            answer.error = e;
        } catch (const std::exception &e) {
            answer.error = DbError(DbError::QueryFailed, QString::fromLocal8Bit(e.what()));
        } catch (...) {
            answer.error = DbError(DbError::QueryFailed, QStringLiteral("Error al contar."));
        }
        return answer;
    }

    const std::shared_ptr<Shared> m_shared;
    const quint64 m_serial;
    const int m_tab;
};

StatisticsCounter::StatisticsCounter(QObject *parent) : QObject(parent), m_shared(std::make_shared<Shared>())
{
    m_shared->owner = this;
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

void StatisticsCounter::answer(const Answer &answer)
{
    if (answer.serial != m_asked)
        return; // another count was asked for since
    m_answered = answer.serial;
    if (answer.error)
        emit failed(answer.tab, *answer.error);
    else
        emit counted(answer.tab, answer.grid);
}
