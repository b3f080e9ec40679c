#pragma once
#include <QThread>
#include <functional>
#include <memory>

#include "pageindex.h"
#include "pagewalker.h"

// Makes the source a count reads its rows from, on the thread that counts (a database connection
// belongs to the thread that opened it).
using RowSourceFactory = std::function<std::unique_ptr<RowSource>()>;

// Counts a report's pages: walks it over the shape of its rows, without keeping any section, and notes
// in the index where each page begins.
class PageCounter {
public:
    PageCounter(const ReportDefinition &definition, const PageSetup &setup, std::unique_ptr<RowSource> source,
                PageIndex &index);
    // Counts one more page; false once the count is complete. Throws DbError.
    bool countPage();
private:
    std::unique_ptr<RowSource> m_source;
    PageWalker m_walker;
    PageIndex &m_index;
};

// Counts a report's pages on a thread of its own, so that the window stays free however long the report.
// Tells how far it got now and then, and when it ends (complete or failed: see the index).
// Destroying it stops the count.
class PageCountThread : public QThread {
    Q_OBJECT
public:
    PageCountThread(std::shared_ptr<const ReportDefinition> definition, const PageSetup &setup, RowSourceFactory sources,
                    std::shared_ptr<PageIndex> index);
    ~PageCountThread() override;
signals:
    void progressed();
protected:
    void run() override;
private:
    std::shared_ptr<const ReportDefinition> m_definition;
    PageSetup m_setup;
    RowSourceFactory m_sources;
    std::shared_ptr<PageIndex> m_index;
};
