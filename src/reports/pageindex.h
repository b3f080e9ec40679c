#pragma once
#include <QMutex>
#include <QString>
#include <QVector>
#include <QWaitCondition>

#include "pagewalker.h"

// Where each page of a report begins, as the count finds them, kept in a few integers a page: the
// thread that counts adds to it while the window that draws the pages reads it.
class PageIndex {
public:
    PageIndex(); // the first page begins at the start

    // A page begins here.
    void add(const PagePosition &position);
    // The count reached the end of the report, or failed.
    void finish();
    void fail(const QString &error);

    // Pages whose beginning is known (each can be drawn).
    int known() const;
    // Pages laid out to their end: every page once the count is complete.
    int final() const;
    bool isComplete() const;
    // Why the count failed; empty while it has not.
    QString error() const;
    PagePosition at(int page) const;
    // Waits until `pages` pages are final, or the count has ended.
    void waitFor(int pages) const;

private:
    int finalLocked() const;
    mutable QMutex m_mutex;
    mutable QWaitCondition m_changed;
    QVector<qint32> m_positions; // per page: phase, level count, the next row of each level
    QVector<qint32> m_offsets;   // where each page's entry begins in m_positions
    bool m_complete = false;
    bool m_failed = false;
    QString m_error;
};
