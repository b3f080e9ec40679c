#pragma once
#include <QObject>
#include <memory>

#include "platform/dberror.h"
#include "search/chartgrid.h"

// Takes the counts of the statistics window on a thread of its own, so that whoever asks never waits on
// the database. The thread opens a connection of its own for each count (a connection serves only the
// thread that opened it), and closes it once the answer is on its way: the chart is drawn meanwhile, and a
// window left open holds no connection to the file. One count runs at a time, and only the count
// asked for last is answered: one asked for before it is dropped, whether it waits or already runs.
class StatisticsCounter : public QObject {
    Q_OBJECT
public:
    explicit StatisticsCounter(QObject *parent = nullptr);
    // Waits for the count that runs, whose answer goes nowhere, and for the connection to close.
    ~StatisticsCounter() override;

    // Counts the pairs of a tab (statisticsCounts()) anew; answered by counted() or failed().
    void count(int tab);
    // A count was asked for and is not answered yet.
    bool isCounting() const { return m_answered != m_asked; }
    // Lets the thread close its connection as soon as no count runs; the destructor then waits less.
    void finish();

signals:
    void counted(int tab, const ChartGrid &grid);
    void failed(int tab, const DbError &error);

private:
    class Thread;
    struct Answer;
    void answer(const Answer &answer);

    std::unique_ptr<Thread> m_thread;
    quint64 m_asked = 0;
    quint64 m_answered = 0;
};
