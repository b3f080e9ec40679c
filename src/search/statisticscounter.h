#pragma once
#include <QObject>
#include <memory>

#include "platform/dberror.h"
#include "search/chartgrid.h"

class QThreadPool;

// Takes the counts of the statistics window on a thread apart, so that whoever asks never waits on the
// database. Each count opens a connection of its own (a connection serves only the thread that opened it),
// and closes it once the answer is on its way: the chart is drawn meanwhile, and a window left open holds
// no connection to the file. One count runs at a time, and only the count asked for last is answered: one
// asked for before it is dropped, whether it waits or already runs.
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
    // Wants no count any more: one waiting is dropped, and the destructor waits only for the one that runs.
    void finish();

    // The one thread every count is taken on.
    static QThreadPool &countingThread();

signals:
    void counted(int tab, const ChartGrid &grid);
    void failed(int tab, const DbError &error);
    // From the counting thread, for the count asked for as `serial`.
    void countArrived(quint64 serial, int tab, const ChartGrid &grid, QPrivateSignal);
    void failureArrived(quint64 serial, int tab, const DbError &error, QPrivateSignal);

private:
    struct Shared;
    class Count;
    bool isLastAsked(quint64 serial);
    void takeCount(quint64 serial, int tab, const ChartGrid &grid);
    void takeFailure(quint64 serial, int tab, const DbError &error);

    std::shared_ptr<Shared> m_shared;
    quint64 m_asked = 0;
    quint64 m_answered = 0;
};
