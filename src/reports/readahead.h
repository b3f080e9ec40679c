#pragma once
#include <QHash>
#include <QString>
#include <QVariantList>

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "datarows.h"

class Connection;
struct CommandLevel;

// Reads the shape of a command's rows on threads of their own, each with its own connection, ahead of a
// count that needs them one batch after another: a level's rows under a list of parent keys (only what
// relates them) and how many rows of its counted level each of them has. The database works on several
// batches at once while the count walks the one before.
class ReadAhead {
public:
    using Connect = std::function<std::unique_ptr<Connection>()>;
    struct Shape {
        DataRowset rows;
        QHash<QString, int> counts; // rows of the counted level under each row, by relation key
        QString error;              // why the read failed; empty when it did not
    };

    ReadAhead(Connect connect, int threads);
    ~ReadAhead(); // stops the threads; reads not begun are dropped
    ReadAhead(const ReadAhead &) = delete;
    ReadAhead &operator=(const ReadAhead &) = delete;

    // The rows of `level` under the parent keys and, when `counted` is given, how many rows of that child
    // level each of them has.
    std::shared_future<Shape> read(const CommandLevel &level, const CommandLevel *counted, QVariantList keys);

private:
    struct Job {
        const CommandLevel *level;
        const CommandLevel *counted;
        QVariantList keys;
        std::promise<Shape> result;
    };
    void work();

    Connect m_connect;
    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::deque<Job> m_jobs;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};
