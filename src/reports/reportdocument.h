#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

#include "datarows.h"
#include "pagecounter.h"
#include "pagewalker.h"
#include "reportdefinition.h"

class QObject;

// One element as it stands on a page: where (twips from the page's printable corner) and what text.
struct PlacedElement {
    const ReportElement *element = nullptr; // within the document's own definition
    int x = 0;
    int y = 0;
    QString text; // labels, fields and counts, with every token replaced
};

// A report on pages. It keeps where each page begins, not the pages: a page is laid out again, its rows
// read again, each time it is wanted, so a report of fifty thousand pages takes about as much memory as
// one of fifty. The pages are counted over the shape of the rows only (how many rows each level has),
// on the caller's thread or on a thread of its own; the page count ("%P") reads "…" until it is known.
class ReportDocument {
public:
    ReportDocument();
    ~ReportDocument();
    ReportDocument(ReportDocument &&) noexcept;
    ReportDocument &operator=(ReportDocument &&) noexcept;

    // Over rows read already; counted whole.
    static ReportDocument layout(const ReportDefinition &definition, const DataRowset &rows,
                                 const QDate &today = QDate::currentDate(), const PageSetup &setup = PageSetup());
    // Over rows read as the pages need them: `content` on this thread for the pages drawn, sources from
    // `shapes` for the count.
    static ReportDocument open(const ReportDefinition &definition, std::unique_ptr<RowSource> content,
                               RowSourceFactory shapes, const QDate &today = QDate::currentDate(),
                               const PageSetup &setup = PageSetup());

    const ReportDefinition &definition() const;
    const PageSetup &pageSetup() const;

    // Counts the pages on a thread of its own; `progressed` runs on the caller's thread (while `receiver`
    // lives) now and then and when the count ends.
    void countInBackground(QObject *receiver, const std::function<void()> &progressed);
    // Counts until `count` pages are final, or to the end (waiting for the background count when there
    // is one). Throws DbError when the count fails.
    void layoutPages(int count);
    void layoutAll();
    bool isComplete() const;
    // The final pages so far: every page once the count is complete.
    int pageCount() const;
    // Pages that can be laid out: the final ones and the one being counted.
    int knownPages() const;
    // Why the count failed; empty while it has not.
    QString countError() const;

    // A page laid out (its rows read again). Empty for a page not known yet. Throws DbError.
    QVector<PlacedElement> pageItems(int page) const;
    // Names of the sections placed on a page, in order (for checks).
    QStringList pageSections(int page) const;
    // The texts of a page from top to bottom, left to right (for checks and search).
    QStringList pageTexts(int page) const;

    // The pages one after another from `first` (0-based), each laid out as it is reached: how a whole
    // report is printed. The run must not outlive the document.
    class Run {
    public:
        Run(Run &&) noexcept;
        ~Run();
        // The next page; false past the last one counted. Throws DbError.
        bool next(QVector<PlacedElement> *items);
    private:
        friend class ReportDocument;
        struct State;
        explicit Run(std::unique_ptr<State> state);
        std::unique_ptr<State> d;
    };
    Run pages(int first) const;

private:
    class Data;
    std::unique_ptr<Data> d;
};
