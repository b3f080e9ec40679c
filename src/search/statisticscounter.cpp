#include "search/statisticscounter.h"

#include <QMutex>
#include <QThread>
#include <QWaitCondition>
#include <optional>
#include <utility>

#include "platform/connection.h"
#include "platform/sharedconnection.h"
#include "search/statisticscounts.h"

struct StatisticsCounter::Answer {
    quint64 serial = 0;
    int tab = 0;
    ChartGrid grid;
    std::optional<DbError> error;
};

class StatisticsCounter::Thread : public QThread {
public:
    explicit Thread(StatisticsCounter *owner) : m_owner(owner) {}

    void ask(quint64 serial, int tab)
    {
        QMutexLocker lock(&m_mutex);
        m_next = Request{serial, tab}; // one still waiting is no longer wanted
        m_wake.wakeOne();
    }

    void stop()
    {
        QMutexLocker lock(&m_mutex);
        m_stopping = true;
        m_wake.wakeOne();
    }

protected:
    void run() override
    {
        while (const std::optional<Request> request = nextRequest()) {
            const Answer answer = take(*request);
            StatisticsCounter *owner = m_owner; // alive: its destructor waits for this thread
            QMetaObject::invokeMethod(owner, [owner, answer] { owner->answer(answer); }, Qt::QueuedConnection);
            m_connection.reset();
        }
    }

private:
    struct Request {
        quint64 serial;
        int tab;
    };

    std::optional<Request> nextRequest()
    {
        QMutexLocker lock(&m_mutex);
        while (!m_next && !m_stopping)
            m_wake.wait(&m_mutex);
        if (m_stopping)
            return std::nullopt;
        return std::exchange(m_next, std::nullopt);
    }

    Answer take(const Request &request)
    {
        Answer answer{request.serial, request.tab, {}, {}};
        try {
            // A connection that failed to open is not tried again, and every count after says so.
            if (m_openFailed)
                throw DbError(DbError::NotOpen, QStringLiteral("La conexión con la base de datos no está abierta."));
            try {
                m_connection = Conexiones::NuevaConexion();
            } catch (...) {
                m_openFailed = true;
                throw;
            }
            answer.grid = statisticsCounts().at(request.tab).read(*m_connection);
        } catch (const DbError &e) {
            answer.error = e;
        } catch (const std::exception &e) {
            answer.error = DbError(DbError::QueryFailed, QString::fromLocal8Bit(e.what()));
        } catch (...) {
            answer.error = DbError(DbError::QueryFailed, QStringLiteral("Error al contar."));
        }
        return answer;
    }

    StatisticsCounter *const m_owner;
    QMutex m_mutex;
    QWaitCondition m_wake;
    std::optional<Request> m_next;
    bool m_stopping = false;
    // Used on this thread alone.
    std::unique_ptr<Connection> m_connection; // while a count runs and its answer goes
    bool m_openFailed = false;
};

StatisticsCounter::StatisticsCounter(QObject *parent) : QObject(parent), m_thread(std::make_unique<Thread>(this))
{
    m_thread->setObjectName(QStringLiteral("StatisticsCounter"));
    m_thread->start();
}

StatisticsCounter::~StatisticsCounter()
{
    finish();
    m_thread->wait();
}

void StatisticsCounter::count(int tab)
{
    m_thread->ask(++m_asked, tab);
}

void StatisticsCounter::finish()
{
    m_thread->stop();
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
