/*
 * Holds page start positions that the counting thread writes and other threads read, all under one
 * mutex. Positions are packed into a flat `m_positions` array, with `m_offsets` giving where each
 * page's entry starts. Every change wakes the threads waiting in `waitFor`.
 */
#include "pageindex.h"

PageIndex::PageIndex()
{
    // Page 0 starts at the default position, so `known()` is never below 1.
    add(PagePosition());
}

void PageIndex::add(const PagePosition &position)
{
    QMutexLocker lock(&m_mutex);
    // Each entry is laid out as [phase, n, next...]. For example, next = {3, 7} is stored as
    // phase, 2, 3, 7.
    m_offsets.append(qint32(m_positions.size()));
    m_positions.append(position.phase);
    m_positions.append(qint32(position.next.size()));
    for (int next : position.next)
        m_positions.append(next);
    m_changed.wakeAll();
}

void PageIndex::finish()
{
    QMutexLocker lock(&m_mutex);
    m_complete = true;
    m_changed.wakeAll();
}

void PageIndex::fail(const QString &error)
{
    QMutexLocker lock(&m_mutex);
    m_failed = true;
    m_error = error;
    m_changed.wakeAll();
}

int PageIndex::known() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_offsets.size());
}

int PageIndex::finalLocked() const
{
    // Until the count is complete, the last position is a page start that may not exist yet, so it
    // is not counted as a page.
    return m_complete ? int(m_offsets.size()) : int(m_offsets.size()) - 1;
}

int PageIndex::final() const
{
    QMutexLocker lock(&m_mutex);
    return finalLocked();
}

bool PageIndex::isComplete() const
{
    QMutexLocker lock(&m_mutex);
    return m_complete;
}

QString PageIndex::error() const
{
    QMutexLocker lock(&m_mutex);
    return m_error;
}

PagePosition PageIndex::at(int page) const
{
    QMutexLocker lock(&m_mutex);
    PagePosition p;
    if (page < 0 || page >= m_offsets.size())
        return p;
    const qint32 *entry = m_positions.constData() + m_offsets.at(page);
    p.phase = PagePosition::Phase(entry[0]);
    for (int i = 0; i < entry[1]; ++i)
        p.next.append(entry[2 + i]);
    return p;
}

void PageIndex::waitFor(int pages) const
{
    QMutexLocker lock(&m_mutex);
    // Waits until `pages` pages are confirmed or the count ends, either complete or failed.
    while (!m_complete && !m_failed && finalLocked() < pages)
        m_changed.wait(&m_mutex);
}
